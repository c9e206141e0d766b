// What the painters of one measure share while it is drawn: the row
// geometry, beat positions, beam and tuplet groups, the staff tables and
// the colours after the bad-measure rule.
#pragma once

#include <vector>

#include "model/Staff.h"
#include "view/PaintTools.h"
#include "view/Rhythm.h"

namespace fw::view::detail {

struct EtatMesure {
  int m = 0, t = 0;
  const cPiste* piste = nullptr;
  const cMesure* h = nullptr;
  const cMesurePiste* mp = nullptr;
  Geometrie g;
  int decalage = 0;
  int x0 = 0;              // first-beat origin
  std::vector<int> x;      // each beat's centre (0-based beat index)
  Croches croches;
  Tolets tolets;
  std::vector<std::vector<NotePortee>> portee;  // staff tables, when the staff is shown
  std::vector<int> sensHampe;                    // 1 up, 2 down
  std::vector<int> yBoutHampe;
  bool notation = false;
  bool mauvaise = false;   // drawn in ColBadBar
  bool curseurIci = false;  // the cursor's track measure
  int decalageCle = 0;
  QColor rythme, eff, notes, diag, fond, lignes;

  const cAccord& Accord(int i) const { return *mp->Accord(i + 1); }
  int N() const { return mp->NbAccords(); }
  int Y(int pas) const { return YPas(g, pas); }
};

// The cursor's beat and note as the painters see them.
bool EstAccordCurseur(const ContexteDessin& c, const EtatMesure& e, int i);
bool EstAccordJoue(const ContexteDessin& c, const EtatMesure& e, int i);

// Staff (standard notation).
void DessinerCle(ContexteDessin& c, const EtatMesure& e);
void DessinerAccordPortee(ContexteDessin& c, const EtatMesure& e, int i, const QColor& couleur);
void DessinerHampes(ContexteDessin& c, EtatMesure& e);
void DessinerLiaisonPortee(ContexteDessin& c, const EtatMesure& e, int xOrigine, int xFin, int corde,
                           int pasOrigine);

// Chord name or diagram and the other marks above the strings.
void DessinerEffetsAccord(ContexteDessin& c, const EtatMesure& e, int i);
// Effects drawn on a string line for the note of string `corde`.
void DessinerEffetsNote(ContexteDessin& c, const EtatMesure& e, int i, int corde, int w, int h);
// Lyrics, pick stroke and fingerings under the rhythm lane.
void DessinerSousRythme(ContexteDessin& c, const EtatMesure& e, int i);

// Index of the next beat of the measure whose note on `corde` is struck, -1 when none.
int Cible(const EtatMesure& e, int i, int corde);

// The fret text of a slot, as the tablature shows it.
QString TexteCase(const cPartition& score, const EtatMesure& e, int i, int corde, bool* liee = nullptr);

}  // namespace fw::view::detail
