// Benchmarks of score files: loading and saving the "typical", "large" and
// "max" generated scores, from and to memory and through the file system
// (SaveScore writes atomically and flushes to disk). Peak heap use during
// each operation is measured by counting allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "ScoreGenerator.h"
#include "files/ScoreFiles.h"
#include "files/ScoreWriter.h"

namespace {

std::atomic<size_t> g_enCours{0};
std::atomic<size_t> g_pic{0};

void Compter(size_t n) {
  size_t v = g_enCours.fetch_add(n) + n;
  size_t p = g_pic.load();
  while (v > p && !g_pic.compare_exchange_weak(p, v)) {
  }
}

}  // namespace

// Each block carries its size in front so that delete can count it. These
// replace the global allocation functions, so malloc and free are their own
// pair here; GCC, seeing delete inlined where new allocated, takes the free
// for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  Compter(n);
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  g_enCours.fetch_sub(*reinterpret_cast<size_t*>(base));
  std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using fw::cPartition;
using fw::bench::ScoreSize;

ScoreSize SizeOf(int64_t arg) {
  return arg == 0 ? fw::bench::kTypical : arg == 1 ? fw::bench::kLarge : fw::bench::kMax;
}

const cPartition& Source(int64_t arg) {
  static std::unique_ptr<cPartition> cache[3];
  if (!cache[arg]) {
    cache[arg] = std::make_unique<cPartition>();
    fw::bench::GenerateScore(*cache[arg], SizeOf(arg));
  }
  return *cache[arg];
}

const std::string& Octets(int64_t arg) {
  static std::string cache[3];
  if (cache[arg].empty()) cache[arg] = fw::files::EcrireScore(Source(arg), fw::files::VERSION_406);
  return cache[arg];
}

class NullUi : public fw::files::FileUi {
 public:
  void AfficherMessage(const fw::files::MessageFichier&) override {}
  void AjouterFichierRecent(const std::string&) override {}
  void DefinirDossierOuverture(const std::string&) override {}
};

std::filesystem::path Dossier() {
  static std::filesystem::path d = [] {
    auto p = std::filesystem::temp_directory_path() / "fw_bench_files";
    std::filesystem::create_directories(p);
    return p;
  }();
  return d;
}

double Mo(size_t n) { return static_cast<double>(n) / (1024.0 * 1024.0); }

// Parsing a file already in memory into a new score.
void BM_LoadFromMemory(benchmark::State& state) {
  const std::string& octets = Octets(state.range(0));
  size_t pic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<cPartition>();
    fw::files::RecreerPartition(*s, {});
    size_t base = g_enCours.load();
    g_pic = base;
    state.ResumeTiming();
    auto r = fw::files::LireScore(octets, *s);
    benchmark::DoNotOptimize(r);
    state.PauseTiming();
    pic = g_pic.load() - base;
    s.reset();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = Mo(octets.size());
  state.counters["peak_MB"] = Mo(pic);
}
BENCHMARK(BM_LoadFromMemory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// LoadScore: reading the file from disk (page cache) and parsing it.
void BM_LoadScore(benchmark::State& state) {
  auto chemin = Dossier() / ("load" + std::to_string(state.range(0)) + ".fw4");
  {
    NullUi ui;
    cPartition copie;
    copie.CopierDepuis(Source(state.range(0)));
    fw::files::SaveScore(copie, chemin, fw::files::VERSION_406, true, {}, ui);
  }
  NullUi ui;
  size_t pic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<cPartition>();
    size_t base = g_enCours.load();
    g_pic = base;
    state.ResumeTiming();
    bool ok = fw::files::LoadScore(*s, chemin, {}, ui);
    benchmark::DoNotOptimize(ok);
    state.PauseTiming();
    pic = g_pic.load() - base;
    s.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = Mo(pic);
}
BENCHMARK(BM_LoadScore)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Serialising to memory.
void BM_SaveToMemory(benchmark::State& state) {
  const cPartition& s = Source(state.range(0));
  size_t pic = 0;
  for (auto _ : state) {
    size_t base = g_enCours.load();
    g_pic = base;
    std::string o = fw::files::EcrireScore(s, fw::files::VERSION_406);
    benchmark::DoNotOptimize(o.data());
    pic = g_pic.load() - base;
  }
  state.counters["peak_MB"] = Mo(pic);
}
BENCHMARK(BM_SaveToMemory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// SaveScore: serialise, write a temporary file, flush it to disk, rename.
void BM_SaveScore(benchmark::State& state) {
  cPartition s;
  s.CopierDepuis(Source(state.range(0)));
  NullUi ui;
  auto chemin = Dossier() / ("save" + std::to_string(state.range(0)) + ".fw4");
  for (auto _ : state) {
    bool ok = fw::files::SaveScore(s, chemin, fw::files::VERSION_406, true, {}, ui);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SaveScore)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
