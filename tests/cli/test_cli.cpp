/*
 * Drives the built fretwright-cli through RunCli and checks its exit status and printed text for
 * help, bad usage, chord search and score editing. Each table case runs the program once and looks
 * for a substring of its combined output rather than the whole text. The CliEdit fixture writes a
 * small score to a per-process folder before each test, runs edit on it, then reads the output
 * file back with the score reader to check the saved model. Exit status 0 marks success, 2 marks
 * malformed command lines, and 1 marks requests that parse but fail against the file or its
 * contents.
 */
#include <gtest/gtest.h>

#include "cli/CliRunner.h"

namespace fw {
namespace {

using test::RunCli;

// An empty command line counts as bad usage: it prints the usage text and exits with 2, like an
// unknown command.
TEST(Cli, HelpVersionAndBadUsage) {
  struct Case {
    const char* args;
    int status;
    const char* contains;
  } cases[] = {
      {"--help", 0, "Usage: fretwright-cli"},
      {"--version", 0, "fretwright-cli 4."},
      {"", 2, "Usage: fretwright-cli"},
      {"frobnicate", 2, "unknown command 'frobnicate'"},
  };
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << ": " << r.out;
  }
}

// "COMMAND --help" shows that command's usage and options, wherever it
// stands after the command, and succeeds without touching any file.
TEST(Cli, EveryCommandHasItsOwnHelp) {
  struct Case {
    const char* args;
    const char* contains;
  } cases[] = {
      {"info --help", "Usage: fretwright-cli info FILE [--json]"},
      {"dump -h", "docs/dump-schema.md"},
      {"convert --help", "--position-grid N"},
      {"convert missing.fw4 out.mid --help", "--two-channels"},
      {"render --help", "Usage: fretwright-cli render IN OUT.png"},
      {"chord --help", "--omit"},
      {"chord search --help", "m7b5"},
      {"edit --help", "--transpose N"},
  };
  // Every case must exit 0, including the convert case naming a missing input, since help is
  // printed before any file is opened.
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << ": " << r.out;
  }
}

// Chord types as musicians spell them name the same chords as the program's
// own types, and omissions find the open shapes that leave a tone out.
TEST(Cli, ChordSearchReadsUsualSpellingsAndOmissions) {
  // The tuning gives six MIDI pitches from the low string up; shapes in the output list one fret
  // per string in the same order, with x for an unplayed string.
  const std::string tuning = "chord search --tuning 40,45,50,55,59,64 --root C ";
  struct Case {
    std::string args;
    int status;
    const char* contains;
  } cases[] = {
      {tuning + "--type maj7", 0, "C7M: "},
      {tuning + "--type M7", 0, "C7M: "},
      {tuning + "--type m7", 0, "Cm7: "},
      {tuning + "--type m7b5", 0, "Cm7/5-: "},
      {tuning + "--type dim7", 0, "Cdim: "},
      {tuning + "--type add9", 0, "Cadd9: "},
      {tuning + "--type maj9", 0, "C7M9: "},
      {tuning + "--type 7b9", 0, "C9-: "},
      {tuning + "--type sus2", 0, "Csus2: "},
      {tuning + "--type 7", 0, "C7: "},
      // The open C7 shape holds no fifth: only found when the fifth is omitted.
      {tuning + "--type 7 --omit 5", 0, "x,3,2,3,1,0"},
      {tuning + "--type 9 --omit 5,11", 2, "no degree 11"},
      {tuning + "--type 9 --omit 5", 0, "C9: "},
      {tuning + "--type maj9 --ext 11", 2, "already gives the extension"},
      {tuning + "--type m7b5 --fifth +", 2, "already gives the fifth"},
      {tuning + "--type 7 --omit 9", 2, "no degree 9"},
      {tuning + "--type 7 --omit 4", 2, "--omit takes degrees"},
      {tuning + "--type 5 --omit 1,5", 2, "leaves no tone"},
      {tuning + "--type mi9x", 2, "unknown chord type"},
  };
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << ": " << r.out;
  }
  // With no --omit, even --mode all must not list the open C7 shape; the trailing space in the
  // search keeps a longer shape that merely starts with these frets from counting.
  const std::string sans = RunCli(tuning + "--type 7 --mode all").out;
  EXPECT_EQ(sans.find("x,3,2,3,1,0 "), std::string::npos) << sans;
}

}  // namespace
}  // namespace fw

#include <filesystem>
#include <fstream>

#include "files/ScoreFiles.h"
#include "files/ScoreReader.h"
#include "files/ScoreWriter.h"
#include "model/Fixtures.h"

