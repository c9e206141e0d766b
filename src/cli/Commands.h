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
};

const std::vector<Command>& Commands();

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
