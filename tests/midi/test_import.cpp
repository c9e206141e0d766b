// MIDI import: listing, title / tempo / signatures, the track import steps
// and the quick import, on hand-made bytes and on files our writer made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "midi/Export.h"
#include "midi/GenFixtures.h"
#include "midi/Import.h"
#include "midi/SmfBytes.h"
#ifdef FW_HAVE_SCOREGEN
#include "ScoreGenerator.h"
#endif
#include "model/Document.h"
#include "model/Snapshot.h"

namespace fw {
namespace {

using test::Entete;
using test::Octets;
using test::Piste;

// Format 0, resolution 96, channels 1 and 10, running status, note on with
// velocity 0 as note off.
Octets FichierFormat0() {
  Octets f = Entete(0, 1, 96);
  Piste(f, {0x00, 0x90, 64, 127,  // channel 1 chord, running status
            0x00, 67, 63, 0x00, 71, 100, 0x00, 76, 100,
            0x00, 0x99, 36, 100,  // channel 10
            0x30, 0x89, 36, 0,
            0x30, 0x90, 64, 0,  // offs as note ons of velocity 0
            0x00, 67, 0, 0x00, 71, 0, 0x00, 76, 0,
            0x00, 69, 100,         // 96 ticks: next note
            0x60, 0x80, 69, 0,     // 192
            0x00, 0xFF, 0x2F, 0x00});
  return f;
}

// One format 1 file from simple note lists: per track, a name and (time, key, length).
struct NoteF {
  uint32_t t, cle, duree;
  uint8_t vel = 100;
};
Octets FichierFormat1(const std::vector<std::pair<std::string, std::vector<NoteF>>>& pistes, int resolution = 480,
                      const std::vector<std::tuple<uint32_t, uint8_t, uint8_t>>& signatures = {},
                      const std::vector<std::pair<uint32_t, int>>& tempos = {}) {
  cEcritureSmf w(1 + static_cast<int>(pistes.size()), resolution);
  w.EcrireTexte(0, META_NOM_PISTE, "Song", 0);
  struct Meta {
    uint32_t t;
    uint8_t type;
    std::vector<uint8_t> d;
  };
  std::vector<Meta> metas;
  for (auto [t, n, p] : signatures) metas.push_back({t, META_SIGNATURE, {n, p, 24, 8}});
  for (auto [t, tempo] : tempos) {
    auto o = TempoVersOctets(tempo);
    metas.push_back({t, META_TEMPO, {o[0], o[1], o[2]}});
  }
  std::stable_sort(metas.begin(), metas.end(), [](auto& a, auto& b) { return a.t < b.t; });
  uint32_t avant = 0;
  for (auto& m : metas) {
    w.EcrireMeta(0, m.type, m.d, m.t - avant);
    avant = m.t;
  }
  for (size_t i = 0; i < pistes.size(); ++i) {
    const int d = static_cast<int>(i) + 1;
    w.EcrireTexte(d, META_NOM_PISTE, pistes[i].first, 0);
    std::vector<std::tuple<uint32_t, int, uint8_t, uint8_t>> ev;  // time, order, key, vel
    for (const NoteF& n : pistes[i].second) {
      ev.push_back({n.t, 1, static_cast<uint8_t>(n.cle), n.vel});
      ev.push_back({n.t + n.duree, 0, static_cast<uint8_t>(n.cle), 0});
    }
    std::stable_sort(ev.begin(), ev.end());
    uint32_t t0 = 0;
    for (auto [t, ordre, cle, vel] : ev) {
      w.EcrireEvenement(d, {t - t0, static_cast<uint8_t>(vel ? 0x90 : 0x80), cle, vel ? vel : uint8_t{64}, 0});
      t0 = t;
    }
  }
  return w.Octets();
}

// Keys of the normal notes of a beat, as they sound.
std::vector<int> Cles(const cPartition& p, int m, int t, int b) {
  std::vector<int> r;
  const cPiste& piste = *p.Piste(t);
  const cAccord& a = *p.MesurePiste(m, t)->Accord(b);
  for (int s = 1; s <= a.NbNotes(); ++s)
    if (a.Note(s)->TypeNote == NOTE_NORMALE) r.push_back(piste.Accordage[s - 1] + piste.Capo + a.Note(s)->Case);
  std::sort(r.begin(), r.end());
  return r;
}

// One track of notes imported into track 1 of p with the given grids (0:
// automatic).
void ImporterNotes(cImportMidi& imp, cPartition& p, const std::vector<NoteF>& notes, int grille = 0, int duree = 0) {
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat1({{"Lead", notes}}), "x.mid"));
  test::NouvellePartition(p);
  OptionsImport o;
  o.GrillePosition = grille;
  o.GrilleDuree = duree;
  imp.ImporterPistes(p, 1, {0}, o);
}

TEST(Import, Format0ListsChannelsInOrderOfFirstSound) {
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat0(), "song.mid"));
  ASSERT_EQ(imp.Entrees.size(), 2u);
  EXPECT_EQ(imp.Entrees[0].Canal, 1);
  EXPECT_EQ(imp.Entrees[0].Nom, "Gene-Piste 1");
  EXPECT_EQ(imp.Entrees[1].Canal, 10);
  EXPECT_TRUE(imp.Entrees[1].Cochee);
}

