// Whole-file reads with a size cap and atomic whole-file writes, shared by
// every file the program reads and writes (scores, settings, language and
// data files, exports).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Settings and language files are small; anything past this is not one of
// ours and is refused rather than read into memory.
inline constexpr std::size_t kMaxTextFileBytes = 32u * 1024u * 1024u;
// The largest score a file can hold is far below this.
inline constexpr std::size_t kMaxScoreFileBytes = 1024u * 1024u * 1024u;

// The bytes of a regular file, or nothing when it is missing, unreadable,
// not a regular file (a pipe never blocks the read) or larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = kMaxTextFileBytes);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so a crash or a full disk never leaves a half-written
// file behind. A replaced file keeps its permissions, and the folder is synced
// so the rename survives a crash. Returns false (and leaves `path` untouched)
// on any failure; `why`, when given, then says which step failed and why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* why = nullptr);

// The same for a file written piece by piece (an image streamed row by row):
// Open makes the temporary file, Write appends, Commit flushes and renames.
// Until Commit succeeds `path` is untouched; a writer dropped before that
// removes its temporary file. Each step returns false on failure, and the
// reason is kept in Why().
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open();
  bool Write(std::string_view bytes);
  bool Commit();
  const std::string& Why() const { return why_; }

 private:
  bool Fail(const char* step);
  std::filesystem::path path_;
  std::string temp_;
  int fd_ = -1;
  std::string why_;
};

// The extension of a file name with its dot, ASCII letters in lower case
// (".fw4" for "Song.FW4"); empty when the name has none. File formats are
// chosen by this, so "B.FW4" and "b.fw4" are the same kind of file.
std::string FileExtension(std::string_view chemin);

// Splits a text at "\r\n", "\n" or "\r"; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace fw
