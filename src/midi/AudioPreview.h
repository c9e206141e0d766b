// Plays sound already rendered into memory through an audio output of
// FluidSynth's (PulseAudio, which PipeWire also serves, ALSA, JACK...), with
// a callback that hands the output the next frames. The audio export's
// setup listens to the opening of a piece with it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

struct _fluid_audio_driver_t;
struct _fluid_hashtable_t;

namespace fw {

class AudioPreview {
 public:
  AudioPreview() = default;
  ~AudioPreview();
  AudioPreview(const AudioPreview&) = delete;
  AudioPreview& operator=(const AudioPreview&) = delete;

  // Plays `stereo` (interleaved left/right frames at `rate` Hz) once through
  // `driver` ("pulseaudio", "alsa", "jack"...; empty: PulseAudio, then ALSA),
  // stopping what played before. False when no output can be opened, with
  // the names of the outputs tried in `error`.
  bool Play(std::vector<float> stereo, double rate, const std::string& driver, std::string* error = nullptr);
  // Stops at once (nothing happens when nothing plays).
  void Stop();
  // Whether frames are left to hand to the output.
  bool Playing() const { return driver_ && position_.load() < frames_; }

  // The output's callback: the next `count` frames into `left` and `right`,
  // silence past the end.
  void Fill(int count, float* left, float* right);

 private:
  std::vector<float> samples_;
  size_t frames_ = 0;
  std::atomic<size_t> position_{0};
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace fw
