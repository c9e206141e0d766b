// Tunings and fret notation shared by the chord engine tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/ChordRecognition.h"

namespace fw::test {

inline Manche Guitare6() { return Manche::DepuisGraves({40, 45, 50, 55, 59, 64}); }
inline Manche Guitare7() { return Manche::DepuisGraves({35, 40, 45, 50, 55, 59, 64}); }
inline Manche Basse4() { return Manche::DepuisGraves({28, 33, 38, 43}); }

// "x,3,2,0,1,0" written lowest string first, as on the command line.
inline Frettes Doigts(const std::string& texte, int nb_cordes = 6) {
  Frettes f;
  f.fill(-1);
  std::stringstream in(texte);
  std::string x;
  int corde = nb_cordes;
  while (std::getline(in, x, ',') && corde >= 1) {
    f[corde - 1] = x == "x" ? -1 : std::stoi(x);
    --corde;
  }
  return f;
}

inline std::string Texte(const Frettes& f, int nb_cordes = 6) {
  std::string s;
  for (int k = nb_cordes; k >= 1; --k) {
    if (!s.empty()) s += ',';
    s += f[k - 1] < 0 ? "x" : std::to_string(f[k - 1]);
  }
  return s;
}

}  // namespace fw::test
