/*
 * Computes the on-screen layout of a score. This covers the vertical geometry of a track row, the
 * widths of the fixed parts before a measure's first beat, and the x of each chord per measure and
 * track. cAffichage keeps per-measure placement in Mesure(m) and a flat table of chord offsets
 * indexed by measure and track, which Synchroniser resizes to the score. CalculerMesure measures
 * first; then CouperLignes breaks measures into lines scaled to the zone width, or PlacerEnLigne
 * puts them in one row, after which the scroll bars are bounded and moved to keep the cursor
 * visible. Cliquer maps a point back to track, measure, beat and string, and AppliquerClic moves
 * the editor cursor there.
 */
#include "view/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/Editor.h"
#include "model/Rounding.h"
#include "model/Staff.h"
#include "model/Texts.h"

namespace fw::view {

namespace {
int Round(double x) { return static_cast<int>(RoundHalfEven(x)); }
}  // namespace

// HautRangee and EcartPortee below zero fall back to values derived from EspPortees. For example,
// EspPortees 40, 6 strings, EspLignes 8, with notation and no adjustment give YCordeHaut 40,
// YCordeBas 80, staff top 150, staff bottom 178 and a line height of 220.
Geometrie CalculerGeometrie(const ParamEcran& p, int nbCordes, bool notation) {
  Geometrie g;
  g.EspLignes = p.EspLignes;
  g.YCordeHaut = p.HautRangee >= 0 ? p.HautRangee : Round(p.EspPortees / 2.0) + 20;
  // At least one string is assumed, so a track with zero strings has YCordeBas equal to
  // YCordeHaut.
  g.YCordeBas = g.YCordeHaut + p.EspLignes * (std::max(nbCordes, 1) - 1);
  g.YSousTab = g.YCordeBas + 20;
  g.YRythme = g.YCordeBas + 27;
  const bool ajustee = p.EcartPortee >= 0;
  // Without notation the staff starts at 0, and the line height depends only on the strings.
  g.YPorteeHaut = notation ? (ajustee ? g.YCordeBas + p.EcartPortee : p.EspPortees + 110) : 0;
  g.YPorteeBas = g.YPorteeHaut + 28;
  g.YRefPortee = g.YPorteeHaut + 133;
  if (ajustee) {
    g.HauteurLigne = notation ? g.YPorteeBas + std::max(p.BasPortee, 0) : g.YCordeBas + p.EcartPortee;
  } else {
    g.HauteurLigne = p.EspPortees + (notation ? 180 : 70);
  }
  return g;
}

int YPas(const Geometrie& g, int pas) {
  // Each step is 3.5 pixels up from YRefPortee, and odd steps, whose half pixel is truncated, go
  // one pixel further. Step 3 lies 10 + 1 = 11 above the reference, and step 4 lies 14 above it.
  return g.YRefPortee - static_cast<int>(Trunc(7.0 * pas / 2.0)) - ((pas % 2 != 0) ? 1 : 0);
}

int UniteLargeur(const ParamEcran& p, double e) {
  // e is the shortest duration in ticks. The base width grows with it in five bands and is scaled
  // by CoefEspAff, where 5 is neutral. For example, CoefEspAff 7 and e 240 give 20 * 1.2 = 24.
  double k = 1.0 + (p.CoefEspAff - 5) / 10.0;
  if (e > 480) return Round(30 * k);
  if (e > 240) return Round(25 * k);
  if (e > 120) return Round(20 * k);
  if (e > 60) return Round(15 * k);
  return Round(12 * k);
}

int LargeurCle(const cPartition& score, int m, int t, bool notation) {
  const cMesure* h = score.Mesure(m);
  // There is no width when the measure or its track measure is absent, or without notation.
  if (!h || !score.MesurePiste(m, t) || !notation) return 0;
  const cMesure* ph = score.Mesure(m - 1);
  bool avecPrecedente = ph != nullptr && score.MesurePiste(m - 1, t) != nullptr;
  // An unchanged key after a present previous measure needs no room.
  if (avecPrecedente && ph->Tonalite == h->Tonalite) return 0;
  // A new key takes 6 per sign, plus 20 for the clef when there is no previous measure. Cancelling
  // the previous key needs room for its signs, so the larger width wins: going from 4 flats to 1
  // sharp gives max(24, 6) = 24.
  int c = std::abs(h->Tonalite) * 6 + (avecPrecedente ? 0 : 20);
  int b = avecPrecedente ? std::abs(ph->Tonalite) * 6 : 0;
  return std::max(b, c);
}

int LargeurSignature(const cPartition& score, int m, int t, bool notation) {
  const cMesure* h = score.Mesure(m);
  if (!h || !score.MesurePiste(m, t)) return 0;
  const cMesure* ph = score.Mesure(m - 1);
  bool avecPrecedente = ph != nullptr && score.MesurePiste(m - 1, t) != nullptr;
  // The time signature adds 20 when it differs from the previous measure's or there is no previous
  // measure.
  int a = (!avecPrecedente || ph->SignNum != h->SignNum || ph->SignDen != h->SignDen) ? 20 : 0;
  // The time signature follows the clef and key on the staff.
  return LargeurCle(score, m, t, notation) + a;
}

int PlaceCleDebutLigne(const cPartition& score, int m, int t) {
  const cMesure* h = score.Mesure(m);
  // The first measure already gets its clef through LargeurCle, so only later measures need extra
  // room at a line start.
  if (!h || m <= 1 || !score.MesurePiste(m, t)) return 0;
  // The room is for the clef and full key, minus what the measure already reserves. A measure
  // keeping 2 sharps reserves 0, so it needs 20 + 12 = 32.
  return std::max(0, 20 + std::abs(h->Tonalite) * 6 - LargeurCle(score, m, t, true));
}

int LargeurCleDebutLigne(const cPartition& score, int m, int t, int avant) {
  const int place = PlaceCleDebutLigne(score, m, t);
  if (place == 0) return 0;
  // A time signature comes after the clef and key; without one the clef
  // stands in the room before the first beat, clear of its heads.
  if (LargeurSignature(score, m, t, true) > LargeurCle(score, m, t, true)) return place;
  // Only what exceeds the gap before the first beat plus 11 is added: place 32 with avant 15 gives
  // 28.
  return std::max(0, place + 11 - avant);
}

int DecalagePremierTemps(const cPartition& score, int m, int t, bool notation, int avant) {
  const cMesure* h = score.Mesure(m);
  if (!h) return 0;
  int d = avant;
  // A start repeat adds 10, and otherwise the first measure adds 5.
  if (h->RepetDebut) d += 10;
  else if (m == 1) d += 5;
  return d + LargeurSignature(score, m, t, notation);
}

// ------------------------------------------------------------------ tables

void cAffichage::Synchroniser(const cPartition& score) {
  // Tables are resized only on a change, so existing placements survive. The chord table is reset
  // when the track count or cell count changes, because its flat index depends on both.
  size_t nm = static_cast<size_t>(score.NbMesures());
  if (mesures_.size() != nm) mesures_.resize(nm);
  if (static_cast<int>(pistes_.size()) != score.NbPistes()) pistes_.resize(static_cast<size_t>(score.NbPistes()));
  size_t cases = nm * static_cast<size_t>(score.NbPistes());
  if (nbPistes_ != score.NbPistes() || xRelatifs_.size() != cases) {
    xRelatifs_.assign(cases, {});
    nbPistes_ = score.NbPistes();
  }
}

int cAffichage::XRelatif(int m, int t, int b) const {
  if (m < 1 || t < 1 || t > nbPistes_) return 0;
  // The flat index is (m-1)*nbPistes_+(t-1): measure 3, track 2 of 4 tracks gives 2*4+1 = 9.
  size_t i = static_cast<size_t>(m - 1) * static_cast<size_t>(nbPistes_) + static_cast<size_t>(t - 1);
  if (i >= xRelatifs_.size()) return 0;
  const std::vector<int>& v = xRelatifs_[i];
  // Beats are 1-based, and an unknown beat gives 0, which is the measure's origin.
  return b >= 1 && b <= static_cast<int>(v.size()) ? v[static_cast<size_t>(b - 1)] : 0;
}

int cAffichage::XOrigine(const cPartition& score, int m, int t, int decalage) const {
  if (m < 1 || m > NbMesures()) return 0;
  // The origin adds the left margin, the measure's x in its line, the room before its first beat
  // and, at a line start, the repeated clef.
  return Param.MargeGaucheLignes + Round(Mesure(m).AffX) +
         DecalagePremierTemps(score, m, t, StandardNotation, Param.AvantPremierTemps) +
         (CleDebutLigne(m) ? LargeurCleDebutLigne(score, m, t, Param.AvantPremierTemps) : 0) + decalage;
}

bool cAffichage::CleDebutLigne(int m) const {
  // A clef repeats only when clefs repeat on each line and the measure starts a different line
  // from its predecessor.
  return Param.CleChaqueLigne && StandardNotation && m > 1 && m <= NbMesures() &&
         Mesure(m - 1).AffLigne != Mesure(m).AffLigne;
}

int cAffichage::XAccord(const cPartition& score, int m, int t, int b, int decalage) const {
  if (m < 1 || m > NbMesures()) return 0;
  // Relative offsets are stored unscaled and are stretched here by the line's scale.
  return Round(XRelatif(m, t, b) * Mesure(m).AffEchelle) + XOrigine(score, m, t, decalage);
}

void cAffichage::PlacerMesure(const cPartition& score, int m, const AffMesure& a, const std::vector<int>& pistes,
                              const std::vector<std::vector<int>>& xs) {
  Synchroniser(score);
  if (m < 1 || m > NbMesures()) return;
  Mesure(m) = a;
  for (size_t i = 0; i < pistes.size() && i < xs.size(); ++i) {
    int t = pistes[i];
    if (t < 1 || t > nbPistes_) continue;
    // Placements for tracks outside 1..nbPistes_ are dropped, and entries past the shorter of the
    // two vectors are ignored.
    xRelatifs_[static_cast<size_t>(m - 1) * static_cast<size_t>(nbPistes_) + static_cast<size_t>(t - 1)] = xs[i];
  }
}

void cAffichage::CompterPistesVisibles(const cPartition& score) {
  NbPistesVisibles = 0;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    if (score.Piste(t)->Visible) ++NbPistesVisibles;
  }
}

