// Printed pages read back from a recording paint device: the ink of every
// text (fret numbers, lyrics, chord names, beat texts, repeat counts,
// measure numbers, the title block and the page number) stays clear of
// every other text, and the music stays between the title block and the
// page number, on scores with lyrics, repeats, chord names and mixed
// durations.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ScoreGenerator.h"
#include "view/ImageExport.h"
#include "view/Print.h"
#include "view/PrintLayout.h"
#include "view/ViewFixtures.h"

namespace fw::view {
namespace {

using fw::test::BeatSpec;
using fw::test::MesuresDeNoires;
using fw::test::NouvellePartition;
using fw::test::PoserNote;
using fw::test::Remplir;

// 10 pixels per millimetre, so the sheet reports 254 dots per inch.
constexpr double kPxMm = 10;  // device pixels per millimetre

// One recorded mark. Only marks carrying text take part in the collision check.
struct Encre {
  QString texte;  // empty for a line, block, path or glyph of the music font
  QRectF boite;   // device pixels
};

// A paint engine that draws nothing and keeps the box of every mark. It is
// not the raster engine, so the painters take their paper path, as for a
// printer or a PDF file.
class Releveur : public QPaintEngine {
 public:
  // All features are declared, so QPainter passes drawing calls to these overrides instead of
  // emulating them.
  Releveur() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // Keeps the current transform so every recorded box ends up in device pixels.
  void updateState(const QPaintEngineState& s) override {
    if (s.state() & QPaintEngine::DirtyTransform) t_ = s.transform();
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Marque(r); }
  void drawRects(const QRectF* r, int n) override {
    for (int i = 0; i < n; ++i) Marque(r[i]);
  }
  void drawRects(const QRect* r, int n) override {
    for (int i = 0; i < n; ++i) Marque(QRectF(r[i]));
  }
  void drawLines(const QLineF* l, int n) override {
    // A line is kept as the box of its two ends; straight lines give zero-area boxes, which
    // HorsZone then skips.
    for (int i = 0; i < n; ++i) Marque(QRectF(l[i].p1(), l[i].p2()).normalized());
  }
  void drawLines(const QLine* l, int n) override {
    for (int i = 0; i < n; ++i) Marque(QRectF(QPointF(l[i].p1()), QPointF(l[i].p2())).normalized());
  }
  void drawEllipse(const QRectF& r) override { Marque(r); }
  void drawPath(const QPainterPath& p) override { Marque(p.boundingRect()); }
  void drawPolygon(const QPointF* pts, int n, PolygonDrawMode) override {
    QPolygonF poly;
    for (int i = 0; i < n; ++i) poly << pts[i];
    Marque(poly.boundingRect());
  }
  void drawPoints(const QPointF* pts, int n) override {
    for (int i = 0; i < n; ++i) Marque(QRectF(pts[i], QSizeF(0, 0)));
  }
  // Text that trims to nothing is treated as a music-font glyph: a box from baseline minus ascent
  // to baseline plus descent, marked without text. Real text gets the tight box of its ink, moved
  // to the baseline point and mapped to the device.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QString t = item.text();
    if (t.trimmed().isEmpty()) {
      // A glyph of the music font: its advance box.
      Marque(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
      return;
    }
    QRectF encre = QFontMetricsF(item.font()).tightBoundingRect(t);
    encres.push_back({t, t_.mapRect(encre.translated(p))});
  }

  std::vector<Encre> encres;

 private:
  void Marque(const QRectF& r) { encres.push_back({QString(), t_.mapRect(r)}); }
  QTransform t_;
};

// An A4 sheet of 2100 by 2970 pixels. paintEngine is const, so the recorder is mutable to be
// handed out.
class Feuille : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &moteur; }
  mutable Releveur moteur;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return static_cast<int>(210 * kPxMm);
      case PdmHeight: return static_cast<int>(297 * kPxMm);
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return static_cast<int>(kPxMm * 25.4);
      case PdmDepth: return 32;
      case PdmNumColors: return 1 << 24;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }
};

// What one printed page holds.
std::vector<Encre> Relever(const cPartition& s, const OptionsImpression& o, const CoucheImpression& c, int page) {
  Feuille f;
  QPainter p(&f);
  // Draws only the requested page, from page to the same page.
  DessinerPages(p, kPxMm, s, o, c, page, page, {});
  p.end();
  return std::move(f.moteur.encres);
}

