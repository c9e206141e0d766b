// String placement. Each beat is placed on its own, in order: every way of
// putting its normal notes on distinct free strings is tried, the ones that
// keep the most notes playable are scored (look-ahead for the first beat,
// stretch of the hand, height on the neck, frets the instrument lacks,
// distance to the previous beats) and the cheapest, first found on a tie,
// is written back. Ties of a moved note follow it into the next beats; when
// the beat's notes are tied onward, assignments that would leave notes of
// those beats without a string rank last.
#include "tools/StringPlacement.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/Frets.h"

namespace fw {
namespace {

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
    return f >= 0 && f <= MAX_FRET;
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
    target_ = MostPlayable(w.pitch, k_, free_);
    if (target_ == 0) {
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

    PrepareCost(i, lookahead);
    current_ = i;
    for (int j = 0; j < k_; ++j) start_[j] = w.start[j];
    chained_ = Chained(i);
    found_ = false;
    Enumerate(0, 0, 0);
    Apply(i, w, n);
    return true;
  }

  // Note 1's string in the outermost loop, strings from 1 upwards: on equal
  // cost the first assignment met wins. When notes of this beat are tied
  // into the next beats, an assignment that leaves more notes of those beats
  // playable (their ties follow the notes and take strings there) comes
  // first, whatever its cost: otherwise a note there could be lost.
  void Enumerate(int j, unsigned used, int count) {
    if (j == k_) {
      if (count != target_) return;
      const int gain = chained_ ? FollowGain() : 0;
      const double c = Cost();
      if (!found_ || gain > bestGain_ || (gain == bestGain_ && c < bestCost_)) {
        found_ = true;
        bestGain_ = gain;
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

  std::vector<Move> Moves(const std::array<int, MAX_CORDES>& assign) const {
    std::vector<Move> moves;
    for (int j = 0; j < k_; ++j) {
      int s = assign[j];
      if (playable_[j][s] && s != start_[j]) moves.push_back({start_[j], s, fret_[j][s]});
    }
    return moves;
  }

  // How many more notes of the next beats stay playable once the ties of the
  // candidate assignment have followed their notes (negative: fewer). A note
  // pushed along a tie onto a string that cannot play it is dropped there; a
  // tie pushed to another string counts as lost.
  int FollowGain() const {
    int gain = 0;
    WalkTies(current_, Moves(assign_), [&](const cAccord& a, int n, const std::vector<Move>& moves) {
      std::array<int, MAX_CORDES + 1> place{};
      FinalPlaces(a, n, moves, place);
      std::array<int, MAX_CORDES> before{};
      std::array<int, MAX_CORDES> after{};
      int kBefore = 0;
      int kAfter = 0;
      unsigned freeBefore = 0;
      unsigned freeAfter = (1u << (n + 1)) - 2;  // strings 1..n
      for (const Move& m : moves) freeAfter &= ~(1u << m.to);
      for (int x = 1; x <= n; ++x) {
        const cNote& note = *a.Note(x);
        const bool fixed = note.TypeNote == NOTE_LIEE || note.TypeNote == NOTE_MORTE;
        if (!fixed) freeBefore |= 1u << x;
        if (fixed && place[x] > 0) freeAfter &= ~(1u << place[x]);
        // A tie pushed to another string no longer continues its note.
        if (note.TypeNote == NOTE_LIEE && place[x] > 0 && place[x] != x) --gain;
        if (note.TypeNote != NOTE_NORMALE) continue;
        const int p = Pitch(note.Case, x);
        before[kBefore++] = p;
        if (place[x] > 0) after[kAfter++] = p;
      }
      gain += MostPlayable(after, kAfter, freeAfter) - MostPlayable(before, kBefore, freeBefore);
      return true;
    });
    return gain;
  }

  // Whether some note of the beat is tied into the next beat.
  bool Chained(int i) const {
    if (static_cast<size_t>(i) + 1 >= beats_.size()) return false;
    const cAccord& next = *beats_[i + 1];
    if (next.Statut != ACCORD_NORMAL) return false;
    for (int j = 0; j < k_; ++j) {
      const cNote* n = next.Note(start_[j]);
      if (n && n->TypeNote == NOTE_LIEE) return true;
    }
    return false;
  }

  // The most of these pitches that distinct strings of the mask can play
  // (a matching grown by augmenting paths).
  int MostPlayable(const std::array<int, MAX_CORDES>& pitches, int k, unsigned mask) const {
    std::array<int, MAX_CORDES + 1> owner{};
    owner.fill(-1);
    int count = 0;
    for (int j = 0; j < k; ++j) {
      unsigned seen = 0;
      if (Augment(pitches, j, mask, seen, owner)) ++count;
    }
    return count;
  }

  bool Augment(const std::array<int, MAX_CORDES>& pitches, int j, unsigned mask, unsigned& seen,
               std::array<int, MAX_CORDES + 1>& owner) const {
    for (int s = 1; s <= strings_; ++s) {
      if (!(mask & (1u << s)) || (seen & (1u << s)) || !Playable(pitches[j], s)) continue;
      seen |= 1u << s;
      if (owner[s] < 0 || Augment(pitches, owner[s], mask, seen, owner)) {
        owner[s] = j;
        return true;
      }
    }
    return false;
  }

  void PrepareCost(int i, bool lookahead) {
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
      if (frets[x] <= MAX_FRET) mx = std::max(mx, frets[x]);
    }
    if (mn > mx) mn = mx = 0;
    if (mn < mx) {
      double d = mx - mn;
      cost += std::pow(d, d / 2.0);
    }
    cost += 0.35 * (mn + mx) / 2.0;
    for (int x = 0; x < m; ++x) {
      int f = frets[x];
      if (f > 0 && f <= MAX_FRET && f > piste_.NbFrets) cost += 1000.0 * (f - piste_.NbFrets);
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
    for (int j = 0; j < k_; ++j) {
      int s = best_assign_[j];
      if (!playable_[j][s]) continue;  // nowhere to play it: the note is lost
      cNote& dst = *a.Note(s);
      uint8_t corde = dst.Corde;
      dst = *copie.Note(w.start[j]);
      dst.Corde = corde;
      dst.Case = static_cast<uint8_t>(fret_[j][s]);
      a.Statut = ACCORD_NORMAL;
    }
    WalkTies(i, Moves(best_assign_), [&](cAccord& next, int n2, const std::vector<Move>& moves) {
      Permute(next, n2, moves);
      return true;
    });
  }

  // Calls visit(beat, strings, moves) for each following beat, in order, with
  // the moves whose chain of ties reaches it, while the beats are normal and
  // some chain goes on; stops early when visit returns false.
  template <class Visit>
  void WalkTies(int i, std::vector<Move> moves, Visit visit) const {
    for (size_t x = static_cast<size_t>(i) + 1; x < beats_.size() && !moves.empty(); ++x) {
      cAccord& a = *beats_[x];
      if (a.Statut != ACCORD_NORMAL) break;
      const int n = StringsOf(a);
      std::erase_if(moves, [&](const Move& m) {
        return m.from > n || m.to > n || a.Note(m.from)->TypeNote != NOTE_LIEE;
      });
      if (moves.empty() || !visit(a, n, moves)) break;
    }
  }

  // Where the slot on each string goes when the continuing ties move: a tie
  // goes to its note's new string; the slot it lands on goes back along the
  // moves to a string that was vacated. 0 for a string whose tie moves. With
  // two notes exchanging strings the ties exchange too, which pairwise swaps
  // would undo.
  static void Destinations(int n, const std::vector<Move>& moves, std::array<int, MAX_CORDES + 1>& dest) {
    std::array<int, MAX_CORDES + 1> toOf{};  // move arriving at a string, by string
    toOf.fill(-1);
    dest.fill(0);
    for (size_t m = 0; m < moves.size(); ++m) toOf[moves[m].to] = static_cast<int>(m);
    for (int x = 1; x <= n; ++x) dest[x] = x;
    for (const Move& m : moves) dest[m.from] = 0;
    for (int x = 1; x <= n; ++x) {
      if (dest[x] == 0) continue;
      int d = x;
      while (toOf[d] >= 0) d = moves[toOf[d]].from;
      dest[x] = d;
    }
  }

  // Final string of each slot of a following beat whose continuing ties
  // move (0: the slot's tie moved, or the slot is empty, or its note is
  // lost). A normal note pushed onto the vacated string keeps its pitch; when
  // that string cannot play it, it goes to the lowest-numbered string left
  // empty that can, and is lost only when there is none.
  void FinalPlaces(const cAccord& a, int n, const std::vector<Move>& moves,
                   std::array<int, MAX_CORDES + 1>& place) const {
    Destinations(n, moves, place);
    unsigned taken = 0;
    for (const Move& m : moves) taken |= 1u << m.to;
    for (int x = 1; x <= n; ++x) {
      if (a.Note(x)->TypeNote == NOTE_VIDE) place[x] = 0;
      if (place[x] > 0) taken |= 1u << place[x];
    }
    for (int x = 1; x <= n; ++x) {
      const cNote& note = *a.Note(x);
      if (place[x] == 0 || place[x] == x || note.TypeNote != NOTE_NORMALE) continue;
      const int p = Pitch(note.Case, x);
      if (Playable(p, place[x])) continue;
      taken &= ~(1u << place[x]);
      place[x] = 0;
      for (int y = 1; y <= n; ++y) {
        if (!(taken & (1u << y)) && Playable(p, y)) {
          place[x] = y;
          taken |= 1u << y;
          break;
        }
      }
    }
  }

  void Permute(cAccord& a, int n, const std::vector<Move>& moves) {
    std::array<int, MAX_CORDES + 1> place{};
    FinalPlaces(a, n, moves, place);
    std::array<cNote, MAX_CORDES + 1> old{};
    for (int s = 1; s <= n; ++s) old[s] = *a.Note(s);
    for (int s = 1; s <= n; ++s) a.ReinitialiserNote(s);
    auto put = [&](int s, const cNote& note) {
      cNote& slot = *a.Note(s);
      uint8_t corde = slot.Corde;
      slot = note;
      slot.Corde = corde;
    };
    for (const Move& m : moves) {
      put(m.to, old[m.from]);
      // A tie shows the fret of the note it continues.
      a.Note(m.to)->Case = static_cast<uint8_t>(m.fret);
    }
    for (int x = 1; x <= n; ++x) {
      if (place[x] == 0) continue;
      put(place[x], old[x]);
      if (place[x] != x && old[x].TypeNote == NOTE_NORMALE) {
        a.Note(place[x])->Case = static_cast<uint8_t>(Fret(Pitch(old[x].Case, x), place[x]));
      }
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
  int target_ = 0;  // the most notes an assignment keeps playable
  std::array<int, MAX_CORDES> assign_{};
  std::array<int, MAX_CORDES> best_assign_{};
  std::array<int, MAX_CORDES> start_{};
  int current_ = 0;
  bool chained_ = false;
  bool found_ = false;
  int bestGain_ = 0;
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
