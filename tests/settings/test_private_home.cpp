// The test entry point's private user folder: when it cannot be made, the
// test process stops and leaves the folder FRETWRIGHT_HOME already named
// (a developer's own) alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/TempHome.h"

namespace fw {
namespace {

class PrivateHome : public test::TempHome {};

// Runs this test binary again, running no test, with the given TMPDIR.
int RerunSelf(const std::string& tmpdir, const std::filesystem::path& home) {
  pid_t pid = fork();
  if (pid == 0) {
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    ::setenv("FRETWRIGHT_HOME", home.c_str(), 1);
    const char* args[] = {"self", "--gtest_filter=-*", nullptr};
    ::execv("/proc/self/exe", const_cast<char**>(args));
    _exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrivateHome, AFolderThatCannotBeMadeStopsTheRunAndKeepsTheUsersFolder) {
  const std::filesystem::path propre = Home() / "own-home";
  WriteBytes(propre / "data" / "Fw400.ini", "[Options]\n");
  WriteBytes(Home() / "a-file", "x");
  // A temporary folder that is a plain file, and one where nothing can be made.
  for (const std::string& tmpdir : {(Home() / "a-file").string(), std::string("/proc")}) {
    EXPECT_NE(RerunSelf(tmpdir, propre), 0) << tmpdir;
    EXPECT_TRUE(std::filesystem::exists(propre / "data" / "Fw400.ini")) << tmpdir;
  }
  // With a usable folder the run goes on and removes only what it made.
  EXPECT_EQ(RerunSelf(Home().string(), propre), 0);
  EXPECT_TRUE(std::filesystem::exists(propre / "data" / "Fw400.ini"));
  std::vector<std::filesystem::path> restes;
  for (const auto& e : std::filesystem::directory_iterator(Home())) restes.push_back(e.path().filename());
  EXPECT_EQ(restes.size(), 2u);  // own-home and a-file
}

}  // namespace
}  // namespace fw
