#include <gtest/gtest.h>

#include <tuple>

#include "FakeHooks.h"
#include "Fixtures.h"
#include "model/Editor.h"

namespace fw {
namespace {

using test::FakeHooks;
using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

class EditorOpsTest : public ::testing::Test {
 protected:
  void Init(int mesures, int pistes = 1) {
    NouvellePartition(p, mesures);
    for (int t = 2; t <= pistes; ++t) {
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

TEST_F(EditorOpsTest, UndoKeepsFourStepsAndRedoIsDiscardedByANewEdit) {
  undo.DefinirNiveaux(cUndoRedo::kNiveauxMinimum);  // the smallest history: four steps back
  Init(1);
  for (int fret = 1; fret <= 5; ++fret) ed.SaisirChiffre(fret + 3);  // five edits
  EXPECT_EQ(undo.NbSnapshots(), 5);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(ed.Annuler()) << i;
  EXPECT_FALSE(ed.Annuler());
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 4);
  ASSERT_TRUE(ed.Retablir());
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 5);
  ed.SaisirChiffre(9);
  EXPECT_FALSE(undo.PeutRetablir());
  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 5);
}

TEST_F(EditorOpsTest, UndoThenRedoRestoresStateAndCursor) {
  Init(2);
  p.CordeEC = 3;
  ed.SaisirChiffre(7);
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Suivant);
  p.CordeEC = 5;
  ed.SaisirChiffre(2);
  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Note(5)->TypeNote, NOTE_VIDE);
  EXPECT_EQ(p.NumMesureEC, 2);  // where the undone edit began
  EXPECT_EQ(p.CordeEC, 5);
  ASSERT_TRUE(ed.Retablir());
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Note(5)->Case, 2);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(3)->Case, 7);
  EXPECT_EQ(p.NumMesureEC, 2);
}

TEST_F(EditorOpsTest, NoUndoRedoTakesOnlyTheForcedSnapshot) {
  undo.NoUndoRedo = true;
  Init(1);
  EXPECT_EQ(undo.NbSnapshots(), 1);
  ed.SaisirChiffre(5);
  EXPECT_EQ(undo.NbSnapshots(), 1);
  EXPECT_FALSE(ed.Annuler());
}

TEST_F(EditorOpsTest, AutomaticBackupEveryNEdits) {
  Init(1);
  ed.Options().AutoBackupEvery = 3;
  for (int i = 0; i < 7; ++i) ed.SaisirChiffre(5);
  EXPECT_EQ(hooks.sauvegardes, 2);
  EXPECT_EQ(p.NbModifs, 1);
  EXPECT_TRUE(p.Modifiee);
  EXPECT_FALSE(p.Fraiche);
}

TEST_F(EditorOpsTest, CuttingEveryMeasureLeavesOneResetMeasure) {
  Init(3);
  p.Mesure(1)->SignNum = 3;
  p.Mesure(1)->CalculerDuree();
  ASSERT_TRUE(ed.CouperMesures(1, 3));
  ASSERT_EQ(p.NbMesures(), 1);
  EXPECT_EQ(p.Mesure(1)->SignNum, 4);
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 1);
  EXPECT_EQ(p.NumMesureEC, 1);
}

