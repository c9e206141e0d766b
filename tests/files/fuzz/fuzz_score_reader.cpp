// libFuzzer target for the score reader. Whatever the bytes, reading must
// neither crash nor hang; what was read must write out in both versions and
// read back, field for field in version 4.06.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/ScoreDump.h"
#include "files/ScoreFiles.h"
#include "files/ScoreFormat.h"
#include "files/ScoreReader.h"
#include "files/ScoreWriter.h"

namespace {

#define VERIFIER(c) Verifier(c, #c)

void Verifier(bool condition, const char* texte) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", texte);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw::files;
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  fw::cPartition score;
  RecreerPartition(score, {});
  if (LireScore(octets, score).Status != LoadStatus::Ok) return 0;

  std::string v4 = EcrireScore(score, VERSION_406);
  fw::cPartition relu;
  RecreerPartition(relu, {});
  VERIFIER(LireScore(v4, relu).Status == LoadStatus::Ok);
  // The writer stores the key of measure 1 as the score key and drops one
  // trailing empty beat per track measure; apart from that, what was read
  // must read back field for field.
  score.Tonalite = score.Mesure(1)->Tonalite;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    for (int m = 1; m <= score.NbMesures(); ++m) {
      fw::cMesurePiste& mp = *score.MesurePiste(m, t);
      if (mp.NbAccords() > 1 && mp.DernierAccord()->Statut == fw::ACCORD_VIDE) mp.SupprimerAccord(mp.NbAccords());
    }
  }
  if (DumpJson(score) != DumpJson(relu)) {
    std::fprintf(stderr, "%s\n", PremiereDifference(DumpJson(score), DumpJson(relu)).c_str());
    if (std::getenv("FW_FUZZ_DUMPS")) {
      std::FILE* a = std::fopen("/tmp/fw_fuzz_lu.json", "w");
      std::FILE* b = std::fopen("/tmp/fw_fuzz_relu.json", "w");
      std::fputs(DumpJson(score).c_str(), a);
      std::fputs(DumpJson(relu).c_str(), b);
      std::fclose(a);
      std::fclose(b);
    }
    VERIFIER(!"what was read reads back the same");
  }

  std::string v3 = EcrireScore(score, VERSION_300);
  fw::cPartition relu3;
  RecreerPartition(relu3, {});
  VERIFIER(LireScore(v3, relu3).Status == LoadStatus::Ok);
  return 0;
}
