#include "tools/TuningLibrary.h"

#include <charconv>

#include <algorithm>
#include <cctype>

#include "base/FileIo.h"
#include "base/TextEncoding.h"

namespace fw {

std::vector<AccordageNomme> AccordagesDeLaBibliotheque(const std::string& contenu, int nbCordes) {
  std::vector<AccordageNomme> accordages;
  const std::string voulue = "tunings " + std::to_string(nbCordes);
  auto minuscules = [](std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
  };
  // The lines as written: a tuning's name may itself hold "=" (the notes
  // follow the last one).
  bool dedans = false;
  for (const std::string& brute : SplitLines(DecodeTextFile(contenu))) {
    const size_t debutTexte = brute.find_first_not_of(" \t");
    if (debutTexte == std::string::npos) continue;
    const std::string ligne = brute.substr(debutTexte, brute.find_last_not_of(" \t") - debutTexte + 1);
    if (ligne.front() == '[' && ligne.back() == ']') {
      dedans = minuscules(ligne.substr(1, ligne.size() - 2)) == voulue;
      continue;
    }
    if (!dedans) continue;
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
