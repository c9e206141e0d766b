// The track and score property dialogs: the tuning rows and the library,
// retuning through the window with its question, adding a track, the score
// information and its lyrics; every accepted dialog is one undo step and a
// cancelled one changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>

#include "UiFixtures.h"
#include "base/FileIo.h"
#include "files/ScoreDump.h"
#include "model/Lyrics.h"
#include "ui/window/MainWindow.h"
#include "ui/controllers/PropertyCommands.h"
#include "ui/dialogs/ScoreInfoDialog.h"
#include "ui/dialogs/TrackDialogs.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using test::FakeDialogs;

// Builds a six-string guitar whose Accordage lists the highest string first, 64 (E4) down to 40
// (E2). The -1 fills the seventh slot, which a six-string track does not use.
ProprietesPiste Guitare() {
  ProprietesPiste p;
  p.Nom = "Guitar";
  p.Accordage = {64, 59, 55, 50, 45, 40, -1};
  return p;
}

// Row r of the dialog shows string r - 1, so with six strings row 1 stays hidden and rows 2 to 7
// hold E4 down to E2.
TEST(TrackPropertiesDialog, TuningRowsShowTheStringsAndFollowTheLibrary) {
  test::FreshStart();
  TFPisteProprietes d(Guitare(), false, false);
  // Indexed by r - 1; the empty first entry belongs to the hidden row 1 and is never compared.
  const char* attendu[] = {"", "E4", "B3", "G3", "D3", "A2", "E2"};
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(d.NoteCorde(r)->isVisibleTo(&d), r > 1) << r;
    if (r > 1) {
      EXPECT_EQ(d.NoteCorde(r)->text().toStdString(), attendu[r - 1]) << r;
    }
  }
  ASSERT_GE(d.ModeleList()->currentRow(), 0);
  // Library entries list their notes lowest string first, the reverse of Accordage, so standard
  // tuning reads 40 up to 64 here.
  EXPECT_EQ(d.Bibliotheque()[static_cast<size_t>(d.ModeleList()->currentRow())].Notes,
            (std::vector<int>{40, 45, 50, 55, 59, 64}));
  // String 6 (row 7) a semitone up: F3, and no named tuning matches.
  QTest::mouseClick(d.Haut(7), Qt::LeftButton);
  EXPECT_EQ(d.NoteCorde(7)->text(), "F2");
  EXPECT_EQ(d.ModeleList()->currentRow(), -1);
  // The arrow keys in a note field act on its row; back on the library entry.
  QTest::keyClick(d.NoteCorde(7), Qt::Key_Down);
  EXPECT_EQ(d.Note(6), 40);
  EXPECT_GE(d.ModeleList()->currentRow(), 0);
  // Every string drops two semitones (64 to 62 … 40 to 38). The unused seventh slot keeps its -1.
  d.ToutDecaler(-2);
  EXPECT_EQ(d.Proprietes().Accordage, (std::array<int32_t, 7>{62, 57, 53, 48, 43, 38, -1}));
  // Choosing an entry replaces the whole tuning rather than adding to the shift. Only string 6
  // differs from standard: 38 instead of 40.
  d.ChoisirModele(1);  // Drop D
  EXPECT_EQ(d.Proprietes().Accordage, (std::array<int32_t, 7>{64, 59, 55, 50, 45, 38, -1}));
}

// The expected names fit octave = note / 12 - 1 and name = note % 12. For example, 61 gives 5 - 1
// = 4 and C#/Db, and 119 gives 9 - 1 = 8 and B. The flats flag picks Db over C#.
TEST(TrackPropertiesDialog, NoteNamesAndLimits) {
  test::FreshStart();
  struct Cas {
    int note;
    bool bemols;
    const char* nom;
  };
  // Scientific pitch: middle C (60) is C4, a guitar's low E (40) E2.
  for (const Cas& c : {Cas{61, true, "Db4"}, Cas{61, false, "C#4"}, Cas{64, false, "E4"}, Cas{40, true, "E2"},
                       Cas{60, false, "C4"}, Cas{0, false, "C-1"}, Cas{119, false, "B8"}})
    EXPECT_EQ(NomNoteAccordage(c.note, c.bemols), c.nom) << c.note;
  ProprietesPiste p = Guitare();
  // Puts each value at the edge the test expects: string 1 at 119, string 6 at 0, 3 frets and capo
  // 12. The steps below push past these edges and must leave them unchanged.
  p.Accordage[0] = 119;
  p.Accordage[5] = 0;
  p.NbFrets = 3;
  p.Capo = 12;
  TFPisteProprietes d(p, false, true, nullptr);
  d.Decaler(1, 1);
  d.Decaler(6, -1);
  EXPECT_EQ(d.Note(1), 119);
  EXPECT_EQ(d.Note(6), 0);
  d.Frets()->stepDown();
  d.Capo()->stepUp();
  EXPECT_EQ(d.Proprietes().NbFrets, 3);
  EXPECT_EQ(d.Proprietes().Capo, 12);
}

