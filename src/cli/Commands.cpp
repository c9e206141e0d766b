#include "cli/Commands.h"

namespace fw::cli {

Command ChordCommand();

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive.
  static const std::vector<Command> kCommands = {ChordCommand()};
  return kCommands;
}

}  // namespace fw::cli
