// Layout arithmetic: row geometry, beat widths, signature widths, line
// breaking and justification, scrolling, hit testing and status texts.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Editor.h"
#include "model/Texts.h"
#include "model/FakeHooks.h"
#include "view/Layout.h"
#include "view/ViewFixtures.h"

namespace fw::view {
namespace {

using fw::test::BeatSpec;
using fw::test::MesuresDeNoires;
using fw::test::NouvellePartition;
using fw::test::PoserNote;
using fw::test::Remplir;

// Every expected row follows from the default parameters. The top string sits at 70 and strings
// are 10 apart, so the bottom string is at 70 + (n - 1) x 10: 120 for six strings, 100 for four,
// 130 for seven. YSousTab is 20 below that and YRythme 7 further down. With notation the staff
// spans 210 to 238 and a row is 280 high. Without notation the staff fields fall to 0 and 28 and
// the row to 170.
TEST(Geometry, RowValuesWithDefaults) {
  ParamEcran p;
  struct Row {
    int cordes;
    bool notation;
    Geometrie attendu;
  };
  const Row rows[] = {
      {6, true, {70, 120, 140, 147, 210, 238, 343, 280, 10}},
      {6, false, {70, 120, 140, 147, 0, 28, 133, 170, 10}},
      {4, true, {70, 100, 120, 127, 210, 238, 343, 280, 10}},
      {7, true, {70, 130, 150, 157, 210, 238, 343, 280, 10}},
  };
  for (const Row& r : rows) {
    Geometrie g = CalculerGeometrie(p, r.cordes, r.notation);
    // Tags each failure with the string count, since the same checks run for all four rows.
    SCOPED_TRACE(r.cordes);
    EXPECT_EQ(g.YCordeHaut, r.attendu.YCordeHaut);
    EXPECT_EQ(g.YCordeBas, r.attendu.YCordeBas);
    EXPECT_EQ(g.YSousTab, r.attendu.YSousTab);
    EXPECT_EQ(g.YRythme, r.attendu.YRythme);
    EXPECT_EQ(g.YPorteeHaut, r.attendu.YPorteeHaut);
    EXPECT_EQ(g.YPorteeBas, r.attendu.YPorteeBas);
    EXPECT_EQ(g.YRefPortee, r.attendu.YRefPortee);
    EXPECT_EQ(g.HauteurLigne, r.attendu.HauteurLigne);
  }
}

TEST(Geometry, StaffStepsFallOnTheFiveLines) {
  Geometrie g = CalculerGeometrie(ParamEcran{}, 6, true);
  const int lignes[] = {238, 231, 224, 217, 210};
  // Even steps 30 to 38 land on the five staff lines, from the bottom line at 238 up to the top
  // line at 210: two steps per 7 pixels.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(YPas(g, 30 + 2 * k), lignes[k]);
  EXPECT_EQ(YPas(g, 31), 234);  // a space lies one pixel above the half step
  // Written against YRefPortee, which is 343 in the six-string row with notation.
  EXPECT_EQ(YPas(g, 23), 343 - 80 - 1);
}

// The unit width follows the shortest duration in ticks: a whole (1920) gives 30, a quarter (480)
// 25, an eighth 20. Setting CoefEspAff to 15 exactly doubles every unit.
TEST(Widths, UnitsByShortestDuration) {
  ParamEcran p;
  const double durees[] = {1920, 480, 240, 120, 60};
  const int defaut[] = {30, 25, 20, 15, 12};
  const int large[] = {60, 50, 40, 30, 24};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(UniteLargeur(p, durees[i]), defaut[i]);
  p.CoefEspAff = 15;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(UniteLargeur(p, durees[i]), large[i]);
}

// One width case: the beats to build, the expected rounded XRelatif of each beat, and the expected
// unrounded content width.
struct CasLargeur {
  const char* nom;
  std::vector<BeatSpec> beats;
  std::vector<int> offsets;
  double contenu;
};

// The unit comes from the shortest beat, and longer beats widen by the square root of their ratio
// to it. With a quarter and two eighths the unit is 20 and the quarter takes 20 x sqrt(2), about
// 28.28. The offsets are therefore 0, 28 and 48, and the content is 20 sqrt(2) + 40. With four
// quarters the unit is 25, giving offsets 0, 25, 50, 75 and content 100.
TEST(Widths, BeatOffsetsAndContentWidth) {
  const CasLargeur cas[] = {
      {"four quarters", {{}, {}, {}, {}}, {0, 25, 50, 75}, 100},
      {"one whole", {{DUREE_RONDE}}, {0}, 30},
      {"eight eighths", std::vector<BeatSpec>(8, BeatSpec{DUREE_CROCHE}), {0, 20, 40, 60, 80, 100, 120, 140}, 160},
      {"quarter and two eighths", {{}, {DUREE_CROCHE}, {DUREE_CROCHE}}, {0, 28, 48}, 20 * std::sqrt(2.0) + 40},
  };
  for (const CasLargeur& c : cas) {
    SCOPED_TRACE(c.nom);
    cPartition s;
    NouvellePartition(s, 1);
    cMesurePiste& mp = *s.MesurePiste(1, 1);
    // The measure is emptied so that only the listed beats are measured; each is appended, reset
    // to six strings and given its duration.
    mp.Vider();
    int b = 0;
    for (const BeatSpec& temps : c.beats) {
      mp.InsererAccordAvant(++b);
      mp.ReinitialiserAccord(b, 6);
      cAccord& a = *mp.Accord(b);
      a.Statut = ACCORD_NORMAL;
      a.Duree = temps.duree;
      // Brings the tick length in line with the new Duree before the layout reads it.
      a.CalculerDureeTicks();
    }
    cAffichage v;
    v.ActualiserPiste(s, 1);
    // XRelatif takes measure, track and beat; offsets compare exactly as integers, while the
    // content width stays a double.
    for (size_t i = 0; i < c.offsets.size(); ++i) EXPECT_EQ(v.XRelatif(1, 1, static_cast<int>(i) + 1), c.offsets[i]);
    EXPECT_NEAR(v.Mesure(1).AffLargeurContenu, c.contenu, 1e-9);
  }
}

// In multitrack view widths are proportional to ticks, with no square-root compression. Track 1
// (half, quarter, quarter) reaches beat 2 at tick 960, and track 2 (four quarters) reaches beat 2
// at tick 480. Track 1's beat 2 is therefore twice as far along, and level with track 2's beat 3.
TEST(Widths, MultitrackIsStrictlyProportional) {
  cPartition s;
  NouvellePartition(s, 1);
  fw::test::AjouterPiste(s);
  Remplir(s, 1, 1, {{DUREE_BLANCHE}, {}, {}});
  Remplir(s, 1, 2, {{}, {}, {}, {}});
  cAffichage v;
  v.VueMultipiste = true;
  v.CompterPistesVisibles(s);
  v.ActualiserPiste(s, 1);
  EXPECT_EQ(v.XRelatif(1, 1, 2), 2 * v.XRelatif(1, 2, 2));
  EXPECT_EQ(v.XRelatif(1, 1, 2), v.XRelatif(1, 2, 3));  // simultaneous beats line up
  // The second visible track is placed one row height (280) below the first.
  EXPECT_EQ(v.Piste(2).AffIndex, 2);
  EXPECT_EQ(v.Piste(2).AffYRangee, 280);
}

// With EspRegulier, beats in the cursor's measure are spread evenly at 25 apart, whatever their
// durations. Other measures keep the square-root spacing: the half note is four eighths, so 20 x
// sqrt(4) = 40.
TEST(Widths, RegularSpacingOnlyInTheCursorMeasure) {
  cPartition s;
  NouvellePartition(s, 2);
  Remplir(s, 1, 1, {{DUREE_BLANCHE}, {DUREE_CROCHE}, {DUREE_CROCHE}, {}});
  Remplir(s, 2, 1, {{DUREE_BLANCHE}, {DUREE_CROCHE}, {DUREE_CROCHE}, {}});
  cAffichage v;
  v.EspRegulier = true;
  v.ActualiserPiste(s, 1);
  EXPECT_EQ(v.XRelatif(1, 1, 2), 25);
  EXPECT_EQ(v.XRelatif(1, 1, 4), 75);
  EXPECT_EQ(v.XRelatif(2, 1, 2), 40);  // 20 x 2: proportional
  // The cursor leaves measure 1: it returns to proportional spacing.
  v.MesurePisteEditee = {1, 1};
  s.NumMesureEC = 2;
  v.ActualiserMesure(s, 2, 1);
  EXPECT_EQ(v.XRelatif(1, 1, 2), 40);
  EXPECT_EQ(v.XRelatif(2, 1, 2), 25);
  v.EnLecture = true;  // playback never uses regular spacing
  v.ActualiserPiste(s, 1);
  EXPECT_EQ(v.XRelatif(2, 1, 2), 40);
}

// LargeurSignature takes measure, track and whether the staff is shown. Measure 1 shows clef, key
// and time signature. Measure 2 changes only the key, and measure 3 only the numerator.
TEST(Widths, SignatureAndFixedWidths) {
  cPartition s;
  NouvellePartition(s, 3);
  for (int m = 1; m <= 3; ++m) s.Mesure(m)->Tonalite = 3;
  s.Mesure(2)->Tonalite = -2;
  s.Mesure(3)->Tonalite = -2;
  s.Mesure(3)->SignNum = 3;
  // The time signature follows the clef and key: 20 + 3 x 6, then 20.
  EXPECT_EQ(LargeurSignature(s, 1, 1, true), 58);
  EXPECT_EQ(LargeurSignature(s, 2, 1, true), 18);
  EXPECT_EQ(LargeurSignature(s, 3, 1, true), 20);
  EXPECT_EQ(LargeurSignature(s, 2, 1, false), 0);  // keys take no room without the staff
  cAffichage v;
  v.ActualiserPiste(s, 1);
  // 86 = 23 + 5 fixed plus the 58 of clef, key and time signature.
  EXPECT_EQ(v.Mesure(1).AffLargeurFixe, 86);
  EXPECT_EQ(v.Mesure(2).AffLargeurFixe, 23 + 18);
  s.Mesure(2)->RepetDebut = true;
  s.Mesure(2)->NbRenv = 2;
  v.ActualiserPiste(s, 1);
  // A repeat start and a repeat count each add 10 to the fixed width.
  EXPECT_EQ(v.Mesure(2).AffLargeurFixe, 23 + 10 + 10 + 18);
}

// Long syllables on neighbouring beats widen their measure until each fits
// before the next; short ones leave it as it was.
TEST(Widths, LyricSyllablesNeverTouch) {
  cPartition s;
  NouvellePartition(s, 1);
  MesuresDeNoires(s, 1);
  cAffichage v;
  v.ActualiserPiste(s, 1);
  // Beat 2's offset before any lyrics, the reference for both checks below.
  const int avant = v.XRelatif(1, 1, 2);
  s.MesurePiste(1, 1)->Accord(1)->DefinirSyllabe(1, "la");
  s.MesurePiste(1, 1)->Accord(2)->DefinirSyllabe(1, "la");
  v.ActualiserPiste(s, 1);
  EXPECT_EQ(v.XRelatif(1, 1, 2), avant);
  s.MesurePiste(1, 1)->Accord(1)->DefinirSyllabe(1, "wonderfully");
  v.ActualiserPiste(s, 1);
  // The lyric font size is turned from points into pixels at 96 per inch. The bound allows 0.56 of
  // that for each of the 11 letters of "wonderfully", plus a 4-pixel gap, minus 1 for rounding.
  const double taille = std::lround(v.Param.FontLyrics.Size * 96.0 / 72.0);
  EXPECT_GE(v.XRelatif(1, 1, 2), 11 * taille * 0.56 + 4 - 1);
  EXPECT_NEAR(v.XRelatif(1, 1, 4), 3 * v.XRelatif(1, 1, 2), 2);  // the whole measure widens evenly
}

// Chord diagrams, chord names and texts on neighbouring sixteenths widen
// their measure so that none reaches into the next; a text beside a
// diagram counts from the diagram's right edge.
TEST(Widths, ChordsAndTextsAboveTheStringsNeverTouch) {
  cPartition s;
  NouvellePartition(s, 1);
  // Four sixteenths, each with a note, so every beat can carry a chord.
  Remplir(s, 1, 1, {{DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}});
  for (int b = 1; b <= 4; ++b) PoserNote(s, 1, 1, b, 1, NOTE_NORMALE, 3);
  cAffichage v;
  v.ActualiserPiste(s, 1);
  // Beat 2's offset with no chords, which every case must exceed.
  const int nu = v.XRelatif(1, 1, 2);
  // With grille false the chord has only a name, with every case -1 and TypeAccord 12; with grille
  // true it gets a fingering and TypeAccord 0.
  auto accord = [&](int b, bool grille, const char* nom) {
    ChordRecord& ch = s.MesurePiste(1, 1)->Accord(b)->Diagramme.Ensure().Accord;
    ch.Nom = nom;
    ch.Cases.fill(-1);
    ch.TypeAccord = 12;
    if (grille) ch.Cases = {0, 1, 0, 2, 3, -1, -1}, ch.TypeAccord = 0;
  };
  // Diagram cell size and the distance of the diagram's left edge from its beat both follow
  // TypeDiag.
  const int taille = v.Param.TypeDiag == 1 ? 7 : v.Param.TypeDiag == 2 ? 6 : 5;
  const int dx = taille == 7 ? 17 : taille == 6 ? 15 : 13;
  // Estimated width of one chord-name letter: 0.6 of the chord font's pixel size.
  const double lettre = std::lround(v.Param.FontAcc.Size * 96.0 / 72.0) * 0.6;
  const struct {
    bool grille1, grille2;
    const char* texte1;
    double ecartMin;  // between beats 1 and 2
  } cas[] = {
      {true, true, nullptr, 6.0 * taille + 4 - 1},
      {false, false, nullptr, 6 * lettre + 4 - 1},  // "F#m7b5"
      // The text from 3 right of the diagram (its left edge dx left of the
      // beat) to the next name 3 left of its beat, and a 4-pixel gap.
      {true, false, "Verse",
       6.0 * taille + 3 + 5 * 0.56 * std::lround(v.Param.FontTxt.Size * 96.0 / 72.0) - dx + 3 + 4 - 1},
  };
  // Beats 1 and 2 are cleared at the start of each case so that nothing from the previous case is
  // left on them.
  for (const auto& c : cas) {
    s.MesurePiste(1, 1)->Accord(1)->Diagramme.Reset();
    s.MesurePiste(1, 1)->Accord(2)->Diagramme.Reset();
    s.MesurePiste(1, 1)->Accord(1)->Texte.Reset();
    accord(1, c.grille1, "F#m7b5");
    accord(2, c.grille2, "G");
    if (c.texte1) s.MesurePiste(1, 1)->Accord(1)->Texte.Ensure().Texte = c.texte1;
    v.ActualiserPiste(s, 1);
    EXPECT_GT(v.XRelatif(1, 1, 2), nu);
    EXPECT_GE(v.XRelatif(1, 1, 2), c.ecartMin) << c.grille1 << c.grille2;
  }
}

// Four measures of four quarters: widths 168 (first: 23 + 5 fixed, the clef
// 20 and the time signature 20) then 123 each.
struct CasLignes {
  // One breaking case: the window width, the line each measure must land on, and each measure's
  // horizontal scale.
  int zone;
  std::vector<int> lignes;  // line of each measure
  std::vector<double> echelles;
};

TEST(Lines, BreakingAndJustification) {
  const CasLignes cas[] = {
      // exactly 168 + 123 + 123 = 414 available: the third measure goes down
      {444, {1, 1, 2, 2}, {(414 - 91) / 200.0, (414 - 91) / 200.0, 1, 1}},
      {445, {1, 1, 1, 2}, {(415 - 114) / 300.0, (415 - 114) / 300.0, (415 - 114) / 300.0, 1}},
      // a lone measure wider than the window is compressed
      {100, {1, 2, 3, 4}, {(70 - 68) / 100.0, 0.47, 0.47, 0.47}},
  };
  for (const CasLignes& c : cas) {
    SCOPED_TRACE(c.zone);
    cPartition s;
    NouvellePartition(s, 4);
    MesuresDeNoires(s, 4);
    cAffichage v;
    v.LargeurZone = c.zone;
    v.ActualiserPiste(s, 1);
    for (int m = 1; m <= 4; ++m) {
      EXPECT_EQ(v.Mesure(m).AffLigne, c.lignes[static_cast<size_t>(m - 1)]) << m;
      EXPECT_NEAR(v.Mesure(m).AffEchelle, c.echelles[static_cast<size_t>(m - 1)], 1e-9) << m;
      // Rows are stacked by line at the row height of 280.
      EXPECT_EQ(v.Mesure(m).AffY, (c.lignes[static_cast<size_t>(m - 1)] - 1) * 280);
    }
  }
}

// A measure that ends its line must finish exactly at 700 - 30 once its content is scaled. The
// vertical scroll range counts whole lines.
TEST(Lines, StretchedLinesEndAtTheRightMargin) {
  cPartition s;
  NouvellePartition(s, 9);
  MesuresDeNoires(s, 9);
  cAffichage v;
  v.LargeurZone = 700;
  v.ActualiserPiste(s, 1);
  int dernier = v.Mesure(9).AffLigne;
  ASSERT_GT(dernier, 1);
  for (int m = 1; m < 9; ++m) {
    if (v.Mesure(m + 1).AffLigne == v.Mesure(m).AffLigne) continue;
    const AffMesure& a = v.Mesure(m);
    EXPECT_NEAR(a.AffX + a.AffLargeurFixe + a.AffLargeurContenu * a.AffEchelle, 700 - 30, 1e-9);
  }
  EXPECT_EQ(v.Mesure(9).AffEchelle, 1);  // the last line is not stretched
  EXPECT_EQ(v.BarreV.Max, dernier - 1);
}

// Relaying out only the grown measure must give the same line, X and scale for every measure as a
// fresh full layout, and must flag the grown measure as modified.
TEST(Lines, EditRelayoutMatchesAFullLayout) {
  cPartition s;
  NouvellePartition(s, 12);
  MesuresDeNoires(s, 12);
  cAffichage v;
  v.LargeurZone = 700;
  v.ActualiserPiste(s, 1);
  // Measure 5 grows: eight sixteenths.
  Remplir(s, 5, 1,
          {{DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE},
           {DUREE_DOUBLE}, {DUREE_DOUBLE}, {}, {}, {}});
  s.NumMesureEC = 5;
  v.ActualiserMesure(s, 5, 1);
  cAffichage w;
  w.LargeurZone = 700;
  w.ActualiserPiste(s, 1);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(v.Mesure(m).AffLigne, w.Mesure(m).AffLigne) << m;
    EXPECT_DOUBLE_EQ(v.Mesure(m).AffX, w.Mesure(m).AffX) << m;
    EXPECT_DOUBLE_EQ(v.Mesure(m).AffEchelle, w.Mesure(m).AffEchelle) << m;
  }
  EXPECT_TRUE(v.Mesure(5).AffModifiee);
}

// Without vertical scrolling all measures lie on one line: 168, then 168 + 123 = 291, for a total
// of 414. The horizontal range is 414 + 25 - 300 = 139, and a page step is the window less 30.
TEST(Lines, OneLineLayoutAndScrollRange) {
  cPartition s;
  NouvellePartition(s, 3);
  MesuresDeNoires(s, 3);
  cAffichage v;
  v.ScrollingVertical = false;
  v.LargeurZone = 300;
  v.ActualiserPiste(s, 1);
  EXPECT_EQ(v.Mesure(2).AffX, 168);
  EXPECT_EQ(v.Mesure(3).AffX, 291);
  EXPECT_EQ(v.LargeurTotale, 414);
  EXPECT_EQ(v.BarreH.Max, 414 + 25 - 300);
  EXPECT_EQ(v.BarreH.LargeChange, 270);
  EXPECT_FALSE(v.BarreV.Enabled);
}

TEST(Scrolling, KeepTheCursorBeatVisible) {
  cPartition s;
  NouvellePartition(s, 20);
  MesuresDeNoires(s, 20);
  cAffichage v;
  v.ScrollingVertical = false;
  v.LargeurZone = 500;
  v.ActualiserPiste(s, 1);
  s.NumMesureEC = 10;
  s.NumAccordEC = 1;
  // Expected screen x of measure 10's first beat: the 15 left margin plus its AffX plus the 23
  // fixed width.
  double m = 15 + v.Mesure(10).AffX + 23;
  v.EnLecture = true;
  v.GarderTempsVisible(s);
  // Playback keeps the beat 70 pixels from the left edge; while editing it is kept 70 pixels from
  // the right edge.
  EXPECT_EQ(v.BarreH.Position, static_cast<int>(m) - 70);  // near the left edge while playing
  v.BarreH.Position = 0;
  v.EnLecture = false;
  v.GarderTempsVisible(s);
  EXPECT_EQ(v.BarreH.Position, static_cast<int>(m) + 70 - 500);
  v.LargeurZone = 100;  // narrower than 140: half the width
  // The width has changed, so the scroll bars are recomputed before scrolling again.
  v.MajScrollBars();
  v.BarreH.Position = 0;
  v.EnLecture = true;
  v.GarderTempsVisible(s);
  EXPECT_EQ(v.BarreH.Position, static_cast<int>(m) - 50);
}

TEST(Scrolling, KeepTheCursorRowVisible) {
  cPartition s;
  NouvellePartition(s, 30);
  MesuresDeNoires(s, 30);
  cAffichage v;
  v.LargeurZone = 500;
  v.HauteurZone = 600;
  v.ActualiserPiste(s, 1);
  s.NumMesureEC = 30;
  int a = v.Mesure(30).AffY;
  v.GarderMesureVisible(s);
  // Vertical position counts lines. It is the smallest scroll that brings the bottom of measure
  // 30's row inside the 600-pixel height; returning to measure 1 scrolls back to 0.
  EXPECT_EQ(v.BarreV.Position, (a + 280 - 600) / 280 + 1);  // just enough
  s.NumMesureEC = 1;
  v.GarderMesureVisible(s);
  EXPECT_EQ(v.BarreV.Position, 0);
}

// Two measures of quarters that fit on a single 800-wide line.
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(s, 2);
    MesuresDeNoires(s, 2);
    v.LargeurZone = 800;
    v.ActualiserPiste(s, 1);
  }
  cPartition s;
  cAffichage v;
};

