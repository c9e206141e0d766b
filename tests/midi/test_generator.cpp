// Exact events of the generator on small hand-built scores.
#include <gtest/gtest.h>

#include "midi/GenFixtures.h"

namespace fw {
namespace {

using test::Ev;
using test::Filtrer;
using test::Generer;
using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;
using Q = test::BeatSpec;

// Quarter, eighth and half beat lengths used to fill measures.
constexpr Q kNoire{DUREE_NOIRE};
constexpr Q kCroche{DUREE_CROCHE};
constexpr Q kBlanche{DUREE_BLANCHE};

// Each test starts from a fresh score. Note() places a note on beat b at string and fret, in
// measure 1 of track 1 unless told otherwise.
class Generation : public ::testing::Test {
 protected:
  void SetUp() override { NouvellePartition(p); }
  cNote& Note(int b, int corde, int fret, uint8_t type = NOTE_NORMALE, int m = 1, int t = 1) {
    return PoserNote(p, m, t, b, corde, type, fret);
  }
  cPartition p;
};

TEST_F(Generation, NotesDynamicsDeadNotesAndRests) {
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  Note(1, 1, 3).Nuance = 8;
  Note(2, 2, 0).Nuance = 1;
  Note(3, 6, 9, NOTE_MORTE);
  p.MesurePiste(1, 1)->Accord(4)->Statut = ACCORD_SILENCE;
  // String 1 is 64 when open, string 2 is 59 and string 6 is 40. Dynamic 8 gives velocity 127,
  // dynamic 1 gives 15, and an unset dynamic gives 95; note-offs use 80. The dead note lasts only
  // 20 ticks, from 960 to 980, and the rest on beat 4 adds nothing.
  std::vector<Ev> att = {{0, 0x90, 67, 127}, {480, 0x80, 67, 80}, {480, 0x90, 59, 15},
                         {960, 0x80, 59, 80}, {960, 0x90, 40, 95}, {980, 0x80, 40, 80}};
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, BeatsPastTheMeasureAreSilentAndEmptyMeasuresKeepTime) {
  NouvellePartition(p, 3);
  // Five quarters overfill a 4/4 measure, so the fifth note (fret 5, key 69) never sounds.
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire, kNoire});
  for (int b = 1; b <= 5; ++b) Note(b, 1, b);
  Remplir(p, 3, 1, {kNoire});
  Note(1, 1, 0, NOTE_NORMALE, 3);
  auto ons = Filtrer(Generer(p), 0x90);
  // Measure 2 is empty but still takes its 1920 ticks, so measure 3 starts at 3840.
  std::vector<Ev> att = {{0, 0x90, 65, 95}, {480, 0x90, 66, 95}, {960, 0x90, 67, 95},
                         {1440, 0x90, 68, 95}, {3840, 0x90, 64, 95}};
  EXPECT_EQ(ons, att);
}

TEST_F(Generation, HarmonicsAddTheirInterval) {
  struct Cas {
    uint8_t genre;
    int fret;
    std::vector<Ev> ons;
  } cas[] = {
      {HARMONIC_NATUREL, 7, {{0, 0x90, 83, 95}}},   // 19 above the open string
      {HARMONIC_NATUREL, 12, {{0, 0x90, 76, 95}}},  // adds nothing
      {HARMONIC_NATUREL, 3, {{0, 0x90, 67, 95}}},   // not a harmonic fret
      {HARMONIC_NATUREL, 5, {{0, 0x90, 88, 95}}},
      {HARMONIC_ART5, 2, {{0, 0x90, 90, 95}}},   // touched at fret 7: two octaves above fret 2
      {HARMONIC_ART7, 2, {{0, 0x90, 85, 95}}},   // touched at fret 9: an octave and a fifth above
      {HARMONIC_ART12, 2, {{0, 0x90, 78, 95}}},  // touched at fret 14: an octave above
      {HARMONIC_SEMI, 5, {{0, 0x90, 81, 76}, {0, 0x90, 69, 86}}},  // octave at 0.8, base at 0.9
  };
  for (const Cas& c : cas) {
    cPartition q;
    NouvellePartition(q);
    Remplir(q, 1, 1, {kNoire});
    test::Effets(PoserNote(q, 1, 1, 1, 1, NOTE_NORMALE, c.fret)).Harmonic = c.genre;
    EXPECT_EQ(Filtrer(Generer(q), 0x90), c.ons) << int(c.genre) << " fret " << c.fret;
  }
}

