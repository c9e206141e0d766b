// Windows that fit the screen they open on: a dialog taller or wider than the
// room the desktop leaves is made smaller and kept whole on screen, its
// pages scrolling inside; on a large screen nothing changes.
#pragma once

#include <QScrollArea>

class QWidget;

namespace fw {

// A scroll area for one page of a window: as large as the page wants when
// there is room (no scroll bars), scrolling when the window is held smaller.
class PageDefilante : public QScrollArea {
 public:
  explicit PageDefilante(QWidget* page, QWidget* parent = nullptr);
  QSize sizeHint() const override;
};

// Keeps the top-level window `fenetre` within the available area of its
// screen, title bar included, whenever it is shown or grows.
void TenirDansLEcran(QWidget* fenetre);

// A small window at least as wide as its title needs in the title bar
// (its buttons beside it), so that the title is read whole.
void LaisserLaPlaceAuTitre(QWidget* fenetre);

// Where a window was last time, kept in the settings ("Window Position",
// `cle`: "left,top,width,height,maximised"). Restoring takes a stored place
// of at least `minimum`, else gives the window `defaut`; it is then kept on
// the screen.
void RestaurerPlace(QWidget* fenetre, const char* cle, QSize minimum, QSize defaut);
void SauverPlace(const QWidget* fenetre, const char* cle);

}  // namespace fw
