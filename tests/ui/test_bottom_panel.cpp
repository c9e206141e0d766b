// The bottom area: the track overview grid and the mixer table
//, worked with real mouse events in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

#include "DialogDriver.h"
#include "UiFixtures.h"
#include "model/Fixtures.h"
#include "ui/window/BottomPanel.h"
#include "ui/window/MainWindow.h"
#include "ui/controllers/Playback.h"
#include "ui/views/TrackGrid.h"
#include "view/OverviewGrid.h"

namespace fw {
namespace {

using test::Click;
using test::DialogDriver;

// Fixture that starts each test from a fresh configuration and a new main window that is given the
// fake dialogs; tests call Score() before touching the grid or the mixer, because Score() is what
// shows the window.
class BottomPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    fenetre = std::make_unique<TMainForm>(&dialogs);
  }
  // The window is destroyed here, while the fake dialogs it was given still exist.
  void TearDown() override { fenetre.reset(); }

  // `pistes` tracks of `mesures` bars; track 1 plays in every bar.
  cPartition& Score(int pistes, int mesures) {
    // The window's own score is edited directly, so the panels only see it once the document is
    // loaded at the end.
    cPartition& p = fenetre->Partition();
    test::NouvellePartition(p, mesures);
    for (int t = 2; t <= pistes; ++t) {
      p.InsererPisteApres(t - 1);
      p.ReinitialiserPiste(t, false);
      p.Piste(t)->Nom = "Track " + std::to_string(t);
      // Channels cycle through 1 to 9: track 2 gets 2, track 10 gets 1, and no track gets 10.
      p.Piste(t)->Channel = p.Piste(t)->ChannelE = 1 + (t - 1) % 9;  // never the drums' 10
    }
    for (int m = 1; m <= mesures; ++m) {
      test::Remplir(p, m, 1, {{DUREE_BLANCHE}, {DUREE_BLANCHE}});
      test::PoserNote(p, m, 1, 1, 1, NOTE_NORMALE, 5);
    }
    // Loading must come after every edit above; the grid and the mixer are built from the score as
    // it is at this point.
    fenetre->Doc().Charge();
    fenetre->resize(1100, 760);
    fenetre->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    return p;
  }
  TrackGrid& Grid() { return *fenetre->Bas()->Grille(); }
  TFW_MixTable& Mixer() { return *fenetre->Bas()->Table(); }
  // Grid cells are 20 pixels square, and the point lands inside the cell; for example, Cell(2, 1)
  // is (49, 30), which is column 2 (bar 3) on row 1 (track 2).
  static QPoint Cell(int colonne, int ligne) { return QPoint(20 * colonne + 9, 20 * ligne + 10); }
  void Run(const char* action) { fenetre->Action(action)->trigger(); }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
};

TEST_F(BottomPanelTest, AClickOnTheGridMovesTheCursorThere) {
  cPartition& p = Score(3, 6);
  // Column 2 is bar 3 and row 1 is track 2, so the cursor goes to the first beat there and the
  // mixer selects the same track.
  QTest::mouseClick(Grid().Grille(), Qt::LeftButton, {}, Cell(2, 1));
  EXPECT_EQ(p.NumPisteEC, 2);
  EXPECT_EQ(p.NumMesureEC, 3);
  EXPECT_EQ(p.NumAccordEC, 1);
  EXPECT_EQ(Mixer().SelectedPiste(), 2);
  // Past the last track nothing moves.
  QTest::mouseClick(Grid().Grille(), Qt::LeftButton, {}, Cell(0, 5));
  EXPECT_EQ(p.NumPisteEC, 2);
  EXPECT_EQ(p.NumMesureEC, 3);
}

TEST_F(BottomPanelTest, FilledCellsTakeTheTrackColour) {
  cPartition& p = Score(2, 3);
  // Track 2, bar 2: notes on a later beat only (first beat empty): not filled.
  test::Remplir(p, 2, 2, {{DUREE_BLANCHE}, {DUREE_BLANCHE}});
  // Emptying the first chord makes bar 2 count as unfilled, even though the next line puts a note
  // on beat 2.
  p.MesurePiste(2, 2)->Accord(1)->Statut = ACCORD_VIDE;
  test::PoserNote(p, 2, 2, 2, 1);
  // Track 2, bar 3: filled.
  test::Remplir(p, 3, 2, {{DUREE_RONDE}});
  test::PoserNote(p, 3, 2, 1, 1);
  p.Piste(2)->Couleur = 0x00ff00;  // green
  EXPECT_FALSE(view::MesureRemplie(*p.MesurePiste(2, 2)));
  EXPECT_TRUE(view::MesureRemplie(*p.MesurePiste(3, 2)));
  // Actualiser redraws the grid picture after these direct edits.
  Grid().Actualiser();
  const QImage& g = Grid().ImageGrille();
  // Cell(2, 1) is bar 3 of track 2, so it should be filled with the track colour 0x00ff00; Cell(1,
  // 1) is bar 2, which counts as unfilled.
  EXPECT_EQ(g.pixelColor(Cell(2, 1)), QColor(0, 0xff, 0));
  EXPECT_NE(g.pixelColor(Cell(1, 1)), QColor(0, 0xff, 0));
  // The cursor's cell carries a black square.
  EXPECT_EQ(g.pixelColor(QPoint(8, 10)), QColor(Qt::black));
}

