/*
 * Sends MIDI to other ALSA sequencer clients. ListerPortsAlsa opens a short-lived client to list
 * ports that accept subscribed writes. SortieAlsa::Ouvrir opens a client of its own, creates a
 * readable port, connects it to the chosen port and allocates a queue. Each message goes through
 * Emettre, either direct or scheduled on that queue at a tick, and is drained at once. Demarrer
 * sets the queue's tempo and resolution and starts it; Couper drops pending output and silences
 * all channels.
 */
#include "midi/AlsaPorts.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "midi/Events.h"

namespace fw {

namespace {

// ALSA prints its own errors on standard error; the program reports them.
void Muet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// Installs the no-op handler for the whole ALSA library, not just one client.
void SilencerAlsa() { snd_lib_error_set_handler(Muet); }

namespace {

snd_seq_t* OuvrirSequenceur() {
  SilencerAlsa();
  snd_seq_t* seq = nullptr;
  // Opened for output only; a failure returns nullptr, which callers read as there being no
  // sequencer.
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return nullptr;
  snd_seq_set_client_name(seq, "Fretwright");
  return seq;
}

}  // namespace

std::vector<PortAlsa> ListerPortsAlsa() {
  std::vector<PortAlsa> ports;
  snd_seq_t* seq = OuvrirSequenceur();
  if (!seq) return ports;
  const int moi = snd_seq_client_id(seq);
  snd_seq_client_info_t* ci;
  snd_seq_port_info_t* pi;
  snd_seq_client_info_alloca(&ci);
  snd_seq_port_info_alloca(&pi);
  // Client -1 makes the first query return the first client; each query moves on until it fails.
  snd_seq_client_info_set_client(ci, -1);
  while (snd_seq_query_next_client(seq, ci) >= 0) {
    const int client = snd_seq_client_info_get_client(ci);
    // Skips this program's own client and the system client.
    if (client == moi || client == SND_SEQ_CLIENT_SYSTEM) continue;
    snd_seq_port_info_set_client(pi, client);
    snd_seq_port_info_set_port(pi, -1);
    while (snd_seq_query_next_port(seq, pi) >= 0) {
      const unsigned int caps = snd_seq_port_info_get_capability(pi);
      const unsigned int voulu = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      // A port needs both write and subscribed-write capability, and must not be marked no-export.
      if ((caps & voulu) != voulu || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
      ports.push_back({client, snd_seq_port_info_get_port(pi),
                       std::string(snd_seq_client_info_get_name(ci)) + ": " + snd_seq_port_info_get_name(pi)});
    }
  }
  // Ports are identified by client and port numbers, so they stay usable after this client closes.
  snd_seq_close(seq);
  return ports;
}

std::unique_ptr<SortieAlsa> SortieAlsa::Ouvrir(const PortAlsa& port, std::string* erreur) {
  // Built first so that any failure below destroys it, and its destructor closes whatever was
  // already opened.
  std::unique_ptr<SortieAlsa> s(new SortieAlsa);
  s->nom_ = port.Nom;
  s->seq_ = OuvrirSequenceur();
  auto echec = [&](const std::string& m) -> std::unique_ptr<SortieAlsa> {
    if (erreur) *erreur = port.Nom + ": " + m;
    return nullptr;
  };
  if (!s->seq_) return echec("there is no ALSA sequencer");
  s->monPort_ = snd_seq_create_simple_port(s->seq_, "Fretwright out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (s->monPort_ < 0) return echec("no output port could be made");
  // Connects this program's port to the target, so subscribed events reach it.
  if (snd_seq_connect_to(s->seq_, s->monPort_, port.Client, port.Port) < 0) return echec("the port refuses the connection");
  s->queue_ = snd_seq_alloc_named_queue(s->seq_, "Fretwright");
  if (s->queue_ < 0) return echec("no queue could be made");
  return s;
}

SortieAlsa::~SortieAlsa() {
  if (!seq_) return;
  // Silences notes before the queue and client go away.
  Couper();
  if (queue_ >= 0) snd_seq_free_queue(seq_, queue_);
  snd_seq_close(seq_);
}

void SortieAlsa::Emettre(uint8_t status, uint8_t d1, uint8_t d2, bool direct, unsigned int tick) {
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  snd_seq_ev_set_source(&ev, monPort_);
  // Sends to subscribers, which means the connected target port.
  snd_seq_ev_set_subs(&ev);
  if (direct) {
    snd_seq_ev_set_direct(&ev);
  } else {
    // Relative flag 0: `tick` is an absolute position on the queue.
    snd_seq_ev_schedule_tick(&ev, queue_, 0, tick);
  }
  // Low nibble is the channel, high nibble the message type; other types are dropped.
  const int canal = status & 0x0F;
  switch (status & 0xF0) {
    case MIDI_NOTE_ON:
      snd_seq_ev_set_noteon(&ev, canal, d1, d2);
      break;
    case MIDI_NOTE_OFF:
      snd_seq_ev_set_noteoff(&ev, canal, d1, d2);
      break;
    case MIDI_CONTROLE:
      snd_seq_ev_set_controller(&ev, canal, d1, d2);
      break;
    case MIDI_PROGRAMME:
      snd_seq_ev_set_pgmchange(&ev, canal, d1);
      break;
    case MIDI_ROUE:
      // Two 7-bit bytes form 0 to 16383, centred for ALSA: d1 = 0, d2 = 64 gives 8192 - 8192 = 0.
      snd_seq_ev_set_pitchbend(&ev, canal, (d1 | (d2 << 7)) - 8192);
      break;
    default:
      return;
  }
  snd_seq_event_output(seq_, &ev);
  snd_seq_drain_output(seq_);
}

void SortieAlsa::Envoyer(double ticks, uint8_t status, uint8_t d1, uint8_t d2) {
  // Fractional ticks are rounded and negative ones become 0.
  Emettre(status, d1, d2, false, static_cast<unsigned int>(std::max(0.0, std::round(ticks))));
}

void SortieAlsa::EnvoyerImmediat(uint8_t status, uint8_t d1, uint8_t d2) { Emettre(status, d1, d2, true, 0); }

void SortieAlsa::Couper() {
  // Drops events still buffered locally, then removes those already scheduled on the queue, while
  // note-offs are kept through SND_SEQ_REMOVE_IGNORE_OFF.
  snd_seq_drop_output(seq_);
  snd_seq_remove_events_t* r;
  snd_seq_remove_events_alloca(&r);
  snd_seq_remove_events_set_condition(r, SND_SEQ_REMOVE_OUTPUT | SND_SEQ_REMOVE_IGNORE_OFF);
  snd_seq_remove_events_set_queue(r, queue_);
  snd_seq_remove_events(seq_, r);
  for (int c = 0; c < 16; ++c) {
    Emettre(static_cast<uint8_t>(MIDI_CONTROLE | c), CC_ALL_NOTES_OFF, 0, true, 0);
    // Sent direct on all 16 channels so they are not caught by the queue just cleared.
    Emettre(static_cast<uint8_t>(MIDI_CONTROLE | c), 120, 0, true, 0);  // all sound off
  }
}

void SortieAlsa::Demarrer(int us) {
  snd_seq_queue_tempo_t* t;
  snd_seq_queue_tempo_alloca(&t);
  // Microseconds per quarter note: 500000 gives 120 quarters a minute, with ticks counted at
  // TICKS_PER_QUARTER per quarter.
  snd_seq_queue_tempo_set_tempo(t, static_cast<unsigned int>(us));
  snd_seq_queue_tempo_set_ppq(t, static_cast<int>(TICKS_PER_QUARTER));
  snd_seq_set_queue_tempo(seq_, queue_, t);
  snd_seq_start_queue(seq_, queue_, nullptr);
  snd_seq_drain_output(seq_);
}

void SortieAlsa::Tempo(int us) {
  // Takes effect at once, unlike TempoA's scheduled change.
  snd_seq_change_queue_tempo(seq_, queue_, us, nullptr);
  snd_seq_drain_output(seq_);
}

// The queue's own tempo event, scheduled on the queue itself: the change
// happens at that tick inside the sequencer, not when the player looks.
void SortieAlsa::TempoA(double ticks, int us) {
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  snd_seq_ev_set_source(&ev, monPort_);
  snd_seq_ev_set_queue_tempo(&ev, queue_, us);
  snd_seq_ev_schedule_tick(&ev, queue_, 0, static_cast<unsigned int>(std::max(0.0, std::round(ticks))));
  snd_seq_event_output(seq_, &ev);
  snd_seq_drain_output(seq_);
}

void SortieAlsa::Arreter() {
  snd_seq_stop_queue(seq_, queue_, nullptr);
  snd_seq_drain_output(seq_);
}

}  // namespace fw
