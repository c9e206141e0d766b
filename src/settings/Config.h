// cConfig: every user setting, read once at start from data/Fw400.ini under
// the user's folder and written back once at exit. Other owners of sections
// of the same file (the running flag, window positions, the toolbar layout)
// read and write them on their own; saving keeps every section it does not
// own as it finds it on disk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Beat.h"
#include "model/Score.h"
#include "settings/ParamBlocks.h"

namespace fw {

class IniFile;

struct PortSettings {
  std::string MidiOut;     // output device name; empty: the port has no device
  std::string PatchInstr;  // instrument patch file base name
  bool operator==(const PortSettings&) const = default;
};

class cConfig {
 public:
  // Section "General".
  int32_t Version = 0;  // read, not otherwise used; written as 400

  // Section "Config": MIDI ports 1..4 (keys MidiOut1.., PatchInstr1..).
  std::array<PortSettings, NB_PORTS> Ports{};
  std::string PatcheLangue;  // the language file's base name
  std::string Repertoire;    // key "Répertoire": the last working folder; empty: the user's home

  int32_t BrushDuration = 4;
  bool EcouterGraceNote = true;
  bool EcouterBrush = true;
  bool EcouterDiagramme = true;
  bool EcouterGamme = true;
  bool ShowLetRingNotes = false;
  bool ShowDynamic = false;
  bool CleSol = true;
  bool CleFA = true;
  int32_t GraceNoteDuration = 1;
  int32_t NbColASCII = 80;
  int32_t TypeImport = 0;
  int32_t NbTirets = 3;
  int32_t SignImpNum = 3;
  int32_t SignImpDen = 2;
  bool JouerPendantSaisie = true;
  bool Metronome = false;
  bool CountDown = false;
  bool AddDiag = true;
  bool ShowDiagFingering = true;
  int32_t HelpFile = 0;
  bool VerifyRepeats = false;
  bool CheckDuration = false;
  int32_t StartingMusic = 1;
  std::string StartingFile;
  int32_t TypeScrolling = 1;
  int32_t MetronomeVolume = 16;
  bool DifferentMetronomeFirstSound = true;
  bool PlayEffects = true;
  bool PlayRepeats = true;
  bool ExportEffects = true;
  bool ExportRepeats = true;
  bool UseRMTF = true;
  bool AlwaysAddBass = false;
  // "Name chords as guitarists do": the order of recognised chord names.
  bool GuitaristChordNames = true;
  bool NoteFollowingRectangle = true;
  bool NoteFollowingTriangle = true;
  bool NoteFollowingColor = true;
  bool NoUndoRedo = false;
  int32_t UndoLevels = 100;  // steps the undo history keeps (at least 4)
  std::string SoundFont;     // the built-in synthesizer's SoundFont; empty: the system's General MIDI one
  std::string AudioDriver;   // "pulseaudio", "alsa", "jack"...; empty: the first that works
  bool PremMidiSetup = true;
  int32_t DiagSimpleMoyenTout = 1;
  bool AutoBackup = true;
  int32_t AutoBackupEvery = 10;
  bool AutoApplyLyrics = true;
  int32_t BTLectureSur = 1;
  int32_t FretBoard_DisplayMode = 2;
  int32_t FretBoard_DisplayGammeMode = 1;
  int32_t FretBoard_DisplayNom = 2;
  int32_t FretBoard_DisplayManche = 1;
  int32_t FretBoard_DisplaySens = 1;
  int32_t KeyBoard_DisplayMode = 2;
  int32_t WAVEExportQuality = 0;
  int32_t WAVEExportDevice = -1;
  // The audio export's choices (File > Export > WAVE File and its setup).
  // Reading brings stored values back among the ones offered.
  std::string AudioExportFormat = "WAV";  // "WAV", "FLAC" or "OGG"
  int32_t AudioExportRate = 44100;        // one of AudioExportRates()
  int32_t AudioExportBits = 16;           // WAV only: 16, 24 or 32 (float)
  bool AudioExportMetronome = false;
  std::string AudioExportSoundFont;       // empty: the synthesizer's SoundFont (key SoundFont)
  bool StandardNotation = true;
  // Measures per printed line for this run only, never stored (0: as many as fit).
  int32_t ForceNbBars_Prt = 0;
  bool FW3Buttons = false;
  bool XPStyle = true;
  int32_t Zoom = 100;           // the score view's scale in percent
  bool CollerInsere = false;    // pasted beats push the music on instead of replacing it
  bool CouleursBureau = false;  // the score in the desktop's colours instead of on white paper
  std::string FenetrePrincipale;  // the main window's size and place (Qt's saved geometry, base64)

