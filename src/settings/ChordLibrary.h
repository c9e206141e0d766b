// The text form of one chord of the user's chord library (section
// "ChordsLib" of the settings file): one line of letters that encodes the
// chord's description, diagram and barres, followed by its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Beat.h"

namespace fw {

class IniFile;

// The line for a chord. Values outside their valid ranges (which only a
// damaged record can hold) are brought into range first, so the line always
// reads back.
std::string EncodeChordLibraryEntry(const ChordRecord& chord);

// The chord of a line, or nothing when the line is too short or holds a
// value outside its range. Fingering and show-fingering are not stored: the
// chord comes back with no finger and fingering hidden.
std::optional<ChordRecord> DecodeChordLibraryEntry(std::string_view line);

// Reads section "ChordsLib": "Total" entries under keys C001, C002, ...
// Reading stops at the first missing key; entries that do not decode are
// skipped, the rest are kept in order.
std::vector<ChordRecord> ReadChordLibrary(const IniFile& ini);
// Rewrites section "ChordsLib" with the given chords (the old section is
// erased first, so no stale entry survives a shorter library).
void WriteChordLibrary(IniFile& ini, const std::vector<ChordRecord>& chords);

// The key of entry n: "C" and n on at least three digits.
std::string ChordLibraryKey(int n);

}  // namespace fw
