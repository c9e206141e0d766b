// The score view: keys typed into it and presses on it, checked on the
// score afterwards and after undo; the layout it keeps up to date edit by
// edit matches one made from scratch.
#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiFixtures.h"
#include "model/Snapshot.h"
#include "ui/window/MainWindow.h"
#include "ui/views/ScoreView.h"

namespace fw {
namespace {

using test::FakeDialogs;

class ScoreViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    Config().JouerPendantSaisie = false;
    w = std::make_unique<TMainForm>(&dialogs);
    w->resize(1000, 900);
    w->show();
    v = w->VueScore();
    ASSERT_NE(v, nullptr);
    // Most of the height to the score, the rest to the track area.
    if (auto* s = w->findChild<QSplitter*>("RzSizePanel_H")) s->setSizes({700, 100});
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    w.reset();
    Config() = cConfig{};
  }
  // Makes the first track a drum track, or a five-string banjo.
  void Preparer(const std::function<void(cPiste&)>& piste) {
    piste(*w->Partition().Piste(1));
    w->Doc().Charge();
    QCoreApplication::processEvents();
  }
  // Sends keys: digits as typed, arrows and the others by name.
  void Taper(const std::vector<std::string>& touches) {
    for (const std::string& t : touches) {
      if (t.size() == 1 && std::isdigit(static_cast<unsigned char>(t[0]))) {
        QTest::keyClick(v, static_cast<Qt::Key>(Qt::Key_0 + (t[0] - '0')));
      } else {
        static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> noms = {
            {"Right", {Qt::Key_Right, Qt::NoModifier}}, {"Left", {Qt::Key_Left, Qt::NoModifier}},
            {"Up", {Qt::Key_Up, Qt::NoModifier}},       {"Down", {Qt::Key_Down, Qt::NoModifier}},
            {"Del", {Qt::Key_Delete, Qt::NoModifier}},  {"Back", {Qt::Key_Backspace, Qt::NoModifier}},
            {"Tab", {Qt::Key_Tab, Qt::NoModifier}},     {"Enter", {Qt::Key_Return, Qt::NoModifier}},
            {"End", {Qt::Key_End, Qt::NoModifier}},     {"CtrlHome", {Qt::Key_Home, Qt::ControlModifier}},
            {"KpPlus", {Qt::Key_Plus, Qt::KeypadModifier}}, {"ShiftKpPlus", {Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier}},
        };
        const auto& [key, mods] = noms.at(t);
        QTest::keyClick(v, key, mods);
      }
    }
  }
  // Frets on each beat of bar `m`, strings joined: "s6:3" per note, "-" for an
  // empty beat, "r" for a rest.
  std::string Mesure(int m = 1) const {
    std::string out;
    const cMesurePiste* mp = w->Partition().MesurePiste(m, 1);
    for (int b = 1; mp && b <= mp->NbAccords(); ++b) {
      const cAccord* a = mp->Accord(b);
      if (!out.empty()) out += " | ";
      if (a->Statut == ACCORD_SILENCE) {
        out += "r";
        continue;
      }
      std::string notes;
      for (int c = 1; c <= w->Partition().Piste(1)->NbCordes; ++c) {
        const cNote* n = a->Note(c);
        if (n && n->APresent()) notes += (notes.empty() ? "" : ",") + ("s" + std::to_string(c) + ":" + std::to_string(n->Case));
      }
      out += notes.empty() ? "-" : notes;
    }
    return out;
  }
  void ToutAnnuler() {
    while (w->Doc().Historique().PeutAnnuler()) w->Doc().Editeur().Annuler();
  }

  FakeDialogs dialogs;
  std::unique_ptr<TMainForm> w;
  ScoreView* v = nullptr;
};

struct Sequence {
  const char* nom;
  std::function<void(cPiste&)> piste;  // null: the default six-string guitar
  int corde;                           // string the cursor starts on
  std::vector<std::string> touches;
  std::string attendu;  // bar 1 afterwards
};

