// String placement over whole phrases. Every beat of the range gets a short
// list of fingerings (each note on a string of its own, as many notes kept as
// any fingering keeps, the cheapest shapes first); then the best sequence of
// fingerings and left-hand positions through the whole range is found by
// dynamic programming, so that a passage is fingered as a unit rather than
// beat by beat:
// - the hand sits at a position (the fret of the index finger) and covers
//   four frets; moving it costs a little, more the further it goes, and less
//   while it is free (after a rest or a beat of open strings only);
// - low positions are preferred, as are small stretches; a chord needs no
//   more than four fingers, a barre counting as one;
// - open strings are natural in the first positions and rarer high on the
//   neck, where the same pitch is usually fretted under the hand;
// - a note struck on a string that still sounds cuts it off, so notes that
//   ring into each other spread over strings; the top voice of consecutive
//   beats prefers to stay on its string;
// - a tie stays on the string of the note it continues, and dead notes stay
//   where they are.
// Ties of a note moved in the last beats of the range follow it into the
// beats after the range.
#include "tools/StringPlacement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "model/Frets.h"

namespace fw {
namespace {

constexpr int kPitchModulo = 256;  // frets are bytes: a transposition may wrap them
constexpr double kEps = 1e-6;
constexpr double kInfini = std::numeric_limits<double>::infinity();

// The cost model, in units of "a little effort". The values are set by the
// passages of the tests (open-position scales, barre sequences, an arpeggio
// after a high passage, a melody on one string, campanella).
constexpr double kHauteur = 0.35;        // per fret of the hand's position, per beat
constexpr double kDeplacement = 0.6;     // any shift of the hand
constexpr double kParCase = 0.45;        // and per fret it moves
constexpr double kMainLibre = 0.5;       // factor on the jump of a shift made while the hand is free
constexpr double kCaseAppuyee = 0.1;     // per fretted note: an open string is easier in first position
constexpr double kCordeAVide = 0.7;      // per open note, per fret of the hand above the third position
constexpr double kPositionOuverte = 3;   // the hand positions where open strings are natural
constexpr double kCoupe = 3;             // a note struck on a string that still sounds
constexpr double kChantCorde = 0.2;      // the top voice changes string
constexpr double kRepete = 0.8;          // a note repeated on another string
constexpr double kBarre = 0.5;           // laying a barre
constexpr double kDoigtsManquants = 40;  // per finger beyond four
constexpr double kHorsManche = 1000;     // per fret beyond the instrument's neck
constexpr double kNotePerdue = 1e6;      // a note no string is left for
constexpr double kLiaisonRompue = 1e9;   // a tie that cannot follow its note: only when nothing else can
constexpr size_t kMaxDoigtes = 24;       // fingerings kept per beat
constexpr int kEcartSuivi = 7;           // the widest shape worth looking at, in frets

// Stretch of a shape spanning d frets from fret mn: nothing to speak of
// within the hand's four frets, then quickly harder, a little easier high on
// the neck where the frets are narrow.
double Ecart(int d, int mn) {
  if (d <= 3) return 0.3 * d;
  const bool haut = mn >= 7;
  if (d == 4) return haut ? 1.5 : 3.0;
  if (d == 5) return haut ? 4.0 : 8.0;
  return 8.0 + 20.0 * (d - 5);
}

// A shift of the hand by d frets: the jump costs less while no finger holds
// a note, the distance the same.
double Deplacement(double d, bool libre) {
  if (d < kEps) return 0;
  return kDeplacement * (libre ? kMainLibre : 1.0) + kParCase * d;
}

// One note or tie of a beat to place.
struct Item {
  int pitch = 0;
  int from = 0;        // its string before placement
  bool tie = false;    // a tie: held, not struck
  int origin = -1;     // for a tie: the item it continues in the previous beat
  bool rings = false;  // outlasts its beat
};

// One fingering of a beat.
struct Doigte {
  std::array<int8_t, MAX_CORDES> corde{};  // by item: its string, 0 when no string plays it
  double cout = 0;   // what does not depend on the neighbours
  int lo = 1;        // the hand positions that reach every fretted note
  int hi = 0;        // (lo > hi: no fretted note)
  int ouvertes = 0;  // open strings struck
  int chant = 0;     // string of the highest struck note
  int chantPitch = -1;
  int nbFrappees = 0;
  std::array<int16_t, MAX_CORDES + 1> hauteur{};  // by string: the pitch struck there, -1 none
  int bassePitch = -1;
  bool basseOuverte = false;
  unsigned frappees = 0;  // strings struck
  unsigned sonnent = 0;   // strings whose note outlasts the beat
};

struct Temps {
  int beat = 0;  // index in beats_
  bool vide = true;  // a rest or nothing to place: the hand is free
  std::vector<Item> items;
  unsigned morts = 0;  // strings that keep their note: dead notes, ties of notes before the range
  int target = 0;
  std::vector<Doigte> doigtes;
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
    const int debut = firstBeat_[a - 1];
    const int fin = firstBeat_[b];
    temps_.clear();
    temps_.reserve(static_cast<size_t>(fin - debut));
    for (int m = a; m <= b; ++m) {
      for (int i = firstBeat_[m - 1]; i < firstBeat_[m]; ++i) temps_.push_back(Build(i, debut));
      if (progress) progress(m - a + 1, b - a + 1);
    }
    if (temps_.empty()) return;
    Solve(debut);
    for (size_t k = 0; k < temps_.size(); ++k) Apply(k);
    FollowTiesPastTheRange(fin);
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

