// Benchmarks of the chord engine: the diagram search for every chord type,
// with and without extensions, on 6- and 7-string guitars in each list mode
// (the chord dialog runs it on every click), and the naming of drawn
// diagrams (run on every change of the diagram).
#include <benchmark/benchmark.h>

#include <string>

#include "tools/ChordNames.h"
#include "tools/ChordRecognition.h"
#include "tools/ChordSearch.h"

namespace {

using namespace fw;

Manche Guitare(int cordes) {
  return cordes == 7 ? Manche::DepuisGraves({35, 40, 45, 50, 55, 59, 64})
                     : Manche::DepuisGraves({40, 45, 50, 55, 59, 64});
}

void BM_ChercherDoigtes(benchmark::State& state, int cordes, int type, int ext, ModeListe mode) {
  const Manche m = Guitare(cordes);
  DescriptionAccord d;
  d.Tonique = 0;
  d.Type = type;
  d.Extension = ext;
  d.Basse = 0;
  const EtatAccord e = EpellerAccord(d, false);
  d.Renversement = RenversementDeLaBasse(d.Basse, TonsVoulus(d, e));
  const std::string nom = NommerAccord(d, {});
  size_t trouves = 0;
  for (auto _ : state) {
    ResultatRecherche r = ChercherDoigtes(d, e, m, mode, nom);
    trouves = r.Solutions.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["diagrams"] = static_cast<double>(trouves);
}

void BM_ReconnaitreAccord(benchmark::State& state, int cordes, const char* graves) {
  const Manche m = Guitare(cordes);
  Frettes f;
  f.fill(-1);
  std::string texte = graves;
  int corde = cordes;
  size_t debut = 0;
  while (corde >= 1 && debut <= texte.size()) {
    size_t v = texte.find(',', debut);
    if (v == std::string::npos) v = texte.size();
    const std::string x = texte.substr(debut, v - debut);
    f[corde - 1] = x == "x" ? -1 : std::stoi(x);
    --corde;
    debut = v + 1;
  }
  for (auto _ : state) {
    auto noms = ReconnaitreAccord(f, m, true, {});
    benchmark::DoNotOptimize(noms);
  }
}

int Enregistrer() {
  const char* const kModes[3] = {"simple", "medium", "all"};
  const char* const kExtensions[4] = {"", "9", "11", "13"};
  for (int cordes : {6, 7}) {
    for (int type = 0; type < NB_TYPES_ACCORD; ++type) {
      for (int ext = 0; ext <= 3; ++ext) {
        DescriptionAccord d;
        d.Tonique = 0;
        d.Type = type;
        d.Extension = ext;
        d.Basse = 0;
        const EtatAccord e = EpellerAccord(d, false);
        // Types that take no extension, and extensions that ask for more
        // than six tones (no search), are left out.
        if (d.Extension != ext || TonsVoulus(d, e).size() > 6) continue;
        for (int mode = 0; mode < 3; ++mode) {
          const std::string nom = "ChercherDoigtes/" + std::to_string(cordes) + "str/" + TexteType(type) +
                                  (ext ? std::string("+") + kExtensions[ext] : std::string()) + "/" + kModes[mode];
          benchmark::RegisterBenchmark(nom.c_str(), BM_ChercherDoigtes, cordes, type, ext,
                                       static_cast<ModeListe>(mode))
              ->Unit(benchmark::kMillisecond)
              ->MinTime(0.05);
        }
      }
    }
  }
  struct Dessin {
    int cordes;
    const char* frettes;
  };
  for (const Dessin& x : {Dessin{6, "x,3,2,0,1,0"}, Dessin{6, "x,3,4,2,4,x"}, Dessin{6, "3,x,2,2,1,0"},
                          Dessin{7, "0,2,1,2,0,3,2"}, Dessin{7, "1,3,3,2,1,1,1"}}) {
    benchmark::RegisterBenchmark((std::string("ReconnaitreAccord/") + x.frettes).c_str(), BM_ReconnaitreAccord,
                                 x.cordes, x.frettes)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.05);
  }
  return 0;
}

const int kEnregistres = Enregistrer();

}  // namespace

BENCHMARK_MAIN();
