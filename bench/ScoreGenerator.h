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

// A song for a three-piece band: a lead guitar with chord names, lyrics,
// bends, slides, hammer-ons and a few sixteenth runs; a four-string bass in
// eighths and quarters; a drum kit in eighths. Repeats with counts, an
// alternate ending and texts mark its sections. The usual printout test.
void GenerateBand(cPartition& score, int measures = 100, uint32_t seed = 1);

// A small deterministic generator (xorshift32), identical on every platform;
// also used by tests that build random scores of their own.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint32_t s_;
};

}  // namespace fw::bench
