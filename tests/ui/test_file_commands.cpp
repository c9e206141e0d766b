// The main window's file commands: the save-changes question on every path
// that replaces the score, open and save with their questions, the recent
// files, the command line, recovery after an unclean exit, the toolbar layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLockFile>
#include <QMimeData>
#include <QSplitter>
#include <QToolBar>
#include <QUrl>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "UiFixtures.h"
#include "files/FileTestSupport.h"
#include "files/ScoreFiles.h"
#include "settings/IniFile.h"
#include "ui/window/MainWindow.h"
#include "ui/views/ScoreView.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using test::FakeDialogs;

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    dir = DataRoot::UserHome() / "scores";
    fs::create_directories(dir);
  }
  void TearDown() override {
    DefinirTraducteur({});
    Config() = cConfig{};
  }

  // A score file on disk with the given title.
  QString Fichier(const std::string& nom, const std::string& titre, int version = 406) {
    struct Muet : files::FileUi {
      void AfficherMessage(const files::MessageFichier&) override {}
      void AjouterFichierRecent(const std::string&) override {}
      void DefinirDossierOuverture(const std::string&) override {}
    } muet;
    cPartition p;
    p.NewScore({});
    p.Informations.Titre = titre;
    EXPECT_TRUE(files::SaveScore(p, dir / nom, version, true, {}, muet, false));
    return QString::fromStdString((dir / nom).string());
  }
  static void Editer(TMainForm& w) {
    CommandeEnCours c(w.Doc().Editeur(), "Saisie_Note");
    w.Doc().Editeur().SaisirChiffre(7, true);
    w.MajActions();
  }
  static bool Question(const MessageBoxRequest& r) {
    return r.boutons == (kBoutonOui | kBoutonNon | kBoutonAnnuler) && r.kind == MessageKind::Confirmation;
  }

  fs::path dir;
  FakeDialogs dialogs;
};

// Every way of replacing the score, asked through the same question.
struct Path {
  const char* name;
  std::function<void(TMainForm&, const QString& other)> run;
};
const Path kPaths[] = {
    {"New", [](TMainForm& w, const QString&) { w.Action("Fichier_Nouveau")->trigger(); }},
    {"Open", [](TMainForm& w, const QString&) { w.Action("Fichier_Ouvrir")->trigger(); }},
    {"Recent file", [](TMainForm& w, const QString& other) { w.OuvrirFichier(other); }},
    {"Close", [](TMainForm& w, const QString&) { w.close(); }},
};

TEST_F(FileCommands, EveryReplacingPathAsksBeforeLosingChanges) {
  const QString other = Fichier("other.fw4", "Other");
  for (const Path& path : kPaths) {
    SCOPED_TRACE(path.name);
    // An untouched new score is replaced without a question.
    {
      TMainForm w(&dialogs);
      w.show();
      dialogs.messages.clear();
      dialogs.files = {other};
      path.run(w, other);
      EXPECT_TRUE(dialogs.messages.empty());
    }
    // After an edit: Cancel keeps everything as it was.
    {
      TMainForm w(&dialogs);
      w.show();
      Editer(w);
      dialogs.messages.clear();
      dialogs.answers = {MessageResult::Annuler};
      dialogs.files = {other};
      path.run(w, other);
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_TRUE(Question(dialogs.messages[0]));
      EXPECT_EQ(dialogs.messages[0].texte, "Save the changes to Untitled?");
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.Doc().Modifie());
      EXPECT_EQ(w.Partition().NoteEC()->Case, 7);
      // No: the score is replaced (or the window closes) without saving.
      dialogs.messages.clear();
      dialogs.answers = {MessageResult::Non};
      dialogs.files = {other};
      path.run(w, other);
      EXPECT_EQ(dialogs.messages.size(), 1u);
      EXPECT_FALSE(w.Doc().Modifie() && w.isVisible());
    }
    // Yes on an untitled score, then cancelling the save dialog: nothing happens.
    {
      TMainForm w(&dialogs);
      w.show();
      Editer(w);
      dialogs.answers = {MessageResult::Oui};
      dialogs.files = {};
      path.run(w, other);
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.Doc().Modifie());
      EXPECT_TRUE(w.Partition().NomFichier.empty());
    }
  }
}

