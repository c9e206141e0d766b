// LoadScore and SaveScore on real files: the messages each failure raises,
// the names and folders reported to the interface, and atomic saving.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "ScoreGenerator.h"
#include "files/ByteBuilder.h"
#include "files/FileTestSupport.h"
#include "files/OldFileFixtures.h"
#include "files/ScoreDump.h"
#include "files/ScoreWriter.h"
#include "model/Texts.h"

namespace fw::files {
namespace {

// Each test gets its own temporary folder, a fake interface that records messages, recent files
// and the folder, default options, and a score that SetUp resets to a new score.
class LoadSave : public ::testing::Test {
 protected:
  void SetUp() override { score.NewScore({}); }
  // Clears the translator so that a translator set by one test does not change the messages of the
  // next.
  void TearDown() override { DefinirTraducteur({}); }
  test::TempDir dir;
  test::FakeUi ui;
  FileOptions options;
  cPartition score;
};

TEST_F(LoadSave, FailuresRaiseTheirMessage) {
  // A header naming version 9.99, followed by 100 zero bytes.
  test::EcrireOctets(dir / "future.fw4", test::ByteBuilder().header("FICHIER FRETWRIGHT v9.99").zeros(100).str());
  // Bytes of another format under a .mid name, with no score header.
  test::EcrireOctets(dir / "song.mid", "MThd\0\0\0\x06\0\x01\0\x02\x01\xe0");
  test::EcrireOctets(dir / "old.fwt", test::ByteBuilder().header("FICHIER FRETWRIGHTE v0.50").str());
  // A folder named like a score file, so the name exists but cannot be read as a file.
  std::filesystem::create_directory(dir / "folder.fw4");
  struct Cas {
    std::string fichier;
    std::string cle;
  };
  const Cas cas[] = {
      {"missing.fw4", "Fichier-AccesImpossible"},
      {"folder.fw4", "Fichier-AccesImpossible"},
      {"future.fw4", "Fichier-VersionAncienne"},
      {"old.fwt", "Fichier-VersionAncienne"},
      {"song.mid", "Fichier-Incorrect"},
  };
  for (const Cas& c : cas) {
    // The fake interface is reset for each case, so Cles() holds only the keys raised by this
    // case.
    ui = test::FakeUi{};
    EXPECT_FALSE(LoadScore(score, dir / c.fichier, options, ui)) << c.fichier;
    // ASSERT, so Messages[0] is never read when no message or several were raised; a failure here
    // ends the whole test, not only this case.
    ASSERT_EQ(ui.Cles(), std::vector<std::string>{c.cle}) << c.fichier;
    EXPECT_EQ(ui.Messages[0].CleTitre, "Dlg-Erreur");
    EXPECT_EQ(ui.Messages[0].Icone, IconeMessage::Erreur);
    // A failed load leaves the new score from SetUp, with its single track.
    EXPECT_EQ(score.NbPistes(), 1);
    EXPECT_TRUE(ui.Recents.empty());
  }
}

TEST_F(LoadSave, MessagesAreTranslated) {
  // Wrapping each key in angle brackets shows which parts of the text come from keys: the opening
  // failure first, then a blank line, then the cause.
  DefinirTraducteur([](std::string_view k) { return "<" + std::string(k) + ">"; });
  LoadScore(score, dir / "missing.fw4", options, ui);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Texte, "<Fichier-OuvertureImpossible>\n\n<Fichier-AccesImpossible>");
  EXPECT_EQ(ui.Messages[0].Titre, "<Dlg-Erreur>");
}

TEST_F(LoadSave, OlderVersionsTakeTheCurrentExtension) {
  test::EcrireOctets(dir / "tune.fw3", test::Fichier300());
  LoadResult res;
  // The optional result reports the version that was read.
  ASSERT_TRUE(LoadScore(score, dir / "tune.fw3", options, ui, &res));
  EXPECT_EQ(res.Version, 300);
  // The score's names take the .fw4 extension, while the recent list keeps the .fw3 path that was
  // actually opened, and the interface gets its folder.
  EXPECT_EQ(score.NomFichier, (dir / "tune.fw4").string());
  EXPECT_EQ(score.NomCourt, "tune.fw4");
  EXPECT_EQ(ui.Recents, std::vector<std::string>{(dir / "tune.fw3").string()});
  EXPECT_EQ(ui.Dossier, dir.Path.string());

  // Other extensions keep the name as it is and are not listed.
  test::EcrireOctets(dir / "tune.bak", test::Fichier300());
  // Reset so that the empty recent list below reflects only this load.
  ui = test::FakeUi{};
  ASSERT_TRUE(LoadScore(score, dir / "tune.bak", options, ui));
  EXPECT_EQ(score.NomCourt, "tune.bak");
  EXPECT_TRUE(ui.Recents.empty());
}

TEST_F(LoadSave, SaveAndLoadBack) {
  bench::GenerateScore(score, {3, 10}, 5);
  score.Mesure(1)->Tonalite = 3;
  ASSERT_TRUE(SaveScore(score, dir / "a.fw4", VERSION_406, false, options, ui));
  EXPECT_EQ(score.Tonalite, 3);
  EXPECT_EQ(ui.Recents, std::vector<std::string>{(dir / "a.fw4").string()});
  // The 24 characters after the first byte hold the format header.
  EXPECT_EQ(test::LireOctets(dir / "a.fw4").substr(1, 24), "FICHIER FRETWRIGHT v4.06");
  cPartition lu;
  ASSERT_TRUE(LoadScore(lu, dir / "a.fw4", options, ui));
  // The whole score is compared through its JSON dump.
  EXPECT_EQ(DumpJson(lu), DumpJson(score));

  // The same score saved as version 300 gets the older header.
  ASSERT_TRUE(SaveScore(score, dir / "a.fw3", VERSION_300, false, options, ui));
  EXPECT_EQ(test::LireOctets(dir / "a.fw3").substr(1, 24), "FICHIER FRETWRIGHT v3.00");
}

// The file holds the lyric lines; whoever reads it finds the syllables
// under the beats of the lyrics track.
TEST_F(LoadSave, LyricsAreOnTheirTrackOnceLoaded) {
  bench::GenerateScore(score, {2, 4}, 3);
  score.Informations.LyricsTrack = 2;
  score.Informations.LyricsText[0] = "Hel-lo world";
  ASSERT_TRUE(SaveScore(score, dir / "song.fw4", VERSION_406, true, options, ui));
  cPartition lu;
  lu.NewScore({});
  ASSERT_TRUE(LoadScore(lu, dir / "song.fw4", options, ui));
  std::vector<std::string> syllabes;
  // Collects the nonempty first-line syllables in measure order; a hyphenated syllable keeps its
  // hyphen ("Hel-").
  for (int m = 1; m <= lu.NbMesures(); ++m)
    for (const cAccord& a : lu.MesurePiste(m, 2)->Accords())
      if (!a.Syllabe(1).empty()) syllabes.push_back(a.Syllabe(1));
  EXPECT_EQ(syllabes, (std::vector<std::string>{"Hel-", "lo", "world"}));
  for (int m = 1; m <= lu.NbMesures(); ++m)
    for (const cAccord& a : lu.MesurePiste(m, 1)->Accords()) EXPECT_EQ(a.Syllabe(1), "");
}

TEST_F(LoadSave, UnwritableTargetRaisesTheWriterMessage) {
  DefinirTraducteur([](std::string_view k) -> std::string {
    return k == "Fichier-EnregistrementImpossible" ? "Could not save #1." : std::string(k);
  });
  // The parent folders do not exist and the save does not create them.
  EXPECT_FALSE(SaveScore(score, dir / "no/such/folder/a.fw4", VERSION_406, false, options, ui));
  // Only the writer's key counts as raised; the save-failure text appears only as the head of
  // Texte.
  ASSERT_EQ(ui.Cles(), std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb"});
  EXPECT_EQ(ui.Messages[0].CleTitre, "Dlg-Erreur");
  EXPECT_EQ(ui.Messages[0].Texte,
            "Could not save " + (dir / "no/such/folder/a.fw4").string() + ".\n\nMidiExp-EcritureFichierImpossibleEnregAb");
  EXPECT_TRUE(ui.Recents.empty());
}

// A save that fails while writing (here: the file size limit, as a full disk
// would) leaves the previous file as it was and no temporary file behind.
TEST_F(LoadSave, FailedSaveKeepsThePreviousFile) {
  // A small first save creates the file that must survive.
  ASSERT_TRUE(SaveScore(score, dir / "keep.fw4", VERSION_406, false, options, ui));
  std::string avant = test::LireOctets(dir / "keep.fw4");
  cPartition gros;
  bench::GenerateScore(gros, {8, 64}, 3);

  // SIGXFSZ is ignored so that writing past RLIMIT_FSIZE makes the write fail with an error
  // instead of killing the test process.
  struct sigaction ignore {}, ancien {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &ancien);
  rlimit limite{}, ancienne{};
  getrlimit(RLIMIT_FSIZE, &ancienne);
  limite = ancienne;
  // Only the soft limit drops to 4096 bytes; the hard limit is kept so the old values can be set
  // back.
  limite.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limite);
  bool ok = SaveScore(gros, dir / "keep.fw4", VERSION_406, false, options, ui);
  // The limit and then the signal handler are restored before any expectation runs, so later tests
  // write without the limit.
  setrlimit(RLIMIT_FSIZE, &ancienne);
  sigaction(SIGXFSZ, &ancien, nullptr);

  EXPECT_FALSE(ok);
  EXPECT_EQ(ui.Cles(), std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb"});
  EXPECT_EQ(test::LireOctets(dir / "keep.fw4"), avant);
  int fichiers = 0;
  // Counts every entry in the folder; one entry means no temporary file was left beside keep.fw4.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path)) ++fichiers;
  EXPECT_EQ(fichiers, 1);
}

TEST_F(LoadSave, SavingKeepsThePermissionsOfTheReplacedFile) {
  test::EcrireOctets(dir / "p.fw4", "x");
  // Owner read and write plus group read, that is mode 0640.
  std::filesystem::permissions(dir / "p.fw4", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                  std::filesystem::perms::group_read);
  ASSERT_TRUE(SaveScore(score, dir / "p.fw4", VERSION_406, false, options, ui));
  // The new file has the same 0640 mode as the file it replaced.
  EXPECT_EQ(std::filesystem::status(dir / "p.fw4").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace fw::files
