// The windows follow the document: every enabled command of the table that
// needs no answer (and every dialog command with its default answer) is run
// on a two-track score, then undone and redone; after each step the score
// view's kept layout and picture equal a fresh layout of the same state, the
// mixer shows the tracks as they are, the grid's picture equals a fresh one,
// and the cursor stands on a shown track. An ASCII tab import and its undo
// are among the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "UiFixtures.h"
#include "model/Fixtures.h"
#include "ui/commands/ActionSet.h"
#include "ui/dialogs/AsciiDialogs.h"
#include "ui/window/BottomPanel.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/common/DocumentEvents.h"
#include "ui/window/MainWindow.h"
#include "ui/widgets/MixerTable.h"
#include "ui/views/ScoreView.h"
#include "ui/controllers/SelectionController.h"
#include "ui/views/TrackGrid.h"
#include "view/Painting.h"

namespace fw {
namespace {

// Answers every modal dialog that opens with its default: OK when it has
// one, else accept; one that refuses its default values is cancelled.
class DefaultAnswers : public QObject {
 public:
  DefaultAnswers() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Dialogs on the stack come back at the same address: each is marked.
      if (!d || d->property("answered").toBool()) return;
      d->setProperty("answered", true);
      QPointer<QDialog> p(d);
      QTimer::singleShot(0, this, [p] {
        if (!p) return;
        if (auto* ok = p->findChild<QPushButton*>("BT_OK"); ok && ok->isVisible() && ok->isEnabled()) ok->click();
        if (p && p->isVisible()) p->accept();
        // A dialog that refuses its default values is cancelled.
        QTimer::singleShot(50, p, [p] {
          if (p && p->isVisible()) p->reject();
        });
      });
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

constexpr const char* kTab =
    "e|--3---5---|--7---8---|--0---0---|\n"
    "B|----------|----------|--1---1---|\n"
    "G|----------|----------|--0---0---|\n"
    "D|----------|----------|--2---2---|\n"
    "A|----------|----------|--3---3---|\n"
    "E|--0-------|--0-------|----------|\n";

class ChangeFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    Config().JouerPendantSaisie = false;
    Config().AutoBackup = false;
    w = std::make_unique<TMainForm>(&dialogs);
    cPartition& p = w->Partition();
    for (int m = 2; m <= 8; ++m) {
      p.InsererMesureApres(m - 1);
      p.ReinitialiserMesure(m);
    }
    p.InsererPisteApres(1);
    p.ReinitialiserPiste(2, false);
    for (int t = 1; t <= 2; ++t) {
      p.Piste(t)->Nom = "Track " + std::to_string(t);
      p.Piste(t)->Channel = p.Piste(t)->ChannelE = t;
      p.Piste(t)->Visible = true;
      for (int m = 1; m <= 8; ++m) {
        test::Remplir(p, m, t, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_BLANCHE}});
        test::PoserNote(p, m, t, 1, 1 + (m + t) % 6, NOTE_NORMALE, (m * 3 + t) % 13);
        test::PoserNote(p, m, t, 3, 1 + m % 6, NOTE_NORMALE, m % 5);
      }
    }
    w->Doc().Charge();
    w->resize(1000, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    if (auto* s = w->findChild<QSplitter*>("RzSizePanel_H")) s->setSizes({600, 150});
    QCoreApplication::processEvents();
    w->Doc().Editeur().PlacerMesure(2);
  }
  void TearDown() override {
    w.reset();
    Config() = cConfig{};
  }

