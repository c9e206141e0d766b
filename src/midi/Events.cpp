// Stable time-ordered insertion into stacks and output queues.
#include "midi/Events.h"

namespace fw {

namespace {

template <typename Liste, typename Evt>
void InsererStable(Liste& l, const Evt& e) {
  auto it = l.end();
  while (it != l.begin() && std::prev(it)->Temps > e.Temps) --it;
  l.insert(it, e);
}

}  // namespace

void cBasePile::Ajouter(const cEvtPile& e) { InsererStable(Evenements, e); }

int& cBasePile::Valeur(int k) {
  switch (k) {
    case cTableMixEvent::VOLUME: return Volume;
    case cTableMixEvent::PAN: return Pan;
    case cTableMixEvent::CHORUS: return Chorus;
    case cTableMixEvent::REVERB: return Reverb;
    case cTableMixEvent::PHASER: return Phaser;
    // Any k other than the five kinds listed above, TREMOLO included, returns Tremolo.
    default: return Tremolo;
  }
}

void cMyHMidiOut::Ajouter(const cMyEvtMidiOut& e) { InsererStable(File, e); }

}  // namespace fw
