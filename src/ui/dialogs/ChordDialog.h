// TFDiagramme, the chord dialog: a chord described by name (root, type,
// extensions, alterations, bass, inversion, wanted tones) with the diagrams
// the chord engine finds for it, or drawn on a small fretboard and named by
// the engine; the chords used while editing, the user's library and the
// score's own list. The dialog hands back the chord for the beat; the
// caller makes it one edit.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "tools/ChordNames.h"
#include "tools/ChordRecognition.h"
#include "tools/ChordSearch.h"
#include "tools/Fingering.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace fw {

class cPartition;

// Where the strings and fret rows of the diagram editor lie for a screen
// scale s and n strings: string k is the vertical line at X(k) (the lowest
// string on the left), row r (1..5) the space between lines r - 1 and r.
struct GeometrieDiagramme {
  double s = 1.0;
  int n = 6;

  int W() const;
  int H() const;
  int T() const;
  int L() const;
  int X(int corde) const { return L() + (n - corde) * W(); }
  // The cell under (x, y): the string, and the row 0 (above the grid: open)
  // to 5; nothing outside the grid area.
  std::optional<std::pair<int, int>> Cellule(int x, int y) const;
};

// The chord being edited, and the drawn-diagram rules that change it.
struct AccordEdite {
  ChordRecord r;
  int nbCordes = 6;

  // String k at row `rangee` (0 = open): takes that fret, or becomes unplayed
  // when it already has it. Barres are found again.
  void Basculer(int corde, int rangee);
  // The barre boxes as wishes: a checked row (1..5 from the base fret) has a
  // barre from string 1 when two or more strings are fretted on it before a
  // lower fret is met, or one string other than string 1 is; an unchecked row
  // has none.
  void SouhaiterBarres(const std::array<bool, 5>& coches);
  // A new base fret: fretted strings and barres move with it.
  void ChangerFrette(int frette);
  // The frets of the beat's notes: normal notes only; above fret 5 the base
  // fret becomes the lowest fret used and frets more than 4 above it are dropped.
  static AccordEdite DepuisAccord(const cAccord& beat, int nbCordes);
  bool AucuneCorde() const;
};

// The description fields of a record, and back.
DescriptionAccord DescriptionDe(const ChordRecord& r);
void EcrireDescription(const DescriptionAccord& d, ChordRecord& r);

// The chord lists the dialog shows; the caller keeps them.
struct ListesAccords {
  std::vector<ChordRecord> Utilises;  // this editing session, at most 700
  std::vector<ChordRecord> Librairie;  // the user's library, at most 200
  std::vector<ChordRecord> SurPartition;  // printed on top of the score, at most 50
};
inline constexpr std::array<size_t, 3> kCapacitesListes{700, 200, 50};

class EditeurDiagramme;
class GrilleSolutions;

class TFDiagramme : public QDialog {
  Q_OBJECT

 public:
  // `accord`: the cursor beat; `tonalite` and `modeTonalite` the bar's key
  // (spelling, and the chord offered on an empty beat); `options` the naming
  // preferences.
  TFDiagramme(const cPartition& score, const cPiste& piste, const cAccord& accord, int tonalite, int modeTonalite,
              const OptionsAccords& options, ListesAccords& listes, cDoigtes& doigtes, double echelle = 1.0,
              QWidget* parent = nullptr);
  ~TFDiagramme() override;

  // The chord for the beat after OK, or nothing when the beat loses its chord.
  std::optional<ChordRecord> Resultat() const;
  const ChordRecord& Courant() const { return courant_.r; }
  const std::vector<ChordRecord>& Solutions() const { return solutions_; }
  std::vector<std::string> Noms() const;
  bool EcouterEnfonce() const;
  bool UtiliserDiagramme() const;
  bool AfficherDoigte() const;
  ModeListe Mode() const { return mode_; }

  // Sounds a chord (the listen button).
  std::function<void(const ChordRecord& accord)> Ecouter;
  // Error and confirmation boxes of the chord lists (title, text).
  std::function<void(const std::string& texte)> Erreur;
  std::function<bool(const std::string& texte)> Confirmer;