  // Everything the windows show agrees with the document.
  void Verifier(const std::string& etape) {
    SCOPED_TRACE(etape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->Evenements().EnAttente());
    const cPartition& s = w->Partition();
    ScoreView& v = *w->VueScore();
    v.viewport()->repaint();
    ASSERT_NE(s.Piste(s.NumPisteEC), nullptr);
    if (w->Doc().Vue().Multipiste) EXPECT_TRUE(s.Piste(s.NumPisteEC)->Visible);

    // The kept layout against a fresh one.
    const view::cAffichage& gardee = v.Affichage();
    view::cAffichage fraiche;
    fraiche.Param = gardee.Param;
    fraiche.ScrollingVertical = gardee.ScrollingVertical;
    fraiche.VueMultipiste = gardee.VueMultipiste;
    fraiche.StandardNotation = gardee.StandardNotation;
    fraiche.EspRegulier = gardee.EspRegulier;
    fraiche.ProportionsStrictes = gardee.ProportionsStrictes;
    fraiche.LargeurZone = gardee.LargeurZone;
    fraiche.HauteurZone = gardee.HauteurZone;
    fraiche.CompterPistesVisibles(s);
    fraiche.HauteurLigne = fraiche.GeometriePiste(s, s.NumPisteEC).HauteurLigne;
    fraiche.ActualiserPiste(s, s.NumPisteEC);
    ASSERT_EQ(gardee.NbMesures(), fraiche.NbMesures());
    EXPECT_EQ(gardee.HauteurLigne, fraiche.HauteurLigne);
    EXPECT_EQ(gardee.NbPistesVisibles, fraiche.NbPistesVisibles);
    for (int m = 1; m <= fraiche.NbMesures(); ++m) {
      const view::AffMesure& a = gardee.Mesure(m);
      const view::AffMesure& b = fraiche.Mesure(m);
      EXPECT_NEAR(a.AffX, b.AffX, 1e-6) << "bar " << m;
      EXPECT_EQ(a.AffY, b.AffY) << "bar " << m;
      EXPECT_EQ(a.AffLigne, b.AffLigne) << "bar " << m;
      EXPECT_NEAR(a.AffLargeurContenu, b.AffLargeurContenu, 1e-6) << "bar " << m;
      EXPECT_EQ(a.AffLargeurFixe, b.AffLargeurFixe) << "bar " << m;
      EXPECT_NEAR(a.AffEchelle, b.AffEchelle, 1e-9) << "bar " << m;
    }
    for (int t = 1; t <= s.NbPistes(); ++t)
      if (fraiche.PisteAffichee(s, t)) EXPECT_EQ(gardee.Piste(t).AffYRangee, fraiche.Piste(t).AffYRangee) << t;

    // The picture on screen against one drawn from scratch.
    fraiche.BarreV = gardee.BarreV;
    fraiche.BarreH = gardee.BarreH;
    fraiche.RedessinerTout = true;
    const QImage vu = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The score at the view's zoom, with the selection laid over it.
    const double zoom = v.Zoom() / 100.0;
    QImage partition(ScoreView::TailleImage(v.viewport()->size(), vu.devicePixelRatio(), zoom), QImage::Format_RGB32);
    partition.setDevicePixelRatio(ScoreView::RatioImage(vu.devicePixelRatio(), zoom));
    partition.fill(Qt::white);
    view::EtatLecture lecture;
    lecture.Mesure = s.NumMesureEC;
    lecture.Piste = s.NumPisteEC;
    lecture.Accord = s.NumAccordEC;
    view::Dessiner(s, fraiche, partition, lecture);
    QImage attendu(vu.size(), QImage::Format_RGB32);
    attendu.setDevicePixelRatio(vu.devicePixelRatio());
    {
      QPainter p(&attendu);
      if (partition.devicePixelRatio() > vu.devicePixelRatio() * zoom + 1e-9)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(v.viewport()->rect()), partition, QRectF(partition.rect()));
      v.Selections().Dessiner(p, zoom);
    }
    EXPECT_TRUE(vu == attendu) << "the score view shows an older state";

    // The mixer's rows and the grid's picture.
    TFW_MixTable& table = *w->Bas()->Table();
    ASSERT_EQ(table.NbPistes(), s.NbPistes());
    EXPECT_EQ(table.SelectedPiste(), s.NumPisteEC);
    for (int t = 1; t <= s.NbPistes(); ++t) {
      const cPiste& piste = *s.Piste(t);
      const TFW_MixTable_Values_UnePiste& r = table.Values(t);
      EXPECT_EQ(r.NomPiste, piste.Nom) << t;
      EXPECT_EQ(r.View, piste.Visible) << t;
      EXPECT_EQ(r.Solo, piste.Solo) << t;
      EXPECT_EQ(r.Mute, piste.Muet) << t;
      EXPECT_EQ(r.Port, piste.Port) << t;
      EXPECT_EQ(r.Channel, piste.Channel) << t;
      EXPECT_EQ(r.Instrument, s.MidiChannels[static_cast<size_t>(piste.Port - 1)]
                                  [static_cast<size_t>(piste.Channel - 1)].Instrument)
          << t;
    }
    TrackGrid& grille = *w->Bas()->Grille();
    const QImage grilleVue = grille.ImageGrille().copy();
    grille.Actualiser();
    EXPECT_TRUE(grilleVue == grille.ImageGrille()) << "the track grid shows an older state";
  }

  // Runs `action`, checks, then undoes and redoes the step it made (if any)
  // and undoes it again, checking after each.
  void Pas(const std::string& nom, const std::function<void()>& action) {
    const int avant = w->Doc().Historique().NbSnapshots() - w->Doc().Historique().NbAnnules();
    action();
    Verifier(nom);
    const int apres = w->Doc().Historique().NbSnapshots() - w->Doc().Historique().NbAnnules();
    if (apres <= avant || !w->Action("Edition_Annuler")->isEnabled()) return;
    w->Action("Edition_Annuler")->trigger();
    Verifier(nom + ", undone");
    w->Action("Edition_Retablir")->trigger();
    Verifier(nom + ", redone");
    w->Action("Edition_Annuler")->trigger();
    Verifier(nom + ", undone again");
  }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> w;
};

