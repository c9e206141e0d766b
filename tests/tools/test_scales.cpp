#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Fixtures.h"
#include "tools/Scales.h"

namespace fw {
namespace {

const char* const kFichier =
    "[Scales]\r\n"
    "(Scales of the western tradition)\r\n"
    "Major=1,3,5,6,8,10,12\r\n"
    "Ionian mode=1,3,5,6,8,10,12\r\n"
    "Minor pentatonic=1,4,6,8,11\r\n"
    "Out of range=1,13\r\n"
    "Not a number=1,x,5\r\n"
    "Chromatic=1,2,3,4,5,6,7,8,9,10,11,12\r\n"
    "Majeure \xe9tendue=1,3,5,6,8,10,12\r\n"
    "\r\n"
    "[Other]\r\n"
    "Elsewhere=1,5\r\n";

std::vector<std::string> Noms(const std::vector<TGamme>& g) {
  std::vector<std::string> v;
  for (const TGamme& x : g) v.push_back(x.NomGamme);
  return v;
}

TEST(Scales, ReadingTheFile) {
  const auto gammes = LireGammes(kFichier);
  EXPECT_EQ(Noms(gammes), (std::vector<std::string>{"Major", "Ionian mode", "Minor pentatonic", "Chromatic",
                                                      "Majeure \u00e9tendue"}));
  EXPECT_EQ(gammes[2].NbDegres, 5);
  EXPECT_EQ(gammes[2].Degres[4], 11);
  EXPECT_EQ(gammes[0].Libelles[0], "-");
  EXPECT_EQ(NomFichierGammes("Fran\u00e7ais"), "Scales_fra.dat");
  EXPECT_EQ(NomFichierGammes("English"), "Scales_eng.dat");
  EXPECT_FALSE(ChargerGammes("/nonexistent/Scales_eng.dat"));
}

// A scale file saved as UTF-8 by a text editor (with or without a byte-order
// mark) reads as the same names.
TEST(Scales, AFileSavedAsUtf8) {
  const std::string utf8 = "[Scales]\r\nMajeure \u00e9tendue=1,3,5,6,8,10,12\r\n";
  for (const std::string& octets : {utf8, "\xef\xbb\xbf" + utf8}) {
    EXPECT_EQ(Noms(LireGammes(octets)), (std::vector<std::string>{"Majeure \u00e9tendue"})) << octets;
  }
}

TEST(Scales, NamesIntervalsAndSteps) {
  TGamme majeure = LireGammes(kFichier)[0];
  AffichageGamme a = MontrerGamme(majeure, 0, false);
  EXPECT_EQ(a.Notes, (std::vector<std::string>{"C", "D", "E", "F", "G", "A", "B"}));
  EXPECT_EQ(a.Intervalles, (std::vector<std::string>{"T", "2M", "3M", "4", "5", "6M", "7M"}));
  EXPECT_EQ(a.Pas, (std::vector<std::string>{"1", "1", "\u00bd", "1", "1", "1"}));
  EXPECT_EQ(majeure.Libelles[6], "7M");

  // In a flat key D# reads Eb and the whole scale is spelled with flats.
  a = MontrerGamme(majeure, 3, true);
  EXPECT_EQ(a.Notes, (std::vector<std::string>{"Eb", "F", "G", "Ab", "Bb", "C", "D"}));
  EXPECT_EQ(a.Intervalles, (std::vector<std::string>{"T", "2M", "3M", "4", "5", "6M", "7M"}));
  EXPECT_EQ(MontrerGamme(majeure, 3, false).Notes.front(), "D#");
  cPartition p;
  test::NouvellePartition(p, 2);
  p.Mesure(2)->Tonalite = -2;
  EXPECT_FALSE(BemolsDeLaPartition(p));
  p.Mesure(1)->Tonalite = -2;
  EXPECT_TRUE(BemolsDeLaPartition(p));

  TGamme penta = LireGammes(kFichier)[2];
  a = MontrerGamme(penta, 9, false);
  EXPECT_EQ(a.Notes, (std::vector<std::string>{"A", "C", "D", "E", "G"}));
  EXPECT_EQ(a.Intervalles, (std::vector<std::string>{"T", "3m", "4", "5", "7m"}));
  EXPECT_EQ(a.Pas, (std::vector<std::string>{"1\u00bd", "1", "1", "1\u00bd"}));

  struct Cas {
    int f, o;
    const char* nom;
  };
  for (const Cas& c : {Cas{1, 2, "2-"}, Cas{2, 5, "2m"}, Cas{4, 2, "2+"}, Cas{7, 4, "4+"}, Cas{7, 5, "5-"},
                       Cas{9, 5, "5+"}, Cas{11, 6, "6+"}, Cas{12, 1, "7M"}, Cas{5, 5, ""}, Cas{13, 1, ""}}) {
    EXPECT_EQ(NomIntervalle(c.f, c.o), c.nom) << c.f << "/" << c.o;
  }
}

TEST(Scales, FretboardPointsFollowTheCapo) {
  cPartition p;
  test::NouvellePartition(p);
  cPiste& piste = *p.Piste(1);
  TGamme majeure = LireGammes(kFichier)[0];
  MontrerGamme(majeure, 0, false);

  auto frettesCorde1 = [&] {
    std::vector<int> v;
    for (const PointGamme& pt : PointsGamme(majeure, 0, piste))
      if (pt.Corde == 1 && pt.Case <= 12) v.push_back(pt.Case);
    return v;
  };
  EXPECT_EQ(frettesCorde1(), (std::vector<int>{0, 1, 3, 5, 7, 8, 10, 12}));
  const auto points = PointsGamme(majeure, 0, piste);
  EXPECT_EQ(points.front(), (PointGamme{1, 0, 3, "3M"}));
  EXPECT_EQ(points.back().Corde, 6);
  EXPECT_EQ(points.back().Case, 29);  // E string: 29 is A, 30 is A#

  // With a capo on 2, tablature fret 0 of string 1 sounds F#.
  piste.Capo = 2;
  EXPECT_EQ(frettesCorde1(), (std::vector<int>{1, 3, 5, 6, 8, 10, 11}));
  int plusHaute = 0;
  for (const PointGamme& pt : PointsGamme(majeure, 0, piste)) plusHaute = std::max(plusHaute, pt.Case);
  EXPECT_EQ(plusHaute, 28);

  piste.Batterie = true;
  EXPECT_TRUE(PointsGamme(majeure, 0, piste).empty());
}

TEST(Scales, FinderFiltersAndOrders) {
  cPartition p;
  test::NouvellePartition(p, 3);
  // Measure 1: C D E F G A B on string 2 (B3): frets 1, 3, 5, 6, 8, 10, 12.
  test::Remplir(p, 1, 1, {{}, {}, {}, {}, {}, {}, {}});
  int b = 0;
  for (int fret : {1, 3, 5, 6, 8, 10, 12}) test::PoserNote(p, 1, 1, ++b, 2, NOTE_NORMALE, fret);
  // Measure 2: a dead note and an F# that only count when measure 2 is in range.
  test::Remplir(p, 2, 1, {{}, {}});
  test::PoserNote(p, 2, 1, 1, 1, NOTE_MORTE, 9);  // C#, if it counted
  test::PoserNote(p, 2, 1, 2, 1, NOTE_NORMALE, 2);

  const auto gammes = LireGammes(kFichier);
  const cPiste& piste = *p.Piste(1);
  int appels = 0;
  auto r = ChercherGammes(gammes, piste, 1, 1, [&] { ++appels; });
  EXPECT_EQ(appels, 12 * static_cast<int>(gammes.size()));
  ASSERT_FALSE(r.empty());
  for (const TScaleFinder& x : r) {
    EXPECT_EQ(x.Nom.find("mode"), std::string::npos);
    EXPECT_NE(x.Nom, "Chromatic");
    EXPECT_LE(x.NbHors, 5);
  }
  for (size_t i = 1; i < r.size(); ++i) EXPECT_LE(r[i - 1].NbHors, r[i].NbHors);
  EXPECT_EQ(TexteResultat(r[0], false), "C - Major [0]");
  EXPECT_EQ(TexteResultat(r[1], false), "C - Majeure \u00e9tendue [0]");
  // Equal counts keep tonic order, then scale order: F and G major have one
  // note outside each (B, F); D major has two (C, F), A minor pentatonic too
  // (F, B), and they come after every fit with fewer.
  EXPECT_EQ(TexteResultat(r[2], false), "F - Major [1]");
  EXPECT_EQ(TexteResultat(r[4], false), "G - Major [1]");
  auto deux = std::find_if(r.begin(), r.end(), [](const TScaleFinder& x) { return x.NbHors == 2; });
  ASSERT_NE(deux, r.end());
  EXPECT_EQ(TexteResultat(*deux, false), "D - Major [2]");
  auto penta = std::find_if(r.begin(), r.end(), [](const TScaleFinder& x) { return x.Tonique == 9 && x.NumGamme == 2; });
  ASSERT_NE(penta, r.end());
  EXPECT_EQ(TexteResultat(*penta, false), "A - Minor pentatonic [2]");
  EXPECT_GT(penta, deux);

  // With measure 2 the F# counts against C major (the dead note never
  // counts); ranges past the end stop there.
  r = ChercherGammes(gammes, piste, 1, 99);
  EXPECT_EQ(TexteResultat(r[0], true), "C - Major [1]");
  EXPECT_EQ(r[0].NbHors, 1);
}

TEST(Scales, FinderKeepsAtMostFiveHundred) {
  std::string texte = "[Scales]\n";
  for (int i = 1; i <= 50; ++i) texte += "Scale " + std::to_string(i) + "=1,3,5,6,8,10,12\n";
  const auto gammes = LireGammes(texte);
  cPartition p;
  test::NouvellePartition(p);
  const auto r = ChercherGammes(gammes, *p.Piste(1), 1, 1);
  ASSERT_EQ(r.size(), static_cast<size_t>(MAX_RESULTATS_GAMMES));
  EXPECT_EQ(TexteResultat(r[0], false), "C - Scale 1 [0]");
  EXPECT_EQ(TexteResultat(r[50], false), "C# - Scale 1 [0]");
  EXPECT_EQ(TexteResultat(r[499], true), "A - Scale 50 [0]");
}

}  // namespace
}  // namespace fw
