// Round trips: generated scores with every feature read back field for field
// from version 4.06 and with exactly the listed losses from version 3.00;
// then the single rules of writing and reading, one case each.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "ScoreGenerator.h"
#include "files/ChordFormat.h"
#include "files/FileTestSupport.h"
#include "files/ScoreDump.h"
#include "files/ScoreFeatures.h"
#include "files/ScoreFormat.h"
#include "files/ScoreWriter.h"

namespace fw::files {
namespace {

using test::Lire;

void Generer(cPartition& s, uint32_t graine) {
  const bench::ScoreSize tailles[] = {{1, 3}, {2, 5}, {3, 8}, {4, 4}, {9, 6}};
  bench::GenerateScore(s, tailles[graine % 5], graine);
  test::Enrichir(s, graine);
}

void AttendreEgaux(const cPartition& attendu, const cPartition& lu, const std::string& quoi) {
  std::string a = DumpJson(attendu);
  std::string b = DumpJson(lu);
  EXPECT_EQ(PremiereDifference(a, b), "") << quoi;
}

// Every key the dump prints is documented for scripts in docs/dump-schema.md,
// and the schema number there is the one the dump prints.
TEST(Dump, EveryKeyIsDocumented) {
  std::ifstream f(std::string(FW_SOURCE_DIR) + "/docs/dump-schema.md");
  const std::string doc((std::istreambuf_iterator<char>(f)), {});
  ASSERT_FALSE(doc.empty());
  EXPECT_NE(doc.find("\"schema\": " + std::to_string(kSchemaDump)), std::string::npos);
  std::set<std::string> cles;
  for (uint32_t graine = 1; graine <= 10; ++graine) {
    cPartition s;
    Generer(s, graine);
    const std::string dump = DumpJson(s);
    const std::regex cle("\"([A-Za-z0-9]+)\": ");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), cle); it != std::sregex_iterator(); ++it)
      cles.insert((*it)[1]);
  }
  EXPECT_GT(cles.size(), 100u);  // the generated scores reach every kind of object
  for (const std::string& c : cles) EXPECT_NE(doc.find("`" + c + "`"), std::string::npos) << c;
}

TEST(RoundTrip, Version406KeepsEveryStoredField) {
  for (uint32_t graine = 1; graine <= 60; ++graine) {
    cPartition s;
    Generer(s, graine);
    cPartition lu;
    ASSERT_EQ(Lire(EcrireScore(s, VERSION_406), lu), LoadStatus::Ok) << graine;
    AttendreEgaux(s, lu, "seed " + std::to_string(graine));
  }
}

TEST(RoundTrip, Version300LosesExactlyWhatItCannotHold) {
  for (uint32_t graine = 1; graine <= 60; ++graine) {
    cPartition s;
    Generer(s, graine);
    cPartition lu;
    ASSERT_EQ(Lire(EcrireScore(s, VERSION_300), lu), LoadStatus::Ok) << graine;
    test::PertesVersion3(s);
    AttendreEgaux(s, lu, "seed " + std::to_string(graine));
  }
}

TEST(RoundTrip, TypicalScoreWithTheGeneratorAlone) {
  cPartition s;
  bench::GenerateScore(s, bench::kTypical, 7);
  s.Tonalite = s.Mesure(1)->Tonalite;
  cPartition lu;
  ASSERT_EQ(Lire(EcrireScore(s, VERSION_406), lu), LoadStatus::Ok);
  AttendreEgaux(s, lu, "typical");
}

// A one-track score with one 4/4 measure; beats are set by each case.
class Regles : public ::testing::Test {
 protected:
  void SetUp() override { s.NewScore({}); }
  cAccord& Beat(int b = 1) { return *s.MesurePiste(1, 1)->Accord(b); }
  cNote& Note(int corde, int b = 1) {
    cAccord& a = Beat(b);
    a.Statut = ACCORD_NORMAL;
    cNote& n = *a.Note(corde);
    n.TypeNote = NOTE_NORMALE;
    n.Case = 5;
    return n;
  }
  void AjouterBeat() {
    cMesurePiste& mp = *s.MesurePiste(1, 1);
    mp.InsererAccordApres(mp.NbAccords());
    mp.ReinitialiserAccord(mp.NbAccords(), 6);
  }
  cPartition& Relire(int version) {
    EXPECT_EQ(Lire(EcrireScore(s, version), lu), LoadStatus::Ok);
    return lu;
  }
  cPartition s, lu;
};

