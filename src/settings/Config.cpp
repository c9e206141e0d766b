/*
 * Loads and saves the program's settings in a cConfig, all kept in one INI file, and reads or
 * writes single sections of that file for other parts of the program. The scalar keys of section
 * "Config" live in one table of member pointers that both Lire and Ecrire walk, so every key is
 * read, with the default of a fresh cConfig, under the same name it is written. Lists such as
 * ports, notice lines, screen and print settings, the chord library and recent files are handled
 * beside that table. LoadSettings reads the file, then settles on a language whose file is on
 * disk. Every write goes through UpdateConfigFile, which loads the whole file, changes part of it
 * and saves it, so sections owned by other code survive.
 */
#include "settings/Config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "settings/ChordLibrary.h"
#include "settings/DataRoot.h"
#include "model/TextEncoding.h"
#include "settings/IniFile.h"
#include "settings/Language.h"

namespace fw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kConfig = "Config";
constexpr std::string_view kWindowPosition = "Window Position";
// Indexed in step with ParamEcran_US and ParamImp_US, so those arrays must not hold more entries
// than these lists.
constexpr std::string_view kEcranSections[] = {"ParamEcran_US1", "ParamEcran_US2", "ParamEcran_US3"};
constexpr std::string_view kImpSections[] = {"ParamImp_US1", "ParamImp_US2", "ParamImp_US3"};
// Default score information strings are cut by Utf8Prefix to this length when read.
constexpr std::size_t kMaxInfo = 255;

// One scalar key of section "Config"; exactly one of the fields is set.
struct ConfigKey {
  const char* key;
  // Only one of these member pointers is non-null; Lire and Ecrire pick the matching IniFile call
  // by which one is set.
  int32_t cConfig::*entier = nullptr;
  bool cConfig::*booleen = nullptr;
  std::string cConfig::*texte = nullptr;
};

// I, B and S each fill only the pointer that matches the member's type, so no table line can set
// two.
constexpr ConfigKey I(const char* k, int32_t cConfig::*m) { return {k, m, nullptr, nullptr}; }
constexpr ConfigKey B(const char* k, bool cConfig::*m) { return {k, nullptr, m, nullptr}; }
constexpr ConfigKey S(const char* k, std::string cConfig::*m) { return {k, nullptr, nullptr, m}; }

