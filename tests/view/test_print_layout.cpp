// The printed page layout in millimetres: factors, minimum widths, measure
// widths, line breaking and justification, page breaking, the page range of
// the print dialog; and PDF files read back with Poppler's tools.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "cli/CliRunner.h"
#include "cli/PdfConvert.h"
#include "files/ScoreWriter.h"
#include "model/FileIo.h"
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

// The space the screen's marks take before the first beat, in mm: 23 pixels
// (48 on the score's first measure with its clef and time signature, 33 for a
// repeat opening) of 0.275 mm.
constexpr double kAvant1 = 48 * 0.275, kAvant = 23 * 0.275, kAvantRepet = 33 * 0.275;

// Track measure (m, 1) made of n sixteenths.
void Seiziemes(cPartition& s, int m, int n) {
  cMesurePiste& mp = *s.MesurePiste(m, 1);
  mp.Vider();
  for (int b = 1; b <= n; ++b) {
    mp.InsererAccordAvant(b);
    mp.ReinitialiserAccord(b, 6);
    mp.Accord(b)->Statut = ACCORD_NORMAL;
    mp.Accord(b)->Duree = DUREE_DOUBLE;
    mp.Accord(b)->CalculerDureeTicks();
  }
}

TEST(PrintFactors, ZoomChordSizeWidthUnitAndRowHeight) {
  EXPECT_DOUBLE_EQ(ZoomImpression(0), 1);
  EXPECT_DOUBLE_EQ(ZoomImpression(10), 1.5);
  EXPECT_DOUBLE_EQ(ZoomImpression(-10), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(FacteurDiagramme(0), 1);
  EXPECT_DOUBLE_EQ(FacteurDiagramme(20), 1.5);
  EXPECT_DOUBLE_EQ(FacteurDiagramme(-40), 0.5);
  EXPECT_DOUBLE_EQ(FacteurK(5), 1);     // a = 1: not above 1
  EXPECT_DOUBLE_EQ(FacteurK(10), 2.25);  // a = 1.5, squared
  EXPECT_DOUBLE_EQ(FacteurK(0), 0.5);
  EXPECT_DOUBLE_EQ(HauteurRangee(0, 6, false), 43.75);
  EXPECT_DOUBLE_EQ(HauteurRangee(0, 6, true), 83.75);
  EXPECT_DOUBLE_EQ(HauteurRangee(10, 4, false), 43.25);
}

TEST(PrintFactors, MinimumWidthsByDuration) {
  const struct {
    double ticks, mm;
  } rows[] = {{30, 5},   {45, 5},   {60, 5},   {90, 5},   {120, 5},  {180, 5},  {160, 6},  {240, 6},
              {360, 6},  {320, 7},  {480, 7},  {640, 8},  {720, 8},  {960, 9},  {1280, 9}, {1440, 9},
              {1920, 10}, {96, 0},  {2880, 0}, {384, 0}};
  for (const auto& r : rows) {
    EXPECT_DOUBLE_EQ(LargeurMinimum(r.ticks, 1), r.mm) << r.ticks;
    EXPECT_DOUBLE_EQ(LargeurMinimum(r.ticks, 2.25), r.mm * 2.25) << r.ticks;
  }
}

TEST(PrintWidths, BeatPositionsAndMinimumSpacing) {
  cPartition s;
  NouvellePartition(s, 3);
  MesuresDeNoires(s, 3);
  // Measure 2: a half and two quarters; measure 3 opens a repeat and closes one.
  Remplir(s, 2, 1, {{DUREE_BLANCHE}, {}, {}});
  s.Mesure(3)->RepetDebut = true;
  s.Mesure(3)->NbRenv = 2;
  OptionsImpression o;
  CoucheImpression c(s, o);
  // Four quarters: 5 mm each, then widened to their 7 mm minimum.
  const MesureImp& m1 = c.Mesure(1);
  ASSERT_EQ(m1.X.size(), 1u);
  EXPECT_DOUBLE_EQ(m1.Contenu, 28);
  EXPECT_NEAR(m1.X[0][3], 21, 1e-9);
  EXPECT_NEAR(m1.Avant, kAvant1, 1e-9);
  EXPECT_DOUBLE_EQ(m1.Apres, 0);
  // Half 5 mm, quarters 5 / 1.5 (the exponent log2 1.5); the quarters' 7 mm
  // minimum gives the largest ratio, 2.1.
  const MesureImp& m2 = c.Mesure(2);
  EXPECT_NEAR(m2.X[0][1], 10.5, 1e-9);
  EXPECT_NEAR(m2.X[0][2], 17.5, 1e-9);
  EXPECT_NEAR(m2.Contenu, 24.5, 1e-9);
  EXPECT_NEAR(m2.Avant, kAvant, 1e-9);
  EXPECT_NEAR(c.Mesure(3).Avant, kAvantRepet, 1e-9);
  EXPECT_DOUBLE_EQ(c.Mesure(3).Apres, 3.5);  // a repeat close, though also the last measure

  // The multitrack view is proportional: a whole note beside four quarters.
  fw::test::AjouterPiste(s);
  s.Piste(1)->Visible = s.Piste(2)->Visible = true;
  Remplir(s, 1, 1, {{DUREE_RONDE}});
  MesuresDeNoires(s, 1, 2);
  o.Multipiste = true;
  CoucheImpression cm(s, o);
  ASSERT_EQ(cm.Pistes(), (std::vector<int>{1, 2}));
  // Quarters 1.25 mm against their 7 mm minimum: ratio 5.6.
  EXPECT_NEAR(cm.Mesure(1).Contenu, 28, 1e-9);
  EXPECT_NEAR(cm.Mesure(1).X[1][1], 7, 1e-9);
  EXPECT_EQ(cm.Mesure(1).X[0].size(), 1u);
  EXPECT_DOUBLE_EQ(cm.HauteurLigne(), 2 * 83.75);
}

// Measures of four quarters are 28 mm of content: four fit on a 190 mm line
// (with their fixed widths and one 5 mm unit each), a fifth does not.
TEST(PrintLines, BreakingAndJustification) {
  struct Cas {
    const char* nom;
    int mesures;
    int force;
    int doublesDeFin;  // the last measures hold sixteen sixteenths
    std::vector<std::pair<int, int>> lignes;
    bool derniereEtiree;
  };
  const Cas cas[] = {
      {"last line half full keeps its width", 6, 0, 0, {{1, 4}, {5, 6}}, false},
      {"last line nearly full is stretched", 6, 0, 2, {{1, 4}, {5, 6}}, true},
      {"forced two bars per line", 5, 2, 0, {{1, 2}, {3, 4}, {5, 5}}, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    cPartition s;
    NouvellePartition(s, k.mesures);
    MesuresDeNoires(s, k.mesures);
    for (int m = k.mesures - k.doublesDeFin + 1; m <= k.mesures; ++m) Seiziemes(s, m, 16);
    OptionsImpression o;
    o.ForceNbBars = k.force;
    CoucheImpression c(s, o);
    EXPECT_DOUBLE_EQ(c.LargeurUtile(), 190);
    ASSERT_EQ(c.Lignes().size(), k.lignes.size());
    for (size_t i = 0; i < k.lignes.size(); ++i) {
      EXPECT_EQ(c.Lignes()[i].Premiere, k.lignes[i].first) << i;
      EXPECT_EQ(c.Lignes()[i].Derniere, k.lignes[i].second) << i;
    }
    // Lines before the last end at the right margin.
    for (size_t i = 0; i + 1 < c.Lignes().size(); ++i) EXPECT_NEAR(c.Lignes()[i].Largeur, 190, 1e-9) << i;
    const LigneImp& fin = c.Lignes().back();
    if (k.derniereEtiree) {
      EXPECT_NEAR(fin.Largeur, 190, 1e-9);
      EXPECT_GT(fin.Echelle, 1);
      EXPECT_LE(fin.Echelle, 4.0 / 3.0);
    } else {
      EXPECT_DOUBLE_EQ(fin.Echelle, 1);
      EXPECT_LT(fin.Largeur, 190 * 0.75);
    }
  }
  // The first line's numbers: fixed 13.2 + 3 x 6.325, content 4 x 28.
  cPartition s;
  NouvellePartition(s, 6);
  MesuresDeNoires(s, 6);
  CoucheImpression c(s, OptionsImpression{});
  const LigneImp& l = c.Lignes()[0];
  EXPECT_NEAR(l.Echelle, (190 - kAvant1 - 3 * kAvant) / 112, 1e-9);
  EXPECT_NEAR(l.XMesure[1], kAvant1 + 28 * l.Echelle, 1e-9);
}

TEST(PrintLines, AMeasureWiderThanTheLineStaysAlone) {
  cPartition s;
  NouvellePartition(s, 2);
  MesuresDeNoires(s, 2);
  s.Mesure(1)->SignNum = 16;
  Seiziemes(s, 1, 64);
  CoucheImpression c(s, OptionsImpression{});
  ASSERT_EQ(c.Lignes().size(), 2u);
  EXPECT_EQ(c.Lignes()[0].Derniere, 1);
  EXPECT_LT(c.Lignes()[0].Echelle, 1);  // squeezed to the line
  EXPECT_NEAR(c.Lignes()[0].Largeur, 190, 1e-9);
}

TEST(PrintPages, LinesArePlacedAndBrokenIntoPages) {
  cPartition s;
  NouvellePartition(s, 7);
  MesuresDeNoires(s, 7);
  OptionsImpression o;
  o.ForceNbBars = 1;
  CoucheImpression c(s, o);
  // Rows of 83.75 mm; the music starts 55 mm under the top margin, 8 mm
  // higher without a triplet-feel or capo line; later pages 10 mm under it.
  ASSERT_EQ(c.Pages().size(), 3u);
  const std::vector<double> y1{62, 145.75, 229.5}, y2{25, 108.75, 192.5}, y3{25};
  EXPECT_EQ(c.Pages()[0].YLignes, y1);
  EXPECT_EQ(c.Pages()[1].YLignes, y2);
  EXPECT_EQ(c.Pages()[2].YLignes, y3);
  EXPECT_EQ(c.Pages()[2].Lignes, std::vector<int>{6});
  EXPECT_EQ(c.Pages()[2].Numero, 3);

  // A capo line lowers the music; a zoom divides the page and margins.
  s.Piste(1)->Capo = 2;
  o.Param.GlobalProportions_Prt = 10;
  CoucheImpression z(s, o);
  EXPECT_DOUBLE_EQ(z.Zoom(), 1.5);
  EXPECT_DOUBLE_EQ(z.LargeurUtile(), 190 / 1.5);
  EXPECT_DOUBLE_EQ(z.Pages()[0].YLignes[0], 15 / 1.5 + 55);
  // A printed area of 100 x 100 mm centred on the page.
  o = OptionsImpression{};
  o.Param.FullPage = false;
  CoucheImpression a(s, o);
  EXPECT_DOUBLE_EQ(a.Gauche(), 55);
  EXPECT_DOUBLE_EQ(a.Droite(), 55);
  EXPECT_DOUBLE_EQ(a.Haut(), 98.5);
  EXPECT_DOUBLE_EQ(a.LargeurUtile(), 100);
}

// Four tracks with their staves make a line taller than a page: the rows
// go on over the next page instead of running off the sheet.
TEST(PrintPages, ALineTallerThanAPageIsSplitBetweenRows) {
  cPartition s;
  NouvellePartition(s, 2);
  for (int i = 0; i < 3; ++i) fw::test::AjouterPiste(s);
  for (int t = 1; t <= 4; ++t) {
    s.Piste(t)->Visible = true;
    MesuresDeNoires(s, 2, t);
  }
  OptionsImpression o;
  o.Multipiste = true;
  o.ForceNbBars = 1;
  CoucheImpression c(s, o);
  ASSERT_EQ(c.Pages().size(), 3u);
  using R = std::vector<std::pair<int, int>>;
  EXPECT_EQ(c.Pages()[0].Rangees, (R{{0, 2}}));
  EXPECT_EQ(c.Pages()[0].YLignes, (std::vector<double>{62}));
  EXPECT_EQ(c.Pages()[1].Lignes, (std::vector<int>{0, 1}));
  EXPECT_EQ(c.Pages()[1].Rangees, (R{{3, 3}, {0, 1}}));
  EXPECT_EQ(c.Pages()[1].YLignes, (std::vector<double>{25, 108.75}));
  EXPECT_EQ(c.Pages()[2].Rangees, (R{{2, 3}}));
  // Three tracks fit a page: lines stay whole.
  s.Piste(4)->Visible = false;
  CoucheImpression trois(s, o);
  for (const PageImp& p : trois.Pages()) {
    for (const auto& r : p.Rangees) EXPECT_EQ(r, (std::pair<int, int>{0, 2}));
  }
}

TEST(PrintPages, ChordListRowsOnTheFirstPage) {
  cPartition s;
  NouvellePartition(s, 1);
  MesuresDeNoires(s, 1);
  s.ChordList.resize(12);
  OptionsImpression o;
  o.LargeurPage = 20 + 5 * 8 * 5 / 3.0 + 1;  // room for five 8 mm cells with their gaps
  CoucheImpression c(s, o);
  EXPECT_EQ(c.DiagrammesParRangee(), 5);
  EXPECT_EQ(c.RangeesListeAccords(), 3);
  EXPECT_NEAR(c.Pages()[0].YLignes[0], 62 + 3 * 5 * 8 / 3.0 + 15, 1e-9);
}

TEST(PrintRange, PagesFieldsOfThePrintDialog) {
  const struct {
    bool tout;
    const char *debut, *fin;
    int premiere, derniere;
  } rows[] = {
      {true, "7", "9", 1, 0}, {false, "3", "", 3, 3}, {false, "4", "2", 2, 4}, {false, "x", "5", 0, 5},
      {false, "2", "3", 2, 3},
  };
  for (const auto& r : rows) {
    PlagePages p = LirePlagePages(r.tout, r.debut, r.fin);
    EXPECT_EQ(p.Premiere, r.premiere) << r.debut << "-" << r.fin;
    EXPECT_EQ(p.Derniere, r.derniere) << r.debut << "-" << r.fin;
  }
}

class PdfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("fw_pdf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::string Run(const std::string& cmd) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
  }
  std::filesystem::path dir;
};

// 28 measures of quarters at four a line fill three pages; the PDF holds the
// title and the page numbers as text, in embedded fonts.
TEST_F(PdfFiles, TheToolPrintsPagesWithTextAndEmbeddedFonts) {
  cPartition s;
  NouvellePartition(s, 28);
  MesuresDeNoires(s, 28);
  s.Informations.Titre = "Blue Etude";
  s.Piste(1)->Nom = "Lead";
  std::string score = (dir / "etude.fw4").string();
  ASSERT_TRUE(WriteFileAtomically(score, files::EcrireScore(s, files::VERSION_406)));
  std::string pdf = (dir / "etude.pdf").string();
  auto r = test::RunCli("convert '" + score + "' '" + pdf + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(Run("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
  EXPECT_NE(Run("pdfinfo '" + pdf + "'").find("A4"), std::string::npos);
  std::string texte = Run("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(texte.find("Blue Etude"), std::string::npos) << texte;
  for (const char* pied : {"Blue Etude (Lead) - 1", "Blue Etude (Lead) - 2", "Blue Etude (Lead) - 3"}) {
    EXPECT_NE(texte.find(pied), std::string::npos) << pied;
  }
  std::string polices = Run("pdffonts '" + pdf + "'");
  EXPECT_NE(polices.find("LiberationSans"), std::string::npos) << polices;
  // The columns after the encoding: emb, sub, uni, object number, generation.
  EXPECT_FALSE(std::regex_search(polices, std::regex(R"( no +(yes|no) +(yes|no) +[0-9]+ +[0-9]+\n)")))
      << "every font embedded:\n" << polices;

  std::string lettre = (dir / "letter.pdf").string();
  r = test::RunCli("convert '" + score + "' '" + lettre + "' --page-size Letter --multitrack --track 1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(Run("pdfinfo '" + lettre + "'").find("612 x 792"), std::string::npos);

  EXPECT_EQ(test::RunCli("convert '" + score + "' '" + pdf + "' --page-size A3").status, 2);
  r = test::RunCli("convert '" + (dir / "song.mid").string() + "' '" + pdf + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("convert it to .fw4 first"), std::string::npos) << r.out;
  EXPECT_EQ(test::RunCli("convert '" + score + "' '" + pdf + "' --track 2").status, 1);
  EXPECT_EQ(test::RunCli("convert '" + score + "' '" + (dir / "no" / "x.pdf").string() + "'").status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(PdfArguments, OptionsAndUsageErrors) {
  std::string e;
  auto d = cli::LireArgumentsPdf({"a.fw4", "b.pdf", "--track", "3", "--multitrack", "--page-size", "letter"}, e);
  ASSERT_TRUE(d) << e;
  EXPECT_EQ(d->Piste, 3);
  EXPECT_TRUE(d->Multipiste);
  EXPECT_TRUE(cli::ConversionPdf({"a.fw4", "--track", "2", "B.PDF"}));
  EXPECT_FALSE(cli::ConversionPdf({"a.fw4", "b.png"}));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"a.fw4"}, {"a.fw4", "b.pdf", "--track"}, {"a.fw4", "b.pdf", "--track", "0"},
           {"a.fw4", "b.pdf", "--page-size", "A5"}, {"a.fw4", "b.pdf", "--width", "3"}}) {
    e.clear();
    EXPECT_FALSE(cli::LireArgumentsPdf(args, e)) << args.back();
    EXPECT_FALSE(e.empty());
  }
}

// The preview renders a page into an image: white with a black border and
// the music drawn on it; a page past the end gives nothing.
TEST(PrintPreview, PagesRenderIntoImages) {
  AffichageHorsEcran affichage;
  cPartition s;
  NouvellePartition(s, 28);
  MesuresDeNoires(s, 28);
  OptionsImpression o;
  CoucheImpression c(s, o);
  QImage page = RendrePage(s, o, c, 2, 752);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.width(), 752);
  EXPECT_EQ(page.height(), 1064);  // A4's proportions
  EXPECT_EQ(QColor(page.pixel(0, 500)), QColor(Qt::black));
  EXPECT_EQ(QColor(page.pixel(20, 20)), QColor(Qt::white));
  int noirs = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 40; x < page.width() - 40; ++x) noirs += qGray(page.pixel(x, y)) < 128;
  }
  EXPECT_GT(noirs, 2000);
  EXPECT_TRUE(RendrePage(s, o, c, 4, 752).isNull());
}

// A line holding a single measure still ends with its bar line.
TEST(PrintPreview, ALoneMeasureClosesItsLine) {
  AffichageHorsEcran affichage;
  cPartition s;
  NouvellePartition(s, 2);
  MesuresDeNoires(s, 2);
  OptionsImpression o;
  o.ForceNbBars = 1;
  o.Notation = false;
  CoucheImpression c(s, o);
  const double pxMm = 752 / 210.0;
  QImage page = RendrePage(s, o, c, 1, 752);
  // Between the first two strings of line 1, around the right margin.
  const int y = static_cast<int>((c.Pages()[0].YLignes[0] + 2.75 / 2) * pxMm);
  int plusSombre = 255;
  for (int x = static_cast<int>(195 * pxMm); x < static_cast<int>(201 * pxMm); ++x) {
    plusSombre = std::min(plusSombre, qGray(page.pixel(x, y)));
  }
  EXPECT_LT(plusSombre, 160);
}

}  // namespace
}  // namespace fw::view
