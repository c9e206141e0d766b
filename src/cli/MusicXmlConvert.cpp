// fretwright-cli convert with MusicXML files.
#include "cli/MusicXmlConvert.h"

#include <cstdio>

#include "cli/Commands.h"
#include "files/MusicXml.h"
#include "model/FileIo.h"

namespace fw::cli {

namespace {

// Prints the message after the file name and returns EXIT_USER_ERROR.
int Erreur(const std::string& fichier, const std::string& message) {
  std::fprintf(stderr, "fretwright-cli: %s: %s\n", fichier.c_str(), message.c_str());
  return EXIT_USER_ERROR;
}

// Prints each report line with the file name and the kind of loss before it.
void Rapporter(const std::string& fichier, const char* quoi, const files::RapportMusicXml& r) {
  for (const std::string& l : r.Lignes()) std::fprintf(stderr, "fretwright-cli: %s: %s %s\n", fichier.c_str(), quoi, l.c_str());
}

// Input score extensions only; outputs are limited to .fw4 and .fw3 separately.
bool EstScore(const std::string& e) { return e == ".fw4" || e == ".fw3" || e == ".fwt"; }

}  // namespace

bool ConversionMusicXml(const std::vector<std::string>& args) {
  int n = 0;
  for (const std::string& a : args) {
    if (a.starts_with("--")) continue;
    if (n++ < 2 && files::EstExtensionMusicXml(FileExtension(a))) return true;
  }
  return false;
}

// Takes no options at all: the first one is refused with EXIT_USAGE.
int ConvertirMusicXml(const std::vector<std::string>& args, const ScoreIo& io) {
  std::vector<std::string> fichiers;
  for (const std::string& a : args) {
    if (a.starts_with("--")) {
      std::fprintf(stderr, "fretwright-cli: convert: option %s is not available for MusicXML files\n", a.c_str());
      return EXIT_USAGE;
    }
    fichiers.push_back(a);
  }
  if (fichiers.size() != 2) {
    std::fprintf(stderr, "fretwright-cli: convert: needs IN and OUT\nusage: fretwright-cli convert IN OUT\n");
    return EXIT_USAGE;
  }
  const std::string& in = fichiers[0];
  const std::string& out = fichiers[1];
  const std::string ei = FileExtension(in), eo = FileExtension(out);
  const bool xmlIn = files::EstExtensionMusicXml(ei), xmlOut = files::EstExtensionMusicXml(eo);
  // Both extensions are checked before anything is read, so an unsupported OUT fails without
  // loading IN.
  if (!xmlIn && !EstScore(ei))
    return Erreur(in, "converting from '" + ei + "' to MusicXML is not available (.fw4, .fw3 and .fwt are)");
  if (!xmlOut && eo != ".fw4" && eo != ".fw3")
    return Erreur(out, "converting MusicXML to '" + eo + "' is not available (.fw4, .fw3, .musicxml, .xml and .mxl are)");

  cPartition score;
  std::string erreur;
  if (xmlIn) {
    files::RapportMusicXml r;
    if (!files::LireFichierMusicXml(in, score, r, erreur)) return Erreur(in, erreur);
    // What the reader could not import is listed even though the read succeeded.
    Rapporter(in, "not imported:", r);
  } else {
    if (!io.Charger) return Erreur(in, "reading score files is not available in this build");
    if (!io.Charger(in, score, erreur)) return Erreur(in, erreur);
  }
  if (xmlOut) {
    files::RapportMusicXml r;
    if (!files::EcrireFichierMusicXml(score, out, r, erreur)) return Erreur(out, erreur);
    // Score content that has no MusicXML form is listed after a successful write.
    Rapporter(out, "no MusicXML form:", r);
  } else {
    if (!io.Enregistrer) return Erreur(out, "writing score files is not available in this build");
    if (!io.Enregistrer(score, out, erreur)) return Erreur(out, erreur);
  }
  return EXIT_OK;
}

}  // namespace fw::cli
