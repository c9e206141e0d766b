/*
 * Generates the benchmark scores. GenerateScore draws every choice from one Rng seeded by the
 * caller. It lays out the tracks first, with drum, bass and seven-string tracks at fixed
 * intervals. It then goes measure by measure, setting signatures, repeats and markers before
 * FillMeasure fills each track with random beats, notes and effects. GenerateBand instead scripts
 * a three-track song, with AjouterTemps appending beats and PlacerParoles placing the lyrics last.
 * The random draws happen in a fixed order, so adding or moving a draw changes every score built
 * from a given seed.
 */
#include "ScoreGenerator.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/Lyrics.h"

namespace fw::bench {

namespace {

// Draws one of 12 cases. Cases 0 to 10 each add one effect. The default instead marks the note as
// suggested with Nuance 4 and resets the effect block created just above.
void AddNoteEffects(cNote& n, Rng& rng) {
  cEffets_Note& e = n.EffetsNote.Ensure();
  switch (rng.Below(12)) {
    case 0: {
      cEffet_Bend b;
      // Bend type 1 to 5 and a value from 25 to 300 in steps of 25; the curve points come from the
      // preset for that type and value.
      b.TypeBend = static_cast<uint8_t>(1 + rng.Below(5));
      b.Valeur = 25 * (1 + rng.Below(12));
      b.Points = cEffet_Bend::Preset(b.TypeBend, b.Valeur);
      e.Bend = Owned<cEffet_Bend>(std::move(b));
      break;
    }
    case 1:
      e.HOPO = true;
      break;
    case 2:
      // Below(7) - 2 gives -2 to 4; 0 is turned into 1, so 1 comes up twice as often as each other
      // value.
      e.Slide = static_cast<int8_t>(rng.Below(7) - 2);
      if (e.Slide == 0) e.Slide = 1;
      break;
    case 3:
      e.LetRing = true;
      break;
    case 4:
      e.Staccato = true;
      break;
    case 5:
      e.PalmMute = true;
      break;
    case 6:
      e.Vibrato = true;
      break;
    case 7:
      // The trill goes to the fret two above the note's own, with a period of 1 to 3.
      e.TrillCase = static_cast<int8_t>(n.Case + 2);
      e.TrillPeriode = static_cast<uint8_t>(1 + rng.Below(3));
      break;
    case 8: {
      static constexpr uint8_t kHarm[] = {1, 3, 4, 5, 15, 17, 22};
      e.Harmonic = kHarm[rng.Below(7)];
      break;
    }
    case 9:
      e.TremoloPicking = static_cast<uint8_t>(1 + rng.Below(3));
      break;
    case 10: {
      cEffet_Appogiature g;
      g.Case = static_cast<int8_t>(rng.Below(12));
      g.Transition = static_cast<uint8_t>(rng.Below(4));
      g.Duree = static_cast<uint8_t>(1 + rng.Below(3));
      e.GraceNote = Owned<cEffet_Appogiature>(g);
      break;
    }
    default:
      n.Sugeree = true;
      n.Nuance = 4;
      n.EffetsNote.Reset();
      break;
  }
}

// Adds one of seven beat effects; the default case, a pick stroke of 1 or 2, covers draw 6.
void AddBeatEffects(cAccord& a, Rng& rng) {
  cEffets_Accord& e = a.EffetsAccord.Ensure();
  switch (rng.Below(7)) {
    case 0: {
      cEffet_Bend b;
      // Tremolo bar type 6 to 11, with a value from 50 to 600 in steps of 50.
      b.TypeBend = static_cast<uint8_t>(6 + rng.Below(6));
      b.Valeur = 50 * (1 + rng.Below(12));
      b.Points = cEffet_Bend::Preset(b.TypeBend, b.Valeur);
      e.TremoloBar = Owned<cEffet_Bend>(std::move(b));
      break;
    }
    case 1:
      e.WideVibrato = true;
      break;
    case 2:
      e.FadeIn = true;
      break;
    case 3:
      e.TapSlapPop = static_cast<uint8_t>(1 + rng.Below(3));
      break;
    case 4:
      e.BrushDown = static_cast<uint8_t>(1 + rng.Below(6));
      // Rasgueado is only set together with a downward brush, on 30% of those beats.
      e.Rasgueado = rng.Chance(30);
      break;
    case 5:
      e.BrushUp = static_cast<uint8_t>(1 + rng.Below(6));
      break;
    default:
      e.PickStroke = static_cast<uint8_t>(1 + rng.Below(2));
      break;
  }
}

// The root, 0 to 11, also names the chord: root 7 gives "Chord7". The base fret is 1 to 9. Each
// string of the track is muted 15% of the time, or else set 0 to 3 frets above the base. In 40% of
// diagrams, one barre at the base fret spans string 1 to the last string.
void AddDiagram(cAccord& a, const cPiste& p, Rng& rng) {
  cDiagramme d;
  ChordRecord& c = d.Accord;
  c.Tonique = static_cast<uint8_t>(rng.Below(12));
  c.TypeAccord = static_cast<uint8_t>(rng.Below(15));
  c.Nom = "Chord" + std::to_string(c.Tonique);
  c.Frette = 1 + rng.Below(9);
  for (int s = 0; s < p.NbCordes; ++s) c.Cases[s] = rng.Chance(15) ? -1 : c.Frette + rng.Below(4);
  if (rng.Chance(40)) {
    c.NbBarres = 1;
    c.BarreCase[0] = static_cast<uint8_t>(c.Frette);
    c.BarreDebut[0] = 1;
    c.BarreFin[0] = static_cast<uint8_t>(p.NbCordes);
  }
  a.Diagramme = Owned<cDiagramme>(std::move(d));
}

// Fills one track measure with beats whose lengths add up to the measure.
void FillMeasure(cPartition& score, int m, int t, Rng& rng) {
  cMesurePiste& mp = *score.MesurePiste(m, t);
  const cPiste& p = *score.Piste(t);
  mp.Vider();
  double reste = score.Mesure(m)->DureeMesure;
  // reste is the tick count still free. Filling stops once less than half a tick is left, or once
  // the beat count is within 3 of MAX_ACCORDS, which keeps room for the three-beat group.
  while (reste > 0.5 && mp.NbAccords() < MAX_ACCORDS - 3) {
    struct Choice {
      int8_t duree;
      bool pointe;
      int tolet;
      int count;
    };
    // Repeated entries are drawn twice as often. {1, false, 3, 3} inserts three tuplet beats
    // together, so its length is one beat's ticks times count.
    static constexpr Choice kChoices[] = {
        {-1, false, 1, 1}, {0, true, 1, 1}, {0, false, 1, 1}, {0, false, 1, 1}, {1, false, 1, 1},
        {1, false, 1, 1},  {1, false, 3, 3}, {2, false, 1, 1}, {2, false, 1, 1}, {1, true, 1, 1},
    };
    Choice c = kChoices[rng.Below(10)];
    double len = DureeEnTicks(c.duree, c.pointe, c.tolet) * c.count;
    // A choice that is too long falls back to one beat of code 2 at 120 ticks. If even that does
    // not fit (reste of 90, say), filling stops and the measure stays short. The 0.001 margin
    // absorbs rounding in the double lengths.
    if (len > reste + 0.001) {
      c = {2, false, 1, 1};
      len = 120;
      if (len > reste + 0.001) break;
    }
    for (int k = 0; k < c.count; ++k) {
      // b is one past the last beat, so each beat is appended. A note is inserted on every string
      // and then reset before the beat's status is chosen.
      int b = mp.NbAccords() + 1;
      mp.InsererAccordAvant(b);
      cAccord& a = *mp.Accord(b);
      a.Duree = c.duree;
      a.Pointe = c.pointe;
      a.NTolet = c.tolet;
      a.CalculerDureeTicks();
      for (int s = 1; s <= p.NbCordes; ++s) a.InsererNote(s);
      a.ReinitialiserNotes();
      // A rest skips only this beat's notes and extras; reste still drops by the whole group's len
      // after the loop.
      if (rng.Chance(10)) {
        a.Statut = ACCORD_SILENCE;
        continue;
      }
      a.Statut = ACCORD_NORMAL;
      // The notes sit on 1 to min(NbCordes, 6) adjacent strings, starting where the run still
      // fits. For example, 3 notes on a 4-string track start on string 1 or 2.
      int notes = 1 + rng.Below(p.NbCordes < 6 ? p.NbCordes : 6);
      int premiere = 1 + rng.Below(p.NbCordes - notes + 1);
      for (int s = premiere; s < premiere + notes; ++s) {
        cNote& n = *a.Note(s);
        // About 6% of notes are tied, 3% of the rest are dead, and the others are normal. Frets
        // stay below 82 on drum tracks and below 25 otherwise.
        n.TypeNote = rng.Chance(6) ? NOTE_LIEE : (rng.Chance(3) ? NOTE_MORTE : NOTE_NORMALE);
        n.Case = static_cast<uint8_t>(rng.Below(p.Batterie ? 82 : 25));
        if (rng.Chance(15)) AddNoteEffects(n, rng);
        if (rng.Chance(5)) n.DoigteMG = static_cast<int8_t>(rng.Below(5));
      }
      if (rng.Chance(5)) AddBeatEffects(a, rng);
      if (rng.Chance(2)) AddDiagram(a, p, rng);
      if (rng.Chance(1)) a.Texte = Owned<cTexte>(cTexte{"text " + std::to_string(b)});
      if (rng.Chance(1)) {
        cTableMixEvent mix;
        // Volume is 0 to 16 and the first duration 0 to 3; 30% of mix events also set a tempo of
        // 60 to 179.
        mix.MixValues[cTableMixEvent::VOLUME] = static_cast<int8_t>(rng.Below(17));
        mix.MixDuree[0] = static_cast<uint8_t>(rng.Below(4));
        if (rng.Chance(30)) mix.MixTempo = 60 + rng.Below(120);
        a.MixEvent = Owned<cTableMixEvent>(mix);
      }
    }
    reste -= len;
  }
  mp.CalculerRemplissage();
}

}  // namespace

void GenerateScore(cPartition& score, ScoreSize size, uint32_t seed) {
  Rng rng(seed);
  score.NewScore(cInformations{});
  score.Informations.Titre = "Generated score";
  score.Informations.Artiste = "Fretwright benchmarks";
  // Track 1 comes with the new score; each further track is inserted after the previous one and
  // reset.
  for (int t = 2; t <= size.Tracks; ++t) {
    score.InsererPisteApres(t - 1);
    score.ReinitialiserPiste(t, false);
  }
  for (int t = 1; t <= size.Tracks; ++t) {
    cPiste& p = *score.Piste(t);
    // The port goes up every 16 tracks and wraps after four: tracks 1 to 16 use port 1, 17 to 32
    // port 2, and track 65 is back on port 1. Channels step through 1, 3, ..., 15, with the effect
    // channel one above; track 9 is again on channel 1.
    p.Port = 1 + (t - 1) / 16 % 4;
    p.Channel = 1 + (2 * (t - 1)) % 16;
    p.ChannelE = p.Channel + 1;
    // The tests run in this order, so track 40 (a multiple of 8 and 5) becomes drums and track 35
    // (5 and 7) becomes a bass.
    if (t % 8 == 0) {
      p.Batterie = true;
      p.Channel = p.ChannelE = 10;
      p.NbFrets = 87;
    } else if (t % 5 == 0) {
      p.NbCordes = 4;
      p.Accordage = {43, 38, 33, 28, -1, -1, -1};
    } else if (t % 7 == 0) {
      p.NbCordes = 7;
      p.Accordage = {64, 59, 55, 50, 45, 40, 35};
    }
  }
  for (int m = 2; m <= size.Measures; ++m) score.InsererMesureApres(m - 1);
  for (int m = 1; m <= size.Measures; ++m) {
    score.ReinitialiserMesure(m);
    cMesure& h = *score.Mesure(m);
    // Within each cycle of 32 measures, the signature changes at measures 1, 17 and 25.
    // CalculerDuree must run before FillMeasure, which reads DureeMesure to know how many ticks to
    // fill.
    if (m % 32 == 17) {
      h.SignNum = 3;
      h.SignDen = 4;
    } else if (m % 32 == 25) {
      h.SignNum = 6;
      h.SignDen = 8;
    } else if (m % 32 == 1) {
      h.SignNum = 4;
      h.SignDen = 4;
    }
    h.CalculerDuree();
    // A repeat opens at measures 1, 9, 17 and so on, and closes with a count of 2 at 8, 16 and so
    // on. A marker every 16 measures is numbered from m / 16 + 1: measure 1 gives "Part 1" and
    // measure 17 gives "Part 2".
    if (m % 8 == 1) h.RepetDebut = true;
    if (m % 8 == 0) h.NbRenv = 2;
    if (m % 16 == 1) score.AjouterMarker(m, cMarker{nullptr, "Part " + std::to_string(m / 16 + 1), 0x0000FF});
    if (m % 40 == 0) h.DoubleBarre = true;
    // Tracks are filled in order inside each measure, so the sequence of draws, and with it the
    // score, depends only on the seed and the size.
    for (int t = 1; t <= size.Tracks; ++t) FillMeasure(score, m, t, rng);
  }
}

}  // namespace fw::bench

