/*
 * Tests the ASCII tablature import. ImporterASCII splits text into staves of string lines, turns
 * digit columns into beats and notes on one track, and sets their durations from dash counts or
 * from a fixed mode. It also reads effect letters, chord names and palm-mute rows, and pours
 * staves without bar lines into the time signature. Refusals, skipped lines and limits are
 * reported in ResultatImportASCII. The fixture checks the model invariants after every import. The
 * editor fixture runs ImporterASCIIEdition, which reports errors through the hooks and records a
 * single undo step. Line classification, the preview and tuning from string names are tested as
 * well.
 */
#include <gtest/gtest.h>

#include <random>

#include "AsciiTabTestUtil.h"
#include "files/AsciiTabImport.h"
#include "model/Editor.h"
#include "model/FakeHooks.h"
#include "model/Fixtures.h"

namespace fw {
namespace {

using test::NoteVue;
using test::NotesAccord;
using test::Texte;

class AsciiImportTest : public ::testing::Test {
 protected:
  // A new score whose track has `cordes` strings.
  void Init(int cordes = 6, int mesures = 1) {
    // The string count is changed first and ChangerNbCordes is then given the previous count, so
    // the track matches `cordes` before any import.
    test::NouvellePartition(p, mesures);
    const int avant = p.Piste(1)->NbCordes;
    p.Piste(1)->NbCordes = cordes;
    p.ChangerNbCordes(1, avant);
  }
  // The invariant check after every import lets each test catch a broken model even where its own
  // expectations pass; by default the mode is variable with four dashes to the quarter.
  ResultatImportASCII Importer(const std::string& texte, int mode = IMPORT_VARIABLE, int tirets = 4) {
    ResultatImportASCII r = ImporterASCII(p, 1, texte, {mode, tirets});
    test::VerifierInvariants(p, 1);
    return r;
  }
  // Beats are numbered from 1 and always read from track 1.
  const cAccord& Accord(int m, int b) { return *p.MesurePiste(m, 1)->Accord(b); }
  int NbAccords(int m) { return p.MesurePiste(m, 1)->NbAccords(); }

  cPartition p;
};

TEST_F(AsciiImportTest, StringNamesAndTheFirstBarAreIgnored) {
  Init(6);
  // The first line is plain text and is skipped; the string letters and the opening bar add
  // nothing to the beats.
  ResultatImportASCII r = Importer(Texte({"Intro, play twice",
                                          "e|--0--3--|",
                                          "B|--1-----|",
                                          "G|--0-----|",
                                          "D|--2-----|",
                                          "A|--3-----|",
                                          "E|--------|"}),
                                   IMPORT_NOIRES);
  EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune);
  ASSERT_EQ(NbAccords(1), 2);
  // Each NoteVue is string, note type, fret; the low E line holds no digit, so the chord has five
  // notes.
  EXPECT_EQ(NotesAccord(Accord(1, 1)),
            (std::vector<NoteVue>{{1, 1, 0}, {2, 1, 1}, {3, 1, 0}, {4, 1, 2}, {5, 1, 3}}));
  EXPECT_EQ(NotesAccord(Accord(1, 2)), (std::vector<NoteVue>{{1, 1, 3}}));
  // IMPORT_NOIRES makes every beat a quarter note whatever the dashes say.
  EXPECT_EQ(Accord(1, 1).Duree, DUREE_NOIRE);
  // The closing bar opened a measure of its own, left empty.
  ASSERT_EQ(p.NbMesures(), 2);
  EXPECT_EQ(r.NbMesuresAjoutees, 1);
  EXPECT_EQ(Accord(2, 1).Statut, ACCORD_VIDE);
  // Two quarter beats make the measure total exactly two quarters' worth of ticks.
  EXPECT_TRUE(p.MesurePiste(1, 1)->Total == 2 * TICKS_PER_QUARTER);
  // The cursor ends on measure 1, beat 1, string 1.
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(p.NumAccordEC, 1);
  EXPECT_EQ(p.CordeEC, 1);
}

TEST_F(AsciiImportTest, TwoDigitFretsAndDigitsOnSeveralLines) {
  struct Case {
    const char* l1;
    const char* l2;
    std::vector<std::vector<NoteVue>> beats;
  } cases[] = {
      {"|--12---|", "|-------|", {{{1, 1, 12}}}},
      {"|--1----|", "|--2----|", {{{1, 1, 1}, {2, 1, 2}}}},
      {"|--1----|", "|--23---|", {{{1, 1, 1}, {2, 1, 23}}}},
      // The column after a two-digit fret is skipped on every line.
      {"|--12---|", "|---5---|", {{{1, 1, 12}}}},
      {"|--1-2--|", "|-------|", {{{1, 1, 1}}, {{1, 1, 2}}}},
      {"|--x-7--|", "|--x----|", {{{1, 3, 0}, {2, 3, 0}}, {{1, 1, 7}}}},
      // Only a lower-case x is a dead note.
      {"|--X-7--|", "|-------|", {{{1, 1, 7}}}},
  };
  // Init before each case resets the score, so beats never pile up across cases.
  for (const Case& c : cases) {
    Init(2);
    Importer(Texte({c.l1, c.l2}), IMPORT_CROCHES);
    std::vector<std::vector<NoteVue>> beats;
    for (int b = 1; b <= NbAccords(1); ++b) beats.push_back(NotesAccord(Accord(1, b)));
    EXPECT_EQ(beats, c.beats) << c.l1 << " / " << c.l2;
  }
}

TEST_F(AsciiImportTest, VariableModeCountsTheDashes) {
  Init(2);
  // Gaps of 1, 2 and 3 dashes with 2 dashes to the quarter, then 1 before the bar.
  Importer(Texte({"|-1-2--3---4-|", "|------------|"}), IMPORT_VARIABLE, 2);
  // Four digits give four beats: three gaps measured before the next digit, one before the bar.
  ASSERT_EQ(NbAccords(1), 4);
  // With two dashes to the quarter: one dash, half a quarter, gives an eighth; two give a quarter;
  // three, one and a half quarters, give a half note here.
  const int8_t attendu[] = {DUREE_CROCHE, DUREE_NOIRE, DUREE_BLANCHE, DUREE_CROCHE};
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(Accord(1, b).Duree, attendu[b - 1]) << b;
    EXPECT_EQ(Accord(1, b).Note(1)->Duree, attendu[b - 1]) << b;  // propagated to the notes
    // The tick length matches an undotted note of that duration with ratio 1.
    EXPECT_DOUBLE_EQ(Accord(1, b).DureeTicks, DureeEnTicks(attendu[b - 1], false, 1));
  }
}

