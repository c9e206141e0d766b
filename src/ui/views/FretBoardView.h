// TFFretBoard and TFKeyBoard: the notes around the edit cursor on a guitar
// neck and on a piano keyboard, each with its row of controls, docked in a
// toolbar of the main window. A click enters or removes a note at the
// cursor through the editor (one undo step); a right click then moves on.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/FretBoard.h"

class QGridLayout;
class QLabel;
class QPainter;
class QToolButton;

namespace fw {

class ControllerContext;
class SurfaceVue;
class cEditeur;

// The scale shown by the views (chosen in the scales dialog).
struct GammeVue {
  std::vector<PointGamme> Points;  // on the cursor track's neck
  std::vector<int> Classes;        // pitch classes, the tonic first
};

// What the two views share: the drawing surface, the row of controls (move
// left and right, the display menu, the scales button, the note under the
// mouse) and the click that enters a note at the cursor.
class VueInstrument : public QWidget {
  Q_OBJECT

 public:
  // Redraws for the cursor and the options.
  virtual void Actualiser() = 0;
  // Switches to the scale display (the scales dialog does it when shown).
  void MontrerGamme();
  QString TexteSurvol() const;
  // Asks for the scales dialog.
  std::function<void()> OuvrirGammes;

 protected:
  // The captions of the shared controls in the view's language section.
  struct Legendes {
    std::string_view section;
    int gauche, droite, affichage, gammes;
  };
  // `mode` is the display setting the menu `modes` sets; the controls are
  // laid out in the first rows of Commandes(), the surface fills the rest.
  VueInstrument(ControllerContext& ctx, const GammeVue& gamme, const char* nom, const char* nomSurface,
                const Legendes& legendes, int32_t& mode, const std::vector<std::pair<int, QString>>& modes,
                int largeurSurvol, QWidget* parent);
  // No scale chosen yet for this view.
  virtual bool SansGamme() const = 0;
  // Called on a click on the surface and on the mouse moving over it, in the picture's pixels.
  virtual void Cliquer(QPointF base, Qt::MouseButton bouton) = 0;
  virtual void Survoler(QPointF base) = 0;
  // Clicks are taken only on a fretted track while nothing plays.
  bool SaisiePossible() const;
  // Runs `saisie` as one edit; a right click then moves on to the next beat.
  void Saisir(Qt::MouseButton bouton, const std::function<void(cEditeur&)>& saisie);

  QGridLayout* Commandes() const { return commandes_; }
  QToolButton* Gammes() const { return gammes_; }

  ControllerContext& ctx_;
  const GammeVue& gamme_;
  int32_t& reglageMode_;
  SurfaceVue* surface_ = nullptr;
  QLabel* survol_ = nullptr;
  QToolButton* mode_ = nullptr;

 private:
  QGridLayout* commandes_ = nullptr;
  QToolButton* gammes_ = nullptr;
};

class TFFretBoard : public VueInstrument {
  Q_OBJECT

 public:
  TFFretBoard(ControllerContext& ctx, const GammeVue& gamme, QWidget* parent = nullptr);
  void Actualiser() override;
  // The neck, and where a string and fret of the neck are on it.
  QWidget* Manche() const;
  QPoint PointDe(int corde, int position) const;
  GeometrieManche Geo() const;
  std::vector<Marqueur> Marqueurs() const;

 private:
  bool SansGamme() const override { return gamme_.Points.empty(); }
  void Cliquer(QPointF base, Qt::MouseButton bouton) override;
  void Survoler(QPointF base) override;
  void Peindre(QPainter& p) const;

  QToolButton* noms_ = nullptr;
  QToolButton* style_ = nullptr;
};

class TFKeyBoard : public VueInstrument {
  Q_OBJECT

 public:
  TFKeyBoard(ControllerContext& ctx, const GammeVue& gamme, QWidget* parent = nullptr);
  void Actualiser() override;
  QWidget* Clavier() const;
  QPoint PointDe(int cle) const;
  // The keys marked, with what marks them.
  std::vector<std::pair<int, GenreMarqueur>> Touches() const;

 private:
  bool SansGamme() const override { return gamme_.Classes.empty(); }
  void Cliquer(QPointF base, Qt::MouseButton bouton) override;
  void Survoler(QPointF base) override;
  void Peindre(QPainter& p) const;
};

}  // namespace fw
