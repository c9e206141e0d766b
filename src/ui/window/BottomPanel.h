// The bottom area of the main window: the mixer table beside the
// track overview grid, and the glue that applies their actions to
// the score and, while it plays, to the player: cursor moves from grid
// clicks, view / solo / mute, ports, channels, instruments and the six
// channel levels. Every change the user makes here is one undoable edit.
#pragma once

#include <QObject>
#include <functional>
#include <utility>

#include "ui/widgets/MixerTable.h"

class QFrame;
class QMenu;
class QScrollBar;

namespace fw {

struct Changements;
class ControllerContext;
class TrackGrid;

class PanneauBas : public QObject {
  Q_OBJECT

 public:
  // `gauche` and `droite` are the two panels of the window's mixer / grid splitter.
  PanneauBas(ControllerContext& ctx, QFrame* gauche, QFrame* droite);

  TFW_MixTable* Table() const { return table_; }
  TrackGrid* Grille() const { return grille_; }
  QScrollBar* BarreColonnes() const { return barreH_; }

  // What the document announced: the mixer's rows when tracks or the mix
  // changed, the grid when measures did, the selected row and the grid's
  // cursor when the cursor moved, the port and channel buttons when the
  // player started or stopped.
  void Suivre(const Changements& c);
  // The table's header texts from the language.
  void Traduire();
  // The instrument names of the four ports' patches, after a setup change.
  void MajInstruments();

  // The grid's click and the mixer's handler.
  void CliquerGrille(int piste, int mesure);
  void ActionMixage(int piste, TMixList qui, TMixActionQuoi quoi, int valeur);
  // The two channel menus of track t (built as the mixer shows them).
  void ConstruireMenusCanaux(int t, QMenu& principal, QMenu& effet);
  void ChoisirPort(int t, int port);
  void ChoisirCanal(int t, int canal);
  void ChoisirCanalE(int t, int canal);

 signals:
  // The grid asks for a marker on `mesure` (the bar commands put it, in the same user action).
  void MarkerDemande(int mesure);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The table's records and the grid again.
  void Tout();
  // Playing or not: ports and channels can change only while stopped.
  void MajLecture();
  TFW_MixTable_Values_UnePiste Record(int t) const;
  void MajLigne(int t);
  void MajColonnes(int position);

  ControllerContext& ctx_;
  TFW_MixTable* table_ = nullptr;
  TrackGrid* grille_ = nullptr;
  QScrollBar* barreH_ = nullptr;
  bool gesteEnCours_ = false;  // a gauge or the instrument changed under a held button
  std::pair<int, int> celluleCurseur_{0, 0};  // the cursor's (measure, track) the grid shows
};

}  // namespace fw
