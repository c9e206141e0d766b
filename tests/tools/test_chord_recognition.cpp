#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChordFixtures.h"
#include "tools/ChordRecognition.h"

namespace fw {
namespace {

using test::Doigts;

std::vector<std::string> Noms(const Frettes& f, const Manche& m, bool diese = true, OptionsAccords o = {}) {
  std::vector<std::string> noms;
  for (const NomCandidat& c : ReconnaitreAccord(f, m, diese, o)) noms.push_back(c.Nom);
  return noms;
}

using Liste = std::vector<std::string>;

TEST(ReconnaitreAccord, NameListsOfDrawnDiagrams) {
  struct Cas {
    const char* frettes;
    Liste noms;
  };
  const Cas cas[] = {
      {"x,3,2,0,1,0", {"C", "Em/5+", "Gsus4add13 (no5)"}},
      // G5 only because G is in the bass; the same notes over D read as Dsus4.
      {"3,5,5,x,x,x", {"G5", "Dsus4 (no5)"}},
      // A diminished seventh: every note is a root of a "dim", never a minor
      // sixth with a flat fifth in pass 1; the C is alone in the bass, so
      // pass 2 reads the rest over it.
      {"x,3,4,2,4,x", {"Cdim", "Adim", "F#dim", "D#dim", "D#m/5-/C", "F#m6/C (no5)", "A6/5-/C (no3)"}},
      // G alone in the bass: the C6 of pass 2 repeats pass 1 and is dropped.
      {"3,x,2,2,1,0", {"C6", "Am/G", "Am7", "Esus4/5+/G", "Emadd11/5+"}},
      // The bass E sounds again on string 1: nothing is read over it.
      {"0,3,2,0,1,0", {"C", "Em/5+", "Gsus4add13 (no5)"}},
      {"x,x,0,2,1,2", {"D7", "F#m/5-/D", "Am6/D (no5)", "C6/5-/D (no3)", "F#madd13-/5-", "Am6add11 (no5)",
                       "Csus2add13/5-"}},
      {"x,x,x,x,x,x", {}},
      {"x,x,x,x,x,3", {"G (no3no5)"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Noms(Doigts(c.frettes), test::Guitare6()), c.noms) << c.frettes;
}

TEST(ReconnaitreAccord, SpellingAndAlwaysAddBass) {
  EXPECT_EQ(Noms(Doigts("x,3,4,2,4,x"), test::Guitare6(), false),
            (Liste{"Cdim", "Adim", "Gbdim", "Ebdim", "Ebm/5-/C", "Gbm6/C (no5)", "A6/5-/C (no3)"}));
  EXPECT_EQ(Noms(Doigts("x,3,2,0,1,0"), test::Guitare6(), true, {.AlwaysAddBass = true}),
            (Liste{"C", "Em/5+/C", "Gsus4add13/C (no5)"}));
}

TEST(ReconnaitreAccord, CandidateFieldsAndOrder) {
  const auto liste = ReconnaitreAccord(Doigts("x,3,2,0,1,0"), test::Guitare6(), true, {});
  ASSERT_EQ(liste.size(), 3u);
  const NomCandidat& g = liste[2];
  EXPECT_EQ(g.Tonique, 7);
  EXPECT_EQ(g.Type, TYPE_sus4);
  EXPECT_EQ(g.Extension, 3);
  EXPECT_TRUE(g.Add);
  EXPECT_EQ(g.Basse, 0);
  EXPECT_EQ(g.Complexite, 4 + 2 + 2 + 4);
  EXPECT_EQ(g.TonsAbsents, (std::array<bool, 7>{false, false, true, true, true, true, false}));
  EXPECT_EQ(g.Omissions, (std::array<bool, 7>{false, false, true, false, false, false, false}));
  EXPECT_EQ(liste[1].Complexite, 1 + 3);
  for (size_t i = 1; i < liste.size(); ++i) EXPECT_LE(liste[i - 1].Complexite, liste[i].Complexite);

  // Choosing a name restores its description and ticks its present tones.
  DescriptionAccord d;
  const EtatAccord e = AppliquerCandidat(g, d);
  EXPECT_EQ(NommerAccord(d, {}), "Gsus4add13/C");  // no inversion chosen yet
  EXPECT_EQ(d.TonsCoches, (std::array<bool, 7>{true, true, false, false, false, false, true}));
  EXPECT_EQ(e.Tons[DEG_13], 9);
}

TEST(ReconnaitreAccord, BanjoFifthStringAndSevenStrings) {
  // Open G banjo: the short fifth string's frets start at its fifth fret.
  Manche banjo = Manche::DepuisGraves({67, 50, 55, 59, 62});
  banjo.Banjo5Cordes = true;
  // Fret 9 of string 5 sounds as fret 4 of a full-length string: B, which
  // the open strings double.
  EXPECT_EQ(Noms(Doigts("9,0,0,0,0", 5), banjo).front(), "G");
  // Fret 2 is read as fret 9: E, alone in the "bass" string 5.
  EXPECT_EQ(Noms(Doigts("2,0,0,0,0", 5), banjo).front(), "G/E");
  banjo.Banjo5Cordes = false;
  EXPECT_EQ(Noms(Doigts("9,0,0,0,0", 5), banjo).front(), "G/E");
  EXPECT_EQ(Noms(Doigts("2,0,0,0,0", 5), banjo).front(), "G/A");
}

TEST(ReconnaitreAccord, SeventhStringIsNeverARoot) {
  // B on string 7 under a D major triad: B cannot be the root in pass 1,
  // and pass 2 reads the triad over it.
  const auto noms = Noms(Doigts("0,x,x,0,2,3,2", 7), test::Guitare7());
  ASSERT_FALSE(noms.empty());
  for (const std::string& n : noms) EXPECT_NE(n.rfind("B", 0), 0u) << n;
  EXPECT_NE(std::find(noms.begin(), noms.end(), "D/B"), noms.end());
}

}  // namespace
}  // namespace fw
