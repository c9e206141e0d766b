// Re-split: beats poured into the measures of the current time signatures,
// notes cut at a bar line continued as ties, trailing measures completed.
#include <gtest/gtest.h>

#include "tools/Resplit.h"
#include "tools/ScoreToolsFixtures.h"

namespace fw {
namespace {

using test::B;

void Signature(cPartition& p, int num, int den) {
  for (int m = 1; m <= p.NbMesures(); ++m) {
    p.Mesure(m)->SignNum = static_cast<uint8_t>(num);
    p.Mesure(m)->SignDen = static_cast<uint8_t>(den);
    p.Mesure(m)->CalculerDuree();
  }
  p.RecalculerRemplissages();
}

// Beat b of measure m: its status, duration, and the type and fret on string 1.
struct Expect {
  int m, b;
  uint8_t statut;
  int8_t duree;
  uint8_t type;
  int fret;
};

void Check(cPartition& p, const std::vector<Expect>& rows) {
  for (const Expect& e : rows) {
    SCOPED_TRACE(::testing::Message() << "measure " << e.m << " beat " << e.b);
    const cAccord* a = p.MesurePiste(e.m, 1)->Accord(e.b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Statut, e.statut);
    EXPECT_EQ(a->Duree, e.duree);
    EXPECT_FALSE(a->Pointe);
    EXPECT_EQ(a->Note(1)->TypeNote, e.type);
    if (e.type != NOTE_VIDE) {
      EXPECT_EQ(a->Note(1)->Case, e.fret);
    }
    // Every slot ends with its beat's written duration.
    for (int s = 1; s <= a->NbNotes(); ++s) {
      EXPECT_FALSE(a->Note(s)->DureeIndep);
      EXPECT_EQ(a->Note(s)->DureeTicks, a->DureeTicks);
      EXPECT_EQ(a->Note(s)->Duree, a->Duree);
    }
  }
}

B Q(int fret) { return B{{{1, fret}}}; }

TEST(ResplitTrack, ThreeFourFourMeasuresIntoThreeFour) {
  cPartition p;
  test::NouvellePartition(p, 3);
  test::Ecrire(p, 1, 1, {Q(0), Q(1), Q(2), Q(3)});
  test::Ecrire(p, 2, 1, {Q(4), B{{{1, 5}}, DUREE_BLANCHE}, Q(6)});
  test::Ecrire(p, 3, 1, {Q(7), Q(8), Q(9), Q(10)});
  Signature(p, 3, 4);
  p.NumMesureEC = 3;
  p.NumAccordEC = 2;
  ResplitTrack(p, 1);

  ASSERT_EQ(p.NbMesures(), 4);
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(p.NumAccordEC, 1);
  EXPECT_EQ(p.Mesure(4)->SignNum, 3);
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ(p.MesurePiste(m, 1)->NbAccords(), 3) << "measure " << m;
    EXPECT_TRUE(p.MesurePiste(m, 1)->Complete) << "measure " << m;
  }
  constexpr uint8_t N = ACCORD_NORMAL;
  Check(p, {{1, 1, N, 0, NOTE_NORMALE, 0},
            {2, 1, N, 0, NOTE_NORMALE, 3},
            {2, 3, N, 0, NOTE_NORMALE, 5},  // the half note, cut at the bar line
            {3, 1, N, 0, NOTE_LIEE, 5},     // and its second quarter
            {3, 2, N, 0, NOTE_NORMALE, 6},
            {4, 3, N, 0, NOTE_NORMALE, 10}});
}

TEST(ResplitTrack, DottedHalfIntoTwoFourAndARestAcrossTheBarLine) {
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{1, 7}}, DUREE_BLANCHE, true}, B{{}, DUREE_BLANCHE}, B{}});
  Signature(p, 2, 4);
  ResplitTrack(p, 1);
  // 1440 + 960 + 480 ticks in 960-tick measures: the dotted half becomes a
  // half and a tied quarter; the half rest, crossing the next bar line,
  // becomes two quarter rests with no tie.
  ASSERT_EQ(p.NbMesures(), 3);
  constexpr uint8_t N = ACCORD_NORMAL;
  constexpr uint8_t R = ACCORD_SILENCE;
  Check(p, {{1, 1, N, -1, NOTE_NORMALE, 7},
            {2, 1, N, 0, NOTE_LIEE, 7},
            {2, 2, R, 0, NOTE_VIDE, 0},
            {3, 1, R, 0, NOTE_VIDE, 0},
            {3, 2, R, 0, NOTE_VIDE, 0}});
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 1);
  for (int m = 1; m <= 3; ++m) EXPECT_TRUE(p.MesurePiste(m, 1)->Complete) << "measure " << m;
}

TEST(ResplitTrack, EmptyMeasuresCloseUpAndTrailingOnesGetRests) {
  cPartition p;
  test::NouvellePartition(p, 4);
  p.InsererPisteApres(1);
  p.ReinitialiserPiste(2, false);
  test::Ecrire(p, 1, 1, {B{{{1, 1}}, DUREE_RONDE}});
  test::Ecrire(p, 3, 1, {B{{{1, 3}}, DUREE_RONDE}});
  test::Ecrire(p, 3, 2, {B{{{1, 3}}, DUREE_RONDE}});
  // A trailing empty beat left by the cursor is a placeholder, not time.
  cMesurePiste& mp = *p.MesurePiste(3, 1);
  mp.InsererAccordApres(1);
  mp.ReinitialiserAccord(2, 6);
  ResplitTrack(p, 1);
  ASSERT_EQ(p.NbMesures(), 4);
  constexpr uint8_t N = ACCORD_NORMAL;
  constexpr uint8_t R = ACCORD_SILENCE;
  Check(p, {{1, 1, N, -2, NOTE_NORMALE, 1},
            {2, 1, N, -2, NOTE_NORMALE, 3},
            {3, 1, R, -2, NOTE_VIDE, 0},
            {4, 1, R, -2, NOTE_VIDE, 0}});
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(p.MesurePiste(m, 1)->NbAccords(), 1) << "measure " << m;
  // The other track is not touched.
  EXPECT_EQ(test::Slot(p, 3, 2, 1, 1).Case, 3);
  EXPECT_EQ(p.MesurePiste(1, 2)->Accord(1)->Statut, ACCORD_VIDE);
}

TEST(ResplitTrack, NoteCutInsideAMeasureKeepsSoundingThroughARemainderRest) {
  // 5/8 measures (1200 ticks): the dotted quarter (720) starts at 960 with
  // 240 left, so it becomes an eighth and a quarter tied over the bar line;
  // the last measure is then completed with rests.
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{1, 2}}, DUREE_BLANCHE}, B{{{1, 4}}, DUREE_NOIRE, true}, B{{}, DUREE_CROCHE}});
  Signature(p, 5, 8);
  ResplitTrack(p, 1);
  constexpr uint8_t N = ACCORD_NORMAL;
  constexpr uint8_t R = ACCORD_SILENCE;
  ASSERT_EQ(p.NbMesures(), 2);
  Check(p, {{1, 1, N, -1, NOTE_NORMALE, 2},
            {1, 2, N, 1, NOTE_NORMALE, 4},
            {2, 1, N, 0, NOTE_LIEE, 4},
            {2, 2, R, 0, NOTE_VIDE, 0},
            {2, 3, R, 1, NOTE_VIDE, 0}});
  EXPECT_EQ(p.MesurePiste(2, 1)->NbAccords(), 3);
}

}  // namespace
}  // namespace fw
