/*
 * Checks the text layer the settings code rests on: converting between Windows-1252 bytes and the
 * UTF-8 strings held in memory, telling which of the two a file uses, and IniFile. IniFile decodes
 * a file on load and folds section and key names for ASCII letters only. It writes Windows-1252
 * back on Save. A failed Save leaves the old file untouched and no temporary file beside it.
 * AtomicFileWriter gives the same replace-on-commit behaviour for data written in pieces. A few
 * FileIo helpers for extensions and line splitting are covered at the end.
 */
#include <gtest/gtest.h>

#include "TempHome.h"
#include "model/TextEncoding.h"
#include "model/FileIo.h"
#include "settings/IniFile.h"

namespace fw {
namespace {

using IniFileTest = test::TempHome;

// Bytes 1 to 255 must survive the trip to UTF-8 and back unchanged; NUL is left out of the loop. A
// character with no Windows-1252 byte becomes one '?' per character, and a stray invalid UTF-8
// byte also becomes '?'.
TEST(Encoding, Cp1252RoundTripsEveryByteAndReplacesWhatItCannotHold) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Utf8FromCp1252(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Cp1252FromUtf8(utf8), all);

  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"Répertoire", "R\xE9pertoire"},
      {"€ “quote” – œ", "\x80 \x93quote\x94 \x96 \x9C"},
      {"日本", "??"},
      {"bad \xC3 byte", "bad ? byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.cp1252) << c.utf8;
}

// Text that is valid UTF-8 is kept as it is; anything else is read as Windows-1252. A byte order
// mark is dropped, and bytes after it that are not valid UTF-8 are still decoded as Windows-1252.
// Utf8Prefix and Utf8Length count characters, so 3 characters of "éèàùç" are 6 bytes.
TEST(Encoding, TextFilesAreDetectedAsUtf8OnlyWhenTheyClearlyAre) {
  EXPECT_EQ(DecodeTextFile("plain ascii"), "plain ascii");
  EXPECT_EQ(DecodeTextFile("Fran\xE7" "ais"), "Français");          // Windows-1252
  EXPECT_EQ(DecodeTextFile("Français"), "Français");                // UTF-8 without a mark
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" "Fran\xC3\xA7" "ais"), "Français");  // with a mark
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" "Fran\xE7" "ais"), "Français");      // a false mark
  EXPECT_EQ(Utf8Prefix("éèàùç", 3), "éèà");
  EXPECT_EQ(Utf8Length("éèàùç"), 5u);
}

// Keys and values are trimmed, and "$FF" and "0x10" read as hexadecimal 255 and 16. Trailing junk,
// an empty value or a number beyond 32 bits gives the caller's default. Names fold ASCII case, so
// the later "[config]" adds to Config and "NUMBER" finds Number; of two keys that differ only in
// case, the first wins. ReadBool takes "1" and "true" as true and "0" as false, and returns the
// default for any other word. A value runs from the first '=' to the end of the line.
TEST(IniFileRead, MissingAndMalformedValuesGiveTheCallersDefault) {
  IniFile ini;
  ini.LoadText(
      "[Config]\n"
      "  Number = 42 \n"
      "Negative=-7\n"
      "Hex=$FF\n"
      "Hex2=0x10\n"
      "Bad=12abc\n"
      "Empty=\n"
      "TooBig=99999999999\n"
      "Yes=1\n"
      "No=0\n"
      "Word=true\n"
      "Other=maybe\n"
      "Twice=first\n"
      "twice=second\n"
      "Spaced key = a value with = sign \n"
      "[config]\n"
      "Late=1\n");
  struct IntCase {
    const char* key;
    int32_t expected;
  };
  for (const IntCase& c : {IntCase{"Number", 42}, IntCase{"Negative", -7}, IntCase{"Hex", 255}, IntCase{"Hex2", 16},
                           IntCase{"Bad", -1}, IntCase{"Empty", -1}, IntCase{"TooBig", -1}, IntCase{"Missing", -1},
                           IntCase{"NUMBER", 42}, IntCase{"Late", 1}}) {
    EXPECT_EQ(ini.ReadInteger("Config", c.key, -1), c.expected) << c.key;
  }
  EXPECT_EQ(ini.ReadInteger("NoSection", "Number", 5), 5);
  EXPECT_TRUE(ini.ReadBool("Config", "Yes", false));
  EXPECT_FALSE(ini.ReadBool("Config", "No", true));
  EXPECT_TRUE(ini.ReadBool("Config", "Word", false));
  EXPECT_TRUE(ini.ReadBool("Config", "Other", true));
  EXPECT_FALSE(ini.ReadBool("Config", "Other", false));
  EXPECT_FALSE(ini.ReadBool("Config", "Missing", false));
  EXPECT_EQ(ini.ReadString("Config", "twice", ""), "first");
  EXPECT_EQ(ini.ReadString("Config", "Spaced key", ""), "a value with = sign");
  EXPECT_EQ(ini.ReadString("Config", "Missing", "def"), "def");
}

// SectionLines drops blank lines but keeps lines with no '='; ReadSection names only the lines
// that have a key; Sections keeps file order.
TEST(IniFileRead, KeepsLinesWithoutAValueForListFiles) {
  IniFile ini;
  ini.LoadText("[Scales]\n(a comment)\nMajor=1,3,5\n\n[Other]\nx=1\n");
  EXPECT_EQ(ini.SectionLines("Scales"), (std::vector<std::string>{"(a comment)", "Major=1,3,5"}));
  EXPECT_EQ(ini.ReadSection("Scales"), (std::vector<std::string>{"Major"}));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Scales", "Other"}));
}

TEST_F(IniFileTest, SavesInWindows1252AndReadsBack) {
  const auto path = Home() / "a.ini";
  IniFile ini;
  ini.WriteString("Config", "Répertoire", "/home/zoë/Musique");
  ini.WriteInteger("Config", "Count", -12);
  ini.WriteBool("Config", "Flag", true);
  ini.WriteString("Other", "Name", "€uro");
  ASSERT_TRUE(ini.Save(path));
  const std::string bytes = ReadBytes(path);
  // The bytes on disk are Windows-1252: é is 0xE9, € is 0x80, and a true bool is written as 1.
  EXPECT_NE(bytes.find("R\xE9pertoire=/home/zo\xEB/Musique"), std::string::npos);
  EXPECT_NE(bytes.find("Name=\x80uro"), std::string::npos);
  EXPECT_NE(bytes.find("Flag=1"), std::string::npos);

  IniFile back(path);
  // É and é are different letters to the lookup, so the accented key matches only in its own case,
  // while the ASCII section name still folds.
  EXPECT_EQ(back.ReadString("config", "RÉPERTOIRE", ""), "");  // only ASCII letters fold
  EXPECT_EQ(back.ReadString("config", "Répertoire", ""), "/home/zoë/Musique");
  EXPECT_EQ(back.ReadInteger("Config", "Count", 0), -12);
  EXPECT_TRUE(back.ReadBool("Config", "Flag", false));
  EXPECT_EQ(back.ReadString("Other", "Name", ""), "€uro");
  // Equal Text() shows that nothing is lost in the round trip through disk.
  EXPECT_EQ(back.Text(), ini.Text());
}

TEST_F(IniFileTest, DeletedKeysAndErasedSectionsAreGoneAfterSaving) {
  const auto path = Home() / "b.ini";
  WriteBytes(path, "; kept comment\n[Config]\nMRU1=a\nMRU2=b\nMRU3=c\n[ToolBars]\nx=1\n[Gone]\ny=2\n");
  IniFile ini(path);
  // Both calls match names case-blind. The rewritten MRU1 keeps its place, and the saved text
  // keeps the comment above the first section and puts one blank line before each section that
  // follows.
  ini.DeleteKey("Config", "mru2");
  ini.EraseSection("gone");
  ini.WriteString("Config", "MRU1", "z");
  ASSERT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(path), "; kept comment\n\n[Config]\nMRU1=z\nMRU3=c\n\n[ToolBars]\nx=1\n");
}

