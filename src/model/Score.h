// The score (cPartition): information, MIDI channel table, measure headers,
// tracks, markers and the rectangular grid of track measures.
//
// Storage: measure headers and tracks live in index tables (1-based access,
// stable addresses); each track holds its track measures in measure order, so
// the grid is rectangular by construction. Neighbours in both directions are
// found through the numbers, which the list operations keep current except
// while the bulk flag is set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "model/TrackMeasure.h"

namespace fw {

inline constexpr int MAX_MESURES = 1024;
inline constexpr int MAX_PISTES = 256;
inline constexpr int MAX_CHORDLIST = 50;
inline constexpr int NB_PORTS = 4;
inline constexpr int NB_CANAUX = 16;

struct MidiChannel {
  int32_t Instrument = 24;
  uint8_t Volume = 13;
  uint8_t Pan = 8;
  uint8_t Chorus = 0;
  uint8_t Reverb = 0;
  uint8_t Phaser = 0;
  uint8_t Tremolo = 0;
  std::array<uint8_t, 2> Reserve{};
  bool operator==(const MidiChannel&) const = default;
};

struct cInformations {
  std::string Titre, SousTitre, Artiste, Album, Auteur, Copyright, Tab, Instructions;
  std::vector<std::string> Notice;
  bool TripletFeel = false;
  int32_t LyricsTrack = 0;  // 0: lyrics attached to no track
  std::array<int32_t, 5> LyricsMeasure{1, 1, 1, 1, 1};
  std::array<std::string, 5> LyricsText;

  // "Title - Artist", "Title - Author", "Title", or a single blank.
  std::string TexteBarreEtat() const;
  bool operator==(const cInformations&) const = default;
};

struct cMesure;

struct cMarker {
  cMesure* Mesure = nullptr;  // owner measure
  std::string Nom;            // at most 100 characters
  int32_t Couleur = 0;        // 0x00BBGGRR
  static constexpr int kLongueurMax = 100;
};

// Measure header shared by every track.
struct cMesure {
  uint8_t SignNum = 0;
  uint8_t SignDen = 0;
  bool RepetDebut = false;
  uint8_t NbRenv = 0;  // repeats played when a repeat closes here; 0 = none
  uint8_t FinAlternative = 0;
  int8_t Tonalite = 0;  // -7..7
  uint8_t TonaliteMode = 0;
  bool DoubleBarre = false;
  Owned<cMarker> Marker;
  double DureeMesure = 0;
  int Numero = 0;

  void CalculerDuree();
  // Same signature, key, repeats, bar lines and marker (name and colour).
  bool MemeContenu(const cMesure& o) const;
};

class cPartition;

class cPiste {
 public:
  bool Batterie = false;
  std::string Nom;  // at most 40 characters
  int32_t NbCordes = 0;
  int32_t NbCordesPrec = 0;
  std::array<int32_t, MAX_CORDES> Accordage{};  // string 1 is the highest; -1 above NbCordes
  std::array<int32_t, MAX_CORDES> AccordagePrec{};
  int32_t Port = 0;
  int32_t Channel = 0;
  int32_t ChannelE = 0;
  int32_t NbFrets = 0;
  int32_t Capo = 0;
  int32_t CapoPrec = 0;
  bool Solo = false;
  bool Muet = false;
  bool DouzeCordes = false;
  bool Banjo5Cordes = false;
  bool Banjo5CordesPrec = false;
  int32_t Couleur = 0;  // 0x00BBGGRR
  bool Visible = false;
  // Working values of the player; copied with the track, never stored.
  int32_t JeuEntier1 = 0;
  int32_t JeuEntier2 = 0;
  double JeuTemps = 0;
  int Numero = 0;

  static constexpr int kLongueurNom = 40;

  // Track measure of measure m (1-based) or nullptr.
  cMesurePiste* MesurePiste(int m) {
    return m >= 1 && m <= static_cast<int>(mesures_.size()) ? &mesures_[m - 1] : nullptr;
  }
  const cMesurePiste* MesurePiste(int m) const {
    return m >= 1 && m <= static_cast<int>(mesures_.size()) ? &mesures_[m - 1] : nullptr;
  }
  cMesurePiste* PremiereMesurePiste() { return MesurePiste(1); }

  // Copies every property that a score copy carries (not the track measures).
  void CopierProprietes(const cPiste& s);
  // The properties CopierProprietes copies are equal.
  bool ProprietesEgales(const cPiste& s) const;
  cPartition* Owner() const { return owner_; }

 private:
  friend class cPartition;
  friend class cMesurePiste;
  friend class ScoreSnapshot;
  // The track's content changed since the undo history last took it.
  void ContenuModifie() { gelee_.reset(); }

  cPartition* owner_ = nullptr;
  std::vector<cMesurePiste> mesures_;
  // The history's copy of this track when the measures are exactly that copy
  // (same beat lists, same fill states); reset by every change to them. Lets
  // a snapshot skip unchanged tracks without looking at their measures.
  // Taking a snapshot of a const score sets it, hence mutable.
  mutable std::shared_ptr<const void> gelee_;
};

class cPartition {
 public:
  cPartition();
  cPartition(const cPartition&) = delete;
  cPartition& operator=(const cPartition&) = delete;
  ~cPartition();

