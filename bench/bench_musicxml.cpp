// MusicXML speed: export and import of a generated 500-bar, 8-track score
// (every effect, chords, texts, mix changes, markers and repeats), plain
// text and .mxl archive. Each should stay well under a second.
#include <benchmark/benchmark.h>

#include "ScoreGenerator.h"
#include "files/MusicXml.h"

namespace {

using namespace fw;

const cPartition& Score500() {
  static cPartition* score = [] {
    auto* s = new cPartition;
    bench::GenerateScore(*s, {8, 500}, 3);
    return s;
  }();
  return *score;
}

void BM_ExportMusicXml500Bars(benchmark::State& state) {
  size_t octets = 0;
  for (auto _ : state) {
    std::string xml = files::ExporterMusicXml(Score500());
    octets = xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.counters["bytes"] = static_cast<double>(octets);
}
BENCHMARK(BM_ExportMusicXml500Bars)->Unit(benchmark::kMillisecond);

void BM_ImportMusicXml500Bars(benchmark::State& state) {
  const std::string xml = files::ExporterMusicXml(Score500());
  for (auto _ : state) {
    cPartition lu;
    files::RapportMusicXml r;
    std::string erreur;
    if (!files::ImporterMusicXml(xml, lu, r, erreur)) state.SkipWithError(erreur.c_str());
    benchmark::DoNotOptimize(lu.NbMesures());
  }
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_ImportMusicXml500Bars)->Unit(benchmark::kMillisecond);

void BM_MxlArchive500Bars(benchmark::State& state) {
  const std::string xml = files::ExporterMusicXml(Score500());
  size_t octets = 0;
  for (auto _ : state) {
    std::string mxl, doc, erreur;
    files::CreerMxl(xml, mxl, erreur);
    files::ExtraireMxl(mxl, doc, erreur);
    octets = mxl.size();
  }
  state.counters["mxl_bytes"] = static_cast<double>(octets);
}
BENCHMARK(BM_MxlArchive500Bars)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
