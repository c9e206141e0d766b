/*
 * Turns a chord-library record into one printable line and back, and stores the library in the
 * settings file under numbered keys. Each value is one character, base letter plus value, at a
 * fixed 1-based position. The flags come first, then the chord description, fret, barre count,
 * bass and one character per string, then three characters per barre, and finally the name.
 * Encoding clamps every value into the range decoding checks, so a written line always passes
 * DecodeChordLibraryEntry.
 */
#include "settings/ChordLibrary.h"

#include <algorithm>
#include <cstdio>

#include "settings/Encoding.h"
#include "settings/IniFile.h"

namespace fw {

namespace {

constexpr std::string_view kSection = "ChordsLib";
// Flags at 1..9, single values at 10..19 and the per-string cases from 20 end at this position.
constexpr int kLongueurFixe = 26;  // characters before the barres
// Values encoded as letters stay printable ASCII: "A" + 0 .. "~".
constexpr int kMaxCode = '~' - 'A';

// Decoding treats only 'O' as set; any other character reads as unset rather than as an error.
char Flag(bool b) { return b ? 'O' : 'N'; }

// Clamps before encoding: Code(3, 'A', 0, 12) is 'D', and Code(20, 'A', 0, 12) is 'M'.
char Code(int v, char base, int lo, int hi) { return static_cast<char>(base + std::clamp(v, lo, hi)); }

struct Reader {
  std::string_view line;
  bool ok = true;

  int At(int pos1, char base, int lo, int hi) {
    // A value out of range clears ok but is still returned, and callers check ok once after a
    // block of reads. pos1 must lie inside the line, which the callers' length checks ensure.
    const int v = static_cast<unsigned char>(line[static_cast<std::size_t>(pos1 - 1)]) - base;
    if (v < lo || v > hi) ok = false;
    return v;
  }
  bool FlagAt(int pos1) { return line[static_cast<std::size_t>(pos1 - 1)] == 'O'; }
};

}  // namespace

std::string ChordLibraryKey(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "C%03d", n);
  return buf;
}

std::string EncodeChordLibraryEntry(const ChordRecord& c) {
  std::string s;
  s += Flag(c.Diese != 0);
  s += Flag(c.Add != 0);
  for (uint8_t t : c.TonsAbsents) s += Flag(t != 0);
  s += Code(c.Tonique, 'A', 0, 12);
  s += Code(c.TypeAccord, 'A', 0, 14);
  s += Code(c.Extension, 'A', 0, 3);
  s += Code(c.AlterationExtension, 'A', 0, 2);
  s += Code(c.AlterationQuinte, 'A', 0, 2);
  s += Code(c.AlterationNeuvieme, 'A', 0, 2);
  s += Code(c.AlterationOnzieme, 'A', 0, 2);
  s += Code(c.Frette, 'A', 0, kMaxCode);
  const int barres = std::clamp<int>(c.NbBarres, 0, 5);
  s += Code(barres, 'A', 0, 5);
  // Base 'B' with a floor of -1 lets -1 encode as 'A' and 0 as 'B'.
  s += Code(c.Basse, 'B', -1, 11);
  // Cases use base 'B' too, so their top is kMaxCode - 1 to end at '~'.
  for (int32_t f : c.Cases) s += Code(f, 'B', -1, kMaxCode - 1);
  for (int b = 0; b < barres; ++b) {
    const auto i = static_cast<std::size_t>(b);
    s += Code(c.BarreCase[i], 'A', 0, kMaxCode);
    s += Code(c.BarreDebut[i], 'A', 1, MAX_CORDES);
    s += Code(c.BarreFin[i], 'A', 1, MAX_CORDES);
  }
  // The name carries no length: it is whatever follows the barres.
  s += Utf8Prefix(c.Nom, ChordRecord::kLongueurNom);
  return s;
}

