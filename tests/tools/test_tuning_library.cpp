// The tuning library file: sections by string count, malformed lines skipped.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fw
