// The musical tool windows: the tuner on a fake sound input, the fretboard
// and keyboard views, the scales dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <numbers>

#include "UiFixtures.h"
#include "model/Fixtures.h"
#include "ui/MainWindow.h"
#include "ui/MusicTools.h"
#include "ui/TunerDialog.h"

namespace fw {
namespace {

// A microphone hearing a steady tone, or no microphone at all.
class EntreeFactice : public EntreeAudio {
 public:
  explicit EntreeFactice(double frequence) : f_(frequence) {}
  bool Demarrer(std::string& erreur) override {
    if (f_ > 0) return true;
    erreur = "no capture device";
    return false;
  }
  std::vector<int16_t> Lire() override {
    std::vector<int16_t> v(ACCORDEUR_FREQUENCE / 10);
    for (int16_t& x : v)
      x = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * f_ * static_cast<double>(i_++) / ACCORDEUR_FREQUENCE));
    return v;
  }

 private:
  double f_;
  long i_ = 0;
};

class MusicToolsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    fenetre = std::make_unique<TMainForm>(&dialogs);
    test::NouvellePartition(fenetre->Partition(), 2);
    fenetre->Doc().Charge();
  }
  void TearDown() override { fenetre.reset(); }
  TFTuner* OuvrirAccordeur(double frequence) {
    fenetre->Outils()->FabriqueEntree = [frequence] { return std::make_unique<EntreeFactice>(frequence); };
    fenetre->Action("Tools_GuitarTuner")->trigger();
    return fenetre->Outils()->Accordeur();
  }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
};

TEST_F(MusicToolsWindow, TunerReadsTheNoteOfTheChosenString) {
  // The A string played 20 cents sharp.
  TFTuner* t = OuvrirAccordeur(110.0 * std::pow(2.0, 20.0 / 1200));
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->Ecoute());
  EXPECT_EQ(t->CordeChoisie(), 6);  // the highest string number first
  EXPECT_EQ(t->Bouton(6)->text(), "E");
  EXPECT_FALSE(t->Bouton(7)->isVisibleTo(t));
  t->Bouton(5)->click();
  EXPECT_EQ(t->Accordeur().Cible(), 45);
  for (int i = 0; i < 25; ++i) t->Tic();
  EXPECT_EQ(t->Accordeur().Position(), 2);
  const QStringList lu = t->TexteLecture().split(' ', Qt::SkipEmptyParts);
  ASSERT_GE(lu.size(), 3) << t->TexteLecture().toStdString();
  EXPECT_EQ(lu[0], "A2");
  EXPECT_NEAR(lu[1].toDouble(), 20.0, 1.0);
  // Opening it again brings the same window forward.
  fenetre->Action("Tools_GuitarTuner")->trigger();
  EXPECT_EQ(fenetre->Outils()->Accordeur(), t);
  t->close();
}

TEST_F(MusicToolsWindow, TunerWithoutInputSaysSoAndBassShowsFourStrings) {
  cPiste& piste = *fenetre->Partition().Piste(1);
  piste.NbCordes = 4;
  piste.Accordage = {43, 38, 33, 28, -1, -1, -1};
  TFTuner* t = OuvrirAccordeur(0);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->Ecoute());
  EXPECT_TRUE(t->TexteLecture().contains("no capture device"));
  EXPECT_TRUE(t->TexteLecture().startsWith("No sound input"));
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(t->Bouton(i)->isVisibleTo(t), i <= 4) << i;
  // The lowest string, about 41 Hz, is watched an octave up.
  EXPECT_EQ(t->CordeChoisie(), 4);
  EXPECT_EQ(t->Accordeur().Cible(), 40);
  t->Tic();  // nothing to read: no crash, nothing detected
  EXPECT_TRUE(t->TexteLecture().startsWith("No sound input"));
  t->close();
}

}  // namespace
}  // namespace fw
