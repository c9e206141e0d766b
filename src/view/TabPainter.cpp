// The tablature part of a measure: bar lines, repeats, endings, time
// signature and number; each beat's fret numbers, cursor box, rhythm stems,
// beams, stubs and dots, rests; tuplets and the playback marks.
#include <algorithm>
#include <cmath>

#include "model/Navigation.h"
#include "model/Texts.h"
#include "view/MeasureDrawing.h"

namespace fw::view {

using namespace detail;

namespace {

void BlocCouleur(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) { Bloc(p, x1, y1, x2, y2, c); }

// Fills the antialiased ellipse inscribed in the box (x1, y1)-(x2, y2), then restores the painter.
void Ellipse(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  Vider(p);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
  p.restore();
}

}  // namespace

namespace detail {

// Rest shapes; `portee` draws the staff variant around reference y.
void DessinerSilence(QPainter& p, int duree, bool pointe, int x, int y, const QColor& c, bool portee) {
  int dx = portee ? -1 : 0;  // staff dots sit one pixel further left
  switch (duree) {
    case DUREE_RONDE:
      if (portee) {
        // Hangs from the line above the middle one.
        BlocCouleur(p, x - 4, y - 7, x + 4, y - 3, c);
        if (pointe) BlocCouleur(p, x + 5 + dx, y - 2, x + 7 + dx, y, c);
      } else {
        BlocCouleur(p, x - 5, y - 5, x + 5, y, c);
        if (pointe) BlocCouleur(p, x + 5, y - 2, x + 7, y, c);
      }
      return;
    case DUREE_BLANCHE:
      if (portee) BlocCouleur(p, x - 4, y - 4, x + 4, y, c);
      else BlocCouleur(p, x - 5, y + 1, x + 5, y + 6, c);
      if (pointe) BlocCouleur(p, x + 5 + dx, y + 1, x + 7 + dx, y + 3, c);
      return;
    case DUREE_NOIRE: {
      static constexpr int kPoints[16][2] = {{-1, -8}, {2, -5},  {2, -3}, {0, 0},  {0, 2},  {2, 5},  {-1, 5}, {0, 9},
                                             {-3, 6},  {-3, 4}, {-2, 3}, {1, 3}, {-2, 0}, {-2, -1}, {1, -4}, {0, -7}};
      QPolygon poly;
      for (const auto& pt : kPoints) poly << QPoint(x + pt[0], y + pt[1]);
      Vider(p);
      p.save();
      // Antialiasing is off and the pen is cosmetic so the polygon's edges fall on whole pixels
      // like the other pixel marks.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(c, 0));
      p.setBrush(c);
      p.drawPolygon(poly);
      p.restore();
      if (pointe) BlocCouleur(p, x + 3 + dx, y + 8, x + 5 + dx, y + 10, c);
      return;
    }
    default: {
      // Shorter rests share one slanted stem. The flag count is clamped to 1..4, so longer
      // duration codes still draw four flags, each 4 px lower and 1 px further left along the
      // slant.
      int k = std::clamp(duree, 1, 4);
      int xp = x + 3, yp = y - 8;
      Ligne(p, xp, yp, xp - 5, yp + 17, c);
      for (int f = 0; f < k; ++f) {
        Ligne(p, xp - f, yp + 4 * f, xp - f - 6, yp + 4 * f + 2, c);
        BlocCouleur(p, xp - f - 4, yp + 4 * f, xp - f - 2, yp + 4 * f + 3, c);
        Pixel(p, xp - f - 5, yp + 4 * f + 1, c);
      }
      if (pointe) BlocCouleur(p, xp - 1 + dx, yp + 16, xp + 1 + dx, yp + 18, c);
      return;
    }
  }
}

bool EstAccordCurseur(const ContexteDessin& c, const EtatMesure& e, int i) {
  // NumAccordEC counts beats from 1 while i counts from 0.
  return e.curseurIci && c.Score.NumAccordEC == i + 1;
}

bool EstAccordJoue(const ContexteDessin& c, const EtatMesure& e, int i) {
  // Matches the playback position by measure, track and 1-based beat.
  return c.Lecture.EnLecture && c.Lecture.Mesure == e.m && c.Lecture.Piste == e.t && c.Lecture.Accord == i + 1;
}

// Returns the text drawn for a note: two spaces for no note, an empty cell or an unknown type; "x"
// for dead; the fret for normal. A tie yields "L" when it has no struck origin or the origin is
// dead; otherwise it yields two spaces and sets *liee, so the caller draws a tie arc in place of a
// number. `liee` may be null.
QString TexteCase(const cPartition& score, const EtatMesure& e, int i, int corde, bool* liee) {
  if (liee) *liee = false;
  const cNote* n = e.Accord(i).Note(corde);
  if (!n) return "  ";
  QString t;
  switch (n->TypeNote) {
    case NOTE_VIDE:
      return "  ";
    case NOTE_MORTE:
      t = "x";
      break;
    case NOTE_NORMALE:
      t = QString::number(n->Case);
      break;
    case NOTE_LIEE: {
      PositionNote pos{e.m, e.t, i + 1, corde};
      // NoteFrappeePrecedente rewrites pos to the origin note's position, which the lookup below
      // then reads.
      if (!NoteFrappeePrecedente(score, pos)) return "L";
      const cNote* o = score.MesurePiste(pos.Mesure, pos.Piste)->Accord(pos.Accord)->Note(corde);
      if (!o || o->TypeNote == NOTE_MORTE) return "L";
      if (liee) *liee = true;
      return "  ";
    }
    default:
      return "  ";
  }
  // Suggested dead notes get parentheses too, as "(x)".
  if (n->Sugeree) t = "(" + t + ")";
  return t;
}

}  // namespace detail

// Clears the whole image to the background colour.
void EffacerLigne(QImage& image, const ParamEcran& param) { image.fill(CouleurWindows(param.ColBackG)); }

void DessinerCordes(ContexteDessin& c, int t, int decalage) {
  const cPiste* p = c.Score.Piste(t);
  if (!p) return;
  const ParamEcran& pa = c.Vue.Param;
  Geometrie g = CalculerGeometrie(pa, p->NbCordes, c.Vue.StandardNotation);
  QColor col = CouleurWindows(pa.ColLines);
  int x1 = pa.MargeGaucheLignes + decalage, x2 = c.LargeurBitmap - pa.MargeDroiteLignes - 1;
  for (int i = 1; i <= p->NbCordes; ++i) Rangee(c.P, x1, x2, g.YCordeHaut + (i - 1) * pa.EspLignes, col);
  if (c.Vue.StandardNotation) {
    for (int k = 0; k < 5; ++k) Rangee(c.P, x1, x2, g.YPorteeHaut + 7 * k, col);
  }
}

// Differs from DessinerCordes only in running to the image's last column and in clamping the start
// at 0.
void DessinerCordesH(ContexteDessin& c, int t, int decalage) {
  const cPiste* p = c.Score.Piste(t);
  if (!p) return;
  const ParamEcran& pa = c.Vue.Param;
  Geometrie g = CalculerGeometrie(pa, p->NbCordes, c.Vue.StandardNotation);
  QColor col = CouleurWindows(pa.ColLines);
  int x1 = std::max(0, pa.MargeGaucheLignes + decalage), x2 = c.LargeurBitmap - 1;
  for (int i = 1; i <= p->NbCordes; ++i) Rangee(c.P, x1, x2, g.YCordeHaut + (i - 1) * pa.EspLignes, col);
  if (c.Vue.StandardNotation) {
    for (int k = 0; k < 5; ++k) Rangee(c.P, x1, x2, g.YPorteeHaut + 7 * k, col);
  }
}

namespace {

void DessinerSignature(ContexteDessin& c, const EtatMesure& e) {
  const cMesure* ph = c.Score.Mesure(e.m - 1);
  // Measure 1 always shows its signature; later measures skip it when it equals the previous
  // measure's.
  if (e.m != 1 && ph && ph->SignNum == e.h->SignNum && ph->SignDen == e.h->SignDen) return;
  const ParamEcran& pa = c.Vue.Param;
  int xs = Rnd(c.Vue.Mesure(e.m).AffX) + pa.MargeGaucheLignes + e.decalage;
  // Moves right past a repeat sign's dots, or past the opening double line of measure 1, then past
  // any clef and key.
  if (e.h->RepetDebut) xs += 10;
  else if (e.m == 1) xs += 5;
  // After the staff's clef and key, the tablature's in line with it.
  xs += LargeurCle(c.Score, e.m, e.t, e.notation);
  if (c.Vue.CleDebutLigne(e.m)) xs += PlaceCleDebutLigne(c.Score, e.m, e.t);
  int span = e.g.YCordeBas - e.g.YCordeHaut;
  // Numerator and denominator centre on the first and third quarters of the string span. With a
  // span of 40, y1 is +10, y2 is +30 and the height is 17, inside the 7..24 clamp.
  int y1 = e.g.YCordeHaut + Rnd(span / 4.0), y2 = e.g.YCordeHaut + Rnd(3.0 * span / 4.0);
  double hauteur = std::clamp(y2 - y1 - 3, 7, 24);
  QColor col = CouleurWindows(pa.FontSign.Col);
  const GlyphesMusique& gm = GlyphesMusique::Instance();
  gm.DessinerNombre(c.P, e.h->SignNum, hauteur, xs + 14, y1, col);
  gm.DessinerNombre(c.P, e.h->SignDen, hauteur, xs + 14, y2, col);
  if (e.notation) {
    // The staff's own time signature: each number fills half the staff.
    gm.DessinerNombre(c.P, e.h->SignNum, 13, xs + 14, e.g.YPorteeHaut + 7, col);
    gm.DessinerNombre(c.P, e.h->SignDen, 13, xs + 14, e.g.YPorteeHaut + 21, col);
  }
}

// Walks back from m to number this ending. It stops at a repeat start, or at a closing repeat
// other than the measure just before. A previous ending found first gives its number plus one;
// none found gives 1.
int EtiquetteAlternative(const cPartition& s, int m) {
  for (int j = m - 1; j >= 1; --j) {
    const cMesure* h = s.Mesure(j);
    if (h->RepetDebut) break;
    if (h->NbRenv > 0 && j != m - 1) break;
    if (h->FinAlternative > 0) return 1 + h->FinAlternative;
  }
  return 1;
}

void DessinerBarres(ContexteDessin& c, const EtatMesure& e) {
  const ParamEcran& pa = c.Vue.Param;
  const AffMesure& am = c.Vue.Mesure(e.m);
  QPainter& p = c.P;
  // Bar lines and repeat signs keep their colour in a badly filled measure.
  QColor col = CouleurWindows(pa.ColRythm);
  // With a staff, bar lines run down through it as one line.
  int bas = e.notation ? e.g.YPorteeBas : e.g.YCordeBas;
  auto ligne = [&](int x) { Colonne(p, x, e.g.YCordeHaut, bas, col); };
  int xl = Rnd(am.AffX) + pa.MargeGaucheLignes + e.decalage;
  int gy = Rnd((e.g.YCordeHaut + e.g.YCordeBas) / 2.0);
  int sy = Rnd((e.g.YPorteeHaut + e.g.YPorteeBas) / 2.0);

  ligne(xl);
  // A repeat start or the first measure gets a thick double line at xl, xl + 1 and xl + 3.
  if (e.h->RepetDebut || e.m == 1) {
    ligne(xl + 1);
    ligne(xl + 3);
  }
  if (e.h->RepetDebut) {
    Ellipse(p, xl + 6, gy - 7, xl + 11, gy - 2, col);
    Ellipse(p, xl + 6, gy + 3, xl + 11, gy + 8, col);
    if (e.notation) {
      Ellipse(p, xl + 7, sy - 5, xl + 11, sy - 1, col);
      Ellipse(p, xl + 7, sy + 2, xl + 11, sy + 6, col);
    }
  }

  bool derniere = e.m == c.Score.NbMesures();
  const cMesure* suivante = c.Score.Mesure(e.m + 1);
  int xr;
  // The last measure of a line closes it, even when it is the only one there.
  if (derniere || c.Vue.Mesure(e.m + 1).AffLigne != am.AffLigne || c.Vue.Mesure(e.m + 1).AffX < am.AffX) {
    xr = Rnd(pa.MargeGaucheLignes + am.AffX + am.AffLargeurFixe + am.AffLargeurContenu * am.AffEchelle) + 1 +
         e.decalage;
    ligne(xr);
  } else {
    xr = Rnd(c.Vue.Mesure(e.m + 1).AffX) + pa.MargeGaucheLignes + e.decalage;
  }
  // A closing repeat or the piece's end gets lines at xr - 1 and xr - 3. A double bar, or a key
  // change seen in the staff, adds one at xr - 2.
  if (e.h->NbRenv > 0 || derniere) {
    ligne(xr - 1);
    ligne(xr - 3);
  } else if (e.h->DoubleBarre || (e.notation && suivante && suivante->Tonalite != e.h->Tonalite)) {
    ligne(xr - 2);
  }
  if (e.h->NbRenv > 0) {
    int xc = xr - 3;
    Ellipse(p, xc - 7, gy - 7, xc - 2, gy - 2, col);
    Ellipse(p, xc - 7, gy + 3, xc - 2, gy + 8, col);
    if (e.notation) {
      Ellipse(p, xc - 6, sy - 5, xc - 2, sy - 1, col);
      Ellipse(p, xc - 6, sy + 2, xc - 2, sy + 6, col);
    }
    // Only counts above one are written. The background colour is passed so the text is laid on a
    // cleared cell.
    if (e.h->NbRenv > 1 && pa.MarquesSysteme) {
      QColor fond = e.fond;
      // Left of the closing bar, clear of the next measure's number.
      const QFont f = PoliceEcran(pa.FontRenv);
      const QString n = QString::number(e.h->NbRenv) + "x";
      Texte(p, f, CouleurWindows(pa.FontRenv.Col), xr - 2 - Largeur(f, n), e.g.YCordeHaut - 22, n,
            &fond);
    }
  }
  if (e.h->FinAlternative > 0 && pa.MarquesSysteme) {
    const int yv = e.g.YCordeHaut - pa.HautVolta;
    // Drawn in the repeat marks' colour, like the repeat count.
    const QColor encre = CouleurWindows(pa.FontRenv.Col);
    Colonne(p, xl, yv, yv + 17, encre);
    Rangee(p, xl, xl + 38, yv, encre);
    int k = EtiquetteAlternative(c.Score, e.m);
    QString label = QString::number(k);
    // When earlier endings skip numbers, the label names a range. For example, previous ending 1
    // and FinAlternative 3 give "2", the translated word, then "3".
    if (k != e.h->FinAlternative) {
      label += " " + Q(Traduire("Repet-A")) + " " + QString::number(e.h->FinAlternative);
    }
    QFont f = PoliceEcran("Arial", 9);
    Texte(p, f, encre, xl + 4, yv + 17 - Hauteur(f), label);
  }
}

// Stem, beams, stubs and dot of a beat in the rhythm lane.
void DessinerRythme(ContexteDessin& c, const EtatMesure& e, int i) {
  const cAccord& a = e.Accord(i);
  // Whole notes have no stem, beam or stub.
  if (a.Duree == DUREE_RONDE) return;
  QPainter& p = c.P;
  const QColor& col = e.rythme;
  int x = e.x[static_cast<size_t>(i)];
  int b = e.g.YSousTab;
  int ep = c.Vue.Param.EpCroches;
  bool silence = a.Statut == ACCORD_SILENCE;
  int haut;
  // Half notes get a short 7 px stem. Other beats start 7 px below their first struck string, or
  // the bottom string if none is struck.
  if (a.Duree == DUREE_BLANCHE) {
    haut = e.g.YSousTab - 7;
  } else {
    int corde = e.piste->NbCordes;
    for (int k = 1; k <= a.NbNotes() && k <= e.piste->NbCordes; ++k) {
      uint8_t tn = a.Note(k)->TypeNote;
      if (tn == NOTE_NORMALE || tn == NOTE_MORTE) {
        corde = k;
        break;
      }
    }
    haut = e.g.YCordeHaut + (corde - 1) * e.g.EspLignes + 7;
  }
  if (!silence) Colonne(p, x - 1, haut, e.g.YSousTab, col);
  // The beam from the previous beat to this one is drawn here, even for a rest. It has
  // NiveauCroche of the previous beat levels, each ep thick and stacked upward by ep + 1.
  if (i > 0) {
    int xp = e.x[static_cast<size_t>(i - 1)];
    for (int j = 0; j < e.croches.NiveauCroche[static_cast<size_t>(i - 1)]; ++j) {
      int yb = b - j * (ep + 1);
      Bloc(p, xp - 1, yb - ep + 1, x, yb + 1, col);
    }
  }
  if (silence) return;
  int sens = e.croches.SensCroche[static_cast<size_t>(i)];
  // One stub per duration level up to four, on the left when SensCroche is 1 and on the right
  // otherwise. The dot sits one level above the last stub.
  int niveaux = std::clamp<int>(a.Duree, 0, 4);
  for (int j = 0; j < niveaux; ++j) {
    int yb = b - j * (ep + 1);
    if (sens == 1) Bloc(p, x - 6, yb - ep + 1, x - 1, yb + 1, col);
    else Bloc(p, x, yb - ep + 1, x + 5, yb + 1, col);
  }
  if (a.Pointe) {
    int yb = b - niveaux * (ep + 1);
    if (sens == 1) Bloc(p, x - 6, yb - 1, x - 4, yb + 1, col);
    else Bloc(p, x + 3, yb - 1, x + 5, yb + 1, col);
  }
}

void DessinerTolets(ContexteDessin& c, EtatMesure& e) {
  bool aucun = true;
  // Skips all work when no beat has a tuplet count of 2 or more.
  for (int i = 0; i < e.N(); ++i) aucun = aucun && e.Accord(i).NTolet < 2;
  if (aucun) return;
  QPainter& p = c.P;
  QFont f = Petite(6);
  const QColor& col = e.rythme;
  int y0 = e.g.YSousTab;
  for (int i = 0; i < e.N(); ++i) {
    const cAccord& a = e.Accord(i);
    size_t k = static_cast<size_t>(i);
    int x = e.x[k];
    bool dansGroupe = e.tolets.DansGroupeTolet[k];
    // A tuplet beat outside any group shows its count under its own stem, unless it is empty and
    // not under the cursor.
    if (a.NTolet > 1 && !dansGroupe && (a.Statut != ACCORD_VIDE || EstAccordCurseur(c, e, i))) {
      QString n = QString::number(a.NTolet);
      Texte(p, f, col, x - 1 - Largeur(f, n) / 2, y0 + 1, n);
      if (e.notation && a.Statut == ACCORD_NORMAL && !e.yBoutHampe.empty()) {
        int w = Largeur(f, n);
        if (e.sensHampe[k] == 2) Texte(p, f, col, x - 7 - w / 2, e.yBoutHampe[k], n);
        else Texte(p, f, col, x - 1 - w / 2, e.yBoutHampe[k] - 10, n);
      }
    }
    // A group is drawn once, at its last beat, where the 1-based position equals the group size.
    // For size 3 at index 5, premier is 3.
    if (dansGroupe && e.tolets.PosTolet[k] == e.tolets.TailleTolet[k]) {
      size_t premier = k + 1 - static_cast<size_t>(e.tolets.TailleTolet[k]);
      int xa = e.x[premier], xb = x;
      Ligne(p, xa - 1, y0 + 3, xa - 1, y0 + 6, col);
      Ligne(p, xa - 1, y0 + 6, xb - 1, y0 + 6, col);
      Ligne(p, xb - 1, y0 + 6, xb - 1, y0 + 2, col);
      QString label = " " + QString::number(a.NTolet) + " ";
      int w = Largeur(f, label);
      int lx = Rnd((xa + xb) / 2.0) - Rnd(w / 2.0) - 2;
      QColor fond = e.fond;
      Texte(p, f, col, lx, y0 + 1, label, &fond);
      if (e.notation && !e.yBoutHampe.empty()) {
        size_t ref = premier;
        // On the staff a leading rest has no stem, so the bracket uses the next beat's stem end. A
        // stem direction of 2 puts it below, 6 px further left.
        if (e.Accord(static_cast<int>(ref)).Statut == ACCORD_SILENCE && ref + 1 <= k) ++ref;
        int o = e.yBoutHampe[ref];
        if (e.sensHampe[ref] == 2) {
          Ligne(p, xa - 6, o + 2, xa - 6, o + 5, col);
          Ligne(p, xa - 6, o + 5, xb - 6, o + 5, col);
          Ligne(p, xb - 6, o + 5, xb - 6, o + 1, col);
          Texte(p, f, col, lx - 6, o + 1, label, &fond);
        } else {
          Ligne(p, xa, o - 3, xa, o - 6, col);
          Ligne(p, xa, o - 6, xb, o - 6, col);
          Ligne(p, xb, o - 6, xb, o - 2, col);
          Texte(p, f, col, lx, o - 10 - Hauteur(f) / 2, label, &fond);
        }
      }
    }
  }
}

// Arc under a string from xs to xe (tie), by the distance rule.
void ArcSous(QPainter& p, int xs, int xe, int d, const QColor& col) {
  // The mirror of ArcDessus below the string line, with the same distance rule and no reported
  // height.
  if (ArcPapier(p, xs + 0.5, xe + 0.5, d + 5.5, d + 8.5, col)) return;
  double mid = (xs + xe) / 2.0;
  int demi = std::max(1, Rnd((xe - xs + 1) / 2.0));
  for (int x = xs; x <= xe; ++x) {
    double dist = std::abs(x - mid) / demi * 100;
    int y = dist >= 90 ? d + 5 : dist >= 70 ? d + 6 : dist >= 40 ? d + 7 : d + 8;
    Pixel(p, x, y, col);
  }
}

}  // namespace

void DessinerMesure(ContexteDessin& c, int m, int t, int decalage) {
  const cPartition& s = c.Score;
  const cAffichage& v = c.Vue;
  const ParamEcran& pa = v.Param;
  EtatMesure e;
  e.m = m;
  e.t = t;
  e.piste = s.Piste(t);
  e.h = s.Mesure(m);
  e.mp = s.MesurePiste(m, t);
  // Nothing is drawn when the track, measure or track-measure is missing, or when m is beyond the
  // view's measures.
  if (!e.piste || !e.h || !e.mp || m > v.NbMesures()) return;
  e.decalage = decalage;
  e.notation = v.StandardNotation;
  e.g = CalculerGeometrie(pa, e.piste->NbCordes, e.notation);
  e.curseurIci = !c.Export && s.NumMesureEC == m && s.NumPisteEC == t;
  bool curseurMesure = s.NumMesureEC == m && s.NumPisteEC == t;
  // An incomplete measure is coloured as bad, except in clean output and in the cursor's measure
  // while editing. During playback it is always coloured.
  e.mauvaise = !c.Clean && !e.mp->Complete && (!curseurMesure || c.Lecture.EnLecture);
  QColor bad = CouleurWindows(pa.ColBadBar);
  e.rythme = e.mauvaise ? bad : CouleurWindows(pa.ColRythm);
  e.eff = e.mauvaise ? bad : CouleurWindows(pa.ColEff);
  e.notes = e.mauvaise ? bad : CouleurWindows(pa.FontNotes.Col);
  e.diag = e.mauvaise ? bad : CouleurWindows(pa.ColDiag);
  e.fond = CouleurWindows(pa.ColBackG);
  e.lignes = CouleurWindows(pa.ColLines);
  e.decalageCle = DecalageCle(*e.piste);
  // Beam grouping, tuplet grouping and the staff positions are computed once here; the beat,
  // effect and tuplet drawing below reads them through e.
  e.croches = GrouperCroches(*e.mp, *e.h);
  e.tolets = GrouperTolets(*e.mp);
  if (e.notation) e.portee = CalculerPortee(s, m, t);
  // Every beat starts with stem direction 1 and stem end 0, so the staff code and DessinerTolets
  // can index them by beat.
  e.sensHampe.assign(static_cast<size_t>(e.N()), 1);
  e.yBoutHampe.assign(static_cast<size_t>(e.N()), 0);
  QPainter& p = c.P;

  // Clef, signature, bars and number are drawn before the beats, so fret cells cleared later can
  // overwrite them.
  if (e.notation) DessinerCle(c, e);
  DessinerSignature(c, e);
  DessinerBarres(c, e);
  if (pa.AffNum) {
    QFont f = PoliceEcran(pa.FontNum);
    QString n = QString::number(e.h->Numero);
    int xl = Rnd(v.Mesure(m).AffX) + pa.MargeGaucheLignes + decalage;
    // Just right of the opening bar line, where a repeat count never reaches.
    Texte(p, f, CouleurWindows(pa.FontNum.Col), xl + 2, e.g.YCordeHaut - 14, n);
  }

  e.x0 = v.XOrigine(s, m, t, decalage);
  e.x.resize(static_cast<size_t>(e.N()));
  // All beat x positions are filled before any beat is drawn, because note effects look ahead to
  // later beats through e.x.
  for (int i = 0; i < e.N(); ++i) e.x[static_cast<size_t>(i)] = v.XAccord(s, m, t, i + 1, decalage);

  QFont fNotes = PoliceEcran(pa.FontNotes);
  QFont fNotesReg = fNotes;
  fNotesReg.setBold(false);
  fNotesReg.setItalic(false);
  const cNote* noteCurseur = nullptr;
  if (e.curseurIci && !c.Lecture.EnLecture) {
    const cAccord* ac = e.mp->Accord(s.NumAccordEC);
    // A positive CordeEC is a string. Zero or below is a staff step, -CordeEC, which is mapped to
    // the string that plays it.
    if (ac && s.CordeEC >= 1) {
      noteCurseur = ac->Note(s.CordeEC);
    } else if (ac && s.CordeEC <= 0) {
      int pas = -s.CordeEC;
      for (const NotePortee& np : PorteeAccord(s, m, t, s.NumAccordEC)) {
        if (np.Pas == pas) {
          noteCurseur = ac->Note(np.CordePortee);
          break;
        }
      }
    }
  }

  for (int i = 0; i < e.N(); ++i) {
    const cAccord& a = e.Accord(i);
    int x = e.x[static_cast<size_t>(i)];
    bool joue = EstAccordJoue(c, e, i);
    QColor couleurNotes = joue && pa.NoteFollowingColor ? QColor(255, 0, 0) : e.notes;

    // The rhythm is drawn first so each fret cell can clear the stem behind its number.
    if (pa.AffRyt && (a.Statut != ACCORD_VIDE || EstAccordCurseur(c, e, i))) DessinerRythme(c, e, i);
    if (joue && pa.NoteFollowingTriangle && !c.Export) {
      QPolygon tri;
      tri << QPoint(x - 4, e.g.YSousTab + 8) << QPoint(x, e.g.YSousTab + 4) << QPoint(x + 4, e.g.YSousTab + 8);
      p.save();
      p.setPen(QPen(CouleurWindows(pa.ColSelect), 0));
      p.setBrush(CouleurWindows(pa.ColSelect));
      p.drawPolygon(tri);
      p.restore();
    }

    // On paper the stem column behind a fret number is cleared only where
    // the beat's stem runs: below its first struck string.
    int premiereFrappee = e.piste->NbCordes + 1;
    if (pa.AffRyt && a.Duree > DUREE_BLANCHE && a.Statut == ACCORD_NORMAL) {
      for (int k = 1; k <= a.NbNotes() && k <= e.piste->NbCordes; ++k) {
        if (a.Note(k)->TypeNote == NOTE_NORMALE || a.Note(k)->TypeNote == NOTE_MORTE) {
          premiereFrappee = k;
          break;
        }
      }
    }
    const bool papier = SurPapier(p);
    for (int corde = 1; corde <= e.piste->NbCordes; ++corde) {
      int d = e.g.YCordeHaut + (corde - 1) * pa.EspLignes;
      const cNote* n = a.Note(corde);
      bool liee = false;
      QString texte = n ? TexteCase(s, e, i, corde, &liee) : QString("  ");
      bool regulier = n && (n->Sugeree || n->TypeNote == NOTE_LIEE);
      const QFont& f = regulier ? fNotesReg : fNotes;
      int w = Largeur(f, texte), h = Hauteur(f);
      bool estCurseur = n && n == noteCurseur;
      bool blanc = texte.trimmed().isEmpty();
      if (!estCurseur && !blanc) {
        Rangee(p, Rnd(x - w / 2.0) - 2, Rnd(x + w / 2.0), d, e.fond);
        if (!papier || corde > premiereFrappee) Colonne(p, x - 1, d - 5, d + 6, e.fond);
      }
      if (estCurseur) {
        // The cursor cell is filled with the background while tens are being entered, grey for a
        // staff cursor, and yellow for a string cursor.
        QColor remplissage = s.SaisieDizaine ? e.fond : s.CordeEC <= 0 ? QColor(192, 192, 192) : QColor(255, 255, 0);
        QRect r(QPoint(Rnd(x - w / 2.0) - 2, Rnd(d - h / 2.0) + 2), QPoint(Rnd(x + w / 2.0), Rnd(d + h / 2.0) - 1));
        p.fillRect(r, remplissage);
        p.save();
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, 0, 0));
        p.restore();
      }
      if (liee && n) {
        // Tie from the note it continues.
        PositionNote pos{m, t, i + 1, corde};
        NoteFrappeePrecedente(s, pos);
        int xo;
        int wo = 0;
        // An origin on the same line starts the arc half its fret width right of its beat. The
        // width is rebuilt from the origin note and includes the parentheses of a suggested note.
        if (pos.Mesure >= 1 && pos.Mesure <= v.NbMesures() && v.Mesure(pos.Mesure).AffLigne == v.Mesure(m).AffLigne) {
          xo = v.XAccord(s, pos.Mesure, t, pos.Accord, decalage);
          const cNote* o = s.MesurePiste(pos.Mesure, t)->Accord(pos.Accord)->Note(corde);
          QFont fo = o && o->Sugeree ? fNotesReg : fNotes;
          wo = Largeur(fo, o && o->TypeNote == NOTE_NORMALE ? QString::number(o->Case) : QString("x"));
          if (o && o->Sugeree) wo += Largeur(fo, "()");
        } else {
          // The origin is on an earlier line: the tie enters from the margin.
          xo = pa.MargeGaucheLignes + decalage;
        }
        ArcSous(p, xo + wo / 2, x - 1, d, e.rythme);
        if (e.notation && !s.Piste(t)->Batterie) {
          int pasO = 0;
          if (pos.Mesure == m) {
            // An origin in this measure reuses the cached staff positions, at its 1-based beat
            // minus 1. Other measures are recomputed.
            pasO = PasDeCorde(e.portee[static_cast<size_t>(pos.Accord - 1)], corde);
          } else {
            pasO = PasDeCorde(PorteeAccord(s, pos.Mesure, t, pos.Accord), corde);
          }
          DessinerLiaisonPortee(c, e, xo, x, corde, pasO);
        }
      }
      QColor couleurTexte = couleurNotes;
      if (pa.ShowDynamic && n && !(joue && pa.NoteFollowingColor) && n->TypeNote != NOTE_VIDE) {
        // Grey follows the square of Nuance over 64. Nuance 8 gives 1.0 and black; Nuance 4 gives
        // 0.25 and grey 191. Nuance 1 gives 0.015625, which is raised to 0.046875 and grey 243.
        double niveau = n->Nuance * n->Nuance / 64.0;
        if (niveau <= 0.015625) niveau = 0.046875;
        int gris = 255 - Rnd(niveau * 255);
        couleurTexte = QColor(gris, gris, gris);
      }
      if (!blanc || liee) {
        QString affiche = texte;
        // Notes that ring on get ".." after their text.
        if (pa.ShowLetRingNotes && n && n->EffetsNote && n->EffetsNote->LetRing) affiche += "..";
        if (!blanc) Texte(p, f, couleurTexte, Rnd(x - w / 2.0), Rnd(d - h / 2.0) + 1, affiche);
      }
      // Note effects come after the text, so their marks lie over the fret cell.
      if (n && n->EffetsNote && n->TypeNote != NOTE_VIDE) DessinerEffetsNote(c, e, i, corde, w, h);
    }

