// String placement: open strings, pulls from the previous beats, fixed tied
// and dead notes, ties following their note, unplayable notes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/ScoreToolsFixtures.h"
#include "tools/StringPlacement.h"

namespace fw {
namespace {

using test::B;
using test::N;

struct Placed {
  int corde;
  int fret;
};

struct OpenStringCase {
  const char* name;
  std::vector<B> measure1;  // left alone when the placement starts at measure 2
  int start;
  N note;  // alone in its beat
  Placed expected;
  int nbFrets = 24;
};

// The case name in test listings instead of the bytes of the case.
void PrintTo(const OpenStringCase& c, std::ostream* os) { *os << c.name; }

class OpenString : public ::testing::TestWithParam<OpenStringCase> {};

TEST_P(OpenString, PlacesTheNote) {
  const OpenStringCase& c = GetParam();
  cPartition p;
  test::NouvellePartition(p, 2);
  p.Piste(1)->NbFrets = c.nbFrets;
  test::Ecrire(p, 1, 1, c.measure1);
  test::Ecrire(p, 2, 1, {B{{c.note}, DUREE_RONDE}});
  PlaceStrings(p, 1, c.start, 2);
  const cAccord& a = *p.MesurePiste(2, 1)->Accord(1);
  for (int s = 1; s <= 6; ++s) {
    if (s == c.expected.corde) {
      EXPECT_EQ(a.Note(s)->TypeNote, NOTE_NORMALE) << "string " << s;
      EXPECT_EQ(a.Note(s)->Case, c.expected.fret);
    } else {
      EXPECT_EQ(a.Note(s)->TypeNote, NOTE_VIDE) << "string " << s;
    }
  }
}

// Tuning 64 59 55 50 45 40; pitch 59 is the open B string.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenString,
    ::testing::Values(
        OpenStringCase{"OpenStringAlone", {B{{}, DUREE_RONDE}}, 1, {3, 4}, {2, 0}},
        OpenStringCase{"LowNeighboursKeepItOpen",
                       {B{{{3, 2}}}, B{{{3, 2}}}, B{{{3, 2}}}, B{{{3, 2}}}},
                       2,
                       {3, 4},
                       {2, 0}},
        OpenStringCase{"HighNeighboursPullItUp",
                       {B{{{3, 12}}}, B{{{3, 12}}}, B{{{3, 12}}}, B{{{3, 12}}}},
                       2,
                       {3, 4},
                       {4, 9}},
        OpenStringCase{"RestsDoNotCountAsNeighbours",
                       {B{{{3, 12}}}, B{{{3, 12}}}, B{{{3, 12}}}, B{}, B{}, B{}, B{}},
                       2,
                       {3, 4},
                       {4, 9}},
        OpenStringCase{"ShortNeckKeepsItOpen",
                       {B{{{3, 12}}}, B{{{3, 12}}}, B{{{3, 12}}}, B{{{3, 12}}}},
                       2,
                       {3, 4},
                       {2, 0},
                       5},
        // Weights 7, 3 and 0: the high third-last beat does not pull.
        OpenStringCase{
            "ThirdPreviousBeatWeighsLittle", {B{{{3, 12}}}, B{{{3, 2}}}, B{{{3, 2}}}}, 2, {3, 4}, {2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringPlacement, OnlyPlayableStringIsUsedBeyondTheNeck) {
  // Pitch 91 is fret 27 on string 1, fret 32 (unplayable) on string 2: the
  // only playable string is beyond a 24-fret neck and still used.
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{1, 27}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).Case, 27);
}

TEST(StringPlacement, TiedNoteStaysAndTheChordAvoidsItsString) {
  cPartition p;
  test::NouvellePartition(p, 1);
  // Beat 2: G (55) written on string 4, E (64) on string 1, and the tie of
  // beat 1's note on string 3, where the G would otherwise go open.
  test::Ecrire(p, 1, 1, {B{{{3, 2}}, DUREE_BLANCHE}, B{{{4, 5}, {1, 0}, {3, 2, NOTE_LIEE}}, DUREE_BLANCHE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).Case, 2);
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 3).TypeNote, NOTE_LIEE);
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 4).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 4).Case, 5);
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 1).Case, 0);
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 2), (std::vector<int>{55, 64}));
}

