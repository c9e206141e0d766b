// The track dialogs: a fretted track's properties with the tuning library
// (TFPisteProprietes, and TFNewTuning to name a tuning for the library), a
// drum track's properties (TFPisteProprietesBat) and the choice of a new
// track's type and place (TFPisteInserer). Each collects values and hands
// them back; PropertyCommands applies them to the score as one edit.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Editor.h"
#include "settings/MessageBox.h"
#include "tools/TuningLibrary.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace fw {

// The note name shown for MIDI note m: "E4" for 64 with the octave, "E"
// without; flats when the key signature is below 0.
std::string NomNoteAccordage(int m, bool bemols, bool octave = true);

// The tuning library file: read from the user's copy when there is one, else
// the shipped one; written only to the user's copy.
std::vector<AccordageNomme> LireBibliotheque(int nbCordes);
// Adds or removes a tuning in the user's copy (made from the shipped file
// the first time); false when the file could not be written (`why` says why).
bool AjouterALaBibliotheque(const AccordageNomme& a, std::string* why = nullptr);
bool RetirerDeLaBibliotheque(int nbCordes, const std::string& nom, std::string* why = nullptr);

// A list of colour swatches ending with a custom-colour entry; colours are
// 0x00BBGGRR as stored in scores.
class SelecteurCouleur : public QComboBox {
  Q_OBJECT

 public:
  explicit SelecteurCouleur(int32_t couleur, QWidget* parent = nullptr);
  int32_t Valeur() const { return valeur_; }
  void DefinirValeur(int32_t couleur);

 signals:
  void Change(int32_t couleur);

 private:
  void Choisi(int index);
  int32_t valeur_ = 0;
  int precedent_ = 0;
};

class TFNewTuning : public QDialog {
  Q_OBJECT

 public:
  explicit TFNewTuning(QWidget* parent = nullptr);
  QLineEdit* Nom() const { return nom_; }

 private:
  QLineEdit* nom_ = nullptr;
};

class TFPisteProprietes : public QDialog {
  Q_OBJECT

 public:
  // `depart`: the values shown (Accordage string 1 first); `nouvelle`: a new
  // track (the first library tuning applied); `bemols`:
  // the cursor's bar has a flat key signature.
  TFPisteProprietes(const ProprietesPiste& depart, bool nouvelle, bool bemols, QWidget* parent = nullptr);
  ~TFPisteProprietes() override;

  // The values to apply (the name cut to 40 characters).
  ProprietesPiste Proprietes() const;

  // Each colour choice at once (the preview on the track).
  std::function<void(int32_t couleur)> CouleurChangee;
  // Plays the keys given, one every quarter note; called again at each
  // repeat of a listen button.
  std::function<void(const std::vector<int>& cles)> Ecouter;
  // A listen button was released, or the dialog closes while one is down.
  std::function<void()> ArreterEcoute;
  // The message boxes of the library buttons.
  std::function<MessageResult(const MessageBoxRequest&)> Message;
  // The name of a new tuning (TFNewTuning), nothing when cancelled.
  std::function<std::optional<std::string>()> DemanderNom;

  // ---- for the window's tests
  int NbCordes() const { return n_; }
  int Note(int corde) const { return accordage_[static_cast<size_t>(corde - 1)]; }
  QLineEdit* NoteCorde(int ligne) const { return notes_[static_cast<size_t>(ligne - 1)]; }
  QToolButton* Haut(int ligne) const { return hauts_[static_cast<size_t>(ligne - 1)]; }
  QToolButton* Bas(int ligne) const { return bas_[static_cast<size_t>(ligne - 1)]; }
  QToolButton* EcouterLigne(int ligne) const { return ecouter_[static_cast<size_t>(ligne - 1)]; }
  QToolButton* EcouterTout() const { return ecouterTout_; }
  QListWidget* ModeleList() const { return modeles_; }
  QComboBox* ListeNbCordes() const { return nbCordes_; }
  QCheckBox* DouzeStrings() const { return douze_; }
  QCheckBox* Banjo5Cordes() const { return banjo_; }
  QSpinBox* Frets() const { return frets_; }
  QSpinBox* Capo() const { return capo_; }
  QLineEdit* NomPiste() const { return nom_; }
  SelecteurCouleur* Couleur() const { return couleur_; }
  QPushButton* AjouterLib() const { return ajouterLib_; }
  QPushButton* SupprimerLib() const { return supprimerLib_; }
  const std::vector<AccordageNomme>& Bibliotheque() const { return bibliotheque_; }
  bool EcouteEnCours() const { return timer_.isActive(); }
  int IntervalleEcoute() const { return timer_.interval(); }

