/*
 * Plays port messages on the built-in synthesizer through a FluidSynth audio driver and sequencer,
 * and serves as the player's clock. Each of four SortieSynth adapters passes its port number to
 * SynthDirect. Programmer queues a message on the sequencer at its tick, and Maintenant hands it
 * straight to the synthesizer. Position comes from the sequencer tick minus origine_, which
 * Demarrer records. Ouvrir must succeed first: until it does, nothing is queued and Position only
 * returns the stopped position.
 */
#include "midi/LiveSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

#include "midi/AlsaPorts.h"
#include "midi/Events.h"

namespace fw {

namespace {

// Forwards one port's messages to SynthDirect with that port's number; it holds a reference, and
// SynthDirect owns every adapter in sorties_, so the target outlives them.
class SortieSynth : public SortieMidi {
 public:
  SortieSynth(SynthDirect& s, int port) : synth_(s), port_(port) {}
  std::string Nom() const override { return "Built-in synthesizer"; }
  void Envoyer(double t, uint8_t s, uint8_t a, uint8_t b) override { synth_.Programmer(port_, t, s, a, b); }
  void EnvoyerImmediat(uint8_t s, uint8_t a, uint8_t b) override { synth_.Maintenant(port_, s, a, b); }
  void Couper() override { synth_.Couper(); }

