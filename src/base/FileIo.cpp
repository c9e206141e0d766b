/*
 * Wraps POSIX calls for whole-file reads and writes. ReadWholeFile opens without blocking, accepts
 * regular files only and keeps to a size cap even when the file grows during the read.
 * AtomicFileWriter must be driven as Open, then any number of Write calls, then Commit: it writes
 * to a temporary file beside the target, syncs it, renames it over the target and syncs the
 * folder. Any failed step goes through Fail, which closes and removes the temporary file and
 * records the reason. WriteFileAtomically runs those three steps for a single buffer.
 */
#include "base/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace fw {

namespace {

// write may take fewer bytes than asked, so the loop continues from where it stopped; EINTR is
// retried, and 0 or an error fails.
bool ToutEcrire(int fd, std::string_view d) {
  while (!d.empty()) {
    ssize_t n = ::write(fd, d.data(), d.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    d.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A new file gets the usual permissions; a replaced one keeps its own.
mode_t ModeCible(const std::filesystem::path& cible) {
  struct stat st;
  // An existing target keeps its own mode bits, setuid and sticky included; otherwise 0666 minus
  // the umask, e.g. 0644 for umask 022. The umask can only be read by setting it, so it is set
  // back at once.
  if (::stat(cible.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t masque = ::umask(0);
  ::umask(masque);
  return 0666 & ~masque;
}

void SynchroniserDossier(const std::filesystem::path& dossier) {
  // An empty parent means a bare file name, hence the current folder. Syncing the folder makes the
  // rename durable, and a failure here is ignored.
  int fd = ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& chemin, std::size_t maxBytes) {
  // Non-blocking open and regular files only: a pipe or a device named as a
  // file must not hang the program.
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // The size is checked before anything is read, so an oversized file is refused without being
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char tampon[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(tampon, static_cast<size_t>(n));
    // Checked after each chunk, so a file that grows past the cap mid-read is refused too.
    if (out.size() > maxBytes) {  // the file grew while it was read
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  // A temporary file still named here means Commit never succeeded, so it is removed.
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFileWriter::Fail(const char* step) {
  // errno is saved first because close and unlink may change it.
  const int e = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  why_ = std::string(step) + " (" + std::strerror(e) + ")";
  return false;
}

bool AtomicFileWriter::Open() {
  std::string modele = path_.string() + ".XXXXXX";
  // mkstemp fills in the Xs in place, creating the file in the target's folder, so the later
  // rename stays within one filesystem.
  fd_ = ::mkstemp(modele.data());
  if (fd_ < 0) return Fail("cannot create the file");
  temp_ = modele;
  if (::fchmod(fd_, ModeCible(path_)) != 0) return Fail("cannot create the file");
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  // Fail always returns false, so the expression is false after the cleanup.
  return ToutEcrire(fd_, bytes) || Fail("cannot write the file");
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  if (::fsync(fd_) != 0) return Fail("cannot write the file");
  const int fd = fd_;
  // fd_ is cleared before close, so a failing close does not make Fail close the descriptor twice.
  fd_ = -1;
  if (::close(fd) != 0) return Fail("cannot write the file");
  if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail("cannot replace the file");
  // Cleared so the destructor does not unlink the file now standing under the target's name.
  temp_.clear();
  SynchroniserDossier(path_.parent_path());
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& cible, std::string_view donnees, std::string* raison) {
  AtomicFileWriter f(cible);
  if (f.Open() && f.Write(donnees) && f.Commit()) return true;
  if (raison) *raison = f.Why();
  return false;
}

std::string FileExtension(std::string_view chemin) {
  std::string e = std::filesystem::path(chemin).extension().string();
  for (char& c : e) {
    // Only ASCII letters change; other bytes, including those of UTF-8 text, stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return e;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.emplace_back(text.substr(start, i - start));
      // "\r\n" is a single break: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and
      // "b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  // A last piece with no line break after it is still kept.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace fw
