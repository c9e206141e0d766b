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

constexpr const char* kHelp =
    "  chord name --tuning T --frets F [--flats] [--banjo] [--always-add-bass]\n"
    "      the names of a fingering; T is MIDI notes, lowest string first (40,45,50,55,59,64),\n"
    "      F one fret per string in the same order, x for a string not played (x,3,2,0,1,0)\n"
    "  chord search --tuning T --root R --type K [--ext E] [--add] [--fifth -|+] [--bass B]\n"
    "               [--omit DEGREES] [--mode simple|medium|all] [--flats]\n"
    "      the playable diagrams of a chord\n"
    "\nOptions of search:\n"
    "  --root R     C, C#, Db ... B\n"
    "  --type K     M 7 7M 6 m m7 m7M m6 sus2 sus4 7sus2 7sus4 dim aug 5, or a usual spelling:\n"
    "               maj maj7 M7 min m7b5 dim7 aug7 add9 madd9 9 m9 maj9 11 13 7b9 7#9 6/9 sus ...\n"
    "  --ext E      9, 11 or 13, optionally followed by - or +\n"
    "  --add        the extension without the tones below it (add9)\n"
    "  --fifth -|+  flat or sharp fifth\n"
    "  --bass B     a bass note other than the root\n"
    "  --omit D     leave out degrees, comma-separated among 1, 3, 5, 7, 9, 11, 13 (--omit 5)\n"
    "  --mode M     how many diagrams: simple (default), medium or all\n"
    "  --flats      spell names with flats\n";

// Prints the message and a synopsis to stderr; callers return the result as the exit status.
int Usage(const std::string& message) {
  std::fprintf(stderr, "fretwright-cli chord: %s\n", message.c_str());
  std::fprintf(stderr,
               "usage: fretwright-cli chord name --tuning T --frets F [--flats] [--banjo] [--always-add-bass]\n"
               "                                 [--simplest-first]\n"
               "       fretwright-cli chord search --tuning T --root R --type K [--ext E] [--add] [--fifth -|+]\n"
               "                                   [--bass B] [--mode simple|medium|all] [--flats]\n");
  return EXIT_USAGE;
}

// Splits on commas and keeps empty pieces between commas: "40,,45" gives three pieces, the middle
// one empty, which the number parsers then reject. A trailing comma adds no piece, and an empty
// string gives none.
std::vector<std::string> Morceaux(const std::string& s) {
  std::vector<std::string> v;
  std::stringstream in(s);
  std::string x;
  while (std::getline(in, x, ',')) v.push_back(x);
  return v;
}

// Digits only, at most four of them, so v cannot overflow. Signs and spaces are refused, so " 3"
// and "-1" fail.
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
  // An empty tuning, or one with more strings than MAX_CORDES, is refused.
  if (v.empty() || v.size() > MAX_CORDES) return std::nullopt;
  return v;
}

// Writes frets from string n down to string 1, the order --frets uses, with x for a negative fret.
// Strings 6..1 at -1,3,2,0,1,0 give "x,3,2,0,1,0".
std::string TexteFrettes(const Frettes& f, int n) {
  std::string s;
  for (int k = n; k >= 1; --k) {
    if (!s.empty()) s += ',';
    s += f[k - 1] < 0 ? "x" : std::to_string(f[k - 1]);
  }
  return s;
}

struct Options {
  // Values keep their order and repeats; flags are only tested for presence.
  std::vector<std::pair<std::string, std::string>> valeurs;
  std::vector<std::string> drapeaux;
};

