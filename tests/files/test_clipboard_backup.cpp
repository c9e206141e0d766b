// The measure clipboard file and the automatic backup.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScoreGenerator.h"
#include "files/ByteBuilder.h"
#include "files/Clipboard.h"
#include "files/FileTestSupport.h"
#include "files/ScoreDump.h"
#include "files/ScoreWriter.h"

namespace fw::files {
namespace {

// Each test gets its own temporary folder. The clipboard file is written under its `tmp`
// subfolder.
class ClipboardTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::filesystem::path Tmp() const { return dir.Path / "tmp"; }
};

TEST_F(ClipboardTest, WritesHeaderOriginAndBodyAndReadsThemBack) {
  cPartition clip;
  bench::GenerateScore(clip, {3, 6}, 4);
  // The four values of `OrigineClipboard` are written to the file and must come back as they are.
  clip.OrigineClipboard = {2, 4, 1, 3};
  // The score key is set to measure 1's so that the dump of what is read back can match this one.
  clip.Tonalite = clip.Mesure(1)->Tonalite;
  ASSERT_TRUE(EcrireClipboard(clip, Tmp()));
  std::string octets = test::LireOctets(Tmp() / NOM_CLIPBOARD);
  // The file opens with a 31-byte header naming the clipboard format.
  EXPECT_EQ(octets.substr(0, 31), test::ByteBuilder().header("CLIPBOARD FRETWRIGHT 4.0.7").str());
  // No custom chord list follows the body.
  ByteWriter corps;
  EcrireCorps(corps, clip, VERSION_406);
  EXPECT_EQ(octets.size(), 31 + 16 + corps.Taille());

  cPartition lu;
  ASSERT_TRUE(LireClipboard(lu, Tmp(), {}));
  EXPECT_EQ(lu.OrigineClipboard, clip.OrigineClipboard);
  EXPECT_EQ(DumpJson(lu), DumpJson(clip));
}

TEST_F(ClipboardTest, MissingOtherOrDamagedFilesGiveAnEmptyClipboard) {
  cPartition clip;
  bench::GenerateScore(clip, {2, 3}, 1);
  clip.OrigineClipboard = {1, 2, 1, 1};
  cPartition lu;
  // Before anything is written, there is no file and the read fails.
  EXPECT_FALSE(LireClipboard(lu, Tmp(), {}));

  ASSERT_TRUE(EcrireClipboard(clip, Tmp()));
  std::string bon = test::LireOctets(Tmp() / NOM_CLIPBOARD);
  // Three damaged variants of a good file: another format version in the header, the last 10 bytes
  // cut off, and an origin whose four values are replaced by 1, 9, 1, 1.
  const std::string mauvais[] = {
      test::ByteBuilder().header("CLIPBOARD FRETWRIGHT 4.0.6").str() + bon.substr(31),
      bon.substr(0, bon.size() - 10),
      bon.substr(0, 31) + test::ByteBuilder().i32(1).i32(9).i32(1).i32(1).str() + bon.substr(47),  // origin
  };
  for (const std::string& m : mauvais) {
    test::EcrireOctets(Tmp() / NOM_CLIPBOARD, m);
    EXPECT_FALSE(LireClipboard(lu, Tmp(), {}));
    // A refused read leaves `lu` as an empty clipboard of one measure and one track.
    EXPECT_EQ(lu.NbMesures(), 1);
    EXPECT_EQ(lu.NbPistes(), 1);
  }
}

// One process copies (writes the clipboard) over and over while another
// pastes (reads it): every paste sees one of the two whole clipboards.
TEST_F(ClipboardTest, ConcurrentWriterAndReaderNeverSeeAHalfWrittenFile) {
  // The two scores differ, so each read can be matched to exactly one of the two dumps. `a` is
  // written before the fork so that the reader never finds the file missing.
  cPartition a, b;
  bench::GenerateScore(a, {4, 40}, 1);
  bench::GenerateScore(b, {6, 30}, 2);
  a.OrigineClipboard = {1, 40, 1, 4};
  b.OrigineClipboard = {1, 30, 1, 6};
  for (cPartition* p : {&a, &b}) p->Tonalite = p->Mesure(1)->Tonalite;
  ASSERT_TRUE(EcrireClipboard(a, Tmp()));
  const std::string dumpA = DumpJson(a), dumpB = DumpJson(b);

  pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  // The child alternates writing `b` (even `i`) and `a` (odd `i`) 60 times. `_exit` ends it
  // without running exit handlers or unwinding into the test framework, and status 1 reports a
  // failed write.
  if (enfant == 0) {
    for (int i = 0; i < 60; ++i) {
      if (!EcrireClipboard(i % 2 ? a : b, Tmp())) _exit(1);
    }
    _exit(0);
  }
  int lus = 0;
  int status = 0;
  // With `WNOHANG`, `waitpid` returns 0 while the child still runs. The parent keeps reading until
  // the child ends, and every read must succeed and equal one of the two dumps.
  while (waitpid(enfant, &status, WNOHANG) == 0) {
    cPartition lu;
    ASSERT_TRUE(LireClipboard(lu, Tmp(), {}));
    std::string d = DumpJson(lu);
    ASSERT_TRUE(d == dumpA || d == dumpB);
    ++lus;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(lus, 0);
}

// Each test starts from a new score, with automatic backup on every 10 modifications into the
// fixture's `tmp` folder. `Backup()` tells whether the backup file exists.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    score.NewScore({});
    options.DossierTmp = dir.Path / "tmp";
    options.AutoBackup = true;
    options.AutoBackupEvery = 10;
  }
  bool Backup() const { return std::filesystem::exists(options.DossierTmp / NOM_BACKUP); }
  test::TempDir dir;
  test::FakeUi ui;
  FileOptions options;
  cPartition score;
};

