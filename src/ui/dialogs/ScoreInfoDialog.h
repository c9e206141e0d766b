// TFPartitionProprietes: the score information, its five lines of lyrics and
// the default information of new scores. The lyrics are placed under the
// beats while the dialog is open (Apply, or automatically); the caller owns
// the score and does the placing through the callbacks, and puts the stored
// lyrics back when the dialog is cancelled.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "model/Score.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace fw {

class TFPartitionProprietes : public QDialog {
  Q_OBJECT

 public:
  TFPartitionProprietes(const cInformations& infos, const cInformations& defauts, int nbPistes, int nbMesures,
                        bool autoApply, QWidget* parent = nullptr);

  // The score's information as edited (the one-line fields cut to 255
  // characters, lyric line breaks as stored in scores).
  cInformations Informations() const;
  // The default information of new scores.
  cInformations Defauts() const;
  bool AutoApply() const;

  // Places line k (1..5) of `texte` from bar `debut` on track `piste`.
  std::function<void(int piste, int k, const std::string& texte, int debut)> PlacerLigne;
  // Clears every syllable of track `piste`.
  std::function<void(int piste)> EffacerPiste;
  // The cursor goes to track `piste` (the lyrics track chosen or shown).
  std::function<void(int piste)> AllerPiste;
  // The score view shows the new syllables.
  std::function<void()> Repeindre;
  // The track the cursor is on (the Lyrics page follows the chosen track).
  std::function<int()> PisteCurseur;

  // Apply!: the lines marked changed are placed on the chosen track.
  void Appliquer();

  // ---- for the window's tests
  QTabWidget* Pages() const { return pages_; }
  QTabWidget* PagesLignes() const { return lignes_; }
  QLineEdit* Champ(int i) const { return champs_[static_cast<size_t>(i)]; }  // Title .. Instructions
  QPlainTextEdit* Notice() const { return notice_; }
  QCheckBox* TripletFeel() const { return triplet_; }
  QComboBox* PisteParoles() const { return piste_; }
  QComboBox* Debut(int k) const { return debuts_[static_cast<size_t>(k - 1)]; }
  QPlainTextEdit* Paroles(int k) const { return paroles_[static_cast<size_t>(k - 1)]; }
  QCheckBox* AutoApplyCase() const { return auto_; }
  QLineEdit* ChampDefaut(int i) const { return defauts_[static_cast<size_t>(i)]; }  // Artist .. Instructions
  QPlainTextEdit* NoticeDefaut() const { return noticeDefaut_; }
  QCheckBox* TripletFeelDefaut() const { return tripletDefaut_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* PageInformations(const cInformations& infos);
  QWidget* PageParoles(const cInformations& infos, int nbPistes, int nbMesures);
  QWidget* PageDefauts(const cInformations& defauts);
  void AppliquerSiAuto();
  void PisteChangee();
  int PisteChoisie() const;

  QTabWidget* pages_ = nullptr;
  QTabWidget* lignes_ = nullptr;
  std::array<QLineEdit*, 8> champs_{};
  QPlainTextEdit* notice_ = nullptr;
  QCheckBox* triplet_ = nullptr;
  QComboBox* piste_ = nullptr;
  std::array<QComboBox*, 5> debuts_{};
  std::array<QPlainTextEdit*, 5> paroles_{};
  QCheckBox* auto_ = nullptr;
  std::array<QLineEdit*, 6> defauts_{};
  QPlainTextEdit* noticeDefaut_ = nullptr;
  QCheckBox* tripletDefaut_ = nullptr;
  cInformations depart_;
  cInformations defautsDepart_;

  std::array<bool, 5> change_{};
  std::array<bool, 5> applique_{};
  std::array<int, 5> derniereTouche_{};  // the last key pressed in each lyrics field
  int pisteMemorisee_ = 0;
};

// Lyric text between the edit field ("\n") and the score ("\r\n").
std::string ParolesVersPartition(const QString& texte);
QString ParolesDepuisPartition(const std::string& texte);

}  // namespace fw
