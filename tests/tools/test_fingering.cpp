#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChordFixtures.h"
#include "tools/Fingering.h"
#include "base/FileIo.h"

namespace fw {
namespace {

using test::Doigts;

std::string Forme(const std::string& frettes, int position, int n = 6) {
  const Frettes f = Doigts(frettes, n);
  return CleForme(f, DetecterBarres(f, position));
}

TEST(CleForme, ShapeKeys) {
  EXPECT_EQ(Forme("x,3,2,0,1,0", 1), "X1X23XX");
  EXPECT_EQ(Forme("1,3,3,2,1,1", 1), "1|1|2331|X");
  // An unplayed string under the barre takes the barre's fret.
  EXPECT_EQ(Forme("1,x,3,2,1,1", 1), "1|1|231|1|X");
  // Frets count from the lowest fretted one.
  EXPECT_EQ(Forme("x,x,10,9,8,8", 8), "1|1|23XXX");
  EXPECT_EQ(Forme("x,x,x,x,x,x", 1), "XXXXXXX");
}

TEST(DoigteAuto, FingersFromTheShape) {
  struct Cas {
    const char *forme, *doigts;
  };
  const Cas cas[] = {
      {"X1X23XX", "X1X23XX"},    // open C
      {"1|1|2331|X", "112431X"}, // F: the barre is finger 1, then 2, 3 (string 5) and 4
      {"1X3XXXX", "1X3XXXX"},    // an empty fret skips a finger when one is to spare
      {"1334XXX", "1324XXX"},    // but not when every finger is needed
      {"1X3X42X", "1X3X42X"},
      {"12341XX", ""},           // five fingers
      {"XXXXXXX", ""},
      {"", ""},
      {"1?3XXXX", ""},           // not a shape key
  };
  for (const Cas& c : cas) EXPECT_EQ(DoigteAuto(c.forme), c.doigts) << c.forme;
}

class FingeringFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier_ = std::filesystem::temp_directory_path() /
               ("fw_fingering_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dossier_);
    std::filesystem::create_directories(dossier_);
    fichiers_.Livre = dossier_ / "shipped" / "Fingering.dat";
    fichiers_.Utilisateur = dossier_ / "user" / "Fingering.dat";
    std::filesystem::create_directories(fichiers_.Livre.parent_path());
  }
  void TearDown() override { std::filesystem::remove_all(dossier_); }
  void Ecrire(const std::filesystem::path& p, const std::string& texte) { std::ofstream(p, std::ios::binary) << texte; }

