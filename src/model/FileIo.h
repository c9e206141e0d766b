// The file helpers live in the base module; this name stays for the code
// that includes it from here.
#pragma once

#include "base/FileIo.h"
