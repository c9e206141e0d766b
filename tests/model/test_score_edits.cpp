// The score edits of the commands and the mixer: each changes what it says
// as one undoable step, undo gives the state back, and a refused request
// leaves the history alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeHooks.h"
#include "Fixtures.h"
#include "model/Document.h"
#include "model/ScoreEdits.h"
#include "model/Snapshot.h"

namespace fw {
namespace {

using test::FakeHooks;
using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;

// Each test works through a Document over FakeHooks. doc.Charge at the end of SetUp takes the
// built score as the loaded state, so later tests expect the history to hold one snapshot and the
// document to be unmodified before any edit.
class ScoreEditsTest : public ::testing::Test {
 protected:
  // Three tracks on port 1: guitar (channels 1/2), bass (3/4), drums (10/10);
  // four bars, bar 1 of track 1 with a note on string 2 and an empty beat.
  void SetUp() override {
    cPartition& p = doc.Partition();
    NouvellePartition(p, 4);
    for (int t = 2; t <= 3; ++t) {
      // Each inserted track is reset right away so its measures hold beats like track 1's.
      p.InsererPisteApres(t - 1);
      p.ReinitialiserPiste(t, false);
    }
    const int canaux[3][2] = {{1, 2}, {3, 4}, {10, 10}};
    const char* noms[3] = {"Guitar", "Bass", "Drums"};
    for (int t = 1; t <= 3; ++t) {
      cPiste& piste = *p.Piste(t);
      piste.Nom = noms[t - 1];
      piste.Port = 1;
      piste.Channel = canaux[t - 1][0];
      piste.ChannelE = canaux[t - 1][1];
      piste.Visible = true;
    }
    p.Piste(3)->Batterie = true;
    Remplir(p, 1, 1, {{}, {}});
    PoserNote(p, 1, 1, 1, 2);
    p.MesurePiste(1, 1)->Accord(2)->Statut = ACCORD_VIDE;
    // Volume 10 and instrument 25 mark the guitar's main channel. The channel tests can then tell
    // these settings from the untouched defaults of volume 13 and instrument 24.
    CanalMidi(p, 1, 1).Volume = 10;
    CanalMidi(p, 1, 1).Instrument = 25;
    doc.Charge();
  }
  cPartition& P() { return doc.Partition(); }
  cEditeur& Ed() { return doc.Editeur(); }
  // A snapshot of the current score; Comparer(...).Vide() on two snapshots tells whether the state
  // is unchanged.
  std::shared_ptr<const ScoreSnapshot> Etat() { return ScoreSnapshot::Prendre(P(), nullptr); }