  std::filesystem::path dossier_;
  FichiersDoigtes fichiers_;
};

TEST_F(FingeringFiles, LookUpWithStringCountPrefixes) {
  Ecrire(fichiers_.Livre,
         "[Other]\r\n1X23XXX=4X44XXX\r\n[ChordFingering]\r\n51X23XXX=2X34XXX\r\n1X23XXX=1X23XXX\r\n"
         "X1X23XX=X1X240X\r\n");
  const cDoigtes fichier(fichiers_);

  // Four strings: "4" + shape is missing, "5" + shape is found.
  ChordRecord r;
  r.Cases = Doigts("3,2,0,1", 4);
  ChercherDoigte(r, 4, fichier);
  EXPECT_EQ(r.Doigte[0], 2);
  EXPECT_EQ(r.Doigte[1], DOIGT_AUCUN);  // open
  EXPECT_EQ(r.Doigte[2], 3);
  EXPECT_EQ(r.Doigte[3], 4);
  EXPECT_TRUE(DoigteComplet(r));

  // Six strings read the bare shape; the finger the value gives string 6,
  // which is not played, is ignored.
  r = ChordRecord{};
  r.Cases = Doigts("x,3,2,0,1,0");
  ChercherDoigte(r, 6, fichier);
  EXPECT_EQ(r.Doigte[1], 1);
  EXPECT_EQ(r.Doigte[3], 2);
  EXPECT_EQ(r.Doigte[4], 4);
  EXPECT_EQ(r.Doigte[5], DOIGT_AUCUN);

  // Unknown shape: automatic fingering.
  r = ChordRecord{};
  r.Cases = Doigts("1,3,3,2,1,1");
  EcrireBarres(DetecterBarres(r.Cases, 1), r);
  ChercherDoigte(r, 6, fichier);
  EXPECT_EQ((std::array<uint8_t, 7>{r.Doigte[0], r.Doigte[1], r.Doigte[2], r.Doigte[3], r.Doigte[4], r.Doigte[5],
                                    r.Doigte[6]}),
            (std::array<uint8_t, 7>{1, 1, 2, 4, 3, 1, DOIGT_AUCUN}));

  // A shape no hand can finger stays unknown.
  r = ChordRecord{};
  r.Cases = Doigts("5,1,4,3,2,x");
  ChercherDoigte(r, 6, fichier);
  EXPECT_EQ(r.Doigte[1], DOIGT_INCONNU);
  EXPECT_FALSE(DoigteComplet(r));
}

TEST_F(FingeringFiles, HandSetFingeringsAreStoredUnderThePrefixedKey) {
  Ecrire(fichiers_.Livre, "[ChordFingering]\r\n51X23XXX=2X34XXX\r\n");
  std::filesystem::create_directories(fichiers_.Utilisateur.parent_path());
  Ecrire(fichiers_.Utilisateur, "; mine\r\n[Keep]\r\nA=1\r\n");
  cDoigtes fichier(fichiers_);

  ChordRecord r;
  r.Cases = Doigts("3,2,0,1", 4);
  ChercherDoigte(r, 4, fichier);
  r.Doigte[0] = 1;
  r.Doigte[2] = 2;
  r.Doigte[3] = DOIGT_AUCUN;  // a fretted string without finger: nothing is stored
  std::string erreur;
  EXPECT_FALSE(EnregistrerDoigte(r, 4, fichier, &erreur));
  r.Doigte[3] = 0;  // thumb
  ASSERT_TRUE(EnregistrerDoigte(r, 4, fichier, &erreur)) << erreur;

  const std::string texte = *ReadWholeFile(fichiers_.Utilisateur);
  EXPECT_NE(texte.find("; mine\n\n[Keep]\nA=1\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find("[ChordFingering]\n41X23XXX=1X20XXX\n"), std::string::npos) << texte;
  EXPECT_EQ(*ReadWholeFile(fichiers_.Livre), "[ChordFingering]\r\n51X23XXX=2X34XXX\r\n");

  // A fresh look-up finds the four-string key first.
  const cDoigtes relu(fichiers_);
  ChordRecord s;
  s.Cases = r.Cases;
  ChercherDoigte(s, 4, relu);
  EXPECT_EQ(s.Doigte[3], 0);
  EXPECT_EQ(s.Doigte[0], 1);

  // Storing again replaces the value in place.
  r.Doigte[3] = 3;
  ASSERT_TRUE(EnregistrerDoigte(r, 4, fichier, &erreur)) << erreur;
  const std::string apres = *ReadWholeFile(fichiers_.Utilisateur);
  EXPECT_EQ(apres.find("41X23XXX=1X20XXX"), std::string::npos);
  EXPECT_NE(apres.find("41X23XXX=1X23XXX"), std::string::npos);
  EXPECT_EQ(fichier.Chercher("41x23xxx"), "1X23XXX");
}

TEST_F(FingeringFiles, MissingFilesReadAsEmpty) {
  const cDoigtes fichier(FichiersDoigtes{dossier_ / "none.dat", {}});
  EXPECT_FALSE(fichier.Chercher("X1X23XX"));
  cDoigtes sansEcriture;
  std::string erreur;
  EXPECT_FALSE(sansEcriture.Ecrire("X1X23XX", "X1X23XX", &erreur));
  EXPECT_FALSE(erreur.empty());
}

}  // namespace
}  // namespace fw
