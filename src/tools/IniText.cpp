// Reading and atomically rewriting INI-style data files.
#include "tools/IniText.h"

#include "model/FileIo.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace fw {
namespace {

std::string SansBlancs(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool MemeTexteSansCasse(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string> EnTete(const std::string& ligne) {
  const std::string l = SansBlancs(ligne);
  if (l.size() >= 2 && l.front() == '[' && l.back() == ']') return SansBlancs(l.substr(1, l.size() - 2));
  return std::nullopt;
}

std::vector<std::string> Lignes(const std::string& contenu) {
  std::vector<std::string> lignes;
  std::string ligne;
  std::istringstream in(contenu);
  while (std::getline(in, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    lignes.push_back(ligne);
  }
  return lignes;
}

}  // namespace

std::vector<std::string> LignesSection(const std::string& contenu, const std::string& section) {
  std::vector<std::string> sortie;
  bool dedans = false;
  for (const std::string& ligne : Lignes(contenu)) {
    if (auto nom = EnTete(ligne)) {
      dedans = MemeTexteSansCasse(*nom, section);
      continue;
    }
    if (dedans && !SansBlancs(ligne).empty()) sortie.push_back(ligne);
  }
  return sortie;
}

std::optional<std::string> LireFichierTexte(const std::filesystem::path& chemin) {
  return ReadWholeFile(chemin, kMaxTextFileBytes);
}

bool EcrireCleIni(const std::filesystem::path& chemin, const std::string& section, const std::string& cle,
                  const std::string& valeur, std::string* erreur) {
  auto echec = [&](const std::string& message) {
    if (erreur) *erreur = chemin.string() + ": " + message;
    return false;
  };
  std::vector<std::string> lignes;
  std::error_code ec;
  if (std::filesystem::exists(chemin, ec)) {
    auto contenu = LireFichierTexte(chemin);
    if (!contenu) return echec("cannot be read");
    lignes = Lignes(*contenu);
  }
  const std::string nouvelle = cle + "=" + valeur;
  bool dedans = false, fait = false;
  size_t finSection = std::string::npos;
  for (size_t i = 0; i < lignes.size() && !fait; ++i) {
    if (auto nom = EnTete(lignes[i])) {
      if (dedans) break;
      dedans = MemeTexteSansCasse(*nom, section);
      if (dedans) finSection = i + 1;
      continue;
    }
    if (!dedans) continue;
    if (!SansBlancs(lignes[i]).empty()) finSection = i + 1;
    const size_t egal = lignes[i].find('=');
    if (egal != std::string::npos && MemeTexteSansCasse(SansBlancs(lignes[i].substr(0, egal)), cle)) {
      lignes[i] = nouvelle;
      fait = true;
    }
  }
  if (!fait) {
    if (finSection == std::string::npos) {
      lignes.push_back("[" + section + "]");
      lignes.push_back(nouvelle);
    } else {
      lignes.insert(lignes.begin() + static_cast<long>(finSection), nouvelle);
    }
  }

  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path(), ec);
  std::string texte;
  for (const std::string& l : lignes) texte += l + "\r\n";
  if (!WriteFileAtomically(chemin, texte)) return echec("cannot be written");
  return true;
}

}  // namespace fw