TEST(StringPlacement, ChordWhoseOnlyFreeStringsCannotPlayANoteKeepsItsTie) {
  // Pitch 41 plays only on string 6, which holds a tie: the note is lost but
  // the tied note and the beat stay.
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{6, 0}}, DUREE_BLANCHE}, B{{{6, 0, NOTE_LIEE}, {5, 0}}, DUREE_BLANCHE}});
  cNote& n = *p.MesurePiste(1, 1)->Accord(2)->Note(5);
  n.Case = static_cast<uint8_t>(41 - 45);  // wraps: pitch 41 on string 5
  PlaceStrings(p, 1, 2, 1);                // empty range: nothing happens
  EXPECT_EQ(n.Case, static_cast<uint8_t>(-4));
  PlaceStrings(p, 1, 1, 1);
  const cAccord& a = *p.MesurePiste(1, 1)->Accord(2);
  EXPECT_EQ(a.Statut, ACCORD_NORMAL);
  EXPECT_EQ(a.Note(6)->TypeNote, NOTE_LIEE);
  EXPECT_EQ(a.Note(5)->TypeNote, NOTE_VIDE);
}

TEST(StringPlacement, TiesFollowTheMovedNoteAcrossMeasures) {
  cPartition p;
  test::NouvellePartition(p, 2);
  // B (59) written on string 3 fret 4, tied into beat 2 and into measure 2.
  // Beat 2 also has C (60) on string 2, which must swap with the tie and keep
  // its pitch.
  test::Ecrire(p, 1, 1, {B{{{3, 4}}, DUREE_BLANCHE}, B{{{3, 4, NOTE_LIEE}, {2, 1}}, DUREE_BLANCHE}});
  test::Ecrire(p, 2, 1, {B{{{3, 4, NOTE_LIEE}}, DUREE_BLANCHE}, B{{{6, 3}}, DUREE_BLANCHE}});
  p.MesurePiste(1, 1)->Accord(1)->Note(3)->DoigteMG = 2;  // attributes travel with the note
  PlaceStrings(p, 1, 1, 1);

  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).Case, 0);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).DoigteMG, 2);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).TypeNote, NOTE_VIDE);

  EXPECT_EQ(test::Slot(p, 1, 1, 2, 2).TypeNote, NOTE_LIEE);
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 2).Case, 0);
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 2), (std::vector<int>{60}));
  EXPECT_NE(test::Slot(p, 1, 1, 2, 2).TypeNote, NOTE_NORMALE);

  EXPECT_EQ(test::Slot(p, 2, 1, 1, 2).TypeNote, NOTE_LIEE);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 3).TypeNote, NOTE_VIDE);
  // Outside the range: untouched.
  EXPECT_EQ(test::Slot(p, 2, 1, 2, 6).Case, 3);
}

TEST(StringPlacement, NotesExchangingStringsTakeTheirTiesAlong) {
  // Two strings tuned 60 and 50: 60 on string 1 fret 0 and 70 on string 2
  // fret 20 are cheaper as fret 10 on both, so the notes exchange strings.
  cPartition p;
  test::NouvellePartition(p, 1);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 2;
  piste.Accordage = {60, 50, -1, -1, -1, -1, -1};
  p.ChangerNbCordes(1, 6);
  test::Ecrire(
      p, 1, 1,
      {B{{{1, 0}, {2, 20}}, DUREE_BLANCHE}, B{{{1, 0, NOTE_LIEE}, {2, 20, NOTE_LIEE}}, DUREE_BLANCHE}});
  cAccord& tie = *p.MesurePiste(1, 1)->Accord(2);
  tie.Note(1)->DoigteMG = 1;  // tie of the 60
  tie.Note(2)->DoigteMG = 2;  // tie of the 70
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).Case, 10);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).Case, 10);
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), (std::vector<int>{60, 70}));
  EXPECT_EQ(tie.Note(1)->DoigteMG, 2);
  EXPECT_EQ(tie.Note(2)->DoigteMG, 1);
  EXPECT_EQ(tie.Note(1)->TypeNote, NOTE_LIEE);
  EXPECT_EQ(tie.Note(2)->TypeNote, NOTE_LIEE);
}

