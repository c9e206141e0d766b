// Where the beats of a MIDI import start: the start times of the notes, put
// on grids chosen beat by beat so that no two starts ever meet.
#pragma once

#include <vector>

namespace fw {

// A start on the grid, and the grid of the beat (quarter note) it lies in.
struct DebutSurGrille {
  double Temps = 0;
  int Grille = 0;
};

// The grids the automatic choice tries, coarsest first (ticks at 480 per
// quarter): eighths, eighth triplets, 16ths, 16th triplets, 32nds, 32nd
// triplets, 64ths, 64th triplets.
inline constexpr int kGrillesImport[] = {240, 160, 120, 80, 60, 40, 30, 20};

// Places sorted, increasing start times on the grid, one quarter note at a
// time. With `grilleFixe` 0, each quarter takes the coarsest grid on which all
// its starts lie within a few ticks and stay apart (16ths and 32nds where the
// notes need them, triplets where they are triplets); played music that fits
// no grid takes 16ths, or finer where 16ths would put two starts together.
// With a grid given, that grid, finer only in a quarter where it would put two
// starts together. Either way the result keeps every start apart and in order.
std::vector<DebutSurGrille> PlacerSurGrille(const std::vector<double>& debuts, int grilleFixe);

}  // namespace fw