TEST_F(BottomPanelTest, KeepVisibleFollowsTheCursor) {
  cPartition& p = Score(1, 90);
  // n is how many bar columns fit the grid's width; the bounds make 50 - n positive and keep bar
  // 50 off the first screen.
  const int n = view::ColonnesVisibles(Grid().Grille()->width());
  ASSERT_GT(n, 3);
  ASSERT_LT(n, 50);
  EXPECT_TRUE(Grid().BarreH()->isEnabled());
  ASSERT_TRUE(Grid().GarderVisible()->isChecked());
  fenetre->Doc().Editeur().PlacerMesure(50);
  // For example, with n = 10 the expected first value is 40 for bar 50, and 2 for bar 3 on the
  // next step.
  EXPECT_EQ(Grid().PremiereMesure(), 50 - n);
  fenetre->Doc().Editeur().PlacerMesure(3);
  EXPECT_EQ(Grid().PremiereMesure(), 2);
  // With the button up the grid stays where it is; the score view can still show a bar.
  Click(Grid().GarderVisible());
  fenetre->Doc().Editeur().PlacerMesure(80);
  EXPECT_EQ(Grid().PremiereMesure(), 2);
  // MontrerMesure scrolls the grid even when keep-visible is off.
  Grid().MontrerMesure(80);
  EXPECT_EQ(Grid().PremiereMesure(), 80 - n);
  (void)p;
}

TEST_F(BottomPanelTest, FewBarsLeaveTheScrollBarOff) {
  Score(2, 3);
  EXPECT_FALSE(Grid().BarreH()->isEnabled());
  EXPECT_FALSE(Grid().BarreV()->isEnabled());
  // The width is 205 pixels over 20-pixel columns, which is 10.25, so 10 columns count.
  EXPECT_EQ(view::ColonnesVisibles(205), 10);
}

TEST_F(BottomPanelTest, AHeaderDoubleClickOpensTheMarkerDialog) {
  cPartition& p = Score(1, 6);
  DialogDriver driver;
  driver.Then([](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("MesDeb")->text(), "4");
    test::Type(d.findChild<QLineEdit*>("Ed_Nom"), "Bridge");
    test::ClickOk(d);
  });
  // The right half of column 3 (bar 3) addresses bar 4.
  QTest::mouseDClick(Grid().Entete(), Qt::LeftButton, {}, QPoint(2 * 20 + 12, 6));
  ASSERT_TRUE(p.Mesure(4)->Marker);
  EXPECT_EQ(p.Mesure(4)->Marker->Nom, "Bridge");
  // The marker is a single undo step: one undo removes it.
  Run("Edition_Annuler");
  EXPECT_FALSE(p.Mesure(4)->Marker);
}

TEST_F(BottomPanelTest, AGaugeDragIsOneEditOfTheChannel) {
  cPartition& p = Score(2, 2);
  TFW_Mix1Piste* row = Mixer().Row(1);
  ASSERT_NE(row, nullptr);
  TFW_Jauge* volume = row->Jauge(0);
  EXPECT_EQ(volume->Position(), 3 * 13);
  QTest::mousePress(volume, Qt::LeftButton, {}, QPoint(20, 9));
  QTest::mouseMove(volume, QPoint(40, 9));
  QTest::mouseMove(volume, QPoint(66, 9));
  // The press, the moves and the release make one drag; the undo text and the single undo below
  // show it is recorded as one "Mixer" edit.
  QTest::mouseRelease(volume, Qt::LeftButton, {}, QPoint(66, 9));
  const cPiste& t = *p.Piste(1);
  // MidiChannels is indexed by port minus 1, then by channel minus 1.
  EXPECT_EQ(p.MidiChannels[0][static_cast<size_t>(t.Channel - 1)].Volume, 16);
  EXPECT_EQ(p.MidiChannels[0][static_cast<size_t>(t.ChannelE - 1)].Volume, 16);
  EXPECT_EQ(fenetre->Action("Edition_Annuler")->text(), "&Undo Mixer");
  Run("Edition_Annuler");
  EXPECT_EQ(p.MidiChannels[0][static_cast<size_t>(t.Channel - 1)].Volume, 13);
  EXPECT_EQ(Mixer().Row(1)->Jauge(0)->Position(), 39);
}

