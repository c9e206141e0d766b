/*
 * Supplies every notation symbol from the Emmentaler font by two routes. Instance builds one
 * object whose constructor finds the font file and stores each symbol's outline at 1000 px; Chemin
 * and Boite scale those outlines, and Dessiner fills them on screens and images. On other
 * painters, such as printers and PDF writers, Dessiner instead registers the font with the running
 * application (Impl::ChargerPolice), maps each symbol to a glyph index and hands real glyphs, one
 * QRawFont per size, to the glyph batcher. DessinerNombre and DessinerGrace build time-signature
 * numbers and grace notes out of Dessiner, and PoliceEcran maps the screen parameters' font names
 * onto installed faces.
 */
#include "view/MusicGlyphs.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTransform>
#include <array>
#include <map>
#include <cmath>

#include "view/PaintTools.h"

namespace fw::view {

namespace {

// Code points of the Emmentaler glyphs (LilyPond 2.24), by glyph name.
struct Glyphe {
  Symbole s;
  char32_t code;
  const char* nom;
};
// Entries are looked up through g.s, not by position. A zero code marks a symbol built as a path
// rather than taken from the font. Several symbols share one code, so they draw the same head.
constexpr Glyphe kGlyphes[] = {
    {Symbole::CleSol, 0xE085, "clefs.G"},
    {Symbole::CleFa, 0xE083, "clefs.F"},
    {Symbole::ClePercussion, 0xE08B, "clefs.percussion"},
    {Symbole::Diese, 0xE013, "accidentals.sharp"},
    {Symbole::Bemol, 0xE021, "accidentals.flat"},
    {Symbole::Becarre, 0xE01D, "accidentals.natural"},
    {Symbole::TeteNoire, 0xE0EA, "noteheads.s2"},
    {Symbole::TeteBlanche, 0xE0E9, "noteheads.s1"},
    {Symbole::TeteRonde, 0xE0E8, "noteheads.s0"},
    {Symbole::TeteMorte, 0xE0F6, "noteheads.s2cross"},
    {Symbole::TeteHarmonique, 0xE204, "noteheads.s2harmonic"},
    {Symbole::HarmoniqueNaturel, 0xE203, "noteheads.s0harmonic"},
    {Symbole::TeteCroix, 0xE0F6, "noteheads.s2cross"},
    {Symbole::TeteCroixCerclee, 0xE0F7, "noteheads.s2xcircle"},
    {Symbole::TeteLosange, 0xE0ED, "noteheads.s2diamond"},
    {Symbole::TeteCharleyOuvert, 0xE0F6, "noteheads.s2cross"},
    {Symbole::TeteTriangle, 0xE0F0, "noteheads.s2triangle"},
    {Symbole::DrapeauHaut1, 0xE0D2, "flags.u3"},
    {Symbole::DrapeauHaut2, 0xE0D3, "flags.u4"},
    {Symbole::DrapeauHaut3, 0xE0D4, "flags.u5"},
    {Symbole::DrapeauHaut4, 0xE0D5, "flags.u6"},
    {Symbole::DrapeauBas1, 0xE0DA, "flags.d3"},
    {Symbole::DrapeauBas2, 0xE0DB, "flags.d4"},
    {Symbole::DrapeauBas3, 0xE0DC, "flags.d5"},
    {Symbole::DrapeauBas4, 0xE0DD, "flags.d6"},
    {Symbole::BarreGrace, 0xE0E2, "flags.ugrace"},
    {Symbole::Ouvert, 0, "scripts.open"},
    {Symbole::Chiffre0, U'0', "zero"},
    {Symbole::Chiffre1, U'1', "one"},
    {Symbole::Chiffre2, U'2', "two"},
    {Symbole::Chiffre3, U'3', "three"},
    {Symbole::Chiffre4, U'4', "four"},
    {Symbole::Chiffre5, U'5', "five"},
    {Symbole::Chiffre6, U'6', "six"},
    {Symbole::Chiffre7, U'7', "seven"},
    {Symbole::Chiffre8, U'8', "eight"},
    {Symbole::Chiffre9, U'9', "nine"},
};
// Arrays indexed by Symbole get this size, which holds only while Chiffre9 stays the last
// enumerator.
constexpr size_t kNbSymboles = static_cast<size_t>(Symbole::Chiffre9) + 1;

// Where Debian installs the font; the folder carries LilyPond's version.
QString TrouverPolice() {
  QDir racine("/usr/share/lilypond");
  // Version folders come in reverse name order, so the one that sorts last is tried first. The
  // first folder that holds the font wins, and an empty string means none was found.
  const QStringList versions = racine.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
  for (const QString& v : versions) {
    QString f = racine.filePath(v + "/fonts/otf/emmentaler-20.otf");
    if (QFileInfo::exists(f)) return f;
  }
  return {};
}

}  // namespace

// Size of the font whose glyphs a page description takes: the painter
// scales them to the symbol's size.
constexpr int kTaillePolice = 100;

struct GlyphesMusique::Impl {
  // Kept at 1000 px so that Chemin only has to multiply by taillePx / 1000.
  std::array<QPainterPath, kNbSymboles> chemins;  // at 1000 px: font units
  // For printers and PDF files the symbols are glyphs of the music font
  // itself, which the file then carries once as a font: far smaller and
  // faster than an outline per symbol. Empty when the font cannot be
  // installed for the application. Loaded for the application that draws
  // (a command-line tool may make and close several).
  const QCoreApplication* application = nullptr;
  // Stays invalid until ChargerPolice has found every coded glyph; until then Dessiner keeps to
  // the outlines.
  QRawFont police;
  // Glyph index per symbol; 0 means no glyph, which sends Dessiner to the outline.
  std::array<quint32, kNbSymboles> glyphes{};
  // The font at each size drawn (a handful: heads, clefs, digits, flags).
  std::map<int, QRawFont> tailles;

