// Naming a drawn diagram: every chord name that fits its notes
// (ReconnaitreAccord), simplest first.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "tools/ChordNames.h"

namespace fw {

class cPiste;

// What the chord engine needs of a track: strings, tuning (string 1 is the
// highest) and the banjo fifth-string option.
struct Manche {
  int NbCordes = 6;
  std::array<int, MAX_CORDES> Accordage{64, 59, 55, 50, 45, 40, -1};
  bool Banjo5Cordes = false;

  static Manche DePiste(const cPiste& piste);
  // From MIDI pitches written lowest string first ("40,45,50,55,59,64").
  static Manche DepuisGraves(const std::vector<int>& grave_vers_aigu);
};

// Frets of strings 1 .. 7 (-1 not played, 0 open).
using Frettes = std::array<int, MAX_CORDES>;

// One entry of the name list.
struct NomCandidat {
  std::string Nom;  // at most kLongueurNom characters
  int Basse = -1;
  int Tonique = 0;
  int Type = TYPE_M;
  int Extension = 0;
  int AlterationExtension = 0;
  int AlterationQuinte = 0;
  int AlterationNeuvieme = 0;
  int AlterationOnzieme = 0;
  bool Add = false;
  std::array<bool, NB_DEGRES> TonsAbsents{};
  std::array<bool, NB_DEGRES> Omissions{};
  int Complexite = 0;

  static constexpr int kLongueurNom = 40;
};

// The names of the notes of `cases` on `manche`, in display order.
std::vector<NomCandidat> ReconnaitreAccord(const Frettes& cases, const Manche& manche, bool diese,
                                           const OptionsAccords& options);

// Choosing a name: copies it into the description and derives the tones
// again in restoring mode (the tone boxes follow the name's absent tones).
EtatAccord AppliquerCandidat(const NomCandidat& c, DescriptionAccord& d);

}  // namespace fw