TEST_F(ScoreViewTest, KeySequencesLeaveTheirNotesAndUndoTakesThemBack) {
  auto batterie = [](cPiste& p) { p.Batterie = true; };
  auto banjo = [](cPiste& p) {
    p.NbCordes = 5;
    p.Banjo5Cordes = true;
  };
  const std::vector<Sequence> sequences = {
      {"two digits", nullptr, 1, {"1", "2"}, "s1:12"},
      {"3 then 5 is fret 5", nullptr, 1, {"3", "5"}, "s1:5"},
      {"3 then 0 is fret 30", nullptr, 2, {"3", "0"}, "s2:30"},
      {"4 then 4 is fret 4", nullptr, 1, {"4", "4"}, "s1:4"},
      {"a move ends the first digit", nullptr, 1, {"2", "Right", "5"}, "s1:2 | s1:5"},
      {"up wraps to the last string", nullptr, 1, {"Up", "7"}, "s6:7"},
      {"down wraps to the first string", nullptr, 6, {"Down", "7"}, "s1:7"},
      {"chord on one beat", nullptr, 1, {"0", "Down", "1", "Down", "0"}, "s1:0,s2:1,s3:0"},
      {"drum track takes two digits", batterie, 1, {"4", "2"}, "s1:42"},
      {"drum track up to 99", batterie, 1, {"9", "9"}, "s1:99"},
      {"banjo fifth string: 3 is fret 8", banjo, 5, {"3"}, "s5:8"},
      {"banjo fifth string: 1 2 is fret 12", banjo, 5, {"1", "2"}, "s5:12"},
      {"banjo fifth string open", banjo, 5, {"0"}, "s5:0"},
      {"delete on the last note empties the beat", nullptr, 1, {"5", "Del"}, "-"},
      {"delete on a middle beat's only note makes a rest", nullptr, 1, {"5", "Right", "7", "Left", "Del"}, "r | s1:7"},
      {"left from a new empty beat drops it", nullptr, 1, {"5", "Right", "Left"}, "s1:5"},
      {"enter moves on", nullptr, 1, {"5", "Enter", "6"}, "s1:5 | s1:6"},
      {"backspace deletes and steps back", nullptr, 1, {"5", "Right", "7", "Back"}, "s1:5"},
      {"staff entry adds the note on the lowest fret", nullptr, 1, {"Tab", "Enter"}, "s2:0"},
      {"staff entry delete", nullptr, 1, {"Tab", "Enter", "Del"}, "-"},
      {"semitone up on the keypad goes to the staff", nullptr, 1, {"3", "ShiftKpPlus"}, "s1:4"},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.nom);
    SetUp();
    if (s.piste) Preparer(s.piste);
    w->Doc().Editeur().PlacerCorde(s.corde);
    const std::string avant = Mesure();
    Taper(s.touches);
    EXPECT_EQ(Mesure(), s.attendu);
    ToutAnnuler();
    EXPECT_EQ(Mesure(), avant);
    TearDown();
  }
}

// A brand-new score is empty, not incomplete: the status bar says how to
// start; the first fret typed makes a bar that is filled in part.
TEST_F(ScoreViewTest, ANewScoreSaysHowToStart) {
  auto* etat = w->findChild<QLabel*>("Status_BarIs");
  ASSERT_NE(etat, nullptr);
  EXPECT_NE(etat->text().toStdString(), Traduire("Gene-MesureIncomplete"));
  EXPECT_TRUE(etat->text().contains("fret number")) << etat->text().toStdString();
  Taper({"3"});
  EXPECT_EQ(etat->text().toStdString(), Traduire("Gene-MesureIncomplete"));
  w->Action("Edition_Annuler")->trigger();
  EXPECT_TRUE(etat->text().contains("fret number")) << etat->text().toStdString();
}

TEST_F(ScoreViewTest, RightOnACompleteLastBarAddsABarThatUndoesAlone) {
  Taper({"1", "Right", "2", "Right", "3", "Right", "4"});
  ASSERT_EQ(w->Partition().NbMesures(), 1);
  Taper({"Right"});
  EXPECT_EQ(w->Partition().NbMesures(), 2);
  EXPECT_EQ(w->Partition().NumMesureEC, 2);
  EXPECT_EQ(w->Doc().Historique().NomAnnuler(), "Bar_Add");
  w->Doc().Editeur().Annuler();
  EXPECT_EQ(w->Partition().NbMesures(), 1);
  EXPECT_EQ(Mesure(), "s1:1 | s1:2 | s1:3 | s1:4");
}

