// The score browser's catalogue: the files of a folder and its sub-folders
// that the editor opens (score files of every version) or imports (MIDI,
// ASCII tablature, MusicXML), each summed up from what its start says, fast
// enough to list thousands of files while the user looks.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {
class cPartition;
}

namespace fw::files {

enum class SorteFichier { Partition, Midi, Tablature, MusicXml };

struct FicheFichier {
  std::filesystem::path Chemin;
  SorteFichier Sorte = SorteFichier::Partition;
  std::string Titre;
  std::string Artiste;
  int Pistes = 0;   // 0: not known (tablature)
  int Mesures = 0;  // 0: not known
  int Tempo = 0;    // 0: not known
  int Version = 0;  // score files: the version number (400 for 4.00)
  bool Endommage = false;
  bool operator==(const FicheFichier&) const = default;
};

// The kind a file name stands for by its extension (any case); nothing for
// the files the browser does not list.
std::optional<SorteFichier> SorteDepuisNom(const std::filesystem::path& chemin);

// The files of `dossier` and its sub-folders whose names the browser lists,
// sorted by path; folders that cannot be read are skipped, links to folders
// not followed. `arreter` is asked now and then; true ends the listing.
std::vector<std::filesystem::path> ListerFichiers(const std::filesystem::path& dossier,
                                                  const std::function<bool()>& arreter = {});

// What the file's start says. Never throws: a file that cannot be read or
// is damaged comes back marked so, its title the file's name. Nothing when
// the file is not of its kind after all (a .txt without tablature, an .xml
// that is no MusicXML).
std::optional<FicheFichier> LireFiche(const std::filesystem::path& chemin);

// Reads a listed file whole into `score`: a score file as it is, an import
// as the quick import makes it (MIDI with its strings placed, a tablature
// into one six-string track, MusicXML). False with a one-line reason.
bool LireFichierListe(const std::filesystem::path& chemin, cPartition& score, std::string& erreur);

}  // namespace fw::files
