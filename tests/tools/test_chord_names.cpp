/*
 * Tests the chord speller and namer. EpellerAccord takes a DescriptionAccord (root, type,
 * extension, alterations, add, fifth alteration) and may clear the controls that do not apply. It
 * returns an EtatAccord holding each degree's offset in semitones from the root, or -1 when that
 * degree is absent, along with which controls are enabled and the label of each degree.
 * NommerAccord writes the name from the same description, using its options and an optional
 * omission array. Each case compares both the name and the spelled notes, and the file also covers
 * note-name parsing and spelling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/ChordNames.h"

namespace fw {
namespace {

// Diese keeps its struct default, which spells sharps in these cases ("G#", "F#"); the bemols
// lambda clears it where flats are expected.
DescriptionAccord Decrire(int tonique, int type, int ext = 0, int altExt = 0, bool add = false, int quinte = 0) {
  DescriptionAccord d;
  d.Tonique = tonique;
  d.Type = type;
  d.Extension = ext;
  d.AlterationExtension = altExt;
  d.Add = add;
  d.AlterationQuinte = quinte;
  return d;
}

// Each name comes from the root plus the degree's offset; with root 0, offset 10 and Diese false
// this gives "Bb". Degrees with a negative offset are skipped.
std::string Tons(const DescriptionAccord& d, const EtatAccord& e) {
  std::string s;
  for (int i = 0; i < NB_DEGRES; ++i) {
    if (e.Tons[i] < 0) continue;
    if (!s.empty()) s += ' ';
    s += NomNoteAccord(d.Tonique + e.Tons[i], d.Diese);
  }
  return s;
}

TEST(EpellerAccord, TonesAndNamesOfDescriptions) {
  struct Cas {
    DescriptionAccord d;
    const char* nom;
    const char* tons;
  };
  const int C = 0;
  auto bemols = [](DescriptionAccord d) {
    d.Diese = false;
    return d;
  };
  const Cas cas[] = {
      {Decrire(C, TYPE_M), "C", "C E G"},
      {bemols(Decrire(C, TYPE_M, 1)), "C9", "C E G Bb D"},
      {bemols(Decrire(C, TYPE_m, 1, 0, true)), "Cmadd9", "C Eb G D"},
      {bemols(Decrire(C, TYPE_7, 0, 0, false, 1)), "C7/5-", "C E Gb Bb"},
      {bemols(Decrire(C, TYPE_M, 1, 1)), "C9-", "C E G Bb Db"},
      {bemols(Decrire(C, TYPE_m, 2)), "Cm11", "C Eb G Bb D F"},
      {bemols(Decrire(C, TYPE_7, 3, 0, true)), "C7add13", "C E G Bb A"},
      {bemols(Decrire(C, TYPE_dim)), "Cdim", "C Eb Gb A"},
      {Decrire(C, TYPE_aug), "Caug", "C E G#"},
      {Decrire(7, TYPE_5), "G5", "G D"},
      {Decrire(2, TYPE_sus4), "Dsus4", "D G A"},
      {bemols(Decrire(C, TYPE_7sus2)), "C7sus2", "C D G Bb"},
      {Decrire(9, TYPE_m6), "Am6", "A C E F#"},
      // Types with a sixth or a suspension take an extension only as "add".
      {Decrire(C, TYPE_6, 1), "C6add9", "C E G A D"},
      // The extension's alteration and a ninth alteration under an 11.
      {Decrire(C, TYPE_M, 2, 2), "C11+", "C E G A# D F#"},
      {bemols(Decrire(C, TYPE_7M, 3)), "C7M13", "C E G B D F A"},
  };
  for (const Cas& c : cas) {
    DescriptionAccord d = c.d;
    // Passing false is not a restore, so EpellerAccord overwrites d.TonsCoches with its
    // CaseActive; the loop below checks that a box is enabled exactly when its degree sounds.
    const EtatAccord e = EpellerAccord(d, false);
    EXPECT_EQ(NommerAccord(d, {}), c.nom);
    EXPECT_EQ(Tons(d, e), c.tons) << c.nom;
    for (int i = 0; i < NB_DEGRES; ++i) {
      EXPECT_EQ(e.CaseActive[i], e.Tons[i] >= 0) << c.nom << " degree " << i;
      EXPECT_EQ(d.TonsCoches[i], e.CaseActive[i]) << c.nom << " degree " << i;
    }
  }
}

TEST(EpellerAccord, ForcedAndDisabledControls) {
  // dim, aug and 5 have no extension at all.
  DescriptionAccord d = Decrire(0, TYPE_dim, 2, 1, true, 2);
  d.AlterationNeuvieme = 1;
  EtatAccord e = EpellerAccord(d, false);
  EXPECT_EQ(d.Extension, 0);
  EXPECT_EQ(d.AlterationExtension, 0);
  EXPECT_FALSE(d.Add);
  EXPECT_EQ(d.AlterationNeuvieme, 0);
  EXPECT_EQ(d.AlterationQuinte, 0);
  EXPECT_FALSE(e.ExtensionActive);
  EXPECT_FALSE(e.QuinteActive);

  // A 9 on a seventh chord cannot be "add".
  d = Decrire(0, TYPE_7, 1, 0, true);
  e = EpellerAccord(d, false);
  EXPECT_FALSE(d.Add);
  EXPECT_FALSE(e.AddActif);
  EXPECT_FALSE(e.NeuviemeActive);
  EXPECT_EQ(NommerAccord(d, {}), "C79");

  // With an 11 and add, the ninth alteration has no ninth to alter.
  d = Decrire(0, TYPE_M, 2, 0, true);
  d.AlterationNeuvieme = 2;
  e = EpellerAccord(d, false);
  EXPECT_EQ(d.AlterationNeuvieme, 0);
  EXPECT_FALSE(e.NeuviemeActive);
  EXPECT_EQ(e.Tons[DEG_9], -1);
  EXPECT_EQ(e.Tons[DEG_7], -1);  // add keeps the seventh out

  // Without extension the add box and the extension alteration are off.
  d = Decrire(0, TYPE_m, 0, 2, true);
  e = EpellerAccord(d, false);
  EXPECT_FALSE(d.Add);
  EXPECT_EQ(d.AlterationExtension, 0);
  EXPECT_FALSE(e.AddActif);
  EXPECT_FALSE(e.AlterationExtensionActive);

  // A ninth alteration under a 13 lowers the ninth.
  d = Decrire(0, TYPE_M, 3);
  d.AlterationNeuvieme = 1;
  e = EpellerAccord(d, false);
  EXPECT_EQ(e.Tons[DEG_9], 1);
  EXPECT_EQ(NommerAccord(d, {}), "C13/9-");
}

TEST(EpellerAccord, UserChordAndLabels) {
  // With TONIQUE_PERSO every tone is -1, the type and extension fall back to M and 0, the type,
  // bass, inversion and list-mode controls are off, the boxes are cleared and the name is empty.
  DescriptionAccord d = Decrire(TONIQUE_PERSO, TYPE_m7, 1, 1, true);
  d.TonsCoches.fill(true);
  EtatAccord e = EpellerAccord(d, false);
  EXPECT_TRUE(std::all_of(e.Tons.begin(), e.Tons.end(), [](int t) { return t < 0; }));
  EXPECT_EQ(d.Type, TYPE_M);
  EXPECT_EQ(d.Extension, 0);
  EXPECT_FALSE(e.TypeActif || e.BasseActive || e.RenversementActif || e.ModeListeActif);
  EXPECT_TRUE(std::none_of(d.TonsCoches.begin(), d.TonsCoches.end(), [](bool b) { return b; }));
  EXPECT_EQ(NommerAccord(d, {}), "");

  struct Cas {
    int type;
    const char *trois, *sept;
  };
  // The labels follow the type: the third's slot reads "2'" for sus2 and "4'" for 7sus4, and the
  // seventh's slot reads "6'" for m6.
  for (const Cas& c : {Cas{TYPE_sus2, "2'", "7'"}, Cas{TYPE_7sus4, "4'", "7'"}, Cas{TYPE_m6, "3'", "6'"},
                       Cas{TYPE_M, "3'", "7'"}}) {
    d = Decrire(0, c.type);
    e = EpellerAccord(d, false);
    EXPECT_EQ(e.LibellesDegres[DEG_3], c.trois) << c.type;
    EXPECT_EQ(e.LibellesDegres[DEG_7], c.sept) << c.type;
  }

  // Restoring keeps the user's boxes.
  d = Decrire(0, TYPE_7);
  d.TonsCoches = {true, true, false, true, false, false, false};
  // Passing true keeps the user's unticked fifth instead of ticking it again from the spelled
  // tones.
  EpellerAccord(d, true);
  EXPECT_FALSE(d.TonsCoches[DEG_5]);
}

TEST(NommerAccord, BassInversionAndOmissions) {
  DescriptionAccord d = Decrire(0, TYPE_M);
  // Basse 4 is E above C; it is written as a slash while no inversion is set. Once an inversion is
  // set it is written only with AlwaysAddBass, and a bass equal to the root (0) is never written.
  d.Basse = 4;
  EXPECT_EQ(NommerAccord(d, {}), "C/E");  // no inversion selected
  d.Renversement = 1;
  EXPECT_EQ(NommerAccord(d, {}), "C");
  EXPECT_EQ(NommerAccord(d, {.AlwaysAddBass = true}), "C/E");
  d.Basse = 0;
  d.Renversement = 0;
  EXPECT_EQ(NommerAccord(d, {.AlwaysAddBass = true}), "C");  // the bass is the root

  d = Decrire(1, TYPE_sus4, 3, 0, true);
  d.Diese = false;
  // True at indices 1, 2 and 5 marks the third, fifth and eleventh as omitted, giving
  // "(no3no5no11)".
  const std::array<bool, NB_DEGRES> omissions{false, true, true, false, false, true, false};
  EXPECT_EQ(NommerAccord(d, {}, &omissions), "Dbsus4add13 (no3no5no11)");
}

// Letters are accepted in either case, Cb wraps to 11, and an unknown letter or accidental gives
// -1. Spelling wraps negative values, so -2 gives Bb. Every type name converts back to its own
// index.
TEST(NoteNames, ParsingAndSpelling) {
  EXPECT_EQ(NoteDepuisNom("C"), 0);
  EXPECT_EQ(NoteDepuisNom("c#"), 1);
  EXPECT_EQ(NoteDepuisNom("Db"), 1);
  EXPECT_EQ(NoteDepuisNom("Cb"), 11);
  EXPECT_EQ(NoteDepuisNom("H"), -1);
  EXPECT_EQ(NoteDepuisNom("C$"), -1);
  EXPECT_EQ(NomNoteAccord(10, true), "A#");
  EXPECT_EQ(NomNoteAccord(10, false), "Bb");
  EXPECT_EQ(NomNoteAccord(-2, false), "Bb");
  for (int t = 0; t < NB_TYPES_ACCORD; ++t) EXPECT_EQ(TypeDepuisTexte(TexteType(t)), t);
}

}  // namespace
}  // namespace fw
