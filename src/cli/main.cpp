// fretwright-cli: the headless core of Fretwright on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "settings/Language.h"

namespace {

void PrintHelp() { std::fputs(fw::cli::GeneralHelp().c_str(), stdout); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Texts the commands put into scores and files (track names...) come from
  // the English language file, as in a first start of the editor.
  if (fw::CurrentLanguage().Load(fw::LanguageFile("English"))) fw::InstallCurrentLanguageAsTranslator();
  if (args.empty()) {
    PrintHelp();
    return fw::cli::EXIT_USAGE;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp();
    return fw::cli::EXIT_OK;
  }
  if (args[0] == "--version") {
    std::printf("fretwright-cli %s\n", FW_VERSION);
    return fw::cli::EXIT_OK;
  }
  for (const auto& c : fw::cli::Commands()) {
    if (c.Name != args[0]) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // "COMMAND --help" (anywhere after the command) shows that command's usage.
    for (const std::string& a : rest) {
      if (a == "--help" || a == "-h") {
        std::fputs(fw::cli::CommandHelp(c).c_str(), stdout);
        return fw::cli::EXIT_OK;
      }
    }
    return c.Run(rest);
  }
  std::fprintf(stderr, "fretwright-cli: unknown command '%s' (see --help)\n", args[0].c_str());
  return fw::cli::EXIT_USAGE;
}
