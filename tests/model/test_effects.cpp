/*
 * Checks the bend and tremolo-bar curves: the value read at a position between points, the vibrato
 * of the segment read, the largest value and the preset shapes, then which fields keep a note or
 * beat effect record from counting as empty.
 */
#include <gtest/gtest.h>

#include "model/Beat.h"
#include "model/Effects.h"

namespace fw {
namespace {

// Each call gets the index the previous call returned, starting at -1, so the points keep the
// order given.
cEffet_Bend Courbe(std::initializer_list<std::pair<int, int>> pts) {
  cEffet_Bend b;
  b.TypeBend = 1;
  int i = -1;
  for (auto [pos, val] : pts) i = b.AjouterPointApres(i, cEffet_Forme{pos, val, 0});
  return b;
}

// Values are interpolated along the segment holding x: 15 on (0,0)-(30,100) gives 50, and 40 on
// (30,100)-(45,0) gives 100 - 100 * 10 / 15 = 33.3, read as 33. Positions before the first point,
// a curve with fewer than two points, or a zero-length last segment read 0.
TEST(Curves, ValueAtAPosition) {
  struct Case {
    cEffet_Bend courbe;
    double x;
    int valeur;
  } cases[] = {
      {Courbe({{0, 0}, {30, 100}, {60, 100}}), 45, 100},
      {Courbe({{0, 0}, {30, 100}, {60, 100}}), 15, 50},
      {Courbe({{0, 0}, {15, 100}, {30, 100}, {45, 0}, {60, 0}}), 20, 100},
      {Courbe({{0, 0}, {15, 100}, {30, 100}, {45, 0}, {60, 0}}), 40, 33},
      {Courbe({{0, 0}, {30, -100}, {60, 0}}), 45, -50},
      {Courbe({{0, 0}, {30, 100}}), 45, 150},  // extrapolated along the last segment
      {Courbe({{10, 50}, {30, 100}}), 5, 0},   // before the first segment
      {Courbe({{0, 50}}), 30, 0},
      {Courbe({}), 30, 0},
      {Courbe({{0, 0}, {30, 100}, {30, 50}}), 40, 0},  // a zero-length last segment
  };
  for (const Case& c : cases) EXPECT_EQ(c.courbe.ValeurA(c.x, false).Valeur, c.valeur) << c.x;
}

// With the flag set a flat segment reads vibrato 1 and a rising one reads 0; a vibrato stored on
// the segment's first point is read even without the flag.
TEST(Curves, VibratoOfTheSegment) {
  cEffet_Bend b = Courbe({{0, 0}, {30, 100}, {60, 100}});
  EXPECT_EQ(b.ValeurA(45, false).Vibrato, 0);
  EXPECT_EQ(b.ValeurA(45, true).Vibrato, 1);  // flat segment
  EXPECT_EQ(b.ValeurA(15, true).Vibrato, 0);  // rising segment
  b.Points[0].Vibrato = 2;
  EXPECT_EQ(b.ValeurA(15, false).Vibrato, 2);
}

// The last point is left out, so 300 does not count; a falling curve gives -50, the larger of its
// first two points.
TEST(Curves, LargestValueIgnoresTheLastPoint) {
  EXPECT_EQ(Courbe({{0, 0}, {30, 100}, {60, 300}}).PlusGrandeValeur(), 100);
  EXPECT_EQ(Courbe({{0, 200}}).PlusGrandeValeur(), 0);
  EXPECT_EQ(Courbe({}).PlusGrandeValeur(), 0);
  EXPECT_EQ(Courbe({{0, -50}, {30, -100}, {60, 0}}).PlusGrandeValeur(), -50);
}

// Types 1 to 11 each start at 0, end at 60 and rise strictly in position; type 0 gives no points.
TEST(Curves, PresetsSpanTheWholeNote) {
  for (int type = 1; type <= 11; ++type) {
    auto pts = cEffet_Bend::Preset(type, 100);
    ASSERT_GE(pts.size(), 2u) << type;
    EXPECT_EQ(pts.front().Position, 0);
    EXPECT_EQ(pts.back().Position, 60);
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_LT(pts[i - 1].Position, pts[i].Position);
  }
  EXPECT_TRUE(cEffet_Bend::Preset(0, 100).empty());
  EXPECT_EQ(cEffet_Bend::Preset(TREMOLO_DIVE, 200)[1].Valeur, -200);
}

// A record is empty unless it holds a field that counts: a trill period needs a trill fret, and
// the beat's rasgueado, harmonic and vibrato flags alone do not count, while a pick stroke does.
TEST(EffectRecords, WhatKeepsARecordAlive) {
  cEffets_Note n;
  EXPECT_TRUE(n.EstVide());
  n.TrillPeriode = 2;  // a period without a trill fret is no trill
  EXPECT_TRUE(n.EstVide());
  n.TrillCase = 0;
  EXPECT_FALSE(n.EstVide());

  cEffets_Accord a;
  a.Rasgueado = true;
  a.HarmN = true;
  a.HarmA = true;
  a.Vibrato = true;
  EXPECT_TRUE(a.EstVide());
  a.PickStroke = 1;
  EXPECT_FALSE(a.EstVide());

  cNote note;
  note.EffetsNote.Ensure();
  note.SupprimerEffetsVides();
  EXPECT_FALSE(note.EffetsNote);
  note.EffetsNote.Ensure().Harmonic = HARMONIC_ART12;
  note.SupprimerEffetsVides();
  EXPECT_TRUE(note.EffetsNote);
}

}  // namespace
}  // namespace fw
