// Generating the playable diagrams of a chord description on a track
// (ChercherDoigtes), with the playability test (EstJouable) and the barre
// finder (DetecterBarres) that it shares with the diagram editor.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "tools/ChordNames.h"
#include "tools/ChordRecognition.h"

namespace fw {

enum class ModeListe { Simple = 0, Moyen = 1, Tout = 2 };

inline constexpr int MAX_SOLUTIONS = 300;
inline constexpr int NB_POSITIONS = 20;
inline constexpr int MAX_BARRES = 5;

struct Barre {
  int Case = 0;
  int Debut = 1;  // first string
  int Fin = 1;    // last string
};

struct Barres {
  int Nb = 0;
  std::array<Barre, MAX_BARRES> Liste{};
  bool operator==(const Barres& o) const;
};

// Barres of the frets of strings 1 .. 7 in the window of position p.
Barres DetecterBarres(const Frettes& cases, int position);

// What decides playability beyond the frets themselves.
struct ContexteJeu {
  const Manche* manche = nullptr;
  int Type = TYPE_M;
  ModeListe Mode = ModeListe::Tout;
};

// Can one hand play these frets with these barres at position p, the bass on
// string t?
bool EstJouable(const Frettes& cases, const Barres& barres, int position, int corde_basse, const ContexteJeu& ctx);

struct ResultatRecherche {
  std::vector<int> TonsVoulus;  // pitch classes, in degree order
  bool ChoisirOmissions = false;  // "Please choose omissions"
  int Renversement = -1;          // the bass's rank among the wanted tones, -1 none
  std::vector<ChordRecord> Solutions;
};

// Pitch classes of the checked degrees in degree order, without repeats.
std::vector<int> TonsVoulus(const DescriptionAccord& d, const EtatAccord& e);
// The inversion that the bass implies: its rank among the wanted tones
// (0 .. 5), or -1.
int RenversementDeLaBasse(int basse, const std::vector<int>& tons);

// Every playable diagram of d (tones from e) on `manche`, at most
// MAX_SOLUTIONS, each carrying `nom` and the description.
ResultatRecherche ChercherDoigtes(const DescriptionAccord& d, const EtatAccord& e, const Manche& manche,
                                  ModeListe mode, const std::string& nom);

// Copies the barres into a record and back.
void EcrireBarres(const Barres& b, ChordRecord& r);
Barres LireBarres(const ChordRecord& r);

}  // namespace fw
