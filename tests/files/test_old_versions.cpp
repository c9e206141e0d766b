// Files of the older versions, built byte by byte from their layouts: each
// test checks the fields its version carries.
#include <gtest/gtest.h>

#include "files/ChordFormat.h"
#include "files/ByteBuilder.h"
#include "files/FileTestSupport.h"
#include "files/OldFileFixtures.h"

namespace fw::files {
namespace {

using test::Lire;

// Follows measure, track, beat and string in that order, all 1-based as the tests use them, and
// dereferences each level without a check, so callers must only ask for notes that exist.
const cNote& NoteDe(const cPartition& s, int m, int t, int b, int corde) {
  return *s.MesurePiste(m, t)->Accord(b)->Note(corde);
}

TEST(Version1, OneTrackFileOf102) {
  cPartition s;
  int version = 0;
  // The optional third argument receives the version number found in the header.
  ASSERT_EQ(Lire(test::Fichier102(), s, &version), LoadStatus::Ok);
  EXPECT_EQ(version, 102);
  EXPECT_EQ(s.Informations.Titre, "Old tune");
  EXPECT_EQ(s.Informations.Auteur, "Me");
  EXPECT_EQ(s.Informations.Instructions, "c");
  EXPECT_EQ(s.Tempo, 100);
  EXPECT_TRUE(s.Informations.TripletFeel);
  ASSERT_EQ(s.NbPistes(), 1);
  ASSERT_EQ(s.NbMesures(), 2);
  const cPiste& p = *s.Piste(1);
  EXPECT_EQ(p.Nom, "Gene-Piste 1");
  EXPECT_EQ(p.Accordage, (std::array<int32_t, 7>{64, 59, 55, 50, 45, 40, -1}));
  EXPECT_EQ(p.Channel, 1);
  EXPECT_EQ(p.ChannelE, 2);
  EXPECT_EQ(p.Couleur, 255);
  EXPECT_EQ(s.MidiChannels[0][0].Instrument, 25);
  EXPECT_EQ(s.MidiChannels[0][1].Instrument, 25);

  EXPECT_EQ(s.Mesure(1)->SignNum, 3);
  EXPECT_TRUE(s.Mesure(1)->RepetDebut);
  EXPECT_EQ(s.Mesure(2)->NbRenv, 3);
  // 1920 ticks is four quarters of 480; the whole rest checked below fills it exactly, which is
  // why that track measure reports Complete.
  EXPECT_DOUBLE_EQ(s.Mesure(2)->DureeMesure, 1920);

  const cMesurePiste& mp = *s.MesurePiste(1, 1);
  ASSERT_EQ(mp.NbAccords(), 2);
  const cAccord& a = *mp.Accord(1);
  ASSERT_TRUE(a.Diagramme);
  EXPECT_EQ(a.Diagramme->Accord.Nom, "Am");
  EXPECT_EQ(a.Diagramme->Accord.Tonique, 12);
  ASSERT_TRUE(a.Texte);
  EXPECT_EQ(a.Texte->Texte, "intro");
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 1).TypeNote, NOTE_NORMALE);
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 1).Case, 5);
  const cEffet_Bend& bend = *NoteDe(s, 1, 1, 1, 1).EffetsNote->Bend;
  EXPECT_EQ(bend.TypeBend, BEND_BEND);
  EXPECT_EQ(bend.Valeur, 100);
  // Only the type and value are compared with the expected ones, so the points must equal what
  // Preset builds from those two.
  EXPECT_EQ(bend.Points, cEffet_Bend::Preset(BEND_BEND, 100));
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 6).TypeNote, NOTE_MORTE);
  // A dead note reads with Case 255 rather than a fret.
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 6).Case, 255);
  // The continuing beat ties what the beat before it held.
  const cAccord& suite = *mp.Accord(2);
  EXPECT_EQ(suite.Statut, ACCORD_NORMAL);
  EXPECT_TRUE(suite.Pointe);
  // Strings 1 and 6 sounded in the beat before, so the continuing beat ties them; string 2 held
  // nothing there and stays empty.
  EXPECT_EQ(NoteDe(s, 1, 1, 2, 1).TypeNote, NOTE_LIEE);
  EXPECT_EQ(NoteDe(s, 1, 1, 2, 6).TypeNote, NOTE_LIEE);
  EXPECT_EQ(NoteDe(s, 1, 1, 2, 2).TypeNote, NOTE_VIDE);
  // The track measure total is the sum of its two beats: 480 for the first and 720 for the dotted
  // second (480 × 1.5).
  EXPECT_DOUBLE_EQ(mp.Total, 480 + 720);

  const cAccord& pause = *s.MesurePiste(2, 1)->Accord(1);
  EXPECT_EQ(pause.Statut, ACCORD_SILENCE);
  EXPECT_EQ(pause.Duree, DUREE_RONDE);
  EXPECT_TRUE(s.MesurePiste(2, 1)->Complete);
}

