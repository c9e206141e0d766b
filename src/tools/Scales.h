// Scales: the scale file, note and interval names, step sizes, the points
// of a scale on a track's fretboard and the scale finder.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class cPartition;
class cPiste;

inline constexpr int MAX_DEGRES = 12;
inline constexpr int MAX_RESULTATS_GAMMES = 500;

struct TGamme {
  std::string NomGamme;  // UTF-8
  int NbDegres = 0;
  std::array<int, MAX_DEGRES> Degres{};  // 1 = tonic .. 12 = major seventh
  std::array<std::string, MAX_DEGRES> Libelles{"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"};
};

// The scales of the section "Scales" of a scale file's bytes: Windows-1252, or
// UTF-8 as a text editor may have saved it.
std::vector<TGamme> LireGammes(const std::string& contenu);
// The scales of a file; nullopt when it cannot be read.
std::optional<std::vector<TGamme>> ChargerGammes(const std::filesystem::path& chemin);
// "Scales_fra.dat" for the French interface, "Scales_eng.dat" otherwise.
std::string NomFichierGammes(const std::string& langue);

// Note name of k (taken modulo 12), with flats when the key is flat.
std::string NomNote(int k, bool bemols);
// Scales are spelled with flats when the first measure's key is flat.
bool BemolsDeLaPartition(const cPartition& p);
// Interval name of the semitone number f (1 .. 12) at letter step o (1 .. 7).
std::string NomIntervalle(int f, int o);
// A step of n semitones in tones: "½", "1", "1½" ...
std::string TextePas(int demitons);

// What the scale strip shows for scale g on tonic t.
struct AffichageGamme {
  std::vector<std::string> Notes;       // one per degree
  std::vector<std::string> Intervalles; // one per degree (also stored in g.Libelles)
  std::vector<std::string> Pas;         // between neighbouring degrees
};
AffichageGamme MontrerGamme(TGamme& g, int tonique, bool bemols);

// A note of the scale on the fretboard view.
struct PointGamme {
  int Corde = 1;
  int Case = 0;   // fret as written in the tablature (above the capo)
  int Degre = 1;  // 1-based degree of the scale
  std::string Libelle;
  bool operator==(const PointGamme&) const = default;
};
std::vector<PointGamme> PointsGamme(const TGamme& g, int tonique, const cPiste& piste);

struct TScaleFinder {
  int Tonique = 0;
  std::string Nom;
  int NumGamme = 0;  // 0-based index in the scale list
  int NbHors = 0;    // notes outside the scale (counting stops at 6)
};

// The scales that fit the normal notes of measures de .. a of the track,
// fewest outside notes first. `avancer` is called once per scale tried.
std::vector<TScaleFinder> ChercherGammes(const std::vector<TGamme>& gammes, const cPiste& piste, int de, int a,
                                         const std::function<void()>& avancer = {});
// "C - Major [0]"
std::string TexteResultat(const TScaleFinder& r, bool bemols);

}  // namespace fw
