// Small scores for the score tool tests: beats written as a list of
// durations and notes (string, fret, type).
#pragma once

#include <algorithm>
#include <vector>

#include "model/Fixtures.h"
#include "model/Score.h"

namespace fw::test {

struct N {
  int corde;
  int fret;
  uint8_t type = NOTE_NORMALE;
};

struct B {
  std::vector<N> notes;  // no notes: a rest
  int8_t duree = DUREE_NOIRE;
  bool pointe = false;
  uint8_t statut = 0;  // 0: normal with notes, rest without
};

inline cMesurePiste& Ecrire(cPartition& p, int m, int t, const std::vector<B>& beats) {
  cMesurePiste& mp = *p.MesurePiste(m, t);
  mp.Vider();
  int b = 0;
  for (const B& s : beats) {
    mp.InsererAccordAvant(++b);
    mp.ReinitialiserAccord(b, p.Piste(t)->NbCordes);
    cAccord& a = *mp.Accord(b);
    a.Duree = s.duree;
    a.Pointe = s.pointe;
    a.NTolet = 1;
    a.CalculerDureeTicks();
    a.PropagerDuree();
    a.Statut =
        s.statut != 0 ? s.statut : static_cast<uint8_t>(s.notes.empty() ? ACCORD_SILENCE : ACCORD_NORMAL);
    for (const N& n : s.notes) {
      a.Note(n.corde)->TypeNote = n.type;
      a.Note(n.corde)->Case = static_cast<uint8_t>(n.fret);
    }
  }
  mp.CalculerRemplissage();
  return mp;
}

inline const cNote& Slot(cPartition& p, int m, int t, int b, int corde) {
  return *p.MesurePiste(m, t)->Accord(b)->Note(corde);
}

// Sounding pitches of a beat's normal notes, lowest first. A banjo's short
// fifth string sounds its stored fret f > 0 five semitones lower.
inline std::vector<int> Hauteurs(cPartition& p, int m, int t, int b) {
  std::vector<int> h;
  const cAccord& a = *p.MesurePiste(m, t)->Accord(b);
  const cPiste& piste = *p.Piste(t);
  for (int s = 1; s <= a.NbNotes(); ++s) {
    const cNote& n = *a.Note(s);
    if (n.TypeNote != NOTE_NORMALE) continue;
    const int banjo = piste.Banjo5Cordes && s == 5 && n.Case > 0 ? 5 : 0;
    h.push_back(n.Case + piste.Accordage[s - 1] - banjo);
  }
  std::sort(h.begin(), h.end());
  return h;
}

}  // namespace fw::test
