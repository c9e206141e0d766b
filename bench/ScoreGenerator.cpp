#include "ScoreGenerator.h"

#include <string>

namespace fw::bench {

namespace {

void AddNoteEffects(cNote& n, Rng& rng) {
  cEffets_Note& e = n.EffetsNote.Ensure();
  switch (rng.Below(12)) {
    case 0: {
      cEffet_Bend b;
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

void AddBeatEffects(cAccord& a, Rng& rng) {
  cEffets_Accord& e = a.EffetsAccord.Ensure();
  switch (rng.Below(7)) {
    case 0: {
      cEffet_Bend b;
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
  while (reste > 0.5 && mp.NbAccords() < MAX_ACCORDS - 3) {
    struct Choice {
      int8_t duree;
      bool pointe;
      int tolet;
      int count;
    };
    static constexpr Choice kChoices[] = {
        {-1, false, 1, 1}, {0, true, 1, 1}, {0, false, 1, 1}, {0, false, 1, 1}, {1, false, 1, 1},
        {1, false, 1, 1},  {1, false, 3, 3}, {2, false, 1, 1}, {2, false, 1, 1}, {1, true, 1, 1},
    };
    Choice c = kChoices[rng.Below(10)];
    double len = DureeEnTicks(c.duree, c.pointe, c.tolet) * c.count;
    if (len > reste + 0.001) {
      c = {2, false, 1, 1};
      len = 120;
      if (len > reste + 0.001) break;
    }
    for (int k = 0; k < c.count; ++k) {
      int b = mp.NbAccords() + 1;
      mp.InsererAccordAvant(b);
      cAccord& a = *mp.Accord(b);
      a.Duree = c.duree;
      a.Pointe = c.pointe;
      a.NTolet = c.tolet;
      a.CalculerDureeTicks();
      for (int s = 1; s <= p.NbCordes; ++s) a.InsererNote(s);
      a.ReinitialiserNotes();
      if (rng.Chance(10)) {
        a.Statut = ACCORD_SILENCE;
        continue;
      }
      a.Statut = ACCORD_NORMAL;
      int notes = 1 + rng.Below(p.NbCordes < 6 ? p.NbCordes : 6);
      int premiere = 1 + rng.Below(p.NbCordes - notes + 1);
      for (int s = premiere; s < premiere + notes; ++s) {
        cNote& n = *a.Note(s);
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
  for (int t = 2; t <= size.Tracks; ++t) {
    score.InsererPisteApres(t - 1);
    score.ReinitialiserPiste(t, false);
  }
  for (int t = 1; t <= size.Tracks; ++t) {
    cPiste& p = *score.Piste(t);
    p.Port = 1 + (t - 1) / 16 % 4;
    p.Channel = 1 + (2 * (t - 1)) % 16;
    p.ChannelE = p.Channel + 1;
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
    if (m % 8 == 1) h.RepetDebut = true;
    if (m % 8 == 0) h.NbRenv = 2;
    if (m % 16 == 1) score.AjouterMarker(m, cMarker{nullptr, "Part " + std::to_string(m / 16 + 1), 0x0000FF});
    if (m % 40 == 0) h.DoubleBarre = true;
    for (int t = 1; t <= size.Tracks; ++t) FillMeasure(score, m, t, rng);
  }
}

}  // namespace fw::bench
