// The command table against the editor's command lists, the captions and
// accelerators the window gives it, and the command states for a cursor.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>
#include <map>
#include <set>

#include "UiFixtures.h"
#include "ui/commands/ActionSet.h"
#include "ui/commands/CommandTable.h"
#include "ui/window/MainWindow.h"

namespace fw {
namespace {

using test::FakeDialogs;

bool Edite(const CommandDef& d) { return (d.flags & kEditsScore) != 0; }

TEST(CommandTable, NamesAndListsAreWhole) {
  // The ten lists, each whole (a row's place is its caption's line in the
  // language files), and no name twice.
  const std::map<ActionList, int> expected = {
      {ActionList::Duree, 28}, {ActionList::Fichier, 30}, {ActionList::Lecture, 24}, {ActionList::Affichage, 33},
      {ActionList::Edition, 28}, {ActionList::Marker, 5},  {ActionList::Effets, 61}, {ActionList::Tools, 12},
      {ActionList::Mesure, 11}, {ActionList::Note, 8}};
  std::map<ActionList, int> counts;
  std::set<std::string_view> names;
  for (const CommandDef& d : CommandTable()) {
    ++counts[d.list];
    EXPECT_TRUE(names.insert(d.name).second) << d.name;
    EXPECT_EQ(FindCommand(d.name), &d);
    // Only commands that show a state can be checked: no toggle without one.
    if (d.flags & kCheckable) { EXPECT_NE(d.handler, Handler::Quitter) << d.name; }
  }
  EXPECT_EQ(counts, expected);
}

// Every shortcut is a key the platform reads back as written, no key is
// bound twice (but for the two that stand aside), and the standard keys run
// the standard commands.
TEST(CommandTable, ShortcutsAreWellFormedAndUnique) {
  std::map<QKeySequence, std::string_view> owners;
  for (const CommandDef& d : CommandTable()) {
    if (d.shortcut.empty()) continue;
    SCOPED_TRACE(std::string(d.name));
    const QString texte = QString::fromUtf8(d.shortcut.data(), static_cast<int>(d.shortcut.size()));
    const QKeySequence k(texte, QKeySequence::PortableText);
    ASSERT_EQ(k.count(), 1);
    EXPECT_NE(k[0].key(), Qt::Key_unknown);
    if (ShortcutOwnedElsewhere(d)) continue;
    EXPECT_TRUE(owners.emplace(k, d.name).second) << "also on " << owners[k];
  }
  const std::pair<QKeySequence::StandardKey, std::string_view> standard[] = {
      {QKeySequence::New, "Fichier_Nouveau"}, {QKeySequence::Open, "Fichier_Ouvrir"},
      {QKeySequence::Save, "Fichier_Enregistrer"}, {QKeySequence::Print, "Fichier_Imprimer"},
      {QKeySequence::Undo, "Edition_Annuler"}, {QKeySequence::Cut, "Edition_Couper"},
      {QKeySequence::Copy, "Edition_Copier"}, {QKeySequence::Paste, "Edition_Coller"}};
  for (const auto& [cle, nom] : standard) {
    const CommandDef* d = FindCommand(nom);
    ASSERT_NE(d, nullptr) << nom;
    const QKeySequence k(QString::fromUtf8(d->shortcut.data(), static_cast<int>(d->shortcut.size())),
                         QKeySequence::PortableText);
    EXPECT_TRUE(QKeySequence::keyBindings(cle).contains(k)) << nom;
  }
}

// Which commands are off while the score plays: every edit of the notes,
// beats, effects and bar headers; never a file, playback or display command
// and never a cursor move.
TEST(CommandTable, TheEditingCommandsSayTheyEditTheScore) {
  const std::set<Handler> edits = {
      Handler::InsererAccord,   Handler::SupprimerAccord, Handler::CopierAccordALaFin, Handler::LierAccord,
      Handler::DeplacerNoteHaut, Handler::DeplacerNoteBas, Handler::DemiTonHaut,       Handler::DemiTonBas,
      Handler::NoteLiee,        Handler::Silence,         Handler::NoteMorte,          Handler::DureeAccord,
      Handler::DureeNote,       Handler::Effet,           Handler::EffetsDialogues,    Handler::RepetDebut,
      Handler::DoubleBarre,     Handler::CompleterReduire, Handler::Annuler,           Handler::Retablir};
  const std::set<Handler> moves = {Handler::DeplacerPiste, Handler::DeplacerMesure, Handler::DeplacerAccord,
                                   Handler::DeplacerMarker, Handler::AllerPiste, Handler::AllerMarker};
  for (const CommandDef& d : CommandTable()) {
    SCOPED_TRACE(std::string(d.name));
    if (edits.contains(d.handler)) { EXPECT_TRUE(Edite(d)); }
    if (moves.contains(d.handler)) { EXPECT_FALSE(Edite(d)); }
    if (d.list == ActionList::Fichier || d.list == ActionList::Affichage) { EXPECT_FALSE(Edite(d)); }
    if (d.list == ActionList::Lecture) { EXPECT_FALSE(Edite(d)); }
    // Every tool works on the score.
    if (d.list == ActionList::Tools) { EXPECT_TRUE(Edite(d)); }
  }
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
    // Every command with an operation has its owner's registration, and only those.
    EXPECT_EQ(w.RegistreCommandes().Registered(d), d.handler != Handler::None) << d.name;
    if (d.handler != Handler::None) continue;
    EXPECT_FALSE(w.Action(d.name)->isEnabled()) << d.name;
  }
  // The owners' own checks: the track arrows at the ends of the track list.
  EXPECT_FALSE(w.Action("Track_GoToP")->isEnabled());
  EXPECT_FALSE(w.Action("Track_GoToN")->isEnabled());
  EXPECT_FALSE(w.Action("Tools_PercussionAssistant")->isEnabled());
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