TEST(Import, ChordLandsOnTheFirstStringsAtResolution96) {
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat0(), "song.mid"));
  cPartition p;
  test::NouvellePartition(p);
  EXPECT_EQ(imp.ImporterPistes(p, 1, {0}, {}), 5);
  const cMesurePiste& mp = *p.MesurePiste(1, 1);
  ASSERT_EQ(mp.NbAccords(), 2);
  const cAccord& a = *mp.Accord(1);
  EXPECT_EQ(a.Statut, ACCORD_NORMAL);
  EXPECT_EQ(a.DureeTicks, 480);  // 96 file ticks are a quarter note
  const int frets[] = {0, 8, 16, 26};
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(a.Note(s)->TypeNote, NOTE_NORMALE) << s;
    EXPECT_EQ(a.Note(s)->Case, frets[s - 1]) << s;
  }
  EXPECT_EQ(a.Note(5)->TypeNote, NOTE_VIDE);
  EXPECT_EQ(a.Note(1)->Nuance, 8);  // velocity 127
  EXPECT_EQ(a.Note(2)->Nuance, 4);  // velocity 63
  EXPECT_EQ(Cles(p, 1, 1, 2), std::vector<int>{69});
  EXPECT_EQ(mp.Accord(2)->DureeTicks, 480);
  EXPECT_EQ(p.Piste(1)->Nom, "Gene-Piste 1");
  // Several entries merge into the one track, named after their numbers.
  EXPECT_EQ(imp.ImporterPistes(p, 1, {0, 1}, {}), 6);
  EXPECT_EQ(p.Piste(1)->Nom, "Gene-Piste 1-2");
}

TEST(Import, GridsMergeCloseNotesAndLeadingSilenceBecomesARest) {
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(
      FichierFormat1({{"Lead", {{1920, 64, 480}, {1960, 69, 440}, {2400, 71, 480}}}}), "x.mid"));
  cPartition p;
  test::NouvellePartition(p);
  EXPECT_EQ(imp.ImporterPistes(p, 1, {0}, {}), 3);
  const cMesurePiste& m1 = *p.MesurePiste(1, 1);
  ASSERT_EQ(m1.NbAccords(), 1);
  EXPECT_EQ(m1.Accord(1)->Statut, ACCORD_SILENCE);
  EXPECT_EQ(m1.Accord(1)->DureeTicks, 1920);
  EXPECT_EQ(Cles(p, 2, 1, 1), (std::vector<int>{64, 69}));  // 40 ticks apart: one beat
  EXPECT_EQ(p.MesurePiste(2, 1)->Accord(1)->DureeTicks, 480);
  EXPECT_EQ(Cles(p, 2, 1, 2), std::vector<int>{71});
  // A finer grid keeps them apart.
  OptionsImport fin;
  fin.GrillePosition = 30;
  fin.GrilleDuree = 30;
  imp.ImporterPistes(p, 1, {0}, fin);
  EXPECT_EQ(Cles(p, 2, 1, 1), std::vector<int>{64});
  EXPECT_EQ(Cles(p, 2, 1, 2), std::vector<int>{69});
}

TEST(Import, LowerOctaveAndTiesAcrossTheBarline) {
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat1({{"Lead", {{1440, 76, 960}}}}), "x.mid"));
  cPartition p;
  test::NouvellePartition(p);
  OptionsImport o;
  o.OctaveInferieure = true;
  imp.ImporterPistes(p, 1, {0}, o);
  ASSERT_EQ(p.NbMesures(), 2);
  const cAccord& a = *p.MesurePiste(1, 1)->Accord(2);
  EXPECT_EQ(a.Statut, ACCORD_NORMAL);
  EXPECT_EQ(a.Note(1)->Case, 0);  // 76 - 12 on the open E string
  EXPECT_EQ(a.DureeTicks, 480);
  const cAccord& lie = *p.MesurePiste(2, 1)->Accord(1);
  EXPECT_EQ(lie.Statut, ACCORD_NORMAL);
  EXPECT_EQ(lie.Note(1)->TypeNote, NOTE_LIEE);
  EXPECT_EQ(lie.DureeTicks, 480);
}

TEST(Import, TitleTempoAndTimeSignatures) {
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat1({{"Lead", {{0, 64, 480}, {3840, 64, 480}}}}, 480,
                                                   {{0, 4, 2}, {3840, 6, 3}}, {{0, 100}, {3840, 150}}),
                                   "/some/where/my song.mid"));
  cPartition p;
  test::NouvellePartition(p);
  imp.ImporterSignatures(p);
  EXPECT_EQ(p.Informations.Titre, "Song");
  EXPECT_EQ(p.Tempo, 100);
  ASSERT_GE(p.NbMesures(), 3);
  EXPECT_EQ(p.Mesure(2)->SignNum, 4);
  EXPECT_EQ(p.Mesure(3)->SignNum, 6);
  EXPECT_EQ(p.Mesure(3)->SignDen, 8);
  EXPECT_EQ(p.Mesure(3)->DureeMesure, 1440);
  ASSERT_EQ(imp.Tempos.size(), 1u);
  imp.ImporterPistes(p, 1, {0}, {});
  const cAccord& a = *p.MesurePiste(3, 1)->Accord(1);
  ASSERT_TRUE(a.MixEvent);
  EXPECT_EQ(a.MixEvent->MixTempo, 150);
  EXPECT_TRUE(imp.Tempos.empty());
}

