// The effect dialogs: the curve editor's mouse rules under real mouse
// events, the presets and amplitude list, and what the bend, grace note,
// trill, brush, text, dynamics and fingering commands leave on the score.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "UiFixtures.h"
#include "model/Snapshot.h"
#include "ui/controllers/EffectCommands.h"
#include "ui/dialogs/EffectDialogs.h"
#include "ui/window/MainWindow.h"

namespace fw {
namespace {

using Points = std::vector<std::tuple<int, int, int>>;  // position, value, vibrato

Points PointsDe(const EtatCourbe& e) {
  Points p;
  for (const cEffet_Forme& f : e.Resultat().Points) p.emplace_back(f.Position, f.Valeur, f.Vibrato);
  return p;
}

// One mouse action on the drawing area, at a grid position and value.
struct Geste {
  enum Sorte { Clic, ClicDroit, Glisser } sorte;
  int position, valeur;
};

struct CasCourbe {
  const char* nom;
  std::vector<Geste> gestes;
  Points attendus;
};

// A new bend (the "Bend" preset, one tone) under presses and drags.
TEST(CurveEditor, MouseRulesOnANewBend) {
  test::FreshStart();
  const std::vector<CasCourbe> cas = {
      {"new bend", {}, {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"left click on a point at its height deletes it", {{Geste::Clic, 30, 100}}, {{0, 0, 0}, {60, 100, 0}}},
      {"the first and last points are never deleted", {{Geste::Clic, 0, 0}, {Geste::Clic, 60, 100}},
       {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"right clicks step the vibrato 1, 2, 3", {{Geste::ClicDroit, 30, 100}, {Geste::ClicDroit, 30, 100},
        {Geste::ClicDroit, 30, 100}}, {{0, 0, 0}, {30, 100, 3}, {60, 100, 0}}},
      {"a fourth right click takes it off", {{Geste::ClicDroit, 30, 100}, {Geste::ClicDroit, 30, 100},
        {Geste::ClicDroit, 30, 100}, {Geste::ClicDroit, 30, 100}}, {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"a taken neighbour blocks a new point", {{Geste::Clic, 31, 100}, {Geste::Clic, 29, 50}},
       {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"nothing is added at position 1", {{Geste::Clic, 1, 50}}, {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"a free position takes a point", {{Geste::Clic, 15, 50}},
       {{0, 0, 0}, {15, 50, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"a right click adds it with vibrato", {{Geste::ClicDroit, 45, 150}},
       {{0, 0, 0}, {30, 100, 0}, {45, 150, 1}, {60, 100, 0}}},
      {"a click at another height moves the point", {{Geste::Clic, 30, 200}}, {{0, 0, 0}, {30, 200, 0}, {60, 100, 0}}},
      {"a right click at another height moves it with vibrato", {{Geste::ClicDroit, 60, 50}},
       {{0, 0, 0}, {30, 100, 0}, {60, 50, 1}}},
      {"a left click on the first point at its height keeps it", {{Geste::Clic, 0, 0}},
       {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"position -1 counts as 0", {{Geste::Clic, -1, 75}}, {{0, 75, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"outside the grid and above three tones: ignored", {{Geste::Clic, 64, 50}, {Geste::Clic, 20, 325}},
       {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}}},
      {"dragging a point moves it", {{Geste::Glisser, 30, 250}}, {{0, 0, 0}, {30, 250, 0}, {60, 100, 0}}},
      {"a press on a free position adds a point that the drag carries", {{Geste::Glisser, 20, 250}},
       {{0, 0, 0}, {20, 250, 0}, {30, 100, 0}, {60, 100, 0}}},
  };
  for (const CasCourbe& c : cas) {
    TFEffetCourbe d(GenreCourbe::Bend, nullptr, 1.0);
    CurveEditor* zone = d.Editeur();
    const GeometrieCourbe& g = zone->Geometrie();
    for (const Geste& geste : c.gestes) {
      const QPoint pt(g.X(geste.position), g.Y(geste.valeur));
      if (geste.sorte == Geste::Glisser) {
        // Press where the point is, move with the button held, release.
        const int depuis = d.Etat().APoint(geste.position) ? d.Etat().ValeurA(geste.position) : 0;
        QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(g.X(geste.position), g.Y(depuis)));
        QMouseEvent move(QEvent::MouseMove, pt, zone->mapToGlobal(pt), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &move);
        QTest::mouseRelease(zone, Qt::LeftButton, {}, pt);
      } else {
        QTest::mouseClick(zone, geste.sorte == Geste::ClicDroit ? Qt::RightButton : Qt::LeftButton, {}, pt);
      }
    }
    EXPECT_EQ(PointsDe(d.Etat()), c.attendus) << c.nom;
  }
}

TEST(CurveEditor, GeometryAtDoubleScale) {
  GeometrieCourbe g{GenreCourbe::TremoloBar, 2.0};
  EXPECT_EQ(g.L(), 20);
  EXPECT_EQ(g.B(), 260);
  EXPECT_EQ(g.X(60), 620);
  EXPECT_EQ(g.Y(-600), 500);  // 10 s pixels per 50
  EXPECT_EQ(g.Position(20 + 10 * 61), 60);
  EXPECT_EQ(g.Position(20 + 10 * 62), std::nullopt);
  EXPECT_EQ(g.Valeur(260 + 20 * 12), -600);
  EXPECT_EQ(g.Valeur(260 + 20 * 13), std::nullopt);
}

TEST(CurveDialog, PresetsAmplitudesAndClear) {
  test::FreshStart();
  TFEffetCourbe d(GenreCourbe::Bend, nullptr, 0.5);
  EXPECT_EQ(d.Amplitudes()->currentItem()->text(), "Full");
  EXPECT_TRUE(d.BoutonType(1)->isChecked());
  EXPECT_TRUE(d.Duree()->text().endsWith("0.500"));
  // "Bend/Release" then "½": that preset at half a tone; hand-made points go.
  d.BoutonType(2)->click();
  EXPECT_FALSE(d.BoutonType(1)->isChecked());
  QTest::mouseClick(d.Editeur(), Qt::LeftButton, {},
                    QPoint(d.Editeur()->Geometrie().X(50), d.Editeur()->Geometrie().Y(200)));
  d.Amplitudes()->setCurrentRow(10);
  emit d.Amplitudes()->itemClicked(d.Amplitudes()->item(10));
  EXPECT_EQ(PointsDe(d.Etat()), (Points{{0, 0, 0}, {15, 50, 0}, {30, 50, 0}, {45, 0, 0}, {60, 0, 0}}));
  EXPECT_EQ(d.Etat().Resultat().TypeBend, 2);
  EXPECT_EQ(d.Etat().Resultat().Valeur, 50);
  // Releasing the pressed type leaves no type: OK would remove the bend.
  d.BoutonType(2)->click();
  EXPECT_EQ(d.Etat().Resultat().TypeBend, 0);
  EXPECT_TRUE(d.Etat().Resultat().Points.empty());
  d.BoutonType(4)->click();
  d.Effacer()->click();
  EXPECT_FALSE(d.BoutonType(4)->isChecked());
  EXPECT_EQ(d.Etat().Resultat().TypeBend, 0);

  // An existing tremolo bar of amplitude 250 opens on "± 2 ½" with its points.
  cEffet_Bend tb;
  tb.TypeBend = TREMOLO_DIVE;
  tb.Valeur = 250;
  tb.Points = {{0, 0, 0}, {40, -250, 2}, {60, -250, 0}};
  TFEffetCourbe t(GenreCourbe::TremoloBar, &tb, 1.0);
  EXPECT_EQ(t.Amplitudes()->currentRow(), 7);
  EXPECT_EQ(t.Amplitudes()->currentItem()->text(), QString::fromUtf8("± 2 ½"));
  EXPECT_TRUE(t.BoutonType(TREMOLO_DIVE)->isChecked());
  EXPECT_EQ(PointsDe(t.Etat()), (Points{{0, 0, 0}, {40, -250, 2}, {60, -250, 0}}));
  EXPECT_EQ(t.Etat().Resultat().Valeur, 250);
}

// ---- the commands in the window

class EffectCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    w = std::make_unique<TMainForm>(&dialogs);
    w->Effets()->Jouer = [this](const ScoreSnapshot& etat) { joues.push_back(std::make_shared<ScoreSnapshot>(etat)); };
    // A note at fret 3 on string 1 of the first beat.
    CommandeEnCours c(w->Doc().Editeur(), "Saisie_Note");
    w->Doc().Editeur().SaisirChiffre(3, true);
    w->MajActions();
  }
  void TearDown() override {
    w.reset();
    DefinirTraducteur({});
    Config() = cConfig{};
  }
  // Runs a command; `repondre` plays the user in its dialog.
  template <class D>
  void Lancer(const char* commande, std::function<int(D&)> repondre) {
    int vus = 0;
    w->Effets()->Montrer = [&](QDialog& d) {
      ++vus;
      auto* dialogue = dynamic_cast<D*>(&d);
      EXPECT_NE(dialogue, nullptr) << commande;
      if (!dialogue) return static_cast<int>(QDialog::Rejected);
      dialogue->show();
      QCoreApplication::processEvents();  // what the dialog does once it is on screen
      return repondre(*dialogue);
    };
    w->Action(commande)->trigger();
    w->Effets()->Montrer = nullptr;
    ouverts = vus;
  }
  cNote& Note() { return *w->Partition().AccordEC()->Note(1); }
  cAccord& Accord() { return *w->Partition().AccordEC(); }
  std::string Etape() { return w->Doc().Historique().PeutAnnuler() ? w->Doc().Historique().NomAnnuler() : ""; }

  test::FakeDialogs dialogs;
  std::unique_ptr<TMainForm> w;
  std::vector<std::shared_ptr<ScoreSnapshot>> joues;
  int ouverts = 0;
};

int Ok(QDialog& d) {
  d.accept();
  return d.result();
}
int Annuler(QDialog& d) {
  d.reject();
  return d.result();
}

TEST_F(EffectCommandTest, BendFromTheMenuIsOneUndoStep) {
  EXPECT_TRUE(w->Action("EffetNote_BendType")->isEnabled());
  Lancer<TFEffetCourbe>("EffetNote_BendType", [](TFEffetCourbe& d) {
    d.BoutonType(BEND_PREBEND)->click();
    return Ok(d);
  });
  ASSERT_TRUE(Note().EffetsNote && Note().EffetsNote->Bend);
  EXPECT_EQ(Note().EffetsNote->Bend->TypeBend, BEND_PREBEND);
  EXPECT_EQ(Note().EffetsNote->Bend->Points, (std::vector<cEffet_Forme>{{0, 100, 0}, {60, 100, 0}}));
  EXPECT_EQ(Etape(), "EffetNote_BendType");
  // Opened again it shows the bend; releasing its type and OK removes it.
  Lancer<TFEffetCourbe>("EffetNote_BendType", [](TFEffetCourbe& d) {
    EXPECT_TRUE(d.BoutonType(BEND_PREBEND)->isChecked());
    d.BoutonType(BEND_PREBEND)->click();
    return Ok(d);
  });
  EXPECT_FALSE(Note().EffetsNote);
  w->Action("Edition_Annuler")->trigger();
  ASSERT_TRUE(Note().EffetsNote && Note().EffetsNote->Bend);
  // Play hears the curve on the cursor note, the score keeps its own.
  Lancer<TFEffetCourbe>("EffetNote_BendType", [&](TFEffetCourbe& d) {
    d.BoutonType(BEND_BEND)->click();
    d.findChild<QPushButton*>("BT_Play")->click();
    return Annuler(d);
  });
  ASSERT_EQ(joues.size(), 1u);
  cPartition entendue;
  joues[0]->Restaurer(entendue);
  EXPECT_EQ(entendue.AccordEC()->Note(1)->EffetsNote->Bend->TypeBend, BEND_BEND);
  EXPECT_EQ(Note().EffetsNote->Bend->TypeBend, BEND_PREBEND);
  // On a port limited to one tone a two-tone bend is refused with a warning
  // and the note is heard plain.
  Config().LimitBend[static_cast<size_t>(w->Partition().Piste(1)->Port - 1)] = true;
  Lancer<TFEffetCourbe>("EffetNote_BendType", [&](TFEffetCourbe& d) {
    d.Amplitudes()->setCurrentRow(4);  // 2 tones
    emit d.Amplitudes()->itemClicked(d.Amplitudes()->item(4));
    d.findChild<QPushButton*>("BT_Play")->click();
    return Annuler(d);
  });
  ASSERT_EQ(joues.size(), 2u);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  cPartition simple;
  joues[1]->Restaurer(simple);
  EXPECT_FALSE(simple.AccordEC()->Note(1)->EffetsNote && simple.AccordEC()->Note(1)->EffetsNote->Bend);
}

TEST_F(EffectCommandTest, GraceNoteOkCancelAndClear) {
  // Cancelling a new grace note leaves none, and its button up.
  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", Annuler);
  EXPECT_EQ(ouverts, 1);
  EXPECT_FALSE(Note().EffetsNote);
  EXPECT_FALSE(w->Action("EffetNote_Appogiature")->isChecked());

  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", [](TFEffetGraceNote& d) {
    EXPECT_EQ(d.Case()->text(), "3");  // starts from the note's fret
    d.Case()->setText("5");
    d.BoutonDuree(3)->click();
    d.Transitions()->button(2)->click();
    d.BoutonNuance(4)->click();
    return Ok(d);
  });
  ASSERT_TRUE(Note().EffetsNote && Note().EffetsNote->GraceNote);
  EXPECT_TRUE(w->Action("EffetNote_Appogiature")->isChecked());
  const cEffet_Appogiature attendu{5, 4, 2, 3};
  EXPECT_EQ(*Note().EffetsNote->GraceNote, attendu);
  EXPECT_EQ(Etape(), "EffetNote_Appogiature");

  // Changes to an existing grace note are undone by Cancel.
  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", [](TFEffetGraceNote& d) {
    EXPECT_EQ(d.Case()->text(), "5");
    EXPECT_TRUE(d.BoutonDuree(3)->isChecked());
    d.Morte()->click();
    d.BoutonNuance(8)->click();
    return Annuler(d);
  });
  EXPECT_EQ(*Note().EffetsNote->GraceNote, attendu);

  // A fret above the track's frets is refused and the dialog stays open.
  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", [&](TFEffetGraceNote& d) {
    d.Case()->setText("25");
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(dialogs.Texts().back(), Traduire("Dlg-SaisieIncorrecte"));
    d.Morte()->click();
    return Ok(d);
  });
  EXPECT_EQ(Note().EffetsNote->GraceNote->Case, -1);

  // Clear takes it away.
  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", [](TFEffetGraceNote& d) {
    EXPECT_TRUE(d.Morte()->isChecked());
    EXPECT_TRUE(d.Case()->text().isEmpty());
    d.BoutonEffacer()->click();
    return d.result();
  });
  EXPECT_FALSE(Note().EffetsNote);
}

