// ASCII tablature import: plain text read into one track of a score. Tab
// lines are gathered into groups (one line per string), scanned column by
// column: bar columns close measures, digit or "x" columns make beats, and a
// letter after a fret adds its effect. Durations are fixed by the mode or,
// in the variable mode, derived from the dashes between notes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/EditHooks.h"
#include "model/Score.h"

namespace fw {

class cEditeur;

// The duration modes of the import (configuration key `TypeImport`).
enum TypeImportASCII : int {
  IMPORT_VARIABLE = 0,
  IMPORT_BLANCHES = 1,
  IMPORT_NOIRES = 2,
  IMPORT_CROCHES = 3,
  IMPORT_DOUBLES_CROCHES = 4,
};

inline constexpr int MAX_ACCORDS_IMPORT_ASCII = 32;

struct OptionsImportASCII {
  int TypeImport = IMPORT_VARIABLE;  // 0..4; out-of-range values read as 0
  // Dashes that stand for a quarter note in the variable mode, 1..8. The
  // configuration key `NbTirets` stores the list index, i.e. this value - 1.
  int NbTirets = 4;
  // Refuse the whole text at the first group of tab lines whose size is not
  // the track's string count, as scripts that check their input expect.
  // Otherwise such groups are skipped and reported.
  bool Strict = false;
  // The time signature of the measures the import fills (0: keep the
  // score's). Staves written without bar lines are poured into measures of
  // this signature.
  int SignNum = 0;
  int SignDen = 0;
  // The tuning the tab is written for: MIDI notes, lowest string first, as
  // the command line's --tuning takes them. The track takes it when it has
  // that many strings; empty: the track keeps its tuning.
  std::vector<int> Accordage = {};
};

enum class ErreurImportASCII {
  Aucune,
  MauvaisNombreDeLignes,  // a group whose line count is not the track's string count
  PisteInconnue,
  AucuneTablature,  // the text holds no tab line at all
};

// Why lines of the text were left out of the import.
enum class RaisonLignesIgnorees {
  PasUneCorde,       // looks like a tab line but is a label, heading, palm-mute or rhythm row
  Separation,        // a line of dashes only
  MauvaisNombreDeCordes,  // a staff whose line count is not the track's string count
};

struct LignesIgnorees {
  int Premiere = 0;  // 1-based line numbers of the text
  int Derniere = 0;
  RaisonLignesIgnorees Raison = RaisonLignesIgnorees::PasUneCorde;
};

struct ResultatImportASCII {
  ErreurImportASCII Erreur = ErreurImportASCII::Aucune;
  int NbAccords = 0;          // beats made from note columns
  int NbMesuresAjoutees = 0;  // measures appended to the score
  // The score reached its measure limit: the rest of the text was dropped.
  bool LimiteMesures = false;
  int NbPortees = 0;  // staves read
  // Lines left out, in text order.
  std::vector<LignesIgnorees> Ignorees;
  // With MauvaisNombreDeLignes: the first staff that does not fit (its
  // first line number and its line count).
  int LigneErreur = 0;
  int NbLignesErreur = 0;
  // Staves without bar lines were poured into measures of the signature.
  bool Redecoupee = false;
};

// A tab line: at least 5 "-", or at least 2 "-" and at least one "|".
bool EstLigneTab(std::string_view ligne);

// A line that can be one string of a staff, once it is known to be a tab
// line: an optional string name ("e", "D#", "Bb", "3") then the staff,
// without words inside it.
bool EstLigneCorde(std::string_view ligne);

// Replaces the content of track `piste` with what `texte` describes (the
// track's properties are kept, its tuning changes only as the options say).
// Lines end with "\n", "\r\n" or "\r". The cursor is put on measure 1, beat 1,
// string 1. Groups of tab lines that are not a staff of the track's string
// count are skipped (they are listed in the result); when no staff fits, or
// in the strict mode at the first group that does not, the error is returned
// and the score is left as it was.
ResultatImportASCII ImporterASCII(cPartition& score, int piste, std::string_view texte,
                                  const OptionsImportASCII& options);

// What an import would do to the track, found without touching the score:
// the import's result, the bars the tab fills (1..MesuresTab), and the bars
// of the track that hold something now (none: 0).
struct ApercuASCII {
  ResultatImportASCII Resultat;
  int MesuresTab = 0;
  int PremiereOccupee = 0;
  int DerniereOccupee = 0;
};
ApercuASCII ApercuImportASCII(const cPartition& score, int piste, std::string_view texte,
                              const OptionsImportASCII& options);

// The tuning the string names of the text's first staff give ("e B G D A D"
// reads drop D), MIDI notes lowest string first; each name takes the octave
// nearest the same string of `reference` (lowest first, its size is the
// string count) unless it names its own ("E2"). Nothing when the first staff
// of that many lines does not name every string.
std::optional<std::vector<int>> AccordageDesNomsDeCordes(std::string_view texte, const std::vector<int>& reference);

// Looks up entry `offset` of a language section; the program installs the
// language file's caption look-up.
using TexteSection = std::function<std::optional<std::string>(std::string_view section, int offset)>;

// The message shown for a group of the wrong size: the two lines of the
// section "DLG300_IMPA_000" joined by a blank (the section name when the
// language gives nothing).
std::string TexteErreurGroupeASCII(const TexteSection& section);

// English one-line explanations for the report of an import: the refusal
// (empty when there is none) and one line per run of skipped lines.
std::string TexteErreurASCII(const ResultatImportASCII& r, int nbCordes);
std::vector<std::string> RapportASCII(const ResultatImportASCII& r, int nbCordes);

// The import command: one undoable edit of the cursor's track; an error is
// shown through `hooks`.
ResultatImportASCII ImporterASCIIEdition(cEditeur& editeur, EditHooks& hooks, std::string_view texte,
                                         const OptionsImportASCII& options, const TexteSection& section = {});

inline constexpr std::size_t TAILLE_MAX_FICHIER_ASCII = 64u * 1024u * 1024u;
inline constexpr const char* CLE_LECTURE_ASCII_IMPOSSIBLE = "ASCIIImp-AccesFicImpossibleImportationAb";

// Reads a ".tab" file as it is (bytes, line breaks kept). Nothing when the
// file cannot be opened, is not a regular file or is larger than the limit;
// the caller then shows CLE_LECTURE_ASCII_IMPOSSIBLE.
std::optional<std::string> LireFichierASCII(const std::filesystem::path& fichier);

}  // namespace fw
