// SelectionController: selecting beats in the score view and what the
// selection commands do. It turns Shift with the arrows, Home and End, a
// Shift+click, a drag over the score and Select All into the document's
// selection; draws the selection over the score; says in the status bar
// what is selected; and runs copy, cut, paste and delete, and the note and
// beat commands, on the selected beats through the editor.
#pragma once

#include <QObject>
#include <functional>

#include "ui/commands/CommandTable.h"
#include "view/Layout.h"

class QAction;
class QKeyEvent;
class QLabel;
class QPainter;

namespace fw {

struct Changements;
class Selection;
class ControllerContext;
class ScoreView;

class SelectionController : public QObject {
  Q_OBJECT

 public:
  SelectionController(ControllerContext& ctx, ScoreView& vue);

  // A key of the score view: true when it made or cleared the selection.
  // Keys that move the cursor without Shift clear the selection and go on.
  bool Touche(QKeyEvent* event);
  // A press of the left button placed the cursor at `r`: with Shift it
  // selects from the selection's anchor (or the cursor before the press),
  // without it clears the selection and may start a drag.
  void Appui(const view::ResultatClic& r, bool maj, int pisteAvant, int mesureAvant, int accordAvant);
  // The pointer moved with the left button down over `r`.
  void Glisser(const view::ResultatClic& r);
  void Relacher() { glisse_ = false; }

  // Draws the selection over the score (viewport coordinates, `zoom` the view's scale).
  void Dessiner(QPainter& p, double zoom) const;

  // Runs `def` on the selection when it acts on one: copy, cut, paste,
  // delete, select all, the paste mode, and the note and beat commands
  // (each selected beat or note in turn through `executer`, as one undo
  // step). False when the command is to run as usual.
  bool Executer(const CommandDef& def, QAction* action, const std::function<void()>& executer);

  // Puts the selection's pane at the end of the status bar.
  void AfficherEtat();
  // The status bar text for the selection (empty when none).
  QString Texte() const;

 private:
  void Suivre(const Changements& c);
  void Choisir(const Selection& s);
  bool Coller(QAction* action);

  ControllerContext& ctx_;
  ScoreView& vue_;
  QLabel* etat_ = nullptr;
  bool glisse_ = false;     // the left button is down since a plain press
  int ancre_[3] = {0, 0, 0};  // the press: track, measure, beat
  bool enCours_ = false;    // a command runs on the selection
};

}  // namespace fw