// A clear triplet bit means a plain beat, also right after a triplet and
// across a bar line. Version 1.02, one 6-string track, fret 5 on string 1:
// M1 2/4 three eighth triplets and a quarter; M2 1/4 three eighth triplets;
// M3 1/4 a quarter.
TEST(Version1, ATripletBitCoversOnlyItsOwnBeat) {
  // Layout in order: header, three empty strings, tempo and one Integer, string count and six
  // tunings, two Integers, then each measure record followed by its beats.
  test::ByteBuilder b;
  b.header("FICHIER FRETWRIGHTE v1.02");
  b.bytestr("").bytestr("").bytestr("");
  b.i32(120).i32(0);
  b.i32(6).i32(64).i32(59).i32(55).i32(50).i32(45).i32(40);
  b.i32(3).i32(25);
  // The triplet lambda writes one more byte than noire after the leading Integer, so the two beat
  // kinds differ by that byte alone.
  auto triplet = [&] { b.i32(0).u8(1).u8(0x20).u8(0).u8(0x20).u8(0).u8(5); };
  auto noire = [&] { b.i32(0).u8(0).u8(0).u8(0x20).u8(0).u8(5); };
  // Inside each measure record the Integer is that measure's beat count: 4 here, then 3 and 1,
  // matching the beats written after it.
  b.u8(2).u8(4).zeros(8).i32(4).zeros(8).u8(0);
  // Three triplet eighths take 3 × 160 = 480 ticks, one quarter, so with the quarter after them
  // the 2/4 measure is full.
  triplet(), triplet(), triplet(), noire();
  b.u8(1).u8(4).zeros(8).i32(3).zeros(8).u8(0);
  triplet(), triplet(), triplet();
  b.u8(1).u8(4).zeros(8).i32(1).zeros(8).u8(0);
  noire();

  cPartition s;
  ASSERT_EQ(Lire(b.str(), s), LoadStatus::Ok);
  // Expected tuplet per beat: 3 for each triplet beat, 1 for each plain one, one row per measure.
  const std::vector<std::vector<int>> tolets{{3, 3, 3, 1}, {3, 3, 3}, {1}};
  for (int m = 1; m <= 3; ++m) {
    const cMesurePiste& mp = *s.MesurePiste(m, 1);
    ASSERT_EQ(mp.NbAccords(), static_cast<int>(tolets[m - 1].size())) << "measure " << m;
    // Each measure must come out complete; a triplet flag leaking onto a plain beat would shorten
    // it and break this.
    EXPECT_TRUE(mp.Complete) << "measure " << m;
    for (int k = 1; k <= mp.NbAccords(); ++k) {
      EXPECT_EQ(mp.Accord(k)->NTolet, tolets[m - 1][k - 1]) << "measure " << m << " beat " << k;
      // The note carries its own tuplet too, so it is checked alongside its beat.
      EXPECT_EQ(mp.Accord(k)->Note(1)->NTolet, tolets[m - 1][k - 1]) << "measure " << m << " beat " << k;
    }
  }
}

