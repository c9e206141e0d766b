/*
 * Tests the settings layer: the defaults of cConfig, writing and reading it through IniFile with
 * Ecrire and Lire, loading and saving the settings file inside the temporary user folder that the
 * ConfigTest fixture (TempHome) creates, the choice of interface language, clamping of audio
 * export values, recovery from damaged files, and the text encoding of chord library entries.
 * LoadSettings installs the chosen language's translations, as Traduire shows, so each test that
 * loads settings ends with DefinirTraducteur({}). This keeps the loaded language from reaching
 * later tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "TempHome.h"
#include "model/Texts.h"
#include "settings/ChordLibrary.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/IniFile.h"
#include "settings/Language.h"

namespace fw {
namespace {

using ConfigTest = test::TempHome;

// Ignores the offered list and always answers English, for tests where the language prompt is not
// what is checked.
const LanguageChooser kEnglish = [](const std::vector<std::string>&) { return std::string("English"); };

TEST(ConfigDefaults, MatchTheDocumentedTable) {
  const cConfig c;
  EXPECT_EQ(c.BrushDuration, 4);
  EXPECT_EQ(c.NbColASCII, 80);
  EXPECT_EQ(c.NbTirets, 3);
  EXPECT_EQ(c.StartingMusic, 1);
  EXPECT_EQ(c.MetronomeVolume, 16);
  EXPECT_EQ(c.AutoBackupEvery, 10);
  EXPECT_EQ(c.WAVEExportDevice, -1);
  EXPECT_TRUE(c.EcouterGraceNote);
  EXPECT_FALSE(c.ShowLetRingNotes);
  EXPECT_TRUE(c.XPStyle);
  EXPECT_EQ(c.TaillePanneauV, 574);
  EXPECT_EQ(c.TaillePanneauH, 114);
  EXPECT_EQ(c.ParamEcran.ColBackG, 16777215);
  EXPECT_EQ(c.ParamEcran.FontNum, (FontSetting{"Small Fonts", 7, false, false, 255}));
  for (const cParamEcran& p : c.ParamEcran_US) {
    EXPECT_EQ(p.MargeGaucheLignes, 38);
    EXPECT_EQ(p.MargeDroiteLignes, 38);
    EXPECT_EQ(p.ColLines, 0);
    EXPECT_EQ(p.EspPortees, 100);
  }
  EXPECT_EQ(c.ParamImp.FontTitle_Prt, (FontSetting{"Arial", 20, true, false, 0}));
  // Only the key counts are pinned: the display table has 60 keys, and ParamImpKeys(false) has
  // exactly one key more than ParamImpKeys(true).
  EXPECT_EQ(ParamEcranKeys().size(), 60u);
  EXPECT_EQ(ParamImpKeys(false).size(), ParamImpKeys(true).size() + 1);
  EXPECT_EQ(c.UndoLevels, 100);
  EXPECT_TRUE(c.GuitaristChordNames);
  EXPECT_EQ(c.SoundFont, "");
  EXPECT_EQ(c.AudioExportFormat, "WAV");
  EXPECT_EQ(c.AudioExportRate, 44100);
  EXPECT_EQ(c.AudioExportBits, 16);
  EXPECT_FALSE(c.AudioExportMetronome);
  EXPECT_EQ(c.AudioExportSoundFont, "");
  EXPECT_EQ(c.Zoom, 100);
  EXPECT_FALSE(c.CollerInsere);
  EXPECT_FALSE(c.CouleursBureau);
  EXPECT_EQ(c.FenetrePrincipale, "");
  // The 55 keys of the table, UndoLevels, GuitaristChordNames, SoundFont and
  // AudioDriver, the five of the audio export, and the zoom, the paste mode,
  // the score's colours and the window's place.
  EXPECT_EQ(ConfigKeys().size(), 68u);
}

TEST_F(ConfigTest, AFirstStartWithNoFileUsesEveryDefault) {
  cConfig c;
  // A non-default value set before loading must come back as 4. This shows a first start resets
  // every field rather than only the keys a file supplies.
  c.BrushDuration = 99;
  int asked = 0;
  ASSERT_EQ(LoadSettings(c, [&](const std::vector<std::string>& langs) {
              ++asked;
              EXPECT_EQ(langs.front(), "English");
              return std::string("English");
            }),
            LoadStatus::Ok);
  // With no file the chooser is asked exactly once, and the list it is offered starts with
  // English.
  EXPECT_EQ(asked, 1);
  cConfig expected;
  expected.PatcheLangue = "English";
  // Apart from the language just chosen, the loaded config equals a default-constructed one field
  // for field.
  EXPECT_TRUE(c == expected);
  EXPECT_EQ(Traduire("Fichier-SansNom"), "Untitled");
  DefinirTraducteur({});
}

// Every key the settings write, given a value other than the one written,
// reads back: nothing is written that is not read, and the other way round.
TEST_F(ConfigTest, EveryKeyRoundTrips) {
  cConfig c;
  // These lists are given entries so that their keys are among those written and then changed.
  c.InfosDefaut.Notice = {"first line", "second line"};
  c.RecentFiles = {"/a/one.fw4", "/b/two.fw4"};
  IniFile written;
  c.Ecrire(written);

  const std::set<std::string> notRead = {"Version", "RzSizePanel_V_Width", "RzSizePanel_H_Height", "Def_Info_NbLNotice",
                                         "Total"};
  // Read back among the values offered (AudioExportChoicesAreClamped), so a
  // changed value does not come back as written; the last check below still
  // holds for them.
  const std::set<std::string> clamped = {"AudioExportFormat", "AudioExportRate", "AudioExportBits"};
  IniFile changed;
  int keys = 0;
  for (const std::string& section : written.Sections()) {
    for (const auto& [key, value] : written.ReadSectionValues(section)) {
      std::string v = value;
      int32_t n = 0;
      // Keys that Lire ignores and the whole chord library are left unchanged. Changing them would
      // make the rewrite differ for reasons other than a lost value.
      if (notRead.count(key) || section == "ChordsLib") {
        // kept as written
      } else if (v == "0" || v == "1") {
        // Each value is changed so that it cannot match what was written: "0" and "1" are swapped,
        // other integers gain 3 (80 becomes 83), and text gets " é" appended, so non-ASCII text is
        // also carried through.
        v = v == "0" ? "1" : "0";
      } else if (IniFile::ParseInteger(v, n)) {
        v = std::to_string(n + 3);
      } else {
        v += " é";
      }
      changed.WriteString(section, key, v);
      ++keys;
    }
  }
  // A lower bound of 495 keys. If a writer skipped whole sections, it would fall below this count.
  EXPECT_GT(keys, 60 * 4 + 50 * 4 + 55);

  cConfig d;
  d.Lire(changed);
  // The config read back must differ from c, which proves the changed values were read and not
  // taken from defaults.
  EXPECT_FALSE(d == c);
  IniFile rewritten;
  d.Ecrire(rewritten);
  for (const std::string& section : changed.Sections()) {
    for (const auto& [key, value] : changed.ReadSectionValues(section)) {
      // Version is skipped because Ecrire writes its own version (400, as the file test shows),
      // and the clamped audio keys can come back altered.
      if (key == "Version" || clamped.count(key)) continue;
      EXPECT_EQ(rewritten.ReadString(section, key, "<missing>"), value) << section << "/" << key;
    }
    // Equal section sizes mean the rewrite neither drops a key nor adds one the file did not have.
    EXPECT_EQ(rewritten.ReadSection(section).size(), changed.ReadSection(section).size()) << section;
  }
  cConfig e;
  e.Lire(rewritten);
  EXPECT_TRUE(e == d);
}

TEST_F(ConfigTest, SaveAndLoadThroughTheFileKeepOtherSections) {
  const auto path = ConfigFilePath();
  // The file already holds a foreign ToolBars section, three recent files and a stale fifth notice
  // line. Saving must keep the first and clear the last.
  WriteBytes(path, "[ToolBars]\nMain=abc\n[Config]\nMRU1=/x\nMRU2=/y\nMRU3=/z\nDef_Info_Notice5=stale\n");
  cConfig c;
  ASSERT_EQ(LoadSettings(c, kEnglish), LoadStatus::Ok);
  EXPECT_EQ(c.RecentFiles, (std::vector<std::string>{"/x", "/y", "/z"}));
  c.RecentFiles = {"/only"};
  c.Repertoire = "/home/zoë";
  // Port 1 is cleared so that the later check shows an empty MidiOut survives a save and a load
  // unchanged.
  c.Ports[1].MidiOut = "";
  c.Ports[0].MidiOut = "FluidSynth";
  ASSERT_TRUE(SaveSettings(c));
  ASSERT_TRUE(WriteRunningFlag(true));
  ASSERT_TRUE(WriteWindowPosition("Browser", "10,20,300,400"));

  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("ToolBars", "Main", ""), "abc");
  EXPECT_EQ(ini.ReadString("Config", "MRU1", ""), "/only");
  // Saving one recent file removes MRU2 and MRU3 rather than leaving them behind from the earlier
  // list.
  EXPECT_FALSE(ini.ValueExists("Config", "MRU2"));
  EXPECT_FALSE(ini.ValueExists("Config", "MRU3"));
  EXPECT_FALSE(ini.ValueExists("Config", "Def_Info_Notice5"));
  EXPECT_EQ(ini.ReadInteger("General", "Version", 0), 400);
  // The panel width is written under this key from TaillePanneauV, whose default is 574.
  EXPECT_EQ(ini.ReadInteger("Config", "RzSizePanel_V_Width", 0), 574);
  // The raw bytes are searched instead of going through IniFile, so the check covers how the
  // non-ASCII key and value are encoded on disk.
  EXPECT_NE(ReadBytes(path).find("R\xE9pertoire=/home/zo\xEB"), std::string::npos);
  EXPECT_TRUE(ReadRunningFlag());
  EXPECT_EQ(ReadWindowPosition("Browser"), "10,20,300,400");
  EXPECT_EQ(ReadWindowPosition("PrintPreview"), "");

  // Other owners change their own sections without touching the settings.
  ASSERT_TRUE(UpdateConfigFile([](IniFile& f) { f.WriteString("ToolBars", "Main", "def"); }));
  EXPECT_EQ(IniFile(path).ReadString("ToolBars", "Main", ""), "def");
  EXPECT_EQ(IniFile(path).ReadString("Config", "MRU1", ""), "/only");

  cConfig back;
  ASSERT_EQ(LoadSettings(back, kEnglish), LoadStatus::Ok);
  EXPECT_EQ(back.Version, 400);
  // Version is the only field that differs after the round trip, so it is copied before the whole
  // configs are compared.
  c.Version = 400;  // the file now says which version wrote it
  EXPECT_TRUE(back == c);
  EXPECT_TRUE(back.Ports[1].MidiOut.empty());
  ASSERT_TRUE(WriteRunningFlag(false));
  EXPECT_FALSE(ReadRunningFlag());
  DefinirTraducteur({});
}

TEST_F(ConfigTest, TheStoredLanguageIsTrustedOnlyWhenItIsAnInstalledPlainName) {
  const auto fwl = Home() / "fwl";
  WriteBytes(fwl / "English.fwl", "### PATCH CONFIGURATION ###\n\"\"\nDLG_000\n");
  WriteBytes(fwl / "Zulu.fwl", "### PATCH CONFIGURATION ###\n\"\"\n");
  struct Case {
    const char* stored;
    bool asked;
    const char* result;
  };
  // Only a stored name that is installed and plain is kept without asking. An unknown name, a
  // relative or absolute path, or an empty value brings up the prompt. Because the prompt answers
  // Deutsch, which is not installed, the result falls back to English.
  const Case cases[] = {
      {"Zulu", false, "Zulu"},
      {"Deleted", true, "English"},
      {"../fwl/Zulu", true, "English"},
      {"/etc/passwd", true, "English"},
      {"", true, "English"},
  };
  for (const Case& c : cases) {
    WriteBytes(ConfigFilePath(), std::string("[Config]\nPatcheLangue=") + c.stored + "\n");
    cConfig config;
    bool asked = false;
    ASSERT_EQ(LoadSettings(config,
                           [&](const std::vector<std::string>&) {
                             asked = true;
                             return std::string("Deutsch");  // not installed: the first installed one is taken
                           },
                           {fwl}),
              LoadStatus::Ok);
    EXPECT_EQ(asked, c.asked) << c.stored;
    EXPECT_EQ(config.PatcheLangue, c.result) << c.stored;
  }
  DefinirTraducteur({});
}

// Values typed into the file by hand or left by another version come back
// among the choices the export offers.
TEST(AudioExportChoices, AreClampedWhenRead) {
  struct Case {
    const char* format;
    const char* rate;
    const char* bits;
    std::string wantFormat;
    int32_t wantRate, wantBits;
  };
  // Traced examples: the format is matched without regard to case ("flac" gives FLAC), and an
  // unknown format gives WAV. A rate goes to an offered one (0 gives 22050, 44000 gives 44100,
  // 47000 gives 48000, 2147483647 gives 96000). Bits 24 and 32 are kept, while 8, 20 and "abc"
  // give 16.
  const Case cases[] = {
      {"flac", "48000", "24", "FLAC", 48000, 24},
      {"Ogg", "96000", "32", "OGG", 96000, 32},
      {"mp3", "0", "8", "WAV", 22050, 16},
      {"", "-5", "-16", "WAV", 22050, 16},
      {"WAV", "44000", "20", "WAV", 44100, 16},
      {"FLAC2", "2147483647", "abc", "WAV", 96000, 16},
      {"OGG", "47000", "32", "OGG", 48000, 32},
  };
  for (const Case& k : cases) {
    IniFile ini;
    ini.WriteString("Config", "AudioExportFormat", k.format);
    ini.WriteString("Config", "AudioExportRate", k.rate);
    ini.WriteString("Config", "AudioExportBits", k.bits);
    cConfig c;
    c.Lire(ini);
    EXPECT_EQ(c.AudioExportFormat, k.wantFormat) << k.format;
    EXPECT_EQ(c.AudioExportRate, k.wantRate) << k.rate;
    EXPECT_EQ(c.AudioExportBits, k.wantBits) << k.bits;
  }
}

TEST_F(ConfigTest, NoLanguageFileStopsTheStart) {
  cConfig c;
  // The language folder passed here is never created, so no language file exists and loading
  // reports NoLanguage instead of Ok.
  EXPECT_EQ(LoadSettings(c, kEnglish, {Home() / "fwl"}), LoadStatus::NoLanguage);
}

TEST_F(ConfigTest, DamagedSettingsFilesGiveDefaultsAndAreKeptWhenUnreadable) {
  const std::string cases[] = {
      std::string("\x00\xFF\xFE[Config\x00]\nBrushDuration=\xFF\xFF\n", 30),
      "[Config]\nBrushDuration=abc\nDef_Info_NbLNotice=2000000000\nWAVEExportDevice=",
      "[ChordsLib]\nTotal=-5\nC001=\n[ParamEcran]\nEspLignes=1e9\n",
  };
  // Binary garbage, non-numeric or overflowing numbers, a negative Total and an out-of-range
  // spacing all load as Ok. They leave defaults in place and keep the notice to at most three
  // lines.
  for (const std::string& bytes : cases) {
    WriteBytes(ConfigFilePath(), bytes);
    cConfig c;
    ASSERT_EQ(LoadSettings(c, kEnglish), LoadStatus::Ok);
    EXPECT_EQ(c.BrushDuration, 4);
    EXPECT_EQ(c.WAVEExportDevice, -1);
    EXPECT_EQ(c.ParamEcran.EspLignes, 10);
    EXPECT_TRUE(c.ChordsLib.empty());
    EXPECT_LE(c.InfosDefaut.Notice.size(), 3u);
  }
  // A file too large to read is set aside before the settings replace it.
  WriteBytes(ConfigFilePath(), "[Config]\nBrushDuration=7\n");
  // At 40 MiB the file is not read, so BrushDuration stays 4 and not 7. Saving keeps the full file
  // as .bak and writes a new file under 1 MiB.
  std::filesystem::resize_file(ConfigFilePath(), 40u * 1024u * 1024u);
  cConfig c;
  ASSERT_EQ(LoadSettings(c, kEnglish), LoadStatus::Ok);
  EXPECT_EQ(c.BrushDuration, 4);
  ASSERT_TRUE(SaveSettings(c));
  auto backup = ConfigFilePath();
  backup += ".bak";
  EXPECT_EQ(std::filesystem::file_size(backup), 40u * 1024u * 1024u);
  EXPECT_LT(std::filesystem::file_size(ConfigFilePath()), 1024u * 1024u);
  DefinirTraducteur({});
}

TEST(HelpLanguage, FollowsTheInterfaceWhenZero) {
  cConfig c;
  struct Case {
    const char* langue;
    int32_t help;
    int32_t expected;
  };
  // With HelpFile 0 the help language follows the interface: Français 1, English 2, Deutsch 3, and
  // a language not listed (Polski) 1. A non-zero HelpFile such as 3 is returned as it is.
  for (const Case& k : {Case{"Français", 0, 1}, Case{"English", 0, 2}, Case{"Deutsch", 0, 3}, Case{"Polski", 0, 1},
                        Case{"English", 3, 3}}) {
    c.PatcheLangue = k.langue;
    c.HelpFile = k.help;
    EXPECT_EQ(c.AideLangue(), k.expected) << k.langue;
  }
}

TEST(DefaultInformation, IsCutTo255Characters) {
  IniFile ini;
  ini.WriteString("Config", "Def_Info_Artiste", std::string(300, 'a'));
  ini.WriteString("Config", "Def_Info_Album", std::string(300, 'b'));
  ini.WriteInteger("Config", "Def_Info_NbLNotice", 2);
  ini.WriteString("Config", "Def_Info_Notice1", "one");
  ini.WriteBool("Config", "Def_Info_TripletFeel", true);
  cConfig c;
  c.Lire(ini);
  EXPECT_EQ(c.InfosDefaut.Artiste.size(), 255u);
  EXPECT_EQ(c.InfosDefaut.Album.size(), 255u);
  // NbLNotice 2 with only Notice1 present gives two lines, the missing one read as empty.
  EXPECT_EQ(c.InfosDefaut.Notice, (std::vector<std::string>{"one", ""}));
  EXPECT_TRUE(c.InfosDefaut.TripletFeel);
}

// Barre b (from 0) gets fret 5+b, start string 1 and end 6-b. Two barres are therefore (5,1,6) and
// (6,1,5).
ChordRecord SampleChord(int barres) {
  ChordRecord c;
  c.Diese = 0;
  c.Add = 1;
  c.TonsAbsents = {0, 0, 0, 1, 1, 1, 1};
  c.Tonique = 9;
  c.TypeAccord = 4;
  c.Extension = 1;
  c.AlterationExtension = 2;
  c.AlterationQuinte = 1;
  c.Basse = -1;
  c.Frette = 5;
  c.Cases = {5, 5, 6, 7, 7, 5, -1};
  c.NbBarres = static_cast<uint8_t>(barres);
  for (int b = 0; b < barres; ++b) {
    c.BarreCase[static_cast<std::size_t>(b)] = static_cast<uint8_t>(5 + b);
    c.BarreDebut[static_cast<std::size_t>(b)] = 1;
    c.BarreFin[static_cast<std::size_t>(b)] = static_cast<uint8_t>(6 - b);
  }
  c.Nom = "Am9 énorme";
  return c;
}

TEST(ChordLibraryEntry, EncodesCharacterByCharacter) {
  const std::string none = EncodeChordLibraryEntry(SampleChord(0));
  // Every fixed field takes one character and the name follows from character 27. With no barres,
  // character 18 is A.
  EXPECT_EQ(none, "NONNNOOOOJEBCBAAFAAGGHIIGAAm9 énorme");
  EXPECT_EQ(none.substr(26), "Am9 énorme");  // the name starts at character 27
  const std::string two = EncodeChordLibraryEntry(SampleChord(2));
  // Character 18 holds the barre count as a letter counted from A, so two barres give C. Each
  // barre then adds three letters: (5,1,6) is FBG and (6,1,5) is GBF, which pushes the name to
  // character 33.
  EXPECT_EQ(two.substr(17, 1), "C");
  EXPECT_EQ(two.substr(26, 6), "FBGGBF");
  EXPECT_EQ(two.substr(32), "Am9 énorme");  // and with two barres at character 33
  for (int barres = 0; barres <= 5; ++barres) {
    ChordRecord c = SampleChord(barres);
    auto back = DecodeChordLibraryEntry(EncodeChordLibraryEntry(c));
    ASSERT_TRUE(back.has_value()) << barres;
    EXPECT_TRUE(*back == c) << barres;
  }
  ChordRecord longName = SampleChord(1);
  longName.Nom = "a name well over twenty characters";
  // A decoded name is cut to its first 20 characters.
  EXPECT_EQ(DecodeChordLibraryEntry(EncodeChordLibraryEntry(longName))->Nom, "a name well over twe");
}

TEST(ChordLibraryEntry, RefusesLinesThatDoNotDecode) {
  const std::string good = EncodeChordLibraryEntry(SampleChord(2));
  const std::string cases[] = {
      "",
      good.substr(0, 25),                // shorter than the fixed part
      good.substr(0, 30),                // cut inside the barres
      "NNNNNNNNNZAAAAAAAAAAAAAAAA",      // root beyond 12
      "NNNNNNNNNAPAAAAAAAAAAAAAAA",      // chord type beyond 14
      "NNNNNNNNNAAAAAAABGAAAAAAAA",      // six barres
      "NNNNNNNNNAAAAAAA BAAAAAAAA",      // a blank where a code belongs
      "NNNNNNNNNAAAAAAABBAAAAAAAAAAA",   // a barre starting at string 0
  };
  for (const std::string& c : cases) EXPECT_FALSE(DecodeChordLibraryEntry(c).has_value()) << c;
}

TEST(ChordLibrarySection, StopsAtTheFirstMissingEntryAndSkipsDamagedOnes) {
  const std::string e = EncodeChordLibraryEntry(SampleChord(1));
  IniFile ini;
  ini.LoadText("[ChordsLib]\nTotal=5\nC001=" + e + "\nC002=garbage\nC003=" + e + "\nC005=" + e + "\n");
  // C002 fails to decode and is skipped. C004 is missing, so reading stops there and C005 is never
  // reached, leaving C001 and C003.
  EXPECT_EQ(ReadChordLibrary(ini).size(), 2u);
  ini.LoadText("[ChordsLib]\nTotal=5\nC001=" + e + "\nC002=" + e + "\nC003=" + e + "\n");
  EXPECT_EQ(ReadChordLibrary(ini).size(), 3u);

  std::vector<ChordRecord> many(1000, SampleChord(0));
  WriteChordLibrary(ini, many);
  EXPECT_EQ(ini.ReadInteger("ChordsLib", "Total", 0), 1000);
  EXPECT_TRUE(ini.ValueExists("ChordsLib", "C001"));
  // Keys are numbered with at least three digits, so the thousandth entry is C1000.
  EXPECT_TRUE(ini.ValueExists("ChordsLib", "C1000"));
  EXPECT_EQ(ReadChordLibrary(ini).size(), 1000u);
  WriteChordLibrary(ini, {SampleChord(0)});
  // Writing a shorter library removes the entries the earlier write left beyond its end.
  EXPECT_FALSE(ini.ValueExists("ChordsLib", "C002"));
}

}  // namespace
}  // namespace fw
