// Re-split: pours a track's beats again into measures of the current time
// signatures, cutting beats at the bar lines and tying the cut notes.
#pragma once

#include <vector>

#include "model/Score.h"

namespace fw {

// Re-splits track t: beats of the measures with content are poured from
// measure 1 on, measures are appended when needed, beats and notes get the
// written durations of their new lengths, notes cut at a bar line continue
// as tied notes, and the trailing measures are completed with rests; the
// cursor goes to measure 1, beat 1. The caller asks for confirmation
// beforehand.
void ResplitTrack(cPartition& score, int t);

// The same with at most maxBeats beats in a measure (a measure whose beats
// would not fit closes short) and within the score's measure limit: the
// beats that find no measure are left out. Returns how many of them held
// notes (0 when nothing was lost).
int ResplitTrack(cPartition& score, int t, int maxBeats);

// Pours `beats` (of a track with `cordes` strings) into measures from
// `first` on, as ResplitTrack does: cut at the bar lines, cut notes tied, the
// beats written with the durations of their new lengths. Measures after
// `last` count as new ones with the header of `last`. Returns the beats of
// each measure from `first` on (the last may be short); empty beats are
// left out.
std::vector<std::vector<cAccord>> PourBeats(const cPartition& score, int cordes, int first, int last,
                                           std::vector<cAccord> beats);

}  // namespace fw