// Through the editor, each import is one step that undo takes back whole.
TEST(Import, ThroughTheEditorEachImportIsOneUndoableStep) {
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat1({{"Lead", {{0, 64, 480}, {3840, 64, 480}}}}, 480,
                                                   {{0, 4, 2}, {3840, 6, 3}}, {{0, 100}}),
                                   "song.mid"));
  EditHooks hooks;
  Document doc(hooks, EditOptions{.AutoBackup = false});
  test::NouvellePartition(doc.Partition());
  doc.Charge();
  const auto avant = ScoreSnapshot::Prendre(doc.Partition(), nullptr);
  ImporterSignatures(doc.Editeur(), imp);
  EXPECT_EQ(doc.Partition().Tempo, 100);
  EXPECT_EQ(ImporterPistes(doc.Editeur(), imp, 1, {0}, {}), 2);
  EXPECT_EQ(doc.Partition().MesurePiste(1, 1)->Accord(1)->Note(1)->TypeNote, NOTE_NORMALE);
  EXPECT_EQ(doc.Historique().NbSnapshots(), 3);
  ASSERT_TRUE(doc.Editeur().Annuler());
  EXPECT_EQ(doc.Partition().Tempo, 100);
  EXPECT_NE(doc.Partition().MesurePiste(1, 1)->Accord(1)->Note(1)->TypeNote, NOTE_NORMALE);
  ASSERT_TRUE(doc.Editeur().Annuler());
  EXPECT_TRUE(ScoreSnapshot::Prendre(doc.Partition(), nullptr)->Comparer(*avant).Vide());
}

TEST(Import, TitleFromTheFileNameWhenTheFileHasNone) {
  Octets f = Entete(1, 2, 480);
  Piste(f, {0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(f, "/tmp/blue moon.mid"));
  cPartition p;
  test::NouvellePartition(p);
  imp.ImporterSignatures(p);
  EXPECT_EQ(p.Informations.Titre, "Blue moon");
}

TEST(Import, ProgramAndControllersSetTheChannelThenBecomeMixChanges) {
  Octets f = Entete(1, 2, 480);
  Piste(f, {0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0xC0, 30, 0x00, 0xB0, 7, 127, 0x00, 0x90, 64, 100,  // 0: program 30, volume 16
            0x83, 0x60, 0x80, 64, 0,                                 // 480
            0x00, 0xC0, 27,                                          // 480: later program
            0x00, 0x90, 67, 100, 0x83, 0x60, 0x80, 67, 0});
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(f, "x.mid"));
  cPartition p;
  test::NouvellePartition(p);
  imp.ImporterPistes(p, 1, {0}, {});
  EXPECT_EQ(p.MidiChannels[0][0].Instrument, 30);
  EXPECT_EQ(p.MidiChannels[0][1].Instrument, 30);  // the effect channel too
  EXPECT_EQ(p.MidiChannels[0][0].Volume, 16);
  const cAccord& b2 = *p.MesurePiste(1, 1)->Accord(2);
  ASSERT_TRUE(b2.MixEvent);
  EXPECT_EQ(b2.MixEvent->MixInstrument, 27);
}

TEST(Import, PlacementRunsThroughTheCallbackWithProgress) {
  struct Progres : ProgressionImport {
    std::string titre, texte;
    int avances = 0;
    bool fini = false;
    void Debut(const std::string& t, const std::string& x, int) override {
      titre = t;
      texte = x;
    }
    void Avancer(int, int) override { ++avances; }
    void Fin() override { fini = true; }
  } progres;
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat1({{"Lead", {{0, 64, 480}, {1920, 64, 480}}}}), "x.mid"));
  cPartition p;
  test::NouvellePartition(p);
  std::vector<std::array<int, 3>> appels;
  PlacementImport placement = [&](cPartition&, int t, int a, int b, const std::function<void(int, int)>& pr) {
    appels.push_back({t, a, b});
    for (int m = a; m <= b; ++m) pr(m - a + 1, b - a + 1);
  };
  imp.ImporterPistes(p, 1, {0}, {}, placement, &progres);
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0], (std::array<int, 3>{1, 1, 2}));
  EXPECT_EQ(progres.titre, "Importation MIDI");
  EXPECT_EQ(progres.texte, "MidiImp-OptimisationPlacementDoigts");
  EXPECT_EQ(progres.avances, 2);
  EXPECT_TRUE(progres.fini);
}

