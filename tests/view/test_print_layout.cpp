// The printed page layout in millimetres: factors, minimum widths, measure
// widths, line breaking and justification, page breaking, the page range of
// the print dialog; and PDF files read back with Poppler's tools.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>

#include "ScoreGenerator.h"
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

// The space the painters' marks take before the first beat on paper, in mm
// at the normal density (0.24 mm a pixel): 14 pixels, 59 on the score's
// first measure with its clef and time signature, 24 for a repeat opening.
constexpr double kPx = 0.24;
constexpr double kAvant1 = 59 * kPx, kAvant = 14 * kPx, kAvantRepet = 24 * kPx;
// A quarter's column at the normal density; a half's is 1.5 times as wide
// (the exponent log2 1.5), a sixteenth's 1.5^-2 as wide.
constexpr double kNoire = 5.6;

// Track measure (m, 1) made of n sixteenths, each with a fret on string 1.
void Seiziemes(cPartition& s, int m, int n) {
  cMesurePiste& mp = *s.MesurePiste(m, 1);
  mp.Vider();
  for (int b = 1; b <= n; ++b) {
    mp.InsererAccordAvant(b);
    mp.ReinitialiserAccord(b, 6);
    mp.Accord(b)->Statut = ACCORD_NORMAL;
    mp.Accord(b)->Duree = DUREE_DOUBLE;
    mp.Accord(b)->CalculerDureeTicks();
    PoserNote(s, m, 1, b, 1, NOTE_NORMALE, 2);
  }
}

// Texts measured as 10 pixels a character, whatever the font.
OptionsImpression Dix() {
  OptionsImpression o;
  o.LargeurTexte = [](const FontSetting&, const std::string& t) { return 10.0 * static_cast<double>(t.size()); };
  return o;
}

