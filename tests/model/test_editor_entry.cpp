/*
 * Drives cEditeur through its commands on a fresh score and checks the score, cursor and undo
 * history that result: fret entry by digits, moves over strings, beats, bars, tracks and markers,
 * beat and note commands, staff-mode entry, semitone steps, duration commands and effect toggles.
 * Each fixture owns a cPartition, an undo stack and fake hooks and hands all three to the editor;
 * SetUp builds the score before calling NouvelEtat so the editor starts from that score. Bars,
 * beats, strings and tracks are numbered from 1.
 */
#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "Fixtures.h"
#include "model/Editor.h"

namespace fw {
namespace {

using test::FakeHooks;
using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(p);
    ed.NouvelEtat();
  }
  // Dereferences without checks, so the bar, track, beat and string must all exist.
  cNote& NoteA(int m, int b, int s, int t = 1) { return *p.MesurePiste(m, t)->Accord(b)->Note(s); }
  cAccord& BeatA(int m, int b, int t = 1) { return *p.MesurePiste(m, t)->Accord(b); }
  void Taper(std::initializer_list<int> chiffres) {
    for (int c : chiffres) ed.SaisirChiffre(c);
  }
  cPartition p;
  cUndoRedo undo;
  FakeHooks hooks;
  // Declared after p, undo and hooks, so those members are already constructed when the editor
  // takes them.
  cEditeur ed{p, undo, hooks};
};

// SaisieDizaine is cleared before each case so every case starts a new number. A second digit
// joins the first only while the result stays within 30 (1,2 gives 12 and 3,0 gives 30); otherwise
// it replaces it (3,1 gives 1). Thirteen digits are typed in all, hence 13 sounds.
TEST_F(EditorTest, TwoDigitFretEntry) {
  struct Case {
    std::initializer_list<int> chiffres;
    int fret;
  } cases[] = {{{1, 2}, 12}, {{3, 1}, 1}, {{3, 0}, 30}, {{0, 5}, 5}, {{4, 4}, 4}, {{2, 9}, 29}, {{7}, 7}};
  for (const Case& c : cases) {
    p.SaisieDizaine = false;
    Taper(c.chiffres);
    EXPECT_EQ(NoteA(1, 1, 1).Case, c.fret);
    EXPECT_EQ(NoteA(1, 1, 1).TypeNote, NOTE_NORMALE);
  }
  EXPECT_EQ(BeatA(1, 1).Statut, ACCORD_NORMAL);
  EXPECT_EQ(hooks.sons, 13);  // the beat sounds once per digit
}

// Moving to the next beat ends the two-digit entry, so 2 then 5 make two notes and not 25.
TEST_F(EditorTest, DigitsThenRightArrowStartANewNote) {
  Taper({2});
  ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
  Taper({5});
  EXPECT_EQ(NoteA(1, 1, 1).Case, 2);
  EXPECT_EQ(NoteA(1, 2, 1).Case, 5);
}

// On a drum track two digits always join, up to 99. On the banjo's short string a lone 3 is stored
// as 8 and a lone 5 as 10, while 0, 12, 30 and 9 are kept as typed.
TEST_F(EditorTest, DrumAndBanjoEntry) {
  cPiste& t = *p.Piste(1);
  t.Batterie = true;
  Taper({4, 2});
  EXPECT_EQ(NoteA(1, 1, 1).Case, 42);
  p.SaisieDizaine = false;
  Taper({9, 9});
  EXPECT_EQ(NoteA(1, 1, 1).Case, 99);
  p.SaisieDizaine = false;
  Taper({3, 5});
  EXPECT_EQ(NoteA(1, 1, 1).Case, 35);

  t.Batterie = false;
  t.Banjo5Cordes = true;
  p.CordeEC = 5;
  struct Case {
    std::initializer_list<int> chiffres;
    int fret;
  } cases[] = {{{3}, 8}, {{1, 2}, 12}, {{0}, 0}, {{5}, 10}, {{3, 0}, 30}, {{3, 9}, 9}};
  for (const Case& c : cases) {
    p.SaisieDizaine = false;
    Taper(c.chiffres);
    EXPECT_EQ(NoteA(1, 1, 5).Case, c.fret);
  }
}

// The default track has six strings, so stepping back from string 1 wraps to 6 and stepping on
// from 6 wraps to 1.
TEST_F(EditorTest, StringMovesWrap) {
  ed.DeplacerCurseur(Groupe::Corde, Sens::Precedent);
  EXPECT_EQ(p.CordeEC, 6);
  ed.DeplacerCurseur(Groupe::Corde, Sens::Suivant);
  EXPECT_EQ(p.CordeEC, 1);
}

