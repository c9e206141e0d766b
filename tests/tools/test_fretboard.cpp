#include <gtest/gtest.h>

#include "model/Editor.h"
#include "model/FakeHooks.h"
#include "model/Fixtures.h"
#include "tools/FretBoard.h"

namespace fw {
namespace {

TEST(FretBoard, EveryMarkerPositionHitsItsStringAndFret) {
  for (int style = MANCHE_ELECTRIQUE; style <= MANCHE_BASIQUE; ++style)
    for (int cordes : {4, 5, 6, 7}) {
      const GeometrieManche g = Geometrie(style, cordes);
      EXPECT_GT(g.Hauteur, g.YCorde(cordes, 30) + g.DemiMarqueur);
      EXPECT_LT(g.YCorde(1, 30) - g.DemiMarqueur, g.YCorde(1, 0));
      EXPECT_GT(g.YCorde(1, 30) - g.DemiMarqueur, 0);
      for (bool inverse : {false, true})
        for (int p = 0; p < NB_POSITIONS_MANCHE; ++p)
          for (int k = 1; k <= cordes; ++k)
            for (double d : {-2.0, 0.0, 2.0}) {
              const PositionManche r = PositionSous(g, g.XCase(p, inverse) + d, g.YCorde(k, p) - d * 2, inverse);
              ASSERT_EQ(r, (PositionManche{k, p})) << style << " " << cordes << " " << inverse << " " << d;
            }
    }
}

TEST(FretBoard, ClickedFretTakesCapoAndBanjoIntoAccount) {
  struct Cas {
    int position, capo;
    bool banjo;
    int fret;
  } cas[] = {{5, 2, false, 3}, {1, 2, false, 0}, {0, 0, false, 0}, {12, 0, false, 12}, {3, 0, true, 0},
             {5, 0, true, 0},  {6, 0, true, 6},  {7, 2, true, 0},   {9, 2, true, 7}};
  for (const Cas& c : cas)
    EXPECT_EQ(CaseCliquee(c.position, c.capo, c.banjo), c.fret) << c.position << " " << c.capo << " " << c.banjo;
  EXPECT_EQ(PositionDeCase(3, 2, false), 5);
  EXPECT_EQ(PositionDeCase(0, 0, true), 5);  // the short string starts at the fifth fret
}

TEST(KeyBoard, KeysUnderThePointer) {
  struct Cas {
    double x, y;
    int cle;
  } cas[] = {{1, 50, 24},  {10, 10, 25}, {10, 50, 24}, {14, 10, 25}, {25, 10, 27}, {30, 10, 28}, {45, 10, 30},
             {50, 10, 30}, {58, 10, 32}, {66, 10, 34}, {80, 10, 35}, {85, 50, 36}, {-1, 10, -1}, {588, 10, -1},
             {5, 61, -1}};
  for (const Cas& c : cas) EXPECT_EQ(CleClavier(c.x, c.y), c.cle) << c.x << "," << c.y;
  // Every key drawn is found again under its own middle.
  for (int cle = 24; cle < 24 + 12 * NB_OCTAVES; ++cle) {
    const RectangleTouche t = Touche(cle);
    EXPECT_EQ(CleClavier(t.X + t.L / 2.0, t.Noire ? 10 : HAUTEUR_BLANCHES - 3), cle);
  }
}

class ClickEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    test::NouvellePartition(p, 2);
    test::Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}});
    ed.NouvelEtat();
  }
  const cNote& Note(int corde) { return *p.AccordEC()->Note(corde); }
  cPartition p;
  cUndoRedo undo;
  test::FakeHooks hooks;
  cEditeur ed{p, undo, hooks};
};

