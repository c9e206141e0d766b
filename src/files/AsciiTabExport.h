// ASCII tablature export: one track of a score as plain-text tablature
// (header, blocks of string lines with an annotation line, fret numbers on
// dashes, bars, repeat marks, one-letter effect marks), and the saving of
// that text to a ".tab" file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/Score.h"

namespace fw {

inline constexpr int NBCOL_ASCII_DEFAUT = 80;
inline constexpr int NBCOL_ASCII_MIN = 40;
inline constexpr int NBCOL_ASCII_MAX = 999;

// The line width the export uses for what the user typed: an empty field
// gives 80, values below 40 give 40 and values above 999 give 999.
int LargeurASCII(std::optional<int> saisie);

// The text of track `piste` (1-based) of `score`, one entry per line, with
// lines of at most `nbCol` characters in the blocks (`nbCol` is first
// brought into 40..999). An unknown track gives the header only.
std::vector<std::string> ExporterASCII(const cPartition& score, int piste, int nbCol);

// The file name the save dialog proposes: the score file's name with ".tab",
// or the title with ".tab" for an untitled score.
std::string NomFichierASCIIPropose(const cPartition& score);

// Writes every line followed by a line break, atomically (a temporary file
// beside the target, then a rename). On failure returns false and sets
// `cleErreur` to the message key to show.
bool EnregistrerASCII(const std::filesystem::path& fichier, const std::vector<std::string>& lignes,
                      std::string* cleErreur = nullptr);

inline constexpr const char* CLE_ECRITURE_ASCII_IMPOSSIBLE = "ASCIIExp-EcritureFichierImpossibleExportAb";

}  // namespace fw