// Even with the twelve-string flag set, choosing five strings loads the first five-string library
// entry, which turns the banjo flag on. The twelve-string box is then cleared and disabled.
TEST(TrackPropertiesDialog, StringCountAppliesTheFirstTuningOfTheLibrary) {
  test::FreshStart();
  ProprietesPiste p = Guitare();
  p.DouzeCordes = true;
  TFPisteProprietes d(p, false, false, nullptr);
  EXPECT_TRUE(d.DouzeStrings()->isEnabled());
  d.ListeNbCordes()->setCurrentIndex(d.ListeNbCordes()->findText("5"));
  // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the test emits
  // it itself to reach the dialog's handler.
  emit d.ListeNbCordes()->activated(d.ListeNbCordes()->currentIndex());
  // The first five-string tuning is a banjo's.
  EXPECT_EQ(d.NbCordes(), 5);
  EXPECT_TRUE(d.Banjo5Cordes()->isChecked());
  EXPECT_TRUE(d.Banjo5Cordes()->isEnabled());
  EXPECT_FALSE(d.DouzeStrings()->isEnabled());
  EXPECT_FALSE(d.DouzeStrings()->isChecked());
  // The visible rows are the last NbCordes of the seven: five strings show rows 3 to 7 and hide
  // row 2.
  EXPECT_FALSE(d.NoteCorde(2)->isVisibleTo(&d));
  EXPECT_TRUE(d.NoteCorde(3)->isVisibleTo(&d));
  const ProprietesPiste r = d.Proprietes();
  EXPECT_EQ(r.NbCordes, 5);
  EXPECT_TRUE(r.Banjo5Cordes);
  EXPECT_FALSE(r.DouzeCordes);
  // The fifth value, 67, sits in slot 4 as the banjo's short string; slots 5 and 6 are unused
  // (-1).
  EXPECT_EQ(r.Accordage, (std::array<int32_t, 7>{62, 59, 55, 50, 67, -1, -1}));
}

// Finding the entry that matches applies nothing; choosing one with the keys does.
TEST(TrackPropertiesDialog, OnlyTheUsersChoiceAppliesAnEntry) {
  test::FreshStart();
  ProprietesPiste p;
  p.NbCordes = 5;
  p.Accordage = {62, 59, 55, 50, 67, -1, -1};  // Banjo - Open G, without the banjo flag
  // The tuning matches library row 0, so that row is selected on opening. The unchecked banjo box
  // shows that merely finding an entry applies nothing.
  TFPisteProprietes d(p, false, false, nullptr);
  EXPECT_EQ(d.ModeleList()->currentRow(), 0);
  EXPECT_FALSE(d.Banjo5Cordes()->isChecked());
  d.ModeleList()->setFocus();
  // Down in the focused list moves to row 1 and applies that entry, so the banjo flag and its
  // notes take effect.
  QTest::keyClick(d.ModeleList(), Qt::Key_Down);
  EXPECT_EQ(d.ModeleList()->currentRow(), 1);
  EXPECT_TRUE(d.Banjo5Cordes()->isChecked());
  EXPECT_EQ(d.Proprietes().Accordage, (std::array<int32_t, 7>{62, 60, 55, 48, 67, -1, -1}));  // Double C
}

