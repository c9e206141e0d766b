// The bar commands of the main window with their dialogs and the
// mix table change dialog, worked with real key and mouse events:
// the values accepted reach the score, and Undo brings the score back.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include "DialogDriver.h"
#include "UiFixtures.h"
#include "files/ScoreDump.h"
#include "model/Fixtures.h"
#include "ui/dialogs/BarDialogs.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/MixChangeDialog.h"
#include "ui/widgets/MixerTable.h"
#include "ui/widgets/NumberField.h"

namespace fw {
namespace {

using test::Click;
using test::ClickOk;
using test::DialogDriver;
using test::Type;

// Finds a line edit by object name anywhere among the dialog's descendants. findChild gives null
// when no child matches, so the callers count on the dialog having that edit.
QLineEdit* Edit(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name); }

// Each test starts from first-start settings, the English texts and an empty user folder, with a
// new main window. Every message box or file dialog that window opens is answered and recorded by
// `dialogs`.
class BarCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    // The window keeps the address of `dialogs`. That member is declared before `fenetre`, so it
    // is built first and is still alive while the window is destroyed.
    fenetre = std::make_unique<TMainForm>(&dialogs);
  }
  // The window is released here, before the fixture's members go, so anything it does while
  // closing still finds `dialogs`.
  void TearDown() override { fenetre.reset(); }

  // A score of `mesures` bars whose track 1 has a note in every bar.
  cPartition& Score(int mesures, int curseur = 1) {
    // The score is rebuilt inside the window's own partition, so each call throws away what an
    // earlier case left in the same window.
    cPartition& p = fenetre->Partition();
    test::NouvellePartition(p, mesures);
    for (int m = 1; m <= mesures; ++m) {
      test::Remplir(p, m, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
      // The first note of the first chord in bar m gets Case m. Pasted bars can then be told apart
      // by that number: a bar holding 2 came from bar 2.
      test::PoserNote(p, m, 1, 1, 1, NOTE_NORMALE, m);
    }
    // The document is reloaded from the rebuilt partition. The cursor is set only afterwards, so
    // the chosen bar is the one in force when a command runs.
    fenetre->Doc().Charge();
    p.NumMesureEC = curseur;
    return p;
  }
  // trigger runs the command synchronously. Its modal dialogs spin their own event loop, in which
  // a DialogDriver's timer keeps polling; Run returns only once they are closed.
  void Run(const char* action) { fenetre->Action(action)->trigger(); }
  // The JSON text of the whole score. Comparing two dumps with PremiereDifference gives an empty
  // string when they match.
  std::string Dump() { return files::DumpJson(fenetre->Partition()); }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
};

// One row per dialog: the score, the command, what the user does in the
// dialog(s), what the score holds after; Undo must restore the score.
struct DialogCase {
  // Used in SCOPED_TRACE, so a failure names its case.
  const char* name;
  int mesures;
  int curseur;
  // Optional. It edits the fresh score, after which the loop reloads the document and puts the
  // cursor back.
  std::function<void(cPartition&)> prepare;
  const char* action;
  // Handed to the driver in order, one for each modal dialog the command opens. A dialog with no
  // step left is cancelled.
  std::vector<DialogDriver::Step> steps;
  std::function<void(const cPartition&, const test::FakeDialogs&)> check;
  // Every case below keeps the default, so each one is also checked through Undo.
  bool undo = true;
};

