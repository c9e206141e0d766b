// The command table against the editor's command lists, the captions and
// accelerators the window gives it, and the command states for a cursor.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <map>
#include <set>

#include "UiFixtures.h"
#include "ui/ActionSet.h"
#include "ui/CommandTable.h"
#include "ui/MainWindow.h"

namespace fw {
namespace {

using test::FakeDialogs;

struct Row {
  const char* name;
  const char* caption;
  const char* shortcut;
  int tag;
};

// Every command with a shortcut or a tag, and a sample of the others, as the
// command lists give them.
const Row kRows[] = {
    {"Duree_Accord_Ronde", "Whole Note", "", -2},
    {"Duree_Accord_Blanche", "Half Note", "", -1},
    {"Duree_Accord_Noire", "Quarter Note", "", 0},
    {"Duree_Accord_Croche", "Eighth Note", "", 1},
    {"Duree_Accord_DCroche", "Sixteenth Note", "", 2},
    {"Duree_Accord_TCroche", "Thirty-second Note", "", 3},
    {"Duree_Accord_QCroche", "Sixty-fourth Note", "", 4},
    {"Duree_Note_Ronde", "Whole Note", "", -2},
    {"Duree_Note_QCroche", "Sixty-fourth Note", "", 4},
    {"Duree_Accord_Triolet_3", "-3-", "", 3},
    {"Duree_Accord_Triolet_5", "-5-", "", 5},
    {"Duree_Accord_Triolet_6", "-6-", "", 6},
    {"Duree_Accord_Triolet_7", "-7-", "", 7},
    {"Duree_Accord_Triolet_9", "-9-", "", 9},
    {"Duree_Accord_Triolet_10", "-10-", "", 10},
    {"Duree_Accord_Triolet_11", "-11-", "", 11},
    {"Duree_Accord_Triolet_12", "-12-", "", 12},
    {"Duree_Accord_Triolet_13", "-13-", "", 13},
    {"Duree_Note_XTuplet", "X-Tuplet", "", 0},
    {"Duree_Note_Liee", "Link Note", "L", 0},
    {"Duree_Accord_Silence", "Rest", "R", 0},
    {"Fichier_Nouveau", "&New...", "Ctrl+N", 0},
    {"Fichier_Ouvrir", "&Open...", "Ctrl+O", 0},
    {"Fichier_Enregistrer", "&Save", "Ctrl+S", 0},
    {"Fichier_EnregistrerSous", "Save &As...", "Ctrl+Shift+S", 0},
    {"Fichier_Fermer", "&Close", "Ctrl+W", 0},
    {"Fichier_Proprietes", "&Information...", "F5", 0},
    {"Fichier_Export_FW220", "Fretwright 3.0 format...", "", 0},
    {"Fichier_Imprimer", "&Print...", "Ctrl+P", 0},
    {"Fichier_Quitter", "E&xit", "Ctrl+Q", 0},
    {"Options_Preferences", "Preferences...", "F7", 0},
    {"Fichier_Parcourir", "&Browser...", "Ctrl+B", 0},
    {"Options_LangueAide_US", "English", "", 2},
    {"Options_LangueAide_FR", "Fran\xc3\xa7" "ais", "", 1},
    {"Options_LangueAide_DE", "Deutsch", "", 3},
    {"Aide_Index", "Index", "F1", 0},
    {"Lecture_JouerPosEC", "&Play from the Current Position", "", 1},
    {"Lecture_JouerDebut", "Play from the &Beginning", "", 2},
    {"Lecture_JouerMesureEC", "Play the Current B&ar", "", 3},
    {"Lecture_Debut", "Go to the Beginning", "Shift+Ctrl+Left", 0},
    {"Lecture_Fin", "Go to the End", "Shift+Ctrl+Right", 0},
    {"Tempo_Coef025", "x 0.25", "", 25},
    {"Tempo_Coef050", "x 0.50", "", 50},
    {"Tempo_Coef075", "x 0.75", "", 75},
    {"Tempo_Coef100", "x 1.00", "", 100},
    {"Tempo_Coef125", "x 1.25", "", 125},
    {"Tempo_Coef150", "x 1.50", "", 150},
    {"Tempo_Coef175", "x 1.75", "", 175},
    {"Tempo_Coef200", "x 2.00", "", 200},
    {"Affichage_MontrerDynamique", "", "F12", 0},
    {"Affichage_MontrerLetRing", "", "F11", 0},
    {"Affichage_ToolBar_TBStandard", "", "", 1},
    {"Affichage_ToolBar_TBBar", "", "", 2},
    {"Affichage_ToolBar_TBNote", "", "", 3},
    {"Affichage_ToolBar_TBBeatDuration", "", "", 4},
    {"Affichage_ToolBar_TBNoteDuration", "", "", 5},
    {"Affichage_ToolBar_TBDynamic", "", "", 6},
    {"Affichage_ToolBar_TBEffects", "", "", 7},
    {"Affichage_ToolBar_TBMarkers", "", "", 8},
    {"Affichage_ToolBar_TBPlay", "", "", 9},
    {"Affichage_ToolBar_TBView", "", "", 10},
    {"Affichage_ToolBar_TBTrackselector", "", "", 11},
    {"Edition_Annuler", "&Undo", "Ctrl+Z", 0},
    {"Edition_Retablir", "&Redo", "Shift+Ctrl+Z", 0},
    {"Edition_Couper", "&Cut", "Ctrl+X", 0},
    {"Edition_Copier", "C&opy", "Ctrl+C", 0},
    {"Edition_Coller", "&Paste", "Ctrl+V", 0},
    {"Edition_Inserer_MixTableChange", "Mix Table Change Event...", "F10", 0},
    {"Edition_ToutSelectionner", "Select &All", "Ctrl+A", 0},
    {"Edition_Supprimer", "&Delete", "Del", 0},
    {"Affichage_ZoomAvant", "Zoom &In", "Ctrl++", 0},
    {"Affichage_ZoomArriere", "Zoom &Out", "Ctrl+-", 0},
    {"Affichage_ZoomNormal", "&Actual Size", "Ctrl+0", 0},
    {"Track_Properties", "Properties...", "F6", 0},
    {"Track_Insert", "Add...", "Shift+Ctrl+Ins", 0},
    {"Bar_Insert", "Insert", "Ctrl+Ins", 0},
    {"Track_Remove", "Delete", "Shift+Ctrl+Del", 0},
    {"Track_First", "First", "Shift+Ctrl+Up", 0},
    {"Track_Previous", "Previous", "Ctrl+Up", 0},
    {"Track_Next", "Next", "Ctrl+Down", 0},
    {"Track_Last", "Last", "Shift+Ctrl+Down", 0},
    {"Track_GoTo1", "1", "", 1},
    {"Track_GoTo8", "8", "", 8},
    {"Marker_Ajouter", "Insert...", "Shift+Ins", 0},
    {"Marker_AllerPrec", "Previous", "Alt+Left", 0},
    {"Marker_AllerSuiv", "Next", "Alt+Right", 0},
    {"EffetNote_BendType", "Bend Type...", "B", 0},
    {"EffetNote_HOPO", "Hammer On / Pull Off", "H", 0},
    {"EffetNote_ShiftSlide", "Shift Slide", "S", 1},
    {"EffetNote_LegatoSlide", "Legato Slide", "", 2},
    {"EffetNote_SlideOutDown", "Slide Out of Downwards", "", 3},
    {"EffetNote_SlideOutUp", "Slide Out of Upwards", "", 4},
    {"EffetNote_SlideIntoBelow", "Slide Into from Below", "", -1},
    {"EffetNote_SlideIntoAbove", "Slide Into from Above", "", -2},
    {"EffetNote_LetRing", "Let Ring", "I", 0},
    {"EffetNote_Vibrato", "Vibrato", "V", 0},
    {"EffetAccord_FadeIn", "Fade In", "F", 0},
    {"EffetNote_Appogiature", "Grace Note...", "G", 0},
    {"EffetAccord_BrushUp", "Brush Down...", "Ctrl+D", 0},
    {"EffetAccord_BrushDown", "Brush Up...", "Ctrl+U", 0},
    {"Effet_Note_Harmonic_Nat", "Natural Harmonic", "", 1},
    {"Effet_Note_Harmonic_Art5", "Artificial Harmonic (+5)", "", 15},
    {"Effet_Note_Harmonic_Art7", "Artificial Harmonic (+7)", "", 17},
    {"Effet_Note_Harmonic_Art12", "Artificial Harmonic (+12)", "", 22},
    {"Effet_Note_Harmonic_Tap", "Tapped Harmonic", "", 3},
    {"Effet_Note_Harmonic_Pitch", "Pitch Harmonic", "", 4},
    {"Effet_Note_Harmonic_Semi", "Semi Harmonic", "", 5},
    {"EffetNote_TremoloP1", "Eighth", "", 1},
    {"EffetNote_TremoloP2", "Sixteenth", "", 2},
    {"EffetNote_TremoloP3", "Thirty-second", "", 3},
    {"EffetNote_DeadNote", "Dead Note", "X", 0},
    {"Accord_Diagramme", "Chord...", "A", 0},
    {"Accord_Texte", "Text...", "T", 0},
    {"Dynamic_ppp", "piano pianissimo", "", 1},
    {"Dynamic_mf", "mezzo forte", "", 5},
    {"Dynamic_fff", "forte fortissimo", "", 8},
    {"DoigteMG0", "T", "", 0},
    {"DoigteMG4", "4", "", 4},
    {"DoigteMD1", "I", "", 1},
    {"DoigteMD4", "O", "", 4},
    {"Tools_CheckBarDuration", "Check Bar Duration", "F8", 0},
    {"Tools_SpeedTrainer", "", "F9", 0},
    {"Bar_First", "First", "Shift+Ctrl+Left", 0},
    {"Bar_Previous", "Previous", "Ctrl+Left", 0},
    {"Bar_Next", "Next", "Ctrl+Right", 0},
    {"Bar_Last", "Last", "Shift+Ctrl+Right", 0},
    {"Beat_Insert", "Insert Beat", "Ins", 0},
    {"Beat_Delete", "Delete Beat", "Ctrl+Del", 0},
    {"Beat_CopyBeatToTheEnd", "", "C", 0},
    {"Beat_Link", "Link Beat", "Ctrl+L", 0},
    {"Note_MoveUp", "", "Shift+Up", 0},
    {"Note_MoveDown", "", "Shift+Down", 0},
};

TEST(CommandTable, MatchesTheCommandLists) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    const CommandDef* d = FindCommand(r.name);
    ASSERT_NE(d, nullptr);
    if (*r.caption) { EXPECT_EQ(d->caption, r.caption); }
    EXPECT_EQ(d->shortcut, r.shortcut);
    EXPECT_EQ(d->tag, r.tag);
  }
  // The ten lists, each whole, and no name twice.
  const std::map<ActionList, int> expected = {
      {ActionList::Duree, 28}, {ActionList::Fichier, 30}, {ActionList::Lecture, 24}, {ActionList::Affichage, 33},
      {ActionList::Edition, 28}, {ActionList::Marker, 5},  {ActionList::Effets, 61}, {ActionList::Tools, 12},
      {ActionList::Mesure, 11}, {ActionList::Note, 8}};
  std::map<ActionList, int> counts;
  std::set<std::string_view> names;
  for (const CommandDef& d : CommandTable()) {
    ++counts[d.list];
    EXPECT_TRUE(names.insert(d.name).second) << d.name;
    // Only commands that show a state can be checked: no toggle without one.
    if (d.flags & kCheckable) { EXPECT_NE(d.handler, Handler::Quitter) << d.name; }
  }
  EXPECT_EQ(counts, expected);
}

