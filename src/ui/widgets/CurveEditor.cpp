/*
 * Turns pointer coordinates into curve positions and values, keeps the working curve of the bend
 * or tremolo-bar dialog and paints it. GeometrieCourbe maps between pixels and grid units for a
 * screen scale s. EtatCourbe holds one value and one vibrato level per position, with a sentinel
 * value marking an empty position, and applies the click, drag and delete rules. CurveEditor
 * passes each mouse event to EtatCourbe together with its geometry, then repaints and calls Change
 * after every edit. Resultat and Courbe read the finished curve back out in position order.
 */
#include "ui/widgets/CurveEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/Rounding.h"

namespace fw {

namespace {

// Every pixel and grid conversion below rounds through this one helper, so X, Y, Position and
// Valeur all round the same way.
int R(double v) { return static_cast<int>(RoundHalfEven(v)); }

}  // namespace

// ---- geometry

int GeometrieCourbe::L() const { return R(10 * s); }
int GeometrieCourbe::B() const { return R(130 * s); }
// X and Y are the inverses of Position and Valeur. At s = 1 a bend value of 300 lies 300 / 2.5 =
// 120 pixels above B, at y = 10. The tremolo bar's 600 and -600 lie 120 pixels above and below B.
int GeometrieCourbe::X(int position) const { return L() + R(5 * s * position); }
int GeometrieCourbe::Y(int valeur) const {
  return B() - R(valeur / (genre == GenreCourbe::Bend ? 2.5 : 5.0) * s);
}

// Example at s = 1, where L = 10: x = 12 gives 2 / 5 = 0.4, which is position 0. x = 7 gives -0.6,
// rounded to -1 and taken as 0, so a click just left of the frame still hits the first position.
std::optional<int> GeometrieCourbe::Position(int x) const {
  int p = R((x - L()) / (5 * s));
  if (p == -1) p = 0;
  if (p == 61) p = 60;
  if (p < 0 || p > 60) return std::nullopt;
  return p;
}

// Ten pixels make one step at s = 1. On the bend grid, y = 70 gives (130 - 70) / 10 = 6 steps of
// 25, which is value 150. Any y below the zero line gives a negative bend value and so nothing.
std::optional<int> GeometrieCourbe::Valeur(int y) const {
  const int v = R((B() - y) / (10 * s)) * Pas();
  const int bas = genre == GenreCourbe::Bend ? 0 : -600;
  const int haut = genre == GenreCourbe::Bend ? 300 : 600;
  if (v < bas || v > haut) return std::nullopt;
  return v;
}

// The frame spans 301 s pixels after L, one more than the 60 positions at 5 s each, with a 10 s
// margin on the right. The tremolo bar also needs 131 s below the zero line for its negative half.
int GeometrieCourbe::Largeur() const { return L() + R(301 * s) + R(10 * s); }
int GeometrieCourbe::Hauteur() const { return B() + (genre == GenreCourbe::Bend ? R(10 * s) : R(131 * s)); }

// ---- working state

EtatCourbe::EtatCourbe(GenreCourbe genre) : genre_(genre) { Vider(); }

// Empty positions hold Vide(), which APoint rejects. That is -1 for the bend, whose values are
// never negative, and -1000 for the tremolo bar, whose values go down to -600.
void EtatCourbe::Vider() {
  valeurs_.fill(Vide());
  vibratos_.fill(0);
}

bool EtatCourbe::APoint(int p) const {
  const int v = valeurs_[static_cast<size_t>(p)];
  return genre_ == GenreCourbe::Bend ? v >= 0 : v >= -999;
}

int EtatCourbe::AmplitudeDeLigne(int ligne) const {
  ligne = std::clamp(ligne, 0, NB_LIGNES_AMPLITUDE - 1);
  return genre_ == GenreCourbe::Bend ? 300 - 25 * ligne : 600 - 50 * ligne;
}

int EtatCourbe::Ligne() const {
  const int pas = genre_ == GenreCourbe::Bend ? 25 : 50;
  return std::clamp(12 - R(static_cast<double>(amplitude_) / pas), 0, NB_LIGNES_AMPLITUDE - 1);
}

void EtatCourbe::Charger(const cEffet_Bend* courbe) {
  Vider();
  if (!courbe) {
    type_ = 0;
    amplitude_ = 100;
    return;
  }
  type_ = courbe->TypeBend;
  amplitude_ = courbe->Valeur;
  // A stored amplitude off the list's steps shows the nearest line.
  amplitude_ = AmplitudeDeLigne(Ligne());
  // Points outside 0..60 are dropped, and a later point at the same position overwrites an earlier
  // one. Vibrato levels above 3 are capped at 3, the highest level the drawing shows.
  for (const cEffet_Forme& f : courbe->Points) {
    if (f.Position < 0 || f.Position > 60) continue;
    valeurs_[static_cast<size_t>(f.Position)] = f.Valeur;
    vibratos_[static_cast<size_t>(f.Position)] = static_cast<uint8_t>(std::min<int>(f.Vibrato, 3));
  }
}

void EtatCourbe::Choisir(int type, int ligne) {
  Vider();
  // The amplitude is snapped to its line before the preset is asked for, so the preset's points
  // are built for the amplitude the dialog shows.
  amplitude_ = AmplitudeDeLigne(ligne);
  type_ = type;
  for (const cEffet_Forme& f : cEffet_Bend::Preset(type, amplitude_))
    valeurs_[static_cast<size_t>(f.Position)] = f.Valeur;
}

void EtatCourbe::Effacer() {
  type_ = 0;
  Vider();
}

// The rules, checked in this order: with no curve type nothing is edited. An existing point in the
// pointer's column takes the new value, and a right click gives it vibrato 1 if it had none. At
// its own height, a left click deletes an inner point, while a right or middle click cycles its
// vibrato 0, 1, 2, 3, 0. The first position cycles only on a right click, and the last position is
// never deleted or cycled.
bool EtatCourbe::Clic(const GeometrieCourbe& g, int x, int y, BoutonSouris bouton) {
  if (type_ == 0) return false;
  const std::optional<int> pos = g.Position(x);
  const std::optional<int> val = g.Valeur(y);
  if (!pos || !val) return false;
  const int p = *pos, v = *val;
  const size_t i = static_cast<size_t>(p);
  if (APoint(p)) {
    if (v != valeurs_[i] || (p == 0 && bouton != BoutonSouris::Droit) || p == 60) {
      valeurs_[i] = v;
      if (bouton == BoutonSouris::Droit && vibratos_[i] == 0) vibratos_[i] = 1;
    } else if (bouton == BoutonSouris::Gauche) {
      valeurs_[i] = Vide();
      vibratos_[i] = 0;
    } else {
      vibratos_[i] = static_cast<uint8_t>((vibratos_[i] + 1) % 4);
    }
    return true;
  }
  // A new point needs a position in 2..58 and empty neighbours on both sides. So a click never
  // puts a point next to another or at either end.
  if (p < 2 || p > 58 || APoint(p - 1) || APoint(p + 1)) return false;
  valeurs_[i] = v;
  vibratos_[i] = bouton == BoutonSouris::Droit ? 1 : 0;
  return true;
}

// Mirrors the delete branch of Clic for a left click: there is a point, it is not at either end,
// and its stored value equals the value under the pointer.
bool EtatCourbe::Supprimerait(const GeometrieCourbe& g, int x, int y) const {
  const std::optional<int> pos = g.Position(x);
  const std::optional<int> val = g.Valeur(y);
  return type_ != 0 && pos && val && *pos != 0 && *pos != 60 && APoint(*pos) && ValeurA(*pos) == *val;
}

// Only an existing point in the pointer's column moves; dragging over an empty column adds
// nothing. It returns false when the value is unchanged, so a repaint happens only on a real move.
bool EtatCourbe::Glisser(const GeometrieCourbe& g, int x, int y) {
  if (type_ == 0) return false;
  const std::optional<int> pos = g.Position(x);
  const std::optional<int> val = g.Valeur(y);
  if (!pos || !val || !APoint(*pos) || valeurs_[static_cast<size_t>(*pos)] == *val) return false;
  valeurs_[static_cast<size_t>(*pos)] = *val;
  return true;
}

// With type 0 the amplitude and the points keep their defaults. Otherwise the points come out in
// increasing position order, each with its vibrato level.
CurveDialogResult EtatCourbe::Resultat() const {
  CurveDialogResult r;
  r.TypeBend = type_;
  if (type_ == 0) return r;
  r.Valeur = amplitude_;
  for (int p = 0; p < NB_POSITIONS_COURBE; ++p)
    if (APoint(p)) r.Points.push_back(cEffet_Forme{p, ValeurA(p), vibratos_[static_cast<size_t>(p)]});
  return r;
}

cEffet_Bend EtatCourbe::Courbe() const {
  const CurveDialogResult r = Resultat();
  cEffet_Bend c;
  c.TypeBend = static_cast<uint8_t>(r.TypeBend);
  c.Valeur = r.Valeur;
  c.Points = r.Points;
  return c;
}

// ---- the widget

CurveEditor::CurveEditor(EtatCourbe& etat, double echelle, QWidget* parent)
    : QWidget(parent), etat_(etat), geometrie_{etat.Genre(), echelle} {
  setObjectName("PaintBox_Dessin");
  // The widget never resizes: its size comes from the geometry, so the pixel mapping holds for
  // every event.
  setFixedSize(geometrie_.Largeur(), geometrie_.Hauteur());
  setCursor(Qt::CrossCursor);
}

void CurveEditor::paintEvent(QPaintEvent*) {
  const GeometrieCourbe& g = geometrie_;
  const bool bend = g.genre == GenreCourbe::Bend;
  const double s = g.s;
  // Drawn whole into an off-screen picture, then copied, so that the curve
  // never flickers while points are dragged.
  QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatioF());
  image.fill(Qt::white);
  QPainter p(&image);
  const int L = g.L(), B = g.B(), droite = L + R(301 * s);
  // The frame runs 120 s above the zero line, which is twelve value steps. For the tremolo bar it
  // also extends 121 s below the line.
  const int haut = B - R(120 * s), bas = bend ? B : B + R(121 * s);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(L, haut, droite - L, bas - haut);
  // Grid dots, on every row 10 s apart (below the zero line too for the bar).
  for (int row = 1; row <= 12; ++row) {
    for (int sens : {1, -1}) {
      if (sens < 0 && bend) continue;
      const int y = B - sens * R(10 * s * row);
      for (int pos = 1; pos <= 59; ++pos) p.drawPoint(g.X(pos), y);
    }
  }
  // Blue verticals: solid at 15, 30 and 45, dashed at the other fifths.
  for (int pos = 5; pos <= 55; pos += 5) {
    QPen pen(Qt::blue);
    if (pos % 15 != 0) pen.setDashPattern({5, 5});
    p.setPen(pen);
    p.drawLine(g.X(pos), haut, g.X(pos), bas);
  }
  // Red horizontals every 20 s: in the bend dialog solid at one and two tones.
  for (int k = 1; k <= 5; ++k) {
    for (int sens : {1, -1}) {
      if (sens < 0 && bend) continue;
      QPen pen(Qt::red);
      // In bend units 20 s pixels are 50, so the even lines (k = 2 and 4) are solid and the odd
      // ones dashed. Every tremolo-bar line is solid.
      if (bend && k % 2 == 1) pen.setDashPattern({5, 5});
      p.setPen(pen);
      const int y = B - sens * R(20 * s * k);
      p.drawLine(L, y, droite, y);
    }
  }
  if (!bend) {
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(L, B, droite, B);
  }
  // The curve, segment by segment from each point to the next.
  int precedent = -1;
  // Each segment takes its style from the vibrato of its starting point. Without vibrato it is
  // grey and thick; otherwise it is dotted, with one, two or three parallel lines for levels 1, 2
  // and 3.
  for (int pos = 0; pos < NB_POSITIONS_COURBE; ++pos) {
    if (!etat_.APoint(pos)) continue;
    if (precedent >= 0) {
      const QPoint a(g.X(precedent), g.Y(etat_.ValeurA(precedent)));
      const QPoint b(g.X(pos), g.Y(etat_.ValeurA(pos)));
      const int vib = etat_.VibratoA(precedent);
      if (vib == 0) {
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 3));
        p.drawLine(a, b);
      } else {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(a, b);
        if (vib >= 2) p.drawLine(a + QPoint(0, 1), b + QPoint(0, 1));
        if (vib == 3) p.drawLine(a - QPoint(0, 1), b - QPoint(0, 1));
      }
    }
    precedent = pos;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int pos = 0; pos < NB_POSITIONS_COURBE; ++pos)
    if (etat_.APoint(pos)) p.drawRect(g.X(pos) - 3, g.Y(etat_.ValeurA(pos)) - 3, 7, 7);
  p.end();
  QPainter(this).drawImage(0, 0, image);
}

