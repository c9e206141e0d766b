// Properties of the placement and the re-split over many small random
// tracks: pitches, ties and sounding time are kept, measures come out full.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tools/BarTools.h"
#include "tools/Resplit.h"
#include "tools/ScoreToolsFixtures.h"
#include "tools/StringPlacement.h"
#include "tools/Transpose.h"

namespace fw {
namespace {

// Twelve 4/4 measures of plain and dotted durations (no tuplets, so every
// length is a multiple of a sixty-fourth), with chords, ties after struck
// notes, dead notes and rests. Frets stay below 21, so every note is
// playable where it is written.
void RandomTrack(cPartition& p, uint32_t seed, bool ties = true) {
  // A fixed seed gives the same track on every run, so SCOPED_TRACE(seed) is enough to reproduce a
  // failure.
  std::mt19937 rng(seed);
  // below(n) draws from 0..n-1 by taking the generator output modulo n.
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  test::NouvellePartition(p, 12);
  // Indexed by string 1..6, with entry 0 unused. Only a string whose previous beat held a normal
  // or tied note may start a tie.
  std::array<bool, 7> sounding{};  // string ends on a normal or tied note
  for (int m = 1; m <= 12; ++m) {
    cMesurePiste& mp = *p.MesurePiste(m, 1);
    mp.Vider();
    // 1920 ticks is the full 4/4 measure the loop fills.
    double reste = 1920;
    while (reste > 0) {
      // Duration codes are drawn from -1..4. A dot comes one draw in four, and never on code 4.
      int8_t duree = static_cast<int8_t>(below(6) - 1);
      bool pointe = below(4) == 0 && duree < 4;
      // A value longer than what is left of the measure is replaced by an undotted
      // DUREE_QUADRUPLE.
      if (DureeEnTicks(duree, pointe, 1) > reste) {
        duree = DUREE_QUADRUPLE;
        pointe = false;
      }
      const int b = mp.NbAccords() + 1;
      // Each new beat is inserted after the last one, then reset to six empty strings.
      mp.InsererAccordAvant(b);
      mp.ReinitialiserAccord(b, 6);
      cAccord& a = *mp.Accord(b);
      a.Duree = duree;
      a.Pointe = pointe;
      a.NTolet = 1;
      a.CalculerDureeTicks();
      // The duration is propagated to the notes; the re-split test later requires each note's
      // ticks to equal its beat's.
      a.PropagerDuree();
      reste -= a.DureeTicks;
      std::array<bool, 7> now{};
      // One beat in eight is a rest. Its now array stays all false, so no tie can follow a rest.
      if (below(8) == 0) {
        a.Statut = ACCORD_SILENCE;
      } else {
        a.Statut = ACCORD_NORMAL;
        for (int s = 1; s <= 6; ++s) {
          // r runs from 0 to 9. On a sounding string with ties on, 0-2 give a tie, 3-5 a normal
          // note, 6 a dead note and 7-9 nothing; otherwise 0-5 give a normal note. Frets range
          // over 0..20.
          int r = below(10);
          cNote& n = *a.Note(s);
          if (ties && sounding[s] && r < 3) {
            n.TypeNote = NOTE_LIEE;
          } else if (r < 6) {
            n.TypeNote = NOTE_NORMALE;
            n.Case = static_cast<uint8_t>(below(21));
          } else if (r == 6) {
            n.TypeNote = NOTE_MORTE;
          }
          now[s] = n.TypeNote == NOTE_NORMALE || n.TypeNote == NOTE_LIEE;
        }
        // A beat with only dead or empty strings is marked as a rest.
        if (std::none_of(now.begin(), now.end(), [](bool x) { return x; })) a.Statut = ACCORD_SILENCE;
      }
      sounding = now;
    }
    mp.CalculerRemplissage();
  }
}

struct BeatSummary {
  std::vector<int> pitches;
  int ties = 0;
  int dead = 0;
};

// There is one entry per beat, measure by measure, so before and after summaries line up by index
// only while the beat count is unchanged.
std::vector<BeatSummary> Summaries(cPartition& p) {
  std::vector<BeatSummary> out;
  for (int m = 1; m <= p.NbMesures(); ++m) {
    for (int b = 1; b <= p.MesurePiste(m, 1)->NbAccords(); ++b) {
      BeatSummary s;
      s.pitches = test::Hauteurs(p, m, 1, b);
      const cAccord& a = *p.MesurePiste(m, 1)->Accord(b);
      for (int c = 1; c <= a.NbNotes(); ++c) {
        s.ties += a.Note(c)->TypeNote == NOTE_LIEE;
        s.dead += a.Note(c)->TypeNote == NOTE_MORTE;
      }
      out.push_back(s);
    }
  }
  return out;
}

// Every tie continues a normal or tied note of the previous beat.
void ExpectTiesHaveOrigins(cPartition& p) {
  // prev carries across measures, so a tie on a measure's first beat checks the last beat of the
  // previous measure; a tie on the very first beat fails the ASSERT.
  const cAccord* prev = nullptr;
  for (int m = 1; m <= p.NbMesures(); ++m) {
    for (const cAccord& a : p.MesurePiste(m, 1)->Accords()) {
      for (int s = 1; s <= a.NbNotes(); ++s) {
        if (a.Note(s)->TypeNote != NOTE_LIEE) continue;
        ASSERT_NE(prev, nullptr);
        uint8_t origin = prev->Note(s)->TypeNote;
        EXPECT_TRUE(origin == NOTE_NORMALE || origin == NOTE_LIEE)
            << "measure " << m << " beat " << a.Numero << " string " << s;
      }
      prev = &a;
    }
  }
}

TEST(ScoreToolProperties, PlacementKeepsPitchesAndTies) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    cPartition p;
    RandomTrack(p, seed);
    ExpectTiesHaveOrigins(p);
    std::vector<BeatSummary> before = Summaries(p);
    // Placement may move notes to other strings, but each beat's pitches, tie count and dead-note
    // count must stay as they were.
    PlaceStrings(p, 1, 1, p.NbMesures());
    std::vector<BeatSummary> after = Summaries(p);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].pitches, after[i].pitches) << "beat " << i;
      EXPECT_EQ(before[i].ties, after[i].ties) << "beat " << i;
      EXPECT_EQ(before[i].dead, after[i].dead) << "beat " << i;
    }
    ExpectTiesHaveOrigins(p);
    for (int m = 1; m <= p.NbMesures(); ++m) {
      for (const cAccord& a : p.MesurePiste(m, 1)->Accords()) {
        for (int s = 1; s <= a.NbNotes(); ++s) {
          if (a.Note(s)->TypeNote == NOTE_NORMALE) {
            // Frets up to 30 are accepted after placement, above the 0..20 the generator writes.
            EXPECT_LE(a.Note(s)->Case, 30);
          }
        }
      }
    }
  }
}

