// The dialogs of the score tools: transposition, string placement over a
// measure range, and the let ring, palm mute and dynamics assistants. Each
// collects its values; the caller runs the tool as one edit of the editor.
// The assistants hand their values to `Appliquer` on OK and stay open when
// it answers with an error.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "tools/Assistants.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace fw {

class TFTransposition : public QDialog {
  Q_OBJECT

 public:
  explicit TFTransposition(QWidget* parent = nullptr);
  // The chosen shift in semitones (-12..12) and whether every track moves.
  int Demitons() const;
  bool ToutesPistes() const;
  QComboBox* Valeur() const { return valeur_; }
  QCheckBox* ToutesLesPistes() const { return toutes_; }

 private:
  QComboBox* valeur_ = nullptr;
  QCheckBox* toutes_ = nullptr;
};

// TFAssistantDoigte: the measure range of the automatic string placement.
class TFAssistantDoigte : public QDialog {
  Q_OBJECT

 public:
  TFAssistantDoigte(int nbMesures, int mesDeb, int mesFin, QWidget* parent = nullptr);
  QSpinBox* MesDeb() const { return mesDeb_; }
  QSpinBox* MesFin() const { return mesFin_; }
  // Shows an input error (the dialog stays open).
  std::function<void(const std::string& texte)> Erreur;
  void accept() override;

 private:
  QSpinBox* mesDeb_ = nullptr;
  QSpinBox* mesFin_ = nullptr;
};

// The three assistants share their layout: a measure range and seven string
// rows aligned to the bottom (row 7 is the track's last string).
class TFAssistantCordes : public QDialog {
  Q_OBJECT

 public:
  enum class Genre { LetRing, PalmMute, Dynamic };
  TFAssistantCordes(Genre genre, int nbMesures, int nbCordes, int mesure, QWidget* parent = nullptr);

  Genre Type() const { return genre_; }
  QSpinBox* MesDeb() const { return mesDeb_; }
  QSpinBox* MesFin() const { return mesFin_; }
  QCheckBox* Coche(int ligne) const { return coches_[Index(ligne)]; }
  QRadioButton* Oui(int ligne) const { return oui_[Index(ligne)]; }
  QRadioButton* Non(int ligne) const { return non_[Index(ligne)]; }
  // Button d (1..8, ppp..fff) of a dynamics row.
  QToolButton* Nuance(int d, int ligne) const;

  std::array<LigneOuiNon, NB_LIGNES_ASSISTANT> LignesOuiNon() const;
  std::array<LigneNuance, NB_LIGNES_ASSISTANT> LignesNuance() const;

  // Runs the assistant with the dialog's values: the error that keeps the
  // dialog open, or nothing once the edit is made.
  std::function<std::optional<ErreurAssistant>(const TFAssistantCordes&)> Appliquer;
  // Shows an error box: the title key and the text.
  std::function<void(const std::string& titre, const std::string& texte)> Erreur;
  void accept() override;

 private:
  static size_t Index(int ligne) { return static_cast<size_t>(ligne - 1); }

  Genre genre_;
  QSpinBox* mesDeb_ = nullptr;
  QSpinBox* mesFin_ = nullptr;
  std::array<QCheckBox*, NB_LIGNES_ASSISTANT> coches_{};
  std::array<QRadioButton*, NB_LIGNES_ASSISTANT> oui_{};
  std::array<QRadioButton*, NB_LIGNES_ASSISTANT> non_{};
  std::array<QButtonGroup*, NB_LIGNES_ASSISTANT> nuances_{};
};

class TFAssistantLetRing : public TFAssistantCordes {
 public:
  TFAssistantLetRing(int nbMesures, int nbCordes, int mesure, QWidget* parent = nullptr)
      : TFAssistantCordes(Genre::LetRing, nbMesures, nbCordes, mesure, parent) {}
};
class TFAssistantPalmMute : public TFAssistantCordes {
 public:
  TFAssistantPalmMute(int nbMesures, int nbCordes, int mesure, QWidget* parent = nullptr)
      : TFAssistantCordes(Genre::PalmMute, nbMesures, nbCordes, mesure, parent) {}
};
class TFAssistantDynamic : public TFAssistantCordes {
 public:
  TFAssistantDynamic(int nbMesures, int nbCordes, int mesure, QWidget* parent = nullptr)
      : TFAssistantCordes(Genre::Dynamic, nbMesures, nbCordes, mesure, parent) {}
};

}  // namespace fw