TEST(Version1, EightTracksOf103LoseTheEmptyOnes) {
  cPartition s;
  ASSERT_EQ(Lire(test::Fichier103(), s), LoadStatus::Ok);
  // Of the eight tracks the file holds, only the two with notes remain.
  ASSERT_EQ(s.NbPistes(), 2);
  EXPECT_EQ(s.Tonalite, -2);
  EXPECT_EQ(s.Mesure(1)->Tonalite, -2);
  EXPECT_EQ(s.Mesure(1)->TonaliteMode, 0);
  const cPiste& g = *s.Piste(1);
  EXPECT_EQ(g.Nom, "Guitar 1");
  EXPECT_TRUE(g.DouzeCordes);
  EXPECT_EQ(g.Capo, 2);
  EXPECT_EQ(g.NbFrets, 22);
  const MidiChannel& c = s.MidiChannels[0][0];
  EXPECT_EQ(c.Instrument, 30);
  EXPECT_EQ(c.Volume, 12);  // 100 / 8 = 12.5, to even
  EXPECT_EQ(c.Pan, 8);
  EXPECT_EQ(c.Chorus, 1);
  EXPECT_EQ(c.Reverb, 2);  // 2.5, to even
  // Channel 1 maps to MidiChannels[0][0] and ChannelE 2 to [0][1]; both get the same rounded
  // volume.
  EXPECT_EQ(s.MidiChannels[0][1].Volume, 12);
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 3).Case, 7);

  const cPiste& basse = *s.Piste(2);
  EXPECT_EQ(basse.NbCordes, 4);
  EXPECT_EQ(basse.Couleur, 0xFFFF);
  EXPECT_EQ(basse.Channel, 3);
  EXPECT_EQ(basse.ChannelE, 4);
  // The bass uses channel 3, so its instrument sits at index 2 of the zero-based table.
  EXPECT_EQ(s.MidiChannels[0][2].Instrument, 31);
  // The beat-level natural harmonic moved onto the notes.
  const cAccord& a = *s.MesurePiste(1, 2)->Accord(1);
  // Once the harmonic has moved onto the notes, the beat keeps no effects object at all.
  EXPECT_FALSE(a.EffetsAccord);
  EXPECT_EQ(NoteDe(s, 1, 2, 1, 1).EffetsNote->Harmonic, HARMONIC_NATUREL);
  EXPECT_EQ(NoteDe(s, 1, 2, 1, 4).EffetsNote->Harmonic, HARMONIC_NATUREL);
  EXPECT_TRUE(NoteDe(s, 1, 2, 1, 4).EffetsNote->LetRing);
  EXPECT_EQ(NoteDe(s, 1, 2, 1, 4).Case, 0);
}

