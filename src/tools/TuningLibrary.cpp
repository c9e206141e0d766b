/*
 * Keeps a text library of named tunings: sections headed "[Tunings N]" (header case ignored) hold
 * lines "Name=note,note,..." of MIDI notes 0..127. The text functions all decode the file text,
 * split it into lines and trim spaces and tabs before matching, so reading, adding and removing
 * agree on what counts as an entry. Adding and removing rebuild the whole text and rejoin it
 * through Joindre. The disk functions read from Lu and write the result to Ecrit with
 * WriteFileAtomically.
 */
#include "tools/TuningLibrary.h"

#include <charconv>

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/FileIo.h"
#include "base/TextEncoding.h"

namespace fw {

namespace {

std::string Minuscules(std::string t) {
  // The lambda takes unsigned char so that bytes above 127 never reach tolower as negative values.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t;
}

std::string SansBlancs(const std::string& brute) {
  const size_t debut = brute.find_first_not_of(" \t");
  if (debut == std::string::npos) return {};
  return brute.substr(debut, brute.find_last_not_of(" \t") - debut + 1);
}

// The string count of a section header line, or nothing for any other line;
// 0 for a section that is not a tuning section.
std::optional<int> Section(const std::string& ligne) {
  if (ligne.size() < 2 || ligne.front() != '[' || ligne.back() != ']') return std::nullopt;
  const std::string nom = Minuscules(ligne.substr(1, ligne.size() - 2));
  const std::string prefixe = "tunings ";
  int n = 0;
  // Any bracketed line counts as a header. One that does not start with "tunings " gives 0, and so
  // does a count that is not a whole number, such as "[Tunings six]".
  if (nom.compare(0, prefixe.size(), prefixe) != 0) return 0;
  auto [p, ec] = std::from_chars(nom.data() + prefixe.size(), nom.data() + nom.size(), n);
  return ec == std::errc() && p == nom.data() + nom.size() ? n : 0;
}

// The tuning a trimmed line of a section holds, when it is a well-formed one.
std::optional<AccordageNomme> Entree(const std::string& ligne) {
  // A tuning's name may itself hold "=" (the notes follow the last one).
  const size_t egal = ligne.rfind('=');
  // A line with no "=" or with an empty name, such as "=40,45", is not an entry.
  if (egal == std::string::npos || egal == 0) return std::nullopt;
  AccordageNomme a;
  a.Nom = ligne.substr(0, egal);
  size_t debut = egal + 1;
  // Each comma-separated field must be exactly a number from 0 to 127, with no spaces or sign. A
  // trailing comma leaves an empty field and rejects the whole line, so "Open G=38,43," fails.
  while (debut <= ligne.size()) {
    size_t fin = ligne.find(',', debut);
    if (fin == std::string::npos) fin = ligne.size();
    int note = -1;
    auto [p, ec] = std::from_chars(ligne.data() + debut, ligne.data() + fin, note);
    if (ec != std::errc() || p != ligne.data() + fin || note < 0 || note > 127) return std::nullopt;
    a.Notes.push_back(note);
    debut = fin + 1;
  }
  return a;
}

std::string Joindre(const std::vector<std::string>& lignes) {
  std::string texte;
  // Every line ends with CRLF, the last one included.
  for (const std::string& l : lignes) texte += l + "\r\n";
  return Cp1252FromUtf8(texte);
}

std::string Ligne(const AccordageNomme& a) {
  std::string l = a.Nom + "=";
  for (size_t i = 0; i < a.Notes.size(); ++i) l += (i ? "," : "") + std::to_string(a.Notes[i]);
  return l;
}

}  // namespace

std::vector<AccordageNomme> AccordagesDeLaBibliotheque(const std::string& contenu, int nbCordes) {
  std::vector<AccordageNomme> accordages;
  bool dedans = false;
  for (const std::string& brute : SplitLines(DecodeTextFile(contenu))) {
    const std::string ligne = SansBlancs(brute);
    if (ligne.empty()) continue;
    if (auto s = Section(ligne)) {
      // A header with another count, or a non-tuning section, stops the collecting until the next
      // matching header.
      dedans = *s == nbCordes;
      continue;
    }
    if (!dedans) continue;
    auto a = Entree(ligne);
    // An entry whose note count differs from the section's count is skipped, as is a malformed
    // line.
    if (a && static_cast<int>(a->Notes.size()) == nbCordes) accordages.push_back(std::move(*a));
  }
  return accordages;
}

std::string AjouterAccordage(const std::string& contenu, const AccordageNomme& a) {
  const int n = static_cast<int>(a.Notes.size());
  std::vector<std::string> lignes = SplitLines(DecodeTextFile(contenu));
  // After the last non-blank line of the first section of n strings.
  std::optional<size_t> apres;
  bool dedans = false;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const std::string ligne = SansBlancs(lignes[i]);
    if (auto s = Section(ligne)) {
      // Only the first matching section is used: the next header after it ends the search.
      if (dedans) break;
      dedans = *s == n;
      // In an empty matching section, the new line goes straight after its header.
      if (dedans) apres = i;
    } else if (dedans && !ligne.empty()) {
      apres = i;
    }
  }
  if (apres) {
    lignes.insert(lignes.begin() + static_cast<std::ptrdiff_t>(*apres + 1), Ligne(a));
  } else {
    // A blank line separates the new section from the text before it, unless the text already ends
    // with one.
    if (!lignes.empty() && !SansBlancs(lignes.back()).empty()) lignes.emplace_back();
    lignes.push_back("[Tunings " + std::to_string(n) + "]");
    lignes.push_back(Ligne(a));
  }
  return Joindre(lignes);
}