// Table order is the order in which keys are written, and a missing key reads as the value of a
// default-constructed cConfig. Adding a scalar setting takes one line here and nothing in Lire or
// Ecrire.
const ConfigKey kConfigKeys[] = {
    I("BrushDuration", &cConfig::BrushDuration),
    B("EcouterGraceNote", &cConfig::EcouterGraceNote),
    B("EcouterBrush", &cConfig::EcouterBrush),
    B("EcouterDiagramme", &cConfig::EcouterDiagramme),
    B("EcouterGamme", &cConfig::EcouterGamme),
    B("ShowLetRingNotes", &cConfig::ShowLetRingNotes),
    B("ShowDynamic", &cConfig::ShowDynamic),
    B("CleSol", &cConfig::CleSol),
    B("CleFA", &cConfig::CleFA),
    I("GraceNoteDuration", &cConfig::GraceNoteDuration),
    I("NbColASCII", &cConfig::NbColASCII),
    I("TypeImport", &cConfig::TypeImport),
    I("NbTirets", &cConfig::NbTirets),
    I("SignImpNum", &cConfig::SignImpNum),
    I("SignImpDen", &cConfig::SignImpDen),
    B("JouerPendantSaisie", &cConfig::JouerPendantSaisie),
    B("Metronome", &cConfig::Metronome),
    B("CountDown", &cConfig::CountDown),
    B("AddDiag", &cConfig::AddDiag),
    B("ShowDiagFingering", &cConfig::ShowDiagFingering),
    I("HelpFile", &cConfig::HelpFile),
    B("VerifyRepeats", &cConfig::VerifyRepeats),
    B("CheckDuration", &cConfig::CheckDuration),
    I("StartingMusic", &cConfig::StartingMusic),
    S("StartingFile", &cConfig::StartingFile),
    I("TypeScrolling", &cConfig::TypeScrolling),
    I("MetronomeVolume", &cConfig::MetronomeVolume),
    B("DifferentMetronomeFirstSound", &cConfig::DifferentMetronomeFirstSound),
    B("PlayEffects", &cConfig::PlayEffects),
    B("PlayRepeats", &cConfig::PlayRepeats),
    B("ExportEffects", &cConfig::ExportEffects),
    B("ExportRepeats", &cConfig::ExportRepeats),
    B("UseRMTF", &cConfig::UseRMTF),
    B("AlwaysAddBass", &cConfig::AlwaysAddBass),
    B("GuitaristChordNames", &cConfig::GuitaristChordNames),
    B("NoteFollowingRectangle", &cConfig::NoteFollowingRectangle),
    B("NoteFollowingTriangle", &cConfig::NoteFollowingTriangle),
    B("NoteFollowingColor", &cConfig::NoteFollowingColor),
    B("NoUndoRedo", &cConfig::NoUndoRedo),
    I("UndoLevels", &cConfig::UndoLevels),
    S("SoundFont", &cConfig::SoundFont),
    S("AudioDriver", &cConfig::AudioDriver),
    B("PremMidiSetup", &cConfig::PremMidiSetup),
    I("DiagSimpleMoyenTout", &cConfig::DiagSimpleMoyenTout),
    B("AutoBackup", &cConfig::AutoBackup),
    I("AutoBackupEvery", &cConfig::AutoBackupEvery),
    B("AutoApplyLyrics", &cConfig::AutoApplyLyrics),
    I("BTLectureSur", &cConfig::BTLectureSur),
    I("FretBoard_DisplayMode", &cConfig::FretBoard_DisplayMode),
    I("FretBoard_DisplayGammeMode", &cConfig::FretBoard_DisplayGammeMode),
    I("FretBoard_DisplayNom", &cConfig::FretBoard_DisplayNom),
    I("FretBoard_DisplayManche", &cConfig::FretBoard_DisplayManche),
    I("FretBoard_DisplaySens", &cConfig::FretBoard_DisplaySens),
    I("KeyBoard_DisplayMode", &cConfig::KeyBoard_DisplayMode),
    I("WAVEExportQuality", &cConfig::WAVEExportQuality),
    I("WAVEExportDevice", &cConfig::WAVEExportDevice),
    S("AudioExportFormat", &cConfig::AudioExportFormat),
    I("AudioExportRate", &cConfig::AudioExportRate),
    I("AudioExportBits", &cConfig::AudioExportBits),
    B("AudioExportMetronome", &cConfig::AudioExportMetronome),
    S("AudioExportSoundFont", &cConfig::AudioExportSoundFont),
    B("StandardNotation", &cConfig::StandardNotation),
    B("FW3Buttons", &cConfig::FW3Buttons),
    B("XPStyle", &cConfig::XPStyle),
    I("Zoom", &cConfig::Zoom),
    B("CollerInsere", &cConfig::CollerInsere),
    B("CouleursBureau", &cConfig::CouleursBureau),
    S("FenetrePrincipale", &cConfig::FenetrePrincipale),
};

// Numbered("MRU", 3) gives "MRU3", with no padding, unlike the chord library keys.
std::string Numbered(std::string_view prefix, std::size_t n) { return std::string(prefix) + std::to_string(n); }

void ReadInfos(const IniFile& ini, cInformations& info) {
  // Each missing key falls back to the matching field of a default cInformations.
  const cInformations d;
  info.Artiste = Utf8Prefix(ini.ReadString(kConfig, "Def_Info_Artiste", d.Artiste), kMaxInfo);
  info.Album = Utf8Prefix(ini.ReadString(kConfig, "Def_Info_Album", d.Album), kMaxInfo);
  info.Auteur = Utf8Prefix(ini.ReadString(kConfig, "Def_Info_Auteur", d.Auteur), kMaxInfo);
  info.Copyright = Utf8Prefix(ini.ReadString(kConfig, "Def_Info_Copyright", d.Copyright), kMaxInfo);
  info.Tab = Utf8Prefix(ini.ReadString(kConfig, "Def_Info_Tab", d.Tab), kMaxInfo);
  info.Instructions = Utf8Prefix(ini.ReadString(kConfig, "Def_Info_Instructions", d.Instructions), kMaxInfo);
  // A damaged count must not make the loop run for billions of keys: no more
  // notice keys can exist than the section holds.
  const int32_t count = ini.ReadInteger(kConfig, "Def_Info_NbLNotice", 0);
  // With a count of 2000000000 but 40 keys in the section, at most 40 lines are read. Missing
  // notice lines read as empty strings.
  const auto limit = static_cast<int64_t>(ini.ReadSection(kConfig).size());
  info.Notice.clear();
  for (int64_t n = 1; n <= count && n <= limit; ++n) {
    info.Notice.push_back(ini.ReadString(kConfig, Numbered("Def_Info_Notice", static_cast<std::size_t>(n)), ""));
  }
  info.TripletFeel = ini.ReadBool(kConfig, "Def_Info_TripletFeel", false);
}

