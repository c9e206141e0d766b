// Transposition: shifts the fretted notes of one track, or of every fretted
// track, by a number of semitones, then lets the string placement find
// playable strings and frets for the shifted pitches.
#pragma once

#include "model/Score.h"
#include "tools/StringPlacement.h"

namespace fw {

// Shifts by `demitons` every normal note of track t (of every track when
// `toutesPistes`) and places all measures of each shifted track. Drum tracks
// are never touched. The progress callback sees each track's placement.
void TransposeTracks(cPartition& score, int t, int demitons, bool toutesPistes,
                     const PlacementProgress& progress = {});

}  // namespace fw
