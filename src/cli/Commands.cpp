#include "cli/Commands.h"

#include "cli/ConvertTab.h"

namespace fw::cli {

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive.
  static const std::vector<Command> kCommands = {
      {"convert", "convert IN OUT [options]",
       "convert between formats by extension (.tab in and out; --track --width --tuning --mode --dashes)",
       [](const std::vector<std::string>& args) { return RunConvert(args); }},
  };
  return kCommands;
}

}  // namespace fw::cli