TEST_F(Generation, BrushesSpreadTheStringsBothWays) {
  Remplir(p, 1, 1, {kNoire, kNoire});
  for (int b = 1; b <= 2; ++b)
    for (int s = 1; s <= 6; ++s) Note(b, s, 0);
  test::EffetsAccord(*p.MesurePiste(1, 1)->Accord(1)).BrushDown = 4;
  test::EffetsAccord(*p.MesurePiste(1, 1)->Accord(2)).BrushUp = 4;
  // A brush of 4 spreads the six strings 20 ticks apart over 100 ticks. Downward runs from string
  // 6 (40) to string 1 (64); upward runs the reverse.
  std::vector<Ev> att = {{0, 0x90, 40, 95},   {20, 0x90, 45, 95},  {40, 0x90, 50, 95},  {60, 0x90, 55, 95},
                         {80, 0x90, 59, 95},  {100, 0x90, 64, 95}, {480, 0x90, 64, 95}, {500, 0x90, 59, 95},
                         {520, 0x90, 55, 95}, {540, 0x90, 50, 95}, {560, 0x90, 45, 95}, {580, 0x90, 40, 95}};
  EXPECT_EQ(Filtrer(Generer(p), 0x90), att);
}

TEST_F(Generation, MetronomeClicksFollowTheSignatureAndVolume) {
  cMesure& m = *p.Mesure(1);
  m.SignNum = 6;
  m.SignDen = 8;
  m.CalculerDuree();
  MidiOptions o;
  o.MetronomeVolume = 8;
  std::vector<Ev> att;
  for (int i = 0; i < 6; ++i) {
    // In 6/8 a click falls every eighth (240 ticks) on channel 10 (0x99), with key 37 and 60 ticks
    // of length. With volume 8, the first click has velocity 64 and the others 45; the click
    // note-offs use 50.
    att.push_back({i * 240.0, 0x99, 37, i == 0 ? 64 : 45});
    att.push_back({i * 240.0 + 60, 0x89, 37, 50});
  }
  // Track 0 takes every stack of port 1, so the metronome is included.
  EXPECT_EQ(Generer(p, o, 0), att);
  o.DifferentMetronomeFirstSound = false;
  // With the different first sound turned off, the downbeat click also gets 45.
  EXPECT_EQ(Generer(p, o, 0)[0], (Ev{0, 0x99, 37, 45}));
}

TEST_F(Generation, MixChangesAndTheirTransitions) {
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  auto& m1 = p.MesurePiste(1, 1)->Accord(1)->MixEvent.Ensure();
  m1.MixValues[cTableMixEvent::VOLUME] = 16;
  m1.MixInstrument = 30;
  auto& m2 = p.MesurePiste(1, 1)->Accord(2)->MixEvent.Ensure();
  m2.MixValues[cTableMixEvent::PAN] = 16;
  m2.MixDuree[cTableMixEvent::PAN] = 2;
  auto& m3 = p.MesurePiste(1, 1)->Accord(3)->MixEvent.Ensure();
  m3.MixTempo = 60;
  m3.MixDuree[6] = 1;
  cMidi midi;
  auto ev = Generer(midi, p);
  // Program and controls go to both channels (1 and the effect channel 2).
  std::vector<Ev> att = {{0, 0xC0, 30, 0}, {0, 0xC1, 30, 0}, {0, 0xB0, 7, 127}, {0, 0xB1, 7, 127}};
  const int pans[] = {71, 78, 85, 92, 100, 107, 114, 121, 127};  // 8 to 16 in 9 steps, 128 sent as 127
  for (int i = 0; i < 9; ++i) {
    // The pan moves over two beats from 480 to 1440 in 120-tick steps. Step i carries about (8 +
    // (i+1) × 8/9) × 8; for example step 0 gives 71.
    att.push_back({480.0 + i * 120, 0xB0, 10, pans[i]});
    att.push_back({480.0 + i * 120, 0xB1, 10, pans[i]});
  }
  EXPECT_EQ(ev, att);
  // The tempo ramp: four steps 120 ticks apart into the tempo stack.
  std::vector<std::pair<double, int>> tempos;
  for (const auto& e : midi.PileTempo.Evenements) {
    EXPECT_EQ(e.Status, 0);
    tempos.push_back({e.Temps, OctetsVersTempo(e.Data1, e.Data2, e.Data3)});
  }
  // The tempo change on beat 3 (tick 960) ramps over one quarter in steps of 15: 105, 90, 75, 60.
  // These go to the tempo stack with status 0 and three data bytes.
  std::vector<std::pair<double, int>> attT = {{1080, 105}, {1200, 90}, {1320, 75}, {1440, 60}};
  EXPECT_EQ(tempos, attT);
  EXPECT_EQ(midi.TempoCourant, 60);
}