  // ---- controls, for the tests and the score view
  QComboBox* Fondamentale() const { return fondamentale_; }
  QComboBox* Typ() const { return type_; }
  QComboBox* Basse() const { return basse_; }
  QComboBox* Renversement() const { return renversement_; }
  QLineEdit* Nom() const { return nom_; }
  QListWidget* DifferentsNoms() const { return noms_; }
  QListWidget* Liste(int i) const { return listes_[static_cast<size_t>(i)]; }
  QPushButton* BoutonListe(int liste, int bouton) const;  // bouton: 0 add, 1 delete, 2 update, 3 up, 4 down
  QWidget* Editeur() const;
  const GeometrieDiagramme& Geometrie() const { return geometrie_; }
  QSpinBox* Frette() const { return frette_; }
  QCheckBox* CaseTon(int degre) const { return tons_[static_cast<size_t>(degre)]; }
  QCheckBox* UtiliserDiagrammeCase() const { return addDiag_; }
  QLabel* NbComb() const { return nbComb_; }
  // Picks solution i (1-based) as the current chord.
  void ChoisirSolution(int i);

  void accept() override;
  void done(int r) override;

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  void Construire();
  // The description controls from desc_ (signals blocked) and back.
  void MontrerDescription(const EtatAccord& e);
  void LireDescription();
  // A description control changed: tones, name, search, first solution.
  void Decrire();
  // The diagram changed: fingers, redraw, names, listening.
  void Redessiner(bool nommer);
  void Charger(const ChordRecord& r);
  void DevenirPerso();
  void ViderSolutions();
  // The thumbnails of the solutions.
  void RemplirGrille();
  // The used (0), library (1) or on-top (2) list.
  std::vector<ChordRecord>& ListeDe(int liste);
  void ListeAction(int liste, int bouton);
  void MajListe(int liste);
  ChordRecord AccordPourListe() const;
  void ChoisirDoigt(int corde, int doigt);

  const cPartition& score_;
  Manche manche_;
  OptionsAccords options_;
  ListesAccords& listesAccords_;
  cDoigtes& doigtes_;
  GeometrieDiagramme geometrie_;
  AccordEdite courant_;
  DescriptionAccord desc_;
  EtatAccord etat_;
  std::vector<ChordRecord> solutions_;
  ModeListe mode_ = ModeListe::Moyen;
  bool remplissage_ = false;  // controls being filled: their signals are ignored

  EditeurDiagramme* editeur_ = nullptr;
  GrilleSolutions* grille_ = nullptr;
  QComboBox* fondamentale_ = nullptr;
  QComboBox* type_ = nullptr;
  QComboBox* extension_ = nullptr;
  QComboBox* alterationExt_ = nullptr;
  QCheckBox* add_ = nullptr;
  QComboBox* quinte_ = nullptr;
  QComboBox* neuf_ = nullptr;
  QComboBox* onze_ = nullptr;
  QComboBox* basse_ = nullptr;
  QComboBox* renversement_ = nullptr;
  QToolButton* diese_ = nullptr;
  QToolButton* bemol_ = nullptr;
  std::array<QToolButton*, 3> modes_{};
  std::array<QCheckBox*, NB_DEGRES> tons_{};
  std::array<QLabel*, NB_DEGRES> degres_{};
  std::array<QLabel*, NB_DEGRES> notesTons_{};
  std::array<QToolButton*, MAX_CORDES> doigts_{};
  std::array<QCheckBox*, 5> barres_{};
  QSpinBox* frette_ = nullptr;
  QLineEdit* nom_ = nullptr;
  QListWidget* noms_ = nullptr;
  QLabel* nbComb_ = nullptr;
  QLabel* omissions_ = nullptr;
  QPushButton* son_ = nullptr;
  QCheckBox* addDiag_ = nullptr;
  QCheckBox* showFingering_ = nullptr;
  std::array<QListWidget*, 3> listes_{};
  std::array<QLabel*, 3> apercus_{};
  std::array<std::array<QPushButton*, 5>, 3> boutonsListes_{};
};

}  // namespace fw
