/*
 * Tests the score model cPartition: a new score's defaults, the grid of measure headers, tracks
 * and track measures, the marker list, measure and track resets, the status-bar text of
 * cInformations, and copying one score into another. ExpectGrilleCoherente is the shared check run
 * after each change to the grid. It requires each track measure to point at its header and its
 * track, and its four neighbour links to match the lookups by number. Most tests build their score
 * with NouvellePartition from the fixtures and then edit fields directly before calling the method
 * under test.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "model/Score.h"
#include "model/Texts.h"

namespace fw {
namespace {

using test::NouvellePartition;

// Every track has one track measure per header, linked to both.
void ExpectGrilleCoherente(cPartition& p) {
  for (int t = 1; t <= p.NbPistes(); ++t) {
    EXPECT_EQ(p.Piste(t)->Numero, t);
    for (int m = 1; m <= p.NbMesures(); ++m) {
      cMesurePiste* mp = p.MesurePiste(m, t);
      ASSERT_NE(mp, nullptr);
      EXPECT_EQ(mp->Mesure, p.Mesure(m));
      EXPECT_EQ(mp->Piste, p.Piste(t));
      // At the edges the neighbour links are compared with lookups at measure or track 0 and one
      // past the end, so those lookups must agree with the links there. Past the last measure the
      // lookup is expected to be null.
      EXPECT_EQ(mp->PrecedenteDansPiste(), p.MesurePiste(m - 1, t));
      EXPECT_EQ(mp->SuivanteDansPiste(), p.MesurePiste(m + 1, t));
      EXPECT_EQ(mp->PrecedenteDansMesure(), p.MesurePiste(m, t - 1));
      EXPECT_EQ(mp->SuivanteDansMesure(), p.MesurePiste(m, t + 1));
    }
    EXPECT_EQ(p.MesurePiste(p.NbMesures() + 1, t), nullptr);
  }
  for (int m = 1; m <= p.NbMesures(); ++m) EXPECT_EQ(p.Mesure(m)->Numero, m);
}

TEST(NewScore, HasOneDefaultTrackAndOneEmptyMeasure) {
  // The translator is swapped in only around NewScore, so the default track name is built from the
  // translated "Gene-Piste" key as "Track 1". It is replaced by an empty function right after, so
  // later tests do not see it.
  DefinirTraducteur([](std::string_view key) { return key == "Gene-Piste" ? std::string("Track") : std::string(key); });
  cPartition p;
  p.Tempo = 90;
  p.NomFichier = "/old/file.fw4";
  cInformations def;
  def.Artiste = "Default artist";
  def.Notice = {"line 1", "line 2"};
  def.TripletFeel = true;
  p.Informations.Titre = "Old title";
  p.Informations.LyricsText[2] = "old lyrics";
  // The old title and old lyrics are gone afterwards while the artist, notice and triplet feel
  // come from def. The expected values show that the information is taken from def rather than
  // merged with the old values.
  p.NewScore(def);
  DefinirTraducteur({});

  EXPECT_TRUE(p.Modifiee);
  EXPECT_TRUE(p.Fraiche);
  EXPECT_EQ(p.NbModifs, 0);
  EXPECT_TRUE(p.NomFichier.empty());
  // The tempo goes back to 120 even though it was 90 before.
  EXPECT_EQ(p.Tempo, 120);
  EXPECT_EQ(p.Informations.Titre, "");
  EXPECT_EQ(p.Informations.Artiste, "Default artist");
  EXPECT_EQ(p.Informations.Notice.size(), 2u);
  EXPECT_TRUE(p.Informations.TripletFeel);
  EXPECT_EQ(p.Informations.LyricsText[2], "");

  ASSERT_EQ(p.NbPistes(), 1);
  const cPiste& t = *p.Piste(1);
  EXPECT_EQ(t.Nom, "Track 1");
  EXPECT_EQ(t.NbCordes, 6);
  // Accordage has seven slots, and the seventh is -1 on a six-string track.
  EXPECT_EQ(t.Accordage, (std::array<int32_t, 7>{64, 59, 55, 50, 45, 40, -1}));
  EXPECT_EQ(t.NbFrets, 24);
  EXPECT_EQ(t.Port, 1);
  EXPECT_EQ(t.Channel, 1);
  EXPECT_EQ(t.ChannelE, 2);
  EXPECT_EQ(t.Couleur, 255);
  EXPECT_FALSE(t.Batterie);
  EXPECT_TRUE(t.Visible);

  ASSERT_EQ(p.NbMesures(), 1);
  EXPECT_EQ(p.Mesure(1)->SignNum, 4);
  EXPECT_EQ(p.Mesure(1)->SignDen, 4);
  // 1920 ticks for 4/4 gives 480 per quarter note. The same scale yields 720 for 3/8 and 1440 for
  // 6/8 in the tests below.
  EXPECT_EQ(p.Mesure(1)->DureeMesure, 1920);
  const cMesurePiste& mp = *p.MesurePiste(1, 1);
  ASSERT_EQ(mp.NbAccords(), 1);
  EXPECT_EQ(mp.Accord(1)->Statut, ACCORD_VIDE);
  EXPECT_EQ(mp.Accord(1)->NbNotes(), 6);
  // A single empty beat does not fill a 4/4 measure.
  EXPECT_EQ(mp.EtatRemplissage(), Remplissage::Incomplete);

  // MidiChannels is indexed by port minus one, then channel minus one, so [3][9] is port 4,
  // channel 10.
  EXPECT_EQ(p.MidiChannels[0][0].Instrument, 24);
  EXPECT_EQ(p.MidiChannels[3][9].Instrument, 0);
  EXPECT_EQ(p.MidiChannels[2][5].Volume, 13);
  EXPECT_EQ(p.MidiChannels[2][5].Pan, 8);
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(p.CordeEC, 1);
  ExpectGrilleCoherente(p);
}

TEST(ScoreLists, InsertingBeforeTheFirstMeasureShiftsTheGrid) {
  cPartition p;
  NouvellePartition(p, 3);
  p.InsererPisteApres(1);
  // The inserted track gets beats only from this reset. The silence mark on its first beat needs
  // that beat to exist.
  p.ReinitialiserPiste(2, false);
  p.MesurePiste(1, 2)->Accord(1)->Statut = ACCORD_SILENCE;  // marks the old first measure
  cMesure* nouvelle = p.InsererMesureAvant(1);
  ASSERT_NE(nouvelle, nullptr);
  EXPECT_EQ(p.Mesure(1), nouvelle);
  EXPECT_EQ(nouvelle->Numero, 1);
  EXPECT_EQ(nouvelle->SignNum, 0);  // zero until reset
  EXPECT_EQ(p.NbMesures(), 4);
  // The inserted measure holds no beats in any track until it is reset, while the marked beat
  // moved to measure 2.
  EXPECT_EQ(p.MesurePiste(1, 2)->NbAccords(), 0);
  EXPECT_EQ(p.MesurePiste(2, 2)->Accord(1)->Statut, ACCORD_SILENCE);
  ExpectGrilleCoherente(p);

  // Inserting a track before track 1 shifts the marked track measure from track 2 to track 3.
  p.InsererPisteAvant(1);
  EXPECT_EQ(p.NbPistes(), 3);
  EXPECT_EQ(p.MesurePiste(2, 3)->Accord(1)->Statut, ACCORD_SILENCE);
  ExpectGrilleCoherente(p);

  // Deleting the inserted track and the inserted measure brings the marked track measure back to
  // measure 1, track 2.
  p.SupprimerPiste(1);
  p.SupprimerMesure(1);
  EXPECT_EQ(p.MesurePiste(1, 2)->Accord(1)->Statut, ACCORD_SILENCE);
  ExpectGrilleCoherente(p);
}

TEST(ScoreLists, BulkFlagDefersNumbering) {
  cPartition p;
  NouvellePartition(p, 2);
  // With Bulk set, inserting skips renumbering, so Numero values stay stale. Renumeroter must run
  // once Bulk is cleared, or the Numero checks in ExpectGrilleCoherente would fail.
  p.Bulk = true;
  p.InsererMesureAvant(1);
  EXPECT_EQ(p.Mesure(2)->Numero, 1);  // stale until renumbered
  p.Bulk = false;
  p.Renumeroter();
  ExpectGrilleCoherente(p);
}

TEST(ScoreLists, LimitsAreRefused) {
  cPartition p;
  NouvellePartition(p);
  // Starting from one track, MAX_PISTES - 1 insertions reach the limit. One more returns nullptr
  // and leaves the count unchanged.
  for (int t = 2; t <= MAX_PISTES; ++t) ASSERT_NE(p.InsererPisteApres(t - 1), nullptr);
  EXPECT_EQ(p.InsererPisteApres(MAX_PISTES), nullptr);
  EXPECT_EQ(p.NbPistes(), MAX_PISTES);

  cPartition q;
  NouvellePartition(q);
  for (int m = 2; m <= MAX_MESURES; ++m) ASSERT_NE(q.InsererMesureApres(m - 1), nullptr);
  // At the measure limit, insertion before a measure is refused as well as insertion after one.
  EXPECT_EQ(q.InsererMesureAvant(1), nullptr);
  EXPECT_EQ(q.NbMesures(), MAX_MESURES);
  EXPECT_EQ(q.Piste(1)->MesurePiste(MAX_MESURES)->Mesure, q.Mesure(MAX_MESURES));
}

TEST(Markers, ListFollowsMeasureOrderAndDiesWithItsMeasure) {
  cPartition p;
  NouvellePartition(p, 6);
  // The markers are added out of measure order (5, 2, 4) with no measure pointer of their own. The
  // list still comes back ordered by measure: Verse, Chorus, Solo.
  p.AjouterMarker(5, cMarker{nullptr, "Solo", 0xFF});
  p.AjouterMarker(2, cMarker{nullptr, "Verse", 0xFF00});
  p.AjouterMarker(4, cMarker{nullptr, "Chorus", 0});
  EXPECT_EQ(p.NbMarkers(), 3);
  cMarker* m = p.PremierMarker();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Nom, "Verse");
  m = p.MarkerSuivant(m);
  EXPECT_EQ(m->Nom, "Chorus");
  EXPECT_EQ(p.MarkerSuivant(m)->Nom, "Solo");
  EXPECT_EQ(p.MarkerPrecedent(m)->Nom, "Verse");
  EXPECT_EQ(p.MarkerSuivant(p.MarkerSuivant(m)), nullptr);

  // Deleting measure 4 deletes its marker, and Solo, which was on measure 5, is now found on
  // measure 4.
  p.SupprimerMesure(4);
  EXPECT_EQ(p.NbMarkers(), 2);
  EXPECT_EQ(p.MarkerSuivant(p.PremierMarker())->Nom, "Solo");
  EXPECT_EQ(p.MarkerSuivant(p.PremierMarker())->Mesure, p.Mesure(4));

  p.ReinitialiserMesure(2);  // a reset drops the marker too
  EXPECT_EQ(p.NbMarkers(), 1);
  // SupprimerMarker takes a measure number, and measure 4 now holds Solo.
  p.SupprimerMarker(4);
  EXPECT_EQ(p.NbMarkers(), 0);
  EXPECT_EQ(p.PremierMarker(), nullptr);
}

TEST(Resets, MeasureResetContinuesThePreviousSignatureAndKey) {
  cPartition p;
  NouvellePartition(p, 5);
  cMesure& m4 = *p.Mesure(4);
  m4.SignNum = 3;
  m4.SignDen = 8;
  m4.Tonalite = -2;
  m4.TonaliteMode = 1;
  cMesure& m5 = *p.Mesure(5);
  m5.RepetDebut = true;
  m5.NbRenv = 3;
  m5.FinAlternative = 2;
  m5.DoubleBarre = true;
  // The reset copies signature and key from measure 4 but clears repeats, alternate endings and
  // the double bar. The length is recomputed for 3/8: 3 × 240 = 720.
  p.ReinitialiserMesure(5);
  EXPECT_EQ(m5.SignNum, 3);
  EXPECT_EQ(m5.SignDen, 8);
  EXPECT_EQ(m5.Tonalite, -2);
  EXPECT_EQ(m5.TonaliteMode, 1);
  EXPECT_FALSE(m5.RepetDebut);
  EXPECT_EQ(m5.NbRenv, 0);
  EXPECT_EQ(m5.FinAlternative, 0);
  EXPECT_FALSE(m5.DoubleBarre);
  EXPECT_EQ(m5.DureeMesure, 720);

  cMesure& m1 = *p.Mesure(1);
  m1.SignNum = 7;
  m1.Tonalite = 3;
  // Measure 1 has no previous measure, so its reset falls back to 4/4 in key 0.
  p.ReinitialiserMesure(1);
  EXPECT_EQ(m1.SignNum, 4);
  EXPECT_EQ(m1.SignDen, 4);
  EXPECT_EQ(m1.Tonalite, 0);
}

TEST(Resets, ANewMeasureReportsItsFillStateAgainstItsOwnLength) {
  cPartition p;
  NouvellePartition(p);
  p.Mesure(1)->SignNum = 1;
  p.Mesure(1)->SignDen = 4;
  // CalculerDuree must follow a signature change so that DureeMesure becomes 480 for 1/4. The new
  // measure continues that signature when reset.
  p.Mesure(1)->CalculerDuree();
  p.InsererMesureApres(1);
  p.ReinitialiserMesure(2);
  // One quarter-note placeholder in 1/4 fills the measure.
  EXPECT_TRUE(p.MesurePiste(2, 1)->Complete);
}

TEST(Resets, TrackResetKeepsOrReplacesProperties) {
  cPartition p;
  NouvellePartition(p, 2);
  cPiste& t = *p.Piste(1);
  t.NbCordes = 4;
  t.Nom = "Bass";
  t.Solo = true;
  t.Visible = false;
  // Passing true keeps the name and the four strings, so each rebuilt beat has four notes, while
  // Solo is cleared and Visible set. Passing false replaces them with the defaults of six strings.
  p.ReinitialiserPiste(1, true);
  EXPECT_EQ(t.Nom, "Bass");
  EXPECT_FALSE(t.Solo);
  EXPECT_TRUE(t.Visible);
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->NbNotes(), 4);
  p.ReinitialiserPiste(1, false);
  EXPECT_EQ(t.NbCordes, 6);
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->NbNotes(), 6);
}

TEST(Information, StatusBarText) {
  // The separator " - " joins the title with the artist, or with the author when the artist is
  // empty. The artist wins when both are set, and all fields empty gives a single space.
  struct Case {
    const char *titre, *artiste, *auteur, *attendu;
  } cases[] = {
      {"T", "", "A", "T - A"},  {"T", "Art", "A", "T - Art"}, {"T", "", "", "T"},
      {"", "", "", " "},        {"", "Art", "", " - Art"},
  };
  for (const Case& c : cases) {
    cInformations i;
    i.Titre = c.titre;
    i.Artiste = c.artiste;
    i.Auteur = c.auteur;
    EXPECT_EQ(i.TexteBarreEtat(), c.attendu);
  }
}

TEST(CopyScore, CopiesContentButNotFileStateOrReservedByte) {
  cPartition s;
  NouvellePartition(s, 3);
  s.InsererPisteApres(1);
  s.ReinitialiserPiste(2, false);
  s.Piste(2)->Nom = "Lead";
  s.Piste(2)->Capo = 3;
  s.Piste(2)->JeuEntier1 = 7;
  s.Piste(2)->JeuTemps = 12.5;
  s.NomFichier = "/x/song.fw4";
  s.NomCourt = "song.fw4";
  s.Modifiee = false;
  s.NbModifs = 9;
  s.Reserve = 42;
  s.Tempo = 95;
  s.Tonalite = 2;
  s.MidiChannels[1][3].Volume = 16;
  s.Informations.Titre = "Song";
  s.NumMesureEC = 3;
  s.NumPisteEC = 2;
  s.CordeEC = 4;
  s.Mesure(2)->SignNum = 6;
  s.Mesure(2)->SignDen = 8;
  s.Mesure(2)->CalculerDuree();
  s.Mesure(3)->NbRenv = 2;
  s.AjouterMarker(3, cMarker{nullptr, "Outro", 0x123456});
  cAccord& a = *s.MesurePiste(2, 2)->Accord(1);
  a.Statut = ACCORD_NORMAL;
  a.Note(3)->TypeNote = NOTE_NORMALE;
  a.Note(3)->Case = 12;
  a.Note(3)->EffetsNote.Ensure().Bend = Owned<cEffet_Bend>(cEffet_Bend{1, 100, cEffet_Bend::Preset(1, 100)});
  a.Texte = Owned<cTexte>(cTexte{"hello"});

  cPartition d;
  NouvellePartition(d, 7);  // a bigger target shrinks to the source's shape
  d.NomFichier = "/y/other.fw4";
  d.Modifiee = true;
  d.NbModifs = 1;
  d.Reserve = 1;
  // CopierDepuis replaces the content but keeps the target's file name, modified flag, change
  // count and Reserve byte. The target of seven measures and one track is reshaped to three
  // measures and two tracks.
  d.CopierDepuis(s);

  EXPECT_EQ(d.NomFichier, "/y/other.fw4");
  EXPECT_TRUE(d.Modifiee);
  EXPECT_EQ(d.NbModifs, 1);
  EXPECT_EQ(d.Reserve, 1);
  EXPECT_EQ(d.NbMesures(), 3);
  EXPECT_EQ(d.NbPistes(), 2);
  EXPECT_EQ(d.Tempo, 95);
  EXPECT_EQ(d.Tonalite, 2);
  EXPECT_EQ(d.MidiChannels[1][3].Volume, 16);
  EXPECT_EQ(d.Informations, s.Informations);
  EXPECT_EQ(d.NumMesureEC, 3);
  EXPECT_EQ(d.NumPisteEC, 2);
  EXPECT_EQ(d.CordeEC, 4);
  EXPECT_EQ(d.Piste(2)->Nom, "Lead");
  EXPECT_EQ(d.Piste(2)->Capo, 3);
  EXPECT_EQ(d.Piste(2)->JeuEntier1, 7);
  // JeuEntier1 is carried while JeuTemps is reset to 0.
  EXPECT_EQ(d.Piste(2)->JeuTemps, 0);  // the player's time is not carried
  // The copied 6/8 header keeps its computed length, 6 × 240 = 1440.
  EXPECT_EQ(d.Mesure(2)->DureeMesure, 1440);
  EXPECT_EQ(d.Mesure(3)->NbRenv, 2);
  ASSERT_EQ(d.NbMarkers(), 1);
  EXPECT_EQ(d.PremierMarker()->Nom, "Outro");
  EXPECT_EQ(d.PremierMarker()->Mesure, d.Mesure(3));
  // The copied marker is a new object bound to the target's measure 3.
  EXPECT_NE(d.PremierMarker(), s.PremierMarker());
  ExpectGrilleCoherente(d);

  cAccord& b = *d.MesurePiste(2, 2)->Accord(1);
  EXPECT_EQ(b.Note(3)->Case, 12);
  ASSERT_TRUE(b.Note(3)->EffetsNote && b.Note(3)->EffetsNote->Bend);
  // The bend is a separate object with equal content, so editing the source afterwards leaves the
  // copy at 100.
  EXPECT_NE(b.Note(3)->EffetsNote->Bend.get(), a.Note(3)->EffetsNote->Bend.get());  // duplicated
  EXPECT_EQ(*b.Note(3)->EffetsNote->Bend, *a.Note(3)->EffetsNote->Bend);
  EXPECT_EQ(b.Texte->Texte, "hello");

  // The copy is independent of its source.
  a.Note(3)->EffetsNote->Bend->Valeur = 200;
  s.Piste(2)->Nom = "Changed";
  EXPECT_EQ(b.Note(3)->EffetsNote->Bend->Valeur, 100);
  EXPECT_EQ(d.Piste(2)->Nom, "Lead");

  // Copying back into a smaller score grows it again.
  cPartition e;
  NouvellePartition(e);
  // Copying into a one-measure score adds measures until it matches the three of the source.
  e.CopierDepuis(d);
  EXPECT_EQ(e.NbMesures(), 3);
  ExpectGrilleCoherente(e);
}

}  // namespace
}  // namespace fw
