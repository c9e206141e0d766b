// For the round-trip checks: Enrichir adds to a generated score every
// stored feature the generator leaves out; PertesVersion3 applies to a score
// exactly what writing it as version 3.00 and reading it back loses.
#pragma once

#include <cstdint>

#include "model/Score.h"

namespace fw::test {

void Enrichir(cPartition& s, uint32_t graine);

void PertesVersion3(cPartition& s);

}  // namespace fw::test