TEST_F(Generation, MixOnlyAppliesChangesAtTimeZeroWithoutNotes) {
  Remplir(p, 1, 1, {kNoire, kNoire});
  Note(1, 1, 0);
  auto& m = p.MesurePiste(1, 1)->Accord(2)->MixEvent.Ensure();
  m.MixValues[cTableMixEvent::VOLUME] = 4;
  m.MixDuree[cTableMixEvent::VOLUME] = 3;
  p.Renumeroter();
  cMidi midi;
  midi.DefinirPartition(&p);
  midi.PreparerGeneration();
  midi.Port(1).Origine = 5000;
  // The third argument set to true gives the mix-only case named by this test. Only the change at
  // tick 0 is kept: volume 4 × 8 = 32 on each channel, with no note and no click.
  midi.GenererMesure(1, *p.Mesure(1), true, false, 1920, 0);
  midi.FusionnerPiles(1);
  ASSERT_EQ(midi.Port(1).Sortie.File.size(), 2u);  // one step on each channel, no note, no click
  EXPECT_EQ(midi.Port(1).Sortie.File[0].Temps, 0);
  EXPECT_EQ(midi.Port(1).Sortie.File[0].Data2, 32);
  // The port origin moves forward by the measure length passed in: 5000 + 1920.
  EXPECT_EQ(midi.Port(1).Origine, 5000 + 1920);
}

TEST_F(Generation, StartOffsetAndClicksOnly) {
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  for (int b = 1; b <= 4; ++b) Note(b, 1, b);
  p.Renumeroter();
  cMidi midi;
  midi.DefinirPartition(&p);
  midi.PreparerGeneration();
  // Starting on the third beat: beats 3 and 4 at 0 and 480, clicks of beats 3 and 4 only.
  midi.GenererMesure(1, *p.Mesure(1), false, false, 1920, 960);
  EXPECT_EQ(midi.Port(1).Origine, 960);
  midi.FusionnerPiles(1);
  std::vector<Ev> ons;
  for (const auto& e : midi.Port(1).Sortie.File)
    if ((e.Status & 0xF0) == 0x90) ons.push_back({e.Temps, e.Status, e.Data1, e.Data2});
  // With default options, the clicks here have velocity 90.
  std::vector<Ev> att = {{0, 0x90, 67, 95}, {0, 0x99, 37, 90}, {480, 0x90, 68, 95}, {480, 0x99, 37, 90}};
  // A stable sort by time leaves ties in the order the merge gave them.
  std::stable_sort(ons.begin(), ons.end(), [](const Ev& a, const Ev& b) { return a.t < b.t; });
  EXPECT_EQ(ons, att);
  // A count-in bar: clicks only, after the music generated so far.
  midi.Port(1).Sortie.File.clear();
  // A count-in bar gives four clicks as on/off pairs (8 events). It starts at 960, the origin
  // reached by the call above.
  midi.GenererMesure(1, *p.Mesure(1), false, true, 1920, 0);
  midi.FusionnerPiles(1);
  ASSERT_EQ(midi.Port(1).Sortie.File.size(), 8u);
  for (const auto& e : midi.Port(1).Sortie.File) EXPECT_EQ(e.Data1, 37);
  EXPECT_EQ(midi.Port(1).Sortie.File.front().Temps, 960);
}

TEST_F(Generation, BendsOnALimitedPort) {
  Remplir(p, 1, 1, {kNoire, kNoire});
  auto& bend = test::Effets(Note(1, 1, 5)).Bend.Ensure();
  // A value of 100 is a full tone. On the limited port the wheel spans 2 semitones, so the
  // pre-bend sits at the top, 127, from tick 0.
  bend.Points = {{0, 100, 0}, {60, 100, 0}};  // pre-bend of a full tone
  auto& trop = test::Effets(Note(2, 1, 5)).Bend.Ensure();
  trop.Points = {{0, 0, 0}, {30, 150, 0}, {60, 150, 0}};  // beyond the limited range
  MidiOptions o;
  cMidi midi(o);
  midi.LimiterPitch[0] = true;
  auto ev = Generer(midi, p);
  std::vector<Ev> att = {{0, 0x91, 69, 95},   {0, 0xE1, 0, 127},  {480, 0x81, 69, 80},
                         {480, 0xE1, 0, 64},  {480, 0x91, 69, 95}, {960, 0x81, 69, 80}};
  EXPECT_EQ(ev, att);
}

