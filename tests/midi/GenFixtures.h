// Helpers for the generator tests: run the generator over a small score and
// compare the events of one track with an expected list.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "midi/Generator.h"
#include "model/Fixtures.h"

namespace fw::test {

struct Ev {
  double t;
  int st, d1, d2;
  bool operator==(const Ev& o) const { return t == o.t && st == o.st && d1 == o.d1 && d2 == o.d2; }
};

inline std::ostream& operator<<(std::ostream& os, const Ev& e) {
  return os << "{" << e.t << ", 0x" << std::hex << e.st << std::dec << ", " << e.d1 << ", " << e.d2 << "}";
}

// Generates the whole piece as playback does (repeats on) and returns the
// merged events of track `piste` (0: every stack of port 1, metronome included).
inline std::vector<Ev> Generer(cMidi& midi, cPartition& p, int piste = 1) {
  p.Renumeroter();
  midi.DefinirPartition(&p);
  midi.EnLecture = true;
  midi.PreparerGeneration();
  midi.ConstruireOrdre(midi.Options.PlayRepeats);
  midi.GenererTout();
  const cPiste* filtre = piste > 0 ? p.Piste(piste) : nullptr;
  int port = filtre ? filtre->Port : 1;
  midi.FusionnerPiles(port, filtre);
  std::vector<Ev> r;
  for (const auto& e : midi.Port(port).Sortie.File) r.push_back({e.Temps, e.Status, e.Data1, e.Data2});
  return r;
}

inline std::vector<Ev> Generer(cPartition& p, MidiOptions o = {}, int piste = 1) {
  cMidi midi(o);
  return Generer(midi, p, piste);
}

// Only the events of one status kind (0x90, 0x80, 0xE0, 0xB0...).
inline std::vector<Ev> Filtrer(const std::vector<Ev>& v, int type) {
  std::vector<Ev> r;
  for (const Ev& e : v)
    if ((e.st & 0xF0) == type) r.push_back(e);
  return r;
}

inline cEffets_Note& Effets(cNote& n) {
  return n.EffetsNote.Ensure();
}

inline cEffets_Accord& EffetsAccord(cAccord& a) {
  return a.EffetsAccord.Ensure();
}

}  // namespace fw::test