  // Moves string `corde` by `demiTons` within 0..119, as the row buttons do.
  void Decaler(int corde, int demiTons);
  void ToutDecaler(int demiTons);
  // Chooses library entry i (0-based) as a click in the list does.
  void ChoisirModele(int i);

  void done(int r) override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ChangerNbCordes(int n);
  void ChargerBibliotheque();
  void ChercherModele();
  void Redessiner();
  void AjouterModele();
  void SupprimerModele();
  void BasculerEcoute(int ligne, bool enfonce);
  void JouerEcoute();
  void Repeter();
  MessageResult Erreur(int entree, std::string_view builtIn);

  ProprietesPiste depart_;
  bool bemols_ = false;
  int n_ = 6;
  std::array<int, 7> accordage_{};  // string 1 (the highest) first
  std::vector<AccordageNomme> bibliotheque_;
  bool selectionInterne_ = false;
  int ligneEcoutee_ = -1;  // the row whose listen button is down: -1 none, 0 all strings

  QLineEdit* nom_ = nullptr;
  SelecteurCouleur* couleur_ = nullptr;
  QComboBox* nbCordes_ = nullptr;
  QListWidget* modeles_ = nullptr;
  QPushButton* ajouterLib_ = nullptr;
  QPushButton* supprimerLib_ = nullptr;
  std::array<QWidget*, 7> lignes_{};
  std::array<QLineEdit*, 7> notes_{};
  std::array<QToolButton*, 7> hauts_{};
  std::array<QToolButton*, 7> bas_{};
  std::array<QToolButton*, 7> ecouter_{};
  QToolButton* ecouterTout_ = nullptr;
  QCheckBox* douze_ = nullptr;
  QCheckBox* banjo_ = nullptr;
  QSpinBox* frets_ = nullptr;
  QSpinBox* capo_ = nullptr;
  QTimer timer_;
  // The held row button: its string, its direction, and how often it repeated.
  QTimer repetition_;
  int repeteCorde_ = 0, repeteSens_ = 0, repetitions_ = 0;
};

class TFPisteProprietesBat : public QDialog {
  Q_OBJECT

 public:
  TFPisteProprietesBat(const std::string& nom, int32_t couleur, QWidget* parent = nullptr);
  std::string Nom() const;
  int32_t CouleurChoisie() const;
  std::function<void(int32_t couleur)> CouleurChangee;
  QLineEdit* NomPiste() const { return nom_; }
  SelecteurCouleur* Couleur() const { return couleur_; }

 private:
  QLineEdit* nom_ = nullptr;
  SelecteurCouleur* couleur_ = nullptr;
};

struct ChoixNouvellePiste {
  bool Batterie = false;
  PlacePiste Place = PlacePiste::Derniere;
};

class TFPisteInserer : public QDialog {
  Q_OBJECT

 public:
  explicit TFPisteInserer(QWidget* parent = nullptr);
  ChoixNouvellePiste Choix() const;
  QRadioButton* Percussions() const { return percussions_; }
  QRadioButton* Position(PlacePiste p) const { return positions_[static_cast<size_t>(p)]; }

 private:
  QRadioButton* percussions_ = nullptr;
  std::array<QRadioButton*, 4> positions_{};
};

}  // namespace fw
