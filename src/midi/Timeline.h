// The whole piece as timed MIDI messages: what the player sends from the
// first bar, with the tempo map applied so every message has its time in
// seconds. Audio export renders it; tests check it.
#pragma once

#include <cstdint>
#include <vector>

#include "midi/Generator.h"

namespace fw {

struct EvenementDate {
  double Ticks = 0;     // from the start of the piece
  double Secondes = 0;  // the same time through the tempo map
  int Port = 1;         // 1..4
  uint8_t Status = 0;
  uint8_t Data1 = 0;
  uint8_t Data2 = 0;
};

struct Chronologie {
  std::vector<EvenementDate> Evenements;  // in time order; channel setup first
  double DureeTicks = 0;                  // the playing order's length
  double DureeSecondes = 0;
};

// Seconds of a tick position, for a tempo map of (tick, quarter notes per
// minute) changes sorted by tick; the first entry holds from tick 0.
class TempoMap {
 public:
  explicit TempoMap(int tempoInitial);
  void Ajouter(double ticks, int tempo);
  double Secondes(double ticks) const;

 private:
  struct Segment {
    double Ticks, Secondes;
    int Tempo;
  };
  std::vector<Segment> segments_;
};

// Every message of the piece played from bar 1 with the playing options in
// `options` (repeats, effects). Muted tracks and, when some track is solo,
// the others send no notes or pitch wheel; the metronome sounds only when
// asked.
Chronologie ConstruireChronologie(const cPartition& score, const MidiOptions& options, bool metronome = false);

}  // namespace fw
