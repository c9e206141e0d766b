// ASCII tablature speed: the text of a 1024-bar track, and reading it back.
#include <benchmark/benchmark.h>

#include "ScoreGenerator.h"
#include "files/AsciiTabExport.h"
#include "files/AsciiTabImport.h"
#include "model/Editor.h"

namespace {

using namespace fw;

// The score is built once, outside the timed loop. Each round exports track 1 at the width given
// by the argument, 80 or 999, and the counter shows the last export's line count.
void BM_ExportTrack1024(benchmark::State& state) {
  cPartition score;
  bench::GenerateScore(score, {1, 1024});
  size_t lignes = 0;
  for (auto _ : state) {
    auto l = ExporterASCII(score, 1, static_cast<int>(state.range(0)));
    lignes = l.size();
    benchmark::DoNotOptimize(l.data());
  }
  state.counters["lines"] = static_cast<double>(lignes);
}
BENCHMARK(BM_ExportTrack1024)->Arg(80)->Arg(999)->Unit(benchmark::kMillisecond);

void BM_ImportTrack1024(benchmark::State& state) {
  cPartition score;
  bench::GenerateScore(score, {1, 1024});
  std::string texte;
  // The text is exported once at width 80 and joined with newlines. Each round imports it back
  // into track 1 of the same score, using the mode given by the argument.
  for (const std::string& l : ExporterASCII(score, 1, 80)) texte += l + "\n";
  int accords = 0;
  for (auto _ : state) {
    ResultatImportASCII r = ImporterASCII(score, 1, texte, {static_cast<int>(state.range(0)), 4});
    accords = r.NbAccords;
  }
  state.counters["beats"] = accords;
  state.counters["bytes"] = static_cast<double>(texte.size());
}
BENCHMARK(BM_ImportTrack1024)->Arg(IMPORT_VARIABLE)->Arg(IMPORT_CROCHES)->Unit(benchmark::kMillisecond);

// The whole edit: import, fill states, and the undo snapshot of the score.
void BM_ImportEdit1024(benchmark::State& state) {
  cPartition score;
  bench::GenerateScore(score, {1, 1024});
  std::string texte;
  for (const std::string& l : ExporterASCII(score, 1, 80)) texte += l + "\n";
  cUndoRedo undo;
  EditHooks hooks;
  cEditeur ed(score, undo, hooks);
  // NouvelEtat runs once before timing. Each round then imports through the editor, with the
  // default options.
  ed.NouvelEtat();
  for (auto _ : state) ImporterASCIIEdition(ed, hooks, texte, {});
}
BENCHMARK(BM_ImportEdit1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
