// Fretboard and keyboard arithmetic, markers and click entry.
#include "tools/FretBoard.h"

#include <algorithm>
#include <cmath>

#include "model/Editor.h"
#include "model/Frets.h"
#include "model/Rounding.h"
#include "model/Score.h"

namespace fw {

// ---- neck

int GeometrieManche::XCase(int position, bool inverse) const {
  // The position is clamped to 0..NB_POSITIONS_MANCHE-1, so a fret past 30 lands on fret 30's
  // marker and a negative one on the open-string marker; with inverse the x is mirrored across
  // Largeur for a left-handed neck.
  const int x = XDecalage + XCases[static_cast<size_t>(std::clamp(position, 0, NB_POSITIONS_MANCHE - 1))];
  return inverse ? Largeur - x : x;
}

int GeometrieManche::XFrette(int position, bool inverse) const {
  const int x = XDecalage + XFrettes[static_cast<size_t>(std::clamp(position, 0, NB_POSITIONS_MANCHE - 1))];
  return inverse ? Largeur - x : x;
}

// String numbers outside 1..7 are clamped. The slope is in tenths of a pixel per fret and is
// rounded half to even: on six strings, string 1 has slope -5, so at fret 10 it sits 5 pixels
// above YCorde1.
int GeometrieManche::YCorde(int corde, int position) const {
  const int k = std::clamp(corde, 1, 7);
  return YCorde1 + (k - 1) * Espacement +
         static_cast<int>(RoundHalfEven(position * Pentes[static_cast<size_t>(k - 1)] / 10.0));
}

GeometrieManche Geometrie(int style, int nbCordes) {
  GeometrieManche g;
  g.NbCordes = std::clamp(nbCordes, 1, 7);
  const int n = g.NbCordes;
  g.Largeur = 860;
  // Strings are 18 pixels apart on the classical style, 15 on the basic style and 16 on the
  // others.
  g.Espacement = style == MANCHE_CLASSIQUE ? 18 : style == MANCHE_BASIQUE ? 15 : 16;
  g.DemiMarqueur = 7;
  // The neck widens towards the body: the outer strings slope apart.
  const bool pente = style != MANCHE_BASIQUE;
  int ecartMax = 0;
  for (int k = 1; k <= 7; ++k) {
    // Slopes are symmetric about the middle string, which makes the outer strings spread apart:
    // for n=6 they are -5,-3,-1,1,3,5. Strings beyond n, and every string in the basic style, get
    // 0.
    const int p = pente && k <= n ? 2 * k - n - 1 : 0;
    g.Pentes[static_cast<size_t>(k - 1)] = p;
    // This is the largest drift any string reaches at fret 30 (for n=6: 5*30/10 = 15 pixels).
    // Adding it above and below keeps every string inside the height, for example 12+15 + 5*16 +
    // 15+12 = 134.
    ecartMax = std::max(ecartMax, std::abs(p) * (NB_POSITIONS_MANCHE - 1) / 10);
  }
  g.YCorde1 = 12 + ecartMax;
  g.Hauteur = g.YCorde1 + (n - 1) * g.Espacement + ecartMax + 12;
  // Frets shrink as on a real neck (each a twelfth root of two shorter).
  const double sillet = 34, fin = g.Largeur - 8;
  // The scale is chosen so that fil(30) falls exactly on fin: 818 / (1 - 2^-2.5) ≈ 993.7, which
  // places fret 12's wire at 34 + 993.7/2 ≈ 531.
  const double echelle = (fin - sillet) / (1 - std::pow(2.0, -30.0 / 12));
  auto fil = [&](int p) { return sillet + echelle * (1 - std::pow(2.0, -p / 12.0)); };
  g.XFrettes[0] = static_cast<int>(sillet);
  // The open-string marker sits 16 pixels left of the nut, just behind it.
  g.XCases[0] = static_cast<int>(sillet) - 16;
  for (int p = 1; p < NB_POSITIONS_MANCHE; ++p) {
    g.XFrettes[static_cast<size_t>(p)] = static_cast<int>(std::lround(fil(p)));
    // A fret's marker is placed midway between the wire before it and its own wire.
    g.XCases[static_cast<size_t>(p)] = static_cast<int>(std::lround((fil(p - 1) + fil(p)) / 2));
  }
  return g;
}

// The fret is chosen first and the string is then chosen at that fret, because strings slope and a
// string's y depends on the fret. A strict < means a tie keeps the lower fret or string.
PositionManche PositionSous(const GeometrieManche& g, double x, double y, bool inverse) {
  PositionManche r;
  double meilleur = 1e9;
  for (int p = 0; p < NB_POSITIONS_MANCHE; ++p)
    if (const double d = std::abs(g.XCase(p, inverse) - x); d < meilleur) {
      meilleur = d;
      r.Position = p;
    }
  meilleur = 1e9;
  for (int k = 1; k <= g.NbCordes; ++k)
    if (const double d = std::abs(g.YCorde(k, r.Position) - y); d < meilleur) {
      meilleur = d;
      r.Corde = k;
    }
  return r;
}

bool EstCordeBanjo(const cPiste& piste, int corde) { return piste.Banjo5Cordes && corde == 5; }

// Example: a capo at 2 and a click at position 6 on a banjo's short string gives f=4, which is
// inside 1..5, so the stored fret is 0 (open).
int CaseCliquee(int position, int capo, bool cordeBanjo) {
  const int f = std::max(0, position - capo);
  return cordeBanjo && f >= 1 && f <= 5 ? 0 : f;
}

int PositionDeCase(int fret, int capo, bool cordeBanjo) {
  // The short string's open note sits at the fifth fret, where it starts.
  if (cordeBanjo && fret == 0) return 5 + capo;
  return fret + capo;
}

// The key is the string's tuning plus the capo plus the semitones above open; the short banjo
// string's count is delegated to SemitonesAboveOpen.
int CleDeCase(const cPiste& piste, int corde, int fret) {
  const int k = std::clamp(corde, 1, MAX_CORDES);
  return piste.Accordage[static_cast<size_t>(k - 1)] + piste.Capo +
         SemitonesAboveOpen(EstCordeBanjo(piste, corde), fret);
}

// ---- keyboard

namespace {
// These are the pitch classes of the seven white keys, in left-to-right order.
constexpr int kBlanches[7] = {0, 2, 4, 5, 7, 9, 11};
// Left edge of each black key within the octave, by pitch class (-1: white).
constexpr int kNoires[12] = {-1, 7, -1, 22, -1, -1, 43, -1, 55, -1, 66, -1};
constexpr int kLargeurNoire = 8, kLargeurBlanche = 12;
}  // namespace

int CleClavier(double x, double y) {
  if (x < 0 || x >= LARGEUR_CLAVIER || y < 0 || y >= HAUTEUR_BLANCHES) return -1;
  // Example: at x=90 the octave is o=1 and xo=6, with base 36. Below the black keys' height,
  // 6/12=0 selects the white key of pitch class 0, giving key 36.
  const int o = static_cast<int>(x) / LARGEUR_OCTAVE;
  const int xo = static_cast<int>(x) - o * LARGEUR_OCTAVE;
  const int base = 12 * (o + PREMIERE_OCTAVE) + 12;
  if (y < HAUTEUR_NOIRES) {
    bool noire = false;
    for (int pc = 0; pc < 12; ++pc)
      if (kNoires[pc] >= 0 && xo >= kNoires[pc] && xo < kNoires[pc] + kLargeurNoire) noire = true;
    if (noire) {
      // Once xo is known to fall on a black key, the pitch is chosen by xo ranges rather than by
      // the matched table entry. For instance, xo=10 lies inside [7,15) and gives base+1.
      if (xo <= 14) return base + 1;
      if (xo < 30) return base + 3;
      if (xo <= 50) return base + 6;
      if (xo >= 64) return base + 10;
      return base + 8;
    }
  }
  // The min keeps the white-key index inside the seven-entry table.
  return base + kBlanches[std::min(xo / kLargeurBlanche, 6)];
}

RectangleTouche Touche(int cle) {
  RectangleTouche r;
  // This is the inverse of CleClavier's base: key 36 gives o = 3-1-1 = 1, so its white key starts
  // at x=84.
  const int o = cle / 12 - 1 - PREMIERE_OCTAVE;
  const int pc = cle % 12;
  if (kNoires[pc] >= 0) {
    r = {o * LARGEUR_OCTAVE + kNoires[pc], kLargeurNoire, HAUTEUR_NOIRES, true};
  } else {
    // A pitch class without a black key is always one of kBlanches, so find returns a valid index.
    const int i = static_cast<int>(std::find(std::begin(kBlanches), std::end(kBlanches), pc) - std::begin(kBlanches));
    r = {o * LARGEUR_OCTAVE + i * kLargeurBlanche, kLargeurBlanche, HAUTEUR_BLANCHES, false};
  }
  return r;
}

// ---- markers

std::string Romain(int n) {
  static const char* const kRomains[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
  // Any n outside 1..12 gives an empty string.
  return n >= 1 && n <= 12 ? kRomains[n - 1] : std::string();
}

std::vector<Marqueur> MarqueursManche(const cPartition& p, const OptionsManche& o,
                                      const std::vector<PointGamme>& gamme) {
  std::vector<Marqueur> v;
  const cPiste* piste = p.Piste(p.NumPisteEC);
  const cMesurePiste* mp = p.MesurePiste(p.NumMesureEC, p.NumPisteEC);
  // No markers are returned when there is no current track, when the track is a drum track, or
  // when the track has no measure at the cursor.
  if (!piste || piste->Batterie || !mp) return v;
  const cMesure* entete = p.Mesure(p.NumMesureEC);
  const bool bemols = entete && entete->Tonalite < 0;
  const int n = std::min(piste->NbCordes, MAX_CORDES);
  auto occupe = [&](int corde, int position) {
    return std::any_of(v.begin(), v.end(), [&](const Marqueur& m) { return m.Corde == corde && m.Position == position; });
  };
  auto ajouter = [&](GenreMarqueur genre, int corde, int fret, bool morte) {
    const int position = PositionDeCase(fret, piste->Capo, EstCordeBanjo(*piste, corde));
    // Frets drawn beyond MAX_FRET are skipped. So is any spot that already has a marker, so the
    // first marker placed there wins, and the cursor beat (added first) takes precedence over the
    // others.
    if (position > MAX_FRET || occupe(corde, position)) return;
    Marqueur m{genre, corde, position, CleDeCase(*piste, corde, fret), {}};
    const bool nomme = o.Noms == NOMS_TOUS || (o.Noms == NOMS_ACCORD && genre == GenreMarqueur::Accord);
    // A dead note always shows "X"; other notes are named only when o.Noms asks for them for this
    // kind of marker.
    m.Texte = morte ? "X" : nomme ? NomNote(m.Cle, bemols) : std::string();
    v.push_back(std::move(m));
  };
  auto notes = [&](const cAccord* a, GenreMarqueur genre, bool mortes) {
    if (!a || a->Statut != ACCORD_NORMAL) return;
    // Only strings that exist both on the track and in the beat are read.
    for (int k = 1; k <= std::min(n, a->NbNotes()); ++k) {
      const cNote* note = a->Note(k);
      if (note->TypeNote == NOTE_NORMALE || note->TypeNote == NOTE_LIEE)
        ajouter(genre, k, note->Case, false);
      else if (note->TypeNote == NOTE_MORTE && mortes)
        ajouter(genre, k, note->Case, true);
    }
  };
  const cAccord* a = mp->Accord(p.NumAccordEC);
  notes(a, GenreMarqueur::Accord, true);
  switch (o.Mode) {
    case MODE_MESURE:
      for (int b = 1; b <= mp->NbAccords(); ++b)
        if (b != p.NumAccordEC) notes(mp->Accord(b), GenreMarqueur::Mesure, true);
      break;
    case MODE_DIAGRAMME:
      // Diagram strings with a negative fret are left unmarked.
      if (a && a->Diagramme)
        for (int k = 1; k <= n; ++k)
          if (const int c = a->Diagramme->Accord.Cases[static_cast<size_t>(k - 1)]; c >= 0)
            ajouter(GenreMarqueur::Diagramme, k, c, false);
      break;
    case MODE_SUIVANT: {
      // The next beat is the following beat in the measure or, after the last one, the first beat
      // of the next measure if one exists.
      const cAccord* suivant = p.NumAccordEC < mp->NbAccords() ? mp->Accord(p.NumAccordEC + 1) : nullptr;
      if (!suivant && p.NumMesureEC < p.NbMesures())
        if (const cMesurePiste* m2 = p.MesurePiste(p.NumMesureEC + 1, p.NumPisteEC)) suivant = m2->Accord(1);
      notes(suivant, GenreMarqueur::Suivant, true);
      break;
    }
    case MODE_GAMME:
      for (const PointGamme& g : gamme) {
        if (g.Corde < 1 || g.Corde > n) continue;
        // A scale point's fret is offset by the capo only, and its key is the string's tuning plus
        // that position.
        const int position = g.Case + piste->Capo;
        if (position > MAX_FRET || occupe(g.Corde, position)) continue;
        Marqueur m{GenreMarqueur::Gamme, g.Corde, position, piste->Accordage[static_cast<size_t>(g.Corde - 1)] + position, {}};
        m.Texte = o.LibelleGamme == GAMME_INTERVALLE ? g.Libelle
                  : o.LibelleGamme == GAMME_DEGRE    ? Romain(g.Degre)
                                                     : NomNote(m.Cle, bemols);
        v.push_back(std::move(m));
      }
      break;
    default:
      break;
  }
  return v;
}

// ---- entry

namespace {

bool Poser(cEditeur& ed, int corde, int fret) {
  cPartition& p = ed.Partition();
  // The change runs inside one editor modification. The lambda returns false when there is no
  // cursor beat or no note on that string, and then nothing is played.
  const bool fait = ed.Modifier("Saisie_Note", [&] {
    cAccord* a = p.AccordEC();
    cNote* n = a ? a->Note(corde) : nullptr;
    if (!n) return false;
    a->Statut = ACCORD_NORMAL;
    // Only a note that was empty receives the default dynamic, so re-entering over an existing
    // note keeps its dynamic.
    if (n->TypeNote == NOTE_VIDE) n->Nuance = static_cast<uint8_t>(ed.Options().NuanceDefaut);
    n->TypeNote = NOTE_NORMALE;
    n->Case = static_cast<uint8_t>(fret);
    p.SaisieDizaine = false;
    p.MarqueLecture = false;
    return true;
  });
  if (fait) ed.Hooks().JouerAccordCurseur();
  return fait;
}

const cPiste* PisteSaisie(cPartition& p) {
  const cPiste* piste = p.Piste(p.NumPisteEC);
  // Entry is refused on drum tracks and when the cursor has no beat.
  return piste && !piste->Batterie && p.AccordEC() ? piste : nullptr;
}

}  // namespace

bool ClicManche(cEditeur& ed, int corde, int fret) {
  cPartition& p = ed.Partition();
  const cPiste* piste = PisteSaisie(p);
  // The string must exist on the track, and the stored fret must be in 0..MAX_FRET.
  if (!piste || corde < 1 || corde > std::min(piste->NbCordes, MAX_CORDES) || fret < 0 || fret > MAX_FRET)
    return false;
  ed.PlacerCorde(corde);
  const cAccord* a = p.AccordEC();
  const cNote* n = a ? a->Note(corde) : nullptr;
  if (!n) return false;
  // Clicking the fret the note already has on a normal beat removes that note, so a second click
  // undoes the first.
  if (a->Statut == ACCORD_NORMAL && n->TypeNote != NOTE_VIDE && n->Case == fret) return ed.SupprimerNote();
  return Poser(ed, corde, fret);
}

bool ClicClavier(cEditeur& ed, int cle) {
  cPartition& p = ed.Partition();
  const cPiste* piste = PisteSaisie(p);
  if (!piste) return false;
  const cAccord* a = p.AccordEC();
  // Both passes only look at strings that exist on the track and in the beat.
  const int nb = std::min({piste->NbCordes, MAX_CORDES, a->NbNotes()});
  const bool normal = a->Statut == ACCORD_NORMAL;
  // This is the number of semitones the key lies above the string's open note, with the capo
  // included.
  auto ecart = [&](int k) { return cle - piste->Accordage[static_cast<size_t>(k - 1)] - piste->Capo; };
  if (normal)
    for (int k = 1; k <= nb; ++k) {
      const cNote* n = a->Note(k);
      if ((n->TypeNote == NOTE_NORMALE || n->TypeNote == NOTE_MORTE) &&
          SemitonesAboveOpen(EstCordeBanjo(*piste, k), n->Case) == ecart(k)) {
        ed.PlacerCorde(k);
        return ed.SupprimerNote();
      }
    }
  // Starting above MAX_FRET lets any valid fret win. A strict < keeps the lower string on ties: if
  // string 2 needs fret 3 and string 3 needs fret 8, string 2 is chosen.
  int corde = 0, meilleure = MAX_FRET + 1;
  for (int k = 1; k <= nb; ++k) {
    // On a beat that is not normal, every string counts as free, because its notes are
    // overwritten.
    if (normal && a->Note(k)->TypeNote != NOTE_VIDE) continue;
    const int d = ecart(k);
    if (d < 0 || d > MAX_FRET) continue;
    const std::optional<uint8_t> f = FretForSemitones(EstCordeBanjo(*piste, k), d);
    if (f && *f <= MAX_FRET && *f < meilleure) {
      meilleure = *f;
      corde = k;
    }
  }
  if (corde == 0) return false;
  ed.PlacerCorde(corde);
  return Poser(ed, corde, meilleure);
}

}  // namespace fw
