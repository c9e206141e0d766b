// Editing a selection of beats: the selection's range on each track, copy,
// cut, paste (replacing and inserting) and delete, each one undo step, and
// the clipboard file shared by two editors.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "files/Clipboard.h"
#include "model/Document.h"
#include "model/FakeHooks.h"
#include "model/Texts.h"
#include "tools/ScoreToolsFixtures.h"
#include "tools/SelectionEdit.h"

namespace fw {
namespace {

using test::B;

B Q(int fret, int8_t duree = DUREE_NOIRE) { return B{{{1, fret}}, duree}; }

// Tracks 1 and 2: six-string guitars; 3: a four-string bass; 4: drums.
// Four 4/4 measures; track 1 holds frets 10m + b in quarters, except
// measure 2: a half note and two quarters. Track 2 holds eighths in
// measure 1 (frets 50..57) and quarters 60.. elsewhere.
void Partition(cPartition& p) {
  test::NouvellePartition(p, 4);
  for (int t = 2; t <= 4; ++t) {
    p.InsererPisteApres(t - 1);
    p.ReinitialiserPiste(t, false);
  }
  p.Piste(3)->NbCordes = 4;
  p.ReinitialiserPiste(3, true);
  p.Piste(4)->Batterie = true;
  for (int m = 1; m <= 4; ++m) {
    if (m == 2) test::Ecrire(p, m, 1, {Q(21, DUREE_BLANCHE), Q(22), Q(23)});
    else test::Ecrire(p, m, 1, {Q(10 * m + 1), Q(10 * m + 2), Q(10 * m + 3), Q(10 * m + 4)});
    if (m == 1) {
      std::vector<B> croches;
      for (int i = 0; i < 8; ++i) croches.push_back(Q(50 + i, DUREE_CROCHE));
      test::Ecrire(p, m, 2, croches);
    } else {
      test::Ecrire(p, m, 2, {Q(60 + m), Q(60 + m), Q(60 + m), Q(60 + m)});
    }
    test::Ecrire(p, m, 3, {Q(70 + m), Q(70 + m), Q(70 + m), Q(70 + m)});
    test::Ecrire(p, m, 4, {Q(35), Q(38), Q(35), Q(38)});
  }
}

// A track's beats, measure by measure: the fret on the first sounding
// string ("~" before a tie), "r" a rest, "e" an empty beat; durations other
// than a quarter follow as ":code".
std::string Texte(const cPartition& p, int t) {
  std::ostringstream o;
  for (int m = 1; m <= p.NbMesures(); ++m) {
    if (m > 1) o << " |";
    for (const cAccord& a : p.MesurePiste(m, t)->Accords()) {
      o << ' ';
      if (a.Statut == ACCORD_VIDE) o << 'e';
      else if (a.Statut == ACCORD_SILENCE) o << 'r';
      else {
        for (int s = 1; s <= a.NbNotes(); ++s)
          if (a.Note(s)->TypeNote != NOTE_VIDE) {
            o << (a.Note(s)->TypeNote == NOTE_LIEE ? "~" : "") << int(a.Note(s)->Case);
            break;
          }
      }
      if (a.Duree != DUREE_NOIRE) o << ':' << int(a.Duree);
      if (a.Pointe) o << '.';
    }
  }
  return o.str();
}

struct Editeur : ::testing::Test {
  test::FakeHooks hooks;
  Document doc{hooks};
  cPartition& p = doc.Partition();
  cEditeur& ed = doc.Editeur();

