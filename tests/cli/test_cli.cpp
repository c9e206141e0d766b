#include <gtest/gtest.h>

#include "cli/CliRunner.h"

namespace fw {
namespace {

using test::RunCli;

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

}  // namespace
}  // namespace fw