TEST_F(AsciiImportTest, NotesAfterTheLastBarStayInTheMeasure) {
  Init(2);
  // The middle bar starts measure 2; with no closing bar no extra empty measure is added, unlike
  // the first test.
  Importer(Texte({"|1----2|3-----4", "|------|-------"}), IMPORT_VARIABLE, 4);
  ASSERT_EQ(p.NbMesures(), 2);
  // "1" is followed by four dashes, one quarter at four per quarter.
  EXPECT_EQ(Accord(1, 1).Duree, DUREE_NOIRE);   // four dashes
  EXPECT_EQ(Accord(1, 2).Duree, DUREE_CROCHE);  // right before the bar
  ASSERT_EQ(NbAccords(2), 2);
  // Five dashes after the 3 give a half note.
  EXPECT_EQ(Accord(2, 1).Duree, DUREE_BLANCHE);
  // Nothing measures the last note: it keeps what its reset gave it.
  EXPECT_EQ(Accord(2, 2).Duree, DUREE_BLANCHE);
  EXPECT_EQ(NotesAccord(Accord(2, 2)), (std::vector<NoteVue>{{1, 1, 4}}));
}

TEST_F(AsciiImportTest, FixedModesGiveEveryBeatTheirDuration) {
  const int8_t durees[] = {DUREE_BLANCHE, DUREE_NOIRE, DUREE_CROCHE, DUREE_DOUBLE};
  // Modes 1 to 4 give half, quarter, eighth and sixteenth notes; the dashes are ignored.
  for (int mode = 1; mode <= 4; ++mode) {
    Init(1);
    Importer(Texte({"|1-22---------3|"}), mode);
    // "22" is one two-digit fret, so three digits groups make three beats.
    ASSERT_EQ(NbAccords(1), 3);
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(Accord(1, b).Duree, durees[mode - 1]) << mode;
  }
}

TEST_F(AsciiImportTest, FortyNoteColumnsMake32BeatsThenEight) {
  Init(2);
  // Forty digit columns, each followed by one dash, over a second line of dashes only.
  std::string l1 = "|", l2 = "|";
  for (int i = 0; i < 40; ++i) {
    l1 += std::to_string(i % 10) + "-";
    l2 += "--";
  }
  ResultatImportASCII r = Importer(Texte({l1 + "|", l2 + "|"}), IMPORT_DOUBLES_CROCHES);
  EXPECT_EQ(r.NbAccords, 40);
  ASSERT_GE(p.NbMesures(), 2);
  // The first measure stops at 32 beats and the remaining eight flow into measure 2.
  EXPECT_EQ(NbAccords(1), 32);
  EXPECT_EQ(NbAccords(2), 8);
  // The 33rd column holds digit 32 % 10, that is 2.
  EXPECT_EQ(Accord(2, 1).Note(1)->Case, 2);  // the 33rd column, "2"
  EXPECT_EQ(Accord(2, 1).Duree, DUREE_DOUBLE);
}

