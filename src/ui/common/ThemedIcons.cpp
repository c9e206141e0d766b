/*
 * Builds icons from SVG files, recolouring their inks in the raw SVG text for a dark palette
 * before rendering them at several sizes.
 */
#include "ui/common/ThemedIcons.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace fw {
namespace {

// The inks the pictures are drawn with.
constexpr const char* kEncre = "#2e3b4e";
constexpr const char* kBleu = "#2a78c2";
constexpr const char* kBleuClair = "#3d8bd4";

}  // namespace

// A lightness below 128 on the 0 to 255 scale counts as dark, so exactly 128 is light.
bool PaletteSombre(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

QIcon IconeSelonPalette(const QString& path, const QPalette& palette) {
  if (!QFile::exists(path)) return {};
  if (!PaletteSombre(palette)) return QIcon(path);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QIcon(path);
  QByteArray svg = f.readAll();
  // Plain byte replacement on the SVG text, so only these exact, case-sensitive spellings of the
  // inks change.
  svg.replace(kEncre, palette.color(QPalette::WindowText).name().toLatin1());
  svg.replace(kBleu, "#79b8f2");
  svg.replace(kBleuClair, "#9ccaf7");
  QIcon icone;
  // Sizes that fail to render are skipped. If none renders, the unchanged icon from the file is
  // returned.
  for (int taille : {16, 20, 24, 32, 48, 64}) {
    QBuffer tampon(&svg);
    QImageReader lecteur(&tampon, "svg");
    lecteur.setScaledSize(QSize(taille, taille));
    const QImage image = lecteur.read();
    if (!image.isNull()) icone.addPixmap(QPixmap::fromImage(image));
  }
  return icone.isNull() ? QIcon(path) : icone;
}

}  // namespace fw
