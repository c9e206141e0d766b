// The reader of versions 1.00 to 2.21 (files *.fwt), a layout of its own.
#pragma once

#include "files/Bytes.h"
#include "model/Score.h"

namespace fw::files {

// Reads everything after the 31-byte header into `score` (a new score).
// Throws DamagedFile on a truncated or damaged file.
void LireVersion1ou2(ByteReader& r, cPartition& score, int version);

}  // namespace fw::files
