// Rounding used throughout Fretwright: halves go to the even neighbour.
#pragma once

#include <cstdint>

namespace fw {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t RoundHalfEven(double x);

// Rounds to `decimals` places with halves to even and returns the scaled
// integer (e.g. 1.2345 with 3 decimals gives 1234), so that comparisons of
// rounded values are exact.
int64_t RoundScaled(double x, int decimals);

// Drops the fraction (towards zero).
inline int64_t Trunc(double x) { return static_cast<int64_t>(x); }

}  // namespace fw
