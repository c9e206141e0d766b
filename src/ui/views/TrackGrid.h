// TrackGrid: the track overview grid of the bottom area with its
// header strip, its two scroll bars and the keep-the-current-bar-visible
// button. It draws the score it is given and reports clicks; the window
// moves the cursor. MontrerMesure lets the score view keep it in step.
#pragma once

#include <array>
#include <vector>

#include <QImage>
#include <QWidget>

#include "view/OverviewGrid.h"

class QScrollBar;
class QToolButton;

namespace fw {

class cPartition;

class TrackGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TrackGrid(const cPartition& score, QWidget* parent = nullptr);

  // The first measure and track shown (0-based scroll positions H and V).
  int PremiereMesure() const;
  int PremierePiste() const;
  QScrollBar* BarreH() const { return barreH_; }
  QScrollBar* BarreV() const { return barreV_; }
  QToolButton* GarderVisible() const { return garder_; }
  QWidget* Entete() const { return entete_; }
  QWidget* Grille() const { return grille_; }
  const QImage& ImageGrille() const { return imageGrille_; }
  const QImage& ImageEntete() const { return imageEntete_; }
  // Rows that fit the grid.
  int Lignes() const;

 public slots:
  // Redraws everything (the score changed).
  void Actualiser();
  // The selected measures of the selected tracks, shown over their cells
  // (t1 0: no selection); takes effect at the next Actualiser.
  void DefinirSelection(int t1, int t2, int m1, int m2) { selection_ = {t1, t2, m1, m2}; }
  // Redraws the rows of tracks `pistes` alone (the content of their measures changed).
  void ActualiserPistes(const std::vector<int>& pistes);
  // After a cursor move: with the keep-visible button down, scrolls so that
  // the cursor's measure is shown; redraws everything with `tout`, else the
  // rows the cursor left and entered and those of `pistes`.
  void SuivreCurseur(bool tout = true, std::vector<int> pistes = {});
  // Scrolls so that measure `mesure` is shown (the score view's scrolling).
  void MontrerMesure(int mesure);
  // The first track shown (the mixer's vertical position), 1-based.
  void DefinirPremierePiste(int piste);

 signals:
  // A press on an existing cell.
  void CelluleCliquee(int piste, int mesure);
  // A press outside the existing cells.
  void CliqueHorsCellules();
  // A double click in the header's marker band, on measure `mesure`.
  void MarkerDemande(int mesure);
  // The vertical scroll moved: the first track shown (1-based); `toutes`
  // when every track fits.
  void PremierePisteChangee(int piste, bool toutes);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void DessinerSelection();
  void MajBarres();
  void Garder();
  view::CouleursGrille Couleurs() const;

  const cPartition& score_;
  std::array<int, 4> selection_{};
  // The scroll positions of the last whole drawing, and the track whose row
  // is drawn as the cursor's.
  std::array<int, 2> dessinee_{-1, -1};
  int pisteCurseur_ = 0;
  QWidget* entete_ = nullptr;
  QWidget* grille_ = nullptr;
  QScrollBar* barreH_ = nullptr;
  QScrollBar* barreV_ = nullptr;
  QToolButton* garder_ = nullptr;
  QImage imageEntete_;
  QImage imageGrille_;
  int clicEnteteX_ = 0, clicEnteteY_ = 0;
};

}  // namespace fw