void WriteInfos(IniFile& ini, const cInformations& info) {
  ini.WriteString(kConfig, "Def_Info_Artiste", info.Artiste);
  ini.WriteString(kConfig, "Def_Info_Album", info.Album);
  ini.WriteString(kConfig, "Def_Info_Auteur", info.Auteur);
  ini.WriteString(kConfig, "Def_Info_Copyright", info.Copyright);
  ini.WriteString(kConfig, "Def_Info_Tab", info.Tab);
  ini.WriteString(kConfig, "Def_Info_Instructions", info.Instructions);
  ini.WriteInteger(kConfig, "Def_Info_NbLNotice", static_cast<int32_t>(info.Notice.size()));
  for (std::size_t n = 0; n < info.Notice.size(); ++n) {
    ini.WriteString(kConfig, Numbered("Def_Info_Notice", n + 1), info.Notice[n]);
  }
  // Lines of a longer notice saved before would otherwise linger in the file.
  for (const std::string& key : ini.ReadSection(kConfig)) {
    constexpr std::string_view kPrefix = "Def_Info_Notice";
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    int32_t n = 0;
    const std::string number = key.substr(kPrefix.size());
    // Only all-digit suffixes are parsed, so a key such as Def_Info_Notice-1 is never taken for a
    // notice line.
    if (number.find_first_not_of("0123456789") == std::string::npos && IniFile::ParseInteger(number, n) &&
        n > static_cast<int32_t>(info.Notice.size())) {
      ini.DeleteKey(kConfig, key);
    }
  }
  ini.WriteBool(kConfig, "Def_Info_TripletFeel", info.TripletFeel);
}

}  // namespace

void ClampAudioExport(cConfig& c) {
  std::string format = c.AudioExportFormat;
  // Matching ignores case: the stored format becomes the list's own spelling, or the first format
  // when none matches.
  for (char& ch : format) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  c.AudioExportFormat = std::string(kAudioExportFormats[0]);
  for (std::string_view f : kAudioExportFormats)
    if (format == f) c.AudioExportFormat = std::string(f);
  // The nearest listed rate replaces the stored one. On a tie the earlier entry stays, since only
  // a strictly closer rate replaces it. Differences are taken in 64 bits, so extreme stored values
  // cannot overflow.
  int32_t plusProche = kAudioExportRates[0];
  for (int32_t r : kAudioExportRates)
    if (std::llabs(static_cast<int64_t>(r) - c.AudioExportRate) <
        std::llabs(static_cast<int64_t>(plusProche) - c.AudioExportRate))
      plusProche = r;
  c.AudioExportRate = plusProche;
  // A bit depth that is not in the list becomes the first listed depth.
  if (std::find(std::begin(kAudioExportBits), std::end(kAudioExportBits), c.AudioExportBits) ==
      std::end(kAudioExportBits))
    c.AudioExportBits = kAudioExportBits[0];
}

// Only the table's keys; keys written outside the table are not listed.
std::vector<std::string> ConfigKeys() {
  std::vector<std::string> keys;
  for (const ConfigKey& k : kConfigKeys) keys.emplace_back(k.key);
  return keys;
}

int32_t cConfig::AideLangue() const {
  // A non-zero HelpFile wins. Otherwise the language name picks 1, 2 or 3, and an unknown or empty
  // name gives 1.
  if (HelpFile != 0) return HelpFile;
  if (PatcheLangue == "Français") return 1;
  if (PatcheLangue == "English") return 2;
  if (PatcheLangue == "Deutsch") return 3;
  return 1;
}

fs::path cConfig::RepertoireTravail() const {
  // Order: the configured directory, then $HOME when it is set and non-empty, then
  // DataRoot::UserHome().
  if (!Repertoire.empty()) return fs::path(Repertoire);
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : DataRoot::UserHome();
}