// Right arrow on the last beat appends an empty beat; once a whole fills the bar it appends a new
// bar instead.
TEST_F(EditorTest, RightArrowGrowsTheMeasureThenTheScore) {
  Taper({3});
  ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
  EXPECT_EQ(p.NumAccordEC, 2);
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 2);
  EXPECT_EQ(BeatA(1, 2).Statut, ACCORD_VIDE);
  ed.DeplacerCurseur(Groupe::Accord, Sens::Precedent);  // leaving the empty beat removes it
  EXPECT_EQ(p.NumAccordEC, 1);
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 1);

  ed.Duree(CibleDuree::Accord, TypeDuree::Valeur, DUREE_RONDE);
  ASSERT_TRUE(p.MesurePiste(1, 1)->Complete);
  ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
  EXPECT_EQ(p.NbMesures(), 2);
  EXPECT_EQ(p.NumMesureEC, 2);
  ASSERT_TRUE(ed.Annuler());  // the new bar is an undo step of its own
  EXPECT_EQ(p.NbMesures(), 1);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Duree, DUREE_RONDE);
}

// The same single note on string 1 leaves a rest on beat 2 but an empty beat on beat 3, the last
// one.
TEST_F(EditorTest, DeleteNoteLeavesARestOrAnEmptyBeat) {
  Remplir(p, 1, 1, {{}, {}, {}});
  PoserNote(p, 1, 1, 2, 1);
  PoserNote(p, 1, 1, 3, 1);
  p.NumAccordEC = 2;
  ASSERT_TRUE(ed.SupprimerNote());
  EXPECT_EQ(BeatA(1, 2).Statut, ACCORD_SILENCE);
  p.NumAccordEC = 3;
  ASSERT_TRUE(ed.SupprimerNote());
  EXPECT_EQ(BeatA(1, 3).Statut, ACCORD_VIDE);
  p.NumAccordEC = 2;  // Delete on a rest deletes the beat
  ASSERT_TRUE(ed.SupprimerNote());
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 2);
}

// The inserted rest takes the cursor beat's value, a dotted eighth here, and the old beat 2 moves
// to number 3.
TEST_F(EditorTest, BeatCommands) {
  Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_CROCHE, true}});
  PoserNote(p, 1, 1, 2, 1);
  p.NumAccordEC = 2;
  ASSERT_TRUE(ed.InsererAccord());
  EXPECT_EQ(p.NumAccordEC, 2);
  EXPECT_EQ(BeatA(1, 2).Statut, ACCORD_SILENCE);
  EXPECT_EQ(BeatA(1, 2).Duree, DUREE_CROCHE);
  EXPECT_TRUE(BeatA(1, 2).Pointe);
  EXPECT_EQ(BeatA(1, 3).Note(1)->TypeNote, NOTE_NORMALE);

  // Delete beat moves onto the next beat, which takes the number.
  ASSERT_TRUE(ed.SupprimerAccord());
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 2);
  EXPECT_EQ(BeatA(1, 2).Note(1)->TypeNote, NOTE_NORMALE);
  // Deleting the only beat leaves one empty beat.
  Remplir(p, 1, 1, {{}});
  p.NumAccordEC = 1;
  ASSERT_TRUE(ed.SupprimerAccord());
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 1);
  EXPECT_EQ(BeatA(1, 1).Statut, ACCORD_VIDE);
  // Insert beat on an empty beat changes nothing.
  ed.InsererAccord();
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 1);
}

// The copy goes to the end of the bar, takes the cursor and leaves the chord diagram behind. Ties
// take their fret from the same string in the previous beat; tying the whole beat only ties
// strings that hold a note there.
TEST_F(EditorTest, CopyBeatTieAndLink) {
  Remplir(p, 1, 1, {{}, {}});
  PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 7);
  PoserNote(p, 1, 1, 1, 3, NOTE_NORMALE, 9);
  BeatA(1, 1).Diagramme.Ensure();
  p.NumAccordEC = 1;
  ASSERT_TRUE(ed.CopierAccordALaFin());
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 3);
  EXPECT_EQ(p.NumAccordEC, 3);
  EXPECT_EQ(BeatA(1, 3).Note(3)->Case, 9);
  EXPECT_FALSE(BeatA(1, 3).Diagramme);

  p.NumAccordEC = 2;
  p.CordeEC = 1;
  ASSERT_TRUE(ed.NoteLiee());
  EXPECT_EQ(NoteA(1, 2, 1).TypeNote, NOTE_LIEE);
  EXPECT_EQ(NoteA(1, 2, 1).Case, 7);
  ASSERT_TRUE(ed.LierAccord());
  EXPECT_EQ(NoteA(1, 2, 3).TypeNote, NOTE_LIEE);
  EXPECT_EQ(NoteA(1, 2, 3).Case, 9);
  EXPECT_EQ(NoteA(1, 2, 2).TypeNote, NOTE_VIDE);
  ASSERT_TRUE(ed.NoteLiee());  // a tied note is deleted by the tie command
  EXPECT_EQ(NoteA(1, 2, 1).TypeNote, NOTE_VIDE);
}