bool cAffichage::PisteAffichee(const cPartition& score, int t) const {
  const cPiste* p = score.Piste(t);
  if (!p) return false;
  // In single-track view only the current track shows, whatever its Visible flag.
  return VueMultipiste ? p->Visible : t == score.NumPisteEC;
}

Geometrie cAffichage::GeometriePiste(const cPartition& score, int t) const {
  const cPiste* p = score.Piste(t);
  // A missing track is laid out with six strings.
  return CalculerGeometrie(Param, p ? p->NbCordes : 6, StandardNotation);
}

// ------------------------------------------------------------------ measuring

void cAffichage::CalculerMesure(const cPartition& score, int m) {
  // Nothing is measured while the score is in Bulk mode.
  if (score.Bulk) return;
  Synchroniser(score);
  const cMesure* h = score.Mesure(m);
  if (!h) return;
  // The line height is always computed for six strings, whatever the tracks hold.
  HauteurLigne = CalculerGeometrie(Param, 6, StandardNotation).HauteurLigne;

  // p is the exponent linking duration to width. CoefPImp 10 gives 0, which makes every beat
  // equal; 20 gives 1, which makes widths proportional to duration. Several visible tracks force p
  // to 1.
  double p = Param.CoefPImp / 10.0 - 1.0;
  if (VueMultipiste && NbPistesVisibles > 1) p = 1.0;

  // The track measures considered, and the rows of the visible tracks.
  std::vector<int> pistes;
  if (VueMultipiste) {
    int index = 0;
    for (int t = 1; t <= score.NbPistes(); ++t) {
      if (!score.Piste(t)->Visible) continue;
      ++index;
      // Each visible track gets its 1-based row index and y offset, while hidden tracks keep their
      // previous entries.
      pistes_[static_cast<size_t>(t - 1)] = {index, (index - 1) * HauteurLigne};
      pistes.push_back(t);
    }
  } else if (score.Piste(score.NumPisteEC)) {
    pistes_[static_cast<size_t>(score.NumPisteEC - 1)] = {1, 0};
    pistes.push_back(score.NumPisteEC);
  }

  // Regular spacing applies only to the measure under the cursor while not playing. It sets p to 0
  // and uses the widest band.
  bool regulier = EspRegulier && m == score.NumMesureEC && !EnLecture;
  if (regulier) p = 0;

  // This is the shortest chord duration over the considered tracks, capped at 2880 and never below
  // 15 ticks.
  double e = 2880;
  for (int t : pistes) {
    for (const cAccord& a : score.MesurePiste(m, t)->Accords()) e = std::min(e, a.DureeTicks);
  }
  e = std::max(e, 15.0);
  double u = UniteLargeur(Param, regulier ? 480 : e);

  AffMesure& am = Mesure(m);
  am.AffLargeurContenu = 0;
  // Lyric syllables on neighbouring beats never touch: the measure widens
  // until each fits before the next one of its line (widths estimated from
  // the lyrics font, an average glyph 0.56 of its size).
  const int taillePolice = Round(Param.FontLyrics.Size * 96.0 / 72.0);
  double etirement = 1;
  std::vector<std::vector<double>> positions;
  for (int t : pistes) {
    const cMesurePiste& mp = *score.MesurePiste(m, t);
    std::vector<double>& pos = positions.emplace_back();
    double x = 0;
    for (int b = 1; b <= mp.NbAccords(); ++b) {
      pos.push_back(x);
      // A beat's width is (duration / shortest)^p times u. With p 1 and u 20, a beat twice the
      // shortest gets 40.
      x += std::pow(mp.Accord(b)->DureeTicks / e, p) * u;
    }
    // The final entry is the unstretched content width.
    pos.push_back(x);
    // Chord diagrams, chord names and beat texts above the strings never
    // reach into the next ones: each beat's span there, from its x.
    {
      // The diagram cell size depends on the diagram type, and dx is how far the diagram reaches
      // left of the beat x.
      const int taille = Param.TypeDiag == 1 ? 7 : Param.TypeDiag == 2 ? 6 : 5;
      const int dx = taille == 7 ? 17 : taille == 6 ? 15 : 13;
      const double lettreAcc = Round(Param.FontAcc.Size * 96.0 / 72.0) * 0.6;
      const double lettreTxt = Round(Param.FontTxt.Size * 96.0 / 72.0) * 0.56;
      int precedent = 0;
      double droite = 0;
      for (int b = 1; b <= mp.NbAccords(); ++b) {
        const cAccord& a = *mp.Accord(b);
        double gauche = 1e9, d = -1e9;
        bool grille = false;
        if (a.Diagramme) {
          const ChordRecord& ch = a.Diagramme->Accord;
          // A grid is drawn when diagrams are shown, unless its first six cases are all -1 and its
          // type is 12. Otherwise the chord name, if shown, takes that space.
          grille = Param.AffDiag && !(std::all_of(ch.Cases.begin(), ch.Cases.begin() + 6,
                                                 [](int32_t v) { return v == -1; }) &&
                                     ch.TypeAccord == 12);
          if (grille) {
            gauche = -dx;
            d = -dx + 6 * taille;
          } else if (Param.AffChordsName && !ch.Nom.empty()) {
            gauche = -3;
            d = -3 + static_cast<double>(ch.Nom.size()) * lettreAcc;
          }
        }
        if (a.Texte && Param.AffTxt && !a.Texte->Texte.empty()) {
          // Beside a diagram the text stands right of it.
          const double debut = grille ? -dx + 6 * taille + 3 : -3;
          gauche = std::min(gauche, debut);
          d = std::max(d, debut + static_cast<double>(a.Texte->Texte.size()) * lettreTxt);
        }
        // A beat with nothing above the strings neither affects spacing nor becomes the previous
        // beat for the next one.
        if (d < gauche) continue;
        if (precedent > 0) {
          const double ecart = pos[static_cast<size_t>(b - 1)] - pos[static_cast<size_t>(precedent - 1)];
          // The stretch makes the previous right edge plus 4 fit before this left edge: right 50,
          // left -3 and gap 30 give (50+3+4)/30 = 1.9.
          if (ecart > 0) etirement = std::max(etirement, (droite - gauche + 4) / ecart);
        }
        precedent = b;
        droite = d;
      }
    }
    // Five lyric lines are checked, each between consecutive non-empty syllables.
    for (int k = 1; k <= 5; ++k) {
      int precedent = 0;
      for (int b = 1; b <= mp.NbAccords(); ++b) {
        const std::string& syl = mp.Accord(b)->Syllabe(k);
        if (syl.empty()) continue;
        if (precedent > 0) {
          // The earlier syllable's width is its characters times font pixels times 0.56, plus 4: a
          // 4-letter syllable at 16 px needs 39.84.
          const double besoin = static_cast<double>(mp.Accord(precedent)->Syllabe(k).size()) * taillePolice * 0.56 + 4;
          const double ecart = pos[static_cast<size_t>(b - 1)] - pos[static_cast<size_t>(precedent - 1)];
          if (ecart > 0) etirement = std::max(etirement, besoin / ecart);
        }
        precedent = b;
      }
    }
  }
  for (size_t i = 0; i < pistes.size(); ++i) {
    const int t = pistes[i];
    const cMesurePiste& mp = *score.MesurePiste(m, t);
    std::vector<int>& xs =
        xRelatifs_[static_cast<size_t>(m - 1) * static_cast<size_t>(nbPistes_) + static_cast<size_t>(t - 1)];
    xs.resize(static_cast<size_t>(mp.NbAccords()));
    // One stretch factor, never below 1, applies to every track, so their beats share one scale.
    for (int b = 1; b <= mp.NbAccords(); ++b) xs[static_cast<size_t>(b - 1)] = Round(positions[i][static_cast<size_t>(b - 1)] * etirement);
    am.AffLargeurContenu = std::max(am.AffLargeurContenu, positions[i].back() * etirement);
  }

  // The fixed width is 23, plus the repeat or first-measure extra, 10 when NbRenv is positive, and
  // track 1's signature room.
  int f = 23;
  if (h->RepetDebut) f += 10;
  else if (m == 1) f += 5;
  if (h->NbRenv > 0) f += 10;
  f += LargeurSignature(score, m, 1, StandardNotation);
  am.AffLargeurFixe = f;
}

