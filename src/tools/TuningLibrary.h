// The tuning library (data/Tunings.dat): one section per string count,
// "[Tunings 6]", one "name=notes" line per tuning, notes lowest string
// first. Tools that pick a tuning for an instrument read it through here;
// the track dialog adds and removes the user's own tunings.
#pragma once

#include <filesystem>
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

// The file's text (as read from disk) with `a` added at the end of the
// section of its string count (the section is created when missing). The
// result is in the file's encoding, ready to be written. Every other line is
// kept as it was.
std::string AjouterAccordage(const std::string& contenu, const AccordageNomme& a);

// The file's text without the tuning named `nom` of `nbCordes` strings (every
// line of that section naming it goes). Names compare exactly.
std::string RetirerAccordage(const std::string& contenu, int nbCordes, const std::string& nom);

// Whether a tuning named `nom` (compared without regard to ASCII case) is in
// `liste`.
bool NomDansLaBibliotheque(const std::vector<AccordageNomme>& liste, const std::string& nom);

// ---- the library on disk

// Where the library is read from (the user's copy when there is one, else
// the shipped file; empty: no library) and where it is written (the user's
// copy, its folder made when missing).
struct FichiersBibliotheque {
  std::filesystem::path Lu;
  std::filesystem::path Ecrit;
};

// The tunings of `nbCordes` strings in the library; none when it cannot be read.
std::vector<AccordageNomme> LireBibliotheque(const FichiersBibliotheque& f, int nbCordes);
// Adds or removes a tuning: the text read now is changed and written to the
// user's copy at once (never half-written). False when the library could not
// be read or written; `why` then names the file and the reason.
bool AjouterALaBibliotheque(const FichiersBibliotheque& f, const AccordageNomme& a, std::string* why = nullptr);
bool RetirerDeLaBibliotheque(const FichiersBibliotheque& f, int nbCordes, const std::string& nom,
                             std::string* why = nullptr);

}  // namespace fw