TEST_F(Generation, BendCurveRisesToItsTop) {
  Remplir(p, 1, 1, {kNoire});
  test::Effets(Note(1, 1, 5)).Bend.Ensure().Points = cEffet_Bend::Preset(BEND_BEND, 100);
  auto roue = Filtrer(Generer(p), 0xE0);
  ASSERT_GE(roue.size(), 3u);
  EXPECT_EQ(roue.front(), (Ev{0, 0xE1, 0, 64}));
  EXPECT_EQ(roue.back(), (Ev{480, 0xE1, 0, 64}));
  // A full tone on a 12-semitone wheel is 11 steps above the centre, reached at mid-length.
  EXPECT_EQ(roue[roue.size() - 2], (Ev{240, 0xE1, 0, 75}));
  // Every point before the final reset is higher than the one before it.
  for (size_t i = 1; i + 1 < roue.size(); ++i) EXPECT_GT(roue[i].d2, roue[i - 1].d2);
}

TEST_F(Generation, LegatoSlideCarriesThePitchIntoTheNextNote) {
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  test::Effets(Note(1, 1, 5)).Slide = SLIDE_LEGATO;
  Note(2, 1, 7);
  std::vector<Ev> att = {{0, 0x91, 69, 95}, {240, 0xE1, 0, 69}, {480, 0xE1, 0, 75},
                         {960, 0x81, 69, 80}, {960, 0xE1, 0, 64}};
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, SlideIntoStartsEarlyAndCutsThePreviousNote) {
  Remplir(p, 1, 1, {kNoire, kNoire});
  Note(1, 1, 3);
  test::Effets(Note(2, 1, 5)).Slide = SLIDE_INTO_DESSOUS;
  // The slide starts 120 ticks early, at 360, and cuts the previous note there. The wheel starts
  // 16 steps below the centre (3 semitones on 12) and rises in 40-tick steps to 64 on the beat.
  std::vector<Ev> att = {{0, 0x90, 67, 95},  {360, 0x80, 67, 80}, {360, 0x91, 69, 95}, {360, 0xE1, 0, 48},
                         {400, 0xE1, 0, 53}, {440, 0xE1, 0, 59},  {480, 0xE1, 0, 64},  {960, 0x81, 69, 80}};
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, TrillAlternatesTheTwoFrets) {
  Remplir(p, 1, 1, {kNoire});
  auto& e = test::Effets(Note(1, 1, 5));
  e.TrillCase = 7;
  e.TrillPeriode = 2;
  std::vector<Ev> att = {{0, 0x90, 69, 95}};
  // A period of 2 gives 120-tick cycles: 60 ticks of fret 5 (69), then 60 ticks of fret 7 (71).
  // Restrikes use 0.8 × 95 = 76.
  for (int s = 0; s < 480; s += 120) {
    if (s > 0) att.push_back({double(s), 0x90, 69, 76});
    att.push_back({s + 60.0, 0x80, 69, 80});
    att.push_back({s + 60.0, 0x90, 71, 76});
    att.push_back({s + 120.0, 0x80, 71, 80});
  }
  att.insert(att.end() - 1, Ev{480, 0x80, 69, 80});  // the main note's end comes first
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, TremoloPickingRestrikesTheNote) {
  Remplir(p, 1, 1, {kNoire});
  test::Effets(Note(1, 1, 5)).TremoloPicking = 2;
  // A value of 2 restrikes every 120 ticks at 76. Two note-offs land at 480: the last restrike's
  // and the main note's.
  std::vector<Ev> att = {{0, 0x90, 69, 95},   {120, 0x80, 69, 80}, {120, 0x90, 69, 76}, {240, 0x80, 69, 80},
                         {240, 0x90, 69, 76}, {360, 0x80, 69, 80}, {360, 0x90, 69, 76}, {480, 0x80, 69, 80},
                         {480, 0x80, 69, 80}};
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, GraceNotesLeadTheBeat) {
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire});
  test::Effets(Note(2, 1, 5)).GraceNote.Ensure() = cEffet_Appogiature{3, 6, 0, 2};
  test::Effets(Note(3, 1, 5)).GraceNote.Ensure() = cEffet_Appogiature{-1, 8, 0, 1};
  // The first grace note (key 67) takes 420–479 before beat 2. The second (key 64, velocity 127)
  // takes 930–950 before beat 3, while the note of beat 2 runs on to 960.
  std::vector<Ev> att = {{420, 0x90, 67, 95},  {479, 0x80, 67, 80}, {480, 0x90, 69, 95},
                         {930, 0x90, 64, 127}, {950, 0x80, 64, 80}, {960, 0x80, 69, 80},
                         {960, 0x90, 69, 95},  {1440, 0x80, 69, 80}};
  auto ev = Generer(p);
  EXPECT_EQ(ev, att);
}