// The note keeps its pitch and its effects as it changes string: fret 5 on string 2 becomes fret 0
// on string 1, and moving the other way past the occupied string 3 lands on string 4 at fret 14.
TEST_F(EditorTest, MoveNoteToANeighbouringString) {
  PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 5);  // E4 on the B string
  PoserNote(p, 1, 1, 1, 3, NOTE_NORMALE, 2);
  p.CordeEC = 2;
  NoteA(1, 1, 2).EffetsNote.Ensure().Vibrato = true;
  ASSERT_TRUE(ed.DeplacerNote(true));
  EXPECT_EQ(p.CordeEC, 1);
  EXPECT_EQ(NoteA(1, 1, 1).Case, 0);
  EXPECT_TRUE(NoteA(1, 1, 1).EffetsNote && NoteA(1, 1, 1).EffetsNote->Vibrato);
  EXPECT_EQ(NoteA(1, 1, 2).TypeNote, NOTE_VIDE);
  EXPECT_FALSE(ed.DeplacerNote(true));  // off the first string
  ASSERT_TRUE(ed.DeplacerNote(false));  // string 2 is free again; 3 is taken, so 2
  EXPECT_EQ(p.CordeEC, 2);
  EXPECT_EQ(NoteA(1, 1, 2).Case, 5);
  ASSERT_TRUE(ed.DeplacerNote(false));  // skips the occupied string 3
  EXPECT_EQ(p.CordeEC, 4);
  EXPECT_EQ(NoteA(1, 1, 4).Case, 14);
}

// A negative CordeEC names a staff position instead of a string. Each entry at -37 picks the
// lowest fret on a string still free, so the second lands on string 3.
TEST_F(EditorTest, StaffEntryPicksTheLowestFretOnAFreeString) {
  PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 3);
  p.CordeEC = -37;  // E4, playable on strings 2 (fret 5) and 3 (fret 9)
  ASSERT_TRUE(ed.SaisirNotePortee(true));
  EXPECT_EQ(NoteA(1, 1, 2).Case, 5);
  EXPECT_EQ(p.CordeEC, -37);
  ASSERT_TRUE(ed.SaisirNotePortee(true));
  EXPECT_EQ(NoteA(1, 1, 3).Case, 9);
  p.CordeEC = -60;  // far above fret 30 of every string
  EXPECT_FALSE(ed.SaisirNotePortee(true));

  p.CordeEC = -37;
  ASSERT_TRUE(ed.SaisirNotePortee(false));  // deletes the note drawn there
  int restantes = (NoteA(1, 1, 2).TypeNote != NOTE_VIDE) + (NoteA(1, 1, 3).TypeNote != NOTE_VIDE);
  EXPECT_EQ(restantes, 1);
}

// Fret 30 cannot step up and fret 0 cannot step down. A step moves the cursor into staff mode on
// the note's position, and the mode toggle returns to that note's string. With no note under the
// cursor the toggle uses its default step, and the way back picks the middle string; the
// four-string retuning then gives another position for string 2.
TEST_F(EditorTest, SemitoneStepsAndModeToggle) {
  PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 30);
  EXPECT_FALSE(ed.DecalerDemiTon(true));
  NoteA(1, 1, 1).Case = 0;
  EXPECT_FALSE(ed.DecalerDemiTon(false));
  ASSERT_TRUE(ed.DecalerDemiTon(true));
  EXPECT_EQ(NoteA(1, 1, 1).Case, 1);
  EXPECT_EQ(p.CordeEC, -38);  // F4 on the top line, in staff mode
  EXPECT_EQ(p.NoteEC(), &NoteA(1, 1, 1));
  ed.DeplacerCurseur(Groupe::Mode, Sens::Premier);
  EXPECT_EQ(p.CordeEC, 1);

  p.CordeEC = 4;  // no note: the default step
  ed.DeplacerCurseur(Groupe::Mode, Sens::Premier);
  EXPECT_EQ(p.CordeEC, -34);
  ed.DeplacerCurseur(Groupe::Mode, Sens::Premier);
  EXPECT_EQ(p.CordeEC, 3);  // the scratch note gives the middle string
  cPiste& t = *p.Piste(1);
  t.NbCordes = 4;
  t.Accordage = {43, 38, 33, 28, -1, -1, -1};
  p.CordeEC = 2;
  ed.DeplacerCurseur(Groupe::Mode, Sens::Premier);
  EXPECT_EQ(p.CordeEC, -22);
}

