// The screen parameter block the view lays out and draws with: the
// configuration's screen block (spacing, colours, what is shown, the user
// fonts) and the few keys of section Config the view reads.
#pragma once

#include "settings/ParamBlocks.h"

namespace fw::view {

using FontSpec = fw::FontSetting;

struct ParamEcran : fw::cParamEcran {
  ParamEcran() = default;
  explicit ParamEcran(const fw::cParamEcran& bloc) : fw::cParamEcran(bloc) {}

  // Keys of the Config section the view reads.
  int TypeScrolling = 1;
  bool NoteFollowingRectangle = true;
  bool NoteFollowingTriangle = true;
  bool NoteFollowingColor = true;
  bool ShowLetRingNotes = false;
  bool ShowDynamic = false;

  // Print gives each row the vertical room its marks need (pixels; -1: the
  // screen's fixed room from EspPortees).
  int HautRangee = -1;   // above the first string
  int EcartPortee = -1;  // from the last string to the staff's top line (to the row's end without the staff)
  int BasPortee = -1;    // below the staff's bottom line
  int HautVolta = 47;    // the alternate-ending bracket's line above the first string
  bool MarquesSysteme = true;  // repeat counts and alternate endings drawn on this row
  int DecalageParoles = 0;     // lyrics lowered under the tuplet numbers of the rhythm lane
  bool CleChaqueLigne = false;  // every line's staff opens with its clef and key (print)
  int AvantPremierTemps = 23;   // from a plain bar line to the first beat
};

}  // namespace fw::view