// What the table leaves out: commands that leave the editor, write files,
// sound, print or open a window of their own that shows no score state.
bool HorsTable(const CommandDef& d) {
  switch (d.handler) {
    case Handler::None:
    case Handler::Nouveau:
    case Handler::Ouvrir:
    case Handler::Enregistrer:
    case Handler::EnregistrerSous:
    case Handler::ExportMidi:
    case Handler::ExportFw3:
    case Handler::ExportAscii:
    case Handler::ExportImage:
    case Handler::Quitter:
    case Handler::Aide:
    case Handler::APropos:
    case Handler::ControleVolume:
    case Handler::Lecture:
    case Handler::ExportAudio:
    case Handler::Impression:
    case Handler::OutilsMusicaux:
    case Handler::Annuler:
    case Handler::Retablir:
      return true;
    default:
      break;
  }
  // Commands that open the desktop's browser or the sound setup.
  for (std::string_view n : {"Fichier_Parcourir", "Fichier_SearchOnTheWeb", "Options_MIDISetup",
                             "Options_WaveExportSetup", "Fichier_Import_MIDI", "Tools_SpeedTrainer"})
    if (d.name == n) return true;
  return false;
}

TEST_F(ChangeFlowTest, EveryCommandThenUndoAndRedoLeavesTheWindowsShowingTheDocument) {
  DefaultAnswers reponses;
  Verifier("the sample score");
  int lances = 0;
  for (const CommandDef& d : CommandTable()) {
    if (HorsTable(d)) continue;
    QAction* a = w->Action(d.name);
    ASSERT_NE(a, nullptr) << d.name;
    if (!a->isEnabled()) continue;
    ++lances;
    Pas(std::string(d.name), [a] { a->trigger(); });
  }
  EXPECT_GT(lances, 100);
}

TEST_F(ChangeFlowTest, AnAsciiTabImportAndItsUndoAreShownAtOnce) {
  // Bars 1-3 of track 1 are replaced while the cursor stands on bar 2, in
  // the single-track and in the multitrack view.
  for (bool multipiste : {false, true}) {
    if (multipiste) w->Action("Affichage_Vue_Multipiste")->trigger();
    w->CommandesDialogues()->Montrer = [](QDialog& d) {
      auto& i = dynamic_cast<TFImportASCII&>(d);
      i.Memo()->setPlainText(kTab);
      i.Importer()->click();
      return i.result();
    };
    Pas(multipiste ? "ASCII import, multitrack" : "ASCII import", [&] {
      dialogs.answers = {MessageResult::Oui};  // yes to replacing the track's bars
      w->Action("Fichier_Import_ASCII")->trigger();
      EXPECT_EQ(w->Partition().MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 3);
    });
  }
}

TEST_F(ChangeFlowTest, AKeystrokeRefreshesTheWindowsOnce) {
  ScoreView& v = *w->VueScore();
  v.setFocus();
  const int avant = w->Evenements().NbEnvois();
  QTest::keyClick(&v, Qt::Key_Backspace);  // a note deleted and a move: two announcements
  EXPECT_EQ(w->Evenements().NbEnvois(), avant + 1);
  Verifier("Backspace");
  QTest::keyClick(&v, Qt::Key_5);
  Verifier("a digit");
}

TEST_F(ChangeFlowTest, UndoAfterTheMultitrackViewShowedAHiddenTrackKeepsTheCursorOnAShownTrack) {
  cPartition& p = w->Partition();
  // Track 2 is hidden from the mixer while the cursor is on it, then a note goes there.
  w->Action("Track_Next")->trigger();
  ASSERT_EQ(p.NumPisteEC, 2);
  w->Doc().Editeur().Modifier("TFW_MixTable", [&] {
    p.Piste(2)->Visible = false;
    return true;
  });
  QTest::keyClick(w->VueScore(), Qt::Key_7);
  Verifier("note on the hidden track");
  // The multitrack view shows the cursor's track; undo hides it again.
  w->Action("Affichage_Vue_Multipiste")->trigger();
  Verifier("multitrack view");
  EXPECT_TRUE(p.Piste(2)->Visible);
  w->Action("Edition_Annuler")->trigger();
  Verifier("undo");
  EXPECT_FALSE(p.Piste(2)->Visible);
  EXPECT_EQ(p.NumPisteEC, 1);
}

}  // namespace
}  // namespace fw
