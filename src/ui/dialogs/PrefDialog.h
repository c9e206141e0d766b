// TFPref: the preferences dialog. Three pages (General, Display, Printing)
// edit working copies of the settings and of the active screen and print
// blocks; OK stores each page whose controls changed, Cancel stores nothing.
// The Display and Printing pages also recall and store the three user
// profiles of their block, and "Look" applies the display at once.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "settings/Config.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace fw {

class TFPref : public QDialog {
  Q_OBJECT

 public:
  enum Onglet { General = 0, Affichage = 1, Impression = 2 };

  explicit TFPref(QWidget* parent = nullptr);

  // What OK stored, for the caller to apply (the flags of the pages).
  bool GeneralModifie() const { return modifie_[General]; }
  bool AffichageModifie() const { return modifie_[Affichage]; }
  bool ImpressionModifiee() const { return modifie_[Impression]; }

  // The display block was stored ("Look" or OK): lay the score out again.
  std::function<void()> AffichageApplique;
  // "Preview": the print block is stored, then the print preview opens.
  std::function<void()> Apercu;
  // Chooses a file for the starting music or the SoundFont (empty: cancelled).
  std::function<QString(const QString& filtre)> ChoisirFichier;

  QTabWidget* Pages() const { return pages_; }
  void accept() override;

 private:
  struct Lien {
    int onglet;
    std::function<void()> montrer;  // working copy -> control
    std::function<void()> lire;     // control -> working copy
  };
  QWidget* PageGeneral();
  QWidget* PageAffichage();
  QWidget* PageImpression();
  void Montrer(int onglet);
  void Lire(int onglet);
  void Modifie(int onglet);
  QCheckBox* Case(int onglet, QWidget* parent, const QString& texte, const char* nom, bool* valeur);
  QLineEdit* Nombre(int onglet, QWidget* parent, const char* nom, int32_t* valeur, int repli);
  QSlider* Glissiere(int onglet, QWidget* parent, const char* nom, int min, int max, int32_t* valeur);
  QPushButton* Couleur(int onglet, QWidget* parent, const char* nom, int32_t* valeur);
  QPushButton* Police(int onglet, QWidget* parent, const char* nom, FontSetting* valeur, const char* exemple);
  QWidget* Profils(int onglet, QWidget* parent);

  cConfig general_;
  cParamEcran ecran_;
  cParamImp imp_;
  int forceBarres_ = 0;  // "Force x Bars per Staff", this run only
  std::vector<Lien> liens_;
  std::array<bool, 3> modifie_{};
  bool chargement_ = false;
  QTabWidget* pages_ = nullptr;
  // Empty fields get their fallback on OK.
  std::vector<std::pair<QLineEdit*, int>> replis_;
};

}  // namespace fw