TEST_F(EffectCommandTest, GraceNoteIsHeardLiveAndNotAgainAfterwards) {
  Config().EcouterGraceNote = true;
  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", [](TFEffetGraceNote& d) {
    d.Case()->setText("7");
    return Ok(d);
  });
  // Heard on opening and on each change, with the grace note as shown;
  // closed with the listen button down, the beat is not sounded again.
  ASSERT_GE(joues.size(), 2u);
  cPartition entendue;
  joues.back()->Restaurer(entendue);
  EXPECT_EQ(entendue.AccordEC()->Note(1)->EffetsNote->GraceNote->Case, 7);
  const size_t avant = joues.size();
  Lancer<TFEffetGraceNote>("EffetNote_Appogiature", [](TFEffetGraceNote& d) {
    d.BoutonEcouter()->setChecked(false);
    return Ok(d);
  });
  EXPECT_FALSE(Config().EcouterGraceNote);
  // Heard on opening (the button was down), then once by the window after OK.
  EXPECT_EQ(joues.size(), avant + 2);
}

TEST_F(EffectCommandTest, TrillChecksTheFretAndRemembersThePeriod) {
  Lancer<TFEffetTrill>("EffetNote_Trill", [&](TFEffetTrill& d) {
    EXPECT_TRUE(d.BoutonPeriode(1)->isChecked());  // the rightmost at start
    d.Case()->setText("25");
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    d.Case()->setText("5");
    d.BoutonPeriode(3)->click();
    return Ok(d);
  });
  EXPECT_EQ(Note().EffetsNote->TrillCase, 5);
  EXPECT_EQ(Note().EffetsNote->TrillPeriode, 3);
  // The command on a trilled note removes the trill without a dialog.
  Lancer<TFEffetTrill>("EffetNote_Trill", Annuler);
  EXPECT_EQ(ouverts, 0);
  EXPECT_FALSE(Note().EffetsNote && Note().EffetsNote->HasTrill());
  Lancer<TFEffetTrill>("EffetNote_Trill", [](TFEffetTrill& d) {
    EXPECT_TRUE(d.BoutonPeriode(3)->isChecked());
    return Annuler(d);
  });
  EXPECT_FALSE(Note().EffetsNote);
}

