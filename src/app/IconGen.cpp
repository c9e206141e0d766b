// fretwright-icongen: draws the application icon (an SVG) at the sizes of the
// desktop's hicolor icon theme, for the install and the package. Run by the
// build: fretwright-icongen ICON.svg OUTDIR SIZE... writes OUTDIR/SIZE.png.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  // No display is needed: the picture is drawn offscreen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: fretwright-icongen ICON.svg OUTDIR SIZE...\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int taille = QByteArray(argv[i]).toInt();
    QImageReader lecteur(QString::fromLocal8Bit(argv[1]));
    lecteur.setScaledSize(QSize(taille, taille));
    const QImage image = lecteur.read();
    const QString sortie = QString::fromLocal8Bit(argv[2]) + "/" + QString::number(taille) + ".png";
    if (taille <= 0 || image.isNull() || !image.save(sortie)) {
      std::fprintf(stderr, "fretwright-icongen: cannot draw %s at %d px: %s\n", argv[1], taille,
                   lecteur.errorString().toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
