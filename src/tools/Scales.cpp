// Scale file reading, naming and the scale finder.
#include "tools/Scales.h"

#include <algorithm>
#include <cctype>

#include "base/FileIo.h"
#include "base/IniFile.h"
#include "base/TextEncoding.h"
#include "model/Frets.h"
#include "model/Score.h"

namespace fw {
namespace {

// Moves two indexes inward past whitespace, so an all-blank string gives an empty result.
std::string Net(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A degree as written in the file; nullopt unless a whole number 1 .. 12.
std::optional<int> LireDegre(const std::string& texte) {
  const std::string t = Net(texte);
  // Anything longer than two characters cannot be 1 .. 12, so it is refused before the loop: " 7 "
  // trims to "7" and gives 7, while "13" is read as 13 and fails the range check.
  if (t.empty() || t.size() > 2) return std::nullopt;
  int v = 0;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > MAX_DEGRES) return std::nullopt;
  return v;
}

// The % operator keeps the dividend's sign, so adding 12 and reducing again maps negatives into 0
// .. 11: -1 gives (-1 + 12) % 12 = 11.
int Classe(int k) { return ((k % 12) + 12) % 12; }

// Letter of a note name: C = 0 .. B = 6.
int Lettre(const std::string& nom) {
  // Only the first character counts, so "C#" gives 0 and "Db" gives 1; an empty or unknown name
  // falls back to 0.
  static const char kLettres[] = "CDEFGAB";
  for (int i = 0; i < 7; ++i)
    if (!nom.empty() && nom[0] == kLettres[i]) return i;
  return 0;
}

}  // namespace

std::vector<TGamme> LireGammes(const std::string& contenu) {
  std::vector<TGamme> gammes;
  // Windows-1252 as written by the program, or UTF-8 as saved by an editor.
  IniFile ini;
  ini.LoadText(DecodeTextFile(contenu));
  for (const std::string& ligne : ini.SectionLines("Scales")) {
    // Lines whose trimmed text starts with "(" are skipped.
    if (Net(ligne).starts_with("(")) continue;
    const size_t egal = ligne.find('=');
    if (egal == std::string::npos) continue;
    TGamme g;
    // The name is the text before the first '=', kept untrimmed.
    g.NomGamme = ligne.substr(0, egal);
    // A degree that is not 1 .. 12, or a thirteenth degree, would not fit the
    // scale's tables: such a line is left out rather than half read.
    bool valide = true;
    const std::string degres = ligne.substr(egal + 1);
    size_t debut = 0;
    // Using <= reads the field after the last comma even when it is empty, so a trailing comma
    // makes an empty field that fails LireDegre and drops the line. For "1,3": fields "1" (debut
    // 0) and "3" (debut 2), then debut 4 ends the loop.
    while (valide && debut <= degres.size()) {
      size_t virgule = degres.find(',', debut);
      if (virgule == std::string::npos) virgule = degres.size();
      auto d = LireDegre(degres.substr(debut, virgule - debut));
      if (!d || g.NbDegres >= MAX_DEGRES) valide = false;
      else g.Degres[g.NbDegres++] = *d;
      debut = virgule + 1;
    }
    if (valide && g.NbDegres > 0) gammes.push_back(std::move(g));
  }
  return gammes;
}

std::optional<std::vector<TGamme>> ChargerGammes(const std::filesystem::path& chemin) {
  auto contenu = ReadWholeFile(chemin, kMaxTextFileBytes);
  if (!contenu) return std::nullopt;
  return LireGammes(*contenu);
}

std::string NomFichierGammes(const std::string& langue) {
  // Only the exact string "Français" selects the French file; any other value gives the English
  // one.
  return langue == "Français" ? "Scales_fra.dat" : "Scales_eng.dat";
}

std::string NomNote(int k, bool bemols) {
  static const char* const kDiese[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  static const char* const kBemol[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
  // Classe turns any k into a valid index: 13 and -11 both give "C#" or "Db".
  return bemols ? kBemol[Classe(k)] : kDiese[Classe(k)];
}

// The first entry that matches wins, and o = 0 matches any letter step: f = 3 gives "2M" at o = 2
// and "3-" at o = 3. With no match the result is empty.
std::string NomIntervalle(int f, int o) {
  struct Entree {
    int f, o;  // o = 0: any letter step
    const char* nom;
  };
  static const Entree kTable[] = {
      {1, 1, "T"},   {1, 2, "2-"},  {2, 0, "2m"},  {3, 2, "2M"},  {3, 3, "3-"},  {4, 2, "2+"},
      {4, 3, "3m"},  {5, 3, "3M"},  {5, 4, "4-"},  {6, 3, "3+"},  {6, 4, "4"},   {7, 4, "4+"},
      {7, 5, "5-"},  {8, 5, "5"},   {8, 6, "6-"},  {9, 5, "5+"},  {9, 6, "6m"},  {10, 6, "6M"},
      {10, 7, "7-"}, {11, 6, "6+"}, {11, 7, "7m"}, {12, 0, "7M"},
  };
  for (const Entree& e : kTable)
    if (e.f == f && (e.o == 0 || e.o == o)) return e.nom;
  return {};
}

// Whole tones come from halving, plus "½" for an odd remainder: 3 gives "1½", 1 gives "½", 2 gives
// "1", and 0 gives an empty string.
std::string TextePas(int demitons) {
  std::string s;
  if (demitons / 2 > 0) s = std::to_string(demitons / 2);
  if (demitons % 2) s += "½";
  return s;
}

bool BemolsDeLaPartition(const cPartition& p) {
  // A score with no first measure counts as sharp.
  const cMesure* m = p.Mesure(1);
  return m && m->Tonalite < 0;
}

// Writes each degree's interval name into g.Libelles, which PointsGamme copies into its points;
// until then the labels are "-".
AffichageGamme MontrerGamme(TGamme& g, int tonique, bool bemols) {
  AffichageGamme a;
  const std::string nomTonique = NomNote(tonique, bemols);
  const int n = std::clamp(g.NbDegres, 0, MAX_DEGRES);
  for (int i = 0; i < n; ++i) {
    const int f = g.Degres[i];
    const std::string note = NomNote(tonique + f - 1, bemols);
    // The letter distance from the tonic is counted from 1. With tonic A and note "C": (0 - 5) % 7
    // = -5, then +7 and % 7 gives 2, and +1 gives 3.
    const int o = ((Lettre(note) - Lettre(nomTonique)) % 7 + 7) % 7 + 1;
    g.Libelles[i] = NomIntervalle(f, o);
    a.Notes.push_back(note);
    a.Intervalles.push_back(g.Libelles[i]);
    // Each step is the semitone gap from the previous degree: degrees 1 and 3 give TextePas(2) =
    // "1".
    if (i > 0) a.Pas.push_back(TextePas(f - g.Degres[i - 1]));
  }
  return a;
}

std::vector<PointGamme> PointsGamme(const TGamme& g, int tonique, const cPiste& piste) {
  std::vector<PointGamme> points;
  // Drum tracks get no points.
  if (piste.Batterie) return points;
  // Limiting to the tuning's size keeps Accordage[k - 1] in range.
  const int n = std::clamp(piste.NbCordes, 0, static_cast<int>(piste.Accordage.size()));
  const int degres = std::clamp(g.NbDegres, 0, MAX_DEGRES);
  for (int k = 1; k <= n; ++k) {
    // The upper bound keeps capo plus fret within MAX_FRET.
    for (int p = 0; p <= MAX_FRET - piste.Capo; ++p) {
      // Frets are counted from the capo, as in the tablature, so the capo
      // is part of the sounding pitch.
      const int classe = Classe(p + piste.Accordage[k - 1] + piste.Capo);
      for (int i = 0; i < degres; ++i) {
        // break gives each fret at most one point, with the first matching degree.
        if (Classe(tonique + g.Degres[i] - 1) == classe) {
          points.push_back({k, p, i + 1, g.Libelles[i]});
          break;
        }
      }
    }
  }
  return points;
}

std::vector<TScaleFinder> ChercherGammes(const std::vector<TGamme>& gammes, const cPiste& piste, int de, int a,
                                         const std::function<void()>& avancer) {
  std::vector<TScaleFinder> resultats;
  const int nbCordes = static_cast<int>(piste.Accordage.size());
  for (int t = 0; t < 12; ++t) {
    for (int s = 0; s < static_cast<int>(gammes.size()); ++s) {
      // Called before the name filter, so avancer runs 12 × gammes.size() times, skipped scales
      // included.
      if (avancer) avancer();
      const TGamme& g = gammes[s];
      std::string majuscules = g.NomGamme;
      for (char& c : majuscules) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Scales whose names contain MODE or CHROMA, in any case, are not tried.
      if (majuscules.find("MODE") != std::string::npos || majuscules.find("CHROMA") != std::string::npos) continue;
      bool dans[12] = {};
      // Marks the pitch classes of scale g built on tonic t.
      for (int i = 0; i < std::clamp(g.NbDegres, 0, MAX_DEGRES); ++i) dans[Classe(t + g.Degres[i] - 1)] = true;
      int hors = 0;
      // Counting stops once six outside notes are found: the measure, beat and string loops all
      // exit then. A missing measure ends the scan.
      for (int m = std::max(de, 1); m <= a && hors < 6; ++m) {
        const cMesurePiste* mp = piste.MesurePiste(m);
        if (!mp) break;
        for (const cAccord& acc : mp->Accords()) {
          for (int i = 1; i <= acc.NbNotes() && i <= nbCordes && hors < 6; ++i) {
            const cNote& note = *acc.Note(i);
            if (note.TypeNote != NOTE_NORMALE) continue;
            // A note's pitch class is its open string plus the capo plus its fret.
            if (!dans[Classe(piste.Accordage[i - 1] + piste.Capo + note.Case)]) ++hors;
          }
          if (hors >= 6) break;
        }
      }
      // The cap applies in tonic-then-scale order before sorting, so once it is reached later
      // candidates are dropped whatever their count.
      if (hors <= 5 && resultats.size() < MAX_RESULTATS_GAMMES) resultats.push_back({t, g.NomGamme, s, hors});
    }
  }
  // A stable sort keeps tonic-then-scale order among results with equal counts.
  std::stable_sort(resultats.begin(), resultats.end(),
                   [](const TScaleFinder& x, const TScaleFinder& y) { return x.NbHors < y.NbHors; });
  return resultats;
}

std::string TexteResultat(const TScaleFinder& r, bool bemols) {
  return NomNote(r.Tonique, bemols) + " - " + r.Nom + " [" + std::to_string(r.NbHors) + "]";
}

}  // namespace fw