void CurveEditor::Applique() {
  update();
  if (Change) Change();
}

void CurveEditor::mousePressEvent(QMouseEvent* e) {
  // Any button other than right and middle counts as the left one.
  const BoutonSouris b = e->button() == Qt::RightButton    ? BoutonSouris::Droit
                         : e->button() == Qt::MiddleButton ? BoutonSouris::Milieu
                                                           : BoutonSouris::Gauche;
  const QPoint pt = e->position().toPoint();
  suppression_.reset();
  // A left press that would delete a point waits for the release, so pressing a point in order to
  // drag it does not remove it first.
  if (b == BoutonSouris::Gauche && etat_.Supprimerait(geometrie_, pt.x(), pt.y())) {
    suppression_ = pt;
    return;
  }
  if (etat_.Clic(geometrie_, pt.x(), pt.y(), b)) Applique();
}

void CurveEditor::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QPoint pt = e->position().toPoint();
  if (etat_.Glisser(geometrie_, pt.x(), pt.y())) {
    // A real drag cancels the pending deletion.
    suppression_.reset();
    Applique();
  }
}

void CurveEditor::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !suppression_) return;
  const QPoint pt = *suppression_;
  suppression_.reset();
  // Replays the stored press as a left click. The point still sits at the height it was pressed
  // at, so Clic takes its delete branch.
  if (etat_.Clic(geometrie_, pt.x(), pt.y(), BoutonSouris::Gauche)) Applique();
}

}  // namespace fw
