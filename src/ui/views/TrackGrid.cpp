/*
 * Shows the score as a grid of tracks (rows) by measures (columns) under a header strip, each
 * painted into an image that a plain child widget copies to the screen. The two scroll bars hold
 * how many measures and tracks are scrolled away. MajBarres sets their ranges from the score,
 * Actualiser repaints both images whole, and ActualiserPistes repaints only the chosen rows.
 * SuivreCurseur chooses between the two and, when the toggle button is on, keeps the cursor
 * measure in view. Clicks, wheel turns and header double clicks reach the class through an event
 * filter and leave as signals.
 */
#include "ui/views/TrackGrid.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "model/Score.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"

namespace fw {

namespace {
// A widget that only shows an image its owner draws.
class Toile : public QWidget {
 public:
  Toile(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, image_);
  }

 private:
  // A reference to the owner's member, so when Actualiser assigns a new image the next paint shows
  // it without the widget being told.
  const QImage& image_;
};
}  // namespace

TrackGrid::TrackGrid(const cPartition& score, QWidget* parent) : QWidget(parent), score_(score) {
  setObjectName("TrackGrid");
  entete_ = new Toile(imageEntete_, this);
  entete_->setObjectName("PaintBox_Orchestre_Droite_Entete");
  entete_->setFixedHeight(20);
  grille_ = new Toile(imageGrille_, this);
  grille_->setObjectName("PaintBox_Orchestre_Droite");
  grille_->setMinimumSize(40, 20);
  for (QWidget* w : {entete_, grille_}) {
    w->installEventFilter(this);
    // Each image covers its whole widget, so Qt need not clear the background first.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
  }
  barreH_ = new QScrollBar(Qt::Horizontal, this);
  barreH_->setObjectName("ScrollBarH_Orchestre_Droite");
  barreV_ = new QScrollBar(Qt::Vertical, this);
  barreV_->setObjectName("ScrollBarV_Orchestre_Droite");
  garder_ = new QToolButton(this);
  garder_->setObjectName("SpeedButton_GarderLaMesureEnCoursVisibleVG");
  garder_->setCheckable(true);
  garder_->setChecked(true);
  garder_->setFixedSize(18, 18);
  garder_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  garder_->setToolTip(Legende("MIXT300_000", 31, "Keep the Current Bar Viewable when Playing"));
  // Clicking runs SuivreCurseur, so turning the button on scrolls to the cursor measure at once.
  connect(garder_, &QToolButton::clicked, this, [this] { SuivreCurseur(); });
  connect(barreH_, &QScrollBar::valueChanged, this, [this] { Actualiser(); });
  connect(barreV_, &QScrollBar::valueChanged, this, [this](int v) {
    // When every track fits, the grid starts at track 1 whatever the bar says. With 5 tracks and 8
    // rows it emits (1, true); with 20 tracks, 8 rows and value 3 it emits (4, false).
    const bool toutes = score_.NbPistes() < Lignes() + 1;
    emit PremierePisteChangee(toutes ? 1 : v + 1, toutes);
    Actualiser();
  });
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(0);
  g->addWidget(entete_, 0, 0);
  g->addWidget(garder_, 0, 1);
  g->addWidget(grille_, 1, 0);
  g->addWidget(barreV_, 1, 1);
  g->addWidget(barreH_, 2, 0);
}

void TrackGrid::ActualiserPistes(const std::vector<int>& pistes) {
  // The selection is laid over whole rows and columns: with one shown the
  // grid is drawn again whole.
  if (imageGrille_.size() != grille_->size() || imageGrille_.isNull() || selection_[0] != 0) {
    Actualiser();
    return;
  }
  const view::CouleursGrille c = Couleurs();
  const int premiere = PremierePiste();
  pisteCurseur_ = score_.NumPisteEC;
  for (int t : pistes) {
    // Row index of 1-based track t below the tracks scrolled away: with 3 scrolled away, track 5
    // is row 1. Row Lignes() is still drawn, as it may show partly.
    const int i = t - premiere - 1;
    if (i < 0 || i > Lignes()) continue;
    view::DessinerGrille(imageGrille_, score_, PremiereMesure(), premiere, c, t);
    // The extra two pixels also repaint the line under the row.
    grille_->update(0, view::kCelluleGrille * i, grille_->width(), view::kCelluleGrille + 2);
  }
}

