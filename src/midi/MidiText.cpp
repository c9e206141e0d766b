// Windows-1252 <-> UTF-8 for MIDI meta texts.
#include "midi/MidiText.h"

#include <array>
#include <cstdint>

namespace fw {

namespace {

// Code points of bytes 0x80..0x9F; the undefined five keep their C1 value.
constexpr std::array<uint16_t, 32> kHaut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes in 1 to 3 bytes, which covers every caller value: a byte or a uint16_t table entry. 0xE9
// gives 0xC0|0x03 = C3, then 0x80|0x29 = A9.
void AjouterUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
int DecoderUtf8(std::string_view s, size_t i, uint32_t& c) {
  const auto o = static_cast<uint8_t>(s[i]);
  int n;
  if (o < 0x80) {
    c = o;
    return 1;
  } else if ((o & 0xE0) == 0xC0) {
    n = 2;
    c = o & 0x1F;
  } else if ((o & 0xF0) == 0xE0) {
    n = 3;
    c = o & 0x0F;
  } else if ((o & 0xF8) == 0xF0) {
    n = 4;
    c = o & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as malformed.
  if (i + static_cast<size_t>(n) > s.size()) return 0;
  for (int k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below kMin[2] = 0x80), surrogates and values past
  // U+10FFFF.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string TexteMidiVersFichier(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c;
    int n = DecoderUtf8(utf8, i, c);
    // A malformed byte becomes '?' and decoding resumes at the next byte.
    if (n == 0) {
      out.push_back('?');
      ++i;
      continue;
    }
    i += static_cast<size_t>(n);
    // Code points below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252: U+00E9, read
    // as C3 A9, is written as the single byte E9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char r = '?';
    // A code point found at index k of the table becomes byte 0x80 + k; anything not found stays
    // '?'.
    for (size_t k = 0; k < kHaut.size(); ++k)
      if (kHaut[k] == c) r = static_cast<char>(0x80 + k);
    out.push_back(r);
  }
  return out;
}

std::string TexteMidiDepuisFichier(std::string_view octets) {
  bool valide = true;
  // Validity is judged on every byte, including those after a terminating zero.
  for (size_t i = 0; i < octets.size() && valide;) {
    uint32_t c;
    int n = DecoderUtf8(octets, i, c);
    if (n == 0) valide = false;
    i += static_cast<size_t>(n > 0 ? n : 1);
  }
  std::string out;
  for (char ch : octets) {
    if (ch == '\0') break;  // some writers end their texts with a zero
    out.push_back(ch);
  }
  // Valid UTF-8 is kept as it is, up to the first zero.
  if (valide) return out;
  std::string r;
  for (char ch : out) {
    const auto o = static_cast<uint8_t>(ch);
    // Bytes 0x80..0x9F go through the table and every other byte keeps its value as a code point,
    // so a lone E9, which is invalid UTF-8, becomes C3 A9.
    AjouterUtf8(r, o >= 0x80 && o < 0xA0 ? kHaut[o - 0x80] : o);
  }
  return r;
}

}  // namespace fw
