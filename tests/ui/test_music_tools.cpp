// The musical tool windows: the tuner on a fake sound input, the fretboard
// and keyboard views, the scales dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "UiFixtures.h"
#include "model/Fixtures.h"
#include "ui/window/MainWindow.h"
#include "ui/controllers/MusicTools.h"
#include "ui/controllers/Playback.h"
#include "ui/dialogs/ScalesDialog.h"
#include <QListWidget>
#include "ui/dialogs/TunerDialog.h"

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

  // The views laid out as on screen.
  void Montrer() {
    fenetre->show();
    QApplication::processEvents();
  }
  static void Survoler(QWidget* w, QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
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

TEST_F(MusicToolsWindow, FretboardClicksEnterNotesAsUndoSteps) {
  cPartition& p = fenetre->Partition();
  test::Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}});
  p.Piste(1)->Capo = 2;
  fenetre->Doc().Charge();
  TFFretBoard& vue = *fenetre->Outils()->Manche();
  Montrer();
  // With capo 2, fret 5 of string 1 on the neck enters fret 3.
  QTest::mouseClick(vue.Manche(), Qt::LeftButton, {}, vue.PointDe(1, 5));
  const cNote* n = p.MesurePiste(1, 1)->Accord(1)->Note(1);
  EXPECT_EQ(n->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(n->Case, 3);
  EXPECT_TRUE(fenetre->Action("Edition_Annuler")->isEnabled());
  Survoler(vue.Manche(), vue.PointDe(3, 4));
  EXPECT_EQ(vue.TexteSurvol(), "B");  // G string, fourth fret of the neck (2 above the capo)
  ASSERT_EQ(vue.Marqueurs().size(), 1u);
  EXPECT_EQ(vue.Marqueurs()[0].Position, 5);
  // A right click enters, then moves on to the next beat.
  QTest::mouseClick(vue.Manche(), Qt::RightButton, {}, vue.PointDe(2, 7));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 5);
  EXPECT_EQ(p.NumAccordEC, 2);
  fenetre->Action("Edition_Annuler")->trigger();
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(2)->TypeNote, NOTE_VIDE);
  EXPECT_EQ(n->Case, 3);
  // Inverted, the same string and fret are found on the other side.
  Config().FretBoard_DisplaySens = 2;
  p.NumAccordEC = 1;
  QTest::mouseClick(vue.Manche(), Qt::LeftButton, {}, vue.PointDe(1, 5));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->TypeNote, NOTE_VIDE);  // the same fret: removed
}

TEST_F(MusicToolsWindow, KeyboardClicksAndTheViewsFollowTheCursor) {
  fenetre->Action("Affichage_ToolBar_FretBoard")->trigger();
  fenetre->Action("Affichage_ToolBar_KeyBoard")->trigger();
  cPartition& p = fenetre->Partition();
  test::Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}});
  test::PoserNote(p, 1, 1, 2, 1, NOTE_NORMALE, 5);
  fenetre->Doc().Charge();
  TFKeyBoard& clavier = *fenetre->Outils()->Clavier();
  Montrer();
  QTest::mouseClick(clavier.Clavier(), Qt::LeftButton, {}, clavier.PointDe(45));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(5)->TypeNote, NOTE_NORMALE);
  Survoler(clavier.Clavier(), clavier.PointDe(46));
  EXPECT_EQ(clavier.TexteSurvol(), "A#2");
  p.Mesure(1)->Tonalite = -1;
  Survoler(clavier.Clavier(), clavier.PointDe(46));
  EXPECT_EQ(clavier.TexteSurvol(), "Bb2");
  Config().KeyBoard_DisplayMode = MODE_ACCORD;
  ASSERT_EQ(clavier.Touches().size(), 1u);
  EXPECT_EQ(clavier.Touches()[0].first, 45);
  // The step command moves the cursor: both views now show the second beat.
  fenetre->Action("Lecture_PasAPas_Av")->trigger();
  ASSERT_EQ(clavier.Touches().size(), 1u);
  EXPECT_EQ(clavier.Touches()[0].first, 69);
  EXPECT_EQ(fenetre->Outils()->Manche()->Marqueurs()[0].Position, 5);
  // While the score plays the views follow it and take no clicks.
  fenetre->Action("Lecture_JouerDebut")->trigger();
  ASSERT_TRUE(fenetre->ControleurLecture()->EnLecture());
  QTRY_VERIFY_WITH_TIMEOUT(p.NumAccordEC == 2, 5000);
  EXPECT_EQ(clavier.Touches()[0].first, 69);
  QTest::mouseClick(clavier.Clavier(), Qt::LeftButton, {}, clavier.PointDe(50));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(2)->Note(4)->TypeNote, NOTE_VIDE);
  fenetre->Action("Lecture_Stop")->trigger();
  // Drum tracks: nothing shown, nothing entered.
  p.Piste(1)->Batterie = true;
  p.NumAccordEC = 1;
  EXPECT_TRUE(clavier.Touches().empty());
  QTest::mouseClick(clavier.Clavier(), Qt::LeftButton, {}, clavier.PointDe(50));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(4)->TypeNote, NOTE_VIDE);
}

