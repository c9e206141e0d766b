// convert IN OUT with a .tab side: ASCII tablature in (a new score with one
// track of the given tuning, then the import) and out (the text of one track).
// The .fw4 side goes through the score file access the caller hands over.
#include "cli/ConvertTab.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "cli/Commands.h"
#include "files/AsciiTabExport.h"
#include "files/AsciiTabImport.h"
#include "model/FileIo.h"
#include "model/Score.h"

namespace fw::cli {

namespace {

// Printed in full after every usage error, below the message that names the fault.
constexpr const char* kUsage =
    "usage: fretwright-cli convert IN OUT [--track N] [--width N] [--tuning T] [--mode 0..4] [--dashes N]\n"
    "                                     [--time N/D] [--strict]\n"
    "  .tab/.txt out: --track N (default 1), --width N (40..999, default 80)\n"
    "  .tab/.txt in:  --tuning T (MIDI notes, lowest string first, default 40,45,50,55,59,64),\n"
    "            --mode 0 variable, 1 halves, 2 quarters, 3 eighths, 4 sixteenths (default 0),\n"
    "            --dashes N dashes per quarter note in mode 0, 1..8 (default 4),\n"
    "            --time N/D time signature of the measures, e.g. 6/8; staves without bar lines\n"
    "            are poured into measures of it (default: 4/4),\n"
    "            --strict refuse the text when a group of tab lines is not a staff of the tuning\n";

// Prints the message and the whole usage text to standard error, and returns 2 so that the caller
// can return it directly as the exit status.
int Usage(const std::string& message) {
  std::fprintf(stderr, "fretwright-cli convert: %s\n%s", message.c_str(), kUsage);
  return EXIT_USAGE;
}

// Used for input and output file problems. It names the file and returns exit status 1.
int UserError(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "fretwright-cli: %s: %s\n", file.c_str(), message.c_str());
  return EXIT_USER_ERROR;
}

// The whole string must be digits, with an optional leading '-'. "12x", " 5", "+3" and "" all give
// nullopt, as does a value beyond int, because from_chars then reports an error or stops early.
std::optional<int> Integer(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// "40,45,50,55,59,64", lowest string first; string 1 of a track is the highest.
std::optional<std::vector<int>> Tuning(const std::string& s) {
  // The "<=" runs the loop once more after a trailing comma, so "40,45," reads an empty field and
  // fails. "40,,45" fails the same way. For "40,45", the loop reads "40" (0..2), then "45" (3..5),
  // then start becomes 6 and the loop ends.
  std::vector<int> notes;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(',', start);
    if (end == std::string::npos) end = s.size();
    auto v = Integer(s.substr(start, end - start));
    if (!v || *v < 0 || *v > 127) return std::nullopt;
    notes.push_back(*v);
    start = end + 1;
  }
  // Caps the count at MAX_CORDES, the most strings a track holds.
  if (notes.empty() || notes.size() > static_cast<size_t>(MAX_CORDES)) return std::nullopt;
  return notes;
}

// .tab and .txt files both hold ASCII tablature.
bool IsTabExtension(const std::string& e) { return e == ".tab" || e == ".txt"; }

// "6/8": a numerator 1..32 over a power of two 1..64.
bool TimeSignature(const std::string& s, int& num, int& den) {
  // num and den are written only on success, so a rejected value leaves the caller's defaults
  // untouched.
  size_t slash = s.find('/');
  if (slash == std::string::npos) return false;
  auto n = Integer(s.substr(0, slash));
  auto d = Integer(s.substr(slash + 1));
  if (!n || !d || *n < 1 || *n > 32) return false;
  if (*d != 1 && *d != 2 && *d != 4 && *d != 8 && *d != 16 && *d != 32 && *d != 64) return false;
  num = *n;
  den = *d;
  return true;
}

bool ReadTab(const std::string& in, const std::vector<int>& tuning, const OptionsImportASCII& options,
             cPartition& score, int& status) {
  std::optional<std::string> text = LireFichierASCII(in);
  if (!text) {
    status = UserError(in, "cannot be read (missing, not a regular file or larger than 64 MB)");
    return false;
  }
  // A fresh score is made first, and track 1 is given the tuning before the import reads the text
  // into it.
  score.NewScore(cInformations{});
  cPiste& track = *score.Piste(1);
  track.NbCordes = static_cast<int32_t>(tuning.size());
  // Slots past the tuning's string count are set to -1. The notes are then stored reversed: with
  // 40,45,50,55,59,64, Accordage[0] is 64 and Accordage[5] is 40, so string 1 is the highest.
  track.Accordage.fill(-1);
  for (size_t s = 0; s < tuning.size(); ++s) track.Accordage[s] = tuning[tuning.size() - 1 - s];
  ResultatImportASCII r = ImporterASCII(score, 1, *text, options);
  const int strings = static_cast<int>(tuning.size());
  // This is tested before the general error check, so under --strict a wrong line count gets this
  // message, which names the expected count.
  if (r.Erreur == ErreurImportASCII::MauvaisNombreDeLignes && options.Strict) {
    status = UserError(in, "line " + std::to_string(r.LigneErreur) + ": a group of tab lines does not have " +
                               std::to_string(strings) + " lines, one per string of the tuning");
    return false;
  }
  if (r.Erreur != ErreurImportASCII::Aucune) {
    status = UserError(in, TexteErreurASCII(r, strings));
    return false;
  }
  // What was left out, so that nothing is lost without a word.
  for (const std::string& line : RapportASCII(r, strings))
    std::fprintf(stderr, "fretwright-cli: %s: %s\n", in.c_str(), line.c_str());
  // The skipped-content report is printed before this check, so it still reaches standard error
  // when the measure limit stops the conversion.
  if (r.LimiteMesures) {
    status = UserError(in, "the text needs more than " + std::to_string(MAX_MESURES) + " measures");
    return false;
  }
  score.RecalculerRemplissages();
  return true;
}

}  // namespace

