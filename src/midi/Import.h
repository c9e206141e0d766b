// MIDI file import: listing the file's tracks (or channels), the title, tempo
// and time signatures, turning chosen MIDI tracks into a tablature track, and
// the quick import that builds a whole new score.
//
// The dialog's options are plain arguments; the string placement that ends
// each track import and its progress window come from the caller.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "midi/Smf.h"
#include "model/Score.h"

namespace fw {

// A tuning of the library, lowest string first as the library writes it.
struct AccordageCandidat {
  std::string Nom;
  std::vector<int> Notes;
};

// The tunings of the library file's text (every string count) as candidates.
std::vector<AccordageCandidat> CandidatsBibliotheque(const std::string& contenu);

struct OptionsImport {
  // Ticks: 240, 120, 60 or 30, made finer in a quarter note where it would
  // merge notes. A position grid of 0 is chosen quarter by quarter: the
  // coarsest grid, triplet grids included, that moves no note on by more
  // than a few ticks and keeps them apart (the lengths follow it unless a
  // length grid is given).
  int GrillePosition = 120;
  int GrilleDuree = 60;      // ticks: 240, 120, 60 or 30
  bool OctaveInferieure = false;  // "Transpose to the lower octave"
  bool DeuxCanaux = false;        // "Use 2 channels per track"
  // Notes outside the instrument's range (below its lowest open string,
  // above its highest fret) are moved by octaves into it instead of being
  // lost.
  bool ReplierOctaves = true;
  // Quick import: when a track's notes go below its lowest string, the
  // tuning of these (same string count, no string retuned by more than a
  // fourth) that places the most notes is taken before any folding.
  // Empty: the tuning stays.
  std::vector<AccordageCandidat> Accordages;
};

// What one track import kept and what it could not, for the user.
struct RapportImportPiste {
  std::string Nom;          // the entry's name
  int Piste = 0;            // the score track it went to
  int NotesLues = 0;        // note ons read
  int Doublons = 0;         // a second note on of a key at the same time: one note
  int Repliees = 0;         // moved by octaves into the instrument's range
  int HorsEtendue = 0;      // lost: no free string low enough for them
  int TropDeNotes = 0;      // lost: more notes at once than the track has strings
  int NonPlacees = 0;       // lost by the string placement
  int Ecrites = 0;          // notes struck in the track at the end
  std::string Accordage;    // the library tuning chosen for the notes, if any
  int Grille = 0;           // the finest position grid the automatic choice used
};

// The report of an import for the user, the same in the window and on the
// command line: one line per track that lost, merged or folded notes or was
// retuned; nothing when every note went in as read. `texte` gives each
// phrase in the user's language from its number (see kPhrasesRapport) and
// its built-in English text; `perdues` receives the number of notes lost.
using TexteRapport = std::function<std::string(int numero, std::string_view builtIn)>;
std::vector<std::string> DecrireRapports(const std::vector<RapportImportPiste>& rapports, const TexteRapport& texte,
                                         int* perdues = nullptr);
// The phrases of the report, by number (1-based), with "#1" .. "#4" placeholders.
extern const std::array<std::string_view, 10> kPhrasesRapport;

// The long step of an import (string placement) reports through this.
class ProgressionImport {
 public:
  virtual ~ProgressionImport() = default;
  virtual void Debut(const std::string& titre, const std::string& texte, int total) = 0;
  virtual void Avancer(int fait, int total) = 0;
  virtual void Fin() = 0;
};

// The automatic string placement of the score tools, over measures a..b of a
// track, reporting after each measure.
using PlacementImport =
    std::function<void(cPartition& score, int piste, int a, int b, const std::function<void(int, int)>& progression)>;

// One entry of the track list: a file track (format 1) or a channel of
// track 0 (format 0).
struct EntreeMidi {
  std::string Nom;
  int Piste = 0;  // file track
  int Canal = 0;  // 1..16 for format 0, 0 = every channel
  bool Cochee = true;
};

// Removes the measures at the end of the score that no track uses; with
// `garderChangements`, stops at a measure that changes the time or key
// signature.
void SupprimerMesuresVidesFinales(cPartition& score, bool garderChangements);

class cImportMidi {
 public:
  std::string Chemin;
  cFichierSmf Fichier;
  std::vector<EntreeMidi> Entrees;
  std::vector<std::pair<double, std::array<uint8_t, 3>>> Tempos;  // kept for the next import
  std::string Erreur;  // message key of the last refusal
  std::string Detail;
  // One report per track import since the last quick import began.
  std::vector<RapportImportPiste> Rapports;

  // ListerPistesMidi: reads the file and lists its entries, all checked.
  bool ListerPistesMidi(const std::string& chemin);
  // The same over bytes already in memory (`nom` stands for the file name).
  bool ListerPistesMidi(std::span<const uint8_t> octets, const std::string& nom);

  double TempsImport(uint64_t t) const { return static_cast<double>(t) * 480.0 / Fichier.Resolution; }

  // Title, tempo and time signatures from track 0.
  void ImporterSignatures(cPartition& score);

  // Imports the entries (0-based indexes into Entrees) into track k of the
  // score. Returns the number of note ons read.
  int ImporterPistes(cPartition& score, int k, const std::vector<int>& entrees, const OptionsImport& options,
                     const PlacementImport& placement = {}, ProgressionImport* progression = nullptr);

  // Quick import: a new score made of every checked entry. Returns the
  // number of note ons read; false-like 0 with Erreur set when nothing is checked.
  int ImportRapide(cPartition& score, const OptionsImport& options, const PlacementImport& placement = {},
                   ProgressionImport* progression = nullptr, const cInformations& defauts = {});

 private:
  bool Lister();
};

class cEditeur;

// The same imports into the editor's score as one undoable step each.
void ImporterSignatures(cEditeur& ed, cImportMidi& import);
int ImporterPistes(cEditeur& ed, cImportMidi& import, int k, const std::vector<int>& entrees,
                   const OptionsImport& options, const PlacementImport& placement = {},
                   ProgressionImport* progression = nullptr);

}  // namespace fw