TEST(CommandTable, EffectCommandsCarryTheirCodesInOrder) {
  // The effect list runs through the 38 effect codes in order, bend (0) to
  // thirty-second tremolo picking (37).
  std::vector<int> codes;
  for (const CommandDef& d : CommandTable())
    if (d.list == ActionList::Effets && d.name.starts_with("Effet") && d.name != "EffetNote_DeadNote")
      codes.push_back(d.arg);
  ASSERT_EQ(codes.size(), 38u);
  for (int i = 0; i < 38; ++i) EXPECT_EQ(codes[i], i);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::FreshStart(); }
  void TearDown() override {
    DefinirTraducteur({});
    Config() = cConfig{};
  }
  FakeDialogs dialogs;
};

QMenu* TopMenu(TMainForm& w, int index) { return w.menuBar()->actions().at(index)->menu(); }

TEST_F(WindowTest, CaptionsComeFromTheLanguageWithAutomaticAccelerators) {
  TMainForm w(&dialogs);
  EXPECT_EQ(w.windowTitle(), "Fretwright 4 - Untitled[*]");
  EXPECT_EQ(w.menuBar()->actions().at(0)->text(), "&File");
  QMenu* file = TopMenu(w, 0);
  std::vector<QString> texts;
  for (QAction* a : file->actions())
    if (!a->isSeparator()) texts.push_back(a->text());
  // One set of letters per menu: N, O, R, S, then the first free letter of "Save As".
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0], "&New...");
  EXPECT_EQ(texts[1], "&Open...");
  EXPECT_EQ(texts[2], "&Recent Files");
  EXPECT_EQ(texts[3], "&Save");
  EXPECT_EQ(texts[4], "S&ave As...");
  // Hints carry neither accelerator nor dots; commands named only by the file get their text.
  EXPECT_EQ(w.Action("Fichier_EnregistrerSous")->statusTip(), "Save As");
  EXPECT_EQ(w.Action("Affichage_MontrerDynamique")->statusTip(), "Show Dynamics");
  EXPECT_EQ(w.Action("Dynamic_Accord")->statusTip(), "Dynamics apply to every note of the beat");

  // A language change translates the open window.
  w.ChoisirLangue("Fran\xc3\xa7" "ais");
  EXPECT_EQ(w.menuBar()->actions().at(0)->text(), "&Fichier");
  EXPECT_EQ(TopMenu(w, 0)->actions().at(0)->text(), "&Nouveau...");
  EXPECT_EQ(w.windowTitle(), "Fretwright 4 - Sans nom[*]");
  EXPECT_EQ(Config().PatcheLangue, "Fran\xc3\xa7" "ais");
  EXPECT_TRUE(w.Action("Options_LangueAide_FR")->isChecked());
  EXPECT_FALSE(w.Action("Options_LangueAide_US")->isChecked());
  for (QToolBar* tb : w.findChildren<QToolBar*>())
    if (tb->objectName() == "TBToolbar_Play") { EXPECT_EQ(tb->windowTitle(), "Lecture"); }
}

