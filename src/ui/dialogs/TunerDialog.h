// TFTuner, the digital guitar tuner: one button per open string of the
// cursor track, a meter of 13 lamps with a needle, the bar graph of the
// watched keys and a reading in cents of the note heard.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

#include "tools/Tuner.h"
#include "midi/AudioInput.h"

class QLabel;
class QPushButton;

namespace fw {

class cPiste;

class TFTuner : public QDialog {
  Q_OBJECT

 public:
  // `entree` is the sound input (the default device when null).
  TFTuner(const cPiste& piste, std::unique_ptr<EntreeAudio> entree = nullptr, QWidget* parent = nullptr);
  ~TFTuner() override;

  // String i (1-based) becomes the target.
  void ChoisirCorde(int i);
  // One 100 ms step: reads the input, updates the meter.
  void Tic();

  const cAccordeur& Accordeur() const { return accordeur_; }
  QPushButton* Bouton(int i) const { return boutons_[static_cast<size_t>(i - 1)]; }
  int CordeChoisie() const { return corde_; }
  bool Ecoute() const { return timer_.isActive(); }
  // The text under the meter: the note and its distance, or why nothing is heard.
  QString TexteLecture() const;

 protected:
  void done(int r) override;

 private:
  class Affichage;
  std::array<QPushButton*, 7> boutons_{};
  std::array<int, 7> cles_{};
  Affichage* affichage_ = nullptr;
  QLabel* lecture_ = nullptr;
  std::unique_ptr<EntreeAudio> entree_;
  SpectreAccordeur spectre_;
  cAccordeur accordeur_;
  QTimer timer_;
  int corde_ = 0;
  QString erreur_;
};

}  // namespace fw