TEST_F(EffectCommandTest, BrushValuesReachTheBeat) {
  Config().BrushDuration = 4;
  Lancer<TFEffetBrush>("EffetAccord_BrushUp", [](TFEffetBrush& d) {  // code 21: brush down
    EXPECT_TRUE(d.BoutonDuree(4)->isChecked());
    d.BoutonDuree(2)->click();
    d.Rasgueado()->click();
    return Ok(d);
  });
  ASSERT_TRUE(Accord().EffetsAccord);
  EXPECT_EQ(Accord().EffetsAccord->BrushDown, 2);
  EXPECT_TRUE(Accord().EffetsAccord->Rasgueado);
  EXPECT_EQ(Config().BrushDuration, 2);
  // Again: cleared without a dialog.
  Lancer<TFEffetBrush>("EffetAccord_BrushUp", Annuler);
  EXPECT_EQ(ouverts, 0);
  EXPECT_EQ(Accord().EffetsAccord ? Accord().EffetsAccord->BrushDown : 0, 0);
  // Cancel leaves no brush and no rasgueado; the dialog starts from the speed and rasgueado used last.
  Lancer<TFEffetBrush>("EffetAccord_BrushDown", [](TFEffetBrush& d) {
    EXPECT_TRUE(d.BoutonDuree(2)->isChecked());
    EXPECT_TRUE(d.Rasgueado()->isChecked());
    return Annuler(d);
  });
  EXPECT_FALSE(Accord().EffetsAccord && (Accord().EffetsAccord->BrushUp || Accord().EffetsAccord->Rasgueado));
}

