// Duration arithmetic: codes, dots and tuplets to ticks and back.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr double TICKS_PER_QUARTER = 480.0;

// Duration codes: -2 whole, -1 half, 0 quarter, 1 eighth, 2 sixteenth,
// 3 thirty-second, 4 sixty-fourth.
enum : int8_t {
  DUREE_RONDE = -2,
  DUREE_BLANCHE = -1,
  DUREE_NOIRE = 0,
  DUREE_CROCHE = 1,
  DUREE_DOUBLE = 2,
  DUREE_TRIPLE = 3,
  DUREE_QUADRUPLE = 4,
};

// Scale factor of a tuplet code (3 -> 2/3, 5 -> 4/5, ...); 1 for codes
// without a factor.
double FacteurTolet(int nTolet);

// Length in ticks of a duration code, dotted or not, within a tuplet.
double DureeEnTicks(int duree, bool pointe, int nTolet);

// The duration a length in ticks is written with (the inverse of
// DureeEnTicks, snapping to the nearest written value).
struct DureeEcrite {
  int8_t Duree = DUREE_NOIRE;
  bool Pointe = false;
  int NTolet = 1;
};
DureeEcrite DureeDepuisTicks(double ticks);

}  // namespace fw
