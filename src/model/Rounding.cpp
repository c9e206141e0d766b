/*
 * Rounds doubles to the nearest integer with ties sent to the even neighbour, either directly or
 * after scaling by a power of ten.
 */
#include "model/Rounding.h"

#include <cmath>

namespace fw {

int64_t RoundHalfEven(double x) {
  double r = std::floor(x);
  double diff = x - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return static_cast<int64_t>(r);
}

int64_t RoundScaled(double x, int decimals) {
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  return RoundHalfEven(x * scale);
}

}  // namespace fw
