// MusicXML files: export of a whole score (a part per track, tablature
// staves with their tuning, string and fret beside every pitch, effects in
// their MusicXML forms) and import of the files other programs write, both
// as plain .musicxml/.xml text and as compressed .mxl archives.
//
// What a score holds that MusicXML has no place for is listed in a report
// instead of being dropped silently; the import lists likewise what it did
// not take from a file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/Score.h"

namespace fw::files {

// Things left out, counted by kind ("fade in" -> 3), in the order they were
// first met; Lignes() gives one readable line per kind.
class RapportMusicXml {
 public:
  void Ajouter(const std::string& quoi, int n = 1);
  bool Vide() const { return ordre_.empty(); }
  int Compte(const std::string& quoi) const;
  std::vector<std::string> Lignes() const;

 private:
  std::vector<std::string> ordre_;
  std::map<std::string, int> comptes_;
};

// The score as a MusicXML 4.0 partwise document.
std::string ExporterMusicXml(const cPartition& score, RapportMusicXml* rapport = nullptr);

// Reads a MusicXML document (partwise, or timewise which is refused with a
// message) into `score`. On failure `score` is left as it was and `erreur`
// says why in one line.
bool ImporterMusicXml(std::string_view texte, cPartition& score, RapportMusicXml& rapport, std::string& erreur);

// True for the extensions these files use: .musicxml, .xml, .mxl.
bool EstExtensionMusicXml(const std::string& extensionMinuscule);

// Writes the score to `chemin`: compressed when the extension is .mxl,
// plain text otherwise; atomically. False with a reason on failure.
bool EcrireFichierMusicXml(const cPartition& score, const std::filesystem::path& chemin, RapportMusicXml& rapport,
                           std::string& erreur);

// Reads a .musicxml/.xml file or an .mxl archive into `score` (left as it
// was on failure).
bool LireFichierMusicXml(const std::filesystem::path& chemin, cPartition& score, RapportMusicXml& rapport,
                         std::string& erreur);

// The .mxl container: the root document named by META-INF/container.xml.
// False with a reason when the bytes are no such archive.
bool ExtraireMxl(std::string_view octets, std::string& document, std::string& erreur);
bool CreerMxl(const std::string& document, std::string& octets, std::string& erreur);

inline constexpr std::size_t TAILLE_MAX_MUSICXML = 64u * 1024u * 1024u;

}  // namespace fw::files
