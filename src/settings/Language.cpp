/*
 * Loads a language file as lines, indexes its section headers, and builds a key-to-text table from
 * the sections listed by MessageSections, each entry's text sitting at a fixed line offset inside
 * its section. Captions are read straight from the lines by section and offset, falling back to a
 * built-in text. The process-wide CurrentLanguage serves both the installed translator and the
 * free Caption and MenuCaption functions. Language files are found by listing .fwl files in search
 * folders, the user's first; marker substitution and automatic menu accelerators complete the
 * file.
 */
#include "settings/Language.h"

#include <algorithm>
#include <system_error>

#include "model/Texts.h"
#include "settings/DataRoot.h"
#include "settings/Encoding.h"
#include "settings/FileIo.h"
#include "settings/MessageKeys.h"

namespace fw {

namespace fs = std::filesystem;

namespace {

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A section header: a line that is a bare name ending in "_000". A quoted
// line is an entry even when its comment ends that way.
bool IsSectionHeader(std::string_view line) {
  line = TrimEnd(line);
  // "Menus_000" is a header; "_000" alone is too short, and a line with a space or a quote is not
  // one.
  return line.size() > 4 && line.ends_with("_000") && line.find('"') == std::string_view::npos &&
         line.find(' ') == std::string_view::npos;
}

}  // namespace

bool Language::Load(const fs::path& file) {
  auto bytes = ReadWholeFile(file);
  if (!bytes) return false;
  LoadText(DecodeTextFile(*bytes));
  return true;
}

void Language::LoadText(std::string_view utf8) {
  lines_ = SplitLines(utf8);
  sectionStart_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Header names are trimmed; if a name repeats, emplace keeps the first.
    if (IsSectionHeader(lines_[i])) sectionStart_.emplace(std::string(TrimEnd(lines_[i])), i);
  }
  BuildMessageTable();
}

std::string Language::EntryText(std::string_view line) {
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return {};
  // The text between the first two quotes; anything after the second quote is dropped, and a lone
  // quote gives an empty text.
  return std::string(line.substr(open + 1, close - open - 1));
}

std::optional<std::pair<std::size_t, std::size_t>> Language::FindSection(std::string_view section) const {
  auto it = sectionStart_.find(std::string(section));
  if (it == sectionStart_.end()) return std::nullopt;
  // A section runs from the line after its header up to the next header or the end; the pair is
  // its first line and line count.
  const std::size_t first = it->second + 1;
  std::size_t end = first;
  while (end < lines_.size() && !IsSectionHeader(lines_[end])) ++end;
  return std::make_pair(first, end - first);
}

void Language::BuildMessageTable() {
  auto header = std::find_if(lines_.begin(), lines_.end(),
                             [](const std::string& l) { return TrimEnd(l) == kLanguageHeader; });
  // Without its header the file is not a language file: the messages already
  // known stay as they are.
  if (header == lines_.end()) return;
  // The line just after the header holds the credit in quotes.
  credit_ = header + 1 != lines_.end() ? EntryText(*(header + 1)) : std::string();
  automaticShortcuts_ = std::any_of(lines_.begin(), lines_.end(),
                                    [](const std::string& l) { return TrimEnd(l) == kAutomaticShortcuts; });
  table_.clear();
  tableOrder_.clear();
  for (const MessageSection& section : MessageSections()) {
    auto where = FindSection(section.name);
    // A missing section stops the loop, so no later section is read either.
    if (!where) break;
    const auto [first, count] = *where;
    for (const MessageEntry& e : section.entries) {
      // Offsets are 1-based: offset 1 is the first line after the header. An out-of-range offset
      // is skipped; a key met twice keeps its first text, and tableOrder_ records first-seen order
      // for MessageTable.
      if (e.offset < 1 || static_cast<std::size_t>(e.offset) > count) continue;
      std::string key(e.key);
      if (table_.emplace(key, EntryText(lines_[first + e.offset - 1])).second) tableOrder_.push_back(key);
    }
  }
}

std::string Language::Lookup(std::string_view key) const {
  auto it = table_.find(std::string(key));
  // An unknown key gives the kTranslationNotFound text, never an empty string.
  return it == table_.end() ? std::string(kTranslationNotFound) : it->second;
}

