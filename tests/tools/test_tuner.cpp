#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "tools/Tuner.h"

namespace fw {
namespace {

enum class Son { Pur, Pince };

// A note as a microphone would give it: a pure tone, or a plucked string
// (eight harmonics falling off as 1/n, decaying over a few seconds), with
// white noise.
class Generateur {
 public:
  Generateur(double frequence, Son son, double bruit) : f_(frequence), son_(son), bruit_(bruit), hasard_(7) {}

  std::vector<float> Suivants(int n) {
    std::vector<float> v(static_cast<size_t>(n));
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (float& x : v) {
      const double t = static_cast<double>(i_++) / ACCORDEUR_FREQUENCE;
      double s = 0;
      if (son_ == Son::Pur) {
        s = 0.5 * std::sin(2 * std::numbers::pi * f_ * t);
      } else {
        for (int h = 1; h <= 8; ++h)
          s += 0.3 / h * std::sin(2 * std::numbers::pi * f_ * h * t + h) * std::exp(-t * h / 3.0);
      }
      x = static_cast<float>(s + bruit_ * u(hasard_));
    }
    return v;
  }

 private:
  double f_;
  Son son_;
  double bruit_;
  std::mt19937 hasard_;
  long i_ = 0;
};

// Runs the tuner on `g` for `tics` ticks of 100 ms; `apres` sees each tick.
template <class F>
void Ecouter(cAccordeur& a, SpectreAccordeur& s, Generateur& g, int tics, F apres) {
  for (int i = 0; i < tics; ++i) {
    const std::vector<float> bloc = g.Suivants(ACCORDEUR_FREQUENCE / 10);
    s.Ajouter(bloc.data(), bloc.size());
    s.Calculer();
    a.Tic([&](double f) { return s.Magnitude(f); });
    apres(i);
  }
}

TEST(Tuner, KeysAndTheLowStringRule) {
  EXPECT_NEAR(FrequenceCle(69), 440.0, 1e-9);
  EXPECT_NEAR(FrequenceCle(28), 41.2034, 1e-3);
  struct Cas {
    int cle, cible;
  } cas[] = {{28, 40}, {33, 45}, {34, 46}, {35, 35}, {40, 40}, {64, 64}};
  cAccordeur a;
  for (const Cas& c : cas) {
    a.ChoisirCorde(c.cle);
    EXPECT_EQ(a.Cible(), c.cible) << c.cle;
    EXPECT_EQ(a.Position(), 0);
    EXPECT_EQ(a.Detectee(), -1);
  }
  // The fine grid: 10-cent steps to +-100 cents, then 20-cent steps to +-300.
  EXPECT_NEAR(Cents(cAccordeur::PointGrille(100, 10), 100), 100, 1e-9);
  EXPECT_NEAR(Cents(cAccordeur::PointGrille(100, -3), 100), -30, 1e-9);
  EXPECT_NEAR(Cents(cAccordeur::PointGrille(100, 20), 100), 300, 1e-9);
  EXPECT_NEAR(Cents(cAccordeur::PointGrille(100, -20), 100), -300, 1e-9);
}

// Pure and plucked notes across the guitar and bass range, in tune and off,
// with noise: the detected note is an octave of the string, the reading is
// within two cents and the needle within one step of the true offset.
TEST(Tuner, DetectsNotesOnSyntheticSignals) {
  struct Cas {
    const char* nom;
    int corde;      // the string chosen
    double cents;   // how far the played note is from it
    Son son;
    double bruit;
  } cas[] = {
      {"bass E1 plucked", 28, 0, Son::Pince, 0.02},   {"bass E1 plucked flat", 28, -25, Son::Pince, 0.05},
      {"bass A1 plucked sharp", 33, 18, Son::Pince, 0.05}, {"bass D2 pure", 38, -7, Son::Pur, 0.1},
      {"bass G2 pure sharp", 43, 42, Son::Pur, 0.1},       {"guitar E2 plucked", 40, 0, Son::Pince, 0.05},
      {"guitar E2 pure flat", 40, -33, Son::Pur, 0.2},     {"guitar A2 plucked", 45, 12, Son::Pince, 0.05},
      {"guitar D3 pure", 50, 5, Son::Pur, 0.1},            {"guitar G3 plucked", 55, -48, Son::Pince, 0.05},
      {"guitar B3 pure", 59, 27, Son::Pur, 0.3},           {"guitar E4 plucked", 64, -4, Son::Pince, 0.05},
      {"guitar E4 pure sharp", 64, 55, Son::Pur, 0.1},     {"7-string B1 plucked", 35, 9, Son::Pince, 0.05},
  };
  double pire = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const double f = FrequenceCle(c.corde) * std::pow(2.0, c.cents / 1200);
    cAccordeur a;
    SpectreAccordeur s;
    a.ChoisirCorde(c.corde);
    Generateur g(f, c.son, c.bruit);
    Ecouter(a, s, g, 25, [](int) {});
    ASSERT_GE(a.Detectee(), 0);
    EXPECT_EQ(a.Detectee() % 12, c.corde % 12);
    const LectureHauteur l = LireHauteur(s, a.FrequenceDetectee());
    ASSERT_TRUE(l.Valide);
    const double erreur = std::abs(l.Ecart - c.cents);
    pire = std::max(pire, erreur);
    std::printf("  %-24s played %+6.1f cents, read %+7.2f (error %.2f)\n", c.nom, c.cents, l.Ecart, erreur);
    EXPECT_LT(erreur, 2.0);
    const int attendue = std::clamp(static_cast<int>(std::lround(c.cents / 10)), -6, 6);
    EXPECT_NEAR(a.Position(), attendue, 1);
  }
  std::printf("  worst reading error: %.2f cents\n", pire);
}

TEST(Tuner, NeedleMovesOneStepATickAndStaysInSilence) {
  cAccordeur a;
  SpectreAccordeur s;
  a.ChoisirCorde(64);
  Generateur note(FrequenceCle(64) * std::pow(2.0, 30.0 / 1200), Son::Pur, 0.05);
  std::vector<int> positions;
  Ecouter(a, s, note, 12, [&](int) { positions.push_back(a.Position()); });
  EXPECT_EQ(a.Voulue(), 3);
  EXPECT_EQ(positions.back(), 3);
  for (size_t i = 1; i < positions.size(); ++i) EXPECT_LE(std::abs(positions[i] - positions[i - 1]), 1);
  EXPECT_EQ(positions[0], 1);
  // Silence (faint noise) for longer than the frequency analysis lasts: the needle stays.
  std::vector<float> rien(ACCORDEUR_FREQUENCE / 10, 0.001f);
  for (int i = 0; i < 30; ++i) {
    s.Ajouter(rien.data(), rien.size());
    s.Calculer();
    a.Tic([&](double f) { return s.Magnitude(f); });
    EXPECT_EQ(a.Position(), 3) << i;
  }
  EXPECT_FALSE(LireHauteur(SpectreAccordeur(), 440).Valide);
}

TEST(Tuner, FullScaleSineReadsAHundred) {
  SpectreAccordeur s;
  Generateur g(1000, Son::Pur, 0);  // amplitude 0.5
  const std::vector<float> v = g.Suivants(ACCORDEUR_TAILLE_FFT);
  s.Ajouter(v.data(), v.size());
  s.Calculer();
  EXPECT_NEAR(s.Magnitude(1000), 50, 1);
  EXPECT_LT(s.Magnitude(500), 0.01);
}

}  // namespace
}  // namespace fw
