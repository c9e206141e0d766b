// Pixel-exact drawing helpers shared by the row painters: the marks are
// specified pixel by pixel, so lines, blocks and texts are placed without
// antialiasing on whole pixels (glyphs and texts keep theirs).
#pragma once

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <string>

#include "model/Rounding.h"
#include "view/MusicGlyphs.h"
#include "view/Painting.h"

namespace fw::view::detail {

inline int Rnd(double x) { return static_cast<int>(RoundHalfEven(x)); }

inline void Pixel(QPainter& p, int x, int y, const QColor& c) { p.fillRect(x, y, 1, 1, c); }

// A 1-pixel line from (x1, y1) to (x2, y2), the end point left out as on a
// classic canvas.
inline bool SurPapier(const QPainter& p) {
  return p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster;
}

inline void Ligne(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  if (SurPapier(p)) {
    // A printer or PDF file takes the line itself rather than its pixels.
    if (x1 == x2 && y1 == y2) return;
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
  p.fillRect(x1, y1, x2 - x1, y2 - y1, c);
}

// Vertical column from y1 to y2, both painted.
inline void Colonne(QPainter& p, int x, int y1, int y2, const QColor& c) {
  if (y2 < y1) std::swap(y1, y2);
  p.fillRect(x, y1, 1, y2 - y1 + 1, c);
}
inline void Rangee(QPainter& p, int x1, int x2, int y, const QColor& c) {
  if (x2 < x1) std::swap(x1, x2);
  p.fillRect(x1, y, x2 - x1 + 1, 1, c);
}

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Text with its cell's top-left corner at (x, y); `fond` paints the cell first.
inline void Texte(QPainter& p, const QFont& f, const QColor& c, int x, int y, const QString& t,
                  const QColor* fond = nullptr) {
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
