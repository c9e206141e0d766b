/*
 * Tests ToggleEffect, which turns a note or beat effect on or off at the cursor of a cPartition
 * for an effect code. FakeDialogs answers its dialogs and records what they were shown, and
 * EffectMemory carries the last trill period and brush settings from one toggle to the next. The
 * fixture puts a note at fret 7 on string 3 of the first of four quarter beats and places the
 * cursor on it. The tests check which effects each code clears, when an emptied effects record is
 * dropped, which codes are refused on empty, tied or rest slots, and how each dialog's answer or
 * cancel changes the score.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Fixtures.h"
#include "model/ToggleEffect.h"

namespace fw {
namespace {

using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

// Dialogs answered by the test.
class FakeDialogs : public EffectDialogs {
 public:
  // An empty optional stands for a cancelled dialog, which is the default until a test sets an
  // answer.
  std::optional<CurveDialogResult> bend, tremolo;
  GraceNoteAnswer graceAnswer = GraceNoteAnswer::Cancel;
  std::function<void(cEffet_Appogiature&)> graceEdit;
  std::optional<TrillAnswer> trill;
  std::optional<BrushAnswer> brush;
  // These record what the last dialog was shown and stay at -1 when no dialog opened.
  double dureeVue = -1;
  int caseVue = -1, periodeVue = -1, brushDureeVue = -1;
  bool graceNouvelle = false;

  // q is the sounding length of the note in quarter notes.
  std::optional<CurveDialogResult> EditBend(const cEffet_Bend*, double q) override {
    dureeVue = q;
    return bend;
  }
  std::optional<CurveDialogResult> EditTremoloBar(const cEffet_Bend*, double q) override {
    dureeVue = q;
    return tremolo;
  }
  GraceNoteAnswer EditGraceNote(cEffet_Appogiature& g, int caseNote, bool nouvelle) override {
    caseVue = caseNote;
    graceNouvelle = nouvelle;
    // graceEdit lets a test change the grace note inside the dialog, as a user would, before the
    // answer is returned.
    if (graceEdit) graceEdit(g);
    return graceAnswer;
  }
  std::optional<TrillAnswer> EditTrill(int caseNote, int periode) override {
    caseVue = caseNote;
    periodeVue = periode;
    return trill;
  }
  std::optional<BrushAnswer> EditBrush(int duree, bool) override {
    brushDureeVue = duree;
    return brush;
  }
};

class ToggleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(p, 2);
    Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
    PoserNote(p, 1, 1, 1, 3, NOTE_NORMALE, 7);
    p.NumMesureEC = 1;
    p.NumAccordEC = 1;
    p.CordeEC = 3;
  }
  // memoire lives as long as the test, so a value remembered by one toggle is offered to the next
  // dialog.
  bool Toggle(int code) { return ToggleEffect(p, code, dialogs, memoire); }
  cNote& Note() { return *p.NoteEC(); }
  cEffets_Note& E() { return *Note().EffetsNote; }
  cAccord& Beat() { return *p.AccordEC(); }

  cPartition p;
  FakeDialogs dialogs;
  EffectMemory memoire;
};

TEST_F(ToggleEffectTest, HammerOnClearsBendVibratoAndHarmonic) {
  cEffets_Note& e = Note().EffetsNote.Ensure();
  e.Bend = Owned<cEffet_Bend>(cEffet_Bend{1, 100, cEffet_Bend::Preset(1, 100)});
  e.Vibrato = true;
  e.Harmonic = HARMONIC_NATUREL;
  // Turning on hammer-on removes the bend, the vibrato and the harmonic.
  ASSERT_TRUE(Toggle(EFFET_HOPO));
  EXPECT_TRUE(E().HOPO);
  EXPECT_FALSE(E().Bend);
  EXPECT_FALSE(E().Vibrato);
  EXPECT_EQ(E().Harmonic, HARMONIC_AUCUN);
}

TEST_F(ToggleEffectTest, VibratoAndHarmonicsAreAsymmetric) {
  ASSERT_TRUE(Toggle(EFFET_HARMONIC_NAT));
  ASSERT_TRUE(Toggle(EFFET_VIBRATO));
  EXPECT_TRUE(E().Vibrato);
  EXPECT_EQ(E().Harmonic, HARMONIC_AUCUN);  // vibrato clears the harmonic
  ASSERT_TRUE(Toggle(EFFET_HARMONIC_ART7));
  EXPECT_EQ(E().Harmonic, HARMONIC_ART7);
  EXPECT_TRUE(E().Vibrato);  // a harmonic keeps the vibrato
}

TEST_F(ToggleEffectTest, SlideIntoKeepsTheBendShiftSlideRemovesIt) {
  Note().EffetsNote.Ensure().Bend = Owned<cEffet_Bend>(cEffet_Bend{1, 100, cEffet_Bend::Preset(1, 100)});
  ASSERT_TRUE(Toggle(EFFET_SLIDE_INTO_BELOW));
  EXPECT_EQ(E().Slide, SLIDE_INTO_DESSOUS);
  EXPECT_TRUE(E().Bend);
  ASSERT_TRUE(Toggle(EFFET_SHIFT_SLIDE));
  EXPECT_EQ(E().Slide, SLIDE_SHIFT);
  EXPECT_FALSE(E().Bend);
  ASSERT_TRUE(Toggle(EFFET_SHIFT_SLIDE));
  // Toggling the only effect off leaves an empty record, which is removed.
  EXPECT_FALSE(Note().EffetsNote);  // toggled off: the empty record is dropped
}

TEST_F(ToggleEffectTest, HarmonicOffLeavesAnEmptyRecordUntilADroppingCode) {
  EXPECT_FALSE(Note().EffetsNote);
  ASSERT_TRUE(Toggle(EFFET_HARMONIC_PITCH));
  ASSERT_TRUE(Note().EffetsNote);
  // Turning the harmonic off keeps the empty record. The next staccato toggle off is expected to
  // drop it.
  ASSERT_TRUE(Toggle(EFFET_HARMONIC_PITCH));
  ASSERT_TRUE(Note().EffetsNote);
  EXPECT_TRUE(E().EstVide());
  ASSERT_TRUE(Toggle(EFFET_STACCATO));
  ASSERT_TRUE(Toggle(EFFET_STACCATO));
  EXPECT_FALSE(Note().EffetsNote);
}

TEST_F(ToggleEffectTest, GhostAndAccentSetTheDynamic) {
  ASSERT_TRUE(Toggle(EFFET_GHOST));
  EXPECT_TRUE(Note().Sugeree);
  // Ghost sets the dynamic to 4 and accent sets it to 8. Turning either off sets it to 6.
  EXPECT_EQ(Note().Nuance, 4);
  ASSERT_TRUE(Toggle(EFFET_GHOST));
  EXPECT_EQ(Note().Nuance, 6);
  ASSERT_TRUE(Toggle(EFFET_ACCENT));
  EXPECT_TRUE(Note().Accentuee);
  EXPECT_EQ(Note().Nuance, 8);
  ASSERT_TRUE(Toggle(EFFET_ACCENT));
  EXPECT_EQ(Note().Nuance, 6);
}

TEST_F(ToggleEffectTest, EveryFlipToggleTurnsOnThenOff) {
  struct Case {
    int code;
    std::function<int(cPartition&)> lire;
  };
  auto note = [](cPartition& q) -> cEffets_Note* { return q.NoteEC()->EffetsNote.get(); };
  auto beat = [](cPartition& q) -> cEffets_Accord* { return q.AccordEC()->EffetsAccord.get(); };
  // All codes toggle the same cursor note and beat in turn. Each case switches its effect back
  // off, so the next case starts without it. A missing record reads as 0.
  const Case cases[] = {
      {EFFET_HOPO, [&](cPartition& q) { return note(q) ? note(q)->HOPO : 0; }},
      {EFFET_LEGATO_SLIDE, [&](cPartition& q) { return note(q) ? note(q)->Slide : 0; }},
      {EFFET_SLIDE_OUT_DOWN, [&](cPartition& q) { return note(q) ? note(q)->Slide : 0; }},
      {EFFET_SLIDE_OUT_UP, [&](cPartition& q) { return note(q) ? note(q)->Slide : 0; }},
      {EFFET_SLIDE_INTO_ABOVE, [&](cPartition& q) { return note(q) ? note(q)->Slide : 0; }},
      {EFFET_LET_RING, [&](cPartition& q) { return note(q) ? note(q)->LetRing : 0; }},
      {EFFET_PALM_MUTE, [&](cPartition& q) { return note(q) ? note(q)->PalmMute : 0; }},
      {EFFET_WIDE_VIBRATO, [&](cPartition& q) { return beat(q) ? beat(q)->WideVibrato : 0; }},
      {EFFET_FADE_IN, [&](cPartition& q) { return beat(q) ? beat(q)->FadeIn : 0; }},
      {EFFET_SLAP, [&](cPartition& q) { return beat(q) ? beat(q)->TapSlapPop : 0; }},
      {EFFET_PICKSTROKE_UP, [&](cPartition& q) { return beat(q) ? beat(q)->PickStroke : 0; }},
      {EFFET_PICKSTROKE_DOWN, [&](cPartition& q) { return beat(q) ? beat(q)->PickStroke : 0; }},
      {EFFET_TREMOLO_PICKING2, [&](cPartition& q) { return note(q) ? note(q)->TremoloPicking : 0; }},
      {EFFET_HARMONIC_SEMI, [&](cPartition& q) { return note(q) ? note(q)->Harmonic : 0; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Toggle(c.code)) << c.code;
    EXPECT_NE(c.lire(p), 0) << c.code;
    ASSERT_TRUE(Toggle(c.code)) << c.code;
    EXPECT_EQ(c.lire(p), 0) << c.code;
  }
  // Beat records emptied by a toggle are dropped.
  EXPECT_FALSE(Beat().EffetsAccord);
}

TEST_F(ToggleEffectTest, Refusals) {
  // Note codes on an empty or tied slot.
  p.CordeEC = 4;
  for (int code : {EFFET_BEND, EFFET_HOPO, EFFET_GHOST, EFFET_VIBRATO, EFFET_PALM_MUTE, EFFET_TRILL,
                   EFFET_HARMONIC_NAT, EFFET_TREMOLO_PICKING3}) {
    EXPECT_FALSE(Toggle(code)) << code;
  }
  EXPECT_FALSE(Note().EffetsNote);
  PoserNote(p, 1, 1, 1, 4, NOTE_LIEE);
  // On a tied note even staccato is refused.
  EXPECT_FALSE(Toggle(EFFET_STACCATO));
  EXPECT_FALSE(Note().EffetsNote);

  // Beat codes on a rest: tapping refused, pop and pickstrokes accepted.
  Remplir(p, 1, 1, {{DUREE_NOIRE}});
  Beat().Statut = ACCORD_SILENCE;
  p.CordeEC = 1;
  for (int code : {EFFET_WIDE_VIBRATO, EFFET_FADE_IN, EFFET_TAPPING, EFFET_SLAP, EFFET_GRACE_NOTE,
                   EFFET_BRUSH_DOWN, EFFET_BRUSH_UP, EFFET_TREMOLO_BAR}) {
    EXPECT_FALSE(Toggle(code)) << code;
  }
  EXPECT_FALSE(Beat().EffetsAccord);
  EXPECT_TRUE(Toggle(EFFET_POP));
  EXPECT_TRUE(Toggle(EFFET_PICKSTROKE_DOWN));
  // Pop is stored as TapSlapPop 3 and a down pickstroke as PickStroke 2.
  EXPECT_EQ(Beat().EffetsAccord->TapSlapPop, 3);
  EXPECT_EQ(Beat().EffetsAccord->PickStroke, 2);
}

TEST_F(ToggleEffectTest, BeatEffectsExcludeEachOther) {
  ASSERT_TRUE(Toggle(EFFET_FADE_IN));
  // Tapping clears fade-in and stores TapSlapPop 1. Wide vibrato then clears the tapping, and
  // HarmA clears the wide vibrato.
  ASSERT_TRUE(Toggle(EFFET_TAPPING));
  EXPECT_FALSE(Beat().EffetsAccord->FadeIn);
  EXPECT_EQ(Beat().EffetsAccord->TapSlapPop, 1);
  ASSERT_TRUE(Toggle(EFFET_WIDE_VIBRATO));
  EXPECT_EQ(Beat().EffetsAccord->TapSlapPop, 0);
  EXPECT_TRUE(Beat().EffetsAccord->WideVibrato);
  ASSERT_TRUE(Toggle(EFFET_PICKSTROKE_UP));
  EXPECT_TRUE(Beat().EffetsAccord->WideVibrato);  // pickstrokes clear nothing
  ASSERT_TRUE(Toggle(EFFET_HARM_A));
  EXPECT_TRUE(Beat().EffetsAccord->HarmA);
  EXPECT_FALSE(Beat().EffetsAccord->WideVibrato);
}

TEST_F(ToggleEffectTest, BeatLevelHarmonicFlagsAloneDoNotKeepARecord) {
  // These flags come from old files; playback and drawing read the notes'
  // harmonics, so a record holding nothing else is dropped.
  ASSERT_TRUE(Toggle(EFFET_HARM_N));
  EXPECT_FALSE(Beat().EffetsAccord);
}

TEST_F(ToggleEffectTest, BendDialog) {
  // The dialog sees the sounding length in quarter notes.
  PoserNote(p, 1, 1, 2, 3, NOTE_LIEE);
  Note().EffetsNote.Ensure().HOPO = true;
  dialogs.bend = CurveDialogResult{BEND_BEND, 100, {{60, 100, 0}, {0, 0, 0}, {30, 100, 1}}};
  ASSERT_TRUE(Toggle(EFFET_BEND));
  EXPECT_DOUBLE_EQ(dialogs.dureeVue, 2.0);
  ASSERT_TRUE(E().Bend);
  EXPECT_EQ(E().Bend->Points.size(), 3u);
  EXPECT_EQ(E().Bend->Points[1].Position, 30);  // sorted by position
  EXPECT_FALSE(E().HOPO);

  dialogs.bend.reset();  // cancel changes nothing
  EXPECT_FALSE(Toggle(EFFET_BEND));
  EXPECT_TRUE(E().Bend);

  // Type 0 is the answer that removes the bend. Since nothing else was set, the record goes too.
  dialogs.bend = CurveDialogResult{0, 0, {}};  // type 0 removes the bend and the empty record
  ASSERT_TRUE(Toggle(EFFET_BEND));
  EXPECT_FALSE(Note().EffetsNote);

  dialogs.bend.reset();  // cancelling on a note without effects leaves no record behind
  EXPECT_FALSE(Toggle(EFFET_BEND));
  EXPECT_FALSE(Note().EffetsNote);
}

TEST_F(ToggleEffectTest, TremoloBarSeesTheLongestNormalNote) {
  // String 5 is tied through beats 2 and 3, making it the longest note on the beat at three
  // quarters. The tremolo bar also clears the wide vibrato.
  PoserNote(p, 1, 1, 1, 5);
  PoserNote(p, 1, 1, 2, 5, NOTE_LIEE);
  PoserNote(p, 1, 1, 3, 5, NOTE_LIEE);
  dialogs.tremolo = CurveDialogResult{TREMOLO_DIVE, 100, cEffet_Bend::Preset(TREMOLO_DIVE, 100)};
  Beat().EffetsAccord.Ensure().WideVibrato = true;
  ASSERT_TRUE(Toggle(EFFET_TREMOLO_BAR));
  EXPECT_DOUBLE_EQ(dialogs.dureeVue, 3.0);
  ASSERT_TRUE(Beat().EffetsAccord->TremoloBar);
  EXPECT_FALSE(Beat().EffetsAccord->WideVibrato);
  dialogs.tremolo = CurveDialogResult{0, 0, {}};
  ASSERT_TRUE(Toggle(EFFET_TREMOLO_BAR));
  EXPECT_FALSE(Beat().EffetsAccord);
}

TEST_F(ToggleEffectTest, GraceNoteDialog) {
  Note().Nuance = 7;
  dialogs.graceAnswer = GraceNoteAnswer::Cancel;
  // Cancelling a new grace note leaves no record. The dialog was told the grace note is new and
  // given fret 7.
  EXPECT_FALSE(Toggle(EFFET_GRACE_NOTE));
  EXPECT_TRUE(dialogs.graceNouvelle);
  EXPECT_EQ(dialogs.caseVue, 7);
  EXPECT_FALSE(Note().EffetsNote);

  dialogs.graceAnswer = GraceNoteAnswer::Ok;
  dialogs.graceEdit = [](cEffet_Appogiature& g) {
    EXPECT_EQ(g.Nuance, 7);  // a new grace note starts with the note's dynamic
    g.Case = 5;
  };
  ASSERT_TRUE(Toggle(EFFET_GRACE_NOTE));
  EXPECT_EQ(E().GraceNote->Case, 5);

  dialogs.graceAnswer = GraceNoteAnswer::Cancel;  // a cancelled edit restores the grace note
  // Editing an existing grace note opens the dialog with nouvelle false. A cancel undoes the
  // change made inside it, so the fret stays 5.
  dialogs.graceEdit = [](cEffet_Appogiature& g) { g.Case = 9; };
  EXPECT_FALSE(Toggle(EFFET_GRACE_NOTE));
  EXPECT_FALSE(dialogs.graceNouvelle);
  EXPECT_EQ(E().GraceNote->Case, 5);

  dialogs.graceAnswer = GraceNoteAnswer::Remove;
  ASSERT_TRUE(Toggle(EFFET_GRACE_NOTE));
  EXPECT_FALSE(Note().EffetsNote);
}

TEST_F(ToggleEffectTest, TrillRemembersItsPeriod) {
  Note().EffetsNote.Ensure().Vibrato = true;
  dialogs.trill = TrillAnswer{9, 3};
  // The trill takes fret 9 and period 3, clears the vibrato, and stores the period in memoire.
  ASSERT_TRUE(Toggle(EFFET_TRILL));
  EXPECT_EQ(dialogs.caseVue, 7);
  EXPECT_EQ(E().TrillCase, 9);
  EXPECT_EQ(E().TrillPeriode, 3);
  EXPECT_FALSE(E().Vibrato);
  EXPECT_EQ(memoire.TrillPeriode, 3);
  ASSERT_TRUE(Toggle(EFFET_TRILL));  // a trill that is set is removed without a dialog
  EXPECT_FALSE(E().HasTrill());
  dialogs.trill.reset();
  // With the trill gone, the dialog opens again and is offered the remembered period of 3. Its
  // cancel returns false.
  EXPECT_FALSE(Toggle(EFFET_TRILL));
  EXPECT_EQ(dialogs.periodeVue, 3);
}

TEST_F(ToggleEffectTest, BrushDialogAndMemory) {
  memoire.BrushDuree = 4;
  dialogs.brush = BrushAnswer{5, true};
  // The dialog is offered the remembered duration of 4. The answer is stored both on the beat and
  // in memoire.
  ASSERT_TRUE(Toggle(EFFET_BRUSH_DOWN));
  EXPECT_EQ(dialogs.brushDureeVue, 4);
  EXPECT_EQ(Beat().EffetsAccord->BrushDown, 5);
  EXPECT_TRUE(Beat().EffetsAccord->Rasgueado);
  EXPECT_EQ(memoire.BrushDuree, 5);
  EXPECT_TRUE(memoire.BrushRasgueado);

  dialogs.brush = BrushAnswer{2, false};
  ASSERT_TRUE(Toggle(EFFET_BRUSH_UP));  // the other direction goes
  EXPECT_EQ(Beat().EffetsAccord->BrushUp, 2);
  EXPECT_EQ(Beat().EffetsAccord->BrushDown, 0);

  ASSERT_TRUE(Toggle(EFFET_BRUSH_UP));  // a brush that is set is cleared without a dialog
  EXPECT_FALSE(Beat().EffetsAccord);

  dialogs.brush.reset();
  // A cancelled brush dialog on a beat with no effects creates no record.
  EXPECT_FALSE(Toggle(EFFET_BRUSH_DOWN));
  EXPECT_FALSE(Beat().EffetsAccord);
}

TEST(ClearingTables, NoCodeClearsItsOwnEffect) {
  // Every code from 0 to NB_CODES_EFFET - 1 is run on a record with every note effect set. The
  // listed codes check that their own effect survives and what they clear or keep, while the other
  // codes are only run. Slide-into, ghost and grace note are expected to clear none of bend,
  // hammer-on, trill and tremolo picking.
  for (int code = 0; code < NB_CODES_EFFET; ++code) {
    cEffets_Note n;
    n.Bend = Owned<cEffet_Bend>(cEffet_Bend{1, 100, {}});
    n.HOPO = n.LetRing = n.Staccato = n.PalmMute = n.Vibrato = true;
    n.Slide = 1;
    n.TrillCase = 2;
    n.Harmonic = 1;
    n.TremoloPicking = 1;
    EffacerEffetsNoteIncompatibles(n, code);
    switch (code) {
      case EFFET_BEND: EXPECT_TRUE(n.Bend); EXPECT_TRUE(n.Vibrato); EXPECT_EQ(n.Harmonic, 1); break;
      case EFFET_HOPO: EXPECT_TRUE(n.HOPO); EXPECT_FALSE(n.Bend); break;
      case EFFET_SHIFT_SLIDE: EXPECT_EQ(n.Slide, 1); EXPECT_FALSE(n.HOPO); break;
      case EFFET_LET_RING: EXPECT_TRUE(n.LetRing); EXPECT_TRUE(n.Vibrato); EXPECT_EQ(n.Harmonic, 1); break;
      case EFFET_STACCATO: EXPECT_TRUE(n.Staccato); EXPECT_FALSE(n.LetRing); break;
      case EFFET_VIBRATO: EXPECT_TRUE(n.Vibrato); EXPECT_TRUE(n.Bend); EXPECT_TRUE(n.LetRing); break;
      case EFFET_PALM_MUTE: EXPECT_TRUE(n.PalmMute); EXPECT_TRUE(n.Vibrato); break;
      case EFFET_TRILL: EXPECT_TRUE(n.HasTrill()); EXPECT_FALSE(n.Vibrato); break;
      case EFFET_HARMONIC_ART5: EXPECT_EQ(n.Harmonic, 1); EXPECT_TRUE(n.Bend); EXPECT_FALSE(n.HOPO); break;
      case EFFET_TREMOLO_PICKING1: EXPECT_EQ(n.TremoloPicking, 1); EXPECT_FALSE(n.HasTrill()); break;
      case EFFET_SLIDE_INTO_BELOW:
      case EFFET_GHOST:
      case EFFET_GRACE_NOTE:
        EXPECT_TRUE(n.Bend && n.HOPO && n.HasTrill() && n.TremoloPicking == 1);
        break;
      default: break;
    }
  }
}

}  // namespace
}  // namespace fw
