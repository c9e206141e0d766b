// Texts inside MIDI files (track names, the title): written in Windows-1252
// as Windows programs expect; read as UTF-8 when they are valid UTF-8, else
// as Windows-1252, so that whatever a file holds becomes valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace fw {

std::string TexteMidiVersFichier(std::string_view utf8);
std::string TexteMidiDepuisFichier(std::string_view octets);

}  // namespace fw
