/*
 * Paints the overview grid, one column per measure and one row per track, into QImages, and maps
 * presses back to measures and cells. h and v count the columns and rows scrolled past, so column
 * j shows measure h + j + 1 and row i shows track v + i + 1; MesureEntete and CelluleSous invert
 * the same sums. DessinerEntete draws markers and measure numbers. DessinerGrille fills each cell
 * with the track's colour when MesureRemplie finds content, shades the cursor's row and marks the
 * cursor's cell.
 */
#include "view/OverviewGrid.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "model/Score.h"
#include "view/MusicGlyphs.h"

namespace fw::view {

namespace {

// Reads a colour stored as 0x00BBGGRR, with red in the low byte.
QColor Couleur(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Each component multiplied by f and capped at 255.
QColor Echelle(const QColor& c, double f) {
  const auto m = [f](int v) { return std::clamp(static_cast<int>(v * f), 0, 255); };
  return QColor(m(c.red()), m(c.green()), m(c.blue()));
}

// Brightness factor for row k of a shaded cell: 1.2 at k = 2, falling by 1/30 per row to about
// 0.67 at k = 18, so the cell goes from light at the top to dark at the bottom.
double Facteur(int k) { return 1.2 - (k - 2) / 30.0; }

QFont Petite(bool gras, int points) {
  QFont f("DejaVu Sans");
  // The pixel size is two above the point figure: 7 gives 9 px.
  f.setPixelSize(points + 2);
  f.setBold(gras);
  return f;
}

}  // namespace

// A track measure counts as filled only when its first beat exists and is not empty, and at least
// one beat is a normal beat. Beats of any other status on their own leave the cell unfilled.
bool MesureRemplie(const cMesurePiste& mp) {
  const cAccord* premier = mp.PremierAccord();
  if (!premier || premier->Statut == ACCORD_VIDE) return false;
  for (int b = 1; b <= mp.NbAccords(); ++b)
    if (mp.Accord(b)->Statut == ACCORD_NORMAL) return true;
  return false;
}

void DessinerEntete(QImage& image, const cPartition& score, int h, const CouleursGrille& c) {
  if (image.isNull() || image.width() <= 0) return;
  QPainter p(&image);
  p.fillRect(image.rect(), c.Face);
  // j runs to n inclusive, so a partly visible last column is still drawn; the loops stop at the
  // first number past the score's end.
  const int n = ColonnesVisibles(image.width());
  for (int j = 0; j <= n; ++j) {
    const int m = h + j + 1;
    const cMesure* mesure = score.Mesure(m);
    if (!mesure) break;
    const int x = kCelluleGrille * j;
    if (mesure->Marker) {
      // A later marker clears what an earlier name ran over.
      p.fillRect(QRect(x - 1, 3, image.width() - x + 1, 11), c.Face);
      const QColor mc = Couleur(mesure->Marker->Couleur);
      p.setPen(mc);
      // The three lines and the point build a small flag that narrows to the right, from 7 px tall
      // down to one pixel.
      p.drawLine(x, 5, x, 11);
      p.drawLine(x + 1, 6, x + 1, 10);
      p.drawLine(x + 2, 7, x + 2, 9);
      p.drawPoint(x + 3, 8);
      p.setFont(Petite(true, 7));
      p.drawText(QPoint(x + 6, 12), QString::fromStdString(mesure->Marker->Nom));
    }
  }
  // Numbers go in a second pass, so the marker bands cleared in the first pass cannot erase them.
  p.setFont(Petite(false, 6));
  p.setPen(c.Texte);
  for (int j = 0; j <= n; ++j) {
    const int m = h + j + 1;
    if (!score.Mesure(m)) break;
    const int x = kCelluleGrille * j;
    p.drawText(QRect(x - 2, 13, kCelluleGrille, image.height() - 13), Qt::AlignHCenter | Qt::AlignTop,
               QString::number(m));
  }
}

void DessinerGrille(QImage& image, const cPartition& score, int h, int v, const CouleursGrille& c, int piste) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
  QPainter p(&image);
  const int n = ColonnesVisibles(image.width());
  const int r = LignesVisibles(image.height());
  const int largeur = image.width();
  // With piste 0 the whole grid is painted, with the shadow and light edge at the top. A track
  // number repaints only that track's row and leaves the rest of the image as it was.
  if (piste == 0) {
    p.setPen(c.Ombre);
    p.drawLine(0, 0, largeur, 0);
    p.setPen(c.Lumiere);
    p.drawLine(0, 1, largeur, 1);
  }
  for (int i = 0; i <= r; ++i) {
    const int t = v + i + 1;
    if (piste > 0 && t != piste) continue;
    const int y = kCelluleGrille * i;
    p.fillRect(QRect(0, y + 2, largeur, kCelluleGrille), c.Face);
    const cPiste* track = score.Piste(t);
    const bool curseur = t == score.NumPisteEC;
    // Even a row with no track gets the cursor's shading when the cursor's track number falls on
    // it.
    if (curseur) {
      for (int k = 0; k < kCelluleGrille; ++k) {
        p.setPen(Echelle(c.Face, Facteur(k)));
        p.drawLine(0, y + 2 + k, largeur, y + 2 + k);
      }
    }
    if (!track) continue;
    p.setPen(c.Ombre);
    p.drawLine(0, kCelluleGrille * (i + 1), largeur, kCelluleGrille * (i + 1));
    p.setPen(c.Lumiere);
    p.drawLine(0, y + 21, largeur, y + 21);
    // The cursor's row shades its cells from light to dark: the two cells it
    // can show (filled, empty) are shaded once and copied.
    QImage pleine, vide;
    // Builds an 18 by 19 tile with row k scaled by Facteur(k). Each row builds at most two such
    // tiles, only when first needed, and reuses them for every cell.
    const auto ombree = [](const QColor& couleur) {
      QImage cellule(18, 19, QImage::Format_RGB32);
      for (int k = 0; k < 19; ++k) {
        const QRgb rgb = Echelle(couleur, Facteur(k)).rgb();
        auto* ligne = reinterpret_cast<QRgb*>(cellule.scanLine(k));
        std::fill(ligne, ligne + 18, rgb);
      }
      return cellule;
    };
    for (int j = 0; j <= n; ++j) {
      const int m = h + j + 1;
      const cMesurePiste* mp = score.MesurePiste(m, t);
      if (!mp) break;
      const int x = kCelluleGrille * j;
      const bool remplie = MesureRemplie(*mp);
      const QColor cellule = remplie ? Couleur(track->Couleur) : c.Face;
      if (curseur) {
        QImage& tuile = remplie ? pleine : vide;
        if (tuile.isNull()) tuile = ombree(cellule);
        p.drawImage(x, y + 2, tuile);
      } else {
        p.fillRect(QRect(x, y + 2, 18, 18), cellule);
      }
      // The cursor's own cell gets a sunken frame around a 10 by 10 black square.
      if (curseur && m == score.NumMesureEC) {
        p.setPen(c.Ombre);
        p.drawLine(x + 3, y + 15, x + 3, y + 5);
        p.drawLine(x + 3, y + 5, x + 14, y + 5);
        p.setPen(c.Lumiere);
        p.drawLine(x + 4, y + 16, x + 14, y + 16);
        p.drawLine(x + 14, y + 16, x + 14, y + 5);
        p.fillRect(QRect(x + 4, y + 6, 10, 10), Qt::black);
      }
      p.setPen(c.Ombre);
      p.drawLine(x + 18, y + 2, x + 18, y + 21);
      p.setPen(c.Lumiere);
      p.drawLine(x + 19, y + 2, x + 19, y + 21);
    }
  }
}

int MesureEntete(const cPartition& score, int h, int x, int y) {
  // Only the top 14 px, where the numbers sit, respond to presses. Adding 11 to x moves each
  // column's hit area 11 px left of its cell.
  if (y > 13 || x < 0) return 0;
  const int m = (x + 11) / kCelluleGrille + h + 1;
  return score.Mesure(m) ? m : 0;
}

CelluleGrille CelluleSous(const cPartition& score, int h, int v, int x, int y) {
  if (x < 0 || y < 0) return {};
  const int t = v + y / kCelluleGrille + 1;
  const int m = h + x / kCelluleGrille + 1;
  // Returns an empty cell for a negative coordinate or for a place with no track measure.
  if (!score.MesurePiste(m, t)) return {};
  return {t, m};
}

}  // namespace fw::view
