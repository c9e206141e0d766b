// Image files written one pixel row at a time, so an image of any height
// needs only one row in memory: PNG through libpng, BMP written here (24 bits,
// rows stored top first). Both go through an atomic file writer: a failed
// write leaves no half image behind and the old file in place.
#pragma once

#include <QColor>
#include <memory>
#include <string>

namespace fw::view {

class ImageFileWriter {
 public:
  virtual ~ImageFileWriter() = default;
  // Creates the file for an image of this size; false with Error() set.
  virtual bool Begin(int width, int height) = 0;
  // One row of `width` RGB32 pixels, from the top.
  virtual bool Row(const QRgb* pixels) = 0;
  // After the last row: puts the file in place.
  virtual bool Finish() = 0;
  virtual const std::string& Error() const = 0;
};

// PNG with zlib's fastest level: score images are mostly flat white, so the
// files stay small while a long score encodes several times faster than at
// the default level.
std::unique_ptr<ImageFileWriter> PngFileWriter(const std::string& path);
std::unique_ptr<ImageFileWriter> BmpFileWriter(const std::string& path);

}  // namespace fw::view
