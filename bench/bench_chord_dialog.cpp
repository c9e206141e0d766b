// What the chord dialog adds to the chord engine on every click: a click on
// the diagram (naming, fingers, redraw) and a new root (search, thumbnails,
// naming, redraw) should each stay well inside one screen frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include "model/Beat.h"
#include "model/Score.h"
#include "settings/Config.h"
#include "tools/Fingering.h"
#include "ui/dialogs/ChordDialog.h"

namespace {

using namespace fw;

struct Fixture {
  cPartition score;
  cPiste piste;
  cAccord accord;
  ListesAccords listes;
  cDoigtes doigtes;
  Fixture() {
    piste.NbCordes = 6;
    piste.Accordage = {64, 59, 55, 50, 45, 40, -1};
    piste.NbFrets = 24;
  }
};

void BM_ClickOnTheDiagram(benchmark::State& state) {
  Fixture f;
  TFDiagramme d(f.score, f.piste, f.accord, 0, 0, OptionsAccords{}, f.listes, f.doigtes);
  d.show();
  const GeometrieDiagramme& g = d.Geometrie();
  // Fret 3 on string 5, pressed and released again: two clicks per round.
  const QPointF pt(g.X(5), g.T() + 2 * g.H() + g.H() / 2);
  for (auto _ : state) {
    QMouseEvent press(QEvent::MouseButtonPress, pt, d.Editeur()->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(d.Editeur(), &press);
    d.repaint();  // what the screen shows next, drawn now
    benchmark::DoNotOptimize(d.Courant().Cases[4]);
  }
}
BENCHMARK(BM_ClickOnTheDiagram)->Unit(benchmark::kMicrosecond);

void BM_ChooseARoot(benchmark::State& state) {
  Fixture f;
  TFDiagramme d(f.score, f.piste, f.accord, 0, 0, OptionsAccords{}, f.listes, f.doigtes);
  d.show();
  int racine = 0;
  for (auto _ : state) {
    d.Fondamentale()->setCurrentIndex(racine);
    racine = (racine + 7) % 12;
    d.repaint();
    benchmark::DoNotOptimize(d.Solutions().size());
  }
  state.counters["diagrams"] = static_cast<double>(d.Solutions().size());
}
BENCHMARK(BM_ChooseARoot)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fw::Config().EcouterDiagramme = false;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
