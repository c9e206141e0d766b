// Transposition: which tracks and notes shift, byte wrap of the fret, and
// the placement that follows.
#include <gtest/gtest.h>

#include "tools/ScoreToolsFixtures.h"
#include "tools/Transpose.h"

namespace fw {
namespace {

using test::B;
using test::N;

struct TransposeCase {
  const char* name;
  N note;
  int demitons;
  uint8_t statut;  // of the beat afterwards
  int corde;       // where the note ends (0: nowhere)
  int fret;
};

// The case name in test listings instead of the bytes of the case.
void PrintTo(const TransposeCase& c, std::ostream* os) { *os << c.name; }

class Transpose : public ::testing::TestWithParam<TransposeCase> {};

TEST_P(Transpose, ShiftsThenPlaces) {
  const TransposeCase& c = GetParam();
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1, {B{{c.note}, DUREE_RONDE}});
  TransposeTracks(p, 1, c.demitons, false);
  const cAccord& a = *p.MesurePiste(1, 1)->Accord(1);
  EXPECT_EQ(a.Statut, c.statut);
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(a.Note(s)->TypeNote, s == c.corde ? NOTE_NORMALE : NOTE_VIDE) << "string " << s;
  }
  if (c.corde > 0) {
    EXPECT_EQ(a.Note(c.corde)->Case, c.fret);
  }
}

// Tuning 64 59 55 50 45 40.
INSTANTIATE_TEST_SUITE_P(Cases, Transpose,
                         ::testing::Values(
                             // Fret 1 on the high E (65) down three semitones: 62, fret 3 on B.
                             TransposeCase{"FretOneDownThreeMovesString", {1, 1}, -3, ACCORD_NORMAL, 2, 3},
                             // Zero still places: B written on string 3 goes to the open B string.
                             TransposeCase{"ZeroStillPlaces", {3, 4}, 0, ACCORD_NORMAL, 2, 0},
                             TransposeCase{"UpAnOctaveLandsOnAnOpenString", {6, 3}, 12, ACCORD_NORMAL, 3, 0},
                             // Fret 1 on the low E down three: 38, below every string.
                             TransposeCase{"BelowTheLowestStringIsLost", {6, 1}, -3, ACCORD_SILENCE, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A banjo tuned 62 59 55 50 67, the short fifth string at G4 (67): the
// shifted notes keep their pitches, whichever string they end on.
struct BanjoCase {
  const char* name;
  std::vector<N> notes;
  int demitons;
};

// The case name in test listings instead of the bytes of the case.
void PrintTo(const BanjoCase& c, std::ostream* os) { *os << c.name; }

class TransposeBanjo : public ::testing::TestWithParam<BanjoCase> {};

TEST_P(TransposeBanjo, ShiftsThePitchOfTheShortString) {
  const BanjoCase& c = GetParam();
  cPartition p;
  test::NouvellePartition(p, 1);
  cPiste& piste = *p.Piste(1);
  piste.Accordage = {62, 59, 55, 50, 67, -1, -1};
  piste.Banjo5Cordes = true;
  piste.NbCordes = 5;
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1, {B{c.notes, DUREE_RONDE}});
  std::vector<int> attendu = test::Hauteurs(p, 1, 1, 1);
  for (int& h : attendu) h += c.demitons;
  TransposeTracks(p, 1, c.demitons, false);
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransposeBanjo,
    ::testing::Values(BanjoCase{"OpenShortStringUp", {{5, 0}}, 2}, BanjoCase{"OpenShortStringDown", {{5, 0}}, -2},
                      BanjoCase{"OpenShortStringDownFive", {{5, 0}}, -5},
                      BanjoCase{"NeckFretSevenDownSeven", {{5, 7}}, -7},
                      BanjoCase{"NeckFretSevenUpThree", {{5, 7}}, 3},
                      BanjoCase{"OpenChordUp", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 2},
                      BanjoCase{"OpenChordUpFive", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransposeTracks, TiedAndDeadNotesKeepTheirFret) {
  cPartition p;
  test::NouvellePartition(p, 1);
  test::Ecrire(p, 1, 1,
               {B{{{4, 5}}, DUREE_BLANCHE}, B{{{4, 5, NOTE_LIEE}, {2, 7, NOTE_MORTE}}, DUREE_BLANCHE}});
  TransposeTracks(p, 1, 2, false);
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), (std::vector<int>{57}));
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 2).TypeNote, NOTE_MORTE);
  EXPECT_EQ(test::Slot(p, 1, 1, 2, 2).Case, 7);
}

