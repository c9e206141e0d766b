// fretwright-cli chord: names of a fingering and the diagrams of a chord.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "settings/Config.h"
#include "settings/IniFile.h"
#include "tools/ChordNames.h"
#include "tools/ChordRecognition.h"
#include "tools/ChordSearch.h"

namespace fw::cli {
namespace {

int Usage(const std::string& message) {
  std::fprintf(stderr, "fretwright-cli chord: %s\n", message.c_str());
  std::fprintf(stderr,
               "usage: fretwright-cli chord name --tuning T --frets F [--flats] [--banjo] [--always-add-bass]\n"
               "                                 [--simplest-first]\n"
               "       fretwright-cli chord search --tuning T --root R --type K [--ext E] [--add] [--fifth -|+]\n"
               "                                   [--bass B] [--mode simple|medium|all] [--flats]\n");
  return EXIT_USAGE;
}

std::vector<std::string> Morceaux(const std::string& s) {
  std::vector<std::string> v;
  std::stringstream in(s);
  std::string x;
  while (std::getline(in, x, ',')) v.push_back(x);
  return v;
}

std::optional<int> Entier(const std::string& s, int lo, int hi) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::vector<int>> Accordage(const std::string& s) {
  std::vector<int> v;
  for (const std::string& x : Morceaux(s)) {
    auto n = Entier(x, 0, 127);
    if (!n) return std::nullopt;
    v.push_back(*n);
  }
  if (v.empty() || v.size() > MAX_CORDES) return std::nullopt;
  return v;
}

std::string TexteFrettes(const Frettes& f, int n) {
  std::string s;
  for (int k = n; k >= 1; --k) {
    if (!s.empty()) s += ',';
    s += f[k - 1] < 0 ? "x" : std::to_string(f[k - 1]);
  }
  return s;
}

struct Options {
  std::vector<std::pair<std::string, std::string>> valeurs;
  std::vector<std::string> drapeaux;
};

// Splits "--key value" pairs and bare flags; nullopt with a message on an
// option this command does not know.
std::optional<Options> LireOptions(const std::vector<std::string>& args, const std::vector<std::string>& avecValeur,
                                   const std::vector<std::string>& drapeaux, std::string& erreur) {
  Options o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (std::find(avecValeur.begin(), avecValeur.end(), a) != avecValeur.end()) {
      if (i + 1 >= args.size()) {
        erreur = a + " needs a value";
        return std::nullopt;
      }
      o.valeurs.emplace_back(a, args[++i]);
    } else if (std::find(drapeaux.begin(), drapeaux.end(), a) != drapeaux.end()) {
      o.drapeaux.push_back(a);
    } else {
      erreur = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

std::optional<std::string> Valeur(const Options& o, const std::string& cle) {
  for (const auto& [k, v] : o.valeurs)
    if (k == cle) return v;
  return std::nullopt;
}

bool Drapeau(const Options& o, const std::string& cle) {
  return std::find(o.drapeaux.begin(), o.drapeaux.end(), cle) != o.drapeaux.end();
}

int Nommer(const std::vector<std::string>& args) {
  std::string erreur;
  auto o = LireOptions(args, {"--tuning", "--frets"},
                       {"--flats", "--banjo", "--always-add-bass", "--simplest-first"}, erreur);
  if (!o) return Usage(erreur);
  auto accordage = Valeur(*o, "--tuning");
  auto frettes = Valeur(*o, "--frets");
  if (!accordage || !frettes) return Usage("name needs --tuning and --frets");
  auto graves = Accordage(*accordage);
  if (!graves) return Usage("--tuning takes 1 to 7 MIDI pitches, lowest string first");
  Manche manche = Manche::DepuisGraves(*graves);
  manche.Banjo5Cordes = Drapeau(*o, "--banjo");
  const std::vector<std::string> f = Morceaux(*frettes);
  if (static_cast<int>(f.size()) != manche.NbCordes) return Usage("--frets needs one fret per string of --tuning");
  Frettes cases;
  cases.fill(-1);
  for (int i = 0; i < manche.NbCordes; ++i) {
    const std::string& x = f[i];
    const int corde = manche.NbCordes - i;
    if (x == "x" || x == "X") continue;
    auto n = Entier(x, 0, 99);
    if (!n) return Usage("a fret is 0 .. 99 or x, not '" + x + "'");
    cases[corde - 1] = *n;
  }
  // The naming follows the user's settings file (its defaults when there is
  // none); the options override it.
  cConfig reglages;
  reglages.Lire(IniFile(ConfigFilePath()));
  OptionsAccords options;
  options.AlwaysAddBass = reglages.AlwaysAddBass || Drapeau(*o, "--always-add-bass");
  options.GuitaristChordNames = reglages.GuitaristChordNames && !Drapeau(*o, "--simplest-first");
  for (const NomCandidat& c : ReconnaitreAccord(cases, manche, !Drapeau(*o, "--flats"), options))
    std::printf("%s\n", c.Nom.c_str());
  return EXIT_OK;
}

int Chercher(const std::vector<std::string>& args) {
  std::string erreur;
  auto o = LireOptions(args, {"--tuning", "--root", "--type", "--ext", "--fifth", "--bass", "--mode"},
                       {"--add", "--flats"}, erreur);
  if (!o) return Usage(erreur);
  auto accordage = Valeur(*o, "--tuning");
  auto racine = Valeur(*o, "--root");
  auto type = Valeur(*o, "--type");
  if (!accordage || !racine || !type) return Usage("search needs --tuning, --root and --type");
  auto graves = Accordage(*accordage);
  if (!graves || graves->size() < 4) return Usage("--tuning takes 4 to 7 MIDI pitches, lowest string first");
  const Manche manche = Manche::DepuisGraves(*graves);

  DescriptionAccord d;
  d.Diese = !Drapeau(*o, "--flats");
  d.Tonique = NoteDepuisNom(*racine);
  if (d.Tonique < 0) return Usage("unknown root '" + *racine + "'");
  d.Type = TypeDepuisTexte(*type);
  if (d.Type < 0) return Usage("unknown chord type '" + *type + "' (M 7 7M 6 m m7 m7M m6 sus2 sus4 7sus2 7sus4 dim aug 5)");
  if (auto ext = Valeur(*o, "--ext")) {
    std::string e = *ext;
    if (!e.empty() && (e.back() == '-' || e.back() == '+')) {
      d.AlterationExtension = e.back() == '-' ? 1 : 2;
      e.pop_back();
    }
    d.Extension = e == "9" ? 1 : e == "11" ? 2 : e == "13" ? 3 : -1;
    if (d.Extension < 0) return Usage("--ext is 9, 11 or 13, optionally followed by - or +");
  }
  if (auto q = Valeur(*o, "--fifth")) {
    if (*q != "-" && *q != "+") return Usage("--fifth is - or +");
    d.AlterationQuinte = *q == "-" ? 1 : 2;
  }
  d.Add = Drapeau(*o, "--add");
  d.Basse = d.Tonique;
  if (auto b = Valeur(*o, "--bass")) {
    d.Basse = NoteDepuisNom(*b);
    if (d.Basse < 0) return Usage("unknown bass '" + *b + "'");
  }
  ModeListe mode = ModeListe::Simple;
  if (auto m = Valeur(*o, "--mode")) {
    if (*m == "simple") mode = ModeListe::Simple;
    else if (*m == "medium") mode = ModeListe::Moyen;
    else if (*m == "all") mode = ModeListe::Tout;
    else return Usage("--mode is simple, medium or all");
  }

  const EtatAccord e = EpellerAccord(d, false);
  d.Renversement = RenversementDeLaBasse(d.Basse, TonsVoulus(d, e));
  const std::string nom = NommerAccord(d, OptionsAccords{});
  const ResultatRecherche r = ChercherDoigtes(d, e, manche, mode, nom);
  std::printf("%s: %zu diagram%s\n", nom.c_str(), r.Solutions.size(), r.Solutions.size() == 1 ? "" : "s");
  if (r.ChoisirOmissions) std::printf("Please choose omissions\n");
  for (const ChordRecord& s : r.Solutions) {
    std::printf("%-20s fret %2d", TexteFrettes(s.Cases, manche.NbCordes).c_str(), s.Frette);
    for (int i = 0; i < s.NbBarres; ++i)
      std::printf("  barre %d:%d-%d", s.BarreCase[i], s.BarreDebut[i], s.BarreFin[i]);
    std::printf("\n");
  }
  return EXIT_OK;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("name or search?");
  if (args[0] == "name") return Nommer(args);
  if (args[0] == "search") return Chercher(args);
  return Usage("unknown sub-command '" + args[0] + "'");
}

}  // namespace

Command ChordCommand() {
  return {"chord", "chord name|search --tuning T ...", "name a fingering, or list the diagrams of a chord", Run};
}

}  // namespace fw::cli
