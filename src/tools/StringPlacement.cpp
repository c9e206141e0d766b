// String placement. Each beat is placed on its own, in order: every way of
// putting its normal notes on distinct free strings is tried, the ones that
// keep the most notes playable are scored (look-ahead for the first beat,
// stretch of the hand, height on the neck, frets the instrument lacks,
// distance to the previous beats) and the cheapest, first found on a tie,
// is written back.
#include "tools/StringPlacement.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace fw {
namespace {

constexpr int kFretMax = 30;
constexpr int kPitchModulo = 256;  // frets are bytes: a transposition may wrap them
constexpr std::array<double, 3> kContinuityWeights{7.0, 3.0, 0.0};

// What one beat asks of the placement. Built just before the beat is placed:
// placing an earlier beat may have moved notes of this one along a tie.
struct WorkTable {
  bool rest = false;
  int k = 0;                                 // notes to place, in string order
  std::array<int, MAX_CORDES> pitch{};       // note j's pitch
  std::array<int, MAX_CORDES> start{};       // note j's string before placement
  std::array<bool, MAX_CORDES + 1> fixed{};  // by string: tied or dead note stays
};

struct PreviousFret {
  double weight;
  int fret;
};

// One note that changed string, and the fret it got there.
struct Move {
  int from;
  int to;
  int fret;
};

class Placer {
 public:
  explicit Placer(cPiste& piste) : piste_(piste) {
    strings_ = std::clamp(piste.NbCordes, 0, MAX_CORDES);
    for (int m = 1;; ++m) {
      cMesurePiste* mp = piste.MesurePiste(m);
      if (!mp) break;
      firstBeat_.push_back(static_cast<int>(beats_.size()));
      for (cAccord& a : mp->Accords()) beats_.push_back(&a);
    }
    firstBeat_.push_back(static_cast<int>(beats_.size()));
  }

  void Run(int a, int b, const PlacementProgress& progress) {
    bool lookahead = a == 1;
    for (int m = a; m <= b; ++m) {
      for (int i = firstBeat_[m - 1]; i < firstBeat_[m]; ++i) {
        if (PlaceBeat(i, lookahead)) lookahead = false;
      }
      if (progress) progress(m - a + 1, b - a + 1);
    }
  }

 private:
  int StringsOf(const cAccord& a) const { return std::min(strings_, a.NbNotes()); }
  int Tuning(int s) const { return piste_.Accordage[s - 1]; }
  bool BanjoFifth(int s) const { return piste_.Banjo5Cordes && s == 5; }

  int Pitch(int fret, int s) const {
    int p = fret + Tuning(s);
    if (BanjoFifth(s) && fret > 0) p -= 5;
    p %= kPitchModulo;
    return p < 0 ? p + kPitchModulo : p;
  }
  // Whether string s can play pitch p. The short fifth string of a banjo is
  // judged on its plain distance to the open string.
  bool Playable(int p, int s) const {
    int f = p - Tuning(s);
    return f >= 0 && f <= kFretMax;
  }
  int Fret(int p, int s) const {
    int f = p - Tuning(s);
    if (BanjoFifth(s) && f > 0) f += 5;
    return f;
  }

  WorkTable Build(const cAccord& a) const {
    WorkTable w;
    if (a.Statut == ACCORD_SILENCE) {
      w.rest = true;
      w.k = 1;
      w.pitch[0] = -1;
      return w;
    }
    if (a.Statut != ACCORD_NORMAL) return w;
    for (int s = 1; s <= StringsOf(a); ++s) {
      const cNote& n = *a.Note(s);
      if (n.TypeNote == NOTE_LIEE || n.TypeNote == NOTE_MORTE) {
        w.fixed[s] = true;
      } else if (n.TypeNote == NOTE_NORMALE) {
        w.pitch[w.k] = Pitch(n.Case, s);
        w.start[w.k] = s;
        ++w.k;
      }
    }
    return w;
  }

  // Returns true when notes were placed on the beat.
  bool PlaceBeat(int i, bool lookahead) {
    cAccord& a = *beats_[i];
    const WorkTable w = Build(a);
    if (w.rest) {
      a.Statut = ACCORD_SILENCE;
      return false;
    }
    if (w.k == 0) return false;
    const int n = StringsOf(a);

    k_ = w.k;
    free_ = 0;
    for (int s = 1; s <= n; ++s) {
      if (!w.fixed[s]) free_ |= 1u << s;
    }
    for (int j = 0; j < k_; ++j) {
      for (int s = 1; s <= n; ++s) {
        playable_[j][s] = Playable(w.pitch[j], s);
        fret_[j][s] = Fret(w.pitch[j], s);
      }
    }

    // The most notes any assignment to free strings keeps. Counting over the
    // free strings only: a count reached only through a tied string would
    // find no assignment and empty the beat, tied note included.
    best_ = 0;
    CountPlayable(0, 0, 0);
    if (best_ == 0) {
      bool kept = false;
      for (int s = 1; s <= n; ++s) {
        if (w.fixed[s]) {
          kept = true;
        } else {
          a.ReinitialiserNote(s);
        }
      }
      if (!kept) a.Statut = ACCORD_SILENCE;
      return false;
    }
    target_ = best_;

    PrepareCost(i, lookahead, n);
    found_ = false;
    Enumerate(0, 0, 0);
    Apply(i, w, n);
    return true;
  }