TEST(TransposeTracks, DrumTracksAreNeverTransposed) {
  cPartition p;
  test::NouvellePartition(p, 1);
  p.InsererPisteApres(1);
  p.ReinitialiserPiste(2, false);
  p.InsererPisteApres(2);
  p.ReinitialiserPiste(3, false);
  p.Piste(2)->Batterie = true;
  for (int t = 1; t <= 3; ++t) test::Ecrire(p, 1, t, {B{{{2, 1}}, DUREE_RONDE}});  // C, 60

  TransposeTracks(p, 2, 5, false);  // the cursor on the drum track
  EXPECT_EQ(test::Slot(p, 1, 2, 1, 2).Case, 1);
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), (std::vector<int>{60}));

  TransposeTracks(p, 1, 5, false);  // only the cursor track
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), (std::vector<int>{65}));
  EXPECT_EQ(test::Hauteurs(p, 1, 3, 1), (std::vector<int>{60}));

  TransposeTracks(p, 1, -5, true);  // every fretted track
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), (std::vector<int>{60}));
  EXPECT_EQ(test::Hauteurs(p, 1, 3, 1), (std::vector<int>{55}));
  EXPECT_EQ(test::Slot(p, 1, 2, 1, 2).Case, 1);
  EXPECT_EQ(test::Slot(p, 1, 2, 1, 2).TypeNote, NOTE_NORMALE);
}

// Notes pushed below the lowest string are left out, and the transposition
// says how many and where, beat by beat.
TEST(TransposeTracks, ReportsTheNotesLeftOutAndWhere) {
  cPartition p;
  test::NouvellePartition(p, 3);
  p.Piste(1)->Nom = "Lead";
  // Open low E (40) and A (45): three semitones lower only the A has a string.
  test::Ecrire(p, 1, 1, {B{{{6, 0}, {5, 0}}, DUREE_BLANCHE}, B{{{3, 2}}, DUREE_BLANCHE}});
  test::Ecrire(p, 3, 1, {B{{{6, 1}}, DUREE_RONDE}});
  const std::vector<NotesHorsTessiture> perdues = TransposeTracks(p, 1, -3, false);
  ASSERT_EQ(perdues.size(), 2u);
  EXPECT_EQ(TotalHorsTessiture(perdues), 2);
  EXPECT_EQ((std::vector<int>{perdues[0].Piste, perdues[0].Mesure, perdues[0].Accord, perdues[0].Nombre}),
            (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ((std::vector<int>{perdues[1].Mesure, perdues[1].Accord}), (std::vector<int>{3, 1}));
  EXPECT_EQ(test::Hauteurs(p, 1, 1, 1), (std::vector<int>{42}));
  EXPECT_EQ(LieuxHorsTessiture(p, perdues, "Track #1: bars #2"),
            (std::vector<std::string>{"Track 1 (Lead): bars 1, 3"}));
  // Within range nothing is reported.
  EXPECT_TRUE(TransposeTracks(p, 1, 3, false).empty());
}

TEST(TransposeTracks, LongListsOfBarsAreCut) {
  cPartition p;
  test::NouvellePartition(p, 1);
  p.Piste(1)->Nom.clear();
  std::vector<NotesHorsTessiture> perdues;
  for (int m = 1; m <= 5; ++m) perdues.push_back({1, m, 1, 1});
  perdues.push_back({1, 5, 2, 1});  // the same bar twice is listed once
  EXPECT_EQ(LieuxHorsTessiture(p, perdues, "#1: #2", 3), (std::vector<std::string>{"1: 1, 2, 3, ..."}));
}

}  // namespace
}  // namespace fw
