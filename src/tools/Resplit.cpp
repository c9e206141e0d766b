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

void SetWritten(cAccord& a, double ticks) {
  a.DefinirDureeDepuisTicks(ticks);
  a.CalculerDureeTicks();
}

class Pourer {
 public:
  // At most maxBeats beats go in a measure. With keepAtLimit, what follows
  // the score's last possible measure stays in it rather than being lost;
  // otherwise it is left out and counted.
  Pourer(const cPartition& score, int cordes, int maxBeats, bool keepAtLimit, int first = 1, int lengthsFrom = 0)
      : score_(score), cordes_(cordes), limite_(static_cast<size_t>(std::max(maxBeats, 1))),
        garder_(keepAtLimit), m_(first), lengthsFrom_(lengthsFrom) {}

  std::vector<std::vector<cAccord>> Pour(std::deque<cAccord> queue) {
    while (!queue.empty()) {
      cAccord b = std::move(queue.front());
      queue.pop_front();
      double l = b.DureeTicks;
      const double longueur = Length(m_);
      // No measure can follow (score full, or a measure with no length).
      if (garder_ && (m_ >= MAX_MESURES || longueur <= kEpsilon)) {
        Emit(Written(b, l));
        continue;
      }
      if (m_ > MAX_MESURES || longueur <= kEpsilon) {
        if (b.Statut == ACCORD_NORMAL) ++laisses_;
        continue;
      }
      const double reste = longueur - sum_;
      if (l > kMaxBeat + kEpsilon && reste > kMaxBeat + kEpsilon) {
        queue.push_front(Rest(l - kMaxBeat));
        l = kMaxBeat;
        b.DureeTicks = l;
      }
      const double place = std::min(l, reste);
      std::vector<cAccord> pieces = Written(b, place);
      // The beat and the rests that complete its length must all fit in
      // the measure's beat table; if not, the measure closes short.
      if (!cur_.empty() && cur_.size() + pieces.size() > limite_) {
        Close();
        queue.push_front(std::move(b));
        continue;
      }
      Emit(std::move(pieces));
      if (std::abs(l - reste) <= kEpsilon) {
        Close();
      } else if (l < reste) {
        sum_ += l;
      } else {
        Close();
        queue.push_front(Rest(l - reste));
      }
    }
    if (!cur_.empty()) Close();
    return std::move(out_);
  }

  int Laisses() const { return laisses_; }

 private:
  // Measures past the end will be appended with the last measure's time
  // signature.
  // With lengthsFrom, measures after it are new ones that copy its header.
  double Length(int m) const {
    int n = std::min(m, score_.NbMesures());
    if (lengthsFrom_ > 0) n = std::min(n, lengthsFrom_);
    return n >= 1 ? score_.Mesure(n)->DureeMesure : 0.0;
  }

  cAccord Rest(double ticks) const {
    cAccord r;
    r.Statut = ACCORD_SILENCE;
    for (int s = 1; s <= cordes_; ++s) r.InsererNote(s);
    r.DureeTicks = ticks;
    return r;
  }

  // A beat of the given length written with the duration nearest below it,
  // then what that leaves over as rests.
  std::vector<cAccord> Written(cAccord b, double ticks) const {
    std::vector<cAccord> pieces;
    SetWritten(b, ticks);
    double reste = ticks - b.DureeTicks;
    pieces.push_back(std::move(b));
    while (reste > kEpsilon) {
      cAccord r = Rest(reste);
      SetWritten(r, reste);
      // A sliver no written duration fits: left out rather than overfill.
      if (r.DureeTicks > reste + kEpsilon) break;
      reste -= r.DureeTicks;
      pieces.push_back(std::move(r));
    }
    return pieces;
  }

  // Appends the pieces of a beat; in a measure already full, the rests
  // after the beat are left out (the measure then closes short).
  void Emit(std::vector<cAccord> pieces) {
    for (cAccord& a : pieces) {
      if (!garder_ && cur_.size() >= limite_) break;
      cur_.push_back(std::move(a));
    }
  }

  void Close() {
    out_.push_back(std::move(cur_));
    cur_.clear();
    sum_ = 0;
    ++m_;
  }

  const cPartition& score_;
  int cordes_;
  size_t limite_;
  bool garder_;
  int m_ = 1;
  int lengthsFrom_ = 0;
  int laisses_ = 0;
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

namespace {

int Resplit(cPartition& score, int t, int maxBeats, bool keepAtLimit) {
  cPiste* piste = score.Piste(t);
  if (!piste || score.NbMesures() == 0) return 0;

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

  Pourer pourer(score, piste->NbCordes, maxBeats, keepAtLimit);
  std::vector<std::vector<cAccord>> mesures = pourer.Pour(std::move(beats));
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
  if (m >= 1) {
    cMesurePiste& dernier = *piste->MesurePiste(m);
    CompleteOrReduceMeasure(dernier);
    // The rests that complete a measure closed short by its beat table stay
    // within the same limit.
    if (!keepAtLimit) {
      while (dernier.NbAccords() > maxBeats && dernier.DernierAccord()->Statut == ACCORD_SILENCE)
        dernier.SupprimerAccord(dernier.NbAccords());
      dernier.CalculerRemplissage();
    }
  }

  score.NumMesureEC = 1;
  score.NumAccordEC = 1;
  return pourer.Laisses();
}

}  // namespace

void ResplitTrack(cPartition& score, int t) { Resplit(score, t, MAX_ACCORDS, true); }

std::vector<std::vector<cAccord>> PourBeats(const cPartition& score, int cordes, int first, int last,
                                           std::vector<cAccord> beats) {
  std::deque<cAccord> queue;
  for (cAccord& a : beats)
    if (a.Statut != ACCORD_VIDE) queue.push_back(std::move(a));
  Pourer pourer(score, cordes, MAX_ACCORDS, true, first, last);
  std::vector<std::vector<cAccord>> mesures = pourer.Pour(std::move(queue));
  TieCutNotes(mesures);
  WriteNoteDurations(mesures);
  return mesures;
}

int ResplitTrack(cPartition& score, int t, int maxBeats) { return Resplit(score, t, maxBeats, false); }

}  // namespace fw
