// What the score file operations need from the user interface: a message
// box, the recently used files and the open dialog's folder. The editor
// implements it; tests use a fake that records what was raised.
#pragma once

#include <string>

namespace fw::files {

enum class IconeMessage { Erreur, Avertissement, Information, Question };
enum class BoutonsMessage { Ok, OuiNon, OuiNonAnnuler };

struct MessageFichier {
  std::string CleTitre;  // translation keys
  std::string CleTexte;
  std::string Titre;  // their texts, looked up with fw::Traduire
  std::string Texte;
  IconeMessage Icone = IconeMessage::Erreur;
  BoutonsMessage Boutons = BoutonsMessage::Ok;
};

class FileUi {
 public:
  virtual ~FileUi() = default;
  virtual void AfficherMessage(const MessageFichier& message) = 0;
  virtual void AjouterFichierRecent(const std::string& chemin) = 0;
  virtual void DefinirDossierOuverture(const std::string& dossier) = 0;
};

// Builds an error box message from two keys.
MessageFichier MessageErreur(std::string cleTitre, std::string cleTexte);

}  // namespace fw::files
