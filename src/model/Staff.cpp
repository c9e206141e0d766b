/*
 * Places a beat's notes on the standard-notation staff. The sounding pitch comes from fret, tuning
 * and capo; a tied note takes the fret of the struck note it continues. That pitch is spelled
 * through kEpellation into a staff step and accidentals for the measure's key. The heads are then
 * sorted by step, and one of two close heads is moved aside. CalculerPortee walks a measure's
 * beats, remembering per step the last accidental so that it draws only the needed ones.
 * HauteurDuPas goes from step back to pitch, and NoteAuPas and PasDeCorde tie cursor positions to
 * notes.
 */
#include "model/Staff.h"

#include <array>
#include <cstdlib>

#include "model/Navigation.h"

namespace fw {

namespace {

// alt is copied straight into AltTon and AltDo, so it uses their 0..3 accidental codes.
struct Cellule {
  int8_t d;
  int8_t alt;
};

// Diatonic offset and accidental of each pitch class in each key -7..7.
constexpr Cellule kEpellation[12][15] = {
    {{0, 3}, {0, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 0}},
    {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 2}, {1, 2}, {0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 3}, {1, 3}, {1, 3}, {1, 3}},
    {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}},
    {{2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 3}, {2, 3}},
    {{3, 3}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {2, 0}, {2, 0}},
    {{4, 0}, {4, 0}, {4, 0}, {4, 2}, {4, 2}, {4, 2}, {4, 2}, {3, 1}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}},
    {{4, 3}, {4, 3}, {4, 3}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 3}},
    {{5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 2}, {5, 2}, {4, 1}, {4, 1}, {4, 1}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}},
    {{5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 3}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 3}, {5, 3}, {5, 3}},
    {{6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 0}, {5, 0}, {5, 0}},
    {{7, 0}, {7, 0}, {6, 3}, {6, 3}, {6, 3}, {6, 3}, {6, 3}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 3}},
};

// Drum sounds: step on the staff by MIDI pitch.
int PasBatterie(int hauteur) {
  switch (hauteur) {
    case 35: case 36: case 44: return 29;
    case 37: case 38: case 40: return 34;
    case 41: case 56: return 31;
    case 42: case 46: case 49: case 52: case 57: return 39;
    case 43: case 45: return 32;
    case 47: case 48: return 36;
    case 50: case 54: return 37;
    case 51: case 59: return 40;
    case 53: return 41;
    // Pitches not listed fall back to this step.
    default: return 34;
  }
}

int ClampTonalite(int k) { return k < -7 ? -7 : k > 7 ? 7 : k; }

// Fret a tied note sounds: the fret of the note it continues.
int CaseSonore(const cPartition& score, int m, int t, int b, int corde, const cNote& n) {
  // A dead note sounds as fret 0. A tied note asks NoteFrappeePrecedente, which moves p onto the
  // struck note. If none is found, the note keeps its own fret.
  if (n.TypeNote == NOTE_MORTE) return 0;
  if (n.TypeNote != NOTE_LIEE) return n.Case;
  PositionNote p{m, t, b, corde};
  if (NoteFrappeePrecedente(score, p)) {
    const cNote* o = score.MesurePiste(p.Mesure, p.Piste)->Accord(p.Accord)->Note(corde);
    return o->TypeNote == NOTE_MORTE ? 0 : o->Case;
  }
  return n.Case;
}

}  // namespace

Epellation EpelerHauteur(int hauteur, int tonalite) {
  // k picks one of the 15 key columns. pc maps negative pitches into 0..11, e.g. -1 gives 11. For
  // pitch 61, pc is 1 and 7 × 5 = 35 is added to the column's diatonic offset. AltDo always reads
  // column 7, key 0.
  int k = ClampTonalite(tonalite) + 7;
  int pc = ((hauteur % 12) + 12) % 12;
  Epellation e;
  e.Pas = kEpellation[pc][k].d + 7 * (hauteur / 12);
  e.AltTon = kEpellation[pc][k].alt;
  e.AltDo = kEpellation[pc][7].alt;
  return e;
}

int DecalageCle(const cPiste& piste) {
  // The count check keeps the Accordage index in range; drums never shift the clef.
  if (piste.Batterie || piste.NbCordes < 1 || piste.NbCordes > MAX_CORDES) return 0;
  return piste.Accordage[piste.NbCordes - 1] <= 34 ? 12 : 0;
}

int HauteurDuPas(int pas, int tonalite) {
  static constexpr int kDemiTons[7] = {0, 2, 4, 5, 7, 9, 11};
  // Floor division, so that negative steps work. For pas -1, octave is -((1 + 6) / 7) = -1 and nom
  // is 6, giving h = -12 + 11 = -1. For pas 3 in key 1, h is 5 and F is raised to 6.
  int octave = pas >= 0 ? pas / 7 : -((-pas + 6) / 7);
  int nom = pas - 7 * octave;
  int h = 12 * octave + kDemiTons[nom];
  // Names carrying the key's sharps (F C G D A E B) or flats (B E A D G C F).
  static constexpr int kDieses[7] = {3, 0, 4, 1, 5, 2, 6};
  static constexpr int kBemols[7] = {6, 2, 5, 1, 4, 0, 3};
  int k = ClampTonalite(tonalite);
  for (int i = 0; i < std::abs(k); ++i) {
    if (k > 0 && kDieses[i] == nom) ++h;
    if (k < 0 && kBemols[i] == nom) --h;
  }
  return h;
}

