/*
 * Tests the ASCII tablature export. ExporterASCII turns one track into text lines: an optional
 * header of title, author, track name and instructions, then blocks made of an annotation line
 * above one line per string. The tests cover the tuning column, spacing by duration, effect
 * letters, repeats and chord names, wrapping at the line width, and the header layout. They also
 * cover the width clamp of LargeurASCII, saving lines with EnregistrerASCII, and the file name
 * NomFichierASCIIPropose offers. The fixture builds a one-measure score whose empty track name
 * leaves no header, so Bloc's output starts at the block itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/AsciiTabExport.h"
#include "model/Fixtures.h"

namespace fw {
namespace {

using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

// The block lines of the export (the header is dropped: a new score has none
// but the track name).
std::vector<std::string> Bloc(const cPartition& p, int nbCol = 80) {
  // Column width is 80 unless given; a leading line equal to the track name is removed so the
  // result starts at the block.
  std::vector<std::string> l = ExporterASCII(p, 1, nbCol);
  EXPECT_FALSE(l.empty());
  if (!l.empty() && l.front() == p.Piste(1)->Nom) l.erase(l.begin());
  return l;
}

class AsciiExportTest : public ::testing::Test {
 protected:
  // With the name cleared there is no header, so index 0 is the annotation line and indexes 1 to 6
  // are strings 1 to 6.
  void SetUp() override {
    NouvellePartition(p, 1);
    p.Piste(1)->Nom.clear();  // no header at all
  }
  cPartition p;
};

TEST_F(AsciiExportTest, StandardTuningColumnAndOpeningDoubleBar) {
  Remplir(p, 1, 1, {{DUREE_RONDE}});
  auto l = Bloc(p);
  ASSERT_EQ(l.size(), 7u);
  const char* noms[] = {"E", "B", "G", "D", "A", "E"};
  // String 1 comes first: high E down to low E, each name followed by the opening double bar.
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(l[static_cast<size_t>(s)].substr(0, 3), std::string(noms[s - 1]) + "||") << s;
  // Tuning, two bars, two dashes, a whole rest (16), then the final double bar.
  EXPECT_EQ(l[1], "E||" + std::string(18, '-') + "||");
  // With no chord names or repeat marks the annotation line is all blanks, exactly as wide as a
  // string line.
  EXPECT_EQ(l[0], std::string(l[1].size(), ' '));
}

TEST_F(AsciiExportTest, SharpNamesWidenTheTuningColumn) {
  // The one two-letter name pads every single-letter name to two columns, so all strings still
  // line up at the double bar.
  p.Piste(1)->Accordage = {64, 61, 55, 50, 45, 40, -1};  // B string tuned to C#
  Remplir(p, 1, 1, {{DUREE_RONDE}});
  auto l = Bloc(p);
  EXPECT_EQ(l[1].substr(0, 4), "E ||");
  EXPECT_EQ(l[2].substr(0, 4), "C#||");
}

TEST_F(AsciiExportTest, FretNumbersAndSpacingByDuration) {
  struct Case {
    int8_t duree;
    bool pointe;
    int fret;
    std::string attendu;  // string 1 from the beat's column up to the next beat
  } cases[] = {
      {DUREE_NOIRE, false, 12, "12----"}, {DUREE_CROCHE, false, 5, "5--"},  {DUREE_CROCHE, true, 5, "5---"},
      {DUREE_NOIRE, true, 5, "5------"},  {DUREE_BLANCHE, false, 5, "5" + std::string(8, '-')},
      {DUREE_BLANCHE, true, 5, "5" + std::string(12, '-')}, {DUREE_RONDE, false, 5, "5" + std::string(16, '-')},
      {DUREE_DOUBLE, false, 5, "5-"},     {DUREE_QUADRUPLE, false, 5, "5-"},
  };
  for (const Case& c : cases) {
    // A second beat, an eighth with fret 7 on string 1, marks where the first beat's span ends.
    Remplir(p, 1, 1, {{c.duree, c.pointe}, {DUREE_CROCHE}});
    PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, c.fret);
    PoserNote(p, 1, 1, 2, 1, NOTE_NORMALE, 7);
    auto l = Bloc(p);
    // "E||--" then the beats.
    EXPECT_EQ(l[1].substr(5, c.attendu.size() + 1), c.attendu + "7") << int(c.duree) << c.pointe;
    // String 2 holds no note, so the same span, the 7's column included, is all dashes.
    EXPECT_EQ(l[2].substr(5, c.attendu.size() + 1), std::string(c.attendu.size() + 1, '-'));
  }
}

TEST_F(AsciiExportTest, DeadTiedAndRestBeats) {
  Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
  PoserNote(p, 1, 1, 1, 2, NOTE_MORTE, 9);
  PoserNote(p, 1, 1, 2, 2, NOTE_LIEE, 9);
  // The third beat is turned into a rest by its status alone, without any note.
  p.MesurePiste(1, 1)->Accord(3)->Statut = ACCORD_SILENCE;
  PoserNote(p, 1, 1, 4, 2, NOTE_NORMALE, 10);
  auto l = Bloc(p);
  // x, a tie (nothing shown, no width), a rest, then 10.
  EXPECT_EQ(l[2], "B||--x------------10----||");
}

TEST_F(AsciiExportTest, OneEffectLetterTheLastApplicableWins) {
  struct Case {
    const char* nom;
    void (*poser)(cAccord&, cNote&);
    char lettre;
  } cases[] = {
      {"tapping", [](cAccord& a, cNote&) { a.EffetsAccord.Ensure().TapSlapPop = 1; }, 't'},
      {"slap", [](cAccord& a, cNote&) { a.EffetsAccord.Ensure().TapSlapPop = 2; }, 's'},
      {"hammer over slap",
       [](cAccord& a, cNote& n) {
         a.EffetsAccord.Ensure().TapSlapPop = 2;
         n.EffetsNote.Ensure().HOPO = true;
       },
       'h'},
      {"slide", [](cAccord&, cNote& n) { n.EffetsNote.Ensure().Slide = SLIDE_OUT_BAS; }, '/'},
      {"bend", [](cAccord&, cNote& n) { n.EffetsNote.Ensure().Bend.Ensure().TypeBend = BEND_BEND; }, 'b'},
      {"bend release", [](cAccord&, cNote& n) { n.EffetsNote.Ensure().Bend.Ensure().TypeBend = BEND_BEND_RELEASE; },
       'r'},
      {"prebend release",
       [](cAccord&, cNote& n) { n.EffetsNote.Ensure().Bend.Ensure().TypeBend = BEND_PREBEND_RELEASE; }, 'r'},
      {"vibrato over hammer",
       [](cAccord&, cNote& n) {
         n.EffetsNote.Ensure().HOPO = true;
         n.EffetsNote.Ensure().Vibrato = true;
       },
       '~'},
      {"palm mute has no letter", [](cAccord&, cNote& n) { n.EffetsNote.Ensure().PalmMute = true; }, '-'},
  };
  for (const Case& c : cases) {
    Remplir(p, 1, 1, {{DUREE_RONDE}});
    cNote& n = PoserNote(p, 1, 1, 1, 3, NOTE_NORMALE, 5);
    c.poser(*p.MesurePiste(1, 1)->Accord(1), n);
    auto l = Bloc(p);
    // Only one letter follows the fret; the cases pin which effect wins (hammer over slap, vibrato
    // over hammer) and show a plain dash after a palm mute.
    EXPECT_EQ(l[3].substr(5, 2), std::string("5") + c.lettre) << c.nom;
  }
}

TEST_F(AsciiExportTest, RepeatsBarsAndChordNames) {
  // The score is rebuilt with three measures, so the name cleared in SetUp is cleared again for
  // this one.
  NouvellePartition(p, 3);
  p.Piste(1)->Nom.clear();
  for (int m = 1; m <= 3; ++m) Remplir(p, m, 1, {{DUREE_NOIRE}});
  p.Mesure(2)->RepetDebut = true;
  // The repeat count set on measure 2 shows as "3x" on the annotation line at that measure's end.
  p.Mesure(2)->NbRenv = 3;
  // A chord diagram's name is written on the annotation line above its beat.
  p.MesurePiste(2, 1)->Accord(1)->Diagramme.Ensure().Accord.Nom = "Am7";
  p.Mesure(3)->RepetDebut = true;
  auto l = Bloc(p);
  ASSERT_EQ(l.size(), 7u);
  // Measure 1: "E||--" beat(4) "|". Measure 2 opens with one more bar (the
  // block ends with one), dots on strings 3 and 4, closes with "3x" above
  // the dots column's neighbour and "||". Measure 3 opens after "||" with no bar.
  EXPECT_EQ(l[1], "E||------||--------||-------||");
  EXPECT_EQ(l[3], "G||------||*------*||*------||");
  EXPECT_EQ(l[4], "D||------||*------*||*------||");
  EXPECT_EQ(l[0], "              Am7  3x         ");
}

TEST_F(AsciiExportTest, WrapsIntoBlocksAtTheLineWidth) {
  NouvellePartition(p, 12);
  p.Piste(1)->Nom.clear();
  for (int m = 1; m <= 12; ++m) {
    Remplir(p, m, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}});
    PoserNote(p, m, 1, 1, 1, NOTE_NORMALE, m);
  }
  // At width 40 only three 12-column measures fit after the tuning column (3 + 36 = 39), so twelve
  // measures make four blocks.
  auto l = ExporterASCII(p, 1, 40);
  // Blocks of 7 lines, two empty lines between them.
  ASSERT_GE(l.size(), 16u);
  int blocs = 0;
  size_t i = 0;
  while (i < l.size()) {
    ASSERT_LE(i + 7, l.size());
    for (size_t k = i; k < i + 7; ++k) EXPECT_LE(l[k].size(), 40u) << k;
    ++blocs;
    i += 7;
    if (i < l.size()) {
      EXPECT_EQ(l[i], "");
      EXPECT_EQ(l[i + 1], "");
      i += 2;
    }
  }
  // Measures are 12 columns wide (13 with a two-digit fret), the first 15
  // with the tuning column and its bars: three measures per block.
  EXPECT_EQ(blocs, 4);
  EXPECT_EQ(l[1], "E||--1--------|--2--------|--3--------|");
  // Index 10 is string 1 of the second block, which starts at 9; blocks after the first have no
  // tuning column and no opening double bar.
  EXPECT_EQ(l[10], "--4--------|--5--------|--6--------|");
  // The blocks start at 0, 9, 18 and 27; the last measure closes with the final double bar.
  EXPECT_EQ(l[28], "--10--------|--11--------|--12--------||");
  EXPECT_EQ(l.back().substr(l.back().size() - 2), "||");
}

TEST_F(AsciiExportTest, LineWidthIsKeptWithinItsLimits) {
  struct Case {
    std::optional<int> saisie;
    int largeur;
  } cases[] = {{std::nullopt, 80}, {10, 40}, {40, 40}, {120, 120}, {999, 999}, {5000, 999}};
  // No value gives 80; values below 40 are raised to 40 and values above 999 lowered to 999.
  for (const Case& c : cases) EXPECT_EQ(LargeurASCII(c.saisie), c.largeur);
}

TEST_F(AsciiExportTest, HeaderTitleAuthorTrackAndInstructions) {
  Remplir(p, 1, 1, {{DUREE_NOIRE}});
  p.Informations.Titre = "Song";
  p.Informations.Auteur = "Someone";
  p.Informations.Instructions = "Play it slow";
  p.Piste(1)->Nom = "Lead";
  p.Piste(1)->Capo = 3;
  auto l = ExporterASCII(p, 1, 40);
  ASSERT_GE(l.size(), 9u);
  // round((40 - 4) / 2 - 1) + 1 = 18.
  EXPECT_EQ(l[0], std::string(17, ' ') + "Song" + std::string(19, ' '));
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "");
  // The author is right-aligned: 33 blanks plus seven letters make 40.
  EXPECT_EQ(l[3], std::string(33, ' ') + "Someone");
  // The capo follows the track name in parentheses.
  EXPECT_EQ(l[4], "Lead (Capo 3)");
  EXPECT_EQ(l[5], "Play it slow");
  EXPECT_EQ(l[6], "");
  EXPECT_EQ(l[7], "");
  EXPECT_EQ(l[8], "");
  EXPECT_EQ(l[10].substr(0, 3), "E||");

  // Half-way starts round to even; a title longer than the line is cut.
  p.Informations.Auteur.clear();
  p.Informations.Instructions.clear();
  p.Informations.Titre = "Abc";  // (40 - 3) / 2 - 1 = 17.5 -> 18, column 19
  EXPECT_EQ(ExporterASCII(p, 1, 40)[0].find('A'), 18u);
  p.Informations.Titre = std::string(50, 'T');
  // A 50-letter title keeps its first 40 letters and gets no padding.
  EXPECT_EQ(ExporterASCII(p, 1, 40)[0], std::string(40, 'T'));
  // Without author or instructions no three empty lines follow the track name.
  auto l2 = ExporterASCII(p, 1, 40);
  EXPECT_EQ(l2[3], "Lead (Capo 3)");
  EXPECT_EQ(l2[4].substr(0, 1), " ");
}

TEST_F(AsciiExportTest, SavingWritesEveryLineAndReportsFailure) {
  // The process id keeps concurrent test runs from sharing one folder.
  auto dir = std::filesystem::temp_directory_path() / ("fw_ascii_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> lignes{"a", "", "b c"};
  std::string cle;
  ASSERT_TRUE(EnregistrerASCII(dir / "x.tab", lignes, &cle));
  std::ifstream f(dir / "x.tab", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  // Every line ends with a newline, the empty one and the last included.
  EXPECT_EQ(ss.str(), "a\n\nb c\n");
  // Only the target file is left in the folder after the save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

  // A missing parent folder makes the save fail and puts the message key in cle.
  EXPECT_FALSE(EnregistrerASCII(dir / "missing" / "x.tab", lignes, &cle));
  EXPECT_EQ(cle, "ASCIIExp-EcritureFichierImpossibleExportAb");
  std::filesystem::remove_all(dir);
}

TEST_F(AsciiExportTest, ProposedFileName) {
  p.Informations.Titre = "My song";
  // Without a file name the title gives the proposed name.
  EXPECT_EQ(NomFichierASCIIPropose(p), "My song.tab");
  // A file name takes precedence: its folder is kept and its extension replaced by .tab.
  p.NomFichier = "/home/u/scores/tune.fw4";
  EXPECT_EQ(NomFichierASCIIPropose(p), "/home/u/scores/tune.tab");
}

}  // namespace
}  // namespace fw
