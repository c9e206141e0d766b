// What the MusicXML writer and reader share: note names, duration types,
// tuplet ratios and the names this program gives to the technical marks
// MusicXML has no element of its own for.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <string>

namespace fw::files::mxml {

inline constexpr const char* kTypes[] = {"whole", "half", "quarter", "eighth", "16th", "32nd", "64th"};

// Duration code (-2 whole .. 4 sixty-fourth) to the MusicXML type and back
// (-99 for a type the model cannot hold).
inline const char* TypeDeDuree(int duree) { return kTypes[std::clamp(duree, -2, 4) + 2]; }
inline int DureeDeType(const std::string& t) {
  for (int i = 0; i < 7; ++i)
    if (t == kTypes[i]) return i - 2;
  return -99;
}

// Tuplet code to actual:normal notes (1:1 when none).
struct Ratio {
  int Actual = 1;
  int Normal = 1;
};
inline Ratio RatioTolet(int nTolet) {
  switch (nTolet) {
    case 3: return {3, 2};
    case 5: return {5, 4};
    case 6: return {6, 4};
    case 7: return {7, 4};
    case 9: return {9, 8};
    case 10: return {10, 8};
    case 11: return {11, 8};
    case 12: return {12, 8};
    case 13: return {13, 8};
    default: return {1, 1};
  }
}
// The tuplet code for actual:normal, 0 when the model has none.
inline int ToletDeRatio(int actual, int normal) {
  if (actual <= 0 || normal <= 0) return 0;
  if (actual == normal) return 1;
  for (int code : {3, 5, 6, 7, 9, 10, 11, 12, 13}) {
    Ratio r = RatioTolet(code);
    if (r.Actual == actual && r.Normal == normal) return code;
  }
  // The same factor written with other numbers (6:4 as 3:2 is already a code).
  for (int code : {3, 5, 7, 9, 11, 13}) {
    Ratio r = RatioTolet(code);
    if (static_cast<long>(r.Actual) * normal == static_cast<long>(r.Normal) * actual) return code;
  }
  return 0;
}

// A length as a fraction of a quarter note.
struct Fraction {
  long Num = 0;
  long Den = 1;
};
inline Fraction Reduire(Fraction f) {
  long g = std::gcd(f.Num, f.Den);
  if (g > 1) f = {f.Num / g, f.Den / g};
  return f;
}
inline Fraction FractionDuree(int duree, bool pointe, int nTolet) {
  Fraction f = duree <= 0 ? Fraction{1L << (-duree), 1} : Fraction{1, 1L << duree};
  if (pointe) f = {f.Num * 3, f.Den * 2};
  Ratio r = RatioTolet(nTolet);
  f = {f.Num * r.Normal, f.Den * r.Actual};
  return Reduire(f);
}

// Pitch spelling: sharps, or flats in flat keys.
struct Hauteur {
  char Step = 'C';
  int Alter = 0;
  int Octave = 4;
};
inline Hauteur HauteurDeMidi(int midi, bool bemols) {
  static constexpr char kDiese[] = "CCDDEFFGGAAB";
  static constexpr int kDieseAlt[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
  static constexpr char kBemol[] = "CDDEEFGGAABB";
  static constexpr int kBemolAlt[] = {0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0};
  const int pc = ((midi % 12) + 12) % 12;
  Hauteur h;
  h.Step = bemols ? kBemol[pc] : kDiese[pc];
  h.Alter = bemols ? kBemolAlt[pc] : kDieseAlt[pc];
  h.Octave = (midi - pc) / 12 - 1;
  return h;
}
inline int DemiTonsDeStep(char step) {
  switch (step) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Dynamics 1..8.
inline constexpr const char* kNuances[] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};

// Technical marks written as <other-technical> with these words.
inline constexpr const char* kPalmMute = "P.M.";
inline constexpr const char* kSlap = "slap";
inline constexpr const char* kPop = "pop";
inline constexpr const char* kFadeIn = "fade in";
// The SMuFL glyphs naming the two vibratos on <wavy-line>.
inline constexpr const char* kVibrato = "guitarVibratoStroke";
inline constexpr const char* kVibratoLarge = "guitarWideVibratoStroke";

// Chord types 0..14 as MusicXML kinds; 7sus2 and 7sus4 add a minor seventh.
inline constexpr const char* kKinds[] = {"major",           "dominant",         "major-seventh", "major-sixth",
                                         "minor",           "minor-seventh",    "major-minor",   "minor-sixth",
                                         "suspended-second", "suspended-fourth", "suspended-second",
                                         "suspended-fourth", "diminished",       "augmented",     "power"};

// Fingers: left hand 0 thumb..4, right hand p i m a c.
inline constexpr const char* kDoigtsMG[] = {"t", "1", "2", "3", "4"};
inline constexpr const char* kDoigtsMD[] = {"p", "i", "m", "a", "c"};

}  // namespace fw::files::mxml
