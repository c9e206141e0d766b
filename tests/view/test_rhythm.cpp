// Beam grouping by time signature, rests inside beams, stub directions and
// tuplet groups.
#include <gtest/gtest.h>

#include "view/Rhythm.h"
#include "view/ViewFixtures.h"

namespace fw::view {
namespace {

using fw::test::BeatSpec;
using fw::test::NouvellePartition;
using fw::test::Remplir;

struct CasCroches {
  int num, den;
  std::vector<BeatSpec> beats;
  std::vector<int> niveaux;
};

std::vector<BeatSpec> Repeter(int n, BeatSpec b) { return std::vector<BeatSpec>(static_cast<size_t>(n), b); }

cMesurePiste& Construire(cPartition& s, const std::vector<BeatSpec>& beats) {
  cMesurePiste& mp = *s.MesurePiste(1, 1);
  mp.Vider();
  int b = 0;
  for (const BeatSpec& temps : beats) {
    mp.InsererAccordAvant(++b);
    mp.ReinitialiserAccord(b, 6);
    cAccord& a = *mp.Accord(b);
    a.Statut = ACCORD_NORMAL;
    a.Duree = temps.duree;
    a.Pointe = temps.pointe;
    a.NTolet = temps.tolet;
    a.CalculerDureeTicks();
  }
  return mp;
}

TEST(Beams, GroupLengthsBySignature) {
  EXPECT_EQ(GroupesTemps(4, 4), (std::vector<double>{480, 480, 480, 480}));
  EXPECT_EQ(GroupesTemps(6, 8), (std::vector<double>{720, 720}));
  EXPECT_EQ(GroupesTemps(7, 8), (std::vector<double>{720, 480, 480}));
  EXPECT_EQ(GroupesTemps(12, 16), (std::vector<double>{360, 360, 360, 360}));
  EXPECT_EQ(GroupesTemps(8, 8), GroupesTemps(4, 4));
  EXPECT_EQ(GroupesTemps(2, 2), (std::vector<double>{480, 480, 480, 480}));
}

TEST(Beams, LevelsFollowTheBeatGroups) {
  const BeatSpec c{DUREE_CROCHE}, d{DUREE_DOUBLE};
  const CasCroches cas[] = {
      {4, 4, Repeter(8, c), {1, 0, 1, 0, 1, 0, 1, 0}},
      {8, 8, Repeter(8, c), {1, 0, 1, 0, 1, 0, 1, 0}},
      {6, 8, Repeter(6, c), {1, 1, 0, 1, 1, 0}},
      {7, 8, Repeter(7, c), {1, 1, 0, 1, 0, 1, 0}},
      {12, 16, Repeter(12, d), {2, 2, 0, 2, 2, 0, 2, 2, 0, 2, 2, 0}},
      // sixteenth then eighth: one beam joins them, two would be too many
      {4, 4, {d, d, c, {}, {}, {}}, {2, 1, 0, 0, 0, 0}},
      // a dotted quarter crosses the beat: the eighth after it stands alone
      {4, 4, {{DUREE_NOIRE, true}, c, {}, {}, {}}, {0, 0, 0, 0, 0}},
  };
  for (const CasCroches& k : cas) {
    SCOPED_TRACE(testing::Message() << k.num << "/" << k.den << " " << k.beats.size());
    cPartition s;
    NouvellePartition(s, 1);
    s.Mesure(1)->SignNum = static_cast<uint8_t>(k.num);
    s.Mesure(1)->SignDen = static_cast<uint8_t>(k.den);
    cMesurePiste& mp = Construire(s, k.beats);
    EXPECT_EQ(GrouperCroches(mp, *s.Mesure(1)).NiveauCroche, k.niveaux);
  }
}

TEST(Beams, StubDirectionsAndRests) {
  cPartition s;
  NouvellePartition(s, 1);
  const BeatSpec c{DUREE_CROCHE};
  cMesurePiste& mp = Construire(s, {c, {}, c, c, c, c, {}});
  Croches r = GrouperCroches(mp, *s.Mesure(1));
  EXPECT_EQ(r.SensCroche[0], 2);  // an eighth before a quarter: stub to the right
  EXPECT_EQ(r.SensCroche[4], 1);  // end of a beamed pair: stub to the left
  EXPECT_EQ(r.SensCroche[3], 2);
  // A rest inside a beamed group keeps the beams; a leading rest has none.
  const BeatSpec d{DUREE_DOUBLE};
  cMesurePiste& mp2 = Construire(s, {d, d, d, d, {}, {}, {}});
  mp2.Accord(2)->Statut = ACCORD_SILENCE;
  r = GrouperCroches(mp2, *s.Mesure(1));
  EXPECT_EQ(r.NiveauCroche, (std::vector<int>{2, 2, 2, 0, 0, 0, 0}));
  mp2.Accord(1)->Statut = ACCORD_SILENCE;
  r = GrouperCroches(mp2, *s.Mesure(1));
  EXPECT_EQ(r.NiveauCroche[0], 0);
}

TEST(Tuplets, CompleteGroupsAndLoneNumbers) {
  cPartition s;
  NouvellePartition(s, 1);
  const BeatSpec t{DUREE_CROCHE, false, 3};
  cMesurePiste& mp = Construire(s, {t, t, t, {}, t, {}});
  Tolets r = GrouperTolets(mp);
  EXPECT_EQ(r.TailleTolet[0], 3);
  EXPECT_EQ(r.TailleTolet[2], 3);
  EXPECT_EQ(r.PosTolet[2], 3);
  EXPECT_TRUE(r.DansGroupeTolet[1]);
  EXPECT_FALSE(r.DansGroupeTolet[3]);
  EXPECT_FALSE(r.DansGroupeTolet[4]);  // a lone triplet eighth
  EXPECT_EQ(r.TailleTolet[4], 0);
}

}  // namespace
}  // namespace fw::view
