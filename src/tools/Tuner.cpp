// The tuner's frequency analysis and its tick.
#include "tools/Tuner.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

double FrequenceCle(double k) { return 440.0 * std::pow(2.0, (k - 69.0) / 12.0); }

double Cents(double f, double g) { return 1200.0 * std::log2(f / g); }

// ---- frequency analysis

struct SpectreAccordeur::Plan {
  double* entree = nullptr;
  fftw_complex* sortie = nullptr;
  fftw_plan plan = nullptr;
  std::vector<double> fenetre;
  double gain = 0;  // turns |X| into percent of full scale

  Plan() {
    const int n = ACCORDEUR_TAILLE_FFT;
    entree = fftw_alloc_real(n);
    sortie = fftw_alloc_complex(n / 2 + 1);
    plan = fftw_plan_dft_r2c_1d(n, entree, sortie, FFTW_ESTIMATE);
    fenetre.resize(n);
    double somme = 0;
    for (int i = 0; i < n; ++i) {
      fenetre[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
      somme += fenetre[static_cast<size_t>(i)];
    }
    // A sine of amplitude 1 gives |X| = sum(window) / 2 at its bin.
    gain = 200.0 / somme;
  }
  ~Plan() {
    fftw_destroy_plan(plan);
    fftw_free(sortie);
    fftw_free(entree);
  }
};

SpectreAccordeur::SpectreAccordeur()
    : plan_(std::make_unique<Plan>()),
      anneau_(ACCORDEUR_TAILLE_FFT, 0.0f),
      magnitudes_(ACCORDEUR_TAILLE_FFT / 2 + 1, 0.0) {}

SpectreAccordeur::~SpectreAccordeur() = default;

void SpectreAccordeur::Ajouter(const float* e, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    anneau_[ecriture_] = e[i];
    ecriture_ = (ecriture_ + 1) % anneau_.size();
  }
}

void SpectreAccordeur::Ajouter(const int16_t* e, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    anneau_[ecriture_] = static_cast<float>(e[i]) / 32768.0f;
    ecriture_ = (ecriture_ + 1) % anneau_.size();
  }
}

void SpectreAccordeur::Effacer() {
  std::fill(anneau_.begin(), anneau_.end(), 0.0f);
  std::fill(magnitudes_.begin(), magnitudes_.end(), 0.0);
  ecriture_ = 0;
}

void SpectreAccordeur::Calculer() {
  const std::size_t n = anneau_.size();
  // Oldest sample first: the ring's write position is the oldest.
  for (std::size_t i = 0; i < n; ++i) plan_->entree[i] = anneau_[(ecriture_ + i) % n] * plan_->fenetre[i];
  fftw_execute(plan_->plan);
  for (std::size_t k = 0; k < magnitudes_.size(); ++k)
    magnitudes_[k] = std::hypot(plan_->sortie[k][0], plan_->sortie[k][1]) * plan_->gain;
}

int SpectreAccordeur::Bin(double frequence) {
  const double b = std::round(frequence * ACCORDEUR_TAILLE_FFT / ACCORDEUR_FREQUENCE);
  return static_cast<int>(std::clamp(b, 0.0, ACCORDEUR_TAILLE_FFT / 2.0));
}

double SpectreAccordeur::MagnitudeBin(int bin) const {
  if (bin < 0 || static_cast<std::size_t>(bin) >= magnitudes_.size()) return 0;
  return magnitudes_[static_cast<std::size_t>(bin)];
}

double SpectreAccordeur::Magnitude(double frequence) const {
  const double marge = std::pow(2.0, 6.0 / 1200);
  double m = 0;
  for (int b = Bin(frequence / marge); b <= Bin(frequence * marge); ++b) m = std::max(m, MagnitudeBin(b));
  return m;
}