TEST(Import, QuickImportGuessesInstrumentsAndAllocatesChannels) {
  Octets f = FichierFormat1({{"Drums", {{0, 36, 240}}},
                             {"Bass guitar", {{0, 40, 480}}},
                             {"Strings", {}},
                             {"Lead", {{0, 64, 480}}},
                             {"Banjo", {{0, 62, 480}}}});
  for (bool deux : {false, true}) {
    cImportMidi imp;
    ASSERT_TRUE(imp.ListerPistesMidi(f, "x.mid"));
    cPartition p;
    OptionsImport o;
    o.DeuxCanaux = deux;
    EXPECT_EQ(imp.ImportRapide(p, o), 4);
    ASSERT_EQ(p.NbPistes(), 4);  // the track without notes is removed again
    const cPiste& drums = *p.Piste(1);
    EXPECT_TRUE(drums.Batterie);
    EXPECT_EQ(drums.Channel, 10);
    EXPECT_EQ(drums.NbFrets, 87);
    EXPECT_EQ(drums.Couleur, 0xFF0000);
    EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 36);
    const cPiste& basse = *p.Piste(2);
    EXPECT_EQ(basse.NbCordes, 4);
    EXPECT_EQ(basse.Accordage[0], 43);
    EXPECT_EQ(basse.Channel, 1);
    EXPECT_EQ(basse.ChannelE, deux ? 2 : 1);
    EXPECT_EQ(Cles(p, 1, 2, 1), std::vector<int>{40});
    EXPECT_EQ(p.Piste(3)->Nom, "Lead");
    EXPECT_EQ(p.Piste(3)->Channel, deux ? 3 : 2);
    EXPECT_EQ(p.Piste(4)->NbCordes, 5);
    EXPECT_EQ(p.Piste(4)->Accordage[4], 67);
    EXPECT_EQ(p.NumPisteEC, 1);
    for (const auto& e : imp.Entrees) EXPECT_FALSE(e.Cochee);
    EXPECT_EQ(p.Informations.Titre, "Song");
  }
}

TEST(Import, RefusalsCarryTheirMessage) {
  Octets f2 = Entete(2, 1, 96);
  Piste(f2, {0x00, 0xFF, 0x2F, 0x00});
  cImportMidi imp;
  EXPECT_FALSE(imp.ListerPistesMidi(f2, "x.mid"));
  EXPECT_EQ(imp.Erreur, kSmfFormatNonReconnu);
  EXPECT_FALSE(imp.ListerPistesMidi(Octets{'M', 'T'}, "x.mid"));
  EXPECT_EQ(imp.Erreur, kSmfFichierNonReconnu);
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat0(), "x.mid"));
  for (auto& e : imp.Entrees) e.Cochee = false;
  cPartition p;
  test::NouvellePartition(p);
  p.Informations.Titre = "kept";
  EXPECT_EQ(imp.ImportRapide(p, {}), 0);
  EXPECT_FALSE(imp.Erreur.empty());
  EXPECT_EQ(p.Informations.Titre, "kept");  // nothing replaced
}

TEST(Import, ExportThenImportKeepsThePitchesAndRhythm) {
  cPartition p;
  test::NouvellePartition(p, 2);
  using Q = test::BeatSpec;
  test::Remplir(p, 1, 1, {Q{DUREE_NOIRE}, Q{DUREE_CROCHE}, Q{DUREE_CROCHE}, Q{DUREE_BLANCHE}});
  test::Remplir(p, 2, 1, {Q{DUREE_BLANCHE}, Q{DUREE_NOIRE}, Q{DUREE_NOIRE}});
  test::PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 3);
  test::PoserNote(p, 1, 1, 1, 3, NOTE_NORMALE, 2);
  test::PoserNote(p, 1, 1, 2, 2, NOTE_NORMALE, 1);
  test::PoserNote(p, 1, 1, 3, 2, NOTE_NORMALE, 3);
  test::PoserNote(p, 1, 1, 4, 6, NOTE_NORMALE, 0);
  test::PoserNote(p, 2, 1, 1, 5, NOTE_NORMALE, 2);
  test::PoserNote(p, 2, 1, 2, 4, NOTE_NORMALE, 2);
  test::PoserNote(p, 2, 1, 3, 1, NOTE_NORMALE, 0);
  p.Piste(1)->Nom = "Acoustic";
  cMidi midi;
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(ConstruireExportMidi(p, midi).Octets(), "x.mid"));
  cPartition q;
  EXPECT_EQ(imp.ImportRapide(q, {}), 8);
  ASSERT_EQ(q.NbMesures(), 2);
  EXPECT_EQ(q.Piste(1)->Nom, "Acoustic");
  for (int m = 1; m <= 2; ++m) {
    ASSERT_EQ(q.MesurePiste(m, 1)->NbAccords(), p.MesurePiste(m, 1)->NbAccords()) << m;
    for (int b = 1; b <= p.MesurePiste(m, 1)->NbAccords(); ++b) {
      EXPECT_EQ(Cles(q, m, 1, b), Cles(p, m, 1, b)) << m << "/" << b;
      EXPECT_EQ(q.MesurePiste(m, 1)->Accord(b)->DureeTicks, p.MesurePiste(m, 1)->Accord(b)->DureeTicks) << m << "/" << b;
    }
  }
}

TEST(Import, NotesInTheFirstTrackOfAFormat1FileAreListedAndImported) {
  Octets f = Entete(1, 2, 96);
  Piste(f, {0x00, 0xFF, 0x03, 3, 'R', 'a', 'g', 0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0, 0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0x90, 45, 100, 0x60, 0x80, 45, 0, 0x00, 0xFF, 0x2F, 0x00});
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(f, "rag.mid"));
  ASSERT_EQ(imp.Entrees.size(), 2u);
  EXPECT_EQ(imp.Entrees[0].Piste, 0);
  EXPECT_EQ(imp.Entrees[0].Nom, "Rag");
  cPartition p;
  EXPECT_EQ(imp.ImportRapide(p, {}), 2);
  ASSERT_EQ(p.NbPistes(), 2);
  EXPECT_EQ(Cles(p, 1, 1, 1), std::vector<int>{64});
  EXPECT_EQ(Cles(p, 1, 2, 1), std::vector<int>{45});
  ASSERT_EQ(imp.Rapports.size(), 2u);
  EXPECT_EQ(imp.Rapports[0].NotesLues, 1);
  EXPECT_EQ(imp.Rapports[0].Ecrites, 1);
}

