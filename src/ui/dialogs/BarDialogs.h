// The dialogs of the bar commands: the bar ranges of cut, copy
// and clear, the paste choices, time and key signatures, repeat close,
// alternate ending, markers and their list, go to bar, tempo. Each one
// collects values and judges them on OK (the invalid-input message through
// Erreur, the offending field focused, the dialog left open); the bar
// commands (BarCommands) apply them to the score.
#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/EditHooks.h"
#include "ui/common/DialogKit.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace fw {

class ChampNombre;

// What every bar dialog shares: the invalid-input message and OK / Cancel
// (or Yes / No) in the language's words, with the Help button of the
// dialog's help key (its object name).
class DialogueMesure : public DialogueSaisie {
  Q_OBJECT

 public:
  explicit DialogueMesure(QWidget* parent = nullptr);

 protected:
  QDialogButtonBox* Boutons(bool ouiNon = false);
};

// Cut, copy or clear a range of bars (TFMesureCouper, TFMesureCopier).
class TFMesureCopier : public DialogueMesure {
  Q_OBJECT

 public:
  enum class Mode { Couper, Copier, Vider };
  TFMesureCopier(Mode mode, int mesure, int nbMesures, QWidget* parent = nullptr);

  int Debut() const;
  int Fin() const;
  bool PisteSeule() const;
  ChampNombre* MesDeb() const { return mesDeb_; }
  ChampNombre* MesFin() const { return mesFin_; }

  void accept() override;

 private:
  ChampNombre* mesDeb_ = nullptr;
  ChampNombre* mesFin_ = nullptr;
  QRadioButton* toutesPistes_ = nullptr;
  QRadioButton* pisteEnCours_ = nullptr;
  int nbMesures_ = 1;
};

// TFMesureColler: how many times and where the clipboard's bars go.
class TFMesureColler : public DialogueMesure {
  Q_OBJECT

 public:
  TFMesureColler(int nbMesures, bool unePiste, QWidget* parent = nullptr);
  ChoixCollage Choix() const;
  ChampNombre* NbPasting() const { return nb_; }
  void accept() override;

 private:
  ChampNombre* nb_ = nullptr;
  QRadioButton* auCurseur_ = nullptr;
  QRadioButton* inserer_ = nullptr;
  QRadioButton* aLaFin_ = nullptr;
};

// TFMesureSignature: the time signature from the cursor bar.
class TFMesureSignature : public DialogueMesure {
  Q_OBJECT

 public:
  TFMesureSignature(int num, int den, QWidget* parent = nullptr);
  int Num() const;
  int Den() const;
  bool JusquALaFin() const;
  void accept() override;

 private:
  QComboBox* num_ = nullptr;
  QComboBox* den_ = nullptr;
  QCheckBox* tout_ = nullptr;
};

// TFMesureKeySignature: the key and mode from the cursor bar, with a preview.
class TFMesureKeySignature : public DialogueMesure {
  Q_OBJECT

 public:
  TFMesureKeySignature(int tonalite, int mode, bool cleFa, QWidget* parent = nullptr);
  int Tonalite() const;  // -7 .. 7
  int Mode() const;      // 0 major, 1 minor
  bool JusquALaFin() const;
  // The key names of a mode, index = key + 7.
  static QStringList Noms(int mode);
  const QImage& Apercu() const { return apercu_; }

 private:
  void MajNoms();
  void Dessiner();

  QComboBox* liste_ = nullptr;
  QRadioButton* majeur_ = nullptr;
  QRadioButton* mineur_ = nullptr;
  QCheckBox* tout_ = nullptr;
  QLabel* image_ = nullptr;
  QImage apercu_;
  bool cleFa_ = false;
};

// TFMesureRenvoiFin: how many times the repeat is played.
class TFMesureRenvoiFin : public DialogueNombre {
  Q_OBJECT

 public:
  explicit TFMesureRenvoiFin(QWidget* parent = nullptr);
  int NbRenv() const { return Valeur(); }
};

// TFMesureRepet: the number of the last pass that takes this ending.
class TFMesureRepet : public DialogueMesure {
  Q_OBJECT

 public:
  TFMesureRepet(int propose, QWidget* parent = nullptr);
  int Numero() const;
  void accept() override;

 private:
  ChampNombre* nb_ = nullptr;
};

// TFMesureMarker: a marker's bar, name and colour.
class TFMesureMarker : public DialogueMesure {
  Q_OBJECT

 public:
  TFMesureMarker(bool edition, int mesure, bool mesureModifiable, int nbMesures, const std::string& nom,
                 int32_t couleur, QWidget* parent = nullptr);
  int Mesure() const;
  std::string Nom() const;
  int32_t Couleur() const { return couleur_; }
  void DefinirCouleur(int32_t c);
  // The colour button asks this (a colour dialog when unset).
  std::function<std::optional<int32_t>(int32_t)> ChoisirCouleur;
  void accept() override;

 private:
  ChampNombre* mesure_ = nullptr;
  QLineEdit* nom_ = nullptr;
  QPushButton* couleurBouton_ = nullptr;
  int32_t couleur_ = 255;
  int nbMesures_ = 1;
};

// TFListMarkers: every marker of the score, with Add, Edit, Delete and Go.
class TFListMarkers : public QDialog {
  Q_OBJECT

 public:
  // `lister` gives (bar, name) of each marker in bar order; each action
  // returns whether it changed something (the list is then read again).
  TFListMarkers(std::function<std::vector<std::pair<int, std::string>>()> lister, QWidget* parent = nullptr);
  std::function<bool()> Ajouter;
  std::function<bool(int mesure)> Modifier;
  std::function<bool(int mesure)> Supprimer;
  std::function<void(int numero)> Aller;  // the n-th marker (1-based)
  QTreeWidget* Liste() const { return liste_; }
  void Relire();

 private:
  int MesureChoisie() const;

  std::function<std::vector<std::pair<int, std::string>>()> lister_;
  QTreeWidget* liste_ = nullptr;
};

// TFMesureAllerA: go to a bar.
class TFMesureAllerA : public DialogueNombre {
  Q_OBJECT

 public:
  TFMesureAllerA(int courante, int nbMesures, QWidget* parent = nullptr);
  int Mesure() const { return Valeur(); }
};

// TFTempo: the score's tempo.
class TFTempo : public DialogueNombre {
  Q_OBJECT

 public:
  TFTempo(int tempo, QWidget* parent = nullptr);
  int Tempo() const { return Valeur(); }
};

// Texts of the bar commands that the language file gives (English wording built in).
std::string NomMarkerParDefaut();
std::string QuestionSupprimerMarker(const std::string& nom);

}  // namespace fw
