// File > Browser, worked with real keys and clicks: a folder of generated
// scores, an import and a damaged file is listed with what the files say,
// the filter narrows it as the user types, Enter opens the chosen score and
// the browser remembers its folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "DialogDriver.h"
#include "ScoreGenerator.h"
#include "UiFixtures.h"
#include "files/ScoreWriter.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/ScoreBrowser.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

void Ecrire(const fs::path& p, const std::string& octets) { std::ofstream(p, std::ios::binary) << octets; }

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    dossier = DataRoot::UserHome() / "scores";
    fs::create_directories(dossier / "band");
    cPartition s;
    bench::GenerateBand(s, 12);
    s.Informations.Titre = "Night Drive";
    s.Informations.Artiste = "The Frets";
    Ecrire(dossier / "band" / "night.fw4", files::EcrireScore(s, 406));
    s.Informations.Titre = "Morning Light";
    s.Informations.Artiste = "Other Band";
    Ecrire(dossier / "morning.fw3", files::EcrireScore(s, 300));
    Ecrire(dossier / "broken.fw4", files::EcrireScore(s, 406).substr(0, 200));
    Ecrire(dossier / "riff.tab", "e|--0--3--|\nB|--1--0--|\nG|--0--0--|\nD|--2--0--|\nA|--3--2--|\nE|-----3--|\n");
    WriteBrowserSettings({dossier.string(), true});
    w = std::make_unique<TMainForm>(&dialogs);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  void TearDown() override {
    w.reset();
    Config() = cConfig{};
  }
  static void AttendreListe(TFBrowser& b) {
    for (int i = 0; i < 500 && !b.ListageTermine(); ++i) QTest::qWait(10);
    ASSERT_TRUE(b.ListageTermine());
  }
  fs::path dossier;
  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> w;
};

TEST_F(BrowserTest, ListsFiltersAndOpensWithEnter) {
  test::DialogDriver driver;
  bool vu = false;
  driver.Then([&](QDialog& d) {
    auto& b = dynamic_cast<TFBrowser&>(d);
    vu = true;
    AttendreListe(b);
    auto* liste = b.findChild<QTreeView*>("Liste");
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(b.NbFiches(), 4);
    // Rows by file name: the damaged score says so, the tab is an import.
    std::map<QString, QStringList> lignes;
    for (int r = 0; r < liste->model()->rowCount(); ++r) {
      QStringList l;
      for (int c = 0; c < 6; ++c) l << liste->model()->index(r, c).data().toString();
      lignes[l[5]] = l;
    }
    EXPECT_EQ(lignes["band/night.fw4"], (QStringList{"Night Drive", "The Frets", "3", "12", "120", "band/night.fw4"}));
    EXPECT_EQ(lignes["morning.fw3"].mid(0, 2), (QStringList{"Morning Light", "Other Band"}));
    EXPECT_EQ(lignes.count("broken.fw4  (Damaged file)"), 1u);
    EXPECT_EQ(lignes.count("riff.tab  (ASCII import)"), 1u);
    // Typing in the filter narrows the list: by artist, then by file name.
    auto* filtre = b.findChild<QLineEdit*>("Filtre");
    ASSERT_NE(filtre, nullptr);
    test::Type(filtre, "frets");
    EXPECT_EQ(b.NbLignes(), 1);
    test::Type(filtre, "RIFF");
    EXPECT_EQ(b.NbLignes(), 1);
    test::Type(filtre, "night");
    ASSERT_EQ(b.NbLignes(), 1);
    EXPECT_TRUE(b.Selection().endsWith("night.fw4")) << b.Selection().toStdString();
    // The preview shows the first bars of the selected score.
    auto* apercu = b.findChild<QLabel*>("Apercu");
    ASSERT_NE(apercu, nullptr);
    EXPECT_FALSE(apercu->pixmap().isNull());
    QTest::keyClick(filtre, Qt::Key_Return);
  });
  QTest::keyClick(w->windowHandle(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(vu);
  EXPECT_EQ(w->Partition().Informations.Titre, "Night Drive");
  EXPECT_EQ(fs::path(w->Partition().NomFichier).filename(), "night.fw4");
  EXPECT_EQ(ReadBrowserSettings().Directory, dossier.string());
}

TEST_F(BrowserTest, ADamagedFileSaysWhyAndTheBrowserStays) {
  test::DialogDriver driver;
  bool resteOuvert = false;
  driver.Then([&](QDialog& d) {
    auto& b = dynamic_cast<TFBrowser&>(d);
    AttendreListe(b);
    test::Type(b.findChild<QLineEdit*>("Filtre"), "broken");
    ASSERT_EQ(b.NbLignes(), 1);
    test::Click(b.findChild<QPushButton*>("BT_OK"));
    resteOuvert = b.isVisible();
    // Without "Close after opening" the browser stays after a good score too.
    test::Click(b.findChild<QCheckBox*>("Sauter"));
    test::Type(b.findChild<QLineEdit*>("Filtre"), "morning");
    QTest::keyClick(b.findChild<QLineEdit*>("Filtre"), Qt::Key_Return);
    EXPECT_EQ(w->Partition().Informations.Titre, "Morning Light");
    EXPECT_TRUE(b.isVisible());
    b.reject();
  });
  QTest::keyClick(w->windowHandle(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(resteOuvert);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_NE(dialogs.messages.front().texte.find("broken.fw4"), std::string::npos) << dialogs.messages.front().texte;
  EXPECT_FALSE(ReadBrowserSettings().JumpAfter);
}

}  // namespace
}  // namespace fw