  void SetUp() override {
    Partition(p);
    doc.Charge();
  }
  void Curseur(int t, int m, int b) {
    p.NumPisteEC = t;
    p.NumMesureEC = m;
    p.NumAccordEC = b;
  }
  Selection Choix(int t1, int t2, int m1, int b1, int m2, int b2) {
    Selection s;
    s.Definir(p, t1, t2, m1, b1, m2, b2);
    return s;
  }
};

TEST_F(Editeur, SelectionCoversTheSameTimeOnEveryTrack) {
  // Beats 2 and 3 of track 1 last from 480 to 1440 ticks: on track 2 the
  // eighths that start within that time are selected.
  const Selection s = Choix(1, 2, 1, 2, 1, 3);
  EXPECT_EQ(s.AccordsDansMesure(p, 1, 1), std::pair(2, 3));
  EXPECT_EQ(s.AccordsDansMesure(p, 1, 2), std::pair(3, 6));
  EXPECT_EQ(s.AccordsDansMesure(p, 1, 3), std::pair(0, -1));
  EXPECT_EQ(s.NbAccords(p), 6);
  EXPECT_FALSE(s.MesureEntiere(p, 1, 1));

  // Across measures: every beat of the measures between.
  Selection l;
  l.Commencer(p, 1, 3, 2);
  l.Etendre(p, 2, 1, 4);
  EXPECT_EQ(l.PremiereMesure(), 1);
  EXPECT_EQ(l.DerniereMesure(), 3);
  // From the fourth eighth of track 2 (720 ticks) to beat 2 of measure 3.
  EXPECT_EQ(l.AccordsDansMesure(p, 1, 1), std::pair(3, 4));
  EXPECT_EQ(l.AccordsDansMesure(p, 1, 2), std::pair(4, 8));
  EXPECT_TRUE(l.MesureEntiere(p, 2, 1));
  EXPECT_EQ(l.AccordsDansMesure(p, 3, 2), std::pair(1, 2));

  // A measure gone from the score leaves the selection inside it.
  l.Etendre(p, 1, 4, 4);
  p.SupprimerMesure(4);
  l.Valider(p);
  EXPECT_EQ(l.DerniereMesure(), 3);
  EXPECT_EQ(l.AccordsDansMesure(p, 3, 1), std::pair(2, 4));
}

TEST_F(Editeur, SelectingFromTheKeyboard) {
  struct Pas {
    PasSelection pas;
    int m1, b1, m2, b2;  // the selection on track 1 afterwards
  };
  // From beat 3 of measure 1: the cursor is the free end, the anchor stays.
  const Pas pas[] = {
      {PasSelection::AccordSuivant, 1, 3, 1, 4},  {PasSelection::AccordSuivant, 1, 3, 2, 1},
      {PasSelection::AccordPrecedent, 1, 3, 1, 4}, {PasSelection::AccordPrecedent, 1, 3, 1, 3},
      {PasSelection::AccordPrecedent, 1, 2, 1, 3}, {PasSelection::DebutMesure, 1, 1, 1, 3},
      {PasSelection::FinMesure, 1, 3, 1, 4},
  };
  Curseur(1, 1, 3);
  Selection s;
  for (const Pas& e : pas) {
    s = EtendreSelection(ed, s, e.pas);
    EXPECT_EQ(s.PremierAccord(p, 1), std::pair(e.m1, e.b1));
    EXPECT_EQ(s.DerniereMesure(), e.m2);
    EXPECT_EQ(s.AccordsDansMesure(p, e.m2, 1).second, e.b2);
    EXPECT_EQ(s.PisteDebut(), 1);
    EXPECT_EQ(s.PisteFin(), 1);
  }
  // Selecting never adds beats or measures at the end of the score.
  Curseur(1, 4, 4);
  s = EtendreSelection(ed, {}, PasSelection::AccordSuivant);
  EXPECT_EQ(s.NbAccords(p), 1);
  EXPECT_EQ(p.NbMesures(), 4);
  EXPECT_EQ(p.MesurePiste(4, 1)->NbAccords(), 4);

  // Select all: the cursor track, then every track.
  s = ToutSelectionner(p, s);
  EXPECT_TRUE(s.PistesEntieres(p));
  EXPECT_EQ(s.NbPistes(), 1);
  s = ToutSelectionner(p, s);
  EXPECT_EQ(s.NbPistes(), 4);
  EXPECT_TRUE(s.PistesEntieres(p));
}

struct CasCollage {
  const char* nom;
  // what is copied: track, from (measure, beat) to (measure, beat)
  int t, m1, b1, m2, b2;
  CollageAccords mode;
  int ct, cm, cb;  // where the cursor is for the paste
  const char* piste1;  // track 1 after the paste
  int mesures;         // measures in the score after it
};

class Collage : public Editeur, public ::testing::WithParamInterface<CasCollage> {};

TEST_P(Collage, PastesAndUndoes) {
  const CasCollage& c = GetParam();
  const std::string avant = Texte(p, 1);
  ASSERT_TRUE(CopierSelection(ed, Choix(c.t, c.t, c.m1, c.b1, c.m2, c.b2)));
  Curseur(c.ct, c.cm, c.cb);
  Selection colle;
  ASSERT_EQ(CollerAccords(ed, c.mode, &colle), ResultatCollage::Colle);
  EXPECT_EQ(Texte(p, 1), c.piste1);
  EXPECT_EQ(p.NbMesures(), c.mesures);
  // No measure overflows, and the pasted range starts at the cursor.
  for (int m = 1; m <= p.NbMesures(); ++m)
    for (int t = 1; t <= p.NbPistes(); ++t)
      EXPECT_NE(p.MesurePiste(m, t)->EtatRemplissage(), Remplissage::Depassee) << "measure " << m << " track " << t;
  EXPECT_EQ(colle.PremierAccord(p, c.ct), std::pair(c.cm, c.cb));
  EXPECT_TRUE(hooks.erreurs.empty());
  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(Texte(p, 1), avant);
  EXPECT_EQ(p.NbMesures(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Accords, Collage,
    ::testing::Values(
        CasCollage{"Replace", 1, 1, 2, 1, 3, CollageAccords::Remplacer, 1, 3, 1,
                   " 11 12 13 14 | 21:-1 22 23 | 12 13 33 34 | 41 42 43 44", 4},
        CasCollage{"ReplaceAcrossTheBarLine", 1, 1, 4, 3, 1, CollageAccords::Remplacer, 1, 4, 3,
                   " 11 12 13 14 | 21:-1 22 23 | 31 32 33 34 | 41 42 14 21 | ~21 22 23 31", 5},
        CasCollage{"ReplaceCutsAHalfNote", 1, 1, 1, 1, 1, CollageAccords::Remplacer, 1, 2, 1,
                   " 11 12 13 14 | 11 r 22 23 | 31 32 33 34 | 41 42 43 44", 4},
        CasCollage{"Insert", 1, 1, 2, 1, 3, CollageAccords::Inserer, 1, 3, 2,
                   " 11 12 13 14 | 21:-1 22 23 | 31 12 13 32 | 33 34 r:-1 | 41 42 43 44", 5},
        CasCollage{"InsertHalfNoteTiedOver", 1, 2, 1, 2, 1, CollageAccords::Inserer, 1, 1, 4,
                   " 11 12 13 21 | ~21 14 r:-1 | 21:-1 22 23 | 31 32 33 34 | 41 42 43 44", 5},
        CasCollage{"FromAnotherTrack", 2, 1, 1, 1, 2, CollageAccords::Remplacer, 1, 1, 1,
                   " 50:1 51:1 12 13 14 | 21:-1 22 23 | 31 32 33 34 | 41 42 43 44", 4}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Editeur, PasteIntoAnotherTimeSignature) {
  // Measure 3 in 3/4: a copied 4/4 measure fills it and runs into measure 4.
  p.Mesure(3)->SignNum = 3;
  p.Mesure(3)->CalculerDuree();
  test::Ecrire(p, 3, 1, {Q(31), Q(32), Q(33)});
  ASSERT_TRUE(CopierSelection(ed, Choix(1, 1, 1, 1, 1, 4)));
  Curseur(1, 3, 1);
  ASSERT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Colle);
  EXPECT_EQ(Texte(p, 1), " 11 12 13 14 | 21:-1 22 23 | 11 12 13 | 14 42 43 44");
}

TEST_F(Editeur, PasteOfSeveralTracks) {
  ASSERT_TRUE(CopierSelection(ed, Choix(1, 2, 1, 1, 1, 2)));
  Curseur(1, 4, 1);
  ASSERT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Colle);
  EXPECT_EQ(Texte(p, 1), " 11 12 13 14 | 21:-1 22 23 | 31 32 33 34 | 11 12 43 44");
  EXPECT_EQ(Texte(p, 2), " 50:1 51:1 52:1 53:1 54:1 55:1 56:1 57:1 | 62 62 62 62 | 63 63 63 63 | 50:1 51:1 52:1 53:1 64 64");
  EXPECT_EQ(Texte(p, 3), " 71 71 71 71 | 72 72 72 72 | 73 73 73 73 | 74 74 74 74");
}

struct CasRefus {
  const char* nom;
  int t1, t2;  // copied tracks (measure 1, beats 1-2)
  int cible;   // cursor track of the paste
  const char* message;
};

class Refus : public Editeur, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(Refus, ChangesNothing) {
  const CasRefus& c = GetParam();
  ASSERT_TRUE(CopierSelection(ed, Choix(c.t1, c.t2, 1, 1, 1, 2)));
  Curseur(c.cible, 2, 1);
  const int pas = doc.Historique().NbSnapshots();
  const std::string avant = Texte(p, c.cible);
  EXPECT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Refuse);
  EXPECT_EQ(Texte(p, c.cible), avant);
  ASSERT_EQ(hooks.erreurs.size(), 1u);
  EXPECT_EQ(hooks.erreurs[0], Traduire(c.message));
  EXPECT_EQ(doc.Historique().NbSnapshots(), pas);
  EXPECT_FALSE(doc.Modifie());
}

INSTANTIATE_TEST_SUITE_P(Accords, Refus,
                         ::testing::Values(
                             CasRefus{"IntoFewerStrings", 1, 1, 3, "Paste-CollageImpNbCordesDiff"},
                             CasRefus{"GuitarIntoDrums", 1, 1, 4, "Paste-ImpossibleCollerVersPercussions"},
                             CasRefus{"DrumsIntoGuitar", 4, 4, 1, "Paste-ImpossibleCollerDepuisPercussions"},
                             CasRefus{"TwoTracksFromTheLast", 1, 2, 4, "Gene-ClipboardNotCompatible"}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Editeur, PasteIntoATrackWithMoreStrings) {
  p.Piste(2)->NbCordes = 7;
  p.Piste(2)->Accordage[6] = 35;
  p.ChangerNbCordes(2, 6);
  doc.Charge();
  ASSERT_TRUE(CopierSelection(ed, Choix(1, 1, 1, 1, 1, 2)));
  Curseur(2, 2, 1);
  ASSERT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Colle);
  const cMesurePiste& mp = *p.MesurePiste(2, 2);
  ASSERT_EQ(mp.NbAccords(), 4);
  EXPECT_EQ(mp.Accord(1)->Note(1)->Case, 11);
  EXPECT_EQ(mp.Accord(2)->Note(1)->Case, 12);
  // Every pasted beat has a slot for each of the seven strings.
  for (const cAccord& a : mp.Accords()) EXPECT_EQ(a.NbNotes(), 7);
}

TEST_F(Editeur, DrumsPasteOnDrums) {
  ASSERT_TRUE(CopierSelection(ed, Choix(4, 4, 1, 1, 1, 2)));
  Curseur(4, 2, 2);
  ASSERT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Colle);
  EXPECT_EQ(Texte(p, 4), " 35 38 35 38 | 35 35 38 38 | 35 38 35 38 | 35 38 35 38");
  EXPECT_EQ(p.MesurePiste(2, 4)->NbAccords(), 4);
}

TEST_F(Editeur, BarClipboardAndEmptyClipboard) {
  EXPECT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Refuse);
  EXPECT_EQ(hooks.erreurs.back(), Traduire("Gene-EmptyClipboard"));
  ASSERT_TRUE(ed.CopierMesures(1, 2, true));
  EXPECT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Mesures);
}

