// Instrument patch files: fwp/NAME.fwp, a plain text file whose line k names
// program k (0..127) of the device a port plays through.
#pragma once

#include <string>
#include <vector>

namespace fw {

// The patch names available (file names without ".fwp"), the user's folder
// first, sorted, each name once.
std::vector<std::string> ListerPatchs();

// The program list of patch `nom`: entries "n - name", n from 0. No patch
// name: 128 entries named by "Gene-AucunPatch"; a file that cannot be read:
// 128 entries named by "Gene-FichierPatchNonTrouve"; else one entry per line,
// at most 128.
std::vector<std::string> ChargerPatch(const std::string& nom);

class cConfig;

// A first start, when no port names a device or a patch: port 1 takes
// `peripherique` (the first output device) and the "General MIDI" patch, or
// the first patch found. Returns whether the settings changed. Settings that
// already name something are the user's choice and stay as they are.
bool PortsPremierDemarrage(cConfig& c, const std::string& peripherique);

}  // namespace fw