TEST_F(BottomPanelTest, TracksOnOneChannelShareItsValues) {
  cPartition& p = Score(2, 1);
  p.Piste(2)->Channel = p.Piste(1)->Channel;
  p.Piste(2)->ChannelE = p.Piste(1)->ChannelE;
  // The model was changed directly, so this announcement makes the mixer rows read the shared
  // channels again.
  fenetre->Doc().Annoncer({Aspect::Mixage});
  // A click near the left edge puts the pan gauge at position 0, which row 2 shows as -8 because
  // it reads the same channel.
  QTest::mouseClick(Mixer().Row(1)->Jauge(1), Qt::LeftButton, {}, QPoint(9, 9));  // pan hard left
  EXPECT_EQ(Mixer().Row(2)->Jauge(1)->Position(), 0);
  EXPECT_EQ(Mixer().Row(2)->Jauge(1)->Affiche(), -8);
  EXPECT_EQ(p.MidiChannels[0][static_cast<size_t>(p.Piste(1)->Channel - 1)].Pan, 0);
  // A new effect channel for one is the effect channel of both.
  fenetre->Bas()->ChoisirCanalE(1, 7);
  EXPECT_EQ(p.Piste(1)->ChannelE, 7);
  EXPECT_EQ(p.Piste(2)->ChannelE, 7);
}

TEST_F(BottomPanelTest, SoloAndMuteExcludeEachOther) {
  cPartition& p = Score(2, 1);
  TFW_Mix1Piste* row = Mixer().Row(2);
  Click(row->Box(TMixCheckBoxType::mctMute));
  EXPECT_TRUE(p.Piste(2)->Muet);
  Click(Mixer().Row(2)->Box(TMixCheckBoxType::mctSolo));
  EXPECT_TRUE(p.Piste(2)->Solo);
  // Turning solo on clears mute, both in the model and in row 2's mute box.
  EXPECT_FALSE(p.Piste(2)->Muet);
  EXPECT_FALSE(Mixer().Row(2)->Box(TMixCheckBoxType::mctMute)->Checked());
  Click(Mixer().Row(2)->Box(TMixCheckBoxType::mctMute));
  EXPECT_FALSE(p.Piste(2)->Solo);
  // Undoing the last mute click brings solo back, which shows that click was its own undo step.
  Run("Edition_Annuler");
  EXPECT_TRUE(p.Piste(2)->Solo);
}

TEST_F(BottomPanelTest, ChannelMenusKeepChannel10ForDrums) {
  cPartition& p = Score(3, 1);
  p.Piste(3)->Batterie = true;
  p.Piste(3)->Channel = p.Piste(3)->ChannelE = 10;
  QMenu principal, effet;
  fenetre->Bas()->ConstruireMenusCanaux(3, principal, effet);
  // For a drum track, the channel menu enables an action only when its data is 10.
  for (QAction* a : principal.actions()) EXPECT_EQ(a->isEnabled(), a->data().toInt() == 10) << a->text().toStdString();
  QMenu p1, e1;
  fenetre->Bas()->ConstruireMenusCanaux(1, p1, e1);
  // For a non-drum track, channel 10 (index 9) is disabled; index 0 is checked because track 1 is
  // on channel 1.
  EXPECT_FALSE(p1.actions()[9]->isEnabled());
  EXPECT_TRUE(p1.actions()[0]->isChecked());
  // Entries show a two-digit channel number followed by " - ".
  EXPECT_EQ(p1.actions()[1]->text().toStdString().substr(0, 5), "02 - ");
}

TEST_F(BottomPanelTest, TheMixerRowsFollowTheGridsVerticalScroll) {
  Score(30, 2);
  const int lignes = Grid().Lignes();
  ASSERT_LT(lignes, 30);
  ASSERT_TRUE(Grid().BarreV()->isEnabled());
  // The scroll range is the number of tracks that do not fit the rows.
  EXPECT_EQ(Grid().BarreV()->maximum(), 30 - lignes);
  Grid().BarreV()->setValue(3);
  // A scroll value of 3 puts track 4 on the mixer's first row, matching the grid.
  EXPECT_EQ(Mixer().PremNumPiste(), 4);
  ASSERT_NE(Mixer().Row(4), nullptr);
  EXPECT_EQ(Mixer().Row(4)->Values().NomPiste, "Track 4");
  // A click on the grid's first row now lands on track 4.
  QTest::mouseClick(Grid().Grille(), Qt::LeftButton, {}, Cell(1, 0));
  EXPECT_EQ(fenetre->Partition().NumPisteEC, 4);
  // Column 1 is bar 2.
  EXPECT_EQ(fenetre->Partition().NumMesureEC, 2);
}

