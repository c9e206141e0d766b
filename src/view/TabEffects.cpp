// Effect marks of the tablature: bends, hammer-ons and pull-offs, slides,
// grace notes, staccato, harmonics, trills on the strings; labels, waves,
// tremolo picking and bar, brushes, texts and chords above the strings;
// lyrics, pick strokes and fingerings under the rhythm lane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "view/MeasureDrawing.h"

namespace fw::view {

using namespace detail;

namespace {

using Points = std::vector<std::pair<int, int>>;

// Stamps every offset of the pattern as one pixel relative to the origin (ox, oy), so a glyph is
// moved by changing only the origin.
void Points_(QPainter& p, int ox, int oy, const Points& pts, const QColor& c) {
  for (auto [dx, dy] : pts) Pixel(p, ox + dx, oy + dy, c);
}
// Appends the inclusive vertical run r1..r2 at column col; nothing is added when r1 is greater
// than r2.
void ColonnePts(Points& pts, int col, int r1, int r2) {
  for (int r = r1; r <= r2; ++r) pts.emplace_back(col, r);
}
// Appends the inclusive horizontal run c1..c2 on row row, the same way ColonnePts does for
// columns.
void RangeePts(Points& pts, int row, int c1, int c2) {
  for (int c = c1; c <= c2; ++c) pts.emplace_back(c, row);
}

// Builds the pixel pattern of a bend arrow as offsets from the glyph's top-left, with y growing
// downward. Any type outside the five listed cases gives an empty pattern, so Points_ then draws
// nothing.
Points GlypheBend(int type) {
  Points p;
  switch (type) {
    case BEND_BEND:
      p = {{0, 9}, {1, 9}, {2, 8}, {3, 8}, {4, 7}, {5, 6}, {5, 5}};
      ColonnePts(p, 6, 0, 4);
      p.insert(p.end(), {{4, 2}, {5, 1}, {7, 1}, {8, 2}});
      break;
    case BEND_BEND_RELEASE:
      p = {{0, 9}, {1, 9}, {2, 8}, {2, 7}};
      ColonnePts(p, 3, 0, 6);
      p.insert(p.end(), {{4, 0}, {5, 0}, {6, 1}, {6, 2}});
      ColonnePts(p, 7, 3, 10);
      p.insert(p.end(), {{5, 8}, {6, 9}, {8, 9}, {9, 8}});
      break;
    case BEND_BEND_RELEASE_BEND:
      p = {{0, 9}, {1, 9}, {2, 8}, {2, 7}};
      ColonnePts(p, 3, 0, 6);
      p.insert(p.end(), {{4, 0}, {5, 1}, {5, 2}});
      ColonnePts(p, 6, 3, 9);
      p.insert(p.end(), {{7, 9}, {8, 9}, {9, 8}, {9, 7}});
      ColonnePts(p, 10, 0, 6);
      p.insert(p.end(), {{8, 2}, {9, 1}, {11, 1}, {12, 2}});
      break;
    // The prebend shapes start with a dashed vertical at column 0 (three two-pixel runs) and carry
    // a horizontal line on row 2.
    case BEND_PREBEND:
      ColonnePts(p, 0, 4, 5);
      ColonnePts(p, 0, 7, 8);
      ColonnePts(p, 0, 10, 11);
      RangeePts(p, 2, 0, 12);
      p.insert(p.end(), {{10, 0}, {11, 1}, {11, 3}, {10, 4}});
      break;
    case BEND_PREBEND_RELEASE:
      ColonnePts(p, 0, 4, 5);
      ColonnePts(p, 0, 7, 8);
      ColonnePts(p, 0, 10, 11);
      RangeePts(p, 2, 0, 6);
      p.insert(p.end(), {{7, 3}, {8, 3}, {9, 4}, {9, 5}});
      ColonnePts(p, 10, 6, 11);
      p.insert(p.end(), {{8, 9}, {9, 10}, {12, 9}, {11, 10}});
      break;
    default:
      break;
  }
  return p;
}

// Whole part and quarter fraction of a bend amount (hundredths of a tone).
void PartiesBend(int valeur, QString& entier, QString& fraction) {
  // Converts hundredths to tones. For example 150 gives 1.5, so e is 1 and r is 50, which gives
  // "1" and "½".
  double v = valeur / 100.0;
  int e = static_cast<int>(Trunc(v));
  // A zero whole part is left empty so a quarter bend reads "¼" and not "0¼".
  entier = e == 0 ? QString() : QString::number(e);
  int r = Rnd((v - e) * 100);
  // Only the exact remainders 25, 50 and 75 give a fraction sign. Any other remainder, such as 30,
  // yields an empty fraction, so only the whole part shows.
  fraction = r == 25 ? QString::fromUtf8("¼") : r == 50 ? QString::fromUtf8("½") : r == 75 ? QString::fromUtf8("¾") : QString();
}

// Bend amount label; `k` lifts the tremolo-bar variant.
void EtiquetteBend(QPainter& p, int xl, int yBase, int valeur, const QColor& col, bool plein, int dy) {
  QString entier, fraction;
  PartiesBend(valeur, entier, fraction);
  // Amounts with neither part, such as 0 or 10, draw nothing.
  if (entier.isEmpty() && fraction.isEmpty()) return;
  // With `plein`, an amount of exactly 100 is written as the word "Full", one pixel lower than a
  // number would be.
  if (plein && entier == "1" && fraction.isEmpty()) {
    Texte(p, Petite(6), col, xl, yBase + 1 + dy, "Full");
    return;
  }
  // A lone whole number is shifted 3 px right. When a fraction follows, the number starts at xl
  // and the fraction sits 5 px to its right and one pixel higher.
  if (!entier.isEmpty()) Texte(p, Petite(7), col, fraction.isEmpty() ? xl + 3 : xl, yBase + dy, entier);
  if (!fraction.isEmpty()) {
    Texte(p, PoliceEcran("MS Sans Serif", 6), col, entier.isEmpty() ? xl + 3 : xl + 5, yBase - 1 + dy, fraction);
  }
}

// The cells of the texts EtiquetteBend draws.
QRect BoiteBend(int xl, int yBase, int valeur, bool plein, int dy) {
  // The branches and offsets must stay in step with EtiquetteBend, because the bend code tests
  // this box for collisions before drawing the label.
  QString entier, fraction;
  PartiesBend(valeur, entier, fraction);
  // Treats y as the top of the text line: the baseline is y plus ascent. The tight ink box is
  // grown by one pixel on each side as a margin.
  auto cellule = [](const QFont& f, int x, int y, const QString& t) {
    const QFontMetrics fm(f);
    return fm.tightBoundingRect(t).translated(x, y + fm.ascent()).adjusted(-1, -1, 1, 1);
  };
  if (plein && entier == "1" && fraction.isEmpty()) return cellule(Petite(6), xl, yBase + 1 + dy, "Full");
  // Starts empty, and uniting it with a cell gives that cell, so a text-less amount returns an
  // empty box that intersects nothing.
  QRect r;
  if (!entier.isEmpty()) r |= cellule(Petite(7), fraction.isEmpty() ? xl + 3 : xl, yBase + dy, entier);
  if (!fraction.isEmpty()) {
    r |= cellule(PoliceEcran("MS Sans Serif", 6), entier.isEmpty() ? xl + 3 : xl + 5, yBase - 1 + dy, fraction);
  }
  return r;
}

// Strips parentheses so a suggested fret "(7)" parses as 7. Blank strings, "x" and "L" fail and
// return false.
bool Nombre(QString t, int& v) {
  t.remove('(').remove(')');
  bool ok = false;
  v = t.toInt(&ok);
  return ok;
}

// Fret a note sounds for slide directions: a tie takes its origin's, a dead note is 0.
int CaseSlide(const EtatMesure& e, int i, int corde) {
  // A missing note also counts as fret 0. Every other note type returns its stored Case.
  const cNote* n = e.Accord(i).Note(corde);
  if (!n || n->TypeNote == NOTE_MORTE) return 0;
  return n->Case;
}

// Draws a slur above the string line d from xs to xe and reports in `haut` the highest row used,
// so a label can be placed above it. When ArcPapier draws a smooth curve it returns true;
// `double_` then only widens its pen.
void ArcDessus(QPainter& p, int xs, int xe, int d, const QColor& col, bool double_, int& haut) {
  if (ArcPapier(p, xs + 0.5, xe + 0.5, d - 4.5, d - 7.5, col, double_ ? 1.4 : 1)) {
    // On paper the top is taken as d - 8 for spans of 4 px or more, and d - 7 for shorter ones.
    haut = xe - xs >= 4 ? d - 8 : d - 7;
    return;
  }
  double mid = (xs + xe) / 2.0;
  // Clamped to at least 1 so a zero-width span cannot divide by zero.
  int demi = std::max(1, Rnd((xe - xs + 1) / 2.0));
  haut = d - 5;
  for (int x = xs; x <= xe; ++x) {
    double dist = std::abs(x - mid) / demi * 100;
    // Each column's distance from the middle, as a percentage of the half width, picks one of four
    // rows. For xs 0 and xe 9: mid is 4.5 and demi is 5. Then x=0 gives 90 (d-5), x=1 gives 70
    // (d-6), x=2 gives 50 (d-7), and x=3 and x=4 give d-8.
    int y = dist >= 90 ? d - 5 : dist >= 70 ? d - 6 : dist >= 40 ? d - 7 : d - 8;
    if (dist < 40 && !double_) {
      Pixel(p, x, d - 8, col);
    } else {
      Pixel(p, x, y, col);
      if (dist < 40) Pixel(p, x, d - 8, col);
    }
    // Keeps the smallest y drawn, which is the arc's top.
    haut = std::min(haut, dist < 40 ? d - 8 : y);
  }
}

// Draws n copies of a wave pattern `largeur` px wide, side by side from (x, y). On screen the
// pixels are stamped directly. On paper the pattern is turned into one smooth stroke.
void Vagues(QPainter& p, int x, int y, int n, int largeur, const Points& motif, const QColor& col) {
  if (SurPapier(p) && n > 0) {
    // On paper one line runs through the middle of each column of the
    // pattern: a smooth wave in a single stroke.
    std::vector<std::pair<double, int>> colonnes(static_cast<size_t>(largeur), {0.0, 0});
    // Offsets outside 0..largeur-1 are dropped on paper. Each column keeps the sum and count of
    // its dy values to average them.
    for (auto [dx, dy] : motif) {
      if (dx < 0 || dx >= largeur) continue;
      colonnes[static_cast<size_t>(dx)].first += dy;
      ++colonnes[static_cast<size_t>(dx)].second;
    }
    std::vector<QPointF> pts;
    for (int k = 0; k < n; ++k) {
      for (int dx = 0; dx < largeur; ++dx) {
        const auto& [somme, nb] = colonnes[static_cast<size_t>(dx)];
        // Columns without pixels give no point. For example, column 2 of the trill pattern has
        // pixels at -12 and -13, so its point lies at -12.5.
        if (nb > 0) pts.emplace_back(x + k * largeur + dx + 0.5, y + somme / nb + 0.5);
      }
    }
    if (pts.empty()) return;
    // Only the crests, the troughs and the two ends.
    QPainterPath vague(pts.front());
    // A point is kept when the slope changes sign or flattens after rising or falling. Straight
    // stretches between extremes therefore become single segments.
    for (size_t k = 1; k + 1 < pts.size(); ++k) {
      const double avant = pts[k].y() - pts[k - 1].y(), apres = pts[k + 1].y() - pts[k].y();
      if ((avant < 0 && apres >= 0) || (avant > 0 && apres <= 0)) vague.lineTo(pts[k]);
    }
    if (pts.size() > 1) vague.lineTo(pts.back());
    Vider(p);
    // The pen and brush are saved by hand and put back below, so later drawing on the same painter
    // keeps the caller's settings.
    const QPen stylo = p.pen();
    const QBrush brosse = p.brush();
    p.setPen(QPen(col, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(vague);
    p.setPen(stylo);
    p.setBrush(brosse);
    return;
  }
  for (int k = 0; k < n; ++k) Points_(p, x + k * largeur, y, motif, col);
}

// The ink of the fret text of beat i on a string (empty when there is none).
QRect EncreCase(const ContexteDessin& c, const EtatMesure& e, int i, int corde) {
  // An out-of-range beat or string returns an empty rectangle. It intersects nothing, so Degage
  // treats it as clear.
  if (i < 0 || i >= e.N() || corde < 1 || corde > e.piste->NbCordes) return {};
  const QString t = TexteCase(c.Score, e, i, corde);
  // Blank texts, such as the two spaces of an empty cell or of a tie that continues a struck note,
  // have no ink.
  if (t.trimmed().isEmpty()) return {};
  const QFontMetrics fm(PoliceEcran(c.Vue.Param.FontNotes));
  // Uses the same centring as the fret numbers drawn by DessinerMesure: half the text width left
  // of the beat, and half the font height above the string line plus one.
  const int x = e.x[static_cast<size_t>(i)], d = e.g.YCordeHaut + (corde - 1) * c.Vue.Param.EspLignes;
  return fm.tightBoundingRect(t).translated(Rnd(x - fm.horizontalAdvance(t) / 2.0),
                                            Rnd(d - fm.height() / 2.0) + 1 + fm.ascent());
}

// True when a label's box stays clear of the fret texts of beats i0..i1 on
// the strings above `corde` (and on `corde` itself).
bool Degage(const ContexteDessin& c, const EtatMesure& e, const QRect& r, int i0, int i1, int corde) {
  // i0 is clamped at 0 and i1 at the last beat. When corde is 0 the inner loop does not run, so a
  // box on the first string is always clear.
  for (int i = std::max(i0, 0); i <= i1 && i < e.N(); ++i) {
    for (int k = 1; k <= corde; ++k) {
      if (EncreCase(c, e, i, k).intersects(r)) return false;
    }
  }
  return true;
}

// Returns the scaled, rounded horizontal distance from beat i to the next beat, which callers
// divide to count waves. It returns -1 for the last beat so callers fall back to a fixed count.
int Ecart(const ContexteDessin& c, const EtatMesure& e, int i) {
  if (i + 1 >= e.N()) return -1;
  return Rnd((c.Vue.XRelatif(e.m, e.t, i + 2) - c.Vue.XRelatif(e.m, e.t, i + 1)) * c.Vue.Mesure(e.m).AffEchelle);
}

}  // namespace

namespace detail {

// Index of the next beat of the measure whose note on `corde` is struck.
int Cible(const EtatMesure& e, int i, int corde) {
  // Searches only forward and only inside this measure. Ties and empty cells are skipped, and -1
  // means no later struck note exists.
  for (int j = i + 1; j < e.N(); ++j) {
    const cNote* n = e.Accord(j).Note(corde);
    if (n && (n->TypeNote == NOTE_NORMALE || n->TypeNote == NOTE_MORTE)) return j;
  }
  return -1;
}


// Draws the marks of one note of beat i on string `corde`. w and h are the size of its fret text,
// used to place marks beside it. The note and its EffetsNote are dereferenced unchecked; the
// caller calls this only when both exist.
void DessinerEffetsNote(ContexteDessin& c, const EtatMesure& e, int i, int corde, int w, int h) {
  const cPartition& s = c.Score;
  const ParamEcran& pa = c.Vue.Param;
  QPainter& p = c.P;
  const cNote& n = *e.Accord(i).Note(corde);
  const cEffets_Note& ef = *n.EffetsNote;
  int x = e.x[static_cast<size_t>(i)];
  int d = e.g.YCordeHaut + (corde - 1) * pa.EspLignes;
  const QColor& col = e.eff;

  // A TrillCase of 0 or more is the trill's fret. It is shown in parentheses right of the fret
  // text, with "tr" and a wave above the first string.
  if (ef.TrillCase >= 0) {
    QFont f = PoliceEcran(pa.FontNotes.Name, pa.FontNotes.Size);
    Texte(p, f, e.notes, Rnd(x + w / 2.0), Rnd(d - h / 2.0) + 1, "(" + QString::number(ef.TrillCase) + ")");
    QFont tr = PoliceEcran("Arial", 8, true, true);
    Texte(p, tr, col, x - Largeur(tr, "tr") / 2, e.g.YCordeHaut - 19 - Hauteur(tr) / 2, "tr");
    static const Points kVague = {{0, -13}, {1, -12}, {2, -12}, {2, -13}, {3, -12},
                                  {3, -13}, {3, -14}, {4, -13}, {4, -14}, {5, -14}};
    int gap = Ecart(c, e, i);
    int nb = 2;
    // The wave count follows the room to the next beat. A gap of 30 gives k 5 and 3 waves; a gap
    // of 20 gives k 3 and the minimum of 2; the last beat also gets 2.
    if (gap >= 0) {
      int k = gap / 6;
      nb = k >= 4 ? k - 2 : 2;
    }
    Vagues(p, x + 5, e.g.YCordeHaut, nb, 6, kVague, col);
  }
  if (ef.Harmonic > 0) {
    // The natural kind gets its own symbol; every other positive value gets the harmonic head. It
    // is placed 8 px left of the fret text.
    Symbole sy = ef.Harmonic == HARMONIC_NATUREL ? Symbole::HarmoniqueNaturel : Symbole::TeteHarmonique;
    GlyphesMusique::Instance().Dessiner(p, sy, kTailleTetes * 0.85, Rnd(x - w / 2.0) - 8, d, col);
  }
  // Only bends, hammer-ons and pull-offs, and slides depend on this setting. Trills, harmonics,
  // grace notes and staccato above and below are drawn either way.
  if (pa.AffEff) {
    if (ef.Bend && ef.Bend->TypeBend >= 1 && ef.Bend->TypeBend <= 5) {
      // The glyph starts one pixel right of the fret text and 11 px above the string line.
      int ox = Rnd(x + w / 2.0) + 1, oy = d - 11;
      Points_(p, ox, oy, GlypheBend(ef.Bend->TypeBend), col);
      int xl = ef.Bend->TypeBend == 1 ? ox : ox - 1;
      // The amount stands over the arrow unless a fret number of the
      // strings above is there: then right of the arrow, then a string
      // higher, up to the room above the first string.
      const QRect boite = BoiteBend(xl, d - 21, ef.Bend->Valeur, true, 0);
      int dx = 0, dy = 0;
      // The step used to move the label right of the glyph: 13 px for the wider shapes, 10 px for
      // the others.
      const int largeurGlyphe = ef.Bend->TypeBend == BEND_BEND_RELEASE_BEND || ef.Bend->TypeBend >= BEND_PREBEND ? 13 : 10;
      // Tries alternate between over the arrow (even tries) and right of it (odd tries), rising
      // one string spacing every two tries, for 2 × corde tries. On string 3, for example, the
      // last try is right of the glyph and two spacings up. If no try is clear, the last one is
      // used.
      for (int essai = 0; essai < 2 * corde; ++essai) {
        dx = essai % 2 == 1 ? largeurGlyphe + 1 : 0;
        dy = -(essai / 2) * pa.EspLignes;
        if (Degage(c, e, boite.translated(dx, dy), 0, e.N() - 1, corde - 1)) break;
      }
      EtiquetteBend(p, xl + dx, d - 21 + dy, ef.Bend->Valeur, col, true, 0);
    }
    // The target beat is found once and shared by the slur and slide code. xt and wt let those
    // marks stop at the left edge of the target's fret text.
    int j = Cible(e, i, corde);
    int xt = 0, wt = 0;
    QString texteCible;
    if (j >= 0) {
      texteCible = TexteCase(s, e, j, corde);
      wt = Largeur(PoliceEcran(pa.FontNotes), texteCible);
      xt = e.x[static_cast<size_t>(j)];
    }
    if (ef.HOPO) {
      int xs = x + Rnd(w / 2.0) - 3;
      // Without a later struck note the slur spans a fixed 20 px.
      int xe = j >= 0 ? xt - Rnd(wt / 2.0) + 1 : x + 20;
      int haut = 0;
      ArcDessus(p, xs, xe, d, col, true, haut);
      int a = 0, b = 0;
      QString ici = TexteCase(s, e, i, corde);
      // A label needs two numeric frets that differ. A rising fret, such as 5 to 7, reads as a
      // hammer-on; a falling fret reads as a pull-off. Equal frets and "x" or "L" texts get no
      // label.
      if (j >= 0 && Nombre(ici, a) && Nombre(texteCible, b) && a != b) {
        // Over the arc, clear of the fret numbers of the strings above: the
        // short form "H" or "P" where "H.O." would touch one, none where
        // neither fits (the arc still shows the slur).
        QFont f = Petite(6);
        const QFontMetrics fm(f);
        for (QString lab : {QString(a < b ? "H.O." : "P.O."), QString(a < b ? "H" : "P")}) {
          // Centred over the arc with its lower edge 3 px above the arc's top. The ink box is
          // built the same way BoiteBend does it.
          const int lx = Rnd((xs + xe) / 2.0) - fm.horizontalAdvance(lab) / 2, ly = haut - 3 - fm.height();
          const QRect encre = fm.tightBoundingRect(lab).translated(lx, ly + fm.ascent()).adjusted(-1, -1, 1, 1);
          // Only the beats the slur spans, i through j, are checked against the strings above.
          if (!Degage(c, e, encre, i, j, corde - 1)) continue;
          Texte(p, f, col, lx, ly, lab);
          break;
        }
      }
    }
    if (ef.Slide != SLIDE_AUCUN) {
      switch (ef.Slide) {
        case SLIDE_INTO_DESSOUS:
          // Both slide-in lines end 17 px left of the beat. The two cases differ only in which end
          // sits 2 px above the string and which 2 px below.
          Ligne(p, x - Rnd(w / 2.0) - 3, d - 2, x - 17, d + 2, col);
          break;
        case SLIDE_INTO_DESSUS:
          Ligne(p, x - Rnd(w / 2.0) - 3, d + 2, x - 17, d - 2, col);
          break;
        case SLIDE_OUT_BAS:
        case SLIDE_OUT_HAUT: {
          // A slide out of the last beat runs a fixed 19 px. Otherwise it stops 4 px before the
          // next beat's fret text, even when that beat holds no struck note.
          int xn = x + 19;
          if (i + 1 < e.N()) {
            QString tn = TexteCase(s, e, i + 1, corde);
            xn = e.x[static_cast<size_t>(i + 1)] - Largeur(PoliceEcran(pa.FontNotes), tn) / 2;
          }
          if (ef.Slide == SLIDE_OUT_BAS) Ligne(p, x + Rnd(w / 2.0) + 1, d - 2, xn - 4, d + 2, col);
          else Ligne(p, x + Rnd(w / 2.0) + 1, d + 2, xn - 4, d - 2, col);
          break;
        }
        case SLIDE_SHIFT:
        case SLIDE_LEGATO: {
          int x1 = x + Rnd(w / 2.0) + 1;
          if (j >= 0) {
            // Dead notes count as fret 0, so a slide toward a dead note is drawn falling. Equal
            // frets are drawn rising.
            bool monte = CaseSlide(e, j, corde) >= CaseSlide(e, i, corde);
            int xe = xt - Rnd(wt / 2.0) - 2;
            if (monte) Ligne(p, x1, d + 2, xe, d - 2, col);
            else Ligne(p, x1, d - 2, xe, d + 2, col);
          } else {
            // With no struck note later in the measure, a flat 17 px line is drawn 3 px above the
            // string.
            Ligne(p, x1, d - 3, x + 17, d - 3, col);
          }
          // A legato slide adds a single-weight slur over the same span that a hammer-on would
          // use.
          if (ef.Slide == SLIDE_LEGATO) {
            int xs = x + Rnd(w / 2.0) - 3;
            int xe = j >= 0 ? xt - Rnd(wt / 2.0) + 1 : x + 20;
            int haut = 0;
            ArcDessus(p, xs, xe, d, col, false, haut);
          }
          break;
        }
        default:
          break;
      }
    }
  }
  if (ef.GraceNote) {
    const cEffet_Appogiature& g = *ef.GraceNote;
    // A negative fret shows "x". Nuances of 4 or less are wrapped in parentheses.
    QString t = g.Case < 0 ? QString("x") : QString::number(g.Case);
    if (g.Nuance <= 4) t = "(" + t + ")";
    QFont f = Petite(6);
    int wg = Largeur(f, t);
    // Placed left of the main fret text, moved further left by the grace note's Duree value.
    int xg = x - Rnd(w / 2.0) - wg - g.Duree - 3;
    // The string line behind the grace text is cleared in the background colour so the small
    // digits stay readable.
    Rangee(p, xg - 1, xg + wg, d, e.fond);
    Texte(p, f, e.notes, xg, d - 5 - 1, t);
  }
  if (ef.Staccato) {
    // A five-pixel plus sign centred one pixel left of the beat, at the top edge of the fret text.
    int cx = x - 1, cy = d - Rnd(h / 2.0) + 1;
    Pixel(p, cx, cy, col);
    Pixel(p, cx - 1, cy, col);
    Pixel(p, cx + 1, cy, col);
    Pixel(p, cx, cy - 1, col);
    Pixel(p, cx, cy + 1, col);
  }
}

// Draws the marks of beat i that belong to the whole chord. The order is: free text and chord
// diagram or name, then chord effects when AffEff is set, then marks gathered from the notes (palm
// mute, tremolo picking, a single label, and vibrato).
void DessinerEffetsAccord(ContexteDessin& c, const EtatMesure& e, int i) {
  const ParamEcran& pa = c.Vue.Param;
  QPainter& p = c.P;
  const cAccord& a = e.Accord(i);
  int x = e.x[static_cast<size_t>(i)];
  int y = e.g.YCordeHaut;
  const QColor& col = e.eff;
  QFont petite = Petite(6);
  auto centre = [&](const QString& t, int top) { Texte(p, petite, col, x - Largeur(petite, t) / 2, top, t); };

  // Text, chord name or diagram.
  bool grille = false;
  if (a.Diagramme) {
    const ChordRecord& ch = a.Diagramme->Accord;
    // Reads the first six entries of Cases. The grid is skipped when all six are -1 and TypeAccord
    // is 12; then at most the name is shown.
    grille = pa.AffDiag && !(std::all_of(ch.Cases.begin(), ch.Cases.begin() + 6, [](int32_t v) { return v == -1; }) &&
                             ch.TypeAccord == 12);
  }
  if (a.Texte && pa.AffTxt) {
    QFont f = PoliceEcran(pa.FontTxt);
    // On screen, where the room above the strings is fixed, a text beside a
    // chord diagram stands right of it (print stacks it above).
    int xt = x - 3;
    // On screen the text moves right of the grid. For size 7 the offset is x - 17 + 42 + 3, which
    // is x + 28.
    if (grille && pa.HautRangee < 0) {
      const int taille = pa.TypeDiag == 1 ? 7 : pa.TypeDiag == 2 ? 6 : 5;
      xt = x - (taille == 7 ? 17 : taille == 6 ? 15 : 13) + 6 * taille + 3;
    }
    // In a badly filled measure the text takes the effect colour, which is then the bad-bar
    // colour.
    Texte(p, f, e.mauvaise ? e.eff : CouleurWindows(pa.FontTxt.Col), xt, y - pa.EspTexte - 6, Q(a.Texte->Texte));
  }
  if (a.Diagramme) {
    const ChordRecord& ch = a.Diagramme->Accord;
    // The same test as for `grille` above; both must change together.
    bool sansGrille = std::all_of(ch.Cases.begin(), ch.Cases.begin() + 6, [](int32_t v) { return v == -1; }) &&
                      ch.TypeAccord == 12;
    if (pa.AffDiag && !sansGrille) {
      // TypeDiag 1 gives size 7, 2 gives size 6 and anything else gives size 5. dx and dy then
      // roughly centre the grid on the beat above the EspDiagAc band.
      int taille = pa.TypeDiag == 1 ? 7 : pa.TypeDiag == 2 ? 6 : 5;
      int dx = taille == 7 ? 17 : taille == 6 ? 15 : 13;
      int dy = taille == 5 ? 29 : 27;
      DessinerDiagramme(p, c.Score, ch, x - dx, y - pa.EspDiagAc - dy, pa.AffChordsName, true, e.diag,
                        e.piste->NbCordes, taille, pa.AffChordsName);
    } else if (pa.AffChordsName) {
      QFont f = PoliceEcran(pa.FontAcc);
      Texte(p, f, e.mauvaise ? e.eff : CouleurWindows(pa.FontAcc.Col), x - 3, y - pa.EspNomAc - 7, Q(ch.Nom));
    }
  }

  if (pa.AffEff && a.EffetsAccord) {
    const cEffets_Accord& ea = *a.EffetsAccord;
    if (ea.WideVibrato) {
      // The wide wave is 9 px wide: two start pixels, five descending pixel pairs and one end
      // pixel.
      Points motif = {{0, -10}, {1, -11}};
      for (int k = 0; k <= 4; ++k) motif.insert(motif.end(), {{2 + k, -12 + k}, {3 + k, -12 + k}});
      motif.emplace_back(8, -9);
      int gap = Ecart(c, e, i);
      int nb = 2;
      // With a gap of 45, for example, gap/9 is 5 and 4 waves are drawn. Smaller gaps and the last
      // beat keep 2.
      if (gap >= 0 && gap / 9 >= 3) nb = gap / 9 - 1;
      Vagues(p, x, y, nb, 9, motif, col);
    }
    // Values outside 1..3 draw nothing, which also keeps the index inside kLettres.
    if (ea.TapSlapPop >= 1 && ea.TapSlapPop <= 3) {
      static const char* kLettres[] = {"T", "S", "P"};
      Texte(p, petite, col, x - 3, y - 15, kLettres[ea.TapSlapPop - 1]);
    }
    if (ea.TremoloBar && ea.TremoloBar->TypeBend >= TREMOLO_DIP && ea.TremoloBar->TypeBend <= TREMOLO_RELEASE_DOWN) {
      int type = ea.TremoloBar->TypeBend;
      // Four 4-px dashes from x - 9 to x + 10, used by the two release shapes.
      auto tirets = [&](int yy) {
        for (int x1 : {x - 9, x - 4, x + 1, x + 6}) Ligne(p, x1, yy, x1 + 4, yy, col);
      };
      switch (type) {
        case TREMOLO_DIP:
          Ligne(p, x - 11, y - 14, x, y - 9, col);
          Ligne(p, x, y - 9, x + 11, y - 15, col);
          break;
        case TREMOLO_DIVE:
          Ligne(p, x - 10, y - 13, x + 10, y - 9, col);
          break;
        case TREMOLO_RELEASE_UP:
          tirets(y - 9);
          Ligne(p, x + 9, y - 9, x + 9, y - 13, col);
          Ligne(p, x + 9, y - 14, x + 9, y - 17, col);
          break;
        case TREMOLO_INVERTED_DIP:
          Ligne(p, x - 10, y - 8, x, y - 14, col);
          Ligne(p, x, y - 14, x + 11, y - 7, col);
          break;
        case TREMOLO_RETURN:
          Ligne(p, x - 10, y - 9, x + 10, y - 13, col);
          break;
        default:  // TREMOLO_RELEASE_DOWN
          tirets(y - 18);
          Ligne(p, x + 9, y - 18, x + 9, y - 14, col);
          Ligne(p, x + 9, y - 13, x + 9, y - 9, col);
          break;
      }
      // The label's dy is -k, so the inverted dip's amount is 2 px higher and the release-down
      // amount is 5 px lower. `plein` is false here, so 100 shows as "1" and not "Full".
      int k = type == TREMOLO_INVERTED_DIP ? 2 : type == TREMOLO_RELEASE_DOWN ? -5 : 0;
      EtiquetteBend(p, x - 6, y - 23, ea.TremoloBar->Valeur, col, false, -k);
    }
    if (ea.BrushDown > 0 || ea.BrushUp > 0) {
      // The brush line runs right of the beat across all strings. A down brush puts its head at
      // the top and an up brush at the bottom; when both are set, the down head wins.
      Ligne(p, x + 10, y + 2, x + 10, e.g.YCordeBas - 2, col);
      if (ea.BrushDown > 0) {
        for (auto [px, py] : Points{{x + 9, y + 3}, {x + 11, y + 3}, {x + 8, y + 4}, {x + 12, y + 4}}) {
          Pixel(p, px, py, col);
        }
      } else {
        int b = e.g.YCordeBas;
        for (auto [px, py] : Points{{x + 9, b - 3}, {x + 11, b - 3}, {x + 8, b - 4}, {x + 12, b - 4}}) {
          Pixel(p, px, py, col);
        }
      }
      // The "R" appears only together with a brush, just below the bottom string.
      if (ea.Rasgueado) Texte(p, Petite(7), col, x + 10, e.g.YCordeBas + 1, "R");
    }
  }

  bool palmMute = false, vibrato = false, accent = false;
  int tremolo = 0;
  int harmonique = 0;
  // Bounded by both the beat's note count and the track's strings.
  for (int k = 1; k <= a.NbNotes() && k <= e.piste->NbCordes; ++k) {
    const cNote& n = *a.Note(k);
    if (n.TypeNote == NOTE_VIDE) continue;
    // Accents count only on struck normal notes. Palm mute and vibrato count on any non-empty note
    // that has effects, including ties and dead notes.
    if (n.TypeNote == NOTE_NORMALE && n.Accentuee) accent = true;
    if (!n.EffetsNote) continue;
    palmMute = palmMute || n.EffetsNote->PalmMute;
    vibrato = vibrato || n.EffetsNote->Vibrato;
    if (n.TypeNote == NOTE_NORMALE) tremolo = std::max<int>(tremolo, n.EffetsNote->TremoloPicking);
    // The first harmonic found from the top string wins.
    if (harmonique == 0 && n.EffetsNote->Harmonic > 0) harmonique = n.EffetsNote->Harmonic;
  }
  if (pa.AffEff && palmMute) centre("P.M.", y - 15);
  if (pa.AffEff && tremolo > 0) {
    // Stacks one stroke per level upward, 4 px apart, starting lower as the level rises. For
    // example, level 3 starts at YSousTab and level 1 at YSousTab - 4. Each stroke is three
    // parallel diagonals.
    int base = e.g.YSousTab + 2 * tremolo - 6;
    for (int k = 0; k < tremolo; ++k) {
      int cc = base - 4 * k;
      for (int j = 0; j <= 2; ++j) Ligne(p, x - 4, cc - j, x + 3, cc - j - 7, col);
    }
  }

  // One label slot above the strings: fade-in beats a harmonic, which beats an accent. Unlike the
  // palm mute, this label is drawn even when AffEff is off.
  QString label;
  if (a.EffetsAccord && a.EffetsAccord->FadeIn) {
    label = "<";
  } else if (harmonique > 0) {
    switch (harmonique) {
      case HARMONIC_NATUREL: label = "N.H."; break;
      case HARMONIC_TAPPED: label = "T.H."; break;
      case HARMONIC_PITCH: label = "P.H."; break;
      case HARMONIC_SEMI: label = "S.H."; break;
      case HARMONIC_ART5:
      case HARMONIC_ART7:
      // The artificial kinds print their value minus 10 after "A.H.".
      case HARMONIC_ART12: label = "A.H." + QString::number(harmonique - 10); break;
      default: break;
    }
  } else if (accent) {
    label = ">";
  }
  if (!label.isEmpty()) centre(label, y - 15);
  if (pa.AffEff && vibrato) {
    static const Points kVague = {{0, -10}, {1, -11}, {2, -11}, {2, -10}, {3, -11},
                                  {3, -10}, {3, -9},  {4, -10}, {4, -9},  {5, -9}};
    int gap = Ecart(c, e, i);
    int nb = 3;
    // A gap of 36 gives 6 and so 5 waves. Gaps under 18 give 2, and the last beat gives the
    // default 3.
    if (gap >= 0) nb = gap / 6 >= 3 ? gap / 6 - 1 : 2;
    Vagues(p, x, y, nb, 6, kVague, col);
  }
}

// Stacks marks downward under the rhythm lane with a running y: up to five lyric lines, a pick
// stroke, left-hand fingerings in circles, then right-hand finger letters. Each block pushes y
// further down.
void DessinerSousRythme(ContexteDessin& c, const EtatMesure& e, int i) {
  const ParamEcran& pa = c.Vue.Param;
  QPainter& p = c.P;
  const cAccord& a = e.Accord(i);
  int x = e.x[static_cast<size_t>(i)];
  const QColor& col = e.eff;
  QFont fl = PoliceEcran(pa.FontLyrics);
  int hA = Hauteur(fl);
  const int yParoles = e.g.YRythme + pa.DecalageParoles;
  int y = yParoles + 5;
  int derniereLigne = 0;
  for (int k = 1; k <= 5; ++k) {
    const std::string& syl = a.Syllabe(k);
    if (syl.empty()) continue;
    QString t = Q(syl);
    int plus = t.indexOf('+');
    // Only the first '+' of a syllable is turned into a space.
    if (plus >= 0) t[plus] = ' ';
    int yk = yParoles + (k - 1) * (hA - 1);
    Texte(p, fl, e.mauvaise ? col : CouleurWindows(pa.FontLyrics.Col), x - 4, yk + 2, t);
    derniereLigne = k;
  }
  if (derniereLigne > 0) y = yParoles + derniereLigne * (hA - 1) + 2 + (derniereLigne == 5 ? 0 : 5);
  if (a.EffetsAccord && a.EffetsAccord->PickStroke > 0) {
    // Stroke 1 is a V opening upward; any other positive value is the same V upside down. Each
    // takes 8 px.
    if (a.EffetsAccord->PickStroke == 1) {
      Ligne(p, x - 5, y + 1, x - 1, y + 5, col);
      Ligne(p, x - 1, y + 5, x + 4, y, col);
    } else {
      Ligne(p, x - 5, y + 4, x - 1, y, col);
      Ligne(p, x - 1, y, x + 4, y + 5, col);
    }
    y += 8;
  }
  QFont f = Petite(6);
  for (int k = 1; k <= a.NbNotes() && k <= e.piste->NbCordes; ++k) {
    const cNote& n = *a.Note(k);
    // A negative DoigteMG means no fingering. 0 shows "T", nudged one pixel down. Each circle is
    // 10 px wide and takes 12 px.
    if (n.TypeNote == NOTE_VIDE || n.DoigteMG < 0) continue;
    Vider(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(col, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(x - 6 + 0.5, y + 0.5, 10, 10));
    p.restore();
    QString t = n.DoigteMG == 0 ? "T" : QString::number(n.DoigteMG);
    Texte(p, f, col, x - 1 - Largeur(f, t) / 2, y + 5 - Hauteur(f) / 2 + (n.DoigteMG == 0 ? 1 : 0), t);
    y += 12;
  }
  static const char* kDoigts = "TIMAO";
  for (int k = 1; k <= a.NbNotes() && k <= e.piste->NbCordes; ++k) {
    const cNote& n = *a.Note(k);
    // Only values 0..4 index the five-letter table; other values are skipped. Each letter takes 8
    // px.
    if (n.TypeNote == NOTE_VIDE || n.DoigteMD < 0 || n.DoigteMD > 4) continue;
    QString t = QString(QChar(kDoigts[n.DoigteMD]));
    Texte(p, f, col, x - 1 - Largeur(f, t) / 2, y + 5 - Hauteur(f) / 2, t);
    y += 8;
  }
}

}  // namespace detail

// Draws a chord grid of n strings and five fret spaces at cell size s. String 1 is at the right,
// with open, muted, dot and barre marks, a base fret number, and optional fingering and name rows
// below.
void DessinerDiagramme(QPainter& p, const cPartition& score, const ChordRecord& ac, int x, int y, bool nom,
                       bool doigte, const QColor& col, int nbCordes, int s, bool affChordsName) {
  // Zero strings means the current track's count, or 6 when that track is missing.
  if (nbCordes == 0) {
    const cPiste* pc = score.Piste(score.NumPisteEC);
    nbCordes = pc ? pc->NbCordes : 6;
  }
  // Cases and Doigte are read for each of the n strings, so n must not exceed their length.
  nbCordes = std::clamp(nbCordes, 1, MAX_CORDES);
  // Any size other than 5 or 6 is treated as 7.
  if (s != 5 && s != 6) s = 7;
  QFont f = Petite(7);
  int n = nbCordes;
  // Centres n strings within a six-string width. For 4 strings at size 7: (42 - 28) / 2 is 7,
  // minus 2 gives x0 = x + 5. More than six strings shift the grid left.
  int x0 = x + Rnd((6.0 * s - n * s) / 2.0) - (s == 6 ? 1 : s == 7 ? 2 : 0);
  int w = (n - 1) * s;
  int top = s == 5 ? y : s == 6 ? y - 7 : y - 12;
  for (int i = 0; i <= 5; ++i) Rangee(p, x0, x0 + w, top + i * s, col);
  for (int j = 0; j < n; ++j) Colonne(p, x0 + j * s, top, top + 5 * s, col);
  int base = std::max(1, ac.Frette);
  int lift = 0;
  if (base == 1) {
    Rangee(p, x0, x0 + w, top - 2, col);
    lift = 2;
  }
  // String k is (k - 1) cells left of the right edge.
  auto xk = [&](int k) { return x0 + w - (k - 1) * s; };
  int t = top - lift;
  for (int k = 1; k <= n; ++k) {
    int v = ac.Cases[static_cast<size_t>(k - 1)];
    int xs = xk(k);
    if (v < 0) {
      if (s == 5) {
        Ligne(p, xs - 1, t - 4, xs + 2, t - 1, col);
        Ligne(p, xs + 1, t - 4, xs - 2, t - 1, col);
      } else if (s == 6) {
        Ligne(p, xs - 1, t - 5, xs + 3, t - 1, col);
        Ligne(p, xs + 2, t - 5, xs - 2, t - 1, col);
      } else {
        Ligne(p, xs - 2, t - 6, xs + 3, t - 1, col);
        Ligne(p, xs + 2, t - 6, xs - 3, t - 1, col);
      }
    } else if (v == 0) {
      if (s == 5) {
        for (auto [px, py] : std::vector<std::pair<int, int>>{{xs, t - 4}, {xs - 1, t - 3}, {xs + 1, t - 3}, {xs, t - 2}}) {
          Pixel(p, px, py, col);
        }
      } else if (s == 6) {
        for (auto [px, py] : std::vector<std::pair<int, int>>{{xs, t - 5}, {xs + 1, t - 5}, {xs + 2, t - 4},
                                                              {xs + 2, t - 3}, {xs + 1, t - 2}, {xs, t - 2},
                                                              {xs - 1, t - 3}, {xs - 1, t - 4}}) {
          Pixel(p, px, py, col);
        }
      } else {
        Vider(p);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(col, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(xs - 2 + 0.5, t - 6 + 0.5, 4, 4));
        p.restore();
      }
    } else {
      // A fret is placed on row v - base. For example, v 5 on base 3 lands two cells down. Frets
      // outside the five-fret window are skipped.
      int h = (v - base) * s;
      if (v - base < 0 || v - base > 4) continue;
      if (s == 5) {
        for (int r : {2, 3}) {
          Pixel(p, xs - 1, top + r + h, col);
          Pixel(p, xs + 1, top + r + h, col);
        }
      } else if (s == 6) {
        for (int r : {2, 3, 4}) {
          Pixel(p, xs - 1, top + r + h, col);
          Pixel(p, xs + 1, top + r + h, col);
        }
        Pixel(p, xs - 2, top + 3 + h, col);
        Pixel(p, xs + 2, top + 3 + h, col);
      } else {
        Vider(p);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(QRectF(xs - 2, top + 2 + h, 5, 4.5));
        p.restore();
      }
    }
  }
  // At most five barres are drawn. Their ends are clamped to the strings and may come in either
  // order, thanks to the swap. A barre outside the window is skipped.
  for (int b = 0; b < ac.NbBarres && b < 5; ++b) {
    int fr = ac.BarreCase[static_cast<size_t>(b)];
    int a = std::clamp<int>(ac.BarreDebut[static_cast<size_t>(b)], 1, n);
    int z = std::clamp<int>(ac.BarreFin[static_cast<size_t>(b)], 1, n);
    if (fr - base < 0 || fr - base > 4) continue;
    int h = (fr - base) * s;
    int x1 = xk(z) - 1, x2 = xk(a) + 1;
    if (x1 > x2) std::swap(x1, x2);
    int rows = s == 5 ? 2 : s == 6 ? 3 : 4;
    for (int r = 0; r < rows; ++r) Rangee(p, x1, x2, top + 2 + h + r, col);
    if (s == 6) {
      Pixel(p, x1 - 1, top + 3 + h, col);
      Pixel(p, x2 + 1, top + 3 + h, col);
    } else if (s == 7) {
      for (int r : {3, 4}) {
        Pixel(p, x1 - 1, top + r + h, col);
        Pixel(p, x2 + 1, top + r + h, col);
      }
    }
  }
  if (base > 1) {
    QString t = QString::number(base);
    int fin = x0 - (s == 5 ? 2 : 3);
    Texte(p, f, col, fin - Largeur(f, t), s == 7 ? top - 1 : top - 2, t);
  }
  bool doigteDessine = false;
  if (doigte && ac.AfficherDoigte) {
    for (int k = 1; k <= n; ++k) {
      int dv = ac.Doigte[static_cast<size_t>(k - 1)];
      // 0 shows "T" and 1..253 show the number; any other value shows "-".
      QString t = dv == 0 ? QString("T") : (dv >= 1 && dv < 254) ? QString::number(dv) : QString("-");
      Texte(p, f, col, xk(k) - Largeur(f, t) / 2, top + 5 * s + 1, t);
    }
    doigteDessine = true;
  }
  if (nom && !ac.Nom.empty() && affChordsName) {
    QString t = Q(ac.Nom);
    // Needs both `nom` and `affChordsName`. The name drops 9 px when a fingering row was drawn
    // above it.
    Texte(p, f, col, x0 + Rnd(w / 2.0) - Largeur(f, t) / 2, top + 5 * s + 1 + (doigteDessine ? 9 : 0), t);
  }
}

}  // namespace fw::view
