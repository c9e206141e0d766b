#include "tools/BarTools.h"

namespace fw {

std::optional<MeasureOfTrack> CheckBarDurations(const cPartition& score) {
  for (int t = 1; t <= score.NbPistes(); ++t) {
    for (int m = 1; m <= score.NbMesures(); ++m) {
      const cMesurePiste& mp = *score.MesurePiste(m, t);
      const cAccord* premier = mp.Accord(1);
      if (!premier || premier->Statut == ACCORD_VIDE) continue;
      if (mp.Total != score.Mesure(m)->DureeMesure) return MeasureOfTrack{t, m};
    }
  }
  return std::nullopt;
}

namespace {
bool EmptyOrRest(const cAccord& a) { return a.Statut == ACCORD_VIDE || a.Statut == ACCORD_SILENCE; }
}  // namespace

void CompleteOrReduceMeasure(cMesurePiste& mp) {
  if (!mp.Mesure) return;
  const double longueur = mp.Mesure->DureeMesure;
  mp.CalculerRemplissage();
  const cAccord* dernier = mp.DernierAccord();
  if (mp.Total == longueur && !(dernier && dernier->Statut == ACCORD_VIDE)) return;

  while (mp.NbAccords() > 1 && EmptyOrRest(*mp.DernierAccord())) mp.SupprimerAccord(mp.NbAccords());
  // A lone placeholder would sit in front of the rests and hide them (a
  // measure whose first beat is empty counts as having no content): the
  // rests take its place.
  if (mp.NbAccords() == 1 && mp.Accord(1)->Statut == ACCORD_VIDE) mp.Vider();
  mp.CalculerRemplissage();

  const int cordes = mp.Piste ? mp.Piste->NbCordes : 0;
  double reste = longueur - mp.Total;
  for (int8_t code = DUREE_RONDE; code <= DUREE_QUADRUPLE; ++code) {
    const double ticks = DureeEnTicks(code, false, 1);
    while (reste >= ticks) {
      const int b = mp.NbAccords() + 1;
      if (!mp.InsererAccordApres(b - 1)) break;  // the beat table is full
      mp.ReinitialiserAccord(b, cordes);
      cAccord& a = *mp.Accord(b);
      a.Statut = ACCORD_SILENCE;
      a.Duree = code;
      a.Pointe = false;
      a.NTolet = 1;
      a.CalculerDureeTicks();
      a.PropagerDuree();
      mp.CalculerRemplissage();
      reste = longueur - mp.Total;
    }
  }
  if (mp.NbAccords() == 0) mp.Reinitialiser();
  mp.CalculerRemplissage();
}

void CompleteOrReduceTrack(cPartition& score, int t) {
  cPiste* p = score.Piste(t);
  if (!p) return;
  for (int m = 1; m <= score.NbMesures(); ++m) CompleteOrReduceMeasure(*p->MesurePiste(m));
  // Beats may have gone: the cursor goes back to the start of its measure.
  score.NumAccordEC = 1;
}

}  // namespace fw