// Six note ons of an E major chord at one time, in several orders, and a
// doubled key: every note lands on a string of its own, once.
TEST(Import, ChordNotesAreSpreadAsASetWhateverTheOrderOfTheirNoteOns) {
  const std::vector<std::vector<uint8_t>> ordres{
      {40, 47, 52, 56, 59, 64}, {64, 59, 56, 52, 47, 40}, {52, 40, 64, 47, 59, 56}, {40, 47, 52, 52, 56, 59, 64}};
  for (const auto& ordre : ordres) {
    Octets corps;
    for (uint8_t cle : ordre) test::Ajouter(corps, {0x00, 0x90, cle, 100});
    test::Ajouter(corps, {0x60, 0x80, ordre[0], 0});
    for (size_t i = 1; i < ordre.size(); ++i) test::Ajouter(corps, {0x00, 0x80, ordre[i], 0});
    test::Ajouter(corps, {0x00, 0xFF, 0x2F, 0x00});
    Octets f = Entete(1, 2, 96);
    Piste(f, {0x00, 0xFF, 0x2F, 0x00});
    Piste(f, corps);
    cImportMidi imp;
    ASSERT_TRUE(imp.ListerPistesMidi(f, "x.mid"));
    cPartition p;
    test::NouvellePartition(p);
    imp.ImporterPistes(p, 1, {0}, {});
    EXPECT_EQ(Cles(p, 1, 1, 1), (std::vector<int>{40, 47, 52, 56, 59, 64})) << int(ordre[0]);
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(s)->DureeTicks, 480) << s;
    ASSERT_EQ(imp.Rapports.size(), 1u);
    const RapportImportPiste& r = imp.Rapports[0];
    EXPECT_EQ(r.NotesLues, static_cast<int>(ordre.size()));
    EXPECT_EQ(r.Doublons, static_cast<int>(ordre.size()) - 6);
    EXPECT_EQ(r.HorsEtendue + r.TropDeNotes, 0);
    EXPECT_EQ(r.Ecrites, 6);
  }
}

TEST(Import, NotesOutsideTheRangeAreFoldedByOctavesOrReported) {
  // A low E of a bass, a note above fret 24 of the high E, and one in range.
  Octets f = Entete(1, 2, 96);
  Piste(f, {0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0x90, 28, 100, 0x60, 0x80, 28, 0, 0x00, 0x90, 100, 100, 0x60, 0x80, 100, 0,
            0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
  struct Case {
    bool replier;
    std::vector<std::vector<int>> cles;
    int repliees, horsEtendue;
  } cases[] = {
      {true, {{40}, {88}, {60}}, 2, 0},
      // Without folding the low note has no string; the high one keeps a
      // fret the instrument lacks, for the placement to judge.
      {false, {{}, {100}, {60}}, 0, 1},
  };
  for (const Case& c : cases) {
    cImportMidi imp;
    ASSERT_TRUE(imp.ListerPistesMidi(f, "x.mid"));
    cPartition p;
    test::NouvellePartition(p);
    OptionsImport o;
    o.ReplierOctaves = c.replier;
    imp.ImporterPistes(p, 1, {0}, o);
    std::vector<std::vector<int>> cles;
    for (int b = 1; b <= 3; ++b) cles.push_back(Cles(p, 1, 1, b));
    EXPECT_EQ(cles, c.cles) << c.replier;
    ASSERT_EQ(imp.Rapports.size(), 1u);
    EXPECT_EQ(imp.Rapports[0].Repliees, c.repliees) << c.replier;
    EXPECT_EQ(imp.Rapports[0].HorsEtendue, c.horsEtendue) << c.replier;
    EXPECT_EQ(imp.Rapports[0].Ecrites, 3 - c.horsEtendue) << c.replier;
  }
}

// Track 0 changes to 6/8 at measure 3, after the first instrument has
// stopped; the key signature sits in the second instrument's track.
TEST(Import, TimeAndKeySignaturesSurviveWhicheverTrackComesFirst) {
  Octets f = Entete(1, 3, 96);
  Piste(f, {0x86, 0x00, 0xFF, 0x58, 0x04, 6, 3, 24, 8, 0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0, 0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0xFF, 0x59, 0x02, 0xFE, 0x01, 0x00, 0x90, 67, 100, 0x60, 0x80, 67, 0,
            0x85, 0x20, 0x90, 69, 100, 0x60, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0x00});
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(f, "x.mid"));
  cPartition p;
  EXPECT_EQ(imp.ImportRapide(p, {}), 3);
  ASSERT_EQ(p.NbPistes(), 2);
  ASSERT_EQ(p.NbMesures(), 3);
  EXPECT_EQ(p.Mesure(2)->SignNum, 4);
  EXPECT_EQ(p.Mesure(3)->SignNum, 6);
  EXPECT_EQ(p.Mesure(3)->SignDen, 8);
  EXPECT_EQ(Cles(p, 3, 2, 1), std::vector<int>{69});
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(p.Mesure(m)->Tonalite, -2) << m;
    EXPECT_EQ(p.Mesure(m)->TonaliteMode, 1) << m;
  }
  EXPECT_EQ(p.Tonalite, -2);
}