std::string RetirerAccordage(const std::string& contenu, int nbCordes, const std::string& nom) {
  std::vector<std::string> lignes = SplitLines(DecodeTextFile(contenu));
  std::vector<std::string> gardees;
  bool dedans = false;
  for (const std::string& brute : lignes) {
    const std::string ligne = SansBlancs(brute);
    if (auto s = Section(ligne)) {
      dedans = *s == nbCordes;
    } else if (dedans) {
      auto a = Entree(ligne);
      // The name must match exactly, case included. Every such entry in every matching section is
      // removed, and all other lines are kept untrimmed.
      if (a && a->Nom == nom && static_cast<int>(a->Notes.size()) == nbCordes) continue;
    }
    gardees.push_back(brute);
  }
  return Joindre(gardees);
}

bool NomDansLaBibliotheque(const std::vector<AccordageNomme>& liste, const std::string& nom) {
  // Compares without regard to ASCII case, so "Drop D" and "drop d" count as the same name.
  const std::string cherche = Minuscules(nom);
  return std::any_of(liste.begin(), liste.end(), [&](const AccordageNomme& a) { return Minuscules(a.Nom) == cherche; });
}

// ---- the library on disk

std::vector<AccordageNomme> LireBibliotheque(const FichiersBibliotheque& f, int nbCordes) {
  if (f.Lu.empty()) return {};
  // An unreadable file gives an empty list, just as an empty path does.
  const std::optional<std::string> contenu = ReadWholeFile(f.Lu);
  return contenu ? AccordagesDeLaBibliotheque(*contenu, nbCordes) : std::vector<AccordageNomme>{};
}

namespace {

// Writes the user's copy with `change` applied to the text read now (from
// the user's copy, else the shipped file, else nothing).
template <typename F>
bool Reecrire(const FichiersBibliotheque& f, F change, std::string* why) {
  std::string contenu;
  if (!f.Lu.empty()) {
    std::error_code ec;
    // An error while checking the path counts as a missing file, so the change is applied to empty
    // text.
    if (std::filesystem::exists(f.Lu, ec)) {
      const std::optional<std::string> texte = ReadWholeFile(f.Lu);
      if (!texte) {
        // A file that exists but cannot be read stops everything before any write, with its path
        // in `why`.
        if (why) *why = f.Lu.string();
        return false;
      }
      contenu = *texte;
    }
  }
  std::error_code ec;
  // Errors while creating the folder are not checked here.
  if (f.Ecrit.has_parent_path()) std::filesystem::create_directories(f.Ecrit.parent_path(), ec);
  return WriteFileAtomically(f.Ecrit, change(contenu), why);
}

}  // namespace

bool AjouterALaBibliotheque(const FichiersBibliotheque& f, const AccordageNomme& a, std::string* why) {
  return Reecrire(f, [&](const std::string& c) { return AjouterAccordage(c, a); }, why);
}

bool RetirerDeLaBibliotheque(const FichiersBibliotheque& f, int nbCordes, const std::string& nom, std::string* why) {
  return Reecrire(f, [&](const std::string& c) { return RetirerAccordage(c, nbCordes, nom); }, why);
}

}  // namespace fw