TEST_F(AsciiImportTest, EffectLetters) {
  Init(1);
  // One note per beat: the letter after each fret sets an effect, and "q" sets none.
  Importer(Texte({"|5~-5h-5p-5/-5\\-5b-5r-5t-5s-12h-x~-5q-|"}), IMPORT_DOUBLES_CROCHES);
  ASSERT_EQ(NbAccords(1), 12);
  auto effets = [&](int b) { return Accord(1, b).Note(1)->EffetsNote.get(); };
  EXPECT_TRUE(effets(1)->Vibrato);
  EXPECT_TRUE(effets(2)->HOPO);
  // Both h and p mark the note as a hammer-on or pull-off.
  EXPECT_TRUE(effets(3)->HOPO);
  // Forward and back slashes both give the same slide.
  EXPECT_EQ(effets(4)->Slide, SLIDE_SHIFT);
  EXPECT_EQ(effets(5)->Slide, SLIDE_SHIFT);
  ASSERT_TRUE(effets(6)->Bend);
  EXPECT_EQ(effets(6)->Bend->TypeBend, BEND_BEND);
  EXPECT_EQ(effets(6)->Bend->Valeur, 100);
  // A plain bend rises to 100 and holds there across three points.
  EXPECT_EQ(effets(6)->Bend->Points, (std::vector<cEffet_Forme>{{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}));
  ASSERT_TRUE(effets(7)->Bend);
  EXPECT_EQ(effets(7)->Bend->TypeBend, BEND_BEND_RELEASE);
  EXPECT_EQ(effets(7)->Bend->Points,
            (std::vector<cEffet_Forme>{{0, 0, 0}, {15, 100, 0}, {30, 100, 0}, {45, 0, 0}, {60, 0, 0}}));
  ASSERT_TRUE(Accord(1, 8).EffetsAccord);
  // A tap goes on the beat's effects, value 1, and leaves the note without effects.
  EXPECT_EQ(Accord(1, 8).EffetsAccord->TapSlapPop, 1);
  EXPECT_EQ(effets(8), nullptr);
  // A slap is value 2 of the same beat field.
  EXPECT_EQ(Accord(1, 9).EffetsAccord->TapSlapPop, 2);
  EXPECT_EQ(Accord(1, 10).Note(1)->Case, 12);
  // The letter after a two-digit fret applies to the whole fret.
  EXPECT_TRUE(effets(10)->HOPO);
  EXPECT_EQ(Accord(1, 11).Note(1)->TypeNote, NOTE_MORTE);
  // A tilde after a dead note adds no vibrato: the note keeps no effects.
  EXPECT_EQ(effets(11), nullptr);
  EXPECT_EQ(effets(12), nullptr);
}

TEST_F(AsciiImportTest, WhichLinesAreTabLines) {
  struct Case {
    const char* ligne;
    bool tab;
  } cases[] = {
      {"-----", true},  {"----", false}, {"--|", true},          {"-|", false},  {"e|--", true},
      {"", false},      {"|||||", false}, {"Verse -- 2 -- ok", false}, {"a-b-c-d-e-", true},
      {"\xE2\x80\x93\xE2\x80\x93\xE2\x80\x93\xE2\x80\x93\xE2\x80\x93|", false},  // en dashes
  };
  // The cases pin the edges: five hyphens pass and four fail, "--|" passes and "-|" fails, and en
  // dashes do not count as hyphens.
  for (const Case& c : cases) EXPECT_EQ(EstLigneTab(c.ligne), c.tab) << c.ligne;
}

TEST_F(AsciiImportTest, AnyLineBreakConvention) {
  // The blank line splits the text into two staves of two strings.
  std::vector<std::string> lignes{"|-1--2-|", "|-3----|", "", "|-4--5-|", "|------|"};
  auto importer = [&](const std::string& texte) {
    Init(2);
    Importer(texte, IMPORT_NOIRES);
    return test::SequenceNotes(p, 1);
  };
  std::string lf, crlf, cr, mixte;
  for (size_t i = 0; i < lignes.size(); ++i) {
    lf += lignes[i] + "\n";
    crlf += lignes[i] + "\r\n";
    cr += lignes[i] + "\r";
    // The mixed text cycles CRLF, LF and CR over successive lines.
    mixte += lignes[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  auto attendu = importer(lf);
  ASSERT_EQ(attendu.size(), 4u);
  EXPECT_EQ(importer(crlf), attendu);
  EXPECT_EQ(importer(cr), attendu);
  EXPECT_EQ(importer(mixte), attendu);
  lf.pop_back();  // no final line break
  // The last line is read even without a final break.
  EXPECT_EQ(importer(lf), attendu);
}

TEST_F(AsciiImportTest, MeasureLimitStopsTheImportOnlyWhenNotesAreLost) {
  Init(1);
  std::string juste;
  // One "|1-" group per measure fills every measure the score may have.
  for (int m = 0; m < MAX_MESURES; ++m) juste += "|1-";
  ResultatImportASCII r = Importer(Texte({juste + "|"}), IMPORT_NOIRES);
  // The closing bar would open one more measure, but it would be empty, so nothing is lost and no
  // limit is reported.
  EXPECT_FALSE(r.LimiteMesures);
  EXPECT_EQ(p.NbMesures(), MAX_MESURES);
  EXPECT_EQ(p.MesurePiste(MAX_MESURES, 1)->Accord(1)->Note(1)->Case, 1);

  Init(1);
  // One more measure holding a note cannot fit, so the flag is set and the score stays at the
  // limit.
  r = Importer(Texte({juste + "|2-|"}), IMPORT_NOIRES);
  EXPECT_TRUE(r.LimiteMesures);
  EXPECT_EQ(p.NbMesures(), MAX_MESURES);
}

// The import through the editor: one edit, undone in one step.
class AsciiImportEditTest : public AsciiImportTest {
 protected:
  void SetUp() override {
    // Two measures, a second empty track, and a quarter note with fret 7 on string 2 of track 1,
    // named "Kept".
    Init(6, 2);
    p.InsererPisteApres(1);
    p.ReinitialiserPiste(2, false);
    test::Remplir(p, 1, 1, {{DUREE_NOIRE}});
    test::PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 7);
    p.Piste(1)->Nom = "Kept";
    // Taken last, so the setup itself is no undoable step; the Annuler checks below rely on that.
    ed.NouvelEtat();
  }
  cUndoRedo undo;
  test::FakeHooks hooks;
  // Declared after p, undo and hooks, which are therefore constructed before the editor that
  // refers to them.
  cEditeur ed{p, undo, hooks};
};

TEST_F(AsciiImportEditTest, StrictWrongGroupSizeIsRefusedAndKeepsTheTrack) {
  std::string texte = Texte({"|-1-|--|", "|---|--|", "|---|--|", "|---|--|", "|---|--|", "|---|--|", "",
                             "|-2---|", "|-----|", "|-----|", "|-----|"});
  // Offsets 1 and 2 of the section are joined with a space into the message.
  auto section = [](std::string_view s, int offset) -> std::optional<std::string> {
    if (s != "DLG300_IMPA_000") return std::nullopt;
    if (offset == 1) return "The number of lines does not match";
    if (offset == 2) return "the number of strings.";
    return std::nullopt;
  };
  OptionsImportASCII strict;
  strict.Strict = true;
  // In strict mode a single group of the wrong size refuses the whole text.
  ResultatImportASCII r = ImporterASCIIEdition(ed, hooks, texte, strict, section);
  EXPECT_EQ(r.Erreur, ErreurImportASCII::MauvaisNombreDeLignes);
  // Line numbers count from 1, so the four-line group starts at 8.
  EXPECT_EQ(r.LigneErreur, 8);
  ASSERT_EQ(hooks.erreurs.size(), 1u);
  EXPECT_EQ(hooks.erreurs[0], "The number of lines does not match the number of strings.");
  // A refusal keeps the track as it was (even the well-formed group is not
  // read) and leaves no step to undo.
  EXPECT_EQ(test::SequenceNotes(p, 1), (std::vector<std::vector<NoteVue>>{{{2, 1, 7}}}));
  EXPECT_EQ(p.NbMesures(), 2);
  EXPECT_EQ(p.Piste(1)->Nom, "Kept");
  EXPECT_FALSE(ed.Annuler());

  // Without a language the section name stands for its text.
  ImporterASCIIEdition(ed, hooks, texte, strict);
  EXPECT_EQ(hooks.erreurs.back(), "DLG300_IMPA_000");
}

TEST_F(AsciiImportEditTest, OutsideTheStrictModeOnlyAStaffThatFitsIsNeeded) {
  std::string texte = Texte({"|-1-|--|", "|---|--|", "|---|--|", "|---|--|", "|---|--|", "|---|--|", "",
                             "|-2---|", "|-----|", "|-----|", "|-----|"});
  // Outside strict mode the six-line staff imports and the four-line group is skipped and
  // reported.
  ResultatImportASCII r = ImporterASCIIEdition(ed, hooks, texte, {});
  EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune);
  EXPECT_TRUE(hooks.erreurs.empty());
  EXPECT_EQ(test::SequenceNotes(p, 1), (std::vector<std::vector<NoteVue>>{{{1, 1, 1}}}));
  ASSERT_EQ(r.Ignorees.size(), 1u);
  EXPECT_EQ(r.Ignorees[0].Premiere, 8);
  EXPECT_EQ(r.Ignorees[0].Derniere, 11);

  // No staff of six lines: refused, with the first staff that does not fit.
  r = ImporterASCIIEdition(ed, hooks, Texte({"Bass", "", "|-2---|", "|-----|", "|-----|", "|-----|"}), {});
  EXPECT_EQ(r.Erreur, ErreurImportASCII::MauvaisNombreDeLignes);
  ASSERT_EQ(hooks.erreurs.size(), 1u);
  EXPECT_EQ(hooks.erreurs[0], "DLG300_IMPA_000 (no staff fits the track: line 3 starts a staff of 4 lines for a "
                              "6-string track)");
  // The refusal leaves what the first import put there.
  EXPECT_EQ(test::SequenceNotes(p, 1), (std::vector<std::vector<NoteVue>>{{{1, 1, 1}}}));
}

TEST_F(AsciiImportEditTest, ImportReplacesTheCursorTrackAsOneEdit) {
  // The import goes to the cursor's track, here track 2, with the cursor on measure 2.
  p.NumPisteEC = 2;
  p.NumMesureEC = 2;
  std::string six = Texte({"|-3-|-5-|", "|---|---|", "|---|---|", "|---|---|", "|---|---|", "|---|---|"});
  ResultatImportASCII r = ImporterASCIIEdition(ed, hooks, six, {IMPORT_NOIRES, 4});
  EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune);
  EXPECT_TRUE(hooks.erreurs.empty());
  EXPECT_EQ(test::SequenceNotes(p, 2), (std::vector<std::vector<NoteVue>>{{{1, 1, 3}}, {{1, 1, 5}}}));
  EXPECT_EQ(test::SequenceNotes(p, 1).size(), 1u);  // the other track is untouched
  // Two measures from the staff plus the empty one its closing bar opens make three.
  EXPECT_EQ(p.NbMesures(), 3);
  EXPECT_EQ(p.NumPisteEC, 2);
  // The cursor moves to the first imported measure.
  EXPECT_EQ(p.NumMesureEC, 1);
  ASSERT_TRUE(ed.Annuler());
  EXPECT_TRUE(test::SequenceNotes(p, 2).empty());
  EXPECT_EQ(p.NbMesures(), 2);
  // Undo brings back the measure count, the empty track and the cursor where the import began.
  EXPECT_EQ(p.NumMesureEC, 2);  // the cursor where the import began
  // The import was a single step: nothing is left to undo.
  EXPECT_FALSE(ed.Annuler());
}

