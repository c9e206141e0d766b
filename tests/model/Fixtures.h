// Small score fixtures for the model tests.
#pragma once

#include <initializer_list>

#include "model/Score.h"

namespace fw::test {

// A new score (one six-string track, one 4/4 measure) with `mesures` measures.
inline void NouvellePartition(cPartition& p, int mesures = 1) {
  p.NewScore(cInformations{});
  for (int m = 2; m <= mesures; ++m) {
    p.InsererMesureApres(m - 1);
    p.ReinitialiserMesure(m);
  }
}

struct BeatSpec {
  int8_t duree = DUREE_NOIRE;
  bool pointe = false;
  int tolet = 1;
};

// Replaces the content of track measure (m, t) with normal beats of the given
// durations; every beat is left without notes (slots empty) but normal.
inline cMesurePiste& Remplir(cPartition& p, int m, int t, std::initializer_list<BeatSpec> beats) {
  cMesurePiste& mp = *p.MesurePiste(m, t);
  mp.Vider();
  int b = 0;
  for (const BeatSpec& s : beats) {
    mp.InsererAccordAvant(++b);
    mp.ReinitialiserAccord(b, p.Piste(t)->NbCordes);
    cAccord& a = *mp.Accord(b);
    a.Statut = ACCORD_NORMAL;
    a.Duree = s.duree;
    a.Pointe = s.pointe;
    a.NTolet = s.tolet;
    a.CalculerDureeTicks();
    a.PropagerDuree();
  }
  mp.CalculerRemplissage();
  return mp;
}

inline cNote& PoserNote(cPartition& p, int m, int t, int b, int corde, uint8_t type = NOTE_NORMALE,
                        int fret = 3) {
  cNote& n = *p.MesurePiste(m, t)->Accord(b)->Note(corde);
  n.TypeNote = type;
  n.Case = static_cast<uint8_t>(fret);
  p.MesurePiste(m, t)->Accord(b)->Statut = ACCORD_NORMAL;
  return n;
}

}  // namespace fw::test