int TrackGrid::PremiereMesure() const { return barreH_->value(); }
int TrackGrid::PremierePiste() const { return barreV_->value(); }
int TrackGrid::Lignes() const { return view::LignesVisibles(grille_->height()); }

view::CouleursGrille TrackGrid::Couleurs() const {
  view::CouleursGrille c;
  const QPalette& p = palette();
  c.Face = p.color(QPalette::Button);
  c.Ombre = p.color(QPalette::Dark);
  c.Lumiere = p.color(QPalette::Light);
  c.Texte = p.color(QPalette::WindowText);
  return c;
}

void TrackGrid::MajBarres() {
  // Changing a range can move the value; blocking stops valueChanged, which would call Actualiser,
  // which calls this again.
  const QSignalBlocker bh(barreH_), bv(barreV_);
  const int n = view::ColonnesVisibles(grille_->width());
  // With 50 measures and 12 columns shown, the bar runs 0..38 and is disabled when all measures
  // fit.
  const int maxH = std::max(0, score_.NbMesures() - n);
  barreH_->setRange(0, maxH);
  barreH_->setPageStep(std::max(1, n));
  barreH_->setEnabled(maxH > 0);
  int maxV = score_.NbPistes() - Lignes();
  barreV_->setEnabled(maxV > 0);
  if (maxV <= 0) {
    barreV_->setRange(0, 0);
  } else {
    barreV_->setRange(0, maxV);
  }
  barreV_->setPageStep(std::max(1, Lignes()));
}

void TrackGrid::Actualiser() {
  MajBarres();
  const view::CouleursGrille c = Couleurs();
  const qreal ratio = 1.0;
  if (entete_->width() > 0) {
    imageEntete_ = QImage(entete_->size() * ratio, QImage::Format_RGB32);
    view::DessinerEntete(imageEntete_, score_, PremiereMesure(), c);
  }
  if (grille_->width() > 0 && grille_->height() > 0) {
    imageGrille_ = QImage(grille_->size() * ratio, QImage::Format_RGB32);
    // The face colour shows wherever the painters draw nothing.
    imageGrille_.fill(c.Face);
    view::DessinerGrille(imageGrille_, score_, PremiereMesure(), PremierePiste(), c);
    DessinerSelection();
    // The scroll position drawn, which SuivreCurseur compares to know whether partial repaints are
    // still valid.
    dessinee_ = {PremiereMesure(), PremierePiste()};
    pisteCurseur_ = score_.NumPisteEC;
  }
  entete_->update();
  grille_->update();
}