// Lines that only look like tab lines around and between staves are
// skipped with their line numbers; the staves import as written.
TEST_F(AsciiImportTest, LinesThatAreNotStringsAreSkippedAndReported) {
  const std::vector<std::string> staff{"e|--0--3--|", "B|--1-----|", "G|--0-----|",
                                       "D|--2-----|", "A|--3-----|", "E|--------|"};
  struct Case {
    const char* what;
    std::vector<std::string> above, below;
    std::vector<std::tuple<int, int, RaisonLignesIgnorees>> ignorees;
  } cases[] = {
      {"heading", {"#----- PLEASE NOTE -----#"}, {}, {{2, 2, RaisonLignesIgnorees::PasUneCorde}}},
      {"heading in dashes", {"------- Verse 2 -------"}, {}, {{2, 2, RaisonLignesIgnorees::PasUneCorde}}},
      {"palm mute row", {"  PM-----|"}, {}, {{2, 2, RaisonLignesIgnorees::PasUneCorde}}},
      {"let ring row", {}, {"let ring-----|"}, {{8, 8, RaisonLignesIgnorees::PasUneCorde}}},
      {"separators", {"--------------"}, {"=============-----"}, {{2, 2, RaisonLignesIgnorees::Separation},
                                                                 {9, 9, RaisonLignesIgnorees::Separation}}},
      {"lone separator", {"------", ""}, {}, {{2, 2, RaisonLignesIgnorees::Separation}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lignes{"Intro"};
    lignes.insert(lignes.end(), c.above.begin(), c.above.end());
    lignes.insert(lignes.end(), staff.begin(), staff.end());
    lignes.insert(lignes.end(), c.below.begin(), c.below.end());
    Init(6);
    ResultatImportASCII r = Importer(Texte(lignes), IMPORT_NOIRES);
    EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune) << c.what;
    EXPECT_EQ(r.NbPortees, 1) << c.what;
    EXPECT_EQ(NotesAccord(Accord(1, 1)),
              (std::vector<NoteVue>{{1, 1, 0}, {2, 1, 1}, {3, 1, 0}, {4, 1, 2}, {5, 1, 3}}))
        << c.what;
    std::vector<std::tuple<int, int, RaisonLignesIgnorees>> ignorees;
    // Each reported group is a first line, a last line and a reason.
    for (const LignesIgnorees& g : r.Ignorees) ignorees.emplace_back(g.Premiere, g.Derniere, g.Raison);
    EXPECT_EQ(ignorees, c.ignorees) << c.what;
  }
}

TEST_F(AsciiImportTest, StavesWithoutABlankLineBetweenThemAreCutApart) {
  Init(2);
  // With a two-string track, six lines without a blank between them are cut into three staves of
  // two.
  ResultatImportASCII r = Importer(Texte({"|-1-|", "|---|", "|-2-|", "|---|", "|---|", "|-3-|"}), IMPORT_NOIRES);
  EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune);
  EXPECT_EQ(r.NbPortees, 3);
  // The third staff holds its 3 on string 2.
  EXPECT_EQ(test::SequenceNotes(p, 1),
            (std::vector<std::vector<NoteVue>>{{{1, 1, 1}}, {{1, 1, 2}}, {{2, 1, 3}}}));
  EXPECT_TRUE(r.Ignorees.empty());
}

