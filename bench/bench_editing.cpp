// Editing speed and the cost of the undo history: every edit ends with a
// snapshot of the score, undo and redo restore one. Sizes: 0 typical (8
// tracks x 200 bars), 1 large (32 x 1024), 2 max (256 x 1024).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "ScoreGenerator.h"
#include "model/Editor.h"

namespace {

using namespace fw;

bench::ScoreSize SizeOf(int64_t arg) {
  return arg == 0 ? bench::kTypical : arg == 1 ? bench::kLarge : bench::kMax;
}

// Bytes the allocator has handed out and not taken back.
double BytesInUse() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

struct Fixture {
  cPartition score;
  cUndoRedo undo;
  EditHooks hooks;  // the defaults: a user who accepts every proposal
  std::unique_ptr<cEditeur> ed;

  explicit Fixture(bench::ScoreSize size) {
    bench::GenerateScore(score, size);
    ed = std::make_unique<cEditeur>(score, undo, hooks);
    ed->NouvelEtat();
    // A few edits first, as a session would have made.
    for (int i = 0; i < 5; ++i) ed->SaisirChiffre(5);
    score.NumMesureEC = score.NbMesures() / 2;
  }
};

void BM_FretEntry(benchmark::State& state) {
  Fixture f(SizeOf(state.range(0)));
  int d = 0;
  for (auto _ : state) {
    f.score.SaisieDizaine = false;
    f.ed->SaisirChiffre(4 + (d++ % 5));
  }
}
BENCHMARK(BM_FretEntry)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Undo one step; when the history is exhausted, redo everything (untimed).
void BM_Undo(benchmark::State& state) {
  Fixture f(SizeOf(state.range(0)));
  for (auto _ : state) {
    if (!f.ed->Annuler()) {
      state.PauseTiming();
      while (f.ed->Retablir()) {
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Undo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Redo(benchmark::State& state) {
  Fixture f(SizeOf(state.range(0)));
  for (auto _ : state) {
    if (!f.ed->Retablir()) {
      state.PauseTiming();
      while (f.ed->Annuler()) {
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Redo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Paste of eight bars of every track at the cursor (the clipboard file is
// kept in memory here: reading it is measured with the file formats).
class MemoryClipboard : public EditHooks {
 public:
  cPartition copie;
  bool EcrireClipboard(const cPartition& c) override {
    copie.CopierDepuis(c);
    copie.OrigineClipboard = c.OrigineClipboard;
    return true;
  }
  bool LireClipboard(cPartition& c) override {
    c.CopierDepuis(copie);
    c.OrigineClipboard = copie.OrigineClipboard;
    return true;
  }
};

void BM_PasteEightBars(benchmark::State& state) {
  cPartition score;
  bench::GenerateScore(score, SizeOf(state.range(0)));
  cUndoRedo undo;
  MemoryClipboard hooks;
  cEditeur ed(score, undo, hooks);
  ed.NouvelEtat();
  ed.CopierMesures(9, 16, false);
  score.NumMesureEC = 40;
  for (auto _ : state) ed.CollerMesures();
}
BENCHMARK(BM_PasteEightBars)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Memory: the score alone, then what 100 single-note edits spread over the
// score add to it (the history of 100 steps, and the changed measures).
void BM_HistoryMemory(benchmark::State& state) {
  for (auto _ : state) {
    const double debut = BytesInUse();
    auto score = std::make_unique<cPartition>();
    bench::GenerateScore(*score, SizeOf(state.range(0)));
    const double partition = BytesInUse() - debut;
    cUndoRedo undo;
    EditHooks hooks;
    cEditeur ed(*score, undo, hooks);
    ed.NouvelEtat();
    const double premier = BytesInUse() - debut;
    bench::Rng rng(3);
    for (int i = 0; i < 100; ++i) {
      score->NumPisteEC = 1 + rng.Below(score->NbPistes());
      score->NumMesureEC = 1 + rng.Below(score->NbMesures());
      score->NumAccordEC = 1;
      score->CordeEC = 1;
      score->SaisieDizaine = false;
      ed.SaisirChiffre(rng.Below(10));
    }
    const double cent = BytesInUse() - debut;
    state.counters["score_MB"] = partition / 1e6;
    state.counters["first_state_MB"] = (premier - partition) / 1e6;
    state.counters["100_steps_MB"] = (cent - premier) / 1e6;
    state.counters["100_steps_pct"] = 100.0 * (cent - premier) / partition;
  }
}
BENCHMARK(BM_HistoryMemory)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
