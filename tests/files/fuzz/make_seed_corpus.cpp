// Writes the fuzzer's seed corpus: small generated scores with every feature
// in versions 4.06 and 3.00, and the hand-built files of the older versions.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScoreGenerator.h"
#include "files/OldFileFixtures.h"
#include "files/ScoreFeatures.h"
#include "files/ScoreWriter.h"

namespace {

// The temporary stream writes the bytes unchanged in binary mode and closes the file at the end of
// the statement.
void Ecrire(const std::filesystem::path& dossier, const std::string& nom, const std::string& octets) {
  std::ofstream(dossier / nom, std::ios::binary) << octets;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seed_corpus FOLDER\n");
    return 2;
  }
  std::filesystem::path dossier = argv[1];
  std::filesystem::create_directories(dossier);
  // Five sizes times four seeds make twenty scores, named gen_1 to gen_20 after their seeds, each
  // written once per version.
  const fw::bench::ScoreSize tailles[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 2}};
  uint32_t graine = 1;
  for (auto taille : tailles) {
    // The seed advances with k and carries across sizes, so no two scores share a seed or a file
    // name.
    for (int k = 0; k < 4; ++k, ++graine) {
      fw::cPartition s;
      fw::bench::GenerateScore(s, taille, graine);
      fw::test::Enrichir(s, graine);
      std::string base = "gen_" + std::to_string(graine);
      Ecrire(dossier, base + ".fw4", fw::files::EcrireScore(s, fw::files::VERSION_406));
      Ecrire(dossier, base + ".fw3", fw::files::EcrireScore(s, fw::files::VERSION_300));
    }
  }
  // The hand-built files keep their own names.
  for (const auto& f : fw::test::FichiersAnciens()) Ecrire(dossier, f.Nom, f.Octets);
  return 0;
}