// The banjo's short string starts at the fifth fret of the neck: its stored
// 0 (open) steps up to 6 and back to 0, and nothing lies below it.
TEST_F(EditorTest, SemitoneStepsOnTheBanjoShortString) {
  // Steps from the open short string, starting again from string 5 each time: 0, 6, 7, 6, 0, and a
  // last step down that fails and leaves 0.
  cPiste& t = *p.Piste(1);
  t.NbCordes = 5;
  t.Accordage = {62, 59, 55, 50, 67, -1, -1};
  t.Banjo5Cordes = true;
  PoserNote(p, 1, 1, 1, 5, NOTE_NORMALE, 0);
  struct Step {
    bool monter;
    bool fait;
    int fret;
  } steps[] = {{true, true, 6}, {true, true, 7}, {false, true, 6}, {false, true, 0}, {false, false, 0}};
  for (const Step& st : steps) {
    p.CordeEC = 5;
    EXPECT_EQ(ed.DecalerDemiTon(st.monter), st.fait);
    EXPECT_EQ(NoteA(1, 1, 5).Case, st.fret);
  }
}

// The dotted eighth gives 360 ticks, and as a triplet 360 * 2 / 3 = 240. The note's tuplet command
// toggles it out of the beat's tuplet and back; the bar total stays at the beat's 240.
TEST_F(EditorTest, DurationCommands) {
  Taper({5});
  ed.Duree(CibleDuree::Accord, TypeDuree::Valeur, DUREE_CROCHE);
  ed.Duree(CibleDuree::Accord, TypeDuree::Pointe, 0);
  EXPECT_DOUBLE_EQ(BeatA(1, 1).DureeTicks, 360);
  EXPECT_DOUBLE_EQ(NoteA(1, 1, 1).DureeTicks, 360);
  ed.Duree(CibleDuree::Accord, TypeDuree::Tolet, 3);
  EXPECT_DOUBLE_EQ(BeatA(1, 1).DureeTicks, 240);
  ed.Duree(CibleDuree::Note, TypeDuree::Tolet, 0);  // the note leaves the tuplet
  EXPECT_DOUBLE_EQ(NoteA(1, 1, 1).DureeTicks, 360);
  EXPECT_TRUE(NoteA(1, 1, 1).DureeIndep);
  ed.Duree(CibleDuree::Note, TypeDuree::Tolet, 0);
  EXPECT_FALSE(NoteA(1, 1, 1).DureeIndep);
  EXPECT_DOUBLE_EQ(p.MesurePiste(1, 1)->Total, 240);
  EtatsActions e = ed.Etats();
  EXPECT_TRUE(e.NoteNormale);
  EXPECT_EQ(e.DureeAccord, DUREE_CROCHE);
  EXPECT_EQ(e.ToletAccord, 3);
  EXPECT_TRUE(e.NoteTolet);
  EXPECT_FALSE(e.SupprimerPiste);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Six bars and four tracks, each added track reset before the editor takes its first state.
class CursorMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(p, 6);
    for (int t = 2; t <= 4; ++t) {
      p.InsererPisteApres(t - 1);
      p.ReinitialiserPiste(t, false);
    }
    ed.NouvelEtat();
  }
  cPartition p;
  cUndoRedo undo;
  FakeHooks hooks;
  cEditeur ed{p, undo, hooks};
};

