// Whole-file reading, and writing that never leaves a half-written file: the
// data goes to a temporary file beside the target, is flushed to disk, then
// renamed over the target. A failure at any step leaves the old file as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fw::files {

bool EcrireFichierAtomique(const std::filesystem::path& cible, std::string_view donnees);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> LireFichier(const std::filesystem::path& chemin);

}  // namespace fw::files