// ------------------------------------------------------------------ lines

void cAffichage::CouperLignes(const cPartition& score, int l0, int cible) {
  // Lines are broken only in vertical scrolling.
  if (score.Bulk || !ScrollingVertical) return;
  Synchroniser(score);
  int n = NbMesures();
  if (n == 0) return;
  int r = RangeesParLigne();
  double w = LargeurZone - Param.MargeGaucheLignes - Param.MargeDroiteLignes;

  // The first header of line l0 in the previous layout (a fresh layout has
  // no lines yet and starts at the top).
  int premier = 0;
  if (l0 <= 1) {
    premier = 1;
    l0 = 1;
  } else {
    for (int m = 1; m <= n; ++m) {
      if (Mesure(m).AffLigne >= l0) {
        premier = m;
        break;
      }
    }
  }
  // When no measure lies on or after line l0, there is nothing to redo.
  if (premier == 0) return;
  int ligne = premier == 1 ? 1 : Mesure(premier).AffLigne;
  // Each line is r track rows tall.
  int y = HauteurLigne * (ligne - 1) * r;
  bool cibleFaite = false;

  while (premier >= 1 && premier <= n) {
    double c = Mesure(premier).AffLargeurContenu;
    double f = Mesure(premier).AffLargeurFixe;
    int dernier = premier;
    // Measures are added while fixed plus content stays below the zone width.
    while (f + c < w && dernier < n) {
      ++dernier;
      c += Mesure(dernier).AffLargeurContenu;
      f += Mesure(dernier).AffLargeurFixe;
    }
    // The last measure added overflowed and is dropped. It stays only when it is alone on the
    // line, or when it is the final measure and everything fits.
    if (dernier != premier && (dernier < n || f + c >= w)) {
      c -= Mesure(dernier).AffLargeurContenu;
      f -= Mesure(dernier).AffLargeurFixe;
      --dernier;
    }
    // Content widths are scaled so that fixed plus content fill w exactly, and the final line may
    // shrink but never stretches. For example, w 800, f 200 and c 500 give 1.2, which stays 1 on
    // the final line.
    double s = c > 0 ? (w - f) / c : 1.0;
    if (s > 1 && dernier == n) s = 1;

    double x = 0;
    for (int m = premier; m <= dernier; ++m) {
      AffMesure& am = Mesure(m);
      // A measure whose placement moved is flagged for redrawing.
      am.AffModifiee = am.AffEchelle != s || am.AffX != x || am.AffY != y;
      am.AffEchelle = s;
      am.AffX = x;
      am.AffY = y;
      am.AffLigne = ligne;
      x += am.AffLargeurFixe + am.AffLargeurContenu * s;
      if (m == cible) cibleFaite = true;
    }
    y += HauteurLigne * r;
    ++ligne;
    // Below the target, a line whose end did not move leaves the rest as it was.
    if (cible > 0 && cibleFaite && !Mesure(dernier).AffModifiee) break;
    premier = dernier + 1;
  }
}

