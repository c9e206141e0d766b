// Conversions between UTF-8 (how strings live in memory) and Windows-1252
// (how the INI, language and data files store them on disk).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// Each byte read as Windows-1252. The five bytes that code page leaves
// undefined map to the control characters of the same value, so that a
// round trip through Cp1252FromUtf8 gives the bytes back.
std::string Utf8FromCp1252(std::string_view bytes);

// Characters Windows-1252 cannot hold (and malformed UTF-8) are written "?".
std::string Cp1252FromUtf8(std::string_view utf8);

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Decodes the text of a file that should be Windows-1252 but may have been
// saved as UTF-8 by an editor: a byte-order mark, or well-formed UTF-8 that
// holds at least one multi-byte character, is taken as UTF-8 (a real
// Windows-1252 text almost never passes that test); anything else is
// Windows-1252. The result is UTF-8 without a byte-order mark.
std::string DecodeTextFile(std::string_view bytes);

// The first `n` characters (code points) of a UTF-8 string.
std::string Utf8Prefix(std::string_view utf8, std::size_t n);

// Number of code points of a UTF-8 string.
std::size_t Utf8Length(std::string_view utf8);

}  // namespace fw
