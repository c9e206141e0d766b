// The command table of fretwright-cli: each capability registers one entry.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {
class cPartition;
}

namespace fw::cli {

// Exit statuses shared by every command.
enum Exit : int { EXIT_OK = 0, EXIT_USER_ERROR = 1, EXIT_USAGE = 2 };

struct Command {
  std::string Name;
  std::string Usage;    // "convert IN OUT [options]"
  std::string Summary;  // one line for --help
  std::function<int(const std::vector<std::string>& args)> Run;
  std::string Help;  // what "COMMAND --help" adds under the usage: options, one per line
  // The extensions of the files the command reads or writes, without dots
  // ("fw4 fw3 fwt"): the shell completion offers these names.
  std::string Files;
};

const std::vector<Command>& Commands();

// What "fretwright-cli --help" prints: the commands' usage and summary, the
// global options and the exit statuses. The manual page is made from it too.
std::string GeneralHelp();
// What "fretwright-cli COMMAND --help" prints.
std::string CommandHelp(const Command& c);

// Each capability's entries.
std::vector<Command> ScoreFileCommands();
Command EditCommand();

// Reads a score file (.fw4 .fw3 .fwt) / writes one (.fw4 .fw3 by extension);
// on failure prints the reason naming the file and returns the exit status.
std::optional<int> ChargerPartition(const std::string& chemin, fw::cPartition& score);
std::optional<int> EcrirePartition(const std::string& chemin, fw::cPartition& score);
// Reads a score file without printing; false with a one-line reason.
bool LirePartition(fw::cPartition& score, const std::string& chemin, std::string& raison);

}  // namespace fw::cli