TEST_F(EffectCommandTest, TextDynamicsAndFingerings) {
  Lancer<TFText>("Accord_Texte", [](TFText& d) {
    d.Champ()->setText(QString(60, 'a'));
    return Ok(d);
  });
  ASSERT_TRUE(Accord().Texte);
  EXPECT_EQ(Accord().Texte->Texte, std::string(50, 'a'));
  EXPECT_EQ(Etape(), "Accord_Texte");
  Lancer<TFText>("Accord_Texte", [](TFText& d) {
    d.Champ()->clear();
    return Ok(d);
  });
  EXPECT_FALSE(Accord().Texte);

  // Dynamics: the cursor note, or the whole beat when asked; the beat sounds.
  Accord().Note(2)->Nuance = 6;
  joues.clear();
  w->Action("Dynamic_p")->trigger();
  EXPECT_EQ(Note().Nuance, 3);
  EXPECT_EQ(Accord().Note(2)->Nuance, 6);
  EXPECT_TRUE(w->Action("Dynamic_p")->isChecked());
  EXPECT_EQ(joues.size(), 1u);
  w->Action("Dynamic_Accord")->trigger();
  w->Action("Dynamic_ff")->trigger();
  EXPECT_EQ(Accord().Note(2)->Nuance, 7);
  w->Action("Dynamic_SetDefault")->trigger();
  EXPECT_EQ(w->Doc().Editeur().Options().NuanceDefaut, 7);

  // The same finger twice leaves the note without one.
  w->Action("DoigteMG2")->trigger();
  EXPECT_EQ(Note().DoigteMG, 2);
  EXPECT_TRUE(w->Action("DoigteMG2")->isChecked());
  w->Action("DoigteMD3")->trigger();
  w->Action("DoigteMG2")->trigger();
  EXPECT_EQ(Note().DoigteMG, -1);
  EXPECT_EQ(Note().DoigteMD, 3);
  EXPECT_EQ(Etape(), "DoigteMG2");
}

}  // namespace
}  // namespace fw
