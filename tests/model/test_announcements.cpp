// What the editor announces: one announcement per edit, undo, redo or cursor
// move, naming the aspects it changed and the measures whose content changed;
// and the cursor never left on a track the multitrack view hides.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeHooks.h"
#include "Fixtures.h"
#include "model/Document.h"

namespace fw {
namespace {

using test::FakeHooks;
using test::NouvellePartition;

// Fixture: a four-measure score with a second track inserted after track 1 and reset, both tracks
// visible, then loaded into the document. Only after that does it subscribe, so every later
// announcement is appended to recues.
class AnnouncementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cPartition& p = doc.Partition();
    NouvellePartition(p, 4);
    p.InsererPisteApres(1);
    p.ReinitialiserPiste(2, false);
    p.Piste(1)->Visible = p.Piste(2)->Visible = true;
    // Loading happens before the subscription, so this first load is never in recues.
    doc.Charge();
    doc.Abonner([this](const Changements& c) { recues.push_back(c); });
  }
  cPartition& P() { return doc.Partition(); }
  cEditeur& Ed() { return doc.Editeur(); }

  // Members are built in declaration order, so hooks already exists when doc is constructed with a
  // reference to it.
  FakeHooks hooks;
  Document doc{hooks};
  std::vector<Changements> recues;
};

// One table row: a setup step, the action under test, the aspects that must and must not be
// announced, and optionally the exact changed measures.
struct Cas {
  const char* nom;
  // Whatever this step announces is discarded, because recues is cleared after it runs.
  std::function<void(cEditeur&, cPartition&)> preparer;  // not announced-checked
  std::function<void(cEditeur&, cPartition&)> agir;
  std::vector<Aspect> attendus;
  std::vector<Aspect> absents;
  // Pairs of measure and track compared for equality with MesuresModifiees, as in {2, 1} for a
  // digit typed on bar 2 of track 1.
  std::vector<std::pair<int, int>> mesures;  // exactly these, when not empty
};

TEST_F(AnnouncementTest, EachEditIsAnnouncedOnceWithWhatItChanged) {
  const auto rien = [](cEditeur&, cPartition&) {};
  const std::vector<Cas> cas = {
      {"a digit on bar 2 of track 1", [](cEditeur& e, cPartition&) { e.PlacerMesure(2); },
       [](cEditeur& e, cPartition&) { e.SaisirChiffre(5); },
       {Aspect::Mesures, Aspect::Historique, Aspect::Curseur},
       {Aspect::Structure, Aspect::Pistes, Aspect::Mixage, Aspect::Remplacee},
       {{2, 1}}},
      {"a cursor move", rien, [](cEditeur& e, cPartition&) { e.DeplacerCurseur(Groupe::Mesure, Sens::Suivant); },
       {Aspect::Curseur},
       {Aspect::Mesures, Aspect::Historique, Aspect::Structure},
       {}},
      {"undo of a digit", [](cEditeur& e, cPartition&) { e.PlacerMesure(3); e.SaisirChiffre(7); },
       [](cEditeur& e, cPartition&) { e.Annuler(); },
       {Aspect::Mesures, Aspect::Historique, Aspect::Curseur},
       {Aspect::Structure, Aspect::Remplacee},
       {{3, 1}}},
      {"redo of a digit",
       [](cEditeur& e, cPartition& p) {
         // The cursor is moved to track 2 first, which is why the redo must report measure 4 of
         // track 2 as {4, 2}.
         p.NumPisteEC = 2;
         e.PlacerMesure(4);
         e.SaisirChiffre(7);
         e.Annuler();
       },
       [](cEditeur& e, cPartition&) { e.Retablir(); },
       {Aspect::Mesures, Aspect::Historique},
       {Aspect::Structure},
       {{4, 2}}},
      {"a bar inserted", rien, [](cEditeur& e, cPartition&) { e.InsererMesure(); },
       {Aspect::Structure, Aspect::Historique}, {}, {}},
      {"a time signature from bar 2", [](cEditeur& e, cPartition&) { e.PlacerMesure(2); },
       [](cEditeur& e, cPartition&) { e.DefinirSignature(3, 4, false); },
       {Aspect::Entetes, Aspect::Historique},
       {Aspect::Structure, Aspect::Markers},
       {}},
      {"a marker", [](cEditeur& e, cPartition&) { e.PlacerMesure(3); },
       [](cEditeur& e, cPartition&) { e.EditerMarker(); },
       {Aspect::Markers, Aspect::Entetes},
       {Aspect::Structure},
       {{3, 0}, {4, 0}}},
      {"a track renamed", rien,
       [](cEditeur& e, cPartition& p) { e.Modifier("Track_Properties", [&] { p.Piste(1)->Nom = "Lead"; return true; }); },
       {Aspect::Pistes},
       {Aspect::Structure, Aspect::Mesures, Aspect::Mixage},
       {}},
      {"a track's strings", rien,
       [](cEditeur& e, cPartition& p) {
         ProprietesPiste pp;
         pp.Nom = p.Piste(1)->Nom;
         pp.NbCordes = 7;
         pp.Accordage = {64, 59, 55, 50, 45, 40, 35};
         pp.Couleur = p.Piste(1)->Couleur;
         e.ModifierPiste(pp);
       },
       {Aspect::Pistes, Aspect::Structure}, {}, {}},
      {"solo on track 2", rien,
       [](cEditeur& e, cPartition& p) { e.Modifier("TFW_MixTable", [&] { p.Piste(2)->Solo = true; return true; }); },
       {Aspect::Mixage},
       {Aspect::Structure, Aspect::Pistes, Aspect::Mesures, Aspect::Visibilite},
       {}},
      {"an instrument", rien,
       [](cEditeur& e, cPartition& p) { e.Modifier("TFInstruments", [&] { p.MidiChannels[0][0].Instrument = 30; return true; }); },
       {Aspect::Mixage},
       {Aspect::Structure, Aspect::Pistes},
       {}},
      {"track 2 hidden", rien,
       [](cEditeur& e, cPartition& p) { e.Modifier("TFW_MixTable", [&] { p.Piste(2)->Visible = false; return true; }); },
       {Aspect::Visibilite},
       {Aspect::Pistes, Aspect::Mixage},
       {}},
      {"the title", rien,
       [](cEditeur& e, cPartition& p) { e.Modifier("Fichier_Proprietes", [&] { p.Informations.Titre = "Song"; return true; }); },
       {Aspect::Informations},
       {Aspect::Structure, Aspect::Mesures},
       {}},
      {"a new state", rien, [](cEditeur& e, cPartition&) { e.NouvelEtat(); },
       {Aspect::Remplacee, Aspect::Historique}, {}, {}},
  };
  // Each case reloads the document, runs its setup, clears recues, and then requires its action to
  // produce exactly one announcement.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    doc.Charge();
    c.preparer(Ed(), P());
    recues.clear();
    c.agir(Ed(), P());
    // ASSERT_EQ returns from the whole test body, so one failing case also stops all the cases
    // after it.
    ASSERT_EQ(recues.size(), 1u);
    const Changements& r = recues.front();
    // The aspect's numeric value is streamed so that a failure shows which flag was wrong.
    for (Aspect a : c.attendus) EXPECT_TRUE(r.Contient(a)) << static_cast<unsigned>(a);
    for (Aspect a : c.absents) EXPECT_FALSE(r.Contient(a)) << static_cast<unsigned>(a);
    if (!c.mesures.empty()) EXPECT_EQ(r.MesuresModifiees, c.mesures);
  }
}

