// `fretwright-cli convert`: conversions to and from ASCII tablature.
#pragma once

#include <string>
#include <vector>

namespace fw::cli {

// convert IN OUT [options]; the formats follow the extensions.
int RunConvert(const std::vector<std::string>& args);

}  // namespace fw::cli