TEST_F(ClickEntry, FretboardEntersRemovesAndUndoes) {
  p.Piste(1)->Capo = 2;
  // With capo 2, clicking fret 5 of string 1 enters fret 3.
  ASSERT_TRUE(ClicManche(ed, 1, CaseCliquee(5, 2, false)));
  EXPECT_EQ(Note(1).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(Note(1).Case, 3);
  EXPECT_EQ(p.CordeEC, 1);
  EXPECT_EQ(hooks.sons, 1);
  ASSERT_TRUE(ClicManche(ed, 3, 7));
  EXPECT_EQ(p.CordeEC, 3);
  // The same fret again removes the note; another fret replaces it.
  ASSERT_TRUE(ClicManche(ed, 1, 3));
  EXPECT_EQ(Note(1).TypeNote, NOTE_VIDE);
  ASSERT_TRUE(ClicManche(ed, 3, 9));
  EXPECT_EQ(Note(3).Case, 9);
  // Each click is one undo step.
  ed.Annuler();
  EXPECT_EQ(Note(3).Case, 7);
  ed.Annuler();
  EXPECT_EQ(Note(1).Case, 3);
  EXPECT_EQ(Note(1).TypeNote, NOTE_NORMALE);
  EXPECT_FALSE(ClicManche(ed, 7, 1));  // no seventh string
  p.Piste(1)->Batterie = true;
  EXPECT_FALSE(ClicManche(ed, 1, 1));
}

TEST_F(ClickEntry, KeyboardGivesTheKeyToTheLowestFreeFret) {
  // Standard tuning: A2 (45) is string 5 open rather than string 6 fret 5.
  ASSERT_TRUE(ClicClavier(ed, 45));
  EXPECT_EQ(Note(5).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(Note(5).Case, 0);
  // A second A2: string 5 is taken by it, so the click removes it.
  ASSERT_TRUE(ClicClavier(ed, 45));
  EXPECT_EQ(Note(5).TypeNote, NOTE_VIDE);
  // C4 (60): string 2 fret 1 is the lowest.
  ASSERT_TRUE(ClicClavier(ed, 60));
  EXPECT_EQ(Note(2).Case, 1);
  // D4 (62) with string 2 busy: string 1 cannot (below E4), string 3 fret 7.
  ASSERT_TRUE(ClicClavier(ed, 62));
  EXPECT_EQ(Note(3).Case, 7);
  // Below the lowest string, or beyond every fret: nothing changes.
  const int pas = undo.NbSnapshots();
  EXPECT_FALSE(ClicClavier(ed, 39));
  EXPECT_FALSE(ClicClavier(ed, 64 + 31));
  EXPECT_EQ(undo.NbSnapshots(), pas);
}

TEST_F(ClickEntry, KeyboardChangesNothingWhenEveryStringIsBusy) {
  for (int k = 1; k <= 6; ++k) test::PoserNote(p, 1, 1, 1, k, NOTE_NORMALE, 12);
  const int pas = undo.NbSnapshots();
  EXPECT_FALSE(ClicClavier(ed, 50));
  EXPECT_EQ(undo.NbSnapshots(), pas);
  // The key a string plays is removed even so.
  EXPECT_TRUE(ClicClavier(ed, 64 + 12));
  EXPECT_EQ(Note(1).TypeNote, NOTE_VIDE);
}

TEST_F(ClickEntry, MarkersNamesAndScalePoints) {
  test::PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 6);   // A#4 / Bb4
  test::PoserNote(p, 1, 1, 2, 2, NOTE_MORTE, 3);
  test::PoserNote(p, 1, 1, 2, 3, NOTE_NORMALE, 2);
  OptionsManche o;
  o.Mode = MODE_MESURE;
  std::vector<Marqueur> m = MarqueursManche(p, o, {});
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].Genre, GenreMarqueur::Accord);
  EXPECT_EQ(m[0].Texte, "A#");
  EXPECT_EQ(m[1].Texte, "X");
  EXPECT_EQ(m[2].Texte, "A");
  p.Mesure(1)->Tonalite = -2;
  o.Noms = NOMS_ACCORD;
  m = MarqueursManche(p, o, {});
  EXPECT_EQ(m[0].Texte, "Bb");
  EXPECT_EQ(m[2].Texte, "");
  o.Mode = MODE_ACCORD;
  EXPECT_EQ(MarqueursManche(p, o, {}).size(), 1u);
  // The next beat's notes.
  o.Mode = MODE_SUIVANT;
  EXPECT_EQ(MarqueursManche(p, o, {}).size(), 3u);
  // Scale points sit above the capo and take the label kind chosen.
  p.Piste(1)->Capo = 3;
  o.Mode = MODE_GAMME;
  o.LibelleGamme = GAMME_DEGRE;
  m = MarqueursManche(p, o, {{2, 0, 3, "3M"}, {1, 6, 1, "T"}});
  ASSERT_EQ(m.size(), 2u);  // string 1 fret 6 is the beat's note
  EXPECT_EQ(m[0].Position, 9);
  EXPECT_EQ(m[1].Genre, GenreMarqueur::Gamme);
  EXPECT_EQ(m[1].Position, 3);
  EXPECT_EQ(m[1].Texte, "III");
  o.LibelleGamme = GAMME_INTERVALLE;
  EXPECT_EQ(MarqueursManche(p, o, {{2, 0, 3, "3M"}})[1].Texte, "3M");
  p.Piste(1)->Batterie = true;
  EXPECT_TRUE(MarqueursManche(p, o, {}).empty());
}

}  // namespace
}  // namespace fw
