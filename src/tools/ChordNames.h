// Chord descriptions: the tones a description implies (EpellerAccord), the
// state of the controls that edit it, and its written name (NommerAccord).
#pragma once

#include <array>
#include <string>

namespace fw {

enum TypeAccord : int {
  TYPE_M = 0, TYPE_7, TYPE_7M, TYPE_6, TYPE_m, TYPE_m7, TYPE_m7M, TYPE_m6,
  TYPE_sus2, TYPE_sus4, TYPE_7sus2, TYPE_7sus4, TYPE_dim, TYPE_aug, TYPE_5,
};
inline constexpr int NB_TYPES_ACCORD = 15;
inline constexpr int TONIQUE_PERSO = 12;  // a drawn chord without a root

// Degrees in the order of the tone rows: 1, 3, 5, 7, 9, 11, 13.
enum DegreAccord : int { DEG_1 = 0, DEG_3, DEG_5, DEG_7, DEG_9, DEG_11, DEG_13 };
inline constexpr int NB_DEGRES = 7;

// Settings that change how names are written.
struct OptionsAccords {
  bool AlwaysAddBass = false;
  // Recognised names in the order guitarists name chords: a chord over its
  // own root before a simpler chord over a foreign bass, the fifth left out
  // as freely as on the fretboard, the half-diminished seventh as common as
  // any seventh, and the bass written on the first name when it is not the
  // root. Off: the simplest spelling first.
  bool GuitaristChordNames = true;
};

// A chord as the user describes it.
struct DescriptionAccord {
  int Tonique = TONIQUE_PERSO;  // 0..11 C..B, TONIQUE_PERSO
  int Type = TYPE_M;
  int Extension = 0;            // 0 none, 1 "9", 2 "11", 3 "13"
  int AlterationExtension = 0;  // 0 none, 1 "-", 2 "+"
  bool Add = false;
  int AlterationQuinte = 0;  // 0 none, 1 "/5-", 2 "/5+"
  int AlterationNeuvieme = 0;
  int AlterationOnzieme = 0;
  int Basse = -1;         // 0..11, -1 none
  int Renversement = -1;  // 0 root position, 1..5, -1 none selected
  std::array<bool, NB_DEGRES> TonsCoches{};  // check boxes C1 .. C13
  bool Diese = true;  // sharp spelling
};

// What EpellerAccord derives: the tones and which controls are usable.
struct EtatAccord {
  std::array<int, NB_DEGRES> Tons{-1, -1, -1, -1, -1, -1, -1};  // semitones from the root, -1 absent
  std::array<bool, NB_DEGRES> CaseActive{};
  std::array<std::string, NB_DEGRES> LibellesDegres;  // "1'", "3'" ...
  bool TypeActif = true;
  bool ExtensionActive = true;
  bool AlterationExtensionActive = true;
  bool AddActif = true;
  bool QuinteActive = true;
  bool NeuviemeActive = true;
  bool OnziemeActive = true;
  bool BasseActive = true;
  bool RenversementActif = true;
  bool ModeListeActif = true;
};

// "C" .. "B" with sharps or flats; k is taken modulo 12.
std::string NomNoteAccord(int k, bool diese);
// Reads a note name in either spelling ("C", "c#", "Db"); -1 when unknown.
int NoteDepuisNom(const std::string& nom);
// "M", "7", ... "5"; empty outside 0..14.
const char* TexteType(int type);
// Type from its text; -1 when unknown.
int TypeDepuisTexte(const std::string& texte);

// Derives the tones of d and forces the fields that its type and extension
// rule out. Unless restoring, every enabled tone box is checked and every
// disabled one cleared.
EtatAccord EpellerAccord(DescriptionAccord& d, bool restauration);

// The name text. `omissions` (no1 .. no13) is given only for names of the
// recognised-name list.
std::string NommerAccord(const DescriptionAccord& d, const OptionsAccords& options,
                         const std::array<bool, NB_DEGRES>* omissions = nullptr);

// The name a described chord takes in the name field. Under guitarist names
// a chord over another of its tones says its bass (D/F#), as the first
// recognised name of the same diagram does.
std::string NommerDescription(const DescriptionAccord& d, const OptionsAccords& options);

}  // namespace fw
