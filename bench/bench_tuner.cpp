// The tuner's work per 100 ms tick: adding 800 samples, the 16384-point
// frequency analysis and the tick over it, then the precise reading.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/Tuner.h"

namespace {

void BM_TunerTick(benchmark::State& state) {
  fw::SpectreAccordeur s;
  fw::cAccordeur a;
  a.ChoisirCorde(40);
  std::vector<float> bloc(fw::ACCORDEUR_FREQUENCE / 10);
  long i = 0;
  for (auto _ : state) {
    for (float& x : bloc)
      x = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 82.6 * static_cast<double>(i++) / fw::ACCORDEUR_FREQUENCE));
    s.Ajouter(bloc.data(), bloc.size());
    s.Calculer();
    a.Tic([&](double f) { return s.Magnitude(f); });
    benchmark::DoNotOptimize(fw::LireHauteur(s, a.FrequenceDetectee()));
  }
}
BENCHMARK(BM_TunerTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
