// cLecteur: the player. It plays a state of the score through up to four
// output ports on one position clock, generating one measure ahead of the
// listener and handing events to the outputs at most a beat ahead of the
// clock, and tells the editor which beat is sounding.
//
// It never touches the score being edited: Jouer takes an immutable state
// (ScoreSnapshot) and plays its own copy. The two timers of the window call
// Tic (hand events on) and Suivre (follow the clock); everything runs on the
// caller's thread.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "midi/Devices.h"
#include "midi/Generator.h"
#include "midi/OutputFilter.h"
#include "model/Snapshot.h"

namespace fw {

struct PositionLecture {
  int Mesure = 1;
  int Accord = 1;
  bool ChangementMesure = false;
};

class cLecteur {
 public:
  cLecteur(Horloge& horloge, MidiOptions options = {});

  // The clock to follow (when the outputs change); only while stopped.
  void DefinirHorloge(Horloge& horloge) { horloge_ = &horloge; }
  MidiOptions& Options() { return midi_.Options; }

  // The output of port 1..4 (nullptr: the port has no device; its tracks
  // are silent).
  void DefinirSortie(int port, SortieMidi* sortie) { sorties_[static_cast<size_t>(port - 1)] = sortie; }
  SortieMidi* Sortie(int port) const { return sorties_[static_cast<size_t>(port - 1)]; }

  // ---- modes (the play commands set them before Jouer)
  bool EnBoucle = false;
  bool DecompteDemande = false;
  bool Metronome = false;
  bool JouerMesureSeule = false;
  bool BoucleMarker = false;
  int MesureMarker = 1;
  double CoefTempo = 0.5;
  bool CoefTempoActif = false;
  // Speed trainer: loop TrainerDebut..TrainerFin, the tempo going from
  // TrainerTempoDepart towards TrainerTempoCible by TrainerIncrement a lap.
  bool TrainerActif = false;
  int TrainerDebut = 1, TrainerFin = 1, TrainerTempoDepart = 120, TrainerTempoCible = 120, TrainerIncrement = 0;
  int TrainerTempo = 120;

  // The metronome on or off, also while playing (from the next beat handed on).
  void DefinirMetronome(bool actif) {
    Metronome = actif;
    midi_.PisteMetronome.Muet = !actif;
  }

  // Bends of port 1..4 within two semitones (basic synthesizers).
  void DefinirLimiterPitch(int port, bool limite) { midi_.LimiterPitch[static_cast<size_t>(port - 1)] = limite; }

  bool EnLecture() const { return enLecture_; }
  int TempoAffiche() const { return tempoAffiche_; }
  const cMidi& Generateur() const { return midi_; }

  // Plays `etat` from beat `accord` of measure `mesure` (the cursor).
  void Jouer(const ScoreSnapshot& etat, int mesure, int accord);
  // Stops the clock; every note of every output stops at once.
  void Arreter();
  // The window's fast timer: hands on the events due within a beat.
  void Tic();
  // The window's display timer: the beat now sounding when it changed
  // (nothing when it did not); stops at the end of the piece, after which
  // EnLecture() is false.
  std::optional<PositionLecture> Suivre();
  // Sounds beat `accord` of measure `mesure`, track `piste` of `etat` alone
  // (play while entering, step commands).
  void JouerAccord(const ScoreSnapshot& etat, int piste, int mesure, int accord);
  // The tempo of the score as heard: with the factor when it is active.
  void AppliquerTempo(int tempo);
  // Solo and mute changed while playing: silenced tracks stop sounding now.
  void MajSoloMuet();
  // A mixer change of track `piste`: the player's own copy of the
  // score takes it, and while playing the track's channels hear it at once.
  // `genre` 0..5 is volume, pan, chorus, reverb, phaser, tremolo (0..16).
  void ChangerMix(int piste, int genre, int valeur);
  void ChangerInstrument(int piste, int instrument);
  void ChangerSoloMuet(int piste, bool solo, bool muet);
  // The score the player plays (its own copy); for mute and solo changes.
  cPartition& Partition() { return score_; }

 private:
  bool PortActif(int p) const;
  void Reinitialiser();
  void EnvoyerEchus(int port, double position);
  // Tempo changes due within the look-ahead go to the clock and the
  // outputs' queues, to be taken at their very tick.
  void ProgrammerTemposEchus(double position);
  void ProgrammerTempo(double ticks, int tempo);
  // Starts the music `avance` ticks after the clock when its first beat
  // has notes leading it (grace notes, slides into it).
  double AvanceDepart();
  void PreparerMesureSuivante();
  int MesureSuivante(bool& relancer) const;

  Horloge* horloge_;
  std::array<SortieMidi*, NB_PORTS> sorties_{};
  cMidi midi_;
  cPartition score_;
  bool enLecture_ = false;
  bool decompteActif_ = false;
  double dureeDecompte_ = 0;
  int tempoAffiche_ = 120;
  int usCourant_ = 500000;  // the clock's microseconds a quarter, as last set: outputs with a queue follow it exactly
  bool soloPresent_ = false;
  // Follow state.
  int numMesureSuivie_ = 1;
  int numAccordSuivi_ = 1;
  int pisteSuivie_ = 1;
  double debutAccord_ = 0;
  double finMesure_ = 0;
  int entetePreparee_ = 1;  // the measure generated ahead of the listener
  std::array<OutputFilter, NB_PORTS> filtres_;
  struct TempoPrevu {
    double Ticks;  // clock ticks
    int Tempo;     // quarter notes a minute, before the factor
  };
  std::deque<TempoPrevu> temposTrainer_;   // the speed trainer's lap tempos, not yet handed on
  std::deque<TempoPrevu> temposAttendus_;  // handed on, not yet reached (for the caption)
};

}  // namespace fw
