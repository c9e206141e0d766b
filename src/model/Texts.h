// Access to the translated texts from code that must stay free of the user
// interface. The program installs the language file's look-up at start;
// until then (and in tests that install nothing) a key reads as itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fw {

using Translator = std::function<std::string(std::string_view key)>;

// Installs the look-up used by Traduire; an empty function restores the default.
void DefinirTraducteur(Translator t);

// The translated text of a message key.
std::string Traduire(std::string_view key);

}  // namespace fw
