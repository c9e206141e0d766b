// Builds realistic scores of a given size for benchmarks and for tests that
// need big inputs: mixed durations (dotted, tuplets), chords of one to six
// notes, ties, rests, every note and beat effect, chord diagrams, texts, mix
// changes, markers and repeats. The same seed gives the same score.
#pragma once

#include <cstdint>

#include "model/Score.h"

namespace fw::bench {

struct ScoreSize {
  int Tracks;
  int Measures;
};

inline constexpr ScoreSize kTypical{8, 200};
inline constexpr ScoreSize kLarge{32, 1024};
inline constexpr ScoreSize kMax{256, 1024};

void GenerateScore(cPartition& score, ScoreSize size, uint32_t seed = 1);

}  // namespace fw::bench
