// Transposition: shifts the fretted notes of one track, or of every fretted
// track, by a number of semitones, then lets the string placement find
// playable strings and frets for the shifted pitches.
#pragma once

#include <string>
#include <vector>

#include "model/Score.h"
#include "tools/StringPlacement.h"

namespace fw {

// The notes a transposition had to leave out of one beat: no string of the
// track reaches their new pitch.
struct NotesHorsTessiture {
  int Piste = 0;
  int Mesure = 0;
  int Accord = 0;
  int Nombre = 0;
};

// Shifts by `demitons` every normal note of track t (of every track when
// `toutesPistes`) and places all measures of each shifted track. Drum tracks
// are never touched. The progress callback sees each track's placement.
// Returns where notes were left out, in track, measure and beat order.
std::vector<NotesHorsTessiture> TransposeTracks(cPartition& score, int t, int demitons, bool toutesPistes,
                                                const PlacementProgress& progress = {});

// The total of notes left out.
int TotalHorsTessiture(const std::vector<NotesHorsTessiture>& perdues);

// Where they were, one line per track: "Track 2 (Bass): bars 4, 7, 12",
// with `ligne` the text of such a line ("#1" the track, "#2" the bars).
// At most `maxMesures` bars are listed per track, then "...".
std::vector<std::string> LieuxHorsTessiture(const cPartition& score, const std::vector<NotesHorsTessiture>& perdues,
                                            const std::string& ligne, int maxMesures = 12);

}  // namespace fw
