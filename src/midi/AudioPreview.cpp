/*
 * Plays an interleaved stereo buffer once through a FluidSynth audio driver whose own thread pulls
 * frames through Rappel and Fill. Play first calls Stop, so the driver thread has ended before
 * samples_ is replaced, then tries each driver name until one opens. Fill copies the frames that
 * are left, pads the rest with silence and advances the atomic position that Playing reads from
 * the other thread.
 */
#include "midi/AudioPreview.h"

#include <fluidsynth.h>

#include <algorithm>

#include "midi/AlsaPorts.h"

namespace fw {

namespace {

int Rappel(void* data, int len, int, float*[], int nout, float* out[]) {
  // Every driver hands at least a stereo pair of zeroed buffers.
  if (nout >= 2) static_cast<AudioPreview*>(data)->Fill(len, out[0], out[1]);
  return FLUID_OK;
}

}  // namespace

AudioPreview::~AudioPreview() { Stop(); }

void AudioPreview::Stop() {
  // The audio thread ends with the driver, before the samples change.
  if (driver_) delete_fluid_audio_driver(driver_);
  driver_ = nullptr;
  if (settings_) delete_fluid_settings(settings_);
  settings_ = nullptr;
}

bool AudioPreview::Play(std::vector<float> stereo, double rate, const std::string& driver, std::string* error) {
  Stop();
  samples_ = std::move(stereo);
  frames_ = samples_.size() / 2;
  position_ = 0;
  SilencerAlsa();  // the ALSA audio driver's own complaints
  settings_ = new_fluid_settings();
  fluid_settings_setnum(settings_, "synth.sample-rate", rate);
  const std::vector<std::string> tries = driver.empty() ? std::vector<std::string>{"pulseaudio", "alsa"}
                                                        : std::vector<std::string>{driver};
  for (const std::string& d : tries) {
    if (fluid_settings_setstr(settings_, "audio.driver", d.c_str()) != FLUID_OK) continue;
    driver_ = new_fluid_audio_driver2(settings_, Rappel, this);
    if (driver_) return true;
  }
  Stop();
  if (error) *error = driver.empty() ? std::string("PulseAudio, ALSA") : driver;
  return false;
}

void AudioPreview::Fill(int count, float* left, float* right) {
  const size_t debut = position_.load();
  // Example: with 1000 frames, position 900 and a count of 256, 100 frames are copied and 156
  // silent ones written; position becomes 1000, so Playing turns false.
  const size_t n = debut < frames_ ? std::min(frames_ - debut, static_cast<size_t>(std::max(count, 0))) : 0;
  for (size_t i = 0; i < n; ++i) {
    left[i] = samples_[2 * (debut + i)];
    right[i] = samples_[2 * (debut + i) + 1];
  }
  std::fill(left + n, left + std::max(count, 0), 0.0f);
  std::fill(right + n, right + std::max(count, 0), 0.0f);
  position_ = debut + n;
}

}  // namespace fw