  // Sizes are keyed in 1/64 px, so requests within 1/128 px share one QRawFont: kTailleTetes, 21.5
  // px, becomes key 1376 and is set back to 21.5 px. Dessiner names its batch with the same
  // rounding.
  const QRawFont& Taille(double taillePx) {
    const int cle = static_cast<int>(std::lround(taillePx * 64));
    auto it = tailles.find(cle);
    if (it == tailles.end()) {
      QRawFont f = police;
      f.setPixelSize(cle / 64.0);
      it = tailles.emplace(cle, f).first;
    }
    return it->second;
  }

  void ChargerPolice(const QString& fichier) {
    // Comparing with the current application instance makes this run once per application. A later
    // application, made after an earlier one closed, reloads from scratch, while repeated calls in
    // the same application return at once.
    if (application == QCoreApplication::instance()) return;
    application = QCoreApplication::instance();
    // Reset first, so any early return below leaves no font or glyph index from a previous
    // application in use.
    police = QRawFont();
    tailles.clear();
    glyphes.fill(0);
    const QStringList familles = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fichier));
    if (familles.isEmpty()) return;
    QFont f(familles.front());
    f.setPixelSize(kTaillePolice);
    // Without font merging, Qt cannot fill a missing glyph from another face, and the family check
    // below rejects a substitute face altogether.
    f.setStyleStrategy(QFont::NoFontMerging);
    QRawFont texte = QRawFont::fromFont(f);
    if (!texte.isValid() || !texte.familyName().startsWith("Emmentaler")) return;
    for (const Glyphe& g : kGlyphes) {
      if (g.code == 0) continue;
      QList<quint32> index = texte.glyphIndexesForString(QString::fromUcs4(&g.code, 1));
      // A single missing glyph returns before the font is kept, so police stays invalid and no
      // symbol takes the glyph route.
      if (index.isEmpty() || index.front() == 0) return;
      glyphes[static_cast<size_t>(g.s)] = index.front();
    }
    police = texte;
  }
};

