/*
 * Fills an already generated score with random values in nearly every field the score files carry:
 * header texts, lyrics, MIDI channels, keys and repeat marks, markers, track settings, chord
 * diagrams, mix changes, and beat and note effects. PertesVersion3 then reduces a score to what
 * the version 3 format keeps. It clears lyrics, the reserve byte, per-measure keys, double bars,
 * most note marks and several chord fields. It also rebuilds beat-level harmonic and vibrato flags
 * and pushes them down to the notes.
 */
#include "files/ScoreFeatures.h"

#include "ScoreGenerator.h"

#include <string>

namespace fw::test {

namespace {

using bench::Rng;

// Random chord record for a track of cordes strings. Tonique 12 selects the old form in
// PertesAccord, so both record forms appear. Basse falls in -1..11, each fret is -1 or 0..14, and
// every barre and fingering slot gets a value.
ChordRecord AccordAuHasard(Rng& rng, int cordes) {
  ChordRecord c;
  c.Diese = static_cast<uint8_t>(rng.Below(2));
  c.Inutilise1 = {static_cast<uint8_t>(rng.Below(256)), 0, 7};
  c.Tonique = static_cast<uint8_t>(rng.Below(13));
  c.TypeAccord = static_cast<uint8_t>(rng.Below(15));
  c.Extension = static_cast<uint8_t>(rng.Below(4));
  c.Basse = rng.Below(13) - 1;
  c.AlterationExtension = rng.Below(3);
  c.Add = static_cast<uint8_t>(rng.Below(2));
  c.Nom = rng.Chance(50) ? "Mi\xc3\xa9\xe2\x82\xac" : "Cmaj7/9-long-name-xx";
  c.Inutilise2 = {3, static_cast<uint8_t>(rng.Below(256))};
  c.AlterationQuinte = static_cast<uint8_t>(rng.Below(3));
  c.AlterationNeuvieme = static_cast<uint8_t>(rng.Below(3));
  c.AlterationOnzieme = static_cast<uint8_t>(rng.Below(3));
  c.Frette = rng.Below(12) - 1;  // 0 and -1 too: the old form must still read back
  for (int s = 0; s < cordes; ++s) c.Cases[s] = rng.Chance(20) ? -1 : rng.Below(15);
  // Some records get -1 in every fret slot, which drives the no-fret branch of the old form.
  if (rng.Chance(10)) c.Cases.fill(-1);
  c.NbBarres = static_cast<uint8_t>(rng.Below(6));
  for (int b = 0; b < 5; ++b) {
    c.BarreCase[b] = static_cast<uint8_t>(rng.Below(12));
    c.BarreDebut[b] = static_cast<uint8_t>(1 + rng.Below(3));
    c.BarreFin[b] = static_cast<uint8_t>(4 + rng.Below(3));
  }
  for (auto& t : c.TonsAbsents) t = static_cast<uint8_t>(rng.Below(2));
  c.Inutilise3 = static_cast<uint8_t>(rng.Below(256));
  // Fingering mixes 254 with 0..4. PertesAccord later sets every entry to 254.
  for (auto& d : c.Doigte) d = rng.Chance(50) ? 254 : static_cast<uint8_t>(rng.Below(5));
  c.AfficherDoigte = static_cast<uint8_t>(rng.Below(2));
  return c;
}

}  // namespace

// Only walks the measures, tracks and beats the score already has. Measure 1 must exist, since its
// key becomes the score's key.
void Enrichir(cPartition& s, uint32_t graine) {
  Rng rng(graine * 2654435761u + 1);  // the seed mixing these scores were first made with
  cInformations& i = s.Informations;
  i.SousTitre = "Sous-titre \xc3\xa9t\xc3\xa9";
  i.Album = "Album \xe2\x82\xac";
  i.Auteur = "Auteur";
  i.Copyright = "(c) " + std::to_string(graine);
  i.Tab = "Tab";
  i.Instructions = std::string(255, 'i');
  i.Notice = {"first line", "", "third \xc3\xbc line"};
  i.TripletFeel = rng.Chance(50);
  i.LyricsTrack = 1;
  for (int k = 0; k < 5; ++k) {
    i.LyricsMeasure[k] = 1 + rng.Below(3);
    i.LyricsText[k] = k == 0 ? "Hel-lo world\r\nsecond [chorus] line" : (k == 3 ? "x" : "");
  }
  s.Tempo = 40 + rng.Below(200);
  s.Reserve = static_cast<uint8_t>(rng.Below(256));
  for (auto& port : s.MidiChannels) {
    for (MidiChannel& c : port) {
      c.Instrument = rng.Below(128);
      c.Volume = static_cast<uint8_t>(rng.Below(17));
      c.Pan = static_cast<uint8_t>(rng.Below(17));
      c.Chorus = static_cast<uint8_t>(rng.Below(17));
      c.Reverb = static_cast<uint8_t>(rng.Below(17));
      c.Phaser = static_cast<uint8_t>(rng.Below(17));
      c.Tremolo = static_cast<uint8_t>(rng.Below(17));
      c.Reserve = {static_cast<uint8_t>(rng.Below(256)), static_cast<uint8_t>(rng.Below(256))};
    }
  }
  for (int m = 1; m <= s.NbMesures(); ++m) {
    cMesure& h = *s.Mesure(m);
    // A measure with no drawn key copies the previous measure's key and mode, so keys change only
    // where drawn. Measure 1 keeps its own key unless one is drawn.
    if (rng.Chance(30)) {
      h.Tonalite = static_cast<int8_t>(rng.Below(15) - 7);
      h.TonaliteMode = static_cast<uint8_t>(rng.Below(2));
    } else if (m > 1) {
      h.Tonalite = s.Mesure(m - 1)->Tonalite;
      h.TonaliteMode = s.Mesure(m - 1)->TonaliteMode;
    }
    if (rng.Chance(20)) h.FinAlternative = static_cast<uint8_t>(1 + rng.Below(4));
    if (rng.Chance(20)) h.DoubleBarre = true;
    if (rng.Chance(15)) h.NbRenv = static_cast<uint8_t>(1 + rng.Below(5));
    if (rng.Chance(15)) s.AjouterMarker(m, cMarker{nullptr, "Marker \xc3\xa0 " + std::to_string(m), rng.Below(1 << 24)});
  }
  // The score's key follows measure 1, as PertesVersion3 also does.
  s.Tonalite = s.Mesure(1)->Tonalite;
  for (int t = 1; t <= s.NbPistes(); ++t) {
    cPiste& p = *s.Piste(t);
    p.DouzeCordes = rng.Chance(20);
    p.Banjo5Cordes = rng.Chance(20);
    p.Capo = rng.Below(5);
    p.Couleur = rng.Below(1 << 24);
    if (rng.Chance(30)) p.Nom = "Piste \xc3\xa9\xe2\x82\xac " + std::to_string(t);
    for (int m = 1; m <= s.NbMesures(); ++m) {
      for (cAccord& a : p.MesurePiste(m)->Accords()) {
        // Each beat may independently get a diagram, a text and a mix change, and normal beats may
        // also get beat effects.
        if (rng.Chance(3)) a.Diagramme = Owned<cDiagramme>(cDiagramme{AccordAuHasard(rng, p.NbCordes)});
        if (rng.Chance(3)) a.Texte = Owned<cTexte>(cTexte{"t\xc3\xa9xte"});
        if (rng.Chance(3)) {
          cTableMixEvent x;
          x.MixInstrument = static_cast<int8_t>(rng.Below(128));
          for (size_t v = 0; v < 6; ++v) {
            // Six mix settings take values -1..16. MixDuree[6] is filled apart from the loop,
            // which covers 0..5.
            x.MixValues[v] = static_cast<int8_t>(rng.Below(18) - 1);
            x.MixDuree[v] = static_cast<uint8_t>(rng.Below(10));
            x.MixAllTracks[v] = rng.Chance(50);
          }
          x.MixTempo = rng.Chance(50) ? -1 : 30 + rng.Below(300);
          x.MixDuree[6] = static_cast<uint8_t>(rng.Below(10));
          a.MixEvent = Owned<cTableMixEvent>(x);
        }
        if (a.Statut == ACCORD_NORMAL && rng.Chance(4)) {
          cEffets_Accord& e = a.EffetsAccord.Ensure();
          e.Rasgueado = rng.Chance(50);
          e.PickStroke = static_cast<uint8_t>(rng.Below(3));
          if (rng.Chance(30)) e.BrushUp = static_cast<uint8_t>(1 + rng.Below(6));
          a.SupprimerEffetsVides();
        }
        for (int n = 1; n <= a.NbNotes(); ++n) {
          cNote& note = *a.Note(n);
          if (note.TypeNote == NOTE_VIDE) {
            // A grace note alone keeps an empty slot in the file.
            if (rng.Chance(2)) {
              note.EffetsNote.Ensure().GraceNote = Owned<cEffet_Appogiature>(cEffet_Appogiature{-1, 3, 2, 1});
              note.Nuance = static_cast<uint8_t>(1 + rng.Below(8));
            }
            continue;
          }
          if (rng.Chance(5)) note.Accentuee = true;
          if (rng.Chance(5)) note.DoigteMD = static_cast<int8_t>(rng.Below(5));
          if (rng.Chance(10)) note.Nuance = static_cast<uint8_t>(1 + rng.Below(8));
          // An independent duration of -2..4 with NTolet 1 or 5. The tick length is recomputed so
          // DureeTicks matches the new values.
          if (rng.Chance(4)) {
            note.DureeIndep = true;
            note.Duree = static_cast<int8_t>(rng.Below(7) - 2);
            note.NTolet = static_cast<uint8_t>(rng.Chance(50) ? 1 : 5);
            note.CalculerDureeTicks();
          }
          if (rng.Chance(5)) {
            cEffets_Note& e = note.EffetsNote.Ensure();
            e.Staccato = rng.Chance(50);
            e.PalmMute = rng.Chance(30);
            e.Vibrato = rng.Chance(30);
            if (rng.Chance(30)) e.Slide = static_cast<int8_t>(rng.Below(7) - 2);
            if (rng.Chance(30)) e.Harmonic = rng.Chance(50) ? HARMONIC_NATUREL : HARMONIC_ART7;
            // A fixed bend of value 100 with three points.
            if (rng.Chance(20)) {
              cEffet_Bend b;
              b.TypeBend = BEND_BEND;
              b.Valeur = 100;
              b.Points = {{0, 0, 0}, {20, 50, 1}, {60, 100, 2}};
              e.Bend = Owned<cEffet_Bend>(b);
            }
          }
        }
      }
    }
  }
  s.ChordList.clear();
  for (int k = rng.Below(6); k > 0; --k) s.ChordList.push_back(AccordAuHasard(rng, 7));
}

namespace {

// Tonique 12 marks the old form. The record is replaced by a default one keeping only the name,
// the base fret and six frets. With every fret -1 the base fret becomes 0; otherwise it is raised
// to at least 1, so Frette -1 becomes 1. Other records lose the seventh fret, keep at most two
// barres with the later slots zeroed, and lose their fingering and its display flag.
void PertesAccord(ChordRecord& c) {
  if (c.Tonique == 12) {
    // The old form: name, base fret, frets of six strings.
    ChordRecord o;
    o.Nom = c.Nom;
    bool aucune = true;
    for (int32_t f : c.Cases) aucune = aucune && f == -1;
    if (aucune) {
      o.Frette = 0;
    } else {
      o.Frette = c.Frette < 1 ? 1 : c.Frette;
      for (int k = 0; k < 6; ++k) o.Cases[k] = c.Cases[k];
    }
    c = o;
    return;
  }
  c.Cases[6] = -1;
  if (c.NbBarres > 2) c.NbBarres = 2;
  for (int b = c.NbBarres; b < 5; ++b) c.BarreCase[b] = c.BarreDebut[b] = c.BarreFin[b] = 0;
  c.Doigte.fill(254);
  c.AfficherDoigte = 0;
}

// A slot counts as written when it holds a note, or when it is empty but carries a grace note, as
// Enrichir allows.
bool Ecrite(const cNote& n) { return n.TypeNote != NOTE_VIDE || (n.EffetsNote && n.EffetsNote->GraceNote); }

// Beat harmonic and vibrato flags are rebuilt from the notes unless the beat has tap/slap/pop, a
// tremolo bar, wide vibrato or fade-in, in which case the beat's own flags stay. Example: one
// natural and one artificial harmonic give harmN true and harmA false.
void PertesBeat(cAccord& a) {
  // The beat-level flags the writer derives from the notes.
  bool naturel = false, artificiel = false, vibrato = false;
  for (int i = 1; i <= a.NbNotes(); ++i) {
    const cNote& n = *a.Note(i);
    if (n.TypeNote == NOTE_VIDE || !n.EffetsNote) continue;
    naturel = naturel || n.EffetsNote->Harmonic == HARMONIC_NATUREL;
    artificiel = artificiel || n.EffetsNote->Harmonic >= 2;
    vibrato = vibrato || n.EffetsNote->Vibrato;
  }
  bool harmN = false, harmA = false, vib = false;
  if (a.EffetsAccord) {
    harmN = a.EffetsAccord->HarmN;
    harmA = a.EffetsAccord->HarmA;
    vib = a.EffetsAccord->Vibrato;
  }
  if (naturel || artificiel || vibrato) {
    const cEffets_Accord* e = a.EffetsAccord.get();
    bool bloque = e && (e->TapSlapPop > 0 || e->TremoloBar || e->WideVibrato || e->FadeIn);
    if (!bloque) {
      harmN = naturel;
      harmA = artificiel && !naturel;
      vib = vibrato;
    }
  }
  if (a.EffetsAccord) {
    cEffets_Accord& e = *a.EffetsAccord;
    e.Rasgueado = false;
    e.PickStroke = 0;
    // A positive tremolo bar becomes a preset dip of the same value. Zero or a negative value
    // removes it.
    if (e.TremoloBar) {
      int v = e.TremoloBar->Valeur;
      if (v > 0) {
        cEffet_Bend b;
        b.TypeBend = TREMOLO_DIP;
        b.Valeur = v;
        b.Points = cEffet_Bend::Preset(TREMOLO_DIP, v);
        e.TremoloBar = Owned<cEffet_Bend>(b);
      } else {
        e.TremoloBar.Reset();
      }
    }
    // The beat flags are cleared here and reapplied to each written note below.
    e.HarmN = e.HarmA = e.Vibrato = false;
    a.SupprimerEffetsVides();
  }
  if (a.Diagramme) PertesAccord(a.Diagramme->Accord);
  // Mix changes lose their all-tracks flags.
  if (a.MixEvent) a.MixEvent->MixAllTracks.fill(false);
  for (int i = 1; i <= a.NbNotes(); ++i) {
    cNote& n = *a.Note(i);
    if (!Ecrite(n)) continue;
    n.Accentuee = false;
    n.DoigteMG = n.DoigteMD = -1;
    if (n.EffetsNote) {
      cEffets_Note& e = *n.EffetsNote;
      e.Staccato = e.PalmMute = e.Vibrato = false;
      e.TremoloPicking = 0;
      e.TrillCase = -1;
      e.TrillPeriode = 0;
      e.Harmonic = 0;
      // A positive slide becomes a shift slide, and anything else becomes none. A slide of -2, for
      // example, ends as SLIDE_AUCUN.
      e.Slide = e.Slide > 0 ? SLIDE_SHIFT : SLIDE_AUCUN;
    }
    // An artificial harmonic always ends as HARMONIC_ART12, whatever type the note had, even ART7
    // from Enrichir.
    if (harmN || harmA || vib) {
      cEffets_Note& e = n.EffetsNote.Ensure();
      if (harmN) e.Harmonic = HARMONIC_NATUREL;
      if (harmA) e.Harmonic = HARMONIC_ART12;
      if (vib) e.Vibrato = true;
    }
  }
}

}  // namespace

// Applies the version 3 reductions to the whole score, every beat of every track, then the chord
// list.
void PertesVersion3(cPartition& s) {
  cInformations& i = s.Informations;
  i.LyricsTrack = 0;
  i.LyricsMeasure.fill(1);
  for (auto& l : i.LyricsText) l.clear();
  s.Reserve = 0;
  // Measure 1's key is read before the loop overwrites any measure. A key of -3 there gives -3 in
  // every measure, whatever the later measures held.
  int cle = s.Mesure(1)->Tonalite;
  s.Tonalite = cle;
  for (int m = 1; m <= s.NbMesures(); ++m) {
    cMesure& h = *s.Mesure(m);
    h.Tonalite = static_cast<int8_t>(cle);
    h.TonaliteMode = 0;
    h.DoubleBarre = false;
    for (int t = 1; t <= s.NbPistes(); ++t) {
      for (cAccord& a : s.MesurePiste(m, t)->Accords()) PertesBeat(a);
    }
  }
  for (ChordRecord& c : s.ChordList) PertesAccord(c);
}

}  // namespace fw::test
