#include "tools/Transpose.h"

#include <cstdint>

namespace fw {

void TransposeTracks(cPartition& score, int t, int demitons, bool toutesPistes,
                     const PlacementProgress& progress) {
  for (int p = 1; p <= score.NbPistes(); ++p) {
    cPiste& piste = *score.Piste(p);
    if (piste.Batterie || (!toutesPistes && p != t)) continue;
    for (int m = 1; m <= score.NbMesures(); ++m) {
      for (cAccord& a : piste.MesurePiste(m)->Accords()) {
        if (a.Statut != ACCORD_NORMAL) continue;
        for (int s = 1; s <= a.NbNotes(); ++s) {
          cNote& n = *a.Note(s);
          // Tied notes continue their origin and dead notes have no pitch.
          if (n.TypeNote != NOTE_NORMALE) continue;
          // The fret is a byte: below 0 it wraps, and the placement reads
          // pitches modulo 256, which undoes the wrap.
          n.Case = static_cast<uint8_t>(n.Case + demitons);
        }
      }
    }
    PlaceStrings(score, p, 1, score.NbMesures(), progress);
  }
}

}  // namespace fw
