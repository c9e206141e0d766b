// Pixel-exact drawing helpers shared by the row painters: the marks are
// specified pixel by pixel, so lines, blocks and texts are placed without
// antialiasing on whole pixels (glyphs and texts keep theirs).
#pragma once

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <map>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <string>
#include <vector>

#include "model/Rounding.h"
#include "view/MusicGlyphs.h"
#include "view/Painting.h"

namespace fw::view::detail {

inline int Rnd(double x) { return static_cast<int>(RoundHalfEven(x)); }

inline bool SurPapier(const QPainter& p) {
  return p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster;
}

// On paper (a printer or PDF file) the blocks and pixels of one colour
// drawn one after the other are held and written as one fill: a page
// description then takes a list of rectangles instead of a fill with its
// state for each string line, bar line, beam and white box. Whatever draws
// otherwise on the painter first writes what is held (Vider), so that the
// marks keep their order.
class LotBlocs {
 public:
  static void Ajouter(QPainter& p, const QRect& r, const QColor& c) {
    Lot& l = Courant();
    if (l.p && (l.p != &p || l.c != c || l.t != p.transform())) Vider(*l.p);
    if (!l.p) {
      l.p = &p;
      l.c = c;
      l.t = p.transform();
    }
    // A block that continues one of the last few along its row or column
    // (a beam from beat to beat, a stem) is written as one with it.
    for (size_t k = l.r.size(), n = 0; k > 0 && n < 8; --k, ++n) {
      QRect& d = l.r[k - 1];
      const bool rangee = d.top() == r.top() && d.height() == r.height() && r.left() <= d.right() + 1 &&
                          r.right() >= d.left() - 1;
      const bool colonne = d.left() == r.left() && d.width() == r.width() && r.top() <= d.bottom() + 1 &&
                           r.bottom() >= d.top() - 1;
      if (rangee || colonne) {
        d = d.united(r);
        return;
      }
    }
    l.r.push_back(r);
  }
  // True when blocks are held for another painter, frame or colour than `c`.
  static bool Autre(const QPainter& p, const QColor& c) {
    const Lot& l = Courant();
    return l.p && !l.r.empty() && (l.p != &p || l.c != c || l.t != p.transform());
  }
  static void Vider(QPainter& p) {
    Lot& l = Courant();
    if (l.p != &p || l.r.empty()) {
      if (l.p == &p) l.p = nullptr;
      return;
    }
    // Only what differs is changed, and changed back: each change is
    // written into the page.
    const bool autreRepere = p.transform() != l.t;
    const QTransform repere = p.transform();
    if (autreRepere) p.setTransform(l.t);
    const QPen stylo = p.pen();
    const QBrush brosse = p.brush();
    p.setPen(Qt::NoPen);
    p.setBrush(l.c);
    p.drawRects(l.r.data(), static_cast<int>(l.r.size()));
    p.setPen(stylo);
    p.setBrush(brosse);
    if (autreRepere) p.setTransform(repere);
    l.r.clear();
    l.p = nullptr;
  }

