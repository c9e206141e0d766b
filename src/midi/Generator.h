// cMidi's event generator: turns the score into timed MIDI events one
// measure and one port at a time, for playback, previews and file export.
//
// Pure and deterministic: it reads the score and the options it is given and
// writes only its own stacks and queues, so the events can be checked exactly.
// Immediate sends (channel setup, programs, mix values) go to `EnvoiImmediat`,
// which the player points at the device and the export at the file.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "midi/Events.h"
#include "midi/Smf.h"
#include "model/Navigation.h"
#include "model/Score.h"

namespace fw {

// The configuration values the generator reads.
struct MidiOptions {
  bool PlayEffects = true;
  bool ExportEffects = true;
  bool PlayRepeats = true;
  bool ExportRepeats = true;
  bool DifferentMetronomeFirstSound = true;
  int MetronomeVolume = 16;  // 0..16
};

inline constexpr int MAX_ORDRE = 1000;

class cMidi {
 public:
  explicit cMidi(MidiOptions options = {});
  cMidi(const cMidi&) = delete;
  cMidi& operator=(const cMidi&) = delete;

  MidiOptions Options;
  std::array<cPile, NB_PORTS> Ports;  // ports 1..4 at 0..3; see Port()
  std::vector<int> OrdreMesures;      // at most MAX_ORDRE measure numbers
  int PosOrdre = 0;
  cBasePile PileTempo;
  cPiste PisteMetronome;
  std::array<bool, NB_PORTS> LimiterPitch{};    // bend range 2 semitones instead of 12
  std::array<bool, NB_PORTS> SansPeripherique{};  // the port's output device is set to none
  bool EnExport = false;
  bool EnLecture = false;
  int TempoCourant = 120;
  std::function<void(const cPiste& piste, const MidiEvtRecord& e)> EnvoiImmediat;

  cPile& Port(int p) { return Ports[static_cast<size_t>(p - 1)]; }
  int NbOrdre() const { return static_cast<int>(OrdreMesures.size()); }

  // The score events are generated from; kept until the next call.
  void DefinirPartition(const cPartition* score) { score_ = score; }
  const cPartition* Partition() const { return score_; }

  // ---- playing order
  void ConstruireOrdre(bool repetitions);
  int PositionDansOrdre(int mesure) const;

  // ---- stacks
  // NbPistesPort of every port from the tracks' Port fields.
  void CompterPistesPorts();
  void InitPilesPort(int port, bool premiereSeule);
  // Counts the ports, creates the stacks of every port with tracks, empties
  // the tempo stack and takes the score tempo as the current one.
  void PreparerGeneration();

  // ---- generation
  void GenererMesure(int port, const cMesure& mesure, bool mixSeul, bool clicsSeuls, double longueur,
                     double decalage);
  void GenererAccord(cPile& P, cBasePile& S, const cMesurePiste& mp, int b, double x, bool mixSeul);
  int FusionnerPiles(int port, const cPiste* filtre = nullptr);
  // Every measure of the playing order on every port with tracks, from time 0
  // (what the export generates before writing).
  void GenererTout();

  // ---- immediate sends
  void EnvoyerConfigPiste(const cPiste& piste);
  void EnvoyerProgramme(const cPiste& piste, int valeur);
  void EnvoyerVolume(const cPiste& piste, int valeur);
  void EnvoyerPan(const cPiste& piste, int valeur);
  void EnvoyerChorus(const cPiste& piste, int valeur);
  void EnvoyerReverb(const cPiste& piste, int valeur);
  void EnvoyerPhaser(const cPiste& piste, int valeur);
  void EnvoyerTremolo(const cPiste& piste, int valeur);
  // Program and the six mix values of the score's channel entry of the track.
  void EnvoyerReglagesPiste(const cPiste& piste);

  // ---- triplet feel
  double RetardTriplet(const cMesurePiste& mp, int b) const;
  double AllongementTriplet(const cMesurePiste& mp, int b, double dureeNote) const;

  bool EffetsActifs() const { return EnExport ? Options.ExportEffects : Options.PlayEffects; }

 private:
  friend struct GenerateurAccord;
  void Envoyer(const cPiste& piste, int canal, uint8_t type, int d1, int d2);
  void EnvoyerControle(const cPiste& piste, uint8_t controle, int valeur);
  void ChangementMix(cBasePile& S, int genre, int b, double g, double x, bool mixSeul);
  void ChangementValeur(cBasePile& S, int genre, int b, double g, double debut);

  const cPartition* score_ = nullptr;
};

// Tempo as the three bytes of microseconds per quarter note, and back.
std::array<uint8_t, 3> TempoVersOctets(int tempo);
int OctetsVersTempo(uint8_t b1, uint8_t b2, uint8_t b3);

// Status byte of a kind on channel 1..16 (out-of-range channels are clamped).
uint8_t StatusCanal(uint8_t type, int canal);

}  // namespace fw
