// fretwright-cli edit: the score tools on a score file, headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "model/Document.h"
#include "model/ScoreEdits.h"
#include "tools/BarTools.h"
#include "tools/Resplit.h"
#include "tools/StringPlacement.h"
#include "tools/Transpose.h"

namespace fw::cli {

namespace {

// The synopsis printed after every usage error, and also the usage string of the command entry
// built by EditCommand.
constexpr const char* kUsage =
    "edit IN OUT [--track N] [--transpose N] [--all-tracks] [--place] [--complete] [--resplit] [--tempo N] "
    "[--marker BAR:NAME] [--remove-marker BAR] [--instrument N] [--port N] [--channel N]";

// Prints the problem and the synopsis on standard error and returns EXIT_USAGE, so a parse error
// can end Edit with a single return.
int Usage(const std::string& probleme) {
  std::fprintf(stderr, "fretwright-cli: edit: %s\nusage: fretwright-cli %s\n", probleme.c_str(), kUsage);
  return EXIT_USAGE;
}

// Parses a base-10 whole number that must fill the whole string and lie within plus or minus one
// million, so the narrowing to int is exact; "12x" stops at 'x' and fails, and a leading sign or
// leading white space is taken as strtol takes it.
bool Entier(const std::string& s, int& v) {
  char* fin = nullptr;
  long l = std::strtol(s.c_str(), &fin, 10);
  // The empty test is needed because strtol on "" leaves fin on the terminating zero, which would
  // otherwise read as a valid 0.
  if (s.empty() || *fin != '\0' || l < -1000000 || l > 1000000) return false;
  v = static_cast<int>(l);
  return true;
}

// The score edits asked for, in the order given; each is one step of the
// editor, as in the window.
struct Reglage {
  // The option as typed; it picks the edit in Regler and begins the reason when the edit is
  // refused.
  std::string option;
  // The number given: tempo, bar number, instrument, port or channel, depending on the option.
  int valeur = 0;
  // The marker name; only --marker fills it.
  std::string texte;
};

// Runs the score edits on track `piste`; false with the reason when one is refused.
bool Regler(Document& doc, int piste, const std::vector<Reglage>& reglages, std::string& raison) {
  // Every edit goes through the document's editor, one call per setting.
  cEditeur& ed = doc.Editeur();
  for (const Reglage& r : reglages) {
    // Read inside the loop, so each check is made after the earlier settings have been applied.
    const cPartition& p = doc.Partition();
    const int v = r.valeur;
    std::string refus;
    // The tempo range is checked here, before the editor is called.
    if (r.option == "--tempo") {
      if (v < 30 || v > 320) refus = "a tempo is 30..320";
      else DefinirTempo(ed, v);
    } else if (r.option == "--marker") {
      // Mesure returns null for a bar the score lacks; when a marker is already on the bar, its
      // colour is kept and only the name changes, and a new marker gets 255.
      const cMesure* m = p.Mesure(v);
      if (!m) refus = "there is no bar " + std::to_string(v);
      else PoserMarker(ed, v, r.texte, m->Marker ? m->Marker->Couleur : 255);
    } else if (r.option == "--remove-marker") {
      // SupprimerMarker reports false when the bar has no marker, which becomes the refusal.
      if (!SupprimerMarker(ed, v)) refus = "bar " + std::to_string(v) + " has no marker";
    } else if (r.option == "--instrument") {
      // General MIDI program numbers run 0..127.
      if (v < 0 || v > 127) refus = "an instrument is 0..127";
      else DefinirInstrument(ed, piste, v);
    } else if (r.option == "--port") {
      // The port is checked against NB_PORTS.
      if (v < 1 || v > NB_PORTS) refus = "a port is 1..4";
      else ChoisirPort(ed, piste, v);
    } else if (r.option == "--channel") {
      // A drum track plays on channel 10 only, any other track never on it.
      if (v < 1 || v > NB_CANAUX || (v == 10) != p.Piste(piste)->Batterie)
        refus = p.Piste(piste)->Batterie ? "a drum track plays on channel 10" : "a channel is 1..16, not 10";
      else ChoisirCanal(ed, piste, v);
    }
    // The first refusal ends the loop; settings applied before it stay in the document, but Edit
    // then returns without writing OUT. For example, --tempo 120 --tempo 400 applies 120, then
    // fails with "--tempo: a tempo is 30..320".
    if (!refus.empty()) {
      raison = r.option + ": " + refus;
      return false;
    }
  }
  // Every setting was accepted.
  return true;
}

// Parses the options, loads IN, checks the track, applies the mixer and marker settings in order,
// then transposes, then runs the per-track tools, and finally writes OUT.
int Edit(const std::vector<std::string>& args) {
  std::vector<std::string> fichiers;
  // Track 1 is the default; demitons matters only once --transpose has set transposer.
  int piste = 1, demitons = 0;
  bool transposer = false, toutes = false, placer = false, completer = false, redecouper = false;
  std::vector<Reglage> reglages;
  // Options and file names may come in any order; a value is taken from the argument right after
  // its option.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--tempo" || a == "--remove-marker" || a == "--instrument" || a == "--port" || a == "--channel") {
      int v;
      // A missing value (option last) or one Entier refuses ends the command with a usage error.
      if (i + 1 >= args.size() || !Entier(args[i + 1], v)) return Usage(a + " needs a whole number");
      ++i;
      // Kept in command-line order, since Regler applies them in that order.
      reglages.push_back({a, v, {}});
    } else if (a == "--marker") {
      // An empty string when --marker is the last argument, which then fails the colon test below.
      const std::string arg = i + 1 < args.size() ? args[i + 1] : std::string();
      const size_t deux = arg.find(':');
      int v;
      // Needs a colon, a whole number before it and a non-empty name after it. "12:Chorus" gives
      // bar 12, name "Chorus"; "3:a:b" splits at the first colon, giving name "a:b"; "12:" and
      // ":x" are refused.
      if (deux == std::string::npos || !Entier(arg.substr(0, deux), v) || deux + 1 == arg.size())
        return Usage("--marker needs BAR:NAME");
      // Skips the BAR:NAME argument just consumed.
      ++i;
      reglages.push_back({a, v, arg.substr(deux + 1)});
    } else if (a == "--track" || a == "--transpose") {
      int v;
      if (i + 1 >= args.size() || !Entier(args[i + 1], v)) return Usage(a + " needs a whole number");
      ++i;
      // A repeated --track or --transpose keeps the last value, and --transpose 0 still turns
      // transposing on.
      if (a == "--track") {
        piste = v;
      } else {
        transposer = true;
        demitons = v;
      }
    } else if (a == "--all-tracks") {
      toutes = true;
    } else if (a == "--place") {
      placer = true;
    } else if (a == "--complete") {
      completer = true;
    } else if (a == "--resplit") {
      redecouper = true;
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else {
      fichiers.push_back(a);
    }
  }
  // Exactly one input and one output, after all options are read.
  if (fichiers.size() != 2) return Usage("give one input and one output file");
  EditHooks hooks;
  // Automatic backup is turned off for this document.
  Document doc(hooks, EditOptions{.AutoBackup = false});
  cPartition& score = doc.Partition();
  // ChargerPartition prints its own message, so only its exit status is returned here.
  if (auto e = ChargerPartition(fichiers[0], score)) return *e;
  // Tracks are numbered from 1; the range can only be checked once the score is loaded.
  if (piste < 1 || piste > score.NbPistes()) {
    std::fprintf(stderr, "fretwright-cli: %s: there is no track %d (the score has %d)\n", fichiers[0].c_str(), piste,
                 score.NbPistes());
    return EXIT_USER_ERROR;
  }
  if (!reglages.empty()) {
    // Charge is called before the editor is used, and only when there are mixer or marker
    // settings.
    doc.Charge();
    std::string raison;
    if (!Regler(doc, piste, reglages, raison)) {
      std::fprintf(stderr, "fretwright-cli: %s: %s\n", fichiers[0].c_str(), raison.c_str());
      return EXIT_USER_ERROR;
    }
  }
  // With --all-tracks the tools run over every track (3 tracks give 1..3); otherwise premiere and
  // derniere are both the chosen track.
  const int premiere = toutes ? 1 : piste;
  const int derniere = toutes ? score.NbPistes() : piste;
  // In the order a user would run them: pitches first, then strings, then bars.
  if (transposer) {
    // Transposes the chosen track, or every track with --all-tracks, and returns the notes that
    // fell out of range.
    const std::vector<NotesHorsTessiture> perdues = TransposeTracks(score, piste, demitons, toutes);
    // Said, not refused: the rest of the score is transposed.
    for (const std::string& l : LieuxHorsTessiture(score, perdues, "track #1, bars #2"))
      std::fprintf(stderr, "fretwright-cli: %s: notes out of range left out in %s\n", fichiers[0].c_str(), l.c_str());
    // Notes that could not be placed are reported as a warning only; the transposed score is still
    // written.
    if (!perdues.empty())
      std::fprintf(stderr, "fretwright-cli: %s: %d notes could not be placed after transposing\n", fichiers[0].c_str(),
                   TotalHorsTessiture(perdues));
  }
  // For each track the order is placement, then re-splitting, then completing.
  for (int t = premiere; t <= derniere; ++t) {
    // Strings are placed over the whole score, bar 1 to the last bar.
    if (placer) PlaceStrings(score, t, 1, score.NbMesures());
    if (redecouper) ResplitTrack(score, t);
    if (completer) CompleteOrReduceTrack(score, t);
  }
  // The current bar and beat are reset to 1 before the score is written.
  score.NumMesureEC = score.NumAccordEC = 1;
  // The output version follows OUT's extension, and a write error is printed by EcrirePartition.
  if (auto e = EcrirePartition(fichiers[1], score)) return *e;
  return EXIT_OK;
}

}  // namespace