TEST_F(HitTest, BeatAndString) {
  int x = v.XAccord(s, 1, 1, 2);
  // Beat x is the 15 margin, plus measure 1's fixed 68, plus beat 2's 25 scaled by the line's
  // stretch and rounded.
  EXPECT_EQ(x, 15 + 68 + static_cast<int>(std::lround(25 * v.Mesure(1).AffEchelle)));
  // y = 94 lies 0.4 spacings below string 3 at 90, so string 3 is chosen.
  ResultatClic r = v.Cliquer(s, x + 3, 70 + 2 * 10 + 4);
  EXPECT_EQ(r.Piste, 1);
  EXPECT_EQ(r.Mesure, 1);
  EXPECT_EQ(r.Accord, 2);
  EXPECT_EQ(r.Corde, 3);
  EXPECT_FALSE(r.SurPortee);
  r = v.Cliquer(s, v.XAccord(s, 2, 1, 4), 150);  // between tablature and staff: clamped string
  EXPECT_EQ(r.Mesure, 2);
  EXPECT_EQ(r.Accord, 4);
  EXPECT_EQ(r.Corde, 6);
}

// Staff presses return the step as a negative Corde. Presses above or below the staff are held at
// steps 49 and 21.
TEST_F(HitTest, StaffSteps) {
  Geometrie g = CalculerGeometrie(v.Param, 6, true);
  ResultatClic r = v.Cliquer(s, v.XAccord(s, 1, 1, 1), YPas(g, 34));
  EXPECT_TRUE(r.SurPortee);
  EXPECT_EQ(r.Corde, -34);
  r = v.Cliquer(s, v.XAccord(s, 1, 1, 1), 279);  // below the staff area: step 21
  EXPECT_EQ(r.Corde, -21);
  r = v.Cliquer(s, v.XAccord(s, 1, 1, 1), 170);
  EXPECT_EQ(r.Corde, -49);
}

