// Toolbar and menu pictures that stay readable on a dark desktop palette:
// the program's own pictures are drawn in a dark ink, which is changed for
// the palette's text colour (and the blue for a lighter one) when the window
// colour is dark.
#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

namespace fw {

// The palette's window colour is dark.
bool PaletteSombre(const QPalette& palette);

// The SVG picture at `path`, recoloured for `palette` when it is dark; a
// null icon when there is no such picture.
QIcon IconeSelonPalette(const QString& path, const QPalette& palette);

}  // namespace fw