// A 1.03 file of one 4/4 measure whose eight six-string tracks hold the
// given beats (each beat: its bytes after the unused Integer).
std::string Fichier103Avec(const std::vector<std::vector<std::string>>& beats) {
  test::ByteBuilder b;
  b.header("FICHIER FRETWRIGHTE v1.03");
  b.bytestr("").bytestr("").bytestr("").i32(120).i32(0).i32(0);
  // One tuning record for each of the eight tracks, all six strings in standard tuning.
  for (int t = 1; t <= 8; ++t) b.i32(6).i32(64).i32(59).i32(55).i32(50).i32(45).i32(40);
  b.i32(1);
  // One fixed-size track record per track, identical for all eight; only the beats differ between
  // cases.
  for (int t = 1; t <= 8; ++t) b.i32(0).i32(24).bytestr("").u8(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  b.zeros(6).i32(0).u8(4).u8(4).zeros(8);
  // The per-track beat count comes from the given vectors; tracks beyond them get zero beats.
  for (int t = 0; t < 8; ++t) b.i32(t < static_cast<int>(beats.size()) ? static_cast<int>(beats[t].size()) : 0).zeros(8);
  b.u8(0);
  for (const auto& piste : beats) {
    // Each beat is written as an unused Integer followed by the caller's raw bytes.
    for (const std::string& beat : piste) b.i32(0).raw(beat);
  }
  return b.str();
}

TEST(Version1, EmptyTrackRemovalKeepsTracksWithNotesAndAtLeastOneTrack) {
  const std::string vide = std::string("\x00\x00\x01\x00\xff", 5);     // string 6: no note
  const std::string note = std::string("\x00\x00\x01\x00\x02", 5);     // string 6: fret 2
  cPartition s;
  // Only the third track holds a note, on its second beat, so it is the only one kept and becomes
  // track 1.
  ASSERT_EQ(Lire(Fichier103Avec({{}, {}, {vide, note}}), s), LoadStatus::Ok);
  ASSERT_EQ(s.NbPistes(), 1);
  EXPECT_EQ(s.Piste(1)->Channel, 5);  // the third track
  EXPECT_EQ(NoteDe(s, 1, 1, 2, 6).Case, 2);
  // The first beat of the kept track had no note, so it stays an empty beat.
  EXPECT_EQ(s.MesurePiste(1, 1)->Accord(1)->Statut, ACCORD_VIDE);

  // Here every track is empty, yet the score still ends up with one track.
  ASSERT_EQ(Lire(Fichier103Avec({{vide}}), s), LoadStatus::Ok);
  EXPECT_EQ(s.NbPistes(), 1);
}

TEST(Version1, ChordsOf104AndTheirBarres) {
  cPartition s;
  ASSERT_EQ(Lire(test::Fichier104(), s), LoadStatus::Ok);
  EXPECT_EQ(s.NbPistes(), 1);
  EXPECT_EQ(s.Mesure(1)->Tonalite, 3);
  const ChordRecord& c = s.MesurePiste(1, 1)->Accord(1)->Diagramme->Accord;
  EXPECT_EQ(c.Nom, "Am7");
  EXPECT_EQ(c.Diese, 0);
  EXPECT_EQ(c.Tonique, 9);
  EXPECT_EQ(c.TypeAccord, 4);
  EXPECT_EQ(c.Basse, -1);
  EXPECT_EQ(c.Add, 1);
  EXPECT_EQ(c.TonsAbsents, (std::array<uint8_t, 7>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(c.Frette, 5);
  EXPECT_EQ(c.Cases, (std::array<int32_t, 7>{5, 5, 6, 7, 7, 5, -1}));
  // All six strings are at or above base fret 5 ({5, 5, 6, 7, 7, 5}), so a single barre at fret 5
  // spans strings 1 to 6.
  ASSERT_EQ(c.NbBarres, 1);
  EXPECT_EQ(c.BarreCase[0], 5);
  EXPECT_EQ(c.BarreDebut[0], 1);
  EXPECT_EQ(c.BarreFin[0], 6);
  // The file's chord list holds one entry, read back with root 12 and base fret 0.
  ASSERT_EQ(s.ChordList.size(), 1u);
  EXPECT_EQ(s.ChordList[0].Nom, "X");
  EXPECT_EQ(s.ChordList[0].Tonique, 12);
  EXPECT_EQ(s.ChordList[0].Frette, 0);
}

TEST(Version1, DerivedBarres) {
  // Each row gives base fret, frets per string, expected barre count, then the barre frets and the
  // end strings.
  struct Cas {
    int32_t base;
    std::array<int32_t, 7> frettes;
    int barres;
    std::array<uint8_t, 2> cases, fins;
  };
  const Cas cas[] = {
      {1, {1, 1, 2, 3, 3, 1, -1}, 1, {1, 0}, {6, 0}},     // F shape: one barre over all strings
      {5, {5, 5, 5, -1, -1, -1, -1}, 0, {0, 0}, {0, 0}},  // three strings only
      {1, {0, 1, 0, 2, 3, -1, -1}, 0, {0, 0}, {0, 0}},    // open string stops the walk
      {3, {4, 4, 3, 3, 3, 3, -1}, 2, {3, 4}, {6, 2}},     // two levels
      {3, {3, 3, 4, 4, 4, -1, -1}, 1, {3, 0}, {2, 0}},    // a lower string ends the higher level
      {0x7fffffff, {5, 5, 5, 5, 5, 5, -1}, 0, {0, 0}, {0, 0}},  // levels beyond any fret (found by fuzzing)
  };
  // Each case runs DeriverBarres on a fresh record whose only fields set are the base fret and the
  // string frets.
  for (const Cas& c : cas) {
    ChordRecord r;
    r.Frette = c.base;
    r.Cases = c.frettes;
    DeriverBarres(r);
    ASSERT_EQ(r.NbBarres, c.barres) << c.base;
    for (int b = 0; b < c.barres; ++b) {
      EXPECT_EQ(r.BarreCase[b], c.cases[b]);
      // Every derived barre starts on string 1 in these cases; only its fret and end string
      // differ.
      EXPECT_EQ(r.BarreDebut[b], 1);
      EXPECT_EQ(r.BarreFin[b], c.fins[b]);
    }
  }
}

TEST(Version2, MixBrushGraceAndDeadNotesOf221) {
  cPartition s;
  ASSERT_EQ(Lire(test::Fichier221(), s), LoadStatus::Ok);
  ASSERT_EQ(s.NbPistes(), 1);
  const cMesurePiste& mp = *s.MesurePiste(1, 1);
  ASSERT_EQ(mp.NbAccords(), 3);
  EXPECT_TRUE(mp.Complete);
  const cAccord& a = *mp.Accord(1);
  EXPECT_EQ(a.NTolet, 3);
  // One eighth is 240 ticks, and as a triplet it takes two thirds of that: 240 × 2 / 3 = 160.
  EXPECT_DOUBLE_EQ(a.DureeTicks, 160);
  ASSERT_TRUE(a.MixEvent);
  EXPECT_EQ(a.MixEvent->MixTempo, 140);
  EXPECT_EQ(a.MixEvent->MixDuree[6], 2);
  EXPECT_EQ(a.MixEvent->MixValues[cTableMixEvent::VOLUME], 12);
  EXPECT_EQ(a.MixEvent->MixDuree[cTableMixEvent::VOLUME], 1);
  EXPECT_EQ(a.MixEvent->MixValues[cTableMixEvent::PAN], -1);
  EXPECT_EQ(a.MixEvent->MixInstrument, 27);
  ASSERT_TRUE(a.EffetsAccord);
  EXPECT_EQ(a.EffetsAccord->BrushDown, 3);
  EXPECT_EQ(a.EffetsAccord->BrushUp, 0);
  ASSERT_TRUE(a.EffetsAccord->TremoloBar);
  EXPECT_EQ(a.EffetsAccord->TremoloBar->TypeBend, TREMOLO_DIP);
  EXPECT_EQ(a.EffetsAccord->TremoloBar->Points, cEffet_Bend::Preset(TREMOLO_DIP, 50));
  EXPECT_EQ(a.Texte->Texte, "hi");
  const cNote& n = NoteDe(s, 1, 1, 1, 2);
  EXPECT_EQ(n.Case, 3);
  EXPECT_EQ(n.Nuance, 7);
  EXPECT_EQ(n.EffetsNote->Slide, SLIDE_SHIFT);
  ASSERT_TRUE(n.EffetsNote->GraceNote);
  // The grace note stores its own fret, dynamic and duration apart from the main note's.
  EXPECT_EQ(n.EffetsNote->GraceNote->Case, -1);
  EXPECT_EQ(n.EffetsNote->GraceNote->Nuance, 5);
  EXPECT_EQ(n.EffetsNote->GraceNote->Duree, 2);
  EXPECT_TRUE(NoteDe(s, 1, 1, 2, 2).EffetsNote->HOPO);
  // The third beat's note on string 2 reads as dead.
  EXPECT_EQ(NoteDe(s, 1, 1, 3, 2).TypeNote, NOTE_MORTE);
}

TEST(Version3, BeatFlagsMoveToNotesAndTheScoreKeyGoesToEveryMeasure) {
  cPartition s;
  int version = 0;
  ASSERT_EQ(Lire(test::Fichier300(), s, &version), LoadStatus::Ok);
  EXPECT_EQ(version, 300);
  EXPECT_EQ(s.Informations.Titre, "Titre3");
  EXPECT_EQ(s.Informations.Artiste, "Artiste3");
  EXPECT_EQ(s.Informations.Notice, std::vector<std::string>{"line"});
  EXPECT_TRUE(s.Informations.TripletFeel);
  EXPECT_EQ(s.Tempo, 132);
  EXPECT_EQ(s.Reserve, 0);
  EXPECT_EQ(s.MidiChannels[0][0].Instrument, 29);
  // The score key ends up on measure 1 as well.
  EXPECT_EQ(s.Mesure(1)->Tonalite, 2);
  EXPECT_EQ(s.Mesure(1)->SignNum, 3);
  ASSERT_EQ(s.NbMarkers(), 1);
  EXPECT_EQ(s.Mesure(1)->Marker->Nom, "Verse");
  EXPECT_EQ(s.Mesure(1)->Marker->Couleur, 0x00FF00);
  EXPECT_EQ(s.Piste(1)->Nom, "Lead");

  const cAccord& a = *s.MesurePiste(1, 1)->Accord(1);
  const ChordRecord& d = a.Diagramme->Accord;
  EXPECT_EQ(d.Tonique, 2);
  EXPECT_EQ(d.Nom, "D");
  EXPECT_EQ(d.Frette, 2);
  EXPECT_EQ(d.Cases, (std::array<int32_t, 7>{2, 3, 2, 0, -1, -1, -1}));
  // Frets {2, 3, 2, 0} on base 2: strings 1 to 3 reach the base, and the open string 4 ends the
  // walk, so there is one barre ending on string 3.
  EXPECT_EQ(d.NbBarres, 1);
  EXPECT_EQ(d.BarreFin[0], 3);
  EXPECT_EQ(d.Doigte[0], 254);
  ASSERT_TRUE(a.EffetsAccord);
  // The beat-level artificial flag is cleared once it has moved onto the notes, which then carry
  // HARMONIC_ART12.
  EXPECT_FALSE(a.EffetsAccord->HarmA);
  EXPECT_EQ(a.EffetsAccord->TremoloBar->Points, cEffet_Bend::Preset(TREMOLO_DIP, 150));
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 1).EffetsNote->Harmonic, HARMONIC_ART12);
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 1).EffetsNote->Slide, SLIDE_SHIFT);
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 2).EffetsNote->Harmonic, HARMONIC_ART12);
  EXPECT_EQ(NoteDe(s, 1, 1, 1, 2).Case, 12);

  // The second beat's chord has root 12, so it is read in the old form and keeps its frets as
  // stored.
  const ChordRecord& vieux = s.MesurePiste(1, 1)->Accord(2)->Diagramme->Accord;
  EXPECT_EQ(vieux.Nom, "Open");
  EXPECT_EQ(vieux.Tonique, 12);
  EXPECT_EQ(vieux.Cases, (std::array<int32_t, 7>{0, 1, 0, 2, 3, -1, -1}));
  EXPECT_EQ(s.MesurePiste(1, 1)->Accord(3)->Statut, ACCORD_SILENCE);
  ASSERT_EQ(s.ChordList.size(), 1u);
  EXPECT_EQ(s.ChordList[0].Nom, "Empty");
  EXPECT_EQ(s.ChordList[0].Frette, 0);
}

