// Chord diagrams on disk: the 106-byte record, the 124-byte record of
// version 3, the old form (name, base fret, frets), the custom chord list,
// and the barres the version 1 and 2 chords get when read.
#pragma once

#include <vector>

#include "files/Bytes.h"
#include "model/Beat.h"

namespace fw::files {

inline constexpr int TAILLE_ACCORD_V3 = 124;

ChordRecord LireChordRecord(ByteReader& r);
void EcrireChordRecord(ByteWriter& w, const ChordRecord& c);

ChordRecord LireChordRecordV3(ByteReader& r);
void EcrireChordRecordV3(ByteWriter& w, const ChordRecord& c);

// A chord in a beat or in the chord list: format byte, then the record of
// the version or the old form.
ChordRecord LireAccordFichier(ByteReader& r, int version);
void EcrireAccordFichier(ByteWriter& w, const ChordRecord& c, int version);

// Integer count (0..50), then the chords.
std::vector<ChordRecord> LireListeAccords(ByteReader& r, int version);
void EcrireListeAccords(ByteWriter& w, const std::vector<ChordRecord>& liste, int version);

// Barres of a chord known only by its six frets (versions 1 and 2).
void DeriverBarres(ChordRecord& c);

}  // namespace fw::files
