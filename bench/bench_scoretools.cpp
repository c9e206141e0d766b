// Benchmarks of the score tools: string placement over a track of about a
// thousand beats (goal: under 200 ms), on a six-string and a seven-string
// track of the generated typical score, and over every track of a large one.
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

// Every track of the "large" score of the MIDI benchmarks (8 tracks, 500
// bars) placed at once, as after an import or `edit --place --all-tracks`
// (goal: under 1 s).
void BM_PlaceStringsLarge(benchmark::State& state) {
  static std::unique_ptr<cPartition> src;
  if (!src) {
    src = std::make_unique<cPartition>();
    fw::bench::GenerateScore(*src, {8, 500}, 3);
  }
  int beats = 0;
  for (int t = 1; t <= src->NbPistes(); ++t)
    for (int m = 1; m <= src->NbMesures(); ++m) beats += src->MesurePiste(m, t)->NbAccords();
  cPartition work;
  for (auto _ : state) {
    state.PauseTiming();
    work.CopierDepuis(*src);
    state.ResumeTiming();
    for (int t = 1; t <= work.NbPistes(); ++t) fw::PlaceStrings(work, t, 1, work.NbMesures());
    benchmark::DoNotOptimize(&work);
  }
  state.counters["beats"] = beats;
}
BENCHMARK(BM_PlaceStringsLarge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