TEST_F(BackupTest, TheTenthModificationWritesTheBackupAndRestartsTheCount) {
  // Modifications 1 to 9 only count up. The tenth returns true, writes the backup and resets the
  // count to 0, and no recent file is recorded.
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(NoterModification(score, options, ui));
  EXPECT_FALSE(Backup());
  EXPECT_EQ(score.NbModifs, 9);
  EXPECT_TRUE(NoterModification(score, options, ui));
  EXPECT_TRUE(Backup());
  EXPECT_EQ(score.NbModifs, 0);
  EXPECT_TRUE(ui.Recents.empty());
  // The backup is a plain score file of the current version.
  cPartition lu;
  ASSERT_TRUE(LoadScore(lu, options.DossierTmp / NOM_BACKUP, options, ui));
  EXPECT_EQ(DumpJson(lu), DumpJson(score));
}

TEST_F(BackupTest, SavingWritesTheBackupFirst) {
  score.NbModifs = 4;
  score.Informations.Titre = "saved";
  // `NbModifs` starts at 4, well short of 10, so the backup written here comes from the save
  // itself. Its bytes must equal the saved file's.
  ASSERT_TRUE(SaveScore(score, dir / "s.fw4", VERSION_406, false, options, ui));
  EXPECT_TRUE(Backup());
  EXPECT_EQ(score.NbModifs, 0);
  EXPECT_EQ(test::LireOctets(options.DossierTmp / NOM_BACKUP), test::LireOctets(dir / "s.fw4"));
}

TEST_F(BackupTest, NoBackupWhenOffSuppressedOrNotTheCurrentScore) {
  struct Cas {
    bool autoBackup, sansBackup, courante;
  };
  // Cases, in order: backup off, backup suppressed by the caller, and the score not being the
  // current one. None of them may leave a backup file.
  for (Cas c : {Cas{false, false, true}, Cas{true, true, true}, Cas{true, false, false}}) {
    options.AutoBackup = c.autoBackup;
    ASSERT_TRUE(SaveScore(score, dir / "s.fw4", VERSION_406, c.sansBackup, options, ui, c.courante));
    EXPECT_FALSE(Backup());
  }
  options.AutoBackup = false;
  // With backup off, even 25 modifications, past the threshold of 10, write nothing.
  for (int i = 0; i < 25; ++i) NoterModification(score, options, ui);
  EXPECT_FALSE(Backup());
}

TEST_F(BackupTest, AFailedBackupDoesNotStopTheSave) {
  // tmp is a file: the backup cannot be written.
  test::EcrireOctets(options.DossierTmp, "not a folder");
  EXPECT_TRUE(SaveScore(score, dir / "s.fw4", VERSION_406, false, options, ui));
  // The failed backup is reported with exactly one message key, and the save itself still
  // succeeds.
  EXPECT_EQ(ui.Cles(), std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb"});
  EXPECT_TRUE(std::filesystem::exists(dir / "s.fw4"));
}

// The backup carries the file of the score it holds: a recovered score is
// that score, under its own name, still to be saved.
TEST_F(BackupTest, RestoringBringsTheScoreBackUnderItsName) {
  struct Cas {
    const char* name;
    std::string fichier;
    bool nomPerdu;  // the name beside the backup is missing
    std::string nomCourt;
  };
  const Cas cas[] = {
      {"titled", (dir / "songs/b.fw4").string(), false, "b.fw4"},
      {"untitled", "", false, ""},
      {"name lost", (dir / "songs/b.fw4").string(), true, ""},
  };
  // Each case writes a backup of a score with the case's title and file name, optionally deletes
  // the file holding that name, then restores into a fresh score with a separate `FakeUi`. When
  // the name is lost, the restored score has neither file name nor short name.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.name);
    score.NewScore({});
    score.Informations.Titre = c.name;
    score.NomFichier = c.fichier;
    ASSERT_TRUE(EcrireBackup(score, options, ui));
    if (c.nomPerdu) std::filesystem::remove(options.DossierTmp / NOM_BACKUP_FICHIER);
    cPartition lu;
    lu.NewScore({});
    test::FakeUi autre;
    ASSERT_TRUE(RestaurerBackup(lu, options, autre));
    EXPECT_EQ(lu.Informations.Titre, c.name);
    EXPECT_EQ(lu.NomFichier, c.nomPerdu ? "" : c.fichier);
    EXPECT_EQ(lu.NomCourt, c.nomCourt);
    // A restored score is marked modified and not fresh, so it still needs saving.
    EXPECT_TRUE(lu.Modifiee);
    EXPECT_FALSE(lu.Fraiche);
    // Reading the backup is not opening a file: no recent file, no folder.
    EXPECT_TRUE(autre.Recents.empty());
    EXPECT_TRUE(autre.Dossier.empty());
  }
  // Without a backup the score in hand stays.
  std::filesystem::remove(options.DossierTmp / NOM_BACKUP);
  cPartition garde;
  garde.NewScore({});
  garde.Informations.Titre = "kept";
  // With no backup file, the restore returns false and the score passed in keeps its title.
  EXPECT_FALSE(RestaurerBackup(garde, options, ui));
  EXPECT_EQ(garde.Informations.Titre, "kept");
}

}  // namespace
}  // namespace fw::files
