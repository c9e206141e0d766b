// Selecting beats in the score view with real key and mouse events, and what
// the selection commands do with them: copy, cut, paste, delete and the note
// commands, each undone; the zoom; the pictures on a dark palette.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <sstream>

#include "UiFixtures.h"
#include "tools/ScoreToolsFixtures.h"
#include "ui/window/MainWindow.h"
#include "ui/views/ScoreView.h"
#include "ui/common/ThemedIcons.h"
#include "view/MusicGlyphs.h"

namespace fw {
namespace {

using test::B;

B Q(int fret) { return B{{{1, fret}}}; }

// Track 1 and 2: 10m + b in quarters on string 1 (track 2 adds 50).
class SelectionTest : public ::testing::Test {
 public:
  // Each test starts from a fresh configuration and a shown 1280 by 900 window. The score is then
  // rebuilt by hand: four bars on two tracks, with fret 50 * (t - 1) + 10 * m + b on beat b of bar
  // m. For example, track 2, bar 3, beat 2 holds fret 82, so any printed fret tells which track,
  // bar and beat it came from.
  void SetUp() override {
    test::FreshStart();
    Config().JouerPendantSaisie = false;
    w = std::make_unique<TMainForm>(&dialogs);
    w->resize(1280, 900);
    w->show();
    v = w->VueScore();
    if (auto* s = w->findChild<QSplitter*>("RzSizePanel_H")) s->setSizes({750, 100});
    cPartition& p = w->Partition();
    // Four bars first, then a second track inserted after track 1 and reset, so both tracks exist
    // before the loop below writes into them.
    test::NouvellePartition(p, 4);
    p.InsererPisteApres(1);
    p.ReinitialiserPiste(2, false);
    for (int t = 1; t <= 2; ++t)
      for (int m = 1; m <= 4; ++m)
        test::Ecrire(p, m, t, {Q(50 * (t - 1) + 10 * m + 1), Q(50 * (t - 1) + 10 * m + 2),
                               Q(50 * (t - 1) + 10 * m + 3), Q(50 * (t - 1) + 10 * m + 4)});
    // The loop wrote straight into the score, so the document is reloaded afterwards. The same
    // call follows the other direct edits to the score in these tests.
    w->Doc().Charge();
    // Every case below starts with the multitrack view on, including the presses and shift-presses
    // that reach track 2.
    Multipiste(true);
  }
  void TearDown() override {
    w.reset();
    Config() = cConfig{};
  }
  // The action is checkable and trigger toggles it, so it is triggered only when its state differs
  // from the one asked for. Processing events then lets the view lay out again.
  void Multipiste(bool oui) {
    QAction* a = w->Action("Affichage_Vue_Multipiste");
    if (a->isChecked() != oui) a->trigger();
    QCoreApplication::processEvents();
  }
  // Takes (track, bar, beat), while PointNote takes (bar, track, beat, string); the note is always
  // on string 1. A null point means the note was not placed on screen. EXPECT is used rather than
  // ASSERT because this function returns a value.
  QPoint Point(int t, int m, int b) const {
    const QPoint pt = v->PointNote(m, t, b, 1);
    EXPECT_FALSE(pt.isNull()) << "track " << t << " bar " << m << " beat " << b;
    return pt;
  }
  void Cliquer(int t, int m, int b, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(v->viewport(), Qt::LeftButton, mods, Point(t, m, b));
  }
  // Press, one move, release. The move is a hand-made QMouseEvent with LeftButton among the held
  // buttons, so the view sees a drag in progress rather than a plain hover.
  void Glisser(int t1, int m1, int b1, int t2, int m2, int b2) {
    QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, Point(t1, m1, b1));
    const QPoint fin = Point(t2, m2, b2);
    QMouseEvent move(QEvent::MouseMove, fin, v->viewport()->mapToGlobal(fin), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &move);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, fin);
  }
  // Sets the cursor fields of the score directly, without going through the view, then puts the
  // cursor on string 1.
  void Curseur(int t, int m, int b) {
    cPartition& p = w->Partition();
    p.NumPisteEC = t;
    p.NumMesureEC = m;
    p.NumAccordEC = b;
    w->Doc().Editeur().PlacerCorde(1);
  }
  // The selection as "t1-t2 m1:b1-m2:b2" (beats on the first track), or "none".
  std::string Choix() const {
    const Selection& s = w->Doc().Choix();
    if (s.Vide()) return "none";
    const cPartition& p = w->Partition();
    std::ostringstream o;
    // The start is the first beat of the first track. The end is the second value
    // AccordsDansMesure gives for the last bar on that track. Shift+Right twice from 1:2 prints
    // "1-1 1:2-1:4".
    const auto [m1, b1] = s.PremierAccord(p, s.PisteDebut());
    o << s.PisteDebut() << "-" << s.PisteFin() << " " << m1 << ":" << b1 << "-" << s.DerniereMesure() << ":"
      << s.AccordsDansMesure(p, s.DerniereMesure(), s.PisteDebut()).second;
    return o.str();
  }
  // Frets on string 1 of a track, "r" for a rest.
  std::string Piste(int t) const {
    // Each beat is written with a leading space, and bars are joined by " |". A beat that is not a
    // quarter gets its Duree value after a colon, as in " 13:1". "e" marks an empty beat.
    std::ostringstream o;
    const cPartition& p = w->Partition();
    for (int m = 1; m <= p.NbMesures(); ++m) {
      if (m > 1) o << " |";
      for (const cAccord& a : p.MesurePiste(m, t)->Accords()) {
        if (a.Statut == ACCORD_SILENCE) o << " r";
        else if (a.Statut == ACCORD_VIDE) o << " e";
        else o << ' ' << int(a.Note(1)->Case) << (a.Duree != DUREE_NOIRE ? ":" + std::to_string(a.Duree) : "");
      }
    }
    return o.str();
  }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> w;
  ScoreView* v = nullptr;
};

