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
  // Strings tuned 60 55 50, chord 56 + 67: fret 1 of the middle string and
  // fret 7 of the first is a six-fret stretch no hand makes; frets 6 and 7
  // of the outer strings sit under the hand a few positions up.
  cPartition p;
  test::NouvellePartition(p, 1);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 3;
  piste.Accordage = {60, 55, 50, -1, -1, -1, -1};
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1, {B{{{1, 7}, {2, 1}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).Case, 7);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).TypeNote, NOTE_VIDE);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 3).Case, 6);
  // Within the hand's four frets a span costs little: C + D as frets 5 and 2
  // in second position rather than an open C with D at fret 7.
  test::Ecrire(p, 1, 1, {B{{{1, 0}, {2, 7}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 1, 1);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 1).Case, 2);
  EXPECT_EQ(test::Slot(p, 1, 1, 1, 2).Case, 5);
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
  // Without the tie and the F, the A stays under the hand, at the
  // neighbours' fret. (With the F after it, the open A would be taken to free
  // the hand for the move down to fret 1.)
  test::Ecrire(p, 2, 1, {B{{{5, 0}}, DUREE_BLANCHE}, B{{}, DUREE_BLANCHE}});
  PlaceStrings(p, 1, 2, 2);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 6).Case, 5);
}

