// fretwright-cli convert to and from Standard MIDI Files. Score files are read
// and written through ScoreIo so that this file does not depend on the score
// file formats; the convert command hands its arguments here whenever the
// input or the output is a .mid file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Score.h"

namespace fw::cli {

struct ScoreIo {
  // Reads a score file; false with a one-line reason.
  std::function<bool(const std::string& chemin, cPartition& score, std::string& erreur)> Charger;
  // Writes a score file (the version follows the extension); false with a reason.
  std::function<bool(cPartition& score, const std::string& chemin, std::string& erreur)> Enregistrer;
};

// True when IN or OUT (the first two arguments that are not options) is a
// .mid, .midi or .kar file (case does not matter).
bool ConversionMidi(const std::vector<std::string>& args);

// convert IN OUT [--position-grid N] [--length-grid N] [--lower-octave] [--two-channels]
//               [--no-fold] [--strict]
// The import's report (notes folded, merged or lost per track) goes to
// standard error; with --strict a file that loses notes is refused.
int ConvertirMidi(const std::vector<std::string>& args, const ScoreIo& io);

}  // namespace fw::cli
