// The measure clipboard file tmp/clipboard.tmp: a complete copy of the score
// the measures came from, with the origin that says which of its measures
// and tracks are the clipboard's content. Two running copies of the program
// share it, so it is written atomically.
#pragma once

#include <filesystem>

#include "model/Score.h"

namespace fw::files {

inline constexpr const char* NOM_CLIPBOARD = "clipboard.tmp";

// Writes the clipboard score; false (no message) when the file cannot be written.
bool EcrireClipboard(const cPartition& clipboard, const std::filesystem::path& dossierTmp);

// Replaces the clipboard score with the file's content; false when the file
// is missing, has another header or is damaged (the clipboard score is then
// a new score).
bool LireClipboard(cPartition& clipboard, const std::filesystem::path& dossierTmp, const cInformations& infoDefaut);

}  // namespace fw::files
