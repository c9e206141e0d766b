// The render command: draws a score file as the editor's bitmap export
// draws it and writes a PNG or BMP image.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "model/Score.h"
#include "view/Painting.h"

namespace fw::cli {

// Reads a score file into `score`; false with a one-line reason.
using ChargeurPartition = std::function<bool(cPartition& score, const std::string& chemin, std::string& erreur)>;

std::vector<Command> RenderCommands(ChargeurPartition charger);

struct DemandeRendu {
  std::string Entree;
  std::string Sortie;
  view::OptionsRendu Options;
};

// Reads "IN OUT [--multitrack] [--no-notation] [--width PX] [--track N]
// [--screen]": a clean score unless --screen;
// on a usage error returns nothing and sets `erreur`.
std::optional<DemandeRendu> LireArgumentsRendu(const std::vector<std::string>& args, std::string& erreur);

}  // namespace fw::cli