TEST_F(AsciiImportTest, RefusalsSayWhy) {
  struct Case {
    std::vector<std::string> lignes;
    ErreurImportASCII erreur;
    int ligne, taille;
    const char* texte;
  } cases[] = {
      {{}, ErreurImportASCII::AucuneTablature, 0, 0, "the text holds no tablature"},
      {{"Just words", "and more words"}, ErreurImportASCII::AucuneTablature, 0, 0, "the text holds no tablature"},
      {{"Tuning", "------"}, ErreurImportASCII::AucuneTablature, 0, 0, "the text holds no tablature"},
      {{"Bass riff", "", "G|--5---|", "D|------|", "A|--3---|", "E|------|"},
       ErreurImportASCII::MauvaisNombreDeLignes, 3, 4,
       "no staff fits the track: line 3 starts a staff of 4 lines for a 6-string track"},
  };
  for (const Case& c : cases) {
    Init(6);
    ResultatImportASCII r = Importer(Texte(c.lignes));
    EXPECT_EQ(r.Erreur, c.erreur) << c.texte;
    EXPECT_EQ(r.LigneErreur, c.ligne) << c.texte;
    EXPECT_EQ(r.NbLignesErreur, c.taille) << c.texte;
    // The message is built from the result and the track's string count.
    EXPECT_EQ(TexteErreurASCII(r, 6), c.texte);
    // A refused text leaves the track without notes.
    EXPECT_TRUE(test::SequenceNotes(p, 1).empty());
  }
}

