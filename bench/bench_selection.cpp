// Selecting, copying and pasting beats, and a zoom step, in the score view of
// a main window on the "large" generated score (32 tracks x 1024 bars), each
// from the command to the repainted widget. The range is 64 bars of 8 tracks
// (bars 400-463 of tracks 1-8): selecting it (Shift+click from the cursor),
// copying it (Copy), pasting it over bars 700-763 (Paste, replacing), and
// undoing the paste (untimed). The zoom alternates Zoom In and Zoom Out.
// Prints the median and the worst of the runs in wall and thread CPU time.
//
//   bench_selection [runs]
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "ScoreGenerator.h"
#include "model/Document.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "WindowBench.h"
#include "ui/common/Dialogs.h"
#include "ui/window/MainWindow.h"
#include "ui/views/ScoreView.h"

namespace {

using Clock = std::chrono::steady_clock;

using fw::bench::Silence;
using fw::bench::ThreadCpuMs;

struct Mesure {
  std::vector<double> wall, cpu;
  void Temps(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    f();
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    cpu.push_back(ThreadCpuMs() - c0);
  }
  void Afficher(const char* nom) {
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    if (wall.empty()) return;
    std::printf("%-26s wall: median %7.2f  worst %7.2f ms | cpu: median %7.2f  worst %7.2f ms\n", nom,
                wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2], cpu.back());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "fretwright-bench-selection";
  qputenv("FRETWRIGHT_HOME", home.string().c_str());
  QApplication app(argc, argv);
  fw::DataRoot::CreateUserFolders();
  fw::Config().JouerPendantSaisie = false;
  fw::Config().AutoBackup = false;
  fw::Config().Zoom = 100;
  fw::CurrentLanguage().Load(fw::LanguageFile("English"));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

  Silence dialogs;
  fw::TMainForm w(&dialogs);
  w.resize(1280, 900);
  w.show();
  if (auto* s = w.findChild<QSplitter*>("RzSizePanel_H")) s->setSizes({650, 150});
  fw::bench::GenerateScore(w.Partition(), fw::bench::kLarge);
  w.Doc().Charge();
  QCoreApplication::processEvents();
  fw::ScoreView* view = w.VueScore();
  fw::cPartition& p = w.Partition();
  const auto repeindre = [&] { view->viewport()->repaint(); };

  Mesure selection, copie, collage, zoom;
  for (int i = 0; i < runs; ++i) {
    w.Doc().EffacerChoix();
    p.NumPisteEC = 1;
    w.Doc().Editeur().PlacerMesure(400);
    repeindre();
    selection.Temps([&] {
      // The same as a Shift+click on the last beat of bar 463 of track 8.
      fw::Selection s;
      s.Definir(p, 1, 8, 400, 1, 463, p.MesurePiste(463, 1)->NbAccords());
      w.Doc().Choisir(s);
      repeindre();
    });
    copie.Temps([&] {
      w.Action("Edition_Copier")->trigger();
      repeindre();
    });
    w.Doc().EffacerChoix();
    w.Doc().Editeur().PlacerMesure(700);
    repeindre();
    collage.Temps([&] {
      w.Action("Edition_Coller")->trigger();
      repeindre();
    });
    w.Doc().Editeur().Annuler();
    repeindre();
  }
  for (int i = 0; i < 2 * runs; ++i)
    zoom.Temps([&] {
      w.Action(i % 2 == 0 ? "Affichage_ZoomAvant" : "Affichage_ZoomArriere")->trigger();
      repeindre();
    });
  std::printf("large: 32 tracks x 1024 bars; 64 bars x 8 tracks selected, %d runs\n", runs);
  selection.Afficher("select 64 bars x 8 tracks");
  copie.Afficher("copy");
  collage.Afficher("paste (replacing)");
  zoom.Afficher("zoom step");
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return 0;
}
