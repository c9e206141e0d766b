#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChordFixtures.h"
#include "tools/ChordRecognition.h"

namespace fw {
namespace {

using test::Doigts;

constexpr OptionsAccords kPlusSimple{.GuitaristChordNames = false};
constexpr OptionsAccords kGuitaristes{.GuitaristChordNames = true};

std::vector<std::string> Noms(const Frettes& f, const Manche& m, bool diese = true, OptionsAccords o = kPlusSimple) {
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
  EXPECT_EQ(Noms(Doigts("x,3,2,0,1,0"), test::Guitare6(), true, {.AlwaysAddBass = true, .GuitaristChordNames = false}),
            (Liste{"C", "Em/5+/C", "Gsus4add13/C (no5)"}));
}

// The guitarist's order keeps the basic readings: the chord over its own
// root comes first, readings over a foreign bass keep their order, only the
// first name gains the bass, and a doubled bass still gives no pass over it.
TEST(ReconnaitreAccord, GuitaristOrderOfTheBasicExamples) {
  struct Cas {
    const char* frettes;
    OptionsAccords options;
    Liste noms;
  };
  const OptionsAccords avecBasse{.AlwaysAddBass = true, .GuitaristChordNames = true};
  const Cas cas[] = {
      {"x,3,2,0,1,0", kGuitaristes, {"C", "Em/5+", "Gsus4add13 (no5)"}},
      {"3,5,5,x,x,x", kGuitaristes, {"G5", "Dsus4 (no5)"}},
      {"x,3,4,2,4,x", kGuitaristes,
       {"Cdim", "Adim", "F#dim", "D#dim", "F#m6/C (no5)", "D#m/5-/C", "A6/5-/C (no3)"}},
      {"0,3,2,0,1,0", kGuitaristes, {"C/E", "Em/5+", "Gsus4add13 (no5)"}},
      {"2,0,0,2,3,2", kGuitaristes, {"D/F#", "F#m/5+", "Asus4add13 (no5)"}},
      {"2,0,0,2,3,2", avecBasse, {"D/F#", "F#m/5+", "Asus4add13/F# (no5)"}},
      {"x,3,2,0,0,0", kGuitaristes,
       {"C7M", "Em/C", "G6/C (no5)", "Emadd13-", "G6add11 (no5)", "Bsus4/5+/C", "Bsus4add9-/5+"}},
      {"x,x,x,x,x,x", kGuitaristes, {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Noms(Doigts(c.frettes), test::Guitare6(), true, c.options), c.noms) << c.frettes;

  // The candidates and their written complexity are the same in both orders.
  auto parNom = [](std::vector<NomCandidat> v) {
    std::sort(v.begin(), v.end(), [](const NomCandidat& a, const NomCandidat& b) { return a.Nom < b.Nom; });
    return v;
  };
  const auto simples = parNom(ReconnaitreAccord(Doigts("x,0,2,0,1,0"), test::Guitare6(), true, kPlusSimple));
  auto guitaristes = ReconnaitreAccord(Doigts("x,0,2,0,1,0"), test::Guitare6(), true, kGuitaristes);
  ASSERT_EQ(guitaristes.front().Nom, "Am7");
  guitaristes = parNom(guitaristes);
  ASSERT_EQ(simples.size(), guitaristes.size());
  for (size_t i = 0; i < simples.size(); ++i) {
    EXPECT_EQ(simples[i].Nom, guitaristes[i].Nom);
    EXPECT_EQ(simples[i].Complexite, guitaristes[i].Complexite) << simples[i].Nom;
  }
}

// Common shapes in standard tuning and the names guitarists give them, in
// this program's spelling (7M for maj7, m7/5- for m7b5, "dim" for dim7, the
// omitted fifth written "(no5)", sharps). The guitarist's order names every
// one of them first but for the shapes listed as not reached; the simplest-
// first order is measured on the same table.
TEST(ReconnaitreAccord, CommonShapesGetTheirCommonNames) {
  struct Forme {
    const char* frettes;
    const char* nom;
  };
  const Forme formes[] = {
      // Open and barre major and minor triads.
      {"x,3,2,0,1,0", "C"},
      {"x,0,2,2,2,0", "A"},
      {"3,2,0,0,0,3", "G"},
      {"0,2,2,1,0,0", "E"},
      {"x,x,0,2,3,2", "D"},
      {"1,3,3,2,1,1", "F"},
      {"x,x,3,2,1,1", "F"},
      {"x,2,4,4,4,2", "B"},
      {"x,1,3,3,3,1", "A#"},
      {"3,5,5,4,3,3", "G"},
      {"x,3,5,5,5,3", "C"},
      {"3,2,0,0,3,3", "G"},
      {"x,0,2,2,1,0", "Am"},
      {"0,2,2,0,0,0", "Em"},
      {"x,x,0,2,3,1", "Dm"},
      {"x,2,4,4,3,2", "Bm"},
      {"2,4,4,2,2,2", "F#m"},
      {"x,3,5,5,4,3", "Cm"},
      {"3,5,5,3,3,3", "Gm"},
      // Dominant sevenths (C7 and the like leave out the fifth).
      {"0,2,0,1,0,0", "E7"},
      {"x,0,2,0,2,0", "A7"},
      {"x,x,0,2,1,2", "D7"},
      {"3,2,0,0,0,1", "G7"},
      {"x,3,2,3,1,0", "C7 (no5)"},
      {"x,2,1,2,0,2", "B7"},
      {"0,2,2,1,3,0", "E7"},
      {"x,0,2,2,2,3", "A7"},
      {"3,5,3,4,3,3", "G7"},
      {"x,3,5,3,5,3", "C7"},
      // Major sevenths: never a minor triad over the root.
      {"x,3,2,0,0,0", "C7M"},
      {"x,0,2,1,2,0", "A7M"},
      {"x,x,0,2,2,2", "D7M"},
      {"x,x,3,2,1,0", "F7M"},
      {"3,x,4,4,3,x", "G7M"},
      {"0,2,1,1,0,0", "E7M"},
      {"x,3,5,4,5,3", "C7M"},
      // Minor sevenths: never a major triad or a sixth over the root.
      {"x,0,2,0,1,0", "Am7"},
      {"0,2,2,0,3,0", "Em7"},
      {"x,x,0,2,1,1", "Dm7"},
      {"0,2,0,0,0,0", "Em7"},
      {"x,2,4,2,3,2", "Bm7"},
      {"2,4,2,2,2,2", "F#m7"},
      {"x,3,5,3,4,3", "Cm7"},
      // Half-diminished sevenths: never a minor sixth or a minor triad over the root.
      {"x,2,3,2,3,x", "Bm7/5-"},
      {"x,0,1,0,1,x", "Am7/5-"},
      {"2,x,2,2,1,x", "F#m7/5-"},
      {"x,x,2,3,3,3", "Em7/5-"},
      // Diminished sevenths (the type "dim").
      {"x,3,4,2,4,x", "Cdim"},
      {"3,x,2,3,2,3", "Gdim"},
      {"x,2,3,1,3,x", "Bdim"},
      {"0,1,2,0,2,0", "Edim"},
      // Suspended chords.
      {"x,x,0,2,3,3", "Dsus4"},
      {"x,x,0,2,3,0", "Dsus2"},
      {"x,0,2,2,3,0", "Asus4"},
      {"x,0,2,2,0,0", "Asus2"},
      {"0,2,2,2,0,0", "Esus4"},
      {"x,3,0,0,3,3", "Csus2"},
      {"x,0,2,0,3,0", "A7sus4"},
      {"x,x,0,2,1,3", "D7sus4"},
      {"3,3,0,0,1,3", "Gsus4"},
      // Added ninths.
      {"x,3,2,0,3,0", "Cadd9"},
      {"3,2,0,2,0,3", "Gadd9"},
      {"0,2,4,1,0,0", "Eadd9"},
      {"x,0,2,4,2,0", "Aadd9"},
      {"x,x,3,2,1,3", "Fadd9"},
      {"0,2,4,0,0,0", "Emadd9"},
      // Sixths.
      {"x,3,2,2,1,0", "C6 (no5)"},
      {"x,0,2,2,2,2", "A6"},
      {"3,2,0,0,0,0", "G6"},
      {"x,0,2,2,1,2", "Am6"},
      {"0,2,2,1,2,0", "E6"},
      // Ninths, major ninth, 7#9, minor-major seventh, augmented.
      {"x,3,2,3,3,x", "C9 (no5)"},
      {"0,2,0,1,0,2", "E9"},
      {"x,0,2,4,2,3", "A9"},
      {"0,2,2,0,3,2", "Em9"},
      {"0,2,0,0,0,2", "Em9"},
      {"x,3,2,4,3,0", "C7M9 (no5)"},
      {"x,7,6,7,8,x", "E9+ (no5)"},
      {"x,0,2,1,1,0", "Am7M"},
      {"x,3,2,1,1,0", "Caug"},
      // Inversions and slash chords: the bass is written on the first name.
      {"2,0,0,2,3,2", "D/F#"},
      {"x,2,0,0,0,3", "G/B"},
      {"3,3,2,0,1,0", "C/G"},
      {"0,3,2,0,1,0", "C/E"},
      {"3,x,2,2,1,0", "Am/G"},
      {"x,3,3,2,1,1", "F/C"},
      {"x,0,0,2,3,2", "D/A"},
      // Power chords.
      {"3,5,5,x,x,x", "G5"},
      {"x,0,2,x,x,x", "A5"},
      {"0,2,2,x,x,x", "E5"},
      {"x,5,7,x,x,x", "D5"},
      // More of the same kinds, left out while the ranking was chosen.
      {"1,3,3,1,1,1", "Fm"},
      {"x,1,3,3,2,1", "A#m"},
      {"x,4,6,6,5,4", "C#m"},
      {"4,6,6,5,4,4", "G#"},
      {"x,6,8,8,8,6", "D#"},
      {"x,5,7,5,6,5", "Dm7"},
      {"3,5,3,3,3,3", "Gm7"},
      {"5,7,5,5,5,5", "Am7"},
      {"1,3,1,2,1,1", "F7"},
      {"x,1,3,1,3,1", "A#7"},
      {"1,x,2,2,1,x", "F7M"},
      {"x,1,3,2,3,1", "A#7M"},
      {"5,x,5,5,4,x", "Am7/5-"},
      {"x,x,0,1,1,1", "Dm7/5-"},
      {"x,3,4,3,4,x", "Cm7/5-"},
      {"x,x,0,1,0,1", "Ddim"},
      {"0,2,0,2,0,0", "E7sus4"},
      {"3,3,0,0,1,1", "G7sus4"},
      {"x,3,2,0,3,x", "Cadd9"},
      {"x,0,2,4,1,0", "Amadd9"},
      {"3,x,2,0,0,0", "G6 (no5)"},
      {"x,x,0,2,0,1", "Dm6"},
      {"x,x,0,2,0,2", "D6"},
      {"x,5,4,5,5,x", "D9 (no5)"},
      {"x,2,0,2,0,2", "Bm7"},
      {"x,2,0,0,0,1", "G7/B"},
      {"x,2,2,0,0,0", "Em/B"},
      {"x,4,2,2,2,x", "A/C#"},
      {"x,3,0,2,3,2", "D/C"},
      {"5,7,7,x,x,x", "A5"},
      {"x,3,5,5,x,x", "C5"},
  };
  // G under an A minor triad: guitarists write Am/G (or Am7/G); the ranking
  // gives C6/G, one point more complex than Am/G is long.
  const std::vector<std::string> pasAtteintes = {"3,x,2,2,1,0"};

  int guitaristes = 0, simples = 0;
  std::vector<std::string> manquees;
  for (const Forme& f : formes) {
    const auto noms = Noms(Doigts(f.frettes), test::Guitare6(), true, kGuitaristes);
    const auto autres = Noms(Doigts(f.frettes), test::Guitare6(), true, kPlusSimple);
    if (!noms.empty() && noms.front() == f.nom) ++guitaristes;
    else manquees.push_back(f.frettes);
    if (!autres.empty() && autres.front() == f.nom) ++simples;
  }
  const int total = static_cast<int>(std::size(formes));
  std::printf("common shapes named first as guitarists do: %d of %d (simplest first: %d)\n", guitaristes, total,
              simples);
  EXPECT_EQ(manquees, pasAtteintes);
  EXPECT_LT(simples, guitaristes);
}

TEST(ReconnaitreAccord, CandidateFieldsAndOrder) {
  const auto liste = ReconnaitreAccord(Doigts("x,3,2,0,1,0"), test::Guitare6(), true, kPlusSimple);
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