TEST_F(AsciiImportTest, StavesWithoutBarLinesArePouredIntoTheTimeSignature) {
  Init(2);
  // Twelve eighth notes in 6/8: two full measures.
  OptionsImportASCII o{IMPORT_CROCHES, 4};
  o.SignNum = 6;
  o.SignDen = 8;
  ResultatImportASCII r = ImporterASCII(p, 1, Texte({"e-1-2-3-4-5-6-7-8-9-0-1-2-", "B-------------------------"}), o);
  test::VerifierInvariants(p, 1);
  EXPECT_TRUE(r.Redecoupee);
  ASSERT_GE(p.NbMesures(), 2);
  for (int m = 1; m <= 2; ++m) {
    EXPECT_EQ(p.Mesure(m)->SignNum, 6);
    EXPECT_EQ(p.Mesure(m)->SignDen, 8);
    EXPECT_EQ(NbAccords(m), 6) << m;
    EXPECT_TRUE(p.MesurePiste(m, 1)->Complete) << m;
  }
  EXPECT_EQ(Accord(2, 1).Note(1)->Case, 7);
  // The report's last line tells that pouring took place.
  EXPECT_EQ(RapportASCII(r, 2).back(), "staves without bar lines were poured into measures of the time signature");

  // A staff with bar lines keeps its measures.
  Init(2);
  // Four eighths with bar lines stay in their own measure even though it is short of 6/8, yet the
  // time signature is still applied.
  r = ImporterASCII(p, 1, Texte({"|1-2-3-4-|5-|", "|--------|--|"}), o);
  EXPECT_FALSE(r.Redecoupee);
  EXPECT_EQ(NbAccords(1), 4);
  EXPECT_EQ(p.Mesure(1)->SignNum, 6);
}

// Pouring stays within the import's limits: a measure never gets more beats
// than an imported measure may hold (it closes short instead), and notes
// that would need a measure past the score's last are dropped and said.
TEST_F(AsciiImportTest, PouringKeepsToTheBeatAndMeasureLimits) {
  auto notes = [](int n) {
    std::string l = "e";
    for (int i = 0; i < n; ++i) l += std::to_string(i % 10) + "-";
    return l;
  };
  struct Case {
    const char* quoi;
    int nbNotes, mode, num, den;
    bool limite;
  };
  const Case cases[] = {
      // Thirty-six sixteenths make one 9/4 measure.
      {"9/4 in sixteenths", 36, IMPORT_DOUBLES_CROCHES, 9, 4, false},
      // Half notes in 4/4: 2048 fill every measure the score can have.
      {"a long staff of half notes", 2048, IMPORT_BLANCHES, 4, 4, false},
      {"a longer one", 2048 + 40, IMPORT_BLANCHES, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoi);
    Init(2);
    OptionsImportASCII o{c.mode, 4};
    o.SignNum = c.num;
    o.SignDen = c.den;
    const std::string premiere = notes(c.nbNotes);
    // The second line is all dashes and as long as the first, headed by its string name.
    ResultatImportASCII r = ImporterASCII(p, 1, Texte({premiere, "B" + std::string(premiere.size() - 1, '-')}), o);
    test::VerifierInvariants(p, 1);
    EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune);
    EXPECT_TRUE(r.Redecoupee);
    EXPECT_EQ(r.LimiteMesures, c.limite);
    const size_t gardees = test::SequenceNotes(p, 1).size();
    if (c.limite) {
      EXPECT_EQ(p.NbMesures(), MAX_MESURES);
      EXPECT_LT(gardees, static_cast<size_t>(c.nbNotes));
    } else {
      EXPECT_EQ(gardees, static_cast<size_t>(c.nbNotes));
    }
  }
}

