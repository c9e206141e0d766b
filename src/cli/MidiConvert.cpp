// fretwright-cli convert with MIDI files: quick import (every track) and export.
#include "cli/MidiConvert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/Commands.h"
#include "midi/Export.h"
#include "midi/Import.h"
#include "model/FileIo.h"
#include "model/Texts.h"
#include "settings/DataRoot.h"
#include "base/FileIo.h"
#include "tools/StringPlacement.h"

namespace fw::cli {

namespace {

// Prints the message with the file name first and returns EXIT_USER_ERROR.
int Erreur(const std::string& fichier, const std::string& message) {
  std::fprintf(stderr, "fretwright-cli: %s: %s\n", fichier.c_str(), message.c_str());
  return EXIT_USER_ERROR;
}

// Prints the problem, then the MIDI convert synopsis, and returns EXIT_USAGE.
int Usage(const std::string& message) {
  std::fprintf(stderr, "fretwright-cli: convert: %s\nusage: fretwright-cli convert IN OUT [--position-grid N] "
                       "[--length-grid N] [--lower-octave] [--two-channels] [--no-fold] [--keep-tuning] [--strict]\n",
               message.c_str());
  return EXIT_USAGE;
}

// .mid, .midi and .kar (karaoke files are Standard MIDI Files too).
bool EstMidi(const std::string& extension) {
  // The extension is compared exactly as FileExtension returns it.
  return extension == ".mid" || extension == ".midi" || extension == ".kar";
}

// Pluriel(1, "note") gives "1 note"; Pluriel(0, "note") and Pluriel(3, "note") add the s.
std::string Pluriel(int n, const std::string& mot) { return std::to_string(n) + " " + mot + (n == 1 ? "" : "s"); }

// The import's report on standard error; the number of notes lost in all.
int Rapporter(const std::string& fichier, const std::vector<RapportImportPiste>& rapports) {
  // DecrireRapports adds up the lost notes through the pointer while it builds the report lines.
  int perdues = 0;
  for (const std::string& l : DecrireRapports(rapports, {}, &perdues))
    std::fprintf(stderr, "fretwright-cli: %s: %s\n", fichier.c_str(), l.c_str());
  return perdues;
}

// "auto" gives 0, meaning per-track choice; only the four literal tick values pass, so stoi always
// gets a plain number ("0240" is refused).
bool Grille(const std::string& v, int& out) {
  if (v == "auto") {
    out = 0;
    return true;
  }
  if (v != "240" && v != "120" && v != "60" && v != "30") return false;
  out = std::stoi(v);
  return true;
}

}  // namespace

// Looks at the first two arguments that are not options, skipping the value of a grid option so it
// is not taken for a file; "--position-grid 120 a.fw4 b.mid" skips 120, counts a.fw4, then finds
// b.mid.
bool ConversionMidi(const std::vector<std::string>& args) {
  int n = 0;
  for (size_t i = 0; i < args.size() && n < 2; ++i) {
    if (args[i].starts_with("--")) {
      if (args[i] == "--position-grid" || args[i] == "--length-grid") ++i;
      continue;
    }
    ++n;
    if (EstMidi(FileExtension(args[i]))) return true;
  }
  return false;
}

// Parses options and files, reads IN as MIDI (quick import of every track) or through io, then
// writes OUT as MIDI or through io.
int ConvertirMidi(const std::vector<std::string>& args, const ScoreIo& io) {
  std::vector<std::string> fichiers;
  // The quick import's grids are chosen per track unless given.
  OptionsImport options;
  options.GrillePosition = 0;
  options.GrilleDuree = 0;
  // Set by any import-only option, so those options can be refused when IN is not MIDI.
  bool optionImport = false;
  bool strict = false;
  bool garderAccordage = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--position-grid" || a == "--length-grid") {
      if (i + 1 >= args.size()) return Usage(a + " needs a value");
      // Grille writes straight into the position or length grid, whichever the option names.
      if (!Grille(args[++i], a == "--position-grid" ? options.GrillePosition : options.GrilleDuree))
        return Usage(a + " takes 240, 120, 60 or 30, or auto");
      optionImport = true;
    } else if (a == "--lower-octave") {
      options.OctaveInferieure = true;
      optionImport = true;
    } else if (a == "--two-channels") {
      options.DeuxCanaux = true;
      optionImport = true;
    } else if (a == "--keep-tuning") {
      garderAccordage = true;
      optionImport = true;
    } else if (a == "--no-fold") {
      options.ReplierOctaves = false;
      optionImport = true;
    } else if (a == "--strict") {
      strict = true;
      optionImport = true;
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else {
      fichiers.push_back(a);
    }
  }
  // A fixed position grid keeps the usual length grid unless one is given.
  if (options.GrillePosition > 0 && options.GrilleDuree == 0) options.GrilleDuree = 60;
  // Checked after the loop, so the files may be given before or after the options.
  if (fichiers.size() != 2) return Usage("needs IN and OUT");
  const std::string& in = fichiers[0];
  const std::string& out = fichiers[1];
  const std::string ei = FileExtension(in), eo = FileExtension(out);
  // Import options with a score-file input are a usage error, not silently ignored.
  if (optionImport && !EstMidi(ei)) return Usage("the import options apply to a .mid input only");

