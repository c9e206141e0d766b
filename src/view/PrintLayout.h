// The printed page layout, in millimetres: measure widths at print sizes,
// lines broken to the printable width and justified, and lines placed on
// pages under the title block. Plain arithmetic over a const score (no Qt),
// so that print, preview and PDF share one layout and tests read its numbers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Score.h"
#include "settings/ParamBlocks.h"

namespace fw::view {

// A sheet and what is printed on it.
struct OptionsImpression {
  fw::cParamImp Param;
  double LargeurPage = 210;  // mm
  double HauteurPage = 297;  // mm
  bool Multipiste = false;   // every visible track, else the cursor's track
  bool Notation = true;      // the standard notation staff under each row
  int ForceNbBars = 0;       // measures per line, 0: as many as fit
  bool Dynamiques = false;   // fret numbers greyed by their dynamic, as on screen
  bool LetRing = false;      // ".." after the fret numbers of let-ring notes, as on screen
  // Width in the painters' pixels of a text in one of the print fonts; without
  // it the layout estimates widths from the font size.
  std::function<double(const fw::FontSetting&, const std::string&)> LargeurTexte;
};

// Number of density settings (the values of cParamImp::Densite_Prt).
inline constexpr int kNbDensites = 3;

// Overall zoom z of GlobalProportions_Prt: 1 + g/20 above 0, 1 / (1 - g/20) below.
double ZoomImpression(int g);
// Size factor of the printed chord diagrams (ChordSize_Prt).
double FacteurDiagramme(int s);
// The spacing factor k of CoefEspAff_Prt.
double FacteurK(int coefEspAff);
// Width (mm) of a quarter note's column at a density: closer settings
// shorten every beat in the same proportion.
double LargeurNoire(int densite, double k);

// Space the screen's marks at the start of a measure take (bar lines, repeat
// sign, time and key signatures), in millimetres: the same painters draw them.
double LargeurAvantImpression(const cPartition& score, int m, bool notation, double mmPx);
// On paper a plain measure's first beat stands 14 painter pixels after its
// bar line: room for a fret number's half and a head's accidental.
inline constexpr int kAvantPremierTempsImp = 14;
// Millimetres per screen pixel of the painters: the string spacing maps onto 2.75 mm.
double MmParPixel(int espLignes);
// Millimetres per painter pixel in print at a density: ten pixels between
// strings make 2.75 mm when spacious, 2.4 mm at the normal density.
double MmParPixelImpression(int densite);

struct MesureImp {
  double Contenu = 0;      // content width (mm), before justification
  double Avant = 0;        // fixed width before the first beat
  double Apres = 0;        // fixed width after the last beat
  // Beat x (mm from the first beat) per printed track, in the order of Pistes().
  std::vector<std::vector<double>> X;
};

// The vertical room one track row of a line takes, from what its measures
// show: in the painters' pixels (0.275 mm) for the painters, and its height
// in millimetres. Marks above the strings are stacked so that none covers
// another: effect labels, then chord names and diagrams, then texts, then
// the alternate-ending bracket.
struct RangeeImp {
  int Haut = 0;       // above the first string
  int Ecart = 0;      // last string to the staff's top line (to the row's end without the staff)
  int Bas = 0;        // below the staff's bottom line
  int EspNomAc = 0;   // chord names, diagrams and texts: their distances above the first string
  int EspDiagAc = 0;
  int EspTexte = 0;
  int Volta = 0;      // the alternate-ending bracket's line above the first string
  int Paroles = 0;    // lyrics lowered under the tuplet numbers
  double Hauteur = 0;  // mm
};

struct LigneImp {
  int Premiere = 0, Derniere = 0;  // measure numbers
  double Echelle = 1;              // stretch of beat positions and content widths
  std::vector<double> XMesure;     // each measure's start x (mm from the line start)
  double Cle = 0;                  // room of the clef and key that open the line's staff (mm)
  double Largeur = 0;              // the drawn width
  std::vector<RangeeImp> Rangees;  // one per printed track
  double Hauteur = 0;              // all rows (mm)
};

struct PageImp {
  int Numero = 1;
  std::vector<int> Lignes;      // indexes into CoucheImpression::Lignes
  std::vector<double> YLignes;  // first string of each line's first row (mm from the page top, before z)
  // The rows (0-based, in the order of Pistes()) of each line on this page:
  // all of them, unless the line is taller than a page.
  std::vector<std::pair<int, int>> Rangees;
};

class CoucheImpression {
 public:
  // Lays out the whole score for these options.
  CoucheImpression(const cPartition& score, const OptionsImpression& options);

  double Zoom() const { return z_; }
  // Millimetres per painter pixel (the density's).
  double MmPx() const { return mmPx_; }
  // Page size and margins in layout millimetres (divided by z).
  double Largeur() const { return largeur_; }
  double Hauteur() const { return hauteur_; }
  double Gauche() const { return gauche_; }
  double Droite() const { return droite_; }
  double Haut() const { return haut_; }
  double Bas() const { return bas_; }
  double LargeurUtile() const { return largeur_ - gauche_ - droite_; }
  const std::vector<int>& Pistes() const { return pistes_; }
  // Space between two systems, and the y where the first page's music starts (mm).
  double EspaceSystemes() const { return espaceSystemes_; }
  double DebutMusique() const { return debutMusique_; }
  // The lowest y music may reach on a page: above the page number.
  double BasMusique() const { return basMusique_; }
  const MesureImp& Mesure(int m) const { return mesures_[static_cast<size_t>(m - 1)]; }
  const std::vector<LigneImp>& Lignes() const { return lignes_; }
  const std::vector<PageImp>& Pages() const { return pages_; }
  bool LigneCapo() const { return ligneCapo_; }
  // Rows of the chord list on the first page and the height they add.
  int RangeesListeAccords() const { return rangeesListe_; }
  int DiagrammesParRangee() const { return parRangee_; }

 private:
  void Mesurer(const cPartition& score, int m);
  void Couper(const cPartition& score);
  void Hauteurs(const cPartition& score, LigneImp& l) const;
  void Paginer(const cPartition& score);
  double Largeur(const fw::FontSetting& f, const std::string& t) const;

  OptionsImpression o_;
  double z_ = 1, k_ = 1, noire_ = 6, mmPx_ = 0.25;
  double largeur_ = 0, hauteur_ = 0, gauche_ = 0, droite_ = 0, haut_ = 0, bas_ = 0;
  std::vector<int> pistes_;
  double espaceSystemes_ = 3, debutMusique_ = 0, basMusique_ = 0;
  std::vector<MesureImp> mesures_;
  std::vector<LigneImp> lignes_;
  std::vector<PageImp> pages_;
  bool ligneCapo_ = false;
  int rangeesListe_ = 0, parRangee_ = 0;
};

// The page range of the print dialog: "Tout", or "Pages :" with the texts of
// the two fields (a text that is not a number counts as 0, a missing end
// equals the start, a reversed range is swapped).
struct PlagePages {
  int Premiere = 1;
  int Derniere = 0;  // 0: to the end
};
PlagePages LirePlagePages(bool tout, const std::string& debut, const std::string& fin);

}  // namespace fw::view
