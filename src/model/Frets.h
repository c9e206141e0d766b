// Stored frets and the intervals they sound above their string's tuning.
// The banjo's short fifth string (`Banjo5Cordes`) starts at the fifth fret of
// the neck: a stored 0 is its open note and a stored f > 0 is fret f of the
// neck, f - 5 semitones above the open note. Code that shifts notes by pitch
// goes through these two functions so the rule stays in one place.
#pragma once

#include <cstdint>
#include <optional>

namespace fw {

// The highest fret of a fretted track: entry, moves, the placement and the
// fretboard stop here (drum tracks store note numbers up to 99 instead).
inline constexpr int MAX_FRET = 30;

// Semitones above the string's open note of stored fret c.
inline int SemitonesAboveOpen(bool cordeBanjo, int c) { return cordeBanjo && c > 0 ? c - 5 : c; }

// The stored fret byte that sounds d semitones above the open note, modulo
// 256 (frets are bytes: a shift below the open string wraps, and the string
// placement reads pitches modulo 256). On the short string every interval has
// a byte except 5 below its open note (which would be the byte 0, its open
// note): none is returned for it; the note belongs on another string.
inline std::optional<uint8_t> FretForSemitones(bool cordeBanjo, int d) {
  if (!cordeBanjo) return static_cast<uint8_t>(d);
  if (d == 0) return uint8_t{0};
  const auto c = static_cast<uint8_t>(d + 5);
  if (c == 0) return std::nullopt;
  return c;
}

}  // namespace fw
