// Walking a track beat by beat on one string, and the sounding length of a
// note across ties and let ring.
#pragma once

#include <optional>

#include "model/Score.h"

namespace fw {

// A note slot of the score by numbers: measure, track, beat and string.
struct PositionNote {
  int Mesure = 1;
  int Piste = 1;
  int Accord = 1;
  int Corde = 1;
  bool operator==(const PositionNote&) const = default;
};

// The objects a position designates (nullptr when out of range).
struct SlotRef {
  cMesurePiste* MesurePiste = nullptr;
  cAccord* Accord = nullptr;
  cNote* Note = nullptr;
};
SlotRef Designer(cPartition& score, const PositionNote& p);

// Moves to the previous / next beat of the track on the same string,
// crossing measure boundaries. Returns false (position unchanged) at the
// start / end of the track.
bool AccordPrecedent(const cPartition& score, PositionNote& p);
bool AccordSuivant(const cPartition& score, PositionNote& p);
// Moves back to the previous slot holding a note (any type), or a struck note
// (normal or dead).
bool NotePresentePrecedente(const cPartition& score, PositionNote& p);
bool NoteFrappeePrecedente(const cPartition& score, PositionNote& p);

struct DureeSonore {
  double Ticks = 0;
  std::optional<PositionNote> Fin;  // where the walk stopped; none at the end of the track
  bool BendSlideOuVibrato = false;  // the starting note bends, slides or vibrates
};

// DureeJouee: how long the note at p sounds, following ties and, with let
// ring, empty slots up to the length of the measure it starts in. Never
// crosses more than one measure boundary without a tie.
DureeSonore DureeJouee(const cPartition& score, PositionNote p);

}  // namespace fw