 private:
  SynthDirect& synth_;
  int port_;
};

// Sequencer ticks per second for a tempo in microseconds per quarter: with us = 500000, one
// quarter lasts half a second, so this gives 2 × TICKS_PER_QUARTER; max(1, us) keeps zero or
// negative tempos from dividing by zero.
double TicksParSeconde(int us) { return TICKS_PER_QUARTER * 1e6 / std::max(1, us); }

}  // namespace

SynthDirect::SynthDirect() {
  // Port p is kept at index p - 1, the same indexing Sortie(port) uses.
  for (int p = 1; p <= 4; ++p) sorties_[static_cast<size_t>(p - 1)] = std::make_unique<SortieSynth>(*this, p);
}

SynthDirect::~SynthDirect() {
  // The audio thread stops before the sequencer and the synthesizer go.
  if (pilote_) delete_fluid_audio_driver(pilote_);
  // synth_ is a member, so it is destroyed after this body and outlives both the driver and the
  // sequencer.
  if (sequenceur_) delete_fluid_sequencer(sequenceur_);
}

bool SynthDirect::Ouvrir(const SynthOptions& options, const std::string& pilote, std::string* erreur) {
  // An already open synthesizer is reused, so a second call only retries the audio driver.
  if (!synth_.Ouvert() && !synth_.Ouvrir(options, erreur)) return false;
  SilencerAlsa();  // the ALSA audio driver's own complaints
  fluid_settings_t* reglages = synth_.Reglages();
  std::vector<std::string> essais;
  if (!pilote.empty()) {
    essais.push_back(pilote);
  } else {
    essais = {"pulseaudio", "alsa"};
  }
  // Drivers are tried in order and the first that opens wins.
  for (const std::string& p : essais) {
    fluid_settings_setstr(reglages, "audio.driver", p.c_str());
    pilote_ = new_fluid_audio_driver(reglages, synth_.Fluid());
    if (pilote_) {
      nomPilote_ = p;
      break;
    }
  }
  if (!pilote_) {
    // The message names the drivers that were tried.
    if (erreur) *erreur = "no audio output could be opened (" + (pilote.empty() ? std::string("PulseAudio, ALSA") : pilote) + ")";
    return false;
  }
  sequenceur_ = new_fluid_sequencer2(0);  // advanced by the audio being rendered
  // Every queued event is addressed to this client id, which stands for the synthesizer.
  destination_ = fluid_sequencer_register_fluidsynth(sequenceur_, synth_.Fluid());
  // Starts at 500000 µs per quarter until DefinirTempo or a queued scale change says otherwise.
  fluid_sequencer_set_time_scale(sequenceur_, TicksParSeconde(500000));
  return true;
}

void SynthDirect::Demarrer() {
  enMarche_ = true;
  positionArret_ = 0;
  if (!sequenceur_) return;
  // Only pending tempo (scale) events are dropped here, and note events already queued stay.
  fluid_sequencer_remove_events(sequenceur_, -1, -1, FLUID_SEQ_SCALE);
  // Ticks already elapsed become the origin, so Position restarts at 0.
  origine_ = fluid_sequencer_get_tick(sequenceur_);
}

void SynthDirect::Arreter() {
  // Position must be frozen before enMarche_ is cleared, because Position reads enMarche_.
  positionArret_ = Position();
  enMarche_ = false;
  if (sequenceur_) fluid_sequencer_remove_events(sequenceur_, -1, -1, FLUID_SEQ_SCALE);
}

void SynthDirect::DefinirTempo(int us) {
  if (sequenceur_) fluid_sequencer_set_time_scale(sequenceur_, TicksParSeconde(us));
}

void SynthDirect::ProgrammerTempo(double ticks, int us) {
  // Tempo changes are only queued while playing, since they are timed from origine_.
  if (!sequenceur_ || !enMarche_) return;
  fluid_event_t* ev = new_fluid_event();
  fluid_event_set_source(ev, -1);
  fluid_event_set_dest(ev, destination_);
  fluid_event_scale(ev, TicksParSeconde(us));
  // Rounds to a whole tick, clamps negatives to 0 and offsets by the origin: ticks 479.6 with
  // origine_ 1000 gives 1480.
  const unsigned int t = origine_ + static_cast<unsigned int>(std::max(0.0, std::round(ticks)));
  // A time already past is replaced by the current tick, so a late event goes out at once.
  fluid_sequencer_send_at(sequenceur_, ev, std::max(t, fluid_sequencer_get_tick(sequenceur_)), 1);
  delete_fluid_event(ev);
}

double SynthDirect::Position() const {
  // While stopped, or without a sequencer, the position frozen by Arreter (or 0) is returned.
  if (!enMarche_ || !sequenceur_) return positionArret_;
  return static_cast<double>(fluid_sequencer_get_tick(sequenceur_) - origine_);
}

void SynthDirect::Programmer(int port, double ticks, uint8_t status, uint8_t d1, uint8_t d2) {
  if (!sequenceur_) return;
  fluid_event_t* ev = new_fluid_event();
  fluid_event_set_source(ev, -1);
  fluid_event_set_dest(ev, destination_);
  // Each port has its own block of 16 synthesizer channels: port 2, MIDI channel 3 gives 16 + 3 =
  // 19.
  const int canal = (port - 1) * 16 + (status & 0x0F);
  bool connu = true;
  switch (status & 0xF0) {
    case MIDI_NOTE_ON:
      // A note-on with velocity 0 is a note-off.
      if (d2 == 0) {
        fluid_event_noteoff(ev, canal, d1);
      } else {
        fluid_event_noteon(ev, canal, d1, d2);
      }
      break;
    case MIDI_NOTE_OFF:
      fluid_event_noteoff(ev, canal, d1);
      break;
    case MIDI_CONTROLE:
      fluid_event_control_change(ev, canal, d1, d2);
      break;
    case MIDI_PROGRAMME:
      fluid_event_program_change(ev, canal, d1);
      break;
    case MIDI_ROUE:
      // 14-bit bend, with d1 as the low 7 bits and d2 as the high: the centre, d1 0 and d2 64,
      // gives 8192.
      fluid_event_pitch_bend(ev, canal, d1 | (d2 << 7));
      break;
    default:
      // Any other message type (aftertouch, for instance) is not queued.
      connu = false;
      break;
  }
  if (connu) {
    const unsigned int t = origine_ + static_cast<unsigned int>(std::max(0.0, std::round(ticks)));
    const unsigned int maintenant = fluid_sequencer_get_tick(sequenceur_);
    fluid_sequencer_send_at(sequenceur_, ev, std::max(t, maintenant), 1);
  }
  delete_fluid_event(ev);
}

// Bypasses the sequencer and its clock and sounds now; the port, not a mapped channel, goes to the
// synthesizer.
void SynthDirect::Maintenant(int port, uint8_t status, uint8_t d1, uint8_t d2) { synth_.Evenement(port, status, d1, d2); }

void SynthDirect::Couper() {
  // Type -1 removes queued events of every kind, unlike Demarrer and Arreter, which only drop
  // scale events.
  if (sequenceur_) fluid_sequencer_remove_events(sequenceur_, -1, -1, -1);
  synth_.Silence();
}

}  // namespace fw
