// The tool dialogs from the window's commands: what the user sets in each
// reaches its operation, the change is one step that Undo takes back whole,
// and the dialogs that refuse their input stay open without changing the score.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <QPlainTextEdit>
#include <QPushButton>

#include "UiFixtures.h"
#include "files/ScoreDump.h"
#include "model/Fixtures.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/ToolDialogs.h"
#include "ui/dialogs/AsciiDialogs.h"
#include "files/AsciiTabExport.h"
#include "settings/DataRoot.h"

namespace fw {
namespace {

// A six-string track in standard tuning, two 4/4 measures of four quarters.
// Measure 1: beat 1 holds fret 5 on string 2 (the pitch of open string 1),
// beat 2 fret 3 on string 1, beat 3 fret 2 on string 6, beat 4 a chord on
// strings 1 and 6; measure 2 begins with fret 5 on string 2 again.
class ToolDialogs : public ::testing::Test {
 public:
  void SetUp() override {
    test::FreshStart();
    fenetre = std::make_unique<TMainForm>(&dialogs);
    cPartition& p = fenetre->Partition();
    test::NouvellePartition(p, 2);
    for (int m = 1; m <= 2; ++m) test::Remplir(p, m, 1, {{}, {}, {}, {}});
    test::PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 5);
    test::PoserNote(p, 1, 1, 2, 1, NOTE_NORMALE, 3);
    test::PoserNote(p, 1, 1, 3, 6, NOTE_NORMALE, 2);
    test::PoserNote(p, 1, 1, 4, 1, NOTE_NORMALE, 7);
    test::PoserNote(p, 1, 1, 4, 6, NOTE_NORMALE, 3);
    test::PoserNote(p, 2, 1, 1, 2, NOTE_NORMALE, 5);
    fenetre->Doc().Charge();
  }
  void TearDown() override { fenetre.reset(); }

  // Runs the command; `repondre` plays the user in its dialog, then OK.
  void Lancer(const char* commande, const std::function<void(QDialog&)>& repondre) {
    fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
      ++ouverts;
      if (repondre) repondre(d);
      d.accept();
      return d.result();
    };
    fenetre->Action(commande)->trigger();
  }
  const cNote& Note(int m, int b, int corde) { return *fenetre->Partition().MesurePiste(m, 1)->Accord(b)->Note(corde); }
  std::string Etat() { return files::DumpJson(fenetre->Partition()); }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> fenetre;
  int ouverts = 0;
};

template <class T>
T& Comme(QDialog& d) {
  T* t = dynamic_cast<T*>(&d);
  if (!t) throw std::runtime_error("another dialog opened: " + d.objectName().toStdString());
  return *t;
}

TFAssistantCordes& Assistant(QDialog& d) { return Comme<TFAssistantCordes>(d); }

struct CasOutil {
  const char* commande;
  std::function<void(QDialog&)> repondre;
  std::function<void(ToolDialogs&)> verifier;
};