TEST_F(SelectionTest, MadeWithKeysAndMouse) {
  struct Cas {
    const char* nom;
    std::function<void(SelectionTest&)> faire;
    const char* attendu;
  };
  // Makes a step that sends one key, with Shift by default. puis chains steps and curseur places
  // the cursor; the cases are built from these three.
  const auto touche = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::ShiftModifier) {
    return [k, m](SelectionTest& f) { QTest::keyClick(f.v, k, m); };
  };
  const auto puis = [](std::vector<std::function<void(SelectionTest&)>> etapes) {
    return [etapes](SelectionTest& f) {
      for (const auto& e : etapes) e(f);
    };
  };
  const auto curseur = [](int t, int m, int b) { return [=](SelectionTest& f) { f.Curseur(t, m, b); }; };
  // The cases run one after another in the same window, so the cursor and view state carry over
  // between them. Only the selection is cleared. SelectAllTwice shows Ctrl+A widening in two
  // stages: first the whole of the current track, then every track.
  const Cas cas[] = {
      {"ShiftRightTwice", puis({curseur(1, 1, 2), touche(Qt::Key_Right), touche(Qt::Key_Right)}), "1-1 1:2-1:4"},
      {"ShiftRightOverTheBarLine", puis({curseur(1, 1, 4), touche(Qt::Key_Right)}), "1-1 1:4-2:1"},
      {"ShiftLeftBackOverTheBarLine", puis({curseur(1, 2, 1), touche(Qt::Key_Left), touche(Qt::Key_Left)}),
       "1-1 1:3-2:1"},
      {"ShiftEnd", puis({curseur(1, 2, 2), touche(Qt::Key_End)}), "1-1 2:2-2:4"},
      {"ShiftHome", puis({curseur(1, 2, 3), touche(Qt::Key_Home)}), "1-1 2:1-2:3"},
      {"ShiftClick", [](SelectionTest& f) { f.Cliquer(1, 1, 2), f.Cliquer(1, 2, 3, Qt::ShiftModifier); },
       "1-1 1:2-2:3"},
      {"ShiftClickOnAnotherTrack", [](SelectionTest& f) { f.Cliquer(1, 2, 2), f.Cliquer(2, 2, 3, Qt::ShiftModifier); },
       "1-2 2:2-2:3"},
      {"Drag", [](SelectionTest& f) { f.Glisser(1, 1, 1, 1, 3, 2); }, "1-1 1:1-3:2"},
      {"DragBackwardsAcrossTracks", [](SelectionTest& f) { f.Glisser(2, 3, 2, 1, 2, 3); }, "1-2 2:3-3:2"},
      {"SelectAllThenEveryTrack", puis({curseur(2, 2, 2), touche(Qt::Key_A, Qt::ControlModifier)}), "2-2 1:1-4:4"},
      {"SelectAllTwice",
       puis({curseur(1, 2, 2), touche(Qt::Key_A, Qt::ControlModifier), touche(Qt::Key_A, Qt::ControlModifier)}),
       "1-2 1:1-4:4"},
      {"EscapeClears", puis({curseur(1, 1, 1), touche(Qt::Key_Right), touche(Qt::Key_Escape, Qt::NoModifier)}),
       "none"},
      {"PlainClickClears", puis({curseur(1, 1, 1), touche(Qt::Key_Right), [](SelectionTest& f) { f.Cliquer(1, 3, 1); }}),
       "none"},
      {"PlainArrowClears", puis({curseur(1, 1, 1), touche(Qt::Key_Right), touche(Qt::Key_Right, Qt::NoModifier)}),
       "none"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Cleared before each case so that a selection left by the previous case cannot combine with
    // this one.
    w->Doc().EffacerChoix();
    c.faire(*this);
    EXPECT_EQ(Choix(), c.attendu);
    // The status bar says what is selected.
    const auto* etat = w->findChild<QLabel*>("Status_Selection");
    ASSERT_NE(etat, nullptr);
    // The selection label is shown exactly when something is selected.
    EXPECT_EQ(etat->isVisibleTo(w.get()), std::string(c.attendu) != "none");
  }
  // Selecting changes nothing in the score.
  EXPECT_FALSE(w->Doc().Historique().PeutAnnuler());
}

