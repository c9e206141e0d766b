// Shared helpers of the file tests: a fake user interface that records what
// was raised, a temporary folder, and loading from bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/FileUi.h"
#include "files/ScoreFiles.h"
#include "files/ScoreReader.h"

namespace fw::test {

// Records what the file code asks of its interface instead of showing anything. Messages and
// recent files are appended in order, and the open folder keeps only the last value given.
class FakeUi : public files::FileUi {
 public:
  void AfficherMessage(const files::MessageFichier& m) override { Messages.push_back(m); }
  void AjouterFichierRecent(const std::string& chemin) override { Recents.push_back(chemin); }
  void DefinirDossierOuverture(const std::string& dossier) override { Dossier = dossier; }

  // The text keys of the recorded messages in the order they were raised, for comparing with an
  // expected list.
  std::vector<std::string> Cles() const {
    std::vector<std::string> c;
    for (const auto& m : Messages) c.push_back(m.CleTexte);
    return c;
  }

  std::vector<files::MessageFichier> Messages;
  std::vector<std::string> Recents;
  std::string Dossier;
};

class TempDir {
 public:
  TempDir() {
    std::string modele = (std::filesystem::temp_directory_path() / "fw_files_XXXXXX").string();
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder, writing into the
    // string in place, hence data().
    Path = mkdtemp(modele.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failures instead of throwing, so the destructor never
    // throws.
    std::filesystem::remove_all(Path, ec);
  }
  std::filesystem::path operator/(const std::string& nom) const { return Path / nom; }
  std::filesystem::path Path;
};

inline void EcrireOctets(const std::filesystem::path& p, const std::string& octets) {
  std::ofstream(p, std::ios::binary) << octets;
}

inline std::string LireOctets(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Reads bytes into a new score; returns the status.
inline files::LoadStatus Lire(const std::string& octets, cPartition& s, int* version = nullptr) {
  // The score is recreated before each read, so one cPartition can be reused across calls. version
  // is written only when a pointer is passed.
  files::RecreerPartition(s, {});
  files::LoadResult r = files::LireScore(octets, s);
  if (version) *version = r.Version;
  return r.Status;
}

}  // namespace fw::test
