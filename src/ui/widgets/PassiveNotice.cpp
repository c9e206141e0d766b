/*
 * A tooltip-coloured notice that shows a message in the bottom-right corner of its parent window
 * without taking focus. It hides itself when its single-shot timer ends or when it is clicked. It
 * filters the parent's events so that a resize while it is shown places it again. A new Montrer
 * while it is shown replaces the text and restarts the countdown.
 */
#include "ui/widgets/PassiveNotice.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace fw {

PassiveNotice::PassiveNotice(QWidget* fenetre) : QFrame(fenetre), texte_(new QLabel(this)) {
  setObjectName("PassiveNotice");
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The colours of a tooltip, in light and dark themes alike.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  setFrameShape(QFrame::StyledPanel);
  texte_->setWordWrap(true);
  texte_->setForegroundRole(QPalette::ToolTipText);
  texte_->setFocusPolicy(Qt::NoFocus);
  texte_->setTextInteractionFlags(Qt::NoTextInteraction);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(10, 8, 10, 8);
  l->addWidget(texte_);
  minuterie_.setSingleShot(true);
  connect(&minuterie_, &QTimer::timeout, this, &QWidget::hide);
  // fenetre is dereferenced here, so it must not be null.
  fenetre->installEventFilter(this);
  hide();
}

QString PassiveNotice::Texte() const { return texte_->text(); }

void PassiveNotice::Montrer(const QString& texte, int millisecondes) {
  texte_->setText(texte);
  Placer();
  show();
  raise();
  minuterie_.start(millisecondes);
}

void PassiveNotice::Placer() {
  QWidget* f = parentWidget();
  // Traced: a parent 300 wide gives 276, a parent 1000 wide gives 420, and a parent 150 wide gives
  // 200. The label takes 20 less to match the left and right margins.
  const int largeur = std::min(420, std::max(200, f->width() - 24));
  texte_->setFixedWidth(largeur - 20);
  // adjustSize runs after the width is fixed, so the height follows the wrapped text.
  adjustSize();
  int bas = f->height() - 12;
  if (auto* w = qobject_cast<QMainWindow*>(f); w && w->statusBar() && w->statusBar()->isVisible())
    bas = w->statusBar()->geometry().top() - 8;
  // Clamping to 0 keeps the notice from leaving the parent at the left or top when the parent is
  // small.
  move(std::max(0, f->width() - width() - 12), std::max(0, bas - height()));
}

bool PassiveNotice::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == parentWidget() && evenement->type() == QEvent::Resize && isVisible()) Placer();
  return QFrame::eventFilter(objet, evenement);
}

void PassiveNotice::mousePressEvent(QMouseEvent*) {
  // The timer is stopped as well, so a click ends the countdown too.
  minuterie_.stop();
  hide();
}

}  // namespace fw