TEST_F(BottomPanelTest, ClicksOnTheNumberMoveTheCursor) {
  cPartition& p = Score(3, 1);
  QTest::mouseClick(Mixer().Row(3)->Cellule(TMixList::mNumPiste), Qt::LeftButton);
  EXPECT_EQ(p.NumPisteEC, 3);
  EXPECT_EQ(Mixer().SelectedPiste(), 3);
}

TEST_F(BottomPanelTest, WhilePlayingTheGaugeReachesThePlayer) {
  cPartition& p = Score(1, 8);
  // A tempo of 60 slows playback so it is still running when the checks below are made.
  p.Tempo = 60;
  Run("Lecture_JouerPosEC");
  PlaybackController& lecture = *fenetre->ControleurLecture();
  ASSERT_TRUE(lecture.EnLecture());
  // While playback runs, the port cannot be changed; stopping enables it again.
  EXPECT_FALSE(Mixer().CanChangePort());
  QTest::mouseClick(Mixer().Row(1)->Jauge(0), Qt::LeftButton, {}, QPoint(9 + 30, 9));
  const cPiste& t = *p.Piste(1);
  // Position 30 gives volume 10 (3 per unit), and the value is read from the player's score, not
  // the window's.
  EXPECT_EQ(lecture.Lecteur().Partition().MidiChannels[0][static_cast<size_t>(t.Channel - 1)].Volume, 10);
  Click(Mixer().Row(1)->Box(TMixCheckBoxType::mctMute));
  EXPECT_TRUE(lecture.Lecteur().Partition().Piste(1)->Muet);
  Run("Lecture_Stop");
  EXPECT_TRUE(Mixer().CanChangePort());
}

// Labels and names show what fits their column: no text runs into its
// neighbour, compact or wide; whole names are in the tooltips.
TEST_F(BottomPanelTest, TheMixerShowsWhatFitsItsColumns) {
  cPartition& p = Score(2, 1);
  p.Piste(1)->Nom = "A rather long track name";
  // The name was set directly, so the mixer only shows it after this announcement.
  fenetre->Doc().Annoncer({Aspect::Pistes});
  // Each visible "Entete_" header label must fit its own text and must not overlap any header
  // checked before it; row 1's name and instrument cells must fit too.
  const auto verifier = [&](const char* quand) {
    std::vector<QRect> places;
    for (QLabel* l : Mixer().findChildren<QLabel*>(QRegularExpression("^Entete_"))) {
      if (!l->isVisible()) continue;
      const int largeur = l->fontMetrics().horizontalAdvance(l->text());
      EXPECT_LE(largeur, l->contentsRect().width()) << quand << " " << l->objectName().toStdString() << " '"
                                                    << l->text().toStdString() << "'";
      for (const QRect& r : places) EXPECT_FALSE(r.intersects(l->geometry())) << quand << " " << l->objectName().toStdString();
      places.push_back(l->geometry());
    }
    for (const char* cellule : {"NomPiste", "Instrument"}) {
      QLabel* l = Mixer().Row(1)->findChild<QLabel*>(cellule);
      ASSERT_NE(l, nullptr);
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << quand << " " << cellule;
    }
    EXPECT_EQ(Mixer().Row(1)->findChild<QLabel*>("NomPiste")->toolTip(), "A rather long track name");
  };
  verifier("wide");
  // ReduceAll switches the mixer to its compact layout, and the same checks run again.
  Click(Mixer().findChild<QPushButton*>("ReduceAll"));
  verifier("compact");
}

// A first start names the instruments of the default patch everywhere; the
// MIDI setup's choice reaches the mixer at once.
TEST_F(BottomPanelTest, TheMixerNamesThePatchesInstrumentsFromTheFirstStartOn) {
  Score(1, 1);
  EXPECT_EQ(Config().Ports[0].PatchInstr, "General MIDI");
  // The same label pointer is checked after the setup dialog, so the row's instrument cell is
  // updated in place.
  QLabel* instrument = Mixer().Row(1)->Cellule(TMixList::mInstrument);
  ASSERT_NE(instrument, nullptr);
  EXPECT_EQ(instrument->toolTip().toStdString(), "24 - Acoustic Guitar (nylon)");

  DialogDriver driver;
  driver.Then([](QDialog& d) {
    auto* patch = d.findChild<QComboBox*>("MIDIOutputPatch1");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->currentText().toStdString(), "General MIDI");
    patch->setFocus();
    QTest::keyClick(patch, Qt::Key_Home);  // "-None-"
    test::ClickOk(d);
  });
  Run("Options_MIDISetup");
  // Done confirms the driver's callback ran while the MIDI setup dialog was open.
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(Config().Ports[0].PatchInstr, "");
  EXPECT_EQ(instrument->toolTip().toStdString(), "24 - " + Traduire("Gene-AucunPatch"));
}

}  // namespace
}  // namespace fw
