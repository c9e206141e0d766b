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

// What the start of a score file says, for lists of files: its version,
// information, tempo and the numbers of measures and tracks.
struct EnteteFichier {
  int Version = 0;
  cInformations Informations;
  int Tempo = 0;
  int NbMesures = 0;
  int NbPistes = 0;
};

// Reads only that start (versions 1 and 2, which are small, are read whole);
// `octets` may be the first part of the file. A start cut short reads as
// Incorrect.
LoadResult LireEntete(std::string_view octets, EnteteFichier& entete);

// The body of versions 3.00 and later: information through track measures.
void LireCorps(ByteReader& r, cPartition& score, int version);

// Moves the beat-level harmonic and vibrato flags of the version 1 to 3
// files onto the present notes, then clears them (every version clears
// them and drops an empty beat effects record after the notes).
void DeplacerDrapeauxAccord(cAccord& a, bool versLesNotes);

}  // namespace fw::files
