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
void Convertir(const QRgb* pixels, int largeur, bool bgr, std::vector<unsigned char>& sortie) {
  for (int x = 0; x < largeur; ++x) {
    const QRgb p = pixels[x];
    unsigned char* o = &sortie[static_cast<size_t>(3 * x)];
    o[0] = static_cast<unsigned char>(bgr ? qBlue(p) : qRed(p));
    o[1] = static_cast<unsigned char>(qGreen(p));
    o[2] = static_cast<unsigned char>(bgr ? qRed(p) : qBlue(p));
  }
}

class Png final : public EcrivainImage {
 public:
  explicit Png(const std::string& chemin) : chemin_(chemin), fichier_(chemin) {}
  ~Png() override {
    if (png_) png_destroy_write_struct(&png_, &info_);
  }

  bool Debut(int largeur, int hauteur) override {
    if (!fichier_.Open()) return Echec(fichier_.Why());
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &Png::ErreurPng, &Png::AvertissementPng);
    if (!png_) return Echec("cannot start the PNG writer");
    info_ = png_create_info_struct(png_);
    if (!info_) return Echec("cannot start the PNG writer");
    largeur_ = largeur;
    rangee_.resize(static_cast<size_t>(3 * largeur));
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_write_fn(png_, this, &Png::EcrirePng, &Png::ViderPng);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(largeur), static_cast<png_uint_32>(hauteur), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png_, 1);
    png_write_info(png_, info_);
    return true;
  }

  bool Ligne(const QRgb* pixels) override {
    Convertir(pixels, largeur_, false, rangee_);
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_row(png_, rangee_.data());
    return true;
  }

  bool Fin() override {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_end(png_, info_);
    if (!erreur_.empty()) return false;
    return fichier_.Commit() || Echec(fichier_.Why());
  }

  const std::string& Erreur() const override { return erreur_; }

 private:
  bool Echec(const std::string& raison) {
    if (erreur_.empty()) erreur_ = chemin_ + ": " + raison;
    return false;
  }
  static Png& De(png_structp png) { return *static_cast<Png*>(png_get_io_ptr(png)); }
  static void EcrirePng(png_structp png, png_bytep donnees, size_t n) {
    Png& moi = De(png);
    if (!moi.fichier_.Write(std::string_view(reinterpret_cast<const char*>(donnees), n))) {
      moi.Echec(moi.fichier_.Why());
      png_error(png, "write");
    }
  }
  static void ViderPng(png_structp) {}
  [[noreturn]] static void ErreurPng(png_structp png, png_const_charp message) {
    auto* moi = static_cast<Png*>(png_get_error_ptr(png));
    moi->Echec(std::string("cannot write the PNG image (") + message + ")");
    png_longjmp(png, 1);
  }
  static void AvertissementPng(png_structp, png_const_charp) {}

  std::string chemin_;
  AtomicFileWriter fichier_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int largeur_ = 0;
  std::vector<unsigned char> rangee_;
  std::string erreur_;
};

class Bmp final : public EcrivainImage {
 public:
  explicit Bmp(const std::string& chemin) : chemin_(chemin), fichier_(chemin) {}

  bool Debut(int largeur, int hauteur) override {
    largeur_ = largeur;
    const uint64_t pas = (3 * static_cast<uint64_t>(largeur) + 3) / 4 * 4;
    const uint64_t image = pas * static_cast<uint64_t>(hauteur);
    if (image > 0xFFFFFFFFull - 54) return Echec("too large for a BMP file (a PNG file can hold it)");
    rangee_.assign(static_cast<size_t>(pas), 0);
    std::string entete;
    auto u16 = [&](uint32_t v) {
      entete += static_cast<char>(v & 0xFF);
      entete += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    entete += "BM";
    u32(static_cast<uint32_t>(54 + image));
    u32(0);
    u32(54);
    u32(40);  // the information header
    u32(static_cast<uint32_t>(largeur));
    u32(static_cast<uint32_t>(-hauteur));  // negative: the first row stored is the top one
    u16(1);
    u16(24);
    u32(0);  // no compression
    u32(static_cast<uint32_t>(image));
    u32(3780);  // 96 pixels per inch, in pixels per metre
    u32(3780);
    u32(0);
    u32(0);
    if (!fichier_.Open() || !fichier_.Write(entete)) return Echec(fichier_.Why());
    return true;
  }

  bool Ligne(const QRgb* pixels) override {
    Convertir(pixels, largeur_, true, rangee_);
    return fichier_.Write(std::string_view(reinterpret_cast<const char*>(rangee_.data()), rangee_.size())) ||
           Echec(fichier_.Why());
  }

  bool Fin() override { return fichier_.Commit() || Echec(fichier_.Why()); }

  const std::string& Erreur() const override { return erreur_; }

 private:
  bool Echec(const std::string& raison) {
    if (erreur_.empty()) erreur_ = chemin_ + ": " + raison;
    return false;
  }

  std::string chemin_;
  AtomicFileWriter fichier_;
  int largeur_ = 0;
  std::vector<unsigned char> rangee_;
  std::string erreur_;
};

}  // namespace

std::unique_ptr<EcrivainImage> EcrivainPng(const std::string& chemin) { return std::make_unique<Png>(chemin); }
std::unique_ptr<EcrivainImage> EcrivainBmp(const std::string& chemin) { return std::make_unique<Bmp>(chemin); }

}  // namespace fw::view
