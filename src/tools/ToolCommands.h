// The score tools as editing commands: each runs on the cursor's track as one
// undoable edit of the editor (cursor stored, change, score marked modified,
// snapshot). Dialog values arrive as arguments; confirmations are asked by the
// caller before running the command.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/Editor.h"
#include "tools/Assistants.h"
#include "tools/StringPlacement.h"
#include "tools/Transpose.h"

namespace fw {

// Lets the editor run the string placement after a retune that keeps pitches.
void InstallerPlacement(cEditeur& ed);

bool PlacementAuto(cEditeur& ed, int mesDeb, int mesFin, const PlacementProgress& progress = {});
// Moves the cursor to the first measure of wrong length and says so, or says
// that every measure is right. Returns true when every measure is right.
bool VerifierDureeMesures(cEditeur& ed);
bool CompleterReduire(cEditeur& ed);
bool Redecouper(cEditeur& ed);
// `perdues` receives where notes were left out (out of the tracks' range).
bool Transposer(cEditeur& ed, int demitons, bool toutesPistes, const PlacementProgress& progress = {},
                std::vector<NotesHorsTessiture>* perdues = nullptr);

// The assistants return the error that keeps their dialog open, or nothing
// once the edit is made.
std::optional<ErreurAssistant> LetRing(cEditeur& ed, int mesDeb, int mesFin,
                                       const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes);
std::optional<ErreurAssistant> PalmMute(cEditeur& ed, int mesDeb, int mesFin,
                                        const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes);
std::optional<ErreurAssistant> Nuances(cEditeur& ed, int mesDeb, int mesFin,
                                       const std::array<LigneNuance, NB_LIGNES_ASSISTANT>& lignes);

}  // namespace fw
