#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "settings/TempHome.h"

namespace fw {
namespace {

using test::RunCli;

class CliChordName : public test::TempHome {};

// chord name orders its names as the settings file says, and its options
// override the file.
TEST_F(CliChordName, FollowsTheNamingSettings) {
  struct Case {
    const char* settings;  // section "Config" of the settings file; nullptr: no file
    const char* args;
    const char* out;
  } cases[] = {
      {nullptr, "--frets x,3,2,0,0,0", "C7M\nEm/C\n"},
      {nullptr, "--frets 2,0,0,2,3,2", "D/F#\nF#m/5+\nAsus4add13 (no5)\n"},
      {nullptr, "--frets x,3,2,0,0,0 --simplest-first", "Em/C\nC7M\n"},
      {"GuitaristChordNames=0", "--frets x,3,2,0,0,0", "Em/C\nC7M\n"},
      {"GuitaristChordNames=1", "--frets x,3,2,0,0,0 --simplest-first", "Em/C\nC7M\n"},
      {"GuitaristChordNames=0\nAlwaysAddBass=1", "--frets x,3,2,0,1,0", "C\nEm/5+/C\nGsus4add13/C (no5)\n"},
      {"GuitaristChordNames=0", "--frets 2,0,0,2,3,2", "D\nF#m/5+\nAsus4add13 (no5)\n"},
  };
  const auto file = Home() / "data" / "Fw400.ini";
  for (const Case& c : cases) {
    std::filesystem::remove(file);
    if (c.settings) WriteBytes(file, std::string("[Config]\n") + c.settings + "\n");
    const auto r = RunCli(std::string("chord name --tuning 40,45,50,55,59,64 ") + c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << (c.settings ? c.settings : "no file") << ", " << c.args << ":\n"
                                         << r.out;
  }
}

}  // namespace
}  // namespace fw