// What is played includes the capo. String 6 (40) with capo 2 plays 42, and one note gets an
// interval of 2000.
TEST(TrackPropertiesDialog, ListeningPlaysTheWorkingNotesWithTheCapo) {
  test::FreshStart();
  TFPisteProprietes d(Guitare(), false, false, nullptr);
  std::vector<std::vector<int>> joue;
  int arrets = 0;
  // The playback callbacks are replaced with recorders, so no sound is made and each call can be
  // counted.
  d.Ecouter = [&](const std::vector<int>& c) { joue.push_back(c); };
  d.ArreterEcoute = [&] { ++arrets; };
  d.Capo()->setValue(2);
  d.EcouterLigne(7)->click();
  ASSERT_EQ(joue.size(), 1u);
  EXPECT_EQ(joue[0], std::vector<int>{42});
  EXPECT_EQ(d.IntervalleEcoute(), 2000);
  // Listening to all strings releases the row, lowest string first.
  d.EcouterTout()->click();
  EXPECT_FALSE(d.EcouterLigne(7)->isChecked());
  EXPECT_EQ(joue.back(), (std::vector<int>{42, 47, 52, 57, 61, 66}));
  EXPECT_EQ(d.IntervalleEcoute(), 6 * 500 + 500);
  d.reject();
  EXPECT_FALSE(d.EcouteEnCours());
  EXPECT_EQ(arrets, 2);  // the row given up, then the dialog closed while listening
}

class TuningLibraryDialog : public ::testing::Test {
 protected:
  void SetUp() override { test::FreshStart(); }
  // Path of the user's own tunings file; the shipped copy is read from a different root.
  fs::path Utilisateur() const { return DataRoot::UserFile("data/Tunings.dat"); }
  std::vector<std::string> Erreurs(const FakeDialogs& f) const { return f.Texts(); }
};

TEST_F(TuningLibraryDialog, AddAndRemoveGoToTheUsersCopyOnly) {
  // The shipped library is read before the test so it can be compared byte for byte at the end.
  const fs::path livre = DataRoot::ShippedFile("data/Tunings.dat");
  const std::optional<std::string> avant = ReadWholeFile(livre);
  ASSERT_TRUE(avant);
  FakeDialogs f;
  std::deque<std::optional<std::string>> noms;
  TFPisteProprietes d(Guitare(), false, false, nullptr);
  d.Message = [&](const MessageBoxRequest& r) { return f.Message(nullptr, r); };
  // Each name request takes the next queued answer in order; std::nullopt is how the name prompt's
  // cancel is given.
  d.DemanderNom = [&] {
    auto n = noms.front();
    noms.pop_front();
    return n;
  };
  const size_t taille = d.Bibliotheque().size();
  // A tuning already in the library, an empty name, a name in use (any case).
  d.AjouterLib()->click();
  d.Decaler(1, -1);
  d.Decaler(6, -3);
  noms = {std::string("   "), std::string("drop d"), std::nullopt};
  // The three clicks use the three queued names in turn. The blank name is refused, "drop d"
  // matches the existing "Drop D" despite the case, and nullopt cancels without a message. None of
  // these writes the user file.
  d.AjouterLib()->click();
  d.AjouterLib()->click();
  d.AjouterLib()->click();  // cancelled: no message
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"This tuning is already in the library.", "Give a name to this tuning.",
                                                 "A tuning of this name is already in the library."}));
  EXPECT_FALSE(fs::exists(Utilisateur()));

  noms = {std::string("  My C# tuning ")};
  // The name is trimmed to "My C# tuning" and its notes are stored lowest string first: 37 … 63.
  // The entry is appended, so it is selected at row taille.
  d.AjouterLib()->click();
  ASSERT_TRUE(fs::exists(Utilisateur()));
  ASSERT_EQ(d.Bibliotheque().size(), taille + 1);
  EXPECT_EQ(d.Bibliotheque().back().Nom, "My C# tuning");
  EXPECT_EQ(d.Bibliotheque().back().Notes, (std::vector<int>{37, 45, 50, 55, 59, 63}));
  EXPECT_EQ(d.ModeleList()->currentRow(), static_cast<int>(taille));
  // A dialog opened later reads it back.
  TFPisteProprietes relu(Guitare(), false, false, nullptr);
  relu.Decaler(1, -1);
  relu.Decaler(6, -3);
  EXPECT_EQ(relu.ModeleList()->currentRow(), static_cast<int>(taille));

  // Removing asks first (No keeps it), then takes it away.
  f.messages.clear();
  // Answers are used in order: Non on the first click keeps the entry, Oui on the second removes
  // it.
  f.answers = {MessageResult::Non, MessageResult::Oui};
  d.SupprimerLib()->click();
  EXPECT_EQ(d.Bibliotheque().size(), taille + 1);
  d.SupprimerLib()->click();
  ASSERT_EQ(f.messages.size(), 2u);
  EXPECT_EQ(f.messages[1].texte, "Remove the tuning My C# tuning from the library?");
  EXPECT_EQ(f.messages[1].defaut, DefaultButton::Oui);
  EXPECT_EQ(d.Bibliotheque().size(), taille);
  EXPECT_EQ(d.ModeleList()->currentRow(), -1);
  // After the removal nothing is selected, so this click only shows the selection message.
  d.SupprimerLib()->click();  // nothing selected
  EXPECT_EQ(f.messages.back().texte, "Select the tuning to remove.");
  // Rereading the six-string section gives the original count, and the shipped file has not
  // changed.
  EXPECT_EQ(LireBibliotheque(6).size(), taille);
  EXPECT_EQ(ReadWholeFile(livre), avant);
}

