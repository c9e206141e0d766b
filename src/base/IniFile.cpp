/*
 * Keeps an INI text in memory as a preamble of lines before the first header, plus an ordered list
 * of sections. Each section holds its lines in file order and a map from lower-cased key to the
 * first line with that key. LoadText builds this from UTF-8 text, and Load first reads and decodes
 * the file. Lookups find a section by case-insensitive linear search and then a key through the
 * section's map. Writes create the section or line when absent, and Text and Save turn everything
 * back into a file. Any change to a section's lines must leave its map pointing at the right
 * positions, which is why DeleteKey reindexes after erasing.
 */
#include "base/IniFile.h"

#include <charconv>
#include <limits>

#include "base/TextEncoding.h"
#include "base/FileIo.h"

namespace fw {

namespace {

// Strips spaces, tabs and NUL characters from both ends, but other whitespace such as a carriage
// return stays. It returns a view into the argument, so the result must not outlive that string.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds only ASCII A to Z. Bytes of UTF-8 multi-byte characters are copied unchanged, so keys that
// differ only in the case of accented letters stay distinct.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

// Case-insensitive equality with the same ASCII-only folding as Lower, without building lowered
// copies. Strings of different byte length never match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A line break inside a value or a key would split it into two lines of the
// file (and could forge a section header); "=" inside a key would move the
// split point. Such characters become blanks / dashes when written.
std::string CleanValue(std::string_view v) {
  std::string r(v);
  for (char& c : r) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return r;
}

std::string CleanKey(std::string_view k) {
  // Trims first, so a key written as " Tempo " is stored as "Tempo", the same key LoadText would
  // read back.
  std::string r = CleanValue(Trim(k));
  for (char& c : r) {
    if (c == '=') c = '-';
  }
  // A line that starts with a bracket is tried as a header when read: the key "[a]b" written as
  // "[a]b=1" would reload as section a. With the parenthesis it reloads as the key "(a]b".
  if (!r.empty() && r.front() == '[') r.front() = '(';
  return r;
}

}  // namespace

// Rebuilds the key map after lines were removed. emplace keeps the first position of a repeated
// key, as LoadText does, so the first of duplicate keys keeps winning.
void IniFile::Section::Reindex() {
  index.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].hasValue) index.emplace(Lower(lines[i].key), i);
  }
}

// Trims and lower-cases the key before lookup, so " KEY " finds a line read as "key". Lines
// without "=" are never in the map, so they are never found. The returned pointer is valid only
// until the section's lines change size.
const IniFile::Line* IniFile::Section::Find(std::string_view key) const {
  auto it = index.find(Lower(Trim(key)));
  return it == index.end() ? nullptr : &lines[it->second];
}

IniFile::Line* IniFile::Section::Find(std::string_view key) {
  auto it = index.find(Lower(Trim(key)));
  return it == index.end() ? nullptr : &lines[it->second];
}

IniFile::IniFile(const std::filesystem::path& path) { Load(path); }

bool IniFile::Load(const std::filesystem::path& path) {
  // The path is kept even when reading fails, so a later Save() creates the file where it was
  // expected.
  path_ = path;
  auto bytes = ReadWholeFile(path);
  if (!bytes) {
    // Clears earlier contents, so a failed Load never leaves old settings behind.
    LoadText({});
    return false;
  }
  LoadText(DecodeTextFile(*bytes));
  return true;
}

void IniFile::LoadText(std::string_view utf8) {
  preamble_.clear();
  sections_.clear();
  Section* current = nullptr;
  // Each line is trimmed, so indentation is lost. Blank lines are dropped, and Text does not
  // restore them.
  for (const std::string& raw : SplitLines(utf8)) {
    std::string_view line = Trim(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A line starting with '[' is a header only if it also holds a ']'. Text after the ']' is
      // ignored, so "[Main] extra" opens Main. Without ']' the line falls through as a key or
      // preamble line.
      if (close != std::string_view::npos) {
        // "[]" gives a section with an empty name.
        std::string_view name = Trim(line.substr(1, close - 1));
        // Two headers of one name read as one section, as Windows does.
        current = FindSection(name);
        if (!current) {
          sections_.push_back(Section{std::string(name), {}, {}});
          // current is re-aimed at the new last element, since push_back may have moved every
          // earlier section.
          current = &sections_.back();
        }
        continue;
      }
    }
    // Lines before any header go to the preamble, trimmed but otherwise as read, and Text writes
    // them first.
    if (!current) {
      preamble_.emplace_back(line);
      continue;
    }
    Line l;
    const std::size_t eq = line.find('=');
    // A line without '=' keeps its whole text as key with hasValue false. Lookups skip it, but
    // SectionLines and Text reproduce it.
    if (eq == std::string_view::npos) {
      l.key = std::string(line);
    } else {
      l.key = std::string(Trim(line.substr(0, eq)));
      // Only the first '=' splits, so "a=b=c" gives key a and value "b=c".
      l.value = std::string(Trim(line.substr(eq + 1)));
      l.hasValue = true;
      // emplace leaves an existing entry alone. For "x=1" then "X=2", reads give 1, while both
      // lines are kept and saved.
      current->index.emplace(Lower(l.key), current->lines.size());
    }
    current->lines.push_back(std::move(l));
  }
}

std::string IniFile::Text() const {
  std::string out;
  for (const std::string& l : preamble_) out += l + "\n";
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    // With preamble ";c" and sections A holding k=1 and B empty, the output is
    // ";c\n\n[A]\nk=1\n\n[B]\n". A blank line separates each header from whatever precedes it.
    if (s > 0 || !preamble_.empty()) out += "\n";
    out += "[" + sections_[s].name + "]\n";
    for (const Line& l : sections_[s].lines) {
      out += l.key;
      if (l.hasValue) out += "=" + l.value;
      out += "\n";
    }
  }
  return out;
}