TEST_F(Editeur, DeleteCutAndRemove) {
  struct Cas {
    const char* nom;
    std::function<bool(cEditeur&, const Selection&)> op;
    int m1, b1, m2, b2;
    const char* piste1;
  };
  const Cas cas[] = {
      {"Delete", EffacerSelection, 1, 2, 1, 3, " 11 r r 14 | 21:-1 22 23 | 31 32 33 34 | 41 42 43 44"},
      {"DeleteWholeMeasure", EffacerSelection, 1, 4, 2, 3, " 11 12 13 r | e | 31 32 33 34 | 41 42 43 44"},
      {"Cut", CouperSelection, 3, 3, 3, 4, " 11 12 13 14 | 21:-1 22 23 | 31 32 r r | 41 42 43 44"},
      {"RemoveBeats", SupprimerAccordsSelection, 1, 2, 1, 3, " 11 14 | 21:-1 22 23 | 31 32 33 34 | 41 42 43 44"},
  };
  const std::string avant = Texte(p, 1);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The states before the edit (an undone one is dropped by the next edit).
    const int pas = doc.Historique().NbSnapshots() - doc.Historique().NbAnnules();
    ASSERT_TRUE(c.op(ed, Choix(1, 1, c.m1, c.b1, c.m2, c.b2)));
    EXPECT_EQ(Texte(p, 1), c.piste1);
    EXPECT_EQ(doc.Historique().NbSnapshots(), pas + 1);
    ASSERT_TRUE(ed.Annuler());
    EXPECT_EQ(Texte(p, 1), avant);
  }
  // What was cut is on the clipboard.
  Curseur(1, 4, 1);
  ASSERT_EQ(CollerAccords(ed, CollageAccords::Remplacer), ResultatCollage::Colle);
  EXPECT_EQ(Texte(p, 1), " 11 12 13 14 | 21:-1 22 23 | 31 32 33 34 | 33 34 43 44");
}