void cAffichage::PlacerEnLigne(const cPartition& score) {
  if (score.Bulk) return;
  Synchroniser(score);
  double x = 0;
  for (int m = 1; m <= NbMesures(); ++m) {
    AffMesure& am = Mesure(m);
    am.AffY = 0;
    am.AffX = x;
    am.AffEchelle = 1;
    am.AffLigne = 1;
    x += am.AffLargeurContenu + am.AffLargeurFixe;
  }
  // In a single row, the total width drives the horizontal bar.
  LargeurTotale = x;
  MajScrollBars();
}

void cAffichage::ActualiserMesure(const cPartition& score, int m, int t) {
  if (score.Bulk || !score.Mesure(m) || !score.Piste(t)) return;
  // A structural change that nobody reported: lay everything out again.
  if (NbMesures() != score.NbMesures() || nbPistes_ != score.NbPistes()) {
    ActualiserPiste(score, t);
    return;
  }
  RefMesurePiste courante{m, t};
  int e = 0;
  // e is the measure being edited, if it is still present.
  if (MesurePisteEditee.Existe() && score.Mesure(MesurePisteEditee.Mesure)) e = MesurePisteEditee.Mesure;
  if (ScrollingVertical) {
    int b = Mesure(m).AffLigne - 1;
    int cible = m;
    if (e > 0) {
      CalculerMesure(score, e);
      // Lines are rebuilt from the line above the earlier of the two measures, and the later one
      // becomes the target past which an unchanged line end stops the work.
      if (Mesure(e).AffLigne < Mesure(m).AffLigne) b = Mesure(e).AffLigne - 1;
      else cible = e;
    }
    // The edited measure was already measured above.
    if (!(courante == MesurePisteEditee)) CalculerMesure(score, m);
    CouperLignes(score, std::max(b, 1), cible);
    // Both measures are marked for redraw even when their placement did not move.
    Mesure(m).AffModifiee = true;
    if (e > 0) Mesure(e).AffModifiee = true;
    MajBarreVerticale(score);
    if (GarderVisible) GarderMesureVisible(score);
  } else {
    CalculerMesure(score, m);
    if (e > 0) CalculerMesure(score, e);
    PlacerEnLigne(score);
    if (GarderVisible) GarderTempsVisible(score);
  }
}

