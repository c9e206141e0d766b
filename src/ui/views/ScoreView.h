// ScoreView: the score area of the main window. A thin scroll area over the
// view's layout (cAffichage) and painters: it keeps the layout in step with
// the score (only the measures an edit touched are measured again), paints
// the changed lines into an image at the screen's pixel ratio, scrolls, and
// turns keys and mouse presses into cursor moves and note entry through the
// editor.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <memory>
#include <utility>
#include <vector>

#include "ui/commands/CommandTable.h"
#include "view/Layout.h"

class QAction;
class QComboBox;

namespace fw {

struct Changements;
class SelectionController;
class ControllerContext;

class ScoreView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ScoreView(ControllerContext& ctx);
  ~ScoreView() override;

  view::cAffichage& Affichage() { return vue_; }
  const view::cAffichage& Affichage() const { return vue_; }

  // Runs a command of the view list (multitrack view, scrolling modes,
  // regular spacing, strict proportions, standard notation).
  void Executer(const CommandDef& def, QAction* action);

  // The point of the viewport where beat `b` of track measure (m, t) lies on
  // string `corde` (1-based), or on staff step `pas` when `corde` is 0; an
  // invalid point when it is not laid out or scrolled away.
  QPoint PointNote(int m, int t, int b, int corde, int pas = 0) const;

  // Makes the cursor's bar visible (the view scrolls just enough).
  void MontrerCurseur();

  // Where beats premier..dernier of track measure (m, t) are drawn, in
  // layout pixels of the viewport (before the zoom); empty when not shown.
  // With `depuisBarre` / `jusquABarre` it reaches the bar line before / after.
  QRect RectangleAccords(int m, int t, int premier, int dernier, bool depuisBarre = false,
                         bool jusquABarre = false) const;

  // The scale of the score, in percent (25 to 400); the cursor stays in view.
  int Zoom() const;
  void DefinirZoom(int pourcent);
  static constexpr int kZoomMin = 25, kZoomMax = 400;
  // The score's image: its pixel ratio (painters do not draw below one
  // device pixel per pixel) and size for a viewport at `dpr` and `zoom`.
  static qreal RatioImage(qreal dpr, double zoom);
  static QSize TailleImage(const QSize& viewport, qreal dpr, double zoom);
  SelectionController& Selections() { return *selection_; }

  // What the document announced: the measures it names are laid out again
  // before the next paint (everything after a change of structure or view),
  // and the lines the cursor left and entered are painted again.
  void Suivre(const Changements& c);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Brings the layout up to date with the score (whole or changed measures).
  void Actualiser();
  // The score was replaced: everything is laid out again, scrolled to the top.
  void PartitionRemplacee();
  void CurseurDeplace();
  void ToutRecalculer();
  void SynchroniserBarres();
  void SynchroniserOptions();
  void Repeindre();
  bool Touche(QKeyEvent* event);
  void DeclencherAction(const char* nom);
  // Runs the beat-value (or note-value) action one step from the checked one.
  void PasDuree(bool note, int pas);

  // Layout pixels per viewport pixel.
  double Echelle() const;
  void MajBoiteZoom();

  ControllerContext& ctx_;
  SelectionController* selection_ = nullptr;
  QComboBox* boiteZoom_ = nullptr;
  view::cAffichage vue_;
  QImage zone_;
  bool toutRecalculer_ = true;
  std::vector<std::pair<int, int>> aMesurer_;  // (measure, track) announced changed, track 0 a header
  int pisteAffichee_ = 0;        // the cursor track the single-track view shows
  view::RefMesurePiste curseur_;  // where the cursor was drawn
  int accordCurseur_ = 0, cordeCurseur_ = 0;
  view::ResultatClic dernierClic_;
  bool synchronisation_ = false;
  int molette_ = 0;  // wheel movement not yet turned into a step
};

}  // namespace fw
