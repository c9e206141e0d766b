// The tuning library file: sections by string count, malformed lines skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/FileIo.h"
#include "tools/TuningLibrary.h"

namespace fw {
namespace {

TEST(TuningLibrary, TuningsOfOneStringCountInFileOrder) {
  const std::string contenu =
      "[Tunings 4]\nBass - Standard=28,33,38,43\n\n[Tunings 6]\nStandard=40,45,50,55,59,64\n"
      "Drop D=38,45,50,55,59,64\nFive only=40,45,50,55,59\nBad note=40,45,50,55,59,128\nNo notes=\n"
      "Words=a,b,c,d,e,f\n=40,45,50,55,59,64\nOpen G = spaced=38,43,50,55,59,62\n";
  auto six = AccordagesDeLaBibliotheque(contenu, 6);
  ASSERT_EQ(six.size(), 3u);
  EXPECT_EQ(six[0].Nom, "Standard");
  EXPECT_EQ(six[1].Nom, "Drop D");
  EXPECT_EQ(six[1].Notes, (std::vector<int>{38, 45, 50, 55, 59, 64}));
  EXPECT_EQ(six[2].Nom, "Open G = spaced");
  EXPECT_EQ(AccordagesDeLaBibliotheque(contenu, 4).size(), 1u);
  EXPECT_TRUE(AccordagesDeLaBibliotheque(contenu, 7).empty());
}

// Adding and removing: the tuning lands at the end of its own section (made
// when missing), nothing else of the file moves, and removing brings the
// list back.
TEST(TuningLibrary, AddAndRemoveKeepTheRestOfTheFile) {
  const std::string contenu =
      "; the user's tunings\r\n[Tunings 4]\r\nBass=28,33,38,43\r\n\r\n[Tunings 6]\r\nStandard=40,45,50,55,59,64\r\n"
      "Drop D=38,45,50,55,59,64\r\n\r\n[Other]\r\nkey=1\r\n";
  struct Cas {
    AccordageNomme a;
    size_t avant;  // tunings of its string count before
  };
  const Cas cas[] = {
      {{"Open \xC3\xA9=40,45", {38, 43, 50, 55, 59, 62}}, 2},  // "=" and a non-ASCII letter in the name
      {{"Low bass", {23, 28, 33, 38}}, 1},
      {{"Seven", {35, 40, 45, 50, 55, 59, 64}}, 0},  // no section yet
  };
  for (const Cas& c : cas) {
    const int n = static_cast<int>(c.a.Notes.size());
    SCOPED_TRACE(c.a.Nom);
    const std::string ajoute = AjouterAccordage(contenu, c.a);
    auto liste = AccordagesDeLaBibliotheque(ajoute, n);
    ASSERT_EQ(liste.size(), c.avant + 1);
    EXPECT_EQ(liste.back().Nom, c.a.Nom);
    EXPECT_EQ(liste.back().Notes, c.a.Notes);
    EXPECT_TRUE(NomDansLaBibliotheque(liste, c.a.Nom));
    EXPECT_NE(ajoute.find("; the user's tunings\r\n"), std::string::npos);
    EXPECT_NE(ajoute.find("[Other]\r\nkey=1\r\n"), std::string::npos);
    for (int autre : {4, 5, 6, 7})
      if (autre != n)
        EXPECT_EQ(AccordagesDeLaBibliotheque(ajoute, autre).size(), AccordagesDeLaBibliotheque(contenu, autre).size());
    const std::string retire = RetirerAccordage(ajoute, n, c.a.Nom);
    EXPECT_EQ(AccordagesDeLaBibliotheque(retire, n).size(), c.avant);
    EXPECT_FALSE(NomDansLaBibliotheque(AccordagesDeLaBibliotheque(retire, n), c.a.Nom));
  }
  // On disk the text is Windows-1252.
  EXPECT_NE(AjouterAccordage(contenu, cas[0].a).find("Open \xE9=40,45=38,43,50,55,59,62"), std::string::npos);
  // A name is unique without regard to case; removing names it exactly and
  // only in its own section.
  EXPECT_TRUE(NomDansLaBibliotheque(AccordagesDeLaBibliotheque(contenu, 6), "drop d"));
  EXPECT_EQ(AccordagesDeLaBibliotheque(RetirerAccordage(contenu, 6, "drop d"), 6).size(), 2u);
  EXPECT_EQ(AccordagesDeLaBibliotheque(RetirerAccordage(contenu, 4, "Drop D"), 6).size(), 2u);
}

// The shipped library offers drop D among the six-string tunings.
TEST(TuningLibrary, ShippedFileHasDropD) {
  auto contenu = ReadWholeFile(std::string(FW_SOURCE_DIR) + "/data/data/Tunings.dat");
  ASSERT_TRUE(contenu);
  bool dropD = false;
  for (const AccordageNomme& a : AccordagesDeLaBibliotheque(*contenu, 6))
    dropD = dropD || (a.Nom == "Drop D" && a.Notes == std::vector<int>{38, 45, 50, 55, 59, 64});
  EXPECT_TRUE(dropD);
}

// On disk: the first change copies the shipped library into the user's
// folder (made when missing) and the shipped file stays as it was; later
// changes read the user's copy. A library that cannot be written says so.
TEST(TuningLibrary, ChangesGoToTheUsersCopy) {
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("fw_tunings_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier / "shipped");
  const std::filesystem::path livre = dossier / "shipped" / "Tunings.dat";
  const std::string original = "[Tunings 6]\nStandard=40,45,50,55,59,64\n";
  ASSERT_TRUE(WriteFileAtomically(livre, original));
  FichiersBibliotheque f{livre, dossier / "user" / "data" / "Tunings.dat"};
  EXPECT_EQ(LireBibliotheque(f, 6).size(), 1u);
  EXPECT_TRUE(LireBibliotheque({}, 6).empty());
  ASSERT_TRUE(AjouterALaBibliotheque(f, {"Drop D", {38, 45, 50, 55, 59, 64}}));
  EXPECT_EQ(ReadWholeFile(livre), original);
  f.Lu = f.Ecrit;
  ASSERT_EQ(LireBibliotheque(f, 6).size(), 2u);
  EXPECT_EQ(LireBibliotheque(f, 6)[1].Nom, "Drop D");
  ASSERT_TRUE(RetirerDeLaBibliotheque(f, 6, "Standard"));
  ASSERT_EQ(LireBibliotheque(f, 6).size(), 1u);
  EXPECT_EQ(LireBibliotheque(f, 6)[0].Nom, "Drop D");
  // No user copy yet and no shipped file: the library starts empty.
  const FichiersBibliotheque neuf{dossier / "missing.dat", dossier / "fresh.dat"};
  ASSERT_TRUE(AjouterALaBibliotheque(neuf, {"Open G", {38, 43, 50, 55, 59, 62}}));
  EXPECT_EQ(LireBibliotheque({neuf.Ecrit, neuf.Ecrit}, 6).size(), 1u);
  // A folder where the file should be: nothing written, the reason given.
  std::string why;
  EXPECT_FALSE(AjouterALaBibliotheque({livre, dossier / "shipped"}, {"X", {40, 45, 50, 55, 59, 64}}, &why));
  EXPECT_FALSE(why.empty());
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace fw
