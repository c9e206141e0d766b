// Image files written one pixel row at a time, so an image of any height
// needs only one row in memory: PNG through libpng, BMP written here (24 bits,
// rows stored top first). Both go through an atomic file writer: a failed
// write leaves no half image behind and the old file in place.
#pragma once

#include <QColor>
#include <memory>
#include <string>

namespace fw::view {

class EcrivainImage {
 public:
  virtual ~EcrivainImage() = default;
  // Creates the file for an image of this size; false with Erreur() set.
  virtual bool Debut(int largeur, int hauteur) = 0;
  // One row of `largeur` RGB32 pixels, from the top.
  virtual bool Ligne(const QRgb* pixels) = 0;
  // After the last row: puts the file in place.
  virtual bool Fin() = 0;
  virtual const std::string& Erreur() const = 0;
};

// PNG with zlib's fastest level: score images are mostly flat white, so the
// files stay small while a long score encodes several times faster than at
// the default level.
std::unique_ptr<EcrivainImage> EcrivainPng(const std::string& chemin);
std::unique_ptr<EcrivainImage> EcrivainBmp(const std::string& chemin);

}  // namespace fw::view
