// The curve editor of the bend and tremolo-bar dialogs: the working state
// of a curve (type, amplitude, one value and one vibrato per position 0..60),
// the arithmetic that turns pointer positions into grid positions and values
// and applies the mouse rules, and the small widget that paints the grid
// and forwards the mouse to that arithmetic.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/Effects.h"
#include "model/ToggleEffect.h"

namespace fw {

enum class GenreCourbe { Bend, TremoloBar };

enum class BoutonSouris { Gauche, Droit, Milieu };

inline constexpr int NB_POSITIONS_COURBE = 61;  // positions 0..60
inline constexpr int NB_LIGNES_AMPLITUDE = 12;

// Where the grid lies in the drawing area for a screen scale s (pixels per
// inch / 96): left edge L, zero line B, 5 s pixels per position, 10 s pixels
// per value step (25 for the bend, 50 for the tremolo bar).
struct GeometrieCourbe {
  GenreCourbe genre = GenreCourbe::Bend;
  double s = 1.0;

  int L() const;
  int B() const;
  int Pas() const { return genre == GenreCourbe::Bend ? 25 : 50; }
  int X(int position) const;
  int Y(int valeur) const;
  // The grid position under x: -1 counts as 0 and 61 as 60; nothing outside.
  std::optional<int> Position(int x) const;
  // The value under y, on the grid's steps; nothing outside the value range.
  std::optional<int> Valeur(int y) const;
  // Width and height the drawing area needs.
  int Largeur() const;
  int Hauteur() const;
};

class EtatCourbe {
 public:
  explicit EtatCourbe(GenreCourbe genre);

  GenreCourbe Genre() const { return genre_; }
  int Type() const { return type_; }
  int Amplitude() const { return amplitude_; }
  // The list line of the amplitude (0 = the largest).
  int Ligne() const;
  int ValeurA(int p) const { return valeurs_[static_cast<size_t>(p)]; }
  int VibratoA(int p) const { return vibratos_[static_cast<size_t>(p)]; }
  bool APoint(int p) const;
  int Vide() const { return genre_ == GenreCourbe::Bend ? -1 : -1000; }

  // The first and last types of this dialog's buttons, and the amplitude of a list line.
  int PremierType() const { return genre_ == GenreCourbe::Bend ? 1 : 6; }
  int DernierType() const { return genre_ == GenreCourbe::Bend ? 5 : 11; }
  int AmplitudeDeLigne(int ligne) const;

  // An existing curve, or a new one (type 0, amplitude one tone).
  void Charger(const cEffet_Bend* courbe);
  // A type button or an amplitude line clicked: the preset of `type` (0: an
  // empty curve) at the amplitude of `ligne` replaces every point.
  void Choisir(int type, int ligne);
  // "Clear": no type, no point.
  void Effacer();
  // A click (or a drag step) at (x, y) in the drawing area. Returns true when
  // the curve changed.
  bool Clic(const GeometrieCourbe& g, int x, int y, BoutonSouris bouton);
  // Whether a left click at (x, y) would delete a point.
  bool Supprimerait(const GeometrieCourbe& g, int x, int y) const;
  // While the button is held: the point at the pointer's position follows the
  // pointer's height. Returns true when the curve changed.
  bool Glisser(const GeometrieCourbe& g, int x, int y);

  // What OK hands back: type 0 removes the curve.
  CurveDialogResult Resultat() const;
  // The curve as the dialog shows it (for listening).
  cEffet_Bend Courbe() const;

 private:
  void Vider();
  GenreCourbe genre_;
  int type_ = 0;
  int amplitude_ = 100;
  std::array<int, NB_POSITIONS_COURBE> valeurs_{};
  std::array<uint8_t, NB_POSITIONS_COURBE> vibratos_{};
};

// The drawing area: paints the grid and the curve of an EtatCourbe and
// applies the mouse to it.
class CurveEditor : public QWidget {
  Q_OBJECT

 public:
  CurveEditor(EtatCourbe& etat, double echelle, QWidget* parent = nullptr);
  const GeometrieCourbe& Geometrie() const { return geometrie_; }
  // Called after the mouse changed the curve.
  std::function<void()> Change;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Applique();
  // A left press on a point at its own height deletes it on release, unless
  // the pointer moved it first.
  std::optional<QPoint> suppression_;
  EtatCourbe& etat_;
  GeometrieCourbe geometrie_;
};

}  // namespace fw