TEST_F(SelectionTest, MarkerMovesGoToAltArrows) {
  EXPECT_EQ(w->Action("Marker_AllerPrec")->shortcut(), QKeySequence("Alt+Left"));
  EXPECT_EQ(w->Action("Marker_AllerSuiv")->shortcut(), QKeySequence("Alt+Right"));
  // Shift+Right no longer jumps to a marker: it selects.
  w->Partition().AjouterMarker(3, cMarker{nullptr, "B", 255});
  Curseur(1, 1, 1);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(w->Partition().NumMesureEC, 1);
  QTest::keyClick(v, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(w->Partition().NumMesureEC, 3);
}

TEST_F(SelectionTest, CopyPasteCutDeleteWithTheKeys) {
  const std::string avant = Piste(1);
  struct Cas {
    const char* nom;
    bool inserer;
    std::function<void(SelectionTest&)> faire;
    const char* piste1;
  };
  // Selects beats 1:2 and 1:3 (frets 12 and 13), copies them, presses on the target beat and
  // pastes there.
  const auto copierColler = [](int m, int b) {
    return [=](SelectionTest& f) {
      f.Curseur(1, 1, 2);
      QTest::keyClick(f.v, Qt::Key_Right, Qt::ShiftModifier);
      QTest::keyClick(f.v, Qt::Key_C, Qt::ControlModifier);
      f.Cliquer(1, m, b);
      QTest::keyClick(f.v, Qt::Key_V, Qt::ControlModifier);
    };
  };
  // PasteReplaces at 3:2 overwrites 32 and 33. PasteInserts at 3:4 pushes 34 on: bar 3 becomes 31
  // 32 33 12, and a new bar 13 34 r appears. Cut turns 2:1 and 2:2 into rests. Shift+End from 4:3
  // and Delete rest beats 3 and 4.
  const Cas cas[] = {
      {"PasteReplaces", false, copierColler(3, 2), " 11 12 13 14 | 21 22 23 24 | 31 12 13 34 | 41 42 43 44"},
      {"PasteInserts", true, copierColler(3, 4),
       " 11 12 13 14 | 21 22 23 24 | 31 32 33 12 | 13 34 r | 41 42 43 44"},
      {"Cut", false,
       [](SelectionTest& f) {
         f.Curseur(1, 2, 1);
         QTest::keyClick(f.v, Qt::Key_Right, Qt::ShiftModifier);
         QTest::keyClick(f.v, Qt::Key_X, Qt::ControlModifier);
       },
       " 11 12 13 14 | r r 23 24 | 31 32 33 34 | 41 42 43 44"},
      {"Delete", false,
       [](SelectionTest& f) {
         f.Curseur(1, 4, 3);
         QTest::keyClick(f.v, Qt::Key_End, Qt::ShiftModifier);
         QTest::keyClick(f.v, Qt::Key_Delete);
       },
       " 11 12 13 14 | 21 22 23 24 | 31 32 33 34 | 41 42 r r"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    w->Doc().EffacerChoix();
    QAction* mode = w->Action("Edition_CollerInsertion");
    // Insert-mode paste is a checkable action, so it is toggled only when the case needs the other
    // mode.
    if (mode->isChecked() != c.inserer) mode->trigger();
    c.faire(*this);
    EXPECT_EQ(Piste(1), c.piste1);
    EXPECT_TRUE(dialogs.messages.empty());
    // A single Ctrl+Z must bring the whole track back, so each command counts as one undo step.
    QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Piste(1), avant);
  }
  // Without a selection, Delete clears the cursor note as it always did.
  w->Doc().EffacerChoix();
  Curseur(1, 1, 2);
  QTest::keyClick(v, Qt::Key_Delete);
  EXPECT_EQ(w->Partition().MesurePiste(1, 1)->Accord(2)->Statut, ACCORD_SILENCE);
}

TEST_F(SelectionTest, PasteIntoATrackWithFewerStringsIsRefused) {
  cPartition& p = w->Partition();
  // Track 2 drops to four strings and is reset, then the document is reloaded, so the copied
  // six-string beats no longer fit it.
  p.Piste(2)->NbCordes = 4;
  p.ReinitialiserPiste(2, true);
  w->Doc().Charge();
  Curseur(1, 1, 1);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
  Cliquer(2, 1, 1);
  QTest::keyClick(v, Qt::Key_V, Qt::ControlModifier);
  // A single message with this text, and no undo step: the refused paste changes nothing.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte, Traduire("Paste-CollageImpNbCordesDiff"));
  EXPECT_FALSE(w->Doc().Historique().PeutAnnuler());
}

TEST_F(SelectionTest, NoteCommandsActOnTheWholeSelection) {
  // Two Shift+Right from 1:3 select 1:3, 1:4 and 2:1, so the selection crosses the bar line.
  Curseur(1, 1, 3);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  w->Action("Duree_Accord_Croche")->trigger();
  EXPECT_EQ(Piste(1), " 11 12 13:1 14:1 | 21:1 22 23 24 | 31 32 33 34 | 41 42 43 44");
  w->Action("Note_NSUp")->trigger();
  // Each of the three selected frets goes up by one (13 to 14, 14 to 15, 21 to 22), and the
  // durations set in the step before are kept.
  EXPECT_EQ(Piste(1), " 11 12 14:1 15:1 | 22:1 22 23 24 | 31 32 33 34 | 41 42 43 44");
  // Each command was one step.
  QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Piste(1), " 11 12 13:1 14:1 | 21:1 22 23 24 | 31 32 33 34 | 41 42 43 44");
  QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Piste(1), " 11 12 13 14 | 21 22 23 24 | 31 32 33 34 | 41 42 43 44");
}

