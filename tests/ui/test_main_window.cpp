#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include "model/Texts.h"
#include "ui/MainWindow.h"

namespace fw {
namespace {

TEST(MainWindow, OpensWithANewScoreAndClosesCleanly) {
  int argc = 1;
  char name[] = "test_ui";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  DefinirTraducteur([](std::string_view key) {
    if (key == "Fichier-SansNom") return std::string("Untitled");
    if (key == "Gene-MesureIncomplete") return std::string("Incomplete bar");
    return std::string(key);
  });
  {
    TMainForm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QString("Fretwright 4 - Untitled"));
    EXPECT_EQ(w.Partition().NbPistes(), 1);
    bool vu = false;
    for (QLabel* l : w.statusBar()->findChildren<QLabel*>()) vu = vu || l->text() == "Incomplete bar";
    EXPECT_TRUE(vu);
    EXPECT_TRUE(w.close());
  }
  DefinirTraducteur({});
}

}  // namespace
}  // namespace fw