TEST_F(ToolDialogs, EachDialogReachesItsToolAsOneUndoableStep) {
  const CasOutil cas[] = {
      {"Tools_Transposer",
       [](QDialog& d) { Comme<TFTransposition>(d).Valeur()->setCurrentText("-3"); },
       // Fret 3 on string 1 goes down three semitones: fret 0... on string 1, or
       // the same pitch (64 - 3 + 3 = 64) elsewhere; the sounding pitch is what counts.
       [](ToolDialogs& t) {
         const cPartition& p = t.fenetre->Partition();
         const cAccord& a = *p.MesurePiste(1, 1)->Accord(2);
         int hauteur = -1;
         for (int c = 1; c <= 6; ++c)
           if (a.Note(c)->TypeNote == NOTE_NORMALE) hauteur = a.Note(c)->Case + p.Piste(1)->Accordage[static_cast<size_t>(c - 1)];
         EXPECT_EQ(hauteur, 64);  // 67 - 3
       }},
      {"Tools_PlacementAuto",
       [](QDialog& d) {
         auto& a = Comme<TFAssistantDoigte>(d);
         a.MesDeb()->setValue(2);
         a.MesFin()->setValue(2);
       },
       [](ToolDialogs& t) {
         EXPECT_EQ(t.Note(2, 1, 1).TypeNote, NOTE_NORMALE);  // moved to the open string
         EXPECT_EQ(t.Note(2, 1, 1).Case, 0);
         EXPECT_EQ(t.Note(2, 1, 2).TypeNote, NOTE_VIDE);
         EXPECT_EQ(t.Note(1, 1, 2).TypeNote, NOTE_NORMALE);  // outside the range: left alone
       }},
      {"Tools_AssistantLetRing",
       [](QDialog& d) { Assistant(d).Coche(7)->setChecked(true); },  // row 7: string 6
       [](ToolDialogs& t) {
         ASSERT_TRUE(t.Note(1, 3, 6).EffetsNote);
         EXPECT_TRUE(t.Note(1, 3, 6).EffetsNote->LetRing);
         EXPECT_FALSE(t.Note(1, 2, 1).EffetsNote);  // string 1 was not ticked
       }},
      {"Tools_AssistantPalmMute",
       [](QDialog& d) { Assistant(d).Coche(2)->setChecked(true); },  // row 2: string 1 of six
       [](ToolDialogs& t) {
         ASSERT_TRUE(t.Note(1, 2, 1).EffetsNote);
         EXPECT_TRUE(t.Note(1, 2, 1).EffetsNote->PalmMute);
         EXPECT_TRUE(t.Note(1, 4, 1).EffetsNote->PalmMute);
         EXPECT_FALSE(t.Note(1, 4, 6).EffetsNote);
       }},
      {"Tools_AssistantDynamic",
       [](QDialog& d) {
         Assistant(d).Coche(7)->setChecked(true);
         Assistant(d).Nuance(8, 7)->click();
       },
       [](ToolDialogs& t) {
         EXPECT_EQ(t.Note(1, 3, 6).Nuance, 8);
         EXPECT_EQ(t.Note(1, 4, 6).Nuance, 8);
         EXPECT_EQ(t.Note(1, 4, 1).Nuance, NUANCE_DEFAUT);
       }},
  };
  for (const CasOutil& c : cas) {
    SCOPED_TRACE(c.commande);
    const std::string avant = Etat();
    ouverts = 0;
    Lancer(c.commande, c.repondre);
    EXPECT_EQ(ouverts, 1);
    if (std::string_view(c.commande) == "Tools_Transposer") {
      // Three semitones down, the F#2 of string 6 has no string left: it is said.
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_EQ(dialogs.messages[0].texte.rfind("1 note(s) could not be placed", 0), 0u) << dialogs.messages[0].texte;
    } else {
      EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].texte);
    }
    c.verifier(*this);
    EXPECT_TRUE(fenetre->Partition().Modifiee);
    EXPECT_EQ(fenetre->Doc().Historique().NomAnnuler(), c.commande);
    fenetre->Action("Edition_Annuler")->trigger();
    EXPECT_EQ(files::PremiereDifference(avant, Etat()), "");
    dialogs.messages.clear();
  }
}

TEST_F(ToolDialogs, TransposingAllTracksLeavesTheDrumsAlone) {
  cPartition& p = fenetre->Partition();
  for (bool batterie : {false, true}) {
    p.InsererPisteApres(p.NbPistes());
    const int t = p.NbPistes();
    p.ReinitialiserPiste(t, false);
    p.Renumeroter();
    p.Piste(t)->Batterie = batterie;
    test::Remplir(p, 1, t, {{}});
    test::PoserNote(p, 1, t, 1, 1, NOTE_NORMALE, 5);
  }
  fenetre->Doc().Charge();
  auto hauteur = [&](int t) {
    const cAccord& a = *p.MesurePiste(1, t)->Accord(1);
    for (int c = 1; c <= p.Piste(t)->NbCordes; ++c)
      if (a.Note(c)->TypeNote == NOTE_NORMALE) return a.Note(c)->Case + p.Piste(t)->Accordage[static_cast<size_t>(c - 1)];
    return -1;
  };
  const int guitare = hauteur(2);
  for (bool toutes : {false, true}) {
    Lancer("Tools_Transposer", [toutes](QDialog& d) {
      Comme<TFTransposition>(d).Valeur()->setCurrentText("+2");
      Comme<TFTransposition>(d).ToutesLesPistes()->setChecked(toutes);
    });
    EXPECT_EQ(hauteur(2), toutes ? guitare + 2 : guitare) << toutes;  // track 2 moves only with every track
    EXPECT_EQ(p.MesurePiste(1, 3)->Accord(1)->Note(1)->Case, 5);      // the drum track never
  }
}

