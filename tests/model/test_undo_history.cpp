// The undo history on generated scores: after any sequence of edits, undoing
// every step and redoing every step gives back, field for field, the states
// the score went through; a state once taken never changes, whatever is
// edited after it; the depth setting and the step names are honoured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FakeHooks.h"
#include "ScoreGenerator.h"
#include "files/ScoreDump.h"
#include "model/Document.h"
#include "model/Editor.h"

namespace fw {
namespace {

// Cancels every effect dialog: only the effects that need none are toggled.
class NoDialogs : public EffectDialogs {
 public:
  std::optional<CurveDialogResult> EditBend(const cEffet_Bend*, double) override { return std::nullopt; }
  std::optional<CurveDialogResult> EditTremoloBar(const cEffet_Bend*, double) override { return std::nullopt; }
  GraceNoteAnswer EditGraceNote(cEffet_Appogiature&, int, bool) override { return GraceNoteAnswer::Cancel; }
  std::optional<TrillAnswer> EditTrill(int, int) override { return std::nullopt; }
  std::optional<BrushAnswer> EditBrush(int, bool) override { return std::nullopt; }
};

// Everything a state holds: the stored fields (the file dump), the fill
// states and the cursor.
std::string Etat(const cPartition& p) {
  std::string s = files::DumpJson(p);
  for (int t = 1; t <= p.NbPistes(); ++t) {
    for (int m = 1; m <= p.NbMesures(); ++m) {
      const cMesurePiste* mp = p.MesurePiste(m, t);
      s += std::to_string(mp->Total) + (mp->Complete ? "c" : "i");
    }
  }
  return s + " cursor " + std::to_string(p.NumPisteEC) + "/" + std::to_string(p.NumMesureEC) + "/" +
         std::to_string(p.NumAccordEC) + "/" + std::to_string(p.CordeEC);
}

std::string EtatSansCurseur(const cPartition& p) {
  std::string s = Etat(p);
  return s.substr(0, s.rfind(" cursor "));
}

// One random editing command at a random cursor position; the name is the
// one its undo step must carry.
class Editions {
 public:
  Editions(cEditeur& ed, uint32_t graine) : ed_(ed), rng_(graine) {}

  // Runs one command; true when it changed the score.
  bool Une() {
    cPartition& p = ed_.Partition();
    p.NumPisteEC = 1 + rng_.Below(p.NbPistes());
    p.NumMesureEC = 1 + rng_.Below(p.NbMesures());
    p.NumAccordEC = 1 + rng_.Below(std::max(1, p.MesurePisteEC()->NbAccords()));
    p.CordeEC = 1 + rng_.Below(std::max(1, p.Piste(p.NumPisteEC)->NbCordes));
    p.SaisieDizaine = false;
    const int avant = ed_.Partition().NbModifs;
    switch (rng_.Below(16)) {
      case 0: case 1: case 2: ed_.SaisirChiffre(rng_.Below(10)); break;
      case 3: ed_.InsererAccord(); break;
      case 4: ed_.SupprimerAccord(); break;
      case 5: ed_.SupprimerNote(); break;
      case 6: ed_.InsererMesure(); break;
      case 7: ed_.Duree(CibleDuree::Accord, TypeDuree::Valeur, rng_.Below(5) - 2); break;
      case 8: ed_.DecalerDemiTon(rng_.Chance(50)); break;
      case 9: ed_.DefinirSignature(1 + rng_.Below(7), 4, rng_.Chance(50)); break;
      case 10: {
        CommandeEnCours c(ed_, "EffetNote_Vibrato");
        ed_.BasculerEffet(12, dialogues_, memoire_);
        break;
      }
      case 11: ed_.CopierMesures(1, std::min(2, p.NbMesures()), rng_.Chance(50)); ed_.CollerMesures(); break;
      case 12: ed_.CouperMesures(p.NumMesureEC, p.NumMesureEC); break;
      case 13: ed_.Silence(); break;
      case 14: {
        ProprietesPiste pp;
        pp.Nom = "T" + std::to_string(rng_.Below(100));
        if (p.NbPistes() < 6 && rng_.Chance(60)) {
          ed_.InsererPiste(PlacePiste::Apres, pp);
        } else if (p.NbPistes() > 1) {
          ed_.SupprimerPiste();
        }
        break;
      }
      default: ed_.LierAccord(); break;
    }
    return ed_.Partition().NbModifs != avant || ed_.Partition().NbModifs == 0;
  }

