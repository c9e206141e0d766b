// The editor's entry point: settings and language first, then the user's
// folders, then the main window; the settings are written back at exit.
#include <QApplication>
#include <QMessageBox>

#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "ui/MainWindow.h"

namespace {

// Until the language-choice dialog exists, a first start takes English when
// it is installed (LoadSettings falls back to the first installed language
// otherwise).
std::string ChooseLanguage(const std::vector<std::string>& /*languages*/) { return "English"; }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Fretwright");

  fw::cConfig& config = fw::Config();
  if (fw::LoadSettings(config, ChooseLanguage) == fw::LoadStatus::NoLanguage) {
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
    window.show();
    result = QApplication::exec();
    // Written while the window still exists, as its own settings will be.
    fw::SaveSettings(config);
  }
  return result;
}