  std::string NomFichier;
  std::string NomCourt;
  cInformations Informations;
  int32_t Tempo = 120;
  int32_t Tonalite = 0;
  uint8_t Reserve = 0;
  std::array<std::array<MidiChannel, NB_CANAUX>, NB_PORTS> MidiChannels{};
  std::array<int32_t, 4> OrigineClipboard{};
  bool ClipboardAccords = false;  // a clipboard of selected beats rather than whole bars
  bool Modifiee = false;
  bool Fraiche = false;  // a new default score nobody has touched yet
  int32_t NbModifs = 0;
  std::vector<ChordRecord> ChordList;  // custom chords, at most MAX_CHORDLIST

  // Edit cursor (numbers are copied with the score so that undo restores them).
  int NumMesureEC = 1;
  int NumPisteEC = 1;
  int NumAccordEC = 1;
  int CordeEC = 1;  // 1..NbCordes: a string; 0 or below: staff mode at step -CordeEC
  bool SaisieDizaine = false;  // a first fret digit may still be extended
  bool MarqueLecture = false;  // playback started from the cursor
  cNote NoteVide;  // scratch note designated when no string is selected

  bool Bulk = false;         // list operations leave the numbers alone
  bool Destruction = false;  // set while the score is destroyed

  int NbMesures() const { return static_cast<int>(mesures_.size()); }
  int NbPistes() const { return static_cast<int>(pistes_.size()); }
  int NbMarkers() const { return nbMarkers_; }

  cMesure* Mesure(int n) { return n >= 1 && n <= NbMesures() ? mesures_[n - 1].get() : nullptr; }
  const cMesure* Mesure(int n) const { return n >= 1 && n <= NbMesures() ? mesures_[n - 1].get() : nullptr; }
  cMesure* DerniereMesure() { return Mesure(NbMesures()); }
  cPiste* Piste(int n) { return n >= 1 && n <= NbPistes() ? pistes_[n - 1].get() : nullptr; }
  const cPiste* Piste(int n) const { return n >= 1 && n <= NbPistes() ? pistes_[n - 1].get() : nullptr; }
  cPiste* DernierePiste() { return Piste(NbPistes()); }
  cMesurePiste* MesurePiste(int m, int t) {
    cPiste* p = Piste(t);
    return p ? p->MesurePiste(m) : nullptr;
  }
  const cMesurePiste* MesurePiste(int m, int t) const {
    const cPiste* p = Piste(t);
    return p ? p->MesurePiste(m) : nullptr;
  }

  // Cursor objects derived from the cursor numbers (nullptr when out of range;
  // NoteEC gives, in staff mode, the note drawn at the cursor's step, and the
  // scratch note when there is none).
  cMesurePiste* MesurePisteEC() { return MesurePiste(NumMesureEC, NumPisteEC); }
  cAccord* AccordEC();
  cNote* NoteEC();

  // List operations. Insertion positions are 1-based; "after 0" is only
  // allowed on an empty list and makes the new element the head. A new
  // header or track has zero fields until the caller resets it. Insertions
  // beyond MAX_MESURES measures or MAX_PISTES tracks are refused (nullptr).
  cMesure* InsererMesureAvant(int m);
  cMesure* InsererMesureApres(int m);
  cPiste* InsererPisteAvant(int t);
  cPiste* InsererPisteApres(int t);
  void SupprimerMesure(int m);
  void SupprimerPiste(int t);
  void Renumeroter();

  // Markers. The list is kept in measure order.
  void AjouterMarker(int m, cMarker marker);
  void SupprimerMarker(int m);
  cMarker* PremierMarker();
  cMarker* MarkerSuivant(const cMarker* marker);
  cMarker* MarkerPrecedent(const cMarker* marker);
  void ReconstruireMarkers();

  // Resets.
  void ReinitialiserMesure(int m);
  void ReinitialiserPiste(int t, bool garderProprietes);

  // Turns the score into a new document: defaults come from the
  // configuration's default information.
  void NewScore(const cInformations& defauts);
  // Removes every measure, track and marker.
  void Vider();
  // Copies s into this score (everything but the file name, the modified
  // state, the edit counter, the reserved byte and the custom chords).
  void CopierDepuis(const cPartition& s);

  // Applies a track's new string count to every beat of the track.
  void ChangerNbCordes(int t, int ancienNombre);
  void RecalculerRemplissages();

 private:
  friend class ScoreSnapshot;
  cMesure* InsererMesure(int index0);
  cPiste* InsererPiste(int index0);
  void RelierGrille();

  std::vector<std::unique_ptr<cMesure>> mesures_;
  std::vector<std::unique_ptr<cPiste>> pistes_;
  int nbMarkers_ = 0;
};

}  // namespace fw
