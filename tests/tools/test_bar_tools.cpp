// Bar duration check and complete-or-reduce.
#include <gtest/gtest.h>

#include "tools/BarTools.h"
#include "tools/ScoreToolsFixtures.h"

namespace fw {
namespace {

using test::B;

// Track 2 is added so the check scans two tracks. MeasureOfTrack reads {track, measure}: with
// track 2 measure 3 short and track 1 measure 2 overfull, {1, 2} comes first, so track 1 is
// scanned fully before track 2.
TEST(CheckBarDurations, FindsTheFirstIncompleteMeasureTrackByTrack) {
  cPartition p;
  test::NouvellePartition(p, 3);
  p.InsererPisteApres(1);
  p.ReinitialiserPiste(2, false);
  // Measures without beats are not reported.
  EXPECT_EQ(CheckBarDurations(p), std::nullopt);  // only empty measures

  for (int m = 1; m <= 3; ++m) test::Ecrire(p, m, 1, {B{{{1, 0}}, DUREE_RONDE}});
  EXPECT_EQ(CheckBarDurations(p), std::nullopt);

  test::Ecrire(p, 3, 2, {B{{{1, 0}}, DUREE_BLANCHE}});             // short
  test::Ecrire(p, 2, 1, {B{{{1, 0}}, DUREE_RONDE}, B{{{1, 0}}}});  // overfull
  EXPECT_EQ(CheckBarDurations(p), (MeasureOfTrack{1, 2}));
  test::Ecrire(p, 2, 1, {B{{{1, 0}}, DUREE_RONDE}});
  EXPECT_EQ(CheckBarDurations(p), (MeasureOfTrack{2, 3}));

  // The comparison is exact: a 64th-note short is reported.
  test::Ecrire(p, 3, 2,
               {B{{{1, 0}}, DUREE_BLANCHE, true}, B{{}, DUREE_CROCHE}, B{{}, DUREE_DOUBLE},
                B{{}, DUREE_TRIPLE}, B{{}, DUREE_QUADRUPLE}});
  // A dotted half 1440, eighth 240, sixteenth 120, thirty-second 60 and sixty-fourth 30 add up to
  // 1890 ticks, 30 short of the 1920 of 4/4.
  EXPECT_EQ(CheckBarDurations(p), (MeasureOfTrack{2, 3}));
}

// The duration code and status a beat must have after the tool runs.
struct Beat {
  int8_t duree;
  uint8_t statut;
};

struct CompleteCase {
  const char* name;
  int signNum;  // of a x/4 measure
  std::vector<B> avant;
  bool emptyLast;  // an empty beat after them, as the cursor leaves it
  std::vector<Beat> apres;
  double total;
};

// The case name in test listings instead of the bytes of the case.
void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

class CompleteOrReduce : public ::testing::TestWithParam<CompleteCase> {};

// The measure length is recomputed from the new numerator before the beats are written, so 3/4
// gives 1440 ticks.
TEST_P(CompleteOrReduce, Measure) {
  const CompleteCase& c = GetParam();
  cPartition p;
  test::NouvellePartition(p, 1);
  cMesure& h = *p.Mesure(1);
  h.SignNum = static_cast<uint8_t>(c.signNum);
  h.CalculerDuree();
  cMesurePiste& mp = test::Ecrire(p, 1, 1, c.avant);
  if (c.emptyLast) {
    // An empty beat reset to six strings, with the fill recomputed, as the editor leaves one after
    // the cursor.
    mp.InsererAccordApres(mp.NbAccords());
    mp.ReinitialiserAccord(mp.NbAccords(), 6);
    mp.CalculerRemplissage();
  }
  // Beats are expected to be renumbered from 1, to keep six slots, and to have propagated their
  // tick duration to note 1.
  CompleteOrReduceMeasure(mp);
  ASSERT_EQ(mp.NbAccords(), static_cast<int>(c.apres.size()));
  for (int b = 1; b <= mp.NbAccords(); ++b) {
    const cAccord& a = *mp.Accord(b);
    EXPECT_EQ(a.Duree, c.apres[b - 1].duree) << "beat " << b;
    EXPECT_EQ(a.Statut, c.apres[b - 1].statut) << "beat " << b;
    EXPECT_EQ(a.Numero, b);
    EXPECT_EQ(a.NbNotes(), 6);
    EXPECT_EQ(a.Note(1)->DureeTicks, a.DureeTicks);
  }
  EXPECT_EQ(mp.Total, c.total);
}

constexpr uint8_t kN = ACCORD_NORMAL;
constexpr uint8_t kR = ACCORD_SILENCE;
const B kQuarter{{{1, 0}}};

// Codes -2, -1, 0 and 1 are whole, half, quarter and eighth. For a quarter (480) in 4/4 (1920),
// the 1440 left becomes a half rest and a quarter rest. For an overfull measure the notes stay, so
// whole plus quarter totals 2400.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteOrReduce,
    ::testing::Values(
        CompleteCase{
            "QuarterNoteGetsHalfThenQuarterRest", 4, {kQuarter}, true, {{0, kN}, {-1, kR}, {0, kR}}, 1920},
        CompleteCase{
            "EighthIn3_4", 3, {B{{{1, 0}}, DUREE_CROCHE}}, false, {{1, kN}, {-1, kR}, {1, kR}}, 1440},
        CompleteCase{"TrailingRestsAreRedone", 4, {kQuarter, B{}}, false, {{0, kN}, {-1, kR}, {0, kR}}, 1920},
        CompleteCase{"OverfullLosesTrailingRests",
                     4,
                     {kQuarter, kQuarter, kQuarter, kQuarter, B{}},
                     true,
                     {{0, kN}, {0, kN}, {0, kN}, {0, kN}},
                     1920},
        CompleteCase{
            "OverfullNotesStay", 4, {B{{{1, 0}}, DUREE_RONDE}, kQuarter}, false, {{-2, kN}, {0, kN}}, 2400},
        CompleteCase{"CompleteMeasureUntouched",
                     4,
                     {B{{{1, 0}}, DUREE_BLANCHE}, B{{}, DUREE_BLANCHE}},
                     false,
                     {{-1, kN}, {-1, kR}},
                     1920},
        CompleteCase{"EmptyMeasureBecomesAWholeRest", 4, {}, true, {{-2, kR}}, 1920}),
    [](const auto& info) { return std::string(info.param.name); });

// Track 1 has measure 1 short, measure 2 empty and measure 3 full, while track 2's short measure 1
// must be left as it is. The cursor beat goes back to 1.
TEST(CompleteOrReduceTrack, EveryMeasureOfTheTrackOnly) {
  cPartition p;
  test::NouvellePartition(p, 3);
  p.InsererPisteApres(1);
  p.ReinitialiserPiste(2, false);
  test::Ecrire(p, 1, 1, {kQuarter});
  test::Ecrire(p, 3, 1, {B{{{1, 0}}, DUREE_RONDE}});
  test::Ecrire(p, 1, 2, {kQuarter});
  p.NumAccordEC = 3;
  CompleteOrReduceTrack(p, 1);
  EXPECT_EQ(p.NumAccordEC, 1);
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 3);
  EXPECT_EQ(p.MesurePiste(2, 1)->NbAccords(), 1);
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Statut, ACCORD_SILENCE);
  EXPECT_EQ(p.MesurePiste(3, 1)->NbAccords(), 1);
  EXPECT_TRUE(p.MesurePiste(3, 1)->Complete);
  EXPECT_EQ(p.MesurePiste(1, 2)->NbAccords(), 1);
  // Only track 2's untouched measure is still reported.
  EXPECT_EQ(CheckBarDurations(p), (MeasureOfTrack{2, 1}));
  // A track number past the last one changes nothing.
  CompleteOrReduceTrack(p, 9);  // no such track: nothing happens
}

}  // namespace
}  // namespace fw
