#include "cli/Commands.h"

#include "cli/RenderCommand.h"

namespace fw::cli {

Command ChordCommand();

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive.
  static const std::vector<Command> kCommands = [] {
    std::vector<Command> c;
    for (Command& s : ScoreFileCommands()) c.push_back(std::move(s));
    c.push_back(ChordCommand());
    c.push_back(EditCommand());
    for (Command& r : RenderCommands(LirePartition)) c.push_back(std::move(r));
    return c;
  }();
  return kCommands;
}

}  // namespace fw::cli
