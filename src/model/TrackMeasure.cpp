/*
 * Keeps one track's beats for one measure in a vector that may be shared with undo snapshots or
 * other measures. Every path that changes beats goes through Ecrire, which gives the measure its
 * own copy before the first change and tells the track through Modifiee. Inserts and deletes then
 * renumber the beats from 1. CalculerRemplissage caches the beat total and whether it fills the
 * measure, and EtatRemplissage reads those cached values back, so it must run after beat durations
 * change.
 */
#include "model/TrackMeasure.h"

#include <algorithm>
#include <utility>

#include "model/Rounding.h"
#include "model/Score.h"

namespace fw {

// The empty list that the const Accords returns when the measure has no list at all.
const cMesurePiste::ListeAccords cMesurePiste::kAucunAccord;

void cMesurePiste::Modifiee() {
  if (Piste) Piste->ContenuModifie();
}

// A list the history holds is shared, so the first change after a snapshot
// always lands here and makes a copy; a list this measure owns alone was
// made since the last snapshot, so the track is already marked.
cMesurePiste::ListeAccords& cMesurePiste::Ecrire() {
  // No list yet: an empty one is started, and it differs from the history's state, so the track is
  // marked.
  if (!accords_) {
    accords_ = std::make_shared<ListeAccords>();
    Modifiee();
  } else if (accords_.use_count() > 1) {
    accords_ = std::make_shared<ListeAccords>(*accords_);
    Modifiee();
  }
  return *accords_;
}

void cMesurePiste::AdopterAccords(std::shared_ptr<const ListeAccords> liste) {
  // Safe: a shared list is copied before any change (Ecrire).
  accords_ = std::const_pointer_cast<ListeAccords>(std::move(liste));
  Modifiee();
}

void cMesurePiste::Vider() {
  accords_.reset();
  Modifiee();
}

cAccord* cMesurePiste::InsererAccordAvant(int b) {
  if (NbAccords() >= MAX_ACCORDS) return nullptr;
  // Out-of-range positions are pulled into 1..NbAccords+1. With three beats, b = 0 inserts at the
  // head and b = 9 appends as the fourth beat.
  int at = std::clamp(b, 1, NbAccords() + 1) - 1;
  ListeAccords& l = Ecrire();
  l.insert(l.begin() + at, cAccord{});
  Renumeroter();
  // Points into the vector, so the next insert or erase can leave it dangling.
  return &l[at];
}

cAccord* cMesurePiste::InsererAccordApres(int b) { return InsererAccordAvant(b + 1); }

void cMesurePiste::SupprimerAccord(int b) {
  // Positions outside 1..NbAccords are ignored.
  if (b < 1 || b > NbAccords()) return;
  ListeAccords& l = Ecrire();
  l.erase(l.begin() + (b - 1));
  Renumeroter();
}

void cMesurePiste::ReinitialiserAccord(int b, int n) {
  // Accord goes through Ecrire, so the list is this measure's own before `a` is taken. The later
  // Accord(b - 1) then finds it unshared and makes no copy that would leave `a` dangling.
  cAccord* a = Accord(b);
  if (!a) return;
  int numero = a->Numero;
  *a = cAccord{};
  a->Numero = numero;
  const cAccord* modele = nullptr;
  if (b > 1) {
    modele = Accord(b - 1);
  } else if (const cMesurePiste* prec = PrecedenteDansPiste()) {
    modele = prec->DernierAccord();
  }
  if (modele) {
    a->Duree = modele->Duree;
    a->Pointe = modele->Pointe;
    a->NTolet = modele->NTolet;
  }
  a->CalculerDureeTicks();
  // n is capped at MAX_CORDES, and the slots are numbered 1..n.
  for (int i = 0; i < n && i < MAX_CORDES; ++i) a->InsererNote(i + 1);
  a->ReinitialiserNotes();
}

void cMesurePiste::Reinitialiser() {
  // Ends with exactly one beat, whatever the measure held before.
  Vider();
  InsererAccordAvant(1);
  ReinitialiserAccord(1, Piste ? Piste->NbCordes : 0);
  CalculerRemplissage();
}

void cMesurePiste::CalculerRemplissage() {
  double total = 0;
  for (const cAccord& a : std::as_const(*this).Accords()) total += a.DureeTicks;
  double duree = Mesure ? Mesure->DureeMesure : 0;
  // Both sides are in quarter notes rounded by RoundScaled to three places, so floating-point
  // noise in tick sums does not make a full measure look short.
  const bool complete = RoundScaled(total / TICKS_PER_QUARTER, 3) == RoundScaled(duree / TICKS_PER_QUARTER, 3);
  // Unchanged results skip Modifiee, so recomputing alone does not mark the track changed.
  if (total == Total && complete == Complete) return;
  Total = total;
  Complete = complete;
  Modifiee();
}

Remplissage cMesurePiste::EtatRemplissage() const {
  int64_t l = RoundScaled((Mesure ? Mesure->DureeMesure : 0) / TICKS_PER_QUARTER, 3);
  int64_t c = RoundScaled(Total / TICKS_PER_QUARTER, 3);
  Remplissage r = Remplissage::Complete;
  if (l > c) r = Remplissage::Incomplete;
  if (l < c) r = Remplissage::Depassee;
  // The stored Complete flag wins over the comparison; both come from the last
  // CalculerRemplissage.
  if (Complete) r = Remplissage::Complete;
  return r;
}

void cMesurePiste::Renumeroter() {
  // Goes through Ecrire, so renumbering a shared list copies it first.
  if (PasDeRenumerotation || !accords_) return;
  int n = 0;
  for (cAccord& a : Ecrire()) a.Numero = ++n;
}

bool cMesurePiste::ContientAccordNormal() const {
  const ListeAccords& l = Accords();
  // A measure whose first beat is ACCORD_VIDE counts as having no normal beat, whatever follows.
  if (l.empty() || l.front().Statut == ACCORD_VIDE) return false;
  return std::any_of(l.begin(), l.end(),
                     [](const cAccord& a) { return a.Statut == ACCORD_NORMAL; });
}

void cMesurePiste::CopierDepuis(const cMesurePiste& s) {
  // Both measures now share one list, and the first to change it gets its own copy through Ecrire.
  accords_ = s.accords_;  // the numbers come along
  Total = s.Total;
  Complete = s.Complete;
  Modifiee();
}

cMesurePiste* cMesurePiste::PrecedenteDansPiste() const {
  // Neighbours in the track are found by measure number, so both links must be set.
  return Piste && Mesure ? Piste->MesurePiste(Mesure->Numero - 1) : nullptr;
}

cMesurePiste* cMesurePiste::SuivanteDansPiste() const {
  return Piste && Mesure ? Piste->MesurePiste(Mesure->Numero + 1) : nullptr;
}

cMesurePiste* cMesurePiste::PrecedenteDansMesure() const {
  // Neighbours in the measure are the tracks numbered one below or one above in the owning score.
  return Piste && Mesure && Piste->Owner() ? Piste->Owner()->MesurePiste(Mesure->Numero, Piste->Numero - 1)
                                           : nullptr;
}

cMesurePiste* cMesurePiste::SuivanteDansMesure() const {
  return Piste && Mesure && Piste->Owner() ? Piste->Owner()->MesurePiste(Mesure->Numero, Piste->Numero + 1)
                                           : nullptr;
}

}  // namespace fw
