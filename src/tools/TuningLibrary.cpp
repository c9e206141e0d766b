#include "tools/TuningLibrary.h"

#include <charconv>

#include "tools/IniText.h"

namespace fw {

std::vector<AccordageNomme> AccordagesDeLaBibliotheque(const std::string& contenu, int nbCordes) {
  std::vector<AccordageNomme> accordages;
  for (const std::string& ligne : LignesSection(contenu, "Tunings " + std::to_string(nbCordes))) {
    const size_t egal = ligne.rfind('=');
    if (egal == std::string::npos || egal == 0) continue;
    AccordageNomme a;
    a.Nom = ligne.substr(0, egal);
    bool ok = true;
    size_t debut = egal + 1;
    while (ok && debut <= ligne.size()) {
      size_t fin = ligne.find(',', debut);
      if (fin == std::string::npos) fin = ligne.size();
      int note = -1;
      auto [p, ec] = std::from_chars(ligne.data() + debut, ligne.data() + fin, note);
      ok = ec == std::errc() && p == ligne.data() + fin && note >= 0 && note <= 127;
      a.Notes.push_back(note);
      debut = fin + 1;
    }
    if (ok && static_cast<int>(a.Notes.size()) == nbCordes) accordages.push_back(std::move(a));
  }
  return accordages;
}

}  // namespace fw