TEST_F(EditorOpsTest, CopyOneTrackAndPasteAtTheEndTwice) {
  Init(4, 2);
  p.Mesure(3)->SignNum = 3;
  p.Mesure(3)->CalculerDuree();
  p.Mesure(4)->SignNum = 5;
  p.Mesure(4)->CalculerDuree();
  p.Mesure(3)->RepetDebut = true;
  PoserNote(p, 3, 1, 1, 2, NOTE_NORMALE, 7);
  PoserNote(p, 3, 2, 1, 2, NOTE_NORMALE, 9);
  ASSERT_TRUE(ed.CopierMesures(3, 4, true));
  EXPECT_EQ(undo.NbSnapshots(), 1);  // a copy takes no snapshot
  hooks.collage = ChoixCollage{2, ModeCollage::ALaFin};
  ASSERT_TRUE(ed.CollerMesures());
  ASSERT_EQ(p.NbMesures(), 8);
  int signatures[] = {3, 5, 3, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.Mesure(5 + i)->SignNum, signatures[i]);
    EXPECT_FALSE(p.Mesure(5 + i)->RepetDebut);  // repeats are not pasted
    EXPECT_EQ(p.MesurePiste(5 + i, 2)->Accord(1)->Statut, ACCORD_VIDE);
  }
  EXPECT_EQ(p.MesurePiste(5, 1)->Accord(1)->Note(2)->Case, 7);
  EXPECT_EQ(p.MesurePiste(7, 1)->Accord(1)->Note(2)->Case, 7);
  EXPECT_DOUBLE_EQ(p.Mesure(6)->DureeMesure, 2400);
  EXPECT_FALSE(p.MesurePiste(6, 2)->Complete);
}

TEST_F(EditorOpsTest, PasteModesAndRefusals) {
  Init(3, 2);
  EXPECT_FALSE(ed.CollerMesures());  // nothing in the clipboard file
  ASSERT_EQ(hooks.erreurs.size(), 1u);
  EXPECT_EQ(hooks.erreurs[0], "Gene-EmptyClipboard");

  PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 1);
  PoserNote(p, 2, 1, 1, 1, NOTE_NORMALE, 2);
  ASSERT_TRUE(ed.CopierMesures(1, 2, false));
  p.NumMesureEC = 2;
  hooks.collage = ChoixCollage{1, ModeCollage::Inserer};
  ASSERT_TRUE(ed.CollerMesures());
  EXPECT_EQ(p.NbMesures(), 5);
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Note(1)->Case, 1);
  EXPECT_EQ(p.MesurePiste(3, 1)->Accord(1)->Note(1)->Case, 2);
  EXPECT_EQ(p.MesurePiste(4, 1)->Accord(1)->Note(1)->Case, 2);  // the old measure 2

  p.NumMesureEC = 5;  // at the cursor: room is made past the end
  hooks.collage = ChoixCollage{1, ModeCollage::AuCurseur};
  ASSERT_TRUE(ed.CollerMesures());
  EXPECT_EQ(p.NbMesures(), 6);
  EXPECT_EQ(p.MesurePiste(6, 1)->Accord(1)->Note(1)->Case, 2);

  // One track into a track with another string count.
  ASSERT_TRUE(ed.CopierMesures(1, 1, true));
  p.Piste(2)->NbCordes = 7;
  p.NumPisteEC = 2;
  EXPECT_FALSE(ed.CollerMesures());
  EXPECT_EQ(hooks.erreurs.back(), "Gene-ClipboardNotCompatible");
  EXPECT_EQ(p.NbMesures(), 6);
}

TEST_F(EditorOpsTest, ChannelAllocation) {
  const std::pair<int, int> canaux[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 11}, {12, 13}, {14, 15}, {16, 16}};
  Init(1, 2);
  for (int t = 1; t <= 2; ++t) std::tie(p.Piste(t)->Channel, p.Piste(t)->ChannelE) = canaux[t - 1];
  EXPECT_EQ(ed.AllouerCanaux(), std::make_pair(5, 6));

  // Every channel of port 1 but 10 in use (ports 2..4 do not count).
  for (int t = 3; t <= 8; ++t) {
    p.InsererPisteApres(t - 1);
    p.ReinitialiserPiste(t, false);
    std::tie(p.Piste(t)->Channel, p.Piste(t)->ChannelE) = canaux[t - 1];
  }
  p.NumPisteEC = 2;
  EXPECT_EQ(ed.AllouerCanaux(), std::make_pair(3, 4));  // shares the cursor track's channels
  p.Piste(8)->Port = 2;
  EXPECT_EQ(ed.AllouerCanaux(), std::make_pair(16, 16));
  p.Piste(8)->Port = 1;

  p.InsererPisteApres(8);
  p.ReinitialiserPiste(9, false);
  p.Piste(9)->Batterie = true;
  p.Piste(9)->Channel = p.Piste(9)->ChannelE = 10;
  p.NumPisteEC = 9;
  EXPECT_EQ(ed.AllouerCanaux(), std::make_pair(16, 16));  // the last non-drum track's channels
}

