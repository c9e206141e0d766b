// Drawing of one track's row: string and staff lines, then each measure of a
// line with everything it shows (tablature, rhythm, effects, chords, texts,
// lyrics and the standard notation staff). Coordinates are pixels of the row
// image, from the layout of cAffichage.
#pragma once

#include <QColor>
#include <QImage>
#include <functional>
#include <vector>

#include "model/Beat.h"
#include "view/Layout.h"

class QPainter;

namespace fw::view {

// What the player shows while it plays.
struct EtatLecture {
  bool EnLecture = false;
  int Mesure = 0;  // the playing beat
  int Piste = 0;
  int Accord = 0;
};

struct ContexteDessin {
  const cPartition& Score;
  const cAffichage& Vue;
  QPainter& P;
  int LargeurBitmap = 0;
  bool Export = false;  // an exported image: no cursor, no playback marks
  bool Clean = false;  // a clean score: no bad-measure colouring either
  EtatLecture Lecture;
};

void EffacerLigne(QImage& image, const ParamEcran& param);
// String lines (and staff lines) of track t's row across the row.
void DessinerCordes(ContexteDessin& c, int t, int decalage);
// The same for the one-line layout: from the left margin (scrolled) to the right edge.
void DessinerCordesH(ContexteDessin& c, int t, int decalage);
// One measure of one track.
void DessinerMesure(ContexteDessin& c, int m, int t, int decalage);

// A chord diagram with s = 7, 6 or 5 pixels between strings and frets.
// nbCordes 0 takes the cursor track's.
void DessinerDiagramme(QPainter& p, const cPartition& score, const ChordRecord& accord, int x, int y, bool nom,
                       bool doigte, const QColor& couleur, int nbCordes, int s, bool affChordsName);

// The whole score as the screen shows it in vertical scrolling, one row
// under the other, without cursor or playback marks: width LargeurZone + 1,
// one row height + 1 per row.
// `propre` draws a clean score: incomplete measures keep their colours.
QImage DessinerExport(const cPartition& score, const cAffichage& vue, bool propre = false);

// The same image handed over one pixel row at a time, from the top, so that
// no more than one row of the score is held in memory: `begin` learns the
// image size first, then `row` receives each row of RGB32 pixels. Stops and
// returns false when either returns false or there is nothing to draw.
bool DrawExportRowByRow(const cPartition& score, const cAffichage& vue, bool clean,
                             const std::function<bool(int width, int height)>& begin,
                             const std::function<bool(const QRgb* pixels)>& row);

// Paints the visible part of the view into an image the size of the paint
// box (screen painting; unless RedessinerTout, only the changed measures of
// the changed lines, with a neighbour on each side for what runs across a
// bar line).
void Dessiner(const cPartition& score, cAffichage& vue, QImage& zone, const EtatLecture& lecture = {});

// What the next Dessiner paints again, in layout pixels of the paint box
// `largeur` wide: one rectangle per changed line (every track row of it),
// before the scroll position is taken off. Empty with RedessinerTout or
// horizontal scrolling, where everything is painted.
std::vector<QRect> ZonesModifiees(const cAffichage& vue, int largeur);

}  // namespace fw::view

namespace fw::view {

// What an image of a whole score shows.
struct OptionsRendu {
  bool Multipiste = false;  // every visible track, one row each
  bool Notation = true;     // the staff under the tablature
  int Largeur = 1000;       // image width in pixels
  int Piste = 1;            // the track shown in the single-track view
  bool Clean = false;      // a clean score: no bad-measure colouring
};

// Lays out `score` in vertical scrolling and draws it as the bitmap export
// does (cursor on the first beat, no cursor marks). Needs a QGuiApplication.
QImage RendreImage(cPartition& score, const ParamEcran& param, const OptionsRendu& options);
// The same, streamed row by row (see DrawExportRowByRow).
bool RenderImageRowByRow(cPartition& score, const ParamEcran& param, const OptionsRendu& options,
                          const std::function<bool(int width, int height)>& begin,
                          const std::function<bool(const QRgb* pixels)>& row);

}  // namespace fw::view
