// Reading and atomically rewriting INI-style data files.
#include "tools/IniText.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace fw {
namespace {

std::string SansBlancs(const std::string& s) {
  // A string made only of whitespace becomes empty.
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool MemeTexteSansCasse(const std::string& a, const std::string& b) {
  // Case is compared byte by byte through toupper, which folds ASCII letters only; strings of
  // different lengths are never equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string> EnTete(const std::string& ligne) {
  const std::string l = SansBlancs(ligne);
  // The name is trimmed, so "[ ChordFingering ]" matches too, and "[]" yields an empty name.
  if (l.size() >= 2 && l.front() == '[' && l.back() == ']') return SansBlancs(l.substr(1, l.size() - 2));
  return std::nullopt;
}

std::vector<std::string> Lignes(const std::string& contenu) {
  std::vector<std::string> lignes;
  std::string ligne;
  std::istringstream in(contenu);
  // The input is split on '\n' and a trailing '\r' is dropped so CRLF files read the same. A final
  // newline adds no empty line, and an empty input yields no lines.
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
      // A second header with the same name switches reading back on, so the lines of every such
      // section are gathered. Header lines, and lines before any header, are never returned.
      dedans = MemeTexteSansCasse(*nom, section);
      continue;
    }
    if (dedans && !SansBlancs(ligne).empty()) sortie.push_back(ligne);
  }
  return sortie;
}

std::optional<std::string> LireFichierTexte(const std::filesystem::path& chemin) {
  // Binary mode returns the bytes unchanged; a file that cannot be opened gives nullopt.
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool EcrireCleIni(const std::filesystem::path& chemin, const std::string& section, const std::string& cle,
                  const std::string& valeur, std::string* erreur) {
  auto echec = [&](const std::string& message) {
    if (erreur) *erreur = chemin.string() + ": " + message;
    return false;
  };
  std::vector<std::string> lignes;
  std::error_code ec;
  // A file that does not exist, or whose existence cannot be checked, is treated as empty and will
  // be created.
  if (std::filesystem::exists(chemin, ec)) {
    auto contenu = LireFichierTexte(chemin);
    if (!contenu) return echec("cannot be read");
    lignes = Lignes(*contenu);
  }
  const std::string nouvelle = cle + "=" + valeur;
  bool dedans = false, fait = false;
  size_t finSection = std::string::npos;
  // The scan stops at the first replacement or at the next header after the section, so only the
  // first matching section is edited. finSection ends up just after the section's last non-blank
  // line, and a new key is inserted there, ahead of trailing blank lines. Example:
  // "[S]","a=1","","[T]" gives finSection=2, and "k=v" goes between "a=1" and the blank line.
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
    // The key is compared trimmed and without case. The line is rewritten as plain "key=value", so
    // the old spacing and casing are lost.
    if (egal != std::string::npos && MemeTexteSansCasse(SansBlancs(lignes[i].substr(0, egal)), cle)) {
      lignes[i] = nouvelle;
      fait = true;
    }
  }
  if (!fait) {
    if (finSection == std::string::npos) {
      // When the section is missing, it is appended at the end of the file with its header.
      lignes.push_back("[" + section + "]");
      lignes.push_back(nouvelle);
    } else {
      lignes.insert(lignes.begin() + static_cast<long>(finSection), nouvelle);
    }
  }

  // Errors creating the directory are ignored here; they surface when the temporary file fails to
  // open.
  if (chemin.has_parent_path()) std::filesystem::create_directories(chemin.parent_path(), ec);
  // The temporary file sits beside the target and carries the process id, so concurrent writers do
  // not share one and the rename stays on the same filesystem.
  const std::filesystem::path temporaire = chemin.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporaire, std::ios::binary | std::ios::trunc);
    if (!out) return echec("cannot be written");
    // Lines are always written with CRLF, whatever the file used before.
    for (const std::string& l : lignes) out << l << "\r\n";
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporaire, ec);
      return echec("cannot be written");
    }
  }
  // The rename replaces the target in one step; on failure the temporary file is removed and the
  // old file stays as it was.
  std::filesystem::rename(temporaire, chemin, ec);
  if (ec) {
    std::filesystem::remove(temporaire, ec);
    return echec("cannot be replaced");
  }
  return true;
}

std::string Cp1252VersUtf8(const std::string& s) {
  // 0x80..0x9F of Windows-1252; 0 where the code page has no character.
  static const char16_t kHaut[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    char32_t u = c;
    // Bytes 0x80..0x9F go through the table, and any with no character become '?'. Every other
    // byte is taken as the code point of the same value.
    if (c >= 0x80 && c < 0xA0) u = kHaut[c - 0x80] ? kHaut[c - 0x80] : U'?';
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      // Table values stay below 0x10000, so at most three bytes are needed. Example: 0xE9 encodes
      // as 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

}  // namespace fw
