/*
 * Runs the convert command when its output is an audio file. ConversionAudio lets the caller
 * choose this path from the output name alone. ConvertirAudio then reads the options, derives the
 * format from the name and --bits, loads the input through io and renders it with ExporterAudio.
 * Usage mistakes return EXIT_USAGE; load or render failures return EXIT_USER_ERROR. Both print a
 * message on stderr.
 */
#include "cli/AudioConvert.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "cli/Commands.h"
#include "midi/AudioExport.h"

namespace fw::cli {

namespace {

// Keeps the arguments that are neither options nor option values. Every option except --metronome
// is taken to carry a value, so {"in", "--rate", "44100", "out.wav"} gives {"in", "out.wav"}.
std::vector<std::string> Positionnels(const std::vector<std::string>& args) {
  std::vector<std::string> p;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--")) {
      if (args[i] != "--metronome") ++i;  // the option's value
      continue;
    }
    p.push_back(args[i]);
  }
  return p;
}

int Usage(const std::string& message) {
  std::fprintf(stderr,
               "fretwright-cli: convert: %s\nusage: fretwright-cli convert IN OUT.wav|.flac|.ogg [--soundfont SF2] "
               "[--rate HZ] [--bits 16|24|32] [--metronome]\n",
               message.c_str());
  return EXIT_USAGE;
}

}  // namespace

bool ConversionAudio(const std::vector<std::string>& args) {
  const std::vector<std::string> p = Positionnels(args);
  FormatAudio f;
  // Only the second positional argument is examined; a missing input is reported later by
  // ConvertirAudio.
  return p.size() >= 2 && FormatDepuisNom(p[1], f);
}

int ConvertirAudio(const std::vector<std::string>& args, const ScoreIo& io) {
  OptionsExportAudio options;
  int bits = 16;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) continue;
    if (a == "--metronome") {
      options.Metronome = true;
      continue;
    }
    // This also catches an unrecognised option given last, which is then reported as needing a
    // value.
    if (i + 1 >= args.size()) return Usage("option " + a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--soundfont") {
      options.Synth.SoundFont = v;
    } else if (a == "--rate") {
      char* fin = nullptr;
      const long r = std::strtol(v.c_str(), &fin, 10);
      // strtol must consume the whole text. An empty value leaves r at 0, which fails the range
      // check.
      if (!fin || *fin || r < 8000 || r > 192000) return Usage("--rate is a sample rate from 8000 to 192000");
      options.Synth.FrequenceEchantillonnage = static_cast<double>(r);
    } else if (a == "--bits") {
      if (v != "16" && v != "24" && v != "32") return Usage("--bits is 16, 24 or 32");
      // The value is already limited to three spellings, so atoi gives 16, 24 or 32.
      bits = std::atoi(v.c_str());
    } else {
      return Usage("option " + a + " is not available for audio files");
    }
  }
  const std::vector<std::string> p = Positionnels(args);
  if (p.size() != 2) return Usage("convert IN OUT");
  if (!FormatDepuisNom(p[1], options.Format)) return Usage(p[1] + ": not an audio file name");
  // The name alone gives Wav16 for .wav; --bits 24 turns it into Wav24 and --bits 32 into
  // WavFloat. For .flac and .ogg only 16 is accepted, including an explicit --bits 16.
  if (options.Format == FormatAudio::Wav16 && bits != 16) {
    options.Format = bits == 24 ? FormatAudio::Wav24 : FormatAudio::WavFloat;
  } else if (options.Format != FormatAudio::Wav16 && bits != 16) {
    return Usage("--bits applies to .wav files only");
  }

  cPartition score;
  std::string raison;
  if (!io.Charger(p[0], score, raison)) {
    std::fprintf(stderr, "fretwright-cli: %s\n", raison.c_str());
    return EXIT_USER_ERROR;
  }
  // The progress line is redrawn with carriage returns, so it is printed only when stderr is a
  // terminal. f is scaled by 100, so 0.5 shows as " 50%".
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  auto progression = [&](double f) {
    if (terminal) std::fprintf(stderr, "\rRendering %s: %3d%%", p[1].c_str(), static_cast<int>(f * 100));
  };
  const bool ok = ExporterAudio(score, p[1], options, progression, &raison);
  // Ends the progress line before any error message.
  if (terminal) std::fprintf(stderr, "\n");
  if (!ok) {
    std::fprintf(stderr, "fretwright-cli: %s\n", raison.c_str());
    return EXIT_USER_ERROR;
  }
  return EXIT_OK;
}

}  // namespace fw::cli