std::vector<DialogCase> Cases() {
  std::vector<DialogCase> c;
  // With ApplyAll ticked, 7/8 goes on the cursor bar 5 and every bar after it, while bars 1 to 4
  // keep 4/4.
  c.push_back({"TimeSignatureUntilTheEnd", 8, 5, nullptr, "Mesure_Signature",
               {[](QDialog& d) {
                 Type(d.findChild<QComboBox*>("SignNum")->lineEdit(), "7");
                 Type(d.findChild<QComboBox*>("SignDen")->lineEdit(), "8");
                 Click(d.findChild<QCheckBox*>("ApplyAll"));
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 for (int m = 1; m <= 8; ++m) {
                   EXPECT_EQ(p.Mesure(m)->SignNum, m >= 5 ? 7 : 4) << m;
                   EXPECT_EQ(p.Mesure(m)->SignDen, m >= 5 ? 8 : 4) << m;
                 }
                 // A bar of seven eighths lasts 7 * 240, so one eighth is 240 units in this score.
                 EXPECT_EQ(p.MesurePiste(5, 1)->Mesure->DureeMesure, 7 * 240);
               }});
  // The first OK with denominator 5 is refused: one "Invalid input." box is shown and the dialog
  // stays open. The second try, 3/4 without ApplyAll, changes only the cursor bar, so bar 2 keeps
  // 4.
  c.push_back({"TimeSignatureRefusesADenominatorOutsideTheList", 2, 1, nullptr, "Mesure_Signature",
               {[](QDialog& d) {
                 Type(d.findChild<QComboBox*>("SignDen")->lineEdit(), "5");
                 ClickOk(d);
                 EXPECT_TRUE(d.isVisible());
                 Type(d.findChild<QComboBox*>("SignNum")->lineEdit(), "3");
                 Type(d.findChild<QComboBox*>("SignDen")->lineEdit(), "4");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs& f) {
                 ASSERT_EQ(f.messages.size(), 1u);
                 EXPECT_EQ(f.messages[0].texte, "Invalid input.");
                 EXPECT_EQ(p.Mesure(1)->SignNum, 3);
                 EXPECT_EQ(p.Mesure(2)->SignNum, 4);
               }});
  // The arrows walk the lists from the value shown: 4/4, Down, Down on the
  // denominator: 5/8 (Up from 4 would give 2).
  c.push_back({"TimeSignatureArrowsStepFromTheValueShown", 2, 1, nullptr, "Mesure_Signature",
               {[](QDialog& d) {
                 auto* num = d.findChild<QComboBox*>("SignNum");
                 auto* den = d.findChild<QComboBox*>("SignDen");
                 num->setFocus();
                 QTest::keyClick(num, Qt::Key_Down);
                 EXPECT_EQ(num->currentText(), "5");
                 QTest::keyClick(num, Qt::Key_Up);
                 QTest::keyClick(num, Qt::Key_Up);
                 EXPECT_EQ(num->currentText(), "3");
                 // Numerator trace: from 4, Down gives 5, Up twice gives 3, and Down twice brings
                 // it back to 5.
                 QTest::keyClick(num, Qt::Key_Down);
                 QTest::keyClick(num, Qt::Key_Down);
                 den->setFocus();
                 QTest::keyClick(den, Qt::Key_Up);
                 EXPECT_EQ(den->currentText(), "2");
                 QTest::keyClick(den, Qt::Key_Down);
                 QTest::keyClick(den, Qt::Key_Down);
                 // Denominator trace: Up from 4 gives 2, then Down twice gives 4 and then 8. The
                 // score so far reads 5/8.
                 EXPECT_EQ(den->currentText(), "8");
                 // A typed value is where the arrows start from.
                 Type(num->lineEdit(), "7");
                 QTest::keyClick(num, Qt::Key_Down);
                 EXPECT_EQ(num->currentText(), "8");
                 QTest::keyClick(num, Qt::Key_Up);
                 // A typed 7 with Down gives 8, and Up returns to 7, so OK stores 7/8.
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 EXPECT_EQ(p.Mesure(1)->SignNum, 7);
                 EXPECT_EQ(p.Mesure(1)->SignDen, 8);
               }});
  // Two Downs from C reach D with two sharps. Choosing minor keeps the sharps and renames the key
  // to Bm. The check shows the key goes on the cursor bar 2 and every later bar, with no box to
  // tick, while bar 1 keeps 0.
  c.push_back({"KeySignatureMinor", 4, 2, nullptr, "Mesure_KeySignature",
               {[](QDialog& d) {
                 auto* liste = d.findChild<QComboBox*>("Ed_Tonalite");
                 liste->setFocus();
                 QTest::keyClick(liste, Qt::Key_Down);
                 QTest::keyClick(liste, Qt::Key_Down);
                 EXPECT_EQ(liste->currentText(), "D (##)");
                 Click(d.findChild<QRadioButton*>("Mineur"));
                 EXPECT_EQ(liste->currentText(), "Bm (##)");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 EXPECT_EQ(p.Mesure(1)->Tonalite, 0);
                 for (int m = 2; m <= 4; ++m) {
                   EXPECT_EQ(p.Mesure(m)->Tonalite, 2);
                   EXPECT_EQ(p.Mesure(m)->TonaliteMode, 1);
                 }
               }});
  // With no alternate ending before it, closing a repeat opens the count dialog, and the typed
  // count lands in NbRenv of the cursor bar.
  c.push_back({"RepeatClose", 4, 3, nullptr, "Mesure_RenvFin",
               {[](QDialog& d) {
                 EXPECT_EQ(d.objectName(), "TFMesureRenvoiFin");
                 Type(Edit(d, "Ed_NbRenv"), "3");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) { EXPECT_EQ(p.Mesure(3)->NbRenv, 3); }});
  // With a repeat opened at bar 5 and ending 1 at bar 8, the dialog for bar 9 proposes ending 2
  // with a repeat count of 2. Accepting it unchanged writes 2.
  c.push_back({"AlternateEndingProposesTheNextNumber", 10, 9,
               [](cPartition& p) {
                 p.Mesure(5)->RepetDebut = true;
                 p.Mesure(8)->FinAlternative = 1;
               },
               "Mesure_Repet",
               {[](QDialog& d) {
                 EXPECT_EQ(Edit(d, "Ed_De")->text(), "2");
                 EXPECT_EQ(Edit(d, "Ed_NbRepet")->text(), "2");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) { EXPECT_EQ(p.Mesure(9)->FinAlternative, 2); }});
  // Opened from the command, the bar field is disabled and the cursor bar is used. Opened from the
  // marker list, it can be edited. The 120 typed characters are cut to 100 when stored, and the
  // colour defaults to 255.
  c.push_back({"MarkerNameIsCutTo100Characters", 3, 2, nullptr, "Marker_Ajouter",
               {[](QDialog& d) {
                 EXPECT_EQ(d.windowTitle(), "Insert a Marker");
                 EXPECT_EQ(Edit(d, "Ed_Nom")->text(), "Marker 1");
                 EXPECT_FALSE(Edit(d, "MesDeb")->isEnabled());
                 Type(Edit(d, "Ed_Nom"), QString(120, 'x'));
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 ASSERT_TRUE(p.Mesure(2)->Marker);
                 EXPECT_EQ(p.Mesure(2)->Marker->Nom, std::string(100, 'x'));
                 EXPECT_EQ(p.Mesure(2)->Marker->Couleur, 255);
               }});
  // The dialog shows the current tempo, 120. Each of 0 and 401 is refused with its own box, which
  // makes two messages in all, and the text is left selected so the next typing replaces it.
  c.push_back({"TempoRefuses0And401", 1, 1, nullptr, "Tempo_Tempo",
               {[](QDialog& d) {
                 EXPECT_EQ(Edit(d, "Ed_NbRenv")->text(), "120");
                 for (const char* faux : {"0", "401"}) {
                   Type(Edit(d, "Ed_NbRenv"), faux);
                   ClickOk(d);
                   EXPECT_TRUE(d.isVisible()) << faux;
                   EXPECT_TRUE(Edit(d, "Ed_NbRenv")->hasSelectedText());
                 }
                 Type(Edit(d, "Ed_NbRenv"), "200");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs& f) {
                 EXPECT_EQ(p.Tempo, 200);
                 EXPECT_EQ(f.messages.size(), 2u);
               }});
  // The current-track option starts checked, and the start field follows the cursor bar 2. With
  // the end set to 3, only bars 2 and 3 of track 1 are emptied; bar 4 and the bar headers stay.
  c.push_back({"ClearTheCurrentTrack", 4, 2,
               [](cPartition& p) { p.Mesure(3)->RepetDebut = true; },
               "Bar_Clear",
               {[](QDialog& d) {
                 EXPECT_EQ(d.windowTitle(), "Clear");
                 EXPECT_TRUE(d.findChild<QRadioButton*>("PisteEnCours")->isChecked());
                 Type(Edit(d, "MesFin"), "3");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 EXPECT_EQ(p.MesurePiste(2, 1)->PremierAccord()->Statut, ACCORD_VIDE);
                 EXPECT_EQ(p.MesurePiste(3, 1)->PremierAccord()->Statut, ACCORD_VIDE);
                 EXPECT_EQ(p.MesurePiste(4, 1)->PremierAccord()->Statut, ACCORD_NORMAL);
                 EXPECT_TRUE(p.Mesure(3)->RepetDebut);  // headers stay with the current-track option
               }});
  // With the cursor at bar 3, an end of 2 is refused and focus goes back to the start field. An
  // end of 9, past the last of the four bars, is refused too. That makes two boxes before 3 clears
  // only bar 3.
  c.push_back({"ClearRefusesAnEndBeforeTheStart", 4, 3, nullptr, "Bar_Clear",
               {[](QDialog& d) {
                 Type(Edit(d, "MesFin"), "2");
                 ClickOk(d);
                 EXPECT_TRUE(d.isVisible());
                 EXPECT_EQ(d.focusWidget(), Edit(d, "MesDeb"));
                 Type(Edit(d, "MesFin"), "9");
                 ClickOk(d);
                 EXPECT_TRUE(d.isVisible());
                 Type(Edit(d, "MesFin"), "3");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs& f) {
                 EXPECT_EQ(f.messages.size(), 2u);
                 EXPECT_EQ(p.MesurePiste(3, 1)->PremierAccord()->Statut, ACCORD_VIDE);
                 EXPECT_EQ(p.MesurePiste(2, 1)->PremierAccord()->Statut, ACCORD_NORMAL);
               }});
  // The cut dialog offers no track choice. Cutting all three bars leaves a score of one empty bar,
  // not zero bars.
  c.push_back({"CutEveryBarLeavesOneEmptyBar", 3, 1, nullptr, "Edition_Couper",
               {[](QDialog& d) {
                 EXPECT_EQ(d.objectName(), "TFMesureCouper");
                 EXPECT_EQ(d.findChild<QRadioButton*>("PisteEnCours"), nullptr);
                 Type(Edit(d, "MesFin"), "3");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 EXPECT_EQ(p.NbMesures(), 1);
                 EXPECT_EQ(p.MesurePiste(1, 1)->PremierAccord()->Statut, ACCORD_VIDE);
               }});
  // The volume row's gauge stays hidden until Case(1) is ticked. Jauge(0) and Transition(1) then
  // belong to that row.
  c.push_back({"MixTableChangeOnTheVolume", 1, 1, nullptr, "Edition_Inserer_MixTableChange",
               {[](QDialog& d) {
                 auto& m = static_cast<TFChgtParam&>(d);
                 EXPECT_FALSE(m.Jauge(0)->isVisible());
                 Click(m.Case(1));
                 ASSERT_TRUE(m.Jauge(0)->isVisible());
                 EXPECT_EQ(m.Tempo()->Edit()->text(), "120");
                 // The click lands 9 pixels past position 36 and reads 36. The stored volume is
                 // the position divided by 3: 36 / 3 = 12. The existing-change test below shows
                 // the same three-to-one scale.
                 QTest::mouseClick(m.Jauge(0), Qt::LeftButton, {}, QPoint(36 + 9, 9));
                 EXPECT_EQ(m.Jauge(0)->Position(), 36);
                 m.Transition(1)->setFocus();
                 for (int i = 0; i < 4; ++i) QTest::keyClick(m.Transition(1), Qt::Key_Down);
                 EXPECT_EQ(m.Transition(1)->currentText(), "4 beats");
                 ClickOk(d);
               }},
               [](const cPartition& p, const test::FakeDialogs&) {
                 const cAccord* a = p.MesurePiste(1, 1)->Accord(1);
                 ASSERT_TRUE(a->MixEvent);
                 EXPECT_EQ(a->MixEvent->MixValues[cTableMixEvent::VOLUME], 12);
                 EXPECT_EQ(a->MixEvent->MixDuree[0], 4);
                 // Each row left unticked, and instrument and tempo too, is stored as -1.
                 EXPECT_EQ(a->MixEvent->MixInstrument, -1);
                 EXPECT_EQ(a->MixEvent->MixTempo, -1);
                 for (int k = 1; k < 6; ++k) EXPECT_EQ(a->MixEvent->MixValues[static_cast<size_t>(k)], -1);
               }});
  return c;
}

// All cases share the one window. Each gets a new score, cleared message records and its own
// driver, whose timer stops when the iteration ends. Done() proves every step met a dialog. One
// Undo must then give back a dump equal to the one taken before the command.
TEST_F(BarCommandsTest, EachDialogReachesTheScoreAndUndoRestoresIt) {
  for (DialogCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    cPartition& p = Score(c.mesures, c.curseur);
    // The prepared flags only count once the document is reloaded from the partition. The reload
    // comes before the cursor is reset, so the cursor stays at the case's bar.
    if (c.prepare) {
      c.prepare(p);
      fenetre->Doc().Charge();
      p.NumMesureEC = c.curseur;
    }
    const std::string avant = Dump();
    DialogDriver driver;
    for (auto& s : c.steps) driver.Then(s);
    Run(c.action);
    EXPECT_TRUE(driver.Done());
    c.check(p, dialogs);
    if (!c.undo) continue;
    ASSERT_TRUE(fenetre->Action("Edition_Annuler")->isEnabled());
    Run("Edition_Annuler");
    EXPECT_EQ(files::PremiereDifference(avant, Dump()), "");
  }
}

// For each command, the first dialog is cancelled. Exactly one dialog must appear, so cancelling
// opens nothing else, and the score's dump must not change.
TEST_F(BarCommandsTest, CancelChangesNothing) {
  for (const char* action : {"Edition_Couper", "Bar_Clear", "Mesure_Signature", "Mesure_KeySignature",
                             "Mesure_RenvFin", "Mesure_Repet", "Marker_Ajouter", "Tempo_Tempo",
                             "Edition_Inserer_MixTableChange"}) {
    SCOPED_TRACE(action);
    Score(3, 2);
    const std::string avant = Dump();
    DialogDriver driver;
    driver.Then([](QDialog& d) { Click(d.findChild<QPushButton*>("BT_Cancel")); });
    Run(action);
    EXPECT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(files::PremiereDifference(avant, Dump()), "");
  }
}

// Bar 6 is past the last of five bars, so it is refused with one box and the dialog stays open.
// Bar 4 is accepted and moves the cursor.
TEST_F(BarCommandsTest, GoToBar) {
  cPartition& p = Score(5, 1);
  DialogDriver driver;
  driver.Then([](QDialog& d) {
    EXPECT_EQ(Edit(d, "NumBar")->text(), "1");
    Type(Edit(d, "NumBar"), "6");
    ClickOk(d);
    EXPECT_TRUE(d.isVisible());
    Type(Edit(d, "NumBar"), "4");
    ClickOk(d);
  });
  Run("Bar_GoTo");
  EXPECT_EQ(p.NumMesureEC, 4);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Right after an alternate ending, closing the repeat is a toggle with no dialog: the first run
// sets a count of 1 and checks the action, and the second run clears it. The driver has no steps,
// so any dialog would still be recorded in Seen() and then cancelled.
TEST_F(BarCommandsTest, RepeatCloseAfterAnEndingNeedsNoDialog) {
  cPartition& p = Score(10, 9);
  p.Mesure(5)->RepetDebut = true;
  p.Mesure(8)->FinAlternative = 1;
  DialogDriver driver;
  Run("Mesure_RenvFin");
  EXPECT_TRUE(driver.Seen().empty());
  EXPECT_EQ(p.Mesure(9)->NbRenv, 1);
  EXPECT_TRUE(fenetre->Action("Mesure_RenvFin")->isChecked());
  // A second time removes it.
  Run("Mesure_RenvFin");
  EXPECT_EQ(p.Mesure(9)->NbRenv, 0);
}

// Copy one bar of a four-string track, paste it on tracks with another or the same string count.
TEST_F(BarCommandsTest, PasteRefusesAnotherStringCount) {
  // Tracks 2 and 3 are inserted with four strings each, so bar 3 of track 2 can be pasted on track
  // 3 but, per the test's title, not on track 1.
  cPartition& p = Score(4, 3);
  for (int n : {2, 3}) {
    p.InsererPisteApres(n - 1);
    p.ReinitialiserPiste(n, false);
    p.Piste(n)->NbCordes = 4;
  }
  fenetre->Doc().Charge();
  p.NumPisteEC = 2;
  p.NumMesureEC = 3;
  // Two half notes, the first with fret 7 on its second note, so the pasted bar can be recognised
  // by its chord count and that fret.
  test::Remplir(p, 3, 2, {{DUREE_BLANCHE}, {DUREE_BLANCHE}});
  test::PoserNote(p, 3, 2, 1, 2, NOTE_NORMALE, 7);
  DialogDriver driver;
  driver.Then([](QDialog& d) { ClickOk(d); });  // copy: bar 3, current track
  Run("Edition_Copier");
  EXPECT_FALSE(dialogs.messages.size());

  p.NumPisteEC = 1;
  p.NumMesureEC = 1;
  // Pasting on a track with another string count shows one box and opens no dialog.
  Run("Edition_Coller");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte, "The clipboard content does not fit the selected tracks.");

  // The cursor bar stays at 1. This paste goes on track 3, which has the same four strings, and
  // asks for confirmation first.
  p.NumPisteEC = 3;
  driver.Then([](QDialog& d) {
    EXPECT_EQ(d.findChild<QLabel*>("Confirm")->text(), "Paste the 1 bar(s) of the clipboard on the current track?");
    ClickOk(d, "BT_Oui");
  });
  Run("Edition_Coller");
  EXPECT_EQ(p.MesurePiste(1, 3)->NbAccords(), 2);
  EXPECT_EQ(p.MesurePiste(1, 3)->Accord(1)->Note(2)->Case, 7);
}

TEST_F(BarCommandsTest, PasteModes) {
  cPartition& p = Score(10, 1);
  DialogDriver driver;
  // Copy bars 1..2 of every track.
  driver.Then([](QDialog& d) {
    Type(Edit(d, "MesFin"), "2");
    Click(d.findChild<QRadioButton*>("ToutesPistes"));
    ClickOk(d);
  });
  Run("Edition_Copier");
  // Three times at the selection from the last bar: 15 bars.
  p.NumMesureEC = 10;
  // The copy holds bars 1 and 2. Pasting it three times from bar 10 overwrites bars 10 and 11 and
  // appends the rest: 10 + 6 - 1 = 15 bars, and bar 15 holds the copy of bar 2.
  driver.Then([](QDialog& d) {
    Type(Edit(d, "NbPasting"), "3");
    ClickOk(d, "BT_Oui");
  });
  Run("Edition_Coller");
  EXPECT_EQ(p.NbMesures(), 15);
  EXPECT_EQ(p.MesurePiste(15, 1)->Accord(1)->Note(1)->Case, 2);
  // Twice before the selection: 4 bars more, the cursor keeps its number.
  p.NumMesureEC = 5;
  driver.Then([](QDialog& d) {
    Type(Edit(d, "NbPasting"), "2");
    Click(d.findChild<QRadioButton*>("OpInsert"));
    ClickOk(d, "BT_Oui");
  });
  // Inserting twice before bar 5 adds four bars, 15 + 4 = 19. Bar 5 now holds copied bar 1, and
  // the old bar 5 has moved to bar 9.
  Run("Edition_Coller");
  EXPECT_EQ(p.NbMesures(), 19);
  EXPECT_EQ(p.NumMesureEC, 5);
  EXPECT_EQ(p.MesurePiste(5, 1)->Accord(1)->Note(1)->Case, 1);
  EXPECT_EQ(p.MesurePiste(9, 1)->Accord(1)->Note(1)->Case, 5);
  // At the end; No leaves the score alone.
  driver.Then([](QDialog& d) {
    Click(d.findChild<QRadioButton*>("OpEnd"));
    ClickOk(d, "BT_Oui");
  });
  Run("Edition_Coller");
  EXPECT_EQ(p.NbMesures(), 21);
  EXPECT_EQ(p.MesurePiste(21, 1)->Accord(1)->Note(1)->Case, 2);
  driver.Then([](QDialog& d) { ClickOk(d, "BT_Non"); });
  Run("Edition_Coller");
  EXPECT_EQ(p.NbMesures(), 21);
}

// The copy made in one window is pasted in a second window that has its own dialogs. The paste
// reaches it through the clipboard file, and bar 1 of that window gets Case 2 from the copied bar
// 2.
TEST_F(BarCommandsTest, CopyAndPasteBetweenTwoEditorsGoThroughTheClipboardFile) {
  Score(2, 2);
  DialogDriver driver;
  driver.Then([](QDialog& d) { ClickOk(d); });
  Run("Edition_Copier");
  test::FakeDialogs autres;
  TMainForm autre(&autres);
  cPartition& q = autre.Partition();
  q.NumMesureEC = 1;
  driver.Then([](QDialog& d) { ClickOk(d, "BT_Oui"); });
  autre.Action("Edition_Coller")->trigger();
  EXPECT_TRUE(autres.messages.empty());
  EXPECT_EQ(q.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 2);
}

TEST_F(BarCommandsTest, MarkerListAddsEditsDeletesAndGoes) {
  cPartition& p = Score(6, 2);
  DialogDriver driver;
  // The list, then the marker dialogs its buttons open, in order.
  driver.Then([](QDialog& liste) {
    // This step clicks buttons that open modal dialogs in turn. Those are served by the next two
    // steps, in the order they open, because each step runs from the event loop and the driver
    // keeps polling.
    auto* arbre = liste.findChild<QTreeWidget*>("ListeMarkers");
    EXPECT_EQ(arbre->topLevelItemCount(), 0);
    Click(liste.findChild<QPushButton*>("BT_Ajouter"));
    ASSERT_EQ(arbre->topLevelItemCount(), 1);
    EXPECT_EQ(arbre->topLevelItem(0)->text(0), "4");
    EXPECT_EQ(arbre->topLevelItem(0)->text(1), "Chorus");
    Click(liste.findChild<QPushButton*>("BT_Modifier"));
    EXPECT_EQ(arbre->topLevelItem(0)->text(0), "6");
    Click(liste.findChild<QPushButton*>("BT_Aller"));
    Click(liste.findChild<QPushButton*>("BT_Supprimer"));  // the question is answered Yes
    EXPECT_EQ(arbre->topLevelItemCount(), 0);
    Click(liste.findChild<QPushButton*>("BT_Close"));
  });
  driver.Then([](QDialog& d) {  // Add: bar 4
    EXPECT_EQ(Edit(d, "MesDeb")->text(), "2");
    EXPECT_TRUE(Edit(d, "MesDeb")->isEnabled());
    Type(Edit(d, "MesDeb"), "4");
    Type(Edit(d, "Ed_Nom"), "Chorus");
    ClickOk(d);
  });
  driver.Then([](QDialog& d) {  // Edit: moved to bar 6
    EXPECT_EQ(d.windowTitle(), "Edit a Marker");
    Type(Edit(d, "MesDeb"), "6");
    ClickOk(d);
  });
  // Queued before the command so that the delete question gets Yes. Without it, FakeDialogs
  // answers OK, or No when the box has no OK button.
  dialogs.answers.push_back(MessageResult::Oui);
  Run("Marker_Liste");
  EXPECT_EQ(p.NumMesureEC, 6);
  EXPECT_EQ(p.NbMarkers(), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte, "Delete the marker \u00ab Chorus \u00bb?");
  // Three undo steps: delete, edit, add.
  Run("Edition_Annuler");
  // Undos are taken last first. The first brings back the deleted marker at bar 6, the second
  // moves it back to bar 4, and the third removes the added marker.
  ASSERT_TRUE(p.Mesure(6)->Marker);
  Run("Edition_Annuler");
  ASSERT_TRUE(p.Mesure(4)->Marker);
  EXPECT_FALSE(p.Mesure(6)->Marker);
  Run("Edition_Annuler");
  EXPECT_EQ(p.NbMarkers(), 0);
}

// ---- the number field and the mix table change dialog on their own

TEST(NumberField, KeysAndButtonsStepWithinTheLimits) {
  test::FreshStart();
  // The test's title gives the limits as 1 to 10. At 10, Up leaves the text unchanged, and keypad
  // minus steps down like the Down button.
  ChampNombre c("X", 1, 10, 2);
  c.DefinirValeur(9);
  QTest::keyClick(c.Edit(), Qt::Key_Up);
  EXPECT_EQ(c.Edit()->text(), "10");
  QTest::keyClick(c.Edit(), Qt::Key_Up);
  EXPECT_EQ(c.Edit()->text(), "10");
  QTest::keyClick(c.Edit(), Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(c.Edit()->text(), "9");
  QTest::keyClicks(c.Edit(), "a-");  // neither letters nor signs are typed
  EXPECT_EQ(c.Edit()->text(), "9");
  c.show();
  QTest::mouseClick(c.Bas(), Qt::LeftButton);
  EXPECT_EQ(c.Edit()->text(), "8");
  // Held down: a repeat comes 300 ms after the press.
  QTest::mousePress(c.Haut(), Qt::LeftButton);
  // The press steps once, to 9, at once. A repeat comes within the 450 ms wait, and the upper
  // limit of 10 stops any further steps.
  EXPECT_EQ(c.Edit()->text(), "9");
  QTest::qWait(450);
  QTest::mouseRelease(c.Haut(), Qt::LeftButton);
  EXPECT_EQ(c.Edit()->text(), "10");
}

// An existing change opens with its rows ticked and its values shown. After accept, the result
// compares equal to the event given, all-tracks flag included.
TEST(MixChangeDialog, AnExistingChangeIsShownAndKept) {
  test::FreshStart();
  cTableMixEvent e;
  e.MixValues[cTableMixEvent::PHASER] = 5;
  e.MixDuree[cTableMixEvent::PHASER] = 3;
  e.MixAllTracks[cTableMixEvent::PHASER] = true;
  MidiChannel canal;
  TFChgtParam d({"0 - Piano"}, canal, 90, &e);
  EXPECT_TRUE(d.Case(5)->isChecked());
  EXPECT_EQ(d.Transition(5)->currentText(), "3 beats");
  EXPECT_EQ(d.Jauge(4)->Position(), 15);
  // The volume gauge starts at three times the channel's volume. In the same way, a phaser value
  // of 5 shows as 15 on Jauge(4).
  EXPECT_EQ(d.Jauge(0)->Position(), 3 * canal.Volume);
  d.accept();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Resultat(), e);
  // Clear: no change at all.
  Click(d.findChild<QPushButton*>("BT_Clear"));
  // Clear leaves a result that tests false, meaning no change at all.
  EXPECT_FALSE(d.Resultat());
}

// Ticking rows shows their controls in place: no column moves.
TEST(MixChangeDialog, TickingRowsMovesNoColumn) {
  test::FreshStart();
  std::vector<std::string> instruments;
  for (int n = 0; n < 128; ++n) instruments.push_back(std::to_string(n) + " - Acoustic Guitar (steel string)");
  TFChgtParam d(instruments, MidiChannel{}, 120, nullptr);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // Each position is taken in the dialog's own coordinates, so moving the whole window cannot
  // change it. A missing control fails the test and reads as the origin.
  const auto position = [&](const char* nom) {
    QWidget* w = d.findChild<QWidget*>(nom);
    EXPECT_NE(w, nullptr) << nom;
    return w ? w->mapTo(&d, QPoint(0, 0)) : QPoint();
  };
  Click(d.findChild<QCheckBox*>("CB_Volume"));
  QApplication::processEvents();
  const QPoint jauge = position("J_Volume"), transition = position("L_Volume"), toutes = position("CB_Volume_All");
  const int largeur = d.width();
  for (const char* c : {"CB_Instrument", "CB_Tempo", "CB_Pan"}) {
    Click(d.findChild<QCheckBox*>(c));
    QApplication::processEvents();
    EXPECT_EQ(position("J_Volume"), jauge) << c;
    EXPECT_EQ(position("L_Volume"), transition) << c;
    EXPECT_EQ(position("CB_Volume_All"), toutes) << c;
    EXPECT_EQ(d.width(), largeur) << c;
  }
}

// The dialog starts at tempo 1, so the lower button holds at 1, and from 999 the upper button
// holds at 999.
TEST(MixChangeDialog, TheTempoFieldStaysWithin1And999) {
  test::FreshStart();
  TFChgtParam d({"0 - Piano"}, MidiChannel{}, 1, nullptr);
  d.show();
  Click(d.findChild<QCheckBox*>("CB_Tempo"));
  QTest::mouseClick(d.Tempo()->Bas(), Qt::LeftButton);
  EXPECT_EQ(d.Tempo()->Edit()->text(), "1");
  d.Tempo()->DefinirValeur(999);
  QTest::mouseClick(d.Tempo()->Haut(), Qt::LeftButton);
  EXPECT_EQ(d.Tempo()->Edit()->text(), "999");
  std::vector<std::string> erreurs;
  // The error hook collects messages instead of showing them. A typed 0 gives one error, and the
  // dialog is not accepted.
  d.Erreur = [&](const std::string& t) { erreurs.push_back(t); };
  Type(d.Tempo()->Edit(), "0");
  d.accept();
  EXPECT_EQ(erreurs.size(), 1u);
  EXPECT_NE(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace fw