TEST_F(WindowTest, WithoutAutomaticShortcutsCaptionsStandAsGiven) {
  CurrentLanguage().LoadText(
      "### PATCH CONFIGURATION ###\n\"test\"\nMN_000\n\"Fi&le\"\nMN400_000\n" +
      std::string(static_cast<std::size_t>(CaptionOffset(*FindCommand("Fichier_Nouveau")) - 1), '\n') +
      "\"Ne&w one...\"\n");
  TMainForm w(&dialogs);
  EXPECT_EQ(w.menuBar()->actions().at(0)->text(), "Fi&le");
  EXPECT_EQ(w.Action("Fichier_Nouveau")->text(), "Ne&w one...");
  // A command the file leaves out keeps its built-in caption.
  EXPECT_EQ(w.Action("Fichier_Ouvrir")->text(), "&Open...");
}

TEST_F(WindowTest, CommandStatesFollowTheCursor) {
  TMainForm w(&dialogs);
  const auto enabled = [&](const char* n) { return w.Action(n)->isEnabled(); };
  // An empty beat on a one-track score.
  EXPECT_FALSE(enabled("EffetNote_HOPO"));
  EXPECT_FALSE(enabled("Duree_Note_Noire"));
  EXPECT_FALSE(enabled("Edition_Annuler"));
  EXPECT_FALSE(enabled("Edition_Retablir"));
  EXPECT_FALSE(enabled("Track_Remove"));
  EXPECT_TRUE(enabled("Beat_Insert"));
  EXPECT_TRUE(w.Action("Duree_Accord_Noire")->isChecked());
  EXPECT_TRUE(w.Action("Track_GoTo1")->isVisible());
  EXPECT_FALSE(w.Action("Track_GoTo2")->isVisible());

  {
    CommandeEnCours c(w.Doc().Editeur(), "Saisie_Note");
    w.Doc().Editeur().SaisirChiffre(5, true);
  }
  w.MajActions();
  EXPECT_TRUE(enabled("EffetNote_HOPO"));
  EXPECT_TRUE(enabled("Duree_Note_Noire"));
  EXPECT_TRUE(enabled("Edition_Annuler"));
  EXPECT_EQ(w.Action("Edition_Annuler")->text(), "&Undo Note Entry");
  EXPECT_TRUE(enabled("Fichier_Enregistrer"));

  // A command through the menu names its step after itself.
  w.Action("EffetNote_HOPO")->trigger();
  EXPECT_TRUE(w.Action("EffetNote_HOPO")->isEnabled());
  EXPECT_EQ(w.Action("Edition_Annuler")->text(), "&Undo Hammer On / Pull Off");
  w.Action("Duree_Accord_Croche")->trigger();
  EXPECT_TRUE(w.Action("Duree_Accord_Croche")->isChecked());
  EXPECT_FALSE(w.Action("Duree_Accord_Noire")->isChecked());
  EXPECT_EQ(w.Action("Edition_Annuler")->text(), "&Undo Eighth Note");
  w.Action("Edition_Annuler")->trigger();
  EXPECT_TRUE(w.Action("Duree_Accord_Noire")->isChecked());
  EXPECT_EQ(w.Action("Edition_Retablir")->text(), "&Redo Eighth Note");

  // Choosing the beat's own tuplet again takes it away.
  w.Action("Duree_Accord_Triolet_3")->trigger();
  EXPECT_EQ(w.Partition().AccordEC()->NTolet, 3);
  EXPECT_TRUE(enabled("Duree_Note_XTuplet"));
  w.Action("Duree_Accord_Triolet_3")->trigger();
  EXPECT_EQ(w.Partition().AccordEC()->NTolet, 1);

  // Bar commands and moves reach the status bar.
  w.Action("Bar_Insert")->trigger();
  w.Action("Bar_Last")->trigger();
  EXPECT_EQ(w.findChild<QLabel*>("Status_Pos")->text(), "002 : 002");
  EXPECT_EQ(w.Action("Edition_Annuler")->text(), "&Undo Insert");
}

