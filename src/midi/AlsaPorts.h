// MIDI outputs on the ALSA sequencer: hardware synthesizers and other
// programs' input ports, listed by name, each played through a queue of its
// own that follows the player's tempo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/Devices.h"

struct _snd_seq;

namespace fw {

struct PortAlsa {
  int Client = 0;
  int Port = 0;
  std::string Nom;  // "client name: port name"
};

// ALSA reports its errors on standard error; the program reports them itself.
void SilencerAlsa();

// Writable ports of other clients; empty when there is no ALSA sequencer.
std::vector<PortAlsa> ListerPortsAlsa();

class SortieAlsa : public SortieMidi {
 public:
  ~SortieAlsa() override;
  // Connects to `port`; nullptr with a message when it cannot.
  static std::unique_ptr<SortieAlsa> Ouvrir(const PortAlsa& port, std::string* erreur = nullptr);

  std::string Nom() const override { return nom_; }
  void Envoyer(double ticks, uint8_t status, uint8_t d1, uint8_t d2) override;
  void EnvoyerImmediat(uint8_t status, uint8_t d1, uint8_t d2) override;
  void Couper() override;
  void Demarrer(int microsecondesParNoire) override;
  void Tempo(int microsecondesParNoire) override;
  void TempoA(double ticks, int microsecondesParNoire) override;
  void Arreter() override;

 private:
  SortieAlsa() = default;
  void Emettre(uint8_t status, uint8_t d1, uint8_t d2, bool direct, unsigned int tick);

  _snd_seq* seq_ = nullptr;
  int monPort_ = -1;
  int queue_ = -1;
  std::string nom_;
};

}  // namespace fw