std::optional<ChordRecord> DecodeChordLibraryEntry(std::string_view line) {
  // A line shorter than the fixed part would make the reads up to kLongueurFixe run past its end.
  if (line.size() < static_cast<std::size_t>(kLongueurFixe)) return std::nullopt;
  Reader r{line};
  ChordRecord c;
  c.Diese = r.FlagAt(1) ? 1 : 0;
  c.Add = r.FlagAt(2) ? 1 : 0;
  for (int i = 0; i < 7; ++i) c.TonsAbsents[static_cast<std::size_t>(i)] = r.FlagAt(3 + i) ? 1 : 0;
  c.Tonique = static_cast<uint8_t>(r.At(10, 'A', 0, 12));
  c.TypeAccord = static_cast<uint8_t>(r.At(11, 'A', 0, 14));
  c.Extension = static_cast<uint8_t>(r.At(12, 'A', 0, 3));
  c.AlterationExtension = r.At(13, 'A', 0, 2);
  c.AlterationQuinte = static_cast<uint8_t>(r.At(14, 'A', 0, 2));
  c.AlterationNeuvieme = static_cast<uint8_t>(r.At(15, 'A', 0, 2));
  c.AlterationOnzieme = static_cast<uint8_t>(r.At(16, 'A', 0, 2));
  c.Frette = r.At(17, 'A', 0, kMaxCode);
  const int barres = r.At(18, 'A', 0, 5);
  c.Basse = r.At(19, 'B', -1, 11);
  for (int i = 0; i < MAX_CORDES; ++i) c.Cases[static_cast<std::size_t>(i)] = r.At(20 + i, 'B', -1, kMaxCode - 1);
  if (!r.ok) return std::nullopt;
  // Two barres put the name at index 32, after six barre characters; the barre reads below end
  // exactly there.
  const std::size_t nameStart = static_cast<std::size_t>(kLongueurFixe + 3 * barres);
  if (line.size() < nameStart) return std::nullopt;
  c.NbBarres = static_cast<uint8_t>(barres);
  for (int b = 0; b < barres; ++b) {
    const auto i = static_cast<std::size_t>(b);
    const int p = kLongueurFixe + 1 + 3 * b;
    c.BarreCase[i] = static_cast<uint8_t>(r.At(p, 'A', 0, kMaxCode));
    c.BarreDebut[i] = static_cast<uint8_t>(r.At(p + 1, 'A', 1, MAX_CORDES));
    c.BarreFin[i] = static_cast<uint8_t>(r.At(p + 2, 'A', 1, MAX_CORDES));
  }
  if (!r.ok) return std::nullopt;
  // Longer names are cut by Utf8Prefix to kLongueurNom.
  c.Nom = Utf8Prefix(line.substr(nameStart), ChordRecord::kLongueurNom);
  return c;
}

std::vector<ChordRecord> ReadChordLibrary(const IniFile& ini) {
  std::vector<ChordRecord> chords;
  const int total = ini.ReadInteger(kSection, "Total", 0);
  // A Total of 0 or less reads nothing.
  for (int n = 1; n <= total; ++n) {
    const std::string key = ChordLibraryKey(n);
    // A gap ends the library: entries after a missing key are not read, even when Total counts
    // them.
    if (!ini.ValueExists(kSection, key)) break;
    if (auto c = DecodeChordLibraryEntry(ini.ReadString(kSection, key, ""))) chords.push_back(std::move(*c));
  }
  return chords;
}

void WriteChordLibrary(IniFile& ini, const std::vector<ChordRecord>& chords) {
  ini.EraseSection(kSection);
  ini.WriteInteger(kSection, "Total", static_cast<int32_t>(chords.size()));
  for (std::size_t i = 0; i < chords.size(); ++i) {
    ini.WriteString(kSection, ChordLibraryKey(static_cast<int>(i) + 1), EncodeChordLibraryEntry(chords[i]));
  }
}

}  // namespace fw