  // The beat's notes and ties, and its fingerings.
  Temps Build(int i, int debut) {
    Temps t;
    t.beat = i;
    cAccord& a = *beats_[i];
    if (a.Statut != ACCORD_NORMAL) return t;
    const int n = StringsOf(a);
    const Temps* prec = i > debut && !temps_.empty() ? &temps_.back() : nullptr;
    for (int s = 1; s <= n; ++s) {
      const cNote& note = *a.Note(s);
      if (note.TypeNote == NOTE_MORTE) {
        t.morts |= 1u << s;
      } else if (note.TypeNote == NOTE_NORMALE || note.TypeNote == NOTE_LIEE) {
        Item it;
        it.pitch = Pitch(note.Case, s);
        it.from = s;
        it.tie = note.TypeNote == NOTE_LIEE;
        it.rings = note.DureeTicks > a.DureeTicks + kEps || (note.EffetsNote && note.EffetsNote->LetRing);
        if (it.tie) {
          // The note it continues sits on the same string of the previous
          // beat; a tie whose note is not in the range stays where it is.
          if (prec)
            for (size_t o = 0; o < prec->items.size(); ++o)
              if (prec->items[o].from == s) {
                it.origin = static_cast<int>(o);
                it.pitch = prec->items[o].pitch;  // a tie sounds, and shows, its note
              }
          if (it.origin < 0) {
            t.morts |= 1u << s;
            continue;
          }
        }
        t.items.push_back(it);
      }
    }
    t.vide = t.items.empty();
    if (!t.vide) Enumerate(t, prec);
    return t;
  }

