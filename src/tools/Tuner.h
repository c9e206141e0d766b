// The tuner's pitch logic: the frequency analysis of the last 16384 samples captured
// at 8000 Hz (FFTW3), and the 100 ms tick that turns magnitudes at chosen
// frequencies into a detected octave of the target string, a needle
// position and a precise pitch reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

inline constexpr int ACCORDEUR_FREQUENCE = 8000;   // samples per second
inline constexpr int ACCORDEUR_TAILLE_FFT = 16384;  // samples in one analysis window (the FFT length)
inline constexpr int ACCORDEUR_CLE_MIN = 24, ACCORDEUR_CLE_MAX = 83;
inline constexpr int ACCORDEUR_NB_CLES = ACCORDEUR_CLE_MAX - ACCORDEUR_CLE_MIN + 1;  // 60 watched keys
inline constexpr int ACCORDEUR_NB_POINTS = 41;  // fine grid offsets -20 .. 20
inline constexpr int ACCORDEUR_POSITION_MAX = 6;  // needle -6 .. 6 (10 cents a step)

// Frequency of MIDI key k (may be fractional).
double FrequenceCle(double k);
// Distance of f from g in cents.
double Cents(double f, double g);

// The frequency analysis of the newest ACCORDEUR_TAILLE_FFT samples (older ones are
// dropped; missing ones are silence), Hann-windowed. A full-scale sine
// reads about 100 at its bin.
class SpectreAccordeur {
 public:
  SpectreAccordeur();
  ~SpectreAccordeur();
  SpectreAccordeur(const SpectreAccordeur&) = delete;
  SpectreAccordeur& operator=(const SpectreAccordeur&) = delete;

  void Ajouter(const float* echantillons, std::size_t n);  // -1 .. 1
  void Ajouter(const int16_t* echantillons, std::size_t n);
  void Effacer();
  // Computes the frequency analysis of what has been added so far.
  void Calculer();

  static int Bin(double frequence);
  double MagnitudeBin(int bin) const;
  // The magnitude at a frequency: the largest of the bins within 6 cents of
  // it (one bin at low pitch), so that a 10-cent grid misses no peak of a
  // 0.49 Hz resolution frequency analysis.
  double Magnitude(double frequence) const;
  // The frequency of the strongest peak between fmin and fmax, refined
  // between bins; 0 when the band holds nothing but silence.
  double Pic(double fmin, double fmax) const;

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
  std::vector<float> anneau_;  // ring of the newest samples
  std::size_t ecriture_ = 0;
  std::vector<double> magnitudes_;
};

// The tuner's state: the target string, the detected octave, the needle.
// Tic reads magnitudes through a function of the frequency, so that it runs
// on any frequency analysis (the tests give it synthetic ones).
class cAccordeur {
 public:
  using LireMagnitude = std::function<double(double frequence)>;

  cAccordeur();
  // Chooses the open string of key `cle`: below 60 Hz it is watched an octave up.
  void ChoisirCorde(int cle);
  // One 100 ms tick.
  void Tic(const LireMagnitude& magnitude);

  int Cible() const { return cible_; }
  double FrequenceCible() const { return FrequenceCle(cible_); }
  int Detectee() const { return detectee_; }  // -1: nothing yet
  double FrequenceDetectee() const { return frequenceDetectee_; }
  int Position() const { return position_; }  // the needle shown
  int Voulue() const { return voulue_; }      // where it is heading
  double MaxPic() const { return maxPic_; }
  // Magnitudes of the 60 watched keys at the last tick (the bar graph).
  const std::array<double, ACCORDEUR_NB_CLES>& Barres() const { return barres_; }
  // The fine grid around the detected note (offset -20 .. 20 at index 0 .. 40).
  const std::array<double, ACCORDEUR_NB_POINTS>& Grille() const { return grille_; }
  // Frequency of fine-grid offset o (-20 .. 20) around f.
  static double PointGrille(double f, int o);

 private:
  int cible_ = 40;
  int detectee_ = -1;
  double frequenceDetectee_ = 0;
  int position_ = 0, voulue_ = 0;
  double maxPic_ = -100;
  std::array<double, ACCORDEUR_NB_CLES> barres_{};
  std::array<double, ACCORDEUR_NB_POINTS> grille_{};
  std::array<std::array<double, ACCORDEUR_NB_POINTS>, 3> historique_{};
};

// A precise reading of the note near `reference` (within three semitones):
// its frequency and its distance from the reference in cents.
struct LectureHauteur {
  double Frequence = 0;
  double Ecart = 0;  // cents
  bool Valide = false;
};
LectureHauteur LireHauteur(const SpectreAccordeur& s, double reference);

}  // namespace fw