  FakeHooks hooks;
  Document doc{hooks};
};

// One row of the table: where the cursor goes, the edit to run, whether it should change the
// score, and a check of the new state that is used only when it does.
struct Cas {
  const char* nom;
  std::function<void(cPartition&)> placer;  // the cursor, before the edit
  std::function<bool(cEditeur&)> agir;
  bool change;                                   // expected result
  std::function<bool(const cPartition&)> verifier;  // the changed state
};

// Each case runs on a fresh score: the result, the state, one step of
// history (none when refused), and undo giving the state back.
TEST_F(ScoreEditsTest, EachEditIsOneUndoableStep) {
  // surNote puts the cursor on the note at string 2 of beat 1, and surVide on string 1 of the
  // empty beat 2.
  const auto surNote = [](cPartition& p) { p.NumMesureEC = 1; p.NumAccordEC = 1; p.CordeEC = 2; };
  const auto surVide = [](cPartition& p) { p.NumMesureEC = 1; p.NumAccordEC = 2; p.CordeEC = 1; };
  ChordRecord re;
  re.Nom = "D";
  // One fret per string, 1 to 7, with -1 for a string the chord does not play. Strings 1 to 4 get
  // notes, string 2 at fret 3, while string 5 stays empty.
  re.Cases = {2, 3, 2, 0, -1, -1, -1};
  // The lambda reads the beat under the cursor, so it follows whichever placer the row used.
  const auto accord = [](const cPartition& p) { return p.MesurePiste(1, 1)->Accord(p.NumAccordEC); };
  const auto note = [](const cPartition& p, int corde) { return p.MesurePiste(1, 1)->Accord(1)->Note(corde); };
  const std::vector<Cas> cas = {
      {"tempo", surNote, [](cEditeur& e) { return DefinirTempo(e, 96); }, true,
       [](const cPartition& p) { return p.Tempo == 96; }},
      {"the same tempo is no edit", surNote, [](cEditeur& e) { return DefinirTempo(e, 120); }, false, nullptr},
      {"score information", surNote,
       [](cEditeur& e) {
         cInformations i = e.Partition().Informations;
         i.Titre = "Song";
         return DefinirInformations(e, i);
       },
       true, [](const cPartition& p) { return p.Informations.Titre == "Song"; }},
      {"beat text, cut to 50 characters", surNote,
       [](cEditeur& e) { return DefinirTexteAccord(e, std::string(60, 'x')); }, true,
       [&](const cPartition& p) { return accord(p)->Texte && accord(p)->Texte->Texte == std::string(50, 'x'); }},
      {"mix table change", surNote,
       [](cEditeur& e) {
         cTableMixEvent m;
         m.MixTempo = 90;
         return DefinirChangementMix(e, m);
       },
       true, [&](const cPartition& p) { return accord(p)->MixEvent && accord(p)->MixEvent->MixTempo == 90; }},
      {"dynamic of the cursor note", surNote, [](cEditeur& e) { return DefinirNuance(e, 3, false); }, true,
       [&](const cPartition& p) { return note(p, 2)->Nuance == 3 && note(p, 1)->Nuance != 3; }},
      {"dynamic of the whole beat", surNote, [](cEditeur& e) { return DefinirNuance(e, 3, true); }, true,
       [&](const cPartition& p) { return note(p, 2)->Nuance == 3 && note(p, 1)->Nuance == 3; }},
      {"left-hand finger", surNote, [](cEditeur& e) { return BasculerDoigte(e, true, 2); }, true,
       [&](const cPartition& p) { return note(p, 2)->DoigteMG == 2 && note(p, 2)->DoigteMD == -1; }},
      {"no finger on an empty slot", surVide, [](cEditeur& e) { return BasculerDoigte(e, false, 1); }, false,
       nullptr},
      {"a diagram on an empty beat plays its strings", surVide,
       [&](cEditeur& e) { return DefinirDiagramme(e, re, {re}); }, true,
       [&](const cPartition& p) {
         const cAccord* a = accord(p);
         return a->Diagramme && a->Diagramme->Accord.Nom == "D" && a->Statut == ACCORD_NORMAL &&
                a->Note(1)->TypeNote == NOTE_NORMALE && a->Note(2)->Case == 3 && a->Note(5)->TypeNote == NOTE_VIDE &&
                p.ChordList.size() == 1;
       }},
      {"a diagram over notes keeps them", surNote, [&](cEditeur& e) { return DefinirDiagramme(e, re, {}); }, true,
       [&](const cPartition& p) {
         const cAccord* a = accord(p);
         return a->Diagramme && a->Note(1)->TypeNote == NOTE_VIDE && a->Note(2)->Case == 3;
       }},
      {"marker on bar 3", surNote, [](cEditeur& e) { return PoserMarker(e, 3, "Verse", 0x00ff00); }, true,
       [](const cPartition& p) {
         return p.NbMarkers() == 1 && p.Mesure(3)->Marker->Nom == "Verse" && p.Mesure(3)->Marker->Couleur == 0x00ff00;
       }},
      {"no marker past the last bar", surNote, [](cEditeur& e) { return PoserMarker(e, 5, "Verse", 0); }, false,
       nullptr},
      {"no marker to remove", surNote, [](cEditeur& e) { return SupprimerMarker(e, 2); }, false, nullptr},
      {"instrument on both channels", surNote, [](cEditeur& e) { return DefinirInstrument(e, 1, 30); }, true,
       [](const cPartition& p) {
         return p.MidiChannels[0][0].Instrument == 30 && p.MidiChannels[0][1].Instrument == 30;
       }},
      {"no instrument 128", surNote, [](cEditeur& e) { return DefinirInstrument(e, 1, 128); }, false, nullptr},
      {"hide a track", surNote, [](cEditeur& e) { return DefinirVisibilite(e, 2, false); }, true,
       [](const cPartition& p) { return !p.Piste(2)->Visible; }},
      {"no track 4", surNote, [](cEditeur& e) { return DefinirSolo(e, 4, true); }, false, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // TEST_F runs SetUp once, so each row calls it again to rebuild the fresh score, cursor and
    // history before its edit.
    SetUp();
    c.placer(P());
    const auto avant = Etat();
    // The history count is taken before the edit, so the check is relative to it.
    const int pas = doc.Historique().NbSnapshots();
    EXPECT_EQ(c.agir(Ed()), c.change);
    EXPECT_EQ(doc.Historique().NbSnapshots(), pas + (c.change ? 1 : 0));
    if (!c.change) {
      // A refused edit must also leave the document unmodified.
      EXPECT_FALSE(doc.Modifie());
      continue;
    }
    EXPECT_TRUE(c.verifier(P()));
    // The state must differ before the undo, so an edit that changes nothing cannot pass the final
    // comparison.
    EXPECT_FALSE(Etat()->Comparer(*avant).Vide());
    ASSERT_TRUE(Ed().Annuler());
    EXPECT_TRUE(Etat()->Comparer(*avant).Vide());
  }
}

TEST_F(ScoreEditsTest, MarkersAreRenamedMovedAndRemoved) {
  ASSERT_TRUE(PoserMarker(Ed(), 2, "Intro", 255));
  ASSERT_TRUE(PoserMarker(Ed(), 2, "Chorus", 0x123456));  // the bar's marker is renamed
  EXPECT_EQ(P().NbMarkers(), 1);
  EXPECT_EQ(P().Mesure(2)->Marker->Nom, "Chorus");
  // The fifth argument names the bar the marker is moved from. A 120-character name is cut to
  // cMarker::kLongueurMax.
  ASSERT_TRUE(PoserMarker(Ed(), 4, std::string(120, 'm'), 255, 2));  // moved from bar 2, name cut
  EXPECT_EQ(P().NbMarkers(), 1);
  EXPECT_FALSE(P().Mesure(2)->Marker);
  EXPECT_EQ(P().Mesure(4)->Marker->Nom.size(), static_cast<size_t>(cMarker::kLongueurMax));
  ASSERT_TRUE(PoserMarker(Ed(), 1, "Bridge", 255));
  ASSERT_TRUE(PoserMarker(Ed(), 1, "Outro", 255, 4));  // onto a bar with a marker: it is replaced
  EXPECT_EQ(P().NbMarkers(), 1);
  EXPECT_EQ(P().Mesure(1)->Marker->Nom, "Outro");
  ASSERT_TRUE(SupprimerMarker(Ed(), 1));
  EXPECT_EQ(P().NbMarkers(), 0);
  ASSERT_TRUE(Ed().Annuler());
  // Undo brings back the removed marker with its name.
  EXPECT_EQ(P().Mesure(1)->Marker->Nom, "Outro");
}

TEST_F(ScoreEditsTest, SoloAndMuteExcludeEachOther) {
  // Turning solo on clears mute and turning mute on clears solo. A request that changes nothing
  // returns false.
  ASSERT_TRUE(DefinirSolo(Ed(), 1, true));
  EXPECT_TRUE(P().Piste(1)->Solo);
  ASSERT_TRUE(DefinirMuet(Ed(), 1, true));
  EXPECT_TRUE(P().Piste(1)->Muet);
  EXPECT_FALSE(P().Piste(1)->Solo);
  EXPECT_FALSE(DefinirMuet(Ed(), 1, true));  // already muted
  ASSERT_TRUE(DefinirSolo(Ed(), 1, true));
  EXPECT_FALSE(P().Piste(1)->Muet);
  ASSERT_TRUE(DefinirSolo(Ed(), 1, false));
  EXPECT_FALSE(P().Piste(1)->Solo || P().Piste(1)->Muet);
}

struct CasCanal {
  const char* nom;
  std::function<bool(cEditeur&)> agir;
  int port, canal, canalE;  // track 1 afterwards
  int volume;               // on track 1's port and main channel afterwards
};

TEST_F(ScoreEditsTest, PortsAndChannelsFollowTheSharingRules) {
  const std::vector<CasCanal> cas = {
      {"a free port takes the channel's settings", [](cEditeur& e) { return ChoisirPort(e, 1, 2); }, 2, 1, 2, 10},
      {"a free channel takes the old channel's settings", [](cEditeur& e) { return ChoisirCanal(e, 1, 5); }, 1, 5, 5,
       10},
      {"the bass's channel is shared with its effect channel", [](cEditeur& e) { return ChoisirCanal(e, 1, 3); }, 1,
       3, 4, 13},
      {"an effect channel takes the main channel's settings", [](cEditeur& e) { return ChoisirCanalE(e, 1, 6); }, 1,
       1, 6, 10},
  };
  for (const CasCanal& c : cas) {
    SCOPED_TRACE(c.nom);
    SetUp();
    const auto avant = Etat();
    ASSERT_TRUE(c.agir(Ed()));
    const cPiste& piste = *P().Piste(1);
    EXPECT_EQ(piste.Port, c.port);
    EXPECT_EQ(piste.Channel, c.canal);
    EXPECT_EQ(piste.ChannelE, c.canalE);
    EXPECT_EQ(CanalMidi(P(), piste.Port, piste.Channel).Volume, c.volume);
    EXPECT_EQ(CanalMidi(P(), piste.Port, piste.ChannelE).Instrument, c.volume == 10 ? 25 : 24);
    ASSERT_TRUE(Ed().Annuler());
    EXPECT_TRUE(Etat()->Comparer(*avant).Vide());
  }
  SetUp();
  EXPECT_FALSE(ChoisirPort(Ed(), 1, 1));   // the port it is on
  EXPECT_FALSE(ChoisirPort(Ed(), 1, 5));   // no port 5
  EXPECT_FALSE(ChoisirCanal(Ed(), 1, 17));
  // Three refused requests add no step, so the history still holds only the loaded state.
  EXPECT_EQ(doc.Historique().NbSnapshots(), 1);
  // Two tracks on one main channel share the effect channel chosen for one.
  ASSERT_TRUE(ChoisirCanal(Ed(), 2, 1));
  ASSERT_TRUE(ChoisirCanalE(Ed(), 1, 7));
  EXPECT_EQ(P().Piste(2)->ChannelE, 7);
}

TEST_F(ScoreEditsTest, ChannelChoicesSayWhoUsesEachChannel) {
  // Principal and Effet are read by channel number from 1 to 16. Lie marks another track's main
  // channel, which may be shared and names its owner. Reserve marks another track's effect
  // channel, which is not allowed as a main channel. Coche marks the channel the track is on.
  const ChoixCanaux guitare = CanauxPossibles(P(), 1);
  EXPECT_EQ(guitare.Principal[3].Etat, EtatCanal::Lie);  // the bass's main channel
  EXPECT_EQ(guitare.Principal[3].Proprietaire, "Bass");
  EXPECT_TRUE(guitare.Principal[3].Permis);
  EXPECT_EQ(guitare.Principal[4].Etat, EtatCanal::Reserve);  // the bass's effect channel
  EXPECT_FALSE(guitare.Principal[4].Permis);
  EXPECT_FALSE(guitare.Principal[10].Permis);  // drums only
  EXPECT_EQ(guitare.Principal[10].Etat, EtatCanal::Libre);  // the drum track links nobody
  EXPECT_TRUE(guitare.Principal[1].Coche);
  EXPECT_TRUE(guitare.Effet[2].Coche);
  EXPECT_EQ(guitare.Effet[3].Etat, EtatCanal::Reserve);
  EXPECT_EQ(guitare.Effet[1].Etat, EtatCanal::Libre);
  const ChoixCanaux batterie = CanauxPossibles(P(), 3);
  // For the drum track, only channel 10 is allowed as a main channel.
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(batterie.Principal[static_cast<size_t>(c)].Permis, c == 10) << c;
}

TEST_F(ScoreEditsTest, AGaugeGestureIsOneStep) {
  const auto avant = Etat();
  // The direct setters change the score without touching the history. Each returns false when the
  // value, after clamping to 16, is already set. Both of track 1's channels, [0][0] and [0][1],
  // follow the gauge.
  EXPECT_TRUE(ReglerNiveauDirect(P(), 1, 0, 12));
  EXPECT_TRUE(ReglerNiveauDirect(P(), 1, 0, 40));  // clamped to 16
  EXPECT_FALSE(ReglerNiveauDirect(P(), 1, 0, 16));
  EXPECT_TRUE(ReglerInstrumentDirect(P(), 1, 40));
  EXPECT_EQ(P().MidiChannels[0][0].Volume, 16);
  EXPECT_EQ(P().MidiChannels[0][1].Volume, 16);
  EXPECT_EQ(P().MidiChannels[0][1].Instrument, 40);
  // PrendreReglages records everything changed since the last step as one step, so the history
  // grows from one snapshot to two. A single undo then restores the whole gesture.
  ASSERT_TRUE(PrendreReglages(Ed()));
  EXPECT_EQ(doc.Historique().NbSnapshots(), 2);
  ASSERT_TRUE(Ed().Annuler());
  EXPECT_TRUE(Etat()->Comparer(*avant).Vide());
}

TEST(UsedChords, ListHoldsEachChordOnce) {
  ChordRecord a;
  a.Nom = "Am";
  a.Tonique = 9;
  ChordRecord b = a;
  b.TonsAbsents[2] = 0;  // another description, same diagram
  ChordRecord u = a;
  u.Tonique = 12;  // a user chord: name and diagram only
  ChordRecord v = u;
  v.TonsAbsents[2] = 0;
  std::vector<ChordRecord> liste;
  // a is added once. b, which differs from it only in TonsAbsents, is added as its own entry. v is
  // treated as the same as u because a chord with Tonique 12 is compared by name and diagram only.
  // That leaves a, b and u, which is three entries, so a fourth chord is refused at the limit of
  // 3.
  RetenirAccordUtilise(liste, a, 3);
  RetenirAccordUtilise(liste, a, 3);
  RetenirAccordUtilise(liste, b, 3);
  RetenirAccordUtilise(liste, u, 3);
  RetenirAccordUtilise(liste, v, 3);
  EXPECT_EQ(liste.size(), 3u);
  ChordRecord c = a;
  c.Nom = "C";
  RetenirAccordUtilise(liste, c, 3);  // full
  EXPECT_EQ(liste.size(), 3u);
}

}  // namespace
}  // namespace fw
