// The MIDI setup and speed trainer dialogs: what they refuse and what they
// hand back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "UiFixtures.h"
#include "ui/dialogs/SoundDialogs.h"

namespace fw {
namespace {

TEST(MidiSetupDialog, OneDevicePerPortAndTheChoicesComeBack) {
  test::FreshStart();
  ReglagesMidi courant;
  courant.Peripheriques[0] = "Synth A";
  courant.Patchs[0] = "General MIDI";
  courant.LimiterPitch[2] = true;
  // The device boxes are 1-based and start with an empty "none" entry. So Peripherique(1) shows
  // Peripheriques[0], index 1 is "Synth A" and index 2 is "Synth B". Likewise Limite(3) mirrors
  // LimiterPitch[2].
  TFMIDISetup d({"Synth A", "Synth B"}, {"General MIDI"}, courant);
  std::vector<std::string> erreurs;
  d.Erreur = [&](const std::string& t) { erreurs.push_back(t); };
  EXPECT_EQ(d.Peripherique(1)->currentText(), "Synth A");
  EXPECT_EQ(d.Peripherique(2)->currentIndex(), 0);  // none
  EXPECT_TRUE(d.Limite(3)->isChecked());

  // Two ports on Synth A: refused, the dialog stays open.
  d.Peripherique(2)->setCurrentIndex(1);
  // Ports 1 and 2 both name Synth A, so accept() leaves the result Rejected and reports once
  // through Erreur.
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  ASSERT_EQ(erreurs.size(), 1u);
  // Listening is refused the same way.
  std::vector<std::string> ecoutes;
  d.Ecouter = [&](const std::string& n) { ecoutes.push_back(n); };
  // While the duplicate remains, listening on port 1 is refused too: Ecouter is never called and a
  // second error is reported.
  d.findChild<QPushButton*>("Ecouter1")->click();
  EXPECT_TRUE(ecoutes.empty());
  EXPECT_EQ(erreurs.size(), 2u);

  // Index 2 gives port 2 its own device, so listening hands the device name to Ecouter and
  // accept() now succeeds.
  d.Peripherique(2)->setCurrentIndex(2);  // Synth B
  d.findChild<QPushButton*>("Ecouter2")->click();
  EXPECT_EQ(ecoutes, std::vector<std::string>{"Synth B"});
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const ReglagesMidi r = d.Reglages();
  // Ports left on "none" come back as empty strings, as does the patch of a port that had none.
  EXPECT_EQ(r.Peripheriques, (std::array<std::string, 4>{"Synth A", "Synth B", "", ""}));
  EXPECT_EQ(r.Patchs[0], "General MIDI");
  EXPECT_EQ(r.Patchs[1], "");
  EXPECT_TRUE(r.LimiterPitch[2]);
}

TEST(SpeedTrainerDialog, TheLastBarCannotComeFirst) {
  test::FreshStart();
  // Only the outcomes below are checked: the bars come back as MesDeb 5 and MesFin 8, TempoFin as
  // 100 and Variation as 5. The 12 becomes the bar maximum of Champ(1).
  TFSpeedTrainer d({5, 8, 80, 100, 5}, 12);
  std::vector<std::string> erreurs;
  d.Erreur = [&](const std::string& t) { erreurs.push_back(t); };
  EXPECT_EQ(d.Champ(1)->maximum(), 12);  // bars stay within the score
  EXPECT_EQ(d.Champ(2)->maximum(), 999);
  // Champ(1) is the end bar; 4 is before start bar 5, so the dialog refuses.
  d.Champ(1)->setValue(4);
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(erreurs.size(), 1u);
  d.Champ(1)->setValue(8);
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const ReglagesTrainer r = d.Reglages();
  EXPECT_EQ(r.MesDeb, 5);
  EXPECT_EQ(r.MesFin, 8);
  EXPECT_EQ(r.TempoFin, 100);
  EXPECT_EQ(r.Variation, 5);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST(InstrumentsDialog, GeneralMidiFamiliesDrumKitsOrThePatchsOwnList) {
  test::FreshStart();
  std::vector<std::string> gm;
  for (int n = 0; n < 128; ++n) gm.push_back(std::to_string(n) + " - P" + std::to_string(n));
  // With 128 General MIDI names the tree holds 16 families of 8 programs. Family 3 holds 24–31, so
  // 24 is current and its family is open.
  TFInstruments d(gm, true, false, 24, nullptr);
  QTreeWidget* a = d.Arbre();
  ASSERT_EQ(a->topLevelItemCount(), 16);
  EXPECT_EQ(a->topLevelItem(3)->text(0), "Guitars");
  // Every program sits in its family, the first of each included.
  EXPECT_EQ(a->topLevelItem(1)->childCount(), 8);
  EXPECT_EQ(a->topLevelItem(1)->child(0)->text(0), "8 - P8");
  EXPECT_EQ(a->currentItem()->text(0), "24 - P24");
  EXPECT_TRUE(a->topLevelItem(3)->isExpanded());  // the current instrument's family is open
  std::vector<int> choisis;
  d.Choisi = [&](int n) { choisis.push_back(n); };
  a->setCurrentItem(a->topLevelItem(4));  // a family heading chooses nothing
  EXPECT_TRUE(choisis.empty());
  EXPECT_EQ(d.Instrument(), 24);
  // Child 1 of family 4 is program 4×8+1 = 33.
  a->setCurrentItem(a->topLevelItem(4)->child(1));
  EXPECT_EQ(choisis, std::vector<int>{33});
  EXPECT_EQ(d.Instrument(), 33);

  // The third argument selects drum kits: 128 flat items named from the translated key.
  TFInstruments kits(gm, true, true, 0, nullptr);
  ASSERT_EQ(kits.Arbre()->topLevelItemCount(), 128);
  EXPECT_EQ(kits.Arbre()->topLevelItem(5)->text(0).toStdString(), "5 - " + Traduire("Gene-DrumKit") + " 5");
  // Without the General MIDI flag the names stay a flat list and the index picks the current item.
  TFInstruments autre({"0 - A", "1 - B"}, false, false, 1, nullptr);
  EXPECT_EQ(autre.Arbre()->topLevelItemCount(), 2);
  EXPECT_EQ(autre.Arbre()->currentItem()->text(0), "1 - B");
}

}  // namespace
}  // namespace fw
