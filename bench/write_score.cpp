// Writes a generated score file for the benchmarks that run the programs
// themselves: write_score OUT.fw4 [typical|large|demo] (demo: a small
// hand-written guitar score, for screenshots).
#include <cstdio>
#include <string>

#include "DemoScores.h"
#include "ScoreGenerator.h"
#include "files/ScoreFiles.h"

namespace {
struct Silent : fw::files::FileUi {
  void AfficherMessage(const fw::files::MessageFichier& m) override { std::fprintf(stderr, "%s\n", m.Texte.c_str()); }
  void AjouterFichierRecent(const std::string&) override {}
  void DefinirDossierOuverture(const std::string&) override {}
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: write_score OUT.fw4 [typical|large|demo]\n");
    return 2;
  }
  const std::string size = argc > 2 ? argv[2] : "typical";
  fw::cPartition score;
  if (size == "demo")
    fw::bench::ConstruireDemo(score, fw::bench::Demo::Guitare);
  else
    fw::bench::GenerateScore(score, size == "large" ? fw::bench::kLarge : fw::bench::kTypical);
  Silent ui;
  return fw::files::SaveScore(score, argv[1], 406, true, {}, ui, false) ? 0 : 1;
}
