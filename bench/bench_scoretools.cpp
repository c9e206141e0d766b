// Benchmarks of the score tools: string placement over a track of about a
// thousand beats (goal: under 200 ms), on a six-string and a seven-string
// track of the generated typical score.
#include <benchmark/benchmark.h>

#include <memory>

#include "ScoreGenerator.h"
#include "tools/StringPlacement.h"

namespace {

using fw::cPartition;

const cPartition& Source() {
  static std::unique_ptr<cPartition> score;
  if (!score) {
    score = std::make_unique<cPartition>();
    fw::bench::GenerateScore(*score, fw::bench::kTypical);
  }
  return *score;
}

// The first measures of track t that hold at least `beats` beats.
int MeasuresFor(const cPartition& score, int t, int beats) {
  int n = 0;
  for (int m = 1; m <= score.NbMesures(); ++m) {
    n += score.MesurePiste(m, t)->NbAccords();
    if (n >= beats) return m;
  }
  return score.NbMesures();
}

void BM_PlaceStrings1000Beats(benchmark::State& state) {
  const int t = static_cast<int>(state.range(0));
  const cPartition& src = Source();
  const int mesures = MeasuresFor(src, t, 1000);
  int beats = 0;
  for (int m = 1; m <= mesures; ++m) beats += src.MesurePiste(m, t)->NbAccords();
  cPartition work;
  for (auto _ : state) {
    state.PauseTiming();
    work.CopierDepuis(src);
    state.ResumeTiming();
    fw::PlaceStrings(work, t, 1, mesures);
    benchmark::DoNotOptimize(&work);
  }
  state.counters["beats"] = beats;
  state.counters["strings"] = src.Piste(t)->NbCordes;
}
BENCHMARK(BM_PlaceStrings1000Beats)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
