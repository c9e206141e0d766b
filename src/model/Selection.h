// Selection: a range of beats the user marked, on one track or on the same
// range of several neighbouring tracks.
//
// It runs from a first beat to a last one, both included, over the tracks
// PisteDebut..PisteFin. Each end is a measure and a time within it (the start
// of the beat the user marked), so the same range means the same column of
// music on every track: in the first measure it takes the beats that start at
// or after the first end's time, in the last measure those that start before
// the last end's beat is over, and every beat of the measures between. The
// anchor is where the user began selecting; the other end follows the cursor.
#pragma once

#include <string>
#include <utility>

#include "model/Score.h"

namespace fw {

struct PositionTemps {
  int Mesure = 0;
  double Temps = 0;     // start of the beat, in ticks from the start of the measure
  double Longueur = 0;  // the beat's length
  auto operator<=>(const PositionTemps&) const = default;
};

class Selection {
 public:
  bool Vide() const { return pisteDebut_ == 0; }
  void Effacer() { *this = Selection(); }

  // Starts a selection at (t, m, b) that covers just that beat.
  void Commencer(const cPartition& score, int t, int m, int b);
  // Moves the free end to (t, m, b); the anchor stays.
  void Etendre(const cPartition& score, int t, int m, int b);
  // Sets both ends at once: tracks t1..t2, from beat (m1, b1) to beat
  // (m2, b2) of track t1.
  void Definir(const cPartition& score, int t1, int t2, int m1, int b1, int m2, int b2);

  int PisteDebut() const { return pisteDebut_; }
  int PisteFin() const { return pisteFin_; }
  PositionTemps Debut() const { return std::min(ancre_, bout_); }
  PositionTemps Fin() const { return std::max(ancre_, bout_); }
  int PremiereMesure() const { return Debut().Mesure; }
  int DerniereMesure() const { return Fin().Mesure; }
  int PisteAncre() const { return pisteAncre_; }
  int NbPistes() const { return Vide() ? 0 : pisteFin_ - pisteDebut_ + 1; }
  bool ContientPiste(int t) const { return !Vide() && t >= pisteDebut_ && t <= pisteFin_; }

  // The selected beats of measure m of track t as (first, last), or (0, -1)
  // when none is selected there.
  std::pair<int, int> AccordsDansMesure(const cPartition& score, int m, int t) const;
  bool Contient(const cPartition& score, int m, int t, int b) const;
  // The first selected beat of track t as (measure, beat); (0, 0) when none.
  std::pair<int, int> PremierAccord(const cPartition& score, int t) const;
  // Every beat of track measure (m, t) is selected.
  bool MesureEntiere(const cPartition& score, int m, int t) const;
  // Number of selected beats over every track.
  int NbAccords(const cPartition& score) const;

  // Every beat of every measure of the tracks.
  bool PistesEntieres(const cPartition& score) const;

  // Puts the selection back inside the score after a change (fewer tracks,
  // measures or beats); it is cleared when nothing of it remains.
  void Valider(const cPartition& score);

  bool operator==(const Selection&) const = default;

 private:
  int pisteDebut_ = 0, pisteFin_ = 0, pisteAncre_ = 0;
  PositionTemps ancre_, bout_;
};

// Start time of beat b of track measure (m, t) within its measure, in ticks.
double DebutAccord(const cPartition& score, int m, int t, int b);
// Where beat b of track measure (m, t) lies in time.
PositionTemps PlaceAccord(const cPartition& score, int m, int t, int b);

}  // namespace fw
