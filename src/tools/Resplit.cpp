#include "tools/Resplit.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "tools/BarTools.h"

namespace fw {
namespace {

constexpr double kMaxBeat = 2880;  // a dotted whole, the longest written duration
// Tuplet lengths do not add up exactly in floating point (seven 4/7
// quarters): lengths this close are the same length.
constexpr double kEpsilon = 1e-6;
// Room kept in a measure's beat table for a beat and the rests that may
// follow it once its length is written.
constexpr int kRoom = 8;

void SetWritten(cAccord& a, double ticks) {
  a.DefinirDureeDepuisTicks(ticks);
  a.CalculerDureeTicks();
}

class Pourer {
 public:
  Pourer(cPartition& score, int cordes) : score_(score), cordes_(cordes) {}

  std::vector<std::vector<cAccord>> Pour(std::deque<cAccord> queue) {
    while (!queue.empty()) {
      cAccord b = std::move(queue.front());
      queue.pop_front();
      double l = b.DureeTicks;
      const double longueur = Length(m_);
      // No measure can follow (score full, or a measure with no length):
      // the rest of the track stays here rather than being lost.
      if (m_ >= MAX_MESURES || longueur <= kEpsilon) {
        Emit(std::move(b), l);
        continue;
      }
      if (static_cast<int>(cur_.size()) + kRoom > MAX_ACCORDS) {
        Close();
        queue.push_front(std::move(b));
        continue;
      }
      const double reste = longueur - sum_;
      if (l > kMaxBeat + kEpsilon && reste > kMaxBeat + kEpsilon) {
        queue.push_front(Rest(l - kMaxBeat));
        l = kMaxBeat;
      }
      if (std::abs(l - reste) <= kEpsilon) {
        Emit(std::move(b), l);
        Close();
      } else if (l < reste) {
        Emit(std::move(b), l);
        sum_ += l;
      } else {
        Emit(std::move(b), reste);
        Close();
        queue.push_front(Rest(l - reste));
      }
    }
    if (!cur_.empty()) Close();
    return std::move(out_);
  }

 private:
  // Measures past the end will be appended with the last measure's time
  // signature.
  double Length(int m) const {
    int n = std::min(m, score_.NbMesures());
    return n >= 1 ? score_.Mesure(n)->DureeMesure : 0.0;
  }

  cAccord Rest(double ticks) const {
    cAccord r;
    r.Statut = ACCORD_SILENCE;
    for (int s = 1; s <= cordes_; ++s) r.InsererNote(s);
    r.DureeTicks = ticks;
    return r;
  }

  // Appends a beat of the given length written with the duration nearest
  // below it; what that leaves over follows as rests.
  void Emit(cAccord b, double ticks) {
    SetWritten(b, ticks);
    double reste = ticks - b.DureeTicks;
    cur_.push_back(std::move(b));
    while (reste > kEpsilon) {
      cAccord r = Rest(reste);
      SetWritten(r, reste);
      // A sliver no written duration fits: left out rather than overfill.
      if (r.DureeTicks > reste + kEpsilon) break;
      reste -= r.DureeTicks;
      cur_.push_back(std::move(r));
    }
  }

  void Close() {
    out_.push_back(std::move(cur_));
    cur_.clear();
    sum_ = 0;
    ++m_;
  }