void cAffichage::ActualiserPiste(const cPartition& score, int /*t*/) {
  if (score.Bulk) return;
  Synchroniser(score);
  // Every header is measured; the considered tracks are chosen inside.
  for (int m = 1; m <= score.NbMesures(); ++m) CalculerMesure(score, m);
  if (ScrollingVertical) {
    CouperLignes(score, 1, 0);
    MajBarreVerticale(score);
    if (GarderVisible) GarderMesureVisible(score);
  } else {
    PlacerEnLigne(score);
    if (GarderVisible) GarderTempsVisible(score);
  }
}

// ------------------------------------------------------------------ scrolling

namespace {
// Scroll positions are kept within 0..Max.
void Borner(BarreDefilement& b) { b.Position = std::clamp(b.Position, 0, b.Max); }
}  // namespace

void cAffichage::MajBarreVerticale(const cPartition& /*score*/) {
  int dernier = NbMesures() > 0 ? Mesure(NbMesures()).AffLigne : 0;
  BarreV.LargeChange = 1;
  // Scrolling moves one step per track row, so a last line L with r rows allows r*L-1.
  BarreV.Max = std::max(0, RangeesParLigne() * dernier - 1);
  BarreV.Enabled = BarreV.Max > 0;
  Borner(BarreV);
}

