// The notation symbols: every mark the score drawing takes from a music
// font (clefs, accidentals, note and drum heads, flags, time signature
// digits, harmonic marks, the grace note) comes from here, drawn from the
// Emmentaler font that LilyPond ships. Each symbol is drawn by its glyph
// origin, which the font puts where a musician anchors it: a head's origin
// is its left edge on the note's line or space, an accidental's its centre
// on the step, a clef's the line it names, a flag's the stem tip.
//
// The user fonts of the screen parameters ("Arial", "Small Fonts", ...) are
// mapped onto installed faces here too.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <memory>

#include "view/ScreenParams.h"

class QPainter;

namespace fw::view {

enum class Symbole {
  CleSol,         // ":"
  CleFa,          // ";"
  ClePercussion,  // "]"
  Diese,          // "D"
  Bemol,          // "E"
  Becarre,        // "F"
  TeteNoire,      // "B"
  TeteBlanche,    // "A"
  TeteRonde,      // "="
  TeteMorte,      // "C"
  TeteHarmonique,  // "U" on the staff and in the tablature
  HarmoniqueNaturel,  // "V"
  TeteCroix,          // "^" drum head
  TeteCroixCerclee,   // "_" drum head
  TeteLosange,        // grave accent, drum head
  TeteCharleyOuvert,  // "a" drum head
  TeteTriangle,       // "." drum head of any other drum
  DrapeauHaut1, DrapeauHaut2, DrapeauHaut3, DrapeauHaut4,  // "H".."K"
  DrapeauBas1, DrapeauBas2, DrapeauBas3, DrapeauBas4,      // "L".."O"
  BarreGrace,     // the slash of a grace note ("G" is built with it)
  Ouvert,         // the small circle over an open hi-hat
  Chiffre0, Chiffre1, Chiffre2, Chiffre3, Chiffre4, Chiffre5, Chiffre6, Chiffre7, Chiffre8, Chiffre9,
};

// The symbol that a character of the notation symbol alphabet stands for;
// false when the character is not one of them.
bool SymboleDuCaractere(char c, Symbole& s);

// Pixel size at which the staff symbols are drawn: a quarter head is seven
// pixels wide, so stems fall on its edges.
inline constexpr double kTailleTetes = 21.5;
// Size at which a clef spans the staff (one staff space is seven pixels).
inline constexpr double kTailleCles = 28.0;

class GlyphesMusique {
 public:
  // The font is loaded once; every later call is cheap.
  static const GlyphesMusique& Instance();

  bool Disponible() const { return disponible_; }
  const QString& Fichier() const { return fichier_; }

  // Outline of a symbol at a pixel size, origin at (0, 0), y downwards.
  QPainterPath Chemin(Symbole s, double taillePx) const;
  QRectF Boite(Symbole s, double taillePx) const;
  // Fills the symbol with its origin at (x, y) in the painter's current brush
  // colour `c`.
  void Dessiner(QPainter& p, Symbole s, double taillePx, double x, double y, const QColor& c) const;
  // A number (time signature) centred on (cx, cy), digits `hauteur` pixels tall.
  void DessinerNombre(QPainter& p, int n, double hauteur, double cx, double cy, const QColor& c) const;
  // A grace note: small head whose left edge is x, centred on y, with its
  // stem, flag and slash.
  void DessinerGrace(QPainter& p, double x, double y, const QColor& c) const;

 private:
  GlyphesMusique();
  ~GlyphesMusique();
  bool disponible_ = false;
  QString fichier_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The installed face and pixel size for a font named by the screen
// parameters ("Arial" is Liberation Sans; the small screen faces are DejaVu
// Sans), at 96 pixels per inch.
QFont PoliceEcran(const std::string& nom, int points, bool gras = false, bool italique = false);
QFont PoliceEcran(const FontSpec& f);
// Windows colour 0x00BBGGRR.
inline QColor CouleurWindows(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace fw::view
