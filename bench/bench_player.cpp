// Playback start: from Play to the first events handed to the outputs
// (state of the score copied, channels set up, the start measure and the
// next one generated), on generated scores, playing from the middle.
#include <benchmark/benchmark.h>

#include "ScoreGenerator.h"
#include "midi/Player.h"

namespace {

using namespace fw;

class HorlogeFixe : public Horloge {
 public:
  void Demarrer() override {}
  void Arreter() override {}
  void DefinirTempo(int) override {}
  void ProgrammerTempo(double, int) override {}
  double Position() const override { return 0; }
  bool EnMarche() const override { return true; }
};

void BM_PlayStart(benchmark::State& state) {
  cPartition score;
  bench::GenerateScore(score, state.range(0) == 0 ? bench::kTypical : bench::kLarge);
  score.NumMesureEC = score.NbMesures() / 2;
  std::shared_ptr<ScoreSnapshot> etat = ScoreSnapshot::Prendre(score, nullptr);
  HorlogeFixe horloge;
  SortieMuette sortie;
  cLecteur lecteur(horloge);
  for (int p = 1; p <= NB_PORTS; ++p) lecteur.DefinirSortie(p, &sortie);
  for (auto _ : state) {
    lecteur.Jouer(*etat, score.NumMesureEC, 1);
    benchmark::DoNotOptimize(lecteur.EnLecture());
    state.PauseTiming();
    lecteur.Arreter();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
