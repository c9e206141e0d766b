// The little of the INI format that the chord and scale data files need:
// the lines of one section, one key's value, and an atomic rewrite of one
// key. Text is Windows-1252 on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The lines of [section] (name compared without case), blank lines left
// out, in file order.
std::vector<std::string> LignesSection(const std::string& contenu, const std::string& section);

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> LireFichierTexte(const std::filesystem::path& chemin);

// Sets key=value in [section] of the file (creating the file, the section or
// the key as needed) and replaces the file atomically. False with a message
// on failure; the old file is then left untouched.
bool EcrireCleIni(const std::filesystem::path& chemin, const std::string& section, const std::string& cle,
                  const std::string& valeur, std::string* erreur);

std::string Cp1252VersUtf8(const std::string& s);

}  // namespace fw
