// The fretboard and keyboard views without their drawing: the neck's
// geometry by style and string count, the keyboard's keys, what lies under
// a point, the markers shown around the cursor, and the notes a click
// enters or removes through the editor.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/Scales.h"

namespace fw {

class cEditeur;
class cPartition;
class cPiste;

inline constexpr int NB_POSITIONS_MANCHE = 31;  // fret 0 (open) .. 30

enum StyleManche { MANCHE_ELECTRIQUE = 1, MANCHE_ACOUSTIQUE = 2, MANCHE_CLASSIQUE = 3, MANCHE_BASIQUE = 4 };
enum ModeManche { MODE_ACCORD = 1, MODE_MESURE = 2, MODE_DIAGRAMME = 3, MODE_SUIVANT = 4, MODE_GAMME = 5 };
enum NomsManche { NOMS_AUCUN = 0, NOMS_ACCORD = 1, NOMS_TOUS = 2 };
enum LibellesGamme { GAMME_NOTE = 1, GAMME_INTERVALLE = 2, GAMME_DEGRE = 3 };

// The neck of one style for a string count, in pixels at 96 dpi.
struct GeometrieManche {
  int DemiMarqueur = 7;
  int XDecalage = 0;
  int YCorde1 = 12;
  int Espacement = 16;
  std::array<int, NB_POSITIONS_MANCHE> XCases{};    // where the marker of each fret sits
  std::array<int, NB_POSITIONS_MANCHE> XFrettes{};  // the wire closing each fret (0: the nut)
  std::array<int, 7> Pentes{};                       // tenths of a pixel per fret, by string
  int Largeur = 0, Hauteur = 0;
  int NbCordes = 6;

  // x of the marker of fret `position` (mirrored for a left-handed neck).
  int XCase(int position, bool inverse) const;
  int XFrette(int position, bool inverse) const;
  // y of string `corde` at fret `position`.
  int YCorde(int corde, int position) const;
};
GeometrieManche Geometrie(int style, int nbCordes);

struct PositionManche {
  int Corde = 1;
  int Position = 0;  // fret on the neck, before the capo
  bool operator==(const PositionManche&) const = default;
};
// The nearest fret and, at that fret, the nearest string.
PositionManche PositionSous(const GeometrieManche& g, double x, double y, bool inverse);
// The fret stored for a click at `position`: the capo is taken off (never
// below 0) and frets 1..5 of a banjo's short string are its open note.
int CaseCliquee(int position, int capo, bool cordeBanjo);
// Where a stored fret is drawn on the neck.
int PositionDeCase(int fret, int capo, bool cordeBanjo);
// The MIDI key of stored fret `fret` on string `corde` (capo included).
int CleDeCase(const cPiste& piste, int corde, int fret);
bool EstCordeBanjo(const cPiste& piste, int corde);

// ---- keyboard: octaves 84 pixels wide from C1
inline constexpr int LARGEUR_OCTAVE = 84;
inline constexpr int PREMIERE_OCTAVE = 1;
inline constexpr int NB_OCTAVES = 7;
inline constexpr int HAUTEUR_BLANCHES = 60, HAUTEUR_NOIRES = 36;
inline constexpr int LARGEUR_CLAVIER = LARGEUR_OCTAVE * NB_OCTAVES;

// The key under (x, y); -1 outside the keyboard.
int CleClavier(double x, double y);
struct RectangleTouche {
  int X = 0, L = 0, H = 0;
  bool Noire = false;
};
RectangleTouche Touche(int cle);

// ---- markers
enum class GenreMarqueur { Accord, Mesure, Diagramme, Suivant, Gamme };
struct Marqueur {
  GenreMarqueur Genre = GenreMarqueur::Accord;
  int Corde = 1;
  int Position = 0;  // on the neck
  int Cle = 0;       // MIDI key
  std::string Texte;
};
struct OptionsManche {
  int Mode = MODE_MESURE;
  int Noms = NOMS_TOUS;
  int LibelleGamme = GAMME_NOTE;
};
// The markers of the cursor's surroundings, the cursor beat's first.
// `gamme` holds the scale points (shown in the scale mode).
std::vector<Marqueur> MarqueursManche(const cPartition& p, const OptionsManche& o,
                                      const std::vector<PointGamme>& gamme);
// Roman numeral of 1 .. 12.
std::string Romain(int n);

// ---- entry (nothing happens on drum tracks)
// A click on (corde, stored fret): removes the cursor beat's note when it is
// that fret, else enters it as one undoable step. True when the score changed.
bool ClicManche(cEditeur& ed, int corde, int fret);
// A click on key `cle`: removes the note that plays it, else gives it to the
// free string with the lowest fret. True when the score changed.
bool ClicClavier(cEditeur& ed, int cle);

}  // namespace fw
