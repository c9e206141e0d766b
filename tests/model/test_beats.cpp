/*
 * Tests the beat model of a score. Compile-time checks show that a const note or beat exposes its
 * effect records only as const. Runtime tests cover measure fill states, beat reset and insertion,
 * the beat capacity, note slot order, deep copies, sounding lengths from DureeJouee, the previous
 * and next navigation helpers, and changes to a track's string count. Scores are built with
 * NouvellePartition, Remplir and PoserNote, so every beat starts normal and empty before notes are
 * placed. The tick values used here make a quarter note worth 480 ticks.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "Fixtures.h"
#include "model/Navigation.h"
#include "model/Score.h"

namespace fw {
namespace {

// A const beat or note hands out its records read-only: nobody can change a
// beat shared with the undo history through a const path.
static_assert(std::is_same_v<decltype(std::declval<const cNote&>().EffetsNote.get()), const cEffets_Note*>);
static_assert(std::is_same_v<decltype(std::declval<const cNote&>().EffetsNote.operator->()), const cEffets_Note*>);
static_assert(std::is_same_v<decltype(*std::declval<const cAccord&>().EffetsAccord), const cEffets_Accord&>);
// Through a non-const note the same accessor gives a mutable pointer, so the constness above comes
// only from the const access path.
static_assert(std::is_same_v<decltype(std::declval<cNote&>().EffetsNote.get()), cEffets_Note*>);

using test::BeatSpec;
using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

// Worked sums: in 4/4, a half, a dotted quarter and an eighth make 2 + 1.5 + 0.5 = 4 quarters; in
// 6/8, two dotted quarters make six eighths; three triplet eighths fill one quarter; five quarters
// in a group of 5 count as four quarters, so one more plain quarter completes 5/4.
TEST(FillState, CompleteIncompleteAndExceeded) {
  struct Case {
    int num, den;
    std::initializer_list<BeatSpec> beats;
    Remplissage attendu;
  };
  const BeatSpec noire{DUREE_NOIRE}, blanche{DUREE_BLANCHE}, croche{DUREE_CROCHE};
  const BeatSpec triolet{DUREE_CROCHE, false, 3};
  const Case cases[] = {
      {3, 4, {noire, noire, noire}, Remplissage::Complete},
      {3, 4, {noire, noire}, Remplissage::Incomplete},
      {3, 4, {blanche, noire, croche}, Remplissage::Depassee},
      {1, 4, {triolet, triolet, triolet}, Remplissage::Complete},
      {4, 4, {blanche, {DUREE_NOIRE, true}, croche}, Remplissage::Complete},
      {6, 8, {{DUREE_NOIRE, true}, {DUREE_NOIRE, true}}, Remplissage::Complete},
      {5, 4, {{DUREE_NOIRE, false, 5}, {DUREE_NOIRE, false, 5}, {DUREE_NOIRE, false, 5}, {DUREE_NOIRE, false, 5},
              {DUREE_NOIRE, false, 5}, noire},
       Remplissage::Complete},
  };
  for (const Case& c : cases) {
    cPartition p;
    NouvellePartition(p);
    p.Mesure(1)->SignNum = static_cast<uint8_t>(c.num);
    p.Mesure(1)->SignDen = static_cast<uint8_t>(c.den);
    // The measure length is recomputed from the new signature before Remplir measures the beats
    // against it.
    p.Mesure(1)->CalculerDuree();
    cMesurePiste& mp = Remplir(p, 1, 1, c.beats);
    EXPECT_EQ(mp.EtatRemplissage(), c.attendu) << c.num << "/" << c.den;
    // The Complete flag must agree with EtatRemplissage in every case.
    EXPECT_EQ(mp.Complete, c.attendu == Remplissage::Complete);
  }
}

// Resetting measure 2 starts its first beat with the last duration of measure 1, a dotted triplet
// eighth, and gives it one empty slot per string.
TEST(Beats, ResetContinuesTheDurationOfThePreviousBeatAcrossMeasures) {
  cPartition p;
  NouvellePartition(p, 2);
  Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_CROCHE, true, 3}});
  cMesurePiste& mp2 = *p.MesurePiste(2, 1);
  mp2.Reinitialiser();
  const cAccord& a = *mp2.Accord(1);
  EXPECT_EQ(a.Duree, DUREE_CROCHE);
  EXPECT_TRUE(a.Pointe);
  EXPECT_EQ(a.NTolet, 3);
  // Worked: an eighth is 240 ticks, dotted it is 360, and the triplet factor 2/3 brings it back to
  // 240.
  EXPECT_DOUBLE_EQ(a.DureeTicks, 240);
  EXPECT_EQ(a.NbNotes(), 6);
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(a.Note(s)->Corde, s);
    EXPECT_EQ(a.Note(s)->Duree, DUREE_CROCHE);
    EXPECT_DOUBLE_EQ(a.Note(s)->DureeTicks, 240);
  }
  // The track has six strings, so there is no slot 7.
  EXPECT_EQ(a.Note(7), nullptr);

  // A beat inserted after it also takes the eighth duration and is numbered 2.
  mp2.InsererAccordApres(1);
  mp2.ReinitialiserAccord(2, 6);
  EXPECT_EQ(mp2.Accord(2)->Duree, DUREE_CROCHE);
  EXPECT_EQ(mp2.Accord(2)->Numero, 2);
}

TEST(Beats, TheBeatTableHoldsAtMost127Beats) {
  cPartition p;
  NouvellePartition(p);
  cMesurePiste& mp = *p.MesurePiste(1, 1);
  while (mp.NbAccords() < MAX_ACCORDS) ASSERT_NE(mp.InsererAccordApres(mp.NbAccords()), nullptr);
  // Once the table is full, inserting even at the front fails with nullptr and leaves the count
  // and the numbering unchanged.
  EXPECT_EQ(mp.InsererAccordAvant(1), nullptr);
  EXPECT_EQ(mp.NbAccords(), MAX_ACCORDS);
  EXPECT_EQ(mp.DernierAccord()->Numero, MAX_ACCORDS);
}

// Deleting a slot shifts the later slots down and renumbers their strings, inserting shifts them
// up, and a beat holds at most seven slots.
TEST(Beats, NoteSlotsKeepTheirChainOrder) {
  cAccord a;
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(a.InsererNote(i));
  a.Note(2)->Case = 22;
  a.Note(4)->Case = 44;
  a.SupprimerNote(3);
  EXPECT_EQ(a.NbNotes(), 4);
  EXPECT_EQ(a.Note(2)->Case, 22);
  // Worked: fret 44 was in slot 4 and, after slot 3 is deleted, it sits in slot 3 with string
  // number 3.
  EXPECT_EQ(a.Note(3)->Case, 44);
  EXPECT_EQ(a.Note(3)->Corde, 3);
  EXPECT_EQ(a.Note(5), nullptr);
  a.InsererNote(1);
  // Inserting at slot 1 pushes fret 22 from slot 2 back to slot 3.
  EXPECT_EQ(a.Note(3)->Case, 22);
  EXPECT_EQ(a.Note(1)->Corde, 1);
  EXPECT_EQ(a.Note(5)->Corde, 5);
  while (a.NbNotes() < 7) a.InsererNote(a.NbNotes() + 1);
  EXPECT_FALSE(a.InsererNote(1));
}

// After the assignment the source's records are changed; the copy keeping the old values shows
// that it owns separate records instead of sharing them.
TEST(Beats, CopyDuplicatesEveryRecord) {
  cAccord s;
  s.Statut = ACCORD_NORMAL;
  s.InsererNote(1);
  s.Note(1)->EffetsNote.Ensure().GraceNote = Owned<cEffet_Appogiature>(cEffet_Appogiature{5, 6, 1, 2});
  s.EffetsAccord.Ensure().TremoloBar = Owned<cEffet_Bend>(cEffet_Bend{6, 50, cEffet_Bend::Preset(6, 50)});
  s.Diagramme.Ensure().Accord.Nom = "Am";
  s.MixEvent.Ensure().MixTempo = 140;
  s.DefinirSyllabe(2, "la");
  cAccord d;
  d = s;
  s.Note(1)->EffetsNote->GraceNote->Case = 9;
  s.EffetsAccord->TremoloBar->Valeur = 0;
  s.Diagramme->Accord.Nom = "C";
  EXPECT_EQ(d.Note(1)->EffetsNote->GraceNote->Case, 5);
  EXPECT_EQ(d.EffetsAccord->TremoloBar->Valeur, 50);
  EXPECT_EQ(d.Diagramme->Accord.Nom, "Am");
  EXPECT_EQ(d.MixEvent->MixTempo, 140);
  EXPECT_EQ(d.Syllabe(2), "la");
  // A syllable index that was never set reads as an empty string.
  EXPECT_EQ(d.Syllabe(1), "");
}

TEST(Beats, ContainsANormalBeat) {
  cPartition p;
  NouvellePartition(p);
  cMesurePiste& mp = *p.MesurePiste(1, 1);
  // A new measure holds only a placeholder beat, and beats that are rests do not count as normal
  // either.
  EXPECT_FALSE(mp.ContientAccordNormal());  // a lone placeholder
  Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}});
  mp.Accord(1)->Statut = ACCORD_SILENCE;
  mp.Accord(2)->Statut = ACCORD_SILENCE;
  EXPECT_FALSE(mp.ContientAccordNormal());
  mp.Accord(2)->Statut = ACCORD_NORMAL;
  EXPECT_TRUE(mp.ContientAccordNormal());
}

// The tied quarter pair sounds for 480 + 480 = 960 ticks, and Fin names the next struck note on
// the same string, beat 3.
TEST(SoundingLength, TiesAndLetRing) {
  {
    // A quarter tied to a quarter, then a new note: 960 ticks.
    cPartition p;
    NouvellePartition(p);
    Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
    PoserNote(p, 1, 1, 1, 2);
    PoserNote(p, 1, 1, 2, 2, NOTE_LIEE);
    PoserNote(p, 1, 1, 3, 2);
    DureeSonore d = DureeJouee(p, {1, 1, 1, 2});
    EXPECT_DOUBLE_EQ(d.Ticks, 960);
    ASSERT_TRUE(d.Fin.has_value());
    EXPECT_EQ(*d.Fin, (PositionNote{1, 1, 3, 2}));
    EXPECT_FALSE(d.BendSlideOuVibrato);
  }
  {
    // Let ring on the fourth beat of 4/4 rings for a whole measure's length.
    cPartition p;
    NouvellePartition(p, 2);
    Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
    Remplir(p, 2, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
    cNote& n = PoserNote(p, 1, 1, 4, 1);
    n.EffetsNote.Ensure().LetRing = true;
    n.EffetsNote->Vibrato = true;
    PoserNote(p, 2, 1, 1, 3);  // other strings do not stop it
    DureeSonore d = DureeJouee(p, {1, 1, 4, 1});
    // Let ring from beat 4 lasts 1920 ticks, a whole 4/4 measure, even though measure 2 has a note
    // on another string.
    EXPECT_DOUBLE_EQ(d.Ticks, 1920);
    EXPECT_TRUE(d.BendSlideOuVibrato);
  }
  {
    // Let ring stops at a rest; ties continue across measures.
    cPartition p;
    NouvellePartition(p, 3);
    for (int m = 1; m <= 3; ++m) Remplir(p, m, 1, {{DUREE_BLANCHE}, {DUREE_BLANCHE}});
    PoserNote(p, 1, 1, 2, 1);
    PoserNote(p, 2, 1, 1, 1, NOTE_LIEE);
    PoserNote(p, 2, 1, 2, 1, NOTE_LIEE);
    PoserNote(p, 3, 1, 1, 1, NOTE_LIEE);
    // Worked: the half notes at m1b2, m2b1, m2b2 and m3b1 are tied together, giving 4 × 960 = 3840
    // ticks.
    EXPECT_DOUBLE_EQ(DureeJouee(p, {1, 1, 2, 1}).Ticks, 3840);
    EXPECT_FALSE(DureeJouee(p, {1, 1, 2, 1}).Fin.has_value());  // ran to the end of the track

    cNote& r = PoserNote(p, 1, 1, 1, 2);
    r.EffetsNote.Ensure().LetRing = true;
    p.MesurePiste(1, 1)->Accord(2)->Statut = ACCORD_SILENCE;
    // The rest on beat 2 stops the let ring after beat 1's half note, 960 ticks.
    EXPECT_DOUBLE_EQ(DureeJouee(p, {1, 1, 1, 2}).Ticks, 960);
  }
  {
    // Without a tie the walk gives up after one measure boundary.
    cPartition p;
    NouvellePartition(p, 3);
    for (int m = 1; m <= 3; ++m) Remplir(p, m, 1, {{DUREE_RONDE}});
    PoserNote(p, 1, 1, 1, 1);
    DureeSonore d = DureeJouee(p, {1, 1, 1, 1});
    EXPECT_DOUBLE_EQ(d.Ticks, 1920);
    // The untied whole note sounds for one measure, 1920 ticks, and Fin is at measure 3, beat 1,
    // string 1.
    EXPECT_EQ(*d.Fin, (PositionNote{3, 1, 1, 1}));
  }
}

// From m2b2 on string 5, NotePresentePrecedente stops at the tied note m1b2, while
// NoteFrappeePrecedente skips it and stops at the struck dead note m1b1. From the first beat there
// is nothing earlier, and the last beat of the last measure has nothing after it.
TEST(Navigation, PreviousNotesAcrossMeasures) {
  cPartition p;
  NouvellePartition(p, 2);
  Remplir(p, 1, 1, {{DUREE_BLANCHE}, {DUREE_BLANCHE}});
  Remplir(p, 2, 1, {{DUREE_BLANCHE}, {DUREE_BLANCHE}});
  PoserNote(p, 1, 1, 1, 5, NOTE_MORTE);
  PoserNote(p, 1, 1, 2, 5, NOTE_LIEE);
  PositionNote pos{2, 1, 2, 5};
  ASSERT_TRUE(AccordPrecedent(p, pos));
  EXPECT_EQ(pos, (PositionNote{2, 1, 1, 5}));
  ASSERT_TRUE(NotePresentePrecedente(p, pos));
  EXPECT_EQ(pos, (PositionNote{1, 1, 2, 5}));
  pos = {2, 1, 2, 5};
  ASSERT_TRUE(NoteFrappeePrecedente(p, pos));
  EXPECT_EQ(pos, (PositionNote{1, 1, 1, 5}));
  EXPECT_FALSE(NoteFrappeePrecedente(p, pos));
  EXPECT_FALSE(AccordPrecedent(p, pos));
  pos = {2, 1, 2, 5};
  EXPECT_FALSE(AccordSuivant(p, pos));
}

// The track's string count is set first, and ChangerNbCordes receives the previous count: 6 when
// growing to 7, and 7 when shrinking back to 6.
TEST(StringCount, ReducingAndGrowingATrack) {
  cPartition p;
  NouvellePartition(p, 2);
  cPiste& t = *p.Piste(1);
  t.NbCordes = 7;
  p.ChangerNbCordes(1, 6);
  Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->NbNotes(), 7);
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Note(7)->Corde, 7);

  // Beat 1's only note is on string 7, so after the shrink it becomes a rest and loses its beat
  // effects; beat 2 keeps its string-2 note and stays normal.
  PoserNote(p, 1, 1, 1, 7);  // the only note on string 7: becomes a rest
  p.MesurePiste(1, 1)->Accord(1)->EffetsAccord.Ensure().FadeIn = true;
  PoserNote(p, 1, 1, 2, 7);
  PoserNote(p, 1, 1, 2, 2);
  cAccord& a3 = *p.MesurePiste(1, 1)->Accord(3);
  a3.Statut = ACCORD_NORMAL;
  PoserNote(p, 1, 1, 3, 1, NOTE_NORMALE, 5);
  ChordRecord& c = a3.Diagramme.Ensure().Accord;
  // After the shrink, string 7's fret becomes -1 and its finger 254. The fret-2 barre from 7 to 7
  // is dropped, the fret-5 barre from 1 to 7 ends at 6, and the fret-7 barre from 4 to 5 is kept.
  c.Cases = {5, 5, 6, 7, 7, 5, 2};
  c.Doigte = {1, 1, 2, 3, 4, 1, 1};
  c.NbBarres = 3;
  c.BarreCase = {5, 2, 7, 0, 0};
  c.BarreDebut = {1, 7, 4, 0, 0};
  c.BarreFin = {7, 7, 5, 0, 0};

  t.NbCordes = 6;
  p.ChangerNbCordes(1, 7);
  const cMesurePiste& mp = *p.MesurePiste(1, 1);
  EXPECT_EQ(mp.Accord(1)->NbNotes(), 6);
  EXPECT_EQ(mp.Accord(1)->Statut, ACCORD_SILENCE);
  EXPECT_FALSE(mp.Accord(1)->EffetsAccord);
  EXPECT_EQ(mp.Accord(2)->Statut, ACCORD_NORMAL);
  EXPECT_EQ(mp.Accord(2)->Note(2)->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(c.Cases[6], -1);
  EXPECT_EQ(c.Doigte[6], 254);
  ASSERT_EQ(c.NbBarres, 2);  // the barre at fret 2 only covered string 7
  EXPECT_EQ(c.BarreCase[0], 5);
  EXPECT_EQ(c.BarreFin[0], 6);
  EXPECT_EQ(c.BarreCase[1], 7);
  EXPECT_EQ(c.BarreFin[1], 5);
  // An untouched placeholder stays a placeholder.
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Statut, ACCORD_VIDE);
}

}  // namespace
}  // namespace fw