// Ticks during which each string holds a normal or tied note.
std::array<double, 7> SoundingTime(const cPartition& p) {
  // Indexed by string 1..6. Rest beats add nothing, whatever their notes hold.
  std::array<double, 7> t{};
  for (int m = 1; m <= p.NbMesures(); ++m) {
    for (const cAccord& a : p.MesurePiste(m, 1)->Accords()) {
      if (a.Statut != ACCORD_NORMAL) continue;
      for (int s = 1; s <= a.NbNotes(); ++s) {
        uint8_t type = a.Note(s)->TypeNote;
        if (type == NOTE_NORMALE || type == NOTE_LIEE) t[s] += a.DureeTicks;
      }
    }
  }
  return t;
}

TEST(ScoreToolProperties, ResplitKeepsSoundingTimeAndFillsMeasures) {
  const std::pair<int, int> signatures[] = {{3, 4}, {5, 8}, {7, 8}, {2, 4}, {6, 4}, {4, 4}};
  uint32_t seed = 100;
  for (auto [num, den] : signatures) {
    // The seed keeps counting across signatures, so the 36 tracks use seeds 100..135 and all
    // differ.
    for (int k = 0; k < 6; ++k, ++seed) {
      SCOPED_TRACE(::testing::Message() << num << "/" << den << " seed " << seed);
      cPartition p;
      RandomTrack(p, seed);
      const std::array<double, 7> before = SoundingTime(p);
      // The measures were filled for 4/4 and then given a new signature, so the re-split has to
      // redistribute every beat.
      for (int m = 1; m <= p.NbMesures(); ++m) {
        p.Mesure(m)->SignNum = static_cast<uint8_t>(num);
        p.Mesure(m)->SignDen = static_cast<uint8_t>(den);
        p.Mesure(m)->CalculerDuree();
      }
      ResplitTrack(p, 1);
      // Per-string sounding ticks must match exactly: the re-split may cut and tie notes but not
      // change how long a string sounds.
      EXPECT_EQ(SoundingTime(p), before);
      ExpectTiesHaveOrigins(p);
      for (int m = 1; m <= p.NbMesures(); ++m) {
        const cMesurePiste& mp = *p.MesurePiste(m, 1);
        EXPECT_EQ(mp.Total, p.Mesure(m)->DureeMesure) << "measure " << m;
        // A re-split measure must not begin with an empty beat.
        EXPECT_NE(mp.Accord(1)->Statut, ACCORD_VIDE) << "measure " << m;
        for (const cAccord& a : mp.Accords()) {
          EXPECT_EQ(a.DureeTicks, DureeEnTicks(a.Duree, a.Pointe, a.NTolet));
          for (int s = 1; s <= a.NbNotes(); ++s) {
            EXPECT_EQ(a.Note(s)->DureeTicks, a.DureeTicks) << "type " << int(a.Note(s)->TypeNote);
          }
        }
      }
    }
  }
}

