/*
 * Applies let ring, palm mute or a dynamic to the ticked string rows over a range of measures of
 * one track. Each assistant checks the track, then the range, then that at least one ticked row
 * maps to a real string. It returns an ErreurAssistant at the first failure, before anything is
 * changed. Only after all checks pass does it visit each chord of the range through
 * PourChaqueNote. Let ring and palm mute share OuiNon and differ only in the flag they set and the
 * translation section they name.
 */
#include "tools/Assistants.h"

namespace fw {

int CordeDeLigne(int r, int nbCordes) {
  // Rows are counted from the bottom. On a 6-string track, row 7 gives 6 - 0 = 6 and row 2 gives 6
  // - 5 = 1, while row 1 gives 0. On a 4-string track, rows 1 to 3 give 0.
  int s = nbCordes - (NB_LIGNES_ASSISTANT - r);
  // Also returns 0 for a row outside 1..7 or for a string above MAX_CORDES.
  return r >= 1 && r <= NB_LIGNES_ASSISTANT && s >= 1 && s <= MAX_CORDES ? s : 0;
}

namespace {

std::optional<ErreurAssistant> ValiderPlage(const cPartition& score, int mesDeb, int mesFin) {
  ErreurAssistant e;
  // Both range errors use the same key and differ only in the field that gets focus.
  e.Cle = "Dlg-SaisieIncorrecte";
  if (mesDeb < 1 || mesDeb > score.NbMesures()) {
    e.Focus = ErreurAssistant::Champ::MesDeb;
    return e;
  }
  // An end before the start is rejected; an end equal to the start covers one measure.
  if (mesFin < 1 || mesFin > score.NbMesures() || mesFin < mesDeb) {
    e.Focus = ErreurAssistant::Champ::MesFin;
    return e;
  }
  return std::nullopt;
}

// Rows above string 1 are not shown for the track, so ticking them counts
// for nothing.
template <class Ligne>
bool AucuneLigne(const std::array<Ligne, NB_LIGNES_ASSISTANT>& lignes, int nbCordes) {
  for (int r = 1; r <= NB_LIGNES_ASSISTANT; ++r) {
    // A row counts only if it is ticked and also maps to a string of this track.
    if (lignes[r - 1].Cochee && CordeDeLigne(r, nbCordes) != 0) return false;
  }
  return true;
}

// Calls f(note, row) for every slot of the ticked rows' strings in the range.
template <class Ligne, class F>
void PourChaqueNote(cPiste& piste, int mesDeb, int mesFin,
                    const std::array<Ligne, NB_LIGNES_ASSISTANT>& lignes, F f) {
  for (int m = mesDeb; m <= mesFin; ++m) {
    for (cAccord& a : piste.MesurePiste(m)->Accords()) {
      for (int r = 1; r <= NB_LIGNES_ASSISTANT; ++r) {
        const Ligne& ligne = lignes[r - 1];
        if (!ligne.Cochee) continue;
        cNote* n = a.Note(CordeDeLigne(r, piste.NbCordes));
        // f runs only where the chord returns a note for that row's string.
        if (n) f(*n, ligne);
      }
    }
  }
}

enum class Drapeau { LetRing, PalmMute };

// Let ring and palm mute exclude each other and the effects that shape the
// attack or the pitch.
bool Compatible(const cNote& n, Drapeau d) {
  const cEffets_Note* e = n.EffetsNote.get();
  if (!e) return true;
  // The other flag of the pair counts as a conflict, so setting let ring never overrides an
  // existing palm mute, and the reverse.
  bool autre = d == Drapeau::LetRing ? e->PalmMute : e->LetRing;
  return !(e->Bend || e->HOPO || e->Slide != SLIDE_AUCUN || e->Staccato || autre || e->HasTrill() ||
           e->TremoloPicking != 0);
}

std::optional<ErreurAssistant> OuiNon(cPartition& score, int t, int mesDeb, int mesFin,
                                      const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes, Drapeau d,
                                      const char* section, int offset) {
  cPiste* piste = score.Piste(t);
  // A missing track gives the generic key with no field to focus.
  if (!piste) return ErreurAssistant{"Dlg-SaisieIncorrecte", "", 0, ErreurAssistant::Champ::Aucun};
  if (auto e = ValiderPlage(score, mesDeb, mesFin)) return e;
  if (AucuneLigne(lignes, piste->NbCordes))
    return ErreurAssistant{"", section, offset, ErreurAssistant::Champ::Aucun};
  PourChaqueNote(*piste, mesDeb, mesFin, lignes, [d](cNote& n, const LigneOuiNon& ligne) {
    // Notes that are not normal, or that carry a conflicting effect, are skipped by both setting
    // and clearing.
    if (n.TypeNote != NOTE_NORMALE || !Compatible(n, d)) return;
    if (ligne.Oui) {
      // Setting creates the effects block when it is absent; clearing never creates one.
      cEffets_Note& e = n.EffetsNote.Ensure();
      (d == Drapeau::LetRing ? e.LetRing : e.PalmMute) = true;
    } else if (n.EffetsNote) {
      (d == Drapeau::LetRing ? n.EffetsNote->LetRing : n.EffetsNote->PalmMute) = false;
    }
    n.SupprimerEffetsVides();
  });
  return std::nullopt;
}

}  // namespace

std::optional<ErreurAssistant> AssistantLetRing(cPartition& score, int t, int mesDeb, int mesFin,
                                                const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes) {
  return OuiNon(score, t, mesDeb, mesFin, lignes, Drapeau::LetRing, "DLG_ASS_LR_000", 9);
}

std::optional<ErreurAssistant> AssistantPalmMute(cPartition& score, int t, int mesDeb, int mesFin,
                                                 const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes) {
  return OuiNon(score, t, mesDeb, mesFin, lignes, Drapeau::PalmMute, "DLG400_ASS_PM_000", 9);
}

std::optional<ErreurAssistant> AssistantDynamic(cPartition& score, int t, int mesDeb, int mesFin,
                                                const std::array<LigneNuance, NB_LIGNES_ASSISTANT>& lignes) {
  cPiste* piste = score.Piste(t);
  if (!piste) return ErreurAssistant{"Dlg-SaisieIncorrecte", "", 0, ErreurAssistant::Champ::Aucun};
  if (auto e = ValiderPlage(score, mesDeb, mesFin)) return e;
  if (AucuneLigne(lignes, piste->NbCordes)) {
    return ErreurAssistant{"", "DLG300_ASS_DY_000", 7, ErreurAssistant::Champ::Aucun};
  }
  PourChaqueNote(*piste, mesDeb, mesFin, lignes,
                 [](cNote& n, const LigneNuance& ligne) { n.Nuance = ligne.Nuance; });
  return std::nullopt;
}

}  // namespace fw
