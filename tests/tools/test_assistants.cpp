// Assistants: rows aligned to the bottom, the effects that exclude let ring
// and palm mute, dynamics on every slot, and the dialog's input errors.
#include <gtest/gtest.h>

#include "tools/Assistants.h"
#include "tools/ScoreToolsFixtures.h"

namespace fw {
namespace {

using test::B;
using test::N;
using Lignes = std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>;

TEST(Assistants, RowsAreAlignedToTheBottom) {
  struct Row {
    int ligne, cordes, corde;
  };
  for (Row r : {Row{7, 6, 6}, Row{2, 6, 1}, Row{1, 6, 0}, Row{4, 4, 1}, Row{3, 4, 0}, Row{7, 4, 4},
                Row{1, 7, 1}, Row{7, 7, 7}, Row{0, 6, 0}, Row{8, 6, 0}}) {
    EXPECT_EQ(CordeDeLigne(r.ligne, r.cordes), r.corde) << "row " << r.ligne << " of " << r.cordes;
  }
}

// One 4/4 measure per case: beat 1 with notes on strings 1..6, the note on
// string 2 carrying a hammer-on, on string 3 a palm mute and on string 4 a
// let ring; string 5 tied, string 6 plain.
void Preparer(cPartition& p) {
  test::NouvellePartition(p, 2);
  for (int m = 1; m <= 2; ++m) {
    test::Ecrire(p, m, 1, {B{{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0, NOTE_LIEE}, {6, 0}}, DUREE_RONDE}});
    cAccord& a = *p.MesurePiste(m, 1)->Accord(1);
    a.Note(2)->EffetsNote.Ensure().HOPO = true;
    a.Note(3)->EffetsNote.Ensure().PalmMute = true;
    a.Note(4)->EffetsNote.Ensure().LetRing = true;
  }
}

Lignes ToutesLignes(bool oui) {
  Lignes l;
  for (auto& r : l) r = {true, oui};
  return l;
}

const cNote& Note(cPartition& p, int m, int s) { return *p.MesurePiste(m, 1)->Accord(1)->Note(s); }

TEST(Assistants, LetRingYesSkipsExcludedNotes) {
  cPartition p;
  Preparer(p);
  ASSERT_EQ(AssistantLetRing(p, 1, 1, 1, ToutesLignes(true)), std::nullopt);
  EXPECT_TRUE(Note(p, 1, 1).EffetsNote && Note(p, 1, 1).EffetsNote->LetRing);
  EXPECT_FALSE(Note(p, 1, 2).EffetsNote->LetRing);  // hammer-on
  EXPECT_FALSE(Note(p, 1, 3).EffetsNote->LetRing);  // palm mute
  EXPECT_TRUE(Note(p, 1, 4).EffetsNote->LetRing);
  EXPECT_FALSE(Note(p, 1, 5).EffetsNote);  // tied
  EXPECT_TRUE(Note(p, 1, 6).EffetsNote->LetRing);
  EXPECT_FALSE(Note(p, 2, 1).EffetsNote);  // outside the range
}

TEST(Assistants, LetRingNoClearsAndDropsEmptyRecords) {
  cPartition p;
  Preparer(p);
  ASSERT_EQ(AssistantLetRing(p, 1, 1, 2, ToutesLignes(false)), std::nullopt);
  for (int m = 1; m <= 2; ++m) {
    EXPECT_FALSE(Note(p, m, 1).EffetsNote);  // no record: none created
    EXPECT_TRUE(Note(p, m, 2).EffetsNote);
    EXPECT_FALSE(Note(p, m, 4).EffetsNote);  // only let ring kept it
  }
}

TEST(Assistants, PalmMuteOnTheTicksRowsOnly) {
  cPartition p;
  Preparer(p);
  Lignes l{};
  l[6] = {true, true};  // row 7: string 6
  l[2] = {true, true};  // row 3: string 2, hammer-on
  l[0] = {true, true};  // row 1: no string on a six-string track
  ASSERT_EQ(AssistantPalmMute(p, 1, 2, 2, l), std::nullopt);
  EXPECT_TRUE(Note(p, 2, 6).EffetsNote->PalmMute);
  EXPECT_FALSE(Note(p, 2, 2).EffetsNote->PalmMute);
  EXPECT_FALSE(Note(p, 2, 1).EffetsNote);
  // Let ring excludes palm mute.
  l[3] = {true, true};  // row 4: string 3... already palm-muted
  l[4] = {true, true};  // row 5: string 4, let ring
  ASSERT_EQ(AssistantPalmMute(p, 1, 2, 2, l), std::nullopt);
  EXPECT_FALSE(Note(p, 2, 4).EffetsNote->PalmMute);
}

TEST(Assistants, FourStringTrackUsesRowsFourToSeven) {
  cPartition p;
  test::NouvellePartition(p, 1);
  p.Piste(1)->NbCordes = 4;
  p.ChangerNbCordes(1, 6);
  test::Ecrire(p, 1, 1, {B{{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, DUREE_RONDE}});
  std::array<LigneNuance, NB_LIGNES_ASSISTANT> l{};
  for (int r = 1; r <= 7; ++r) l[r - 1] = {true, static_cast<uint8_t>(r)};
  ASSERT_EQ(AssistantDynamic(p, 1, 1, 1, l), std::nullopt);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(Note(p, 1, s).Nuance, s + 3) << "string " << s;
}

TEST(Assistants, DynamicsReachEverySlot) {
  cPartition p;
  Preparer(p);
  test::Ecrire(p, 2, 1, {B{{{6, 0, NOTE_MORTE}}}, B{}});
  std::array<LigneNuance, NB_LIGNES_ASSISTANT> l{};
  l[6] = {true, 2};  // string 6
  l[5] = {true, 8};  // string 5
  ASSERT_EQ(AssistantDynamic(p, 1, 1, 2, l), std::nullopt);
  EXPECT_EQ(Note(p, 1, 6).Nuance, 2);
  EXPECT_EQ(Note(p, 1, 5).Nuance, 8);  // tied
  EXPECT_EQ(Note(p, 1, 4).Nuance, NUANCE_DEFAUT);
  EXPECT_EQ(Note(p, 2, 6).Nuance, 2);                             // dead
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(2)->Note(6)->Nuance, 2);  // a rest's empty slot
}

struct ErrorCase {
  const char* name;
  int deb, fin;
  bool ligne;
  ErreurAssistant::Champ focus;
  bool plage;  // the range error, else the missing row
};

// The case name in test listings instead of the bytes of the case.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class AssistantErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssistantErrors, KeepTheDialogOpenAndChangeNothing) {
  const ErrorCase& c = GetParam();
  cPartition p;
  Preparer(p);
  Lignes oui{};
  std::array<LigneNuance, NB_LIGNES_ASSISTANT> nuances{};
  if (c.ligne) {
    oui[6] = {true, true};
    nuances[6] = {true, 1};
  }
  struct Run {
    std::optional<ErreurAssistant> e;
    const char* section;
    int offset;
  };
  const Run runs[] = {{AssistantLetRing(p, 1, c.deb, c.fin, oui), "DLG_ASS_LR_000", 9},
                      {AssistantPalmMute(p, 1, c.deb, c.fin, oui), "DLG400_ASS_PM_000", 9},
                      {AssistantDynamic(p, 1, c.deb, c.fin, nuances), "DLG300_ASS_DY_000", 7}};
  for (const Run& r : runs) {
    ASSERT_TRUE(r.e.has_value()) << r.section;
    if (c.plage) {
      EXPECT_EQ(r.e->Cle, "Dlg-SaisieIncorrecte");
      EXPECT_EQ(r.e->Focus, c.focus);
    } else {
      EXPECT_EQ(r.e->Cle, "");
      EXPECT_EQ(r.e->Section, r.section);
      EXPECT_EQ(r.e->Offset, r.offset);
    }
  }
  EXPECT_FALSE(Note(p, 1, 6).EffetsNote);
  EXPECT_EQ(Note(p, 1, 6).Nuance, NUANCE_DEFAUT);
}

using Champ = ErreurAssistant::Champ;
INSTANTIATE_TEST_SUITE_P(Cases, AssistantErrors,
                         ::testing::Values(ErrorCase{"EndBeforeStart", 2, 1, true, Champ::MesFin, true},
                                           ErrorCase{"StartZero", 0, 1, true, Champ::MesDeb, true},
                                           ErrorCase{"StartPastTheEnd", 3, 3, true, Champ::MesDeb, true},
                                           ErrorCase{"EndPastTheEnd", 1, 3, true, Champ::MesFin, true},
                                           ErrorCase{"RangeCheckedBeforeRows", 2, 1, false, Champ::MesFin,
                                                     true},
                                           ErrorCase{"NoRowTicked", 1, 2, false, Champ::Aucun, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