// An octave down, the notes of the low E string have nowhere to go: the user
// is told how many were left out and in which bars.
TEST_F(ToolDialogs, TransposingSaysWhichNotesWereLeftOut) {
  fenetre->Partition().Piste(1)->Nom = "Lead";
  fenetre->Doc().Charge();
  dialogs.messages.clear();
  Lancer("Tools_Transposer", [](QDialog& d) { Comme<TFTransposition>(d).Valeur()->setCurrentText("-12"); });
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Information);
  EXPECT_EQ(dialogs.messages[0].texte,
            "2 note(s) could not be placed: no string reaches their new pitch. They were left out in:\n"
            "Track 1 (Lead): bars 1");
  // Within range nothing is said.
  dialogs.messages.clear();
  Lancer("Tools_Transposer", [](QDialog& d) { Comme<TFTransposition>(d).Valeur()->setCurrentText("+2"); });
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolDialogs, ResplitAsksFirstAndPoursTheBeatsAgain) {
  cPartition& p = fenetre->Partition();
  test::Remplir(p, 1, 1, {{}, {}, {}, {DUREE_BLANCHE}, {}});  // six quarters' worth in a 4/4 bar
  fenetre->Doc().Charge();
  const std::string avant = Etat();
  dialogs.answers = {MessageResult::Non};
  fenetre->Action("Tools_Redecouper")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte, "Pour the beats of the track into its bars again?");
  EXPECT_EQ(Etat(), avant);

  dialogs.answers = {MessageResult::Oui};
  fenetre->Action("Tools_Redecouper")->trigger();
  EXPECT_EQ(p.MesurePiste(1, 1)->NbAccords(), 4);  // the half note is cut at the bar...
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(4)->Duree, DUREE_NOIRE);
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->Duree, DUREE_NOIRE);  // ...and goes on in bar 2
  fenetre->Action("Edition_Annuler")->trigger();
  EXPECT_EQ(files::PremiereDifference(avant, Etat()), "");
}

TEST_F(ToolDialogs, RefusedInputKeepsTheDialogOpenAndTheScore) {
  const std::string avant = Etat();
  struct Refus {
    const char* commande;
    std::function<void(QDialog&)> repondre;
    std::string message;
  };
  const Refus refus[] = {
      {"Tools_AssistantLetRing", nullptr, "No string selected."},
      {"Tools_AssistantDynamic", nullptr, "No string selected."},
      {"Tools_AssistantPalmMute",
       [](QDialog& d) {
         Assistant(d).Coche(2)->setChecked(true);
         Assistant(d).MesDeb()->setValue(2);
         Assistant(d).MesFin()->setValue(1);
       },
       Traduire("Dlg-SaisieIncorrecte")},
      {"Tools_PlacementAuto",
       [](QDialog& d) {
         Comme<TFAssistantDoigte>(d).MesDeb()->setValue(2);
         Comme<TFAssistantDoigte>(d).MesFin()->setValue(1);
       },
       Traduire("Dlg-SaisieIncorrecte")},
  };
  for (const Refus& r : refus) {
    SCOPED_TRACE(r.commande);
    dialogs.messages.clear();
    QDialog::DialogCode resultat = QDialog::Accepted;
    fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
      if (r.repondre) r.repondre(d);
      d.accept();
      resultat = static_cast<QDialog::DialogCode>(d.result());
      return d.result();
    };
    fenetre->Action(r.commande)->trigger();
    EXPECT_EQ(resultat, QDialog::Rejected);  // still open
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].texte, r.message);
    EXPECT_EQ(Etat(), avant);
    EXPECT_FALSE(fenetre->Doc().Historique().PeutAnnuler());
  }
}

TEST_F(ToolDialogs, RowsAboveTheFirstStringDoNothingOnAFourStringTrack) {
  TFAssistantLetRing d(3, 4, 2, nullptr);
  for (int r = 1; r <= 3; ++r) EXPECT_FALSE(d.Coche(r)->isEnabled()) << r;
  EXPECT_TRUE(d.Coche(4)->isEnabled());
  EXPECT_EQ(d.Coche(4)->text(), "String 1");
  EXPECT_EQ(d.MesDeb()->value(), 2);  // starts on the cursor's bar
  EXPECT_EQ(d.MesFin()->maximum(), 3);
  d.Coche(1)->setChecked(true);
  d.Coche(5)->setChecked(true);
  d.Non(5)->setChecked(true);
  const auto l = d.LignesOuiNon();
  EXPECT_FALSE(l[0].Cochee);
  EXPECT_TRUE(l[4].Cochee);
  EXPECT_FALSE(l[4].Oui);
}

}  // namespace
}  // namespace fw

// ---- ASCII tablature dialogs

