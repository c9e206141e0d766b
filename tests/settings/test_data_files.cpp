// The shipped data files and the data root that finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "TempHome.h"
#include "settings/DataRoot.h"
#include "settings/Encoding.h"
#include "settings/FileIo.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "settings/MessageKeys.h"

namespace fw {
namespace {

using DataRootTest = test::TempHome;
namespace fs = std::filesystem;

// User paths resolve under Home(), the folder the TempHome fixture supplies. A relative path that
// climbs with ".." or an absolute path gives an empty path, not a location outside the folder.
// ShippedFile likewise returns an empty path for a missing file or an escaping path, so an empty
// result is the one failure signal.
TEST_F(DataRootTest, UserFilesGoUnderTheUserFolderAndShippedOnesAreFound) {
  EXPECT_EQ(DataRoot::UserHome(), Home());
  EXPECT_EQ(DataRoot::UserFile("data/Fw400.ini"), Home() / "data" / "Fw400.ini");
  EXPECT_EQ(DataRoot::UserFile("../escape"), fs::path());
  EXPECT_EQ(DataRoot::UserFile("/etc/passwd"), fs::path());

  const fs::path shipped = DataRoot::ShippedFile("data/Tunings.dat");
  ASSERT_FALSE(shipped.empty());
  EXPECT_TRUE(fs::is_regular_file(shipped));
  EXPECT_EQ(DataRoot::ShippedFile("data/NoSuchFile.dat"), fs::path());
  EXPECT_EQ(DataRoot::ShippedFile("../CMakeLists.txt"), fs::path());

  // An edited copy in the user's folder wins over the shipped one.
  EXPECT_EQ(DataRoot::ReadableFile("data/Tunings.dat"), shipped);
  // Once a copy sits at Home()/data/Tunings.dat, ReadableFile returns it instead of the shipped
  // one. SearchDirs lists the user's data folder first, with at least one more folder after it.
  WriteBytes(Home() / "data" / "Tunings.dat", "[Tunings 6]\n");
  EXPECT_EQ(DataRoot::ReadableFile("data/Tunings.dat"), Home() / "data" / "Tunings.dat");
  const auto dirs = DataRoot::SearchDirs("data");
  ASSERT_GE(dirs.size(), 2u);
  EXPECT_EQ(dirs.front(), Home() / "data");
}

// CreateUserFolders returns an empty path on success and otherwise the path it could not create.
TEST_F(DataRootTest, CreatesTheUserFoldersOrNamesTheOneThatFailed) {
  EXPECT_EQ(DataRoot::CreateUserFolders(), fs::path());
  for (const char* f : {"data", "fwp", "fwl", "hlp", "tmp"}) EXPECT_TRUE(fs::is_directory(Home() / f)) << f;

  // A plain file at blocker/tmp stops that folder from being made. Pointing FRETWRIGHT_HOME at
  // blocker moves the user home there, so the second call names exactly that path.
  WriteBytes(Home() / "blocker" / "tmp", "a file where a folder should be");
  ::setenv("FRETWRIGHT_HOME", (Home() / "blocker").c_str(), 1);
  EXPECT_EQ(DataRoot::CreateUserFolders(), Home() / "blocker" / "tmp");
}

// The message keys the program looks up, with the section offsets they live at.
TEST(ShippedLanguages, DefineEveryMessageKeyAndEveryCaptionSection) {
  // Both shipped language files are checked against the same tables.
  for (const char* name : {"English", "Français"}) {
    const fs::path file = LanguageFile(name);
    ASSERT_FALSE(file.empty()) << name;
    Language l;
    ASSERT_TRUE(l.Load(file)) << name;
    EXPECT_FALSE(l.Credit().empty()) << name;
    // Each message key is tied to a caption section and an offset. The lookup by key must give the
    // same text as Caption at that offset, so moving a line in the file changes both together.
    for (const MessageSection& s : MessageSections()) {
      for (const MessageEntry& e : s.entries) {
        EXPECT_TRUE(l.Has(e.key)) << name << ": " << e.key;
        EXPECT_FALSE(l.Lookup(e.key).empty()) << name << ": " << e.key;
        EXPECT_EQ(l.Caption(s.name, e.offset).value_or(""), l.Lookup(e.key)) << name << ": " << e.key;
      }
    }
    for (std::string_view s : CaptionSections()) EXPECT_TRUE(l.HasSection(s)) << name << ": " << s;
    // Texts with markers keep them, so values can be put in.
    EXPECT_NE(l.Lookup("Gene-CreateDir").find("%s"), std::string::npos) << name;
    EXPECT_NE(l.Lookup("Fichier-EnregistrerModif").find("#1"), std::string::npos) << name;
    EXPECT_NE(l.Lookup("AssCD-DureeInvalide").find("#2"), std::string::npos) << name;
    EXPECT_NE(l.Caption("DLG400_TRACK_INFO_000", 4).value_or("").find("%s"), std::string::npos) << name;
  }
  Language fr;
  ASSERT_TRUE(fr.Load(LanguageFile("Français")));
  // The file is stored in Windows-1252 (checked below), yet the lookup equals a UTF-8 literal, so
  // Load converts the text.
  EXPECT_EQ(fr.Lookup("Gene-MesureComplete"), "Mesure complète");
}

// Both files lay out every section alike, so a caption added at an offset
// means the same control in every language.
TEST(ShippedLanguages, ShareOneLayout) {
  Language en, fr;
  ASSERT_TRUE(en.Load(LanguageFile("English")));
  ASSERT_TRUE(fr.Load(LanguageFile("Français")));
  for (std::string_view s : CaptionSections()) {
    // Offsets 1 to 60 in every caption section must be filled or free in both files alike.
    for (int off = 1; off <= 60; ++off) {
      EXPECT_EQ(en.Caption(s, off).has_value(), fr.Caption(s, off).has_value()) << s << " " << off;
    }
  }
  const auto bytes = ReadWholeFile(LanguageFile("Français"));
  ASSERT_TRUE(bytes);
  EXPECT_FALSE(IsValidUtf8(*bytes));  // stored in Windows-1252
}

TEST(ShippedPatches, GeneralMidiNamesTheHundredAndTwentyEightPrograms) {
  const fs::path file = DataRoot::ShippedFile("fwp/General MIDI.fwp");
  ASSERT_FALSE(file.empty());
  // Decoding before splitting turns the file's bytes into UTF-8 lines. Exactly 128 non-empty lines
  // are required, one per program number 0 to 127.
  const auto lines = SplitLines(DecodeTextFile(*ReadWholeFile(file)));
  ASSERT_EQ(lines.size(), 128u);
  EXPECT_EQ(lines[0], "Acoustic Grand Piano");
  EXPECT_EQ(lines[24], "Acoustic Guitar (nylon)");
  EXPECT_EQ(lines[29], "Overdriven Guitar");
  EXPECT_EQ(lines[127], "Gunshot");
  for (const std::string& l : lines) EXPECT_FALSE(l.empty());
}

// Splits a comma list and parses each item with IniFile::ParseInteger. An item that fails becomes
// -1000, which lies outside every range the tests below accept, so one bad item fails them; for
// example "40,x,64" gives {40, -1000, 64}.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    int32_t v = 0;
    out.push_back(IniFile::ParseInteger(item, v) ? v : -1000);
  }
  return out;
}

