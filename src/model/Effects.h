// Note and beat effect records, and the bend / tremolo-bar curves.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Owned.h"

namespace fw {

// One point of a bend or tremolo-bar curve. Positions run 0..60 over the
// sounding length of the note (or of the beat for the tremolo bar).
struct cEffet_Forme {
  int Position = 0;
  int Valeur = 0;  // hundredths of a tone; negative for the tremolo bar
  uint8_t Vibrato = 0;
  bool operator==(const cEffet_Forme&) const = default;
};

// Bend types 1..5 and tremolo-bar types 6..11 share TypeBend.
enum : uint8_t {
  BEND_BEND = 1,
  BEND_BEND_RELEASE = 2,
  BEND_BEND_RELEASE_BEND = 3,
  BEND_PREBEND = 4,
  BEND_PREBEND_RELEASE = 5,
  TREMOLO_DIP = 6,
  TREMOLO_DIVE = 7,
  TREMOLO_RELEASE_UP = 8,
  TREMOLO_INVERTED_DIP = 9,
  TREMOLO_RETURN = 10,
  TREMOLO_RELEASE_DOWN = 11,
};

struct CurveValue {
  int Valeur = 0;
  uint8_t Vibrato = 0;
};

// A bend or tremolo-bar curve: a type, an amplitude and its points in
// increasing position (neighbours are the previous and next entries).
struct cEffet_Bend {
  uint8_t TypeBend = 0;
  int Valeur = 0;
  std::vector<cEffet_Forme> Points;

  // Inserts a point after point `index` (0-based); -1 makes it the first.
  // Returns the index of the new point.
  int AjouterPointApres(int index, cEffet_Forme point);
  void ViderPoints() { Points.clear(); }

  // Curve value at position x. With `flatSegmentVibrato`, a point without a
  // vibrato byte reports vibrato 1 when its segment is flat.
  CurveValue ValeurA(double x, bool flatSegmentVibrato) const;

  // Largest value among the points, the last point excepted; 0 when the curve
  // has at most one point.
  int PlusGrandeValeur() const;

  // The preset shape the curve dialogs draw for a type with amplitude a.
  static std::vector<cEffet_Forme> Preset(int type, int a);

  bool operator==(const cEffet_Bend&) const = default;
};

// Grace note before the main note.
struct cEffet_Appogiature {
  int8_t Case = 0;  // fret 0..99; -1 is a dead note
  uint8_t Nuance = 6;
  uint8_t Transition = 0;  // 0 none, 1 slide, 2 bend, 3 hammer
  uint8_t Duree = 1;       // 1..3
  bool operator==(const cEffet_Appogiature&) const = default;
};

enum : int8_t {
  SLIDE_AUCUN = 0,
  SLIDE_SHIFT = 1,
  SLIDE_LEGATO = 2,
  SLIDE_OUT_BAS = 3,
  SLIDE_OUT_HAUT = 4,
  SLIDE_INTO_DESSOUS = -1,
  SLIDE_INTO_DESSUS = -2,
};

enum : uint8_t {
  HARMONIC_AUCUN = 0,
  HARMONIC_NATUREL = 1,
  HARMONIC_TAPPED = 3,
  HARMONIC_PITCH = 4,
  HARMONIC_SEMI = 5,
  HARMONIC_ART5 = 15,
  HARMONIC_ART7 = 17,
  HARMONIC_ART12 = 22,
};

struct cEffets_Note {
  Owned<cEffet_Bend> Bend;
  Owned<cEffet_Appogiature> GraceNote;
  bool HOPO = false;
  int8_t Slide = SLIDE_AUCUN;
  bool LetRing = false;
  bool Staccato = false;
  bool PalmMute = false;
  bool Vibrato = false;
  int8_t TrillCase = -1;  // -1: no trill
  uint8_t TrillPeriode = 0;
  uint8_t Harmonic = HARMONIC_AUCUN;
  uint8_t TremoloPicking = 0;

  bool HasTrill() const { return TrillCase >= 0; }
  // True when nothing keeps the record alive (the record is then dropped).
  bool EstVide() const;
};

struct cEffets_Accord {
  Owned<cEffet_Bend> TremoloBar;
  bool WideVibrato = false;
  bool FadeIn = false;
  uint8_t TapSlapPop = 0;  // 0 none, 1 tapping, 2 slap, 3 pop
  uint8_t BrushDown = 0;   // speed code 1..6, 0 none
  uint8_t BrushUp = 0;
  bool Rasgueado = false;
  uint8_t PickStroke = 0;  // 0 none, 1 up, 2 down
  bool HarmN = false;
  bool HarmA = false;
  bool Vibrato = false;

  // True when nothing keeps the record alive; the rasgueado and the
  // beat-level harmonic and vibrato flags do not.
  bool EstVide() const;
};

}  // namespace fw
