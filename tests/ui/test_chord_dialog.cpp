// The chord dialog: drawing a shape names it, a name gives diagrams, the
// chord reaches the beat (with its notes on an empty beat), and the chord
// lists keep what is added to them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "DialogDriver.h"
#include "UiFixtures.h"
#include "model/Snapshot.h"
#include "ui/dialogs/ChordDialog.h"
#include "ui/controllers/EffectCommands.h"
#include "ui/window/MainWindow.h"

namespace fw {
namespace {

using Cases = std::array<int32_t, MAX_CORDES>;
using test::Click;

class ChordDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    w = std::make_unique<TMainForm>(&dialogs);
    w->Effets()->Jouer = [this](const ScoreSnapshot&) { ++joues; };
  }
  void TearDown() override {
    w.reset();
    DefinirTraducteur({});
    Config() = cConfig{};
  }
  // Frets of strings 6 .. 1 on the cursor beat (-1: none).
  void Notes(std::array<int, 6> graveVersAigu) {
    cEditeur& ed = w->Doc().Editeur();
    CommandeEnCours c(ed, "Saisie_Note");
    for (int i = 0; i < 6; ++i) {
      if (graveVersAigu[static_cast<size_t>(i)] < 0) continue;
      ed.PlacerCorde(6 - i);
      ed.SaisirChiffre(graveVersAigu[static_cast<size_t>(i)], true);
    }
  }
  // Runs the chord command; `repondre` plays the user in the dialog.
  void Ouvrir(const std::function<int(TFDiagramme&)>& repondre) {
    w->Effets()->Montrer = [&](QDialog& d) {
      auto* dialogue = dynamic_cast<TFDiagramme*>(&d);
      EXPECT_NE(dialogue, nullptr);
      if (!dialogue) return static_cast<int>(QDialog::Rejected);
      dialogue->show();
      return repondre(*dialogue);
    };
    w->Action("Accord_Diagramme")->trigger();
    w->Effets()->Montrer = nullptr;
  }
  // A click on the diagram editor at string k, row r (0 = above the nut).
  static void Cliquer(TFDiagramme& d, int corde, int rangee) {
    const GeometrieDiagramme& g = d.Geometrie();
    const QPoint pt(g.X(corde), g.T() + (rangee - 1) * g.H() + g.H() / 2);
    QTest::mouseClick(d.Editeur(), Qt::LeftButton, {}, pt);
  }
  cAccord& Accord() { return *w->Partition().AccordEC(); }
  static bool A(const std::vector<std::string>& noms, const std::string& nom) {
    return std::find(noms.begin(), noms.end(), nom) != noms.end();
  }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> w;
  int joues = 0;
};

int Ok(TFDiagramme& d) {
  d.accept();
  return d.result();
}

TEST_F(ChordDialogTest, ABeatsNotesOpenAsTheirDiagramAndKeepIt) {
  Notes({3, 2, 0, 0, 0, 3});
  Config().EcouterDiagramme = false;
  Ouvrir([&](TFDiagramme& d) {
    EXPECT_EQ(d.Courant().Frette, 1);
    EXPECT_EQ(d.Courant().Cases, (Cases{3, 0, 0, 0, 2, 3, -1}));
    EXPECT_TRUE(A(d.Noms(), "G")) << d.Noms().front();
    EXPECT_EQ(d.Nom()->text(), QString::fromStdString(d.Noms().front()));  // the first name is chosen
    return Ok(d);
  });
  ASSERT_TRUE(Accord().Diagramme);
  EXPECT_EQ(Accord().Diagramme->Accord.Cases, (Cases{3, 0, 0, 0, 2, 3, -1}));
  EXPECT_EQ(w->Doc().Historique().NomAnnuler(), "Accord_Diagramme");
  EXPECT_EQ(joues, 1);  // the beat is heard after OK
  // With the listen button down the chord sounds in the dialog, and not again after.
  Ouvrir([&](TFDiagramme& d) {
    d.findChild<QPushButton*>("BoutonSon")->click();
    EXPECT_EQ(joues, 2);
    Cliquer(d, 1, 1);
    EXPECT_EQ(joues, 3);
    return Ok(d);
  });
  EXPECT_EQ(joues, 3);
  EXPECT_TRUE(Config().EcouterDiagramme);
  // Both chords are in the used list, once each.
  EXPECT_EQ(w->Effets()->AccordsUtilises().size(), 2u);
  Ouvrir(Ok);
  EXPECT_EQ(w->Effets()->AccordsUtilises().size(), 2u);
}

