#include "tools/Transpose.h"

#include <algorithm>
#include <cstdint>

#include "model/Frets.h"

namespace fw {
namespace {

bool IsBanjoShortString(const cPiste& piste, int s) { return piste.Banjo5Cordes && s == 5; }

// Shifts the normal note on string s by `demitons` semitones of pitch. The
// banjo's short string has its own fret rule, so the pitch is shifted, not
// the written fret. A pitch that string s cannot write goes to an empty slot
// of the beat (the placement then finds its final string); with none the
// note is lost, as the placement loses notes no string can take.
void ShiftNote(const cPiste& piste, cAccord& a, int s, int demitons) {
  cNote& n = *a.Note(s);
  const int hauteur = piste.Accordage[s - 1] + SemitonesAboveOpen(IsBanjoShortString(piste, s), n.Case) + demitons;
  if (auto c = FretForSemitones(IsBanjoShortString(piste, s), hauteur - piste.Accordage[s - 1])) {
    n.Case = *c;
    return;
  }
  const int cordes = std::min(piste.NbCordes, a.NbNotes());
  for (int t = 1; t <= cordes; ++t) {
    if (t == s || a.Note(t)->TypeNote != NOTE_VIDE) continue;
    auto c = FretForSemitones(IsBanjoShortString(piste, t), hauteur - piste.Accordage[t - 1]);
    if (!c) continue;
    cNote copie = n;
    copie.Corde = static_cast<uint8_t>(t);
    copie.Case = *c;
    *a.Note(t) = std::move(copie);
    break;
  }
  a.ReinitialiserNote(s);
}

}  // namespace

void TransposeTracks(cPartition& score, int t, int demitons, bool toutesPistes,
                     const PlacementProgress& progress) {
  for (int p = 1; p <= score.NbPistes(); ++p) {
    cPiste& piste = *score.Piste(p);
    if (piste.Batterie || (!toutesPistes && p != t)) continue;
    for (int m = 1; m <= score.NbMesures(); ++m) {
      for (cAccord& a : piste.MesurePiste(m)->Accords()) {
        if (a.Statut != ACCORD_NORMAL) continue;
        // Tied notes continue their origin and dead notes have no pitch. A
        // note moved to a later slot of the beat is already shifted.
        std::array<bool, MAX_CORDES + 1> normale{};
        for (int s = 1; s <= a.NbNotes(); ++s) normale[s] = a.Note(s)->TypeNote == NOTE_NORMALE;
        for (int s = 1; s <= a.NbNotes(); ++s) {
          if (normale[s]) ShiftNote(piste, a, s, demitons);
        }
      }
    }
    PlaceStrings(score, p, 1, score.NbMesures(), progress);
  }
}

}  // namespace fw