 private:
  struct Lot {
    QPainter* p = nullptr;
    QColor c;
    QTransform t;
    std::vector<QRect> r;
  };
  static Lot& Courant() {
    static thread_local Lot l;
    return l;
  }
};

// On paper the glyphs of the music font and the letters of texts drawn one
// after the other in one colour are held too and written as one line of
// text per font: a page description then takes a position for each glyph
// instead of a text object with its state. What is held is written after
// the blocks held: white boxes go under the fret numbers that follow them.
class LotGlyphes {
 public:
  static void Ajouter(QPainter& p, const QString& cle, const QRawFont& police, const QList<quint32>& glyphes,
                      const QList<QPointF>& positions, const QColor& c) {
    Lot& l = Courant();
    if (l.application != QCoreApplication::instance()) {
      // Fonts belong to the application that loaded them: they are let go
      // when it ends.
      l = Lot{};
      l.application = QCoreApplication::instance();
      Polices().clear();
      qAddPostRoutine(&LotGlyphes::Liberer);
    }
    if (l.p && (l.p != &p || l.c != c || l.t != p.transform())) Vider(*l.p);
    if (!l.p) {
      l.p = &p;
      l.c = c;
      l.t = p.transform();
    }
    Police& t = l.polices[cle];
    if (t.glyphes.isEmpty()) t.police = police;
    t.glyphes.append(glyphes);
    t.positions.append(positions);
  }
  // A text with its baseline's left end at (x, y); false when the font
  // lacks one of its characters (the caller then draws it as text).
  static bool AjouterTexte(QPainter& p, const QFont& f, const QColor& c, double x, double y, const QString& t) {
    const QString cle = f.key();
    if (Courant().application != QCoreApplication::instance()) {
      // A lot not yet begun for this application: its fonts start afresh.
      Courant() = Lot{};
      Courant().application = QCoreApplication::instance();
      Polices().clear();
      qAddPostRoutine(&LotGlyphes::Liberer);
    }
    auto& polices = Polices();
    auto it = polices.find(cle);
    if (it == polices.end()) it = polices.emplace(cle, QRawFont::fromFont(f)).first;
    const QRawFont& police = it->second;
    if (!police.isValid()) return false;
    const QList<quint32> glyphes = police.glyphIndexesForString(t);
    if (glyphes.size() != t.size()) return false;
    for (quint32 g : glyphes) {
      if (g == 0) return false;
    }
    const QList<QPointF> avances = police.advancesForGlyphIndexes(glyphes);
    QList<QPointF> positions;
    positions.reserve(glyphes.size());
    double xc = x;
    for (qsizetype i = 0; i < glyphes.size(); ++i) {
      positions.push_back(QPointF(xc, y));
      xc += avances[i].x();
    }
    Ajouter(p, cle, police, glyphes, positions, c);
    return true;
  }
  static void Vider(QPainter& p) {
    Lot& l = Courant();
    if (l.p != &p) return;
    LotBlocs::Vider(p);
    const bool autreRepere = p.transform() != l.t;
    const QTransform repere = p.transform();
    if (autreRepere) p.setTransform(l.t);
    const QPen stylo = p.pen();
    const bool autreStylo = stylo.style() == Qt::NoPen || stylo.color() != l.c;
    if (autreStylo) p.setPen(l.c);
    for (auto& [cle, t] : l.polices) {
      if (t.glyphes.isEmpty()) continue;
      QGlyphRun run;
      run.setRawFont(t.police);
      run.setGlyphIndexes(t.glyphes);
      run.setPositions(t.positions);
      p.drawGlyphRun(QPointF(0, 0), run);
      t.glyphes.clear();
      t.positions.clear();
    }
    if (autreStylo) p.setPen(stylo);
    if (autreRepere) p.setTransform(repere);
    l.p = nullptr;
  }