// 70 - 16 is 1.6 spacings above string 1; only a beat that holds a diagram there turns it into a
// chord intent.
TEST_F(HitTest, AboveTheStringsOnAChordOpensTheChordDialog) {
  s.MesurePiste(1, 1)->Accord(3)->Diagramme.Ensure();
  ResultatClic r = v.Cliquer(s, v.XAccord(s, 1, 1, 3), 70 - 16);
  EXPECT_TRUE(r.AuDessus);
  EXPECT_TRUE(r.IntentionAccord);
  EXPECT_EQ(r.Corde, 1);
  r = v.Cliquer(s, v.XAccord(s, 1, 1, 2), 70 - 16);  // no chord there
  EXPECT_FALSE(r.IntentionAccord);
  r = v.Cliquer(s, v.XAccord(s, 1, 1, 3), 70 - 6);  // 0.6 spacings: string 1, not above
  EXPECT_FALSE(r.AuDessus);
}

// x = 20 lies before measure 1's first beat. There, a tablature press asks for the time signature,
// and a press at staff step 36 asks for the key.
TEST_F(HitTest, SignatureIntentsBeforeTheFirstBeat) {
  ResultatClic r = v.Cliquer(s, 20, 80);
  EXPECT_TRUE(r.IntentionSignature);
  Geometrie g = CalculerGeometrie(v.Param, 6, true);
  r = v.Cliquer(s, 20, YPas(g, 36));
  EXPECT_TRUE(r.IntentionTonalite);
  r = v.Cliquer(s, v.XAccord(s, 2, 1, 1) - 30, 80);
  EXPECT_FALSE(r.IntentionSignature);
}