namespace fw {
namespace {

std::string Lire(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ToolDialogs, AsciiExportShowsTheTrackAtTheChosenWidthAndSavesWhatItShows) {
  const std::filesystem::path dossier = DataRoot::UserHome() / "export";
  std::filesystem::create_directories(dossier);
  bool ouvert = true;
  std::vector<std::string> montrees;
  fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
    auto& e = Comme<TFExportASCII>(d);
    e.NbCol()->setValue(40);
    montrees = e.Lignes();
    // A folder that does not exist: the error is shown and the dialog stays.
    dialogs.files = {QString::fromStdString((dossier / "absent" / "x.tab").string())};
    e.Enregistrer()->click();
    ouvert = e.result() != QDialog::Accepted;
    EXPECT_TRUE(ouvert);
    dialogs.files = {QString::fromStdString((dossier / "a.tab").string())};
    e.Enregistrer()->click();
    return e.result();
  };
  fenetre->Action("Fichier_Export_ASCII")->trigger();
  EXPECT_EQ(Config().NbColASCII, 40);
  ASSERT_FALSE(montrees.empty());
  // String 1 first, with its name and the opening bar.
  const auto premiere = std::find_if(montrees.begin(), montrees.end(), [](const std::string& l) { return l.rfind("E||", 0) == 0; });
  EXPECT_NE(premiere, montrees.end());
  for (const std::string& l : montrees) EXPECT_LE(l.size(), 40u) << l;
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte, Traduire(CLE_ECRITURE_ASCII_IMPOSSIBLE));
  std::string attendu;
  for (const std::string& l : montrees) attendu += l + "\n";
  EXPECT_EQ(Lire(dossier / "a.tab"), attendu);
}

constexpr const char* kTab =
    "e|--3---5---|\n"
    "B|----------|\n"
    "G|----------|\n"
    "D|----------|\n"
    "A|----------|\n"
    "E|--0-------|\n";

TEST_F(ToolDialogs, AsciiImportReplacesTheTrackAsOneStepAndRefusesAStaffOfTheWrongSize) {
  const std::string avant = Etat();
  const std::filesystem::path fichier = DataRoot::UserHome() / "riff.tab";
  { std::ofstream(fichier) << kTab; }
  fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
    auto& i = Comme<TFImportASCII>(d);
    EXPECT_FALSE(i.NbTirets()->isEnabled() != (i.TypeImport()->currentIndex() == 0));
    // An unreadable file: the message, and the memo keeps its text.
    i.Memo()->setPlainText("kept");
    dialogs.files = {QString::fromStdString((DataRoot::UserHome() / "none.tab").string())};
    i.Ouvrir()->click();
    EXPECT_EQ(i.Memo()->toPlainText(), "kept");
    dialogs.files = {QString::fromStdString(fichier.string())};
    i.Ouvrir()->click();
    EXPECT_TRUE(i.windowTitle().endsWith(" - riff.tab")) << i.windowTitle().toStdString();
    i.TypeImport()->setCurrentIndex(IMPORT_NOIRES);
    EXPECT_FALSE(i.NbTirets()->isEnabled());
    i.Importer()->click();
    return i.result();
  };
  // The track holds notes: the import asks first, and Yes goes on.
  dialogs.answers = {MessageResult::OK, MessageResult::Oui};  // the unreadable file, then the question
  fenetre->Action("Fichier_Import_ASCII")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].texte, Traduire(CLE_LECTURE_ASCII_IMPOSSIBLE));
  EXPECT_EQ(dialogs.messages[1].kind, MessageKind::Confirmation);
  EXPECT_EQ(Config().TypeImport, IMPORT_NOIRES);
  const cMesurePiste& mp = *fenetre->Partition().MesurePiste(1, 1);
  ASSERT_EQ(mp.NbAccords(), 2);
  EXPECT_EQ(mp.Accord(1)->Note(1)->Case, 3);
  EXPECT_EQ(mp.Accord(1)->Note(6)->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(mp.Accord(2)->Note(1)->Case, 5);
  EXPECT_EQ(mp.Accord(2)->Duree, DUREE_NOIRE);
  EXPECT_EQ(fenetre->Doc().Historique().NomAnnuler(), "Fichier_Import_ASCII");
  fenetre->Action("Edition_Annuler")->trigger();
  EXPECT_EQ(files::PremiereDifference(avant, Etat()), "");

  // Four lines for six strings: the error, the dialog stays open, and the
  // track is as it was.
  dialogs.messages.clear();
  fenetre->CommandesDialogues()->Montrer = [&](QDialog& d) {
    auto& i = Comme<TFImportASCII>(d);
    i.Memo()->setPlainText("|--3--|\n|-----|\n|-----|\n|--0--|\n");
    i.Importer()->click();
    EXPECT_NE(i.result(), QDialog::Accepted);
    return i.result();
  };
  fenetre->Action("Fichier_Import_ASCII")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].texte.rfind("The number of tablature lines differs from the number of strings", 0), 0u)
      << dialogs.messages[0].texte;
  EXPECT_EQ(files::PremiereDifference(avant, Etat()), "");
}

}  // namespace
}  // namespace fw