TEST_F(FileCommands, YesSavesFirstAndAFailedSaveStops) {
  const QString other = Fichier("other.fw4", "Other");
  TMainForm w(&dialogs);
  Editer(w);
  // Yes with a save dialog that names a folder that cannot be written.
  dialogs.answers = {MessageResult::Oui};
  dialogs.files = {QString::fromStdString((dir / "missing" / "x.fw4").string())};
  EXPECT_FALSE(w.OuvrirFichier(other));
  EXPECT_TRUE(w.Doc().Modifie());
  EXPECT_TRUE(w.Partition().NomFichier.empty());  // the old (empty) name is back
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Erreur);
  // Yes with a good name: saved, then the other score opens.
  dialogs.messages.clear();
  dialogs.answers = {MessageResult::Oui};
  const QString mine = QString::fromStdString((dir / "mine").string());
  dialogs.files = {mine};
  EXPECT_TRUE(w.OuvrirFichier(other));
  EXPECT_TRUE(QFile::exists(mine + ".fw4"));
  EXPECT_EQ(w.Partition().Informations.Titre, "Other");
  EXPECT_FALSE(w.Doc().Modifie());
  EXPECT_EQ(Config().RecentFiles.front(), other.toStdString());
}

TEST_F(FileCommands, SaveAndSaveAsAskBeforeReplacingAnotherFile) {
  const QString existing = Fichier("existing.fw4", "Existing");
  TMainForm w(&dialogs);
  w.Partition().Informations.Titre = "My: song?";
  Editer(w);
  // Save of an untitled score proposes the title as name and asks before replacing.
  dialogs.answers = {MessageResult::Non};
  dialogs.files = {existing};
  EXPECT_FALSE(w.Enregistrer());
  ASSERT_EQ(dialogs.saveStarts.size(), 1u);
  EXPECT_TRUE(dialogs.saveStarts[0].endsWith("/My_ song_.fw4"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Avertissement);
  EXPECT_NE(dialogs.messages[0].texte.find("already exists"), std::string::npos);
  EXPECT_TRUE(w.Partition().NomFichier.empty());
  // Yes replaces it.
  dialogs.messages.clear();
  dialogs.answers = {MessageResult::Oui};
  dialogs.files = {existing};
  EXPECT_TRUE(w.Enregistrer());
  EXPECT_EQ(w.windowTitle(), "Fretwright 4 - existing.fw4[*]");
  EXPECT_FALSE(w.Action("Fichier_Enregistrer")->isEnabled());
  // Save As onto its own file asks nothing.
  dialogs.messages.clear();
  dialogs.files = {existing};
  EXPECT_TRUE(w.EnregistrerSous());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.saveStarts.back(), existing);
  // The older format is a copy: the score keeps its file and state.
  Editer(w);
  dialogs.files = {QString::fromStdString((dir / "old").string())};
  w.ExporterFw3();
  EXPECT_TRUE(fs::exists(dir / "old.fw3"));
  EXPECT_EQ(w.Partition().NomFichier, existing.toStdString());
  EXPECT_TRUE(w.Doc().Modifie());
}