// Up a fifth and back down: without ties every note can go back where it
// was.
TEST(ScoreToolProperties, TransposingThereAndBackKeepsEveryPitch) {
  for (uint32_t seed = 200; seed < 220; ++seed) {
    SCOPED_TRACE(seed);
    cPartition p;
    RandomTrack(p, seed, false);
    const std::vector<BeatSummary> before = Summaries(p);
    TransposeTracks(p, 1, 7, false);
    TransposeTracks(p, 1, -7, false);
    const std::vector<BeatSummary> after = Summaries(p);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].pitches, before[i].pitches) << "beat " << i;
  }
}

// With ties (three in ten slots after a note, far more than real music), a
// tie holds its string, so a note shifted below its string's open pitch may
// find every string that could play it tied: such losses must stay rare,
// and nothing else may change.
TEST(ScoreToolProperties, TransposingTiedMusicKeepsTiesWhole) {
  int notes = 0;
  int lost = 0;
  for (uint32_t seed = 200; seed < 220; ++seed) {
    SCOPED_TRACE(seed);
    cPartition p;
    RandomTrack(p, seed);
    const std::vector<BeatSummary> before = Summaries(p);
    TransposeTracks(p, 1, 7, false);
    const std::vector<BeatSummary> up = Summaries(p);
    ASSERT_EQ(up.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      std::vector<int> expected = before[i].pitches;
      // Up a fifth, every pitch of every beat rises by exactly 7 semitones.
      for (int& h : expected) h += 7;
      EXPECT_EQ(up[i].pitches, expected) << "beat " << i;
      EXPECT_EQ(up[i].ties, before[i].ties) << "beat " << i;
    }
    ExpectTiesHaveOrigins(p);
    TransposeTracks(p, 1, -7, false);
    const std::vector<BeatSummary> back = Summaries(p);
    for (size_t i = 0; i < before.size(); ++i) {
      // std::includes reads both lists as sorted ranges. Every pitch back after the round trip
      // must have been there before, while some may be missing.
      EXPECT_TRUE(std::includes(before[i].pitches.begin(), before[i].pitches.end(), back[i].pitches.begin(),
                                back[i].pitches.end()))
          << "beat " << i;
      notes += static_cast<int>(before[i].pitches.size());
      lost += static_cast<int>(before[i].pitches.size() - back[i].pitches.size());
    }
    ExpectTiesHaveOrigins(p);
  }
  // At most one note in 200 may be lost; for example, 4000 notes allow 20 losses.
  EXPECT_LE(lost * 200, notes) << lost << " of " << notes << " notes lost";
}

TEST(ScoreToolProperties, CompletingShortenedMeasuresFillsThemExactly) {
  for (uint32_t seed = 300; seed < 320; ++seed) {
    SCOPED_TRACE(seed);
    cPartition p;
    RandomTrack(p, seed);
    std::mt19937 rng(seed);
    for (int m = 1; m <= p.NbMesures(); ++m) {
      cMesurePiste& mp = *p.MesurePiste(m, 1);
      // Between 0 and NbAccords - 1 trailing beats are removed, so each measure keeps at least one
      // beat.
      int drop = static_cast<int>(rng() % static_cast<uint32_t>(mp.NbAccords()));
      for (int k = 0; k < drop; ++k) mp.SupprimerAccord(mp.NbAccords());
      mp.CalculerRemplissage();
    }
    CompleteOrReduceTrack(p, 1);
    // No bar may be reported with a wrong duration after completion.
    EXPECT_EQ(CheckBarDurations(p), std::nullopt);
    for (int m = 1; m <= p.NbMesures(); ++m) {
      EXPECT_EQ(p.MesurePiste(m, 1)->Total, 1920) << "measure " << m;
      EXPECT_TRUE(p.MesurePiste(m, 1)->Complete) << "measure " << m;
    }
  }
}

}  // namespace
}  // namespace fw
