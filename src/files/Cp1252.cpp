/*
 * Converts text between Windows-1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 up use their
 * own value as code point, 0x80..0x9F go through kHaut, and encoding applies the same rules in
 * reverse after decoding each UTF-8 sequence.
 */
#include "files/Cp1252.h"

#include <array>
#include <cstdint>

namespace fw::files {

namespace {

// Code points of bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr std::array<char32_t, 32> kHaut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, enough for every code point the decoder produces: 0xE9 gives 0xC3
// 0xA9.
void AjouterUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char EncoderCaractere(char32_t c) {
  // A linear search of the 32 entries; the undefined bytes map to themselves, so they round-trip.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kHaut.size(); ++i) {
    if (kHaut[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Cp1252VersUtf8(std::string_view octets) {
  std::string out;
  out.reserve(octets.size());
  for (char ch : octets) {
    auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      AjouterUtf8(out, kHaut[b - 0x80]);
    } else {
      AjouterUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8VersCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<uint8_t>(s[i]);
    if (b < 0x80) {
      out += s[i++];
      continue;
    }
    // Continuation bytes expected after the lead byte; a stray continuation byte (0x80..0xBF) or
    // 0xF8 and above becomes '?'.
    int suite = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (suite < 0) {
      out += '?';
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits (mask 0x1F, 0x0F or 0x07): C3 A9 gives 0x03, then 0xE9,
    // written as byte 0xE9.
    char32_t c = b & (0x3F >> suite);
    size_t j = i + 1;
    bool valide = true;
    for (int k = 0; k < suite; ++k, ++j) {
      if (j >= s.size() || (static_cast<uint8_t>(s[j]) & 0xC0) != 0x80) {
        valide = false;
        break;
      }
      c = (c << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
    }
    if (!valide) {
      out += '?';
      // Resumes at the byte that broke the sequence, so a lead byte there is decoded on its own.
      i = j;
      continue;
    }
    // Four-byte sequences give code points above 0xFFFF, which become '?'.
    out += EncoderCaractere(c);
    i = j;
  }
  return out;
}

}  // namespace fw::files
