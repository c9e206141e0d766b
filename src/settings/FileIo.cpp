/*
 * Small POSIX file helpers for the settings code: reading a whole file up to a size cap, replacing
 * a file through a temporary in the same folder, and splitting text into lines whatever their
 * endings. ReadWholeFile gives nullopt for a missing, non-regular, too large or unreadable file.
 * WriteFileAtomically renames the temporary over the target only after every byte is written and
 * synced, so on failure the target keeps its old contents.
 */
#include "settings/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

namespace fw {

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  std::error_code ec;
  // A missing file, a folder or a device gives nullopt at once.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  data.resize(static_cast<std::size_t>(size));
  in.read(data.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk since it was measured; keep what was read.
  data.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  fs::path dir = path.parent_path();
  // A bare file name puts the temporary in the current folder, beside the target.
  if (dir.empty()) dir = ".";
  std::random_device rd;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    // The temporary sits in the target's folder so the rename stays on one filesystem; O_EXCL
    // refuses an existing name, and only that clash (EEXIST) retries with a new random suffix, up
    // to 8 times.
    temp = dir / (path.filename().string() + ".tmp" + std::to_string(rd() % 1000000u));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  // write may take fewer bytes than asked, so the loop advances by what was written; EINTR retries
  // the same call.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data is synced before the rename so the name never points at content not yet on disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  // Any failed step removes the temporary, leaving only the untouched target.
  if (!ok) {
    std::error_code ec;
    fs::remove(temp, ec);
  }
  return ok;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // "\n", "\r" and "\r\n" each end one line: "a\r\nb\n" gives "a" and "b"; a final terminator
    // adds no empty line, and empty text gives no lines.
    if (c == '\n' || c == '\r') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace fw