TEST_F(WindowTest, MarkerMenusListTheMarkers) {
  TMainForm w(&dialogs);
  QMenu* goTo = w.findChild<QMenu*>("TBSI_GoToMarker");
  ASSERT_NE(goTo, nullptr);
  ASSERT_EQ(goTo->actions().size(), 1);
  EXPECT_EQ(goTo->actions()[0]->text(), "(no marker)");
  EXPECT_FALSE(goTo->actions()[0]->isEnabled());
  cPartition& p = w.Partition();
  p.InsererMesureApres(1);
  p.InsererMesureApres(2);
  p.AjouterMarker(2, cMarker{nullptr, "Verse", 255});
  p.AjouterMarker(3, cMarker{nullptr, "Chorus", 255});
  w.Doc().Annoncer({Aspect::Markers});
  ASSERT_EQ(goTo->actions().size(), 2);
  EXPECT_EQ(goTo->actions()[1]->text(), "Chorus");
  goTo->actions()[1]->trigger();
  EXPECT_EQ(p.NumMesureEC, 3);
  EXPECT_EQ(w.findChild<QLabel*>("Status_Pos")->text(), "003 : 003");
}

TEST_F(WindowTest, CommandsWithoutAnOperationStayDisabled) {
  TMainForm w(&dialogs);
  {
    CommandeEnCours c(w.Doc().Editeur(), "Saisie_Note");
    w.Doc().Editeur().SaisirChiffre(3, true);
  }
  w.MajActions();
  for (const CommandDef& d : CommandTable()) {
    if (d.handler != Handler::None) continue;
    EXPECT_FALSE(w.Action(d.name)->isEnabled()) << d.name;
  }
  // And every command on a toolbar with pictures has one.
  for (QToolBar* tb : w.findChildren<QToolBar*>()) {
    if (tb->toolButtonStyle() == Qt::ToolButtonTextOnly) continue;
    for (QAction* a : tb->actions())
      if (!a->isSeparator()) { EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString(); }
  }
}