TEST_F(Editeur, CommandOnEveryBeatIsOneStep) {
  const std::string avant = Texte(p, 1);
  const Selection s = Choix(1, 1, 1, 3, 3, 1);
  const bool fait = PourChaqueAccord(ed, s, Parcours::Accords, "Duree_Accord_Croche",
                                     [&] { ed.Duree(CibleDuree::Accord, TypeDuree::Valeur, DUREE_CROCHE); });
  ASSERT_TRUE(fait);
  EXPECT_EQ(Texte(p, 1), " 11 12 13:1 14:1 | 21:1 22:1 23:1 | 31:1 32 33 34 | 41 42 43 44");
  // The cursor is back where it was; one undo takes everything back.
  EXPECT_EQ(p.NumMesureEC, 1);
  EXPECT_EQ(doc.Historique().NomAnnuler(), "Duree_Accord_Croche");
  ASSERT_TRUE(ed.Annuler());
  EXPECT_EQ(Texte(p, 1), avant);
  EXPECT_FALSE(doc.Historique().PeutAnnuler());

  // Note commands visit every note present.
  test::Ecrire(p, 1, 1, {B{{{1, 5}, {2, 7}}}, Q(6), Q(7), Q(8)});
  ASSERT_TRUE(PourChaqueAccord(ed, Choix(1, 1, 1, 1, 1, 2), Parcours::Notes, "Note_NSUp",
                               [&] { ed.DecalerDemiTon(true); }));
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(1)->Case, 6);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(1)->Note(2)->Case, 8);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(2)->Note(1)->Case, 7);
  EXPECT_EQ(p.MesurePiste(1, 1)->Accord(3)->Note(1)->Case, 7);
}

