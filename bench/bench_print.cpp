// Printing: the page layout and the PDF file of a generated 500-bar 8-track
// score in the multitrack view, of a 100-bar song for lead, bass and drums,
// and one preview page turn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScoreGenerator.h"
#include "view/ImageExport.h"
#include "view/Print.h"
#include "view/PrintLayout.h"

namespace {

// Built on the first call and never freed, so every benchmark shares one score; every track is
// made visible so the multitrack layout holds all eight.
fw::cPartition& Score() {
  static fw::cPartition* s = [] {
    auto* p = new fw::cPartition;
    fw::bench::GenerateScore(*p, {8, 500}, 5);
    for (int t = 1; t <= p->NbPistes(); ++t) p->Piste(t)->Visible = true;
    return p;
  }();
  return *s;
}

// Built once like Score(); the label in BM_PdfBand100 counts it as 3 tracks.
fw::cPartition& Band() {
  static fw::cPartition* s = [] {
    auto* p = new fw::cPartition;
    fw::bench::GenerateBand(*p, 100);
    return p;
  }();
  return *s;
}

fw::view::OptionsImpression Options(bool multipiste) {
  fw::view::OptionsImpression o;
  o.Multipiste = multipiste;
  // Notation is printed unless FW_NO_NOTATION is set, whatever its value.
  o.Notation = std::getenv("FW_NO_NOTATION") == nullptr;
  o.LargeurTexte = fw::view::LargeurTexteImpression();
  return o;
}

void BM_PrintLayout500x8(benchmark::State& state) {
  fw::view::AffichageHorsEcran affichage;  // the text widths come from the fonts
  const fw::cPartition& s = Score();
  for (auto _ : state) {
    // The layout is rebuilt in each iteration, so each timing is a full page layout.
    fw::view::CoucheImpression c(s, Options(true));
    benchmark::DoNotOptimize(c.Pages().size());
  }
}
BENCHMARK(BM_PrintLayout500x8)->Unit(benchmark::kMillisecond);

void BM_Pdf500x8(benchmark::State& state) {
  const fw::cPartition& s = Score();
  // Arg(1) prints the multitrack view, Arg(0) the first track alone, as the label says.
  const bool multi = state.range(0) != 0;
  const std::string chemin = (std::filesystem::temp_directory_path() / "fw_bench_print.pdf").string();
  for (auto _ : state) {
    std::string erreur;
    if (!fw::view::EcrirePdf(s, Options(multi), chemin, erreur)) state.SkipWithError(erreur.c_str());
  }
  // Untimed: the layout is made again only to count pages for the label, and the file's size is
  // read before it is removed.
  fw::view::AffichageHorsEcran affichage;
  fw::view::CoucheImpression c(s, Options(multi));
  state.SetLabel(std::to_string(c.Pages().size()) + " pages, " +
                 std::to_string(std::filesystem::file_size(chemin) / 1024) + " KiB" +
                 (multi ? ", multitrack" : ", track 1"));
  std::filesystem::remove(chemin);
}
// One timed write per repetition, three repetitions, since each run writes a whole PDF.
BENCHMARK(BM_Pdf500x8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PdfBand100(benchmark::State& state) {
  const fw::cPartition& s = Band();
  const std::string chemin = (std::filesystem::temp_directory_path() / "fw_bench_band.pdf").string();
  for (auto _ : state) {
    std::string erreur;
    if (!fw::view::EcrirePdf(s, Options(true), chemin, erreur)) state.SkipWithError(erreur.c_str());
  }
  fw::view::AffichageHorsEcran affichage;
  fw::view::CoucheImpression c(s, Options(true));
  state.SetLabel(std::to_string(c.Pages().size()) + " pages, " +
                 std::to_string(std::filesystem::file_size(chemin) / 1024) + " KiB, 3 tracks");
  std::filesystem::remove(chemin);
}
BENCHMARK(BM_PdfBand100)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A page turn of the preview: one page drawn into an image, the layout kept.
void BM_PreviewPageTurn(benchmark::State& state) {
  fw::view::AffichageHorsEcran affichage;
  const fw::cPartition& s = Score();
  const fw::view::OptionsImpression o = Options(true);
  // The layout is made once outside the loop, so only the drawing of a page is timed.
  fw::view::CoucheImpression c(s, o);
  int page = 1;
  const int pages = static_cast<int>(c.Pages().size());
  for (auto _ : state) {
    QImage image = fw::view::RendrePage(s, o, c, page, 977);
    benchmark::DoNotOptimize(image.bits());
    // Cycles pages 1 to pages and wraps: with 3 pages, 1, 2, 3, 1.
    page = page % pages + 1;
  }
}
BENCHMARK(BM_PreviewPageTurn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
