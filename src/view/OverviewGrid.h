// The track overview grid: one row per track and one 20 x 20 px
// cell per measure, a cell filled with the track's colour when the track
// plays something there, the cursor's row shaded and its cell marked; the
// header strip above with the measure numbers and the markers. Drawing and
// hit-testing only: the widget that scrolls and clicks is the window's.
#pragma once

#include <QColor>
#include <QImage>

namespace fw {
class cPartition;
class cMesurePiste;
}

namespace fw::view {

inline constexpr int kCelluleGrille = 20;

// The system colours the grid is drawn with (button face, shadow, highlight, text).
struct CouleursGrille {
  QColor Face{0xf0, 0xf0, 0xf0};
  QColor Ombre{0xa0, 0xa0, 0xa0};
  QColor Lumiere{0xff, 0xff, 0xff};
  QColor Texte{0, 0, 0};
};

// A track measure counts as filled when its first beat is not empty and one
// of its beats holds notes.
bool MesureRemplie(const cMesurePiste& mp);

// Full columns and rows of an area (one more partial of each is drawn).
inline int ColonnesVisibles(int largeur) { return largeur / kCelluleGrille; }
inline int LignesVisibles(int hauteur) { return hauteur / kCelluleGrille; }

// The header (measure numbers and markers) from measure h + 1 on, `image` sized to the strip.
void DessinerEntete(QImage& image, const cPartition& score, int h, const CouleursGrille& c);
// The grid from measure h + 1 and track v + 1 on. With `piste` > 0 only that
// track's row is redrawn (the others are left as they are).
void DessinerGrille(QImage& image, const cPartition& score, int h, int v, const CouleursGrille& c, int piste = 0);

// The measure a double click in the header addresses (the nearer flag), or 0
// when the press was not in the marker band (y > 13) or past the last measure.
int MesureEntete(const cPartition& score, int h, int x, int y);
// The (track, measure) of a grid cell under (x, y), or {0, 0} outside existing cells.
struct CelluleGrille {
  int Piste = 0;
  int Mesure = 0;
};
CelluleGrille CelluleSous(const cPartition& score, int h, int v, int x, int y);

}  // namespace fw::view
