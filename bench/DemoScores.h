// Small hand-written scores that show one kind of content each (scales,
// chords, rhythms, effects, key changes, drums, bass), for images and image
// tests: unlike the random generator, a guitarist can check them by eye.
#pragma once

#include "model/Score.h"

namespace fw::bench {

enum class Demo { Guitare, Effets, Batterie, Basse, SeptCordes };

void ConstruireDemo(cPartition& s, Demo d);

}  // namespace fw::bench
