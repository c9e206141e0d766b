// The render command: draws a score file as the editor's bitmap export
// draws it and writes a PNG or BMP image.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "model/Score.h"

namespace fw::cli {

// Reads a score file into `score`; false with a one-line reason.
using ChargeurPartition = std::function<bool(cPartition& score, const std::string& chemin, std::string& erreur)>;

std::vector<Command> RenderCommands(ChargeurPartition charger);

}  // namespace fw::cli