// What real tabs carry around and inside a staff: chord names above it
// become texts of the beats below them, a palm-mute row marks the notes it
// covers, "<12>" and "[7]" are natural harmonics, "5s7" a slide.
TEST_F(AsciiImportTest, ChordNamesPalmMuteRowsHarmonicsAndSlides) {
  Init(6);
  // "C" stands above the first beat and "G/B" above the second; the palm-mute row reaches only as
  // far as its bar.
  ResultatImportASCII r = Importer(Texte({"C      G/B",
                                          "PM-----|",
                                          "e|-0---<12>--5s7--[7]-|",
                                          "B|-1------------------|",
                                          "G|-0------------------|",
                                          "D|-2------------------|",
                                          "A|-3------------------|",
                                          "E|--------------------|"}),
                                   IMPORT_CROCHES);
  EXPECT_EQ(r.Erreur, ErreurImportASCII::Aucune);
  ASSERT_EQ(NbAccords(1), 5);
  const cAccord& c = Accord(1, 1);
  ASSERT_TRUE(c.Texte);
  EXPECT_EQ(c.Texte->Texte, "C");
  // Strings 1 to 5 of the first beat lie under the PM row and are palm-muted; the low E holds no
  // note.
  for (int s = 1; s <= 5; ++s) EXPECT_TRUE(c.Note(s)->EffetsNote && c.Note(s)->EffetsNote->PalmMute) << s;
  const cAccord& h = Accord(1, 2);
  ASSERT_TRUE(h.Texte);
  EXPECT_EQ(h.Texte->Texte, "G/B");
  EXPECT_EQ(h.Note(1)->Case, 12);
  ASSERT_TRUE(h.Note(1)->EffetsNote);
  EXPECT_EQ(h.Note(1)->EffetsNote->Harmonic, HARMONIC_NATUREL);
  // The harmonic lies past the end of the PM row and is not muted.
  EXPECT_FALSE(h.Note(1)->EffetsNote->PalmMute);
  const cAccord& g = Accord(1, 3);
  EXPECT_EQ(g.Note(1)->Case, 5);
  ASSERT_TRUE(g.Note(1)->EffetsNote);
  EXPECT_EQ(g.Note(1)->EffetsNote->Slide, SLIDE_SHIFT);
  // An "s" between two frets is a slide to the second fret, which becomes a beat of its own, not a
  // slap.
  EXPECT_FALSE(g.EffetsAccord);  // not a slap
  EXPECT_FALSE(g.Texte);
  EXPECT_EQ(Accord(1, 4).Note(1)->Case, 7);
  EXPECT_EQ(Accord(1, 5).Note(1)->EffetsNote->Harmonic, HARMONIC_NATUREL);
  // Words above a staff are no chord names.
  Init(6);
  // Two words above a staff are not taken as chord names.
  Importer(Texte({"Bad day", "e|-0-|", "B|---|", "G|---|", "D|---|", "A|---|", "E|---|"}));
  EXPECT_FALSE(Accord(1, 1).Texte);
}

// Texts nobody meant as tablature: each imports or is refused, quickly.
TEST_F(AsciiImportTest, HostileTextsNeverBreakTheImport) {
  // The fixed seed makes the random texts the same on every run.
  std::mt19937 rng(7);
  std::vector<std::string> textes;
  for (int i = 0; i < 50; ++i) {
    std::string s(static_cast<size_t>(rng() % 4000), '\0');
    for (char& c : s) c = static_cast<char>(rng());
    textes.push_back(s);
  }
  for (int i = 0; i < 50; ++i) {  // random texts over the characters that matter
    // Random texts over the characters the parser reacts to, line breaks and tabs included.
    const char alphabet[] = "-|x0123456789~hp/\\brts\n\r\t *";
    std::string s(static_cast<size_t>(rng() % 4000), ' ');
    for (char& c : s) c = alphabet[rng() % (sizeof(alphabet) - 1)];
    textes.push_back(s);
  }
  // Ten mebibytes of dashes on a single line.
  textes.push_back(std::string(10 * 1024 * 1024, '-'));
  std::string six;
  for (int s = 0; s < 6; ++s) six += std::string(100000, '-') + "\n";
  textes.push_back(six);
  std::string notes;
  for (int s = 0; s < 6; ++s) {
    std::string l;
    // Long lines of digits, dashes and bars with CRLF breaks, six of them.
    for (int i = 0; i < 50000; ++i) l += (i % 7 == 0 ? "|" : i % 3 == 0 ? "-" : std::to_string(i % 10));
    notes += l + "\r\n";
  }
  textes.push_back(notes);
  textes.push_back(std::string(2 * 1024 * 1024, '\n'));
  textes.push_back("\t|\t1\t-\t-\t-\t-\t|\n\t|\t-\t-\t-\t-\t-\t|\n");
  std::string tirets;  // en and em dashes where hyphens should be
  // En and em dashes stand where the hyphens would be.
  for (int s = 0; s < 6; ++s) tirets += "|\xE2\x80\x93\xE2\x80\x93" "3\xE2\x80\x94\xE2\x80\x94|--\n";
  textes.push_back(tirets);

  for (int cordes : {1, 4, 6, 7}) {
    for (int mode = 0; mode <= 4; ++mode) {
      for (const std::string& t : textes) {
        Init(cordes);
        // Every mode from 0 to 4, each with its own dash count from 1 to 5.
        ResultatImportASCII r = ImporterASCII(p, 1, t, {mode, 1 + mode});
        test::VerifierInvariants(p, 1);
        // Whether it imports or not, the model must stay valid, and a refusal must leave the track
        // empty.
        if (r.Erreur != ErreurImportASCII::Aucune) {
          EXPECT_TRUE(test::SequenceNotes(p, 1).empty());
        }
      }
    }
  }
}

