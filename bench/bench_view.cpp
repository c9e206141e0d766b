// Score view: full layout of a large score, the relayout after one edit, and
// drawing a 200-bar track to a PNG image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <system_error>
#include <QGuiApplication>

#include "ScoreGenerator.h"
#include "view/Layout.h"
#include "view/ImageExport.h"
#include "view/Painting.h"

namespace {

// Built only on the first call, by the lambda that initializes the function-local static; later
// calls return the same score, so both layout benchmarks share one generation of the large score
// with seed 7, made outside their timed loops.
const fw::cPartition& Large() {
  static fw::cPartition* s = [] {
    auto* p = new fw::cPartition;
    fw::bench::GenerateScore(*p, fw::bench::kLarge, 7);
    return p;
  }();
  return *s;
}

void BM_LayoutLarge(benchmark::State& state) {
  const fw::cPartition& s = Large();
  fw::view::cAffichage v;
  // Argument 0 lays out a single track and 1 the multitrack view, as the label set after the loop
  // reports.
  v.VueMultipiste = state.range(0) != 0;
  v.LargeurZone = 1200;
  // Counted once before the loop, so each iteration times only the layout.
  v.CompterPistesVisibles(s);
  for (auto _ : state) {
    v.ActualiserPiste(s, 1);
    // Reading the last bar's line depends on the whole layout, and DoNotOptimize keeps that result
    // alive.
    benchmark::DoNotOptimize(v.Mesure(s.NbMesures()).AffLigne);
  }
  state.SetLabel(v.VueMultipiste ? "multitrack, 32 tracks x 1024 bars" : "one track, 1024 bars");
}
BENCHMARK(BM_LayoutLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterEdit(benchmark::State& state) {
  const fw::cPartition& s = Large();
  fw::view::cAffichage v;
  v.LargeurZone = 1200;
  v.CompterPistesVisibles(s);
  // One full layout first, so each iteration times only the relayout after the edit.
  v.ActualiserPiste(s, 1);
  int m = 500;
  for (auto _ : state) {
    // Bar 500 of track 1 is marked as edited again before each relayout, and ActualiserMesure is
    // given 501, one past it.
    v.MesurePisteEditee = {m, 1};
    v.ActualiserMesure(s, m + 1, 1);
    benchmark::DoNotOptimize(v.Mesure(m).AffX);
  }
}
BENCHMARK(BM_RelayoutAfterEdit)->Unit(benchmark::kMicrosecond);

void BM_Render200BarsToPng(benchmark::State& state) {
  fw::cPartition s;
  fw::bench::GenerateScore(s, {1, 200}, 3);
  // Drawn and encoded row by row into a file, as the command-line tool does.
  const std::string chemin = (std::filesystem::temp_directory_path() / "fw_bench_render.png").string();
  for (auto _ : state) {
    std::string erreur;
    if (!fw::view::EcrireImage(s, chemin, fw::view::OptionsRendu{}, erreur)) state.SkipWithError(erreur.c_str());
  }
  std::error_code ec;
  // The error_code overload, so a missing file does not throw.
  std::filesystem::remove(chemin, ec);
}
BENCHMARK(BM_Render200BarsToPng)->Unit(benchmark::kMillisecond);

// The drawing alone, without the PNG encoding.
void BM_Draw200Bars(benchmark::State& state) {
  fw::cPartition s;
  fw::bench::GenerateScore(s, {1, 200}, 3);
  for (auto _ : state) {
    // Rendered to an image in memory with default screen parameters; set against
    // BM_Render200BarsToPng this leaves the cost of encoding.
    QImage img = fw::view::RendreImage(s, fw::view::ParamEcran{}, fw::view::OptionsRendu{});
    benchmark::DoNotOptimize(img.height());
  }
}
BENCHMARK(BM_Draw200Bars)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform unless one is set, so the run needs no display; the
  // application exists before any benchmark draws.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
