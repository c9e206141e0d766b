#include "cli/Commands.h"

#include "cli/MidiConvert.h"

namespace fw::cli {

Command ChordCommand();

const std::vector<Command>& Commands() {
  // Capabilities add their entry here as they arrive. Score files are not
  // wired into the MIDI conversion yet: ScoreIo is left empty.
  static const std::vector<Command> kCommands = {
      ChordCommand(),
      {"convert", "convert IN OUT [--position-grid N] [--length-grid N] [--lower-octave] [--two-channels]",
       "convert to and from MIDI files (.mid)",
       [](const std::vector<std::string>& args) { return ConvertirMidi(args, ScoreIo{}); }},
  };
  return kCommands;
}

}  // namespace fw::cli