TEST(ShippedTunings, HoldRealTuningsForEveryStringCount) {
  IniFile ini(DataRoot::ShippedFile("data/Tunings.dat"));
  // Each section from "Tunings 4" to "Tunings 7" must hold at least 10 entries. Names must be at
  // most 50 UTF-8 characters and not repeated, each entry must have exactly n notes in 0..119, and
  // no two entries may share the same notes.
  for (int n = 4; n <= 7; ++n) {
    const std::string section = "Tunings " + std::to_string(n);
    const auto entries = ini.ReadSectionValues(section);
    EXPECT_GE(entries.size(), 10u) << section;
    std::set<std::string> names;
    std::set<std::vector<int>> tunings;
    for (const auto& [name, notes] : entries) {
      EXPECT_LE(Utf8Length(name), 50u) << name;
      EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
      const std::vector<int> v = Numbers(notes);
      EXPECT_EQ(v.size(), static_cast<std::size_t>(n)) << name;
      for (int note : v) EXPECT_TRUE(note >= 0 && note <= 119) << name;
      EXPECT_TRUE(tunings.insert(v).second) << "duplicate tuning " << name;
    }
  }
  EXPECT_EQ(ini.ReadString("Tunings 6", "Standard", ""), "40,45,50,55,59,64");
  EXPECT_EQ(ini.ReadString("Tunings 4", "Bass - Standard", ""), "28,33,38,43");
  // The first five-string entry is a banjo, which the track dialog relies on.
  EXPECT_NE(ini.ReadSection("Tunings 5").front().find("Banjo"), std::string::npos);
}

TEST(ShippedScales, ListCommonScalesWithDegreesFromTheTonic) {
  for (const char* file : {"data/Scales_eng.dat", "data/Scales_fra.dat"}) {
    IniFile ini(DataRoot::ShippedFile(file));
    int kept = 0;
    // SectionLines also returns lines with no '=', so the parenthesised comment lines are skipped
    // here by hand and only real scales count toward the 30.
    for (const std::string& line : ini.SectionLines("Scales")) {
      if (line.starts_with("(")) continue;
      ++kept;
      const auto eq = line.find('=');
      ASSERT_NE(eq, std::string::npos) << line;
      const std::vector<int> d = Numbers(line.substr(eq + 1));
      ASSERT_FALSE(d.empty()) << line;
      EXPECT_EQ(d.front(), 1) << line;
      // is_sorted together with no equal neighbours means the degrees strictly rise, as in
      // 1,3,5,6,8,10,12.
      EXPECT_TRUE(std::is_sorted(d.begin(), d.end()) && std::adjacent_find(d.begin(), d.end()) == d.end()) << line;
      EXPECT_TRUE(d.back() <= 12) << line;
    }
    EXPECT_GE(kept, 30) << file;
  }
  IniFile eng(DataRoot::ShippedFile("data/Scales_eng.dat"));
  EXPECT_EQ(eng.ReadString("Scales", "Major (Ionian)", ""), "1,3,5,6,8,10,12");
}

TEST(ShippedFingerings, HaveTheirSection) {
  IniFile ini;
  // Load reports success, so a missing file fails the assertion instead of leaving an empty
  // IniFile.
  ASSERT_TRUE(ini.Load(DataRoot::ShippedFile("data/Fingering.dat")));
  EXPECT_TRUE(ini.SectionExists("ChordFingering"));
}

}  // namespace
}  // namespace fw
