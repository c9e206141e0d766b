// Benchmarks of the MIDI layer: export of generated scores (the whole piece's
// events, then the file bytes), the quick import of a 500-bar, 8-track MIDI
// file and of a typical song, string placement included.
#include <benchmark/benchmark.h>

#include <memory>

#include "ScoreGenerator.h"
#include "midi/Export.h"
#include "midi/Import.h"
#include "tools/StringPlacement.h"

namespace {

using fw::cPartition;

const cPartition& Source(fw::bench::ScoreSize size) {
  static std::unique_ptr<cPartition> cache[2];
  int i = size.Tracks == fw::bench::kTypical.Tracks ? 0 : 1;
  if (!cache[i]) {
    cache[i] = std::make_unique<cPartition>();
    fw::bench::GenerateScore(*cache[i], size);
  }
  return *cache[i];
}

void BM_ExportMidi(benchmark::State& state) {
  const cPartition& score = Source(state.range(0) == 0 ? fw::bench::kTypical : fw::bench::kLarge);
  size_t octets = 0;
  for (auto _ : state) {
    fw::cMidi midi;
    auto bytes = fw::ConstruireExportMidi(score, midi).Octets();
    octets = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_bytes"] = static_cast<double>(octets);
}
BENCHMARK(BM_ExportMidi)->Arg(0)->Arg(1)->ArgNames({"large"})->Unit(benchmark::kMillisecond);

// The file: a generated 8-track score of 500 measures exported without
// repeats or effects, so it holds what a sequencer file would (chords, rests,
// ties, tempo and program changes).
const std::vector<uint8_t>& Fichier500() {
  static std::vector<uint8_t> octets = [] {
    cPartition score;
    fw::bench::GenerateScore(score, {8, 500}, 3);
    fw::MidiOptions o;
    o.ExportRepeats = false;
    o.ExportEffects = false;
    fw::cMidi midi(o);
    return fw::ConstruireExportMidi(score, midi).Octets();
  }();
  return octets;
}

void BM_ImportMidi500Bars(benchmark::State& state) {
  const auto& octets = Fichier500();
  int notes = 0;
  for (auto _ : state) {
    fw::cImportMidi imp;
    imp.ListerPistesMidi(octets, "bench.mid");
    cPartition score;
    notes = imp.ImportRapide(score, {}, [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& p) {
      fw::PlaceStrings(s, t, a, b, p);
    });
    benchmark::DoNotOptimize(notes);
  }
  state.counters["note_ons"] = notes;
  state.counters["file_bytes"] = static_cast<double>(octets.size());
}
BENCHMARK(BM_ImportMidi500Bars)->Unit(benchmark::kMillisecond);

// A typical file: the generated three-piece band song (lead guitar with
// runs, bass, drums; 100 bars), imported as the command line does, with the
// grid chosen quarter by quarter and the strings placed (goal: under 200 ms).
void BM_ImportMidiTypical(benchmark::State& state) {
  static const std::vector<uint8_t> octets = [] {
    cPartition score;
    fw::bench::GenerateBand(score);
    fw::MidiOptions o;
    o.ExportRepeats = false;
    o.ExportEffects = false;
    fw::cMidi midi(o);
    return fw::ConstruireExportMidi(score, midi).Octets();
  }();
  int notes = 0;
  for (auto _ : state) {
    fw::cImportMidi imp;
    imp.ListerPistesMidi(octets, "band.mid");
    cPartition score;
    fw::OptionsImport options;
    options.GrillePosition = 0;
    options.GrilleDuree = 0;
    notes = imp.ImportRapide(score, options, [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& p) {
      fw::PlaceStrings(s, t, a, b, p);
    });
    benchmark::DoNotOptimize(notes);
  }
  state.counters["note_ons"] = notes;
  state.counters["file_bytes"] = static_cast<double>(octets.size());
}
BENCHMARK(BM_ImportMidiTypical)->Unit(benchmark::kMillisecond);

void BM_ReadSmf500Bars(benchmark::State& state) {
  const auto& octets = Fichier500();
  for (auto _ : state) {
    auto r = fw::LireSmf(octets);
    benchmark::DoNotOptimize(r.Fichier);
  }
}
BENCHMARK(BM_ReadSmf500Bars)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