TEST_F(FileCommands, OlderFormatsOpenModifiedOnlyWithLowerCaseExtensions) {
  struct Case {
    const char* file;
    bool modified;
  };
  const Case cases[] = {{"a.fw3", true}, {"b.FW3", false}, {"c.fw4", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString f = Fichier(c.file, "T", std::string_view(c.file).ends_with("fw4") ? 406 : 300);
    TMainForm w(&dialogs);
    dialogs.files = {f};
    w.Action("Fichier_Ouvrir")->trigger();
    EXPECT_EQ(w.Partition().Informations.Titre, "T");
    EXPECT_EQ(w.Doc().Modifie(), c.modified);
    EXPECT_EQ(w.Action("Fichier_Enregistrer")->isEnabled(), c.modified);
  }
}

TEST_F(FileCommands, UnreadableFilesAreReported) {
  const fs::path bad = dir / "bad.fw4";
  {
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a score", f);
    std::fclose(f);
  }
  // A score cut short, opened over a changed score whose changes the user gives up.
  const fs::path cut = dir / "cut.fw4";
  {
    const std::string whole = [&] {
      std::ifstream f(Fichier("whole.fw4", "Whole").toStdString(), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  }
  TMainForm w(&dialogs);
  ASSERT_TRUE(w.OuvrirFichier(Fichier("current.fw4", "Current")));
  Editer(w);
  struct Case {
    fs::path file;
    std::string reason;
  };
  for (const Case& c : {Case{bad, "This file is not a Fretwright score."},
                        Case{cut, "The score file is damaged or truncated."}}) {
    SCOPED_TRACE(c.file.string());
    dialogs.messages.clear();
    dialogs.answers = {MessageResult::Non};  // the changes are not saved
    dialogs.files = {QString::fromStdString(c.file.string())};
    w.Action("Fichier_Ouvrir")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Erreur);
    EXPECT_EQ(dialogs.messages[1].texte, "Could not open " + c.file.string() + ".\n\n" + c.reason);
    // The score in hand stays, with its changes and its name.
    EXPECT_EQ(w.Partition().Informations.Titre, "Current");
    EXPECT_EQ(w.Partition().NomCourt, "current.fw4");
    EXPECT_TRUE(w.Doc().Modifie());
  }
  dialogs.answers = {MessageResult::Non};
  w.Partition().Modifiee = false;
  // A missing recent file: an error naming it, and the score stays.
  dialogs.messages.clear();
  w.Partition().Informations.Titre = "kept";
  EXPECT_FALSE(w.OuvrirFichier(QString::fromStdString((dir / "gone.fw4").string())));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte, "The file gone.fw4 cannot be found.");
  EXPECT_EQ(w.Partition().Informations.Titre, "kept");
}

TEST_F(FileCommands, RecentFilesKeepTheFourLatestFirst) {
  TMainForm w(&dialogs);
  std::vector<QString> files;
  for (int i = 1; i <= 5; ++i) files.push_back(Fichier("s" + std::to_string(i) + ".fw4", "S"));
  for (const QString& f : files) ASSERT_TRUE(w.OuvrirFichier(f));
  ASSERT_TRUE(w.OuvrirFichier(files[2]));
  const std::vector<std::string> expected = {files[2].toStdString(), files[4].toStdString(), files[3].toStdString(),
                                             files[1].toStdString()};
  EXPECT_EQ(Config().RecentFiles, expected);
}

TEST_F(FileCommands, CommandLineFileAndDroppedFile) {
  fs::create_directories(dir / "my songs");
  const QString f = Fichier("my songs/a b.fw4", "Split");
  {
    // A path with a blank may arrive as two arguments.
    TMainForm w(&dialogs);
    w.PremiereActivation(f.split(' '));
    EXPECT_EQ(w.Partition().Informations.Titre, "Split");
    EXPECT_FALSE(w.Doc().Modifie());
  }
  {
    TMainForm w(&dialogs);
    dialogs.messages.clear();
    w.PremiereActivation({QString::fromStdString((dir / "nothing.fw4").string())});
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].texte, "The file nothing.fw4 cannot be found.");
  }
  {
    // Without a real drag the application delivers no drop: the handlers are called as it would.
    struct Window : TMainForm {
      using TMainForm::TMainForm;
      using TMainForm::dragEnterEvent;
      using TMainForm::dropEvent;
    } w(&dialogs);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "picture.png").string()))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    w.dragEnterEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
    data.setUrls({QUrl::fromLocalFile(f)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    w.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    w.dropEvent(&drop);
    QApplication::processEvents();
    EXPECT_EQ(w.Partition().Informations.Titre, "Split");
  }
}

