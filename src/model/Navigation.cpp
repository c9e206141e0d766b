/*
 * Positions are resolved level by level (track measure, beat, note), each returning null once a
 * level is missing. Beat stepping moves within a measure, and otherwise jumps to the nearest
 * measure of the track that has beats. The backward note searches repeat this on a copy and commit
 * only on success. DureeJouee walks forward with AccordSuivant to add up how long a note sounds.
 */
#include "model/Navigation.h"

namespace fw {

SlotRef Designer(cPartition& score, const PositionNote& p) {
  SlotRef r;
  r.MesurePiste = score.MesurePiste(p.Mesure, p.Piste);
  if (!r.MesurePiste) return r;
  r.Accord = r.MesurePiste->Accord(p.Accord);
  if (r.Accord) r.Note = r.Accord->Note(p.Corde);
  return r;
}

namespace {
const cNote* NoteA(const cPartition& score, const PositionNote& p) {
  const cMesurePiste* mp = score.MesurePiste(p.Mesure, p.Piste);
  const cAccord* a = mp ? mp->Accord(p.Accord) : nullptr;
  return a ? a->Note(p.Corde) : nullptr;
}
}  // namespace

bool AccordPrecedent(const cPartition& score, PositionNote& p) {
  // Within the measure no lookup is made; the beat number is only decremented.
  if (p.Accord > 1) {
    --p.Accord;
    return true;
  }
  for (int m = p.Mesure - 1; m >= 1; --m) {
    const cMesurePiste* mp = score.MesurePiste(m, p.Piste);
    if (mp && mp->NbAccords() > 0) {
      p.Mesure = m;
      p.Accord = mp->NbAccords();
      return true;
    }
  }
  return false;
}

bool AccordSuivant(const cPartition& score, PositionNote& p) {
  const cMesurePiste* mp = score.MesurePiste(p.Mesure, p.Piste);
  if (mp && p.Accord < mp->NbAccords()) {
    ++p.Accord;
    return true;
  }
  for (int m = p.Mesure + 1; m <= score.NbMesures(); ++m) {
    const cMesurePiste* n = score.MesurePiste(m, p.Piste);
    if (n && n->NbAccords() > 0) {
      p.Mesure = m;
      p.Accord = 1;
      return true;
    }
  }
  return false;
}

bool NotePresentePrecedente(const cPartition& score, PositionNote& p) {
  PositionNote q = p;
  while (AccordPrecedent(score, q)) {
    const cNote* n = NoteA(score, q);
    if (n && n->TypeNote != NOTE_VIDE) {
      p = q;
      return true;
    }
  }
  return false;
}

bool NoteFrappeePrecedente(const cPartition& score, PositionNote& p) {
  PositionNote q = p;
  while (NotePresentePrecedente(score, q)) {
    const cNote* n = NoteA(score, q);
    // n is not null, because NotePresentePrecedente only succeeds on a found note; tied notes are
    // stepped over.
    if (n->TypeNote == NOTE_NORMALE || n->TypeNote == NOTE_MORTE) {
      p = q;
      return true;
    }
  }
  return false;
}

DureeSonore DureeJouee(const cPartition& score, PositionNote p) {
  DureeSonore r;
  const cNote* depart = NoteA(score, p);
  if (!depart) return r;
  r.BendSlideOuVibrato = depart->ABendSlideOuVibrato();
  // longueur is the sounding length, prec the ticks of the last note counted, and ecart the beat
  // ticks walked since it; passages counts measure crossings since the last tie.
  double longueur = depart->DureeTicks;
  double prec = depart->DureeTicks;
  double ecart = 0;
  int passages = 0;
  bool ring = depart->EffetsNote && depart->EffetsNote->LetRing;
  const cMesure* mesure = score.Mesure(p.Mesure);
  double limite = mesure ? mesure->DureeMesure : 0;
  bool premier = true;
  std::optional<PositionNote> courant = p;
  while (courant && passages < 2) {
    const cMesurePiste* mp = score.MesurePiste(courant->Mesure, courant->Piste);
    const cAccord* a = mp ? mp->Accord(courant->Accord) : nullptr;
    const cNote* n = a ? a->Note(courant->Corde) : nullptr;
    if (!n) break;
    if (!premier) {
      // After the start slot, a new struck note ends the sound, and with let ring so does a rest.
      if (n->TypeNote == NOTE_NORMALE || n->TypeNote == NOTE_MORTE) break;
      if (a->Statut == ACCORD_SILENCE && ring) break;
    }
    premier = false;
    bool lie = n->TypeNote == NOTE_LIEE;
    if (lie || (ring && longueur < limite)) {
      // Start note 480 ticks, next beat tied 480: ecart is 480, so longueur becomes 480 + 480 +
      // 480 - 480 = 960. Let ring extends only while under the measure length, so its last
      // extension may pass it.
      longueur = ecart + longueur + n->DureeTicks - prec;
      ecart = 0;
      prec = n->DureeTicks;
    }
    ecart += a->DureeTicks;
    PositionNote suivant = *courant;
    if (AccordSuivant(score, suivant)) {
      if (suivant.Mesure != courant->Mesure) ++passages;
      courant = suivant;
    } else {
      courant.reset();
    }
    // A tie resets the count, so tie chains may span any number of measures.
    if (lie) passages = 0;
  }
  r.Ticks = longueur;
  r.Fin = courant;
  return r;
}

}  // namespace fw