// A piece whose bass goes down to D: drop D from the library places every
// note as written; without a library the low D is folded up an octave.
TEST(Import, QuickImportTakesTheLibraryTuningThatPlacesTheLowNotes) {
  Octets f = Entete(1, 2, 96);
  Piste(f, {0x00, 0xFF, 0x2F, 0x00});
  Piste(f, {0x00, 0x90, 38, 100, 0x00, 0x90, 62, 100, 0x60, 0x80, 38, 0, 0x00, 0x80, 62, 0,
            0x00, 0x90, 45, 100, 0x60, 0x80, 45, 0, 0x00, 0xFF, 0x2F, 0x00});
  OptionsImport o;
  o.Accordages = {{"Standard", {40, 45, 50, 55, 59, 64}},
                  {"Whole step down", {38, 43, 48, 53, 57, 62}},
                  {"Drop D", {38, 45, 50, 55, 59, 64}},
                  {"Bass 6", {23, 28, 33, 38, 43, 48}},  // places as many, but is another instrument
                  {"Bass - Standard", {28, 33, 38, 43}}};
  for (bool bibliotheque : {true, false}) {
    cImportMidi imp;
    ASSERT_TRUE(imp.ListerPistesMidi(f, "x.mid"));
    cPartition p;
    OptionsImport opt = o;
    if (!bibliotheque) opt.Accordages.clear();
    imp.ImportRapide(p, opt);
    ASSERT_EQ(imp.Rapports.size(), 1u);
    if (bibliotheque) {
      EXPECT_EQ(p.Piste(1)->Accordage[5], 38);
      EXPECT_EQ(p.Piste(1)->Accordage[4], 45);
      EXPECT_EQ(imp.Rapports[0].Accordage, "Drop D");
      EXPECT_EQ(Cles(p, 1, 1, 1), (std::vector<int>{38, 62}));
      EXPECT_EQ(imp.Rapports[0].Repliees, 0);
    } else {
      EXPECT_EQ(p.Piste(1)->Accordage[5], 40);
      EXPECT_EQ(Cles(p, 1, 1, 1), (std::vector<int>{50, 62}));
      EXPECT_EQ(imp.Rapports[0].Repliees, 1);
    }
  }
}

// The tuning is checked against the chords of the whole track, not only its
// lowest notes: drop D reaches the low D but leaves the chord D A D F# C F#
// no string for its F# (the G string is above it); open D plays every note.
TEST(Import, QuickImportTuningPlaysTheChordsOfTheTrack) {
  std::vector<NoteF> notes = {{0, 38, 480}};
  for (uint32_t cle : {38u, 45u, 50u, 54u, 60u, 66u}) notes.push_back({480, cle, 960});
  notes.push_back({1440, 62, 480});
  OptionsImport o;
  o.Accordages = {{"Standard", {40, 45, 50, 55, 59, 64}},     {"Drop D", {38, 45, 50, 55, 59, 64}},
                  {"Double drop D", {38, 45, 50, 55, 59, 62}}, {"Whole step down", {38, 43, 48, 53, 57, 62}},
                  {"Open D", {38, 45, 50, 54, 57, 62}},        {"Open G", {38, 43, 50, 55, 59, 62}}};
  cImportMidi imp;
  ASSERT_TRUE(imp.ListerPistesMidi(FichierFormat1({{"Guitar", notes}}), "x.mid"));
  cPartition p;
  imp.ImportRapide(p, o);
  ASSERT_EQ(imp.Rapports.size(), 1u);
  EXPECT_EQ(imp.Rapports[0].Accordage, "Open D");
  EXPECT_EQ(imp.Rapports[0].Ecrites, 8);
  EXPECT_EQ(Cles(p, 1, 1, 2), (std::vector<int>{38, 45, 50, 54, 60, 66}));
}

// The automatic grid: 32nds of a tremolo stay 32nds, eighth triplets become
// triplets, and music that fits no grid gets the usual 16th grid, 32nds where
// 16ths would merge two notes (the report names the finest grid used).
TEST(Import, AutomaticGridKeepsFastNotesAndWritesTriplets) {
  struct Case {
    const char* quoi;
    int ecart;  // ticks at 480 per quarter between note ons
    int grille;
    int8_t duree;
    int ntolet;
  } cases[] = {
      {"32nds", 60, 60, DUREE_TRIPLE, 1},
      {"eighth triplets", 160, 160, DUREE_CROCHE, 3},
      {"eighths", 240, 240, DUREE_CROCHE, 1},
      {"played freely", 107, 60, -9, 0},
  };
  for (const Case& c : cases) {
    std::vector<NoteF> notes;
    for (int i = 0; i < 6; ++i)
      notes.push_back({static_cast<uint32_t>(i * c.ecart), static_cast<uint32_t>(60 + i), static_cast<uint32_t>(c.ecart)});
    cImportMidi imp;
    cPartition p;
    ImporterNotes(imp, p, notes);
    ASSERT_EQ(imp.Rapports.size(), 1u);
    EXPECT_EQ(imp.Rapports[0].Grille, c.grille) << c.quoi;
    if (c.duree == -9) continue;
    for (int b = 1; b <= 6; ++b) {
      const cAccord& a = *p.MesurePiste(1, 1)->Accord(b);
      EXPECT_EQ(Cles(p, 1, 1, b), std::vector<int>{59 + b}) << c.quoi << " " << b;
      EXPECT_EQ(a.Duree, c.duree) << c.quoi << " " << b;
      EXPECT_EQ(a.NTolet, c.ntolet) << c.quoi << " " << b;
    }
  }
}

