// Fret and staff entry, the note and beat commands, and the duration command.
#include <algorithm>

#include "model/Editor.h"
#include "model/Frets.h"
#include "model/Navigation.h"
#include "model/Staff.h"

namespace fw {

namespace {

// Only string 5 of a track flagged Banjo5Cordes counts.
bool EstBanjo5(const cPiste& p, int corde) { return p.Banjo5Cordes && corde == 5; }

// Sounding pitch of a stored fret; the banjo fifth string's stored 0 is its
// open note at the fifth fret of the neck.
int HauteurCase(const cPiste& p, int corde, int c) {
  // Accordage holds the short string's open note, so stored 0 gives that note and stored 7 gives
  // two semitones more.
  if (EstBanjo5(p, corde)) return p.Accordage[corde - 1] - 5 + (c == 0 ? 5 : c);
  return p.Accordage[corde - 1] + c;
}

void ViderNote(cAccord& a, int corde) { a.ReinitialiserNote(corde); }

bool ANote(const cAccord& a) {
  for (int i = 1; i <= a.NbNotes(); ++i) {
    if (a.Note(i)->TypeNote != NOTE_VIDE) return true;
  }
  return false;
}

}  // namespace

void cEditeur::SaisirChiffre(int d, bool sansDizaine) {
  // A cursor string of 0 or less is on the staff, where digits enter nothing.
  if (score_.CordeEC <= 0) return;
  bool fait = Modifier("Saisie_Note", [&] {
    cAccord* a = score_.AccordEC();
    cNote* n = a ? a->Note(score_.CordeEC) : nullptr;
    if (!n) return false;
    const cPiste& piste = *score_.Piste(score_.NumPisteEC);
    a->Statut = ACCORD_NORMAL;
    // Only an empty slot gets the default dynamic; a note being retyped keeps its own.
    if (n->TypeNote == NOTE_VIDE) n->Nuance = static_cast<uint8_t>(options_.NuanceDefaut);
    n->TypeNote = NOTE_NORMALE;
    const bool banjo = EstBanjo5(piste, score_.CordeEC);
    int fret;
    // This is the second digit of a two-digit fret: 2 then 5 gives 25. After 3 only 0 makes a tens
    // fret (30), while drum tracks combine any digits.
    if (score_.SaisieDizaine && !sansDizaine) {
      int f = n->Case;
      if (banjo) {
        // The stored first digit is a neck fret 6..10, so subtracting 5 recovers the digit: 2 then
        // 5 stores 7, then 25. Above MAX_FRET the second digit stands alone, and 1..5 map to neck
        // frets 6..10: 3 then 5 gives 35, then 5, stored as 10.
        fret = (f - 5) * 10 + d;
        if (fret > MAX_FRET) fret = d;
        if (fret >= 1 && fret <= 5) fret += 5;
      } else if (f == 3 && d != 0 && !piste.Batterie) {
        fret = d;  // there is no fret 31..39
      } else {
        fret = f * 10 + d;
      }
      score_.SaisieDizaine = false;
    } else {
      fret = d;
      // Digits 1..3 may start a tens fret, and any digit may on a drum track.
      bool dizaine = (d >= 1 && d <= 3) || piste.Batterie;
      // On the short string digits 1..5 are neck frets 6..10; only 1..3 wait for a second digit.
      if (banjo && d >= 1 && d <= 5) {
        fret = d + 5;
        dizaine = d <= 3;
      }
      score_.SaisieDizaine = dizaine;
    }
    // sansDizaine enters a single digit and cancels any pending tens.
    if (sansDizaine) score_.SaisieDizaine = false;
    n->Case = static_cast<uint8_t>(std::clamp(fret, 0, 255));
    score_.MarqueLecture = false;
    return true;
  });
  // The cursor beat is played only when the edit took place.
  if (fait) hooks_.JouerAccordCurseur();
}

bool cEditeur::SaisirNotePortee(bool ajouter) {
  if (score_.CordeEC > 0) return false;
  cAccord* a = score_.AccordEC();
  if (!a) return false;
  const cPiste& piste = *score_.Piste(score_.NumPisteEC);
  bool fait = false;
  if (ajouter) {
    // -CordeEC is the staff step under the cursor; its pitch in the measure key, less the capo, is
    // the pitch to place.
    int hauteur = HauteurDuPas(-score_.CordeEC, score_.Mesure(score_.NumMesureEC)->Tonalite) - piste.Capo;
    int choix = 0, meilleure = 0;
    // Picks the lowest fret in 0..MAX_FRET among strings whose slot is not already a normal note;
    // on equal frets the lower-numbered string wins. With tunings 64 and 59 and pitch 67, string 1
    // (fret 3) beats string 2 (fret 8).
    for (int i = 1; i <= piste.NbCordes && i <= a->NbNotes(); ++i) {
      int f = hauteur - piste.Accordage[i - 1];
      // As in digit entry, short-string frets 1..5 are stored as neck frets 6..10.
      if (EstBanjo5(piste, i) && f >= 1 && f <= 5) f += 5;
      if (f < 0 || f > MAX_FRET || a->Note(i)->TypeNote == NOTE_NORMALE) continue;
      if (!choix || f < meilleure) {
        choix = i;
        meilleure = f;
      }
    }
    if (!choix) return false;
    fait = Modifier("Saisie_Note", [&] {
      cAccord& b = *score_.AccordEC();
      b.Statut = ACCORD_NORMAL;
      cNote& n = *b.Note(choix);
      n.TypeNote = NOTE_NORMALE;
      n.Case = static_cast<uint8_t>(meilleure);
      return true;
    });
  } else {
    cNote* n = NoteAuPas(score_);
    if (!n) return false;
    int corde = n->Corde;
    int cordeEC = score_.CordeEC;
    fait = Modifier("Saisie_Note", [&] {
      // The note's string becomes the cursor string just long enough for SupprimerNoteSansCadre to
      // clear that note; the staff position is then restored.
      score_.CordeEC = corde;
      SupprimerNoteSansCadre();
      score_.CordeEC = cordeEC;
      return true;
    });
  }
  if (fait) hooks_.JouerAccordCurseur();
  return fait;
}

bool cEditeur::DecalerDemiTon(bool monter) {
  cNote* n = score_.NoteEC();
  if (!n || n == &score_.NoteVide || n->TypeNote != NOTE_NORMALE) return false;
  int corde = n->Corde;
  // On the banjo's short string the stored 0 is its open note at the fifth
  // fret of the neck, and the neck has no lower fret there.
  const bool banjo = EstBanjo5(*score_.Piste(score_.NumPisteEC), corde);
  // The short string's stored 0 is read as neck fret 5: stored 6 moved down gives 5, which is
  // stored back as 0, and 0 moved down is refused.
  const int avant = banjo && n->Case == 0 ? 5 : n->Case;
  const int apres = avant + (monter ? 1 : -1);
  if ((!monter && apres < (banjo ? 5 : 0)) || (monter && apres > MAX_FRET)) return false;
  bool fait = Modifier(monter ? "Note_NSUp" : "Note_NSDown", [&] {
    cNote& note = *score_.AccordEC()->Note(corde);
    note.Case = static_cast<uint8_t>(banjo && apres == 5 ? 0 : apres);
    // The cursor moves onto the note's string, so an edit started from the staff ends on the
    // string.
    score_.CordeEC = corde;
    return true;
  });
  if (fait) {
    DeplacerCurseur(Groupe::Mode, Sens::Premier);
    hooks_.JouerAccordCurseur();
  }
  return fait;
}

bool cEditeur::NoteMorte() {
  cNote* n = score_.NoteEC();
  if (!n || n == &score_.NoteVide) return false;
  int corde = n->Corde;
  bool fait = Modifier("EffetNote_DeadNote", [&] {
    cAccord& a = *score_.AccordEC();
    // Any slot of the beat, empty or not, can become dead, and the beat turns normal.
    ViderNote(a, corde);
    a.Note(corde)->TypeNote = NOTE_MORTE;
    a.Statut = ACCORD_NORMAL;
    score_.SaisieDizaine = false;
    return true;
  });
  if (fait) hooks_.JouerAccordCurseur();
  return fait;
}

bool cEditeur::NoteLiee() {
  cNote* n = score_.NoteEC();
  if (!n || n == &score_.NoteVide) return false;
  // The command toggles: a tied note is removed instead.
  if (n->TypeNote == NOTE_LIEE) return SupprimerNote();
  int corde = n->Corde;
  return Modifier("Duree_Note_Liee", [&] {
    cAccord& a = *score_.AccordEC();
    cNote& note = *a.Note(corde);
    PositionNote pos{score_.NumMesureEC, score_.NumPisteEC, score_.NumAccordEC, corde};
    // The tie takes the fret of the previous non-empty slot on this string; with none, the note
    // keeps its own fret.
    if (NotePresentePrecedente(score_, pos)) {
      note.Case = score_.MesurePiste(pos.Mesure, pos.Piste)->Accord(pos.Accord)->Note(corde)->Case;
    }
    note.TypeNote = NOTE_LIEE;
    a.Statut = ACCORD_NORMAL;
    score_.SaisieDizaine = false;
    return true;
  });
}

bool cEditeur::Silence() {
  return Modifier("Duree_Accord_Silence", [&] {
    cAccord* a = score_.AccordEC();
    if (!a) return false;
    // A rest keeps no notes and no beat effects.
    a->ReinitialiserNotes();
    a->EffetsAccord.Reset();
    a->Statut = ACCORD_SILENCE;
    score_.SaisieDizaine = false;
    return true;
  });
}

// Clears the cursor note; the beat keeps its notes, becomes empty, or, when
// it is not the last of its measure, a rest.
void cEditeur::SupprimerNoteSansCadre() {
  // This runs outside Modifier; callers wrap it in their own edit.
  cMesurePiste& mp = *MesurePisteEC();
  cAccord& a = *score_.AccordEC();
  if (score_.CordeEC > 0 && a.Note(score_.CordeEC)) ViderNote(a, score_.CordeEC);
  if (ANote(a)) {
    a.Statut = ACCORD_NORMAL;
  } else {
    // Only the empty case drops the beat effects; a rest keeps them.
    a.Statut = score_.NumAccordEC < mp.NbAccords() ? ACCORD_SILENCE : ACCORD_VIDE;
    if (a.Statut == ACCORD_VIDE) a.EffetsAccord.Reset();
  }
  score_.SaisieDizaine = false;
}

bool cEditeur::SupprimerNote() {
  cAccord* a = score_.AccordEC();
  if (!a) return false;
  // A rest is deleted as a whole beat, and a staff cursor removes the note at its step.
  if (a->Statut == ACCORD_SILENCE) return SupprimerAccord();
  if (score_.CordeEC <= 0) return SaisirNotePortee(false);
  bool fait = Modifier("Saisie_Effacer", [&] {
    SupprimerNoteSansCadre();
    return true;
  });
  if (fait) hooks_.JouerAccordCurseur();
  return fait;
}

bool cEditeur::SupprimerAccord() {
  return Modifier("Beat_Delete", [&] {
    cMesurePiste* mp = MesurePisteEC();
    if (!mp || !score_.AccordEC()) return false;
    int b = score_.NumAccordEC;
    // The beat is reset first, so the last beat, which is kept, ends up empty rather than holding
    // its old content.
    mp->ReinitialiserAccord(b, score_.Piste(score_.NumPisteEC)->NbCordes);
    if (b < mp->NbAccords()) mp->SupprimerAccord(b);  // the next beat takes its number
    mp->CalculerRemplissage();
    score_.SaisieDizaine = false;
    return true;
  });
}

bool cEditeur::InsererAccord() {
  return Modifier("Beat_Insert", [&] {
    cMesurePiste* mp = MesurePisteEC();
    cAccord* a = score_.AccordEC();
    if (!mp || !a) return false;
    if (a->Statut == ACCORD_VIDE) return true;  // nothing to insert before, the edit still counts
    int b = score_.NumAccordEC;
    if (!mp->InsererAccordAvant(b)) return false;
    // The new beat at b copies duration, dot and tuplet from the beat it now precedes, at b + 1,
    // and becomes a rest.
    mp->ReinitialiserAccord(b, score_.Piste(score_.NumPisteEC)->NbCordes);
    cAccord& nouveau = *mp->Accord(b);
    const cAccord& suivant = *mp->Accord(b + 1);
    nouveau.Duree = suivant.Duree;
    nouveau.Pointe = suivant.Pointe;
    nouveau.NTolet = suivant.NTolet;
    nouveau.CalculerDureeTicks();
    nouveau.PropagerDuree();
    nouveau.Statut = ACCORD_SILENCE;
    mp->CalculerRemplissage();
    score_.SaisieDizaine = false;
    return true;
  });
}

bool cEditeur::CopierAccordALaFin() {
  cAccord* a = score_.AccordEC();
  if (!a || a->Statut == ACCORD_VIDE) return false;
  return Modifier("Beat_CopyBeatToTheEnd", [&] {
    cMesurePiste& mp = *MesurePisteEC();
    cAccord copie = *score_.AccordEC();
    // The copy leaves its chord diagram behind.
    copie.Diagramme.Reset();
    int n = mp.NbAccords() + 1;
    // The copy goes after the last beat, at n = count + 1, and the cursor moves onto it.
    if (!mp.InsererAccordApres(n - 1)) return false;
    *mp.Accord(n) = std::move(copie);
    mp.Renumeroter();
    mp.CalculerRemplissage();
    score_.NumAccordEC = n;
    score_.SaisieDizaine = false;
    return true;
  });
}

bool cEditeur::LierAccord() {
  return Modifier("Beat_Link", [&] {
    cAccord* a = score_.AccordEC();
    if (!a) return false;
    bool lie = false;
    for (int s = 1; s <= a->NbNotes(); ++s) {
      cNote& n = *a->Note(s);
      if (n.TypeNote != NOTE_VIDE) continue;
      PositionNote pos{score_.NumMesureEC, score_.NumPisteEC, score_.NumAccordEC, s};
      if (!NotePresentePrecedente(score_, pos)) continue;
      const cNote& prec = *score_.MesurePiste(pos.Mesure, pos.Piste)->Accord(pos.Accord)->Note(s);
      // Only empty slots are filled, and only after a normal or tied note, so a dead note before
      // the slot leaves it empty. The edit counts even when no slot is tied.
      if (prec.TypeNote != NOTE_NORMALE && prec.TypeNote != NOTE_LIEE) continue;
      n.TypeNote = NOTE_LIEE;
      n.Case = prec.Case;
      lie = true;
    }
    if (lie) a->Statut = ACCORD_NORMAL;
    score_.SaisieDizaine = false;
    return true;
  });
}

bool cEditeur::DeplacerNote(bool versCorde1) {
  cAccord* a = score_.AccordEC();
  cNote* n = score_.NoteEC();
  if (!a || !n || n == &score_.NoteVide || n->TypeNote != NOTE_NORMALE || a->Statut != ACCORD_NORMAL) return false;
  const cPiste& piste = *score_.Piste(score_.NumPisteEC);
  const int s = n->Corde;
  // String 2 at fret 5 tuned 59 sounds 64, which is fret 0 on a string tuned 64.
  const int hauteur = HauteurCase(piste, s, n->Case);
  int cible = 0, caseCible = 0;
  // Searches string by string toward string 1 or away from it, and takes the first empty slot that
  // can sound the same pitch.
  for (int t = versCorde1 ? s - 1 : s + 1; t >= 1 && t <= std::min(piste.NbCordes, a->NbNotes());
       t += versCorde1 ? -1 : 1) {
    int f;
    if (EstBanjo5(piste, t)) {
      // On the short string the neck fret must be 5 or more; fret 5 is stored as 0, its open note.
      f = hauteur - (piste.Accordage[t - 1] - 5);  // fret on the neck
      if (f < 5 || f > MAX_FRET) continue;
      if (f == 5) f = 0;
    } else {
      f = hauteur - piste.Accordage[t - 1];
      // Drum tracks skip the fret range check; the store below clamps to a byte.
      if (!piste.Batterie && (f < 0 || f > MAX_FRET)) continue;
    }
    if (a->Note(t)->TypeNote != NOTE_VIDE) continue;
    cible = t;
    caseCible = f;
    break;
  }
  if (!cible) return false;
  return Modifier(versCorde1 ? "Note_MoveUp" : "Note_MoveDown", [&] {
    cAccord& b = *score_.AccordEC();
    cNote copie = *b.Note(s);
    copie.Corde = static_cast<uint8_t>(cible);
    copie.Case = static_cast<uint8_t>(std::clamp(caseCible, 0, 255));
    *b.Note(cible) = std::move(copie);
    ViderNote(b, s);
    // The cursor follows the note when it is on a string; a staff cursor stays.
    if (score_.CordeEC > 0) score_.CordeEC = cible;
    score_.SaisieDizaine = false;
    return true;
  });
}

bool cEditeur::Duree(CibleDuree cible, TypeDuree type, int valeur) {
  if (cible == CibleDuree::Accord && score_.MarqueLecture) return false;
  return Modifier(cible == CibleDuree::Accord ? "Duree_Accord" : "Duree_Note", [&] {
    cAccord* a = score_.AccordEC();
    if (!a) return false;
    if (cible == CibleDuree::Accord) {
      if (type == TypeDuree::Valeur) a->Duree = static_cast<int8_t>(valeur);
      // Dot toggles, while tuplet and value take the given number.
      if (type == TypeDuree::Pointe) a->Pointe = !a->Pointe;
      if (type == TypeDuree::Tolet) a->NTolet = valeur;
      a->CalculerDureeTicks();
      a->PropagerDuree();
    } else {
      cNote* n = score_.NoteEC();
      if (!n || n == &score_.NoteVide) return false;
      if (type == TypeDuree::Valeur) n->Duree = static_cast<int8_t>(valeur);
      if (type == TypeDuree::Pointe) n->Pointe = !n->Pointe;
      // The note tuplet toggles between 1 and the beat's tuplet.
      if (type == TypeDuree::Tolet) n->NTolet = static_cast<uint8_t>(n->NTolet == 1 ? a->NTolet : 1);
      n->CalculerDureeTicks();
      // DureeIndep marks a note whose length now differs from its beat's.
      n->DureeIndep = n->DureeTicks != a->DureeTicks;
    }
    MesurePisteEC()->CalculerRemplissage();
    score_.SaisieDizaine = false;
    return true;
  });
}

EtatsActions cEditeur::Etats() {
  EtatsActions e;
  // Read through the const accessors: a writable beat would be copied away
  // from the undo history's state, as if it had been edited.
  const cPartition& lu = score_;
  const cMesurePiste* mp = lu.MesurePiste(lu.NumMesureEC, lu.NumPisteEC);
  const cAccord* a = mp ? mp->Accord(lu.NumAccordEC) : nullptr;
  const cNote* n = nullptr;
  if (lu.CordeEC > 0) {
    n = a ? a->Note(lu.CordeEC) : nullptr;
    // A cursor string with no slot on this beat reads as the NoteVide sentinel, which every note
    // flag below treats as no note.
    if (!n) n = &score_.NoteVide;
  } else {
    n = score_.NoteEC();
  }
  const cMesure* h = score_.Mesure(score_.NumMesureEC);
  const bool reelle = n && n != &score_.NoteVide;
  e.NoteNormale = reelle && n->TypeNote == NOTE_NORMALE;
  e.NoteReelle = reelle;
  e.NotePresente = reelle && n->TypeNote != NOTE_VIDE;
  e.SupprimerPiste = score_.NbPistes() > 1;
  e.Annuler = undo_.PeutAnnuler();
  e.Retablir = undo_.PeutRetablir();
  if (a) {
    e.AccordAvecNotes = a->Statut == ACCORD_NORMAL;
    // Text may be attached to a normal beat or a rest, but not to an empty one.
    e.Texte = a->Statut == ACCORD_NORMAL || a->Statut == ACCORD_SILENCE;
    e.NoteTolet = a->NTolet > 1;
    e.DureeAccord = a->Duree;
    e.PointeAccord = a->Pointe;
    e.ToletAccord = a->NTolet;
    e.Diagramme = static_cast<bool>(a->Diagramme);
    e.ATexte = static_cast<bool>(a->Texte);
    e.MixTable = static_cast<bool>(a->MixEvent);
  }
  if (reelle) {
    e.DureeNote = n->Duree;
    e.PointeNote = n->Pointe;
    e.ToletNote = n->NTolet;
    e.Liee = n->TypeNote == NOTE_LIEE;
    e.Morte = n->TypeNote == NOTE_MORTE;
    e.Nuance = n->Nuance;
    e.DoigteMG = n->DoigteMG;
    e.DoigteMD = n->DoigteMD;
  }
  if (h) {
    e.RepetDebut = h->RepetDebut;
    e.RepetFin = h->NbRenv > 0;
    e.Alternative = h->FinAlternative > 0;
    e.DoubleBarre = h->DoubleBarre;
  }
  return e;
}

}  // namespace fw
