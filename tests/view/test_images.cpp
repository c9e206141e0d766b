// Drawing into images: sizes of the export, the bad-measure colour, options
// that hide marks, the staff's accidentals, the cursor, chord diagrams and
// the notation glyphs. Checks look at pixel regions, not golden files.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "DemoScores.h"
#include "ScoreGenerator.h"
#include "view/MusicGlyphs.h"
#include "view/Painting.h"
#include "view/ViewFixtures.h"

namespace fw::view {
namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QGuiApplication* app_ = nullptr;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

using fw::test::MesuresDeNoires;
using fw::test::NouvellePartition;

// Pixels of colour c inside rectangle r.
int Compter(const QImage& img, const QRect& r, const QColor& c) {
  int n = 0;
  QRect z = r.intersected(img.rect());
  for (int y = z.top(); y <= z.bottom(); ++y) {
    for (int x = z.left(); x <= z.right(); ++x) n += img.pixelColor(x, y) == c;
  }
  return n;
}
// Pixels that are not the background.
int Encre(const QImage& img, const QRect& r) {
  int n = 0;
  QRect z = r.intersected(img.rect());
  for (int y = z.top(); y <= z.bottom(); ++y) {
    for (int x = z.left(); x <= z.right(); ++x) n += img.pixelColor(x, y) != QColor(Qt::white);
  }
  return n;
}

// Reddish (antialiased text in red) and dark pixels.
int CompterRouges(const QImage& img, const QRect& r) {
  int n = 0;
  QRect z = r.intersected(img.rect());
  for (int y = z.top(); y <= z.bottom(); ++y) {
    for (int x = z.left(); x <= z.right(); ++x) {
      QColor c = img.pixelColor(x, y);
      n += c.red() >= 160 && c.green() < 110 && c.blue() < 110;
    }
  }
  return n;
}
int CompterSombres(const QImage& img, const QRect& r) {
  int n = 0;
  QRect z = r.intersected(img.rect());
  for (int y = z.top(); y <= z.bottom(); ++y) {
    for (int x = z.left(); x <= z.right(); ++x) {
      QColor c = img.pixelColor(x, y);
      n += std::max({c.red(), c.green(), c.blue()}) < 100;
    }
  }
  return n;
}

struct Vue {
  cAffichage v;
  explicit Vue(const cPartition& s, int largeur = 800) {
    v.LargeurZone = largeur;
    v.CompterPistesVisibles(s);
    v.ActualiserPiste(s, 1);
  }
};

// The x range of measure m on its line.
QRect Zone(const cAffichage& v, int m, int hauteur) {
  const AffMesure& a = v.Mesure(m);
  int x1 = static_cast<int>(a.AffX) + v.Param.MargeGaucheLignes + 2;
  int x2 = static_cast<int>(a.AffX + a.AffLargeurFixe + a.AffLargeurContenu * a.AffEchelle) + v.Param.MargeGaucheLignes - 2;
  return QRect(QPoint(x1, a.AffY), QPoint(x2, a.AffY + hauteur - 1));
}

TEST(ExportImage, OneRowHeightPerLineAndTrack) {
  cPartition s;
  NouvellePartition(s, 9);
  fw::test::AjouterPiste(s);
  MesuresDeNoires(s, 9, 1);
  MesuresDeNoires(s, 9, 2);
  cAffichage v;
  v.VueMultipiste = true;
  v.LargeurZone = 600;
  v.CompterPistesVisibles(s);
  v.ActualiserPiste(s, 1);
  ASSERT_EQ(v.Mesure(9).AffLigne, 3);
  QImage img = DessinerExport(s, v);
  EXPECT_EQ(img.width(), 601);
  EXPECT_EQ(img.height(), 6 * 281);
  // Track 2's row of line 2 holds its string lines.
  int y = v.Mesure(v.NbMesures()).AffY - 280 * 2 + 280 + 70;
  EXPECT_GT(Compter(img, QRect(20, y, 500, 1), CouleurWindows(v.Param.ColLines)), 300);

  v.StandardNotation = false;
  v.ActualiserPiste(s, 1);
  v.HauteurLigne = 170;
  v.ActualiserPiste(s, 1);
  img = DessinerExport(s, v);
  EXPECT_EQ(img.height() % 171, 0);
  v.ScrollingVertical = false;  // the export needs vertical scrolling
  EXPECT_TRUE(DessinerExport(s, v).isNull());
}

TEST(ExportImage, IncompleteMeasureIsRedUntilFilled) {
  cPartition s;
  NouvellePartition(s, 3);
  MesuresDeNoires(s, 3);
  fw::test::Remplir(s, 2, 1, {{}, {}});
  fw::test::PoserNote(s, 2, 1, 1, 2);
  s.MesurePiste(2, 1)->CalculerRemplissage();
  Vue vue(s);
  vue.v.Param.FontNum.Col = 0;  // bar numbers are red by default
  QColor rouge = CouleurWindows(vue.v.Param.ColBadBar);
  QImage img = DessinerExport(s, vue.v);
  EXPECT_GT(Compter(img, Zone(vue.v, 2, 280), rouge), 20);
  EXPECT_EQ(Compter(img, Zone(vue.v, 1, 280), rouge), 0);
  EXPECT_EQ(Compter(img, Zone(vue.v, 3, 280), rouge), 0);
  // The measure holding the cursor keeps its colours while it is filled.
  s.NumMesureEC = 2;
  img = DessinerExport(s, vue.v);
  EXPECT_EQ(Compter(img, Zone(vue.v, 2, 280), rouge), 0);
  // A clean score keeps the colours of every incomplete measure.
  s.NumMesureEC = 1;
  img = DessinerExport(s, vue.v, true);
  EXPECT_EQ(Compter(img, Zone(vue.v, 2, 280), rouge), 0);
  EXPECT_GT(Encre(img, Zone(vue.v, 2, 280)), 20);
  MesuresDeNoires(s, 3);
  vue.v.ActualiserPiste(s, 1);
  img = DessinerExport(s, vue.v);
  EXPECT_EQ(Compter(img, Zone(vue.v, 2, 280), rouge), 0);
}

TEST(ExportImage, ShowOptionsRemoveTheirMarks) {
  cPartition s;
  NouvellePartition(s, 2);
  MesuresDeNoires(s, 2);
  cEffets_Note& e = s.MesurePiste(1, 1)->Accord(2)->Note(1)->EffetsNote.Ensure();
  e.Vibrato = true;
  Vue vue(s);
  Geometrie g = CalculerGeometrie(vue.v.Param, 6, true);
  // Between the first and the last beat: no bar line crosses it.
  QRect rythme(QPoint(vue.v.XAccord(s, 1, 1, 1) - 8, g.YCordeBas + 3), QPoint(vue.v.XAccord(s, 1, 1, 4) + 8, g.YSousTab));
  QRect vibrato(QPoint(vue.v.XAccord(s, 1, 1, 2), g.YCordeHaut - 12), QPoint(vue.v.XAccord(s, 1, 1, 3) - 2, g.YCordeHaut - 8));
  QRect numeros(QPoint(0, g.YCordeHaut - 20), QPoint(700, g.YCordeHaut - 3));
  QImage img = DessinerExport(s, vue.v);
  EXPECT_GT(Encre(img, rythme), 30);
  EXPECT_GT(Encre(img, vibrato), 10);
  EXPECT_GT(CompterRouges(img, numeros), 5);
  vue.v.Param.AffRyt = false;
  vue.v.Param.AffEff = false;
  vue.v.Param.AffNum = false;
  img = DessinerExport(s, vue.v);
  EXPECT_EQ(Encre(img, rythme), 0);
  EXPECT_EQ(Encre(img, vibrato), 0);
  EXPECT_EQ(CompterRouges(img, numeros), 0);
}

TEST(ExportImage, AccidentalsFollowTheKey) {
  // C# (string 2, fret 2) in C major shows a sharp; in D major it does not.
  cPartition s;
  NouvellePartition(s, 1);
  fw::test::Remplir(s, 1, 1, {{DUREE_RONDE}});
  fw::test::PoserNote(s, 1, 1, 1, 2, NOTE_NORMALE, 2);
  s.MesurePiste(1, 1)->CalculerRemplissage();
  for (int k : {0, 2}) {
    s.Mesure(1)->Tonalite = static_cast<int8_t>(k);
    Vue vue(s);
    QImage img = DessinerExport(s, vue.v);
    int x = vue.v.XAccord(s, 1, 1, 1);
    Geometrie g = CalculerGeometrie(vue.v.Param, 6, true);
    int y = YPas(g, 35);  // C#5 is written on the third space
    int encre = CompterSombres(img, QRect(QPoint(x - 16, y - 8), QPoint(x - 9, y + 8)));
    if (k == 0) EXPECT_GT(encre, 10);
    else EXPECT_EQ(encre, 0);
  }
}

TEST(ScreenImage, CursorBoxOnScreenButNotInExports) {
  cPartition s;
  NouvellePartition(s, 2);
  MesuresDeNoires(s, 2);
  Vue vue(s);
  vue.v.HauteurZone = 400;
  s.NumAccordEC = 2;
  QImage zone(800, 400, QImage::Format_RGB32);
  vue.v.RedessinerTout = true;
  Dessiner(s, vue.v, zone);
  EXPECT_GT(Compter(zone, QRect(0, 0, 800, 200), QColor(255, 255, 0)), 10);
  EXPECT_EQ(Compter(DessinerExport(s, vue.v), QRect(0, 0, 800, 280), QColor(255, 255, 0)), 0);
  // Playing: the playing beat is red and no box is drawn.
  vue.v.RedessinerTout = true;
  zone.fill(Qt::white);
  EtatLecture lecture{true, 1, 1, 3};
  Dessiner(s, vue.v, zone, lecture);
  EXPECT_EQ(Compter(zone, QRect(0, 0, 800, 200), QColor(255, 255, 0)), 0);
  int x = vue.v.XAccord(s, 1, 1, 3);
  EXPECT_GT(CompterRouges(zone, QRect(x - 5, 60, 10, 20)), 3);
}

TEST(ScreenImage, HorizontalScrollingDrawsTheScrolledPart) {
  cPartition s;
  NouvellePartition(s, 12);
  MesuresDeNoires(s, 12);
  cAffichage v;
  v.ScrollingVertical = false;
  v.LargeurZone = 500;
  v.HauteurZone = 300;
  v.ActualiserPiste(s, 1);
  ASSERT_GT(v.BarreH.Max, 500);
  v.BarreH.Position = v.BarreH.Max;
  QImage zone(500, 300, QImage::Format_RGB32);
  zone.fill(Qt::black);
  v.RedessinerTout = true;
  Dessiner(s, v, zone);
  // String lines run to the right edge; below the row the box is cleared.
  EXPECT_GT(Compter(zone, QRect(0, 70, 500, 1), CouleurWindows(v.Param.ColLines)), 300);
  EXPECT_EQ(Compter(zone, QRect(0, 285, 500, 10), Qt::black), 0);
  // The last measure's closing bar line is in view.
  const AffMesure& a = v.Mesure(12);
  int xr = static_cast<int>(std::lround(15 + a.AffX + a.AffLargeurFixe + a.AffLargeurContenu)) + 1 - v.BarreH.Position;
  ASSERT_GE(xr, 0);
  ASSERT_LT(xr, 500);
  EXPECT_GT(CompterSombres(zone, QRect(xr, 75, 1, 40)), 30);
}

TEST(ChordDiagram, NutOnlyOnTheFirstFret) {
  cPartition s;
  NouvellePartition(s, 1);
  ChordRecord c;
  c.Cases = {0, 1, 0, 2, 3, -1, -1};
  for (int frette : {1, 5}) {
    c.Frette = frette;
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DessinerDiagramme(p, s, c, 20, 40, false, false, Qt::black, 6, 7, true);
    p.end();
    // Grid top is y - 12 for the large size; the nut lies two rows above.
    int nut = Compter(img, QRect(0, 40 - 12 - 2, 100, 1), Qt::black);
    if (frette == 1) EXPECT_GE(nut, 36);
    else EXPECT_LT(nut, 10);
    EXPECT_GE(Compter(img, QRect(0, 40 - 12, 100, 1), Qt::black), 36);  // top fret line
  }
}

TEST(Glyphs, EveryNotationCharacterHasAGlyph) {
  const GlyphesMusique& g = GlyphesMusique::Instance();
  ASSERT_TRUE(g.Disponible()) << "the Emmentaler font is installed by scripts/install-deps.sh";
  const std::string alphabet = ":;]DEFBA=CUV^_`a.HIJKLMNO0123456789";
  for (char ch : alphabet) {
    Symbole s;
    ASSERT_TRUE(SymboleDuCaractere(ch, s)) << ch;
    EXPECT_FALSE(g.Chemin(s, kTailleTetes).isEmpty()) << ch;
  }
  Symbole s;
  EXPECT_FALSE(SymboleDuCaractere('Z', s));
  // A quarter head is seven pixels wide; a treble clef spans the staff.
  EXPECT_NEAR(g.Boite(Symbole::TeteNoire, kTailleTetes).width(), 7.0, 0.3);
  EXPECT_GT(g.Boite(Symbole::CleSol, kTailleCles).height(), 40);
  // Up flags hang below the stem tip, down flags rise above it.
  EXPECT_GT(g.Boite(Symbole::DrapeauHaut1, kTailleTetes).bottom(), 5);
  EXPECT_LT(g.Boite(Symbole::DrapeauBas1, kTailleTetes).top(), -5);
}

TEST(DemoScores, EveryDemoDraws) {
  using fw::bench::Demo;
  for (Demo d : {Demo::Guitare, Demo::Effets, Demo::Batterie, Demo::Basse, Demo::SeptCordes}) {
    cPartition s;
    fw::bench::ConstruireDemo(s, d);
    OptionsRendu o;
    o.Largeur = 900;
    QImage img = RendreImage(s, ParamEcran{}, o);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 900);
    EXPECT_GT(Encre(img, img.rect()), 1000);
  }
}