TEST_F(EditorOpsTest, InsertAndRemoveTracks) {
  Init(2);
  ProprietesPiste basse;
  basse.Nom = "Bass";
  basse.NbCordes = 4;
  basse.Accordage = {43, 38, 33, 28, -1, -1, -1};
  ASSERT_TRUE(ed.InsererPiste(PlacePiste::Derniere, basse));
  ASSERT_EQ(p.NbPistes(), 2);
  EXPECT_EQ(p.NumPisteEC, 2);
  EXPECT_EQ(p.Piste(2)->Nom, "Bass");
  EXPECT_EQ(p.Piste(2)->Channel, 3);
  EXPECT_EQ(p.Piste(2)->ChannelE, 4);
  EXPECT_EQ(p.MesurePiste(2, 2)->Accord(1)->NbNotes(), 4);

  ProprietesPiste batterie;
  batterie.Batterie = true;
  batterie.Nom = "Drums";
  ASSERT_TRUE(ed.InsererPiste(PlacePiste::Premiere, batterie));
  EXPECT_TRUE(p.Piste(1)->Batterie);
  EXPECT_EQ(p.Piste(1)->NbFrets, 87);
  EXPECT_EQ(p.Piste(1)->Channel, 10);

  hooks.confirmer = false;
  EXPECT_FALSE(ed.SupprimerPiste());
  hooks.confirmer = true;
  p.NumPisteEC = 3;
  ASSERT_TRUE(ed.SupprimerPiste());
  EXPECT_EQ(p.NbPistes(), 2);
  EXPECT_EQ(p.NumPisteEC, 2);
  ASSERT_TRUE(ed.SupprimerPiste());
  EXPECT_FALSE(ed.SupprimerPiste());  // never the only track
  EXPECT_EQ(p.NbPistes(), 1);
}

TEST_F(EditorOpsTest, RetuningKeepsThePitchWhenAsked) {
  Init(1);
  PoserNote(p, 1, 1, 1, 6, NOTE_NORMALE, 5);
  PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 3);
  ProprietesPiste props;
  props.Nom = "Drop D";
  props.Accordage = {64, 59, 55, 50, 45, 38, -1};
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(p.Piste(1)->AccordagePrec[5], 40);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(6)->Case, 7);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 3);

  hooks.garderHauteur = false;
  props.Accordage = {64, 59, 55, 50, 45, 40, -1};
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(6)->Case, 7);

  // Fewer strings: the note of the removed string moves to a free one.
  hooks.garderHauteur = true;
  props.NbCordes = 5;
  ASSERT_TRUE(ed.ModifierPiste(props));
  const cAccord& a = *p.MesurePiste(1, 1)->Accord(1);
  EXPECT_EQ(a.NbNotes(), 5);
  EXPECT_EQ(a.Note(5)->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(a.Note(5)->Case + 45, 40 + 7);
}

// The banjo's short string: a stored 0 is its open note, a stored f > 0 is
// f - 5 semitones above it. Retuning with kept pitch reads the old rule and
// writes the new one.
TEST_F(EditorOpsTest, RetuningKeepsThePitchOfTheBanjoShortString) {
  Init(1);
  ProprietesPiste props;
  props.NbCordes = 5;
  props.Accordage = {62, 59, 55, 50, 67, -1, -1};
  props.Banjo5Cordes = true;
  ASSERT_TRUE(ed.ModifierPiste(props));  // no notes yet: only the slots change
  PoserNote(p, 1, 1, 1, 5, NOTE_NORMALE, 7);  // A4, 69
  // Looked up after each edit: an edit may replace the objects it changed.
  auto fret = [&] { return p.MesurePiste(1, 1)->Accord(1)->Note(5)->Case; };

  props.Banjo5Cordes = false;  // a plain fifth string tuned 67: fret 2
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(fret(), 2);
  props.Banjo5Cordes = true;
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(fret(), 7);
  props.Capo = 1;  // one above the open note at the capo: fret 6 of the neck
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(fret(), 6);
  props.Capo = 0;
  props.Accordage[4] = 69;  // the short string tuned up to A4: open
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(fret(), 0);
  props.Accordage[4] = 64;  // tuned down to E4: 5 above, fret 10 of the neck
  ASSERT_TRUE(ed.ModifierPiste(props));
  EXPECT_EQ(fret(), 10);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(5)->TypeNote, NOTE_NORMALE);
}

