// Score files of every older version, written byte by byte from the format's
// layouts, for the reader tests and the fuzzer's seed corpus. Each builder's
// comment says what the file holds; the tests check those fields.
#pragma once

#include <string>
#include <vector>

#include "files/ByteBuilder.h"

namespace fw::test {

// Version 1.02: one track (6 strings), two measures.
// M1 3/4 repeat start: beat 1 quarter with chord "Am" (old 11-byte name),
// text "intro", string 1 fret 5 with a bend of 1.0 tone, string 6 dead;
// beat 2 dotted quarter continuing the notes (ties). M2 4/4, repeat close 3
// times: a whole rest. Tempo 100, triplet feel on, instrument 25.
inline std::string Fichier102() {
  ByteBuilder b;
  b.header("FICHIER FRETWRIGHTE v1.02");
  b.bytestr("Old tune").bytestr("Me").bytestr("c");
  b.i32(100).i32(1);
  b.i32(6).i32(64).i32(59).i32(55).i32(50).i32(45).i32(40);
  b.i32(2);   // measures
  b.i32(25);  // instrument of track 1
  // Measure 1
  b.u8(3).u8(4).zeros(8).i32(2).zeros(8).u8(0x01);
  b.i32(0).u8(0).u8(0x03);  // chord and text
  b.shortstr("Am", 10).shortstr("intro", 40);
  b.u8(0x21).u8(0x20);              // strings 1 and 6; effect on string 1
  b.u8(5).u8(5).f64(1.0).u8(100);  // string 1 fret 5, bend; string 6 dead
  b.i32(0).u8(0).u8(0x50);         // continues, dotted
  // Measure 2
  b.u8(4).u8(4).zeros(8).i32(1).zeros(8).u8(0x02).u8(3);
  b.i32(0).u8(static_cast<uint8_t>(-2)).u8(0x08);  // whole rest
  return b.str();
}

// Version 1.03: eight tracks, key -2. Track 1 (12 strings, capo 2, 22
// frets, "Guitar 1", instrument 30, volume 100, pan 64, chorus 8, reverb 20)
// plays fret 7 on string 3 (whole). Track 2 has 4 strings (43 38 33 28),
// a beat-level natural harmonic, fret 3 on string 1 and fret 0 with let
// ring on string 4. Tracks 3 to 8 are empty.
inline std::string Fichier103() {
  ByteBuilder b;
  b.header("FICHIER FRETWRIGHTE v1.03");
  b.bytestr("T").bytestr("A").bytestr("C");
  b.i32(90).i32(0).i32(-2);
  for (int t = 1; t <= 8; ++t) {
    if (t == 2) {
      b.i32(4).i32(43).i32(38).i32(33).i32(28);
    } else {
      b.i32(6).i32(64).i32(59).i32(55).i32(50).i32(45).i32(40);
    }
  }
  b.i32(1);  // measures
  for (int t = 1; t <= 8; ++t) {
    b.i32(29 + t).i32(22).bytestr("Guitar " + std::to_string(t)).u8(t == 1 ? 0x08 : 0);
    b.i32(100).i32(64).i32(8).i32(20).i32(t == 1 ? 2 : 0);
  }
  b.zeros(6).i32(0);
  b.u8(4).u8(4).zeros(8);
  for (int t = 1; t <= 8; ++t) b.i32(t <= 2 ? 1 : 0).zeros(8);
  b.u8(0);
  // Track 1
  b.i32(0).u8(static_cast<uint8_t>(-2)).u8(0).u8(0x08).u8(0).u8(7);
  // Track 2: natural harmonic, strings 1 and 4, let ring on 4
  b.i32(0).u8(static_cast<uint8_t>(-2)).u8(0x04).u8(8).u8(0x09).u8(0x01);
  b.u8(3).u8(0).u8(7);
  return b.str();
}

// Version 1.04: eight tracks, key 3, one 4/4 measure. Track 1 beat (whole):
// chord "Am7" with root 9, type 4, bass -1, add flag and tone flag 1, base
// fret 5, frets 5 5 6 7 7 5 (one derived barre at fret 5, strings 1-6), and
// fret 0 on string 1. Chord list: "X", flat, no root, base fret 0.
inline std::string Fichier104() {
  ByteBuilder b;
  b.header("FICHIER FRETWRIGHTE v1.04");
  b.bytestr("").bytestr("").bytestr("");
  b.i32(120).i32(0).i32(3);
  for (int t = 1; t <= 8; ++t) b.i32(6).i32(64).i32(59).i32(55).i32(50).i32(45).i32(40);
  b.i32(1);
  for (int t = 1; t <= 8; ++t) b.i32(0).i32(24).bytestr("").u8(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  b.zeros(6).i32(0);
  b.u8(4).u8(4).zeros(8);
  for (int t = 1; t <= 8; ++t) b.i32(t == 1 ? 1 : 0).zeros(8);
  b.u8(0);
  b.i32(0).u8(static_cast<uint8_t>(-2)).u8(0x02);
  b.bytestr("Am7").u8(0).i32(9).i32(4).i32(0).i32(-1).i32(0).i32(0).i32(0).i32(0).i32(0x03);
  b.i32(5).i32(5).i32(5).i32(6).i32(7).i32(7).i32(5);
  b.u8(0x20).u8(0).u8(0);
  b.i32(1).bytestr("X").u8(0).u8(12).i32(0);
  return b.str();
}

// Version 2.21: eight tracks, key 0, one 1/4 measure, track 1 only:
// beat 1 eighth triplet with a mix change (tempo 140 over 2, volume 96 over
// 1, instrument 27), a brush down of speed 8, a tremolo bar of 0.5 tone and
// text "hi"; string 2 fret 3 dynamic 7 with a shift slide and a dead grace
// note (dynamic 5, duration 2). Beat 2: string 2 fret 5 with a hammer.
// Beat 3: string 2 dead. Empty chord list.
inline std::string Fichier221() {
  ByteBuilder b;
  b.header("FICHIER FRETWRIGHT v2.21");
  b.bytestr("Two").bytestr("").bytestr("");
  b.i32(120).i32(0).i32(0);
  for (int t = 1; t <= 8; ++t) b.i32(6).i32(64).i32(59).i32(55).i32(50).i32(45).i32(40);
  b.i32(1);
  for (int t = 1; t <= 8; ++t) b.i32(0).i32(24).bytestr("").u8(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  b.zeros(6).i32(0);
  b.u8(1).u8(4).zeros(8);
  for (int t = 1; t <= 8; ++t) b.i32(t == 1 ? 3 : 0).zeros(8);
  b.u8(0);
  b.i32(0).u8(1).u8(0x25).u8(0x03);
  b.u8(0x23).i32(140).u8(2).u8(96).u8(1).u8(27);  // mix
  b.u8(1).u8(8);                                  // brush down, speed 8
  b.u8(0);                                        // byte after the triplet flag
  b.u8(3).f64(0.5);                               // tremolo bar
  b.bytestr("hi");
  b.u8(0x10).u8(0x10).u8(0x10);
  b.u8(3).u8(7).u8(3).u8(100).u8(5).u8(2);
  b.i32(0).u8(1).u8(0x20).u8(0).u8(0).u8(0x10).u8(0x10).u8(0).u8(5).u8(6).u8(1);
  b.i32(0).u8(1).u8(0x20).u8(0).u8(0).u8(0x10).u8(0).u8(0).u8(100).u8(6);
  b.i32(0);
  return b.str();
}

// The 768-byte MIDI channel block with instrument 29 on port 1 channel 1.
inline void Canaux(ByteBuilder& b) {
  for (int i = 0; i < 64; ++i) b.i32(i == 0 ? 29 : 24).u8(13).u8(8).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
}

inline void PisteStandard(ByteBuilder& b, const char* nom, int cordes = 6) {
  b.u8(0).shortstr(nom, 40).i32(cordes);
  const int accordage[7] = {64, 59, 55, 50, 45, 40, 35};
  for (int s = 0; s < 7; ++s) b.i32(s < cordes ? accordage[s] : -1);
  b.i32(1).i32(1).i32(2).i32(24).i32(0).i32(255);
}

// Version 3.00: key 2, tempo 132, one 3/4 measure with marker "Verse"
// (green), one track "Lead". Beat 1: 124-byte chord "D" (root 2, base fret
// 2, frets 2 3 2 0, one barre at 2 over strings 1-3), beat effects with the
// artificial harmonic flag and a tremolo bar of 150, notes fret 10 with a
// slide on string 1 and fret 12 on string 2. Beat 2: old-form chord "Open"
// (base fret 1, frets 0 1 0 2 3 -1). Beat 3: a rest. Chord list: old-form
// "Empty" without frets.
inline std::string Fichier300() {
  ByteBuilder b;
  b.header("FICHIER FRETWRIGHT v3.00");
  b.prefixed("Titre3").prefixed("").prefixed("Artiste3");
  for (int i = 0; i < 5; ++i) b.prefixed("");
  b.i32(1).prefixed("line").u8(1);
  b.i32(132).i32(2);
  Canaux(b);
  b.i32(1).i32(1);
  b.u8(0x23).u8(3).u8(4).prefixed("Verse").i32(0x00FF00);
  PisteStandard(b, "Lead");
  b.i32(3);
  // Beat 1
  b.u8(0x0A).u8(0);
  b.u8(1).u8(1).zeros(3).i32(2).i32(0).i32(0).i32(-1).i32(0).u8(0).shortstr("D", 20).zeros(2);
  b.i32(0).i32(0).i32(0).i32(2).i32(2).i32(3).i32(2).i32(0).i32(-1).i32(-1);
  b.u8(1).zeros(3).i32(2).i32(0).i32(1).i32(0).i32(3).i32(0).u8(1).u8(1).u8(1).u8(1).u8(1).u8(1).u8(1).u8(0);
  b.u8(0x28).u8(0).i32(150);
  b.u8(0x60);
  b.u8(0x28).u8(1).u8(10).u8(0x04);
  b.u8(0x20).u8(1).u8(12);
  // Beat 2
  b.u8(0x02).u8(0).u8(0).prefixed("Open").i32(1).i32(0).i32(1).i32(0).i32(2).i32(3).i32(-1).u8(0);
  // Beat 3
  b.u8(0x40).u8(2).u8(0).u8(0);
  b.i32(1).u8(0).prefixed("Empty").i32(0);
  return b.str();
}

// The 106-byte record of a C7 chord (root 0, type 1, base fret 3).
inline void RecordC7(ByteBuilder& b) {
  b.u8(1).zeros(3).u8(0).u8(1).u8(0).i32(-1).i32(0).u8(0).shortstr("C7", 20).zeros(2).u8(0).u8(0).u8(0);
  b.i32(3).i32(-1).i32(3).i32(5).i32(3).i32(5).i32(3).i32(-1);
  b.u8(1).u8(3).zeros(4).u8(2).zeros(4).u8(6).zeros(4);
  b.u8(0).u8(1).u8(1).u8(1).u8(1).u8(1).u8(1).u8(0);
  b.u8(254).u8(1).u8(2).u8(3).u8(4).u8(254).u8(254).u8(1);
}

// Version 4.00 (or 4.06 with the "L" header): lyrics on track 1 from
// measure 2 ("la la"), reserve byte 7, two measures: M1 6/8 key -3 minor
// with a double bar, M2 copying them. Track "Solo" (7 strings when L4.06).
// M1 beat 1: eighth triplet, mix change (instrument 5, volume 10 over 4,
// all tracks), note on string 6 fret 3 dynamic 8, accent, fingers 2 and 1,
// staccato and slide into from below. Beat 2: old-form chord "C7" base fret
// 3 (6 frets, 7 with L4.06). M2: zero beats. Chord list: the C7 record.
inline std::string Fichier4(bool l406) {
  ByteBuilder b;
  b.header(l406 ? "FICHIER FRETWRIGHT L4.06" : "FICHIER FRETWRIGHT v4.00");
  for (int i = 0; i < 8; ++i) b.prefixed(i == 0 ? "Quatre" : "");
  b.i32(0).u8(0);
  b.i32(1).i32(2).i32(5).raw("la la");
  for (int k = 0; k < 4; ++k) b.i32(1).i32(0);
  b.i32(96).i32(-3).u8(7);
  Canaux(b);
  b.i32(2).i32(1);
  b.u8(0xC3).u8(6).u8(8).u8(static_cast<uint8_t>(-3)).u8(1);
  b.u8(0x00);
  PisteStandard(b, "Solo", l406 ? 7 : 6);
  b.i32(2);
  b.u8(0x30).u8(1).i32(3);
  b.u8(5).u8(10).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).i32(-1).u8(4).u8(0x01);
  b.u8(0x02);
  b.u8(0xF8).u8(1).u8(8).u8(3).u8(2).u8(1).u8(0x00).u8(0x09).u8(0xFF);
  b.u8(0x02).u8(0).u8(0).prefixed("C7").i32(3).i32(-1).i32(3).i32(5).i32(3).i32(5).i32(3);
  if (l406) b.i32(8);
  b.u8(0);
  b.i32(0);
  b.i32(1).u8(1);
  RecordC7(b);
  return b.str();
}

struct FichierAncien {
  std::string Nom;
  std::string Octets;
};

inline std::vector<FichierAncien> FichiersAnciens() {
  return {{"v102.fwt", Fichier102()}, {"v103.fwt", Fichier103()},      {"v104.fwt", Fichier104()},
          {"v221.fwt", Fichier221()}, {"v300.fw3", Fichier300()},      {"v400.fw4", Fichier4(false)},
          {"l406.fw4", Fichier4(true)}};
}

}  // namespace fw::test
