// Editing a selection of beats: copy, cut, paste and delete through the
// editor's clipboard file, and running a note or beat command on every beat
// of a selection. Each change is one undo step of the editor.
//
// A beat clipboard is a small score of its own: the selected tracks and
// measures only, the first and last measures holding just the selected
// beats, marked as beats in the clipboard file so that paste knows to pour
// them in at the cursor instead of replacing whole bars.
#pragma once

#include <functional>
#include <string>

#include "model/Editor.h"
#include "model/Selection.h"

namespace fw {

// Copies the selected beats to the clipboard and writes the clipboard file.
// False when nothing is selected or the file cannot be written.
bool CopierSelection(cEditeur& ed, const Selection& sel);

// Copies, then turns the selected beats into rests (as EffacerSelection).
bool CouperSelection(cEditeur& ed, const Selection& sel);

// The selected beats become rests of the same lengths, so what follows keeps
// its place; a measure selected whole gets a new measure's content.
bool EffacerSelection(cEditeur& ed, const Selection& sel);

// Removes the selected beats; the measures they leave short stay short
// (a measure left without beats gets a new measure's content).
bool SupprimerAccordsSelection(cEditeur& ed, const Selection& sel);

enum class CollageAccords { Remplacer, Inserer };
enum class ResultatCollage {
  Colle,    // the beats were pasted
  Mesures,  // the clipboard holds bars: the bar paste is the one to run
  Refuse,   // nothing changed (the user was told why)
};

// Pastes the beat clipboard at the cursor: from the cursor track down, one
// clipboard track per score track. Replacing overwrites as much music as the
// clipboard lasts (a beat cut short leaves a rest), inserting pushes the rest
// of the cursor measure on; the measures touched are poured again so that
// none overflows, with new measures inserted after them when the music needs
// more room. `colle` receives the pasted range.
ResultatCollage CollerAccords(cEditeur& ed, CollageAccords mode, Selection* colle = nullptr);

// Puts the cursor on beat b of measure m of track t (an empty beat the
// cursor leaves is dropped first, as every cursor move does).
void PlacerCurseur(cEditeur& ed, int t, int m, int b);

// Selecting from the keyboard: the cursor is the free end of the selection
// (a selection starts at the cursor when there is none) and moves one beat
// back or on (across bar lines, never past the score's ends), or to the
// first or last beat of its measure. Returns the new selection.
enum class PasSelection { AccordPrecedent, AccordSuivant, DebutMesure, FinMesure };
Selection EtendreSelection(cEditeur& ed, const Selection& sel, PasSelection pas);

// Select all: the whole cursor track; when that is already selected, every track.
Selection ToutSelectionner(const cPartition& score, const Selection& sel);

// What PourChaqueAccord visits: every beat, or every note present, strings
// in increasing or decreasing order (a command that moves notes to higher
// strings walks them downwards, so that no note is visited twice).
enum class Parcours { Accords, Notes, NotesInverse };

// Runs `commande` once on every beat (or note) of the selection, the cursor
// put there first, as one undo step named `nom`. The places are taken before
// the first run, so commands that change lengths visit each beat once. The
// cursor comes back to where it was. Returns whether the score changed.
bool PourChaqueAccord(cEditeur& ed, const Selection& sel, Parcours parcours, const std::string& nom,
                      const std::function<void()>& commande);

}  // namespace fw
