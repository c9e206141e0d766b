// Writing score files to memory: version 4.06, and version 3.00 for export.
#pragma once

#include <string>
#include <string_view>

#include "files/Bytes.h"
#include "files/ScoreFormat.h"
#include "model/Score.h"

namespace fw::files {

// The whole file: header, body and custom chord list (version 300 or 406).
std::string EcrireScore(const cPartition& score, int version);

// A 31-byte header block: length byte, the text, zero padding.
void EcrireEntete(ByteWriter& w, std::string_view texte);

// The body: information through track measures.
void EcrireCorps(ByteWriter& w, const cPartition& score, int version);

}  // namespace fw::files
