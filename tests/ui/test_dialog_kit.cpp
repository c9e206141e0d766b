// The dialog kit: every dialog's button row is the kit's, in the words of the
// language file (the French one here, so that an English caption left in the
// code shows), the rows answer as they say, and the one-number dialog judges
// what is typed.
#include <gtest/gtest.h>

#include <QColor>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "UiFixtures.h"
#include "model/Score.h"
#include "settings/Language.h"
#include "settings/MessageKeys.h"
#include "tools/Scales.h"
#include "ui/dialogs/AsciiDialogs.h"
#include "ui/dialogs/AudioExportSetup.h"
#include "ui/dialogs/BarDialogs.h"
#include "ui/common/DialogKit.h"
#include "ui/dialogs/DrumAssistant.h"
#include "ui/dialogs/EffectDialogs.h"
#include "ui/common/Help.h"
#include "ui/dialogs/MixChangeDialog.h"
#include "ui/widgets/NumberField.h"
#include "ui/dialogs/PrefDialog.h"
#include "ui/dialogs/PrintDialogs.h"
#include "ui/dialogs/ScalesDialog.h"
#include "ui/dialogs/ScoreBrowser.h"
#include "ui/dialogs/ScoreInfoDialog.h"
#include "ui/dialogs/SoundDialogs.h"
#include "ui/dialogs/ToolDialogs.h"
#include "ui/dialogs/TrackDialogs.h"
#include "ui/dialogs/TunerDialog.h"