TEST_F(Regles, TrailingEmptyBeatIsDroppedButALoneEmptyBeatIsKept) {
  Relire(VERSION_406);
  ASSERT_EQ(lu.MesurePiste(1, 1)->NbAccords(), 1);
  EXPECT_EQ(lu.MesurePiste(1, 1)->Accord(1)->Statut, ACCORD_VIDE);

  Note(1);
  AjouterBeat();
  ASSERT_EQ(s.MesurePiste(1, 1)->NbAccords(), 2);
  Relire(VERSION_406);
  ASSERT_EQ(lu.MesurePiste(1, 1)->NbAccords(), 1);
  EXPECT_EQ(lu.MesurePiste(1, 1)->Accord(1)->Statut, ACCORD_NORMAL);
}

TEST_F(Regles, NoteFlagsCarryDotAndOwnDuration) {
  Beat().Pointe = true;
  Beat().CalculerDureeTicks();
  Beat().PropagerDuree();
  Note(1);
  cNote& propre = Note(2);
  propre.DureeIndep = true;
  propre.Duree = DUREE_DOUBLE;
  propre.NTolet = 5;
  std::string octets = EcrireScore(s, VERSION_406);
  Relire(VERSION_406);
  const cNote& n1 = *lu.MesurePiste(1, 1)->Accord(1)->Note(1);
  EXPECT_TRUE(n1.Pointe);
  EXPECT_DOUBLE_EQ(n1.DureeTicks, 720);
  const cNote& n2 = *lu.MesurePiste(1, 1)->Accord(1)->Note(2);
  EXPECT_TRUE(n2.DureeIndep);
  EXPECT_EQ(n2.Duree, DUREE_DOUBLE);
  EXPECT_EQ(n2.NTolet, 5);
  EXPECT_DOUBLE_EQ(n2.DureeTicks, 120 * 1.5 * 4 / 5);  // its own duration, still dotted
}

TEST_F(Regles, SlideIntoFromBelowUsesOnlyTheSecondFlagsByte) {
  Note(1).EffetsNote.Ensure().Slide = SLIDE_INTO_DESSOUS;
  std::string octets = EcrireScore(s, VERSION_406);
  // The note effects are the last bytes before the chord list count: first
  // byte 0, second byte bit 3, then the signed slide byte.
  std::string fin = octets.substr(octets.size() - 4 - 3, 3);
  EXPECT_EQ(fin, std::string("\x00\x08\xff", 3));
  EXPECT_EQ(Relire(VERSION_406).MesurePiste(1, 1)->Accord(1)->Note(1)->EffetsNote->Slide, SLIDE_INTO_DESSOUS);
}

TEST_F(Regles, MeasureOneAlwaysStoresSignatureAndKeyAndTheScoreKeyIsItsKey) {
  s.Mesure(1)->Tonalite = -4;
  s.Mesure(1)->TonaliteMode = 1;
  s.Tonalite = 2;  // stale: the writer takes measure 1's
  std::string octets = EcrireScore(s, VERSION_406);
  ByteReader r(octets);
  r.Sauter(TAILLE_ENTETE + 8 * 5 + 4 + 1 + 4 + 5 * 8 + 4);
  EXPECT_EQ(r.Entier(), -4);
  // A signature that equals the comparison values of the first measure.
  s.Mesure(1)->SignNum = 255;
  s.Mesure(1)->SignDen = 255;
  s.Mesure(1)->CalculerDuree();
  Relire(VERSION_406);
  EXPECT_EQ(lu.Mesure(1)->SignNum, 255);
  EXPECT_EQ(lu.Mesure(1)->SignDen, 255);
  EXPECT_EQ(lu.Mesure(1)->Tonalite, -4);
  EXPECT_EQ(lu.Mesure(1)->TonaliteMode, 1);
  EXPECT_EQ(lu.Tonalite, -4);
}

