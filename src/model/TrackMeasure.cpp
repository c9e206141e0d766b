#include "model/TrackMeasure.h"

#include <algorithm>

#include "model/Rounding.h"
#include "model/Score.h"

namespace fw {

cAccord* cMesurePiste::InsererAccordAvant(int b) {
  if (NbAccords() >= MAX_ACCORDS) return nullptr;
  int at = std::clamp(b, 1, NbAccords() + 1) - 1;
  accords_.insert(accords_.begin() + at, cAccord{});
  Renumeroter();
  return &accords_[at];
}

cAccord* cMesurePiste::InsererAccordApres(int b) { return InsererAccordAvant(b + 1); }

void cMesurePiste::SupprimerAccord(int b) {
  if (b < 1 || b > NbAccords()) return;
  accords_.erase(accords_.begin() + (b - 1));
  Renumeroter();
}

void cMesurePiste::ReinitialiserAccord(int b, int n) {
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
  for (int i = 0; i < n && i < MAX_CORDES; ++i) a->InsererNote(i + 1);
  a->ReinitialiserNotes();
}

void cMesurePiste::Reinitialiser() {
  Vider();
  InsererAccordAvant(1);
  ReinitialiserAccord(1, Piste ? Piste->NbCordes : 0);
  CalculerRemplissage();
}

void cMesurePiste::CalculerRemplissage() {
  double total = 0;
  for (const cAccord& a : accords_) total += a.DureeTicks;
  Total = total;
  double duree = Mesure ? Mesure->DureeMesure : 0;
  Complete = RoundScaled(total / TICKS_PER_QUARTER, 3) == RoundScaled(duree / TICKS_PER_QUARTER, 3);
}

Remplissage cMesurePiste::EtatRemplissage() const {
  int64_t l = RoundScaled((Mesure ? Mesure->DureeMesure : 0) / TICKS_PER_QUARTER, 3);
  int64_t c = RoundScaled(Total / TICKS_PER_QUARTER, 3);
  Remplissage r = Remplissage::Complete;
  if (l > c) r = Remplissage::Incomplete;
  if (l < c) r = Remplissage::Depassee;
  if (Complete) r = Remplissage::Complete;
  return r;
}

void cMesurePiste::Renumeroter() {
  if (PasDeRenumerotation) return;
  int n = 0;
  for (cAccord& a : accords_) a.Numero = ++n;
}

bool cMesurePiste::ContientAccordNormal() const {
  if (accords_.empty() || accords_.front().Statut == ACCORD_VIDE) return false;
  return std::any_of(accords_.begin(), accords_.end(),
                     [](const cAccord& a) { return a.Statut == ACCORD_NORMAL; });
}

void cMesurePiste::CopierDepuis(const cMesurePiste& s) {
  accords_ = s.accords_;  // the numbers come along
  Total = s.Total;
  Complete = s.Complete;
}

cMesurePiste* cMesurePiste::PrecedenteDansPiste() const {
  return Piste && Mesure ? Piste->MesurePiste(Mesure->Numero - 1) : nullptr;
}

cMesurePiste* cMesurePiste::SuivanteDansPiste() const {
  return Piste && Mesure ? Piste->MesurePiste(Mesure->Numero + 1) : nullptr;
}

cMesurePiste* cMesurePiste::PrecedenteDansMesure() const {
  return Piste && Mesure && Piste->Owner() ? Piste->Owner()->MesurePiste(Mesure->Numero, Piste->Numero - 1)
                                           : nullptr;
}

cMesurePiste* cMesurePiste::SuivanteDansMesure() const {
  return Piste && Mesure && Piste->Owner() ? Piste->Owner()->MesurePiste(Mesure->Numero, Piste->Numero + 1)
                                           : nullptr;
}

}  // namespace fw