bool Language::Has(std::string_view key) const { return table_.count(std::string(key)) != 0; }

std::vector<std::string> Language::MessageTable() const {
  std::vector<std::string> out;
  out.reserve(tableOrder_.size());
  for (const std::string& k : tableOrder_) out.push_back(k + "=" + table_.at(k));
  return out;
}

std::optional<std::string> Language::Caption(std::string_view section, int offset) const {
  auto where = FindSection(section);
  // A quoted empty text "" gives an empty caption, unlike a free slot, which gives nullopt.
  if (!where || offset < 1 || static_cast<std::size_t>(offset) > where->second) return std::nullopt;
  // A line without a quoted text (a free slot) provides no caption.
  const std::string& line = lines_[where->first + static_cast<std::size_t>(offset) - 1];
  const std::size_t open = line.find('"');
  if (open == std::string::npos || line.find('"', open + 1) == std::string::npos) return std::nullopt;
  return EntryText(line);
}

std::string Language::Caption(std::string_view section, int offset, std::string_view builtIn) const {
  auto c = Caption(section, offset);
  return c ? *c : std::string(builtIn);
}

bool Language::HasSection(std::string_view section) const { return sectionStart_.count(std::string(section)) != 0; }

Language& CurrentLanguage() {
  static Language language;
  return language;
}

void InstallCurrentLanguageAsTranslator() {
  // The lambda asks CurrentLanguage at each lookup, so a later Load takes effect without
  // installing again.
  DefinirTraducteur([](std::string_view key) { return CurrentLanguage().Lookup(key); });
}

std::string Caption(std::string_view section, int offset, std::string_view builtIn) {
  return CurrentLanguage().Caption(section, offset, builtIn);
}

std::string MenuCaption(std::string_view caption, std::string& usedLetters) {
  // Accelerators are added only when the language file holds the automatic-shortcuts line.
  return CurrentLanguage().AutomaticShortcuts() ? AddShortcut(caption, usedLetters) : std::string(caption);
}

bool IsPlainLanguageName(std::string_view name) {
  // Rejects anything that could leave the language folder or break a file name: separators, "..",
  // control bytes and invalid UTF-8.
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
  }
  return IsValidUtf8(name);
}