TEST(StringPlacement, ChainedMovesSendTheDisplacedNoteToTheVacatedString) {
  // Three strings tuned 60 55 50. The next beat's 75 (fret 15 at best) pulls
  // the 70 from string 1 to string 2 and the 65 from string 2 to string 3;
  // in the next beat their ties follow, and the 75 on string 3 goes round to
  // string 1 at the same pitch.
  cPartition p;
  test::NouvellePartition(p, 1);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 3;
  piste.Accordage = {60, 55, 50, -1, -1, -1, -1};
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1,
               {B{{{1, 10}, {2, 10}}, DUREE_BLANCHE},
                B{{{1, 10, NOTE_LIEE}, {2, 10, NOTE_LIEE}, {3, 25}}, DUREE_BLANCHE}});
  cAccord& next = *p.MesurePiste(1, 1)->Accord(2);
  next.Note(1)->DoigteMG = 1;
  next.Note(2)->DoigteMG = 2;
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).TypeNote, NOTE_VIDE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).Case, 15);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).Case, 15);
  EXPECT_EQ(next.Note(2)->TypeNote, NOTE_LIEE);
  EXPECT_EQ(next.Note(2)->DoigteMG, 1);
  EXPECT_EQ(next.Note(3)->TypeNote, NOTE_LIEE);
  EXPECT_EQ(next.Note(3)->DoigteMG, 2);
  EXPECT_EQ(next.Note(1)->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(next.Note(1)->Case, 15);
}

TEST(StringPlacement, StretchOutweighsHeightOnTheNeck) {
  // Strings tuned 60 55 50, chord 60 + 62: frets 0 and 7 (one finger) cost
  // less than frets 5 and 2, which are lower but three frets apart.
  cPartition p;
  test::NouvellePartition(p, 1);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 3;
  piste.Accordage = {60, 55, 50, -1, -1, -1, -1};
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1, {B{{{1, 0}, {2, 7}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).Case, 0);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).Case, 7);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).TypeNote, NOTE_VIDE);
}

TEST(StringPlacement, NoMoveWhoseTiesWouldPushANoteOffItsOnlyString) {
  // Neighbours at fret 5 pull the A (45) from the open fifth string to fret 5
  // of the sixth; but its tie would then take string 6 in the next beat and
  // push the F (41), which only string 6 can play, onto string 5: the note
  // would be lost, so the A stays.
  cPartition p;
  test::NouvellePartition(p, 2);
  test::Ecrire(p, 1, 1, {B{{{6, 5}}}, B{{{6, 5}}}, B{{{6, 5}}}, B{{{6, 5}}}});
  test::Ecrire(p, 2, 1, {B{{{5, 0}}, DUREE_BLANCHE}, B{{{5, 0, NOTE_LIEE}, {6, 1}}, DUREE_BLANCHE}});
  PlaceStrings(p, 1, 2, 2);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 5).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 5).Case, 0);
  EXPECT_EQ(test::Slot(p, 2, 1, 2, 5).TypeNote, NOTE_LIEE);
  EXPECT_EQ(test::Hauteurs(p, 2, 1, 2), (std::vector<int>{41}));
  // Without the tie the A moves up to the neighbours' fret.
  p.MesurePiste(2, 1)->Accord(2)->Note(5)->TypeNote = NOTE_VIDE;
  PlaceStrings(p, 1, 2, 2);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 6).Case, 5);
}

