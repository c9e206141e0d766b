// The editor's entry point, in start-up order: the application, the settings
// and the language (the language choice on a first start), the user's
// folders, then the main window; once it is on screen it opens the score
// named on the command line or offers to recover an unsaved one. The
// settings are written back at exit.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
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

  int result = 0;
  {
    fw::TMainForm window;
    window.showMaximized();
    // What the first activation does runs once the window is on screen, so
    // the window paints before a score loads or a question is asked.
    const QStringList arguments = QApplication::arguments().mid(1);
    QTimer::singleShot(0, &window, [&window, arguments] { window.PremiereActivation(arguments); });
    result = QApplication::exec();
    fw::SaveSettings(config);
  }
  return result;
}