namespace fw {
namespace {

// Each test gets a folder named after the process id, so test binaries running in parallel do not
// share it; the score written there has bar 2 but no bar 3 and no track 3, which the error cases
// rely on.
class CliEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = std::filesystem::temp_directory_path() / ("fw-cli-edit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    cPartition p;
    test::NouvellePartition(p, 2);
    test::Remplir(p, 1, 1, {{}});
    test::PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 5);  // E4 on the B string
    // The input is saved in the VERSION_406 format so edit reads a real score file.
    std::ofstream(Chemin("in.fw4"), std::ios::binary) << files::EcrireScore(p, files::VERSION_406);
  }
  void TearDown() override { std::filesystem::remove_all(dossier); }
  std::string Chemin(const std::string& nom) const { return (dossier / nom).string(); }
  // Reads the whole file into bytes; EXPECT rather than ASSERT lets the caller go on checking a
  // partly loaded score.
  void Lire(const std::string& nom, cPartition& p) const {
    std::ifstream f(Chemin(nom), std::ios::binary);
    std::string octets((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(files::LireScore(octets, p).Status, files::LoadStatus::Ok);
  }
  std::filesystem::path dossier;
};

TEST_F(CliEdit, TransposesAndCompletesAScoreFile) {
  auto r = test::RunCli("edit '" + Chemin("in.fw4") + "' '" + Chemin("out.fw4") + "' --transpose 2 --complete");
  ASSERT_EQ(r.status, 0) << r.out;
  cPartition p;
  Lire("out.fw4", p);
  const cMesurePiste& mp = *p.MesurePiste(1, 1);
  EXPECT_TRUE(mp.Complete);
  int hauteurs = 0, notes = 0;
  const cAccord& a = *mp.Accord(1);
  // Counts only normal notes, so rest or other note types that --complete may add are skipped; the
  // pitch of a note is its string's tuning plus its fret.
  for (int s = 1; s <= a.NbNotes(); ++s) {
    if (a.Note(s)->TypeNote != NOTE_NORMALE) continue;
    ++notes;
    hauteurs = p.Piste(1)->Accordage[s - 1] + a.Note(s)->Case;
  }
  EXPECT_EQ(notes, 1);
  // The E4 (pitch 64) raised by --transpose 2 gives 66.
  EXPECT_EQ(hauteurs, 66);
  EXPECT_EQ(mp.NbAccords(), 3);  // the quarter, a half rest and a quarter rest
}

TEST_F(CliEdit, SetsTempoMarkersAndTheMixer) {
  auto r = test::RunCli("edit '" + Chemin("in.fw4") + "' '" + Chemin("out.fw4") +
                        "' --tempo 90 --marker 2:Chorus --marker '1:Intro part' --remove-marker 1 --instrument 30"
                        " --channel 5 --port 2");
  ASSERT_EQ(r.status, 0) << r.out;
  cPartition p;
  Lire("out.fw4", p);
  EXPECT_EQ(p.Tempo, 90);
  // Two markers are added, then --remove-marker 1 drops the one on bar 1, leaving only Chorus on
  // bar 2.
  EXPECT_EQ(p.NbMarkers(), 1);
  ASSERT_TRUE(p.Mesure(2)->Marker);
  EXPECT_EQ(p.Mesure(2)->Marker->Nom, "Chorus");
  const cPiste& t = *p.Piste(1);
  EXPECT_EQ(t.Port, 2);
  EXPECT_EQ(t.Channel, 5);
  // The mixer table is indexed from zero: port 2 is index 1 and channel 5 is index 4.
  EXPECT_EQ(p.MidiChannels[1][4].Instrument, 30);
}

TEST_F(CliEdit, ReportsBadUsageAndBadFiles) {
  struct Case {
    std::string args;
    int status;
    const char* contient;
  } cases[] = {
      {"edit '" + Chemin("in.fw4") + "'", 2, "one input and one output"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --transpose x", 2, "whole number"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --shuffle", 2, "unknown option --shuffle"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --track 3 --place", 1, "no track 3"},
      {"edit '" + Chemin("missing.fw4") + "' '" + Chemin("o.fw4") + "'", 1, "missing.fw4"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.mid") + "'", 1, "o.mid"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --marker 3:Coda", 1, "no bar 3"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --marker 2", 2, "BAR:NAME"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --remove-marker 1", 1, "no marker"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --channel 10", 1, "not 10"},
      {"edit '" + Chemin("in.fw4") + "' '" + Chemin("o.fw4") + "' --tempo 1000", 1, "30..320"},
  };
  // Channel 10 and tempo 1000 parse as numbers but are refused against allowed values, so they
  // exit with 1, not 2.
  for (const Case& c : cases) {
    auto r = test::RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.out.find(c.contient), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace
}  // namespace fw
