// The editor's entry point, in start-up order: the application, the settings
// and the language (the language choice on a first start), the user's
// folders, then the main window; once it is on screen it opens the score
// named on the command line or offers to recover an unsaved one. The
// settings are written back at exit.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "app/Usage.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "ui/common/DesktopOpener.h"
#include "ui/common/Dialogs.h"
#include "ui/window/MainWindow.h"

namespace {

// For the start-up benchmark (bench/startup.sh): once the window has started
// and painted, writes the wall-clock time in nanoseconds to `file` and closes.
class StartupProbe : public QObject {
 public:
  StartupProbe(fw::TMainForm& window, QString file) : window_(window), file_(std::move(file)) {
    window.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && window_.Demarree() && !done_) {
      done_ = true;
      // Posted, so it runs once this paint has been drawn and shown.
      QTimer::singleShot(0, &window_, [this] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        std::ofstream(file_.toStdString()) << (static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec) << "\n";
        window_.close();
      });
    }
    return false;
  }

 private:
  fw::TMainForm& window_;
  QString file_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so they need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(fw::app::kEditorUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("fretwright %s\n", FW_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Fretwright");
  QApplication::setApplicationVersion("4.06");
  QGuiApplication::setDesktopFileName("fretwright");
  QApplication::setWindowIcon(QIcon(":/icons/fretwright.svg"));

  fw::cConfig& config = fw::Config();
  if (fw::LoadSettings(config, fw::ChooseLanguageDialog) == fw::LoadStatus::NoLanguage) {
    QMessageBox::critical(nullptr, "Fretwright",
                          "No language patch installed (files fwl/*.fwl).\n\n"
                          "Please install at least one patch to start correctly the software.");
    return 1;
  }
  const std::filesystem::path failed = fw::DataRoot::CreateUserFolders();
  if (!failed.empty()) {
    QMessageBox::critical(nullptr, QString::fromStdString(fw::Traduire("Dlg-Erreur")),
                          QString::fromStdString(fw::ReplaceMarker(fw::Traduire("Gene-CreateDir"), "%s",
                                                                   failed.string())));
    return 1;
  }

  // The manual opens in the desktop's browser; a failure to show it is said on screen.
  fw::OuvreurFichiers ouvreur;
  ouvreur.Installer();

  int result = 0;
  {
    fw::TMainForm window;
    window.showMaximized();
    // What the first activation does runs once the window is on screen, so
    // the window paints before a score loads or a question is asked.
    const QStringList arguments = QApplication::arguments().mid(1);
    QTimer::singleShot(0, &window, [&window, arguments] { window.PremiereActivation(arguments); });
    std::unique_ptr<StartupProbe> probe;
    if (qEnvironmentVariableIsSet("FRETWRIGHT_STARTUP_PROBE"))
      probe = std::make_unique<StartupProbe>(window, qEnvironmentVariable("FRETWRIGHT_STARTUP_PROBE"));
    result = QApplication::exec();
    fw::SaveSettings(config);
  }
  return result;
}
