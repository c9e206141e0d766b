// Shape keys, stored and automatic fingerings.
#include "tools/Fingering.h"

#include <algorithm>
#include <cctype>

#include <filesystem>
#include <system_error>

#include "base/IniFile.h"

namespace fw {
namespace {

// Keys are uppercased on load, lookup and write, so lookups ignore case. The unsigned char cast
// keeps toupper defined for every byte.
std::string Majuscules(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Instruments with fewer than six strings prefix keys with their string count; a negative count
// gives 0.
std::string Prefixe(int nb_cordes) { return nb_cordes < 6 ? std::to_string(std::max(nb_cordes, 0)) : ""; }

}  // namespace

// Writes one token per string 1 .. 7, with frets relative to the lowest fretted one. A fretted
// string gives its fret, plus | when a barre covers it there. An unfretted string inside a barre
// span gives the highest barre's fret and |. Anything else, open strings included, gives X.
// Example: frets 3,3,4,5,5,3,- with a barre at 3 over 1 .. 6 give 1|1|2331|X.
std::string CleForme(const Frettes& cases, const Barres& barres) {
  int m = 0;
  for (int f : cases)
    if (f > 0) m = m == 0 ? f : std::min(m, f);
  std::string cle;
  for (int s = 1; s <= MAX_CORDES; ++s) {
    const int f = cases[s - 1];
    int barreHaute = 0;
    bool couverteIci = false;
    for (int i = 0; i < barres.Nb; ++i) {
      const Barre& b = barres.Liste[i];
      if (s < b.Debut || s > b.Fin) continue;
      barreHaute = std::max(barreHaute, b.Case - m + 1);
      if (b.Case == f) couverteIci = true;
    }
    if (f > 0) {
      cle += std::to_string(f - m + 1);
      if (couverteIci) cle += '|';
    } else if (barreHaute > 0) {
      cle += std::to_string(barreHaute) + "|";
    } else {
      cle += 'X';
    }
  }
  return cle;
}

// Lists the keys to try, most specific first; a six-string track tries only the bare shape.
std::vector<std::string> ClesDoigte(const std::string& forme, int nb_cordes) {
  if (nb_cordes == 4) return {"4" + forme, "5" + forme, forme};
  if (nb_cordes == 5) return {"5" + forme, forme};
  if (nb_cordes < 4) return {Prefixe(nb_cordes) + forme, forme};
  return {forme};
}

// Stores under the instrument's own prefix, so six-string tracks never read a shorter instrument's
// fingering.
std::string CleEcriture(const std::string& forme, int nb_cordes) { return Prefixe(nb_cordes) + forme; }

// Assigns fingers from the lowest relative fret up, bass-side strings first, with one shared
// finger per fret for its barre notes. Returns empty for a malformed key or one needing no fingers
// or more than four. Example: 1|1|2331|X gives 112431X.
std::string DoigteAuto(const std::string& forme) {
  if (forme.empty() || forme == "XXXXXXX") return {};
  // rangee[s] = relative fret of string s (0 none), barre[s] = its note is a barre note.
  int rangee[MAX_CORDES] = {}, barre[MAX_CORDES] = {};
  size_t i = 0;
  for (int s = 0; s < MAX_CORDES && i < forme.size(); ++s) {
    if (forme[i] == 'X' || forme[i] == 'x') {
      ++i;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(forme[i]))) return {};
    // Relative frets of a diagram are single digits (its window is five frets).
    const int r = forme[i++] - '0';
    if (r < 1 || r > 5) return {};
    rangee[s] = r;
    if (i < forme.size() && forme[i] == '|') {
      barre[s] = 1;
      ++i;
    }
  }
  // besoin[r] counts the fingers relative fret r needs: one per plain note and one for all its
  // barre notes together.
  int besoin[6] = {}, total = 0;
  for (int r = 1; r <= 5; ++r) {
    bool barreVue = false;
    for (int s = 0; s < MAX_CORDES; ++s) {
      if (rangee[s] != r) continue;
      if (!barre[s]) ++besoin[r];
      else barreVue = true;
    }
    besoin[r] += barreVue ? 1 : 0;
    total += besoin[r];
  }
  if (total == 0 || total > 4) return {};

