// Painting the view: the visible lines on screen (only the changed ones
// unless everything must be redrawn), the one-line layout, and the whole
// score as one image for export.
#include <QPainter>
#include <QtMath>
#include <optional>
#include <utility>
#include <vector>

#include "view/PaintTools.h"

namespace fw::view {

using namespace detail;

namespace {

// Draws one track's row of the measures premier..dernier into `ligne`; with
// a `zone` (x in layout pixels), only that part is cleared first, and only
// it holds the finished row.
void DessinerRangee(const cPartition& score, const cAffichage& vue, QImage& ligne, int premier, int dernier, int t,
                    bool exportation, const EtatLecture& lecture, bool horizontal, int hp, bool propre = false,
                    std::optional<std::pair<int, int>> zone = std::nullopt) {
  QPainter p(&ligne);
  const int largeur = qRound(ligne.width() / ligne.devicePixelRatio());
  if (zone) {
    const QRect r(zone->first, 0, zone->second - zone->first, qCeil(ligne.height() / ligne.devicePixelRatio()));
    // No clip (a clipped painter draws lines a little differently): what the
    // measures draw outside the zone is not copied.
    p.fillRect(r, CouleurWindows(vue.Param.ColBackG));
  } else {
    EffacerLigne(ligne, vue.Param);
  }
  ContexteDessin c{score, vue, p, largeur, exportation, propre, exportation ? EtatLecture{} : lecture};
  if (horizontal) DessinerCordesH(c, t, -hp);
  else DessinerCordes(c, t, 0);
  for (int m = premier; m <= dernier; ++m) DessinerMesure(c, m, t, horizontal ? -hp : 0);
}

// First and last header of each line.
std::vector<std::pair<int, int>> Lignes(const cAffichage& vue) {
  std::vector<std::pair<int, int>> lignes;
  for (int m = 1; m <= vue.NbMesures(); ++m) {
    if (lignes.empty() || vue.Mesure(m).AffLigne != vue.Mesure(lignes.back().first).AffLigne) {
      lignes.emplace_back(m, m);
    } else {
      lignes.back().second = m;
    }
  }
  return lignes;
}

// The part of line premier..dernier to paint again for its changed measures:
// the whole line, from its first measure (painting from the first changed
// measure alone left a cursor box behind on screen in a French session, not
// yet explained). None when no measure of the line changed.
struct PlageLigne {
  int X1 = 0, X2 = 0;
  int Premier = 0, Dernier = 0;
};
std::optional<PlageLigne> Plage(const cAffichage& vue, int premier, int dernier, int largeur) {
  for (int m = premier; m <= dernier; ++m)
    if (vue.Mesure(m).AffModifiee) return PlageLigne{0, largeur, premier, dernier};
  return std::nullopt;
}

}  // namespace

std::vector<QRect> ZonesModifiees(const cAffichage& vue, int largeur) {
  std::vector<QRect> zones;
  if (vue.RedessinerTout || !vue.ScrollingVertical) return zones;
  const int lw = largeur + 1;
  const int hauteur = vue.RangeesParLigne() * vue.HauteurLigne + 1;
  for (const auto& [premier, dernier] : Lignes(vue))
    if (const std::optional<PlageLigne> p = Plage(vue, premier, dernier, lw))
      zones.emplace_back(p->X1, vue.Mesure(premier).AffY, p->X2 - p->X1, hauteur);
  return zones;
}

QImage DessinerExport(const cPartition& score, const cAffichage& vue, bool propre) {
  int largeur = vue.LargeurZone + 1;
  if (score.Bulk || !vue.ScrollingVertical || vue.NbMesures() != score.NbMesures()) return {};
  int h = vue.HauteurLigne;
  std::vector<std::pair<int, int>> lignes = Lignes(vue);
  std::vector<int> pistes;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    if (vue.PisteAffichee(score, t)) pistes.push_back(t);
  }
  int rangees = static_cast<int>(lignes.size() * pistes.size());
  QImage image(largeur, std::max(1, rangees * (h + 1)), QImage::Format_RGB32);
  image.fill(CouleurWindows(vue.Param.ColBackG));
  if (rangees == 0) return image;
  QImage ligne(largeur, h + 1, QImage::Format_RGB32);
  QPainter cible(&image);
  for (const auto& [premier, dernier] : lignes) {
    for (int t : pistes) {
      DessinerRangee(score, vue, ligne, premier, dernier, t, true, {}, false, 0, propre);
      int y = vue.Mesure(premier).AffY + vue.Piste(t).AffYRangee;
      cible.drawImage(QPoint(0, y), ligne, QRect(0, 0, largeur, h));
    }
  }
  return image;
}

