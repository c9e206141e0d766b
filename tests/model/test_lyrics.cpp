/*
 * Checks how lyric text is spread as syllables over the beats of track 1. The fixture builds two
 * measures of four quarter beats, each with a note on string 1, and S reads syllable line k of one
 * beat. The tests cover word splitting, bracket removal, beats that take no syllable, the start
 * measure, and the lyrics held in the score information.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "model/Lyrics.h"

namespace fw {
namespace {

using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

class LyricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(p, 2);
    Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
    Remplir(p, 2, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_NOIRE}});
    for (int m = 1; m <= 2; ++m) {
      for (int b = 1; b <= 4; ++b) PoserNote(p, m, 1, b, 1);
    }
  }
  // An empty string means the beat holds no syllable on that line.
  std::string S(int m, int b, int k = 1) { return p.MesurePiste(m, 1)->Accord(b)->Syllabe(k); }
  cPartition p;
};

TEST_F(LyricsTest, HyphensSplitWordsIntoSyllables) {
  PlacerSyllabes(p, 1, 1, "Hel-lo world", 1);
  EXPECT_EQ(S(1, 1), "Hel-");
  EXPECT_EQ(S(1, 2), "lo");
  EXPECT_EQ(S(1, 3), "world");
  EXPECT_EQ(S(1, 4), "");
}

TEST_F(LyricsTest, BracketedPartsAreDropped) {
  PlacerSyllabes(p, 1, 2, "[Verse 1] Hello [x2]", 1);
  EXPECT_EQ(S(1, 1, 2), "Hello");
  EXPECT_EQ(S(1, 2, 2), "");
  // An opening bracket with no closing one drops everything after it, so "two" never reaches beat
  // 2.
  PlacerSyllabes(p, 1, 2, "one [never closed two", 1);
  EXPECT_EQ(S(1, 1, 2), "one");
  EXPECT_EQ(S(1, 2, 2), "");
}

TEST_F(LyricsTest, RestsTiesAndEmptyBeatsTakeNoSyllable) {
  p.MesurePiste(1, 1)->Accord(2)->Statut = ACCORD_SILENCE;
  p.MesurePiste(1, 1)->Accord(3)->Note(1)->TypeNote = NOTE_LIEE;
  p.MesurePiste(1, 1)->Accord(3)->DefinirSyllabe(1, "stale");
  // The stale syllable on the tied beat is expected to be cleared. The rest and the tie are
  // skipped, so the third word runs over to measure 2, beat 1.
  PlacerSyllabes(p, 1, 1, "a b c", 1);
  EXPECT_EQ(S(1, 1), "a");
  EXPECT_EQ(S(1, 2), "");
  EXPECT_EQ(S(1, 3), "");
  EXPECT_EQ(S(1, 4), "b");
  EXPECT_EQ(S(2, 1), "c");
}

TEST_F(LyricsTest, LinesStartAtTheirMeasureAndALoneHyphenHoldsABeat) {
  PlacerSyllabes(p, 1, 3, "x y", 1);
  // The lone hyphen takes beat 2 with no text, while the CR LF blank lines take no beat, so "next"
  // falls on beat 4.
  PlacerSyllabes(p, 1, 3, "la - da\r\n\r\n\r\nnext", 2);
  EXPECT_EQ(S(1, 1, 3), "");  // cleared before the start measure
  EXPECT_EQ(S(2, 1, 3), "la");
  EXPECT_EQ(S(2, 2, 3), "");
  EXPECT_EQ(S(2, 3, 3), "da");
  EXPECT_EQ(S(2, 4, 3), "next");
  PlacerSyllabes(p, 1, 3, "start", 99);  // beyond the last measure: from measure 1
  EXPECT_EQ(S(1, 1, 3), "start");
}

TEST_F(LyricsTest, ScoreInformationGoesToTheLyricsTrack) {
  p.Informations.LyricsTrack = 1;
  p.Informations.LyricsText[0] = "one two";
  p.Informations.LyricsMeasure[4] = 2;
  p.Informations.LyricsText[4] = "five";
  PlacerParoles(p);
  EXPECT_EQ(S(1, 2, 1), "two");
  EXPECT_EQ(S(2, 1, 5), "five");
  // Track 0 means no lyrics track, and placing the lyrics again still clears what track 1 held.
  p.Informations.LyricsTrack = 0;
  PlacerParoles(p);
  EXPECT_EQ(S(1, 2, 1), "");
}

}  // namespace
}  // namespace fw