// Only with Multipiste set are hidden tracks skipped; without it, Suivant from track 1 goes to the
// hidden track 2.
TEST_F(CursorMoves, TracksSkipHiddenOnesInTheMultitrackView) {
  ed.Options().Multipiste = true;
  p.Piste(2)->Visible = false;
  p.Piste(3)->Visible = false;
  ed.DeplacerCurseur(Groupe::Piste, Sens::Suivant);
  EXPECT_EQ(p.NumPisteEC, 4);
  ed.DeplacerCurseur(Groupe::Piste, Sens::Precedent);
  EXPECT_EQ(p.NumPisteEC, 1);
  ed.DeplacerCurseur(Groupe::Piste, Sens::Numero, 3);
  EXPECT_EQ(p.NumPisteEC, 4);
  ed.DeplacerCurseur(Groupe::Piste, Sens::Numero, 9);  // beyond the count: nothing
  EXPECT_EQ(p.NumPisteEC, 4);
  ed.Options().Multipiste = false;
  ed.DeplacerCurseur(Groupe::Piste, Sens::Premier);
  EXPECT_EQ(p.NumPisteEC, 1);
  ed.DeplacerCurseur(Groupe::Piste, Sens::Suivant);
  EXPECT_EQ(p.NumPisteEC, 2);

  // A drum track has no staff mode.
  p.CordeEC = -30;
  // Moving onto a drum track puts the cursor back on string 1.
  p.Piste(3)->Batterie = true;
  ed.DeplacerCurseur(Groupe::Piste, Sens::Suivant);
  EXPECT_EQ(p.CordeEC, 1);
}

// Markers sit on bars 2 and 5; from bar 3 the next is 5, nothing lies past 5, and the previous
// from 5 is 2.
TEST_F(CursorMoves, BarsAndMarkers) {
  p.AjouterMarker(2, cMarker{nullptr, "A", 0});
  p.AjouterMarker(5, cMarker{nullptr, "B", 0});
  p.NumMesureEC = 3;
  ed.DeplacerCurseur(Groupe::Marker, Sens::Suivant);
  EXPECT_EQ(p.NumMesureEC, 5);
  ed.DeplacerCurseur(Groupe::Marker, Sens::Suivant);
  EXPECT_EQ(p.NumMesureEC, 5);
  ed.DeplacerCurseur(Groupe::Marker, Sens::Precedent);
  EXPECT_EQ(p.NumMesureEC, 2);

  Remplir(p, 1, 1, {{}, {}, {}});
  p.NumMesureEC = 2;
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Precedent);  // lands on the last beat
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(p.NumAccordEC, 3);
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Dernier);
  EXPECT_EQ(p.NumMesureEC, 6);
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Premier);
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(p.NumAccordEC, 1);
  ed.DeplacerCurseur(Groupe::Accord, Sens::Dernier);
  EXPECT_EQ(p.NumAccordEC, 3);
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Numero);  // the go-to dialog answers the current bar
  EXPECT_EQ(p.NumMesureEC, 1);
  // Any cursor move ends a pending two-digit entry.
  p.SaisieDizaine = true;
  ed.DeplacerCurseur(Groupe::Accord, Sens::Premier);
  EXPECT_FALSE(p.SaisieDizaine);
}

// The vibrato toggle needs no dialog, while the bend opens one that is cancelled here and so
// fails. Undo removes only the vibrato and keeps the fret typed before it.
TEST_F(CursorMoves, EffectTogglesAreUndoable) {
  ed.SaisirChiffre(5);
  EffectMemory memoire;
  // Every dialog is answered as cancelled.
  struct NoDialogs : EffectDialogs {
    std::optional<CurveDialogResult> EditBend(const cEffet_Bend*, double) override { return std::nullopt; }
    std::optional<CurveDialogResult> EditTremoloBar(const cEffet_Bend*, double) override { return std::nullopt; }
    GraceNoteAnswer EditGraceNote(cEffet_Appogiature&, int, bool) override { return GraceNoteAnswer::Cancel; }
    std::optional<TrillAnswer> EditTrill(int, int) override { return std::nullopt; }
    std::optional<BrushAnswer> EditBrush(int, bool) override { return std::nullopt; }
  } dialogs;
  ASSERT_TRUE(ed.BasculerEffet(EFFET_VIBRATO, dialogs, memoire));
  EXPECT_TRUE(p.NoteEC()->EffetsNote && p.NoteEC()->EffetsNote->Vibrato);
  EXPECT_FALSE(ed.BasculerEffet(EFFET_BEND, dialogs, memoire));
  ASSERT_TRUE(ed.Annuler());
  EXPECT_FALSE(p.NoteEC()->EffetsNote);
  EXPECT_EQ(p.NoteEC()->Case, 5);
}

}  // namespace
}  // namespace fw
