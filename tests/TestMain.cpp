// The entry point of every test binary: each test process gets a private,
// empty user folder (FRETWRIGHT_HOME), so no test reads or writes the real
// one and tests running in parallel never share files; Qt runs offscreen.
// Only the folder made here is removed at exit: when it cannot be made the
// process stops before any test runs, leaving whatever FRETWRIGHT_HOME named.
// Built with AddressSanitizer, the leak check at exit ignores the leaks of
// the libraries listed in tests/lsan.supp (LSAN_OPTIONS can add more).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() { return "suppressions=" FW_SOURCE_DIR "/tests/lsan.supp"; }
#endif

int main(int argc, char** argv) {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string modele = (tmp / "fretwright-test-XXXXXX").string();
  const char* dossier = ec ? nullptr : mkdtemp(modele.data());
  if (!dossier) {
    std::fprintf(stderr, "cannot make a private test folder in '%s': %s\n", tmp.string().c_str(),
                 ec ? ec.message().c_str() : std::strerror(errno));
    return 1;
  }
  const std::string home = dossier;
  setenv("FRETWRIGHT_HOME", home.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  int r = RUN_ALL_TESTS();
  std::filesystem::remove_all(home, ec);
  return r;
}