bool DrawExportRowByRow(const cPartition& score, const cAffichage& vue, bool clean,
                             const std::function<bool(int width, int height)>& begin,
                             const std::function<bool(const QRgb* pixels)>& row) {
  const int width = vue.LargeurZone + 1;
  if (score.Bulk || !vue.ScrollingVertical || vue.NbMesures() != score.NbMesures() || width <= 0) return false;
  const int h = vue.HauteurLigne;
  std::vector<std::pair<int, int>> lines = Lignes(vue);
  std::vector<int> tracks;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    if (vue.PisteAffichee(score, t)) tracks.push_back(t);
  }
  const int rows = static_cast<int>(lines.size() * tracks.size());
  const int height = std::max(1, rows * (h + 1));
  if (!begin(width, height)) return false;
  QImage background(width, 1, QImage::Format_RGB32);
  background.fill(CouleurWindows(vue.Param.ColBackG));
  // Rows come in score order, each below the one before; what lies between
  // them is background.
  int y = 0;  // the next image row to hand over
  auto backgroundUntil = [&](int end) {
    for (; y < end; ++y) {
      if (!row(reinterpret_cast<const QRgb*>(background.constScanLine(0)))) return false;
    }
    return true;
  };
  QImage band(width, h + 1, QImage::Format_RGB32);
  for (const auto& [first, last] : lines) {
    for (int t : tracks) {
      const int top = vue.Mesure(first).AffY + vue.Piste(t).AffYRangee;
      if (top + h <= y) continue;  // above what was handed over: cannot happen in this layout
      DessinerRangee(score, vue, band, first, last, t, true, {}, false, 0, clean);
      if (!backgroundUntil(std::min(top, height))) return false;
      for (; y < std::min(top + h, height); ++y) {
        if (!row(reinterpret_cast<const QRgb*>(band.constScanLine(y - top)))) return false;
      }
    }
  }
  return backgroundUntil(height);
}