bool IniFile::Save(const std::filesystem::path& path) const {
  // An empty path, as Save() gives on an object never loaded nor given SetPath, fails without
  // touching the disk.
  if (path.empty()) return false;
  // Characters outside Windows-1252 are written as '?', so such values do not survive a save and
  // reload.
  return WriteFileAtomically(path, Cp1252FromUtf8(Text()));
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  // Linear search in file order, returning the first section whose trimmed name matches
  // case-insensitively.
  name = Trim(name);
  for (const Section& s : sections_) {
    if (SameName(s.name, name)) return &s;
  }
  return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  // Reuses the const search and casts the constness back off; the object itself is non-const in
  // this overload.
  return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

IniFile::Section& IniFile::SectionForWrite(std::string_view name) {
  if (Section* s = FindSection(name)) return *s;
  // A new name has line breaks blanked and each ']' turned into ')', because the first ']' ends
  // the header when the file is read back.
  std::string clean = CleanValue(Trim(name));
  for (char& c : clean) {
    if (c == ']') c = ')';
  }
  // Appending may move every section, so a pointer from an earlier FindSection must not be used
  // after this call.
  sections_.push_back(Section{clean, {}, {}});
  return sections_.back();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Section* s = FindSection(section);
  const Line* l = s ? s->Find(key) : nullptr;
  // The default is returned only when the section or a "key=value" line is missing. A value
  // written as "key=" is returned as the empty string.
  return l ? l->value : std::string(def);
}

bool IniFile::ParseInteger(std::string_view text, int32_t& out) {
  text = Trim(text);
  bool negative = false;
  // The sign is taken off before the base prefix, so "-$10" gives -16 and "+0x1F" gives 31.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // "$" or "0x" with no digits, or a lone sign, is rejected here.
  if (text.empty()) return false;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // from_chars must consume the whole text, so "12abc" fails. int64_t gives headroom, so a value
  // just over 32 bits reaches the checks below.
  if (ec != std::errc() || p != text.data() + text.size()) return false;
  if (negative) v = -v;
  // Hexadecimal colours such as $FFFFFFFF are 32-bit patterns, kept as such.
  if (base == 16 && !negative && v <= 0xFFFFFFFFLL) {
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  // Decimal values and negative hexadecimal ones must fit int32_t: "2147483648" fails while
  // "-2147483648" passes.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const Section* s = FindSection(section);
  const Line* l = s ? s->Find(key) : nullptr;
  int32_t v = def;
  // ParseInteger writes its output only on success, so a value that does not parse gives def,
  // never a partial result.
  if (!l || !ParseInteger(l->value, v)) return def;
  return v;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  const Section* s = FindSection(section);
  const Line* l = s ? s->Find(key) : nullptr;
  if (!l) return def;
  // "TRUE" and "True" match through SameName. Other text goes through ParseInteger, so "0x0" is
  // false, "7" is true and "yes" gives def.
  if (SameName(l->value, "true")) return true;
  if (SameName(l->value, "false")) return false;
  int32_t v = 0;
  if (!ParseInteger(l->value, v)) return def;
  return v != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string k = CleanKey(key);
  // An empty key after cleaning, such as "  ", writes nothing and does not create the section.
  if (k.empty()) return;
  Section& s = SectionForWrite(section);
  // Find trims and lower-cases k, so a write to "TEMPO" updates an existing "Tempo", which keeps
  // its original spelling in the file.
  if (Line* l = s.Find(k)) {
    // Cleaning comes before trimming, so a line break at either end becomes a blank and is then
    // trimmed away, matching what LoadText would read back.
    l->value = std::string(Trim(CleanValue(value)));
    return;
  }
  // The map entry is added before the push, so its index, lines.size(), is the position the new
  // line takes.
  s.index.emplace(Lower(k), s.lines.size());
  s.lines.push_back(Line{k, std::string(Trim(CleanValue(value))), true});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  // Writes decimal only: a colour read from "$FFFFFFFF" is saved back as "-1", which ParseInteger
  // reads as the same value.
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  // Stored as "1" or "0", the integer form ReadBool reads.
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return;
  const std::string k = Lower(Trim(key));
  // Removes every "key=value" line of that key, duplicates included, and keeps bare lines with the
  // same text. Erasing shifts later lines, so the map is rebuilt afterwards.
  std::erase_if(s->lines, [&](const Line& l) { return l.hasValue && Lower(l.key) == k; });
  s->Reindex();
}

void IniFile::EraseSection(std::string_view section) {
  section = Trim(section);
  // Removes every section of that name.
  std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  return s && s->Find(key);
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section)) {
    for (const Line& l : s->lines) {
      if (l.hasValue) keys.push_back(l.key);
    }
  }
  return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> values;
  if (const Section* s = FindSection(section)) {
    for (const Line& l : s->lines) {
      if (l.hasValue) values.emplace_back(l.key, l.value);
    }
  }
  return values;
}

std::vector<std::string> IniFile::SectionLines(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = FindSection(section)) {
    // Lines are rebuilt from key and value, so spacing around '=' is not reproduced: "a = b" in
    // the file comes back as "a=b".
    for (const Line& l : s->lines) out.push_back(l.hasValue ? l.key + "=" + l.value : l.key);
  }
  return out;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

}  // namespace fw
