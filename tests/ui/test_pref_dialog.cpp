// The preferences dialog: a changed preference is stored on OK, written to
// the settings file and read back at the next start; what applies at once
// does; Cancel stores nothing, except what "Look" already applied.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "UiFixtures.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/PrefDialog.h"
#include "ui/dialogs/PrintDialogs.h"
#include "ui/dialogs/ScalesDialog.h"
#include "ui/dialogs/ToolDialogs.h"
#include "view/Print.h"

namespace fw {
namespace {

template <class W>
W* Champ(QDialog& d, const char* nom) {
  W* w = d.findChild<W*>(nom);
  if (!w) throw std::runtime_error(std::string("no control ") + nom);
  return w;
}

struct CasPreference {
  const char* nom;
  std::function<void(QDialog&)> changer;
  std::function<bool(const cConfig&)> verifier;
};

TEST(PrefDialog, AChangedPreferenceIsSavedAndReadBackAtTheNextStart) {
  const CasPreference cas[] = {
      {"UndoLevels", [](QDialog& d) { Champ<QSpinBox>(d, "UndoLevels")->setValue(7); },
       [](const cConfig& c) { return c.UndoLevels == 7; }},
      {"GuitaristChordNames", [](QDialog& d) { Champ<QCheckBox>(d, "GuitaristChordNames")->setChecked(false); },
       [](const cConfig& c) { return !c.GuitaristChordNames; }},
      {"SoundFont", [](QDialog& d) { Champ<QLineEdit>(d, "SoundFont")->setText("/opt/sf/Piano.sf2"); },
       [](const cConfig& c) { return c.SoundFont == "/opt/sf/Piano.sf2"; }},
      {"AudioDriver",
       [](QDialog& d) {
         auto* c = Champ<QComboBox>(d, "AudioDriver");
         c->setCurrentIndex(c->findData("alsa"));
       },
       [](const cConfig& c) { return c.AudioDriver == "alsa"; }},
      {"MetronomeVolume", [](QDialog& d) { Champ<QSlider>(d, "MetronomeVolume")->setValue(9); },
       [](const cConfig& c) { return c.MetronomeVolume == 9; }},
      {"AutoBackupEvery", [](QDialog& d) { Champ<QComboBox>(d, "AutoBackupEvery")->setCurrentIndex(2); },
       [](const cConfig& c) { return c.AutoBackupEvery == 25; }},
      {"StartingMusic",
       [](QDialog& d) {
         Champ<QRadioButton>(d, "StartingMusic2")->click();
         Champ<QLineEdit>(d, "StartingFile")->setText("/tmp/hello.wav");
       },
       [](const cConfig& c) { return c.StartingMusic == 2 && c.StartingFile == "/tmp/hello.wav"; }},
      {"TypeScrolling", [](QDialog& d) { Champ<QRadioButton>(d, "TypeScrolling2")->click(); },
       [](const cConfig& c) { return c.TypeScrolling == 2; }},
      // An emptied "Space betw. tabs" stores its fallback, 102.
      {"EspPortees", [](QDialog& d) { Champ<QLineEdit>(d, "EspPortees")->clear(); },
       [](const cConfig& c) { return c.ParamEcran.EspPortees == 102; }},
      {"AffNum", [](QDialog& d) { Champ<QCheckBox>(d, "AffNum")->setChecked(false); },
       [](const cConfig& c) { return !c.ParamEcran.AffNum; }},
      {"TypeDiag", [](QDialog& d) { Champ<QRadioButton>(d, "TypeDiag1")->click(); },
       [](const cConfig& c) { return c.ParamEcran.TypeDiag == 1; }},
      {"MargeHautePart", [](QDialog& d) { Champ<QLineEdit>(d, "MargeHautePart")->setText("22"); },
       [](const cConfig& c) { return c.ParamImp.MargeHautePart == 22; }},
      {"BlackBlocks", [](QDialog& d) { Champ<QCheckBox>(d, "BlackBlocks")->setChecked(true); },
       [](const cConfig& c) { return c.ParamImp.BlackBlocks; }},
      {"ParamEcran_US2",
       [](QDialog& d) {
         Champ<QLineEdit>(d, "EspLignes")->setText("14");
         Champ<QPushButton>(d, "AffichageSave2")->click();
       },
       [](const cConfig& c) { return c.ParamEcran_US[1].EspLignes == 14 && c.ParamEcran.EspLignes == 14; }},
  };
  for (const CasPreference& c : cas) {
    SCOPED_TRACE(c.nom);
    test::FreshStart();
    test::FakeDialogs dialogs;
    {
      TMainForm fenetre(&dialogs);
      fenetre.CommandesDialogues()->Montrer = [&](QDialog& d) {
        c.changer(d);
        d.accept();
        return d.result();
      };
      ASSERT_FALSE(c.verifier(Config()));
      fenetre.Action("Options_Preferences")->trigger();
      EXPECT_TRUE(c.verifier(Config()));
    }
    ASSERT_TRUE(SaveSettings(Config()));
    Config() = cConfig{};
    ASSERT_EQ(LoadSettings(Config(), [](const std::vector<std::string>&) { return std::string("English"); }),
              LoadStatus::Ok);
    EXPECT_TRUE(c.verifier(Config()));
  }
}

// "Force x Bars per Staff" lasts for this run only; "Preview" stores the
// print page first, so the preview shows what the page says.
TEST(PrefDialog, ForcedBarsLastThisRunAndPreviewStoresThePrintPage) {
  test::FreshStart();
  test::FakeDialogs dialogs;
  bool apercu = false;
  int margeVue = 0;
  {
    TMainForm fenetre(&dialogs);
    fenetre.CommandesDialogues()->Montrer = [&](QDialog& d) {
      auto& pref = dynamic_cast<TFPref&>(d);
      pref.Apercu = [&] {
        apercu = true;
        margeVue = Config().ParamImp.MargeHautePart;
      };
      Champ<QComboBox>(d, "ForceNbBars_Prt")->setCurrentIndex(4);
      Champ<QComboBox>(d, "Densite_Prt")->setCurrentIndex(2);  // compact
      Champ<QLineEdit>(d, "MargeHautePart")->setText("22");
      Champ<QPushButton>(d, "BT_Apercu")->click();
      d.accept();
      return d.result();
    };
    fenetre.Action("Options_Preferences")->trigger();
  }
  EXPECT_TRUE(apercu);
  EXPECT_EQ(margeVue, 22);
  EXPECT_EQ(Config().ForceNbBars_Prt, 4);
  EXPECT_EQ(Config().ParamImp.Densite_Prt, 2);
  ASSERT_TRUE(SaveSettings(Config()));
  Config() = cConfig{};
  Config().ForceNbBars_Prt = 9;
  ASSERT_EQ(LoadSettings(Config(), [](const std::vector<std::string>&) { return std::string("English"); }),
            LoadStatus::Ok);
  EXPECT_EQ(Config().ParamImp.MargeHautePart, 22);
  EXPECT_EQ(Config().ParamImp.Densite_Prt, 2);  // the density is a stored print setting
  EXPECT_EQ(cConfig{}.ForceNbBars_Prt, 0);
}

TEST(PrefDialog, UndoLevelsAndBackupApplyToTheOpenScoreAtOnce) {
  test::FreshStart();
  test::FakeDialogs dialogs;
  TMainForm fenetre(&dialogs);
  fenetre.CommandesDialogues()->Montrer = [&](QDialog& d) {
    Champ<QSpinBox>(d, "UndoLevels")->setValue(6);
    Champ<QCheckBox>(d, "AutoBackup")->setChecked(false);
    d.accept();
    return d.result();
  };
  fenetre.Action("Options_Preferences")->trigger();
  EXPECT_EQ(fenetre.Doc().Historique().Niveaux(), 6);
  EXPECT_FALSE(fenetre.Doc().Editeur().Options().AutoBackup);
}

TEST(PrefDialog, InputRulesLookAndCancel) {
  test::FreshStart();
  {
    TFPref d;
    // Only digits reach a margin edit.
    auto* marge = Champ<QLineEdit>(d, "MargeGaucheLignes");
    marge->clear();
    QTest::keyClicks(marge, "a4x2");
    EXPECT_EQ(marge->text(), "42");
    // The WAVE file is editable only with ".WAV".
    auto* fichier = Champ<QLineEdit>(d, "StartingFile");
    EXPECT_FALSE(fichier->isEnabled());
    Champ<QRadioButton>(d, "StartingMusic2")->click();
    EXPECT_TRUE(fichier->isEnabled());
    Champ<QRadioButton>(d, "StartingMusic3")->click();
    EXPECT_FALSE(fichier->isEnabled());
    // The backup interval follows its box.
    Champ<QCheckBox>(d, "AutoBackup")->setChecked(false);
    EXPECT_FALSE(Champ<QComboBox>(d, "AutoBackupEvery")->isEnabled());
    d.reject();
  }
  EXPECT_EQ(Config().ParamEcran.MargeGaucheLignes, cParamEcran{}.MargeGaucheLignes);  // Cancel stores nothing
  EXPECT_EQ(Config().StartingMusic, 1);

  // "Look" applies the display at once; Cancel afterwards keeps it.
  int appliques = 0;
  {
    TFPref d;
    d.AffichageApplique = [&] { ++appliques; };
    Champ<QLineEdit>(d, "EspLignes")->setText("17");
    Champ<QPushButton>(d, "BT_Look")->click();
    EXPECT_EQ(appliques, 1);
    EXPECT_TRUE(d.isVisible() || d.result() != QDialog::Accepted);
    d.reject();
  }
  EXPECT_EQ(Config().ParamEcran.EspLignes, 17);

  // A user profile fills the page; Default puts the defaults back.
  Config().ParamEcran_US[2].EspPortees = 140;
  {
    TFPref d;
    Champ<QPushButton>(d, "AffichageUser3")->click();
    EXPECT_EQ(Champ<QLineEdit>(d, "EspPortees")->text(), "140");
    Champ<QPushButton>(d, "BT_DefautAffichage")->click();
    EXPECT_EQ(Champ<QLineEdit>(d, "EspPortees")->text(), "100");
    EXPECT_EQ(Champ<QLineEdit>(d, "EspLignes")->text(), "10");
    d.accept();
    EXPECT_TRUE(d.AffichageModifie());
    EXPECT_FALSE(d.GeneralModifie());
  }
  EXPECT_EQ(Config().ParamEcran.EspLignes, 10);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// The windows that were too tall for a small screen fit the room the desktop
// leaves (offscreen, a screen of 800 x 600): their buttons can be reached,
// their title bar is on screen; pages too tall scroll.
TEST(WindowsOnASmallScreen, EveryWindowFitsWithItsButtonsInReach) {
  test::FreshStart();
  cPartition score;
  score.NewScore({});
  for (int m = 2; m <= 40; ++m) score.InsererMesureApres(m - 1);
  TGamme majeure{"Major", 7, {1, 3, 5, 6, 8, 10, 12}};
  struct Cas {
    const char* nom;
    std::function<std::unique_ptr<QDialog>()> faire;
    const char* bouton;  // object name or the button box's OK
  };
  const Cas cas[] = {
      {"Preferences", [] { return std::make_unique<TFPref>(); }, nullptr},
      {"Scales and their finder",
       [&] {
         auto d = std::make_unique<TFScales>(std::vector<TGamme>{majeure}, score);
         d->show();
         d->findChild<QPushButton*>("BT_ScaleFinder")->click();
         return std::unique_ptr<QDialog>(std::move(d));
       },
       "BT_Close"},
      {"Print preview", [&] { return std::make_unique<TFApercuAvImp>(score, view::OptionsImpression{}); }, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::unique_ptr<QDialog> d = c.faire();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    QApplication::processEvents();
    // Whatever it shows, the window can be as small as a 1280 x 720 screen
    // less a title bar and a frame.
    const QSize minimum = d->minimumSizeHint().expandedTo(d->minimumSize());
    EXPECT_LE(minimum.width(), 1280 - 8);
    EXPECT_LE(minimum.height(), 720 - 40);
    // On this screen it is held within the room left, as far as it can be.
    const QRect libre = d->screen()->availableGeometry();
    EXPECT_LE(d->height(), std::max(libre.height(), minimum.height()));
    EXPECT_LE(d->width(), std::max(libre.width(), minimum.width()));
    EXPECT_GE(d->geometry().top(), libre.top());
    QWidget* b = nullptr;
    if (c.bouton) {
      b = d->findChild<QPushButton*>(c.bouton);
    } else if (auto* ok = d->findChild<QPushButton*>("BT_OK")) {
      b = ok;
    } else if (auto* boutons = d->findChild<QDialogButtonBox*>()) {
      b = boutons->button(QDialogButtonBox::Ok);
    } else {
      b = d->findChild<QToolButton*>();
    }
    ASSERT_NE(b, nullptr);
    const QRect place(b->mapTo(d.get(), QPoint(0, 0)), b->size());
    EXPECT_TRUE(d->rect().contains(place)) << place.y() << " in " << d->height();
    EXPECT_TRUE(b->isVisible());
  }
}

// The string placement dialog is as wide as its title.
TEST(WindowsOnASmallScreen, TheStringPlacementTitleIsReadWhole) {
  test::FreshStart();
  TFAssistantDoigte d(10, 1, 10);
  d.show();
  QFont police = QApplication::font();
  police.setBold(true);
  EXPECT_GT(d.width(), QFontMetrics(police).horizontalAdvance(d.windowTitle()));
}

}  // namespace
}  // namespace fw
