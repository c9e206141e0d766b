// Sound input for the tuner: 16-bit mono samples at 8000 Hz from the
// default capture device, read without blocking from the window's timer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class EntreeAudio {
 public:
  virtual ~EntreeAudio() = default;
  // Starts capturing; false with a reason the user can read when no input can be opened.
  virtual bool Demarrer(std::string& erreur) = 0;
  // The samples captured since the last call (never waits).
  virtual std::vector<int16_t> Lire() = 0;
};

// The default ALSA capture device (through the sound server when there is one).
std::unique_ptr<EntreeAudio> EntreeParDefaut();

}  // namespace fw
