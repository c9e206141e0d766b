// Placing the lyric lines of the score information under the beats of the
// lyrics track, one syllable per struck beat.
#pragma once

#include <string>

#include "model/Score.h"

namespace fw {

// Places line k (1..5) of text `texte`, starting at measure `debut`, on
// track t: syllable k of every beat of the track is rewritten.
void PlacerSyllabes(cPartition& score, int t, int k, const std::string& texte, int debut);

// Places all five lines of the score information on its lyrics track (and
// clears the syllables of every other track).
void PlacerParoles(cPartition& score);

}  // namespace fw
