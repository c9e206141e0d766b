/*
 * Resolves the program's files against two trees: the user's folder, chosen from environment
 * variables at every call, and the shipped folders, tried beside the executable, then in the
 * build's data folder, then in the configured share folder. Every relative name passes
 * IsSafeRelative before it is joined, so an absolute name or one holding ".." yields an empty path
 * or list. ReadableFile and SearchDirs put the user's tree first, so a user copy shadows the
 * shipped one. Filesystem errors go into error codes and count as "not there".
 */
#include "settings/DataRoot.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#ifndef FW_INSTALL_SHARE_DIR
// An empty path here is dropped by the IsDir check in ShippedDirs.
#define FW_INSTALL_SHARE_DIR ""
#endif
#ifndef FW_DEV_DATA_DIR
#define FW_DEV_DATA_DIR ""
#endif

namespace fw {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path ExecutableDir() {
  std::error_code ec;
  // On failure the empty result makes ShippedDirs skip the folder beside bin/.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

bool IsDir(const fs::path& p) {
  std::error_code ec;
  // The empty check keeps an empty path from standing for the current folder; an error counts as
  // not a folder.
  return !p.empty() && fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

// Relative names come from the program, but keep them inside the tree
// whatever they hold: no absolute path and no "..".
bool IsSafeRelative(const fs::path& rel) {
  // "data/Tunings.dat" passes; "/etc/x" and "fwl/../../x" fail, as does a name with a root name on
  // systems that have them.
  if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return false;
  for (const fs::path& part : rel) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

fs::path DataRoot::UserHome() {
  std::string home = Env("FRETWRIGHT_HOME");
  if (!home.empty()) return fs::path(home);
  std::string xdg = Env("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and falls through to HOME.
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "Fretwright";
  const char* user = std::getenv("HOME");
  std::error_code ec;
  // With HOME unset or empty the current folder is the base; if that fails too, the base is empty
  // and the result is the relative ".local/share/Fretwright".
  const fs::path base = user && *user ? fs::path(user) : fs::current_path(ec);
  return base / ".local" / "share" / "Fretwright";
}

fs::path DataRoot::UserFile(std::string_view relative) {
  fs::path rel{std::string(relative)};
  if (!IsSafeRelative(rel)) return {};
  return UserHome() / rel;
}

fs::path DataRoot::InstalledShareDir() { return fs::path(FW_INSTALL_SHARE_DIR); }

fs::path DataRoot::DevelopmentDataDir() { return fs::path(FW_DEV_DATA_DIR); }

std::vector<fs::path> DataRoot::ShippedDirs() {
  std::vector<fs::path> dirs;
  // Missing folders and ones equivalent to a folder already listed are skipped, so the list order
  // is the search priority.
  auto add = [&](const fs::path& p) {
    if (!IsDir(p)) return;
    for (const fs::path& d : dirs) {
      std::error_code ec;
      if (fs::equivalent(d, p, ec)) return;
    }
    dirs.push_back(p);
  };
  // An installed program finds its share folder beside bin/, wherever the
  // prefix was moved to; a build tree has no such folder and falls through to
  // the source tree's data/.
  const fs::path exeDir = ExecutableDir();
  // /opt/fw/bin/fretwright gives /opt/fw/share/fretwright.
  if (!exeDir.empty()) add(exeDir.parent_path() / "share" / "fretwright");
  add(DevelopmentDataDir());
  add(InstalledShareDir());
  return dirs;
}

fs::path DataRoot::ShippedFile(std::string_view relative) {
  fs::path rel{std::string(relative)};
  if (!IsSafeRelative(rel)) return {};
  for (const fs::path& d : ShippedDirs()) {
    if (IsFile(d / rel)) return d / rel;
  }
  return {};
}

fs::path DataRoot::ReadableFile(std::string_view relative) {
  fs::path user = UserFile(relative);
  if (IsFile(user)) return user;
  return ShippedFile(relative);
}

std::vector<fs::path> DataRoot::SearchDirs(std::string_view relative) {
  std::vector<fs::path> dirs;
  fs::path rel{std::string(relative)};
  if (!IsSafeRelative(rel)) return dirs;
  // A folder is listed only if it exists in that tree, the user's before any shipped one.
  if (IsDir(UserHome() / rel)) dirs.push_back(UserHome() / rel);
  for (const fs::path& d : ShippedDirs()) {
    if (IsDir(d / rel)) dirs.push_back(d / rel);
  }
  return dirs;
}

const std::vector<std::string>& DataRoot::UserFolders() {
  static const std::vector<std::string> folders{"data", "fwp", "fwl", "hlp", "tmp"};
  return folders;
}

fs::path DataRoot::CreateUserFolders() {
  const fs::path home = UserHome();
  std::error_code ec;
  fs::create_directories(home, ec);
  // If the user's folder itself cannot be made, no sub-folder is tried.
  if (!IsDir(home)) return home;
  for (const std::string& f : UserFolders()) {
    const fs::path p = home / f;
    // An existing folder makes create_directories report nothing created, so success is judged by
    // IsDir afterwards.
    fs::create_directories(p, ec);
    if (!IsDir(p)) return p;
  }
  return {};
}

}  // namespace fw
