/*
 * Checks that a main window, built under a test translator and preset default information, opens
 * with one untitled score carrying those defaults and an "Incomplete bar" status label, then
 * closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include "model/Texts.h"
#include "settings/Config.h"
#include "ui/MainWindow.h"

namespace fw {
namespace {

TEST(MainWindow, OpensWithANewScoreAndClosesCleanly) {
  int argc = 1;
  char name[] = "test_ui";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  // Keys other than these two come back unchanged, so untranslated text shows its key.
  DefinirTraducteur([](std::string_view key) {
    if (key == "Fichier-SansNom") return std::string("Untitled");
    if (key == "Gene-MesureIncomplete") return std::string("Incomplete bar");
    return std::string(key);
  });
  Config().InfosDefaut.Artiste = "Default artist";
  Config().InfosDefaut.Notice = {"a notice line"};
  {
    TMainForm w;
    w.show();
    // The new score takes the default information of the settings.
    EXPECT_EQ(w.Partition().Informations.Artiste, "Default artist");
    EXPECT_EQ(w.Partition().Informations.Notice, std::vector<std::string>{"a notice line"});
    EXPECT_EQ(w.windowTitle(), QString("Fretwright 4 - Untitled"));
    EXPECT_EQ(w.Partition().NbPistes(), 1);
    bool vu = false;
    // Every QLabel under the status bar is searched, since the label may sit anywhere among its
    // children.
    for (QLabel* l : w.statusBar()->findChildren<QLabel*>()) vu = vu || l->text() == "Incomplete bar";
    EXPECT_TRUE(vu);
    EXPECT_TRUE(w.close());
  }
  // Both are reset so later tests start from the defaults.
  DefinirTraducteur({});
  Config() = cConfig{};
}

}  // namespace
}  // namespace fw