    if (a.Statut == ACCORD_SILENCE) {
      QColor col = joue && pa.NoteFollowingColor ? QColor(255, 0, 0) : e.rythme;
      int sc = e.piste->NbCordes;
      // The tab rest sits near mid-height of the strings. With 6 strings 12 px apart it is at 72 -
      // 36 - 5, so 31 px below the top string.
      int y = e.g.YCordeHaut + sc * pa.EspLignes - Rnd(sc * pa.EspLignes / 2.0) - 5;
      DessinerSilence(p, a.Duree, a.Pointe, x, y, col, false);
      if (e.notation) DessinerSilence(p, a.Duree, a.Pointe, x, e.g.YPorteeHaut + 14, col, true);
    }
    DessinerSousRythme(c, e, i);
    DessinerEffetsAccord(c, e, i);
    if (e.notation) DessinerAccordPortee(c, e, i, couleurNotes);
    if (a.MixEvent) Bloc(p, x - 2, e.g.YCordeHaut - 20, x + 2, e.g.YCordeHaut - 16, QColor(255, 0, 0));
  }

  // Stems come after every beat, and tuplets after stems, because DessinerTolets reads sensHampe
  // and yBoutHampe.
  if (e.notation) DessinerHampes(c, e);
  if (pa.AffRyt) DessinerTolets(c, e);
  if (curseurMesure && c.Lecture.EnLecture && pa.NoteFollowingRectangle && !c.Export) {
    const AffMesure& am = v.Mesure(m);
    // The playback frame spans the measure from 7 px after its left bar to 5 px before its right
    // edge, and from above the strings to below the rhythm lane.
    QRect r(QPoint(Rnd(am.AffX) + pa.MargeGaucheLignes + 7 + decalage, e.g.YCordeHaut - 8),
            QPoint(Rnd(pa.MargeGaucheLignes + am.AffX + am.AffLargeurFixe + am.AffLargeurContenu * am.AffEchelle) - 5 +
                       decalage,
                   e.g.YCordeBas + 18));
    p.save();
    p.setPen(QPen(CouleurWindows(pa.ColSelect), 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
  }
}

}  // namespace fw::view
