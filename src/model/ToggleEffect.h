// ToggleEffect: the one way the editor sets and clears note and beat effects
// on the cursor note and beat, with the rules by which an effect clears the
// effects it cannot be combined with.
#pragma once

#include <optional>
#include <vector>

#include "model/Effects.h"
#include "model/Score.h"

namespace fw {

// Effect command codes (CodeEffet).
enum CodeEffet : int {
  EFFET_BEND = 0,
  EFFET_HOPO = 1,
  EFFET_SHIFT_SLIDE = 2,
  EFFET_LEGATO_SLIDE = 3,
  EFFET_SLIDE_OUT_DOWN = 4,
  EFFET_SLIDE_OUT_UP = 5,
  EFFET_SLIDE_INTO_BELOW = 6,
  EFFET_SLIDE_INTO_ABOVE = 7,
  EFFET_LET_RING = 8,
  EFFET_STACCATO = 9,
  EFFET_GHOST = 10,
  EFFET_ACCENT = 11,
  EFFET_VIBRATO = 12,
  EFFET_WIDE_VIBRATO = 13,
  EFFET_HARM_N = 14,
  EFFET_HARM_A = 15,
  EFFET_FADE_IN = 16,
  EFFET_TAPPING = 17,
  EFFET_SLAP = 18,
  EFFET_POP = 19,
  EFFET_GRACE_NOTE = 20,
  EFFET_BRUSH_DOWN = 21,
  EFFET_BRUSH_UP = 22,
  EFFET_PICKSTROKE_UP = 23,
  EFFET_PICKSTROKE_DOWN = 24,
  EFFET_TREMOLO_BAR = 25,
  EFFET_PALM_MUTE = 26,
  EFFET_TRILL = 27,
  EFFET_HARMONIC_NAT = 28,
  EFFET_HARMONIC_ART5 = 29,
  EFFET_HARMONIC_ART7 = 30,
  EFFET_HARMONIC_ART12 = 31,
  EFFET_HARMONIC_TAP = 32,
  EFFET_HARMONIC_PITCH = 33,
  EFFET_HARMONIC_SEMI = 34,
  EFFET_TREMOLO_PICKING1 = 35,
  EFFET_TREMOLO_PICKING2 = 36,
  EFFET_TREMOLO_PICKING3 = 37,
};
inline constexpr int NB_CODES_EFFET = 38;

// What a curve dialog (bend or tremolo bar) hands back on OK. Type 0 removes
// the curve.
struct CurveDialogResult {
  int TypeBend = 0;
  int Valeur = 0;
  std::vector<cEffet_Forme> Points;  // in position order
};

enum class GraceNoteAnswer { Ok, Cancel, Remove };

struct TrillAnswer {
  int Case = 0;
  int Periode = 1;
};

struct BrushAnswer {
  int Duree = 1;
  bool Rasgueado = false;
};

// The effect dialogs, implemented by the user interface (tests use fakes).
// Every function returns nullopt / Cancel when the user cancels.
class EffectDialogs {
 public:
  virtual ~EffectDialogs() = default;
  // `dureeQuarters` is the sounding length in quarter notes.
  virtual std::optional<CurveDialogResult> EditBend(const cEffet_Bend* courant, double dureeQuarters) = 0;
  virtual std::optional<CurveDialogResult> EditTremoloBar(const cEffet_Bend* courant, double dureeQuarters) = 0;
  // Edits `grace` in place; `nouvelle` tells whether it was just created.
  virtual GraceNoteAnswer EditGraceNote(cEffet_Appogiature& grace, int caseNote, bool nouvelle) = 0;
  virtual std::optional<TrillAnswer> EditTrill(int caseNote, int periode) = 0;
  virtual std::optional<BrushAnswer> EditBrush(int duree, bool rasgueado) = 0;
};

// Choices the dialogs remember: the trill period since start, and the brush
// duration and rasgueado (kept in the configuration by the caller).
struct EffectMemory {
  int TrillPeriode = 1;
  int BrushDuree = 1;
  bool BrushRasgueado = false;
};

// Toggles effect `code` on the score's cursor note or beat. Returns true when
// something was done; refused toggles and cancelled dialogs change nothing.
// The caller runs the editing frame afterwards (redraw, mark modified, undo).
bool ToggleEffect(cPartition& score, int code, EffectDialogs& dialogs, EffectMemory& memoire);

// The note effects that code `code` clears, applied to `e`.
void EffacerEffetsNoteIncompatibles(cEffets_Note& e, int code);
// The beat effects that code `code` clears, applied to `e`.
void EffacerEffetsAccordIncompatibles(cEffets_Accord& e, int code);

}  // namespace fw
