// Benchmarks of the score model: whole-score copy (every undo snapshot is
// one) and recomputing every fill state.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "ScoreGenerator.h"

namespace {

using fw::cPartition;
using fw::bench::ScoreSize;

const cPartition& Source(ScoreSize size) {
  static std::unique_ptr<cPartition> cache[3];
  int i = size.Tracks == 8 ? 0 : size.Tracks == 32 ? 1 : 2;
  if (!cache[i]) {
    cache[i] = std::make_unique<cPartition>();
    fw::bench::GenerateScore(*cache[i], size);
  }
  return *cache[i];
}

size_t HeapInUse() { return mallinfo2().uordblks; }

ScoreSize SizeOf(int64_t arg) {
  return arg == 0 ? fw::bench::kTypical : arg == 1 ? fw::bench::kLarge : fw::bench::kMax;
}

// Copy into a fresh score each time: the cost of a snapshot with nothing to reuse.
void BM_CopyScoreFresh(benchmark::State& state) {
  const cPartition& src = Source(SizeOf(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto dst = std::make_unique<cPartition>();
    size_t before = HeapInUse();
    state.ResumeTiming();
    dst->CopierDepuis(src);
    benchmark::DoNotOptimize(dst.get());
    state.PauseTiming();
    bytes = HeapInUse() - before;
    dst.reset();
    state.ResumeTiming();
  }
  state.counters["copy_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CopyScoreFresh)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Copy over a score of the same shape: how undo restores into its buffers.
void BM_CopyScoreReuse(benchmark::State& state) {
  const cPartition& src = Source(SizeOf(state.range(0)));
  cPartition dst;
  dst.CopierDepuis(src);
  for (auto _ : state) {
    dst.CopierDepuis(src);
    benchmark::DoNotOptimize(&dst);
  }
}
BENCHMARK(BM_CopyScoreReuse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecomputeFillStates(benchmark::State& state) {
  cPartition score;
  score.CopierDepuis(Source(SizeOf(state.range(0))));
  for (auto _ : state) {
    score.RecalculerRemplissages();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RecomputeFillStates)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
