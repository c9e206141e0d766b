// Language files: the raw lines of the chosen file, the message table built
// from its message sections, caption look-up by (section, offset), and the
// list of installed languages.
//
// File format: 8-bit text, one entry per line. The line
// "### PATCH CONFIGURATION ###" opens the header; the line after it gives the
// translator credit; an optional line "AUTOMATIC SHORTCUTS" asks for
// automatic accelerators. A section is a line whose whole text is its name
// (ending in "_000"); an entry is addressed by its section and its line offset
// after the header, and its text is what stands between the first double
// quote of the line and the next one (anything after is a comment).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw {

inline constexpr std::string_view kTranslationNotFound = "[Internal error : Translation not found]";
inline constexpr std::string_view kLanguageHeader = "### PATCH CONFIGURATION ###";
inline constexpr std::string_view kAutomaticShortcuts = "AUTOMATIC SHORTCUTS";

class Language {
 public:
  // Reads a language file and rebuilds the message table from it. Returns
  // false when the file cannot be read (the language is then unchanged).
  bool Load(const std::filesystem::path& file);
  // The same from text already in memory (UTF-8).
  void LoadText(std::string_view utf8);

  // The message text of `key`, or "[Internal error : Translation not found]".
  std::string Lookup(std::string_view key) const;
  bool Has(std::string_view key) const;
  // The message table as "key=text" lines, in the order it was built.
  std::vector<std::string> MessageTable() const;

  // The text of the entry at `offset` (1 = the line after the header) of a
  // section, or nothing when the section is missing, ends before that line,
  // or the line holds no quoted text.
  // Dialogs take their captions with this, keeping their built-in caption
  // when it gives nothing.
  std::optional<std::string> Caption(std::string_view section, int offset) const;
  // The caption, or `builtIn` when the file does not provide it.
  std::string Caption(std::string_view section, int offset, std::string_view builtIn) const;
  bool HasSection(std::string_view section) const;

  const std::vector<std::string>& RawLines() const { return lines_; }
  const std::string& Credit() const { return credit_; }
  bool AutomaticShortcuts() const { return automaticShortcuts_; }

  // The quoted text of one entry line ("" when the line has no pair of quotes).
  static std::string EntryText(std::string_view line);

 private:
  void BuildMessageTable();
  // The index of the line after the section header and the number of lines
  // up to the next section header, or nothing when the section is missing.
  std::optional<std::pair<std::size_t, std::size_t>> FindSection(std::string_view section) const;

  std::vector<std::string> lines_;
  std::unordered_map<std::string, std::size_t> sectionStart_;  // name -> header line index (first occurrence)
  std::vector<std::string> tableOrder_;
  std::unordered_map<std::string, std::string> table_;
  std::string credit_;
  bool automaticShortcuts_ = false;
};

// The language the program runs in. Installing it as the translator makes
// fw::Traduire answer from its message table.
Language& CurrentLanguage();
void InstallCurrentLanguageAsTranslator();

// One-line caption look-up for forms: the current language's entry, or the
// form's built-in caption when the file does not provide it.
std::string Caption(std::string_view section, int offset, std::string_view builtIn);
// A menu caption as shown: with an automatic accelerator when the current
// language asks for them (see AddShortcut), else exactly as given.
std::string MenuCaption(std::string_view caption, std::string& usedLetters);

// A language name as stored in the settings is a file's base name; anything
// that could reach outside the language folder (separators, "..", control
// characters) or is empty is refused.
bool IsPlainLanguageName(std::string_view name);

// The installed languages: "English", "Français", "Deutsch", "Español", then
// the base name of every other ".fwl" file, sorted; empty when no ".fwl" file
// exists at all. `dirs` are searched in order (by default the user's fwl/ then
// the shipped ones).
std::vector<std::string> LanguageList(const std::vector<std::filesystem::path>& dirs);
std::vector<std::string> LanguageList();

// The file of language `name` in the first folder that holds it, or an empty path.
std::filesystem::path LanguageFile(std::string_view name, const std::vector<std::filesystem::path>& dirs);
std::filesystem::path LanguageFile(std::string_view name);

// Replaces the first "#1" of `text` by `a`.
std::string Substitute(std::string_view text, std::string_view a);
// Replaces the first "#1" by `a` and the first "#2" of the original text by `b`.
std::string Substitute(std::string_view text, std::string_view a, std::string_view b);
// Replaces the first occurrence of `marker` (such as "%s") by `value`.
std::string ReplaceMarker(std::string_view text, std::string_view marker, std::string_view value);

// Gives `caption` an accelerator: an "&" before its first character that is
// neither in `usedLetters` (upper case; one string per menu, updated here) nor
// one of the characters that make poor accelerators (blank, digits, . , ( ) [ ]
// ' " and the accented lower-case letters é è ë ê à ä â ü û ù ö ô ÿ ñ õ).
std::string AddShortcut(std::string_view caption, std::string& usedLetters);

}  // namespace fw
