// Finger numbers of chord diagrams: the shape key (CleForme), the stored
// fingerings of the fingering file with their look-up and write-back, and
// the automatic fingering (DoigteAuto) for shapes the file does not know.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "tools/ChordSearch.h"

namespace fw {

inline constexpr uint8_t DOIGT_AUCUN = 255;    // no finger (stored as -1)
inline constexpr uint8_t DOIGT_INCONNU = 254;  // not yet known

// The shape of a diagram relative to its lowest fretted fret.
std::string CleForme(const Frettes& cases, const Barres& barres);
// The keys to try for a shape on a track of n strings, in order.
std::vector<std::string> ClesDoigte(const std::string& forme, int nb_cordes);
// The key a hand-set fingering is stored under.
std::string CleEcriture(const std::string& forme, int nb_cordes);

// Seven characters, one per string 1 .. 7: "0" (thumb) .. "4", or "X".
// Empty when the shape needs more than four fingers or has no note.
std::string DoigteAuto(const std::string& forme);

// Where the fingering file lives. The shipped file is only read; the user's
// copy is read first and receives the fingerings set by hand.
struct FichiersDoigtes {
  std::filesystem::path Livre;
  std::filesystem::path Utilisateur;
};

// The section "ChordFingering" of the fingering files.
class cDoigtes {
 public:
  cDoigtes() = default;
  explicit cDoigtes(FichiersDoigtes fichiers);

  std::optional<std::string> Chercher(const std::string& cle) const;
  // Stores key=value in the user's file; false with a message on failure.
  bool Ecrire(const std::string& cle, const std::string& valeur, std::string* erreur);

  static constexpr const char* kSection = "ChordFingering";

 private:
  static void Charger(const std::filesystem::path& chemin, std::map<std::string, std::string>& vers);
  FichiersDoigtes fichiers_;
  std::map<std::string, std::string> livre_, utilisateur_;
};

// Fills r.Doigte from the file, or by DoigteAuto when the shape is not
// stored: fretted strings get a finger (or DOIGT_INCONNU), others none.
void ChercherDoigte(ChordRecord& r, int nb_cordes, const cDoigtes& fichier);
// At least one finger and none unknown.
bool DoigteComplet(const ChordRecord& r);
// Writes r's fingering back when every fretted string has a finger.
bool EnregistrerDoigte(const ChordRecord& r, int nb_cordes, cDoigtes& fichier, std::string* erreur);

}  // namespace fw
