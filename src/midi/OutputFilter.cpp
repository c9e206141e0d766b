/*
 * Holds back note-offs and wheel returns before a port's messages go out. sounding_ counts the
 * note-ons still sounding per channel and key, and wheelReturn_ keeps each channel's pending
 * wheel-return tick, or kNone. Push first releases the wheel returns that are due, then passes on,
 * drops or defers the message. Everything goes out through the caller's emit in time order. Reset
 * clears both arrays, and ForgetChannel clears only the key counts.
 */
#include "midi/OutputFilter.h"

#include <algorithm>

#include "midi/Events.h"

namespace fw {

void OutputFilter::Flush(double ticks, const Emit& emit) {
  // Each pass emits the earliest due return: with returns pending on channel 5 at 50 and channel 2
  // at 100, Flush(2000) sends channel 5 at 1010, then channel 2 at 1060.
  for (;;) {
    int first = -1;
    for (int c = 0; c < 16; ++c) {
      const double t = wheelReturn_[static_cast<size_t>(c)];
      if (t == kNone || t + kReleaseTicks > ticks) continue;
      if (first < 0 || t < wheelReturn_[static_cast<size_t>(first)]) first = c;
    }
    if (first < 0) return;
    // The return is stamped with its own due time, not with `ticks`.
    const double t = wheelReturn_[static_cast<size_t>(first)] + kReleaseTicks;
    wheelReturn_[static_cast<size_t>(first)] = kNone;
    emit(t, static_cast<uint8_t>(MIDI_ROUE | first), 0, 64);
  }
}

void OutputFilter::Push(double ticks, uint8_t status, uint8_t d1, uint8_t d2, const Emit& emit) {
  // Returns due before this message must come out ahead of it.
  Flush(ticks, emit);
  const int c = status & 0x0F;
  const uint8_t type = status & 0xF0;
  double& retour = wheelReturn_[static_cast<size_t>(c)];
  if (type == MIDI_ROUE) {
    if (d1 == 0 && d2 == 64) {
      retour = ticks;  // held back while the note rings
      return;
    }
    retour = kNone;  // a new bend takes over
  } else if (type == MIDI_NOTE_ON && d2 > 0) {
    // A waiting return goes out at the same tick, just before the note-on.
    if (retour != kNone) {
      retour = kNone;
      emit(ticks, static_cast<uint8_t>(MIDI_ROUE | c), 0, 64);
    }
    uint8_t& n = sounding_[static_cast<size_t>(c * 128 + (d1 & 0x7F))];
    // The count saturates at 255.
    if (n < 255) ++n;
  } else if (type == MIDI_NOTE_OFF || type == MIDI_NOTE_ON) {
    uint8_t& n = sounding_[static_cast<size_t>(c * 128 + (d1 & 0x7F))];
    if (n > 1) {
      --n;  // another string still holds this key
      return;
    }
    // Two note-ons of one key give 2: the first note-off only lowers it to 1, and the second is
    // emitted; an off with no counted on is still emitted.
    n = 0;
  }
  emit(ticks, status, d1, d2);
}

void OutputFilter::ForgetChannel(int channel) {
  // Out-of-range channels are ignored, and pending wheel returns are kept.
  if (channel < 0 || channel > 15) return;
  std::fill_n(sounding_.begin() + channel * 128, 128, uint8_t{0});
}

void OutputFilter::Reset() {
  sounding_.fill(0);
  wheelReturn_ = Unset();
}

}  // namespace fw
