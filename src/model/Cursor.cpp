// Cursor moves of the editor.
#include <algorithm>

#include "model/Editor.h"
#include "model/Staff.h"

namespace fw {

// Puts the cursor on track 1, measure 1, beat 1 and string 1, and clears the tens-entry and
// play-mark flags. NouvelEtat follows it with ValiderCurseur, which moves these numbers back
// inside the score.
void cEditeur::InitCurseur() {
  score_.NumPisteEC = 1;
  score_.NumMesureEC = 1;
  score_.NumAccordEC = 1;
  score_.CordeEC = 1;
  score_.SaisieDizaine = false;
  score_.MarqueLecture = false;
}

// Removes the cursor beat only when it is empty and not the first beat of its measure. The cursor
// then steps back one beat, the fill is recomputed, and the measure and the cursor are announced.
// It returns true only when a beat was removed, and the Accord/Precedent move relies on that.
bool cEditeur::QuitterAccordVide() {
  cMesurePiste* mp = MesurePisteEC();
  cAccord* a = score_.AccordEC();
  if (!mp || !a || a->Statut != ACCORD_VIDE || score_.NumAccordEC <= 1) return false;
  mp->SupprimerAccord(score_.NumAccordEC);
  --score_.NumAccordEC;
  mp->CalculerRemplissage();
  Changements c;
  c.AjouterMesure(score_.NumMesureEC, score_.NumPisteEC);
  c.Ajouter(Aspect::Curseur);
  Annoncer(c);
  return true;
}

// Every cursor move ends here: entry flags are cleared, the numbers are clamped back inside the
// score, and the cursor is announced.
void cEditeur::FinDeplacement() {
  score_.SaisieDizaine = false;
  score_.MarqueLecture = false;
  ValiderCurseur();
  Annoncer({Aspect::Curseur});
}

void cEditeur::PlacerMesure(int n) {
  // An out-of-range number lands on the nearest end, so 0 becomes 1.
  score_.NumMesureEC = std::clamp(n, 1, score_.NbMesures());
  score_.NumAccordEC = 1;
  FinDeplacement();
}

void cEditeur::PlacerAccord(int n) {
  cMesurePiste* mp = MesurePisteEC();
  // Without a cursor measure the beat becomes 1.
  score_.NumAccordEC = std::clamp(n, 1, mp ? mp->NbAccords() : 1);
  FinDeplacement();
}

void cEditeur::PlacerCorde(int n) {
  const cPiste* p = score_.Piste(score_.NumPisteEC);
  // Only positive values are capped, so 9 on a six-string track gives 6. Zero and negative values
  // pass unchanged, because a negative value holds a staff step (see the Corde group).
  if (n > 0 && p && n > p->NbCordes) n = p->NbCordes;
  score_.CordeEC = n;
  FinDeplacement();
}

bool cEditeur::EstVisible(int t) const {
  const cPiste* p = score_.Piste(t);
  // Outside the multitrack view every number counts as visible. Inside it, the track must exist
  // and be marked visible.
  return !options_.Multipiste || (p && p->Visible);
}

// Moves to track t; in the multitrack view a hidden target gives way to the
// nearest visible track in direction `sens`, then in the other one.
void cEditeur::AllerPiste(int t, int sens) {
  if (!EstVisible(t)) {
    int trouve = 0;
    // The search goes first in direction `sens` and then the other way, starting beside t. With
    // track 3 hidden, sens 1 and track 4 visible, the cursor goes to 4.
    for (int d : {sens, -sens}) {
      for (int u = t + d; u >= 1 && u <= score_.NbPistes() && !trouve; u += d) {
        if (EstVisible(u)) trouve = u;
      }
      if (trouve) break;
    }
    if (trouve) {
      t = trouve;
    } else {
      // When no track is visible at all, the target is shown instead of being left.
      score_.Piste(t)->Visible = true;
    }
  }
  score_.NumPisteEC = t;
  score_.NumAccordEC = 1;
  // On a drum track a staff-step cursor goes back to string 1.
  if (score_.Piste(t)->Batterie && score_.CordeEC <= 0) score_.CordeEC = 1;
}

void cEditeur::AjouterMesureALaFin() {
  Modifier("Bar_Add", [&] {
    // A refused insertion returns false, so the edit is neither recorded nor announced as a
    // change.
    if (!score_.InsererMesureApres(score_.NbMesures())) return false;
    score_.ReinitialiserMesure(score_.NbMesures());
    return true;
  });
}

bool cEditeur::MesureSuivante() {
  if (score_.NumMesureEC >= score_.NbMesures()) AjouterMesureALaFin();
  // When appending failed, the cursor stays on the last measure.
  if (score_.NumMesureEC >= score_.NbMesures()) return false;  // the measure limit
  // The empty beat is dropped before the cursor leaves its measure.
  QuitterAccordVide();
  ++score_.NumMesureEC;
  score_.NumAccordEC = 1;
  return true;
}

bool cEditeur::AccordSuivantOuNouveau() {
  cMesurePiste* mp = MesurePisteEC();
  cAccord* a = score_.AccordEC();
  if (!mp || !a) return false;
  // An empty cursor beat moves on to the next measure instead of the next beat, which may append
  // one.
  if (a->Statut == ACCORD_VIDE) return MesureSuivante();
  if (score_.NumAccordEC < mp->NbAccords()) {
    ++score_.NumAccordEC;
    return true;
  }
  if (mp->Complete) return MesureSuivante();
  // The last beat of an incomplete measure: a new empty beat follows it.
  return Modifier("Beat_Insert", [&] {
    cMesurePiste& m = *MesurePisteEC();
    int n = m.NbAccords() + 1;
    if (!m.InsererAccordApres(n - 1)) return false;
    // The new beat is reset with the cursor track's string count before the cursor is put on it.
    m.ReinitialiserAccord(n, score_.Piste(score_.NumPisteEC)->NbCordes);
    m.CalculerRemplissage();
    score_.NumAccordEC = n;
    return true;
  });
}

void cEditeur::DeplacerCurseur(Groupe g, Sens s, int argument) {
  cPartition& p = score_;
  switch (g) {
    case Groupe::Marker: {
      // First / next search forwards, last / previous backwards.
      const bool avant = s == Sens::Premier || s == Sens::Suivant || s == Sens::Numero;
      // Premier and Dernier include the end measure itself, while Suivant, Precedent and Numero
      // start beside the cursor. For example, with the cursor on 5 and markers on 2 and 5,
      // Precedent searches 4, 3, 2 and stops on 2.
      int i = s == Sens::Premier ? 1 : s == Sens::Dernier ? p.NbMesures() : p.NumMesureEC + (avant ? 1 : -1);
      for (; i >= 1 && i <= p.NbMesures(); i += avant ? 1 : -1) {
        if (p.Mesure(i)->Marker) break;
      }
      // When no marker is found, the cursor stays where it is.
      if (i >= 1 && i <= p.NbMesures()) {
        QuitterAccordVide();
        p.NumMesureEC = i;
        p.NumAccordEC = 1;
      }
      break;
    }
    case Groupe::Piste: {
      // The empty beat is dropped on the track being left.
      QuitterAccordVide();
      int t = p.NumPisteEC;
      switch (s) {
        case Sens::Premier:
          if (t != 1) AllerPiste(1, 1);
          break;
        case Sens::Dernier:
          if (t < p.NbPistes()) AllerPiste(p.NbPistes(), -1);
          break;
        case Sens::Precedent:
          if (t > 1) AllerPiste(t - 1, -1);
          break;
        case Sens::Suivant:
          if (t < p.NbPistes()) AllerPiste(t + 1, 1);
          break;
        case Sens::Numero:
          if (argument >= 1 && argument <= p.NbPistes()) AllerPiste(argument, 1);
          break;
      }
      break;
    }
    case Groupe::Mesure:
      switch (s) {
        case Sens::Premier:
          QuitterAccordVide();
          p.NumMesureEC = 1;
          p.NumAccordEC = 1;
          break;
        case Sens::Precedent:
          QuitterAccordVide();
          if (p.NumMesureEC <= 1) {
            p.NumAccordEC = 1;
          } else {
            --p.NumMesureEC;
            // Stepping back from a later measure lands on the last beat of the previous one. On
            // measure 1 the cursor only returns to beat 1.
            p.NumAccordEC = MesurePisteEC()->NbAccords();
          }
          break;
        case Sens::Suivant:
          MesureSuivante();
          break;
        case Sens::Dernier:
          QuitterAccordVide();
          p.NumMesureEC = p.NbMesures();
          p.NumAccordEC = MesurePisteEC()->NbAccords();
          break;
        case Sens::Numero:
          // The hook answers with a measure number. An absent or out-of-range answer leaves the
          // cursor unmoved.
          if (auto n = hooks_.AllerAMesure(p.NumMesureEC, p.NbMesures()); n && *n >= 1 && *n <= p.NbMesures()) {
            QuitterAccordVide();
            p.NumMesureEC = *n;
            p.NumAccordEC = 1;
          }
          break;
      }
      break;
    case Groupe::Accord:
      switch (s) {
        case Sens::Premier:
          QuitterAccordVide();
          p.NumAccordEC = 1;
          break;
        case Sens::Precedent:
          // A dropped empty beat already moved the cursor back one beat, so that counts as the
          // move.
          if (QuitterAccordVide()) break;
          if (p.NumAccordEC > 1) {
            --p.NumAccordEC;
          } else if (p.NumMesureEC > 1) {
            --p.NumMesureEC;
            p.NumAccordEC = MesurePisteEC()->NbAccords();
          }
          break;
        case Sens::Suivant:
          AccordSuivantOuNouveau();
          break;
        case Sens::Dernier:
          // Dernier moves only from a non-empty beat.
          if (p.AccordEC() && p.AccordEC()->Statut != ACCORD_VIDE) p.NumAccordEC = MesurePisteEC()->NbAccords();
          break;
        case Sens::Numero:
          break;
      }
      break;
    case Groupe::Corde: {
      const cPiste& piste = *p.Piste(p.NumPisteEC);
      // At least 1, so a track without strings still has string 1.
      int n = std::max(1, piste.NbCordes);
      if (s == Sens::Premier) {
        p.CordeEC = 1;
      } else if (s == Sens::Dernier) {
        p.CordeEC = n;
      } else if (p.CordeEC > 0) {
        // String numbers wrap: Precedent on string 1 goes to n, and Suivant on n goes to 1.
        if (s == Sens::Precedent) p.CordeEC = p.CordeEC == 1 ? n : p.CordeEC - 1;
        if (s == Sens::Suivant) p.CordeEC = p.CordeEC == n ? 1 : p.CordeEC + 1;
      } else {
        // A negative CordeEC holds a staff step. Precedent raises the step and Suivant lowers it,
        // each wrapping at the range: with lo 2 and hi 5, Precedent on 5 gives 2.
        int pas = -p.CordeEC;
        int lo = PasMinimum(piste), hi = PasMaximum(piste);
        if (s == Sens::Precedent) pas = pas >= hi ? lo : pas + 1;
        if (s == Sens::Suivant) pas = pas <= lo ? hi : pas - 1;
        p.CordeEC = -pas;
      }
      break;
    }
    case Groupe::Mode: {
      const cPiste& piste = *p.Piste(p.NumPisteEC);
      // Drum tracks and hidden notation have no staff entry.
      if (piste.Batterie || !options_.NotationVisible) break;
      if (p.CordeEC > 0) {
        cNote* n = p.NoteEC();
        int pas = PasParDefaut(piste);
        if (n && n->TypeNote != NOTE_VIDE) {
          // A non-empty note keeps its pitch position: the step of its string in the beat's staff
          // layout is used, and the default step is used when that step is 0.
          int trouve = PasDeCorde(PorteeAccord(p, p.NumMesureEC, p.NumPisteEC, p.NumAccordEC), p.CordeEC);
          if (trouve) pas = trouve;
        }
        p.CordeEC = -pas;
      } else {
        cNote* n = p.NoteEC();
        // Back to tablature, the cursor takes the string of the cursor note. For the shared empty
        // note it takes the middle string, so 6 strings give 3.
        p.CordeEC = n && n != &p.NoteVide ? n->Corde : std::max(1, piste.NbCordes / 2);
      }
      break;
    }
  }
  FinDeplacement();
}

}  // namespace fw
