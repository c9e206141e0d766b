// Drawing printed pages: the title block, the chord list, the lines of the
// print layout drawn by the screen's painters at millimetre sizes, page
// numbers and the frame. The same routine draws on a printer, a PDF file or
// a preview image.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "view/PrintLayout.h"
#include "view/ScreenParams.h"

class QPainter;

namespace fw::view {

// The painters' parameter block for print: black lines on white, the print
// fonts and what the print settings show.
ParamEcran ParamPourImpression(const fw::cParamImp& imp);

// Widths of texts in the print fonts as the painters draw them, for the
// layout (OptionsImpression::LargeurTexte).
std::function<double(const fw::FontSetting&, const std::string&)> LargeurTexteImpression();

// Draws pages premiere..derniere (0: to the end) of `couche` on `p`, whose
// device has `pixelsParMm` pixels per millimetre and whose origin is the
// sheet's top-left corner. `nouvellePage` is called between two drawn pages
// (false stops). Returns the number of pages drawn.
int DessinerPages(QPainter& p, double pixelsParMm, const cPartition& score, const OptionsImpression& options,
                  const CoucheImpression& couche, int premiere, int derniere,
                  const std::function<bool()>& nouvellePage);

// One page as a preview image `largeurPixels` wide (white, black border);
// a null image when the page does not exist.
QImage RendrePage(const cPartition& score, const OptionsImpression& options, const CoucheImpression& couche,
                  int page, int largeurPixels);

// Prints the score into a PDF file (text stays text, fonts embedded); false
// with a message naming the file on failure.
bool EcrirePdf(const cPartition& score, const OptionsImpression& options, const std::string& chemin,
               std::string& erreur);

// The sheet sizes offered by name ("A4", "Letter"), in millimetres; false for another name.
bool TaillePage(const std::string& nom, double& largeur, double& hauteur);

}  // namespace fw::view