TEST_F(Regles, BeatLevelFlagsAreDerivedFromTheNotesUnlessAnotherBeatEffectRules) {
  struct Cas {
    uint8_t harmonique;
    bool vibrato;
    bool fadeIn;
    bool harmN, harmA, vibratoBeat;
  };
  const Cas cas[] = {
      {HARMONIC_NATUREL, false, false, true, false, false},
      {HARMONIC_ART7, true, false, false, true, true},
      {HARMONIC_ART7, false, true, false, false, false},  // fade in keeps the flags off
  };
  for (const Cas& c : cas) {
    SetUp();
    cEffets_Note& e = Note(1).EffetsNote.Ensure();
    e.Harmonic = c.harmonique;
    e.Vibrato = c.vibrato;
    if (c.fadeIn) Beat().EffetsAccord.Ensure().FadeIn = true;
    // Version 3 moves the beat-level flags back onto the notes, so what it
    // reads shows what was written.
    Relire(VERSION_300);
    const cAccord& a = *lu.MesurePiste(1, 1)->Accord(1);
    const cEffets_Note* en = a.Note(1)->EffetsNote.get();
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->Harmonic, c.harmN ? HARMONIC_NATUREL : c.harmA ? HARMONIC_ART12 : 0);
    EXPECT_EQ(en->Vibrato, c.vibratoBeat);
    if (a.EffetsAccord) {
      EXPECT_FALSE(a.EffetsAccord->HarmN || a.EffetsAccord->HarmA || a.EffetsAccord->Vibrato);
    }
  }
}

TEST_F(Regles, Version3SlideKinds) {
  const int8_t kinds[] = {SLIDE_SHIFT, SLIDE_LEGATO, SLIDE_OUT_BAS, SLIDE_OUT_HAUT, SLIDE_INTO_DESSOUS,
                          SLIDE_INTO_DESSUS};
  for (int8_t k : kinds) {
    SetUp();
    Note(1).EffetsNote.Ensure().Slide = k;
    const cEffets_Note* e = Relire(VERSION_300).MesurePiste(1, 1)->Accord(1)->Note(1)->EffetsNote.get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Slide, k > 0 ? SLIDE_SHIFT : SLIDE_AUCUN) << int{k};
  }
}

TEST_F(Regles, Version3ChordsKeepTwoBarresAndOldChordsAlwaysReadBack) {
  ChordRecord avecTonique;
  avecTonique.Tonique = 4;
  avecTonique.NbBarres = 3;
  avecTonique.BarreCase = {1, 3, 5, 0, 0};
  ChordRecord sansTonique;  // root 12: the old form
  sansTonique.Nom = "Mine";
  sansTonique.Frette = 0;   // frets behind a base fret of 0 used to be unreadable
  sansTonique.Cases = {0, 1, 0, 2, 3, -1, -1};
  Beat().Diagramme = Owned<cDiagramme>(cDiagramme{avecTonique});
  s.ChordList = {sansTonique, avecTonique};
  Note(1);
  Relire(VERSION_300);
  const ChordRecord& d = lu.MesurePiste(1, 1)->Accord(1)->Diagramme->Accord;
  EXPECT_EQ(d.NbBarres, 2);
  EXPECT_EQ(d.BarreCase[1], 3);
  ASSERT_EQ(lu.ChordList.size(), 2u);
  EXPECT_EQ(lu.ChordList[0].Nom, "Mine");
  EXPECT_EQ(lu.ChordList[0].Frette, 1);
  EXPECT_EQ(lu.ChordList[0].Cases, (std::array<int32_t, 7>{0, 1, 0, 2, 3, -1, -1}));
  EXPECT_EQ(lu.ChordList[1].Tonique, 4);
  // The note after the chord reads where it should.
  EXPECT_EQ(lu.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 5);
}

TEST_F(Regles, FileEndingAfterTheLastTrackMeasureHasAnEmptyChordList) {
  s.ChordList = {ChordRecord{}};
  std::string octets = EcrireScore(s, VERSION_406);
  std::string sansListe = octets.substr(0, octets.size() - 4 - 1 - ChordRecord::kTailleFichier);
  cPartition l;
  ASSERT_EQ(Lire(sansListe, l), LoadStatus::Ok);
  EXPECT_TRUE(l.ChordList.empty());
}

TEST_F(Regles, OnlyTheFirstFiftyCustomChordsAreWritten) {
  s.ChordList.assign(60, ChordRecord{});
  EXPECT_EQ(Relire(VERSION_406).ChordList.size(), 50u);
}

}  // namespace
}  // namespace fw::files
