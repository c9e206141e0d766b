// Writing a score as an image file (PNG or BMP by extension).
#pragma once

#include <QGuiApplication>
#include <optional>
#include <string>
#include <vector>

#include "model/Score.h"
#include "view/Painting.h"

namespace fw::view {

// The file name the bitmap export proposes: the score's file name,
// lower-cased, its four-character extension replaced by ".bmp", in the
// score's folder; for a score never saved, the title followed by ".bmp";
// empty when there is neither.
std::string NomExportPropose(const cPartition& score);

// Makes sure a QGuiApplication exists while it lives (offscreen when no
// display platform is chosen), so images can be drawn from a program without
// a window; the application it made is closed again when it goes.
class AffichageHorsEcran {
 public:
  AffichageHorsEcran();
  ~AffichageHorsEcran();
  AffichageHorsEcran(const AffichageHorsEcran&) = delete;
  AffichageHorsEcran& operator=(const AffichageHorsEcran&) = delete;

 private:
  QGuiApplication* app_ = nullptr;
};

// Draws the score and writes it to `chemin` (.png or .bmp); false with a
// message naming the file on failure. The track number must exist.
bool EcrireImage(cPartition& score, const std::string& chemin, const OptionsRendu& options, std::string& erreur);

}  // namespace fw::view