TEST_F(WindowTest, TrackAreaHeight) {
  EXPECT_EQ(TMainForm::HauteurPistes(3), 114);
  EXPECT_EQ(TMainForm::HauteurPistes(20), 294);
  EXPECT_EQ(TMainForm::HauteurPistes(20, true), 454);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Every item of the menus runs something: no command sits greyed out in a
// menu for want of an operation (the toolbars' pictures are checked above).
TEST(MenuItems, EveryMenuItemHasAnOperation) {
  test::FreshStart();
  test::FakeDialogs dialogs;
  TMainForm w(&dialogs);
  int vus = 0;
  std::function<void(QMenu*)> parcourir = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        parcourir(a->menu());
        continue;
      }
      const CommandDef* d = FindCommand(a->objectName().toStdString());
      if (!d) continue;  // recent files, languages and markers are made by the window
      ++vus;
      EXPECT_NE(d->handler, Handler::None) << d->name;
    }
  };
  for (QAction* a : w.menuBar()->actions())
    if (a->menu()) parcourir(a->menu());
  EXPECT_GT(vus, 150);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// No two items of File > Export or Options share their accelerator letter,
// though the audio export setup is shown in both.
TEST(MenuItems, TheAudioExportSetupTakesALetterOfItsOwnInBothMenus) {
  test::FreshStart();
  test::FakeDialogs dialogs;
  TMainForm w(&dialogs);
  auto verifier = [](QMenu* m) {
    std::map<QString, QString> vues;
    bool trouvee = false;
    for (QAction* a : m->actions()) {
      trouvee = trouvee || a->objectName() == "Options_WaveExportSetup";
      const qsizetype i = a->text().indexOf('&');
      if (a->isSeparator() || i < 0 || i + 1 >= a->text().size()) continue;
      const auto [it, nouvelle] = vues.emplace(a->text().mid(i + 1, 1).toUpper(), a->text());
      EXPECT_TRUE(nouvelle) << m->title().toStdString() << ": " << it->second.toStdString() << " and "
                            << a->text().toStdString();
    }
    EXPECT_TRUE(trouvee) << m->title().toStdString();
  };
  QMenu* options = nullptr;
  QMenu* exporter = nullptr;
  for (QAction* a : w.menuBar()->actions())
    if (a->menu() && a->menu()->actions().contains(w.Action("Options_MIDISetup"))) options = a->menu();
  for (QAction* a : TopMenu(w, 0)->actions())
    if (a->menu() && a->menu()->actions().contains(w.Action("Fichier_Export_WAVE"))) exporter = a->menu();
  ASSERT_NE(options, nullptr);
  ASSERT_NE(exporter, nullptr);
  verifier(options);
  verifier(exporter);
}

}  // namespace
}  // namespace fw