  cPartition& score_;
  int cordes_;
  int m_ = 1;
  double sum_ = 0;
  std::vector<cAccord> cur_;
  std::vector<std::vector<cAccord>> out_;
};

bool SlotSounds(const cNote& n) { return n.TypeNote == NOTE_NORMALE || n.TypeNote == NOTE_LIEE; }

// A rest after a beat whose notes outlast it carries them on as ties.
void TieCutNotes(std::vector<std::vector<cAccord>>& mesures) {
  cAccord* prev = nullptr;
  for (auto& mesure : mesures) {
    for (cAccord& a : mesure) {
      if (prev && a.Statut == ACCORD_SILENCE && prev->Statut == ACCORD_NORMAL) {
        const int n = std::min(prev->NbNotes(), a.NbNotes());
        for (int s = 1; s <= n; ++s) {
          cNote& origine = *prev->Note(s);
          if (origine.TypeNote == NOTE_VIDE || origine.DureeTicks <= prev->DureeTicks + kEpsilon) continue;
          if (!SlotSounds(origine)) {
            // A dead note does not ring on: it is cut without a tie.
            origine.DureeTicks = prev->DureeTicks;
            continue;
          }
          a.ReinitialiserNote(s);
          cNote& lie = *a.Note(s);
          lie.TypeNote = NOTE_LIEE;
          lie.Case = origine.Case;
          lie.DureeTicks = origine.DureeTicks - prev->DureeTicks;
          origine.DureeTicks = prev->DureeTicks;
          a.Statut = ACCORD_NORMAL;
        }
      }
      prev = &a;
    }
  }
}

void WriteNoteDurations(std::vector<std::vector<cAccord>>& mesures) {
  for (auto& mesure : mesures) {
    for (cAccord& a : mesure) {
      for (int s = 1; s <= a.NbNotes(); ++s) {
        cNote& n = *a.Note(s);
        if (n.TypeNote != NOTE_VIDE) {
          if (n.DureeTicks > kMaxBeat) n.DureeTicks = kMaxBeat;
          if (std::abs(n.DureeTicks - a.DureeTicks) > kEpsilon) {
            n.DefinirDureeDepuisTicks(n.DureeTicks);
            n.CalculerDureeTicks();
            n.DureeIndep = true;
            continue;
          }
        }
        n.DureeIndep = false;
        n.Duree = a.Duree;
        n.Pointe = a.Pointe;
        n.NTolet = static_cast<uint8_t>(a.NTolet);
        n.DureeTicks = a.DureeTicks;
      }
    }
  }
}

}  // namespace

void ResplitTrack(cPartition& score, int t) {
  cPiste* piste = score.Piste(t);
  if (!piste || score.NbMesures() == 0) return;

  std::deque<cAccord> beats;
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *piste->MesurePiste(m);
    const cAccord* premier = mp.Accord(1);
    if (!premier || premier->Statut == ACCORD_VIDE) continue;
    // Empty beats are placeholders with no content; poured, they would take
    // time in the middle of the music.
    for (const cAccord& a : mp.Accords()) {
      if (a.Statut != ACCORD_VIDE) beats.push_back(a);
    }
  }
  for (int m = 1; m <= score.NbMesures(); ++m) piste->MesurePiste(m)->Reinitialiser();

  std::vector<std::vector<cAccord>> mesures = Pourer(score, piste->NbCordes).Pour(std::move(beats));
  TieCutNotes(mesures);
  WriteNoteDurations(mesures);

  while (score.NbMesures() < static_cast<int>(mesures.size())) {
    int m = score.NbMesures();
    if (!score.InsererMesureApres(m)) break;
    score.ReinitialiserMesure(m + 1);
  }
  for (size_t i = 0; i < mesures.size() && static_cast<int>(i) < score.NbMesures(); ++i) {
    if (mesures[i].empty()) continue;
    cMesurePiste& mp = *piste->MesurePiste(static_cast<int>(i) + 1);
    mp.Accords() = std::move(mesures[i]);
    mp.Renumeroter();
    mp.CalculerRemplissage();
  }

  int m = score.NbMesures();
  for (; m >= 1; --m) {
    cMesurePiste& mp = *piste->MesurePiste(m);
    if (mp.Accord(1) && mp.Accord(1)->Statut != ACCORD_VIDE) break;
    CompleteOrReduceMeasure(mp);
  }
  if (m >= 1) CompleteOrReduceMeasure(*piste->MesurePiste(m));

  score.NumMesureEC = 1;
  score.NumAccordEC = 1;
}

}  // namespace fw
