#include "tools/Transpose.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/Frets.h"

namespace fw {
namespace {

int NombreNotesNormales(const cAccord& a) {
  int n = 0;
  for (int s = 1; s <= a.NbNotes(); ++s) n += a.Note(s)->TypeNote == NOTE_NORMALE;
  return n;
}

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

std::vector<NotesHorsTessiture> TransposeTracks(cPartition& score, int t, int demitons, bool toutesPistes,
                                                const PlacementProgress& progress) {
  std::vector<NotesHorsTessiture> perdues;
  for (int p = 1; p <= score.NbPistes(); ++p) {
    cPiste& piste = *score.Piste(p);
    if (piste.Batterie || (!toutesPistes && p != t)) continue;
    // Notes are lost when shifted (no slot of the beat can write the pitch)
    // or by the placement (no string can play it): counted per beat, before
    // and after; neither step adds or removes beats.
    std::vector<std::vector<int>> avant(score.NbMesures() + 1);
    for (int m = 1; m <= score.NbMesures(); ++m) {
      for (cAccord& a : piste.MesurePiste(m)->Accords()) {
        avant[m].push_back(NombreNotesNormales(a));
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
    for (int m = 1; m <= score.NbMesures(); ++m) {
      int b = 0;
      for (cAccord& a : piste.MesurePiste(m)->Accords()) {
        if (b < static_cast<int>(avant[m].size())) {
          const int perdu = avant[m][b] - NombreNotesNormales(a);
          if (perdu > 0) perdues.push_back({p, m, b + 1, perdu});
        }
        ++b;
      }
    }
  }
  return perdues;
}

int TotalHorsTessiture(const std::vector<NotesHorsTessiture>& perdues) {
  int n = 0;
  for (const NotesHorsTessiture& p : perdues) n += p.Nombre;
  return n;
}

std::vector<std::string> LieuxHorsTessiture(const cPartition& score, const std::vector<NotesHorsTessiture>& perdues,
                                            const std::string& ligne, int maxMesures) {
  std::vector<std::string> lignes;
  for (size_t i = 0; i < perdues.size();) {
    const int p = perdues[i].Piste;
    std::string mesures;
    int listees = 0, derniere = 0;
    for (; i < perdues.size() && perdues[i].Piste == p; ++i) {
      if (perdues[i].Mesure == derniere) continue;
      derniere = perdues[i].Mesure;
      if (listees == maxMesures) {
        mesures += ", ...";
        ++listees;
      }
      if (listees >= maxMesures) continue;
      if (listees++ > 0) mesures += ", ";
      mesures += std::to_string(derniere);
    }
    std::string piste = std::to_string(p);
    if (const cPiste* t = score.Piste(p); t && !t->Nom.empty()) piste += " (" + t->Nom + ")";
    std::string l = ligne;
    for (auto [cle, valeur] : {std::pair<std::string, std::string>{"#1", piste}, {"#2", mesures}}) {
      if (const size_t pos = l.find(cle); pos != std::string::npos) l.replace(pos, 2, valeur);
    }
    lignes.push_back(std::move(l));
  }
  return lignes;
}

}  // namespace fw
