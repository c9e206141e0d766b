// The effect editor dialogs: the bend and tremolo-bar curves, the grace
// note, the trill, the brush, and the beat text. Each shows its values, lets
// the user change them and hands them back; listening and the changes to the
// score are left to the caller (EffectCommands).
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/Effects.h"
#include "model/ToggleEffect.h"
#include "ui/widgets/CurveEditor.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace fw {

// TFEffetBend and TFEffetTremoloBar: one dialog, its genre decides which.
class TFEffetCourbe : public QDialog {
  Q_OBJECT

 public:
  // `echelle`: the screen's pixels per inch over 96.
  TFEffetCourbe(GenreCourbe genre, const cEffet_Bend* courant, double dureeQuarters, double echelle = 1.0,
                QWidget* parent = nullptr);

  EtatCourbe& Etat() { return etat_; }
  CurveEditor* Editeur() const { return editeur_; }
  QListWidget* Amplitudes() const { return amplitudes_; }
  // The button of a type (PremierType() .. DernierType()).
  QToolButton* BoutonType(int type) const;
  QPushButton* Effacer() const { return effacer_; }
  QLabel* Duree() const { return duree_; }

  // The Play button: hears the curve as it stands.
  std::function<void(const cEffet_Bend& courbe)> Jouer;

 private:
  // A type button or an amplitude line clicked: the pressed type's preset.
  void Rechoisir();

  EtatCourbe etat_;
  CurveEditor* editeur_ = nullptr;
  QListWidget* amplitudes_ = nullptr;
  std::array<QToolButton*, 6> types_{};
  QPushButton* effacer_ = nullptr;
  QLabel* duree_ = nullptr;
};

// The fret field of the grace note and trill dialogs: two digits at most;
// Up, Down, keypad + and - step the value.
class ChampCase : public QLineEdit {
  Q_OBJECT

 public:
  explicit ChampCase(QWidget* parent = nullptr);
  // Adds `pas` (within 0..24), selects the text and reports the change.
  void Pas(int pas);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The fret field with its two step buttons.
QWidget* CreerChampCase(ChampCase*& champ, QWidget* parent);

class TFEffetGraceNote : public QDialog {
  Q_OBJECT

 public:
  // Edits `grace` in place while open (what it shows is what the note gets);
  // `nouvelle`: the grace note was just created. `nbFrets`: the track's frets.
  TFEffetGraceNote(cEffet_Appogiature& grace, int caseNote, bool nouvelle, int nbFrets, bool ecouter,
                   QWidget* parent = nullptr);

  // The answer for the effect toggle once the dialog closed.
  GraceNoteAnswer Reponse() const;
  bool EcouterEnfonce() const;

  // Sounds the beat with the grace note as it stands.
  std::function<void(const cEffet_Appogiature& grace)> Ecouter;
  std::function<void()> SaisieIncorrecte;

  ChampCase* Case() const { return case_; }
  QRadioButton* Morte() const { return morte_; }
  QRadioButton* Frette() const { return frette_; }
  QAbstractButton* BoutonDuree(int d) const;
  QAbstractButton* BoutonNuance(int n) const;
  QButtonGroup* Transitions() const { return transitions_; }
  QPushButton* BoutonEcouter() const { return ecouter_; }
  QPushButton* BoutonEffacer() const { return effacer_; }

  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Appliquer();

  cEffet_Appogiature& grace_;
  cEffet_Appogiature copie_;
  bool nouvelle_;
  int nbFrets_;
  bool effacer_flag_ = false;
  bool ouverture_ = true;  // nothing is applied before the dialog is filled
  ChampCase* case_ = nullptr;
  QRadioButton* morte_ = nullptr;
  QRadioButton* frette_ = nullptr;
  QButtonGroup* durees_ = nullptr;
  QButtonGroup* transitions_ = nullptr;
  QButtonGroup* nuances_ = nullptr;
  QPushButton* ecouter_ = nullptr;
  QPushButton* effacer_ = nullptr;
};

class TFEffetTrill : public QDialog {
  Q_OBJECT

 public:
  TFEffetTrill(int caseNote, int periode, int nbFrets, QWidget* parent = nullptr);
  TrillAnswer Reponse() const;
  std::function<void()> SaisieIncorrecte;

  ChampCase* Case() const { return case_; }
  // The button of period 1..3 (right to left).
  QRadioButton* BoutonPeriode(int periode) const;
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int nbFrets_;
  ChampCase* case_ = nullptr;
  std::array<QRadioButton*, 3> periodes_{};
};

class TFEffetBrush : public QDialog {
  Q_OBJECT

 public:
  TFEffetBrush(int duree, bool rasgueado, bool ecouter, QWidget* parent = nullptr);
  BrushAnswer Reponse() const;
  bool EcouterEnfonce() const;
  // Sounds the beat with the brush as it stands.
  std::function<void(const BrushAnswer& brush)> Ecouter;

  QRadioButton* BoutonDuree(int d) const { return durees_[static_cast<size_t>(d - 1)]; }
  QCheckBox* Rasgueado() const { return rasgueado_; }
  QPushButton* BoutonEcouter() const { return ecouter_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Appliquer();
  std::array<QRadioButton*, 6> durees_{};
  QCheckBox* rasgueado_ = nullptr;
  QPushButton* ecouter_ = nullptr;
  bool ouverture_ = true;
};

class TFText : public QDialog {
  Q_OBJECT

 public:
  TFText(const std::string& texte, QWidget* parent = nullptr);
  std::string Texte() const;
  QLineEdit* Champ() const { return champ_; }

 private:
  QLineEdit* champ_ = nullptr;
};

}  // namespace fw