TEST_F(TuningLibraryDialog, MissingLibraryLeavesTheTuningEditable) {
  // A user copy without the section of five strings.
  fs::create_directories(Utilisateur().parent_path());
  // The user file has only a six-string section with one entry, and the list shows just that
  // entry. The user copy is the library the dialog reads.
  ASSERT_TRUE(WriteFileAtomically(Utilisateur(), "[Tunings 6]\r\nStandard=40,45,50,55,59,64\r\n"));
  TFPisteProprietes d(Guitare(), false, false, nullptr);
  EXPECT_EQ(d.ModeleList()->count(), 1);
  d.ListeNbCordes()->setCurrentIndex(d.ListeNbCordes()->findText("5"));
  // With no five-string section the list empties. The tuning keeps the old top five strings (64 …
  // 45) and can still be shifted: string 5 goes from 45 to 47.
  emit d.ListeNbCordes()->activated(d.ListeNbCordes()->currentIndex());
  EXPECT_EQ(d.ModeleList()->count(), 0);
  EXPECT_EQ(d.Proprietes().Accordage, (std::array<int32_t, 7>{64, 59, 55, 50, 45, -1, -1}));
  d.Decaler(5, 2);
  EXPECT_EQ(d.Note(5), 47);
}

// ---- through the window

class PropertyCommandsTest : public ::testing::Test {
 protected:
  // Montrer is replaced, so no dialog runs modally. Each dialog shown consumes the next scripted
  // response. If none is left, the test fails and the dialog counts as rejected.
  void SetUp() override {
    test::FreshStart();
    w = std::make_unique<TMainForm>(&f);
    w->Proprietes()->Montrer = [this](QDialog& d) {
      EXPECT_FALSE(reponses.empty()) << d.objectName().toStdString();
      if (reponses.empty()) return static_cast<int>(QDialog::Rejected);
      auto r = reponses.front();
      reponses.pop_front();
      return r(d);
    };
  }
  // The window is destroyed and Config reset after each test.
  // RetuningKeepsThePitchOrTheFretsAsAnswered also calls SetUp and TearDown itself for every case.
  void TearDown() override {
    w.reset();
    Config() = cConfig{};
  }
  cPartition& P() { return w->Partition(); }
  // The number of history snapshots; each accepted dialog is expected to add exactly one.
  int Etapes() { return w->Doc().Historique().NbSnapshots(); }
  // MajActions refreshes the enabled states first, so the check reads the current state. A failing
  // ASSERT here returns only from this helper.
  void Lancer(const char* action) {
    w->MajActions();
    ASSERT_TRUE(w->Action(action)->isEnabled()) << action;
    w->Action(action)->trigger();
  }
  // A note on string 6, fret 3 (G, 43) on the first beat.
  void NoteSurCorde6() {
    // The cursor move and fret entry run inside a CommandeEnCours named Saisie_Note, in the same
    // way typed input would.
    CommandeEnCours c(w->Doc().Editeur(), "Saisie_Note");
    w->Doc().Editeur().PlacerCorde(6);
    w->Doc().Editeur().SaisirChiffre(3, true);
  }
  // Returns the string index and fret of the first normal note in chord 1 of bar 1 on track 1, or
  // {0, 0} if there is none. The index k is treated as the string number.
  std::pair<int, int> NoteEntree() {
    const cAccord* a = P().MesurePiste(1, 1)->Accord(1);
    for (int k = 1; k <= a->NbNotes(); ++k)
      if (a->Note(k)->TypeNote == NOTE_NORMALE) return {k, a->Note(k)->Case};
    return {0, 0};
  }
  template <class D>
  static std::function<int(QDialog&)> Avec(std::function<void(D&)> agir, int resultat = QDialog::Accepted) {
    return [agir, resultat](QDialog& q) {
      auto* d = dynamic_cast<D*>(&q);
      EXPECT_NE(d, nullptr) << q.objectName().toStdString();
      if (d) agir(*d);
      // Closed as its buttons close it.
      if (resultat == QDialog::Accepted) {
        q.accept();
      } else {
        q.reject();
      }
      return q.result();
    };
  }