TEST_F(Generation, TwelveStringDoublesAndVelocityRules) {
  p.Piste(1)->DouzeCordes = true;
  Remplir(p, 1, 1, {kNoire, kBlanche, kNoire});
  Note(1, 3, 2);
  Note(1, 1, 0);
  test::Effets(Note(2, 2, 5)).HOPO = true;
  test::Effets(Note(2, 1, 1)).PalmMute = true;
  Note(3, 2, 7);
  // Here only string 3's note (57) gets an octave copy, 69, played 4 ticks late at 76. The
  // palm-muted 65 gets velocity 86 and lasts only 120 ticks. The note after the HOPO on string 2
  // (66) also gets 86.
  std::vector<Ev> att = {{0, 0x90, 64, 95},    {0, 0x90, 57, 95},    {4, 0x90, 69, 76},   {480, 0x80, 64, 80},
                         {480, 0x80, 57, 80},  {480, 0x80, 69, 80},  {480, 0x90, 65, 86}, {480, 0x90, 64, 95},
                         {600, 0x80, 65, 80},  {1440, 0x80, 64, 80}, {1440, 0x90, 66, 86}, {1920, 0x80, 66, 80}};
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, TripletFeelSwingsPairsOfEighths) {
  p.Informations.TripletFeel = true;
  Remplir(p, 1, 1, {kCroche, kCroche, kNoire});
  Note(1, 1, 0);
  Note(2, 1, 2);
  // With triplet feel, the pair of eighths splits 320 + 160 instead of 240 + 240.
  std::vector<Ev> att = {{0, 0x90, 64, 95}, {320, 0x80, 64, 80}, {320, 0x90, 66, 95}, {480, 0x80, 66, 80}};
  EXPECT_EQ(Generer(p), att);
  p.Informations.TripletFeel = false;
  EXPECT_EQ(Generer(p)[1], (Ev{240, 0x80, 64, 80}));
}

TEST_F(Generation, VibratoAndWideVibrato) {
  Remplir(p, 1, 1, {kNoire, kNoire});
  test::Effets(Note(1, 1, 0)).Vibrato = true;
  Note(2, 1, 0);
  test::EffetsAccord(*p.MesurePiste(1, 1)->Accord(2)).WideVibrato = true;
  // Vibrato moves the wheel between 64 and 66 every 80 ticks. Wide vibrato moves it between 60 and
  // 68 every 100 ticks. Each note ends with the wheel back at 64.
  std::vector<Ev> att = {{0, 0x91, 64, 95},   {80, 0xE1, 0, 64},   {160, 0xE1, 0, 66},  {240, 0xE1, 0, 64},
                         {320, 0xE1, 0, 66},  {400, 0xE1, 0, 64},  {480, 0x81, 64, 80}, {480, 0xE1, 0, 66},
                         {480, 0xE1, 0, 64},  {480, 0x91, 64, 95}, {580, 0xE1, 0, 60},  {680, 0xE1, 0, 68},
                         {780, 0xE1, 0, 60},  {880, 0xE1, 0, 68},  {960, 0xE1, 0, 64}, {960, 0x81, 64, 80}};
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, FadeInRaisesTheVolumeOverThreeQuartersOfTheBeat) {
  Remplir(p, 1, 1, {kNoire});
  Note(1, 1, 0);
  test::EffetsAccord(*p.MesurePiste(1, 1)->Accord(1)).FadeIn = true;
  std::vector<Ev> att;
  // Volume 0 to 13 on the 0–16 scale rises in steps of 3.25, times 8: 26, 52, 78, 104, every 120
  // ticks on both channels.
  const int volumes[] = {26, 52, 78, 104};  // 0 to 13 in four steps
  for (int i = 0; i < 4; ++i) {
    att.push_back({i * 120.0, 0xB0, 7, volumes[i]});
    att.push_back({i * 120.0, 0xB1, 7, volumes[i]});
    if (i == 0) att.push_back({0, 0x90, 64, 95});
  }
  att.push_back({480, 0x80, 64, 80});
  EXPECT_EQ(Generer(p), att);
}