// Digits go by their offset from Chiffre0, which needs Chiffre0 to Chiffre9 to stay consecutive in
// the enum.
bool SymboleDuCaractere(char c, Symbole& s) {
  switch (c) {
    case ':': s = Symbole::CleSol; return true;
    case ';': s = Symbole::CleFa; return true;
    case ']': s = Symbole::ClePercussion; return true;
    case 'D': s = Symbole::Diese; return true;
    case 'E': s = Symbole::Bemol; return true;
    case 'F': s = Symbole::Becarre; return true;
    case 'B': s = Symbole::TeteNoire; return true;
    case 'A': s = Symbole::TeteBlanche; return true;
    case '=': s = Symbole::TeteRonde; return true;
    case 'C': s = Symbole::TeteMorte; return true;
    case 'U': s = Symbole::TeteHarmonique; return true;
    case 'V': s = Symbole::HarmoniqueNaturel; return true;
    case '^': s = Symbole::TeteCroix; return true;
    case '_': s = Symbole::TeteCroixCerclee; return true;
    case '`': s = Symbole::TeteLosange; return true;
    case 'a': s = Symbole::TeteCharleyOuvert; return true;
    case '.': s = Symbole::TeteTriangle; return true;
    case 'H': s = Symbole::DrapeauHaut1; return true;
    case 'I': s = Symbole::DrapeauHaut2; return true;
    case 'J': s = Symbole::DrapeauHaut3; return true;
    case 'K': s = Symbole::DrapeauHaut4; return true;
    case 'L': s = Symbole::DrapeauBas1; return true;
    case 'M': s = Symbole::DrapeauBas2; return true;
    case 'N': s = Symbole::DrapeauBas3; return true;
    case 'O': s = Symbole::DrapeauBas4; return true;
    default:
      if (c >= '0' && c <= '9') {
        s = static_cast<Symbole>(static_cast<int>(Symbole::Chiffre0) + (c - '0'));
        return true;
      }
      return false;
  }
}

GlyphesMusique::~GlyphesMusique() = default;

// Opening at 1000 px makes pathForGlyph return outlines in the same units that chemins keeps.
// disponible_ ends true only when the file was found and opened and every coded symbol yields a
// glyph with a non-empty outline. A failure marks it false, but the loop goes on so the other
// symbols still get outlines.
GlyphesMusique::GlyphesMusique() : impl_(std::make_unique<Impl>()) {
  fichier_ = TrouverPolice();
  if (fichier_.isEmpty()) return;
  QRawFont police(fichier_, 1000);
  if (!police.isValid()) return;
  disponible_ = true;
  for (const Glyphe& g : kGlyphes) {
    QPainterPath& chemin = impl_->chemins[static_cast<size_t>(g.s)];
    if (g.code == 0) {
      // The open-hole circle is small enough to draw as a ring.
      chemin.addEllipse(QPointF(0, 0), 100, 100);
      // Under QPainterPath's default odd-even fill, the inner circle cuts a hole, leaving a ring
      // from radius 62 to 100 font units: about 1.3 to 2.15 px at 21.5 px.
      chemin.addEllipse(QPointF(0, 0), 62, 62);
      continue;
    }
    QString texte = QString::fromUcs4(&g.code, 1);
    QList<quint32> index = police.glyphIndexesForString(texte);
    if (index.isEmpty() || index.front() == 0) {
      disponible_ = false;
      continue;
    }
    chemin = police.pathForGlyph(index.front());
    if (chemin.isEmpty()) disponible_ = false;
  }
}

const GlyphesMusique& GlyphesMusique::Instance() {
  // A function-local static, built once on the first call with the language's thread-safe
  // initialisation; the private constructor leaves this the only instance.
  static const GlyphesMusique instance;
  return instance;
}

// Returns an empty path when the font was not found or the glyph had no outline. At 21.5 px the
// 1000-px outline is scaled by 0.0215.
QPainterPath GlyphesMusique::Chemin(Symbole s, double taillePx) const {
  const QPainterPath& unite = impl_->chemins[static_cast<size_t>(s)];
  return QTransform::fromScale(taillePx / 1000.0, taillePx / 1000.0).map(unite);
}

QRectF GlyphesMusique::Boite(Symbole s, double taillePx) const { return Chemin(s, taillePx).boundingRect(); }

