/*
 * Provides the two image writers behind ImageFileWriter. PNG is encoded by libpng, and BMP gets
 * its 54-byte header and padded rows written directly. A caller calls Begin once, then Row for
 * each pixel row from the top, then Finish. Each writer streams into an AtomicFileWriter, and only
 * Finish commits it. Both keep the first failure message, prefixed with the path, for Error().
 */
#include "view/ImageFiles.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "base/FileIo.h"

namespace fw::view {
namespace {

// RGB32 pixels as the byte triples a file stores, in the given order.
void ToFileBytes(const QRgb* pixels, int width, bool bgr, std::vector<unsigned char>& out) {
  // Each QRgb becomes three bytes at out[3*x], so out must already hold at least 3*width bytes.
  // With bgr the red and blue bytes swap: pure red 0xFFFF0000 gives FF 00 00 for PNG and 00 00 FF
  // for BMP.
  for (int x = 0; x < width; ++x) {
    const QRgb p = pixels[x];
    unsigned char* o = &out[static_cast<size_t>(3 * x)];
    o[0] = static_cast<unsigned char>(bgr ? qBlue(p) : qRed(p));
    o[1] = static_cast<unsigned char>(qGreen(p));
    o[2] = static_cast<unsigned char>(bgr ? qRed(p) : qBlue(p));
  }
}

class Png final : public ImageFileWriter {
 public:
  explicit Png(const std::string& path) : path_(path), file_(path) {}
  // Destroying the write struct also frees the info struct when one was made.
  ~Png() override {
    if (png_) png_destroy_write_struct(&png_, &info_);
  }

  bool Begin(int width, int height) override {
    if (!file_.Open()) return Fail(file_.Why());
    // The writer itself is the error pointer, so OnPngError can record the message on it before
    // jumping back.
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &Png::OnPngError, &Png::OnPngWarning);
    if (!png_) return Fail("cannot start the PNG writer");
    info_ = png_create_info_struct(png_);
    if (!info_) return Fail("cannot start the PNG writer");
    width_ = width;
    row_.resize(static_cast<size_t>(3 * width));
    // libpng reports errors by a longjmp to this point, and OnPngError has already set error_ by
    // then. Each public method arms its own jump point, because a saved context is only valid
    // while the function that called setjmp is active.
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_write_fn(png_, this, &Png::WriteToFile, &Png::Flush);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png_, 1);
    png_write_info(png_, info_);
    return true;
  }

  bool Row(const QRgb* pixels) override {
    ToFileBytes(pixels, width_, false, row_);
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_row(png_, row_.data());
    return true;
  }

  bool Finish() override {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_end(png_, info_);
    // An error recorded while rows were written keeps the file from being committed.
    if (!error_.empty()) return false;
    // Commit puts the finished file in place, and its failure becomes the message.
    return file_.Commit() || Fail(file_.Why());
  }

  const std::string& Error() const override { return error_; }

 private:
  // Only the first reason is kept. The write failure recorded in WriteToFile is not overwritten by
  // the generic message OnPngError adds right after it.
  bool Fail(const std::string& reason) {
    if (error_.empty()) error_ = path_ + ": " + reason;
    return false;
  }
  // The io pointer is the one given to png_set_write_fn, which is this writer.
  static Png& Of(png_structp png) { return *static_cast<Png*>(png_get_io_ptr(png)); }
  static void WriteToFile(png_structp png, png_bytep data, size_t n) {
    Png& self = Of(png);
    if (!self.file_.Write(std::string_view(reinterpret_cast<const char*>(data), n))) {
      self.Fail(self.file_.Why());
      // png_error does not return: it goes through OnPngError and longjmps to the armed setjmp.
      png_error(png, "write");
    }
  }
  // No flush step is needed: the file is only completed by Commit in Finish.
  static void Flush(png_structp) {}
  [[noreturn]] static void OnPngError(png_structp png, png_const_charp message) {
    auto* self = static_cast<Png*>(png_get_error_ptr(png));
    self->Fail(std::string("cannot write the PNG image (") + message + ")");
    png_longjmp(png, 1);
  }
  // Warnings are dropped and do not stop the image.
  static void OnPngWarning(png_structp, png_const_charp) {}

  std::string path_;
  AtomicFileWriter file_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int width_ = 0;
  std::vector<unsigned char> row_;
  std::string error_;
};

class Bmp final : public ImageFileWriter {
 public:
  explicit Bmp(const std::string& path) : path_(path), file_(path) {}

  bool Begin(int width, int height) override {
    width_ = width;
    // Each BMP row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded to 16.
    const uint64_t stride = (3 * static_cast<uint64_t>(width) + 3) / 4 * 4;
    const uint64_t imageBytes = stride * static_cast<uint64_t>(height);
    // The file-size field is 32 bits and includes the 54-byte header, so larger images are refused
    // before anything is written.
    if (imageBytes > 0xFFFFFFFFull - 54) return Fail("too large for a BMP file (a PNG file can hold it)");
    // assign zero-fills the row, and ToFileBytes writes only the first 3*width bytes, so the
    // padding stays zero for every row.
    row_.assign(static_cast<size_t>(stride), 0);
    std::string header;
    // Fields are little-endian: u16 writes the low byte first, and u32 the low half first.
    auto u16 = [&](uint32_t v) {
      header += static_cast<char>(v & 0xFF);
      header += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    header += "BM";
    // The file size comes first, then four reserved bytes, then the offset 54 where the pixels
    // begin.
    u32(static_cast<uint32_t>(54 + imageBytes));
    u32(0);
    u32(54);
    u32(40);  // the information header
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(-height));  // negative: the first row stored is the top one
    // One colour plane, 24 bits per pixel.
    u16(1);
    u16(24);
    u32(0);  // no compression
    u32(static_cast<uint32_t>(imageBytes));
    u32(3780);  // 96 pixels per inch, in pixels per metre
    u32(3780);
    // Colour counts are zero for a 24-bit image without palette.
    u32(0);
    u32(0);
    // The file is opened only after the size check, so a refused image creates nothing.
    if (!file_.Open() || !file_.Write(header)) return Fail(file_.Why());
    return true;
  }

  bool Row(const QRgb* pixels) override {
    ToFileBytes(pixels, width_, true, row_);
    // Each row written is the full padded stride.
    return file_.Write(std::string_view(reinterpret_cast<const char*>(row_.data()), row_.size())) ||
           Fail(file_.Why());
  }

  bool Finish() override { return file_.Commit() || Fail(file_.Why()); }

  const std::string& Error() const override { return error_; }

 private:
  bool Fail(const std::string& reason) {
    if (error_.empty()) error_ = path_ + ": " + reason;
    return false;
  }

  std::string path_;
  AtomicFileWriter file_;
  int width_ = 0;
  std::vector<unsigned char> row_;
  std::string error_;
};

}  // namespace

std::unique_ptr<ImageFileWriter> PngFileWriter(const std::string& path) { return std::make_unique<Png>(path); }
std::unique_ptr<ImageFileWriter> BmpFileWriter(const std::string& path) { return std::make_unique<Bmp>(path); }

}  // namespace fw::view
