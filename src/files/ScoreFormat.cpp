/*
 * Converts header texts to version numbers and reads and writes the format's string layouts. Every
 * writer goes through VersDisque, which converts UTF-8 to Windows-1252 and cuts the result to the
 * field width. Every reader clamps the stored length byte to both the field width and the bytes
 * actually present before converting back to UTF-8.
 */
#include "files/ScoreFormat.h"

#include <algorithm>
#include <array>
#include <utility>

#include "files/Cp1252.h"

namespace fw::files {

std::optional<int> VersionDepuisEntete(std::string_view texte) {
  // Texts are compared whole and exactly, so a text that differs by one character finds nothing;
  // two texts may name the same version, as both 406 entries do.
  static constexpr std::array<std::pair<std::string_view, int>, 11> kEntetes = {{
      {"FICHIER FRETWRIGHTE v1", 100},
      {"FICHIER FRETWRIGHTE v1.01", 101},
      {"FICHIER FRETWRIGHTE v1.02", 102},
      {"FICHIER FRETWRIGHTE v1.03", 103},
      {"FICHIER FRETWRIGHTE v1.04", 104},
      {"FICHIER FRETWRIGHT v2.20", 220},
      {"FICHIER FRETWRIGHT v2.21", 221},
      {"FICHIER FRETWRIGHT v3.00", 300},
      {"FICHIER FRETWRIGHT v4.00", 400},
      {"FICHIER FRETWRIGHT v4.06", 406},
      {"FICHIER FRETWRIGHT L4.06", 406},
  }};
  for (const auto& [t, v] : kEntetes) {
    if (t == texte) return v;
  }
  return std::nullopt;
}

std::string_view TexteEntete(std::string_view bloc) {
  if (bloc.empty()) return {};
  // The first byte is the length, clamped to the bytes after it and to the 30 a header can hold: a
  // length of 24 in a 31-byte block gives 24 characters, 200 gives 30, and a block cut to 10 bytes
  // gives at most 9.
  size_t n = static_cast<uint8_t>(bloc[0]);
  n = std::min({n, bloc.size() - 1, static_cast<size_t>(TAILLE_ENTETE - 1)});
  return bloc.substr(1, n);
}

std::string VersDisque(std::string_view utf8, size_t largeur) {
  std::string s = Utf8VersCp1252(utf8);
  // The cut comes after conversion, so the width counts Windows-1252 bytes, one per character, not
  // UTF-8 bytes.
  if (s.size() > largeur) s.resize(largeur);
  return s;
}

std::string LireChaineCourte(ByteReader& r, size_t largeur) {
  std::string_view bloc = r.Octets(largeur + 1);
  // The field always takes largeur + 1 bytes whatever its length byte says, so the reader stays
  // aligned; a length over the width is cut to the width.
  size_t n = std::min(static_cast<size_t>(static_cast<uint8_t>(bloc[0])), largeur);
  return Cp1252VersUtf8(bloc.substr(1, n));
}

void EcrireChaineCourte(ByteWriter& w, std::string_view utf8, size_t largeur) {
  // Capped at 255 because a single length byte cannot count more; the zero fill below keeps the
  // field at largeur + 1 bytes.
  std::string s = VersDisque(utf8, std::min<size_t>(largeur, 255));
  w.Octet(static_cast<uint8_t>(s.size()));
  w.Octets(s);
  w.Zeros(largeur - s.size());
}

std::string LireChainePrefixee(ByteReader& r, size_t largeur) {
  int32_t n = r.Entier();
  // The Integer also counts the length byte, so an empty string is stored as 1 and nothing below 1
  // can be valid.
  if (n < 1) throw DamagedFile("a string has a negative or zero length");
  std::string_view bloc = r.Octets(static_cast<size_t>(n));
  // Bounded by the length byte, the block and the width: "Intro" is written as Integer 6, byte 5,
  // five characters, and read back as min(5, 5, width) = 5.
  size_t l = std::min({static_cast<size_t>(static_cast<uint8_t>(bloc[0])), bloc.size() - 1, largeur});
  return Cp1252VersUtf8(bloc.substr(1, l));
}

void EcrireChainePrefixee(ByteWriter& w, std::string_view utf8, size_t largeur) {
  std::string s = VersDisque(utf8, std::min<size_t>(largeur, 255));
  w.Entier(static_cast<int32_t>(s.size() + 1));
  w.Octet(static_cast<uint8_t>(s.size()));
  w.Octets(s);
}

std::string LireCaracteresComptes(ByteReader& r) {
  int32_t n = r.Entier();
  // Zero is accepted here, unlike prefixed strings, because no length byte is counted.
  if (n < 0) throw DamagedFile("a text has a negative length");
  return Cp1252VersUtf8(r.Octets(static_cast<size_t>(n)));
}

void EcrireCaracteresComptes(ByteWriter& w, std::string_view utf8) {
  std::string s = Utf8VersCp1252(utf8);
  w.Entier(static_cast<int32_t>(s.size()));
  w.Octets(s);
}

std::string LireChaineOctet(ByteReader& r, size_t largeur) {
  // The byte alone says how many bytes follow; all of them are consumed, and only the kept string
  // is cut to the width.
  size_t n = r.Octet();
  std::string_view s = r.Octets(n);
  return Cp1252VersUtf8(s.substr(0, std::min(n, largeur)));
}

}  // namespace fw::files
