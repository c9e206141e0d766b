// TFChgtParam: the mix table change dialog. From the cursor beat
// on, playback changes the track's instrument, some of its six levels and
// the tempo, each at once or over a number of beats, the levels optionally
// on every track. The dialog starts from the channel's current values (or
// the beat's existing change) and builds the new change; none when no row
// is checked.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "model/Score.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace fw {

class ChampNombre;
class TFW_Jauge;

class TFChgtParam : public QDialog {
  Q_OBJECT

 public:
  // `instruments`: the port's instrument list; `canal`: the track's channel
  // entry now; `existant`: the beat's change, or nullptr.
  TFChgtParam(const std::vector<std::string>& instruments, const MidiChannel& canal, int tempo,
              const cTableMixEvent* existant, QWidget* parent = nullptr);

  // The change the dialog holds (nothing when no row is checked).
  std::optional<cTableMixEvent> Resultat() const;
  std::function<void(const std::string& texte)> Erreur;

  // Row 0 is the instrument, 1..6 the levels, 7 the tempo.
  QCheckBox* Case(int ligne) const { return cases_[static_cast<size_t>(ligne)]; }
  TFW_Jauge* Jauge(int niveau) const { return jauges_[static_cast<size_t>(niveau)]; }  // 0..5
  QComboBox* Transition(int ligne) const { return transitions_[static_cast<size_t>(ligne - 1)]; }  // 1..7
  QCheckBox* ToutesPistes(int ligne) const { return toutes_[static_cast<size_t>(ligne - 1)]; }     // 1..7
  QComboBox* Instrument() const { return instrument_; }
  ChampNombre* Tempo() const { return tempo_; }

  void accept() override;

 private:
  void MajVisibilite();

  std::array<QCheckBox*, 8> cases_{};
  std::array<TFW_Jauge*, 6> jauges_{};
  std::array<QComboBox*, 7> transitions_{};
  std::array<QCheckBox*, 7> toutes_{};
  QComboBox* instrument_ = nullptr;
  ChampNombre* tempo_ = nullptr;
  QLabel* nouvelleValeur_ = nullptr;
  QLabel* transition_ = nullptr;
};

}  // namespace fw