void Dessiner(const cPartition& score, cAffichage& vue, QImage& zone, const EtatLecture& lecture) {
  if (score.Bulk || vue.NbMesures() != score.NbMesures() || zone.isNull()) return;
  vue.HauteurLigne = vue.GeometriePiste(score, score.NumPisteEC).HauteurLigne;
  int h = vue.HauteurLigne;
  int r = vue.RangeesParLigne();
  // Layout and painting work in layout pixels; an image with a device pixel
  // ratio above 1 (a high-density screen) gets every row drawn at its own
  // resolution, so lines and glyphs stay sharp.
  const qreal dpr = zone.devicePixelRatio();
  const int zw = qRound(zone.width() / dpr), zh = qRound(zone.height() / dpr);
  const int lw = zw + 1;
  QImage ligne(qCeil(lw * dpr), qCeil((h + 1) * dpr), QImage::Format_RGB32);
  ligne.setDevicePixelRatio(dpr);
  const QRectF source(0, 0, lw * dpr, h * dpr);
  QPainter ecran(&zone);
  QColor fond = CouleurWindows(vue.Param.ColBackG);
  std::vector<int> pistes;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    if (vue.PisteAffichee(score, t)) pistes.push_back(t);
  }

  if (!vue.ScrollingVertical) {
    int hp = vue.BarreH.Position, v = vue.BarreV.Position;
    int premier = vue.NbMesures(), dernier = vue.NbMesures();
    for (int m = 1; m <= vue.NbMesures(); ++m) {
      const AffMesure& a = vue.Mesure(m);
      if (a.AffX + 2 * a.AffLargeurContenu - hp >= 0) {
        premier = m;
        break;
      }
    }
    for (int m = premier; m <= vue.NbMesures(); ++m) {
      if (vue.Mesure(m).AffX - hp >= zw) {
        dernier = m;
        break;
      }
    }
    for (int t : pistes) {
      int haut = vue.Piste(t).AffYRangee - v * h;
      if (haut + h < 0) continue;
      if (haut > zh) break;
      DessinerRangee(score, vue, ligne, premier, dernier, t, false, lecture, true, hp);
      ecran.drawImage(QRectF(0, haut, lw, h), ligne, source);
    }
    int bas = r * h - v * h;
    if (bas < zh) ecran.fillRect(0, bas, zw, zh - bas, fond);
    vue.RedessinerTout = false;
    return;
  }

  int v = vue.BarreV.Position;
  for (const auto& [premier, dernier] : Lignes(vue)) {
    const std::optional<PlageLigne> plage = Plage(vue, premier, dernier, lw);
    for (int m = premier; m <= dernier; ++m) vue.Mesure(m).AffModifiee = false;
    int haut = vue.Mesure(premier).AffY - v * h;
    if (haut > zh || (!plage && !vue.RedessinerTout) || haut + r * h <= 0) continue;
    for (int t : pistes) {
      int rangee = haut + vue.Piste(t).AffYRangee;
      if (rangee + h < 0) continue;
      if (rangee > zh) break;
      if (vue.RedessinerTout) {
        DessinerRangee(score, vue, ligne, premier, dernier, t, false, lecture, false, 0);
        ecran.drawImage(QRectF(0, rangee, lw, h), ligne, source);
      } else {
        // Only the changed measures' part of the row.
        DessinerRangee(score, vue, ligne, plage->Premier, plage->Dernier, t, false, lecture, false, 0, false,
                       std::pair{plage->X1, plage->X2});
        const int l = plage->X2 - plage->X1;
        ecran.drawImage(QRectF(plage->X1, rangee, l, h), ligne, QRectF(plage->X1 * dpr, 0, l * dpr, h * dpr));
      }
    }
  }
  vue.RedessinerTout = false;
  if (vue.NbMesures() > 0) {
    int bas = vue.Mesure(vue.NbMesures()).AffY + r * h - v * h;
    if (bas < zh) ecran.fillRect(0, bas + 1, zw, zh - bas, fond);
  }
}

}  // namespace fw::view

namespace fw::view {

namespace {

void PreparerVue(cPartition& score, cAffichage& vue, const ParamEcran& param, const OptionsRendu& options) {
  vue.Param = param;
  vue.ScrollingVertical = true;
  vue.VueMultipiste = options.Multipiste;
  vue.StandardNotation = options.Notation;
  vue.LargeurZone = std::max(100, options.Largeur) - 1;
  if (score.Piste(options.Piste)) score.NumPisteEC = options.Piste;
  score.NumMesureEC = 1;
  score.NumAccordEC = 1;
  score.CordeEC = 1;
  if (vue.VueMultipiste && score.Piste(score.NumPisteEC)) {
    // The cursor's track is always shown.
    score.Piste(score.NumPisteEC)->Visible = true;
  }
  vue.CompterPistesVisibles(score);
  vue.HauteurLigne = vue.GeometriePiste(score, score.NumPisteEC).HauteurLigne;
  vue.ActualiserPiste(score, score.NumPisteEC);
}

}  // namespace

QImage RendreImage(cPartition& score, const ParamEcran& param, const OptionsRendu& options) {
  cAffichage vue;
  PreparerVue(score, vue, param, options);
  return DessinerExport(score, vue, options.Clean);
}

bool RenderImageRowByRow(cPartition& score, const ParamEcran& param, const OptionsRendu& options,
                          const std::function<bool(int width, int height)>& begin,
                          const std::function<bool(const QRgb* pixels)>& row) {
  cAffichage vue;
  PreparerVue(score, vue, param, options);
  return DrawExportRowByRow(score, vue, options.Clean, begin, row);
}

}  // namespace fw::view
