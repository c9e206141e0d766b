// Grids chosen per quarter note for the starts of a MIDI import.
#include "midi/ImportGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Rounding.h"

namespace fw {

namespace {

constexpr double kEps = 1e-6;
constexpr double kNoire = 480;

// How far a start may lie off a grid and still count as on it: notation
// programs and hand-corrected files are a few ticks off at most.
double Tolerance(int g) { return std::min(10.0, g / 4.0); }

// The starts t[0..n) of the quarter beginning at `origine` on grid g, all after
// `avant`; false when two would meet, one would land at or before `avant`, or
// (with `strict`) one lies off the grid by more than the tolerance.
bool Essayer(const double* t, size_t n, double origine, int g, double avant, bool strict,
             std::vector<double>& out) {
  out.clear();
  double prec = avant;
  for (size_t i = 0; i < n; ++i) {
    const double q = origine + static_cast<double>(RoundHalfEven((t[i] - origine) / g)) * g;
    if (strict && std::abs(q - t[i]) > Tolerance(g) + kEps) return false;
    if (q <= prec + kEps) return false;
    out.push_back(q);
    prec = q;
  }
  return true;
}

// Starts too close for any grid to keep apart at their nearest points (an
// ornament, a strum of separate notes): each goes to its own point of grid g,
// after `avant` and before `borne` (the next start's point), moving the
// starts as few ticks as possible in all. Returns that total, or a negative
// value when the points between the bounds are too few.
double Serrer(const double* t, size_t n, int g, double avant, double borne, std::vector<double>& out) {
  const auto indice = [&](double v) { return static_cast<long>(std::floor(v / g + kEps)); };
  long lo = std::isinf(avant) ? 0 : indice(avant) + 1;
  lo = std::max(lo, indice(t[0]) - static_cast<long>(n));
  long hi = indice(t[n - 1]) + static_cast<long>(n) + 1;
  if (!std::isinf(borne)) hi = std::min(hi, static_cast<long>(std::ceil(borne / g - kEps)) - 1);
  const long points = hi - lo + 1;
  if (points < static_cast<long>(n)) return -1;
  // best[i][k]: the least total for starts 0..i with start i on point lo + k.
  std::vector<std::vector<double>> best(n, std::vector<double>(static_cast<size_t>(points), 1e300));
  for (long k = 0; k < points; ++k) best[0][static_cast<size_t>(k)] = std::abs((lo + k) * g - t[0]);
  for (size_t i = 1; i < n; ++i) {
    double avantMin = 1e300;
    for (long k = 1; k < points; ++k) {
      avantMin = std::min(avantMin, best[i - 1][static_cast<size_t>(k - 1)]);
      best[i][static_cast<size_t>(k)] = avantMin + std::abs((lo + k) * g - t[i]);
    }
  }
  out.assign(n, 0);
  long k = static_cast<long>(std::min_element(best[n - 1].begin(), best[n - 1].end()) - best[n - 1].begin());
  const double total = best[n - 1][static_cast<size_t>(k)];
  if (total >= 1e299) return -1;
  for (size_t i = n; i-- > 0;) {
    out[i] = static_cast<double>((lo + k) * g);
    if (i == 0) break;
    const double reste = best[i][static_cast<size_t>(k)] - std::abs((lo + k) * g - t[i]);
    long kp = k - 1;
    while (kp > 0 && std::abs(best[i - 1][static_cast<size_t>(kp)] - reste) > 1e-6) --kp;
    k = kp;
  }
  return total;
}

}  // namespace

std::vector<DebutSurGrille> PlacerSurGrille(const std::vector<double>& debuts, int grilleFixe) {
  std::vector<DebutSurGrille> r;
  r.reserve(debuts.size());
  double avant = -std::numeric_limits<double>::infinity();
  std::vector<double> q;
  for (size_t i = 0; i < debuts.size();) {
    const double origine = std::floor((debuts[i] + kEps) / kNoire) * kNoire;
    size_t j = i;
    while (j < debuts.size() && debuts[j] < origine + kNoire - kEps) ++j;
    const double* t = debuts.data() + i;
    const size_t n = j - i;
    int choisie = 0;
    if (grilleFixe > 0) {
      if (Essayer(t, n, origine, grilleFixe, avant, false, q)) choisie = grilleFixe;
      for (int g : kGrillesImport)
        if (!choisie && g < grilleFixe && Essayer(t, n, origine, g, avant, false, q)) choisie = g;
    } else {
      for (int g : kGrillesImport)
        if (!choisie && Essayer(t, n, origine, g, avant, true, q)) choisie = g;
      // Played music: the nearest 16th, finer where that would merge notes.
      for (int g : {120, 60, 30})
        if (!choisie && Essayer(t, n, origine, g, avant, false, q)) choisie = g;
    }
    if (!choisie) {
      // Starts closer than any grid tells apart at their nearest points:
      // 64ths (or 64th triplets when they move the notes less), squeezed
      // between the previous start and the next one.
      const double borne = j < debuts.size() ? static_cast<double>(RoundHalfEven(debuts[j] / 30.0)) * 30.0
                                             : std::numeric_limits<double>::infinity();
      std::vector<double> q20;
      const double e30 = Serrer(t, n, 30, avant, borne, q);
      const double e20 = Serrer(t, n, 20, avant, borne, q20);
      choisie = 30;
      if (e20 >= 0 && (e30 < 0 || e20 < e30)) {
        q = std::move(q20);
        choisie = 20;
      } else if (e30 < 0) {
        // No room before the next start: the next free 64ths after the previous one.
        q.clear();
        double prec = avant;
        for (size_t k = 0; k < n; ++k) {
          double v = static_cast<double>(RoundHalfEven(t[k] / 30.0)) * 30.0;
          if (v <= prec + kEps) v = prec + 30;
          q.push_back(v);
          prec = v;
        }
      }
    }
    for (double v : q) r.push_back({v, choisie});
    avant = q.back();
    i = j;
  }
  return r;
}

}  // namespace fw
