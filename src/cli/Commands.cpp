#include "cli/Commands.h"

#include <utility>

namespace fw::cli {

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive.
  static const std::vector<Command> kCommands = [] {
    std::vector<Command> c;
    for (Command& s : ScoreFileCommands()) c.push_back(std::move(s));
    return c;
  }();
  return kCommands;
}

}  // namespace fw::cli
