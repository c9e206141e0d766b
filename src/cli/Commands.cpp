#include "cli/Commands.h"

#include "cli/ConvertTab.h"

namespace fw::cli {

Command ChordCommand();

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive.
  static const std::vector<Command> kCommands = {
      ChordCommand(),
      {"convert", "convert IN OUT [options]",
       "convert between formats by extension (.tab in and out; --track --width --tuning --mode --dashes)",
       [](const std::vector<std::string>& args) { return RunConvert(args); }},
  };
  return kCommands;
}

}  // namespace fw::cli
