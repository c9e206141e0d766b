/*
 * Works out the rhythm grouping of one track measure. GroupesTemps splits a time signature into
 * beat groups measured in ticks. GrouperCroches starts each beam count as the smaller duration
 * level of two neighbouring chords, cuts it where the next chord crosses a group end, and evens it
 * out around rests. GrouperTolets collects chords into runs that share a tuplet number and closes
 * a run once its total length lands on a fixed tick length.
 */
#include "view/Rhythm.h"

#include <algorithm>
#include <array>

#include "model/Rounding.h"

namespace fw::view {

std::vector<double> GroupesTemps(int n, int d) {
  std::vector<double> g;
  if (n <= 0 || d <= 0) return g;
  // 8/8, 16/16 and the like beam as quarters.
  if (d > 4 && (n == 2 || n == 4 || n == 8 || n == 16 || n == 32) && n >= d) {
    // Example: 8/8 gives n = 8 / 2 = 4 and d = 4, so four groups of 480.
    n = static_cast<int>(RoundHalfEven(n / (d / 4.0)));
    d = 4;
  }
  if (d <= 4) {
    int k = d == 1 ? 4 * n : d == 2 ? 2 * n : n;
    g.assign(static_cast<size_t>(k), 480.0);
    return g;
  }
  // Example: 7/8 gives a unit of 240 and parts 3, 2, 2, so groups of 720, 480 and 480. 6/8 gives
  // 3, 3, and 4/16 gives 2, 2 of 120 each.
  double unite = 480.0 / static_cast<double>(RoundHalfEven(d / 4.0));
  std::vector<int> parts;
  while (n > 4) {
    parts.push_back(3);
    n -= 3;
  }
  if (n == 4) {
    parts.push_back(2);
    parts.push_back(2);
  } else if (n > 0) {
    parts.push_back(n);
  }
  for (int p : parts) g.push_back(p * unite);
  return g;
}

Croches GrouperCroches(const cMesurePiste& mp, const cMesure& h) {
  const int n = mp.NbAccords();
  Croches c;
  c.NiveauCroche.assign(static_cast<size_t>(n), 0);
  c.SensCroche.assign(static_cast<size_t>(n), 2);
  if (n == 0) return c;
  auto duree = [&](int i) { return static_cast<int>(mp.Accord(i + 1)->Duree); };
  auto statut = [&](int i) { return mp.Accord(i + 1)->Statut; };
  std::vector<int>& niv = c.NiveauCroche;
  // The last chord has no neighbour to its right, so it gets level 0.
  for (int i = 0; i < n; ++i) niv[static_cast<size_t>(i)] = std::min(duree(i), i + 1 < n ? duree(i + 1) : 0);

  std::vector<double> groupes = GroupesTemps(h.SignNum, h.SignDen);
  std::vector<double> fins;
  double t = 0;
  for (double g : groupes) fins.push_back(t += g);
  constexpr double kEps = 1e-6;
  size_t g = 0;
  double debut = 0;
  // debut is where chord i + 1 starts. Example in 4/4 eighths, with group ends at 480 and 960: at
  // i = 1, chord 2 ends at 720, past 480, so the beam from chord 1 to chord 2 is cut and g moves
  // on to 960. Once g passes the last group end, the remaining levels stay as they are.
  for (int i = 0; i + 1 < n && g < fins.size(); ++i) {
    debut += mp.Accord(i + 1)->DureeTicks;
    double finSuivant = debut + mp.Accord(i + 2)->DureeTicks;
    if (finSuivant > fins[g] + kEps) {
      niv[static_cast<size_t>(i)] = 0;
      while (g < fins.size() && fins[g] < finSuivant - kEps) ++g;
    }
  }

  for (int i = 0; i < n; ++i) {
    size_t k = static_cast<size_t>(i);
    // A rest keeps no more beams than the beam coming into it, and a rest at the start of the
    // measure keeps none.
    if (statut(i) == ACCORD_SILENCE) niv[k] = i == 0 ? 0 : std::min(niv[k], niv[k - 1]);
    if (i + 1 < n && statut(i + 1) == ACCORD_SILENCE) {
      int m = std::min(niv[k], niv[k + 1]);
      niv[k] = m;
      niv[k + 1] = m;
    }
  }
  for (int i = 0; i < n; ++i) {
    size_t k = static_cast<size_t>(i);
    // A level that falls below the previous chord's level sets the stubs to 1 (left).
    c.SensCroche[k] = i > 0 && niv[k] < niv[k - 1] ? 1 : 2;
  }
  return c;
}

Tolets GrouperTolets(const cMesurePiste& mp) {
  const int n = mp.NbAccords();
  Tolets r;
  r.PosTolet.assign(static_cast<size_t>(n), 0);
  r.TailleTolet.assign(static_cast<size_t>(n), 0);
  r.DansGroupeTolet.assign(static_cast<size_t>(n), false);
  static constexpr std::array<int64_t, 7> kTotaux = {60, 120, 240, 480, 960, 1920, 3840};
  int debut = 0;  // first beat of the current run (0-based)
  double total = 0;
  for (int i = 0; i < n; ++i) {
    const cAccord& a = *mp.Accord(i + 1);
    // A change in tuplet number starts a new run, even when the old run is still open.
    if (i > debut && mp.Accord(debut + 1)->NTolet != a.NTolet) {
      debut = i;
      total = 0;
    }
    int pos = i - debut + 1;
    r.PosTolet[static_cast<size_t>(i)] = pos;
    total += a.DureeTicks;
    int64_t arrondi = RoundScaled(total, 4);
    bool complet = false;
    // A run can close only after at least NTolet chords. Example: three chords with NTolet 3 of
    // 160 ticks each reach 480 at position 3. Chords of a run that never closes keep size 0.
    if (pos >= a.NTolet) {
      for (int64_t v : kTotaux) complet = complet || arrondi == v * 10000;
    }
    if (complet) {
      for (int j = debut; j <= i; ++j) {
        r.TailleTolet[static_cast<size_t>(j)] = pos;
        r.DansGroupeTolet[static_cast<size_t>(j)] = a.NTolet > 1;
      }
      debut = i + 1;
      total = 0;
    }
  }
  return r;
}

}  // namespace fw::view
