/*
 * Fits windows to the screen they are on. PageDefilante wraps a page so that it scrolls when its
 * window is held smaller than the page. GardienEcran shrinks and moves a window on each show and
 * resize so that it stays inside the screen's available area. RestaurerPlace and SauverPlace store
 * and restore a window's geometry in the settings, and RestaurerPlace ends by installing the
 * guard, so a stored place that no longer fits the current screen is pulled back onto it.
 */
#include "ui/common/ScreenFit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "settings/Config.h"

namespace fw {

PageDefilante::PageDefilante(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  // The area's name follows its page's: a page named "Options" gives "Defilement_Options".
  setObjectName(page->objectName().isEmpty() ? QString("Defilement") : "Defilement_" + page->objectName());
  setWidget(page);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize PageDefilante::sizeHint() const {
  // The whole page and room for a scroll bar, unlike the scroll area's own
  // hint which is capped at a few lines of text.
  const QWidget* page = widget();
  if (!page) return QScrollArea::sizeHint();
  // Room for the vertical bar is always added so that the page fits even once that bar appears. No
  // height is added for a horizontal bar.
  const int barre = verticalScrollBar()->sizeHint().width();
  const int marge = 2 * frameWidth();
  return page->sizeHint() + QSize(marge + barre, marge);
}

namespace {

class GardienEcran : public QObject {
 public:
  // The guard is parented to the window, so it is deleted with it.
  explicit GardienEcran(QWidget* fenetre) : QObject(fenetre), fenetre_(fenetre) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // occupe_ stops re-entry, because the resize inside Ajuster sends a new Resize event to this
    // same filter. Returning false lets the window handle every event as usual.
    if (o == fenetre_ && !occupe_ && (e->type() == QEvent::Show || e->type() == QEvent::Resize)) {
      occupe_ = true;
      Ajuster();
      occupe_ = false;
    }
    return false;
  }

 private:
  void Ajuster() {
    // A window not yet placed on a screen is measured against the primary screen. With no screen
    // at all, nothing is changed.
    QScreen* ecran = fenetre_->screen() ? fenetre_->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect libre = ecran->availableGeometry();
    // The frame the window manager adds, once the window has one; a usual
    // title bar before.
    QMargins cadre(0, 0, 0, 0);
    const QRect exterieur = fenetre_->frameGeometry(), interieur = fenetre_->geometry();
    if (exterieur != interieur) {
      cadre = QMargins(interieur.left() - exterieur.left(), interieur.top() - exterieur.top(),
                       exterieur.right() - interieur.right(), exterieur.bottom() - interieur.bottom());
    } else {
      cadre = QMargins(4, 32, 4, 4);
    }
    // Example: a 1920x1040 free area with the fallback frame leaves 1912x1004 for the window's
    // inside.
    const int largeur = libre.width() - cadre.left() - cadre.right();
    const int hauteur = libre.height() - cadre.top() - cadre.bottom();
    QSize taille = fenetre_->size();
    if (taille.width() > largeur || taille.height() > hauteur) {
      // boundedTo shrinks only the side that is too large, so a 1000x1200 window in that room
      // becomes 1000x1004.
      taille = taille.boundedTo(QSize(largeur, hauteur));
      fenetre_->resize(taille);
    }
    // Whole on screen, the title bar first of all.
    QPoint coin = fenetre_->pos();
    // The largest x at which the right edge of the frame stays inside. With an area from 0 to
    // 1919, a window 1000 wide and side frames of 4, xMax is 1920-4-1000-4 = 912.
    const int xMax = libre.right() + 1 - cadre.right() - fenetre_->width() - cadre.left();
    const int yMax = libre.bottom() + 1 - cadre.bottom() - fenetre_->height() - cadre.top();
    // When the window is still wider than the room, max keeps the upper bound at the area's left
    // edge, so the left side and the title bar stay on screen.
    coin.setX(std::clamp(coin.x(), libre.left(), std::max(libre.left(), xMax)));
    coin.setY(std::clamp(coin.y(), libre.top(), std::max(libre.top(), yMax)));
    // Only a visible window is moved.
    if (coin != fenetre_->pos() && fenetre_->isVisible()) fenetre_->move(coin);
  }

  QWidget* fenetre_;
  bool occupe_ = false;
};

}  // namespace

void LaisserLaPlaceAuTitre(QWidget* fenetre) {
  if (!fenetre) return;
  QFont police = QGuiApplication::font();
  police.setBold(true);  // title bars mostly write in bold
  // The title's width is measured in the application's font made bold, as an estimate of the title
  // bar's font.
  const int titre = QFontMetrics(police).horizontalAdvance(fenetre->windowTitle());
  // The window's icon and its close, maximise and minimise buttons.
  constexpr int kBoutons = 150;
  // The minimum width is only ever raised, never lowered below what the window already asks.
  fenetre->setMinimumWidth(std::max(fenetre->minimumWidth(), titre + kBoutons));
}

void TenirDansLEcran(QWidget* fenetre) {
  if (!fenetre) return;
  fenetre->installEventFilter(new GardienEcran(fenetre));
}

// The stored text needs at least five comma fields. A rectangle smaller than `minimum` is ignored,
// and then the default is not applied either, but the maximised flag is still honoured. Example:
// "10,20,800,600,1" with a 400x300 minimum sets that geometry and maximises the window.
void RestaurerPlace(QWidget* fenetre, const char* cle, QSize minimum, QSize defaut) {
  const QStringList p = QString::fromStdString(ReadWindowPosition(cle)).split(',');
  if (p.size() >= 5) {
    const QRect r(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
    if (r.width() >= minimum.width() && r.height() >= minimum.height()) fenetre->setGeometry(r);
    if (p[4].trimmed() == "1") fenetre->setWindowState(fenetre->windowState() | Qt::WindowMaximized);
  } else {
    fenetre->resize(defaut);
  }
  TenirDansLEcran(fenetre);
}

void SauverPlace(const QWidget* fenetre, const char* cle) {
  // A maximised window saves its normal geometry, so restoring gives back the unmaximised size and
  // the flag maximises it again.
  const QRect g = fenetre->isMaximized() ? fenetre->normalGeometry() : fenetre->geometry();
  WriteWindowPosition(cle, QString("%1,%2,%3,%4,%5")
                               .arg(g.left())
                               .arg(g.top())
                               .arg(g.width())
                               .arg(g.height())
                               .arg(fenetre->isMaximized() ? 1 : 0)
                               .toStdString());
}

}  // namespace fw
