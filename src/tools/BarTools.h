// Bar tools: the bar duration check and complete-or-reduce, which fills an
// incomplete measure with rests or trims the rests off an overfull one.
#pragma once

#include <optional>

#include "model/Score.h"

namespace fw {

struct MeasureOfTrack {
  int Piste = 0;
  int Mesure = 0;
  bool operator==(const MeasureOfTrack&) const = default;
};

// The first track measure (tracks in order, measures in order within each)
// whose first beat is not empty and whose Total is not exactly the measure's
// length; none when every measure with content is complete. The caller shows
// "AssCD-DureeInvalide" (measure, track) or "AssCD-VerificationTerminee".
std::optional<MeasureOfTrack> CheckBarDurations(const cPartition& score);

// When the measure's Total differs from its length or its last beat is
// empty: drops the trailing empty beats and rests, then appends the largest
// plain rests that fit until the measure is full. An overfull measure only
// loses its trailing rests and empty beats. The cursor is left alone.
void CompleteOrReduceMeasure(cMesurePiste& mp);

// CompleteOrReduceMeasure over every measure of track t; the cursor goes to
// beat 1 of its measure.
void CompleteOrReduceTrack(cPartition& score, int t);

}  // namespace fw
