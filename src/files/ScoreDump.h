// Every stored field of a score as JSON, keys in English and in a fixed
// order, one field per line, so that two scores (or two files) compare field
// by field with a plain text diff, and scripts can rely on the layout
// documented in docs/dump-schema.md. Fields a file does not store (view values, working
// values, derived lengths) are left out; fields a file stores only in some
// cases appear as null when absent.
#pragma once

#include <string>

#include "model/Score.h"

namespace fw::files {

// The version of the dump's layout, its "schema" key (docs/dump-schema.md).
inline constexpr int kSchemaDump = 1;

std::string DumpJson(const cPartition& score);

// The first line where two dumps differ, with its path, or empty when equal.
std::string PremiereDifference(const std::string& a, const std::string& b);

}  // namespace fw::files