TEST(StringPlacement, NotePushedAlongATieFindsAnEmptyStringThatPlaysIt) {
  // Strings tuned 60 55 50. Neighbours at fret 5 pull the 60 from the open
  // first string to fret 5 of the second; its tie follows and pushes the 57
  // of the next beat to string 1, which cannot play it, so it goes to the
  // empty third string at fret 7.
  cPartition p;
  test::NouvellePartition(p, 2);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 3;
  piste.Accordage = {60, 55, 50, -1, -1, -1, -1};
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1, {B{{{2, 5}}}, B{{{2, 5}}}, B{{{2, 5}}}, B{{{2, 5}}}});
  test::Ecrire(p, 2, 1, {B{{{1, 0}}, DUREE_BLANCHE}, B{{{1, 0, NOTE_LIEE}, {2, 2}}, DUREE_BLANCHE}});
  PlaceStrings(p, 1, 2, 2);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 2).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 2).Case, 5);
  EXPECT_EQ(test::Slot(p, 2, 1, 2, 1).TypeNote, NOTE_VIDE);
  EXPECT_EQ(test::Slot(p, 2, 1, 2, 2).TypeNote, NOTE_LIEE);
  EXPECT_EQ(test::Slot(p, 2, 1, 2, 3).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 2, 1, 2, 3).Case, 7);
}

TEST(StringPlacement, DeadNotesStayAndRestsStayRests) {
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{2, 0, NOTE_MORTE}, {3, 4}}}, B{}, B{{{3, 4}}}, B{{{3, 4}}}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).TypeNote, NOTE_MORTE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).TypeNote, NOTE_NORMALE);  // B cannot go to its open string
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).Case, 4);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(2)->Statut, ACCORD_SILENCE);
  // The previous beat (the rest is skipped) holds it on string 3 too.
  EXPECT_EQ(test::Slot(p, 1, 1, 3, 3).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 3, 3).Case, 4);
}

TEST(StringPlacement, UnplayableNoteIsLostAndTheBeatBecomesARest) {
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{6, static_cast<uint8_t>(-2)}}, DUREE_RONDE}});  // pitch 38, below low E
  PlaceStrings(p, 1, 1, 1);
  const cAccord& a = *p.MesurePiste(1, 1)->Accord(1);
  EXPECT_EQ(a.Statut, ACCORD_SILENCE);
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(a.Note(s)->TypeNote, NOTE_VIDE);
}

TEST(StringPlacement, DrumTrackAndBadRangesAreLeftAlone) {
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{{3, 4}}, DUREE_RONDE}});
  p.Piste(1)->Batterie = true;
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).Case, 4);
  p.Piste(1)->Batterie = false;
  PlaceStrings(p, 2, 1, 1);
  PlaceStrings(p, 1, 3, 9);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).Case, 4);
  int calls = 0;
  PlaceStrings(p, 1, 0, 5, [&](int done, int total) {
    ++calls;
    EXPECT_EQ(total, 1);
    EXPECT_EQ(done, 1);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).Case, 0);
}

TEST(StringPlacement, BanjoFifthStringCountsFiveFretsShort) {
  // Open G banjo: strings 1..5 tuned 62 59 55 50 67; the fifth string's fret
  // f sounds f - 5 above its open pitch.
  cPartition p;
  test::NouvellePartition(p, 1);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 5;
  piste.Banjo5Cordes = true;
  piste.Accordage = {62, 59, 55, 50, 67, -1, -1};
  p.ChangerNbCordes(1, 6);
  // Pitch 69 written on the fifth string at fret 7 (67 + 7 - 5): on string 1
  // it is fret 7 as well, which costs the same and comes first.
  test::Ecrire(p, 1, 1, {B{{{5, 7}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).Case, 7);
  // The open fifth string (67) is the cheapest place for a G.
  test::Ecrire(p, 1, 1, {B{{{1, 5}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 5).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 5).Case, 0);
}

}  // namespace
}  // namespace fw
