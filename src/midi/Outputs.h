// The devices the four ports play through, opened from their names: the
// built-in synthesizer, ALSA sequencer ports, or none. A device that cannot
// sound is replaced by a silent one, so playback and the cursor still run,
// and the reason is given once.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "midi/AlsaPorts.h"
#include "midi/Devices.h"
#include "midi/LiveSynth.h"

namespace fw {

inline constexpr const char* kSynthInterne = "Built-in synthesizer (FluidSynth)";

// Every device a port can use, the built-in synthesizer first.
std::vector<std::string> PeripheriquesDisponibles();

class SortiesLecture {
 public:
  // Opens the device named for each port (empty: the port has none).
  // Returns one message per device that could not be opened.
  std::vector<std::string> Configurer(const std::array<std::string, 4>& noms, const SynthOptions& synth,
                                      const std::string& piloteAudio);
  // The clock playback follows: the synthesizer's when it sounds, else the system's.
  Horloge& HorlogeCourante();
  SortieMidi* Sortie(int port) const { return ports_[static_cast<size_t>(port - 1)]; }
  SynthDirect* Synth() { return synth_ && synth_->Ouvert() ? synth_.get() : nullptr; }

 private:
  std::unique_ptr<SynthDirect> synth_;
  std::vector<std::unique_ptr<SortieAlsa>> alsa_;
  SortieMuette muette_;
  HorlogeSysteme systeme_;
  std::array<SortieMidi*, 4> ports_{};
  std::string synthOuvert_;  // the options the synthesizer was opened with
};

}  // namespace fw
