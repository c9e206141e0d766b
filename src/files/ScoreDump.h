// Every stored field of a score as JSON, keys in a fixed order, one field per
// line, so that two scores (or two files) compare field by field with a
// plain text diff. Fields a file does not store (view values, working
// values, derived lengths) are left out; fields a file stores only in some
// cases appear as null when absent.
#pragma once

#include <string>

#include "model/Score.h"

namespace fw::files {

std::string DumpJson(const cPartition& score);

// The first line where two dumps differ, with its path, or empty when equal.
std::string PremiereDifference(const std::string& a, const std::string& b);

}  // namespace fw::files
