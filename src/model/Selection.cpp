/*
 * Beat positions in ticks and the queries of Selection, whose ends are stored as times rather than
 * beat numbers. Commencer, Etendre and Definir turn a beat number into a time with PlaceAccord,
 * measured on one track. The same time range then picks beats on each selected track, even where
 * that track cuts the measure into beats differently. AccordsDansMesure decides which beats of one
 * track measure fall in the range. Contient, MesureEntiere, PremierAccord, NbAccords and
 * PistesEntieres are built on it, and Valider pulls the ends back inside a score that has shrunk.
 */
#include "model/Selection.h"

#include <algorithm>

namespace fw {
namespace {

// Beat lengths with tuplets do not add up exactly: times this close are one.
constexpr double kEpsilon = 1e-6;

}  // namespace

// Sums the lengths of the beats before b; a b past the last beat sums them all. Beats of 480 and
// 240 ticks give 720 for b = 3. A missing track measure gives 0.
double DebutAccord(const cPartition& score, int m, int t, int b) {
  const cMesurePiste* mp = score.MesurePiste(m, t);
  if (!mp) return 0;
  double temps = 0;
  const int n = std::min(b - 1, mp->NbAccords());
  for (int i = 1; i <= n; ++i) temps += mp->Accord(i)->DureeTicks;
  return temps;
}

// A beat that does not exist gets length 0 but still a start time.
PositionTemps PlaceAccord(const cPartition& score, int m, int t, int b) {
  const cMesurePiste* mp = score.MesurePiste(m, t);
  const cAccord* a = mp ? mp->Accord(b) : nullptr;
  return {m, DebutAccord(score, m, t, b), a ? a->DureeTicks : 0.0};
}

void Selection::Commencer(const cPartition& score, int t, int m, int b) {
  pisteDebut_ = pisteFin_ = pisteAncre_ = t;
  ancre_ = bout_ = PlaceAccord(score, m, t, b);
}

// An empty selection starts at the beat instead of extending. The track range always spans from
// the anchor track to t.
void Selection::Etendre(const cPartition& score, int t, int m, int b) {
  if (Vide()) {
    Commencer(score, t, m, b);
    return;
  }
  pisteDebut_ = std::min(pisteAncre_, t);
  pisteFin_ = std::max(pisteAncre_, t);
  bout_ = PlaceAccord(score, m, t, b);
}

void Selection::Definir(const cPartition& score, int t1, int t2, int m1, int b1, int m2, int b2) {
  pisteDebut_ = pisteAncre_ = std::min(t1, t2);
  pisteFin_ = std::max(t1, t2);
  // Both ends are measured on the lower of the two track numbers.
  ancre_ = PlaceAccord(score, m1, pisteDebut_, b1);
  bout_ = PlaceAccord(score, m2, pisteDebut_, b2);
}

// Beats are walked in order while their start times add up. In the first measure, a beat counts
// from the start time on. In the last measure, it counts while it starts before the end beat is
// over. For example, an end at 480 ticks with length 240 takes a beat at 600 but not one at 720.
std::pair<int, int> Selection::AccordsDansMesure(const cPartition& score, int m, int t) const {
  const std::pair<int, int> aucun{0, -1};
  if (!ContientPiste(t)) return aucun;
  const PositionTemps d = Debut(), f = Fin();
  if (m < d.Mesure || m > f.Mesure) return aucun;
  const cMesurePiste* mp = score.MesurePiste(m, t);
  if (!mp || mp->NbAccords() == 0) return aucun;
  int premier = 0, dernier = -1;
  double temps = 0;
  for (int b = 1; b <= mp->NbAccords(); ++b) {
    const bool apresDebut = m > d.Mesure || temps >= d.Temps - kEpsilon;
    const bool avantFin = m < f.Mesure || temps <= f.Temps + kEpsilon || temps < f.Temps + f.Longueur - kEpsilon;
    if (apresDebut && avantFin) {
      if (premier == 0) premier = b;
      dernier = b;
    }
    temps += mp->Accord(b)->DureeTicks;
  }
  return premier == 0 ? aucun : std::pair{premier, dernier};
}

// The (0, -1) of an unselected measure holds no beat number.
bool Selection::Contient(const cPartition& score, int m, int t, int b) const {
  const auto [premier, dernier] = AccordsDansMesure(score, m, t);
  return b >= premier && b <= dernier;
}

bool Selection::MesureEntiere(const cPartition& score, int m, int t) const {
  const cMesurePiste* mp = score.MesurePiste(m, t);
  const auto [premier, dernier] = AccordsDansMesure(score, m, t);
  // True only when the range runs from beat 1 to the track measure's last beat.
  return mp && premier == 1 && dernier == mp->NbAccords();
}

std::pair<int, int> Selection::PremierAccord(const cPartition& score, int t) const {
  for (int m = PremiereMesure(); !Vide() && m <= DerniereMesure(); ++m) {
    const auto [premier, dernier] = AccordsDansMesure(score, m, t);
    // The first measure with a non-empty range gives the answer, with its first selected beat.
    if (premier <= dernier) return {m, premier};
  }
  return {0, 0};
}

int Selection::NbAccords(const cPartition& score) const {
  int n = 0;
  for (int t = pisteDebut_; !Vide() && t <= pisteFin_; ++t)
    for (int m = PremiereMesure(); m <= DerniereMesure(); ++m) {
      const auto [premier, dernier] = AccordsDansMesure(score, m, t);
      // (0, -1) counts as zero beats.
      n += std::max(0, dernier - premier + 1);
    }
  return n;
}

bool Selection::PistesEntieres(const cPartition& score) const {
  if (Vide() || PremiereMesure() != 1 || DerniereMesure() != score.NbMesures()) return false;
  for (int t = pisteDebut_; t <= pisteFin_; ++t)
    if (!MesureEntiere(score, 1, t) || !MesureEntiere(score, score.NbMesures(), t)) return false;
  return true;
}

void Selection::Valider(const cPartition& score) {
  if (Vide()) return;
  // Cleared when its first track is gone or both ends lie past the last measure.
  if (pisteDebut_ > score.NbPistes() || (ancre_.Mesure > score.NbMesures() && bout_.Mesure > score.NbMesures())) {
    Effacer();
    return;
  }
  pisteFin_ = std::min(pisteFin_, score.NbPistes());
  pisteAncre_ = std::clamp(pisteAncre_, pisteDebut_, pisteFin_);
  // An end past the last measure moves to the last beat of the last measure, read on the anchor
  // track.
  for (PositionTemps* p : {&ancre_, &bout_}) {
    if (p->Mesure > score.NbMesures()) {
      p->Mesure = score.NbMesures();
      const cMesurePiste* mp = score.MesurePiste(p->Mesure, pisteAncre_);
      *p = PlaceAccord(score, p->Mesure, pisteAncre_, mp ? mp->NbAccords() : 1);
    }
  }
  // Cleared when the shrinking left no beat inside it.
  if (NbAccords(score) == 0) Effacer();
}

}  // namespace fw