void cConfig::Lire(const IniFile& ini) {
  // Defaults for every key the file lacks come from this fresh cConfig.
  const cConfig d;
  Version = ini.ReadInteger(kGeneral, "Version", 0);
  // The port count is fixed by the size of Ports, and keys beyond it are ignored.
  for (std::size_t n = 0; n < Ports.size(); ++n) {
    Ports[n].MidiOut = ini.ReadString(kConfig, Numbered("MidiOut", n + 1), "");
    Ports[n].PatchInstr = ini.ReadString(kConfig, Numbered("PatchInstr", n + 1), "");
  }
  PatcheLangue = ini.ReadString(kConfig, "PatcheLangue", "");
  Repertoire = ini.ReadString(kConfig, "Répertoire", "");
  for (const ConfigKey& k : kConfigKeys) {
    if (k.entier) this->*k.entier = ini.ReadInteger(kConfig, k.key, d.*k.entier);
    if (k.booleen) this->*k.booleen = ini.ReadBool(kConfig, k.key, d.*k.booleen);
    if (k.texte) this->*k.texte = ini.ReadString(kConfig, k.key, d.*k.texte);
  }
  for (std::size_t n = 0; n < LimitBend.size(); ++n) {
    LimitBend[n] = ini.ReadBool(kConfig, Numbered("LimitBend", n + 1), false);
  }
  // Runs after the table, so audio export values from the file are brought into their allowed sets
  // before use.
  ClampAudioExport(*this);
  ReadInfos(ini, InfosDefaut);
  // The panel sizes are not read back: they take the defaults, even though Ecrire saves them.
  TaillePanneauV = d.TaillePanneauV;
  TaillePanneauH = d.TaillePanneauH;

  // The main screen settings default to a plain cParamEcran, and the numbered ones to
  // ProfilDefaut.
  ParamEcran.Lire(ini, "ParamEcran", cParamEcran{});
  for (std::size_t u = 0; u < ParamEcran_US.size(); ++u) {
    ParamEcran_US[u].Lire(ini, kEcranSections[u], cParamEcran::ProfilDefaut());
  }
  // The last argument is false for the main print settings and true for the numbered ones,
  // matching Ecrire.
  ParamImp.Lire(ini, "ParamImp", false);
  for (std::size_t u = 0; u < ParamImp_US.size(); ++u) ParamImp_US[u].Lire(ini, kImpSections[u], true);

  ChordsLib = ReadChordLibrary(ini);

  RecentFiles.clear();
  // Empty or missing MRU keys are skipped, so the list closes up: with MRU1 and MRU3 set, it holds
  // two entries.
  for (std::size_t n = 1; n <= kMaxRecentFiles; ++n) {
    std::string f = ini.ReadString(kConfig, Numbered("MRU", n), "");
    if (!f.empty()) RecentFiles.push_back(std::move(f));
  }
}

void cConfig::Ecrire(IniFile& ini) const {
  // The file is always stamped with this version, whatever Version was read.
  ini.WriteInteger(kGeneral, "Version", 400);
  for (std::size_t n = 0; n < Ports.size(); ++n) {
    ini.WriteString(kConfig, Numbered("MidiOut", n + 1), Ports[n].MidiOut);
    ini.WriteString(kConfig, Numbered("PatchInstr", n + 1), Ports[n].PatchInstr);
  }
  ini.WriteString(kConfig, "PatcheLangue", PatcheLangue);
  ini.WriteString(kConfig, "Répertoire", Repertoire);
  for (const ConfigKey& k : kConfigKeys) {
    if (k.entier) ini.WriteInteger(kConfig, k.key, this->*k.entier);
    if (k.booleen) ini.WriteBool(kConfig, k.key, this->*k.booleen);
    if (k.texte) ini.WriteString(kConfig, k.key, this->*k.texte);
  }
  ini.WriteInteger(kConfig, "RzSizePanel_V_Width", TaillePanneauV);
  ini.WriteInteger(kConfig, "RzSizePanel_H_Height", TaillePanneauH);
  for (std::size_t n = 0; n < LimitBend.size(); ++n) {
    ini.WriteBool(kConfig, Numbered("LimitBend", n + 1), LimitBend[n]);
  }
  WriteInfos(ini, InfosDefaut);

  ParamEcran.Ecrire(ini, "ParamEcran");
  for (std::size_t u = 0; u < ParamEcran_US.size(); ++u) ParamEcran_US[u].Ecrire(ini, kEcranSections[u]);
  ParamImp.Ecrire(ini, "ParamImp", false);
  for (std::size_t u = 0; u < ParamImp_US.size(); ++u) ParamImp_US[u].Ecrire(ini, kImpSections[u], true);

  WriteChordLibrary(ini, ChordsLib);

  // Slots past the list, or holding an empty name, are deleted, so the file keeps no entry the
  // list has dropped.
  for (std::size_t n = 1; n <= kMaxRecentFiles; ++n) {
    if (n <= RecentFiles.size() && !RecentFiles[n - 1].empty()) {
      ini.WriteString(kConfig, Numbered("MRU", n), RecentFiles[n - 1]);
    } else {
      ini.DeleteKey(kConfig, Numbered("MRU", n));
    }
  }
}

fs::path ConfigFilePath() { return DataRoot::UserFile("data/Fw400.ini"); }

LoadStatus LoadSettings(cConfig& config, const LanguageChooser& choose) {
  return LoadSettings(config, choose, DataRoot::SearchDirs("fwl"));
}

