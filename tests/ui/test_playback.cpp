// Playback from the window: Play starts at the cursor and the cursor follows
// the music, editing commands are off while it plays and back after Stop,
// the tempo factor and the bar alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "UiFixtures.h"
#include "model/Fixtures.h"
#include "ui/MainWindow.h"
#include "ui/Playback.h"

namespace fw {
namespace {

class PlaybackWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    fenetre = std::make_unique<TMainForm>(&dialogs);
    cPartition& p = fenetre->Partition();
    test::NouvellePartition(p, 2);
    p.Tempo = 240;  // a beat every 250 ms
    for (int m = 1; m <= 2; ++m) {
      test::Remplir(p, m, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
      for (int b = 1; b <= 4; ++b) test::PoserNote(p, m, 1, b, 1, NOTE_NORMALE, b);
    }
    fenetre->Doc().Charge();
  }
  void TearDown() override { fenetre.reset(); }
  void Lecture(const char* nom) { fenetre->Action(nom)->trigger(); }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
};

TEST_F(PlaybackWindow, TheCursorFollowsAndEditingWaitsForStop) {
  PlaybackController& lecture = *fenetre->Lecture();
  Lecture("Lecture_JouerPosEC");
  ASSERT_TRUE(lecture.EnLecture());
  EXPECT_FALSE(fenetre->Action("Beat_Insert")->isEnabled());
  EXPECT_FALSE(fenetre->Action("Edition_Coller")->isEnabled());
  EXPECT_TRUE(fenetre->Action("Fichier_Ouvrir")->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(fenetre->Partition().NumAccordEC >= 2, 5000);
  Lecture("Lecture_Stop");
  EXPECT_FALSE(lecture.EnLecture());
  EXPECT_TRUE(fenetre->Action("Beat_Insert")->isEnabled());
  EXPECT_TRUE(dialogs.messages.empty());  // nothing to complain about without a screen
}

TEST_F(PlaybackWindow, PlayingToTheEndStopsByItself) {
  fenetre->Partition().NumMesureEC = 2;
  fenetre->Partition().NumAccordEC = 3;
  Lecture("Lecture_JouerPosEC");
  QTRY_VERIFY_WITH_TIMEOUT(!fenetre->Lecture()->EnLecture(), 5000);
  EXPECT_EQ(fenetre->Partition().NumMesureEC, 2);
  EXPECT_EQ(fenetre->Partition().NumAccordEC, 4);
  EXPECT_TRUE(fenetre->Action("Beat_Insert")->isEnabled());
}

TEST_F(PlaybackWindow, TheBarAloneEndsWhereTheCursorWas) {
  fenetre->Partition().NumAccordEC = 3;
  Lecture("Lecture_JouerMesureEC");
  EXPECT_EQ(fenetre->Partition().NumAccordEC, 1);  // from the bar's first beat
  QTRY_VERIFY_WITH_TIMEOUT(!fenetre->Lecture()->EnLecture(), 5000);
  EXPECT_EQ(fenetre->Partition().NumMesureEC, 1);
  EXPECT_EQ(fenetre->Partition().NumAccordEC, 3);
}

TEST_F(PlaybackWindow, TempoFactorChecksOneFactorAndHalvesTheTempo) {
  Lecture("Tempo_Coef050");
  EXPECT_TRUE(fenetre->Action("Tempo_Coef")->isChecked());
  EXPECT_TRUE(fenetre->Action("Tempo_Coef050")->isChecked());
  Lecture("Tempo_Coef075");
  EXPECT_FALSE(fenetre->Action("Tempo_Coef050")->isChecked());
  Lecture("Lecture_JouerPosEC");
  EXPECT_EQ(fenetre->Lecture()->Lecteur().TempoAffiche(), 180);
  Lecture("Lecture_Stop");
}

}  // namespace
}  // namespace fw