// y = 400 is below the only row (0 to 280), so the press goes past the end, onto the last beat.
TEST_F(HitTest, PastTheEnd) {
  ResultatClic r = v.Cliquer(s, 790, 300 + 100);  // below the only line
  EXPECT_TRUE(r.AuDela);
  EXPECT_EQ(r.Mesure, 2);
  EXPECT_EQ(r.Accord, 4);
  EXPECT_TRUE(r.PasSuivant);  // a non-empty last beat: one step on
  v.EnLecture = true;
  r = v.Cliquer(s, 790, 400);
  EXPECT_TRUE(r.AuDela);
  EXPECT_TRUE(r.EtaitEnLecture);
}

// The editor acts on s through undo and fake hooks; NouvelEtat sets its starting state before any
// press is applied.
TEST_F(HitTest, ApplyingAPressMovesTheCursorAndDropsAnOldEmptyBeat) {
  cUndoRedo undo;
  fw::test::FakeHooks hooks;
  cEditeur ed{s, undo, hooks};
  ed.NouvelEtat();
  // An empty beat left at the end of measure 1 under the cursor.
  cMesurePiste& mp = *s.MesurePiste(1, 1);
  mp.InsererAccordApres(4);
  mp.ReinitialiserAccord(5, 6);
  s.NumMesureEC = 1;
  s.NumAccordEC = 5;
  // The layout is redone so that the press positions include the new fifth beat.
  v.ActualiserPiste(s, 1);
  Geometrie g = CalculerGeometrie(v.Param, 6, true);
  // y = 70 + 10 x 4 is string 5. Applying the press moves the cursor to measure 2 and removes the
  // empty beat it left behind.
  ResultatClic r = v.Cliquer(s, v.XAccord(s, 2, 1, 3), 70 + 10 * 4);
  AppliquerClic(ed, r);
  EXPECT_EQ(mp.NbAccords(), 4);
  EXPECT_EQ(s.NumMesureEC, 2);
  EXPECT_EQ(s.NumAccordEC, 3);
  EXPECT_EQ(s.CordeEC, 5);
  // A staff press: the cursor stands on the staff at the pressed step.
  r = v.Cliquer(s, v.XAccord(s, 1, 1, 2), YPas(g, 35));
  AppliquerClic(ed, r);
  EXPECT_EQ(s.NumMesureEC, 1);
  EXPECT_EQ(s.NumAccordEC, 2);
  EXPECT_EQ(s.CordeEC, -35);
}