TEST_F(AsciiImportTest, UnknownTrackAndOutOfRangeOptions) {
  Init(1);
  // Track 9 does not exist in a one-track score.
  EXPECT_EQ(ImporterASCII(p, 9, "|-1-|", {}).Erreur, ErreurImportASCII::PisteInconnue);
  // A mode outside 0..4 reads as the variable mode; dash counts are kept within 1..8.
  Importer(Texte({"|1-------------2-|"}), 17, 40);
  EXPECT_EQ(Accord(1, 1).Duree, DUREE_BLANCHE);
}

// Before an import the user is told what it replaces; finding it out
// leaves the score as it is.
TEST_F(AsciiImportEditTest, APreviewSaysWhatTheImportReplaces) {
  test::Remplir(p, 2, 1, {{DUREE_NOIRE}});
  test::PoserNote(p, 2, 1, 1, 3, NOTE_NORMALE, 5);
  const std::string un = Texte({"|-3-|", "|---|", "|---|", "|---|", "|---|", "|---|"});
  ApercuASCII a = ApercuImportASCII(p, 1, un, {});
  EXPECT_EQ(a.Resultat.Erreur, ErreurImportASCII::Aucune);
  // One tab measure, and track 1 holds notes in measures 1 to 2, so the preview says what would be
  // replaced.
  EXPECT_EQ((std::vector<int>{a.MesuresTab, a.PremiereOccupee, a.DerniereOccupee}), (std::vector<int>{1, 1, 2}));
  // The preview leaves the notes and the measures as they were.
  EXPECT_EQ(test::SequenceNotes(p, 1).size(), 2u);
  EXPECT_EQ(p.NbMesures(), 2);
  // An empty track has nothing to lose; a refused text says so.
  a = ApercuImportASCII(p, 2, un, {});
  EXPECT_EQ(a.DerniereOccupee, 0);
  a = ApercuImportASCII(p, 1, Texte({"|-2---|", "|-----|", "|-----|", "|-----|"}), {});
  EXPECT_EQ(a.Resultat.Erreur, ErreurImportASCII::MauvaisNombreDeLignes);
}

// The string names written before the staff give the tuning, as the
// command line's --tuning would; the import then retunes the track.
TEST(AsciiTuning, StringNamesGiveTheTuning) {
  // Pitches are listed from the lowest string up.
  const std::vector<int> standard{40, 45, 50, 55, 59, 64}, basse{28, 33, 38, 43};
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    std::vector<int> reference;
    std::optional<std::vector<int>> attendu;
  };
  const Cas cas[] = {
      {"drop D", {"e|-0-|", "B|-0-|", "G|-0-|", "D|-0-|", "A|-0-|", "D|-0-|"}, standard,
       std::vector<int>{38, 45, 50, 55, 59, 64}},
      {"standard", {"E|---|", "B|---|", "G|---|", "D|---|", "A|---|", "E|---|"}, standard, standard},
      {"octaves written", {"E4|--|", "B3|--|", "G3|--|", "D3|--|", "A2|--|", "C2|--|"}, standard,
       std::vector<int>{36, 45, 50, 55, 59, 64}},
      {"sharps and flats", {"eb|--|", "Bb|--|", "Gb|--|", "Db|--|", "Ab|--|", "Eb|--|"}, standard,
       std::vector<int>{39, 44, 49, 54, 58, 63}},
      {"drop D bass after a guitar staff", {"e|-|-|", "B|-|-|", "", "G|---|", "D|---|", "A|---|", "D|---|"}, basse,
       std::vector<int>{26, 33, 38, 43}},
      {"no names", {"|-0-|", "|-0-|", "|-0-|", "|-0-|", "|-0-|", "|-0-|"}, standard, std::nullopt},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(AccordageDesNomsDeCordes(test::Texte(c.lignes), c.reference), c.attendu);
  }
  cPartition p;
  test::NouvellePartition(p, 1);
  OptionsImportASCII o;
  // The option lists the tuning from the lowest string up.
  o.Accordage = {38, 45, 50, 55, 59, 64};
  ASSERT_EQ(ImporterASCII(p, 1, test::Texte(cas[0].lignes), o).Erreur, ErreurImportASCII::Aucune);
  // The track stores it from string 1, so the low D lands at index 5 and the high E at index 0.
  EXPECT_EQ(p.Piste(1)->Accordage[5], 38);
  EXPECT_EQ(p.Piste(1)->Accordage[0], 64);
}

}  // namespace
}  // namespace fw
