// The tuning library (data/Tunings.dat): one section per string count,
// "[Tunings 6]", one "name=notes" line per tuning, notes lowest string
// first. Tools that pick a tuning for an instrument read it through here.
#pragma once

#include <string>
#include <vector>

namespace fw {

struct AccordageNomme {
  std::string Nom;
  std::vector<int> Notes;  // MIDI notes, lowest string first, as in the file
};

// The tunings of `nbCordes` strings in the file's text, in file order.
// Lines that are not "name=n,n,..." with that many notes 0..127 are skipped.
std::vector<AccordageNomme> AccordagesDeLaBibliotheque(const std::string& contenu, int nbCordes);

}  // namespace fw