// The notes struck in track t, as (start in ticks, key), in time order.
std::vector<std::pair<double, int>> NotesFrappees(const cPartition& p, int t) {
  std::vector<std::pair<double, int>> r;
  const cPiste& piste = *p.Piste(t);
  double debut = 0;
  for (int m = 1; m <= p.NbMesures(); ++m) {
    double tb = debut;
    for (const cAccord& a : p.MesurePiste(m, t)->Accords()) {
      for (int s = 1; s <= a.NbNotes(); ++s)
        if (a.Note(s)->TypeNote == NOTE_NORMALE) r.push_back({tb, piste.Accordage[s - 1] + piste.Capo + a.Note(s)->Case});
      tb += a.DureeTicks;
    }
    debut += p.Mesure(m)->DureeMesure;
  }
  std::sort(r.begin(), r.end());
  return r;
}

// Runs of notes: (first start, count, spacing, length, first key, key step).
struct Suite {
  uint32_t t, n, ecart, duree, cle;
  int pas = 1;
  int accord = 1;  // keys struck together, a third apart
};
std::vector<NoteF> Notes(const std::vector<Suite>& suites) {
  std::vector<NoteF> r;
  for (const Suite& s : suites)
    for (uint32_t i = 0; i < s.n; ++i)
      for (int k = 0; k < s.accord; ++k)
        r.push_back({s.t + i * s.ecart, static_cast<uint32_t>(static_cast<int>(s.cle) + static_cast<int>(i) * s.pas + 4 * k),
                     s.duree});
  return r;
}

// The grid is chosen quarter by quarter: whatever the mix of fast notes,
// triplets and ornaments, every note read is struck in the track, and notes
// already on a grid keep their times.
TEST(Import, GridKeepsEveryNoteQuarterByQuarter) {
  struct Case {
    const char* quoi;
    std::vector<Suite> suites;
    int grille;              // 0: automatic
    bool tempsExacts;        // the notes keep their times as written
    std::vector<std::pair<double, int>> attendus;  // some notes where they must land
  } cases[] = {
      {"32nd run between 16ths", {{0, 4, 120, 120, 60}, {480, 8, 60, 60, 64}, {960, 4, 120, 120, 72}}, 0, true, {}},
      {"eighth triplets beside 32nds", {{0, 3, 160, 160, 60}, {480, 8, 60, 60, 64}, {960, 3, 160, 160, 72}}, 0, true, {}},
      {"16th triplets and 32nds in one quarter", {{0, 3, 80, 80, 60}, {240, 4, 60, 60, 64}, {480, 1, 480, 480, 70}}, 0,
       true, {}},
      // Three grace notes a 32nd-triplet apart before the beat: squeezed in
      // before it, the note on the beat stays on the beat.
      {"three-note ornament", {{0, 1, 440, 440, 60}, {440, 3, 13, 13, 62}, {480, 1, 480, 480, 67}}, 0, false,
       {{0, 60}, {480, 67}}},
      {"32nd tremolo on one key", {{0, 16, 60, 60, 64, 0}}, 0, true, {}},
      {"chords repeated every 32nd", {{0, 8, 60, 60, 57, 0, 3}}, 0, true, {}},
      {"played freely", {{0, 8, 107, 107, 60}}, 0, false, {{0, 60}}},
      // The user's grid holds where it keeps the notes apart, and gets finer
      // only in the quarter where it would merge them.
      {"32nds with a 16th grid", {{0, 4, 120, 120, 60}, {480, 8, 60, 60, 64}}, 120, true, {}},
      {"tremolo with an eighth grid", {{0, 8, 60, 60, 64, 0}}, 240, true, {}},
  };
  for (const Case& c : cases) {
    const std::vector<NoteF> notes = Notes(c.suites);
    cImportMidi imp;
    cPartition p;
    ImporterNotes(imp, p, notes, c.grille, c.grille == 0 ? 0 : 60);
    ASSERT_EQ(imp.Rapports.size(), 1u);
    EXPECT_EQ(imp.Rapports[0].NotesLues, static_cast<int>(notes.size())) << c.quoi;
    const auto frappees = NotesFrappees(p, 1);
    std::vector<std::pair<double, int>> lues;
    for (const NoteF& n : notes) lues.push_back({n.t, static_cast<int>(n.cle)});
    std::sort(lues.begin(), lues.end());
    ASSERT_EQ(frappees.size(), lues.size()) << c.quoi;
    if (c.tempsExacts) {
      EXPECT_EQ(frappees, lues) << c.quoi;
    }
    for (const auto& a : c.attendus)
      EXPECT_NE(std::find(frappees.begin(), frappees.end(), a), frappees.end()) << c.quoi << " " << a.second;
    // In time order, as read.
    for (size_t i = 0; i < lues.size(); ++i) EXPECT_EQ(frappees[i].second, lues[i].second) << c.quoi << " " << i;
  }
}

