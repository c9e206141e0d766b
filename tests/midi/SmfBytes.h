// Helpers that build Standard MIDI File bytes by hand for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fw::test {

using Octets = std::vector<uint8_t>;

// Appends the listed bytes in the order given.
inline void Ajouter(Octets& o, std::initializer_list<uint8_t> b) { o.insert(o.end(), b); }

// Writes the low `n` bytes of `v` big-endian, most significant first, and drops any higher bits;
// for example v = 0x01E0 and n = 2 give 0x01 0xE0.
inline void Entier(Octets& o, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Builds the 14-byte MThd chunk: tag, fixed length 6, then format, track count and division, each
// as two big-endian bytes.
inline Octets Entete(int format, int nbPistes, int division) {
  Octets o{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  Entier(o, static_cast<uint32_t>(format), 2);
  Entier(o, static_cast<uint32_t>(nbPistes), 2);
  Entier(o, static_cast<uint32_t>(division), 2);
  return o;
}

// The four-byte length is taken from `corps.size()`, so the body must be complete before the call.
inline void Piste(Octets& o, const Octets& corps) {
  Ajouter(o, {'M', 'T', 'r', 'k'});
  Entier(o, static_cast<uint32_t>(corps.size()), 4);
  o.insert(o.end(), corps.begin(), corps.end());
}

}  // namespace fw::test
