// Writes PNG images of hand-written demo scores and of generated ones so
// the drawing can be looked at: render_samples OUTDIR [--zoom].
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>

#include "DemoScores.h"
#include "ScoreGenerator.h"
#include "view/Painting.h"

namespace {

// Saves f.png and prints its name and size; with zoom it also writes f_zoom.png, a crop enlarged
// by a whole factor.
void Ecrire(const QImage& img, const std::string& f, bool zoom) {
  img.save(QString::fromStdString(f + ".png"));
  std::printf("%s.png %dx%d\n", f.c_str(), img.width(), img.height());
  if (zoom) {
    // The default crop is the top-left 520 pixels across and at most 290 down.
    QRect r(0, 0, 520, std::min(img.height(), 290));
    QByteArray z = qgetenv("ZOOM");  // x,y,w,h
    if (!z.isEmpty()) {
      QList<QByteArray> v = z.split(',');
      // ZOOM replaces the crop only when it has exactly four comma-separated parts; a part that is
      // not a number reads as 0.
      if (v.size() == 4) r = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
    }
    // k is 1000 divided by the crop width, at least 2: a width of 520 gives 1000/520 = 1, so 2; a
    // width of 100 gives 10. The inner max avoids dividing by a zero width.
    int k = std::max(2, 1000 / std::max(1, r.width()));
    img.copy(r).scaled(r.width() * k, r.height() * k).save(QString::fromStdString(f + "_zoom.png"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_samples OUTDIR [--zoom]\n");
    return 2;
  }
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::string dir = argv[1];
  // --zoom is recognized only as the second argument.
  bool zoom = argc > 2 && std::string(argv[2]) == "--zoom";
  using fw::bench::Demo;
  // Each demo is drawn 900 pixels wide to OUTDIR/name.png.
  const std::pair<Demo, const char*> demos[] = {{Demo::Guitare, "guitar"}, {Demo::Effets, "effects"},
                                                {Demo::Batterie, "drums"},  {Demo::Basse, "bass"},
                                                {Demo::SeptCordes, "seven_strings"}};
  for (const auto& [d, nom] : demos) {
    fw::cPartition s;
    fw::bench::ConstruireDemo(s, d);
    fw::view::OptionsRendu o;
    o.Largeur = 900;
    Ecrire(fw::view::RendreImage(s, fw::view::ParamEcran{}, o), dir + "/" + nom, zoom);
  }
  fw::cPartition s;
  // Three tracks of eight bars with seed 1, drawn in the multitrack view.
  fw::bench::GenerateScore(s, {3, 8}, 1);
  fw::view::OptionsRendu o;
  o.Multipiste = true;
  Ecrire(fw::view::RendreImage(s, fw::view::ParamEcran{}, o), dir + "/generated_multitrack", zoom);
  return 0;
}
