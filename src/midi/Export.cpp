// MIDI file export.
#include "midi/Export.h"

#include <algorithm>
#include <cmath>

#include "model/TextEncoding.h"
#include "model/Rounding.h"

namespace fw {

namespace {

// Rounds a tick gap and clamps it to 0..0x0FFFFFFF, the largest four-byte variable-length
// quantity, so a negative gap is written as 0.
uint32_t Delta(double v) { return static_cast<uint32_t>(std::clamp<int64_t>(RoundHalfEven(v), 0, 0x0FFFFFFF)); }

}  // namespace

cEcritureSmf ConstruireExportMidi(const cPartition& score, cMidi& midi) {
  // File track 0 is the conductor track; score track d goes to file track d, at 480 ticks a
  // quarter.
  cEcritureSmf w(1 + score.NbPistes(), 480);
  int pisteFichier = 0;
  midi.DefinirPartition(&score);
  midi.ConstruireOrdre(midi.Options.ExportRepeats);
  midi.PreparerGeneration();
  midi.EnExport = true;
  // Immediate messages are written with delta 0 to file track pisteFichier. That is 0 while
  // GenererTout runs, then d during each track's setup calls.
  midi.EnvoiImmediat = [&](const cPiste&, const MidiEvtRecord& e) {
    MidiEvtRecord r = e;
    r.Temps = 0;
    w.EcrireEvenement(pisteFichier, r);
  };
  midi.GenererTout();

  // Conductor track: tempo, title, time signatures and the tempo map.
  const auto tempo = TempoVersOctets(score.Tempo);
  w.EcrireMeta(0, META_TEMPO, tempo, 0);
  w.EcrireTexte(0, META_NOM_PISTE, Cp1252FromUtf8(score.Informations.Titre), 0);
  double t = 0, m = 0;
  int num = 0, den = 0;
  auto& tempos = midi.PileTempo.Evenements;
  for (int n : midi.OrdreMesures) {
    const cMesure& M = *score.Mesure(n);
    if (M.SignNum != num || M.SignDen != den) {
      const uint8_t sig[4] = {M.SignNum,
                              static_cast<uint8_t>(RoundHalfEven(std::log(std::max<int>(M.SignDen, 1)) / std::log(2.0))),
                              24, 8};
      w.EcrireMeta(0, META_SIGNATURE, sig, Delta(t - m));
      m = t;
      num = M.SignNum;
      den = M.SignDen;
    }
    t += M.DureeMesure;
    // m is the tick of the last conductor event, so every delta is relative to it. Tempo events
    // are consumed from the stack up to the end of each bar, in play order, and std::max keeps m
    // from moving back.
    while (!tempos.empty() && tempos.front().Temps < t) {
      const cEvtPile& e = tempos.front();
      const uint8_t o[3] = {e.Data1, e.Data2, e.Data3};
      w.EcrireMeta(0, META_TEMPO, o, Delta(e.Temps - m));
      m = std::max(m, e.Temps);
      tempos.pop_front();
    }
  }

  bool soloPresent = false;
  for (int d = 1; d <= score.NbPistes(); ++d) soloPresent = soloPresent || score.Piste(d)->Solo;
  for (int d = 1; d <= score.NbPistes(); ++d) {
    const cPiste& piste = *score.Piste(d);
    w.EcrireTexte(d, META_NOM_PISTE, Cp1252FromUtf8(piste.Nom), 0);
    pisteFichier = d;
    midi.EnvoyerConfigPiste(piste);
    midi.EnvoyerReglagesPiste(piste);
    if (piste.Port < 1 || piste.Port > NB_PORTS) continue;
    midi.FusionnerPiles(piste.Port, &piste);
    cMyHMidiOut& sortie = midi.Port(piste.Port).Sortie;
    // While any track is soloed, every other track is silenced by dropping its note-ons,
    // controllers and wheel moves; note-offs and program changes still go out.
    const bool silence = piste.Muet || (soloPresent && !piste.Solo);
    sortie.DernierTemps = 0;
    for (const cMyEvtMidiOut& e : sortie.File) {
      const uint8_t type = e.Status & 0xF0;
      if (silence && (type == MIDI_NOTE_ON || type == MIDI_CONTROLE || type == MIDI_ROUE)) continue;
      const int64_t temps = RoundHalfEven(e.Temps);
      // Events before the last one written (a slide into the very first
      // note starts before time 0) go out at once without pulling the
      // clock back, so the events after them keep their times.
      w.EcrireEvenement(d, {Delta(static_cast<double>(temps - sortie.DernierTemps)), e.Status, e.Data1, e.Data2, 0});
      sortie.DernierTemps = std::max(sortie.DernierTemps, temps);
    }
    // Cleared so that another track on the same port starts from an empty queue.
    sortie.File.clear();
  }
  midi.EnExport = false;
  midi.EnvoiImmediat = nullptr;
  return w;
}

bool ExporterMidi(const cPartition& score, const std::string& chemin, const MidiOptions& options, std::string* erreur) {
  cMidi midi(options);
  cEcritureSmf w = ConstruireExportMidi(score, midi);
  return w.Enregistrer(chemin, erreur);
}

std::vector<SmfEvenement> DebutEnMessages(const cPartition& score, int nbMesures, int& usParNoire) {
  // A tempo of 120 gives 500000; a tempo of zero is treated as 1.
  usParNoire = 60000000 / std::max(1, score.Tempo);
  cPartition debut;
  debut.CopierDepuis(score);
  while (debut.NbMesures() > std::max(1, nbMesures)) debut.SupprimerMesure(debut.NbMesures());
  MidiOptions options;
  options.ExportRepeats = false;
  cMidi midi(options);
  // The export is serialized and then parsed back; when it cannot be read, the list is empty.
  const std::vector<uint8_t> octets = ConstruireExportMidi(debut, midi).Octets();
  const SmfLecture lu = LireSmf(octets);
  std::vector<SmfEvenement> messages;
  if (!lu.Fichier) return messages;
  for (const SmfPiste& p : lu.Fichier->Pistes) messages.insert(messages.end(), p.Evenements.begin(), p.Evenements.end());
  // The sort is stable, so at equal ticks lower file tracks come first, each keeping its own
  // order.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const SmfEvenement& a, const SmfEvenement& b) { return a.Temps < b.Temps; });
  return messages;
}

}  // namespace fw