namespace fw::bench {

namespace {

// One scripted beat, with no dot or tuplet.
struct Frappe {
  int8_t duree;
  std::vector<std::pair<int, int>> notes;  // (string, fret); empty: rest
};

// Appends one beat at the end of the track measure and returns it so the caller can add a diagram,
// text or effect. The fill state is not recomputed here; each caller runs CalculerRemplissage once
// the measure is complete.
cAccord& AjouterTemps(cPartition& s, int m, int t, const Frappe& f) {
  cMesurePiste& mp = *s.MesurePiste(m, t);
  const int b = mp.NbAccords() + 1;
  mp.InsererAccordAvant(b);
  mp.ReinitialiserAccord(b, s.Piste(t)->NbCordes);
  cAccord& a = *mp.Accord(b);
  a.Duree = f.duree;
  a.CalculerDureeTicks();
  a.PropagerDuree();
  a.Statut = f.notes.empty() ? ACCORD_SILENCE : ACCORD_NORMAL;
  for (auto [corde, fret] : f.notes) {
    cNote& n = *a.Note(corde);
    n.TypeNote = NOTE_NORMALE;
    n.Case = static_cast<uint8_t>(fret);
  }
  return a;
}

}  // namespace

void GenerateBand(cPartition& s, int measures, uint32_t seed) {
  Rng rng(seed);
  s.NewScore(cInformations{});
  s.Informations.Titre = "Northern Lights";
  s.Informations.Auteur = "Fretwright band";
  // The lead keeps track 1's defaults. The bass gets four strings on channel 3, and the drums get
  // channel 10 with NbFrets 87.
  for (int t = 2; t <= 3; ++t) {
    s.InsererPisteApres(t - 1);
    s.ReinitialiserPiste(t, false);
  }
  cPiste& lead = *s.Piste(1);
  lead.Nom = "Lead";
  cPiste& basse = *s.Piste(2);
  basse.Nom = "Bass";
  basse.NbCordes = 4;
  basse.Accordage = {43, 38, 33, 28, -1, -1, -1};
  basse.Channel = basse.ChannelE = 3;
  cPiste& kit = *s.Piste(3);
  kit.Nom = "Drums";
  kit.Batterie = true;
  kit.Channel = kit.ChannelE = 10;
  kit.NbFrets = 87;
  kit.Accordage = {38, 42, 36, 49, 46, 45, -1};
  for (int t = 1; t <= 3; ++t) s.Piste(t)->Visible = true;
  for (int m = 2; m <= measures; ++m) s.InsererMesureApres(m - 1);

  // A progression in A minor: root fret on the low E (lead) and on the E
  // string of the bass, with its chord name.
  struct Harmonie {
    const char* nom;
    int fretBasse;  // on the bass E string
    std::array<int32_t, 7> cases;
  };
  // The chords cycle by measure: measure 1 is Am, 2 is F, 3 is C, 4 is G, and 5 is Am again.
  static const Harmonie kHarmonies[] = {
      {"Am", 5, {0, 1, 2, 2, 0, -1, -1}}, {"F", 1, {1, 1, 2, 3, 3, 1, -1}},
      {"C", 8, {0, 1, 0, 2, 3, -1, -1}},  {"G", 3, {3, 0, 0, 0, 2, 3, -1}},
  };
  static const int kGamme[] = {5, 8, 5, 7, 5, 7, 5, 8, 5, 8};  // A minor pentatonic, strings 6..1 pairs
  for (int m = 1; m <= measures; ++m) {
    s.ReinitialiserMesure(m);
    cMesure& h = *s.Mesure(m);
    h.CalculerDuree();
    // In each 16-bar section, bar 0 opens a repeat with a marker and bar 7 closes it with a count
    // of 2, 3 or 4 (cycling by section). Bars 14 and 15 are endings 1 and 2.
    const int section = (m - 1) / 16;  // 16-bar sections
    const int dans = (m - 1) % 16;
    if (dans == 0) h.RepetDebut = true;
    if (dans == 7) h.NbRenv = 2 + section % 3;
    if (dans == 14) h.FinAlternative = 1, h.NbRenv = 2;
    if (dans == 15) h.FinAlternative = 2;
    if (dans == 0) s.AjouterMarker(m, cMarker{nullptr, section % 2 ? "Chorus" : "Verse", 0x0000FF});
    const Harmonie& hm = kHarmonies[(m - 1) % 4];
    for (int t = 1; t <= 3; ++t) s.MesurePiste(m, t)->Vider();

    // Lead: a riff of eighths and quarters, a sixteenth run every fourth bar.
    int restant = 1920;
    bool premier = true;
    // The lead draws beats until 1920 ticks are used. Quarters come up 35% of the time, eighths
    // otherwise. In every fourth bar, sixteenths take over once 960 ticks or fewer remain, and a
    // half comes up 4% of the time while at least 960 remain. A draw that does not fit becomes an
    // eighth: with 240 left, a quarter turns into the eighth that ends the bar.
    while (restant > 0) {
      int8_t d = rng.Chance(35) ? DUREE_NOIRE : DUREE_CROCHE;
      if (m % 4 == 0 && restant <= 960) d = DUREE_DOUBLE;
      if (rng.Chance(4) && restant >= 960) d = DUREE_BLANCHE;
      int ticks = static_cast<int>(DureeEnTicks(d, false, 1));
      if (ticks > restant) d = DUREE_CROCHE, ticks = 240;
      const int k = rng.Below(10);
      // k = 0 or 1 plays on string 6 and k = 9 on string 2; the fret is kGamme[k], 12 frets higher
      // 20% of the time.
      const int corde = 6 - k / 2;
      Frappe f{d, {{std::clamp(corde, 1, 6), kGamme[k] + (rng.Chance(20) ? 12 : 0)}}};
      // Only the bar's first beat may get a second note, on the next higher string two frets up.
      if (premier && rng.Chance(50)) f.notes.push_back({std::clamp(corde - 1, 1, 6), kGamme[k] + 2});
      if (rng.Chance(6)) f.notes.clear();
      cAccord& a = AjouterTemps(s, m, 1, f);
      // The first beat carries the bar's chord name as a diagram with every string at -1. Bars 1,
      // 9, 17 and so on get the full grid at base fret 1.
      if (premier) {
        a.Diagramme.Ensure().Accord.Nom = hm.nom;
        a.Diagramme->Accord.Cases = {-1, -1, -1, -1, -1, -1, -1};
        a.Diagramme->Accord.TypeAccord = 12;  // a name without a grid
        if (m % 8 == 1) a.Diagramme->Accord.Cases = hm.cases, a.Diagramme->Accord.Frette = 1;
      }
      if (premier && dans == 0) a.Texte = Owned<cTexte>(cTexte{section % 2 ? "Chorus" : "Verse"});
      if (!f.notes.empty() && rng.Chance(12)) {
        // f.notes.front().first is the string of the first listed note, so the effect lands on
        // that note.
        cEffets_Note& e = a.Note(f.notes.front().first)->EffetsNote.Ensure();
        switch (rng.Below(4)) {
          case 0: {
            cEffet_Bend b;
            b.TypeBend = BEND_BEND;
            b.Valeur = rng.Chance(50) ? 100 : 50;
            b.Points = cEffet_Bend::Preset(b.TypeBend, b.Valeur);
            e.Bend = Owned<cEffet_Bend>(std::move(b));
            break;
          }
          case 1: e.HOPO = true; break;
          case 2: e.Slide = SLIDE_SHIFT; break;
          default: e.Vibrato = true; break;
        }
      }
      premier = false;
      restant -= ticks;
    }
    s.MesurePiste(m, 1)->CalculerRemplissage();

    // Bass: eighths on the root with a walk on the last beat.
    for (int b = 0; b < 8; ++b) {
      // At slots 0 and 4, 30% of the time a quarter fills two slots, hence the extra ++b. Slot 7
      // walks two frets above the root (Am: 5 to 7), and slot 6 may move the root to string 3.
      const bool noire = b % 4 == 0 && rng.Chance(30);
      Frappe f{noire ? DUREE_NOIRE : DUREE_CROCHE, {{4, hm.fretBasse + (b == 7 ? 2 : 0)}}};
      if (b == 6 && rng.Chance(30)) f.notes = {{3, hm.fretBasse}};
      AjouterTemps(s, m, 2, f);
      if (noire) ++b;
    }
    s.MesurePiste(m, 2)->CalculerRemplissage();

    // Drums: hi-hat eighths (string 2), kick (3) on 1 and 3, snare (1) on 2 and 4.
    for (int b = 0; b < 8; ++b) {
      Frappe f{DUREE_CROCHE, {{2, 0}}};
      // The kick also hits slot 5 30% of the time. A section's first beat plays strings 4 and 3
      // only, dropping the hi-hat.
      if (b == 0 || b == 4 || (b == 5 && rng.Chance(30))) f.notes.push_back({3, 0});
      if (b == 2 || b == 6) f.notes.push_back({1, 0});
      if (b == 0 && dans == 0) f.notes = {{4, 0}, {3, 0}};
      AjouterTemps(s, m, 3, f);
    }
    s.MesurePiste(m, 3)->CalculerRemplissage();
  }
  // Two verses of lyrics on the lead, one syllable a struck beat from bar 3.
  std::string paroles;
  for (int couplet = 0; couplet < 2; ++couplet) {
    paroles += "Where the north-ern lights are burn-ing bright we will wait for the morn-ing light to come "
               "a-gain and sing our songs of long a-go, when ev-ery riv-er ran be-low the hills of "
               "home, and ev-ery voice we used to know was sing-ing in the snow. ";
  }
  // PlacerParoles runs last, once every lead beat exists; it reads the track, start measure and
  // text set just above.
  s.Informations.LyricsTrack = 1;
  s.Informations.LyricsMeasure[0] = 3;
  s.Informations.LyricsText[0] = paroles;
  PlacerParoles(s);
}

}  // namespace fw::bench