// Two editors, each with its own score, share the clipboard file.
struct HooksFichier : test::FakeHooks {
  std::filesystem::path dossier;
  bool EcrireClipboard(const cPartition& c) override { return files::EcrireClipboard(c, dossier); }
  bool LireClipboard(cPartition& c) override { return files::LireClipboard(c, dossier, cInformations{}); }
};

TEST(ClipboardFile, BeatsGoFromOneEditorToAnother) {
  std::string modele = (std::filesystem::temp_directory_path() / "fw-clip-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modele.data()), nullptr);
  HooksFichier ha, hb;
  ha.dossier = hb.dossier = modele;
  Document a(ha), b(hb);
  Partition(a.Partition());
  a.Charge();
  Partition(b.Partition());
  test::Ecrire(b.Partition(), 2, 1, {Q(1), Q(2), Q(3), Q(4)});
  b.Charge();

  Selection s;
  s.Definir(a.Partition(), 1, 1, 1, 2, 1, 3);
  ASSERT_TRUE(CopierSelection(a.Editeur(), s));
  b.Partition().NumMesureEC = 2;
  b.Partition().NumAccordEC = 2;
  ASSERT_EQ(CollerAccords(b.Editeur(), CollageAccords::Remplacer), ResultatCollage::Colle);
  EXPECT_EQ(Texte(b.Partition(), 1), " 11 12 13 14 | 1 12 13 4 | 31 32 33 34 | 41 42 43 44");

  // A bar clipboard written after it is pasted as bars again.
  ASSERT_TRUE(a.Editeur().CopierMesures(1, 1, true));
  EXPECT_EQ(CollerAccords(b.Editeur(), CollageAccords::Remplacer), ResultatCollage::Mesures);
  std::filesystem::remove_all(modele);
}

}  // namespace
}  // namespace fw