  FakeDialogs f;
  std::unique_ptr<TMainForm> w;
  std::deque<std::function<int(QDialog&)>> reponses;
};

// The note is G (43), played at fret 3 on string 6 (40 + 0 + 3). Keeping the pitch must give
// tuning + capo + fret = 43 again: after drop D that means fret 5 on 38, and with capo 2 it means
// fret 1. Keeping the frets leaves the note at string 6, fret 3.
TEST_F(PropertyCommandsTest, RetuningKeepsThePitchOrTheFretsAsAnswered) {
  struct Cas {
    const char* nom;
    std::function<void(TFPisteProprietes&)> changer;
    std::optional<MessageResult> garder;  // the answer to the question, none when it is not asked
    bool hauteurGardee;
  };
  auto nbCordes = [](int n) {
    return [n](TFPisteProprietes& d) {
      d.ListeNbCordes()->setCurrentIndex(d.ListeNbCordes()->findText(QString::number(n)));
      emit d.ListeNbCordes()->activated(d.ListeNbCordes()->currentIndex());
    };
  };
  const Cas cas[] = {
      {"drop D, keep pitch", [](TFPisteProprietes& d) { d.ChoisirModele(1); }, MessageResult::Oui, true},
      {"drop D, keep frets", [](TFPisteProprietes& d) { d.ChoisirModele(1); }, MessageResult::Non, false},
      {"capo 2, keep pitch", [](TFPisteProprietes& d) { d.Capo()->setValue(2); }, MessageResult::Oui, true},
      {"seven strings, keep pitch", nbCordes(7), MessageResult::Oui, true},
      {"four strings, keep pitch", nbCordes(4), MessageResult::Oui, true},
      {"name only: no question", [](TFPisteProprietes& d) { d.NomPiste()->setText("Lead"); }, std::nullopt, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case starts from a new window holding the single note and ends with TearDown, so the
    // cases do not share history or answers.
    SetUp();
    NoteSurCorde6();
    const int etapes = Etapes();
    f.messages.clear();
    // An answer is queued only when the question is expected; the name-only case must not ask.
    if (c.garder) f.answers = {*c.garder};
    reponses = {Avec<TFPisteProprietes>(c.changer)};
    Lancer("Track_Properties");
    EXPECT_EQ(f.messages.size(), c.garder ? 1u : 0u);
    if (c.garder) {
      EXPECT_EQ(f.messages[0].texte, "Keep the sounding pitch of the notes (frets are recalculated)?");
      EXPECT_EQ(f.messages[0].defaut, DefaultButton::Non);
    }
    const cPiste& t = *P().Piste(1);
    const auto [corde, fret] = NoteEntree();
    ASSERT_GE(corde, 1);
    ASSERT_LE(corde, t.NbCordes);
    if (c.hauteurGardee) {
      EXPECT_EQ(t.Accordage[static_cast<size_t>(corde - 1)] + t.Capo + fret, 43);
    } else {
      EXPECT_EQ(corde, 6);
      EXPECT_EQ(fret, 3);
    }
    EXPECT_EQ(Etapes(), etapes + 1);
    EXPECT_EQ(w->Doc().Historique().NomAnnuler(), "Track_Properties");
    // One undo must bring back six strings and the note at string 6, fret 3, whichever way it was
    // answered.
    w->Action("Edition_Annuler")->trigger();
    EXPECT_EQ(P().Piste(1)->NbCordes, 6);
    EXPECT_EQ(NoteEntree(), std::make_pair(6, 3));
    TearDown();
  }
}

// The colour is previewed on the track while the dialog is open. Rejecting the dialog must restore
// the whole score as dumped, add no history step and ask no retuning question, even though the
// tuning was changed.
TEST_F(PropertyCommandsTest, CancelPutsTheColourBackAndChangesNothing) {
  NoteSurCorde6();
  const std::string avant = files::DumpJson(P());
  const int etapes = Etapes();
  reponses = {Avec<TFPisteProprietes>(
      [this](TFPisteProprietes& d) {
        d.Couleur()->DefinirValeur(0x00FF00);
        // DefinirValeur only sets the control; emitting Change is what applies the preview to the
        // track.
        emit d.Couleur()->Change(0x00FF00);
        EXPECT_EQ(P().Piste(1)->Couleur, 0x00FF00);  // the preview
        d.Decaler(6, -2);
        d.NomPiste()->setText("Other");
      },
      QDialog::Rejected)};
  Lancer("Track_Properties");
  EXPECT_EQ(files::DumpJson(P()), avant);
  EXPECT_EQ(Etapes(), etapes);
  EXPECT_TRUE(f.messages.empty());
}

TEST_F(PropertyCommandsTest, DrumTrackTakesNameAndColour) {
  // Cancel on the new drum track's properties adds nothing.
  reponses = {Avec<TFPisteInserer>([](TFPisteInserer& d) { d.Percussions()->setChecked(true); }),
              Avec<TFPisteProprietesBat>(
                  [](TFPisteProprietesBat& d) {
                    auto* annuler = d.findChild<QPushButton*>("BT_Cancel");
                    ASSERT_NE(annuler, nullptr);
                    QTest::mouseClick(annuler, Qt::LeftButton);
                  },
                  QDialog::Rejected)};
  Lancer("Track_Insert");
  ASSERT_EQ(P().NbPistes(), 1);
  reponses = {Avec<TFPisteInserer>([](TFPisteInserer& d) {
                d.Percussions()->setChecked(true);
                // Inserted first, the drum track becomes Piste(1) and takes the cursor. Insertion
                // and properties together make one history step.
                d.Position(PlacePiste::Premiere)->setChecked(true);
              }),
              Avec<TFPisteProprietesBat>([](TFPisteProprietesBat& d) {
                EXPECT_EQ(d.NomPiste()->text(), "Drums");
                EXPECT_EQ(d.CouleurChoisie(), 0xFF0000);
              })};
  const int etapes = Etapes();
  Lancer("Track_Insert");
  ASSERT_EQ(P().NbPistes(), 2);
  const cPiste& batterie = *P().Piste(1);
  EXPECT_TRUE(batterie.Batterie);
  EXPECT_EQ(batterie.Channel, 10);
  EXPECT_EQ(batterie.ChannelE, 10);
  EXPECT_EQ(P().NumPisteEC, 1);
  EXPECT_EQ(Etapes(), etapes + 1);

  // Its properties: the drum dialog; the name is cut to 40 characters.
  reponses = {Avec<TFPisteProprietesBat>([](TFPisteProprietesBat& d) {
    // Raising the field's own limit lets all 50 characters reach the command, which shows the cut
    // to 40 happens when the properties are applied.
    d.NomPiste()->setMaxLength(100);
    d.NomPiste()->setText(QString(50, 'k'));
  })};
  Lancer("Track_Properties");
  EXPECT_EQ(P().Piste(1)->Nom, std::string(40, 'k'));
  EXPECT_EQ(Etapes(), etapes + 2);
}

TEST_F(PropertyCommandsTest, AddingAnInstrumentTrack) {
  // Cancelled at either dialog: nothing happens.
  const int etapes = Etapes();
  reponses = {Avec<TFPisteInserer>([](TFPisteInserer&) {}, QDialog::Rejected)};
  Lancer("Track_Insert");
  // The new track's properties have their Cancel button.
  reponses = {Avec<TFPisteInserer>([](TFPisteInserer&) {}),
              Avec<TFPisteProprietes>(
                  [](TFPisteProprietes& d) {
                    auto* annuler = d.findChild<QPushButton*>("BT_Cancel");
                    ASSERT_NE(annuler, nullptr);
                    QTest::mouseClick(annuler, Qt::LeftButton);
                    // Clicking BT_Cancel has already rejected the dialog before Avec calls reject.
                    EXPECT_EQ(d.result(), QDialog::Rejected);
                  },
                  QDialog::Rejected)};
  Lancer("Track_Insert");
  EXPECT_EQ(P().NbPistes(), 1);
  EXPECT_EQ(Etapes(), etapes);

  // The new instrument track is named "Track 2" and starts on library row 0. Drop D then gives
  // string 6 the value 38. The track is added after track 1 and takes the cursor.
  reponses = {Avec<TFPisteInserer>([](TFPisteInserer&) {}),
              Avec<TFPisteProprietes>([](TFPisteProprietes& d) {
                EXPECT_EQ(d.NomPiste()->text(), "Track 2");
                EXPECT_EQ(d.ModeleList()->currentRow(), 0);
                d.ChoisirModele(1);
              })};
  Lancer("Track_Insert");
  ASSERT_EQ(P().NbPistes(), 2);
  const cPiste& t = *P().Piste(2);
  EXPECT_EQ(t.Nom, "Track 2");
  EXPECT_EQ(t.NbCordes, 6);
  EXPECT_EQ(t.Accordage[5], 38);
  EXPECT_EQ(t.NbFrets, 24);
  EXPECT_EQ(t.Couleur, 255);
  EXPECT_EQ(P().NumPisteEC, 2);
  EXPECT_EQ(Etapes(), etapes + 1);
  EXPECT_EQ(w->Doc().Historique().NomAnnuler(), "Track_Insert");

  // The mixer opens another track's properties: the cursor goes there first.
  reponses = {Avec<TFPisteProprietes>([](TFPisteProprietes& d) { EXPECT_EQ(d.NomPiste()->text(), "Track 1"); },
                                      QDialog::Rejected)};
  // The cursor is on track 2. EditerPiste(1) moves it to track 1 before the dialog opens, which is
  // why the dialog shows "Track 1".
  w->Proprietes()->EditerPiste(1);
  EXPECT_TRUE(reponses.empty());
  EXPECT_EQ(P().NumPisteEC, 1);
}

TEST_F(PropertyCommandsTest, StatusPanesOpenTheirDialogs) {
  bool info = false, piste = false;
  reponses = {Avec<TFPartitionProprietes>([&](TFPartitionProprietes&) { info = true; }, QDialog::Rejected),
              Avec<TFPisteProprietes>([&](TFPisteProprietes&) { piste = true; }, QDialog::Rejected)};
  // The responses are consumed in click order: the title pane opens the score information, and the
  // track pane opens the track properties.
  QTest::mouseClick(w->findChild<QLabel*>("Status_Title"), Qt::LeftButton);
  QTest::mouseClick(w->findChild<QLabel*>("Status_Track"), Qt::LeftButton);
  EXPECT_TRUE(info);
  EXPECT_TRUE(piste);
}

TEST_F(PropertyCommandsTest, NoTrackBeyondTheLast) {
  while (P().NbPistes() < MAX_PISTES) P().InsererPisteAvant(P().NbPistes() + 1);
  Lancer("Track_Insert");
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0].texte, "Maximum number of tracks reached: 256");
  EXPECT_EQ(P().NbPistes(), MAX_PISTES);
}

