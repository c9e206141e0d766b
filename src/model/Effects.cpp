/*
 * Curve points are kept in position order, and a value at any position is read by straight-line
 * interpolation between the two points around it. Presets build the standard shapes on the 0..60
 * scale. The EstVide tests decide whether a note or beat effect record still holds anything.
 */
#include "model/Effects.h"

#include <algorithm>

#include "model/Rounding.h"

namespace fw {

int cEffet_Bend::AjouterPointApres(int index, cEffet_Forme point) {
  // Index -1 gives slot 0, and an index past the end appends: with 5 points, index 9 gives 5.
  int at = std::clamp(index + 1, 0, static_cast<int>(Points.size()));
  Points.insert(Points.begin() + at, point);
  return at;
}

CurveValue cEffet_Bend::ValeurA(double x, bool flatSegmentVibrato) const {
  CurveValue r;
  if (Points.empty()) return r;
  // The loop stops at the first point after x, or at the last point, so an x beyond the last point
  // extends the last segment's line.
  size_t b = 0;
  while (b + 1 < Points.size() && !(x < Points[b].Position)) ++b;
  // An x before the first point, or a curve with a single point, yields value 0 without vibrato.
  if (b == 0) return r;
  const cEffet_Forme& A = Points[b - 1];
  const cEffet_Forme& B = Points[b];
  // Equal positions would divide by zero below.
  if (A.Position >= B.Position) return r;
  r.Vibrato = A.Vibrato;
  // B is A's successor.
  if (r.Vibrato == 0 && flatSegmentVibrato && A.Valeur == B.Valeur) r.Vibrato = 1;
  double s = static_cast<double>(B.Valeur - A.Valeur) / (B.Position - A.Position);
  // For points (0,0) and (30,100), x = 15 gives 100/30 * 15 + 0 = 50.
  r.Valeur = static_cast<int>(RoundHalfEven(s * x + (A.Valeur - s * A.Position)));
  return r;
}

int cEffet_Bend::PlusGrandeValeur() const {
  if (Points.size() <= 1) return 0;
  int m = Points.front().Valeur;
  // The last point is left out: values 0, 100, 50 give 100.
  for (size_t i = 1; i + 1 < Points.size(); ++i) m = std::max(m, Points[i].Valeur);
  return m;
}

// Dip, dive and release-up go below zero with -a, and an unknown type gives an empty list.
std::vector<cEffet_Forme> cEffet_Bend::Preset(int type, int a) {
  using P = std::vector<cEffet_Forme>;
  auto pt = [](int pos, int val) { return cEffet_Forme{pos, val, 0}; };
  switch (type) {
    case BEND_BEND:
      return P{pt(0, 0), pt(30, a), pt(60, a)};
    case BEND_BEND_RELEASE:
      return P{pt(0, 0), pt(15, a), pt(30, a), pt(45, 0), pt(60, 0)};
    case BEND_BEND_RELEASE_BEND:
      return P{pt(0, 0), pt(10, a), pt(20, a), pt(30, 0), pt(40, 0), pt(50, a), pt(60, a)};
    case BEND_PREBEND:
      return P{pt(0, a), pt(60, a)};
    case BEND_PREBEND_RELEASE:
      return P{pt(0, a), pt(20, a), pt(40, 0), pt(60, 0)};
    case TREMOLO_DIP:
      return P{pt(0, 0), pt(30, -a), pt(60, 0)};
    case TREMOLO_DIVE:
      return P{pt(0, 0), pt(45, -a), pt(60, -a)};
    case TREMOLO_RELEASE_UP:
      return P{pt(0, -a), pt(45, -a), pt(60, 0)};
    case TREMOLO_INVERTED_DIP:
      return P{pt(0, 0), pt(30, a), pt(60, 0)};
    case TREMOLO_RETURN:
      return P{pt(0, 0), pt(45, a), pt(60, a)};
    case TREMOLO_RELEASE_DOWN:
      return P{pt(0, a), pt(45, a), pt(60, 0)};
    default:
      return {};
  }
}

bool cEffets_Note::EstVide() const {
  return !Bend && !HOPO && !LetRing && !Staccato && !PalmMute && !Vibrato && Slide == SLIDE_AUCUN &&
         !GraceNote && !HasTrill() && TremoloPicking == 0 && Harmonic == HARMONIC_AUCUN;
}

bool cEffets_Accord::EstVide() const {
  return !TremoloBar && !WideVibrato && !FadeIn && TapSlapPop == 0 && BrushDown == 0 && BrushUp == 0 &&
         PickStroke == 0;
}

}  // namespace fw