  void CountPlayable(int j, unsigned used, int count) {
    if (best_ == k_) return;
    if (j == k_) {
      best_ = std::max(best_, count);
      return;
    }
    if (count + (k_ - j) <= best_) return;
    for (int s = 1; s <= MAX_CORDES; ++s) {
      if (!(free_ & (1u << s)) || (used & (1u << s))) continue;
      CountPlayable(j + 1, used | (1u << s), count + (playable_[j][s] ? 1 : 0));
    }
  }

  // Note 1's string in the outermost loop, strings from 1 upwards: on equal
  // cost the first assignment met wins.
  void Enumerate(int j, unsigned used, int count) {
    if (j == k_) {
      if (count != target_) return;
      double c = Cost();
      if (!found_ || c < bestCost_) {
        found_ = true;
        bestCost_ = c;
        best_assign_ = assign_;
      }
      return;
    }
    if (count + (k_ - j) < target_) return;
    for (int s = 1; s <= MAX_CORDES; ++s) {
      if (!(free_ & (1u << s)) || (used & (1u << s))) continue;
      assign_[j] = s;
      Enumerate(j + 1, used | (1u << s), count + (playable_[j][s] ? 1 : 0));
    }
  }

  void PrepareCost(int i, bool lookahead, int n) {
    (void)n;
    hasAhead_ = false;
    if (lookahead) {
      for (size_t x = static_cast<size_t>(i) + 1; x < beats_.size(); ++x) {
        const cAccord& next = *beats_[x];
        if (next.Statut != ACCORD_NORMAL) continue;
        int h = -1;
        for (int s = 1; s <= StringsOf(next); ++s) {
          const cNote& note = *next.Note(s);
          if (note.TypeNote != NOTE_NORMALE) continue;
          int p = Pitch(note.Case, s);
          int lowest = INT_MAX;
          for (int t = 1; t <= strings_; ++t) {
            if (Playable(p, t)) lowest = std::min(lowest, Fret(p, t));
          }
          if (lowest != INT_MAX) h = std::max(h, lowest);
        }
        hasAhead_ = h >= 0;
        ahead_ = h;
        break;
      }
    }
    previous_.clear();
    size_t t = 0;
    for (int x = i - 1; x >= 0 && t < kContinuityWeights.size(); --x) {
      const cAccord& prev = *beats_[x];
      if (prev.Statut != ACCORD_NORMAL) continue;
      for (int s = 1; s <= StringsOf(prev); ++s) {
        const cNote& note = *prev.Note(s);
        if (note.TypeNote == NOTE_NORMALE) previous_.push_back({kContinuityWeights[t], note.Case});
      }
      ++t;
    }
  }

  double Cost() const {
    std::array<int, MAX_CORDES> frets{};
    int m = 0;
    for (int j = 0; j < k_; ++j) {
      int s = assign_[j];
      if (playable_[j][s]) frets[m++] = fret_[j][s];
    }
    double cost = 0;
    if (hasAhead_ && m > 0) {
      double sum = 0;
      for (int x = 0; x < m; ++x) sum += std::abs(frets[x] - ahead_);
      cost = 4.0 * (sum / m);
    }
    int mn = INT_MAX;
    int mx = 0;
    for (int x = 0; x < m; ++x) {
      if (frets[x] > 0) mn = std::min(mn, frets[x]);
      if (frets[x] <= kFretMax) mx = std::max(mx, frets[x]);
    }
    if (mn > mx) mn = mx = 0;
    if (mn < mx) {
      double d = mx - mn;
      cost += std::pow(d, d / 2.0);
    }
    cost += 0.35 * (mn + mx) / 2.0;
    for (int x = 0; x < m; ++x) {
      int f = frets[x];
      if (f > 0 && f <= kFretMax && f > piste_.NbFrets) cost += 1000.0 * (f - piste_.NbFrets);
    }
    double sum = 0;
    int count = 0;
    for (int x = 0; x < m; ++x) {
      int f = frets[x];
      for (const PreviousFret& g : previous_) {
        if (f > 0 && g.fret > 0) {
          sum += g.weight * std::abs(f - g.fret);
          count += 2;
        } else if (f == 0) {
          sum += 0.7 * g.fret;
          count += 1;
        } else {
          sum += 0.7 * f;
          count += 1;
        }
      }
    }
    if (count > 0) cost += sum / count;
    return cost;
  }

