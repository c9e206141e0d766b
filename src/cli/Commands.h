// The command table of fretwright-cli: each capability registers one entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw::cli {

// Exit statuses shared by every command.
enum Exit : int { EXIT_OK = 0, EXIT_USER_ERROR = 1, EXIT_USAGE = 2 };

struct Command {
  std::string Name;
  std::string Usage;    // "convert IN OUT [options]"
  std::string Summary;  // one line for --help
  std::function<int(const std::vector<std::string>& args)> Run;
};

const std::vector<Command>& Commands();

// Each capability's entries.
std::vector<Command> ScoreFileCommands();

}  // namespace fw::cli