TEST_F(MusicToolsWindow, ViewToolbarsFollowTheirCommands) {
  // Hidden on a first start: the score has the room.
  QToolBar* barre = fenetre->Outils()->BarreManche();
  EXPECT_TRUE(barre->isHidden());
  EXPECT_FALSE(fenetre->Action("Affichage_ToolBar_FretBoard")->isChecked());
  fenetre->Action("Affichage_ToolBar_FretBoard")->trigger();
  EXPECT_FALSE(barre->isHidden());
  EXPECT_TRUE(fenetre->Action("Affichage_ToolBar_FretBoard")->isChecked());
  EXPECT_TRUE(fenetre->Outils()->BarreClavier()->isHidden());
  fenetre->Action("Affichage_ToolBar_FretBoard")->trigger();
  EXPECT_TRUE(barre->isHidden());
}

TEST_F(MusicToolsWindow, ScalesAreShownPlayedAndPlacedOnTheViews) {
  cPartition& p = fenetre->Partition();
  p.Piste(1)->Capo = 2;
  Config().EcouterGamme = false;
  ASSERT_TRUE(fenetre->Outils()->BarreClavier()->isHidden());
  fenetre->Action("Tools_Scales")->trigger();
  TFScales* d = fenetre->Outils()->Gammes();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->isVisible());
  // The keyboard toolbar comes with the scales, its toggle checked.
  EXPECT_FALSE(fenetre->Outils()->BarreClavier()->isHidden());
  EXPECT_TRUE(fenetre->Action("Affichage_ToolBar_KeyBoard")->isChecked());
  EXPECT_TRUE(dialogs.messages.empty());
  std::vector<std::vector<int>> joues;
  d->Jouer = [&](const std::vector<int>& cles) { joues.push_back(cles); };
  // The shipped list starts with the major scale: on C, C D E F G A B.
  d->Choisir(0, 0);
  std::vector<std::string> boutons;
  for (int i = 1; i <= MAX_DEGRES; ++i)
    if (d->Degre(i)->isVisibleTo(d)) boutons.push_back(d->Degre(i)->text().toStdString());
  EXPECT_EQ(boutons, (std::vector<std::string>{"C", "D", "E", "F", "G", "A", "B"}));
  EXPECT_EQ(d->Affichage().Intervalles, (std::vector<std::string>{"T", "2M", "3M", "4", "5", "6M", "7M"}));
  EXPECT_EQ(d->Affichage().Pas, (std::vector<std::string>{"1", "1", "\u00bd", "1", "1", "1"}));
  // Both views went to their scale display; the points sit above the capo.
  EXPECT_EQ(Config().FretBoard_DisplayMode, MODE_GAMME);
  EXPECT_EQ(Config().KeyBoard_DisplayMode, MODE_GAMME);
  const std::vector<Marqueur> m = fenetre->Outils()->Manche()->Marqueurs();
  ASSERT_FALSE(m.empty());
  for (const Marqueur& x : m) {
    EXPECT_EQ(x.Genre, GenreMarqueur::Gamme);
    const int classe = x.Cle % 12;
    EXPECT_TRUE(classe == 0 || classe == 2 || classe == 4 || classe == 5 || classe == 7 || classe == 9 || classe == 11);
    EXPECT_GE(x.Position, 2);  // nothing below the capo
  }
  EXPECT_EQ(fenetre->Outils()->Clavier()->Touches().size(), 7u * NB_OCTAVES);
  // A degree button plays its note; Listen plays the scale from key 48.
  d->Degre(3)->click();
  ASSERT_EQ(joues.size(), 1u);
  EXPECT_EQ(joues[0], (std::vector<int>{52}));
  d->BoutonSon()->click();
  ASSERT_EQ(joues.size(), 2u);
  EXPECT_EQ(joues[1], (std::vector<int>{48, 50, 52, 53, 55, 57, 59}));
  // Closing keeps the Listen state.
  d->close();
  EXPECT_TRUE(Config().EcouterGamme);
}