  // The fingerings of a beat that keep the most notes: every way of putting
  // its items on distinct strings (ties pinned to theirs, dead notes' strings
  // left alone), the cheapest shapes kept.
  void Enumerate(Temps& t, const Temps* prec) {
    const cAccord& a = *beats_[t.beat];
    const int n = StringsOf(a);
    unsigned libres = 0;
    for (int s = 1; s <= n; ++s)
      if (!(t.morts & (1u << s))) libres |= 1u << s;
    std::array<int, MAX_CORDES> pitches{};
    const int k = static_cast<int>(t.items.size());
    for (int j = 0; j < k; ++j) pitches[j] = t.items[j].pitch;
    t.target = MostPlayable(pitches, k, libres);
    std::vector<Doigte>& tous = tous_;
    tous.clear();
    std::array<int8_t, MAX_CORDES> assign{};
    // Depth-first over the items, strings from 1 upwards; an item may also
    // get no string when it cannot reach the target anyway (a lost note).
    // Shapes spanning more frets than a hand can stretch are not followed,
    // unless no other shape keeps the notes.
    int ecartMax = kEcartSuivi;
    auto rec = [&](auto&& self, int j, unsigned used, int count, int mn, int mx) -> void {
      if (count + (k - j) < t.target) return;
      if (j == k) {
        if (count == t.target) tous.push_back(Shape(t, assign));
        return;
      }
      const Item& it = t.items[j];
      for (int s = 1; s <= n; ++s) {
        if (!(libres & (1u << s)) || (used & (1u << s)) || !Playable(it.pitch, s)) continue;
        // Ties go wherever their notes went: never left out for their span.
        const int f = it.tie ? 0 : Fret(it.pitch, s);
        const int mn2 = f > 0 ? std::min(mn, f) : mn;
        const int mx2 = f > 0 ? std::max(mx, f) : mx;
        if (mx2 > 0 && mx2 - mn2 > ecartMax) continue;
        assign[j] = static_cast<int8_t>(s);
        self(self, j + 1, used | (1u << s), count + 1, mn2, mx2);
      }
      assign[j] = 0;
      self(self, j + 1, used, count, mn, mx);
    };
    rec(rec, 0, 0u, 0, std::numeric_limits<int>::max(), 0);
    if (tous.empty()) {
      ecartMax = std::numeric_limits<int>::max();
      rec(rec, 0, 0u, 0, std::numeric_limits<int>::max(), 0);
    }
    // The fingering as written, when it keeps the notes: beat after beat it
    // lets every tie follow its note without losing one.
    const auto ecrit = [&](const Doigte& d) {
      for (size_t j = 0; j < t.items.size(); ++j)
        if (d.corde[j] != t.items[j].from) return false;
      return true;
    };
    if (std::none_of(tous.begin(), tous.end(), ecrit)) {
      std::array<int8_t, MAX_CORDES> tel{};
      int jouables = 0;
      for (int j = 0; j < k; ++j) {
        tel[j] = static_cast<int8_t>(t.items[j].from);
        jouables += Playable(t.items[j].pitch, t.items[j].from) && (libres & (1u << t.items[j].from)) ? 1 : 0;
      }
      if (jouables == t.target && jouables == k) tous.push_back(Shape(t, tel));
    }
    // The cheapest shapes, each with the height it would be played at.
    const auto cle = [](const Doigte& x) { return x.cout + (x.lo <= x.hi ? kHauteur * x.lo : 0); };
    bool liees = false;
    for (const Item& it : t.items) liees = liees || it.tie;
    const auto suit = [&](const Doigte& d, const Doigte& p) {
      for (size_t j = 0; j < t.items.size(); ++j)
        if (t.items[j].tie && d.corde[j] != p.corde[static_cast<size_t>(t.items[j].origin)]) return false;
      return true;
    };
    if (tous.size() <= kMaxDoigtes) {
      std::stable_sort(tous.begin(), tous.end(), [&](const Doigte& x, const Doigte& y) { return cle(x) < cle(y); });
      t.doigtes = tous;
      if (liees && prec)
        for (const Doigte& p : prec->doigtes)
          if (std::none_of(t.doigtes.begin(), t.doigtes.end(), [&](const Doigte& d) { return suit(d, p); }))
            FollowingFingering(t, p, libres);
      return;
    }
    std::vector<size_t> ordre(tous.size());
    for (size_t x = 0; x < ordre.size(); ++x) ordre[x] = x;
    std::partial_sort(ordre.begin(), ordre.begin() + kMaxDoigtes, ordre.end(), [&](size_t x, size_t y) {
      const double cx = cle(tous[x]), cy = cle(tous[y]);
      return cx < cy || (cx == cy && x < y);
    });
    t.doigtes.clear();
    t.doigtes.reserve(kMaxDoigtes + 4);
    for (size_t x = 0; x < kMaxDoigtes; ++x) t.doigtes.push_back(tous[ordre[x]]);
    if (std::none_of(t.doigtes.begin(), t.doigtes.end(), ecrit)) {
      const auto it = std::find_if(tous.begin(), tous.end(), ecrit);
      if (it != tous.end()) t.doigtes.push_back(*it);
    }
    // Ties must be able to follow their notes whichever fingering the
    // previous beat takes: the best fingering that fits each of those is kept
    // too.
    if (!liees || !prec) return;
    for (const Doigte& p : prec->doigtes) {
      if (std::any_of(t.doigtes.begin(), t.doigtes.end(), [&](const Doigte& d) { return suit(d, p); })) continue;
      size_t meilleur = ordre.size();
      for (size_t x = kMaxDoigtes; x < ordre.size(); ++x)
        if (suit(tous[ordre[x]], p) && (meilleur == ordre.size() || cle(tous[ordre[x]]) < cle(tous[ordre[meilleur]])))
          meilleur = x;
      if (meilleur < ordre.size()) {
        t.doigtes.push_back(tous[ordre[meilleur]]);
        continue;
      }
      FollowingFingering(t, p, libres);
    }
  }

