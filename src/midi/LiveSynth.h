// The built-in synthesizer playing live: FluidSynth with an audio driver,
// its sequencer keeping the time. Messages are queued on the sequencer with
// the tick they are due at, so they sound sample-exact whatever the window
// does; the sequencer's tick, advanced by the audio being rendered, is the
// player's clock, so what the cursor shows is what is heard.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "midi/Devices.h"
#include "midi/Synth.h"

struct _fluid_audio_driver_t;
struct _fluid_sequencer_t;

namespace fw {

class SynthDirect : public Horloge {
 public:
  SynthDirect();
  ~SynthDirect() override;

  // Starts the synthesizer and the audio output through `pilote`
  // ("pulseaudio", "alsa", "jack", "file"...; empty: the first that works
  // among PulseAudio, which PipeWire also serves, and ALSA). False with a
  // message when there is no SoundFont or no audio output.
  bool Ouvrir(const SynthOptions& options, const std::string& pilote, std::string* erreur = nullptr);
  bool Ouvert() const { return pilote_ != nullptr; }
  const std::string& Pilote() const { return nomPilote_; }
  Synthetiseur& Synth() { return synth_; }

  // The output of one of the four ports (channels 1..16 of that port).
  SortieMidi* Sortie(int port) { return sorties_[static_cast<size_t>(port - 1)].get(); }

  // Horloge
  void Demarrer() override;
  void Arreter() override;
  void DefinirTempo(int microsecondesParNoire) override;
  // A scale change on the sequencer's own queue: the synthesizer takes the
  // new tempo at that tick, sample-exact.
  void ProgrammerTempo(double ticks, int microsecondesParNoire) override;
  double Position() const override;
  bool EnMarche() const override { return enMarche_; }

  // Used by the port outputs.
  void Programmer(int port, double ticks, uint8_t status, uint8_t d1, uint8_t d2);
  void Maintenant(int port, uint8_t status, uint8_t d1, uint8_t d2);
  void Couper();

 private:
  Synthetiseur synth_;
  _fluid_audio_driver_t* pilote_ = nullptr;
  _fluid_sequencer_t* sequenceur_ = nullptr;
  short destination_ = -1;
  std::string nomPilote_;
  std::array<std::unique_ptr<SortieMidi>, 4> sorties_;
  bool enMarche_ = false;
  unsigned int origine_ = 0;   // sequencer tick of position 0
  double positionArret_ = 0;
};

}  // namespace fw
