/*
 * Runs the command-line convert command, along with info, dump and render, end to end through
 * test::RunCli, and checks the exit status, the printed text and the files left behind. Before
 * each test the fixture writes six.tab (six strings, two bars) and bass.tab (four strings) into a
 * folder named after the process id, and it deletes that folder afterwards. Status 0 means
 * success, 1 a failure tied to a named file, and 2 a refused command line. Messages are matched as
 * substrings of r.out, which also carries the reports printed on standard error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/CliRunner.h"

namespace fw {
namespace {

using test::RunCli;

// Each test gets a fresh copy of the two input files, and outputs go to the same folder so they
// can be read back by name.
class CliConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid suffix keeps two test processes apart. create_directories is harmless if the folder
    // is still there.
    dir = std::filesystem::temp_directory_path() / ("fw_cli_convert_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Six lines named e down to E. The top line holds frets 0 and 3 in the first bar and "12h" in
    // the second, and the other lines have at most one fret each.
    Ecrire("six.tab",
           "e|--0--3--|--12h--|\nB|--1-----|-------|\nG|--0-----|-------|\n"
           "D|--2-----|-------|\nA|--3-----|-------|\nE|--------|-------|\n");
    // Four lines only, so it fits the default six-string track only when --tuning gives four
    // notes. Otherwise it is refused.
    Ecrire("bass.tab", "G|--5---|\nD|------|\nA|--3---|\nE|------|\n");
  }
  // Removing everything after each test lets the next SetUp start from an empty folder.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed before the call returns.
  void Ecrire(const std::string& nom, const std::string& texte) { std::ofstream(dir / nom) << texte; }
  // Returns the whole file as text. A file that cannot be opened gives an empty string.
  std::string Lire(const std::string& nom) {
    std::ifstream f(dir / nom);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // Full path in single quotes, the form every command string here uses for its file arguments.
  std::string P(const std::string& nom) { return "'" + (dir / nom).string() + "'"; }

  std::filesystem::path dir;
};

// --mode 2 --width 40 rewrites the tab. String names come out in upper case followed by a double
// bar, and the first bar spreads so that 0 and 3 sit four dashes apart.
TEST_F(CliConvertTest, TabToTabThroughANewScore) {
  auto r = RunCli("convert " + P("six.tab") + " " + P("out.tab") + " --mode 2 --width 40");
  ASSERT_EQ(r.status, 0) << r.out;
  std::string out = Lire("out.tab");
  EXPECT_NE(out.find("E||--0----3----|--12h---|"), std::string::npos) << out;
  EXPECT_NE(out.find("B||--1---------|"), std::string::npos) << out;

  // A bass tuning, lowest string first: the names come out highest first.
  r = RunCli("convert " + P("bass.tab") + " " + P("bass_out.tab") + " --tuning 28,33,38,43 --dashes 2");
  // With the four tuning notes the bass tab fits. --dashes 2 gives the spacing checked below: fret
  // 5 comes right after the G line's double bar.
  ASSERT_EQ(r.status, 0) << r.out;
  std::string bass = Lire("bass_out.tab");
  EXPECT_NE(bass.find("G||--5"), std::string::npos) << bass;
  EXPECT_NE(bass.find("E||---"), std::string::npos) << bass;
}

// A tab sent through a .fw4 score file and back out with --track 1 must give exactly the text of a
// direct conversion. Asking for track 2 of a one-track score fails with status 1 and names the
// file.
TEST_F(CliConvertTest, ThroughAScoreFileAndBack) {
  auto r = RunCli("convert " + P("six.tab") + " " + P("direct.tab"));
  ASSERT_EQ(r.status, 0) << r.out;
  r = RunCli("convert " + P("six.tab") + " " + P("score.fw4"));
  ASSERT_EQ(r.status, 0) << r.out;
  r = RunCli("info " + P("score.fw4"));
  ASSERT_EQ(r.status, 0) << r.out;
  // The count is padded to a column, and the match includes those spaces.
  EXPECT_NE(r.out.find("Tracks:     1"), std::string::npos) << r.out;
  r = RunCli("convert " + P("score.fw4") + " " + P("back.tab") + " --track 1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Lire("back.tab"), Lire("direct.tab"));
  r = RunCli("convert " + P("score.fw4") + " " + P("x.tab") + " --track 2");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("score.fw4: has no track 2"), std::string::npos) << r.out;
}

// Formats follow the extension whatever its case, on every path through
// convert (tablature, score files, MIDI, images).
TEST_F(CliConvertTest, ExtensionsInAnyCase) {
  // Pairs of (input, output) run in order, so later steps read files made by earlier ones. B.FW4
  // comes first from six.tab and is reused three times. The cases cover .fw4, .fw3, .mid, .tab and
  // .png in mixed case.
  const std::vector<std::pair<std::string, std::string>> etapes = {
      {"six.tab", "B.FW4"}, {"B.FW4", "C.Fw3"}, {"C.Fw3", "D.MID"}, {"D.MID", "E.fw4"},
      {"B.FW4", "F.TAB"},   {"F.TAB", "G.fw4"}, {"B.FW4", "H.PNG"},
  };
  for (const auto& [in, out] : etapes) {
    auto r = RunCli("convert " + P(in) + " " + P(out));
    EXPECT_EQ(r.status, 0) << in << " -> " << out << ": " << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / out)) << out;
  }
  // render accepts a mixed-case .Bmp output. Only the status is checked here, not the file.
  auto r = RunCli("render " + P("B.FW4") + " " + P("I.Bmp"));
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(CliConvertTest, UserErrorsNameTheFile) {
  struct Case {
    std::string args;
    std::string contains;
  } cases[] = {
      {"convert " + P("bass.tab") + " " + P("x.tab") + " --strict",
       "bass.tab: line 1: a group of tab lines does not have 6 lines"},
      {"convert " + P("bass.tab") + " " + P("x.tab"),
       "bass.tab: no staff fits the track: line 1 starts a staff of 4 lines for a 6-string track"},
      {"convert " + P("missing.tab") + " " + P("x.tab"), "missing.tab: cannot be read"},
      {"convert " + P("six.tab") + " " + P("no/such/dir/x.tab"), "x.tab: cannot be written"},
      {"convert " + P("six.tab") + " " + P("x.tab") + " --track 2", "has no track 2"},
      {"convert " + P("missing.fw4") + " " + P("x.tab"), "missing.fw4: cannot open the file"},
  };
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << "\n" << r.out;
  }
  // x.tab is the output of every case. Its absence shows that no failing run leaves a file behind,
  // even the --track 2 case whose input reads fine.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.tab"));
}

// A tab as people post it, as a .txt file: a heading and a palm-mute row are
// skipped with their line numbers, the score is written and the exit is 0;
// --strict refuses it. A bar-less riff is poured into --time measures.
TEST_F(CliConvertTest, TxtTabsImportWithAReportOnStandardError) {
  Ecrire("song.TXT", "#----- PLEASE NOTE -----#\n"
                     "e|--0--3--|\nB|--1-----|\nG|--0-----|\nD|--2-----|\nA|--3-----|\nE|--------|\n"
                     "  PM------|\n");
  auto r = RunCli("convert " + P("song.TXT") + " " + P("song.fw4"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("song.TXT: line 1 skipped: not a string of a staff"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("song.TXT: line 8 skipped"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "song.fw4"));
  // Under --strict the same heading line becomes a group that is not six lines long. The run gets
  // status 1 and writes no output.
  r = RunCli("convert " + P("song.TXT") + " " + P("strict.fw4") + " --strict");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("line 1: a group of tab lines does not have 6 lines"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "strict.fw4"));

  // Two strings and no bar lines: twelve notes (0 0 0 3 3 3 5 5 5 3 3 3), one every two
  // characters.
  Ecrire("riff.txt", "e-0-0-0-3-3-3-5-5-5-3-3-3-\nB-------------------------\n");
  // --tuning 59,64 gives the two strings. With --time 6/8 the twelve notes fill two measures of
  // six, as the expected line shows.
  r = RunCli("convert " + P("riff.txt") + " " + P("riff.tab") + " --tuning 59,64 --mode 3 --time 6/8");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("poured into measures"), std::string::npos) << r.out;
  EXPECT_NE(Lire("riff.tab").find("|--0--0--0--3--3--3--|--5--5--5--3--3--3--|"), std::string::npos) << Lire("riff.tab");
  // Each value is a usage error with status 2: no slash, a zero numerator, a denominator of 5, and
  // a non-number.
  for (const char* bad : {"6", "0/4", "3/5", "x/8"}) {
    r = RunCli("convert " + P("riff.txt") + " " + P("riff.tab") + " --time " + bad);
    EXPECT_EQ(r.status, 2) << bad << "\n" << r.out;
  }
}

// Every case is refused with status 2. a.mid and a.fw4 do not exist, yet the usage message still
// wins, so the options are checked before any input is read.
TEST_F(CliConvertTest, BadUsageIsRefused) {
  std::string in = P("six.tab"), out = P("x.tab");
  struct Case {
    std::string args;
    std::string contains;
  } cases[] = {
      {"convert " + in, "expected an input and an output file"},
      {"convert " + in + " " + out + " --speed 3", "unknown option '--speed'"},
      {"convert " + in + " " + out + " --width", "needs a value"},
      {"convert " + in + " " + out + " --width 39", "--width takes 40..999"},
      {"convert " + in + " " + out + " --mode 5", "--mode takes 0..4"},
      {"convert " + in + " " + out + " --dashes 0", "--dashes takes 1..8"},
      {"convert " + in + " " + out + " --tuning 40,45,x", "--tuning takes"},
      {"convert " + in + " " + out + " --tuning 1,2,3,4,5,6,7,8", "--tuning takes"},
      {"convert " + in + " " + out + " --mode 1 --mode 2", "given twice"},
      {"convert " + in + " " + P("x.doc"), "unknown output format '.doc'"},
      {"convert " + P("a.mid") + " " + out, "reading .mid files is not available with a .tab output"},
      {"convert " + in + " " + P("x.mid"), "writing .mid files is not available with a .tab input"},
      {"convert " + P("a.fw4") + " " + out + " --tuning 40,45", "--tuning applies to a .tab input only"},
      {"convert " + in + " " + P("a.fw4") + " --width 50", "--width applies to a .tab output only"},
  };
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << "\n" << r.out;
  }
}

// MusicXML both ways: a score goes out with its report on standard error
// and comes back with the same dump; a damaged file is refused by name.
TEST_F(CliConvertTest, MusicXmlBothWays) {
  // For both .musicxml and .mxl, the score must export with a report about effect channels, import
  // back silently, and dump the same as the source except for the effect channel.
  auto r = RunCli("convert " + P("six.tab") + " " + P("score.fw4"));
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* ext : {".musicxml", ".mxl"}) {
    r = RunCli("convert " + P("score.fw4") + " " + P(std::string("out") + ext));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("no MusicXML form: track effect channels: 1"), std::string::npos) << r.out;
    r = RunCli("convert " + P(std::string("out") + ext) + " " + P("back.fw4"));
    ASSERT_EQ(r.status, 0) << r.out;
    // Reading the MusicXML back prints nothing at all.
    EXPECT_EQ(r.out, "");
    auto a = RunCli("dump " + P("score.fw4"));
    auto b = RunCli("dump " + P("back.fw4"));
    // The effect channel is the one thing a new score loses.
    const std::string canalE = "\"effectChannel\": 2", canal = "\"effectChannel\": 1";
    // The source dump must contain effectChannel 2. Its first occurrence is rewritten to 1, the
    // value the reimported score holds, before the two dumps are compared.
    ASSERT_NE(a.out.find(canalE), std::string::npos);
    a.out.replace(a.out.find(canalE), canalE.size(), canal);
    EXPECT_EQ(a.out, b.out) << ext;
  }
  // The text stops inside an attribute, so it is not well-formed XML. The run gets status 1 and
  // x.fw4 is not created.
  Ecrire("bad.musicxml", "<score-partwise><part id=");
  r = RunCli("convert " + P("bad.musicxml") + " " + P("x.fw4"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("bad.musicxml: not a well-formed XML file"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.fw4"));
  // --width 3 with a MusicXML output is a usage error, so the status is 2.
  r = RunCli("convert " + P("score.fw4") + " " + P("x.musicxml") + " --width 3");
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace fw
