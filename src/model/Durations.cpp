/*
 * Converts between duration codes and lengths in ticks. Each code step halves 480 ticks from the
 * quarter, a dot multiplies by 1.5, and a tuplet scales by its fraction. The way back counts units
 * of 15 ticks, recognises exact triplet and quintuplet lengths, and takes the first threshold
 * reached.
 */
#include "model/Durations.h"

#include <cmath>

#include "model/Rounding.h"

namespace fw {

namespace {
struct Fraction {
  int num;
  int den;
};

// Codes without a listed fraction, 1 included, give 1/1.
Fraction FractionTolet(int nTolet) {
  switch (nTolet) {
    case 3:
    case 6:
    case 12:
      return {2, 3};
    case 5:
    case 10:
      return {4, 5};
    case 7:
      return {4, 7};
    case 9:
      return {8, 9};
    case 11:
      return {8, 11};
    case 13:
      return {8, 13};
    default:
      return {1, 1};
  }
}
}  // namespace

double FacteurTolet(int nTolet) {
  Fraction f = FractionTolet(nTolet);
  return static_cast<double>(f.num) / f.den;
}

double DureeEnTicks(int duree, bool pointe, int nTolet) {
  // Code -2 gives 1920 ticks and code 1 gives 240.
  double t = std::ldexp(TICKS_PER_QUARTER, -duree);
  if (pointe) t *= 1.5;
  // Multiply before dividing so that exact lengths (320, 96, ...) stay exact.
  Fraction f = FractionTolet(nTolet);
  return t * f.num / f.den;
}

DureeEcrite DureeDepuisTicks(double t) {
  DureeEcrite d;
  d.NTolet = 1;
  int64_t u = RoundHalfEven(t / 15.0);
  // A length that is not a multiple of 15 may be a tuplet. For example, 160 matches the triplet
  // table, and 160·3/2/15 gives 16 units, an eighth note.
  if (t / 15.0 != std::floor(t / 15.0)) {
    static constexpr double kTriolets[] = {1280, 640, 320, 160, 80, 40, 20};
    static constexpr double kQuintolets[] = {1536, 768, 384, 192, 96, 48, 24};
    for (double v : kTriolets) {
      if (t == v) {
        d.NTolet = 3;
        u = RoundHalfEven(t * 3.0 / 2.0 / 15.0);
      }
    }
    for (double v : kQuintolets) {
      if (t == v) {
        d.NTolet = 5;
        u = RoundHalfEven(t * 5.0 / 4.0 / 15.0);
      }
    }
  }
  struct Seuil {
    int64_t u;
    int8_t duree;
    bool pointe;
  };
  static constexpr Seuil kSeuils[] = {
      {128, -2, false}, {96, -1, true}, {64, -1, false}, {48, 0, true}, {32, 0, false},
      {24, 1, true},    {16, 1, false}, {12, 2, true},   {8, 2, false}, {6, 3, true},
      {4, 3, false},    {3, 4, true},
  };
  d.Duree = 4;
  d.Pointe = false;
  // Below 3 units the default sixty-fourth stays.
  for (const Seuil& s : kSeuils) {
    if (u >= s.u) {
      d.Duree = s.duree;
      d.Pointe = s.pointe;
      break;
    }
  }
  return d;
}

}  // namespace fw