TEST(Version4, FieldsOf400AndL406) {
  // The same checks run on the 4.00 and 4.06 forms; only the seven-string fields differ between
  // them.
  for (bool l406 : {false, true}) {
    cPartition s;
    int version = 0;
    ASSERT_EQ(Lire(test::Fichier4(l406), s, &version), LoadStatus::Ok) << l406;
    EXPECT_EQ(version, l406 ? 406 : 400);
    EXPECT_EQ(s.Informations.LyricsTrack, 1);
    EXPECT_EQ(s.Informations.LyricsMeasure[0], 2);
    EXPECT_EQ(s.Informations.LyricsText[0], "la la");
    EXPECT_EQ(s.Reserve, 7);
    EXPECT_EQ(s.Tempo, 96);
    // Both measures must show the same signature and key, not only measure 1.
    for (int m : {1, 2}) {
      EXPECT_EQ(s.Mesure(m)->SignNum, 6);
      EXPECT_EQ(s.Mesure(m)->SignDen, 8);
      EXPECT_EQ(s.Mesure(m)->Tonalite, -3);
      EXPECT_EQ(s.Mesure(m)->TonaliteMode, 1);
    }
    EXPECT_TRUE(s.Mesure(1)->DoubleBarre);
    EXPECT_FALSE(s.Mesure(2)->DoubleBarre);

    const cAccord& a = *s.MesurePiste(1, 1)->Accord(1);
    EXPECT_EQ(a.NTolet, 3);
    EXPECT_EQ(a.MixEvent->MixInstrument, 5);
    EXPECT_EQ(a.MixEvent->MixValues[0], 10);
    EXPECT_EQ(a.MixEvent->MixDuree[0], 4);
    EXPECT_TRUE(a.MixEvent->MixAllTracks[0]);
    EXPECT_FALSE(a.MixEvent->MixAllTracks[1]);
    const cNote& n = NoteDe(s, 1, 1, 1, 6);
    EXPECT_EQ(n.Case, 3);
    EXPECT_EQ(n.Nuance, 8);
    EXPECT_TRUE(n.Accentuee);
    EXPECT_EQ(n.DoigteMG, 2);
    EXPECT_EQ(n.DoigteMD, 1);
    EXPECT_TRUE(n.EffetsNote->Staccato);
    EXPECT_EQ(n.EffetsNote->Slide, SLIDE_INTO_DESSOUS);

    const ChordRecord& vieux = s.MesurePiste(1, 1)->Accord(2)->Diagramme->Accord;
    EXPECT_EQ(vieux.Nom, "C7");
    EXPECT_EQ(vieux.Frette, 3);
    EXPECT_EQ(vieux.Cases[5], 3);
    // Only 4.06 stores a seventh string fret; 4.00 leaves it at -1.
    EXPECT_EQ(vieux.Cases[6], l406 ? 8 : -1);
    // Zero beats: the measure keeps its empty beat.
    ASSERT_EQ(s.MesurePiste(2, 1)->NbAccords(), 1);
    EXPECT_EQ(s.MesurePiste(2, 1)->Accord(1)->Statut, ACCORD_VIDE);
    // The empty beat gets one note per string of the version: seven for 4.06, six for 4.00.
    EXPECT_EQ(s.MesurePiste(2, 1)->Accord(1)->NbNotes(), l406 ? 7 : 6);

    ASSERT_EQ(s.ChordList.size(), 1u);
    const ChordRecord& c7 = s.ChordList[0];
    EXPECT_EQ(c7.Tonique, 0);
    EXPECT_EQ(c7.TypeAccord, 1);
    EXPECT_EQ(c7.Basse, -1);
    EXPECT_EQ(c7.Cases, (std::array<int32_t, 7>{-1, 3, 5, 3, 5, 3, -1}));
    EXPECT_EQ(c7.NbBarres, 1);
    // String 1 is unplayed (-1), so the barre starts on string 2.
    EXPECT_EQ(c7.BarreDebut[0], 2);
    EXPECT_EQ(c7.TonsAbsents[0], 0);
    EXPECT_EQ(c7.Doigte, (std::array<uint8_t, 7>{254, 1, 2, 3, 4, 254, 254}));
    EXPECT_EQ(c7.AfficherDoigte, 1);
  }
}

}  // namespace
}  // namespace fw::files
