// Damaged and hostile input: truncated files, counts beyond the model's
// limits, and the inputs the fuzzer once crashed on. The reader must refuse
// them without reading or storing out of bounds.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScoreGenerator.h"
#include "files/ByteBuilder.h"
#include "files/FileTestSupport.h"
#include "files/OldFileFixtures.h"
#include "files/ScoreDump.h"
#include "files/ScoreFeatures.h"
#include "files/ScoreWriter.h"
#include "model/Texts.h"

namespace fw::files {
namespace {

using test::Lire;

std::string Genere(int version) {
  cPartition s;
  bench::GenerateScore(s, {2, 3}, 11);
  test::Enrichir(s, 11);
  return EcrireScore(s, version);
}

// Every prefix of a valid file that stops inside its body is refused; only
// the one that ends right after the last track measure reads (with an empty
// chord list).
TEST(Damaged, EveryTruncationIsRefused) {
  std::vector<std::pair<std::string, std::string>> fichiers = {{"406", Genere(VERSION_406)},
                                                              {"300", Genere(VERSION_300)}};
  for (const auto& f : test::FichiersAnciens()) fichiers.emplace_back(f.Nom, f.Octets);
  for (const auto& [nom, octets] : fichiers) {
    int acceptes = 0;
    for (size_t n = 0; n < octets.size(); ++n) {
      cPartition s;
      if (Lire(octets.substr(0, n), s) == LoadStatus::Ok) ++acceptes;
    }
    // Files that hold a chord list may end before it (the list is then empty).
    EXPECT_LE(acceptes, 1) << nom;
  }
}

// A file of version 4.06 with one measure and one six-string track, whose
// counts and bytes each case replaces.
struct Corps {
  int32_t mesures = 1, pistes = 1, cordes = 6, accords = 1;
  uint8_t drapeauxAccord = 0, cordesPresentes = 0x40, formatAccord = 1;
  int32_t nbAccordsListe = 0;
};

std::string Construire(const Corps& c) {
  test::ByteBuilder b;
  b.header("FICHIER FRETWRIGHT v4.06");
  for (int i = 0; i < 8; ++i) b.prefixed("");
  b.i32(0).u8(0).i32(0);
  for (int k = 0; k < 5; ++k) b.i32(1).i32(0);
  b.i32(120).i32(0).u8(0);
  test::Canaux(b);
  b.i32(c.mesures).i32(c.pistes);
  b.u8(0x03).u8(4).u8(4);
  test::PisteStandard(b, "T", 6);
  std::string s = b.str();
  // Patch the string count of the track.
  test::ByteBuilder cordes;
  cordes.i32(c.cordes);
  s.replace(s.size() - 4 * 6 - 7 * 4 - 4, 4, cordes.str());
  test::ByteBuilder fin;
  fin.i32(c.accords);
  fin.u8(c.drapeauxAccord).u8(0);
  if (c.drapeauxAccord & 0x02) {
    fin.u8(c.formatAccord);
    fin.zeros(200);
  }
  fin.u8(c.cordesPresentes);
  if (c.cordesPresentes) fin.u8(0x20).u8(1).u8(3);
  fin.i32(c.nbAccordsListe);
  return s + fin.str();
}

TEST(Damaged, CountsBeyondTheLimitsAreRefused) {
  {
    cPartition s;
    ASSERT_EQ(Lire(Construire({}), s), LoadStatus::Ok);
    EXPECT_EQ(s.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 3);
  }
  struct Cas {
    const char* quoi;
    Corps corps;
  };
  const Cas cas[] = {
      {"no measure", {.mesures = 0}},
      {"1025 measures", {.mesures = 1025}},
      {"negative measures", {.mesures = -1}},
      {"no track", {.pistes = 0}},
      {"257 tracks", {.pistes = 257}},
      {"huge track count", {.pistes = 0x7fffffff}},
      {"8 strings", {.cordes = 8}},
      {"0 strings", {.cordes = 0}},
      {"128 beats", {.accords = 128}},
      {"negative beats", {.accords = -5}},
      {"note above the string count", {.cordes = 1, .cordesPresentes = 0x20}},
      {"string bit 7", {.cordesPresentes = 0x80}},
      {"chord format 2", {.drapeauxAccord = 0x02, .formatAccord = 2}},
      {"51 custom chords", {.nbAccordsListe = 51}},
      {"negative custom chords", {.nbAccordsListe = -1}},
  };
  for (const Cas& c : cas) {
    cPartition s;
    EXPECT_EQ(Lire(Construire(c.corps), s), LoadStatus::Incorrect) << c.quoi;
  }
}

TEST(Damaged, HugeCountsDoNotAllocate) {
  // A notice line count, a string length and a point count of 2^31 - 1 in
  // a small file: each is refused before anything is reserved for it.
  test::ByteBuilder notice;
  notice.header("FICHIER FRETWRIGHT v4.06");
  for (int i = 0; i < 8; ++i) notice.prefixed("");
  notice.i32(0x7fffffff).zeros(64);
  test::ByteBuilder chaine;
  chaine.header("FICHIER FRETWRIGHT v4.06").i32(0x7fffffff).zeros(64);
  for (const std::string& octets : {notice.str(), chaine.str()}) {
    cPartition s;
    EXPECT_EQ(Lire(octets, s), LoadStatus::Incorrect);
  }
}

TEST(Damaged, AFailedLoadKeepsTheScoreAndNamesTheFile) {
  test::TempDir dir;
  std::string octets = Genere(VERSION_406);
  test::EcrireOctets(dir / "cut.fw4", octets.substr(0, octets.size() / 2));
  test::EcrireOctets(dir / "notes.txt", "shopping list");
  struct Cas {
    const char* fichier;
    const char* cle;
    const char* raison;
  };
  const Cas cas[] = {
      {"cut.fw4", "Fichier-Endommage", "The score file is damaged or truncated."},
      {"notes.txt", "Fichier-Incorrect", "This file is not a Fretwright score."},
  };
  DefinirTraducteur([](std::string_view k) -> std::string {
    if (k == "Fichier-OuvertureImpossible") return "Could not open #1.";
    if (k == "Fichier-Endommage") return "The score file is damaged or truncated.";
    if (k == "Fichier-Incorrect") return "This file is not a Fretwright score.";
    return std::string(k);
  });
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    cPartition s;
    bench::GenerateScore(s, {3, 4}, 2);
    s.NomFichier = "/somewhere/current.fw4";
    const std::string avant = DumpJson(s);
    test::FakeUi ui;
    EXPECT_FALSE(LoadScore(s, dir / c.fichier, FileOptions{}, ui));
    EXPECT_EQ(ui.Cles(), std::vector<std::string>{c.cle});
    EXPECT_EQ(ui.Messages[0].Texte, "Could not open " + (dir / c.fichier).string() + ".\n\n" + c.raison);
    EXPECT_EQ(DumpJson(s), avant);
    EXPECT_EQ(s.NomFichier, "/somewhere/current.fw4");
    EXPECT_TRUE(ui.Recents.empty());
  }
  DefinirTraducteur({});
}

// Inputs the fuzzer found, kept so that the faults stay mended.
TEST(Damaged, FuzzerRegressions) {
  const std::filesystem::path dossier = std::filesystem::path(FW_SOURCE_DIR) / "tests/files/fuzz/regressions";
  int relus = 0;
  for (const auto& e : std::filesystem::directory_iterator(dossier)) {
    if (!e.is_regular_file() || e.path().filename() == ".gitkeep") continue;
    cPartition s;
    LoadStatus st = Lire(test::LireOctets(e.path()), s);
    if (st != LoadStatus::Ok) continue;
    // What was read writes out in both versions and reads back; in 4.06
    // field for field, but for the score key (measure 1's) and the one
    // trailing empty beat per track measure the writer drops.
    cPartition relu;
    EXPECT_EQ(Lire(EcrireScore(s, VERSION_300), relu), LoadStatus::Ok) << e.path();
    ASSERT_EQ(Lire(EcrireScore(s, VERSION_406), relu), LoadStatus::Ok) << e.path();
    s.Tonalite = s.Mesure(1)->Tonalite;
    for (int t = 1; t <= s.NbPistes(); ++t) {
      for (int m = 1; m <= s.NbMesures(); ++m) {
        cMesurePiste& mp = *s.MesurePiste(m, t);
        if (mp.NbAccords() > 1 && mp.DernierAccord()->Statut == ACCORD_VIDE) mp.SupprimerAccord(mp.NbAccords());
      }
    }
    EXPECT_EQ(PremiereDifference(DumpJson(s), DumpJson(relu)), "") << e.path();
    ++relus;
  }
  EXPECT_GE(relus, 1);
}

}  // namespace
}  // namespace fw::files