void cAffichage::MajScrollBars() {
  BarreH.LargeChange = LargeurZone - 30;
  // The bar reaches 25 pixels beyond the content on the right.
  BarreH.Max = std::max(0, Round(LargeurTotale + 25) - LargeurZone);
  BarreH.Enabled = BarreH.Max > 0;
  Borner(BarreH);
  BarreV.LargeChange = 1;
  BarreV.Max = std::max(0, RangeesParLigne() - 1);
  BarreV.Enabled = BarreV.Max > 0;
  Borner(BarreV);
}

void cAffichage::GarderMesureVisible(const cPartition& score) {
  if (!BarreV.Enabled || !score.Mesure(score.NumMesureEC) || NbMesures() < score.NumMesureEC) return;
  double h = HauteurLigne;
  double a = Mesure(score.NumMesureEC).AffY;
  // In multitrack view the current track's row lies below the line's top.
  if (VueMultipiste && score.Piste(score.NumPisteEC)) a += (Piste(score.NumPisteEC).AffIndex - 1) * h;
  int v = BarreV.Position;
  int hb = HauteurZone;
  // Page scrolling during playback moves the line to the top as soon as it lies below the top row.
  if (EnLecture && Param.TypeScrolling == 2 && a - v * h > 0) {
    BarreV.Position = Round(a / h);
  } else if (hb < h) {
    BarreV.Position = Round(a / h);
  } else if (a + h - v * h > hb) {
    // When the row ends below the zone, playback jumps it to the top, while editing scrolls just
    // enough. For example, a 660, h 220 and zone 500 give Trunc(380/220)+1 = 2.
    BarreV.Position = EnLecture ? Round(a / h) : static_cast<int>(Trunc((a + h - hb) / h)) + 1;
  } else if (a - v * h < 0) {
    BarreV.Position = Round(a / h);
  }
  Borner(BarreV);
}

