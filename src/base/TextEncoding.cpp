/*
 * Converts text between Windows-1252 bytes and UTF-8, and measures or cuts UTF-8 strings. The
 * kHaut table gives the code points of bytes 0x80..0x9F and is read both ways: indexed when
 * decoding Windows-1252 and searched when encoding. DecodeOne is the one validator of UTF-8
 * sequences. Cp1252FromUtf8, IsValidUtf8, Utf8Prefix and Utf8Length all walk their input with it,
 * and each handles a malformed byte its own way: replace it, reject the text, or count it as one
 * character.
 */
#include "base/TextEncoding.h"

#include <array>
#include <cstdint>

namespace fw {
namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHaut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes one code point into 1 to 4 bytes; 0xE9 gives 0xC3 0xA9, that is 0xC0 | 3 then 0x80 |
// 0x29. Callers pass values below 0x110000.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads one code point at `i`; returns its length, or 0 when the bytes there
// are not well-formed UTF-8.
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& c) {
  // The caller guarantees i < s.size().
  const auto b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    // The lead byte gives the length and its payload bits. min is the smallest code point that
    // needs this length and is used below to reject overlong forms, such as 0xC0 0x80 for NUL.
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    // A stray continuation byte (0x80..0xBF) or a byte from 0xF8 up cannot start a sequence.
    return 0;
  }
  // A sequence cut off by the end of the string counts as malformed and is not read past the end.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values past the Unicode maximum (lead bytes 0xF5..0xF7 land here) and
  // surrogate halves, which UTF-8 may not encode.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string Utf8FromCp1252(std::string_view bytes) {
  std::string out;
  // Bytes from 0x80 up take two or three UTF-8 bytes, so the reserve is a little larger than the
  // input.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      AppendUtf8(out, kHaut[b - 0x80]);
    } else {
      // Bytes 0xA0..0xFF have the same value as their code point and become two-byte UTF-8.
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Cp1252FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    std::size_t len = DecodeOne(utf8, i, c);
    if (len == 0) {
      out += '?';
      // A malformed byte becomes one '?' and the scan resumes at the next byte. A broken
      // three-byte sequence therefore can yield up to three '?'.
      ++i;
      continue;
    }
    i += len;
    // ASCII and 0xA0..0xFF are one byte with the same value in both encodings.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char r = '?';
    // Other code points are searched in kHaut: a match at position k gives byte 0x80 + k, and code
    // points not found stay '?'.
    for (std::size_t k = 0; k < kHaut.size(); ++k) {
      if (kHaut[k] == c) {
        r = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += r;
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t c = 0;
    std::size_t len = DecodeOne(bytes, i, c);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string DecodeTextFile(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Only a leading byte-order mark counts, and both branches drop it from the result.
  if (bytes.substr(0, kBom.size()) == kBom) {
    bytes.remove_prefix(kBom.size());
    // A file that claims UTF-8 but is not keeps its readable parts.
    return IsValidUtf8(bytes) ? std::string(bytes) : Utf8FromCp1252(bytes);
  }
  bool multiOctet = false;
  for (char ch : bytes) {
    if (static_cast<uint8_t>(ch) >= 0x80) {
      multiOctet = true;
      break;
    }
  }
  // Pure ASCII is identical in both encodings, so it takes the Windows-1252 path, which copies it
  // unchanged.
  if (multiOctet && IsValidUtf8(bytes)) return std::string(bytes);
  return Utf8FromCp1252(bytes);
}

std::string Utf8Prefix(std::string_view utf8, std::size_t n) {
  std::size_t i = 0;
  std::size_t count = 0;
  while (i < utf8.size() && count < n) {
    char32_t c = 0;
    std::size_t len = DecodeOne(utf8, i, c);
    // A malformed byte counts as one character, so the walk always advances. n = 0 gives an empty
    // string.
    i += len == 0 ? 1 : len;
    ++count;
  }
  return std::string(utf8.substr(0, i));
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t i = 0;
  std::size_t count = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    std::size_t len = DecodeOne(utf8, i, c);
    // Counts with the same stepping as Utf8Prefix, so Utf8Prefix(s, Utf8Length(s)) returns the
    // whole of s.
    i += len == 0 ? 1 : len;
    ++count;
  }
  return count;
}

}  // namespace fw
