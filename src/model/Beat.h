// Beats (cAccord), note slots (cNote) and the records a beat may carry:
// chord diagram, text and mix table change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/Durations.h"
#include "model/Effects.h"
#include "model/Owned.h"

namespace fw {

inline constexpr int MAX_CORDES = 7;
inline constexpr int NUANCE_DEFAUT = 6;

enum : uint8_t { NOTE_VIDE = 0, NOTE_NORMALE = 1, NOTE_LIEE = 2, NOTE_MORTE = 3 };
enum : uint8_t { ACCORD_VIDE = 0, ACCORD_NORMAL = 1, ACCORD_SILENCE = 2 };

// One string's slot of a beat.
struct cNote {
  uint8_t TypeNote = NOTE_VIDE;
  bool DureeIndep = false;  // the note has a duration of its own
  int8_t Duree = DUREE_NOIRE;
  bool Pointe = false;
  uint8_t NTolet = 1;
  bool Sugeree = false;    // ghost note
  bool Accentuee = false;  // accentuated note
  uint8_t Nuance = NUANCE_DEFAUT;
  int8_t DoigteMG = -1;  // left-hand finger 0..4, -1 none
  int8_t DoigteMD = -1;  // right-hand finger 0..4, -1 none
  uint8_t Reserve = 0;
  uint8_t Case = 0;   // fret (drum sound on drum tracks)
  uint8_t Corde = 0;  // string number 1..7, set by renumbering
  Owned<cEffets_Note> EffetsNote;
  double DureeTicks = TICKS_PER_QUARTER;

  void CalculerDureeTicks() { DureeTicks = DureeEnTicks(Duree, Pointe, NTolet); }
  // Sets Duree, Pointe and NTolet from a length in ticks (DureeTicks is left as is).
  void DefinirDureeDepuisTicks(double ticks);
  // Deletes the effects record when nothing keeps it alive.
  void SupprimerEffetsVides();
  bool APresent() const { return TypeNote != NOTE_VIDE; }
  // Has a bend, a slide or a vibrato.
  bool ABendSlideOuVibrato() const;
};

// The 106-byte chord record; its field order is the file layout.
struct ChordRecord {
  uint8_t Diese = 1;  // sharp notation
  std::array<uint8_t, 3> Inutilise1{};
  uint8_t Tonique = 12;  // 0..11 C..B, 12 user chord without a root
  uint8_t TypeAccord = 0;  // 0..14
  uint8_t Extension = 0;   // 0 none, 1 "9", 2 "11", 3 "13"
  int32_t Basse = 0;       // 0..11, -1 none
  int32_t AlterationExtension = 0;  // 0 none, 1 "-", 2 "+"
  uint8_t Add = 0;
  std::string Nom;  // at most 20 characters
  std::array<uint8_t, 2> Inutilise2{};
  uint8_t AlterationQuinte = 0;
  uint8_t AlterationNeuvieme = 0;
  uint8_t AlterationOnzieme = 0;
  int32_t Frette = 1;  // base fret of the diagram
  std::array<int32_t, MAX_CORDES> Cases{-1, -1, -1, -1, -1, -1, -1};  // -1 not played
  uint8_t NbBarres = 0;
  std::array<uint8_t, 5> BarreCase{};
  std::array<uint8_t, 5> BarreDebut{};
  std::array<uint8_t, 5> BarreFin{};
  std::array<uint8_t, 7> TonsAbsents{1, 1, 1, 1, 1, 1, 1};  // tones 1, 3, 5, 7, 9, 11, 13
  uint8_t Inutilise3 = 0;
  std::array<uint8_t, MAX_CORDES> Doigte{254, 254, 254, 254, 254, 254, 254};  // 254 none
  uint8_t AfficherDoigte = 0;

  static constexpr int kTailleFichier = 106;
  static constexpr int kLongueurNom = 20;
  bool operator==(const ChordRecord&) const = default;

  // Applies a reduced string count: strings above n are not played, barres
  // end at n, and barres whose fret no remaining string plays are removed.
  void ReduireCordes(int n);
};

struct cDiagramme {
  ChordRecord Accord;
  bool operator==(const cDiagramme&) const = default;
};

struct cTexte {
  std::string Texte;  // at most 50 characters
  static constexpr int kLongueurMax = 50;
  bool operator==(const cTexte&) const = default;
};

// Mix table change; -1 means "unchanged".
struct cTableMixEvent {
  enum { VOLUME = 0, PAN, CHORUS, REVERB, PHASER, TREMOLO, NB_VALEURS };
  int8_t MixInstrument = -1;
  std::array<int8_t, NB_VALEURS> MixValues{-1, -1, -1, -1, -1, -1};
  int32_t MixTempo = -1;
  std::array<uint8_t, 7> MixDuree{};  // transitions of the six values, then tempo
  std::array<bool, NB_VALEURS> MixAllTracks{};
  bool operator==(const cTableMixEvent&) const = default;
};

inline constexpr int NB_LIGNES_PAROLES = 5;

// A beat: one duration and one note slot per string of its track.
class cAccord {
 public:
  uint8_t Statut = ACCORD_VIDE;
  int8_t Duree = DUREE_NOIRE;
  bool Pointe = false;
  int32_t NTolet = 1;
  Owned<cDiagramme> Diagramme;
  Owned<cTexte> Texte;
  Owned<cEffets_Accord> EffetsAccord;
  Owned<cTableMixEvent> MixEvent;
  double DureeTicks = TICKS_PER_QUARTER;
  int Numero = 0;

  int NbNotes() const { return nbNotes_; }
  // Note slot of string i (1-based); nullptr above NbNotes.
  cNote* Note(int i) { return i >= 1 && i <= nbNotes_ ? &notes_[i - 1] : nullptr; }
  const cNote* Note(int i) const { return i >= 1 && i <= nbNotes_ ? &notes_[i - 1] : nullptr; }
  cNote* PremiereNote() { return Note(1); }

  // Lyric syllable of line k (1..5); derived, never stored in files.
  const std::string& Syllabe(int k) const;
  void DefinirSyllabe(int k, std::string s);
  void EffacerSyllabes() { syllabes_.Reset(); }

  void CalculerDureeTicks() { DureeTicks = DureeEnTicks(Duree, Pointe, NTolet); }
  void DefinirDureeDepuisTicks(double ticks);
  // Slots without a duration of their own take the beat's duration.
  void PropagerDuree();

  // Inserts an empty slot before slot n (1-based; n = NbNotes + 1 appends).
  // Returns false when the beat already has seven slots.
  bool InsererNote(int n);
  void SupprimerNote(int n);
  void SupprimerNotes() { nbNotes_ = 0; }
  // Resets slot n to an empty note taking the beat's duration.
  void ReinitialiserNote(int n);
  void ReinitialiserNotes();

  void SupprimerEffetsVides();
  // Some slot with a struck note carries a bend, a slide or a vibrato.
  bool NoteFrappeeABendSlideOuVibrato() const;

 private:
  void Renumeroter();

  int nbNotes_ = 0;
  Owned<std::array<std::string, NB_LIGNES_PAROLES>> syllabes_;
  std::array<cNote, MAX_CORDES> notes_{};
};

}  // namespace fw