// A strum spread over a few ticks is one chord; plain music comes out as
// the coarsest grid that holds it always gave.
TEST(Import, StrumIsOneChordAndPlainMusicKeepsItsBeats) {
  cImportMidi imp;
  cPartition p;
  ImporterNotes(imp, p, {{0, 40, 960}, {8, 47, 952}, {16, 52, 944}, {24, 56, 936}, {960, 64, 480}});
  EXPECT_EQ(Cles(p, 1, 1, 1), (std::vector<int>{40, 47, 52, 56}));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->DureeTicks, 960);
  EXPECT_EQ(Cles(p, 1, 1, 2), std::vector<int>{64});

  // Quarters and eighths: the automatic grid writes what the 8th grid writes.
  const std::vector<NoteF> simple = {{0, 60, 480}, {480, 62, 240}, {720, 64, 240}, {960, 65, 960}};
  cPartition a, b;
  cImportMidi ia, ib;
  ImporterNotes(ia, a, simple);
  ImporterNotes(ib, b, simple, 240, 60);
  const cMesurePiste& ma = *a.MesurePiste(1, 1);
  const cMesurePiste& mb = *b.MesurePiste(1, 1);
  ASSERT_EQ(ma.NbAccords(), mb.NbAccords());
  for (int k = 1; k <= ma.NbAccords(); ++k) {
    EXPECT_EQ(ma.Accord(k)->Duree, mb.Accord(k)->Duree) << k;
    EXPECT_EQ(Cles(a, 1, 1, k), Cles(b, 1, 1, k)) << k;
  }
}

#ifdef FW_HAVE_SCOREGEN
// Generated scores (every duration, tuplets, grace notes, tremolo picking,
// trills, strums) exported with their effects come back with every note, on
// the finest grid and on the automatic one.
TEST(Import, GeneratedScoresComeBackWithEveryNote) {
  cPartition band, mix;
  bench::GenerateBand(band, 40);
  bench::GenerateScore(mix, {4, 40}, 7);
  for (const cPartition* g : {&band, &mix}) {
    cMidi midi;
    const auto octets = ConstruireExportMidi(*g, midi).Octets();
    for (int grille : {30, 0}) {
      cImportMidi imp;
      ASSERT_TRUE(imp.ListerPistesMidi(octets, "gen.mid"));
      cPartition p;
      OptionsImport o;
      o.GrillePosition = grille;
      o.GrilleDuree = grille;
      imp.ImportRapide(p, o);
      ASSERT_LT(p.NbMesures(), MAX_MESURES);
      for (const RapportImportPiste& r : imp.Rapports)
        EXPECT_EQ(r.NotesLues - r.Doublons - r.Ecrites - r.HorsEtendue - r.TropDeNotes - r.NonPlacees, 0)
            << "track " << r.Piste << " grid " << grille;
    }
  }
}
#endif

// Every corpus file the reader accepts goes through the quick import without
// failing, and the score it gives exports to a file our reader accepts.
TEST(Import, CorpusFilesImportAndExportAgain) {
  namespace fs = std::filesystem;
  const char* env = std::getenv("FW_CORPORA_DIR");
  fs::path racine = fs::path(env ? env : FW_CORPORA_DIR) / "midi";
  if (!fs::is_directory(racine)) GTEST_SKIP() << "no corpus at " << racine;
  int importes = 0;
  for (const auto& e : fs::recursive_directory_iterator(racine)) {
    if (!e.is_regular_file() || e.path().extension() != ".mid") continue;
    cImportMidi imp;
    if (!imp.ListerPistesMidi(e.path().string())) continue;
    // A file with notes, wherever it keeps them, gives a score with notes.
    bool notes = false;
    for (const SmfPiste& piste : imp.Fichier.Pistes)
      for (const SmfEvenement& ev : piste.Evenements) notes = notes || ((ev.Status & 0xF0) == 0x90 && ev.Data2 > 0);
    if (notes) EXPECT_FALSE(imp.Entrees.empty()) << e.path();
    if (imp.Entrees.empty()) continue;
    cPartition p;
    imp.ImportRapide(p, {});
    EXPECT_GE(p.NbPistes(), 1) << e.path();
    EXPECT_LE(p.NbMesures(), MAX_MESURES) << e.path();
    int ecrites = 0;
    for (const RapportImportPiste& r : imp.Rapports) ecrites += r.Ecrites;
    if (notes) EXPECT_GT(ecrites, 0) << e.path();
    cMidi midi;
    EXPECT_TRUE(LireSmf(ConstruireExportMidi(p, midi).Octets()).Fichier) << e.path();
    // No note is lost to the grid, with the finest grid and with the
    // automatic one: what the report cannot put down to the range, the
    // strings or the placement.
    for (int grille : {30, 0}) {
      OptionsImport o;
      o.GrillePosition = grille;
      o.GrilleDuree = grille;
      for (auto& en : imp.Entrees) en.Cochee = true;
      imp.ImportRapide(p, o);
      if (p.NbMesures() >= MAX_MESURES) continue;  // longer than a score holds
      for (const RapportImportPiste& r : imp.Rapports)
        EXPECT_EQ(r.NotesLues - r.Doublons - r.Ecrites - r.HorsEtendue - r.TropDeNotes - r.NonPlacees, 0)
            << e.path() << " track " << r.Piste << " grid " << grille;
    }
    ++importes;
  }
  EXPECT_GT(importes, 100);
}

}  // namespace
}  // namespace fw
