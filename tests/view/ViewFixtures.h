// Small scores for the view tests.
#pragma once

#include "model/Fixtures.h"
#include "view/Layout.h"

namespace fw::test {

// n measures of four quarter notes with a note on string 1 in every beat.
inline void MesuresDeNoires(cPartition& p, int n, int t = 1) {
  for (int m = 1; m <= n; ++m) {
    Remplir(p, m, t, {{}, {}, {}, {}});
    for (int b = 1; b <= 4; ++b) PoserNote(p, m, t, b, 1, NOTE_NORMALE, 3);
    p.MesurePiste(m, t)->CalculerRemplissage();
  }
}

// A second track, a copy of the first one's properties, visible.
inline void AjouterPiste(cPartition& p) {
  int t = p.NbPistes() + 1;
  p.InsererPisteApres(t - 1);
  p.ReinitialiserPiste(t, false);
  p.Renumeroter();
}

}  // namespace fw::test
