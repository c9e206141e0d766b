// IniFile: the settings-file format shared by the configuration file and the
// read-mostly data files (tunings, fingerings, scales): "[Section]" headers
// followed by "key=value" lines.
//
// Reads never fail: a missing section or key, or an integer that does not
// parse, gives the caller's default. Section and key names match without
// regard to ASCII case, and the first of two equal keys wins, as the files
// written by earlier versions of the program expect. Text is UTF-8 in memory
// and Windows-1252 on disk (a file saved as UTF-8 by an editor is read too).
// Lines a section holds without "=" are kept, so that lists such as the
// scale files can be read line by line and written back unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

class IniFile {
 public:
  IniFile() = default;
  // Loads `path` at once (see Load).
  explicit IniFile(const std::filesystem::path& path);

  // Replaces the contents with the file's; returns false, leaving the object
  // empty, when the file is missing, unreadable or too large to be ours.
  bool Load(const std::filesystem::path& path);
  // Replaces the contents with a text already in memory (UTF-8).
  void LoadText(std::string_view utf8);

  // Writes atomically to `path`, or to the path given to Load / the
  // constructor. Returns false when the file could not be written; the file
  // on disk is then unchanged.
  bool Save(const std::filesystem::path& path) const;
  bool Save() const { return Save(path_); }
  const std::filesystem::path& Path() const { return path_; }
  void SetPath(std::filesystem::path p) { path_ = std::move(p); }

  // The file's text as it would be saved, in UTF-8 with "\n" line ends.
  std::string Text() const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  // A boolean is stored as an integer, non-zero meaning true; "true" and
  // "false" written by hand are accepted too.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // The keys of a section, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The key and value of every "key=value" line of a section, in file order.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
  // Every non-blank line of a section as written ("key=value" or the bare line).
  std::vector<std::string> SectionLines(std::string_view section) const;
  // The section names in file order.
  std::vector<std::string> Sections() const;

  // Parses an integer the way the settings file stores them: optional sign
  // and decimal digits, or "$" / "0x" and hexadecimal digits; anything else,
  // or a value outside 32 bits, gives nothing.
  static bool ParseInteger(std::string_view text, int32_t& out);

 private:
  struct Line {
    std::string key;    // the bare line when it holds no "="
    std::string value;
    bool hasValue = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    std::unordered_map<std::string, std::size_t> index;  // lower-cased key -> first line

    void Reindex();
    const Line* Find(std::string_view key) const;
    Line* Find(std::string_view key);
  };

  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  Section& SectionForWrite(std::string_view name);

  std::vector<std::string> preamble_;  // lines before the first section, kept as they are
  std::vector<Section> sections_;
  std::filesystem::path path_;
};

}  // namespace fw
