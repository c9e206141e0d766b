// Windows-1252 on disk, UTF-8 in memory: the conversions score files need.
#pragma once

#include <string>
#include <string_view>

namespace fw::files {

// Decodes Windows-1252 bytes to UTF-8. The five bytes the code page leaves
// undefined keep their C1 control code point, so every byte decodes.
std::string Cp1252VersUtf8(std::string_view octets);

// Encodes UTF-8 to Windows-1252; a character the code page cannot hold, or a
// malformed UTF-8 sequence, becomes "?".
std::string Utf8VersCp1252(std::string_view utf8);

}  // namespace fw::files
