// Rhythm grouping of a track measure: which beats are joined by beams (and
// how many), which way a beat's own stubs point, and the tuplet groups.
#pragma once

#include <vector>

#include "model/Score.h"

namespace fw::view {

struct Croches {
  std::vector<int> NiveauCroche;  // beams joining beat i to beat i + 1
  std::vector<int> SensCroche;    // 1: the beat's stubs point left, 2: right
};

// Beat groups (lengths in ticks) of a time signature.
std::vector<double> GroupesTemps(int num, int den);
Croches GrouperCroches(const cMesurePiste& mp, const cMesure& h);

struct Tolets {
  std::vector<int> PosTolet;
  std::vector<int> TailleTolet;
  std::vector<bool> DansGroupeTolet;
};
Tolets GrouperTolets(const cMesurePiste& mp);

}  // namespace fw::view