// A Modifier whose lambda returns false reports false, yet it still announces exactly the Curseur
// bit and no other aspect.
TEST_F(AnnouncementTest, AnEditThatChangesNothingAnnouncesTheCursorOnly) {
  recues.clear();
  EXPECT_FALSE(Ed().Modifier("Nothing", [] { return false; }));
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].Aspects, static_cast<uint32_t>(Aspect::Curseur));
  // Nothing to undo: no announcement at all.
  recues.clear();
  // Drains the undo history until Annuler fails; one more Annuler must then fail without
  // announcing anything.
  while (Ed().Annuler()) {
  }
  recues.clear();
  EXPECT_FALSE(Ed().Annuler());
  EXPECT_TRUE(recues.empty());
}

// While the Lot object is alive, the edits and the cursor move announce nothing; when it is
// destroyed at the closing brace, a single announcement carries both Mesures and Curseur.
TEST_F(AnnouncementTest, NestedEditsAreAnnouncedOnceByTheOutermost) {
  recues.clear();
  {
    cEditeur::Lot lot(Ed());
    Ed().SaisirChiffre(3);
    Ed().DeplacerCurseur(Groupe::Accord, Sens::Suivant);
    Ed().SaisirChiffre(4);
    EXPECT_TRUE(recues.empty());
  }
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_TRUE(recues[0].Contient(Aspect::Mesures));
  EXPECT_TRUE(recues[0].Contient(Aspect::Curseur));
}

TEST_F(AnnouncementTest, UndoNeverLeavesTheCursorOnATrackTheMultitrackViewHides) {
  // Single-track view: the cursor track is hidden in the mixer, then a note
  // is typed on it.
  P().NumPisteEC = 2;
  Ed().Modifier("TFW_MixTable", [&] {
    P().Piste(2)->Visible = false;
    return true;
  });
  Ed().SaisirChiffre(5);
  // The multitrack view shows the cursor track again (outside the history).
  Ed().Options().Multipiste = true;
  P().Piste(2)->Visible = true;
  recues.clear();
  // Undo brings back the state where track 2 is hidden, with the cursor on it.
  ASSERT_TRUE(Ed().Annuler());
  EXPECT_FALSE(P().Piste(2)->Visible);
  // The cursor moves off the now hidden track 2 onto track 1.
  EXPECT_EQ(P().NumPisteEC, 1);
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_TRUE(recues[0].Contient(Aspect::Visibilite));
  // What is typed next goes to the visible track.
  Ed().SaisirChiffre(6);
  // The next digit lands on track 1 at the current string, and the matching slot on track 2 stays
  // empty.
  EXPECT_EQ(P().MesurePiste(1, 1)->Accord(1)->Note(P().CordeEC)->Case, 6);
  EXPECT_EQ(P().MesurePiste(1, 2)->Accord(1)->Note(1)->TypeNote, NOTE_VIDE);
}

// When the restored state hides both tracks, the cursor stays on track 1 and that track is made
// visible again.
TEST_F(AnnouncementTest, WithEveryTrackHiddenTheCursorTrackIsShown) {
  Ed().Modifier("TFW_MixTable", [&] {
    P().Piste(1)->Visible = P().Piste(2)->Visible = false;
    return true;
  });
  Ed().Options().Multipiste = true;
  P().Piste(1)->Visible = true;
  Ed().SaisirChiffre(2);
  // Undo to the state where both are hidden.
  ASSERT_TRUE(Ed().Annuler());
  EXPECT_EQ(P().NumPisteEC, 1);
  EXPECT_TRUE(P().Piste(1)->Visible);
}

}  // namespace
}  // namespace fw