namespace fw {
namespace {

// A caption as the language file loaded gives it.
std::string Texte(std::string_view section, int offset) {
  const std::optional<std::string> t = CurrentLanguage().Caption(section, offset);
  return t.value_or("<missing " + std::string(section) + " " + std::to_string(offset) + ">");
}

struct Legendaire {
  std::string_view section;
  int offset;
};
constexpr Legendaire kOk{"DLG_000", dlg000::kOk}, kAnnuler{"DLG_000", dlg000::kCancel},
    kOui{"DLG_000", dlg000::kYes}, kNon{"DLG_000", dlg000::kNo};

class DialogKitTest : public ::testing::Test {
 protected:
  void SetUp() override { test::FreshStart("Français"); }
  void TearDown() override { test::FreshStart(); }
};

// Each dialog the tests can make, with the buttons its row holds (object
// name -> the caption the language file gives it). Every dialog also has the
// one Help button, in French, unless it says otherwise.
TEST_F(DialogKitTest, EveryDialogsButtonsComeFromTheKitInTheLanguagesWords) {
  // The French file is the one loaded: its Cancel is not the English one.
  ASSERT_EQ(Texte("DLG_000", dlg000::kCancel), "Annuler");
  ASSERT_EQ(Texte("DLG_000", dlg000::kHelp), "&Aide");

  cPartition score;
  score.NewScore({});
  cEffet_Appogiature grace;
  TGamme majeure{"Major", 7, {1, 3, 5, 6, 8, 10, 12}};
  using Faire = std::function<QDialog*()>;
  using Boutons = std::map<std::string, Legendaire>;
  struct Cas {
    Faire faire;
    Boutons boutons;
    bool rangee = true;  // an OK / Cancel row (else a tool window's buttons laid out by hand)
    bool aide = true;
  };
  const Boutons okAnnuler{{"BT_OK", kOk}, {"BT_Cancel", kAnnuler}};
  const Boutons fermer{{"BT_Cancel", kAnnuler}};
  const Cas cas[] = {
      {[] { return new TFMIDISetup({"Built-in synthesizer"}, {"General MIDI"}, ReglagesMidi{}); }, okAnnuler},
      {[] { return new TFSpeedTrainer(ReglagesTrainer{}, 4); }, okAnnuler},
      {[] { return new TFInstruments({"Piano"}, false, false, 0); }, okAnnuler},
      {[] { return new TFWaveExportSetup(ReglagesExportAudio{}, "default.sf2"); }, okAnnuler},
      {[] { return new TFMesureCopier(TFMesureCopier::Mode::Couper, 1, 4); }, okAnnuler},
      {[] { return new TFMesureCopier(TFMesureCopier::Mode::Vider, 1, 4); }, okAnnuler},
      {[] { return new TFMesureColler(4, true); }, {{"BT_Oui", kOui}, {"BT_Non", kNon}}},
      {[] { return new TFMesureSignature(3, 4); }, okAnnuler},
      {[] { return new TFMesureKeySignature(0, 0, false); }, okAnnuler},
      {[] { return new TFMesureRenvoiFin; }, okAnnuler},
      {[] { return new TFMesureRepet(2); }, okAnnuler},
      {[] { return new TFMesureMarker(false, 1, true, 4, "Intro", 0xFF); }, okAnnuler},
      {[] { return new TFMesureAllerA(1, 4); }, okAnnuler},
      {[] { return new TFTempo(120); }, okAnnuler},
      {[] { return new TFEffetCourbe(GenreCourbe::Bend, nullptr, 1.0); }, okAnnuler},
      {[&] { return new TFEffetGraceNote(grace, 5, true, 24, false); }, okAnnuler},
      {[] { return new TFEffetTrill(5, 2, 24); }, okAnnuler},
      {[] { return new TFEffetBrush(2, false, false); }, okAnnuler},
      {[] { return new TFText("Solo"); }, okAnnuler},
      {[] { return new TFChgtParam({"0 - Piano"}, MidiChannel{}, 120, nullptr); }, okAnnuler},
      {[] { return new TFPref; }, okAnnuler},
      {[] { return new TFImprimer("Office Laser"); }, okAnnuler},
      {[&] { return new TFPartitionProprietes(score.Informations, score.Informations, 1, 1, false); }, okAnnuler},
      {[] { return new TFTransposition; }, okAnnuler},
      {[] { return new TFAssistantDoigte(4, 1, 4); }, okAnnuler},
      {[] { return new TFAssistantLetRing(4, 6, 1); }, okAnnuler},
      {[] { return new TFNewTuning; }, okAnnuler},
      {[] { return new TFPisteProprietes(ProprietesPiste{.Nom = "Guitar"}, false, false); }, okAnnuler},
      {[] { return new TFPisteProprietesBat("Drums", 0xFF); }, okAnnuler},
      {[] { return new TFPisteInserer; }, okAnnuler},
      {[] { return new TFBatterie; }, {{"BT_OK", kOk}}},
      {[] { return new TFAPropos; }, {{"BT_OK", kOk}}, true, false},
      {[] {
         QImage image(40, 30, QImage::Format_RGB32);
         image.fill(Qt::white);
         return new TFExportBMP(image, "score.png");
       },
       {{"BT_OK", {"DLG400_EXPBMP_000", 2}}, {"BT_Cancel", kAnnuler}}},
      {[] { return new TFBrowser; },
       {{"BT_OK", {"DLG400_BROWSER_000", 14}}, {"BT_Cancel", {"DLG400_BROWSER_000", 22}}}},
      // Tool windows: Close (or Cancel) beside their own buttons.
      {[&] { return new TFExportASCII(score, 1, 80); }, fermer, false},
      {[] { return new TFImportASCII; }, fermer, false},
      {[] { return new TFListMarkers([] { return std::vector<std::pair<int, std::string>>{}; }); },
       {{"BT_Close", {"DLG300_MARKERS_000", 15}}}, false},
      {[&] { return new TFApercuAvImp(score, view::OptionsImpression{}); }, {{"BT_Close", {"DLG_PRW_000", 9}}},
       false},
      {[&] { return new TFScales({majeure}, score); }, {{"BT_Close", {"DLG400_SCALES_000", 8}}}, false},
      {[&] { return new TFTuner(*score.Piste(1)); }, {{"BT_Close", {"DLG400_TUNER_000", 2}}}, false},
  };
  for (const Cas& c : cas) {
    const std::unique_ptr<QDialog> d(c.faire());
    SCOPED_TRACE(d->objectName().toStdString());
    const QList<QDialogButtonBox*> rangees = d->findChildren<QDialogButtonBox*>();
    if (c.rangee) {
      // One row, the kit's.
      ASSERT_EQ(rangees.size(), 1);
      EXPECT_EQ(rangees[0]->objectName().toStdString(), kRangee);
    } else {
      EXPECT_TRUE(rangees.empty());
    }
    for (const auto& [nom, legende] : c.boutons) {
      const QList<QPushButton*> b = d->findChildren<QPushButton*>(QString::fromStdString(nom));
      ASSERT_EQ(b.size(), 1) << nom;
      EXPECT_EQ(b[0]->text().toStdString(), Texte(legende.section, legende.offset)) << nom;
      if (c.rangee) {
        EXPECT_EQ(b[0]->parent(), rangees[0]) << nom;
      }
    }
    const QList<QPushButton*> aides = d->findChildren<QPushButton*>("BT_Aide");
    ASSERT_EQ(aides.size(), c.aide ? 1 : 0);
    if (c.aide) {
      EXPECT_EQ(aides[0]->text().toStdString(), "&Aide");
    }
    // No button of the row is left with a caption of Qt's own (English) words.
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      for (const char* anglais : {"OK", "Cancel", "&Cancel", "&Help", "Help", "Close", "&Close", "&Yes", "&No"}) {
        if (b->text() == anglais && anglais != Texte("DLG_000", dlg000::kOk)) {
          ADD_FAILURE() << b->objectName().toStdString() << " reads " << anglais;
        }
      }
    }
  }
}

// What the row's buttons do: OK accepts (or runs what replaces it), Cancel
// rejects, Yes / No the same under their own names.
TEST_F(DialogKitTest, TheRowsButtonsAnswerTheDialog) {
  struct Cas {
    const char* nom;
    std::function<QDialogButtonBox*(QDialog&, int& appels)> rangee;
    const char* bouton;
    int resultat;  // what the dialog ends with
    int appels;    // how many times the replacement of OK ran
  };
  const Cas cas[] = {
      {"Ok", [](QDialog& d, int&) { return RangeeBoutons(&d); }, "BT_OK", QDialog::Accepted, 0},
      {"Cancel", [](QDialog& d, int&) { return RangeeBoutons(&d); }, "BT_Cancel", QDialog::Rejected, 0},
      {"Yes", [](QDialog& d, int&) { return RangeeBoutons(&d, Rangee().OuiNon()); }, "BT_Oui", QDialog::Accepted, 0},
      {"No", [](QDialog& d, int&) { return RangeeBoutons(&d, Rangee().OuiNon()); }, "BT_Non", QDialog::Rejected, 0},
      {"OkReplaced",
       [](QDialog& d, int& n) { return RangeeBoutons(&d, Rangee().Ok("&Go", [&n] { ++n; })); },
       "BT_OK", -1, 1},
      {"CloseInPlaceOfCancel", [](QDialog& d, int&) { return RangeeBoutons(&d, Rangee().Non("&Fermer")); },
       "BT_Cancel", QDialog::Rejected, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QDialog d;
    d.setObjectName("TFTempo");
    int appels = 0;
    c.rangee(d, appels);
    d.setResult(-1);
    d.show();
    test::Click(d.findChild<QPushButton*>(c.bouton));
    EXPECT_EQ(d.result(), c.resultat);
    EXPECT_EQ(appels, c.appels);
    EXPECT_EQ(d.isVisible(), c.resultat == -1);
  }
}

// The one-number dialogs take what is typed within their limits; anything
// else is refused with the invalid-input message, the dialog left open and
// the field's text selected.
TEST_F(DialogKitTest, OneNumberDialogsJudgeWhatIsTyped) {
  struct Cas {
    const char* nom;
    std::function<DialogueNombre*()> faire;
    const char* tape;
    bool pris;
    int valeur;
  };
  const Cas cas[] = {
      {"TempoInRange", [] { return new TFTempo(120); }, "96", true, 96},
      {"TempoTooHigh", [] { return new TFTempo(120); }, "401", false, 0},
      {"TempoEmpty", [] { return new TFTempo(120); }, "", false, 0},
      {"TempoZero", [] { return new TFTempo(120); }, "0", false, 0},
      {"GoToLastBar", [] { return new TFMesureAllerA(1, 12); }, "12", true, 12},
      {"GoToPastTheEnd", [] { return new TFMesureAllerA(1, 12); }, "13", false, 0},
      {"RepeatsZeroTaken", [] { return new TFMesureRenvoiFin; }, "0", true, 0},
      {"RepeatsNinetyNine", [] { return new TFMesureRenvoiFin; }, "99", true, 99},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::unique_ptr<DialogueNombre> d(c.faire());
    std::vector<std::string> erreurs;
    d->Erreur = [&](const std::string& t) { erreurs.push_back(t); };
    d->setResult(-1);
    d->show();
    test::Type(d->Champ()->Edit(), c.tape);
    test::ClickOk(*d);
    if (c.pris) {
      EXPECT_EQ(d->result(), QDialog::Accepted);
      EXPECT_EQ(d->Valeur(), c.valeur);
      EXPECT_TRUE(erreurs.empty());
    } else {
      EXPECT_EQ(d->result(), -1);
      EXPECT_TRUE(d->isVisible());
      ASSERT_EQ(erreurs.size(), 1u);
      EXPECT_EQ(erreurs[0], Traduire("Dlg-SaisieIncorrecte"));
      EXPECT_EQ(d->Champ()->Edit()->selectedText(), d->Champ()->Edit()->text());
    }
  }
}

// The score keeps its colours as 0x00BBGGRR.
TEST(DialogKitColours, ScoreColoursAreBlueGreenRed) {
  struct Cas {
    int32_t score;
    QColor ecran;
  };
  const Cas cas[] = {{0x0000FF, QColor(255, 0, 0)}, {0x00FF00, QColor(0, 255, 0)}, {0xFF0000, QColor(0, 0, 255)},
                     {0x123456, QColor(0x56, 0x34, 0x12)}, {0, QColor(0, 0, 0)}};
  for (const Cas& c : cas) {
    EXPECT_EQ(VersQColor(c.score), c.ecran) << c.score;
    EXPECT_EQ(DepuisQColor(c.ecran), c.score) << c.score;
  }
}

}  // namespace
}  // namespace fw
