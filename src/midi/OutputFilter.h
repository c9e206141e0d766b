// The last step before a port's messages reach a device, shared by live
// playback and the audio export so both sound the same.
//
// - The same key on two strings of one track shares a channel: a note-off
//   only goes out when the last sounding note of that key and channel ends,
//   so a short note does not cut a longer one on another string.
// - A pitch wheel back to the centre waits while the bent note rings out
//   (its release keeps the bent pitch): it goes out just before the
//   channel's next note-on, or once the release has had time to fade.
//
// Messages go in in time order and come out in time order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace fw {

class OutputFilter {
 public:
  using Emit = std::function<void(double ticks, uint8_t status, uint8_t data1, uint8_t data2)>;

  // How long a wheel return waits when no note comes first (ticks).
  static constexpr double kReleaseTicks = 960;

  // One message due at `ticks`; what must sound goes to `emit`.
  void Push(double ticks, uint8_t status, uint8_t data1, uint8_t data2, const Emit& emit);
  // The waiting wheel returns due by `ticks` (the end of the piece: all).
  void Flush(double ticks, const Emit& emit);
  // Every note of channel 0..15 was stopped another way (all notes off).
  void ForgetChannel(int channel);
  void Reset();

 private:
  static constexpr double kNone = -1e300;
  std::array<uint8_t, 16 * 128> sounding_{};
  std::array<double, 16> wheelReturn_ = Unset();

  static std::array<double, 16> Unset() {
    std::array<double, 16> a;
    a.fill(kNone);
    return a;
  }
};

}  // namespace fw
