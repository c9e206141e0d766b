// MIDI file export: the playback events of the whole piece written as a
// Standard MIDI File of format 1, a conductor track then one track per score track.
#pragma once

#include <string>
#include <vector>

#include "midi/Generator.h"
#include "midi/Smf.h"

namespace fw {

// Builds the file in memory with the generator `midi` (its options, bend
// limits and ports without a device are used as set by the caller).
cEcritureSmf ConstruireExportMidi(const cPartition& score, cMidi& midi);

// Exports to `chemin` (written atomically). False with a message when the
// file cannot be written.
bool ExporterMidi(const cPartition& score, const std::string& chemin, const MidiOptions& options,
                  std::string* erreur = nullptr);

// The first `nbMesures` bars of `score` (played once, repeats left out) as
// the messages playback sends, every track in one list by time, in ticks of
// 480 a quarter note: a short listen to a score that is not the one being
// edited. `usParNoire` receives the score's tempo.
std::vector<SmfEvenement> DebutEnMessages(const cPartition& score, int nbMesures, int& usParNoire);

}  // namespace fw