  cPartition score;
  if (EstMidi(ei)) {
    cImportMidi imp;
    // The error key is translated and the detail added in parentheses.
    if (!imp.ListerPistesMidi(in)) return Erreur(in, Traduire(imp.Erreur) + " (" + imp.Detail + ")");
    if (imp.Entrees.empty()) return Erreur(in, "the file has no track to import");
    // Unless --keep-tuning, the candidate tunings come from data/Tunings.dat; a file that cannot
    // be read gives them an empty text through value_or("").
    if (!garderAccordage)
      options.Accordages = CandidatsBibliotheque(ReadWholeFile(DataRoot::ReadableFile("data/Tunings.dat")).value_or(""));
    // The placement handed to the import; it passes the score, track, bar range and progress
    // callback on to PlaceStrings.
    PlacementImport placement = [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& pr) {
      PlaceStrings(s, t, a, b, pr);
    };
    imp.ImportRapide(score, options, placement);
    // A failed import leaves Erreur non-empty; only the detail is printed here.
    if (!imp.Erreur.empty()) return Erreur(in, imp.Detail);
    // The report is printed even when no note was lost.
    const int perdues = Rapporter(in, imp.Rapports);
    // With --strict any lost note refuses the file before OUT is written; for example 3 lost notes
    // give "3 notes could not be placed, refused with --strict".
    if (strict && perdues > 0)
      return Erreur(in, Pluriel(perdues, "note") + " could not be placed, refused with --strict");
  } else if (ei == ".fw4" || ei == ".fw3" || ei == ".fwt") {
    // The reader is optional in ScoreIo; an empty one is reported instead of called.
    if (!io.Charger) return Erreur(in, "reading score files is not available in this build");
    std::string e;
    if (!io.Charger(in, score, e)) return Erreur(in, e);
  } else {
    return Erreur(in, "converting from '" + ei + "' to MIDI is not available (.fw4, .fw3, .fwt, .mid, .midi and .kar are)");
  }

  // MIDI output uses default export options.
  if (EstMidi(eo)) {
    std::string e;
    if (!ExporterMidi(score, out, MidiOptions{}, &e)) return Erreur(out, e);
  } else if (eo == ".fw4" || eo == ".fw3") {
    // An empty writer is reported as unavailable, as with the reader.
    if (!io.Enregistrer) return Erreur(out, "writing score files is not available in this build");
    std::string e;
    if (!io.Enregistrer(score, out, e)) return Erreur(out, e);
  } else {
    // Reached only after IN was read, so an unsupported output is refused after the load.
    return Erreur(out, "converting MIDI to '" + eo + "' is not available (.fw4, .fw3, .mid and .midi are)");
  }
  return EXIT_OK;
}

}  // namespace fw::cli
