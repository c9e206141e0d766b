/*
 * Builds the command table of fretwright-cli once, on first use, by gathering each capability's
 * entries in a fixed order. The two help texts read only each entry's Usage, Summary and Help, so
 * the table's order is the order of the help listing.
 */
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
    // The render commands get LirePartition so that they read score files through the same reader
    // as the other commands.
    for (Command& r : RenderCommands(LirePartition)) c.push_back(std::move(r));
    return c;
  }();
  return kCommands;
}

std::string GeneralHelp() {
  std::string t = "Usage: fretwright-cli COMMAND [ARGS]\n\nRuns Fretwright's capabilities without a display.\n\nCommands:\n";
  const auto& commands = Commands();
  if (commands.empty()) t += "  (none in this build)\n";
  for (const auto& c : commands) {
    // The summaries line up after a column of 45; a longer usage runs on.
    std::string usage = c.Usage;
    // A 20-character usage gets 25 spaces added. A 50-character usage stays whole, so its summary
    // follows after a single space.
    if (usage.size() < 45) usage.resize(45, ' ');
    t += "  " + usage + " " + c.Summary + "\n";
  }
  t += "\nOptions:\n  --help     show this text\n  --version  show the version\n";
  t += "\nExit status: 0 success, 1 a problem with an input or output file, 2 bad usage.\n";
  return t;
}

std::string CommandHelp(const Command& c) {
  std::string t = "Usage: fretwright-cli " + c.Usage + "\n\n" + c.Summary + "\n";
  if (!c.Help.empty()) t += "\n" + c.Help;
  return t;
}

}  // namespace fw::cli
