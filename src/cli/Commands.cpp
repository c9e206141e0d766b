#include "cli/Commands.h"

namespace fw::cli {

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive.
  static const std::vector<Command> kCommands = {};
  return kCommands;
}

}  // namespace fw::cli
