// Where the notes of a beat sit on the standard-notation staff: the staff
// table of a beat (step, accidentals, pitch, string) and the staff positions
// the edit cursor moves over.
#pragma once

#include <vector>

#include "model/Score.h"

namespace fw {

// One entry of a beat's staff table.
struct NotePortee {
  int Pas = 0;        // staff step, without the clef shift
  int PasGrace = -1;  // step of the grace note, -1 when none
  int AltTon = 0;     // accidental in the measure's key: 0 none, 1 sharp, 2 flat, 3 natural
  int AltDo = 0;      // accidental in the key of C
  int AltDessin = 0;  // accidental to draw
  int Hauteur = 0;    // sounding MIDI pitch
  int CordePortee = 0;
  bool Decale = false;  // head moved aside (a second above the previous head)
};

struct Epellation {
  int Pas = 0;
  int AltTon = 0;
  int AltDo = 0;
};

// Step and accidentals of a sounding pitch in key k (-7..7).
Epellation EpelerHauteur(int hauteur, int tonalite);

// Clef shift of a track: 12 for a fretted track whose last string is tuned
// to MIDI 34 or lower (bass clef), 0 otherwise. It is also the staff base.
int DecalageCle(const cPiste& piste);
// Staff positions the cursor can take on a track.
inline int PasMinimum(const cPiste& p) { return 21 - DecalageCle(p); }
inline int PasMaximum(const cPiste& p) { return 51 - DecalageCle(p); }
inline int PasParDefaut(const cPiste& p) { return DecalageCle(p) == 12 ? 22 : 34; }

// Sounding pitch of staff position p in key k.
int HauteurDuPas(int pas, int tonalite);

// The staff tables of every beat of track measure (m, t), accidentals to draw
// included (they depend on the notes before them in the measure).
std::vector<std::vector<NotePortee>> CalculerPortee(const cPartition& score, int m, int t);
// The staff table of one beat (AltDessin left at 0).
std::vector<NotePortee> PorteeAccord(const cPartition& score, int m, int t, int b);

// The note of the cursor beat drawn at the cursor's staff position, or
// nullptr when none is drawn there.
cNote* NoteAuPas(cPartition& score);
// Step of the note of string `corde` in a beat's table, 0 when none.
int PasDeCorde(const std::vector<NotePortee>& table, int corde);

}  // namespace fw