 private:
  static void Liberer() {
    Courant() = Lot{};
    Polices().clear();
  }
  struct Police {
    QRawFont police;
    QList<quint32> glyphes;
    QList<QPointF> positions;
  };
  struct Lot {
    const QCoreApplication* application = nullptr;
    QPainter* p = nullptr;
    QColor c;
    QTransform t;
    std::map<QString, Police> polices;
  };
  static Lot& Courant() {
    static thread_local Lot l;
    return l;
  }
  static std::map<QString, QRawFont>& Polices() {
    static thread_local std::map<QString, QRawFont> polices;
    return polices;
  }
};

// Writes what the painter holds before it draws something else.
inline void Vider(QPainter& p) {
  if (SurPapier(p)) {
    LotBlocs::Vider(p);
    LotGlyphes::Vider(p);
  }
}

// On paper an arc the screen draws pixel by pixel is one curve, from
// (xs, yBout) to (xe, yBout) through yMilieu at its middle; false on screen.
inline bool ArcPapier(QPainter& p, double xs, double xe, double yBout, double yMilieu, const QColor& c,
                      double epaisseur = 1) {
  if (!SurPapier(p)) return false;
  LotBlocs::Vider(p);
  LotGlyphes::Vider(p);
  // Both control points at yc put the curve's middle at yMilieu.
  const double yc = (4 * yMilieu - yBout) / 3;
  QPainterPath arc(QPointF(xs, yBout));
  arc.cubicTo(QPointF(xs + (xe - xs) / 4, yc), QPointF(xe - (xe - xs) / 4, yc), QPointF(xe, yBout));
  const QPen stylo = p.pen();
  const QBrush brosse = p.brush();
  p.setPen(QPen(c, epaisseur, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setPen(stylo);
  p.setBrush(brosse);
  return true;
}

inline void Pixel(QPainter& p, int x, int y, const QColor& c) {
  if (SurPapier(p)) return LotBlocs::Ajouter(p, QRect(x, y, 1, 1), c);
  p.fillRect(x, y, 1, 1, c);
}

// A 1-pixel line from (x1, y1) to (x2, y2), the end point left out as on a
// classic canvas.

inline void Ligne(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  if (SurPapier(p)) {
    // A printer or PDF file takes the line itself rather than its pixels.
    if (x1 == x2 && y1 == y2) return;
    LotBlocs::Vider(p);
    LotGlyphes::Vider(p);
    p.save();
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    p.restore();
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(c, 0));
  if (x1 == x2 && y1 == y2) {
    p.restore();
    return;
  }
  // Walk the line and stop one pixel short of its end.
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  while (!(x == x2 && y == y2)) {
    p.fillRect(x, y, 1, 1, c);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  p.restore();
}

// Filled block with corners (x1, y1) and (x2, y2); column x2 and row y2
// are not painted.
inline void Bloc(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (SurPapier(p)) {
    if (x2 > x1 && y2 > y1) LotBlocs::Ajouter(p, QRect(x1, y1, x2 - x1, y2 - y1), c);
    return;
  }
  p.fillRect(x1, y1, x2 - x1, y2 - y1, c);
}

// Vertical column from y1 to y2, both painted.
inline void Colonne(QPainter& p, int x, int y1, int y2, const QColor& c) {
  if (y2 < y1) std::swap(y1, y2);
  if (SurPapier(p)) return LotBlocs::Ajouter(p, QRect(x, y1, 1, y2 - y1 + 1), c);
  p.fillRect(x, y1, 1, y2 - y1 + 1, c);
}
inline void Rangee(QPainter& p, int x1, int x2, int y, const QColor& c) {
  if (x2 < x1) std::swap(x1, x2);
  if (SurPapier(p)) return LotBlocs::Ajouter(p, QRect(x1, y, x2 - x1 + 1, 1), c);
  p.fillRect(x1, y, x2 - x1 + 1, 1, c);
}

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Text with its cell's top-left corner at (x, y); `fond` paints the cell first.
inline void Texte(QPainter& p, const QFont& f, const QColor& c, int x, int y, const QString& t,
                  const QColor* fond = nullptr) {
  if (SurPapier(p)) {
    // A saved and restored state is written whole into a page: change only
    // what differs, and change it back.
    QFontMetrics fm(f);
    if (!fond && LotGlyphes::AjouterTexte(p, f, c, x, y + fm.ascent(), t)) return;
    LotBlocs::Vider(p);
    LotGlyphes::Vider(p);
    if (fond) p.fillRect(x, y, fm.horizontalAdvance(t), fm.height(), *fond);
    const QFont police = p.font();
    const QPen stylo = p.pen();
    const bool autrePolice = !(police == f), autreStylo = stylo.style() == Qt::NoPen || stylo.color() != c;
    if (autrePolice) p.setFont(f);
    if (autreStylo) p.setPen(c);
    p.drawText(QPoint(x, y + fm.ascent()), t);
    if (autrePolice) p.setFont(police);
    if (autreStylo) p.setPen(stylo);
    return;
  }
  p.save();
  p.setFont(f);
  QFontMetrics fm(f);
  if (fond) p.fillRect(x, y, fm.horizontalAdvance(t), fm.height(), *fond);
  p.setPen(c);
  p.drawText(QPoint(x, y + fm.ascent()), t);
  p.restore();
}
inline int Largeur(const QFont& f, const QString& t) { return QFontMetrics(f).horizontalAdvance(t); }
inline int Hauteur(const QFont& f) { return QFontMetrics(f).height(); }

// Fixed small faces of the marks.
inline QFont Petite(int points) { return PoliceEcran("Small Fonts", points); }

}  // namespace fw::view::detail
