// What the player plays through: a position clock and MIDI outputs.
//
// The clock counts ticks (480 a quarter note) at the tempo it is given. An
// output receives messages stamped with the clock tick they are due at and
// sounds them then; outputs with a queue of their own (the built-in
// synthesizer's sequencer, an ALSA queue) are told when the clock starts,
// stops and changes tempo.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class Horloge {
 public:
  virtual ~Horloge() = default;
  virtual void Demarrer() = 0;  // from position 0
  virtual void Arreter() = 0;
  virtual void DefinirTempo(int microsecondesParNoire) = 0;
  // The tempo from clock tick `ticks` on (a tempo change of the score),
  // taken at that very tick however late the caller looks at the clock.
  // Forgotten by Demarrer and Arreter.
  virtual void ProgrammerTempo(double ticks, int microsecondesParNoire) = 0;
  virtual double Position() const = 0;  // ticks since Demarrer
  virtual bool EnMarche() const = 0;
};

class SortieMidi {
 public:
  virtual ~SortieMidi() = default;
  virtual std::string Nom() const = 0;
  // Sounds the message when the clock reaches `ticks` (at once when it has).
  virtual void Envoyer(double ticks, uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Sounds the message now, whatever the clock does.
  virtual void EnvoyerImmediat(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Forgets every queued message and stops every note of every channel.
  virtual void Couper() = 0;
  virtual void Demarrer(int /*microsecondesParNoire*/) {}
  virtual void Tempo(int /*microsecondesParNoire*/) {}
  // A queue of the output's own changes tempo at clock tick `ticks`.
  virtual void TempoA(double /*ticks*/, int /*microsecondesParNoire*/) {}
  virtual void Arreter() {}
};

// A clock on the system's steady time: what the player follows when no
// output keeps time (silent ports, ALSA ports).
class HorlogeSysteme : public Horloge {
 public:
  void Demarrer() override;
  void Arreter() override;
  void DefinirTempo(int microsecondesParNoire) override;
  void ProgrammerTempo(double ticks, int microsecondesParNoire) override;
  double Position() const override;
  bool EnMarche() const override { return enMarche_; }

 private:
  using Temps = std::chrono::steady_clock::time_point;
  // Takes the scheduled changes the clock has passed.
  void Rattraper() const;
  bool enMarche_ = false;
  mutable int us_ = 500000;
  mutable Temps repere_{};
  mutable double positionRepere_ = 0;
  double positionArret_ = 0;
  mutable std::vector<std::pair<double, int>> prevus_;  // (tick, microseconds a quarter), by tick
};

// An output that sounds nothing (no device): playback goes on silently.
class SortieMuette : public SortieMidi {
 public:
  std::string Nom() const override { return "(none)"; }
  void Envoyer(double, uint8_t, uint8_t, uint8_t) override {}
  void EnvoyerImmediat(uint8_t, uint8_t, uint8_t) override {}
  void Couper() override {}
};

}  // namespace fw