void cAffichage::GarderTempsVisible(const cPartition& score) {
  int m = score.NumMesureEC, t = score.NumPisteEC;
  if (!score.Mesure(m) || !score.Piste(t) || NbMesures() < m) return;
  double x = Param.MargeGaucheLignes + Mesure(m).AffX +
             DecalagePremierTemps(score, m, t, StandardNotation, Param.AvantPremierTemps) +
             Round(XRelatif(m, t, score.NumAccordEC) * Mesure(m).AffEchelle);
  int largeur = LargeurZone;
  // A margin of half the width, at most 70, is kept on each side of the cursor.
  int g = std::min(Round(largeur / 2.0), 70);
  int hp = BarreH.Position;
  if (x > hp + largeur - g) {
    // Past the right margin, playback puts the cursor g from the left, while editing scrolls just
    // enough.
    BarreH.Position = EnLecture ? Round(x) - g : Round(x) + g - largeur;
  }
  if (x < hp + g) BarreH.Position = Round(x) - g;
  Borner(BarreH);
  if (VueMultipiste && BarreV.Enabled) {
    double h = HauteurLigne;
    double a = Piste(t).AffYRangee;
    int v = BarreV.Position;
    // This follows the same vertical rules as GarderMesureVisible, for the track's row.
    if (HauteurZone < h) BarreV.Position = Round(a / h);
    else if (a + h - v * h > HauteurZone) BarreV.Position = static_cast<int>(Trunc((a + h - HauteurZone) / h)) + 1;
    else if (a - v * h < 0) BarreV.Position = Round(a / h);
    Borner(BarreV);
  }
}

// ------------------------------------------------------------------ hit test

int cAffichage::CordeOuPas(const cPartition& /*score*/, const cPiste& piste, int yRangee, bool& surPortee,
                           bool& auDessus) const {
  Geometrie g = CalculerGeometrie(Param, piste.NbCordes, StandardNotation);
  surPortee = false;
  auDessus = false;
  if (StandardNotation && !piste.Batterie) {
    // Staff steps are counted from the reference, 3.5 pixels each. Steps below 21 count as 21, so
    // only positions above step 51 fall through to string detection.
    int pas = Round((g.YRefPortee - yRangee) * 2.0 / 7.0);
    if (pas < 21) pas = 21;
    if (pas <= 51) {
      surPortee = true;
      return DecalageCle(piste) - pas;
    }
  }
  // The nearest string is chosen: y 54 with top 40 and spacing 8 gives Round(1.75)+1 = 3.
  int corde = Round(static_cast<double>(yRangee - g.YCordeHaut) / Param.EspLignes) + 1;
  if (corde < 1) {
    // A click well above the first string, outside playback, is marked as above the strings.
    if (corde < 0 && !EnLecture) auDessus = true;
    corde = 1;
  }
  // The result is clamped to the track's last string.
  return std::min(corde, std::max(piste.NbCordes, 1));
}

ResultatClic cAffichage::Cliquer(const cPartition& score, int x, int y) const {
  ResultatClic r;
  r.EtaitEnLecture = EnLecture;
  int h = HauteurLigne;
  int v = BarreV.Position;
  int hp = ScrollingVertical ? 0 : BarreH.Position;

  // The row's track.
  int t = score.NumPisteEC;
  if (VueMultipiste && NbPistesVisibles > 0) {
    // Rows repeat the visible tracks in order from the scroll position. With 3 visible tracks, v 4
    // and a click in the first row, n = 5 % 3 = 2, which is the second visible track.
    int n = (v + static_cast<int>(Trunc(static_cast<double>(y) / h)) + 1) % NbPistesVisibles;
    if (n == 0) n = NbPistesVisibles;
    for (int u = 1, vu = 0; u <= score.NbPistes(); ++u) {
      if (score.Piste(u)->Visible && ++vu == n) {
        t = u;
        break;
      }
    }
  }
  const cPiste* piste = score.Piste(t);
  // A stale layout or an empty score returns before any track is set on r.
  if (!piste || score.NbMesures() == 0 || NbMesures() != score.NbMesures()) return r;
  r.Piste = t;
  r.PisteChangee = t != score.NumPisteEC;
  int rangee = Piste(t).AffYRangee;

  // The measure.
  int m = 0;
  // The point is converted to layout coordinates. Horizontal scroll counts only in single-row
  // mode, and vertical scroll counts in rows of h.
  double xm = x + hp - Param.MargeGaucheLignes;
  int ym = y + v * h;
  for (int i = 1; i <= NbMesures(); ++i) {
    const AffMesure& am = Mesure(i);
    // In single-row mode the placements are unscaled.
    double echelle = ScrollingVertical ? am.AffEchelle : 1.0;
    if (am.AffX <= xm && xm <= am.AffX + Round(am.AffLargeurContenu * echelle + am.AffLargeurFixe) &&
        am.AffY + rangee <= ym && ym <= am.AffY + rangee + h) {
      m = i;
      break;
    }
  }

  // A point outside every measure maps to the last beat of the last measure, keeping the current
  // string.
  if (m == 0) {
    r.Mesure = score.NbMesures();
    r.Accord = std::max(1, score.MesurePiste(r.Mesure, t)->NbAccords());
    r.AuDela = true;
    r.Corde = score.CordeEC;
    if (r.EtaitEnLecture) return r;
  } else {
    r.Mesure = m;
    const cMesurePiste& mp = *score.MesurePiste(m, t);
    // The closest beat is chosen by x, and 5000 only bounds the first comparison.
    int meilleure = 5000;
    r.Accord = 1;
    for (int b = 1; b <= mp.NbAccords(); ++b) {
      int d = std::abs(XAccord(score, m, t, b, -hp) - x);
      if (d < meilleure) {
        meilleure = d;
        r.Accord = b;
      }
    }
  }

  int yRangee = y + v * h - Mesure(r.Mesure).AffY - rangee;
  r.Corde = CordeOuPas(score, *piste, yRangee, r.SurPortee, r.AuDessus);

  const cMesurePiste& mp = *score.MesurePiste(r.Mesure, t);
  const cAccord* a = mp.Accord(r.Accord);
  // A point beyond the score over a non-empty last beat sends the cursor on to the next beat.
  if (r.AuDela && a && a->Statut != ACCORD_VIDE) {
    r.PasSuivant = true;
    return r;
  }
  // A point above the strings over a beat with a diagram signals a chord edit.
  if (r.AuDessus && a && a->Diagramme) r.IntentionAccord = true;
  // A point more than 10 pixels left of measure 1's first beat asks for the key when on the staff,
  // and for the time signature otherwise.
  if (r.Mesure == 1 && x <= XAccord(score, 1, t, 1, -hp) - 10) {
    if (r.SurPortee) r.IntentionTonalite = true;
    else r.IntentionSignature = true;
  }
  return r;
}