  void Apply(int i, const WorkTable& w, int n) {
    cAccord& a = *beats_[i];
    const cAccord copie = a;
    for (int s = 1; s <= n; ++s) {
      if (!w.fixed[s]) a.ReinitialiserNote(s);
    }
    std::vector<Move> moves;
    for (int j = 0; j < k_; ++j) {
      int s = best_assign_[j];
      if (!playable_[j][s]) continue;  // nowhere to play it: the note is lost
      cNote& dst = *a.Note(s);
      uint8_t corde = dst.Corde;
      dst = *copie.Note(w.start[j]);
      dst.Corde = corde;
      dst.Case = static_cast<uint8_t>(fret_[j][s]);
      a.Statut = ACCORD_NORMAL;
      if (s != w.start[j]) moves.push_back({w.start[j], s, fret_[j][s]});
    }
    FollowTies(i, std::move(moves));
  }

  // Carries the ties of moved notes to their new strings in the following
  // beats, for as long as each chain of ties lasts.
  void FollowTies(int i, std::vector<Move> moves) {
    for (size_t x = static_cast<size_t>(i) + 1; x < beats_.size() && !moves.empty(); ++x) {
      cAccord& a = *beats_[x];
      if (a.Statut != ACCORD_NORMAL) break;
      const int n = StringsOf(a);
      std::erase_if(moves, [&](const Move& m) {
        return m.from > n || m.to > n || a.Note(m.from)->TypeNote != NOTE_LIEE;
      });
      if (moves.empty()) break;
      Permute(a, n, moves);
    }
  }

  // Each continuing tie goes to its note's new string; the slot it lands on
  // goes back along the moves to a string that was vacated, keeping its
  // pitch when it holds a normal note. With two notes exchanging strings the
  // ties exchange too, which pairwise swaps would undo.
  void Permute(cAccord& a, int n, const std::vector<Move>& moves) {
    std::array<cNote, MAX_CORDES + 1> old{};
    std::array<cNote, MAX_CORDES + 1> now{};
    std::array<int, MAX_CORDES + 1> toOf{};    // move arriving at a string, by string
    std::array<bool, MAX_CORDES + 1> from{};   // string left by a tie
    toOf.fill(-1);
    for (int s = 1; s <= n; ++s) old[s] = *a.Note(s);
    for (size_t m = 0; m < moves.size(); ++m) {
      toOf[moves[m].to] = static_cast<int>(m);
      from[moves[m].from] = true;
    }
    std::array<bool, MAX_CORDES + 1> filled{};
    for (const Move& m : moves) {
      now[m.to] = old[m.from];
      // A tie shows the fret of the note it continues.
      now[m.to].Case = static_cast<uint8_t>(m.fret);
      filled[m.to] = true;
    }
    for (int x = 1; x <= n; ++x) {
      if (from[x]) continue;
      int dest = x;
      while (toOf[dest] >= 0) dest = moves[toOf[dest]].from;
      now[dest] = old[x];
      if (dest != x && now[dest].TypeNote == NOTE_NORMALE) {
        now[dest].Case = static_cast<uint8_t>(now[dest].Case + Tuning(x) - Tuning(dest));
      }
      filled[dest] = true;
    }
    for (int s = 1; s <= n; ++s) {
      if (!filled[s]) continue;  // cannot happen: moves are one-to-one
      cNote& slot = *a.Note(s);
      uint8_t corde = slot.Corde;
      slot = now[s];
      slot.Corde = corde;
    }
  }

  cPiste& piste_;
  int strings_ = 0;
  std::vector<cAccord*> beats_;
  std::vector<int> firstBeat_;  // index in beats_ of each measure's first beat, then the end

  // State of the beat being placed.
  int k_ = 0;
  unsigned free_ = 0;  // bit s: string s may receive a note
  std::array<std::array<bool, MAX_CORDES + 1>, MAX_CORDES> playable_{};
  std::array<std::array<int, MAX_CORDES + 1>, MAX_CORDES> fret_{};
  int best_ = 0;
  int target_ = 0;
  std::array<int, MAX_CORDES> assign_{};
  std::array<int, MAX_CORDES> best_assign_{};
  bool found_ = false;
  double bestCost_ = 0;
  bool hasAhead_ = false;
  int ahead_ = 0;
  std::vector<PreviousFret> previous_;
};

}  // namespace

void PlaceStrings(cPartition& score, int t, int a, int b, const PlacementProgress& progress) {
  cPiste* piste = score.Piste(t);
  if (!piste || piste->Batterie) return;
  a = std::max(a, 1);
  b = std::min(b, score.NbMesures());
  if (a > b) return;
  Placer placer(*piste);
  placer.Run(a, b, progress);
}

}  // namespace fw
