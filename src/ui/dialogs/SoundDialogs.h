// The playback dialogs: MIDI setup (a device, an instrument patch and the
// pitch limit for each of the four ports) and the speed trainer. Each
// collects values and hands them back; the playback controller applies them.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace fw {

struct ReglagesMidi {
  std::array<std::string, 4> Peripheriques;  // empty: no device
  std::array<std::string, 4> Patchs;         // empty: no patch
  std::array<bool, 4> LimiterPitch{};
};

class TFMIDISetup : public QDialog {
  Q_OBJECT

 public:
  TFMIDISetup(const std::vector<std::string>& peripheriques, const std::vector<std::string>& patchs,
              const ReglagesMidi& courant, QWidget* parent = nullptr);
  ReglagesMidi Reglages() const;

  // The listen button of a port: plays a sample on the device chosen in its row.
  std::function<void(const std::string& peripherique)> Ecouter;
  // Shows an error (the dialog stays open).
  std::function<void(const std::string& texte)> Erreur;

  QComboBox* Peripherique(int port) const { return peripheriques_[static_cast<size_t>(port - 1)]; }
  QComboBox* Patch(int port) const { return patchs_[static_cast<size_t>(port - 1)]; }
  QCheckBox* Limite(int port) const { return limites_[static_cast<size_t>(port - 1)]; }

  void accept() override;

 private:
  // Two ports on one device (none excepted) cannot be accepted.
  bool DeuxFoisLeMeme() const;

  std::array<QComboBox*, 4> peripheriques_{};
  std::array<QComboBox*, 4> patchs_{};
  std::array<QCheckBox*, 4> limites_{};
};

struct ReglagesTrainer {
  int MesDeb = 1, MesFin = 1, TempoDeb = 120, TempoFin = 120, Variation = 0;
};

class TFSpeedTrainer : public QDialog {
  Q_OBJECT

 public:
  TFSpeedTrainer(const ReglagesTrainer& depart, int nbMesures, QWidget* parent = nullptr);
  ReglagesTrainer Reglages() const;
  std::function<void(const std::string& texte)> Erreur;

  QSpinBox* Champ(int i) const { return champs_[static_cast<size_t>(i)]; }  // 0..4 in the order of ReglagesTrainer
  void accept() override;

 private:
  std::array<QSpinBox*, 5> champs_{};
};

}  // namespace fw

class QTreeWidget;

namespace fw {

// TFInstruments: the instrument of a track's channel. General MIDI lists its
// programs by family; a drum track lists its kits; any other patch its own
// programs. Choosing an entry sounds it at once (Choisi); OK keeps it.
class TFInstruments : public QDialog {
  Q_OBJECT

 public:
  // `programmes`: the port's program list ("n - name"), `generalMidi`: group
  // them by family, `batterie`: a drum track, `courant`: the instrument now.
  TFInstruments(const std::vector<std::string>& programmes, bool generalMidi, bool batterie, int courant,
                QWidget* parent = nullptr);
  int Instrument() const { return instrument_; }
  std::function<void(int instrument)> Choisi;
  QTreeWidget* Arbre() const { return arbre_; }

 private:
  QTreeWidget* arbre_ = nullptr;
  int instrument_ = 0;
};

}  // namespace fw
