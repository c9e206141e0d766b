// fretwright-cli edit: the score tools on a score file, headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "model/Score.h"
#include "tools/BarTools.h"
#include "tools/Resplit.h"
#include "tools/StringPlacement.h"
#include "tools/Transpose.h"

namespace fw::cli {

namespace {

constexpr const char* kUsage =
    "edit IN OUT [--track N] [--transpose N] [--all-tracks] [--place] [--complete] [--resplit]";

int Usage(const std::string& probleme) {
  std::fprintf(stderr, "fretwright-cli: edit: %s\nusage: fretwright-cli %s\n", probleme.c_str(), kUsage);
  return EXIT_USAGE;
}

bool Entier(const std::string& s, int& v) {
  char* fin = nullptr;
  long l = std::strtol(s.c_str(), &fin, 10);
  if (s.empty() || *fin != '\0' || l < -1000000 || l > 1000000) return false;
  v = static_cast<int>(l);
  return true;
}

int Edit(const std::vector<std::string>& args) {
  std::vector<std::string> fichiers;
  int piste = 1, demitons = 0;
  bool transposer = false, toutes = false, placer = false, completer = false, redecouper = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--track" || a == "--transpose") {
      int v;
      if (i + 1 >= args.size() || !Entier(args[i + 1], v)) return Usage(a + " needs a whole number");
      ++i;
      if (a == "--track") {
        piste = v;
      } else {
        transposer = true;
        demitons = v;
      }
    } else if (a == "--all-tracks") {
      toutes = true;
    } else if (a == "--place") {
      placer = true;
    } else if (a == "--complete") {
      completer = true;
    } else if (a == "--resplit") {
      redecouper = true;
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else {
      fichiers.push_back(a);
    }
  }
  if (fichiers.size() != 2) return Usage("give one input and one output file");
  cPartition score;
  if (auto e = ChargerPartition(fichiers[0], score)) return *e;
  if (piste < 1 || piste > score.NbPistes()) {
    std::fprintf(stderr, "fretwright-cli: %s: there is no track %d (the score has %d)\n", fichiers[0].c_str(), piste,
                 score.NbPistes());
    return EXIT_USER_ERROR;
  }
  const int premiere = toutes ? 1 : piste;
  const int derniere = toutes ? score.NbPistes() : piste;
  // In the order a user would run them: pitches first, then strings, then bars.
  if (transposer) {
    const std::vector<NotesHorsTessiture> perdues = TransposeTracks(score, piste, demitons, toutes);
    // Said, not refused: the rest of the score is transposed.
    for (const std::string& l : LieuxHorsTessiture(score, perdues, "track #1, bars #2"))
      std::fprintf(stderr, "fretwright-cli: %s: notes out of range left out in %s\n", fichiers[0].c_str(), l.c_str());
    if (!perdues.empty())
      std::fprintf(stderr, "fretwright-cli: %s: %d notes could not be placed after transposing\n", fichiers[0].c_str(),
                   TotalHorsTessiture(perdues));
  }
  for (int t = premiere; t <= derniere; ++t) {
    if (placer) PlaceStrings(score, t, 1, score.NbMesures());
    if (redecouper) ResplitTrack(score, t);
    if (completer) CompleteOrReduceTrack(score, t);
  }
  score.NumMesureEC = score.NumAccordEC = 1;
  if (auto e = EcrirePartition(fichiers[1], score)) return *e;
  return EXIT_OK;
}

}  // namespace

Command EditCommand() {
  return {"edit", kUsage, "transpose, place strings, complete or re-split a score's tracks", Edit,
          "Options (run in this order: transpose, place, re-split, complete):\n"
          "  --track N       the track to edit (default 1)\n"
          "  --all-tracks    edit every track (drum tracks are never transposed or placed)\n"
          "  --transpose N   shift the notes by N semitones, then place them on strings\n"
          "  --place         choose strings and frets, fingering whole passages as a guitarist would\n"
          "  --resplit       pour the notes into the bars again, tying notes cut at a bar line\n"
          "  --complete      fill short bars with rests; drop trailing rests of bars that run over\n"
          "\nOUT is written as .fw4 or .fw3 by its extension.\n",
          "fw4 fw3 fwt"};
}

}  // namespace fw::cli