namespace {

bool HasFwlExtension(const std::string& file) {
  // ".fwl" alone has no base name; the extension is compared case-insensitively for ASCII letters.
  if (file.size() <= 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return ext == ".fwl";
}

// File names on disk are bytes; one copied from an older system may be in
// Windows-1252 rather than UTF-8.
std::string NameOnDisk(const fs::path& p) {
  const std::string raw = p.filename().string();
  return IsValidUtf8(raw) ? raw : Utf8FromCp1252(raw);
}

struct FoundFile {
  std::string name;
  fs::path path;
};

std::vector<FoundFile> FwlFiles(const std::vector<fs::path>& dirs) {
  std::vector<FoundFile> found;
  for (const fs::path& dir : dirs) {
    std::error_code ec;
    std::vector<FoundFile> here;
    // A folder that cannot be opened is skipped; an iteration error ends that folder's listing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fec;
      if (!it->is_regular_file(fec)) continue;
      const std::string file = NameOnDisk(it->path());
      if (!HasFwlExtension(file)) continue;
      here.push_back({file.substr(0, file.size() - 4), it->path()});
    }
    // Names are sorted by byte order within each folder, folders keep their order, so LanguageFile
    // finds the user's copy of a name before a shipped one.
    std::sort(here.begin(), here.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    found.insert(found.end(), here.begin(), here.end());
  }
  return found;
}

constexpr std::string_view kMainLanguages[] = {"English", "Français", "Deutsch", "Español"};

}  // namespace

std::vector<std::string> LanguageList(const std::vector<fs::path>& dirs) {
  const std::vector<FoundFile> files = FwlFiles(dirs);
  std::vector<std::string> list;
  if (files.empty()) return list;
  // Once any .fwl file exists, the four main names head the list; other names are appended once
  // each.
  for (std::string_view n : kMainLanguages) list.emplace_back(n);
  for (const FoundFile& f : files) {
    if (!IsPlainLanguageName(f.name)) continue;
    if (std::find(list.begin(), list.end(), f.name) == list.end()) list.push_back(f.name);
  }
  return list;
}

std::vector<std::string> LanguageList() { return LanguageList(DataRoot::SearchDirs("fwl")); }

fs::path LanguageFile(std::string_view name, const std::vector<fs::path>& dirs) {
  if (!IsPlainLanguageName(name)) return {};
  for (const FoundFile& f : FwlFiles(dirs)) {
    if (f.name == name) return f.path;
  }
  return {};
}

fs::path LanguageFile(std::string_view name) { return LanguageFile(name, DataRoot::SearchDirs("fwl")); }

std::string Substitute(std::string_view text, std::string_view a) { return ReplaceMarker(text, "#1", a); }

std::string Substitute(std::string_view text, std::string_view a, std::string_view b) {
  // Both markers are found in the original text, so a value that itself
  // holds "#2" is never substituted again.
  const std::size_t p1 = text.find("#1");
  const std::size_t p2 = text.find("#2");
  std::string out;
  std::size_t pos = 0;
  auto replaceAt = [&](std::size_t p, std::string_view value) {
    out.append(text.substr(pos, p - pos));
    out.append(value);
    pos = p + 2;
  };
  if (p1 != std::string_view::npos && (p2 == std::string_view::npos || p1 < p2)) {
    replaceAt(p1, a);
    if (p2 != std::string_view::npos) replaceAt(p2, b);
  } else if (p2 != std::string_view::npos) {
    replaceAt(p2, b);
    if (p1 != std::string_view::npos) replaceAt(p1, a);
  }
  out.append(text.substr(pos));
  return out;
}

std::string ReplaceMarker(std::string_view text, std::string_view marker, std::string_view value) {
  // Only the first occurrence is replaced; an empty marker leaves the text unchanged.
  const std::size_t p = marker.empty() ? std::string_view::npos : text.find(marker);
  if (p == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, p));
  out.append(value);
  out.append(text.substr(p + marker.size()));
  return out;
}

namespace {

// The characters never taken as accelerators, as UTF-8.
constexpr std::string_view kExcluded[] = {" ", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", ",",
                                          "(", ")", "[", "]", "'", "\"", "é", "è", "ë", "ê", "à", "ä", "â",
                                          "ü", "û", "ù", "ö", "ô", "ÿ", "ñ", "õ"};

// Length of a UTF-8 character from its lead byte; a continuation or invalid byte counts as 1.
std::size_t CharLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

// Steps through whole characters, so a byte inside a multi-byte letter never matches.
bool UsedLetter(std::string_view used, std::string_view ch) {
  std::size_t i = 0;
  while (i < used.size()) {
    const std::size_t n = std::min(CharLength(static_cast<unsigned char>(used[i])), used.size() - i);
    if (used.substr(i, n) == ch) return true;
    i += n;
  }
  return false;
}

}  // namespace

// "Open" with usedLetters "O": O is taken, p becomes P and is free, giving "O&pen" and usedLetters
// "OP". With no free letter the caption comes back unchanged and usedLetters is untouched.
std::string AddShortcut(std::string_view caption, std::string& usedLetters) {
  std::size_t i = 0;
  while (i < caption.size()) {
    const std::size_t n = std::min(CharLength(static_cast<unsigned char>(caption[i])), caption.size() - i);
    std::string ch(caption.substr(i, n));
    // Only ASCII letters are upper-cased: the accented letters stay as they
    // are and fall under the exclusions.
    if (n == 1 && ch[0] >= 'a' && ch[0] <= 'z') ch[0] = static_cast<char>(ch[0] - 'a' + 'A');
    const bool excluded =
        std::find(std::begin(kExcluded), std::end(kExcluded), std::string_view(ch)) != std::end(kExcluded);
    if (!excluded && !UsedLetter(usedLetters, ch)) {
      // Letters are stored upper-case, so "p" and "P" count as the same letter.
      usedLetters += ch;
      std::string out(caption.substr(0, i));
      out += '&';
      out.append(caption.substr(i));
      return out;
    }
    i += n;
  }
  return std::string(caption);
}

}  // namespace fw