// With track 2 hidden, the second row (y = 300) belongs to track 3.
TEST(HitTestMultitrack, RowsPickTheVisibleTrack) {
  cPartition s;
  NouvellePartition(s, 1);
  fw::test::AjouterPiste(s);
  fw::test::AjouterPiste(s);
  s.Piste(2)->Visible = false;
  cAffichage v;
  v.VueMultipiste = true;
  v.CompterPistesVisibles(s);
  v.ActualiserPiste(s, 1);
  ResultatClic r = v.Cliquer(s, 100, 300);
  EXPECT_EQ(r.Piste, 3);
  EXPECT_TRUE(r.PisteChangee);
  r = v.Cliquer(s, 100, 80);
  EXPECT_EQ(r.Piste, 1);
}

// The second argument enlarges the panel: 294 becomes 454 for 20 tracks.
TEST(StatusBar, TrackPanelHeight) {
  EXPECT_EQ(cAffichage::HauteurPanneauPistes(3, false), 114);
  EXPECT_EQ(cAffichage::HauteurPanneauPistes(20, false), 294);
  EXPECT_EQ(cAffichage::HauteurPanneauPistes(20, true), 454);
}

// Position is the cursor measure of the total, padded to three digits. Time is the filled length
// of the measure against its length, in quarters: 2 + 0.5 of 4. The bar state is returned as a
// text key.
TEST(StatusBar, Texts) {
  cPartition s;
  NouvellePartition(s, 12);
  Remplir(s, 1, 1, {{}, {}, {DUREE_CROCHE}});
  cAffichage v;
  TextesBarreEtat t = v.MajBarreEtat(s);
  EXPECT_EQ(t.Status_Pos, "001 : 012");
  EXPECT_EQ(t.Status_Time, "2.500 : 4.000");
  EXPECT_EQ(t.Status_BarIs, "Gene-MesureIncomplete");
  // Remplir replaces the measure's beats: four quarters fill it exactly, five overfill it.
  Remplir(s, 1, 1, {{}, {}, {}, {}});
  EXPECT_EQ(v.MajBarreEtat(s).Status_BarIs, "Gene-MesureComplete");
  Remplir(s, 1, 1, {{}, {}, {}, {}, {}});
  EXPECT_EQ(v.MajBarreEtat(s).Status_BarIs, "Gene-MesureDepassee");
}

}  // namespace
}  // namespace fw::view
