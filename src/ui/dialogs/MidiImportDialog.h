// TFMIDIImport: the MIDI import window. It lists the tracks (or, in a
// single-track file, the channels) of a Standard MIDI File and imports the
// checked ones into the cursor track, imports the title, tempo and time
// signatures, or builds a whole new score from them (quick import). It
// stays open while the user works on the score; each import into the score
// is one undoable edit.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "midi/Import.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace fw {

class ControllerContext;

class TFMIDIImport : public QDialog {
  Q_OBJECT

 public:
  explicit TFMIDIImport(ControllerContext& ctx);

  // Reads the file and lists its entries; false (with the message shown)
  // when it cannot be read or its format is not supported.
  bool Charger(const QString& chemin);

  OptionsImport Options() const;
  // The checked entries (0-based).
  std::vector<int> Cochees() const;

  // The buttons' work.
  void ImporterSignatures();
  void ImporterPistes();
  void ImportRapide();

  QListWidget* ListePistes() const { return liste_; }
  QRadioButton* GrillePosition(int i) const { return positions_[static_cast<size_t>(i)]; }  // 0..3: 240..30
  QRadioButton* GrilleDuree(int i) const { return durees_[static_cast<size_t>(i)]; }
  QCheckBox* Transposer() const { return transposer_; }
  QCheckBox* DeuxCanaux() const { return deuxCanaux_; }
  QCheckBox* Reaccorder() const { return reaccorder_; }
  cImportMidi& Import() { return import_; }

  // "Open another file...": the caller's open dialog.
  std::function<void()> OuvrirAutre;
  // "Play the selected tracks": the checked entries' messages, stamped in
  // ticks of 480 a quarter, to be played at `us` microseconds a quarter;
  // "Stop" and closing the window stop them.
  std::function<void(const std::vector<SmfEvenement>& messages, int us)> Jouer;
  std::function<void()> Arreter;
  void Ecouter();

 protected:
  void done(int r) override;

 private:
  bool AucuneCochee();
  void Erreur(const std::string& texte);
  void Cocher(bool oui);
  // The report of the last import, as the command line prints it (nothing when every note went in).
  void MontrerRapport();

  ControllerContext& ctx_;
  cImportMidi import_;
  QListWidget* liste_ = nullptr;
  std::array<QRadioButton*, 4> positions_{};
  std::array<QRadioButton*, 4> durees_{};
  QCheckBox* transposer_ = nullptr;
  QCheckBox* deuxCanaux_ = nullptr;
  QCheckBox* replier_ = nullptr;
  QCheckBox* reaccorder_ = nullptr;
  QPushButton* ajouterPiste_ = nullptr;
  QSize tailleNormale_;
};

}  // namespace fw
