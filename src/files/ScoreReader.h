// Reading score files from memory: the header, the body of versions 3.00 to
// 4.06 (one reader; the version selects the fields), and the dispatch to the
// reader of versions 1 and 2.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/Bytes.h"
#include "model/Score.h"

namespace fw::files {

enum class LoadStatus {
  Ok,
  VersionAncienne,  // the product's header, a version this program does not know
  Incorrect,        // not a score file, or a damaged one
};

struct LoadResult {
  LoadStatus Status = LoadStatus::Ok;
  int Version = 0;
  bool LooksLikeScoreFile = false;  // the file starts as a score file does, whatever follows
};

// Reads a whole score file held in memory into `score`, which must be a new
// score (NewScore applied). On failure the score may be half read: the
// caller turns it back into a new score.
LoadResult LireScore(std::string_view octets, cPartition& score);

// The body of versions 3.00 and later: information through track measures.
void LireCorps(ByteReader& r, cPartition& score, int version);

// Moves the beat-level harmonic and vibrato flags of the version 1 to 3
// files onto the present notes, then clears them (every version clears
// them and drops an empty beat effects record after the notes).
void DeplacerDrapeauxAccord(cAccord& a, bool versLesNotes);

}  // namespace fw::files
