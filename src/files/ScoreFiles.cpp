#include "files/ScoreFiles.h"

#include <system_error>

#include "files/AtomicFile.h"
#include "files/ScoreFormat.h"
#include "files/ScoreWriter.h"
#include "model/Texts.h"

namespace fw::files {

MessageFichier MessageErreur(std::string cleTitre, std::string cleTexte) {
  MessageFichier m;
  m.Titre = Traduire(cleTitre);
  m.Texte = Traduire(cleTexte);
  m.CleTitre = std::move(cleTitre);
  m.CleTexte = std::move(cleTexte);
  m.Icone = IconeMessage::Erreur;
  m.Boutons = BoutonsMessage::Ok;
  return m;
}

void RecreerPartition(cPartition& score, const cInformations& infoDefaut) {
  score.Vider();
  score.Informations = cInformations{};
  score.Reserve = 0;
  score.ChordList.clear();
  score.OrigineClipboard = {};
  score.MidiChannels = {};
  score.NewScore(infoDefaut);
}

bool SaveScore(cPartition& score, const std::filesystem::path& chemin, int version, bool sansBackup,
               const FileOptions& options, FileUi& ui, bool partitionCourante) {
  if (options.AutoBackup && !sansBackup && partitionCourante) {
    EcrireBackup(score, options, ui);
    score.NbModifs = 0;
  }
  if (const cMesure* m = score.Mesure(1)) score.Tonalite = m->Tonalite;
  std::string octets = EcrireScore(score, version == VERSION_300 ? VERSION_300 : VERSION_406);
  if (!EcrireFichierAtomique(chemin, octets)) {
    ui.AfficherMessage(MessageErreur("Dlg-Erreur", "MidiExp-EcritureFichierImpossibleEnregAb"));
    return false;
  }
  if (!sansBackup) ui.AjouterFichierRecent(chemin.string());
  return true;
}

bool EcrireBackup(cPartition& score, const FileOptions& options, FileUi& ui) {
  std::error_code ec;
  std::filesystem::create_directories(options.DossierTmp, ec);
  return SaveScore(score, options.DossierTmp / NOM_BACKUP, VERSION_406, true, options, ui);
}

bool NoterModification(cPartition& score, const FileOptions& options, FileUi& ui) {
  ++score.NbModifs;
  if (!options.AutoBackup || score.NbModifs < options.AutoBackupEvery) return false;
  EcrireBackup(score, options, ui);
  score.NbModifs = 0;
  return true;
}

bool LoadScore(cPartition& score, const std::filesystem::path& chemin, const FileOptions& options, FileUi& ui,
               LoadResult* details) {
  LoadResult local;
  LoadResult& res = details ? *details : local;
  res = LoadResult{};
  RecreerPartition(score, options.InfoDefaut);
  std::optional<std::string> octets = LireFichier(chemin);
  if (!octets) {
    res.Status = LoadStatus::Incorrect;
    ui.AfficherMessage(MessageErreur("Dlg-Erreur", "Fichier-AccesImpossible"));
    return false;
  }
  res = LireScore(*octets, score);
  // A recognised header makes the file's folder the open dialog's, even
  // when the body then turns out damaged.
  if (res.Version != 0) ui.DefinirDossierOuverture(chemin.parent_path().string());
  if (res.Status != LoadStatus::Ok) {
    RecreerPartition(score, options.InfoDefaut);
    const char* cle = res.Status == LoadStatus::VersionAncienne ? "Fichier-VersionAncienne" : "Fichier-Incorrect";
    ui.AfficherMessage(MessageErreur("Dlg-Erreur", cle));
    return false;
  }
  // Saving must never overwrite a file of an older version: the score takes
  // the name with the current extension.
  std::string nom = chemin.string();
  std::string ext = chemin.extension().string();
  bool connu = ext == ".fwt" || ext == ".fw3" || ext == ".fw4";
  if (connu) {
    ui.AjouterFichierRecent(nom);
    nom.replace(nom.size() - 3, 3, "fw4");
  }
  score.NomFichier = nom;
  score.NomCourt = std::filesystem::path(nom).filename().string();
  score.Modifiee = false;
  score.Fraiche = false;
  return true;
}

}  // namespace fw::files