// Every pair of texts whose inks overlap by more than a tenth of a millimetre.
std::string Collisions(const std::vector<Encre>& encres, int page) {
  std::ostringstream out;
  std::vector<const Encre*> textes;
  for (const Encre& e : encres) {
    if (!e.texte.isEmpty()) textes.push_back(&e);
  }
  // Each box is shrunk by half the margin on every side, so two texts fail only when they overlap
  // by more than 0.1 mm (1 pixel).
  const double marge = 0.1 * kPxMm;
  int n = 0;
  for (size_t i = 0; i < textes.size(); ++i) {
    const QRectF a = textes[i]->boite.adjusted(marge / 2, marge / 2, -marge / 2, -marge / 2);
    for (size_t j = i + 1; j < textes.size(); ++j) {
      if (!a.intersects(textes[j]->boite.adjusted(marge / 2, marge / 2, -marge / 2, -marge / 2))) continue;
      // Only the first eight overlaps are written out; setting FW_DBG in the environment adds both
      // boxes' positions and sizes.
      if (++n <= 8) {
        out << "page " << page << ": \"" << textes[i]->texte.toStdString() << "\" touches \""
            << textes[j]->texte.toStdString() << "\" at " << textes[j]->boite.x() / kPxMm << ", "
            << textes[j]->boite.y() / kPxMm << " mm\n";
        if (getenv("FW_DBG")) {
          const QRectF& p = textes[i]->boite;
          const QRectF& q = textes[j]->boite;
          out << p.x() / kPxMm << "," << p.y() / kPxMm << " " << p.width() / kPxMm << "x" << p.height() / kPxMm << " / "
              << q.x() / kPxMm << "," << q.y() / kPxMm << " " << q.width() / kPxMm << "x" << q.height() / kPxMm << "\n";
        }
      }
    }
  }
  return out.str();
}

// The music of a page stays above its page number and below the first
// page's title block.
std::string HorsZone(const std::vector<Encre>& encres, const QString& pied, const QStringList& entete, int page) {
  std::ostringstream out;
  // The footer's highest top sets the lower limit and the header's lowest bottom the upper one.
  // The header is only given for page 1, so on other pages the upper limit stays 0.
  double haut = 0, bas = 1e9;
  for (const Encre& e : encres) {
    if (e.texte.isEmpty()) continue;
    if (e.texte == pied) bas = std::min(bas, e.boite.top());
    if (entete.contains(e.texte)) haut = std::max(haut, e.boite.bottom());
  }
  for (const Encre& e : encres) {
    // Zero-area boxes and the header and footer texts themselves are skipped; only the first mark
    // out of bounds is reported.
    if (e.boite.isEmpty() || (!e.texte.isEmpty() && (e.texte == pied || entete.contains(e.texte)))) continue;
    if (e.boite.bottom() > bas || e.boite.top() < haut) {
      out << "page " << page << ": \"" << e.texte.toStdString() << "\" (" << e.boite.x() / kPxMm << ", "
          << e.boite.y() / kPxMm << " mm) leaves the music's room between " << haut / kPxMm << " and " << bas / kPxMm
          << " mm\n";
      break;
    }
  }
  return out.str();
}

