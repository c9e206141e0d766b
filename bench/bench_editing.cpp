// Editing speed: every edit ends with a whole-score snapshot, so an edit costs
// the model change plus one score copy.
#include <benchmark/benchmark.h>

#include <memory>

#include "ScoreGenerator.h"
#include "model/Editor.h"

namespace {

using namespace fw;

struct Fixture {
  cPartition score;
  cUndoRedo undo;
  EditHooks hooks;  // the defaults: a user who accepts every proposal
  std::unique_ptr<cEditeur> ed;
  std::unique_ptr<cPartition> clipboard;

  explicit Fixture(bench::ScoreSize size) {
    bench::GenerateScore(score, size);
    ed = std::make_unique<cEditeur>(score, undo, hooks);
    ed->NouvelEtat();
    // Fill the store as a session would, so every snapshot reuses buffers.
    for (int i = 0; i < 5; ++i) ed->SaisirChiffre(5);
    score.NumMesureEC = score.NbMesures() / 2;
  }
};

bench::ScoreSize SizeOf(int64_t arg) { return arg == 0 ? bench::kTypical : bench::kLarge; }

void BM_FretEntry(benchmark::State& state) {
  Fixture f(SizeOf(state.range(0)));
  int d = 0;
  for (auto _ : state) {
    f.score.SaisieDizaine = false;
    f.ed->SaisirChiffre(4 + (d++ % 5));
  }
}
BENCHMARK(BM_FretEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Undo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_PasteEightBars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
