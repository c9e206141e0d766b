// `fretwright-cli convert` with ASCII tablature on either side.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Score.h"

namespace fw::cli {

// The score-file side of a conversion: reading and writing .fw4 (and the
// other score formats). Each returns an exit status and prints its own
// message naming the file. Left empty, those conversions are refused.
struct ScoreFileAccess {
  std::function<int(const std::string& path, cPartition& score)> Load;
  std::function<int(const std::string& path, cPartition& score)> Save;
};

// True when IN or OUT of `convert IN OUT [options]` is a .tab file.
bool IsTabConversion(const std::vector<std::string>& args);

// convert IN OUT [options] where IN or OUT is a .tab file.
int RunConvert(const std::vector<std::string>& args, const ScoreFileAccess& files = {});

}  // namespace fw::cli