  // When no fingering of the beat lets its ties follow their notes as the
  // previous beat's fingering p places them: the best one that does, even if
  // it must leave notes out (a tie left behind would be worse).
  void FollowingFingering(Temps& t, const Doigte& p, unsigned libres) {
    const int k = static_cast<int>(t.items.size());
    const int n = StringsOf(*beats_[t.beat]);
    std::array<int8_t, MAX_CORDES> assign{};
    Doigte meilleur;
    bool trouve = false;
    auto rec = [&](auto&& self, int j, unsigned used) -> void {
      if (j == k) {
        Doigte d = Shape(t, assign);
        if (!trouve || d.cout < meilleur.cout) {
          meilleur = d;
          trouve = true;
        }
        return;
      }
      const Item& it = t.items[j];
      if (it.tie) {
        const int s = p.corde[static_cast<size_t>(it.origin)];
        if (s == 0 || (used & (1u << s)) || !(libres & (1u << s)) || !Playable(it.pitch, s)) return;
        assign[j] = static_cast<int8_t>(s);
        self(self, j + 1, used | (1u << s));
        return;
      }
      for (int s = 1; s <= n; ++s) {
        if (!(libres & (1u << s)) || (used & (1u << s)) || !Playable(it.pitch, s)) continue;
        assign[j] = static_cast<int8_t>(s);
        self(self, j + 1, used | (1u << s));
      }
      assign[j] = 0;
      self(self, j + 1, used);
    };
    rec(rec, 0, 0u);
    if (trouve) t.doigtes.push_back(meilleur);
  }

