// The generator's event containers: per-track stacks, the per-port output
// queue, and the port record that holds them.
//
// Both containers keep their events sorted by time with a stable rule: an
// event goes after every event of equal time already there. Events arrive
// nearly in time order, so insertion walks back from the end.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "model/Score.h"

namespace fw {

// MIDI status kinds (the channel is added as channel - 1).
enum : uint8_t {
  MIDI_NOTE_OFF = 0x80,
  MIDI_NOTE_ON = 0x90,
  MIDI_CONTROLE = 0xB0,
  MIDI_PROGRAMME = 0xC0,
  MIDI_ROUE = 0xE0,
};

// Control numbers the program sends.
enum : uint8_t {
  CC_DATA_ENTRY = 6,
  CC_VOLUME = 7,
  CC_PAN = 10,
  CC_REVERB = 91,
  CC_PHASER = 92,
  CC_CHORUS = 93,
  CC_TREMOLO = 95,
  CC_RPN_LSB = 100,
  CC_RPN_MSB = 101,
  CC_ALL_NOTES_OFF = 123,
};

// One generated event. Tempo events have status 0 and the three bytes of the
// microseconds per quarter note in Data1..Data3.
struct cEvtPile {
  double Temps = 0;
  uint8_t Status = 0;
  uint8_t Data1 = 0;
  uint8_t Data2 = 0;
  uint8_t Data3 = 0;
};

// The events of one track on one port, with the state carried from note to note.
class cBasePile {
 public:
  const cPiste* Piste = nullptr;
  std::deque<cEvtPile> Evenements;
  std::array<bool, MAX_CORDES + 1> AttenuerCorde{};     // strings 1..7
  std::array<bool, MAX_CORDES + 1> SansAttaqueCorde{};  // strings 1..7
  int PitchEnAttente = 0;
  int Volume = 0, Pan = 0, Chorus = 0, Reverb = 0, Phaser = 0, Tremolo = 0;

  void Ajouter(const cEvtPile& e);
  // Current mix value of kind k (cTableMixEvent::VOLUME .. TREMOLO).
  int& Valeur(int k);
};

struct cMyEvtMidiOut {
  const cPiste* Piste = nullptr;
  double Temps = 0;
  uint8_t Status = 0;
  uint8_t Data1 = 0;
  uint8_t Data2 = 0;
  uint8_t Data3 = 0;
};

// A port's output queue.
class cMyHMidiOut {
 public:
  std::deque<cMyEvtMidiOut> File;
  int64_t DernierTemps = 0;  // rounded time of the last event handed on

  void Ajouter(const cMyEvtMidiOut& e);
};

// One output port: its queue, its stacks and where the next measure starts.
struct cPile {
  cMyHMidiOut Sortie;
  int HSortie = 0;  // output handle of the device layer, 0 = closed
  int NbPistesPort = 0;
  bool Ouvert = false;
  std::vector<cBasePile> Piles;  // the port's tracks in score order, then the metronome (port 1)
  double Origine = 0;
  int PitchReporte = 0;
};

}  // namespace fw