  std::string doigts(MAX_CORDES, 'X');
  int doigt = 1, restants = total;
  // With notes only at relative frets 1 and 3, fret 2 is skipped and they get fingers 1 and 3.
  for (int r = 1; r <= 5; ++r) {
    if (besoin[r] == 0) {
      // Leave a finger out for an empty fret while the hand can spare one.
      if (5 - doigt > restants) ++doigt;
      continue;
    }
    int doigtBarre = 0;
    for (int s = MAX_CORDES - 1; s >= 0; --s) {
      if (rangee[s] != r) continue;
      if (barre[s]) {
        if (doigtBarre == 0) doigtBarre = doigt++;
        doigts[s] = static_cast<char>('0' + doigtBarre);
      } else {
        doigts[s] = static_cast<char>('0' + doigt++);
      }
    }
    restants -= besoin[r];
  }
  return doigts;
}

cDoigtes::cDoigtes(FichiersDoigtes fichiers) : fichiers_(std::move(fichiers)) {
  Charger(fichiers_.Livre, livre_);
  Charger(fichiers_.Utilisateur, utilisateur_);
}

void cDoigtes::Charger(const std::filesystem::path& chemin, std::map<std::string, std::string>& vers) {
  if (chemin.empty()) return;
  IniFile ini;
  if (!ini.Load(chemin)) return;  // a missing file is an empty one
  // The first of two equal keys wins, as in every INI file of the program.
  for (const auto& [cle, valeur] : ini.ReadSectionValues(kSection)) {
    if (!cle.empty()) vers.emplace(Majuscules(cle), valeur);
  }
}

// A user fingering hides the book's.
std::optional<std::string> cDoigtes::Chercher(const std::string& cle) const {
  const std::string k = Majuscules(cle);
  if (auto it = utilisateur_.find(k); it != utilisateur_.end()) return it->second;
  if (auto it = livre_.find(k); it != livre_.end()) return it->second;
  return std::nullopt;
}

// Reloads the user file so its other entries are kept; a load failure is an error only if the file
// exists. The in-memory copy changes only after a successful save, and it overwrites the old
// entry, unlike loading.
bool cDoigtes::Ecrire(const std::string& cle, const std::string& valeur, std::string* erreur) {
  if (fichiers_.Utilisateur.empty()) {
    if (erreur) *erreur = "no file to store fingerings in";
    return false;
  }
  const std::filesystem::path& chemin = fichiers_.Utilisateur;
  auto echec = [&](const char* message) {
    if (erreur) *erreur = chemin.string() + ": " + message;
    return false;
  };
  std::error_code ec;
  IniFile ini;
  if (!ini.Load(chemin) && std::filesystem::exists(chemin, ec)) return echec("cannot be read");
  ini.WriteString(kSection, cle, valeur);
  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path(), ec);
  if (!ini.Save(chemin)) return echec("cannot be written");
  utilisateur_[Majuscules(cle)] = valeur;
  return true;
}

// The first stored key found wins, else the automatic fingering is used. Unfretted strings and
// strings past nb_cordes get DOIGT_AUCUN. With no fingering at all, fretted strings get
// DOIGT_INCONNU. Otherwise '0' .. '4' become fingers, and any other or missing character gives
// DOIGT_AUCUN.
void ChercherDoigte(ChordRecord& r, int nb_cordes, const cDoigtes& fichier) {
  const Frettes cases = r.Cases;
  const std::string forme = CleForme(cases, LireBarres(r));
  std::optional<std::string> valeur;
  for (const std::string& cle : ClesDoigte(forme, nb_cordes)) {
    if ((valeur = fichier.Chercher(cle))) break;
  }
  if (!valeur) {
    std::string automatique = DoigteAuto(forme);
    if (!automatique.empty()) valeur = automatique;
  }
  for (int s = 1; s <= MAX_CORDES; ++s) {
    uint8_t& d = r.Doigte[s - 1];
    if (cases[s - 1] <= 0 || s > nb_cordes) {
      d = DOIGT_AUCUN;
    } else if (!valeur) {
      d = DOIGT_INCONNU;
    } else {
      const char c = s <= static_cast<int>(valeur->size()) ? (*valeur)[s - 1] : 'X';
      d = c >= '0' && c <= '4' ? static_cast<uint8_t>(c - '0') : DOIGT_AUCUN;
    }
  }
}

// Requires that no fretted string is unknown and that at least one string holds a finger 0 .. 4.
bool DoigteComplet(const ChordRecord& r) {
  // Strings that are not fretted never need a finger, whatever they hold.
  bool un = false;
  for (int s = 0; s < MAX_CORDES; ++s) {
    const uint8_t d = r.Doigte[s];
    if (r.Cases[s] > 0 && d == DOIGT_INCONNU) return false;
    if (d <= 4) un = true;
  }
  return un;
}

// Writes the same seven-character form that ChercherDoigte reads back. It returns false before
// touching the file or erreur.
bool EnregistrerDoigte(const ChordRecord& r, int nb_cordes, cDoigtes& fichier, std::string* erreur) {
  std::string valeur(MAX_CORDES, 'X');
  for (int s = 1; s <= MAX_CORDES; ++s) {
    const uint8_t d = r.Doigte[s - 1];
    if (r.Cases[s - 1] > 0 && s <= nb_cordes) {
      if (d > 4) return false;  // some fretted string still has no finger
      valeur[s - 1] = static_cast<char>('0' + d);
    }
  }
  const Frettes cases = r.Cases;
  const std::string forme = CleForme(cases, LireBarres(r));
  return fichier.Ecrire(CleEcriture(forme, nb_cordes), valeur, erreur);
}

}  // namespace fw
