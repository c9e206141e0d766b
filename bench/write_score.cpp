// Writes a generated score file for the benchmarks that run the programs
// themselves:
//   write_score OUT.fw4 [typical|large|band]
//   write_score TRACKS BARS OUT.fw4 [SEED]
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScoreGenerator.h"
#include "files/ScoreFiles.h"

namespace {
// Messages go to stderr; the recent-file list and the open folder are ignored, since a
// command-line run has neither.
struct Silent : fw::files::FileUi {
  void AfficherMessage(const fw::files::MessageFichier& m) override { std::fprintf(stderr, "%s\n", m.Texte.c_str()); }
  void AjouterFichierRecent(const std::string&) override {}
  void DefinirDossierOuverture(const std::string&) override {}
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: write_score OUT.fw4 [typical|large|band]\n       write_score TRACKS BARS OUT.fw4 [SEED]\n");
    return 2;
  }
  fw::cPartition score;
  std::string out;
  // The numeric form needs at least four arguments and a digit first: "write_score 4 100 out.fw4"
  // gives 4 tracks of 100 bars with seed 1.
  if (argc >= 4 && std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
    const fw::bench::ScoreSize size{std::atoi(argv[1]), std::atoi(argv[2])};
    fw::bench::GenerateScore(score, size, argc > 4 ? static_cast<uint32_t>(std::atoi(argv[4])) : 1u);
    out = argv[3];
  } else {
    // Any size name other than band or large gives the typical score, as does no name at all.
    const std::string size = argc > 2 ? argv[2] : "typical";
    if (size == "band") {
      fw::bench::GenerateBand(score);
    } else {
      fw::bench::GenerateScore(score, size == "large" ? fw::bench::kLarge : fw::bench::kTypical);
    }
    out = argv[1];
  }
  Silent ui;
  // Exit status 0 when the file is saved and 1 otherwise; messages reach stderr through Silent.
  return fw::files::SaveScore(score, out, 406, true, {}, ui, false) ? 0 : 1;
}