TEST_F(EditorOpsTest, HeadersRepeatsAndAlternateEndings) {
  Init(6);
  p.NumMesureEC = 2;
  ASSERT_TRUE(ed.DefinirSignature(3, 4, true));
  EXPECT_EQ(p.Mesure(1)->SignNum, 4);
  EXPECT_EQ(p.Mesure(6)->SignNum, 3);
  EXPECT_DOUBLE_EQ(p.Mesure(6)->DureeMesure, 1440);
  ASSERT_TRUE(ed.DefinirTonalite(-3, 1, false));
  EXPECT_EQ(p.Mesure(2)->Tonalite, -3);
  EXPECT_EQ(p.Mesure(3)->Tonalite, 0);

  // |: 1 2 | 3 [1. 4 :| [2. 5 | 6
  p.NumMesureEC = 1;
  ed.BasculerRepetDebut();
  p.NumMesureEC = 4;
  ASSERT_TRUE(ed.Alternative());
  EXPECT_EQ(hooks.alternativeProposee, 1);
  EXPECT_EQ(p.Mesure(4)->FinAlternative, 1);
  ASSERT_TRUE(ed.FinRepetition());  // the first ending closes the repeat once, unasked
  EXPECT_EQ(p.Mesure(4)->NbRenv, 1);
  p.NumMesureEC = 5;
  ASSERT_TRUE(ed.Alternative());
  EXPECT_EQ(hooks.alternativeProposee, 2);
  EXPECT_EQ(p.Mesure(5)->FinAlternative, 2);
  ASSERT_TRUE(ed.Alternative());  // clears it
  EXPECT_EQ(p.Mesure(5)->FinAlternative, 0);

  // Without an ending before it, the count is asked; a cancelled question changes nothing.
  p.NumMesureEC = 3;
  EXPECT_EQ(ed.ProchaineAlternative(4), 1);
  ASSERT_TRUE(ed.FinRepetition());
  EXPECT_EQ(p.Mesure(3)->NbRenv, 3);
  ASSERT_TRUE(ed.FinRepetition());
  EXPECT_EQ(p.Mesure(3)->NbRenv, 0);
  hooks.repetitions.reset();
  EXPECT_FALSE(ed.FinRepetition());
  EXPECT_EQ(p.Mesure(3)->NbRenv, 0);
}

TEST_F(EditorOpsTest, InsertAndClearMeasures) {
  Init(3);
  p.Mesure(2)->SignNum = 6;
  p.Mesure(2)->SignDen = 8;
  p.Mesure(2)->CalculerDuree();
  PoserNote(p, 3, 1, 1, 1);
  p.NumMesureEC = 3;
  ASSERT_TRUE(ed.InsererMesure());
  EXPECT_EQ(p.NbMesures(), 4);
  EXPECT_EQ(p.Mesure(3)->SignNum, 6);  // continues the previous signature
  EXPECT_EQ(p.MesurePiste(4, 1)->Accord(1)->Note(1)->TypeNote, NOTE_NORMALE);
  ASSERT_TRUE(ed.ViderMesures(4, 4, true));
  EXPECT_EQ(p.MesurePiste(4, 1)->Accord(1)->Statut, ACCORD_VIDE);
}

}  // namespace
}  // namespace fw
