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
};

}  // namespace fw::view