TEST_F(MusicToolsWindow, ScalesSpellWithFlatsAndTheFinderSkipsModes) {
  cPartition& p = fenetre->Partition();
  p.Mesure(1)->Tonalite = -2;
  test::Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
  // C, E and G on the two highest strings.
  test::PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 1);  // C
  test::PoserNote(p, 1, 1, 2, 1, NOTE_NORMALE, 0);  // E
  test::PoserNote(p, 1, 1, 3, 1, NOTE_NORMALE, 3);  // G
  fenetre->Doc().Charge();
  fenetre->Action("Tools_Scales")->trigger();
  TFScales* d = fenetre->Outils()->Gammes();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ListeToniques()->item(3)->text(), "Eb");
  d->Choisir(3, 0);
  EXPECT_EQ(d->Degre(1)->text(), "Eb");
  EXPECT_EQ(d->Degre(4)->text(), "Ab");
  d->MontrerRecherche(true);
  d->Analyser();
  ASSERT_GT(d->Resultats()->count(), 0);
  bool mode = false;
  for (int i = 0; i < d->Resultats()->count(); ++i)
    mode = mode || d->Resultats()->item(i)->text().contains("mode", Qt::CaseInsensitive);
  EXPECT_FALSE(mode);
  EXPECT_EQ(d->Resultats()->item(0)->text(), "C - Major (Ionian) [0]");
  // Fewest outside notes first.
  int avant = 0;
  for (int i = 0; i < d->Resultats()->count(); ++i) {
    const QString t = d->Resultats()->item(i)->text();
    const int hors = t.mid(t.lastIndexOf('[') + 1).chopped(1).toInt();
    EXPECT_GE(hors, avant) << t.toStdString();
    avant = hors;
  }
  EXPECT_GT(avant, 0);
  // A result chosen is shown.
  QListWidgetItem* dernier = d->Resultats()->item(d->Resultats()->count() - 1);
  emit d->Resultats()->itemClicked(dernier);
  EXPECT_TRUE(dernier->text().startsWith(QString::fromStdString(NomNote(d->Tonique(), true)) + " - "));
  d->close();
}

TEST_F(MusicToolsWindow, AnotherLanguageRemakesTheViewsAndTheScaleList) {
  fenetre->Action("Tools_Scales")->trigger();
  ASSERT_NE(fenetre->Outils()->Gammes(), nullptr);
  fenetre->ChoisirLangue("Fran\u00e7ais");
  EXPECT_EQ(fenetre->Outils()->Gammes(), nullptr);
  EXPECT_EQ(fenetre->Outils()->BarreManche()->windowTitle(), "Manche");
  bool affichage = false;
  for (QToolButton* b : fenetre->Outils()->Manche()->findChildren<QToolButton*>())
    affichage = affichage || b->text() == "Affichage";
  EXPECT_TRUE(affichage);
  fenetre->Action("Tools_Scales")->trigger();
  TFScales* d = fenetre->Outils()->Gammes();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Gammes");
  EXPECT_EQ(d->findChild<QListWidget*>("ListGamme")->item(0)->text(), "Majeur (ionien)");
  d->close();
}

}  // namespace
}  // namespace fw