  // A fingering's own cost and what its neighbours need to know of it.
  Doigte Shape(const Temps& t, const std::array<int8_t, MAX_CORDES>& assign) const {
    Doigte d;
    d.corde = assign;
    d.hauteur.fill(-1);
    std::array<int, MAX_CORDES + 1> fretOf{};
    fretOf.fill(-1);
    int mn = std::numeric_limits<int>::max(), mx = 0, appuyees = 0;
    for (size_t j = 0; j < t.items.size(); ++j) {
      const int s = assign[j];
      if (s == 0) continue;
      const Item& it = t.items[j];
      const int f = Fret(it.pitch, s);
      fretOf[s] = f;
      if (f > 0) {
        mn = std::min(mn, f);
        mx = std::max(mx, f);
        ++appuyees;
        // Counted once, where the note is struck.
        if (f > piste_.NbFrets && !it.tie) d.cout += kHorsManche * (f - piste_.NbFrets);
      }
      if (it.rings) d.sonnent |= 1u << s;
      if (it.tie) continue;
      d.frappees |= 1u << s;
      d.hauteur[static_cast<size_t>(s)] = static_cast<int16_t>(it.pitch);
      ++d.nbFrappees;
      // An open string left to ring (campanella) is chosen for its sound.
      if (f == 0 && !it.rings) ++d.ouvertes;
      if (it.pitch > d.chantPitch) {
        d.chantPitch = it.pitch;
        d.chant = s;
      }
      if (d.bassePitch < 0 || it.pitch < d.bassePitch) {
        d.bassePitch = it.pitch;
        d.basseOuverte = f == 0 && !it.rings;
      }
    }
    // An open bass under a melody or a chord, an octave or more below its
    // top, is played in every position.
    if (d.nbFrappees >= 2 && d.basseOuverte && d.chantPitch - d.bassePitch >= 12) --d.ouvertes;
    d.cout += kCaseAppuyee * appuyees;
    int placees = 0;
    for (size_t j = 0; j < t.items.size(); ++j) placees += assign[j] != 0 ? 1 : 0;
    if (placees < t.target) d.cout += kNotePerdue * (t.target - placees);
    if (appuyees == 0) {
      d.lo = 1;
      d.hi = 0;
      return d;
    }
    const int span = mx - mn;
    d.cout += Ecart(span, mn);
    // Fingers: one per fretted note, except that notes at the lowest fret
    // on two or more strings may be taken by a barre of the index finger,
    // which stops every string it lies across: no open string may sound
    // under it.
    int aMn = 0, hautBarre = 0, basBarre = MAX_CORDES + 1;
    for (int s = 1; s <= MAX_CORDES; ++s)
      if (fretOf[s] == mn) {
        ++aMn;
        hautBarre = std::max(hautBarre, s);
        basBarre = std::min(basBarre, s);
      }
    int doigts = appuyees;
    if (aMn >= 2) {
      bool barre = true;
      for (int s = basBarre; s <= hautBarre; ++s) barre = barre && fretOf[s] != 0;
      if (barre && appuyees > 4) {
        doigts = appuyees - aMn + 1;
        d.cout += kBarre;
      }
    }
    if (doigts > 4) d.cout += kDoigtsManquants * (doigts - 4);
    if (span <= 3) {
      d.lo = std::max(1, mx - 3);
      d.hi = mn;
    } else {
      d.lo = d.hi = mn;
    }
    return d;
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

  // The beat before the range, as it is written: where the hand was (the
  // positions that reach its fretted notes; none when it had none) and what
  // it struck, for the range's first beat.
  void BeatBefore(int debut) {
    avantConnu_ = false;
    mainLo_ = 1;
    mainHi_ = 0;
    for (int x = debut - 1; x >= 0; --x) {
      const cAccord& a = *beats_[x];
      if (a.Statut != ACCORD_NORMAL) continue;
      Temps t;
      t.beat = x;
      std::array<int8_t, MAX_CORDES> assign{};
      for (int s = 1; s <= StringsOf(a); ++s) {
        const cNote& n = *a.Note(s);
        if (n.TypeNote != NOTE_NORMALE && n.TypeNote != NOTE_LIEE) continue;
        Item it;
        it.pitch = Pitch(n.Case, s);
        it.from = s;
        it.tie = n.TypeNote == NOTE_LIEE;
        it.rings = n.DureeTicks > a.DureeTicks + kEps || (n.EffetsNote && n.EffetsNote->LetRing);
        if (t.items.size() < MAX_CORDES) {
          assign[t.items.size()] = static_cast<int8_t>(s);
          t.items.push_back(it);
        }
      }
      avant_ = Shape(t, assign);
      avantConnu_ = x == debut - 1;  // only the beat right before touches this one
      if (avant_.lo <= avant_.hi) {
        // Notes written beyond the neck leave the hand at its end.
        const int bout = std::max(1, piste_.NbFrets - 3);
        mainLo_ = std::min(avant_.lo, bout);
        mainHi_ = std::min(avant_.hi, bout);
      }
      return;
    }
  }

  // The positions the hand may take for fingering d: under its fretted
  // notes, or anywhere over open strings only.
  int PosMin(const Doigte& d) const { return d.lo <= d.hi ? d.lo : 1; }
  int PosMax(const Doigte& d) const { return d.lo <= d.hi ? d.hi : maxPos_; }

  // What fingering d costs with the hand at position h, whatever came before.
  double Local(const Doigte& d, int h) const {
    double c = d.cout + kHauteur * h;
    if (d.ouvertes > 0 && h > kPositionOuverte) c += kCordeAVide * (h - kPositionOuverte) * d.ouvertes;
    return c;
  }

  // What playing d right after p costs beyond the hand's move: notes cut
  // off, the top voice leaving its string, ties that cannot follow.
  double Pair(const Temps& t, const Doigte& d, const Doigte& p) const {
    double c = kCoupe * std::popcount(d.frappees & p.sonnent);
    // The top voice of a texture (a melody over a bass or chords) keeps its
    // string; a single line is fingered by the hand's position.
    if (d.nbFrappees >= 2 && p.nbFrappees >= 2 && d.chant != p.chant && std::abs(d.chantPitch - p.chantPitch) <= 4)
      c += kChantCorde;
    // A repeated note is played where it just was.
    if (d.nbFrappees == 1)
      for (int s = 1; s <= MAX_CORDES; ++s)
        if (d.hauteur[static_cast<size_t>(s)] >= 0)
          for (int x = 1; x <= MAX_CORDES; ++x)
            if (x != s && p.hauteur[static_cast<size_t>(x)] == d.hauteur[static_cast<size_t>(s)]) c += kRepete;
    for (size_t j = 0; j < t.items.size(); ++j) {
      const Item& it = t.items[j];
      if (!it.tie || it.origin < 0) continue;
      if (d.corde[j] == 0 || d.corde[j] != p.corde[static_cast<size_t>(it.origin)]) c += kLiaisonRompue;
    }
    return c;
  }

  // The best fingering and hand position of every beat: a shortest path
  // through the beats whose nodes are (fingering, hand position). The move
  // of the hand is priced by a distance transform over the positions, so a
  // beat costs (fingerings x fingerings + fingerings x positions).
  void Solve(int debut) {
    const int H = maxPos_ + 1;  // positions 1..maxPos_
    // cout[k][c * H + h], and where it came from.
    std::vector<std::vector<double>> cout(temps_.size());
    std::vector<std::vector<int>> depuis(temps_.size());
    choix_.assign(temps_.size(), -1);
    std::vector<double> F, E;
    std::vector<int> argF;
    int prec = -1;
    bool libre = false;
    BeatBefore(debut);
    for (size_t k = 0; k < temps_.size(); ++k) {
      const Temps& t = temps_[k];
      if (t.doigtes.empty()) {
        libre = true;
        continue;
      }
      const size_t C = t.doigtes.size();
      cout[k].assign(C * H, kInfini);
      depuis[k].assign(C * H, -1);
      if (prec < 0) {
        for (size_t c = 0; c < C; ++c)
          for (int h = PosMin(t.doigtes[c]); h <= PosMax(t.doigtes[c]); ++h) {
            double v = Local(t.doigtes[c], h);
            if (mainLo_ <= mainHi_) {
              const int d = h < mainLo_ ? mainLo_ - h : h > mainHi_ ? h - mainHi_ : 0;
              v += Deplacement(d, libre || t.doigtes[c].lo > t.doigtes[c].hi);
            }
            if (avantConnu_ && !libre) v += Pair(t, t.doigtes[c], avant_);
            cout[k][c * H + static_cast<size_t>(h)] = v;
          }
      } else {
        const Temps& tp = temps_[static_cast<size_t>(prec)];
        const bool voisin = static_cast<size_t>(prec) + 1 == k;
        const size_t Cp = tp.doigtes.size();
        // F[q][h]: the cheapest way to be at position h after fingering q.
        F.assign(Cp * H, kInfini);
        argF.assign(Cp * H, -1);
        for (size_t q = 0; q < Cp; ++q) {
          const Doigte& dp = tp.doigtes[q];
          const bool mainLibre = libre || dp.lo > dp.hi;
          const double pas = kParCase;
          const double base = kDeplacement * (mainLibre ? kMainLibre : 1.0);
          E.assign(cout[static_cast<size_t>(prec)].begin() + static_cast<long>(q * H),
                   cout[static_cast<size_t>(prec)].begin() + static_cast<long>((q + 1) * H));
          // Distance transform: min over h' of E[h'] + pas * |h - h'|.
          std::vector<double>& D = dt_;
          std::vector<int>& A = dtArg_;
          D = E;
          A.resize(static_cast<size_t>(H));
          for (int h = 0; h < H; ++h) A[static_cast<size_t>(h)] = h;
          for (int h = 1; h < H; ++h)
            if (D[static_cast<size_t>(h - 1)] + pas < D[static_cast<size_t>(h)]) {
              D[static_cast<size_t>(h)] = D[static_cast<size_t>(h - 1)] + pas;
              A[static_cast<size_t>(h)] = A[static_cast<size_t>(h - 1)];
            }
          for (int h = H - 2; h >= 0; --h)
            if (D[static_cast<size_t>(h + 1)] + pas < D[static_cast<size_t>(h)]) {
              D[static_cast<size_t>(h)] = D[static_cast<size_t>(h + 1)] + pas;
              A[static_cast<size_t>(h)] = A[static_cast<size_t>(h + 1)];
            }
          for (int h = 1; h < H; ++h) {
            double v = E[static_cast<size_t>(h)];
            int from = h;
            if (A[static_cast<size_t>(h)] != h && D[static_cast<size_t>(h)] + base < v) {
              v = D[static_cast<size_t>(h)] + base;
              from = A[static_cast<size_t>(h)];
            }
            F[q * H + static_cast<size_t>(h)] = v;
            argF[q * H + static_cast<size_t>(h)] = from;
          }
        }
        for (size_t c = 0; c < C; ++c) {
          const Doigte& d = t.doigtes[c];
          for (size_t q = 0; q < Cp; ++q) {
            const double paire = voisin ? Pair(t, d, tp.doigtes[q]) : 0;
            for (int h = PosMin(d); h <= PosMax(d); ++h) {
              const double v = F[q * H + static_cast<size_t>(h)] + paire;
              if (v < cout[k][c * H + static_cast<size_t>(h)]) {
                cout[k][c * H + static_cast<size_t>(h)] = v;
                depuis[k][c * H + static_cast<size_t>(h)] =
                    static_cast<int>(q * H) + argF[q * H + static_cast<size_t>(h)];
              }
            }
          }
          for (int h = PosMin(d); h <= PosMax(d); ++h) cout[k][c * H + static_cast<size_t>(h)] += Local(d, h);
        }
      }
      prec = static_cast<int>(k);
      libre = false;
    }
    if (prec < 0) return;
    // Back from the cheapest end.
    const auto& fin = cout[static_cast<size_t>(prec)];
    int noeud = static_cast<int>(std::min_element(fin.begin(), fin.end()) - fin.begin());
    for (int k = prec; k >= 0 && noeud >= 0; --k) {
      if (temps_[static_cast<size_t>(k)].doigtes.empty()) continue;
      choix_[static_cast<size_t>(k)] = noeud / H;
      noeud = depuis[static_cast<size_t>(k)][static_cast<size_t>(noeud)];
    }
  }

  // Writes beat k's chosen fingering: every note and tie to its string, with
  // all its attributes; a note no string plays is lost, and a beat left with
  // nothing becomes a rest.
  void Apply(size_t k) {
    const Temps& t = temps_[k];
    cAccord& a = *beats_[t.beat];
    if (a.Statut == ACCORD_SILENCE) return;
    if (a.Statut != ACCORD_NORMAL || t.items.empty()) return;
    if (choix_[k] < 0) return;
    const Doigte& d = t.doigtes[static_cast<size_t>(choix_[k])];
    const int n = StringsOf(a);
    const cAccord copie = a;
    for (int s = 1; s <= n; ++s)
      if (!(t.morts & (1u << s))) a.ReinitialiserNote(s);
    bool reste = t.morts != 0;
    for (size_t j = 0; j < t.items.size(); ++j) {
      const int s = d.corde[j];
      if (s == 0) continue;
      const Item& it = t.items[j];
      cNote& dst = *a.Note(s);
      const uint8_t corde = dst.Corde;
      dst = *copie.Note(it.from);
      dst.Corde = corde;
      dst.Case = static_cast<uint8_t>(Fret(it.pitch, s));
      reste = true;
    }
    if (!reste) a.Statut = ACCORD_SILENCE;
  }

  // The notes of the range's last beats whose ties go on past the range:
  // their ties follow them.
  void FollowTiesPastTheRange(int fin) {
    if (temps_.empty() || static_cast<size_t>(fin) >= beats_.size()) return;
    const size_t k = temps_.size() - 1;
    const Temps& t = temps_[k];
    if (choix_[k] < 0 || t.doigtes.empty()) return;
    const Doigte& d = t.doigtes[static_cast<size_t>(choix_[k])];
    std::vector<Move> moves;
    for (size_t j = 0; j < t.items.size(); ++j) {
      const int s = d.corde[j];
      if (s != 0 && s != t.items[j].from) moves.push_back({t.items[j].from, s, Fret(t.items[j].pitch, s)});
    }
    WalkTies(fin - 1, std::move(moves), [&](cAccord& next, int n2, const std::vector<Move>& m) {
      Permute(next, n2, m);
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
  std::vector<Temps> temps_;    // the beats of the range
  std::vector<int> choix_;      // by beat of the range: its chosen fingering, -1 none
  int maxPos_ = MAX_FRET;       // the highest hand position
  std::vector<Doigte> tous_;    // work list of the fingerings of a beat
  std::vector<double> dt_;      // work lists of the distance transform
  std::vector<int> dtArg_;
  // The beat before the range: what it struck and where the hand was.
  Doigte avant_;
  bool avantConnu_ = false;
  int mainLo_ = 1;
  int mainHi_ = 0;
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