TEST_F(Generation, TremoloBarMovesTheWheelOfTheWholeBeat) {
  Remplir(p, 1, 1, {kNoire});
  Note(1, 1, 0);
  Note(1, 2, 0);
  auto& barre = test::EffetsAccord(*p.MesurePiste(1, 1)->Accord(1)).TremoloBar.Ensure();
  barre.Valeur = 100;
  barre.Points = cEffet_Bend::Preset(TREMOLO_DIP, 100);
  auto ev = Generer(p);
  auto roue = Filtrer(ev, 0xE0);
  ASSERT_GE(roue.size(), 3u);
  EXPECT_EQ(roue.front(), (Ev{0, 0xE1, 0, 64}));
  EXPECT_EQ(roue.back(), (Ev{480, 0xE1, 0, 64}));
  int plusBas = 64;
  for (const Ev& e : roue) plusBas = std::min(plusBas, e.d2);
  // A full tone down is 11 steps under the centre: 64 - 11 = 53.
  EXPECT_EQ(plusBas, 53);  // a full tone down on a 12-semitone wheel
  for (const Ev& e : Filtrer(ev, 0x90)) EXPECT_EQ(e.st, 0x91);  // the notes use the effect channel
  // A note that bends itself keeps the bar from playing.
  test::Effets(*p.MesurePiste(1, 1)->Accord(1)->Note(1)).Vibrato = true;
  // Once the note has vibrato, no wheel value goes under the centre.
  for (const Ev& e : Filtrer(Generer(p), 0xE0)) EXPECT_GE(e.d2, 64);
}

TEST_F(Generation, EffectsFollowTheExportSwitch) {
  Remplir(p, 1, 1, {kNoire});
  test::Effets(Note(1, 1, 0)).Vibrato = true;
  MidiOptions o;
  o.ExportEffects = false;
  cMidi midi(o);
  // Effects are left out only when exporting with the switch off: no wheel events, but the note
  // remains.
  midi.EnExport = true;
  auto ev = Generer(midi, p);
  EXPECT_TRUE(Filtrer(ev, 0xE0).empty());
  EXPECT_EQ(Filtrer(ev, 0x90).size(), 1u);
}

TEST_F(Generation, StacksMergeInTimeOrderTrackOrderOnTies) {
  p.InsererPisteApres(1);
  p.ReinitialiserPiste(2, false);
  // Track 2 on channel 3 sends 0x92. At equal ticks, track 1's event comes first.
  p.Piste(2)->Channel = 3;
  p.Piste(2)->ChannelE = 4;
  p.Renumeroter();
  Remplir(p, 1, 1, {kNoire});
  Remplir(p, 1, 2, {kNoire});
  Note(1, 1, 0);
  Note(1, 2, 0, NOTE_NORMALE, 1, 2);
  MidiOptions o;
  o.MetronomeVolume = 0;
  auto ev = Generer(p, o, 0);
  std::vector<Ev> notes;
  for (const Ev& e : ev)
    if (e.d1 != 37) notes.push_back(e);
  std::vector<Ev> att = {{0, 0x90, 64, 95}, {0, 0x92, 59, 95}, {480, 0x80, 64, 80}, {480, 0x82, 59, 80}};
  EXPECT_EQ(notes, att);
}