double SpectreAccordeur::Pic(double fmin, double fmax) const {
  const int a = std::max(1, Bin(fmin));
  const int b = std::min(static_cast<int>(magnitudes_.size()) - 2, Bin(fmax));
  int k = -1;
  double m = 1e-6;  // below this the band is silent
  for (int i = a; i <= b; ++i)
    if (MagnitudeBin(i) > m) {
      m = MagnitudeBin(i);
      k = i;
    }
  if (k < 0) return 0;
  // A parabola through the log magnitudes of the peak and its neighbours
  // places a Hann-windowed sine within a hundredth of a bin.
  const double g = std::log(std::max(MagnitudeBin(k - 1), 1e-12));
  const double c = std::log(MagnitudeBin(k));
  const double d = std::log(std::max(MagnitudeBin(k + 1), 1e-12));
  const double den = g - 2 * c + d;
  const double delta = den < 0 ? std::clamp(0.5 * (g - d) / den, -0.5, 0.5) : 0.0;
  return (k + delta) * ACCORDEUR_FREQUENCE / ACCORDEUR_TAILLE_FFT;
}

LectureHauteur LireHauteur(const SpectreAccordeur& s, double reference) {
  LectureHauteur l;
  if (reference <= 0) return l;
  const double f = s.Pic(reference * std::pow(2.0, -3.0 / 12), reference * std::pow(2.0, 3.0 / 12));
  if (f <= 0) return l;
  l.Frequence = f;
  l.Ecart = Cents(f, reference);
  l.Valide = true;
  return l;
}

// ---- the tick

cAccordeur::cAccordeur() { ChoisirCorde(40); }

void cAccordeur::ChoisirCorde(int cle) {
  cible_ = cle;
  // Below 60 Hz the fundamental is weak and badly resolved: an octave up.
  if (FrequenceCle(cible_) < 60) cible_ += 12;
  position_ = voulue_ = 0;
  maxPic_ = -100;
  detectee_ = -1;
  frequenceDetectee_ = 0;
  for (auto& rangee : historique_) rangee.fill(0);
  grille_.fill(0);
  barres_.fill(0);
}

double cAccordeur::PointGrille(double f, int o) {
  // 10-cent steps up to +-100 cents, then 20-cent steps up to +-300.
  const int proche = std::clamp(o, -10, 10);
  const int loin = o - proche;
  return f * std::pow(2.0, proche / 120.0) * std::pow(2.0, loin / 60.0);
}

void cAccordeur::Tic(const LireMagnitude& magnitude) {
  for (int i = 0; i < ACCORDEUR_NB_CLES; ++i)
    barres_[static_cast<size_t>(i)] = magnitude(FrequenceCle(ACCORDEUR_CLE_MIN + i));
  // The octave of the target that sounds loudest (ties keep the lower). Each
  // octave is heard over its whole fine grid: a string being tuned is off
  // its exact frequency, where a fine frequency analysis holds nothing.
  auto force = [&](int cle) {
    double m = 0;
    for (int o = -20; o <= 20; ++o) m = std::max(m, magnitude(PointGrille(FrequenceCle(cle), o)));
    return m;
  };
  int detectee = cible_;
  double plusForte = force(cible_);
  for (int cle = cible_ + 12; cle <= std::min(cible_ + 24, ACCORDEUR_CLE_MAX); cle += 12)
    if (const double m = force(cle); m > plusForte) {
      plusForte = m;
      detectee = cle;
    }
  if (detectee != detectee_) {
    detectee_ = detectee;
    frequenceDetectee_ = FrequenceCle(detectee);
  }
  // The newest magnitudes of the fine grid, summed over three ticks.
  historique_[2] = historique_[1];
  historique_[1] = historique_[0];
  for (int o = -20; o <= 20; ++o)
    historique_[0][static_cast<size_t>(o + 20)] = magnitude(PointGrille(frequenceDetectee_, o));
  int meilleur = -20;
  double somme = -1;
  for (int o = -20; o <= 20; ++o) {
    const size_t i = static_cast<size_t>(o + 20);
    grille_[i] = historique_[0][i] + historique_[1][i] + historique_[2][i];
    if (grille_[i] > somme) {
      somme = grille_[i];
      meilleur = o;
    }
  }
  meilleur = std::max(meilleur, -ACCORDEUR_POSITION_MAX);
  // A peak far below the loudest seen is silence or noise: the needle stays.
  if (somme >= maxPic_ / 5) voulue_ = std::min(meilleur, ACCORDEUR_POSITION_MAX);
  maxPic_ = std::max(maxPic_, somme);
  if (position_ < voulue_) ++position_;
  if (position_ > voulue_) --position_;
}

}  // namespace fw