// ---- score information

std::vector<std::string> Syllabes(const cPartition& p, int t, int k) {
  // Collects syllable k of every chord on track t, bar by bar, giving one entry per chord in
  // order.
  std::vector<std::string> s;
  for (int m = 1; m <= p.NbMesures(); ++m)
    for (const cAccord& a : p.MesurePiste(m, t)->Accords()) s.push_back(a.Syllabe(k));
  return s;
}

TEST_F(PropertyCommandsTest, ScoreInformationIsOneStepAndCancelLeavesIt) {
  // Places three notes on consecutive chords, moving the cursor after each, so the lyrics have
  // three chords to land on.
  for (int i = 0; i < 3; ++i) NoteSurCorde6(), w->Doc().Editeur().DeplacerCurseur(Groupe::Accord, Sens::Suivant);
  const int etapes = Etapes();
  Config().AutoApplyLyrics = true;
  // Typing with Auto Apply: a space places what was typed.
  reponses = {Avec<TFPartitionProprietes>(
      [this](TFPartitionProprietes& d) {
        d.Champ(0)->setText("Song");
        d.Champ(2)->setText("Band");
        d.Notice()->setPlainText("one\ntwo");
        d.PisteParoles()->setCurrentIndex(1);
        d.Pages()->setCurrentIndex(1);
        QTest::keyClicks(d.Paroles(1), "la li");
        EXPECT_EQ(Syllabes(P(), 1, 1)[0], "la");
        QTest::keyClicks(d.Paroles(1), " ");
        EXPECT_EQ(Syllabes(P(), 1, 1)[1], "li");
        d.Paroles(2)->setPlainText("oh\nyeah");
        d.Debut(2)->setCurrentIndex(0);
        d.ChampDefaut(0)->setText("Default artist");
      },
      QDialog::Accepted)};
  Lancer("Fichier_Proprietes");
  const cInformations& i = P().Informations;
  EXPECT_EQ(i.Titre, "Song");
  EXPECT_EQ(i.Artiste, "Band");
  EXPECT_EQ(i.Notice, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(i.LyricsTrack, 1);
  // The line break typed in the box is stored as "\r\n".
  EXPECT_EQ(i.LyricsText[1], "oh\r\nyeah");
  EXPECT_EQ(Syllabes(P(), 1, 2)[1], "yeah");
  EXPECT_EQ(Config().InfosDefaut.Artiste, "Default artist");
  EXPECT_EQ(Etapes(), etapes + 1);
  EXPECT_EQ(w->Doc().Historique().NomAnnuler(), "Fichier_Proprietes");

  // Cancel: the previews go and the stored lyrics come back.
  const std::string avant = files::DumpJson(P());
  const auto syllabes = Syllabes(P(), 1, 1);
  reponses = {Avec<TFPartitionProprietes>(
      [this](TFPartitionProprietes& d) {
        d.Champ(0)->setText("Other");
        d.Paroles(1)->setPlainText("do re mi");
        d.Appliquer();
        EXPECT_EQ(Syllabes(P(), 1, 1)[0], "do");
        d.AutoApplyCase()->setChecked(false);
      },
      QDialog::Rejected)};
  Lancer("Fichier_Proprietes");
  EXPECT_EQ(files::DumpJson(P()), avant);
  EXPECT_EQ(Syllabes(P(), 1, 1), syllabes);
  EXPECT_EQ(Etapes(), etapes + 1);
  EXPECT_FALSE(Config().AutoApplyLyrics);  // kept either way

  // Undo takes the information and its syllables back.
  w->Action("Edition_Annuler")->trigger();
  EXPECT_EQ(P().Informations.Titre, "");
  EXPECT_EQ(Syllabes(P(), 1, 1)[0], "");
}

// The score information dialog opens as part of New. Its changes land in the new score and leave
// nothing to undo.
TEST_F(PropertyCommandsTest, NewOpensTheInformationOfTheNewScore) {
  reponses = {Avec<TFPartitionProprietes>([](TFPartitionProprietes& d) { d.Champ(0)->setText("Fresh"); })};
  Lancer("Fichier_Nouveau");
  EXPECT_TRUE(reponses.empty());
  EXPECT_EQ(P().Informations.Titre, "Fresh");
  EXPECT_FALSE(w->Doc().Historique().PeutAnnuler());
}

TEST_F(PropertyCommandsTest, AnotherLyricsTrackTakesTheLinesAndTheCursor) {
  reponses = {Avec<TFPisteInserer>([](TFPisteInserer&) {}), Avec<TFPisteProprietes>([](TFPisteProprietes&) {})};
  Lancer("Track_Insert");
  for (int t : {1, 2}) {
    w->Doc().Editeur().DeplacerCurseur(Groupe::Piste, Sens::Numero, t);
    NoteSurCorde6();
  }
  // Both tracks hold a note, the lyrics "hey" are placed on track 1, and the cursor is on track 1.
  P().Informations.LyricsTrack = 1;
  P().Informations.LyricsText[0] = "hey";
  PlacerParoles(P());
  w->Doc().Editeur().DeplacerCurseur(Groupe::Piste, Sens::Numero, 1);
  reponses = {Avec<TFPartitionProprietes>([this](TFPartitionProprietes& d) {
    EXPECT_EQ(d.PisteParoles()->currentIndex(), 1);
    // Changing the lyrics track inside the dialog moves the cursor to track 2 and moves the
    // syllables there straight away, before the dialog is accepted.
    d.PisteParoles()->setCurrentIndex(2);
    EXPECT_EQ(P().NumPisteEC, 2);
    EXPECT_EQ(Syllabes(P(), 1, 1)[0], "");
    EXPECT_EQ(Syllabes(P(), 2, 1)[0], "hey");
  })};
  Lancer("Fichier_Proprietes");
  EXPECT_EQ(P().Informations.LyricsTrack, 2);
}

}  // namespace
}  // namespace fw