 private:
  cEditeur& ed_;
  bench::Rng rng_;
  NoDialogs dialogues_;
  EffectMemory memoire_;
};

struct UndoHistory : ::testing::TestWithParam<uint32_t> {};

TEST_P(UndoHistory, UndoAllAndRedoAllGiveEveryStateBack) {
  test::FakeHooks hooks;
  EditOptions options;
  options.AutoBackup = false;
  Document doc(hooks, options, 1000);
  cPartition& p = doc.Partition();
  bench::GenerateScore(p, {3, 12}, GetParam());
  doc.Charge();

  Editions editions(doc.Editeur(), GetParam());
  std::vector<std::string> etats{EtatSansCurseur(p)};  // the state after each step
  std::vector<std::shared_ptr<const ScoreSnapshot>> instantanes{doc.Historique().Snapshot(1)};
  while (etats.size() < 120) {
    const int avant = doc.Historique().NbSnapshots();
    editions.Une();
    if (doc.Historique().NbSnapshots() == avant) continue;  // refused: no step
    etats.push_back(EtatSansCurseur(p));
    instantanes.push_back(doc.Historique().Snapshot(1));
  }

  // No later edit changed a state already taken.
  for (size_t i = 0; i < instantanes.size(); ++i) {
    cPartition relu;
    instantanes[i]->Restaurer(relu);
    ASSERT_EQ(files::PremiereDifference(EtatSansCurseur(relu), etats[i]), "") << "state " << i;
  }
  // Undo walks back through every state, redo forward again.
  for (size_t i = etats.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc.Editeur().Annuler()) << i;
    ASSERT_EQ(files::PremiereDifference(EtatSansCurseur(p), etats[i - 1]), "") << "undo to " << i - 1;
  }
  EXPECT_FALSE(doc.Editeur().Annuler());
  for (size_t i = 1; i < etats.size(); ++i) {
    ASSERT_TRUE(doc.Editeur().Retablir()) << i;
    ASSERT_EQ(files::PremiereDifference(EtatSansCurseur(p), etats[i]), "") << "redo to " << i;
  }
  EXPECT_FALSE(doc.Editeur().Retablir());
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoHistory, ::testing::Values(1u, 2u, 3u, 4u));

TEST(UndoDepth, KeepsAsManyStepsAsTheSettingSays) {
  const struct {
    int demande, attendu;
  } cas[] = {{4, 4}, {1, 4}, {10, 10}, {100, 100}};
  for (const auto& c : cas) {
    test::FakeHooks hooks;
    Document doc(hooks, {}, c.demande);
    doc.Nouveau({});
    for (int i = 0; i < c.attendu + 20; ++i) {
      doc.Partition().SaisieDizaine = false;
      doc.Editeur().SaisirChiffre(i % 10);
    }
    int pas = 0;
    while (doc.Editeur().Annuler()) ++pas;
    EXPECT_EQ(pas, c.attendu) << "asked " << c.demande;
  }
}

TEST(UndoDepth, AShallowerSettingDropsTheOldestStates) {
  test::FakeHooks hooks;
  Document doc(hooks, {}, 50);
  doc.Nouveau({});
  for (int i = 0; i < 30; ++i) {
    doc.Partition().SaisieDizaine = false;
    doc.Editeur().SaisirChiffre(i % 10);
  }
  doc.Historique().DefinirNiveaux(5);
  EXPECT_EQ(doc.Historique().NbSnapshots(), 6);
  int pas = 0;
  while (doc.Editeur().Annuler()) ++pas;
  EXPECT_EQ(pas, 5);
}

TEST(UndoNames, StepsAreNamedAfterTheirCommands) {
  test::FakeHooks hooks;
  Document doc(hooks, {}, 100);
  doc.Nouveau({});
  cEditeur& ed = doc.Editeur();
  cUndoRedo& h = doc.Historique();
  EXPECT_EQ(h.NomAnnuler(), "");  // nothing to undo yet

  ed.SaisirChiffre(3);
  EXPECT_EQ(h.NomAnnuler(), "Saisie_Note");
  ed.InsererMesure();
  EXPECT_EQ(h.NomAnnuler(), "Bar_Insert");
  {
    CommandeEnCours c(ed, "Duree_Accord_Croche");  // a menu action names the step
    ed.Duree(CibleDuree::Accord, TypeDuree::Valeur, 1);
  }
  EXPECT_EQ(h.NomAnnuler(), "Duree_Accord_Croche");
  EXPECT_EQ(ed.Commande(), "");  // the name ends with the command
  ed.InsererAccord();
  EXPECT_EQ(h.NomAnnuler(), "Beat_Insert");

  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(h.NomAnnuler(), "Duree_Accord_Croche");
  EXPECT_EQ(h.NomRetablir(), "Beat_Insert");
  ASSERT_TRUE(ed.Annuler());
  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(h.NomAnnuler(), "Saisie_Note");
  EXPECT_EQ(h.NomRetablir(), "Bar_Insert");
}

TEST(UndoSharing, AnEditCopiesOnlyTheTrackItChanged) {
  test::FakeHooks hooks;
  Document doc(hooks, {}, 100);
  bench::GenerateScore(doc.Partition(), {4, 16}, 7);
  doc.Charge();
  cPartition& p = doc.Partition();
  p.NumPisteEC = 3;
  p.NumMesureEC = 5;
  p.NumAccordEC = 1;
  p.CordeEC = 2;
  doc.Editeur().SaisirChiffre(7);
  const ScoreSnapshot& apres = *doc.Historique().Snapshot(1);
  const ScoreSnapshot& avant = *doc.Historique().Snapshot(2);
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(apres.PisteCommune(avant, t), t != 3) << "track " << t;

  // The beats of untouched measures are the very same lists in the score
  // and in the states, the changed one is not.
  cPartition relu;
  avant.Restaurer(relu);
  EXPECT_EQ(relu.MesurePiste(4, 3)->AccordsPartages(), p.MesurePiste(4, 3)->AccordsPartages());
  EXPECT_NE(relu.MesurePiste(5, 3)->AccordsPartages(), p.MesurePiste(5, 3)->AccordsPartages());
}

TEST(PlayerSnapshot, ThePlayersStateDoesNotFollowLaterEdits) {
  test::FakeHooks hooks;
  Document doc(hooks, {}, 100);
  doc.Nouveau({});
  doc.Editeur().SaisirChiffre(5);
  std::shared_ptr<const ScoreSnapshot> lu = doc.Instantane();
  doc.Partition().NumAccordEC = 1;
  doc.Partition().SaisieDizaine = false;
  doc.Editeur().SaisirChiffre(9);

  cPartition copie;
  lu->Restaurer(copie);
  EXPECT_EQ(copie.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 5);
  doc.Instantane()->Restaurer(copie);
  EXPECT_EQ(copie.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 9);

  // With undo switched off the state is still the current one.
  doc.Historique().NoUndoRedo = true;
  doc.Partition().SaisieDizaine = false;
  doc.Editeur().SaisirChiffre(3);
  doc.Instantane()->Restaurer(copie);
  EXPECT_EQ(copie.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 3);
}

}  // namespace
}  // namespace fw
