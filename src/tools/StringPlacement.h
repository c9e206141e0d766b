// Automatic string placement: chooses the strings and frets of a track's
// notes over the whole range at once, as a guitarist fingers a passage: the
// best sequence of hand positions and shapes (few and small shifts, small
// stretches, open strings in the first positions, notes left to ring).
// Run by the placement command, after transposition, after retuning with kept
// pitch and by the MIDI import.
#pragma once

#include <functional>

#include "model/Score.h"

namespace fw {

// Called after each measure with the number of measures done and the number
// of measures in the range (what the wait window shows).
using PlacementProgress = std::function<void(int done, int total)>;

// Places the notes of measures a..b (1-based, clamped to the track) of track
// t. Tied and dead notes stay where they are and the ties of a moved note
// follow it. A note that no string can play is lost; a beat left without
// notes becomes a rest. A drum track, a missing track or an empty range is
// left alone.
void PlaceStrings(cPartition& score, int t, int a, int b, const PlacementProgress& progress = {});

}  // namespace fw