TEST_F(ScoreViewTest, PressesLandOnTheBeatAndStringUnderThePointer) {
  Taper({"1", "Right", "2", "Right", "3"});
  cPartition& p = w->Partition();
  p.NumAccordEC = 1;
  struct Cas {
    int beat, corde;
  };
  for (const Cas c : {Cas{1, 1}, Cas{3, 6}, Cas{2, 2}, Cas{1, 4}}) {
    const QPoint pt = v->PointNote(1, 1, c.beat, c.corde);
    ASSERT_FALSE(pt.isNull());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
    EXPECT_EQ(p.NumAccordEC, c.beat);
    EXPECT_EQ(p.CordeEC, c.corde);
  }
  // A press on the staff puts the cursor there: step 34 is the default C.
  const QPoint staff = v->PointNote(1, 1, 2, 0, 34);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, staff);
  EXPECT_EQ(p.NumAccordEC, 2);
  EXPECT_LE(p.CordeEC, 0);
  // A press past the last bar lands on its last beat and, that beat
  // holding notes, moves on: here to a new beat of the incomplete bar.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(v->viewport()->width() - 5, 5));
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(p.NumAccordEC, 4);
  EXPECT_EQ(Mesure(), "s1:1 | s1:2 | s1:3 | -");
}

// The view measures again only what each edit changed; the result must be
// what laying out the whole score gives.
TEST_F(ScoreViewTest, LayoutKeptEditByEditMatchesAFreshLayout) {
  cEditeur& ed = w->Doc().Editeur();
  for (int i = 0; i < 80; ++i) {
    ed.SaisirChiffre(i % 10, true);
    ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
  }
  QCoreApplication::processEvents();
  // Edits in the middle: a chord made longer, notes deleted, a beat inserted.
  ed.PlacerMesure(3);
  Taper({"1", "2", "Down", "9"});
  w->Action("Duree_Accord_Blanche")->trigger();
  ed.PlacerMesure(5);
  Taper({"Del", "Right", "Del"});
  w->Action("Beat_Insert")->trigger();
  v->repaint();
  const view::cAffichage& suivie = v->Affichage();
  view::cAffichage neuve;
  neuve.Param = suivie.Param;
  neuve.LargeurZone = suivie.LargeurZone;
  neuve.HauteurZone = suivie.HauteurZone;
  neuve.HauteurLigne = suivie.HauteurLigne;
  neuve.CompterPistesVisibles(w->Partition());
  neuve.ActualiserPiste(w->Partition(), 1);
  ASSERT_EQ(suivie.NbMesures(), neuve.NbMesures());
  ASSERT_GT(neuve.Mesure(neuve.NbMesures()).AffLigne, 2);
  for (int m = 1; m <= neuve.NbMesures(); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(suivie.Mesure(m).AffLigne, neuve.Mesure(m).AffLigne);
    EXPECT_DOUBLE_EQ(suivie.Mesure(m).AffX, neuve.Mesure(m).AffX);
    EXPECT_DOUBLE_EQ(suivie.Mesure(m).AffLargeurContenu, neuve.Mesure(m).AffLargeurContenu);
    for (int b = 1; b <= w->Partition().MesurePiste(m, 1)->NbAccords(); ++b)
      EXPECT_EQ(suivie.XRelatif(m, 1, b), neuve.XRelatif(m, 1, b));
  }
}

TEST_F(ScoreViewTest, SnapshotDifferencesNameTheChangedMeasures) {
  cEditeur& ed = w->Doc().Editeur();
  ed.InsererMesure();
  ed.InsererMesure();
  cUndoRedo& h = w->Doc().Historique();
  auto avant = h.EtatCourant();
  ed.PlacerMesure(2);
  ed.SaisirChiffre(5, true);
  auto changes = h.EtatCourant()->Differences(*avant);
  ASSERT_TRUE(changes);
  EXPECT_EQ(*changes, (std::vector<std::pair<int, int>>{{2, 1}}));
  avant = h.EtatCourant();
  ed.BasculerRepetDebut();
  changes = h.EtatCourant()->Differences(*avant);
  ASSERT_TRUE(changes);
  EXPECT_EQ(*changes, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}}));
  avant = h.EtatCourant();
  ed.InsererMesure();
  EXPECT_FALSE(h.EtatCourant()->Differences(*avant));
}