// The image handed over row by row is the composed image, pixel for pixel,
// in every display mode; its rows come one by one, never more than asked.
TEST(ExportImage, RowByRowIsTheWholeImage) {
  cPartition s;
  fw::bench::GenerateScore(s, {3, 16}, 4);
  for (bool multi : {false, true}) {
    for (bool propre : {false, true}) {
      OptionsRendu o;
      o.Multipiste = multi;
      o.Clean = propre;
      o.Largeur = 640;
      const QImage entiere = RendreImage(s, ParamEcran{}, o);
      ASSERT_FALSE(entiere.isNull());
      QImage parLignes;
      int y = 0;
      ASSERT_TRUE(RenderImageRowByRow(
          s, ParamEcran{}, o,
          [&](int largeur, int hauteur) {
            parLignes = QImage(largeur, hauteur, QImage::Format_RGB32);
            return true;
          },
          [&](const QRgb* pixels) {
            if (y >= parLignes.height()) return false;
            std::copy(pixels, pixels + parLignes.width(), reinterpret_cast<QRgb*>(parLignes.scanLine(y++)));
            return true;
          }));
      EXPECT_EQ(y, entiere.height());
      EXPECT_TRUE(parLignes == entiere) << "multitrack " << multi << " clean " << propre;
    }
  }
  // A refusal from the file side stops the drawing.
  int lignes = 0;
  EXPECT_FALSE(RenderImageRowByRow(
      s, ParamEcran{}, OptionsRendu{}, [](int, int) { return true; }, [&](const QRgb*) { return ++lignes < 10; }));
  EXPECT_EQ(lignes, 10);
}

