/*
 * Turns a score into a flat, time-ordered list of MIDI messages with times in both ticks and
 * seconds. TempoMap is a piecewise-linear mapping: each segment records where it starts in ticks
 * and in seconds, and the tempo that holds from there. ConstruireChronologie first captures the
 * channel setup messages, then has cMidi generate the whole piece. Each port's output queue is
 * passed through an OutputFilter, with notes of muted or non-solo tracks dropped. Finally, all
 * played messages are shifted by a lead-in, sorted by time, and given their seconds through the
 * tempo map.
 */
#include "midi/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "midi/OutputFilter.h"

namespace fw {

TempoMap::TempoMap(int tempoInitial) { segments_.push_back({0, 0, std::max(1, tempoInitial)}); }

void TempoMap::Ajouter(double ticks, int tempo) {
  const Segment& d = segments_.back();
  // Clamping keeps the segments sorted by tick, which the binary search in Secondes relies on.
  ticks = std::max(ticks, d.Ticks);
  // A segment's start in seconds is the previous segment's start plus the elapsed quarters at the
  // previous tempo. For example, at tempo 120, TICKS_PER_QUARTER ticks add 0.5 s.
  const double s = d.Secondes + (ticks - d.Ticks) / TICKS_PER_QUARTER * 60.0 / d.Tempo;
  segments_.push_back({ticks, s, std::max(1, tempo)});
}

double TempoMap::Secondes(double ticks) const {
  auto it = std::upper_bound(segments_.begin(), segments_.end(), ticks,
                             [](double t, const Segment& s) { return t < s.Ticks; });
  // Ticks before the first segment are extrapolated from it. Among segments with equal ticks, the
  // last one wins, so a tempo added at tick 0 overrides the initial tempo.
  const Segment& s = it == segments_.begin() ? segments_.front() : *(it - 1);
  return s.Secondes + (ticks - s.Ticks) / TICKS_PER_QUARTER * 60.0 / s.Tempo;
}

Chronologie ConstruireChronologie(const cPartition& score, const MidiOptions& options, bool metronome) {
  Chronologie c;
  cMidi midi(options);
  midi.DefinirPartition(&score);
  midi.ConstruireOrdre(options.PlayRepeats);
  midi.PreparerGeneration();
  midi.PisteMetronome.Muet = !metronome;
  // What playback plays: the piece as the player generates it, with its
  // triplet feel, not a preview's straight beats.
  midi.EnLecture = true;

  // The channel setup the player sends before it starts the clock.
  midi.EnvoiImmediat = [&](const cPiste& piste, const MidiEvtRecord& e) {
    // Setup messages get tick 0 and seconds 0.
    c.Evenements.push_back({0, 0, piste.Port, e.Status, e.Data1, e.Data2});
  };
  for (int t = 1; t <= score.NbPistes(); ++t) {
    const cPiste& piste = *score.Piste(t);
    if (piste.Port < 1 || piste.Port > NB_PORTS) continue;
    midi.EnvoyerConfigPiste(piste);
    midi.EnvoyerReglagesPiste(piste);
  }
  midi.EnvoiImmediat = nullptr;
  // Everything before this index is setup; the lead-in shift and the sort below skip it, so setup
  // stays first.
  const size_t reglages = c.Evenements.size();

  midi.GenererTout();
  // The piece's length follows the playing order, so repeated measures are counted each time they
  // play.
  for (int m : midi.OrdreMesures) c.DureeTicks += score.Mesure(m)->DureeMesure;

  bool soloPresent = false;
  for (int t = 1; t <= score.NbPistes(); ++t) soloPresent = soloPresent || score.Piste(t)->Solo;
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (midi.Port(p).NbPistesPort == 0) continue;
    midi.FusionnerPiles(p);
    OutputFilter filtre;
    const OutputFilter::Emit sortie = [&](double t, uint8_t s, uint8_t d1, uint8_t d2) {
      c.Evenements.push_back({t, 0, p, s, d1, d2});
    };
    for (const cMyEvtMidiOut& e : midi.Port(p).Sortie.File) {
      const uint8_t type = e.Status & 0xF0;
      const bool note = type == MIDI_NOTE_ON || type == MIDI_NOTE_OFF || type == MIDI_ROUE;
      const bool metro = e.Piste == &midi.PisteMetronome;
      // Events with no track are never muted. The metronome ignores solo but still obeys Muet.
      const bool muet = e.Piste && (e.Piste->Muet || (soloPresent && !metro && !e.Piste->Solo));
      // Only notes and pitch wheel are dropped; controller and program messages still pass.
      if (note && muet) continue;
      filtre.Push(e.Temps, e.Status, e.Data1, e.Data2, sortie);
    }
    // Flushing at infinity emits whatever the filter still holds.
    filtre.Flush(std::numeric_limits<double>::infinity(), sortie);
    midi.Port(p).Sortie.File.clear();
  }
  // Grace notes and slides into the very first beat start before it: the
  // piece then begins with a short lead-in instead of squeezing them to 0.
  double avance = 0;
  // The lead-in is the earliest negative time rounded up to a whole tick. For example, a grace
  // note at -30.4 gives a lead-in of 31.
  for (size_t i = reglages; i < c.Evenements.size(); ++i) avance = std::max(avance, -c.Evenements[i].Ticks);
  avance = std::ceil(avance);
  for (size_t i = reglages; i < c.Evenements.size(); ++i) c.Evenements[i].Ticks += avance;
  c.DureeTicks += avance;
  // A stable sort keeps the generation order of messages that share a tick.
  std::stable_sort(c.Evenements.begin() + static_cast<std::ptrdiff_t>(reglages), c.Evenements.end(),
                   [](const EvenementDate& a, const EvenementDate& b) { return a.Ticks < b.Ticks; });

  TempoMap carte(score.Tempo);
  for (const cEvtPile& e : midi.PileTempo.Evenements)
    carte.Ajouter(e.Temps > 0 ? e.Temps + avance : 0, OctetsVersTempo(e.Data1, e.Data2, e.Data3));
  for (EvenementDate& e : c.Evenements) e.Secondes = carte.Secondes(e.Ticks);
  c.DureeSecondes = carte.Secondes(c.DureeTicks);
  return c;
}

}  // namespace fw