void GlyphesMusique::Dessiner(QPainter& p, Symbole s, double taillePx, double x, double y, const QColor& c) const {
  // QImage and ordinary widget painting use the raster engine, so any other engine, such as a
  // printer or PDF writer, counts as paper; a painter with no engine does not.
  const bool papier = p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster;
  if (papier && disponible_) impl_->ChargerPolice(fichier_);
  const quint32 glyphe = impl_->glyphes[static_cast<size_t>(s)];
  // Ouvert has no glyph index, so it always takes the outline route, even on paper. The outline
  // check also keeps off the glyph route any symbol whose outline the constructor could not read.
  if (papier && glyphe != 0 && impl_->police.isValid() && !impl_->chemins[static_cast<size_t>(s)].isEmpty()) {
    // A glyph of the music font at its size and place, held with the
    // glyphs around it and written with them as one line of text.
    detail::LotGlyphes::Ajouter(p, QString::number(std::lround(taillePx * 64)), impl_->Taille(taillePx), {glyphe},
                                {QPointF(x, y)}, c);
    return;
  }
  detail::Vider(p);
  QPainterPath chemin = Chemin(s, taillePx);
  if (chemin.isEmpty()) {
    // Without the font a plain oval keeps the note readable.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // A filled oval 0.32 by 0.26 of the size, centred on y with its left edge at x: about 6.9 by
    // 5.6 px at 21.5 px.
    p.drawEllipse(QRectF(x, y - taillePx * 0.13, taillePx * 0.32, taillePx * 0.26));
    p.restore();
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.translate(x, y);
  p.fillPath(chemin, c);
  p.restore();
}

void GlyphesMusique::DessinerNombre(QPainter& p, int n, double hauteur, double cx, double cy,
                                    const QColor& c) const {
  const QString texte = QString::number(n);
  // Digits are two staff spaces (half the em) tall.
  double taille = hauteur * 2.0;
  double largeur = 0;
  // Every digit's box is measured before anything is drawn, so the number can be centred.
  // Characters with no symbol, such as a minus sign, are skipped.
  std::vector<std::pair<Symbole, QRectF>> chiffres;
  for (QChar ch : texte) {
    Symbole s;
    if (!SymboleDuCaractere(static_cast<char>(ch.unicode()), s)) continue;
    QRectF b = Boite(s, taille);
    chiffres.emplace_back(s, b);
    largeur += b.width() + 1;
  }
  // The total counts a 1 px gap after each digit, so the trailing gap is taken off. Two 6 px
  // digits give 14, start 6.5 px left of cx and span 13 px.
  double x = cx - (largeur - 1) / 2.0;
  for (const auto& [s, b] : chiffres) {
    // Without an outline, the whole number is drawn once as text in a screen font, and the return
    // keeps the digits from being drawn again.
    if (Chemin(s, taille).isEmpty()) {
      detail::Vider(p);
      p.save();
      QFont f = PoliceEcran("Arial", static_cast<int>(hauteur), true);
      p.setFont(f);
      p.setPen(c);
      p.drawText(QRectF(x, cy - hauteur / 2, b.width() + 2, hauteur), Qt::AlignCenter, texte);
      p.restore();
      return;
    }
    // The glyph's origin is its baseline: centre its ink on cy.
    Dessiner(p, s, taille, x - b.left(), cy - (b.top() + b.bottom()) / 2.0, c);
    x += b.width() + 1;
  }
}

void GlyphesMusique::DessinerGrace(QPainter& p, double x, double y, const QColor& c) const {
  // The head is drawn at 0.7 of a staff head: 15.05 px.
  const double t = kTailleTetes * 0.7;
  Dessiner(p, Symbole::TeteNoire, t, x, y, c);
  QRectF tete = Boite(Symbole::TeteNoire, t);
  // The stem stands on the head's right edge, less half a pixel so it overlaps the ink, or 3.5 px
  // right of x when there is no outline to measure.
  double xs = x + (tete.isEmpty() ? 4.0 : tete.right()) - 0.5;
  // The stem runs from just above the centre line to 14 px above it, and the flag and the slash
  // are both drawn with their origin at that tip.
  double tip = y - 14;
  detail::Vider(p);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(c, 0.8));
  p.drawLine(QPointF(xs, y - 1), QPointF(xs, tip));
  p.restore();
  Dessiner(p, Symbole::DrapeauHaut1, t, xs + 0.4, tip, c);
  Dessiner(p, Symbole::BarreGrace, t, xs + 0.4, tip, c);
}

QFont PoliceEcran(const std::string& nom, int points, bool gras, bool italique) {
  QString famille = QString::fromStdString(nom);
  // An empty name also gets Liberation Sans; any name not listed passes through unchanged as the
  // family.
  if (famille == "Arial" || famille.isEmpty()) famille = "Liberation Sans";
  else if (famille == "MS Sans Serif" || famille == "Small Fonts") famille = "DejaVu Sans";
  else if (famille == "Times New Roman") famille = "Liberation Serif";
  else if (famille == "Courier New") famille = "Liberation Mono";
  QFont f(famille);
  // 96 pixels per inch whatever the device says.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  f.setBold(gras);
  f.setItalic(italique);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Forwards a FontSpec's name, size, bold and italic flags.
QFont PoliceEcran(const FontSpec& f) { return PoliceEcran(f.Name, f.Size, f.Bold, f.Italic); }

}  // namespace fw::view