TEST_F(FileCommands, RecoveryAfterAnUncleanExit) {
  // The backup of a score being edited, and a running flag a crash left set.
  const fs::path work = Fichier("work.fw4", "Unsaved work").toStdString();
  struct Case {
    const char* name;
    bool backup;
    bool flag;
    bool otherInstance;
    MessageResult answer;
    bool asked;
    bool restored;
  };
  const Case cases[] = {
      {"crash, yes", true, true, false, MessageResult::Oui, true, true},
      {"crash, no", true, true, false, MessageResult::Non, true, false},
      {"crash before any backup", false, true, false, MessageResult::Oui, false, false},
      {"clean exit", true, false, false, MessageResult::Oui, false, false},
      {"another copy runs", true, true, true, MessageResult::Oui, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(DataRoot::UserFile("tmp/backup.tmp"));
    if (c.backup) fs::copy_file(work, DataRoot::UserFile("tmp/backup.tmp"));
    WriteRunningFlag(c.flag);
    QLockFile other(QString::fromStdString(DataRoot::UserFile("tmp/fretwright.lock").string()));
    if (c.otherInstance) { ASSERT_TRUE(other.tryLock(0)); }
    dialogs.messages.clear();
    dialogs.answers = {c.answer};
    {
      TMainForm w(&dialogs);
      w.PremiereActivation({});
      other.unlock();
      EXPECT_EQ(!dialogs.messages.empty(), c.asked);
      EXPECT_EQ(w.Partition().Informations.Titre == "Unsaved work", c.restored);
      if (c.restored) {
        // The restored score has no file and counts as changed.
        EXPECT_TRUE(w.Partition().NomFichier.empty());
        EXPECT_TRUE(w.Doc().Modifie());
        EXPECT_EQ(w.windowTitle(), "Fretwright 4 - Untitled[*]");
      }
      QApplication::processEvents();
      EXPECT_TRUE(ReadRunningFlag());
      dialogs.answers = {MessageResult::Non};
      w.close();
    }
    // A normal close clears the flag.
    EXPECT_FALSE(ReadRunningFlag());
  }
}

// Save A, open B, edit B, the program dies: the next start brings back B
// with every edit, under its own name, and Save writes it to B's file.
TEST_F(FileCommands, TheBackupFollowsTheScoreBeingEdited) {
  Config().AutoBackup = true;
  Config().AutoBackupEvery = 10;
  const QString a = Fichier("a.fw4", "A"), b = Fichier("b.fw4", "B");
  const auto cinqs = [](const cPartition& p) {
    int n = 0;
    for (int m = 1; m <= p.NbMesures(); ++m)
      for (const cAccord& x : p.MesurePiste(m, 1)->Accords()) n += x.Note(1)->TypeNote == NOTE_NORMALE && x.Note(1)->Case == 5;
    return n;
  };
  {
    TMainForm w(&dialogs);
    w.PremiereActivation({});
    QApplication::processEvents();
    ASSERT_TRUE(w.OuvrirFichier(a));
    Editer(w);
    ASSERT_TRUE(w.Enregistrer());
    ASSERT_TRUE(w.OuvrirFichier(b));
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(w.VueScore(), Qt::Key_5);
      QTest::keyClick(w.VueScore(), Qt::Key_Return);
    }
    ASSERT_EQ(cinqs(w.Partition()), 6);
    // Fewer edits than the count between backups: the backup follows a moment later.
    auto* plusTard = w.findChild<QTimer*>("SauvegardeDifferee");
    ASSERT_TRUE(plusTard && plusTard->isActive());
    plusTard->start(0);
    QTest::qWait(20);
    // The program dies here: no close, the running flag stays set.
  }
  ASSERT_TRUE(ReadRunningFlag());
  dialogs.messages.clear();
  dialogs.answers = {MessageResult::Oui};
  TMainForm w(&dialogs);
  w.PremiereActivation({});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(w.Partition().Informations.Titre, "B");
  EXPECT_EQ(cinqs(w.Partition()), 6);
  EXPECT_EQ(w.Partition().NomFichier, b.toStdString());
  EXPECT_EQ(w.windowTitle(), "Fretwright 4 - b.fw4[*]");
  EXPECT_TRUE(w.isWindowModified());
  ASSERT_TRUE(w.Action("Fichier_Enregistrer")->isEnabled());
  w.Action("Fichier_Enregistrer")->trigger();
  EXPECT_FALSE(w.isWindowModified());
  test::FakeUi ui;
  cPartition relu;
  ASSERT_TRUE(files::LoadScore(relu, b.toStdString(), {}, ui));
  EXPECT_EQ(cinqs(relu), 6);
  dialogs.answers = {MessageResult::Non};
}