TEST_F(SelectionTest, BarDialogsStartFromTheSelection) {
  Curseur(1, 2, 2);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
  // Four Shift+Right from 2:2 reach 3:2.
  ASSERT_EQ(Choix(), "1-1 2:2-3:2");
  // Clearing the bars of the selection through the Clear dialog.
  QTimer::singleShot(0, [] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    auto* deb = d->findChild<QLineEdit*>();
    ASSERT_NE(deb, nullptr);
    EXPECT_EQ(deb->text(), "2");
    QTest::keyClick(d, Qt::Key_Return);
  });
  w->Action("Bar_Clear")->trigger();
  // Both bars 2 and 3 are emptied whole, including the beats outside the selection.
  EXPECT_EQ(Piste(1), " 11 12 13 14 | e | e | 41 42 43 44");
}

// The cursor is put on the last beat of bar 4, the far end of the score.
TEST_F(SelectionTest, ZoomKeepsTheCursorInView) {
  QComboBox* boite = w->findChild<QComboBox*>("Status_Zoom");
  ASSERT_NE(boite, nullptr);
  Curseur(1, 4, 4);
  struct Pas {
    std::function<void()> faire;
    int zoom;
  };
  const auto ctrl = [this](Qt::Key k) { return [this, k] { QTest::keyClick(v, k, Qt::ControlModifier); }; };
  const auto molette = [this](int d) {
    return [this, d] {
      const QPoint c = v->viewport()->rect().center();
      QWheelEvent e(c, v->viewport()->mapToGlobal(c), {}, {0, d}, Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
      QApplication::sendEvent(v->viewport(), &e);
    };
  };
  // Starting from 100: Ctrl+Plus gives 110 and Ctrl+= gives 125. One wheel notch up gives 150; two
  // notches down go back through 125 to 110. Ctrl+Minus twice gives 100 and then 90, and Ctrl+0
  // returns to 100.
  const Pas pas[] = {{ctrl(Qt::Key_Plus), 110}, {ctrl(Qt::Key_Equal), 125}, {molette(120), 150},
                     {molette(-240), 110},      {ctrl(Qt::Key_Minus), 100},  {ctrl(Qt::Key_Minus), 90},
                     {ctrl(Qt::Key_0), 100}};
  for (const Pas& p : pas) {
    p.faire();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->Zoom(), p.zoom);
    // Each step must agree in three places: the view, the stored setting and the text of the zoom
    // box.
    EXPECT_EQ(Config().Zoom, p.zoom);
    EXPECT_EQ(boite->currentText(), QString("%1 %").arg(p.zoom));
  }
  // Typed into the box, within 25 to 400; the cursor stays on screen.
  for (const auto& [texte, zoom] : {std::pair{"400", 400}, {"1000 %", 400}, {"10", 25}, {"233 %", 233}}) {
    boite->lineEdit()->setText(texte);
    QTest::keyClick(boite->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    v->viewport()->repaint();
    EXPECT_EQ(v->Zoom(), zoom);
    // The cursor's note, beat 4 of bar 4, must still have a place on screen at every zoom.
    EXPECT_FALSE(v->PointNote(4, 1, 4, 1).isNull()) << zoom;
  }
  // The fret digits are drawn where the layout puts them, below and above 100 %.
  for (const char* texte : {"50", "233"}) {
    boite->lineEdit()->setText(texte);
    QTest::keyClick(boite->lineEdit(), Qt::Key_Return);
    const QImage image = v->viewport()->grab().toImage();
    for (int b = 1; b <= 4; ++b) {
      const QPoint c = v->PointNote(4, 1, b, 1);
      ASSERT_FALSE(c.isNull());
      // Counts dark pixels, grey below 110, in the 7 by 7 square around each note's point. At
      // least one means a digit was drawn where the layout says it is.
      int sombres = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (image.rect().contains(c + QPoint(dx, dy)) && qGray(image.pixel(c + QPoint(dx, dy))) < 110) ++sombres;
      EXPECT_GT(sombres, 0) << texte << " % beat " << b;
    }
  }
  // A press lands on the beat under the pointer at any zoom.
  const QPoint pt = v->PointNote(4, 1, 2, 1);
  ASSERT_FALSE(pt.isNull());
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
  EXPECT_EQ(w->Partition().NumAccordEC, 2);
  // Keypad minus with Ctrl still steps the note value, not the zoom.
  QTest::keyClick(v, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(v->Zoom(), 233);
}

TEST_F(SelectionTest, DesktopColoursAndTheWindowsPlaceAreKept) {
  // White paper by default; the desktop's base and text colours on request.
  const auto fond = [this] { return view::CouleurWindows(v->Affichage().Param.ColBackG); };
  EXPECT_EQ(fond(), QColor(Qt::white));
  w->Action("Affichage_CouleursBureau")->trigger();
  EXPECT_TRUE(Config().CouleursBureau);
  EXPECT_EQ(fond(), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(view::CouleurWindows(v->Affichage().Param.FontNotes.Col), QApplication::palette().color(QPalette::Text));
  w->Action("Affichage_CouleursBureau")->trigger();
  EXPECT_EQ(fond(), QColor(Qt::white));

  // The size and place at closing come back with the next window.
  w->resize(900, 640);
  // Closing must store the window's place in the configuration, and a window built afterwards
  // takes back the 900 by 640 size.
  ASSERT_TRUE(w->close());
  ASSERT_FALSE(Config().FenetrePrincipale.empty());
  TMainForm suivante(&dialogs);
  EXPECT_EQ(suivante.size(), QSize(900, 640));
}

// The ink of a picture against the toolbar behind it.
double Contraste(const QImage& image, const QColor& fond) {
  // Linearizes each sRGB channel, then weights red, green and blue into a relative luminance
  // between 0 and 1.
  const auto luminance = [](const QColor& c) {
    const auto canal = [](double v) {
      v /= 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
  };
  // The most opaque pixels are the ink.
  double l = 0;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Pixels with alpha below 200 are skipped as edge or background, so only the ink is
      // averaged.
      if (c.alpha() < 200) continue;
      l += luminance(c);
      ++n;
    }
  // A picture with no opaque pixel gives 0, which fails any contrast threshold.
  if (n == 0) return 0;
  l /= n;
  const double f = luminance(fond);
  // The ratio is always 1 or more, with the lighter luminance on top; each side has 0.05 added.
  // Black ink on white gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(l, f) + 0.05) / (std::min(l, f) + 0.05);
}

TEST(PaletteTest, ToolbarPicturesStandOutOnLightAndDarkPalettes) {
  test::FreshStart();
  // The application palette is saved first and put back at the end.
  const QPalette avant = QApplication::palette();
  QPalette sombre;
  sombre.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
  sombre.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  sombre.setColor(QPalette::Button, QColor(0x35, 0x35, 0x38));
  sombre.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  sombre.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  sombre.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  QPalette clair;
  clair.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
  clair.setColor(QPalette::WindowText, Qt::black);
  for (const QPalette& pal : {clair, sombre}) {
    QApplication::setPalette(pal);
    test::FakeDialogs dialogs;
    // Each window is built after its palette is set, so its toolbar pictures are made for that
    // palette. The window's own Window colour is what they are measured against.
    TMainForm w(&dialogs);
    for (const char* nom : {"Dynamic_f", "Dynamic_ppp", "Duree_Accord_Noire", "Duree_Accord_DCroche", "Beat_Insert"}) {
      SCOPED_TRACE(nom);
      const QIcon icone = w.Action(nom)->icon();
      ASSERT_FALSE(icone.isNull());
      // At least 3 to 1 against the toolbar colour, on both the light and the dark palette.
      EXPECT_GE(Contraste(icone.pixmap(24, 24).toImage(), pal.color(QPalette::Window)), 3.0)
          << (PaletteSombre(pal) ? "dark" : "light");
    }
  }
  QApplication::setPalette(avant);
  Config() = cConfig{};
}

}  // namespace
}  // namespace fw
