// fretwright-cli convert to and from MusicXML (.musicxml, .xml, .mxl).
// Score files are read and written through ScoreIo; what the conversion
// leaves out is reported on standard error, one line per kind.
#pragma once

#include <string>
#include <vector>

#include "cli/MidiConvert.h"

namespace fw::cli {

// True when IN or OUT of `convert IN OUT` is a MusicXML file.
bool ConversionMusicXml(const std::vector<std::string>& args);

// convert IN OUT with MusicXML on one side (or both) and a score file
// (.fw4 .fw3 .fwt in, .fw4 .fw3 out) on the other.
int ConvertirMusicXml(const std::vector<std::string>& args, const ScoreIo& io);

}  // namespace fw::cli
