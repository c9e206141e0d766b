// Keystrokes in the score view, from the key event to the repainted widget:
// the editor's change with its undo state, the layout kept up to date, the
// changed lines painted and the window's command states refreshed. Real key
// events go to the view of a main window on the offscreen platform, on the
// "typical" (8 x 200) and "large" (32 x 1024) generated scores, with the
// cursor in the middle of the score. Each run times 1000 keys, alternating a
// fret digit (an edit) and Right (a cursor move), and prints the median, the
// 99th percentile and the worst, for edits and moves apart, in wall time and
// in the thread's CPU time. A key is done when the window has painted what
// it asked to paint again (the pending paint events run); with
// --full-repaint the whole score view is painted after each key instead, as
// earlier versions of this benchmark did.
//
//   bench_keystroke [keys] [--full-repaint]
#include <QApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

struct Figures {
  double median = 0, p99 = 0, worst = 0;
};

Figures Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return {};
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

void Run(const char* name, fw::bench::ScoreSize size, int keys, bool toutRepeindre) {
  Silence dialogs;
  fw::TMainForm w(&dialogs);
  w.resize(1280, 900);
  w.show();
  if (auto* s = w.findChild<QSplitter*>("RzSizePanel_H")) s->setSizes({650, 150});
  fw::bench::GenerateScore(w.Partition(), size);
  w.Doc().Charge();
  QCoreApplication::processEvents();
  fw::ScoreView* view = w.VueScore();
  w.Doc().Editeur().PlacerMesure(size.Measures / 2);
  view->viewport()->repaint();

  std::vector<double> edits, moves, editsCpu, movesCpu;
  for (int i = 0; i < keys; ++i) {
    const bool digit = i % 2 == 0;
    const int key = digit ? Qt::Key_0 + (i / 2) % 10 : Qt::Key_Right;
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, digit ? QString(QChar('0' + (i / 2) % 10)) : QString());
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    if (toutRepeindre) {
      view->viewport()->repaint();
    } else {
      QCoreApplication::processEvents();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    (digit ? edits : moves).push_back(ms);
    (digit ? editsCpu : movesCpu).push_back(ThreadCpuMs() - c0);
  }
  auto print = [&](const char* what, const std::vector<double>& wall, const std::vector<double>& cpu) {
    const Figures a = Summary(wall), c = Summary(cpu);
    std::printf("%-8s %3d x %4d %-5s wall: median %6.2f  p99 %6.2f  worst %6.2f ms | cpu: median %6.2f  p99 %6.2f  worst %6.2f ms\n",
                name, size.Tracks, size.Measures, what, a.median, a.p99, a.worst, c.median, c.p99, c.worst);
  };
  print("edit", edits, editsCpu);
  print("move", moves, movesCpu);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "fretwright-bench-keystroke";
  qputenv("FRETWRIGHT_HOME", home.string().c_str());
  QApplication app(argc, argv);
  fw::DataRoot::CreateUserFolders();
  fw::Config().JouerPendantSaisie = false;
  fw::Config().AutoBackup = false;
  fw::CurrentLanguage().Load(fw::LanguageFile("English"));
  int keys = 1000;
  bool toutRepeindre = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--full-repaint") toutRepeindre = true;
    else keys = std::max(2, std::atoi(argv[i]));
  }
  Run("typical", fw::bench::kTypical, keys, toutRepeindre);
  Run("large", fw::bench::kLarge, keys, toutRepeindre);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return 0;
}
