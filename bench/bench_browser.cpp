// The score browser's catalogue on a folder of 2,000 generated scores (a
// band song each, with their names and tempos varied, a fifth of them in
// sub-folders, some MIDI files among them): listing the folder and reading
// every file's start, as the browser does in the background. Wall time
// matters here (the disk), measured with the page cache warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScoreGenerator.h"
#include "files/ScoreCatalog.h"
#include "files/ScoreWriter.h"
#include "midi/Export.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dossier() {
  static const fs::path d = [] {
    fs::path p = fs::temp_directory_path() / "fw_bench_browser";
    fs::remove_all(p);
    fs::create_directories(p / "sets");
    for (int i = 0; i < 2000; ++i) {
      fw::cPartition s;
      fw::bench::GenerateBand(s, 40 + i % 60, static_cast<uint32_t>(i + 1));
      s.Informations.Titre = "Song " + std::to_string(i);
      s.Informations.Artiste = "Band " + std::to_string(i % 37);
      s.Tempo = 60 + i % 140;
      const fs::path f = (i % 5 == 0 ? p / "sets" : p) / ("song" + std::to_string(i));
      if (i % 50 == 0) {
        fw::ExporterMidi(s, f.string() + ".mid", fw::MidiOptions{});
      } else {
        std::ofstream(f.string() + ".fw4", std::ios::binary) << fw::files::EcrireScore(s, 406);
      }
    }
    return p;
  }();
  return d;
}

void BM_ListAndReadHeaders(benchmark::State& state) {
  const fs::path& d = Dossier();
  size_t n = 0;
  for (auto _ : state) {
    const auto chemins = fw::files::ListerFichiers(d);
    n = 0;
    for (const auto& c : chemins) n += fw::files::LireFiche(c).has_value();
    benchmark::DoNotOptimize(n);
  }
  state.counters["files"] = static_cast<double>(n);
}
BENCHMARK(BM_ListAndReadHeaders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
