/*
 * Builds the fixed demo scores that ConstruireDemo picks, each on track 1 only. Partition first
 * resets the score to the wanted number of measures and sets the track's strings, tuning and drum
 * flag. Mesure then rewrites one track measure beat by beat from a brace list of Temps. Each demo
 * case then adds effects, diagrams, lyrics and measure settings through N, E and Accord, which
 * need the beats Mesure has built. Mesure ends with CalculerRemplissage, so any later change to a
 * beat's length must call it again, as the Effets case does.
 */
#include "DemoScores.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace fw::bench {

namespace {

// One beat as a demo list writes it. Brace initialisation fills the fields in order, so {0, {}} is
// a rest and {1, {{3, 2}}, false, 3} also sets the tuplet count.
struct Temps {
  int8_t duree = DUREE_NOIRE;
  std::vector<std::pair<int, int>> notes;  // (string, fret); empty: rest
  bool pointe = false;
  int tolet = 1;
};

// Empties the measure, then appends one beat per Temps in list order. b is raised before
// InsererAccordAvant, so the insertion point is always just past the b-1 beats already built. Each
// beat is reset to the track's string count before its duration and ticks are set. It becomes a
// rest when its note list is empty; otherwise each (string, fret) pair turns that string's note
// into a normal note on that fret.
void Mesure(cPartition& s, int m, int t, std::initializer_list<Temps> temps) {
  cMesurePiste& mp = *s.MesurePiste(m, t);
  mp.Vider();
  int b = 0;
  for (const Temps& x : temps) {
    mp.InsererAccordAvant(++b);
    mp.ReinitialiserAccord(b, s.Piste(t)->NbCordes);
    cAccord& a = *mp.Accord(b);
    a.Duree = x.duree;
    a.Pointe = x.pointe;
    a.NTolet = x.tolet;
    a.CalculerDureeTicks();
    a.PropagerDuree();
    a.Statut = x.notes.empty() ? ACCORD_SILENCE : ACCORD_NORMAL;
    for (auto [corde, fret] : x.notes) {
      cNote& n = *a.Note(corde);
      n.TypeNote = NOTE_NORMALE;
      n.Case = static_cast<uint8_t>(fret);
    }
  }
  mp.CalculerRemplissage();
}

// Grows the new score one measure at a time, each inserted after the previous one, with Bulk
// raised during the insertions. Renumeroter runs once after Bulk is lowered, and every measure is
// reset only after track 1 has its settings.
void Partition(cPartition& s, int mesures, int cordes, std::array<int32_t, MAX_CORDES> accordage, bool batterie) {
  s.NewScore(cInformations{});
  s.Bulk = true;
  for (int m = 2; m <= mesures; ++m) {
    s.InsererMesureApres(m - 1);
  }
  s.Bulk = false;
  s.Renumeroter();
  cPiste& p = *s.Piste(1);
  p.NbCordes = cordes;
  p.Accordage = accordage;
  p.Batterie = batterie;
  for (int m = 1; m <= mesures; ++m) s.ReinitialiserMesure(m);
}

// Both dereference without checks, so the beat and string must already exist, as they do after
// Mesure; E creates the effect block on first use.
cNote& N(cPartition& s, int m, int b, int corde) { return *s.MesurePiste(m, 1)->Accord(b)->Note(corde); }
cEffets_Note& E(cPartition& s, int m, int b, int corde) { return N(s, m, b, corde).EffetsNote.Ensure(); }

// cases gives one fret per string, string 1 first, with -1 for a string that is not played; the
// root is always 0.
ChordRecord Accord(const char* nom, std::array<int32_t, 7> cases, int frette) {
  ChordRecord c;
  c.Nom = nom;
  c.Cases = cases;
  c.Frette = frette;
  c.Tonique = 0;
  return c;
}

}  // namespace