void AppliquerClic(cEditeur& editeur, const ResultatClic& r) {
  cPartition& score = editeur.Partition();
  // Nothing happens without a track, or for a click beyond the score during playback.
  if (r.Piste == 0 || (r.AuDela && r.EtaitEnLecture)) return;
  int accord = r.Accord;
  const cMesurePiste* mp = score.MesurePiste(r.Mesure, r.Piste);
  const cAccord* a = mp ? mp->Accord(accord) : nullptr;
  if (a && a->Statut != ACCORD_VIDE) {
    bool memeMesure = score.NumMesureEC == r.Mesure && score.NumPisteEC == r.Piste;
    int ancien = score.NumAccordEC;
    // Dropping the old empty beat shifts the beats after it.
    if (editeur.QuitterAccordVide() && memeMesure && ancien < accord) --accord;
  }
  score.NumPisteEC = r.Piste;
  score.NumMesureEC = r.Mesure;
  score.NumAccordEC = accord;
  editeur.PlacerCorde(r.Corde);
  // PasSuivant moves the cursor past the last beat.
  if (r.PasSuivant) editeur.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
}

// ------------------------------------------------------------------ status bar

TextesBarreEtat cAffichage::MajBarreEtat(const cPartition& score) const {
  TextesBarreEtat s;
  char buf[64];
  // The position shows current and total measures as three digits each, for example 007 : 120.
  std::snprintf(buf, sizeof buf, "%03d : %03d", score.NumMesureEC, score.NbMesures());
  s.Status_Pos = buf;
  if (const cPiste* p = score.Piste(score.NumPisteEC)) s.Status_Track = p->Nom;
  const cMesurePiste* mp = score.MesurePiste(score.NumMesureEC, score.NumPisteEC);
  if (!mp) return s;
  // Durations are shown in quarter notes.
  double rempli = mp->Total / TICKS_PER_QUARTER;
  double attendu = score.Mesure(score.NumMesureEC)->DureeMesure / TICKS_PER_QUARTER;
  std::snprintf(buf, sizeof buf, "%.3f : %.3f", rempli, attendu);
  s.Status_Time = buf;
  // The two durations are compared at three decimals, so tiny float differences do not flag a
  // measure.
  int64_t r = RoundScaled(rempli, 3), e = RoundScaled(attendu, 3);
  if (e > r) {
    s.Status_BarIs = Traduire("Gene-MesureIncomplete");
    s.Image = TextesBarreEtat::Etat::Incomplete;
  }
  if (e < r) {
    s.Status_BarIs = Traduire("Gene-MesureDepassee");
    s.Image = TextesBarreEtat::Etat::Depassee;
  }
  // Complete overrides both other states, so it is checked last.
  if (mp->Complete) {
    s.Status_BarIs = Traduire("Gene-MesureComplete");
    s.Image = TextesBarreEtat::Etat::Complete;
  }
  return s;
}

}  // namespace fw::view