// The title carries the desktop's mark of unsaved changes; Ctrl+Q, Ctrl+Shift+S
// and Ctrl+W reach Exit, Save As and Close.
TEST_F(FileCommands, TitleMarksChangesAndFileShortcutsWork) {
  TMainForm w(&dialogs);
  ASSERT_TRUE(w.OuvrirFichier(Fichier("t.fw4", "T")));
  EXPECT_FALSE(w.isWindowModified());
  QTest::keyClick(w.VueScore(), Qt::Key_3);
  EXPECT_TRUE(w.isWindowModified());
  EXPECT_EQ(w.windowTitle(), "Fretwright 4 - t.fw4[*]");
  EXPECT_EQ(w.Action("Fichier_Quitter")->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(w.Action("Fichier_EnregistrerSous")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(w.Action("Fichier_Fermer")->shortcut(), QKeySequence("Ctrl+W"));

  // Close asks first; Cancel keeps the score, No closes it into an empty one.
  dialogs.answers = {MessageResult::Annuler};
  w.Action("Fichier_Fermer")->trigger();
  EXPECT_EQ(w.Partition().NomCourt, "t.fw4");
  dialogs.answers = {MessageResult::Non};
  w.Action("Fichier_Fermer")->trigger();
  EXPECT_TRUE(w.Partition().NomFichier.empty());
  EXPECT_FALSE(w.isWindowModified());

  // A Save As that cannot write names the file.
  dialogs.messages.clear();
  const std::string nowhere = (dir / "no/such/folder/x.fw4").string();
  dialogs.files = {QString::fromStdString(nowhere)};
  EXPECT_FALSE(w.EnregistrerSous());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte,
            "Could not save " + nowhere + ".\n\nThe file cannot be written. Saving aborted.");
}

TEST_F(FileCommands, ToolbarLayoutIsKeptBetweenRuns) {
  {
    TMainForm w(&dialogs);
    w.show();
    w.Action("Affichage_ToolBar_TBDynamic")->trigger();
    EXPECT_FALSE(w.Action("Affichage_ToolBar_TBDynamic")->isChecked());
    EXPECT_TRUE(w.close());
  }
  IniFile ini;
  ASSERT_TRUE(ini.Load(ConfigFilePath()));
  EXPECT_TRUE(ini.SectionExists("ToolBars"));
  {
    TMainForm w(&dialogs);
    w.show();
    EXPECT_FALSE(w.Action("Affichage_ToolBar_TBDynamic")->isChecked());
    EXPECT_TRUE(w.Action("Affichage_ToolBar_TBPlay")->isChecked());
    QToolBar* dynamic = w.findChild<QToolBar*>("TBToolbar_Dynamic");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->isHidden());
    w.Action("Affichage_ToolBar_All")->trigger();
    EXPECT_FALSE(dynamic->isHidden());
    // The default positions are the same however often they are asked for.
    w.Action("Affichage_ToolBar_DefaultPosition")->trigger();
    QApplication::processEvents();
    std::vector<QRect> places;
    for (QToolBar* tb : w.findChildren<QToolBar*>()) places.push_back(tb->geometry());
    w.Action("Affichage_ToolBar_DefaultPosition")->trigger();
    QApplication::processEvents();
    std::vector<QRect> again;
    for (QToolBar* tb : w.findChildren<QToolBar*>()) again.push_back(tb->geometry());
    EXPECT_EQ(places, again);
    // Permuting puts the track area above the score and back.
    QSplitter* split = w.findChild<QSplitter*>("RzSizePanel_H");
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->indexOf(w.ScoreArea()), 0);
    w.Action("Affichage_PermuterVue")->trigger();
    EXPECT_EQ(split->indexOf(w.ScoreArea()), 1);
    w.Action("Affichage_PermuterVue")->trigger();
    EXPECT_EQ(split->indexOf(w.ScoreArea()), 0);
  }
}

}  // namespace
}  // namespace fw
