#include "files/ScoreFiles.h"

#include <optional>
#include <system_error>

#include "model/FileIo.h"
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

namespace {

std::string AvecNom(std::string texte, const std::string& nom) {
  const size_t pos = texte.find("#1");
  if (pos != std::string::npos) texte.replace(pos, 2, nom);
  return texte;
}

// An error box whose first line names the file and the operation, followed
// by the reason.
MessageFichier ErreurSurFichier(const char* cleTete, const std::filesystem::path& chemin, std::string cleRaison) {
  MessageFichier m = MessageErreur("Dlg-Erreur", std::move(cleRaison));
  m.Texte = AvecNom(Traduire(cleTete), chemin.string()) + "\n\n" + m.Texte;
  return m;
}

// Passes the messages on and keeps the rest (recent files, the open
// dialog's folder) to itself: reading the backup is not opening a file.
class MessagesSeuls : public FileUi {
 public:
  explicit MessagesSeuls(FileUi& ui) : ui_(ui) {}
  void AfficherMessage(const MessageFichier& message) override { ui_.AfficherMessage(message); }
  void AjouterFichierRecent(const std::string&) override {}
  void DefinirDossierOuverture(const std::string&) override {}

 private:
  FileUi& ui_;
};

}  // namespace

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
  score.SaisieDizaine = false;
  }
  if (const cMesure* m = score.Mesure(1)) score.Tonalite = m->Tonalite;
  std::string octets = EcrireScore(score, version == VERSION_300 ? VERSION_300 : VERSION_406);
  if (!WriteFileAtomically(chemin, octets)) {
    ui.AfficherMessage(ErreurSurFichier("Fichier-EnregistrementImpossible", chemin,
                                        "MidiExp-EcritureFichierImpossibleEnregAb"));
    return false;
  }
  if (!sansBackup) ui.AjouterFichierRecent(chemin.string());
  return true;
}

bool EcrireBackup(cPartition& score, const FileOptions& options, FileUi& ui) {
  std::error_code ec;
  std::filesystem::create_directories(options.DossierTmp, ec);
  // The old name goes first: a backup whose name could not follow comes
  // back untitled rather than under another score's name.
  const std::filesystem::path nom = options.DossierTmp / NOM_BACKUP_FICHIER;
  std::filesystem::remove(nom, ec);
  if (!SaveScore(score, options.DossierTmp / NOM_BACKUP, VERSION_406, true, options, ui)) return false;
  return WriteFileAtomically(nom, score.NomFichier);
}

bool RestaurerBackup(cPartition& score, const FileOptions& options, FileUi& ui) {
  MessagesSeuls messages(ui);
  if (!LoadScore(score, options.DossierTmp / NOM_BACKUP, options, messages)) return false;
  std::optional<std::string> nom = ReadWholeFile(options.DossierTmp / NOM_BACKUP_FICHIER, 64 * 1024);
  score.NomFichier = nom ? *nom : std::string();
  score.NomCourt = score.NomFichier.empty() ? std::string()
                                            : std::filesystem::path(score.NomFichier).filename().string();
  score.Modifiee = true;
  score.Fraiche = false;
  return true;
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
  std::optional<std::string> octets = ReadWholeFile(chemin, kMaxScoreFileBytes);
  if (!octets) {
    res.Status = LoadStatus::Incorrect;
    ui.AfficherMessage(ErreurSurFichier("Fichier-OuvertureImpossible", chemin, "Fichier-AccesImpossible"));
    return false;
  }
  // Read aside: the score in hand stays until the new one has loaded.
  cPartition lu;
  RecreerPartition(lu, options.InfoDefaut);
  res = LireScore(*octets, lu);
  // A recognised header makes the file's folder the open dialog's, even
  // when the body then turns out damaged.
  if (res.Version != 0) ui.DefinirDossierOuverture(chemin.parent_path().string());
  if (res.Status != LoadStatus::Ok) {
    const char* cle = res.Status == LoadStatus::VersionAncienne ? "Fichier-VersionAncienne"
                      : res.LooksLikeScoreFile                  ? "Fichier-Endommage"
                                                                : "Fichier-Incorrect";
    ui.AfficherMessage(ErreurSurFichier("Fichier-OuvertureImpossible", chemin, cle));
    return false;
  }
  score.CopierDepuis(lu);
  score.Reserve = lu.Reserve;
  score.ChordList = std::move(lu.ChordList);
  score.OrigineClipboard = lu.OrigineClipboard;
  score.NbModifs = 0;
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