// Generated scores carry every effect, tuplets, ties across measures,
// chords and mix changes: every display mode draws them without reading
// outside the score (the sanitizer build checks that).
TEST(GeneratedScores, EveryModeDraws) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    cPartition s;
    fw::bench::GenerateScore(s, {3, 24}, seed);
    for (bool multi : {false, true}) {
      for (bool notation : {true, false}) {
        OptionsRendu o;
        o.Multipiste = multi;
        o.Notation = notation;
        o.Piste = 2;
        QImage img = RendreImage(s, ParamEcran{}, o);
        ASSERT_FALSE(img.isNull());
        EXPECT_GT(Encre(img, QRect(0, 0, img.width(), 300)), 1000);
      }
    }
    cAffichage v;
    v.ScrollingVertical = false;
    v.VueMultipiste = true;
    v.LargeurZone = 700;
    v.HauteurZone = 900;
    v.CompterPistesVisibles(s);
    v.ActualiserPiste(s, 1);
    QImage zone(700, 900, QImage::Format_RGB32);
    for (int pos : {0, v.BarreH.Max / 2, v.BarreH.Max}) {
      v.BarreH.Position = pos;
      v.RedessinerTout = true;
      Dessiner(s, v, zone, EtatLecture{true, 3, 1, 1});
    }
    EXPECT_GT(Encre(zone, zone.rect()), 1000);
  }
}