TEST_F(ScoreViewTest, DisplayModesLayOutAgainAndKeepTheCursorVisible) {
  cEditeur& ed = w->Doc().Editeur();
  for (int i = 0; i < 400; ++i) {
    ed.SaisirChiffre(i % 10, true);
    ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
  }
  QCoreApplication::processEvents();
  const view::cAffichage& a = v->Affichage();
  // The cursor's bar, at the end of a long score, is scrolled into view.
  const int bas = v->verticalScrollBar()->value();
  EXPECT_GT(bas, 0);
  EXPECT_FALSE(v->PointNote(w->Partition().NumMesureEC, 1, 1, 1).isNull());
  // A notch of the wheel scrolls one row.
  QWheelEvent molette(QPointF(50, 50), v->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(v->viewport(), &molette);
  EXPECT_EQ(v->verticalScrollBar()->value(), bas - 1);
  w->Action("Affichage_Scrolling_Horizontal")->trigger();
  EXPECT_FALSE(a.ScrollingVertical);
  EXPECT_TRUE(w->Doc().Vue().Horizontal);
  EXPECT_GT(v->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(v->PointNote(w->Partition().NumMesureEC, 1, 1, 1).isNull());
  ed.PlacerMesure(1);
  // Back at the start: the first beat (after the clef and time signatures) 70 pixels from the left edge.
  EXPECT_EQ(v->horizontalScrollBar()->value(),
            std::max(0, 15 + view::DecalagePremierTemps(w->Partition(), 1, 1, true) - 70));
  w->Action("Affichage_Scrolling_Vertical")->trigger();
  EXPECT_TRUE(a.ScrollingVertical);
  // Without notation the rows are lower.
  const int avec = a.HauteurLigne;
  w->Action("Affichage_StandardNotation")->trigger();
  EXPECT_FALSE(w->Doc().Vue().NotationVisible);
  EXPECT_LT(a.HauteurLigne, avec);
  // The staff cursor goes back to a string when the staff goes.
  w->Action("Affichage_StandardNotation")->trigger();
  Taper({"Tab"});
  ASSERT_LE(w->Partition().CordeEC, 0);
  w->Action("Affichage_StandardNotation")->trigger();
  EXPECT_GE(w->Partition().CordeEC, 1);
}

// View > Show Dynamics (F12) and Show Let Ring (F11), pressed on the
// keyboard: each changes the drawing of a soft let-ring note and its stored
// setting, and pressing it again brings the first drawing back. Printing
// follows the same settings.
TEST_F(ScoreViewTest, ShowDynamicsAndLetRingRedrawAndAreStored) {
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  v->setFocus();
  Taper({"5"});
  cNote* n = w->Partition().MesurePiste(1, 1)->Accord(1)->Note(w->Partition().CordeEC);
  ASSERT_NE(n, nullptr);
  n->Nuance = 1;  // ppp: very light grey when dynamics are shown
  n->EffetsNote = Owned<cEffets_Note>(cEffets_Note{});
  n->EffetsNote->LetRing = true;
  w->Doc().Charge();
  QCoreApplication::processEvents();
  auto image = [&] {
    QCoreApplication::processEvents();
    return v->viewport()->grab().toImage();
  };
  const QImage avant = image();
  struct Cas {
    Qt::Key touche;
    bool cConfig::*reglage;
  };
  for (const Cas& c : {Cas{Qt::Key_F12, &cConfig::ShowDynamic}, Cas{Qt::Key_F11, &cConfig::ShowLetRingNotes}}) {
    SCOPED_TRACE(c.touche == Qt::Key_F12 ? "F12" : "F11");
    QTest::keyClick(w->windowHandle(), c.touche);
    EXPECT_TRUE(Config().*c.reglage);
    EXPECT_NE(image(), avant);
    QTest::keyClick(w->windowHandle(), c.touche);
    EXPECT_FALSE(Config().*c.reglage);
    EXPECT_EQ(image(), avant);
  }
}

}  // namespace
}  // namespace fw
