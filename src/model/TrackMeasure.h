// cMesurePiste: one track's content of one measure, a list of beats.
//
// The beat list is shared copy-on-write: copying a track measure, or taking
// an undo snapshot of the score, shares the list, and the first change made
// through a non-const accessor gives this measure a list of its own. So a
// list that a snapshot holds never changes, and untouched measures cost a
// snapshot nothing. Pointers to beats stay valid until the list changes or
// is shared and then changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Beat.h"

namespace fw {

struct cMesure;
class cPiste;

inline constexpr int MAX_ACCORDS = 127;

enum class Remplissage { Complete, Incomplete, Depassee };

class cMesurePiste {
 public:
  double Total = 0;       // sum of the beats' DureeTicks
  bool Complete = false;  // the beats fill the measure exactly
  cMesure* Mesure = nullptr;
  cPiste* Piste = nullptr;
  int32_t Travail1 = 0;   // working values of the version 1 and 2 readers
  uint32_t Travail2 = 0;
  bool PasDeRenumerotation = false;

  using ListeAccords = std::vector<cAccord>;

  int NbAccords() const { return accords_ ? static_cast<int>(accords_->size()) : 0; }
  // Beat b (1-based) or nullptr. Pointers stay valid until the list changes.
  cAccord* Accord(int b) { return b >= 1 && b <= NbAccords() ? &Ecrire()[b - 1] : nullptr; }
  const cAccord* Accord(int b) const { return b >= 1 && b <= NbAccords() ? &(*accords_)[b - 1] : nullptr; }
  cAccord* PremierAccord() { return Accord(1); }
  const cAccord* PremierAccord() const { return Accord(1); }
  cAccord* DernierAccord() { return Accord(NbAccords()); }
  const cAccord* DernierAccord() const { return Accord(NbAccords()); }
  ListeAccords& Accords() { return Ecrire(); }
  const ListeAccords& Accords() const { return accords_ ? *accords_ : kAucunAccord; }

  // Inserts an empty beat (no note slots) before beat b, 1..NbAccords+1, or
  // after beat b, 0..NbAccords (0 makes it the head). Returns nullptr when the
  // measure already holds MAX_ACCORDS beats.
  cAccord* InsererAccordAvant(int b);
  cAccord* InsererAccordApres(int b);
  void SupprimerAccord(int b);
  void Vider();

  // Resets beat b to an empty beat with n slots; its duration continues the
  // previous beat (or the last beat of the track's previous measure).
  void ReinitialiserAccord(int b, int n);
  // One empty beat with the track's string count, fill state recomputed.
  void Reinitialiser();

  void CalculerRemplissage();
  // What the status bar reports for this measure.
  Remplissage EtatRemplissage() const;
  void Renumeroter();
  bool ContientAccordNormal() const;
  // Beats, Total and Complete of s; the links of this measure are kept. The
  // beat list is shared until either measure changes it.
  void CopierDepuis(const cMesurePiste& s);

  // The beat list as it is now, for a snapshot: it never changes while
  // shared. AdopterAccords takes such a list back (undo).
  std::shared_ptr<const ListeAccords> AccordsPartages() const { return accords_; }
  void AdopterAccords(std::shared_ptr<const ListeAccords> liste);

  cMesurePiste* PrecedenteDansPiste() const;
  cMesurePiste* SuivanteDansPiste() const;
  cMesurePiste* PrecedenteDansMesure() const;
  cMesurePiste* SuivanteDansMesure() const;

 private:
  // The list, made this measure's own first when it is shared.
  ListeAccords& Ecrire();
  // Tells the track that this measure no longer matches the history's copy.
  void Modifiee();

  static const ListeAccords kAucunAccord;
  std::shared_ptr<ListeAccords> accords_;  // nullptr: no beat
};

}  // namespace fw