// The selected cells get the highlight colour laid over them, framed.
void TrackGrid::DessinerSelection() {
  const auto [t1, t2, m1, m2] = selection_;
  // Tracks t1..t2 and measures m1..m2 are 1-based; t1 of 0 means no selection.
  if (t1 == 0) return;
  QPainter p(&imageGrille_);
  QColor fond = palette().color(QPalette::Highlight);
  QColor bord = fond;
  fond.setAlpha(110);
  const int k = view::kCelluleGrille;
  // With 2 measures scrolled away, m1 = 4 and m2 = 5 give x from k to 3k - 2, leaving a two-pixel
  // gap before the next column.
  const int x1 = (m1 - 1 - PremiereMesure()) * k, x2 = (m2 - PremiereMesure()) * k - 2;
  const int y1 = (t1 - 1 - PremierePiste()) * k + 2, y2 = (t2 - PremierePiste()) * k;
  const QRect r = QRect(QPoint(x1, y1), QPoint(x2, y2)).intersected(imageGrille_.rect());
  // Empty when the selection is scrolled out of view.
  if (r.isEmpty()) return;
  p.fillRect(r, fond);
  p.setPen(bord);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void TrackGrid::Garder() {
  const int m = score_.NumMesureEC;
  const int n = view::ColonnesVisibles(grille_->width());
  int h = barreH_->value();
  // Columns show measures h+1..h+n. A cursor left of them becomes the first column; one right of
  // them becomes the last. With n = 10, h = 0 and m = 14, h becomes 4 and measures 5..14 show.
  if (h >= m) h = m - 1;
  if (m >= n + h + 1) h = std::min(m - n, barreH_->maximum());
  // No valueChanged here, so nothing is repainted; callers do that.
  const QSignalBlocker b(barreH_);
  barreH_->setValue(std::max(0, h));
}

void TrackGrid::SuivreCurseur(bool tout, std::vector<int> pistes) {
  MajBarres();
  if (garder_->isChecked()) Garder();
  // Unscrolled, only the rows the cursor left and entered change, with those
  // of `pistes`.
  if (tout || dessinee_ != std::array<int, 2>{PremiereMesure(), PremierePiste()} || imageGrille_.isNull()) {
    Actualiser();
    return;
  }
  // The row the cursor left and the one it entered, each added once.
  for (int t : {pisteCurseur_, score_.NumPisteEC})
    if (std::find(pistes.begin(), pistes.end(), t) == pistes.end()) pistes.push_back(t);
  ActualiserPistes(pistes);
}

void TrackGrid::MontrerMesure(int mesure) {
  MajBarres();
  // At least one column, so a grid too narrow for any still scrolls to the measure.
  const int n = std::max(1, view::ColonnesVisibles(grille_->width()));
  int h = barreH_->value();
  if (mesure <= h) h = mesure - 1;
  if (mesure > h + n) h = mesure - n;
  const QSignalBlocker b(barreH_);
  barreH_->setValue(std::clamp(h, 0, barreH_->maximum()));
  Actualiser();
}

void TrackGrid::DefinirPremierePiste(int piste) {
  MajBarres();
  const QSignalBlocker b(barreV_);
  // The track is 1-based and the bar counts the tracks scrolled away.
  barreV_->setValue(std::clamp(piste - 1, 0, barreV_->maximum()));
  Actualiser();
}

void TrackGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Actualiser();
}

bool TrackGrid::eventFilter(QObject* o, QEvent* e) {
  // The grid can change size through the layout without this widget resizing.
  if (o == grille_ && e->type() == QEvent::Resize) Actualiser();
  if (o == grille_ && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    // Other buttons pass on to the widget unhandled.
    if (m->button() != Qt::LeftButton) return false;
    const QPoint p = m->position().toPoint();
    const view::CelluleGrille c = view::CelluleSous(score_, PremiereMesure(), PremierePiste(), p.x(), p.y());
    if (c.Piste > 0) {
      emit CelluleCliquee(c.Piste, c.Mesure);
    } else {
      emit CliqueHorsCellules();
    }
    return true;
  }
  if (o == grille_ && e->type() == QEvent::Wheel) {
    auto* w = static_cast<QWheelEvent*>(e);
    // Shift or a sideways turn scrolls measures, else tracks. Each event moves one step whatever
    // its size, and a turn away from the user moves back. The bar's signal is not blocked, so the
    // move repaints.
    QScrollBar* b = (w->modifiers() & Qt::ShiftModifier) || w->angleDelta().x() != 0 ? barreH_ : barreV_;
    const int d = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
    b->setValue(b->value() - (d > 0 ? 1 : d < 0 ? -1 : 0));
    return true;
  }
  if (o == entete_ && e->type() == QEvent::MouseButtonPress) {
    const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
    clicEnteteX_ = p.x();
    clicEnteteY_ = p.y();
  }
  // Header presses are only noted, not consumed.
  if (o == entete_ && e->type() == QEvent::MouseButtonDblClick) {
    // The double click comes where the press was.
    const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
    clicEnteteX_ = p.x();
    clicEnteteY_ = p.y();
    const int m = view::MesureEntete(score_, PremiereMesure(), clicEnteteX_, clicEnteteY_);
    if (m > 0) emit MarkerDemande(m);
    return true;
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace fw