// Builds the command entry from its name, usage, summary, handler, help text and the file
// extensions it handles.
Command EditCommand() {
  return {"edit", kUsage, "transpose, place strings, complete or re-split a score's tracks; tempo, markers, mixer", Edit,
          "Options (run in this order: transpose, place, re-split, complete):\n"
          "  --track N       the track to edit (default 1)\n"
          "  --all-tracks    edit every track (drum tracks are never transposed or placed)\n"
          "  --transpose N   shift the notes by N semitones, then place them on strings\n"
          "  --place         choose strings and frets, fingering whole passages as a guitarist would\n"
          "  --resplit       pour the notes into the bars again, tying notes cut at a bar line\n"
          "  --complete      fill short bars with rests; drop trailing rests of bars that run over\n"
          "  --tempo N          the score's tempo, 30..320 quarters a minute\n"
          "  --marker BAR:NAME  put a marker named NAME on bar BAR (renames the one there)\n"
          "  --remove-marker BAR  remove the marker of bar BAR\n"
          "  --instrument N     the track's instrument, General MIDI program 0..127\n"
          "  --port N           the track's MIDI port 1..4 (shares the channel of a track already there)\n"
          "  --channel N        the track's main channel 1..16 (10 for drums only)\n"
          "  The mixer and marker options run first, in the order given.\n"
          "\nOUT is written as .fw4 or .fw3 by its extension.\n",
          "fw4 fw3 fwt"};
}

}  // namespace fw::cli
