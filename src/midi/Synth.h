// The built-in synthesizer: FluidSynth with a General MIDI SoundFont.
//
// Four ports of sixteen channels map to the synthesizer's 64 channels (port
// p, channel c -> (p - 1) * 16 + c - 1); the tenth channel of every port is
// a drum channel, as on a General MIDI device. The same object
// renders audio offline (Rendre) and, with an audio driver, plays live.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace fw {

struct SynthOptions {
  std::string SoundFont;       // empty: the default General MIDI SoundFont
  double FrequenceEchantillonnage = 44100;
  double Gain = 0.2;           // FluidSynth's own default
  bool Reverb = true;
  bool Chorus = true;
};

// The General MIDI SoundFont the system offers (Debian's fluid-soundfont-gm),
// or an empty string when none is installed.
std::string SoundFontParDefaut();

class Synthetiseur {
 public:
  Synthetiseur();
  ~Synthetiseur();
  Synthetiseur(const Synthetiseur&) = delete;
  Synthetiseur& operator=(const Synthetiseur&) = delete;

  // Creates the synthesizer and loads the SoundFont; false with a message
  // (naming the SoundFont) when it cannot.
  bool Ouvrir(const SynthOptions& options, std::string* erreur = nullptr);
  bool Ouvert() const { return synth_ != nullptr; }
  double FrequenceEchantillonnage() const { return frequence_; }

  // One MIDI channel message on port 1..4.
  void Evenement(int port, uint8_t status, uint8_t data1, uint8_t data2);
  // Every note of every channel stops at once (stop, tempo jumps).
  void Silence();
  // Renders `frames` stereo frames, interleaved left/right.
  void Rendre(float* stereo, int frames);

  _fluid_synth_t* Fluid() { return synth_; }
  _fluid_hashtable_t* Reglages() { return settings_; }

 private:
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  double frequence_ = 44100;
};

}  // namespace fw