// After an edit or a cursor move the screen paints only the changed measures
// of a line (with a neighbour on each side): the picture must be the one a
// whole new drawing gives, for edits that reach past their measure's box.
TEST(ScreenPainting, ChangedMeasuresAloneGiveTheWholePicture) {
  struct Cas {
    const char* nom;
    int mesure;
    std::function<void(cPartition&, int m)> modifier;
  };
  const auto premiereNote = [](cPartition& s, int m, int b) -> cNote* {
    cAccord& a = *s.MesurePiste(m, 1)->Accord(b);
    for (int k = 1; k <= a.NbNotes(); ++k)
      if (a.Note(k)->APresent()) return a.Note(k);
    return nullptr;
  };
  const Cas cas[] = {
      {"a fret changed", 5,
       [&](cPartition& s, int m) {
         if (cNote* n = premiereNote(s, m, 1)) n->Case = n->Case == 12 ? 3 : 12;
       }},
      {"a long text on the last beat", 6,
       [](cPartition& s, int m) {
         cMesurePiste& mp = *s.MesurePiste(m, 1);
         mp.Accord(mp.NbAccords())->Texte.Ensure().Texte = "a text that runs well past the bar line";
       }},
      {"a grace note on the first beat", 9,
       [&](cPartition& s, int m) {
         if (cNote* n = premiereNote(s, m, 1)) n->EffetsNote.Ensure().GraceNote.Ensure();
       }},
      {"the beats of a bar emptied (its neighbours move)", 10,
       [](cPartition& s, int m) {
         cMesurePiste& mp = *s.MesurePiste(m, 1);
         while (mp.NbAccords() > 1) mp.SupprimerAccord(mp.NbAccords());
         mp.CalculerRemplissage();
       }},
  };
  for (bool multi : {false, true}) {
    cPartition s;
    fw::bench::GenerateScore(s, {2, 16}, 7);
    const auto nouvelleVue = [&](cAffichage& v) {
      v.ScrollingVertical = true;
      v.VueMultipiste = multi;
      v.LargeurZone = 900;
      v.HauteurZone = 4000;
      v.CompterPistesVisibles(s);
      v.ActualiserPiste(s, 1);
    };
    const auto toutDessine = [&] {
      cAffichage f;
      nouvelleVue(f);
      f.RedessinerTout = true;
      QImage image(900, 4000, QImage::Format_RGB32);
      image.fill(Qt::white);
      Dessiner(s, f, image);
      return image;
    };
    cAffichage v;
    nouvelleVue(v);
    QImage ecran(900, 4000, QImage::Format_RGB32);
    ecran.fill(Qt::white);
    v.RedessinerTout = true;
    s.NumMesureEC = 2;
    s.NumPisteEC = 1;
    Dessiner(s, v, ecran);
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + (multi ? ", multitrack" : ""));
      c.modifier(s, c.mesure);
      v.ActualiserMesure(s, c.mesure, 1);
      ASSERT_FALSE(ZonesModifiees(v, 900).empty());
      Dessiner(s, v, ecran);
      EXPECT_TRUE(ecran == toutDessine());
    }
    // The cursor leaves bar 2 for bar 12: both are painted again.
    SCOPED_TRACE(multi ? "cursor, multitrack" : "cursor");
    v.Mesure(s.NumMesureEC).AffModifiee = true;
    s.NumMesureEC = 12;
    v.Mesure(12).AffModifiee = true;
    Dessiner(s, v, ecran);
    EXPECT_TRUE(ecran == toutDessine());
  }
}

}  // namespace
}  // namespace fw::view