std::vector<NotePortee> PorteeAccord(const cPartition& score, int m, int t, int b) {
  std::vector<NotePortee> table;
  const cPiste* piste = score.Piste(t);
  const cMesure* h = score.Mesure(m);
  const cMesurePiste* mp = score.MesurePiste(m, t);
  const cAccord* a = mp ? mp->Accord(b) : nullptr;
  if (!piste || !h || !a) return table;
  // Only strings that both the track and the beat have are read.
  for (int i = 1; i <= piste->NbCordes && i <= a->NbNotes(); ++i) {
    const cNote& n = *a->Note(i);
    if (n.TypeNote == NOTE_VIDE) continue;
    NotePortee e;
    int p = CaseSonore(score, m, t, b, i, n) + piste->Accordage[i - 1] + piste->Capo;
    // A fretted note on the fifth string of a five-string banjo sounds 5 semitones lower.
    if (piste->Banjo5Cordes && i == 5 && n.Case > 0) p -= 5;
    if (piste->Batterie) {
      // Drums take their step from the pitch-to-step table, not from the key's spelling.
      e.Pas = PasBatterie(piste->Accordage[i - 1] + n.Case);
    } else {
      Epellation ep = EpelerHauteur(p, h->Tonalite);
      e.Pas = ep.Pas;
      e.AltTon = ep.AltTon;
      e.AltDo = ep.AltDo;
    }
    e.Hauteur = p;
    e.CordePortee = i;
    if (n.EffetsNote && n.EffetsNote->GraceNote) {
      e.PasGrace = EpelerHauteur(n.EffetsNote->GraceNote->Case + piste->Accordage[i - 1], h->Tonalite).Pas;
    }
    table.push_back(e);
  }
  // Lowest step first; equal steps keep their order.
  for (size_t i = 0; i + 1 < table.size(); ++i) {
    // Bubble sort swaps only on a strictly greater step, so it keeps equal steps in order.
    for (size_t j = 0; j + 1 < table.size() - i; ++j) {
      if (table[j].Pas > table[j + 1].Pas) std::swap(table[j], table[j + 1]);
    }
  }
  for (size_t j = 1; j < table.size(); ++j) {
    // A head is moved only when the one before it was not and sits at most one step lower. Steps
    // 30, 31, 32 move 31 but not 32.
    table[j].Decale = !table[j - 1].Decale && table[j - 1].Pas + 1 >= table[j].Pas;
  }
  return table;
}

std::vector<std::vector<NotePortee>> CalculerPortee(const cPartition& score, int m, int t) {
  std::vector<std::vector<NotePortee>> tables;
  const cMesurePiste* mp = score.MesurePiste(m, t);
  if (!mp) return tables;
  int k = score.Mesure(m)->Tonalite;
  // Indexed by step 1..100; -1 means no accidental seen yet in the measure. Notes outside that
  // range keep AltDessin 0.
  std::array<int, 101> memoire;
  memoire.fill(-1);
  for (int b = 1; b <= mp->NbAccords(); ++b) {
    tables.push_back(PorteeAccord(score, m, t, b));
    for (NotePortee& e : tables.back()) {
      int a = e.AltTon;
      int c = e.AltDo;
      // A sharp in a flat key is read as a flat, and a flat in a sharp key as a sharp.
      if (c == 1 && k < 0) c = 2;
      else if (c == 2 && k > 0) c = 1;
      if (e.Pas < 1 || e.Pas > 100) continue;
      int h = memoire[e.Pas];
      memoire[e.Pas] = a;
      // At step 30, a first note with AltTon 1 draws a sharp. A later note there with AltTon 0 and
      // AltDo 0 has h 1, so r becomes 3 (natural), which is drawn and remembered.
      if (h == -1) {
        e.AltDessin = a;
      } else if (h == a) {
        e.AltDessin = 0;
      } else {
        int r = h == c ? 0 : c;
        if (c == 0 && h != 3) r = 3;
        e.AltDessin = r;
        memoire[e.Pas] = r;
      }
    }
  }
  return tables;
}

cNote* NoteAuPas(cPartition& score) {
  // A positive CordeEC is a string; any other value is the negation of a staff step. For example,
  // -30 picks the note drawn at step 30.
  if (score.CordeEC > 0) return score.NoteEC();
  cAccord* a = score.AccordEC();
  if (!a) return nullptr;
  for (const NotePortee& e : PorteeAccord(score, score.NumMesureEC, score.NumPisteEC, score.NumAccordEC)) {
    if (e.Pas == -score.CordeEC) return a->Note(e.CordePortee);
  }
  return nullptr;
}

int PasDeCorde(const std::vector<NotePortee>& table, int corde) {
  for (const NotePortee& e : table) {
    // The first entry of the string wins. Steps of 0 cannot be told apart from a missing string.
    if (e.CordePortee == corde) return e.Pas;
  }
  return 0;
}

}  // namespace fw