LoadStatus LoadSettings(cConfig& config, const LanguageChooser& choose, const std::vector<fs::path>& dirs) {
  IniFile ini;
  // config.Lire still runs on the empty IniFile, so every setting takes its default.
  ini.Load(ConfigFilePath());  // a missing or unreadable file gives the defaults
  config.Lire(ini);

  // A remembered language whose file is no longer found is forgotten, so a language is chosen
  // again below.
  if (!config.PatcheLangue.empty() && LanguageFile(config.PatcheLangue, dirs).empty()) config.PatcheLangue.clear();

  const std::vector<std::string> languages = LanguageList(dirs);
  // Here the settings are loaded but no language is, and the caller decides what follows.
  if (languages.empty()) return LoadStatus::NoLanguage;
  if (config.PatcheLangue.empty()) {
    // Without a chooser, or when its answer has no file, the first listed language that has one is
    // taken.
    std::string chosen = choose ? choose(languages) : std::string();
    if (LanguageFile(chosen, dirs).empty()) {
      chosen.clear();
      for (const std::string& l : languages) {
        if (!LanguageFile(l, dirs).empty()) {
          chosen = l;
          break;
        }
      }
    }
    config.PatcheLangue = chosen;
  }
  // LanguageFile is looked up again for the final name, and the loaded language then becomes the
  // translator.
  CurrentLanguage().Load(LanguageFile(config.PatcheLangue, dirs));
  InstallCurrentLanguageAsTranslator();
  return LoadStatus::Ok;
}

namespace {

// Loads the settings file before changing part of it. A file that exists but
// cannot be read would lose every section the caller does not write; it is
// copied aside first (Fw400.ini.bak), and when even that fails nothing is written.
bool LoadForUpdate(IniFile& ini, const fs::path& path) {
  std::error_code ec;
  // The directory may not exist yet; an error here is held in ec and not reported.
  fs::create_directories(path.parent_path(), ec);
  // A successful load, or no file at all, lets the update go ahead. Only a file that exists but
  // does not load reaches the backup.
  if (ini.Load(path) || !fs::exists(path, ec)) return true;
  fs::path backup = path;
  backup += ".bak";
  // Overwrites any earlier backup, and the update is refused when the copy fails.
  return fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

bool UpdateConfigFile(const std::function<void(IniFile&)>& change) {
  const fs::path path = ConfigFilePath();
  IniFile ini;
  // Nothing is written when a file that would not load could not be copied aside.
  if (!LoadForUpdate(ini, path)) return false;
  change(ini);
  // change works on the whole loaded file, so the save keeps every section it did not touch.
  return ini.Save(path);
}

bool SaveSettings(const cConfig& config) {
  // The full cConfig is written over the loaded file, leaving the window, browser and running-flag
  // keys as they were.
  return UpdateConfigFile([&](IniFile& ini) { config.Ecrire(ini); });
}

bool ReadRunningFlag() {
  // Only reads, so no backup is involved; a missing file or key gives false.
  IniFile ini(ConfigFilePath());
  return ini.ReadBool(kGeneral, "SoftIsOpen", false);
}

bool WriteRunningFlag(bool running) {
  // Each call reloads and rewrites the whole file.
  return UpdateConfigFile([&](IniFile& ini) { ini.WriteBool(kGeneral, "SoftIsOpen", running); });
}

std::string ReadWindowPosition(std::string_view key) {
  IniFile ini(ConfigFilePath());
  // Empty when the key is absent.
  return ini.ReadString(kWindowPosition, key, "");
}

bool WriteWindowPosition(std::string_view key, std::string_view value) {
  return UpdateConfigFile([&](IniFile& ini) { ini.WriteString(kWindowPosition, key, value); });
}

constexpr std::string_view kBrowser = "Browser";

BrowserSettings ReadBrowserSettings() {
  IniFile ini(ConfigFilePath());
  // A missing JumpAfter key means true, and a missing directory gives an empty string.
  return {ini.ReadString(kBrowser, "Directory", ""), ini.ReadBool(kBrowser, "JumpAfter", true)};
}

bool WriteBrowserSettings(const BrowserSettings& b) {
  return UpdateConfigFile([&](IniFile& ini) {
    ini.WriteString(kBrowser, "Directory", b.Directory);
    ini.WriteBool(kBrowser, "JumpAfter", b.JumpAfter);
  });
}

cConfig& Config() {
  // Created on the first call and shared by every caller; it holds the file's values only once
  // LoadSettings has run.
  static cConfig config;
  return config;
}

}  // namespace fw
