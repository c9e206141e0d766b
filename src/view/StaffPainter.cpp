// The standard notation staff of a measure: clef and key signature, heads,
// ledger lines, accidentals, dots, grace notes, the staff cursor, stems,
// beams, flags, the second voice and ties.
#include <algorithm>

#include "view/MeasureDrawing.h"

namespace fw::view {

using namespace detail;

namespace {

// Staff steps, in the order they are added, of the key signature's sharps; the line below holds
// the flats. A key with k accidentals draws the first k entries.
constexpr int kOrdreDieses[7] = {38, 35, 39, 36, 33, 37, 34};
constexpr int kOrdreBemols[7] = {34, 37, 33, 36, 32, 35, 31};

// Drum head by MIDI pitch (the staff step comes from the staff table).
char TeteBatterie(int hauteur) {
  // The returned character goes through SymboleDuCaractere. Any unlisted pitch gives '.', which
  // the caller always draws at the normal head offset; 'a' also gets the open mark.
  switch (hauteur) {
    case 37: case 42: case 44: case 51: case 53: case 54: case 56: case 59: return '^';
    case 46: return 'a';
    case 49: case 57: return '_';
    case 52: return '`';
    case 35: case 36: case 38: case 40: case 41: case 43: case 45: case 47: case 48: case 50: return 'B';
    default: return '.';
  }
}

// Can be null when the chord has no note on that staff entry's string, so every caller checks it.
const cNote* NoteEntree(const EtatMesure& e, int i, const NotePortee& np) { return e.Accord(i).Note(np.CordePortee); }

// The 1e-9 margin keeps rounding noise in the tick lengths from marking a note as longer than its
// chord.
bool PlusLongue(const cAccord& a, const cNote& n) { return n.DureeTicks > a.DureeTicks + 1e-9; }

}  // namespace

namespace detail {

void DessinerCle(ContexteDessin& c, const EtatMesure& e) {
  const cMesure* ph = c.Score.Mesure(e.m - 1);
  // A line that repeats the clef and key draws them as the score's first
  // measure does.
  bool premiere = e.m == 1 || c.Vue.CleDebutLigne(e.m);
  // The clef and key are skipped only when the previous measure exists and has the same key. A
  // line start always redraws them.
  if (!premiere && ph && ph->Tonalite == e.h->Tonalite) return;
  const ParamEcran& pa = c.Vue.Param;
  const GlyphesMusique& gm = GlyphesMusique::Instance();
  QColor col = CouleurWindows(pa.FontSign.Col);
  int x1 = Rnd(c.Vue.Mesure(e.m).AffX) + pa.MargeGaucheLignes + e.decalage;
  // Leaves room after a repeat-start bar, or a smaller gap in the first measure.
  if (e.h->RepetDebut) x1 += 10;
  else if (e.m == 1) x1 += 5;
  int yh = e.g.YPorteeHaut;
  if (premiere) {
    if (e.piste->Batterie) {
      QRectF b = gm.Boite(Symbole::ClePercussion, kTailleCles);
      gm.Dessiner(c.P, Symbole::ClePercussion, kTailleCles, x1 + 4 - b.left(), yh + 14, col);
    } else if (e.decalageCle == 12) {
      gm.Dessiner(c.P, Symbole::CleFa, kTailleCles, x1 + 4, yh + 7, col);
    } else {
      gm.Dessiner(c.P, Symbole::CleSol, kTailleCles, x1 + 4, yh + 21, col);
    }
  }
  // Drum tracks show a clef but never a key signature.
  if (e.piste->Batterie) return;
  int k = e.h->Tonalite;
  // np counts the previous key's accidentals and stays 0 at a line start, so no naturals are drawn
  // there.
  int n = std::abs(k), np = premiere || !ph ? 0 : std::abs(ph->Tonalite);
  int precedente = premiere || !ph ? 0 : ph->Tonalite;
  const int* ordre = k >= 1 ? kOrdreDieses : kOrdreBemols;
  // Naturals cancel the previous key's own accidentals, on that key's steps.
  const int* ordreBecarres = precedente > 0 ? kOrdreDieses : precedente < 0 ? kOrdreBemols : ordre;
  int abaisse = e.decalageCle == 12 ? 2 : 0;
  // Entries after the new key's n accidentals become naturals. Example: going from 3 sharps to 1
  // sharp draws a sharp at i = 1 and naturals at i = 2 and 3, on the second and third sharp steps.
  // At most 7 are drawn.
  for (int i = 1; i <= std::max(n, np) && i <= 7; ++i) {
    bool becarre = i > n;
    int pas = (becarre ? ordreBecarres : ordre)[i - 1] - abaisse;
    Symbole s = becarre ? Symbole::Becarre : k >= 0 ? Symbole::Diese : Symbole::Bemol;
    // The signature starts 18 px further right when the clef is drawn in front of it.
    int x = x1 + (premiere ? 18 : 0) + 6 * i + 2;
    gm.Dessiner(c.P, s, kTailleTetes, x - 3, e.Y(pas), col);
  }
}

namespace {

// What the staff shows of a note's playing effects, as a reader of notation
// expects: a slur to the next note for a hammer-on, pull-off or legato
// slide, a straight line for a slide, a rising arrow with its amount for a
// bend. The head's centre is (x - 3, y).
void DessinerEffetsPortee(ContexteDessin& c, const EtatMesure& e, int i, const NotePortee& np, const cNote& n,
                          const QColor& couleur) {
  // Assumes EffetsNote is set; its only caller checks that first.
  const cEffets_Note& en = *n.EffetsNote;
  QPainter& p = c.P;
  const int x = e.x[static_cast<size_t>(i)] - 3;
  const int y = e.Y(np.Pas + e.decalageCle);
  // A negative index means there is no target note. The curve then ends 20 px to the right at the
  // same height, and it also keeps that height when the target's step is not positive.
  const int j = Cible(e, i, np.CordePortee);
  int xc = x + 20, yc = y;
  Vider(p);
  if (j >= 0) {
    xc = e.x[static_cast<size_t>(j)] - 3;
    const int pas = PasDeCorde(e.portee[static_cast<size_t>(j)], np.CordePortee);
    if (pas > 0) yc = e.Y(pas + e.decalageCle);
  }
  // The save and restore keep the antialiasing, pen and brush from reaching the heads and stems
  // drawn after this.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(couleur, 1.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  if (en.HOPO || en.Slide == SLIDE_LEGATO) {
    // A slur over the two heads.
    const double y0 = y - 5, y1 = yc - 5, haut = std::min(y0, y1) - 3 - std::min(6, (xc - x) / 8);
    QPainterPath arc(QPointF(x + 1, y0));
    arc.cubicTo(QPointF(x + (xc - x) * 0.3, haut), QPointF(xc - (xc - x) * 0.3, haut), QPointF(xc - 1, y1));
    p.drawPath(arc);
  }
  if (en.Slide == SLIDE_SHIFT || en.Slide == SLIDE_LEGATO) {
    // Each end is nudged 1 px toward the other head's height, so a rising or falling slide line
    // stays off the heads.
    p.drawLine(QPointF(x + 6, y + (yc < y ? -1 : yc > y ? 1 : 0)), QPointF(xc - 7, yc + (yc < y ? 1 : yc > y ? -1 : 0)));
  } else if (en.Slide == SLIDE_OUT_BAS || en.Slide == SLIDE_OUT_HAUT) {
    const int sens = en.Slide == SLIDE_OUT_BAS ? 1 : -1;
    p.drawLine(QPointF(x + 6, y), QPointF(x + 16, y + 6 * sens));
  } else if (en.Slide == SLIDE_INTO_DESSOUS || en.Slide == SLIDE_INTO_DESSUS) {
    const int sens = en.Slide == SLIDE_INTO_DESSOUS ? 1 : -1;
    p.drawLine(QPointF(x - 16, y + 6 * sens), QPointF(x - 7, y));
  }
  if (en.Bend && en.Bend->TypeBend >= 1 && en.Bend->TypeBend <= 5) {
    // A rising arrow after the head, its amount above it.
    const double xb = x + 6, sommet = y - 14;
    QPainterPath courbe(QPointF(xb, y - 1));
    courbe.quadTo(QPointF(xb + 6, y - 1), QPointF(xb + 6, sommet));
    p.drawPath(courbe);
    p.drawLine(QPointF(xb + 6, sommet), QPointF(xb + 4, sommet + 3));
    p.drawLine(QPointF(xb + 6, sommet), QPointF(xb + 8, sommet + 3));
    const int v = en.Bend->Valeur;
    // Example: a value of 150 becomes "1.5", while 100, 75, 50 and 25 get their own labels.
    QString t = v == 100 ? QString("Full") : v == 50 ? QString::fromUtf8("\u00BD") : v == 25 ? QString::fromUtf8("\u00BC")
              : v == 75 ? QString::fromUtf8("\u00BE") : QString::number(v / 100.0);
    const QFont f = Petite(6);
    Texte(p, f, couleur, Rnd(xb + 6 - Largeur(f, t) / 2.0), Rnd(sommet) - Hauteur(f), t);
  }
  p.restore();
}

}  // namespace

void DessinerAccordPortee(ContexteDessin& c, const EtatMesure& e, int i, const QColor& couleur) {
  const cPartition& s = c.Score;
  QPainter& p = c.P;
  const GlyphesMusique& gm = GlyphesMusique::Instance();
  const std::vector<NotePortee>& table = e.portee[static_cast<size_t>(i)];
  int x = e.x[static_cast<size_t>(i)];
  int L = e.decalageCle;
  // CordeEC below zero puts the cursor on a staff step instead of a string. The box is hidden
  // during playback.
  bool curseurPortee = s.CordeEC < 0 && EstAccordCurseur(c, e, i) && !c.Lecture.EnLecture;
  // With CordeEC negative, the cursor's step is L + |CordeEC|.
  int pasCurseur = L - s.CordeEC;
  if (curseurPortee) {
    int y = e.Y(pasCurseur);
    QRect r(QPoint(x - 8, y - 3), QPoint(x + 3, y + 3));
    p.fillRect(r, QColor(255, 255, 0));
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(r);
    p.restore();
  }
  if (!table.empty() || curseurPortee) {
    int bas, haut;
    if (!table.empty()) {
      bas = table.front().Pas + L;
      haut = table.back().Pas + L;
      for (const NotePortee& np : table) {
        bas = std::min(bas, np.Pas + L);
        haut = std::max(haut, np.Pas + L);
      }
      if (curseurPortee) {
        bas = std::min(bas, pasCurseur);
        haut = std::max(haut, pasCurseur);
      }
    } else {
      bas = haut = c.Lecture.EnLecture ? 38 : pasCurseur;
    }
    // Bounds are moved inward to even steps, which are the ones that carry ledger lines.
    if (bas % 2 != 0) ++bas;
    if (haut % 2 != 0) --haut;
    bool decale = std::any_of(table.begin(), table.end(), [](const NotePortee& np) { return np.Decale; });
    int droite = decale ? x + 8 : x + 2;
    // Ledger lines go on even steps from bas up to 28, and from 40 up to haut. Example: bas 25
    // becomes 26, giving lines at steps 26 and 28. The steps between 28 and 40 get none.
    for (int j = bas / 2; j <= 14; ++j) Rangee(p, x - 9, droite, e.Y(2 * j), e.lignes);
    for (int j = 20; j <= haut / 2; ++j) Rangee(p, x - 9, droite, e.Y(2 * j), e.lignes);
  }
  const cAccord& a = e.Accord(i);
  for (const NotePortee& np : table) {
    const cNote* n = NoteEntree(e, i, np);
    if (!n) continue;
    // Tied notes on a drum track draw no head at all.
    if (e.piste->Batterie && n->TypeNote == NOTE_LIEE) continue;
    // A displaced head (Decale) sits at the stem's x. Other heads sit 6 px to its left.
    int h = np.Decale ? 0 : -6;
    int d = e.Y(np.Pas + L);
    if (EstAccordCurseur(c, e, i) && s.CordeEC >= 1 && s.CordeEC == np.CordePortee && !c.Lecture.EnLecture) {
      QRect r(QPoint(x + h - 2, d - 3), QPoint(x + h + 8, d + 3));
      p.fillRect(r, QColor(192, 192, 192));
      p.save();
      p.setPen(QPen(Qt::black, 0));
      p.drawRect(r);
      p.restore();
    }
    Symbole tete = Symbole::TeteNoire;
    bool ouvert = false;
    // A note with its own duration (DureeIndep) uses that duration instead of the chord's
    // duration.
    int8_t duree = n->DureeIndep ? n->Duree : a.Duree;
    if (e.piste->Batterie) {
      // The drum pitch is the string's tuning plus the fret.
      char ch = TeteBatterie(e.piste->Accordage[static_cast<size_t>(np.CordePortee - 1)] + n->Case);
      SymboleDuCaractere(ch, tete);
      // The '.' head always goes at the normal offset, even when the note was displaced.
      if (ch == '.') h = -6;
      ouvert = ch == 'a';
    } else if (n->TypeNote == NOTE_MORTE) {
      tete = Symbole::TeteMorte;
    } else if (n->EffetsNote && n->EffetsNote->Harmonic > 0) {
      tete = Symbole::TeteHarmonique;
    } else if (duree == DUREE_BLANCHE) {
      tete = Symbole::TeteBlanche;
    } else if (duree == DUREE_RONDE) {
      tete = Symbole::TeteRonde;
    }
    double taille = kTailleTetes;
    int xt = x + h;
    if (tete == Symbole::TeteRonde) xt -= 2;
    if (tete == Symbole::TeteBlanche) taille = kTailleTetes * 326.0 / 344.0;  // same width as a filled head
    // A whole head is drawn 1.3 times larger and moved 2 px left.
    if (tete == Symbole::TeteRonde) taille = kTailleTetes * 1.3;
    gm.Dessiner(p, tete, taille, xt, d, couleur);
    if (ouvert) gm.Dessiner(p, Symbole::Ouvert, kTailleTetes, xt + 3.5, e.Y(np.Pas + L + 3), couleur);
    bool pointe = n->DureeIndep ? n->Pointe : a.Pointe;
    if (pointe) {
      // On an even step, where a line runs, the dot is raised 4 px so it sits in the space above.
      if (np.Pas % 2 != 0) Bloc(p, x + h + 9, d, x + h + 11, d + 2, couleur);
      else Bloc(p, x + h + 9, d - 4, x + h + 11, d - 2, couleur);
    }
    // AltDessin values 1 to 3 pick sharp, flat or natural. The glyph's right edge is placed 1.5 px
    // left of the head.
    if (n->TypeNote == NOTE_NORMALE && np.AltDessin >= 1 && np.AltDessin <= 3 && !e.piste->Batterie) {
      static constexpr Symbole kAlt[3] = {Symbole::Diese, Symbole::Bemol, Symbole::Becarre};
      Symbole alt = kAlt[np.AltDessin - 1];
      QRectF b = gm.Boite(alt, kTailleTetes);
      gm.Dessiner(p, alt, kTailleTetes, x + h - 1.5 - b.right(), d, couleur);
    }
    // A negative PasGrace means there is no grace note.
    if (np.PasGrace >= 0) gm.DessinerGrace(p, x + h - 12, e.Y(np.PasGrace + L), couleur);
    if (n->EffetsNote && !e.piste->Batterie && c.Vue.Param.AffEff) DessinerEffetsPortee(c, e, i, np, *n, couleur);
  }
}

void DessinerHampes(ContexteDessin& c, EtatMesure& e) {
  QPainter& p = c.P;
  const GlyphesMusique& gm = GlyphesMusique::Instance();
  const QColor& col = e.rythme;
  int L = e.decalageCle;
  const int n = e.N();
  int i = 0;
  while (i < n) {
    // A group can only start on a normal chord.
    if (e.Accord(i).Statut != ACCORD_NORMAL) {
      ++i;
      continue;
    }
    int debut = i;
    while (i + 1 < n && e.croches.NiveauCroche[static_cast<size_t>(i)] > 0 && e.Accord(i + 1).Statut != ACCORD_VIDE) ++i;
    int fin = i;
    ++i;

    // Direction: down when a chord carries a longer note above its lowest one.
    int sens = 1;
    // sens 1 means stems up and sens 2 means stems down. Only chords with two or more notes can
    // switch the group down.
    for (int b = debut; b <= fin; ++b) {
      const cAccord& a = e.Accord(b);
      const auto& t = e.portee[static_cast<size_t>(b)];
      if (a.Statut == ACCORD_SILENCE || t.size() < 2) continue;
      for (size_t k = 1; k < t.size(); ++k) {
        const cNote* nn = NoteEntree(e, b, t[k]);
        if (nn && PlusLongue(a, *nn)) sens = 2;
      }
    }
    int ref = sens == 1 ? -1000 : 1000;
    bool aRef = false;
    // Notes that last longer than their chord, other than the first, belong to the second voice
    // and do not set the reference step. A group made only of rests sets no reference and draws
    // nothing.
    for (int b = debut; b <= fin; ++b) {
      const cAccord& a = e.Accord(b);
      const auto& t = e.portee[static_cast<size_t>(b)];
      if (a.Statut == ACCORD_SILENCE) continue;
      for (size_t k = 0; k < t.size(); ++k) {
        const cNote* nn = NoteEntree(e, b, t[k]);
        if (k > 0 && nn && PlusLongue(a, *nn)) continue;
        ref = sens == 1 ? std::max(ref, t[k].Pas) : std::min(ref, t[k].Pas);
        aRef = true;
      }
    }
    if (!aRef) continue;
    int yRef = e.Y(ref + L);
    // All stems in the group end at the same height, 22 px above or 26 px below the reference
    // head.
    int bout = sens == 1 ? yRef - 22 : yRef + 26;
    bool groupeAvecStem = false;
    for (int b = debut; b <= fin; ++b) {
      const cAccord& a = e.Accord(b);
      const auto& t = e.portee[static_cast<size_t>(b)];
      size_t bi = static_cast<size_t>(b);
      bool toutesRondes = true;
      for (const NotePortee& np : t) {
        const cNote* nn = NoteEntree(e, b, np);
        int8_t dn = nn && nn->DureeIndep ? nn->Duree : a.Duree;
        toutesRondes = toutesRondes && dn == DUREE_RONDE;
      }
      // An empty chord, or one made only of whole notes, gets no stem. Its stem end is set to its
      // highest head (step 38 when empty) for the code that reads yBoutHampe.
      if (t.empty() || toutesRondes) {
        e.sensHampe[bi] = sens;
        int plusHaut = t.empty() ? 38 : t.back().Pas;
        for (const NotePortee& np : t) plusHaut = std::max(plusHaut, np.Pas);
        e.yBoutHampe[bi] = e.Y(plusHaut + L);
        continue;
      }
      groupeAvecStem = true;
      e.sensHampe[bi] = sens;
      e.yBoutHampe[bi] = bout;
      if (a.Statut == ACCORD_SILENCE) continue;
      int x = e.x[bi];
      int bas = t.front().Pas, haut = t.front().Pas;
      for (const NotePortee& np : t) {
        bas = std::min(bas, np.Pas);
        haut = std::max(haut, np.Pas);
      }
      if (sens == 1) {
        // An up stem runs from the lowest head at x. On drum tracks it starts 3 px higher. A down
        // stem runs from the highest head at x - 6.
        int depart = e.Y(bas + L) - (e.piste->Batterie ? 3 : 0);
        Colonne(p, x, bout, depart, col);
      } else {
        Colonne(p, x - 6, e.Y(haut + L), bout, col);
      }
    }
    (void)groupeAvecStem;

    // Second voice: notes that outlast their beat get a stem of their own.
    for (int b = debut; b <= fin; ++b) {
      const cAccord& a = e.Accord(b);
      if (a.Statut == ACCORD_SILENCE) continue;
      const auto& t = e.portee[static_cast<size_t>(b)];
      int x = e.x[static_cast<size_t>(b)];
      for (const NotePortee& np : t) {
        const cNote* nn = NoteEntree(e, b, np);
        if (!nn || !PlusLongue(a, *nn) || nn->Duree == DUREE_RONDE) continue;
        // A lone chord with a single note never gets a second-voice stem.
        if (fin == debut && t.size() < 2) continue;
        int y = e.Y(np.Pas + L);
        if (sens == 1) {
          int fin2 = y + 26;
          Colonne(p, x - 6, y + 4, fin2, col);
          if (nn->Duree > 0) {
            // The flag symbol is found by offset from the first flag, with at most 4 flags.
            Symbole f = static_cast<Symbole>(static_cast<int>(Symbole::DrapeauBas1) + std::min<int>(nn->Duree, 4) - 1);
            gm.Dessiner(p, f, kTailleTetes, x - 6, fin2, col);
          }
        } else {
          int fin2 = y - 23;
          Colonne(p, x, fin2, y + 1, col);
          if (nn->Duree > 0) {
            Symbole f = static_cast<Symbole>(static_cast<int>(Symbole::DrapeauHaut1) + std::min<int>(nn->Duree, 4) - 1);
            gm.Dessiner(p, f, kTailleTetes, x + 1, fin2, col);
          }
        }
      }
    }

    // Beams between the beats of the group.
    for (int b = debut; b < fin; ++b) {
      int niveau = e.croches.NiveauCroche[static_cast<size_t>(b)];
      int xa = e.x[static_cast<size_t>(b)], xb = e.x[static_cast<size_t>(b + 1)] + 1;
      for (int k = 1; k <= niveau; ++k) {
        if (sens == 1) {
          // Each extra beam is 3 px closer to the heads. Example: with stems up, beam 1 is at yRef
          // - 21 and beam 2 is at yRef - 18.
          int yc = yRef + 3 * k - 24;
          Bloc(p, xa, yc, xb, yc + 2, col);
        } else {
          int yc = yRef - 3 * k + 29;
          Bloc(p, xa - 6, yc - 1, xb - 6, yc + 1, col);
        }
      }
    }
    // Flags on lone beats, stubs inside beamed runs.
    for (int b = debut; b <= fin; ++b) {
      const cAccord& a = e.Accord(b);
      size_t bi = static_cast<size_t>(b);
      if (a.Statut == ACCORD_SILENCE || a.Duree <= 0 || e.portee[bi].empty()) continue;
      int x = e.x[bi];
      int niv = std::min<int>(a.Duree, 4);
      // A flag is drawn only when there is no beam to the next chord and the stubs do not point
      // left. Otherwise stubs 6 px long are drawn at every level up to the chord's own, on the
      // side SensCroche gives. Where a beam already lies on that level, the stub covers the same
      // pixels.
      bool seul = e.croches.NiveauCroche[bi] == 0 && e.croches.SensCroche[bi] != 1;
      if (seul) {
        if (sens == 1) {
          Symbole f = static_cast<Symbole>(static_cast<int>(Symbole::DrapeauHaut1) + niv - 1);
          gm.Dessiner(p, f, kTailleTetes, x + 1, bout, col);
        } else {
          Symbole f = static_cast<Symbole>(static_cast<int>(Symbole::DrapeauBas1) + niv - 1);
          gm.Dessiner(p, f, kTailleTetes, x - 6, bout, col);
        }
        continue;
      }
      int droite = e.croches.SensCroche[bi] == 2;
      for (int k = 1; k <= niv; ++k) {
        if (sens == 1) {
          int yc = yRef + 3 * k - 24;
          if (droite) Bloc(p, x, yc, x + 6, yc + 2, col);
          else Bloc(p, x - 6, yc, x, yc + 2, col);
        } else {
          int yc = yRef - 3 * k + 29;
          if (droite) Bloc(p, x - 6, yc - 1, x, yc + 1, col);
          else Bloc(p, x - 12, yc - 1, x - 6, yc + 1, col);
        }
      }
    }
  }
}

void DessinerLiaisonPortee(ContexteDessin& c, const EtatMesure& e, int xOrigine, int xFin, int /*corde*/,
                           int pasOrigine) {
  int y = e.Y(pasOrigine + e.decalageCle);
  int xs = xOrigine + 1, xe = xFin - 2;
  // When ArcPapier draws the tie it returns true, and the pixel curve below is skipped.
  if (ArcPapier(c.P, xs + 0.5, xe + 0.5, y - 2.5, y - 5.5, e.rythme)) return;
  double mid = (xs + xe) / 2.0;
  int demi = std::max(1, Rnd((xe - xs + 1) / 2.0));
  for (int x = xs; x <= xe; ++x) {
    // Each pixel column is raised by 6 px in the middle, down to 3 px near the ends. Example: with
    // xs 0 and xe 19, the span's half-width is 10, so x 0 is raised 3 px and x 9 is raised 6 px.
    double d = std::abs(x - mid) / demi * 100;
    int dy = d >= 90 ? 3 : d >= 70 ? 4 : d >= 40 ? 5 : 6;
    Pixel(c.P, x, y - dy, e.rythme);
  }
}

}  // namespace detail
}  // namespace fw::view