TEST(StringPlacement, NotePushedAlongATieFindsAnEmptyStringThatPlaysIt) {
  // Strings tuned 60 55 50. The hand is at fret 5 of the second string, and
  // the 60 placed in measure 2 (the range) is fretted there rather than open;
  // its tie in measure 3 follows and pushes the 57 there to string 1, which
  // cannot play it, so it goes to the empty third string at fret 7.
  cPartition p;
  test::NouvellePartition(p, 3);
  cPiste& piste = *p.Piste(1);
  piste.NbCordes = 3;
  piste.Accordage = {60, 55, 50, -1, -1, -1, -1};
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1, {B{{{2, 5}}}, B{{{2, 5}}}, B{{{2, 5}}}, B{{{2, 5}}}});
  test::Ecrire(p, 2, 1, {B{{{1, 0}}, DUREE_RONDE}});
  test::Ecrire(p, 3, 1, {B{{{1, 0, NOTE_LIEE}, {2, 2}}, DUREE_RONDE}});
  PlaceStrings(p, 1, 2, 2);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 2).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 2, 1, 1, 2).Case, 5);
  EXPECT_EQ(test::Slot(p, 3, 1, 1, 1).TypeNote, NOTE_VIDE);
  EXPECT_EQ(test::Slot(p, 3, 1, 1, 2).TypeNote, NOTE_LIEE);
  EXPECT_EQ(test::Slot(p, 3, 1, 1, 3).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 3, 1, 1, 3).Case, 7);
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
  // After the rest, with the hand in first position and the string free,
  // the B is the open string.
  EXPECT_EQ(test::Slot(p, 1, 1, 3, 2).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(test::Slot(p, 1, 1, 3, 2).Case, 0);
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

namespace fw {
namespace {

// Passages as guitarists finger them, in standard tuning (string 1 = E4 64,
// 2 = B3 59, 3 = G3 55, 4 = D3 50, 5 = A2 45, 6 = E2 40). Each passage is
// written with every note as high on the neck as it goes, and placed over
// the whole passage at once.
struct Frappe {
  int pitch;
  int corde;  // where a guitarist plays it
  int fret;
};
struct Temps {
  std::vector<Frappe> notes;
  double sonne = 0;  // ticks the notes sound beyond their beat (let ring)
};
struct Passage {
  const char* name;
  std::vector<Temps> temps;
  size_t verifies = 0;  // the beats from this one on are checked
};
void PrintTo(const Passage& c, std::ostream* os) { *os << c.name; }

class Passages : public ::testing::TestWithParam<Passage> {};

TEST_P(Passages, AreFingeredAsGuitaristsDo) {
  const Passage& c = GetParam();
  cPartition p;
  const int mesures = static_cast<int>((c.temps.size() + 7) / 8);
  test::NouvellePartition(p, mesures);
  const cPiste& piste = *p.Piste(1);
  for (int m = 1; m <= mesures; ++m) {
    std::vector<B> beats;
    for (size_t k = static_cast<size_t>(m - 1) * 8; k < std::min(c.temps.size(), static_cast<size_t>(m) * 8); ++k) {
      // Highest fret first: the lowest strings that reach each note.
      B b{{}, DUREE_CROCHE};
      std::vector<int> pitches;
      for (const Frappe& f : c.temps[k].notes) pitches.push_back(f.pitch);
      std::sort(pitches.begin(), pitches.end());
      unsigned pris = 0;
      for (int h : pitches)
        for (int s = 6; s >= 1; --s)
          if (!(pris & (1u << s)) && h - piste.Accordage[s - 1] >= 0 && h - piste.Accordage[s - 1] <= 20) {
            b.notes.push_back({s, h - piste.Accordage[s - 1]});
            pris |= 1u << s;
            break;
          }
      ASSERT_EQ(b.notes.size(), pitches.size()) << "beat " << k;
      beats.push_back(b);
    }
    test::Ecrire(p, m, 1, beats);
    for (size_t k = static_cast<size_t>(m - 1) * 8; k < std::min(c.temps.size(), static_cast<size_t>(m) * 8); ++k) {
      cAccord& a = *p.MesurePiste(m, 1)->Accord(static_cast<int>(k % 8) + 1);
      for (int s = 1; s <= 6; ++s) a.Note(s)->DureeTicks = a.DureeTicks + c.temps[k].sonne;
    }
  }
  PlaceStrings(p, 1, 1, mesures);
  // The whole placement, string/fret per note, to read when a beat differs.
  std::string tab;
  for (size_t k = 0; k < c.temps.size(); ++k) {
    const cAccord& a = *p.MesurePiste(static_cast<int>(k / 8) + 1, 1)->Accord(static_cast<int>(k % 8) + 1);
    tab += k ? " |" : "";
    for (int s = 6; s >= 1; --s)
      if (a.Note(s)->TypeNote == NOTE_NORMALE) tab += " " + std::to_string(s) + "/" + std::to_string(a.Note(s)->Case);
  }
  for (size_t k = c.verifies; k < c.temps.size(); ++k) {
    const cAccord& a = *p.MesurePiste(static_cast<int>(k / 8) + 1, 1)->Accord(static_cast<int>(k % 8) + 1);
    for (const Frappe& f : c.temps[k].notes) {
      EXPECT_TRUE(a.Note(f.corde)->TypeNote == NOTE_NORMALE && a.Note(f.corde)->Case == f.fret)
          << "beat " << k + 1 << " pitch " << f.pitch << " wanted " << f.corde << "/" << f.fret << " in:" << tab;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Guitar, Passages,
    ::testing::Values(
        // C major from C3 in first position: every open string the scale
        // meets is taken, the other notes fall under fingers 1 to 3.
        Passage{"OpenPositionScale",
                {{{{48, 5, 3}}}, {{{50, 4, 0}}}, {{{52, 4, 2}}}, {{{53, 4, 3}}},
                 {{{55, 3, 0}}}, {{{57, 3, 2}}}, {{{59, 2, 0}}}, {{{60, 2, 1}}}}},
        // C, F, G, B minor: the open C and G shapes, the F barre at the first
        // fret (one finger across the strings), the B minor barre at the
        // second fret on the A string rather than at the seventh on the low E.
        Passage{"BarreChordSequence",
                {{{{48, 5, 3}, {52, 4, 2}, {55, 3, 0}, {60, 2, 1}, {64, 1, 0}}},
                 {{{41, 6, 1}, {48, 5, 3}, {53, 4, 3}, {57, 3, 2}, {60, 2, 1}, {65, 1, 1}}},
                 {{{43, 6, 3}, {47, 5, 2}, {50, 4, 0}, {55, 3, 0}, {59, 2, 0}, {67, 1, 3}}},
                 {{{47, 5, 2}, {54, 4, 4}, {59, 3, 4}, {62, 2, 3}, {66, 1, 2}}}}},
        // A run at the twelfth position, then an E minor arpeggio: the hand
        // comes down, E3 at fret 2 of the D string and the open strings,
        // rather than staying at frets 12 to 14.
        Passage{"ArpeggioAfterAHighPassage",
                {{{{76, 1, 12}}}, {{{78, 1, 14}}}, {{{79, 1, 15}}}, {{{71, 2, 12}}},
                 {{{52, 4, 2}}}, {{{59, 2, 0}}}, {{{55, 3, 0}}}, {{{64, 1, 0}}},
                 {{{52, 4, 2}}}, {{{59, 2, 0}}}, {{{55, 3, 0}}}, {{{64, 1, 0}}}},
                4},
        // A melody coming down over the open A bass stays on the first
        // string, the hand following it down, rather than crossing to the
        // second string at the same height.
        Passage{"MelodyOnOneString",
                {{{{45, 5, 0}, {76, 1, 12}}}, {{{45, 5, 0}, {74, 1, 10}}}, {{{45, 5, 0}, {72, 1, 8}}},
                 {{{45, 5, 0}, {71, 1, 7}}}, {{{45, 5, 0}, {69, 1, 5}}}}},
        // Campanella: a scale whose notes ring into each other is spread over
        // the strings so that no note cuts off the one before it, in second
        // position with the open B and E ringing under the fretted notes
        // (played short, the same scale goes string by string in first
        // position: G open, A at fret 2 of the G string, and so on).
        Passage{"Campanella",
                {{{{55, 4, 5}}, 480}, {{{57, 3, 2}}, 480}, {{{59, 2, 0}}, 480}, {{{60, 3, 5}}, 480},
                 {{{62, 2, 3}}, 480}, {{{64, 1, 0}}, 480}}},
        Passage{"SameScalePlayedShort",
                {{{{55, 3, 0}}}, {{{57, 3, 2}}}, {{{59, 2, 0}}}, {{{60, 2, 1}}}, {{{62, 2, 3}}}, {{{64, 1, 0}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