  // Keys LimitBend1..4: bends on that port limited to one tone.
  std::array<bool, NB_PORTS> LimitBend{};

  // Keys Def_Info_*: copied into every new score.
  cInformations InfosDefaut;

  // Splitter sizes: written at exit as RzSizePanel_V_Width and
  // RzSizePanel_H_Height, but every start begins with these.
  int32_t TaillePanneauV = 574;
  int32_t TaillePanneauH = 114;

  // The active screen and print blocks and the three user profiles of each.
  cParamEcran ParamEcran;
  std::array<cParamEcran, 3> ParamEcran_US{cParamEcran::ProfilDefaut(), cParamEcran::ProfilDefaut(),
                                           cParamEcran::ProfilDefaut()};
  cParamImp ParamImp;
  std::array<cParamImp, 3> ParamImp_US{};

  // Section "ChordsLib".
  std::vector<ChordRecord> ChordsLib;

  // Keys MRU1..MRU4 of "Config", most recent first.
  std::vector<std::string> RecentFiles;
  static constexpr std::size_t kMaxRecentFiles = 4;

  // The help language: HelpFile, or when it is 0 the interface language's
  // (1 French, 2 English, 3 German; 1 when none matches).
  int32_t AideLangue() const;
  // The folder file dialogs start in.
  std::filesystem::path RepertoireTravail() const;

  // Reads every key from an INI file already loaded, in the order of the
  // file's sections ("General", "Config", the blocks, "ChordsLib"), leaving
  // PatcheLangue as stored (the language steps are LoadSettings' own).
  void Lire(const IniFile& ini);
  // Writes every key into `ini` in the same order.
  void Ecrire(IniFile& ini) const;

  bool operator==(const cConfig&) const = default;
};

// The audio export's choices on offer.
inline constexpr std::string_view kAudioExportFormats[] = {"WAV", "FLAC", "OGG"};
inline constexpr int32_t kAudioExportRates[] = {22050, 32000, 44100, 48000, 88200, 96000};
inline constexpr int32_t kAudioExportBits[] = {16, 24, 32};
// Brings the audio export's settings back among those choices: an unknown
// format is WAV (the name in any case), a rate the nearest offered, other
// bits 16.
void ClampAudioExport(cConfig& config);

// Keys of section "Config" that hold scalar settings, in file order (for tests).
std::vector<std::string> ConfigKeys();

// The settings file: data/Fw400.ini under the user's folder.
std::filesystem::path ConfigFilePath();

// What start-up needs from the settings step.
enum class LoadStatus {
  Ok,
  NoLanguage,  // no language file installed at all: the program cannot start
};

// Asks the user to choose a language from the list (the language-choice
// dialog); an empty answer picks the first installed language.
using LanguageChooser = std::function<std::string(const std::vector<std::string>& languages)>;

// Start-up: reads the settings file (a missing or damaged file gives the
// defaults), checks the stored language (a name that is not a plain file name
// or whose file is gone counts as no choice, and `choose` is asked), loads
// the language into CurrentLanguage() and installs it as the translator.
LoadStatus LoadSettings(cConfig& config, const LanguageChooser& choose);
// The same with the language folders given (tests, tools).
LoadStatus LoadSettings(cConfig& config, const LanguageChooser& choose,
                        const std::vector<std::filesystem::path>& languageDirs);

// Exit: reads the file again (keeping every section the settings do not own),
// writes the settings into it and saves it atomically. False when it could
// not be written; the file on disk is then unchanged.
bool SaveSettings(const cConfig& config);

// Changes part of the settings file at once (the owners of sections such as
// "ToolBars" or "Browser" use it): reads the file, lets `change` edit it and
// saves it atomically. A file that exists but cannot be read is first copied
// to Fw400.ini.bak; false when the file could not be written.
bool UpdateConfigFile(const std::function<void(IniFile&)>& change);

// The running flag: "General"/"SoftIsOpen", written at once.
bool ReadRunningFlag();
bool WriteRunningFlag(bool running);

// Window positions of the score browser and the print preview
// ("Window Position", keys "Browser" and "PrintPreview"), written at once.
std::string ReadWindowPosition(std::string_view key);
bool WriteWindowPosition(std::string_view key, std::string_view value);

// The score browser's own keys (section "Browser"), written at once: the
// folder it lists and whether it closes once a score is opened.
struct BrowserSettings {
  std::string Directory;
  bool JumpAfter = true;
};
BrowserSettings ReadBrowserSettings();
bool WriteBrowserSettings(const BrowserSettings& b);

// The process-wide settings of the editor.
cConfig& Config();

}  // namespace fw