// Every argument that does not start with "--" is tested, option values included, because
// arguments are not paired with their options here.
bool IsTabConversion(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return !a.starts_with("--") && IsTabExtension(FileExtension(a)); });
}

int RunConvert(const std::vector<std::string>& args, const ScoreFileAccess& access) {
  std::vector<std::string> files;
  std::map<std::string, std::string> options;
  static const char* const kOptions[] = {"--track", "--width", "--tuning", "--mode", "--dashes", "--time"};
  bool strict = false;
  // Each option except --strict takes the next argument as its value, whatever it looks like. A
  // second use of the same option is refused.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--strict") {
      strict = true;
    } else if (a.rfind("--", 0) == 0) {
      if (std::find_if(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return a == o; }) ==
          std::end(kOptions)) {
        return Usage("unknown option '" + a + "'");
      }
      if (i + 1 >= args.size()) return Usage("option '" + a + "' needs a value");
      if (options.count(a)) return Usage("option '" + a + "' given twice");
      options[a] = args[++i];
    } else {
      files.push_back(a);
    }
  }
  // Exactly two non-option arguments are needed, the input first.
  if (files.size() != 2) return Usage("expected an input and an output file");
  const std::string& in = files[0];
  const std::string& out = files[1];
  std::string inExt = FileExtension(in);
  std::string outExt = FileExtension(out);

  // These lists include formats this function cannot handle. That way an unknown extension and a
  // known one without a .tab side give different messages.
  static const char* const kKnownIn[] = {".tab", ".txt", ".fw4", ".fw3", ".fwt", ".mid", ".midi", ".kar"};
  static const char* const kKnownOut[] = {".tab", ".txt", ".fw4", ".fw3", ".mid", ".png", ".bmp", ".pdf", ".wav"};
  auto known = [](const auto& list, const std::string& e) {
    return std::find_if(std::begin(list), std::end(list), [&](const char* k) { return e == k; }) != std::end(list);
  };
  if (!known(kKnownIn, inExt)) return Usage("unknown input format '" + inExt + "' of " + in);
  if (!known(kKnownOut, outExt)) return Usage("unknown output format '" + outExt + "' of " + out);
  // The score side of a .tab conversion: the score file versions only.
  bool scoreIn = inExt == ".fw4" || inExt == ".fw3" || inExt == ".fwt";
  bool scoreOut = outExt == ".fw4" || outExt == ".fw3";
  const bool tabIn = IsTabExtension(inExt), tabOut = IsTabExtension(outExt);
  // The input must be .tab/.txt, or a score format with a Load function supplied. For example,
  // .mid to .tab is refused here as bad usage.
  if (!tabIn && !(scoreIn && access.Load)) {
    return Usage("reading " + inExt + " files is not available with a .tab output (.tab .txt .fw4 .fw3 .fwt are)");
  }
  if (!tabOut && !(scoreOut && access.Save)) {
    return Usage("writing " + outExt + " files is not available with a .tab input (.tab .txt .fw4 .fw3 are)");
  }

  // Options that only make sense for one direction are refused instead of ignored, so a mistyped
  // direction is noticed.
  for (const char* o : {"--tuning", "--mode", "--dashes", "--time"}) {
    if (options.count(o) && !tabIn) return Usage(std::string(o) + " applies to a .tab input only");
  }
  if (strict && !tabIn) return Usage("--strict applies to a .tab or .mid input only");
  for (const char* o : {"--track", "--width"}) {
    if (options.count(o) && !tabOut) return Usage(std::string(o) + " applies to a .tab output only");
  }

  // The default tuning matches the default shown in kUsage.
  std::vector<int> tuning{40, 45, 50, 55, 59, 64};
  if (options.count("--tuning")) {
    auto t = Tuning(options["--tuning"]);
    if (!t) return Usage("--tuning takes 1 to 7 MIDI notes 0..127 separated by ',', lowest string first");
    tuning = *t;
  }
  OptionsImportASCII importOptions;
  if (options.count("--mode")) {
    auto m = Integer(options["--mode"]);
    if (!m || *m < 0 || *m > 4) return Usage("--mode takes 0..4");
    importOptions.TypeImport = *m;
  }
  if (options.count("--dashes")) {
    auto d = Integer(options["--dashes"]);
    if (!d || *d < 1 || *d > 8) return Usage("--dashes takes 1..8");
    importOptions.NbTirets = *d;
  }
  if (options.count("--time") &&
      !TimeSignature(options["--time"], importOptions.SignNum, importOptions.SignDen)) {
    return Usage("--time takes a time signature such as 4/4 or 6/8");
  }
  importOptions.Strict = strict;
  int track = 1;
  if (options.count("--track")) {
    auto t = Integer(options["--track"]);
    if (!t || *t < 1 || *t > MAX_PISTES) return Usage("--track takes a track number 1..256");
    track = *t;
  }
  int width = NBCOL_ASCII_DEFAUT;
  if (options.count("--width")) {
    auto w = Integer(options["--width"]);
    if (!w || *w < NBCOL_ASCII_MIN || *w > NBCOL_ASCII_MAX) return Usage("--width takes 40..999");
    width = *w;
  }

  // The input is read by ReadTab or by access.Load. Each prints its own message and hands back its
  // exit status.
  cPartition score;
  if (tabIn) {
    int status = EXIT_OK;
    if (!ReadTab(in, tuning, importOptions, score, status)) return status;
  } else if (int status = access.Load(in, score); status != EXIT_OK) {
    return status;
  }
  // When the output is a score file, Save alone decides the result. A .tab-to-.tab conversion goes
  // through both the import and the export.
  if (!tabOut) return access.Save(out, score);

  // The track number can only be checked once the score is loaded, because the number of tracks is
  // known only then.
  if (track > score.NbPistes()) {
    return UserError(in, "has no track " + std::to_string(track) + " (" + std::to_string(score.NbPistes()) +
                             " track(s))");
  }
  if (!EnregistrerASCII(out, ExporterASCII(score, track, width))) {
    return UserError(out, "cannot be written");
  }
  return EXIT_OK;
}

}  // namespace fw::cli
