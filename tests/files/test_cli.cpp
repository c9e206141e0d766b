// fretwright-cli info, dump and convert on score files.
#include <gtest/gtest.h>

#include "cli/Commands.h"
#include "files/FileTestSupport.h"
#include "files/OldFileFixtures.h"
#include "files/ScoreDump.h"

namespace fw::cli {
namespace {

// Holds the exit status and the captured standard output and error of one command run.
struct Sortie {
  int code;
  std::string out, err;
};

// Looks the command up by name among `ScoreFileCommands()`. Both streams are captured before
// `Run`, so anything it prints lands in the result. An unknown name adds a non-fatal failure and
// returns code -1 with empty output.
Sortie Lancer(const std::string& nom, std::vector<std::string> args) {
  for (const Command& c : ScoreFileCommands()) {
    if (c.Name != nom) continue;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = c.Run(args);
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
  }
  ADD_FAILURE() << "no command " << nom;
  return {-1, "", ""};
}

// Before each test, a temporary folder receives `old.fwt` (the `Fichier103` fixture) and
// `three.fw3` (the `Fichier300` fixture). `P` turns a file name into its full path in that folder.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EcrireOctets(dir / "old.fwt", test::Fichier103());
    test::EcrireOctets(dir / "three.fw3", test::Fichier300());
  }
  std::string P(const std::string& n) const { return (dir / n).string(); }
  test::TempDir dir;
};

// Checks the plain-text summary of the 3.00 file, then the `--json` form of the 1.03 file.
TEST_F(Cli, InfoSummarisesTheScore) {
  Sortie s = Lancer("info", {P("three.fw3")});
  ASSERT_EQ(s.code, EXIT_OK) << s.err;
  EXPECT_NE(s.out.find("Version:    3.00"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("Titre3"), std::string::npos);
  EXPECT_NE(s.out.find("Track 1: Lead (6 strings"), std::string::npos);

  s = Lancer("info", {P("old.fwt"), "--json"});
  ASSERT_EQ(s.code, EXIT_OK);
  EXPECT_NE(s.out.find("\"version\": \"1.03\""), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("\"tempo\": 90"), std::string::npos);
  EXPECT_NE(s.out.find("{\"name\": \"Guitar 2\", \"strings\": 4"), std::string::npos);
}

// Converts from 1.03 to 4.06 and then back to 3.00. The written version follows the target's
// extension. The 24 bytes after the first byte carry the version text. Dumps of the 1.03 source
// and of the 4.06 result must match field for field.
TEST_F(Cli, ConvertChoosesTheVersionByExtensionAndDumpShowsEveryField) {
  ASSERT_EQ(Lancer("convert", {P("old.fwt"), P("new.fw4")}).code, EXIT_OK);
  ASSERT_EQ(Lancer("convert", {P("new.fw4"), P("back.fw3")}).code, EXIT_OK);
  EXPECT_EQ(test::LireOctets(dir / "new.fw4").substr(1, 24), "FICHIER FRETWRIGHT v4.06");
  EXPECT_EQ(test::LireOctets(dir / "back.fw3").substr(1, 24), "FICHIER FRETWRIGHT v3.00");
  Sortie avant = Lancer("dump", {P("old.fwt")});
  Sortie apres = Lancer("dump", {P("new.fw4")});
  ASSERT_EQ(avant.code, EXIT_OK);
  EXPECT_EQ(files::PremiereDifference(avant.out, apres.out), "");
  EXPECT_NE(avant.out.find("\"name\": \"Guitar 1\""), std::string::npos);
}

TEST_F(Cli, ErrorsNameTheFileAndUseTheirExitStatus) {
  // `cut.fw4` keeps the first 200 bytes of a valid file and `head.fw4` only the first 22.
  test::EcrireOctets(dir / "cut.fw4", test::Fichier300().substr(0, 200));
  test::EcrireOctets(dir / "head.fw4", test::Fichier300().substr(0, 22));
  struct Cas {
    std::string commande;
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // Each case gives a command, its arguments, the exit status expected and a text that standard
  // error must contain.
  const Cas cas[] = {
      {"info", {P("missing.fw4")}, EXIT_USER_ERROR, "cannot open"},
      {"info", {P("cut.fw4")}, EXIT_USER_ERROR, "damaged"},
      {"info", {P("head.fw4")}, EXIT_USER_ERROR, "damaged"},
      {"dump", {P("cut.fw4")}, EXIT_USER_ERROR, "cut.fw4"},
      {"info", {}, EXIT_USAGE, "usage"},
      {"info", {P("three.fw3"), "--xml"}, EXIT_USAGE, "usage"},
      {"convert", {P("three.fw3")}, EXIT_USAGE, "usage"},
      {"convert", {P("three.fw3"), P("x.xyz")}, EXIT_USER_ERROR, "not available yet"},
      {"convert", {P("cut.fw4"), P("x.mid")}, EXIT_USER_ERROR, "cut.fw4"},
      {"convert", {P("three.fw3"), P("x.fw4"), "--transpose"}, EXIT_USAGE, "--transpose"},
      {"convert", {P("three.fw3"), P("no/such/x.fw4")}, EXIT_USER_ERROR, "cannot write"},
  };
  for (const Cas& c : cas) {
    Sortie s = Lancer(c.commande, c.args);
    EXPECT_EQ(s.code, c.code) << c.commande << " " << s.err;
    EXPECT_NE(s.err.find(c.message), std::string::npos) << s.err;
  }
}

}  // namespace
}  // namespace fw::cli
