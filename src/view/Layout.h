// cAffichage: the score view's layout. Measures are measured (beat offsets,
// content and fixed widths), broken into justified lines or laid out on one
// long line, scrolled, and hit-tested. Everything here is arithmetic over a
// const score: the painters read these tables, so screen, images and print
// share one layout.
//
// The layout values live in the view's own tables (per measure header, per
// track, per track measure and beat), indexed by the model's numbers, rather
// than on the model objects: the model is copied whole for every undo step
// and stays free of view state.
#pragma once

#include <string>
#include <vector>

#include "model/Score.h"
#include "view/ScreenParams.h"

namespace fw {
class cEditeur;
}

namespace fw::view {

// Vertical geometry of one track row (y from the top of the row).
struct Geometrie {
  int YCordeHaut = 0;
  int YCordeBas = 0;
  int YSousTab = 0;
  int YRythme = 0;
  int YPorteeHaut = 0;
  int YPorteeBas = 0;
  int YRefPortee = 0;
  int HauteurLigne = 0;
  int EspLignes = 10;
};

Geometrie CalculerGeometrie(const ParamEcran& p, int nbCordes, bool notation);
// y of staff step s.
int YPas(const Geometrie& g, int pas);
// Width unit for a shortest duration of `e` ticks.
int UniteLargeur(const ParamEcran& p, double e);
// Width the clef and key signature take at the start of track measure (m, t)
// with the staff shown.
int LargeurCle(const cPartition& score, int m, int t, bool notation);
// Width the clef, key and time signatures take at the start of track measure
// (m, t): the time signature comes after the clef and key.
int LargeurSignature(const cPartition& score, int m, int t, bool notation);
// Space between a measure's left bar line and its first beat: bar line and
// repeat room plus the signature width.
// `avant`: the room between a bar line and the first beat of a plain measure.
int DecalagePremierTemps(const cPartition& score, int m, int t, bool notation, int avant = 23);
// The room of the clef and key that open the staff of a line's first
// measure m (not the score's first), and what they add before its first beat.
int PlaceCleDebutLigne(const cPartition& score, int m, int t);
int LargeurCleDebutLigne(const cPartition& score, int m, int t, int avant);

// Layout of one measure header.
struct AffMesure {
  double AffX = 0;
  int AffY = 0;
  double AffLargeurContenu = 0;
  int AffLargeurFixe = 0;
  double AffEchelle = 1;
  bool AffModifiee = false;
  int AffLigne = 0;
};

// Layout of one track.
struct AffPiste {
  int AffIndex = 0;
  int AffYRangee = 0;
};

// A scroll bar's range and position.
struct BarreDefilement {
  int Max = 0;
  int LargeChange = 1;
  bool Enabled = false;
  int Position = 0;
};

// A track measure designated by numbers (0: none).
struct RefMesurePiste {
  int Mesure = 0;
  int Piste = 0;
  bool Existe() const { return Mesure > 0 && Piste > 0; }
  bool operator==(const RefMesurePiste&) const = default;
};

// What a press in the score area designates.
struct ResultatClic {
  int Piste = 0;
  int Mesure = 0;
  int Accord = 0;
  int Corde = 1;             // 1..NbCordes, or DecalageCle - step for a staff press
  bool SurPortee = false;    // the press was on the staff
  bool AuDela = false;       // past every measure: the track's last beat
  bool AuDessus = false;     // above the strings
  bool EtaitEnLecture = false;
  bool PisteChangee = false;
  // Double-click intents.
  bool IntentionAccord = false;
  bool IntentionSignature = false;
  bool IntentionTonalite = false;
  bool PasSuivant = false;  // past the end on a non-empty last beat: one step on
};

// Texts of the status bar panes.
struct TextesBarreEtat {
  std::string Status_Pos;
  std::string Status_Track;
  std::string Status_Time;
  std::string Status_BarIs;  // translated
  enum class Etat { Aucun, Incomplete, Depassee, Complete } Image = Etat::Aucun;
};

class cAffichage {
 public:
  cAffichage() = default;

