// TFFretBoard and TFKeyBoard: the notes around the edit cursor on a guitar
// neck and on a piano keyboard, each with its row of controls, docked in a
// toolbar of the main window. A click enters or removes a note at the
// cursor through the editor (one undo step); a right click then moves on.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "tools/FretBoard.h"

class QLabel;
class QToolButton;

namespace fw {

class ControllerContext;
class SurfaceVue;

// The scale shown by the views (chosen in the scales dialog).
struct GammeVue {
  std::vector<PointGamme> Points;  // on the cursor track's neck
  std::vector<int> Classes;        // pitch classes, the tonic first
};

class TFFretBoard : public QWidget {
  Q_OBJECT

 public:
  TFFretBoard(ControllerContext& ctx, const GammeVue& gamme, QWidget* parent = nullptr);
  // Redraws for the cursor and the options.
  void Actualiser();
  // Switches to the scale display (the scales dialog does it when shown).
  void MontrerGamme();
  // The neck, and where a string and fret of the neck are on it.
  QWidget* Manche() const;
  QPoint PointDe(int corde, int position) const;
  QString TexteSurvol() const;
  GeometrieManche Geo() const;
  std::vector<Marqueur> Marqueurs() const;
  // Asks for the scales dialog.
  std::function<void()> OuvrirGammes;

 private:
  void Cliquer(QPointF base, Qt::MouseButton bouton);
  void Survoler(QPointF base);
  void TraduireMenus();

  ControllerContext& ctx_;
  const GammeVue& gamme_;
  SurfaceVue* manche_ = nullptr;
  QLabel* survol_ = nullptr;
  QToolButton* mode_ = nullptr;
  QToolButton* noms_ = nullptr;
  QToolButton* style_ = nullptr;
};

class TFKeyBoard : public QWidget {
  Q_OBJECT

 public:
  TFKeyBoard(ControllerContext& ctx, const GammeVue& gamme, QWidget* parent = nullptr);
  void Actualiser();
  void MontrerGamme();
  QWidget* Clavier() const;
  QPoint PointDe(int cle) const;
  QString TexteSurvol() const;
  // The keys marked, with what marks them.
  std::vector<std::pair<int, GenreMarqueur>> Touches() const;
  std::function<void()> OuvrirGammes;

 private:
  void Cliquer(QPointF base, Qt::MouseButton bouton);
  void Survoler(QPointF base);

  ControllerContext& ctx_;
  const GammeVue& gamme_;
  SurfaceVue* clavier_ = nullptr;
  QLabel* survol_ = nullptr;
  QToolButton* mode_ = nullptr;
};

}  // namespace fw