TEST(PrintFactors, ZoomChordSizeSpacingAndScale) {
  EXPECT_DOUBLE_EQ(ZoomImpression(0), 1);
  EXPECT_DOUBLE_EQ(ZoomImpression(10), 1.5);
  EXPECT_DOUBLE_EQ(ZoomImpression(-10), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(FacteurDiagramme(0), 1);
  EXPECT_DOUBLE_EQ(FacteurDiagramme(20), 1.5);
  EXPECT_DOUBLE_EQ(FacteurDiagramme(-40), 0.5);
  EXPECT_DOUBLE_EQ(FacteurK(5), 1);     // a = 1: not above 1
  EXPECT_DOUBLE_EQ(FacteurK(10), 2.25);  // a = 1.5, squared
  EXPECT_DOUBLE_EQ(FacteurK(0), 0.5);
  // Closer densities: narrower quarters and smaller marks.
  EXPECT_DOUBLE_EQ(LargeurNoire(1, 1), kNoire);
  EXPECT_GT(LargeurNoire(0, 1), LargeurNoire(1, 1));
  EXPECT_LT(LargeurNoire(2, 1), LargeurNoire(1, 1));
  EXPECT_DOUBLE_EQ(LargeurNoire(1, 2.25), kNoire * 2.25);
  EXPECT_DOUBLE_EQ(MmParPixelImpression(0), 0.275);  // strings 2.75 mm apart
  EXPECT_DOUBLE_EQ(MmParPixelImpression(1), kPx);
  EXPECT_DOUBLE_EQ(MmParPixelImpression(9), MmParPixelImpression(2));
}

TEST(PrintWidths, BeatsOnOneTimeGrid) {
  cPartition s;
  NouvellePartition(s, 3);
  MesuresDeNoires(s, 3);
  // Measure 2: a half and two quarters; measure 3 opens a repeat and closes one.
  Remplir(s, 2, 1, {{DUREE_BLANCHE}, {}, {}});
  s.Mesure(3)->RepetDebut = true;
  s.Mesure(3)->NbRenv = 2;
  OptionsImpression o = Dix();
  CoucheImpression c(s, o);
  const MesureImp& m1 = c.Mesure(1);
  ASSERT_EQ(m1.X.size(), 1u);
  EXPECT_NEAR(m1.Contenu, 4 * kNoire, 1e-9);
  EXPECT_NEAR(m1.X[0][3], 3 * kNoire, 1e-9);
  EXPECT_NEAR(m1.Avant, kAvant1, 1e-9);
  EXPECT_DOUBLE_EQ(m1.Apres, 0);
  const MesureImp& m2 = c.Mesure(2);
  EXPECT_NEAR(m2.X[0][1], 1.5 * kNoire, 1e-9);
  EXPECT_NEAR(m2.X[0][2], 2.5 * kNoire, 1e-9);
  EXPECT_NEAR(m2.Contenu, 3.5 * kNoire, 1e-9);
  EXPECT_NEAR(m2.Avant, kAvant, 1e-9);
  EXPECT_NEAR(c.Mesure(3).Avant, kAvantRepet, 1e-9);
  EXPECT_DOUBLE_EQ(c.Mesure(3).Apres, 3.5);  // a repeat close, though also the last measure

  // Two tracks: a whole note beside four quarters; the whole note's track
  // takes the quarters' columns, so simultaneous beats line up.
  fw::test::AjouterPiste(s);
  s.Piste(1)->Visible = s.Piste(2)->Visible = true;
  Remplir(s, 1, 1, {{DUREE_RONDE}});
  MesuresDeNoires(s, 1, 2);
  o.Multipiste = true;
  CoucheImpression cm(s, o);
  ASSERT_EQ(cm.Pistes(), (std::vector<int>{1, 2}));
  EXPECT_NEAR(cm.Mesure(1).Contenu, 4 * kNoire, 1e-9);
  EXPECT_NEAR(cm.Mesure(1).X[1][1], kNoire, 1e-9);
  EXPECT_EQ(cm.Mesure(1).X[0].size(), 1u);
}

// Marks of one kind on neighbouring beats never touch: the beat widens to
// the first mark's width and a gap. Texts are 10 pixels (2.4 mm) a
// character here.
TEST(PrintWidths, TextsAndNumbersWidenTheirBeats) {
  const struct {
    const char* nom;
    std::function<void(cPartition&)> poser;
    double ecart;  // the first two beats' distance
  } cas[] = {
      {"short marks keep the quarter's width", [](cPartition&) {}, kNoire},
      {"a long syllable", [](cPartition& s) {
         s.MesurePiste(1, 1)->Accord(1)->DefinirSyllabe(2, "wonderful");
         s.MesurePiste(1, 1)->Accord(2)->DefinirSyllabe(2, "day");
       }, 9 * 10 * kPx + 0.9},
      {"a syllable on the next beat but one", [](cPartition& s) {
         s.MesurePiste(1, 1)->Accord(1)->DefinirSyllabe(1, "wonderfully");
         s.MesurePiste(1, 1)->Accord(3)->DefinirSyllabe(1, "so");
       }, (11 * 10 * kPx + 0.9) / 2},
      {"chord names", [](cPartition& s) {
         for (int b : {1, 2}) {
           ChordRecord& a = s.MesurePiste(1, 1)->Accord(b)->Diagramme.Ensure().Accord;
           a.Nom = b == 1 ? "Cmaj7sus" : "G";
           a.Cases.fill(-1);
           a.TypeAccord = 12;
         }
       }, 8 * 10 * kPx + 0.9},
      {"beat texts", [](cPartition& s) {
         s.MesurePiste(1, 1)->Accord(1)->Texte.Ensure().Texte = "Chorus";
         s.MesurePiste(1, 1)->Accord(2)->Texte.Ensure().Texte = "x";
       }, 6 * 10 * kPx + 0.9},
      {"two-digit frets", [](cPartition& s) {
         PoserNote(s, 1, 1, 1, 1, NOTE_NORMALE, 12);
         PoserNote(s, 1, 1, 2, 1, NOTE_NORMALE, 15);
       }, 2 * 10 * kPx + 0.7},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    cPartition s;
    NouvellePartition(s, 1);
    MesuresDeNoires(s, 1);
    k.poser(s);
    CoucheImpression c(s, Dix());
    const std::vector<double>& x = c.Mesure(1).X[0];
    EXPECT_NEAR(x[1] - x[0], std::max(k.ecart, kNoire), 1e-9);
  }
}

// Measures of four quarters are 22.4 mm of content and 5.5 mm fixed (the
// first 16.3 mm): six fit on a 190 mm line, a seventh does not.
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
      {"last line a third full keeps its width", 8, 0, 0, {{1, 6}, {7, 8}}, false},
      {"last line nearly full is stretched", 9, 0, 3, {{1, 6}, {7, 9}}, true},
      {"forced two bars per line", 5, 2, 0, {{1, 2}, {3, 4}, {5, 5}}, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    cPartition s;
    NouvellePartition(s, k.mesures);
    MesuresDeNoires(s, k.mesures);
    for (int m = k.mesures - k.doublesDeFin + 1; m <= k.mesures; ++m) Seiziemes(s, m, 16);
    OptionsImpression o = Dix();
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
  // The first line's numbers.
  cPartition s;
  NouvellePartition(s, 8);
  MesuresDeNoires(s, 8);
  CoucheImpression c(s, Dix());
  const LigneImp& l = c.Lignes()[0];
  EXPECT_NEAR(l.Echelle, (190 - kAvant1 - 5 * kAvant) / (6 * 4 * kNoire), 1e-9);
  EXPECT_NEAR(l.XMesure[1], kAvant1 + 4 * kNoire * l.Echelle, 1e-9);
}

// Every printed line's staff opens with its clef and key: the room they
// take comes before the line's first beat (the score's first measure has
// its own); without the staff there is none.
TEST(PrintLines, EachLineOpensWithItsClefAndKey) {
  cPartition s;
  NouvellePartition(s, 12);
  MesuresDeNoires(s, 12);
  for (int m = 1; m <= 12; ++m) s.Mesure(m)->Tonalite = 3;
  const struct {
    bool notation;
    double cle;  // mm on every line after the first
  } cas[] = {
      // Clef and three sharps (20 + 18 pixels) less the room before the
      // first beat that the clef shares (14 - 11).
      {true, (20 + 18 + 11 - 14) * kPx},
      {false, 0},
  };
  for (const auto& k : cas) {
    OptionsImpression o = Dix();
    o.Notation = k.notation;
    o.ForceNbBars = 4;
    CoucheImpression c(s, o);
    ASSERT_EQ(c.Lignes().size(), 3u);
    EXPECT_DOUBLE_EQ(c.Lignes()[0].Cle, 0);
    for (size_t i = 1; i < 3; ++i) {
      const LigneImp& l = c.Lignes()[i];
      EXPECT_NEAR(l.Cle, k.cle, 1e-9) << k.notation;
      // The clef's room comes before the second measure's start.
      EXPECT_NEAR(l.XMesure[1], c.Mesure(l.Premiere).Avant + l.Cle + c.Mesure(l.Premiere).Contenu * l.Echelle, 1e-9);
      if (i == 1) EXPECT_NEAR(l.Largeur, 190, 1e-9);  // the last line keeps its natural width
    }
  }
}

TEST(PrintLines, AMeasureWiderThanTheLineStaysAlone) {
  cPartition s;
  NouvellePartition(s, 2);
  MesuresDeNoires(s, 2);
  Seiziemes(s, 1, 16);
  OptionsImpression o = Dix();
  // Fret numbers 80 pixels wide: sixteen of them need far more than a line.
  o.LargeurTexte = [](const FontSetting&, const std::string&) { return 80.0; };
  CoucheImpression c(s, o);
  ASSERT_EQ(c.Lignes().size(), 2u);
  EXPECT_EQ(c.Lignes()[0].Derniere, 1);
  EXPECT_LT(c.Lignes()[0].Echelle, 1);  // squeezed to the line
  EXPECT_NEAR(c.Lignes()[0].Largeur, 190, 1e-9);
}

// What every page layout keeps to: systems stacked from the top without
// overlapping, none reaching the page number's line, a system split only
// when it is taller than a page, and no page ending while the next system
// would still fit on it.
void VerifierPages(const CoucheImpression& c) {
  const double haut = c.Haut(), bas = c.BasMusique();
  size_t vues = 0;
  for (size_t p = 0; p < c.Pages().size(); ++p) {
    const PageImp& page = c.Pages()[p];
    SCOPED_TRACE("page " + std::to_string(page.Numero));
    EXPECT_EQ(page.Numero, static_cast<int>(p) + 1);
    ASSERT_FALSE(page.Lignes.empty());
    double finPrecedente = p == 0 ? c.DebutMusique() : haut;
    for (size_t i = 0; i < page.Lignes.size(); ++i) {
      const LigneImp& l = c.Lignes()[static_cast<size_t>(page.Lignes[i])];
      const auto [r0, r1] = page.Rangees[i];
      double y = page.YLignes[i] - l.Rangees[static_cast<size_t>(r0)].Haut * c.MmPx();
      EXPECT_GE(y + 1e-9, finPrecedente);
      double h = 0;
      for (int r = r0; r <= r1; ++r) h += l.Rangees[static_cast<size_t>(r)].Hauteur;
      EXPECT_LE(y + h, bas + 1e-9);
      if (l.Hauteur <= bas - haut) {
        EXPECT_EQ(r0, 0);
        EXPECT_EQ(r1, static_cast<int>(c.Pistes().size()) - 1);
      }
      if (r1 == static_cast<int>(c.Pistes().size()) - 1) ++vues;
      finPrecedente = y + h;
    }
    if (p + 1 < c.Pages().size()) {
      const PageImp& suivante = c.Pages()[p + 1];
      const LigneImp& l = c.Lignes()[static_cast<size_t>(suivante.Lignes.front())];
      EXPECT_GT(finPrecedente + c.EspaceSystemes() + l.Rangees[static_cast<size_t>(suivante.Rangees.front().first)].Hauteur, bas);
    }
  }
  EXPECT_EQ(vues, c.Lignes().size());
}

TEST(PrintPages, SystemsFillPagesAndStayOffTheFooter) {
  cPartition s;
  NouvellePartition(s, 60);
  MesuresDeNoires(s, 60);
  s.Informations.Titre = "Study";
  OptionsImpression o = Dix();
  CoucheImpression c(s, o);
  VerifierPages(c);
  ASSERT_GT(c.Pages().size(), 1u);
  // Later pages start at the top margin; the page number keeps its line.
  EXPECT_NEAR(c.Pages()[1].YLignes[0] - c.Lignes()[static_cast<size_t>(c.Pages()[1].Lignes[0])].Rangees[0].Haut * kPx, 15,
              1e-9);
  EXPECT_LT(c.BasMusique(), 297 - 10);
  // More systems go on a page without the staff.
  o.Notation = false;
  CoucheImpression sans(s, o);
  VerifierPages(sans);
  EXPECT_GT(sans.Pages()[0].Lignes.size(), c.Pages()[0].Lignes.size());

  // A zoom divides the page and margins; a printed area of 100 x 100 mm is
  // centred on the page.
  o = Dix();
  o.Param.GlobalProportions_Prt = 10;
  CoucheImpression z(s, o);
  EXPECT_DOUBLE_EQ(z.Zoom(), 1.5);
  EXPECT_DOUBLE_EQ(z.LargeurUtile(), 190 / 1.5);
  VerifierPages(z);
  o = Dix();
  o.Param.FullPage = false;
  CoucheImpression a(s, o);
  EXPECT_DOUBLE_EQ(a.Gauche(), 55);
  EXPECT_DOUBLE_EQ(a.Droite(), 55);
  EXPECT_DOUBLE_EQ(a.Haut(), 98.5);
  EXPECT_DOUBLE_EQ(a.LargeurUtile(), 100);
  VerifierPages(a);
}

// Marks above the strings are stacked: effect labels, chord names and
// diagrams, texts, the alternate-ending bracket; a row with none of them
// keeps little room, and lyrics lines add room under the rhythm lane.
TEST(PrintPages, RowsMakeRoomForWhatTheyShow) {
  cPartition s;
  NouvellePartition(s, 4);
  MesuresDeNoires(s, 4);
  OptionsImpression o = Dix();
  o.ForceNbBars = 1;
  auto rangee = [&](int ligne) { return CoucheImpression(s, o).Lignes()[static_cast<size_t>(ligne)].Rangees[0]; };
  const RangeeImp nu = rangee(1);
  ChordRecord& nom = s.MesurePiste(2, 1)->Accord(1)->Diagramme.Ensure().Accord;
  nom.Nom = "Am";
  nom.Cases.fill(-1);
  nom.TypeAccord = 12;
  const RangeeImp avecNom = rangee(1);
  EXPECT_GT(avecNom.Haut, nu.Haut);
  s.MesurePiste(2, 1)->Accord(2)->Texte.Ensure().Texte = "Verse";
  const RangeeImp avecTexte = rangee(1);
  EXPECT_GT(avecTexte.Haut, avecNom.Haut);
  EXPECT_GE(avecTexte.EspTexte + 6 - 12, avecTexte.EspNomAc + 7);  // the text's bottom over the names' top
  s.Mesure(2)->FinAlternative = 1;
  const RangeeImp avecVolta = rangee(1);
  EXPECT_GT(avecVolta.Volta, avecTexte.EspTexte + 6);
  EXPECT_GT(avecVolta.Haut, avecVolta.Volta);
  // Only the line that holds them grows.
  EXPECT_EQ(rangee(2).Haut, nu.Haut);
  s.MesurePiste(3, 1)->Accord(1)->DefinirSyllabe(1, "la");
  s.MesurePiste(3, 1)->Accord(2)->DefinirSyllabe(2, "la");
  EXPECT_GT(rangee(2).Ecart, nu.Ecart);
}

// Rows of many tracks with their staves make a line taller than a page: the
// rows go on over the next page instead of running off the sheet.
TEST(PrintPages, ALineTallerThanAPageIsSplitBetweenRows) {
  cPartition s;
  NouvellePartition(s, 2);
  for (int i = 0; i < 9; ++i) fw::test::AjouterPiste(s);
  for (int t = 1; t <= 10; ++t) {
    s.Piste(t)->Visible = true;
    MesuresDeNoires(s, 2, t);
  }
  OptionsImpression o = Dix();
  o.Multipiste = true;
  o.ForceNbBars = 1;
  CoucheImpression c(s, o);
  ASSERT_GT(c.Lignes()[0].Hauteur, c.BasMusique() - c.Haut());
  VerifierPages(c);
  EXPECT_NE(c.Pages()[0].Rangees[0], (std::pair<int, int>{0, 9}));
  // Three tracks fit a page: lines stay whole.
  for (int t = 4; t <= 10; ++t) s.Piste(t)->Visible = false;
  CoucheImpression trois(s, o);
  VerifierPages(trois);
  for (const PageImp& p : trois.Pages()) {
    for (const auto& r : p.Rangees) EXPECT_EQ(r, (std::pair<int, int>{0, 2}));
  }
}

TEST(PrintPages, ChordListRowsOnTheFirstPage) {
  cPartition s;
  NouvellePartition(s, 1);
  MesuresDeNoires(s, 1);
  s.Informations.Titre = "Chords";
  OptionsImpression o = Dix();
  o.LargeurPage = 20 + 5 * 8 * 5 / 3.0 + 1;  // room for five 8 mm cells with their gaps
  const double sans = CoucheImpression(s, o).DebutMusique();
  s.ChordList.resize(12);
  CoucheImpression c(s, o);
  EXPECT_EQ(c.DiagrammesParRangee(), 5);
  EXPECT_EQ(c.RangeesListeAccords(), 3);
  EXPECT_NEAR(c.DebutMusique(), sans + 3 * 5 * 8 / 3.0 + 15, 1e-9);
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

// 150 measures of quarters fill several pages, as many as the layout says;
// the PDF holds the title and the page numbers as text, in embedded fonts.
TEST_F(PdfFiles, TheToolPrintsPagesWithTextAndEmbeddedFonts) {
  cPartition s;
  NouvellePartition(s, 150);
  MesuresDeNoires(s, 150);
  s.Informations.Titre = "Blue Etude";
  s.Piste(1)->Nom = "Lead";
  std::string score = (dir / "etude.fw4").string();
  ASSERT_TRUE(WriteFileAtomically(score, files::EcrireScore(s, files::VERSION_406)));
  std::string pdf = (dir / "etude.pdf").string();
  auto r = test::RunCli("convert '" + score + "' '" + pdf + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  size_t pages = 0;
  {
    AffichageHorsEcran affichage;
    OptionsImpression o;
    o.LargeurTexte = LargeurTexteImpression();
    pages = CoucheImpression(s, o).Pages().size();
  }
  ASSERT_GE(pages, 3u);
  EXPECT_NE(Run("pdfinfo '" + pdf + "'").find("Pages: " + std::string(11 - std::to_string(pages).size(), ' ') +
                                              std::to_string(pages) + "\n"),
            std::string::npos);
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

// The song for lead, bass and drums prints on at most twelve A4 pages at the
// normal density, its music font embedded as a font; its title, chord
// names and lyrics stay text, each syllable a word of its own.
TEST_F(PdfFiles, ABandSongPrintsOnTwelvePagesWithItsFontsAndTexts) {
  cPartition s;
  bench::GenerateBand(s, 100);
  std::string score = (dir / "band.fw4").string();
  ASSERT_TRUE(WriteFileAtomically(score, files::EcrireScore(s, files::VERSION_406)));
  std::string pdf = (dir / "band.pdf").string();
  auto r = test::RunCli("convert '" + score + "' '" + pdf + "' --multitrack");
  ASSERT_EQ(r.status, 0) << r.out;
  std::smatch m;
  const std::string info = Run("pdfinfo '" + pdf + "'");
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages: +([0-9]+))"))) << info;
  EXPECT_LE(std::stoi(m[1]), 12);
  const std::string polices = Run("pdffonts '" + pdf + "'");
  EXPECT_TRUE(std::regex_search(polices, std::regex(R"(Emmentaler\S* +CID TrueType +Identity-H +yes)"))) << polices;
  const std::string texte = Run("pdftotext -layout '" + pdf + "' -");
  for (const char* mot : {"Northern Lights", "Fretwright band", " Am ", " G ", " Verse", "north-", " lights ", " bright "}) {
    EXPECT_NE(texte.find(mot), std::string::npos) << mot;
  }
  // Neighbouring syllables never run into each other.
  for (const char* colles : {"thenorth", "lightsare", "burn-ing", "brightwe"}) {
    EXPECT_EQ(texte.find(colles), std::string::npos) << colles;
  }
  // Denser settings take fewer pages, spacious ones more.
  std::string compact = (dir / "compact.pdf").string(), large = (dir / "spacious.pdf").string();
  ASSERT_EQ(test::RunCli("convert '" + score + "' '" + compact + "' --multitrack --density compact").status, 0);
  ASSERT_EQ(test::RunCli("convert '" + score + "' '" + large + "' --multitrack --density spacious").status, 0);
  auto pagesDe = [&](const std::string& f) {
    std::smatch n;
    const std::string i = Run("pdfinfo '" + f + "'");
    return std::regex_search(i, n, std::regex(R"(Pages: +([0-9]+))")) ? std::stoi(n[1]) : -1;
  };
  EXPECT_LT(pagesDe(compact), std::stoi(m[1]));
  EXPECT_GT(pagesDe(large), std::stoi(m[1]));
  EXPECT_EQ(test::RunCli("convert '" + score + "' '" + compact + "' --density tight").status, 2);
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
  NouvellePartition(s, 150);
  MesuresDeNoires(s, 150);
  OptionsImpression o;
  o.LargeurTexte = LargeurTexteImpression();
  CoucheImpression c(s, o);
  ASSERT_GE(c.Pages().size(), 3u);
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
  EXPECT_TRUE(RendrePage(s, o, c, static_cast<int>(c.Pages().size()) + 1, 752).isNull());
}

// Printed pages show dynamics and let ring as the screen does: soft notes
// lighter, ".." after let-ring frets, only when asked.
TEST(PrintPreview, DynamicsAndLetRingPrintWhenShown) {
  AffichageHorsEcran affichage;
  cPartition s;
  NouvellePartition(s, 2);
  MesuresDeNoires(s, 2);
  for (int m = 1; m <= 2; ++m)
    for (int a = 1; a <= s.MesurePiste(m, 1)->NbAccords(); ++a)
      for (int c = 1; c <= MAX_CORDES; ++c)
        if (cNote* n = s.MesurePiste(m, 1)->Accord(a)->Note(c)) {
          n->Nuance = 1;
          n->EffetsNote = Owned<cEffets_Note>(cEffets_Note{});
          n->EffetsNote->LetRing = true;
        }
  OptionsImpression o;
  o.Notation = false;
  auto page = [&] {
    CoucheImpression c(s, o);
    return RendrePage(s, o, c, 1, 752);
  };
  const QImage simple = page();
  o.Dynamiques = true;
  const QImage dynamiques = page();
  o.Dynamiques = false;
  o.LetRing = true;
  const QImage letRing = page();
  EXPECT_NE(dynamiques, simple);
  EXPECT_NE(letRing, simple);
  EXPECT_NE(letRing, dynamiques);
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
