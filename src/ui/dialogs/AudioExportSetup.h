// The audio export's setup (Options > WAVE Export Setup, also under File >
// Export): the file format, the sample rate, the bits of a WAVE file, the
// metronome and the SoundFont the export renders with, and a Listen button
// for the opening of the score. The dialog collects the choices; the
// playback controller stores them, renders and plays.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

#include "midi/AudioExport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace fw {

class cConfig;

struct ReglagesExportAudio {
  std::string Format = "WAV";  // "WAV", "FLAC" or "OGG"
  int Frequence = 44100;
  int Bits = 16;               // WAV only: 16, 24 or 32 (float)
  bool Metronome = false;
  std::string SoundFont;       // empty: the synthesizer's own
  bool operator==(const ReglagesExportAudio&) const = default;
};

ReglagesExportAudio LireReglagesExportAudio(const cConfig& c);
void EcrireReglagesExportAudio(cConfig& c, const ReglagesExportAudio& r);

// The file format the choices make (a WAVE file's bits included).
FormatAudio FormatChoisi(const ReglagesExportAudio& r);
// The extension of the chosen format's files, with its dot.
std::string ExtensionAudio(std::string_view format);
// What the export renders with: the choices over the playing options, the
// configured SoundFont when none is chosen.
OptionsExportAudio OptionsExport(const ReglagesExportAudio& r, const std::string& soundFontConfig,
                                 const MidiOptions& midi);

class TFWaveExportSetup : public QDialog {
  Q_OBJECT

 public:
  // `soundFontParDefaut` names the SoundFont an empty choice uses.
  TFWaveExportSetup(const ReglagesExportAudio& courant, const std::string& soundFontParDefaut,
                    QWidget* parent = nullptr);
  ReglagesExportAudio Reglages() const;

  // Asks for a file to open with this filter; empty when cancelled.
  std::function<QString(const QString& filtre)> ChoisirFichier;
  // Listen: plays the opening of the score with these choices and returns
  // what the dialog shows beside the button (that it plays, or why not).
  std::function<std::string(const ReglagesExportAudio&)> Ecouter;
  // Shows an error (the dialog stays open).
  std::function<void(const std::string& texte)> Erreur;

  QLabel* EtatEcoute() const { return etat_; }
  void accept() override;

 private:
  void MajBits();

  QComboBox* format_ = nullptr;
  QComboBox* frequence_ = nullptr;
  QComboBox* bits_ = nullptr;
  QCheckBox* metronome_ = nullptr;
  QLineEdit* soundFont_ = nullptr;
  QLabel* etat_ = nullptr;
};

}  // namespace fw
