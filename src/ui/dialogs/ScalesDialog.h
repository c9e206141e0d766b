// TFScales: the scales of the scale file on a chosen tonic, with their note
// and interval names and step sizes, played on the cursor track's output,
// shown on the fretboard and keyboard views, and the scale finder for a
// range of bars of the cursor track.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "tools/Scales.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

namespace fw {

class cPartition;

class TFScales : public QDialog {
  Q_OBJECT

 public:
  TFScales(std::vector<TGamme> gammes, const cPartition& partition, QWidget* parent = nullptr);

  // Plays keys one after another (the window's playback); stops sounding.
  std::function<void(const std::vector<int>& cles)> Jouer;
  std::function<void()> Arreter;
  // The chosen scale (tonic 0..11, scale) is to be shown on the views.
  std::function<void(const TGamme& gamme, int tonique)> Montrer;

  // Shows tonic t and scale s (0-based) as a click in the lists does.
  void Choisir(int tonique, int gamme);
  int Tonique() const;
  int Gamme() const;
  const AffichageGamme& Affichage() const { return affichage_; }
  QPushButton* Degre(int i) const { return degres_[static_cast<size_t>(i - 1)]; }
  QPushButton* BoutonSon() const { return son_; }
  QListWidget* ListeToniques() const { return toniques_; }
  QListWidget* Resultats() const { return resultats_; }
  // The finder part shown or not; a search over its bars.
  void MontrerRecherche(bool visible);
  void Analyser();
  void Actualiser();  // re-spells and shows the selection (on activation)

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  class Bande;
  void MontrerSelection(bool jouer);
  std::vector<int> Cles(int degre) const;  // every degree when 0

  std::vector<TGamme> gammes_;
  const cPartition& partition_;
  AffichageGamme affichage_;
  std::vector<TScaleFinder> trouvees_;
  QListWidget* toniques_ = nullptr;
  QListWidget* liste_ = nullptr;
  std::vector<QPushButton*> degres_;
  Bande* bande_ = nullptr;
  QPushButton* son_ = nullptr;
  QPushButton* chercheur_ = nullptr;
  QWidget* partieRecherche_ = nullptr;
  QSpinBox* de_ = nullptr;
  QSpinBox* a_ = nullptr;
  QListWidget* resultats_ = nullptr;
  QProgressBar* progres_ = nullptr;
};

}  // namespace fw