  // Display modes.
  bool ScrollingVertical = true;
  bool VueMultipiste = false;
  bool StandardNotation = true;
  int NbPistesVisibles = 0;
  double LargeurTotale = 0;
  bool EspRegulier = false;
  bool ProportionsStrictes = false;
  bool RedessinerTout = false;
  RefMesurePiste MesurePisteEditee;

  ParamEcran Param;

  // State of the window around the view.
  int LargeurZone = 800;  // paint box width
  int HauteurZone = 600;  // paint box height
  bool EnLecture = false;
  bool GarderVisible = false;  // the keep-visible button is down
  BarreDefilement BarreV;
  BarreDefilement BarreH;
  int HauteurLigne = 280;

  // ---- layout tables (1-based numbers)
  const AffMesure& Mesure(int m) const { return mesures_[m - 1]; }
  AffMesure& Mesure(int m) { return mesures_[m - 1]; }
  const AffPiste& Piste(int t) const { return pistes_[t - 1]; }
  // Offset of beat b of track measure (m, t) inside the measure's beat area
  // at scale 1 (0 when that track measure was not measured).
  int XRelatif(int m, int t, int b) const;
  // x of beat b's centre on a row drawn with horizontal offset `decalage`.
  int XAccord(const cPartition& score, int m, int t, int b, int decalage = 0) const;
  // x of the first beat of track measure (m, t).
  int XOrigine(const cPartition& score, int m, int t, int decalage = 0) const;
  // True when measure m opens a line that repeats the clef and key.
  bool CleDebutLigne(int m) const;
  int NbMesures() const { return static_cast<int>(mesures_.size()); }
  // Printing lays measures out itself, in the painters' pixels: places
  // measure m and the beat offsets (at scale 1) of each of `pistes`.
  void PlacerMesure(const cPartition& score, int m, const AffMesure& a, const std::vector<int>& pistes,
                    const std::vector<std::vector<int>>& xs);

  // ---- operations
  void OublierEdition() { MesurePisteEditee = {}; }
  void CompterPistesVisibles(const cPartition& score);
  Geometrie GeometriePiste(const cPartition& score, int t) const;
  void CalculerMesure(const cPartition& score, int m);
  void CouperLignes(const cPartition& score, int l0, int cible);
  void PlacerEnLigne(const cPartition& score);
  void ActualiserMesure(const cPartition& score, int m, int t);
  void ActualiserPiste(const cPartition& score, int t);
  void MajScrollBars();
  void MajBarreVerticale(const cPartition& score);
  void GarderMesureVisible(const cPartition& score);
  void GarderTempsVisible(const cPartition& score);
  // Rows per line.
  int RangeesParLigne() const { return VueMultipiste ? NbPistesVisibles : 1; }
  // Whether track t is drawn as a row.
  bool PisteAffichee(const cPartition& score, int t) const;

  // Hit test of a press at (x, y) of the paint box (no change to the score).
  ResultatClic Cliquer(const cPartition& score, int x, int y) const;

  TextesBarreEtat MajBarreEtat(const cPartition& score) const;
  // Height of the bottom track panel for n tracks (capped at 12 rows unless
  // `tout`).
  static int HauteurPanneauPistes(int nbPistes, bool tout) {
    int n = tout ? nbPistes : (nbPistes < 12 ? nbPistes : 12);
    return 20 * n + 54;
  }

 private:
  void Synchroniser(const cPartition& score);
  int CordeOuPas(const cPartition& score, const cPiste& piste, int yRangee, bool& surPortee, bool& auDessus) const;

  std::vector<AffMesure> mesures_;
  std::vector<AffPiste> pistes_;
  // Beat offsets per track measure, index (m - 1) * tracks + (t - 1).
  std::vector<std::vector<int>> xRelatifs_;
  int nbPistes_ = 0;
};

// Moves the cursor to what a press designated, through the editing layer
// (an empty beat left under the old cursor is dropped first).
void AppliquerClic(cEditeur& editeur, const ResultatClic& r);

}  // namespace fw::view