TEST_F(IniFileTest, WrittenTextCannotBreakTheFileStructure) {
  IniFile ini;
  // The CR and the LF in the value each become a space, so "Evil=1" stays part of the value. The
  // key cannot open a new section, and a write with an empty key is dropped.
  ini.WriteString("Tunings 6", "My=tuning\n[Config]", "1,2\r\nEvil=1");
  ini.WriteString("Tunings 6", "", "ignored");
  IniFile back;
  back.LoadText(ini.Text());
  EXPECT_EQ(back.Sections(), (std::vector<std::string>{"Tunings 6"}));
  ASSERT_EQ(back.ReadSectionValues("Tunings 6").size(), 1u);
  EXPECT_EQ(back.ReadSectionValues("Tunings 6")[0].second, "1,2  Evil=1");
}

TEST_F(IniFileTest, AFailedSaveLeavesTheFileAsItWas) {
  const auto path = Home() / "c.ini";
  WriteBytes(path, "[A]\nx=1\n");
  IniFile ini;
  ini.WriteString("A", "x", "2");
  // A target in a missing folder and a target that is a directory both fail without touching the
  // existing file; only the last Save writes it.
  EXPECT_FALSE(ini.Save(Home() / "missing-folder" / "c.ini"));
  std::filesystem::create_directory(Home() / "dir.ini");
  EXPECT_FALSE(ini.Save(Home() / "dir.ini"));
  EXPECT_EQ(ReadBytes(path), "[A]\nx=1\n");
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(ReadBytes(path), "[A]\nx=2\n");
  // No temporary file is left beside the target.
  int files = 0;
  // Home holds only c.ini here; a second regular file would be a leftover temporary.
  for (const auto& e : std::filesystem::directory_iterator(Home())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, DamagedFilesNeverCrashAndReadWhatTheyCan) {
  std::string garbage;
  uint32_t x = 12345;
  for (int i = 0; i < 100000; ++i) {
    x = x * 1103515245u + 12345u;
    garbage += static_cast<char>(x >> 24);
  }
  const std::string huge = "[Config]\nBig=" + std::string(5'000'000, 'x') + "\nAfter=3\n";
  const std::string good = "[Config]\nA=1\nB=2\nC=3\n";
  struct Case {
    const char* name;
    std::string bytes;
    int32_t expectedC;
  };
  // Each damaged file must load without crashing, give C only where it can be read, and give a
  // Text() that reads back to itself. Cutting 4 bytes from good drops the whole "C=3\n" line. The
  // 14-byte case has a NUL before the 3, and 3 is still read.
  const Case cases[] = {
      {"binary garbage", garbage, -1},
      {"truncated", good.substr(0, good.size() - 4), -1},
      {"no section header", "A=1\nC=3\n", -1},
      {"huge line", huge, -1},
      {"unterminated header", "[Config\nC=3\n", -1},
      {"nul bytes", std::string("[Config]\nC=\0" "3\n", 14), 3},
      {"empty", "", -1},
  };
  for (const Case& c : cases) {
    const auto path = Home() / "damaged.ini";
    WriteBytes(path, c.bytes);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Config", "C", -1), c.expectedC) << c.name;
    IniFile round;
    round.LoadText(ini.Text());
    EXPECT_EQ(round.Text(), ini.Text()) << c.name;
  }
  // Loaded as text, the 5,000,000-character value is kept whole and the key after it is still
  // found.
  IniFile huge_ini;
  huge_ini.LoadText(huge);
  EXPECT_EQ(huge_ini.ReadInteger("Config", "After", 0), 3);
  EXPECT_EQ(huge_ini.ReadString("Config", "Big", "").size(), 5'000'000u);
}

TEST_F(IniFileTest, FilesTooLargeToBeOursAreNotRead) {
  const auto path = Home() / "big.ini";
  WriteBytes(path, "[A]\nx=1\n");
  // resize_file pads the file past kMaxTextFileBytes, and Load then refuses it, as it refuses a
  // missing file; nothing from the first bytes is kept.
  std::filesystem::resize_file(path, kMaxTextFileBytes + 1);
  IniFile ini;
  EXPECT_FALSE(ini.Load(path));
  EXPECT_FALSE(ini.Load(Home() / "nothing.ini"));
  EXPECT_FALSE(ini.SectionExists("A"));
}

// The piecewise writer behind streamed images: nothing reaches the target
// before Commit, a writer dropped halfway leaves the old file and no
// temporary, a replaced file keeps its permissions, failures say why.
TEST_F(IniFileTest, AtomicWriterPutsTheFileInPlaceOnlyOnCommit) {
  const auto path = Home() / "image.png";
  WriteBytes(path, "old");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    // Dropped at the end of this block without Commit, the writer must remove its temporary and
    // leave "old" in place.
    AtomicFileWriter w(path);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("half"));
    EXPECT_EQ(ReadBytes(path), "old");
  }
  EXPECT_EQ(ReadBytes(path), "old");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Home())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);

  AtomicFileWriter w(path);
  ASSERT_TRUE(w.Open());
  ASSERT_TRUE(w.Write("new "));
  ASSERT_TRUE(w.Write("image"));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(ReadBytes(path), "new image");
  // The new file takes the owner-only permissions the old file had.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  AtomicFileWriter ailleurs(Home() / "missing-folder" / "x.png");
  EXPECT_FALSE(ailleurs.Open());
  // Why() describes the failed Open. WriteFileAtomically fills the optional string with a reason
  // that includes the system's error text.
  EXPECT_NE(ailleurs.Why().find("cannot create the file"), std::string::npos) << ailleurs.Why();
  std::string why;
  EXPECT_FALSE(WriteFileAtomically(Home() / "missing-folder" / "y", "x", &why));
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

TEST(FileIo, ExtensionsAreCaseBlind) {
  const std::pair<const char*, const char*> cas[] = {
      {"Song.FW4", ".fw4"}, {"a/b.c/riff.Tab", ".tab"}, {"noext", ""}, {"dir.d/noext", ""}, {"x.tar.GZ", ".gz"},
  };
  // Only the last dot of the file name counts, and the extension is lowercased; a dot in a folder
  // name is ignored.
  for (const auto& [nom, ext] : cas) EXPECT_EQ(FileExtension(nom), ext) << nom;
}

TEST(FileIo, SplitsEveryKindOfLineEnd) {
  // CRLF, LF and a lone CR each end a line. A final line end adds no empty line, but an empty line
  // inside the text is kept, and empty input gives no lines.
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
}

}  // namespace
}  // namespace fw
