// The entry point of every test binary: each test process gets a private,
// empty user folder (FRETWRIGHT_HOME), so no test reads or writes the real
// one and tests running in parallel never share files; Qt runs offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string modele = (std::filesystem::temp_directory_path() / "fretwright-test-XXXXXX").string();
  if (char* dossier = mkdtemp(modele.data())) setenv("FRETWRIGHT_HOME", dossier, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  std::error_code ec;
  if (const char* home = std::getenv("FRETWRIGHT_HOME")) std::filesystem::remove_all(home, ec);
  return r;
}
