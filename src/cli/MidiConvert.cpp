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
#include "tools/StringPlacement.h"

namespace fw::cli {

namespace {

int Erreur(const std::string& fichier, const std::string& message) {
  std::fprintf(stderr, "fretwright-cli: %s: %s\n", fichier.c_str(), message.c_str());
  return EXIT_USER_ERROR;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "fretwright-cli: convert: %s\nusage: fretwright-cli convert IN OUT [--position-grid N] "
                       "[--length-grid N] [--lower-octave] [--two-channels]\n",
               message.c_str());
  return EXIT_USAGE;
}

bool Grille(const std::string& v, int& out) {
  if (v != "240" && v != "120" && v != "60" && v != "30") return false;
  out = std::stoi(v);
  return true;
}

}  // namespace

bool ConversionMidi(const std::vector<std::string>& args) {
  int n = 0;
  for (size_t i = 0; i < args.size() && n < 2; ++i) {
    if (args[i].starts_with("--")) {
      if (args[i] == "--position-grid" || args[i] == "--length-grid") ++i;
      continue;
    }
    ++n;
    if (FileExtension(args[i]) == ".mid") return true;
  }
  return false;
}

int ConvertirMidi(const std::vector<std::string>& args, const ScoreIo& io) {
  std::vector<std::string> fichiers;
  OptionsImport options;
  bool optionImport = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--position-grid" || a == "--length-grid") {
      if (i + 1 >= args.size()) return Usage(a + " needs a value");
      if (!Grille(args[++i], a == "--position-grid" ? options.GrillePosition : options.GrilleDuree))
        return Usage(a + " takes 240, 120, 60 or 30");
      optionImport = true;
    } else if (a == "--lower-octave") {
      options.OctaveInferieure = true;
      optionImport = true;
    } else if (a == "--two-channels") {
      options.DeuxCanaux = true;
      optionImport = true;
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else {
      fichiers.push_back(a);
    }
  }
  if (fichiers.size() != 2) return Usage("needs IN and OUT");
  const std::string& in = fichiers[0];
  const std::string& out = fichiers[1];
  const std::string ei = FileExtension(in), eo = FileExtension(out);
  if (optionImport && ei != ".mid") return Usage("the import options apply to a .mid input only");

  cPartition score;
  if (ei == ".mid") {
    cImportMidi imp;
    if (!imp.ListerPistesMidi(in)) return Erreur(in, Traduire(imp.Erreur) + " (" + imp.Detail + ")");
    if (imp.Entrees.empty()) return Erreur(in, "the file has no track to import");
    PlacementImport placement = [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& pr) {
      PlaceStrings(s, t, a, b, pr);
    };
    imp.ImportRapide(score, options, placement);
    if (!imp.Erreur.empty()) return Erreur(in, imp.Detail);
  } else if (ei == ".fw4" || ei == ".fw3" || ei == ".fwt") {
    if (!io.Charger) return Erreur(in, "reading score files is not available in this build");
    std::string e;
    if (!io.Charger(in, score, e)) return Erreur(in, e);
  } else {
    return Erreur(in, "converting from '" + ei + "' to MIDI is not available (.fw4, .fw3, .fwt and .mid are)");
  }

  if (eo == ".mid") {
    std::string e;
    if (!ExporterMidi(score, out, MidiOptions{}, &e)) return Erreur(out, e);
  } else if (eo == ".fw4" || eo == ".fw3") {
    if (!io.Enregistrer) return Erreur(out, "writing score files is not available in this build");
    std::string e;
    if (!io.Enregistrer(score, out, e)) return Erreur(out, e);
  } else {
    return Erreur(out, "converting MIDI to '" + eo + "' is not available (.fw4, .fw3 and .mid are)");
  }
  return EXIT_OK;
}

}  // namespace fw::cli