// Splits "--key value" pairs and bare flags; nullopt with a message on an
// option this command does not know.
std::optional<Options> LireOptions(const std::vector<std::string>& args, const std::vector<std::string>& avecValeur,
                                   const std::vector<std::string>& drapeaux, std::string& erreur) {
  Options o;
  // Starts at 1 because args[0] is the sub-command. The word after a value option is taken as its
  // value even when it begins with "--".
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

// The first occurrence wins, so later values of a repeated option are ignored.
std::optional<std::string> Valeur(const Options& o, const std::string& cle) {
  for (const auto& [k, v] : o.valeurs)
    if (k == cle) return v;
  return std::nullopt;
}

// A chord type as musicians write it, read into the fields of a description.
struct ChordSpelling {
  // Compared exactly and case-sensitively by ReadChordType.
  const char* texte;
  int type;
  int extension = 0;   // 0, 1 "9", 2 "11", 3 "13"
  int alteration = 0;  // of the extension: 1 "-", 2 "+"
  bool add = false;
  int quinte = 0;  // 1 "/5-", 2 "/5+"
};

// The usual spellings beside the program's own (TexteType). Spellings differ
// in case only where musicians' do ("M7" is major, "m7" minor).
const ChordSpelling kChordSpellings[] = {
    {"maj", TYPE_M},          {"major", TYPE_M},        {"min", TYPE_m},           {"mi", TYPE_m},
    {"-", TYPE_m},            {"minor", TYPE_m},        {"maj7", TYPE_7M},         {"M7", TYPE_7M},
    {"Maj7", TYPE_7M},        {"ma7", TYPE_7M},         {"\u0394", TYPE_7M},      {"\u03947", TYPE_7M},
    {"dom7", TYPE_7},         {"min7", TYPE_m7},        {"mi7", TYPE_m7},          {"-7", TYPE_m7},
    {"mM7", TYPE_m7M},        {"mmaj7", TYPE_m7M},      {"m(maj7)", TYPE_m7M},     {"minmaj7", TYPE_m7M},
    {"min6", TYPE_m6},        {"-6", TYPE_m6},          {"sus", TYPE_sus4},        {"7sus", TYPE_7sus4},
    {"dim7", TYPE_dim},       {"o", TYPE_dim},          {"o7", TYPE_dim},          {"\u00b0", TYPE_dim},
    {"\u00b07", TYPE_dim},   {"+", TYPE_aug},          {"augmented", TYPE_aug},   {"power", TYPE_5},
    {"m7b5", TYPE_m7, 0, 0, false, 1},   {"m7-5", TYPE_m7, 0, 0, false, 1},   {"min7b5", TYPE_m7, 0, 0, false, 1},
    {"-7b5", TYPE_m7, 0, 0, false, 1},   {"\u00f8", TYPE_m7, 0, 0, false, 1}, {"\u00f87", TYPE_m7, 0, 0, false, 1},
    {"7b5", TYPE_7, 0, 0, false, 1},     {"7-5", TYPE_7, 0, 0, false, 1},     {"7#5", TYPE_7, 0, 0, false, 2},
    {"7+5", TYPE_7, 0, 0, false, 2},     {"aug7", TYPE_7, 0, 0, false, 2},    {"+7", TYPE_7, 0, 0, false, 2},
    {"9", TYPE_M, 1},         {"add9", TYPE_M, 1, 0, true},  {"add2", TYPE_M, 1, 0, true},
    {"madd9", TYPE_m, 1, 0, true},       {"m(add9)", TYPE_m, 1, 0, true},     {"m9", TYPE_m, 1},
    {"min9", TYPE_m, 1},      {"maj9", TYPE_7M, 1},     {"M9", TYPE_7M, 1},        {"7b9", TYPE_M, 1, 1},
    {"7-9", TYPE_M, 1, 1},    {"7#9", TYPE_M, 1, 2},    {"7+9", TYPE_M, 1, 2},     {"6/9", TYPE_6, 1},
    {"69", TYPE_6, 1},        {"6add9", TYPE_6, 1},     {"m6/9", TYPE_m6, 1},      {"m69", TYPE_m6, 1},
    {"11", TYPE_M, 2},        {"m11", TYPE_m, 2},       {"min11", TYPE_m, 2},      {"add11", TYPE_M, 2, 0, true},
    {"13", TYPE_M, 3},        {"m13", TYPE_m, 3},       {"maj13", TYPE_7M, 3},     {"M13", TYPE_7M, 3},
};

// The program's own type names are tried first, with all other fields left at zero. An empty
// --type means a major chord. The table is then searched for an exact match, and the first entry
// wins.
std::optional<ChordSpelling> ReadChordType(const std::string& texte) {
  const int type = TypeDepuisTexte(texte);
  if (type >= 0) return ChordSpelling{"", type};
  if (texte.empty()) return ChordSpelling{"", TYPE_M};
  for (const ChordSpelling& o : kChordSpellings) {
    if (texte == o.texte) return o;
  }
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
  // Accordage refuses an empty list, out-of-range pitches or too many strings, and all three give
  // this message.
  if (!graves) return Usage("--tuning takes 1 to 7 MIDI pitches, lowest string first");
  Manche manche = Manche::DepuisGraves(*graves);
  manche.Banjo5Cordes = Drapeau(*o, "--banjo");
  const std::vector<std::string> f = Morceaux(*frettes);
  // There must be one fret per string: six strings need six entries.
  if (static_cast<int>(f.size()) != manche.NbCordes) return Usage("--frets needs one fret per string of --tuning");
  Frettes cases;
  // -1 marks an unplayed string, and every string skipped below keeps it.
  cases.fill(-1);
  for (int i = 0; i < manche.NbCordes; ++i) {
    const std::string& x = f[i];
    // The first listed fret belongs to string NbCordes, the lowest. For six strings, "x,3,2,0,1,0"
    // puts x on string 6 and 0 on string 1.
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
  // Each flag switches its setting only one way: --always-add-bass can turn AlwaysAddBass on, and
  // --simplest-first can turn GuitaristChordNames off.
  options.AlwaysAddBass = reglages.AlwaysAddBass || Drapeau(*o, "--always-add-bass");
  options.GuitaristChordNames = reglages.GuitaristChordNames && !Drapeau(*o, "--simplest-first");
  // Names are spelled with sharps unless --flats is given, and each candidate is printed on its
  // own line in the order returned.
  for (const NomCandidat& c : ReconnaitreAccord(cases, manche, !Drapeau(*o, "--flats"), options))
    std::printf("%s\n", c.Nom.c_str());
  return EXIT_OK;
}

int Chercher(const std::vector<std::string>& args) {
  std::string erreur;
  auto o = LireOptions(args, {"--tuning", "--root", "--type", "--ext", "--fifth", "--bass", "--mode", "--omit"},
                       {"--add", "--flats"}, erreur);
  if (!o) return Usage(erreur);
  auto accordage = Valeur(*o, "--tuning");
  auto racine = Valeur(*o, "--root");
  auto type = Valeur(*o, "--type");
  if (!accordage || !racine || !type) return Usage("search needs --tuning, --root and --type");
  auto graves = Accordage(*accordage);
  // Search needs at least four strings, unlike name.
  if (!graves || graves->size() < 4) return Usage("--tuning takes 4 to 7 MIDI pitches, lowest string first");
  const Manche manche = Manche::DepuisGraves(*graves);

  DescriptionAccord d;
  d.Diese = !Drapeau(*o, "--flats");
  d.Tonique = NoteDepuisNom(*racine);
  // NoteDepuisNom signals a name it cannot read with a negative result.
  if (d.Tonique < 0) return Usage("unknown root '" + *racine + "'");
  const std::optional<ChordSpelling> lu = ReadChordType(*type);
  if (!lu) {
    return Usage("unknown chord type '" + *type +
                 "' (M 7 7M 6 m m7 m7M m6 sus2 sus4 7sus2 7sus4 dim aug 5, or maj7 m7b5 dim7 add9 ...)");
  }
  d.Type = lu->type;
  d.Extension = lu->extension;
  d.AlterationExtension = lu->alteration;
  d.AlterationQuinte = lu->quinte;
  d.Add = lu->add;
  // Options say what the spelling left open; they never silently override it.
  if (lu->extension > 0 && Valeur(*o, "--ext")) return Usage("--type " + *type + " already gives the extension");
  if (lu->quinte > 0 && Valeur(*o, "--fifth")) return Usage("--type " + *type + " already gives the fifth");
  if (auto ext = Valeur(*o, "--ext")) {
    std::string e = *ext;
    if (!e.empty() && (e.back() == '-' || e.back() == '+')) {
      d.AlterationExtension = e.back() == '-' ? 1 : 2;
      e.pop_back();
    }
    // "9-" gives extension 1 with alteration 1 and "13+" gives 3 with 2. "7" or "9b" leaves -1 and
    // is refused.
    d.Extension = e == "9" ? 1 : e == "11" ? 2 : e == "13" ? 3 : -1;
    if (d.Extension < 0) return Usage("--ext is 9, 11 or 13, optionally followed by - or +");
  }
  if (auto q = Valeur(*o, "--fifth")) {
    if (*q != "-" && *q != "+") return Usage("--fifth is - or +");
    d.AlterationQuinte = *q == "-" ? 1 : 2;
  }
  if (Drapeau(*o, "--add")) {
    // --add is refused when the spelling already has a non-add extension ("m9 --add"). It is
    // allowed with a plain type plus --ext, or on a spelling that already adds.
    if (lu->extension > 0 && !lu->add) return Usage("--type " + *type + " already says whether the chord adds");
    d.Add = true;
  }
  // The bass defaults to the root unless --bass names another note.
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

  // The chord is spelled before omissions, so CaseActive tells which degrees it contains; omitting
  // a degree it lacks is an error.
  const EtatAccord e = EpellerAccord(d, false);
  // Omissions, as the diagram dialog's tone boxes offer them.
  if (auto omis = Valeur(*o, "--omit")) {
    // The position in this list is the slot in CaseActive and TonsCoches: "5" is index 2.
    static const char* const kDegres[NB_DEGRES] = {"1", "3", "5", "7", "9", "11", "13"};
    for (const std::string& x : Morceaux(*omis)) {
      const auto* trouve = std::find(std::begin(kDegres), std::end(kDegres), x);
      if (trouve == std::end(kDegres)) return Usage("--omit takes degrees among 1, 3, 5, 7, 9, 11, 13, not '" + x + "'");
      const auto i = static_cast<size_t>(trouve - std::begin(kDegres));
      if (!e.CaseActive[i]) return Usage("the chord has no degree " + x + " to omit");
      d.TonsCoches[i] = false;
    }
    // At least one tone must remain checked after the omissions.
    if (std::none_of(d.TonsCoches.begin(), d.TonsCoches.end(), [](bool b) { return b; }))
      return Usage("--omit leaves no tone");
  }
  // The inversion is derived from the tones still wanted, so it must stay after the --omit block.
  d.Renversement = RenversementDeLaBasse(d.Basse, TonsVoulus(d, e));
  // The printed name uses default naming options; name, by contrast, follows the user's settings
  // file.
  const std::string nom = NommerDescription(d, OptionsAccords{});
  const ResultatRecherche r = ChercherDoigtes(d, e, manche, mode, nom);
  // Prints a count line, then one line per diagram: the frets padded to 20 columns, the fret
  // number, and each barre's BarreCase, BarreDebut and BarreFin.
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
  // args[0] picks the sub-command, and the option parsers skip it.
  if (args.empty()) return Usage("name or search?");
  if (args[0] == "name") return Nommer(args);
  if (args[0] == "search") return Chercher(args);
  return Usage("unknown sub-command '" + args[0] + "'");
}

}  // namespace

Command ChordCommand() {
  return {"chord", "chord name|search --tuning T ...", "name a fingering, or list the diagrams of a chord", Run,
          kHelp, ""};
}

}  // namespace fw::cli