// A song of mixed durations with long syllables, chord names on
// neighbouring eighths, texts, repeat counts at the end of lines and
// alternate endings.
void Melange(cPartition& s) {
  // Twenty-four measures whose beat pattern cycles with m % 4.
  const int n = 24;
  NouvellePartition(s, n);
  s.Informations.Titre = "Crowded Song";
  s.Informations.Auteur = "Someone";
  const char* syllabes[] = {"wonderful", "I", "never", "thought", "so", "many", "words", "could", "fit"};
  const char* accords[] = {"Cmaj7", "F#m7b5", "G7sus4", "Am", "Bbmaj9", "E"};
  for (int m = 1; m <= n; ++m) {
    switch (m % 4) {
      case 0: Remplir(s, m, 1, {{DUREE_CROCHE}, {DUREE_CROCHE}, {DUREE_CROCHE}, {DUREE_CROCHE}, {DUREE_BLANCHE}}); break;
      case 1: Remplir(s, m, 1, {{DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_DOUBLE}, {DUREE_NOIRE},
                                {DUREE_BLANCHE}}); break;
      case 2: Remplir(s, m, 1, {{DUREE_CROCHE, false, 3}, {DUREE_CROCHE, false, 3}, {DUREE_CROCHE, false, 3},
                                {DUREE_NOIRE, true}, {DUREE_CROCHE}, {DUREE_NOIRE}}); break;
      default: Remplir(s, m, 1, {{DUREE_BLANCHE, true}, {DUREE_NOIRE}}); break;
    }
    cMesurePiste& mp = *s.MesurePiste(m, 1);
    for (int b = 1; b <= mp.NbAccords(); ++b) {
      // Two notes per beat on strings two apart modulo 6, so they never fall on the same string.
      PoserNote(s, m, 1, b, 1 + (b + m) % 6, NOTE_NORMALE, (b * 7 + m) % 24);
      PoserNote(s, m, 1, b, 1 + (b + m + 2) % 6, NOTE_NORMALE, (b * 5 + m) % 13);
      cAccord& a = *mp.Accord(b);
      a.DefinirSyllabe(1, syllabes[(b + m) % 9]);
      // A second verse on every third measure.
      if (m % 3 == 0) a.DefinirSyllabe(2, syllabes[(b + m + 4) % 9]);
      // Chord names on beats 1 to 3 of even measures; beat 1 of measures 2, 10 and 18 also gets a
      // fingered diagram.
      if (b <= 3 && m % 2 == 0) {
        ChordRecord& ch = a.Diagramme.Ensure().Accord;
        ch.Nom = accords[(b + m) % 6];
        ch.Cases.fill(-1);
        ch.TypeAccord = 12;
        if (m % 8 == 2 && b == 1) ch.Cases = {0, 1, 0, 2, 3, -1, -1}, ch.TypeAccord = 0, ch.Frette = 1;
      }
      if (b == mp.NbAccords() && m % 5 == 0) a.Texte.Ensure().Texte = "rit. poco a poco";
    }
    // Recomputed after the beats were edited.
    mp.CalculerRemplissage();
    cMesure& h = *s.Mesure(m);
    // Repeat starts on measures 1, 7, 13 and 19. Measures 6, 12, 18 and 24 end with a count, 13 on
    // measure 12 for a two-digit count, and second endings; first endings fall on 5, 11, 17 and
    // 23.
    if (m % 6 == 1) h.RepetDebut = true;
    if (m % 6 == 0) h.NbRenv = m == 12 ? 13 : 3;
    if (m % 6 == 5) h.FinAlternative = 1;
    if (m % 6 == 0) h.FinAlternative = 2;
  }
}

TEST(PrintCollisions, TextsNeverTouchAndMusicStaysBetweenHeaderAndFooter) {
  AffichageHorsEcran affichage;
  struct Cas {
    const char* nom;
    std::function<void(cPartition&)> score;
    bool multipiste;
    int densite;
  };
  const Cas cas[] = {
      {"mixed song, normal", Melange, false, 1},
      {"mixed song, compact", Melange, false, 2},
      {"mixed song, spacious", Melange, false, 0},
      {"band song", [](cPartition& s) { bench::GenerateBand(s, 40); }, true, 1},
      {"band song, compact", [](cPartition& s) { bench::GenerateBand(s, 40); }, true, 2},
      {"short score", [](cPartition& s) {
         NouvellePartition(s, 3);
         MesuresDeNoires(s, 3);
         s.Informations.Titre = "Short";
       }, false, 1},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    cPartition s;
    k.score(s);
    OptionsImpression o;
    o.Multipiste = k.multipiste;
    o.Param.Densite_Prt = k.densite;
    // The text width comes from LargeurTexteImpression before pages are laid out.
    o.LargeurTexte = LargeurTexteImpression();
    // Pages are laid out once; each is then drawn on its own.
    CoucheImpression c(s, o);
    const int pages = static_cast<int>(c.Pages().size());
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
      const std::vector<Encre> encres = Relever(s, o, c, page);
      EXPECT_EQ(Collisions(encres, page), "");
      // The footer is "title - page"; a single-track print with a named track adds the name in
      // brackets after the title.
      QString pied = QString::fromStdString(s.Informations.Titre) + " - " + QString::number(page);
      if (!k.multipiste && !s.Piste(1)->Nom.empty()) {
        pied = QString::fromStdString(s.Informations.Titre + " (" + s.Piste(1)->Nom + ")") + " - " +
               QString::number(page);
      }
      QStringList entete;
      // Only page 1 carries the title block: title, author and the bracketed track name.
      if (page == 1) {
        for (const std::string& t : {s.Informations.Titre, s.Informations.Auteur, "(" + s.Piste(1)->Nom + ")"}) {
          if (!t.empty()) entete << QString::fromStdString(t);
        }
      }
      EXPECT_EQ(HorsZone(encres, pied, entete, page), "");
    }
  }
}

}  // namespace
}  // namespace fw::view