TEST_F(ChordDialogTest, HighFretsSetTheBaseFret) {
  Notes({-1, 7, 9, 9, 9, 7});
  Ouvrir([&](TFDiagramme& d) {
    EXPECT_EQ(d.Courant().Frette, 7);
    EXPECT_EQ(d.Frette()->value(), 7);
    // Moving the base fret to 9 raises every fretted string by 2.
    d.Frette()->setValue(9);
    EXPECT_EQ(d.Courant().Cases, (Cases{9, 11, 11, 11, 9, -1, -1}));
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_FALSE(Accord().Diagramme);
}

TEST(ChordBarres, TheBoxesAreWishes) {
  struct Cas {
    const char* nom;
    Cases cases;
    std::array<bool, 5> coches;
    std::vector<std::array<int, 3>> barres;  // fret, first string, last string
  };
  const std::vector<Cas> cas = {
      {"F: a barre over the six strings", {1, 1, 2, 3, 3, 1, -1}, {true, false, false, false, false}, {{1, 1, 6}}},
      {"an unchecked row has none", {1, 1, 2, 3, 3, 1, -1}, {}, {}},
      {"a lower fret on the way stops it", {1, 1, 2, 3, 3, 1, -1}, {false, false, true, false, false}, {}},
      {"one string other than string 1", {-1, 2, 3, -1, -1, -1, -1}, {false, true, false, false, false}, {{2, 1, 2}}},
      {"string 1 alone has none", {2, 3, 3, -1, -1, -1, -1}, {false, true, false, false, false}, {}},
  };
  for (const Cas& c : cas) {
    AccordEdite a;
    a.r.Cases = c.cases;
    a.r.Frette = 1;
    a.SouhaiterBarres(c.coches);
    std::vector<std::array<int, 3>> barres;
    for (int i = 0; i < a.r.NbBarres; ++i)
      barres.push_back({a.r.BarreCase[static_cast<size_t>(i)], a.r.BarreDebut[static_cast<size_t>(i)],
                        a.r.BarreFin[static_cast<size_t>(i)]});
    EXPECT_EQ(barres, c.barres) << c.nom;
  }
}

TEST_F(ChordDialogTest, DrawingAShapeNamesIt) {
  Ouvrir([&](TFDiagramme& d) {
    // From an empty diagram: Clear leaves the key's chord the dialog offers.
    Click(d.findChild<QPushButton*>("BT_Clear"));
    EXPECT_TRUE(d.Noms().empty());
    // x 3 2 0 1 0: C on strings 5 .. 1.
    Cliquer(d, 5, 3);
    Cliquer(d, 4, 2);
    Cliquer(d, 3, 0);
    Cliquer(d, 2, 1);
    Cliquer(d, 1, 0);
    EXPECT_EQ(d.Courant().Cases, (Cases{0, 1, 0, 2, 3, -1, -1}));
    EXPECT_TRUE(A(d.Noms(), "C"));
    // The same cell again leaves the string unplayed.
    Cliquer(d, 3, 0);
    EXPECT_EQ(d.Courant().Cases[2], -1);
    return static_cast<int>(QDialog::Rejected);
  });
}

TEST_F(ChordDialogTest, ANameGivesDiagramsAndAnEmptyBeatGetsTheNotes) {
  Ouvrir([&](TFDiagramme& d) {
    d.Fondamentale()->setCurrentIndex(0);  // C major
    EXPECT_EQ(d.Nom()->text(), "C");
    EXPECT_FALSE(d.Solutions().empty());
    EXPECT_EQ(d.NbComb()->text(), QString("1/%1").arg(d.Solutions().size()));
    EXPECT_EQ(d.Courant().Cases, d.Solutions().front().Cases);
    // Another solution becomes the chord.
    if (d.Solutions().size() > 1) {
      d.ChoisirSolution(2);
      EXPECT_EQ(d.Courant().Cases, d.Solutions()[1].Cases);
      EXPECT_EQ(d.NbComb()->text(), QString("2/%1").arg(d.Solutions().size()));
    }
    return Ok(d);
  });
  ASSERT_TRUE(Accord().Diagramme);
  const ChordRecord& r = Accord().Diagramme->Accord;
  EXPECT_EQ(r.Nom, "C");
  EXPECT_EQ(r.Tonique, 0);
  EXPECT_EQ(Accord().Statut, ACCORD_NORMAL);
  for (int k = 1; k <= 6; ++k) {
    const cNote& n = *Accord().Note(k);
    if (r.Cases[static_cast<size_t>(k - 1)] < 0) {
      EXPECT_EQ(n.TypeNote, NOTE_VIDE) << k;
    } else {
      EXPECT_EQ(n.TypeNote, NOTE_NORMALE) << k;
      EXPECT_EQ(n.Case, r.Cases[static_cast<size_t>(k - 1)]) << k;
    }
  }
}

TEST_F(ChordDialogTest, NameAloneAndRemoval) {
  Notes({3, 2, 0, 0, 0, 3});
  // Without "Use diagram", a name alone.
  Ouvrir([&](TFDiagramme& d) {
    d.UtiliserDiagrammeCase()->setChecked(false);
    d.Nom()->setText("Intro");
    return Ok(d);
  });
  ASSERT_TRUE(Accord().Diagramme);
  EXPECT_EQ(Accord().Diagramme->Accord.Nom, "Intro");
  EXPECT_EQ(Accord().Diagramme->Accord.Cases, (Cases{-1, -1, -1, -1, -1, -1, -1}));
  EXPECT_FALSE(Config().AddDiag);
  // No name and no string: the beat loses its chord; its notes stay.
  Ouvrir([&](TFDiagramme& d) {
    d.UtiliserDiagrammeCase()->setChecked(true);
    EXPECT_EQ(d.Nom()->text(), "Intro");
    d.Nom()->clear();
    return Ok(d);
  });
  EXPECT_FALSE(Accord().Diagramme);
  EXPECT_EQ(Accord().Note(1)->Case, 3);
}

TEST_F(ChordDialogTest, ChordListsAddUpdateMoveDeleteAndTheLibraryStays) {
  Ouvrir([&](TFDiagramme& d) {
    // Adding without a name is refused.
    d.Nom()->clear();
    d.BoutonListe(1, 0)->click();
    EXPECT_EQ(dialogs.Texts().back(), Traduire("Accord-DonnerUnNom"));
    d.Fondamentale()->setCurrentIndex(7);  // G
    d.BoutonListe(1, 0)->click();
    d.Fondamentale()->setCurrentIndex(9);  // A
    d.BoutonListe(1, 0)->click();
    EXPECT_EQ(d.Liste(1)->count(), 2);
    EXPECT_EQ(d.Liste(1)->currentRow(), 1);
    d.BoutonListe(1, 3)->click();  // move A up
    EXPECT_EQ(d.Liste(1)->item(0)->text(), "A");
    // The entry under the mouse shows its diagram beside the list, until the mouse leaves.
    QListWidget* lib = d.Liste(1);
    QLabel* apercu = d.findChild<QLabel*>("Apercu1");
    QTest::mouseMove(lib->viewport(), lib->visualItemRect(lib->item(0)).center());
    EXPECT_TRUE(apercu->isVisible());
    QEvent quitte(QEvent::Leave);
    QApplication::sendEvent(lib->viewport(), &quitte);
    EXPECT_FALSE(apercu->isVisible());
    // Deleting asks first; No keeps the entry.
    dialogs.answers.push_back(MessageResult::Non);
    d.BoutonListe(1, 1)->click();
    EXPECT_EQ(d.Liste(1)->count(), 2);
    EXPECT_NE(dialogs.messages.back().texte.find("A"), std::string::npos);
    // The "On top" list holds 50 chords at most.
    for (int i = 0; i < 51; ++i) d.BoutonListe(2, 0)->click();
    EXPECT_EQ(d.Liste(2)->count(), 50);
    return Ok(d);
  });
  ASSERT_EQ(Config().ChordsLib.size(), 2u);
  EXPECT_EQ(Config().ChordsLib[0].Nom, "A");
  EXPECT_EQ(w->Partition().ChordList.size(), 50u);
  // Opened again: a click on a library entry makes it the current chord.
  Ouvrir([&](TFDiagramme& d) {
    EXPECT_EQ(d.Liste(1)->count(), 2);
    d.Liste(1)->setCurrentRow(1);
    emit d.Liste(1)->itemClicked(d.Liste(1)->item(1));
    EXPECT_EQ(d.Nom()->text(), "G");
    EXPECT_EQ(d.Courant().Tonique, 7);
    EXPECT_EQ(d.Fondamentale()->currentIndex(), 7);
    // Delete, confirmed.
    dialogs.answers.push_back(MessageResult::Oui);
    d.BoutonListe(1, 1)->click();
    EXPECT_EQ(d.Liste(1)->count(), 1);
    return static_cast<int>(QDialog::Rejected);
  });
  // The library is the user's, kept even when the dialog is cancelled.
  ASSERT_EQ(Config().ChordsLib.size(), 1u);
}

// ---- what a guitarist met in the dialog

// Clicks on a list entry as a user does.
void CliquerEntree(QListWidget* liste, int i) {
  ASSERT_LT(i, liste->count());
  const QPoint pt = liste->visualItemRect(liste->item(i)).center();
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, pt);
}

TEST_F(ChordDialogTest, TheListModeKeepsTheSpellingAndOkSavesIt) {
  Ouvrir([&](TFDiagramme& d) {
    auto* diese = d.findChild<QToolButton*>("BT_Diese");
    EXPECT_NE(diese, nullptr);
    if (!diese) return static_cast<int>(QDialog::Rejected);
    EXPECT_TRUE(diese->isChecked());
    d.Fondamentale()->setFocus();
    QTest::keyClicks(d.Fondamentale(), "F#");
    d.Typ()->setFocus();
    QTest::keyClicks(d.Typ(), "m");
    EXPECT_EQ(d.Nom()->text(), "F#m");
    for (const char* mode : {"Simplifie", "Tout", "Moyen"}) {
      auto* b = d.findChild<QToolButton*>(mode);
      EXPECT_NE(b, nullptr) << mode;
      if (!b) return static_cast<int>(QDialog::Rejected);
      QTest::mouseClick(b, Qt::LeftButton);
      EXPECT_TRUE(b->isChecked()) << mode;
      EXPECT_TRUE(diese->isChecked()) << mode;
      EXPECT_EQ(d.Nom()->text(), "F#m") << mode;
    }
    return Ok(d);
  });
  ASSERT_TRUE(Accord().Diagramme);
  EXPECT_EQ(Accord().Diagramme->Accord.Nom, "F#m");
  EXPECT_EQ(Accord().Diagramme->Accord.Diese, 1);
  EXPECT_EQ(Config().DiagSimpleMoyenTout, 1);
}

TEST_F(ChordDialogTest, TheNameFieldTakesTheChordsNameWithoutItsOmissions) {
  Notes({-1, 3, 2, 0, 1, 0});  // C, Em/5+, Gsus4add13 (no5)
  Ouvrir([&](TFDiagramme& d) {
    const std::vector<std::string> noms = d.Noms();
    const auto omis = std::find_if(noms.begin(), noms.end(),
                                   [](const std::string& n) { return n.find(" (no") != std::string::npos; });
    EXPECT_NE(omis, noms.end());
    if (omis == noms.end()) return static_cast<int>(QDialog::Rejected);
    CliquerEntree(d.DifferentsNoms(), static_cast<int>(omis - noms.begin()));
    EXPECT_EQ(d.Nom()->text().toStdString(), omis->substr(0, omis->find(" (no")));
    return static_cast<int>(QDialog::Rejected);
  });
}

TEST_F(ChordDialogTest, AChordOverItsThirdIsNamedWithItsBassEitherWay) {
  // Built from its root and bass.
  Ouvrir([&](TFDiagramme& d) {
    d.Fondamentale()->setFocus();
    QTest::keyClicks(d.Fondamentale(), "D");
    d.Basse()->setFocus();
    QTest::keyClicks(d.Basse(), "F#");
    EXPECT_EQ(d.Basse()->currentText(), "F#");
    EXPECT_EQ(d.Nom()->text(), "D/F#");
    return static_cast<int>(QDialog::Rejected);
  });
  // Drawn: 2 x 0 2 3 2.
  Notes({2, -1, 0, 2, 3, 2});
  Ouvrir([&](TFDiagramme& d) {
    EXPECT_EQ(d.Nom()->text(), "D/F#");
    return static_cast<int>(QDialog::Rejected);
  });
}

TEST_F(ChordDialogTest, AnEmptyBeatOpensOnTheChordOfItsKeyWithItsDiagrams) {
  struct Cas {
    int tonalite, mode;
    const char* nom;
  };
  for (const Cas& c : {Cas{0, 0, "C"}, Cas{-1, 0, "F"}, Cas{3, 1, "F#m"}}) {
    w->Partition().Mesure(1)->Tonalite = static_cast<int8_t>(c.tonalite);
    w->Partition().Mesure(1)->TonaliteMode = static_cast<uint8_t>(c.mode);
    Ouvrir([&](TFDiagramme& d) {
      EXPECT_EQ(d.Nom()->text(), c.nom);
      EXPECT_FALSE(d.Solutions().empty()) << c.nom;
      auto* grille = d.findChild<QListWidget*>("ImListeDiag");
      EXPECT_EQ(grille->count(), static_cast<int>(d.Solutions().size())) << c.nom;
      EXPECT_EQ(d.NbComb()->text(), QString("1/%1").arg(d.Solutions().size())) << c.nom;
      if (!d.Solutions().empty()) {
        EXPECT_EQ(d.Courant().Cases, d.Solutions().front().Cases) << c.nom;
      }
      return static_cast<int>(QDialog::Rejected);
    });
  }
}

TEST_F(ChordDialogTest, ThePreviewUnderTheMouseMovesNoList) {
  Ouvrir([&](TFDiagramme& d) {
    for (int l = 0; l < 3; ++l) Click(d.BoutonListe(l, 0));
    QApplication::processEvents();
    std::array<QRect, 3> avant;
    for (int l = 0; l < 3; ++l) avant[static_cast<size_t>(l)] = d.Liste(l)->geometry();
    for (int l = 0; l < 3; ++l) {
      QListWidget* liste = d.Liste(l);
      QTest::mouseMove(liste->viewport(), liste->visualItemRect(liste->item(0)).center());
      QApplication::processEvents();
      EXPECT_TRUE(d.findChild<QLabel*>(QString("Apercu%1").arg(l))->isVisible()) << l;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(d.Liste(k)->geometry(), avant[static_cast<size_t>(k)]) << l << " " << k;
    }
    return static_cast<int>(QDialog::Rejected);
  });
}

TEST_F(ChordDialogTest, CancelChangesNothingAndLeavesNoUndoStep) {
  Notes({3, 2, 0, 0, 0, 3});
  const cUndoRedo& h = w->Doc().Historique();
  const int pas = h.NbSnapshots();
  const std::string dernier = h.NomAnnuler();
  // A chord put on top of the score, then Cancel.
  Ouvrir([&](TFDiagramme& d) {
    Click(d.BoutonListe(2, 0));
    EXPECT_EQ(d.Liste(2)->count(), 1);
    return static_cast<int>(QDialog::Rejected);
  });
  EXPECT_TRUE(w->Partition().ChordList.empty());
  EXPECT_EQ(h.NbSnapshots(), pas);
  EXPECT_EQ(h.NomAnnuler(), dernier);
  // Cancel with nothing done.
  Ouvrir([](TFDiagramme&) { return static_cast<int>(QDialog::Rejected); });
  EXPECT_EQ(h.NbSnapshots(), pas);
  // With OK the list changes with the beat, in one step that Undo takes back.
  Ouvrir([&](TFDiagramme& d) {
    Click(d.BoutonListe(2, 0));
    return Ok(d);
  });
  EXPECT_EQ(w->Partition().ChordList.size(), 1u);
  EXPECT_EQ(h.NomAnnuler(), "Accord_Diagramme");
  w->Action("Edition_Annuler")->trigger();
  EXPECT_TRUE(w->Partition().ChordList.empty());
  EXPECT_FALSE(Accord().Diagramme);
}

TEST_F(ChordDialogTest, TheDialogKeepsItsWidthWhateverItShows) {
  std::vector<int> largeurs;
  const auto mesurer = [&](TFDiagramme& d) {
    QApplication::processEvents();
    largeurs.push_back(d.width());
  };
  Ouvrir([&](TFDiagramme& d) {  // the key's chord
    mesurer(d);
    Click(d.findChild<QPushButton*>("BT_Clear"));  // a user chord: no tones
    mesurer(d);
    return static_cast<int>(QDialog::Rejected);
  });
  Notes({-1, 7, 9, 9, 8, 7});  // a drawn E major shape with its names
  Ouvrir([&](TFDiagramme& d) {
    mesurer(d);
    return Ok(d);
  });
  Ouvrir([&](TFDiagramme& d) {  // the beat's chord
    mesurer(d);
    return static_cast<int>(QDialog::Rejected);
  });
  ASSERT_EQ(largeurs.size(), 4u);
  for (size_t i = 1; i < largeurs.size(); ++i) EXPECT_EQ(largeurs[i], largeurs[0]) << i;
}

}  // namespace
}  // namespace fw
