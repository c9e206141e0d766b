// Controllers over a context of their own, without the main window: a
// document, the command table's actions, a bare window as the parent of
// dialogs, answers given in place of the user. Each command changes the
// model as it should; Undo gives the score back and Redo the change.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "UiFixtures.h"
#include "files/ScoreDump.h"
#include "model/Document.h"
#include "model/FakeHooks.h"
#include "model/Fixtures.h"
#include "ui/commands/ActionSet.h"
#include "ui/controllers/BarCommands.h"
#include "ui/commands/CommandRegistry.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/common/DocumentEvents.h"
#include "ui/controllers/EffectCommands.h"

namespace fw {
namespace {

// What only the main window does: nothing here, and a test that reaches it fails.
struct NoWindowServices : WindowServices {
  bool OuvrirFichier(const QString&) override { return Unexpected(); }
  bool DemanderEnregistrer() override { return Unexpected(); }
  void PartitionImportee(bool) override { Unexpected(); }
  bool Demarree() const override { return true; }
  QMenu* ScoreMenu() const override { return nullptr; }
  QWidget* ScoreArea() const override { return nullptr; }
  static bool Unexpected() {
    ADD_FAILURE() << "a controller asked for a service of the main window";
    return false;
  }
};

// One document and the controllers that own the commands of the table below.
struct Controllers {
  test::FakeHooks hooks;
  Document doc{hooks};
  DocumentEvents evenements{doc, nullptr};
  ActionSet actions{nullptr};
  test::FakeDialogs questions;
  QMainWindow fenetre;
  NoWindowServices services;
  ControllerContext ctx{doc, evenements, actions, questions, fenetre, services};
  EffectController effets{ctx};
  BarCommands mesures{ctx};
  DialogCommands dialogues{ctx};
  CommandRegistry registre;

  Controllers() {
    effets.Enregistrer(registre);
    mesures.Enregistrer(registre);
    dialogues.Enregistrer(registre);
  }
  void Run(const char* nom) {
    const CommandDef* def = FindCommand(nom);
    ASSERT_NE(def, nullptr) << nom;
    DocumentEvents::Action action(evenements);
    ASSERT_TRUE(registre.Execute(*def, ctx.Action(nom))) << nom << " is not registered";
  }
};

struct Case {
  const char* name;
  const char* command;
  std::function<void(Controllers&)> prepare;  // the answers, the settings
  std::function<void(const cPartition&, const Controllers&)> check;
  bool changes = true;  // false: the score stays as it was (refused)
};

// Two bars of 4/4 on one six-string track; bar 1 holds a chord on strings
// 1 and 2 in its first beat and a half note too many at its end.
void Prepare(cPartition& p) {
  test::NouvellePartition(p, 2);
  test::Remplir(p, 1, 1, {{}, {}, {}, {DUREE_BLANCHE}, {}});
  test::PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 5);
  test::PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 7);
  p.NumPisteEC = p.NumMesureEC = p.NumAccordEC = p.CordeEC = 1;
}

const cNote& Note(const cPartition& p, int corde) { return *p.MesurePiste(1, 1)->Accord(1)->Note(corde); }

std::vector<Case> Cases() {
  return {
      {"DynamicOnTheCursorNote", "Dynamic_pp", nullptr,
       [](const cPartition& p, const Controllers&) {
         EXPECT_EQ(Note(p, 1).Nuance, 2);
         EXPECT_NE(Note(p, 2).Nuance, 2);
       }},
      {"DynamicOnTheWholeBeat", "Dynamic_ff",
       [](Controllers& c) { c.ctx.Action("Dynamic_Accord")->setChecked(true); },
       [](const cPartition& p, const Controllers&) {
         EXPECT_EQ(Note(p, 1).Nuance, 7);
         EXPECT_EQ(Note(p, 2).Nuance, 7);
       }},
      {"LeftHandFinger", "DoigteMG2", nullptr,
       [](const cPartition& p, const Controllers&) { EXPECT_EQ(Note(p, 1).DoigteMG, 2); }},
      {"RepeatCloseAsksTheCount", "Mesure_RenvFin", [](Controllers& c) { c.hooks.repetitions = 4; },
       [](const cPartition& p, const Controllers&) { EXPECT_EQ(p.Mesure(1)->NbRenv, 4); }},
      {"ResplitAnsweredYes", "Tools_Redecouper",
       [](Controllers& c) { c.questions.answers = {MessageResult::Oui}; },
       [](const cPartition& p, const Controllers& c) {
         EXPECT_EQ(c.questions.messages.size(), 1u);
         EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 4);
         EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Duree, DUREE_NOIRE);
       }},
      {"ResplitAnsweredNo", "Tools_Redecouper", [](Controllers& c) { c.questions.answers = {MessageResult::Non}; },
       [](const cPartition&, const Controllers& c) { EXPECT_EQ(c.questions.messages.size(), 1u); }, false},
  };
}

class ControllerContextTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { test::FreshStart(); }
};

TEST_P(ControllerContextTest, CommandChangesTheModelAndUndoRedoFollow) {
  const Case& c = GetParam();
  Controllers k;
  cPartition& p = k.doc.Partition();
  Prepare(p);
  k.doc.Charge();
  if (c.prepare) c.prepare(k);
  const std::string avant = files::DumpJson(p);
  const int envois = k.evenements.NbEnvois();

  k.Run(c.command);
  c.check(p, k);
  const std::string apres = files::DumpJson(p);
  if (!c.changes) {
    EXPECT_EQ(files::PremiereDifference(avant, apres), "");
    return;
  }
  EXPECT_NE(apres, avant);
  // The edit is announced once, when the command ends.
  EXPECT_EQ(k.evenements.NbEnvois(), envois + 1);

  ASSERT_TRUE(k.doc.Editeur().Annuler());
  EXPECT_EQ(files::PremiereDifference(avant, files::DumpJson(p)), "");
  ASSERT_TRUE(k.doc.Editeur().Retablir());
  EXPECT_EQ(files::PremiereDifference(apres, files::DumpJson(p)), "");
}

INSTANTIATE_TEST_SUITE_P(Commands, ControllerContextTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
