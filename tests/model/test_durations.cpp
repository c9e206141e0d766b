/*
 * Checks the conversions between written note values and ticks: half-to-even rounding, the tick
 * length of a value with its dot and tuplet, the written value picked for a tick count, and that
 * every plain or dotted value survives a round trip.
 */
#include <gtest/gtest.h>

#include "model/Durations.h"
#include "model/Rounding.h"

namespace fw {
namespace {

// Only exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2); anything
// off the half, like 2.4999 or 2.5001, rounds to the nearest integer.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double x;
    int64_t expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
               {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {66.6667, 67}, {7.0, 7}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << c.x;
  EXPECT_EQ(RoundScaled(1.0005, 3), 1000);  // 1000.5 is not exact in binary; stays below half
  EXPECT_EQ(RoundScaled(0.0625, 3), 62);    // exact half at the third decimal: even
  // 0.1875 scaled by 1000 is exactly 187.5, so the tie goes to the even 188.
  EXPECT_EQ(RoundScaled(0.1875, 3), 188);
}

// A quarter is 480 ticks, so a dotted eighth is 240 * 1.5 = 360 and an eighth triplet is 240 * 2 /
// 3 = 160. Tuplets 6 and 12 give the same 2/3 as 3, 10 gives 4/5 like 5, 7 gives 4/7, 9, 11 and 13
// give 8/n, and 2 and 4 leave the value unchanged.
TEST(Durations, TicksOfWrittenDurations) {
  struct Case {
    int duree;
    bool pointe;
    int tolet;
    double ticks;
  } cases[] = {
      {DUREE_NOIRE, false, 1, 480},   {DUREE_CROCHE, true, 1, 360}, {DUREE_CROCHE, false, 3, 160},
      {DUREE_DOUBLE, false, 5, 96},   {DUREE_RONDE, false, 1, 1920}, {DUREE_BLANCHE, false, 1, 960},
      {DUREE_QUADRUPLE, false, 1, 30}, {DUREE_NOIRE, false, 6, 320},  {DUREE_NOIRE, false, 12, 320},
      {DUREE_NOIRE, false, 7, 480.0 * 4 / 7}, {DUREE_NOIRE, false, 9, 480.0 * 8 / 9},
      {DUREE_NOIRE, false, 10, 384},  {DUREE_NOIRE, false, 11, 480.0 * 8 / 11},
      {DUREE_NOIRE, false, 13, 480.0 * 8 / 13}, {DUREE_NOIRE, false, 4, 480}, {DUREE_NOIRE, false, 2, 480},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DureeEnTicks(c.duree, c.pointe, c.tolet), c.ticks)
        << c.duree << " dotted " << c.pointe << " tuplet " << c.tolet;
  }
  // Three eighth triplets make exactly one quarter.
  EXPECT_EQ(DureeEnTicks(DUREE_CROCHE, false, 3) * 3, 480.0);
}

// Counts between values go to a nearby one (1000 is read as a half), counts past a whole stay a
// whole (3840), and counts below a 64th, down to 0, stay a 64th. Tuplet lengths are recognised,
// such as 1280 = 1920 * 2 / 3 for a whole triplet.
TEST(Durations, DurationFromTicks) {
  struct Case {
    double ticks;
    int duree;
    bool pointe;
    int tolet;
  } cases[] = {
      {160, DUREE_CROCHE, false, 3},     {96, DUREE_DOUBLE, false, 5},     {45, DUREE_QUADRUPLE, true, 1},
      {1000, DUREE_BLANCHE, false, 1},   {1920, DUREE_RONDE, false, 1},    {3840, DUREE_RONDE, false, 1},
      {1440, DUREE_BLANCHE, true, 1},    {720, DUREE_NOIRE, true, 1},      {480, DUREE_NOIRE, false, 1},
      {360, DUREE_CROCHE, true, 1},      {240, DUREE_CROCHE, false, 1},    {180, DUREE_DOUBLE, true, 1},
      {120, DUREE_DOUBLE, false, 1},     {90, DUREE_TRIPLE, true, 1},      {60, DUREE_TRIPLE, false, 1},
      {30, DUREE_QUADRUPLE, false, 1},   {10, DUREE_QUADRUPLE, false, 1},  {0, DUREE_QUADRUPLE, false, 1},
      {1280, DUREE_RONDE, false, 3},     {320, DUREE_NOIRE, false, 3},     {40, DUREE_TRIPLE, false, 3},
      {768, DUREE_BLANCHE, false, 5},    {384, DUREE_NOIRE, false, 5},     {24, DUREE_QUADRUPLE, false, 5},
  };
  for (const Case& c : cases) {
    DureeEcrite d = DureeDepuisTicks(c.ticks);
    EXPECT_EQ(d.Duree, c.duree) << c.ticks;
    EXPECT_EQ(d.Pointe, c.pointe) << c.ticks;
    EXPECT_EQ(d.NTolet, c.tolet) << c.ticks;
  }
}

// Covers the seven values from whole to 64th, with and without a dot, always outside a tuplet.
TEST(Durations, EveryWrittenDurationSurvivesTheRoundTrip) {
  for (int duree = -2; duree <= 4; ++duree) {
    for (bool pointe : {false, true}) {
      if (duree == -2 && pointe) continue;  // no dotted whole is written
      DureeEcrite d = DureeDepuisTicks(DureeEnTicks(duree, pointe, 1));
      EXPECT_EQ(d.Duree, duree);
      EXPECT_EQ(d.Pointe, pointe);
    }
  }
}

}  // namespace
}  // namespace fw