TEST(MidiOrder, RepeatsEndingsAndTheCap) {
  struct Mes {
    bool debut = false;
    int renv = 0;
    int fin = 0;
  };
  struct Cas {
    const char* nom;
    std::vector<Mes> mesures;
    bool repetitions;
    std::vector<int> ordre;
  } cas[] = {
      {"endings", {{true}, {}, {false, 1, 1}, {false, 0, 2}, {}}, true, {1, 2, 3, 1, 2, 4, 5}},
      {"repeats off", {{true}, {}, {false, 1, 1}, {false, 0, 2}, {}}, false, {1, 2, 3, 4, 5}},
      {"three times", {{}, {true}, {false, 2}, {}}, true, {1, 2, 3, 2, 3, 2, 3, 4}},
      {"repeat from the start", {{}, {false, 1}, {}}, true, {1, 2, 1, 2, 3}},
  };
  for (const Cas& c : cas) {
    cPartition p;
    test::NouvellePartition(p, static_cast<int>(c.mesures.size()));
    for (size_t i = 0; i < c.mesures.size(); ++i) {
      cMesure& m = *p.Mesure(static_cast<int>(i) + 1);
      m.RepetDebut = c.mesures[i].debut;
      m.NbRenv = static_cast<uint8_t>(c.mesures[i].renv);
      m.FinAlternative = static_cast<uint8_t>(c.mesures[i].fin);
    }
    cMidi midi;
    midi.DefinirPartition(&p);
    midi.ConstruireOrdre(c.repetitions);
    EXPECT_EQ(midi.OrdreMesures, c.ordre) << c.nom;
  }
  // More than 1000 measures in playing order: the order stops at 1000.
  cPartition p;
  test::NouvellePartition(p, 600);
  // Repeating all 600 measures would give 1200 entries. The order stops at MAX_ORDRE, which these
  // expectations set at 1000, so it ends at 600 + 400 = 400.
  p.Mesure(600)->NbRenv = 1;
  cMidi midi;
  midi.DefinirPartition(&p);
  midi.ConstruireOrdre(true);
  EXPECT_EQ(midi.NbOrdre(), MAX_ORDRE);
  EXPECT_EQ(midi.OrdreMesures.back(), 400);
  EXPECT_EQ(midi.PositionDansOrdre(599), 599);
  // Measure 599 is found at position 599. A measure that is not in the order gives 1.
  EXPECT_EQ(midi.PositionDansOrdre(9999), 1);
}

TEST(MidiTempo, BytesBothWays) {
  EXPECT_EQ(TempoVersOctets(120), (std::array<uint8_t, 3>{0x07, 0xA1, 0x20}));
  EXPECT_EQ(OctetsVersTempo(0x07, 0xA1, 0x20), 120);
  // 60,000,000 / 60 = 1,000,000 = 0x0F4240, and 0x03D090 = 250000 decodes to 240.
  EXPECT_EQ(TempoVersOctets(60), (std::array<uint8_t, 3>{0x0F, 0x42, 0x40}));
  EXPECT_EQ(OctetsVersTempo(0x03, 0xD0, 0x90), 240);
  // Tempos too slow for three bytes, or zero, stay within the field.
  EXPECT_EQ(TempoVersOctets(0), (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(OctetsVersTempo(0, 0, 0), 0);
}

TEST(MidiSetup, ChannelSetupAndSenders) {
  cPartition p;
  test::NouvellePartition(p);
  cMidi midi;
  midi.DefinirPartition(&p);
  std::vector<MidiEvtRecord> envoyes;
  // Events are captured here instead of being sent to a device.
  midi.EnvoiImmediat = [&](const cPiste&, const MidiEvtRecord& e) { envoyes.push_back(e); };
  midi.LimiterPitch[0] = true;
  midi.EnvoyerConfigPiste(*p.Piste(1));
  midi.EnvoyerVolume(*p.Piste(1), 16);
  midi.EnvoyerProgramme(*p.Piste(1), -1);
  // On a limited port each channel gets RPN 0 (controllers 101 and 100), a data entry of 2
  // semitones and the wheel centre. Volume 16 goes out as 127, and program -1 sends program 0 on
  // both channels.
  std::vector<std::array<int, 3>> att = {{0xB0, 100, 0}, {0xB0, 101, 0}, {0xB0, 6, 2},  {0xE0, 0, 64},
                                         {0xB1, 100, 0}, {0xB1, 101, 0}, {0xB1, 6, 2},  {0xE1, 0, 64},
                                         {0xB0, 7, 127}, {0xB1, 7, 127}, {0xC0, 0, 0},  {0xC1, 0, 0}};
  std::vector<std::array<int, 3>> lu;
  for (const auto& e : envoyes) lu.push_back({e.Status, e.Data1, e.Data2});
  EXPECT_EQ(lu, att);
}

}  // namespace
}  // namespace fw