void ConstruireDemo(cPartition& s, Demo d) {
  // Pitches run from string 1, the highest, down to string 6; -1 leaves the seventh string out.
  const std::array<int32_t, MAX_CORDES> guitare{64, 59, 55, 50, 45, 40, -1};
  switch (d) {
    case Demo::Guitare: {
      Partition(s, 8, 6, guitare, false);
      s.Piste(1)->Nom = "Guitar";
      // C major scale up, in quarters then eighths.
      Mesure(s, 1, 1, {{0, {{5, 3}}}, {0, {{4, 0}}}, {0, {{4, 2}}}, {0, {{4, 3}}}});
      Mesure(s, 2, 1, {{1, {{3, 0}}}, {1, {{3, 2}}}, {1, {{2, 0}}}, {1, {{2, 1}}},
                       {1, {{2, 3}}}, {1, {{1, 0}}}, {1, {{1, 1}}}, {1, {{1, 3}}}});
      // Chords with diagrams, a half and two quarters.
      Mesure(s, 3, 1, {{-1, {{5, 3}, {4, 2}, {3, 0}, {2, 1}, {1, 0}}},
                       {0, {{6, 3}, {5, 2}, {4, 0}, {3, 0}, {2, 0}, {1, 3}}},
                       {0, {{6, 0}, {5, 2}, {4, 2}, {3, 1}, {2, 0}, {1, 0}}}});
      // Each diagram repeats the notes placed just above: C's {0, 1, 0, 2, 3} matches strings 1 to
      // 5 of beat 1.
      s.MesurePiste(3, 1)->Accord(1)->Diagramme.Ensure().Accord = Accord("C", {0, 1, 0, 2, 3, -1, -1}, 1);
      s.MesurePiste(3, 1)->Accord(2)->Diagramme.Ensure().Accord = Accord("G", {3, 0, 0, 0, 2, 3, -1}, 1);
      s.MesurePiste(3, 1)->Accord(3)->Diagramme.Ensure().Accord = Accord("E", {0, 0, 1, 2, 2, 0, -1}, 1);
      // Rests of every length.
      Mesure(s, 4, 1, {{-1, {}}, {0, {}}, {1, {}}, {2, {}}, {2, {{1, 5}}}});
      // Triplets, sixteenths and a dotted quarter.
      Mesure(s, 5, 1, {{1, {{3, 2}}, false, 3}, {1, {{3, 4}}, false, 3}, {1, {{3, 5}}, false, 3},
                       {2, {{2, 5}}}, {2, {{2, 3}}}, {2, {{2, 5}}}, {2, {{2, 3}}},
                       {0, {{1, 5}}, true}, {1, {{1, 3}}}});
      // Key change to A major, repeat with alternate endings.
      for (int m = 6; m <= 8; ++m) s.Mesure(m)->Tonalite = 3;
      // Measure 6 opens the repeat, 7 is ending 1 with a repeat count of 2, and 8 is ending 2.
      s.Mesure(6)->RepetDebut = true;
      s.Mesure(7)->FinAlternative = 1;
      s.Mesure(7)->NbRenv = 2;
      s.Mesure(8)->FinAlternative = 2;
      Mesure(s, 6, 1, {{0, {{5, 0}}}, {0, {{5, 4}}}, {0, {{4, 2}}}, {0, {{4, 3}}}});
      Mesure(s, 7, 1, {{-1, {{3, 1}, {2, 2}}}, {-1, {{3, 2}, {2, 2}}}});
      Mesure(s, 8, 1, {{-2, {{5, 0}, {4, 2}, {3, 2}, {2, 2}, {1, 0}}}});
      N(s, 8, 1, 1).TypeNote = NOTE_NORMALE;
      // Syllables and text attach to beats, so they come after the Mesure calls that build
      // measures 6 and 8.
      s.MesurePiste(8, 1)->Accord(1)->DefinirSyllabe(1, "la");
      s.MesurePiste(6, 1)->Accord(1)->DefinirSyllabe(1, "Hel+lo");
      s.MesurePiste(6, 1)->Accord(2)->DefinirSyllabe(1, "world");
      s.MesurePiste(6, 1)->Accord(1)->Texte.Ensure().Texte = "Verse";
      break;
    }
    case Demo::Effets: {
      Partition(s, 4, 6, guitare, false);
      s.Piste(1)->Nom = "Effects";
      Mesure(s, 1, 1, {{0, {{3, 7}}}, {0, {{3, 9}}}, {0, {{2, 8}}}, {0, {{2, 10}}}});
      {
        cEffet_Bend b;
        b.TypeBend = BEND_BEND;
        b.Valeur = 100;
        E(s, 1, 1, 3).Bend = Owned<cEffet_Bend>(b);
        b.TypeBend = BEND_BEND_RELEASE;
        b.Valeur = 150;
        E(s, 1, 2, 3).Bend = Owned<cEffet_Bend>(b);
        E(s, 1, 3, 2).HOPO = true;
        E(s, 1, 4, 2).Vibrato = true;
      }
      Mesure(s, 2, 1, {{1, {{1, 5}}}, {1, {{1, 7}}}, {1, {{1, 5}}}, {1, {{2, 8}}},
                       {0, {{2, 5}}}, {0, {{3, 12}}}});
      E(s, 2, 1, 1).Slide = SLIDE_SHIFT;
      E(s, 2, 3, 1).Slide = SLIDE_OUT_BAS;
      E(s, 2, 4, 2).Slide = SLIDE_INTO_DESSOUS;
      E(s, 2, 5, 2).PalmMute = true;
      E(s, 2, 6, 3).Harmonic = HARMONIC_NATUREL;
      Mesure(s, 3, 1, {{0, {{6, 0}, {5, 2}, {4, 2}}}, {0, {{6, 0}, {5, 2}, {4, 2}}}, {-1, {{4, 5}}}});
      // Beat 2 repeats beat 1's chord; strings 6 and 5 are tied to it, and string 4 becomes a dead
      // note.
      N(s, 3, 2, 6).TypeNote = NOTE_LIEE;
      N(s, 3, 2, 5).TypeNote = NOTE_LIEE;
      N(s, 3, 2, 4).TypeNote = NOTE_MORTE;
      E(s, 3, 3, 4).TrillCase = 7;
      s.MesurePiste(3, 1)->Accord(1)->EffetsAccord.Ensure().BrushDown = 3;
      s.MesurePiste(3, 1)->Accord(2)->EffetsAccord.Ensure().PickStroke = 2;
      {
        cEffet_Appogiature g;
        g.Case = 3;
        E(s, 3, 3, 4).GraceNote = Owned<cEffet_Appogiature>(g);
      }
      Mesure(s, 4, 1, {{0, {{2, 5}}}, {0, {{2, 7}}}, {-1, {{1, 0}, {2, 0}, {3, 0}}}});
      N(s, 4, 1, 2).Sugeree = true;
      N(s, 4, 2, 2).DoigteMG = 3;
      E(s, 4, 2, 2).Staccato = true;
      {
        cEffet_Bend tb;
        tb.TypeBend = TREMOLO_DIP;
        tb.Valeur = -100;
        s.MesurePiste(4, 1)->Accord(3)->EffetsAccord.Ensure().TremoloBar = Owned<cEffet_Bend>(tb);
      }
      E(s, 4, 3, 1).TremoloPicking = 2;
      // The second measure stays short: it shows in the bad-measure colour.
      s.MesurePiste(2, 1)->Accord(6)->Duree = DUREE_CROCHE;
      // These are the same steps as Mesure, in the same order: ticks, propagation, then the
      // measure's fill state.
      s.MesurePiste(2, 1)->Accord(6)->CalculerDureeTicks();
      s.MesurePiste(2, 1)->Accord(6)->PropagerDuree();
      s.MesurePiste(2, 1)->CalculerRemplissage();
      break;
    }
    case Demo::Batterie: {
      Partition(s, 2, 6, {38, 42, 36, 49, 46, 45, -1}, true);
      s.Piste(1)->Nom = "Drums";
      for (int m = 1; m <= 2; ++m) {
        // Each measure has eight eighths; every beat but the last has a hit on string 2, and every
        // note is at fret 0.
        Mesure(s, m, 1, {{1, {{3, 0}, {2, 0}}}, {1, {{2, 0}}}, {1, {{1, 0}, {2, 0}}}, {1, {{2, 0}}},
                         {1, {{3, 0}, {5, 0}}}, {1, {{2, 0}}}, {1, {{1, 0}, {4, 0}}}, {1, {{6, 0}}}});
      }
      break;
    }
    case Demo::Basse: {
      Partition(s, 2, 4, {43, 38, 33, 28, -1, -1, -1}, false);
      s.Piste(1)->Nom = "Bass";
      Mesure(s, 1, 1, {{0, {{4, 0}}}, {0, {{4, 3}}}, {0, {{3, 0}}}, {0, {{3, 2}}}});
      Mesure(s, 2, 1, {{1, {{2, 0}}}, {1, {{2, 2}}}, {1, {{2, 4}}}, {1, {{1, 0}}}, {-1, {{4, 0}}}});
      for (int m = 1; m <= 2; ++m) s.Mesure(m)->Tonalite = -2;
      break;
    }
    case Demo::SeptCordes: {
      Partition(s, 2, 7, {64, 59, 55, 50, 45, 40, 35}, false);
      s.Piste(1)->Nom = "Seven";
      Mesure(s, 1, 1, {{0, {{7, 0}}}, {0, {{7, 2}}}, {0, {{6, 0}}}, {0, {{6, 2}}}});
      Mesure(s, 2, 1, {{-2, {{7, 0}, {6, 2}, {5, 2}, {4, 1}, {3, 0}, {2, 0}, {1, 0}}}});
      break;
    }
  }
}

}  // namespace fw::bench
