// cMesurePiste: one track's content of one measure, a list of beats.
#pragma once

#include <cstdint>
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

  int NbAccords() const { return static_cast<int>(accords_.size()); }
  // Beat b (1-based) or nullptr. Pointers stay valid until the list changes.
  cAccord* Accord(int b) { return b >= 1 && b <= NbAccords() ? &accords_[b - 1] : nullptr; }
  const cAccord* Accord(int b) const { return b >= 1 && b <= NbAccords() ? &accords_[b - 1] : nullptr; }
  cAccord* PremierAccord() { return Accord(1); }
  cAccord* DernierAccord() { return Accord(NbAccords()); }
  const cAccord* DernierAccord() const { return Accord(NbAccords()); }
  std::vector<cAccord>& Accords() { return accords_; }
  const std::vector<cAccord>& Accords() const { return accords_; }

  // Inserts an empty beat (no note slots) before beat b, 1..NbAccords+1, or
  // after beat b, 0..NbAccords (0 makes it the head). Returns nullptr when the
  // measure already holds MAX_ACCORDS beats.
  cAccord* InsererAccordAvant(int b);
  cAccord* InsererAccordApres(int b);
  void SupprimerAccord(int b);
  void Vider() { accords_.clear(); }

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
  // Beats, Total and Complete of s; the links of this measure are kept.
  void CopierDepuis(const cMesurePiste& s);

  cMesurePiste* PrecedenteDansPiste() const;
  cMesurePiste* SuivanteDansPiste() const;
  cMesurePiste* PrecedenteDansMesure() const;
  cMesurePiste* SuivanteDansMesure() const;

 private:
  std::vector<cAccord> accords_;
};

}  // namespace fw
