/*
 * Tests the editor-level tool commands, each run through a cEditeur bound to a score, an undo
 * history and fake hooks; the checks read the score, the messages the hooks collected and the undo
 * snapshots.
 */
#include <gtest/gtest.h>

#include "model/FakeHooks.h"
#include "model/Fixtures.h"
#include "model/Texts.h"
#include "tools/ToolCommands.h"

namespace fw {
namespace {

using test::FakeHooks;
using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

// ed is declared after p, undo and hooks so that they already exist when it is built from them;
// SetUp writes four beats in measure 1 and one beat in measure 2 holding a single note, string 2
// fret 5 (pitch 64).
class ToolCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(p, 3);
    Remplir(p, 1, 1, {{}, {}, {}, {}});
    Remplir(p, 2, 1, {{}});
    PoserNote(p, 2, 1, 1, 2, NOTE_NORMALE, 5);
    ed.NouvelEtat();
  }
  cPartition p;
  cUndoRedo undo;
  FakeHooks hooks;
  cEditeur ed{p, undo, hooks};
};

TEST_F(ToolCommandsTest, CheckMovesTheCursorToTheFirstWrongMeasure) {
  DefinirTraducteur([](std::string_view k) {
    // The message fills #1 with the bar and #2 with the track: bar 2 of track 1 gives "Bar 2 of
    // track 1".
    return k == "AssCD-DureeInvalide" ? std::string("Bar #1 of track #2") : std::string(k);
  });
  EXPECT_FALSE(VerifierDureeMesures(ed));
  // With the translator reset, later messages come out as their bare keys.
  DefinirTraducteur({});
  EXPECT_EQ(p.NumMesureEC, 2);
  ASSERT_EQ(hooks.informations.size(), 1u);
  EXPECT_EQ(hooks.informations[0], "Bar 2 of track 1");

  ASSERT_TRUE(CompleterReduire(ed));
  EXPECT_TRUE(p.MesurePiste(2, 1)->Complete);
  EXPECT_TRUE(VerifierDureeMesures(ed));
  EXPECT_EQ(hooks.informations.back(), "AssCD-VerificationTerminee");
  ASSERT_TRUE(ed.Annuler());
  EXPECT_FALSE(p.MesurePiste(2, 1)->Complete);
}

TEST_F(ToolCommandsTest, TransposeAndPlaceAreOneUndoStepEach) {
  ASSERT_TRUE(Transposer(ed, 2, false));
  const cAccord& a = *p.MesurePiste(2, 1)->Accord(1);
  int hauteur = 0;
  for (int s = 1; s <= a.NbNotes(); ++s) {
    if (a.Note(s)->TypeNote == NOTE_NORMALE) hauteur = p.Piste(1)->Accordage[s - 1] + a.Note(s)->Case;
  }
  // Open B (59) plus fret 5 plus two semitones, whichever string the placement chose.
  EXPECT_EQ(hauteur, 59 + 5 + 2);
  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Note(2)->Case, 5);
  EXPECT_FALSE(PlacementAuto(ed, 3, 1));  // an empty range is no edit...
  EXPECT_TRUE(undo.PeutRetablir());       // ...and keeps the redo state
}

TEST_F(ToolCommandsTest, AssistantErrorsTakeNoSnapshot) {
  std::array<LigneOuiNon, NB_LIGNES_ASSISTANT> lignes{};
  int avant = undo.NbSnapshots();
  // An error comes back as a value and leaves the undo history as it was; a success returns
  // nothing and takes one snapshot.
  EXPECT_TRUE(LetRing(ed, 1, 3, lignes).has_value());  // no row ticked
  EXPECT_EQ(undo.NbSnapshots(), avant);
  lignes[5].Cochee = true;  // row 6 is string 5 of six... string 2 is row 3
  lignes[2].Cochee = true;
  EXPECT_FALSE(LetRing(ed, 1, 3, lignes).has_value());
  EXPECT_TRUE(p.MesurePiste(2, 1)->Accord(1)->Note(2)->EffetsNote->LetRing);
  EXPECT_EQ(undo.NbSnapshots(), avant + 1);
}

TEST_F(ToolCommandsTest, RetuningRunsThePlacement) {
  // Without this, ModifierPiste would not re-place the notes after the tuning change.
  InstallerPlacement(ed);
  ProprietesPiste props;
  props.Accordage = {64, 59, 55, 50, 45, 40, -1};
  props.Capo = 7;  // the E on the B string's fifth fret would need fret -2 there
  ASSERT_TRUE(ed.ModifierPiste(props));
  const cAccord& a = *p.MesurePiste(2, 1)->Accord(1);
  int jouees = 0;
  for (int s = 1; s <= a.NbNotes(); ++s) {
    const cNote& n = *a.Note(s);
    if (n.TypeNote != NOTE_NORMALE) continue;
    ++jouees;
    EXPECT_LE(n.Case, 30);
    EXPECT_EQ(n.Case + p.Piste(1)->Accordage[s - 1] + 7, 64);  // same pitch, another string
  }
  EXPECT_EQ(jouees, 1);
}

}  // namespace
}  // namespace fw
