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
#include <functional>

#include "UiFixtures.h"
#include "files/ScoreFiles.h"
#include "settings/IniFile.h"
#include "ui/MainWindow.h"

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
  EXPECT_EQ(w.windowTitle(), "Fretwright 4 - existing.fw4");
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
  TMainForm w(&dialogs);
  dialogs.files = {QString::fromStdString(bad.string())};
  w.Action("Fichier_Ouvrir")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Erreur);
  EXPECT_EQ(dialogs.messages[0].texte, "This file is not a Fretwright score.");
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
        EXPECT_EQ(w.windowTitle(), "Fretwright 4 - Untitled");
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
