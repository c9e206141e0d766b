// fretwright-cli convert to audio files: the score rendered offline through
// the built-in synthesizer into .wav, .flac or .ogg.
#pragma once

#include <string>
#include <vector>

#include "cli/MidiConvert.h"

namespace fw::cli {

// True when OUT (the second argument that is not an option) is an audio file.
bool ConversionAudio(const std::vector<std::string>& args);

// convert IN OUT.wav|.flac|.ogg [--soundfont SF2] [--rate HZ] [--bits 16|24|32] [--metronome]
int ConvertirAudio(const std::vector<std::string>& args, const ScoreIo& io);

}  // namespace fw::cli
