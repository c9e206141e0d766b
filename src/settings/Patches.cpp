/*
 * Lists the patch files found in the data search folders, loads one of them as a program list of
 * at most 128 entries, and on a first start gives port 1 a device and a patch. ChargerPatch finds
 * its file through DataRoot::ReadableFile and decodes the whole text before it splits the lines.
 * PortsPremierDemarrage chooses its patch from what ListerPatchs returns.
 */
#include "settings/Patches.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "model/TextEncoding.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"

namespace fw {

std::vector<std::string> ListerPatchs() {
  // The set sorts the names and keeps only one copy of a name found in several search folders.
  std::set<std::string> noms;
  for (const std::filesystem::path& dossier : DataRoot::SearchDirs("fwp")) {
    // With an error_code, a missing or unreadable folder gives an empty iteration instead of
    // throwing, so that folder is skipped.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dossier, ec)) {
      if (e.path().extension() != ".fwp" || !e.is_regular_file(ec)) continue;
      noms.insert(e.path().stem().string());
    }
  }
  return {noms.begin(), noms.end()};
}

std::vector<std::string> ChargerPatch(const std::string& nom) {
  std::vector<std::string> entrees;
  // Fills all 128 program slots with the same message and returns the vector, for each case where
  // there is no usable file.
  auto remplir = [&](const std::string& texte) {
    for (int n = 0; n < 128; ++n) entrees.push_back(std::to_string(n) + " - " + texte);
    return entrees;
  };
  if (nom.empty()) return remplir(Traduire("Gene-AucunPatch"));
  // A patch name is a file name in the patch folder, never a path.
  if (nom.find_first_of("/\\") != std::string::npos || nom == "." || nom == "..")
    return remplir(Traduire("Gene-FichierPatchNonTrouve"));
  const std::filesystem::path chemin = DataRoot::ReadableFile("fwp/" + nom + ".fwp");
  std::ifstream f(chemin, std::ios::binary);
  // An empty path means no readable file was found; a failing stream covers a file that exists but
  // cannot be opened.
  if (chemin.empty() || !f) return remplir(Traduire("Gene-FichierPatchNonTrouve"));
  std::ostringstream tout;
  tout << f.rdbuf();
  std::istringstream lignes(DecodeTextFile(tout.str()));
  std::string ligne;
  // A file with fewer than 128 lines gives fewer entries; they are not padded up to 128.
  for (int n = 0; n < 128 && std::getline(lignes, ligne); ++n) {
    // Removes the CR of CRLF line ends, which getline leaves in place.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    entrees.push_back(std::to_string(n) + " - " + ligne);
  }
  return entrees;
}

bool PortsPremierDemarrage(cConfig& c, const std::string& peripherique) {
  // If any port already names a device or a patch, this is not a first start and nothing is
  // changed.
  for (const PortSettings& port : c.Ports)
    if (!port.MidiOut.empty() || !port.PatchInstr.empty()) return false;
  if (peripherique.empty()) return false;
  c.Ports[0].MidiOut = peripherique;
  const std::vector<std::string> patchs = ListerPatchs();
  // "General MIDI" is preferred; otherwise the first name in sorted order is used, and no patch is
  // set if none exist.
  if (std::find(patchs.begin(), patchs.end(), "General MIDI") != patchs.end())
    c.Ports[0].PatchInstr = "General MIDI";
  else if (!patchs.empty())
    c.Ports[0].PatchInstr = patchs.front();
  return true;
}

}  // namespace fw
