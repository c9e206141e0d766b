// What the editing layer needs from the world around it: questions to the
// user, message boxes, the clipboard file, the automatic backup and playing
// the entered beat. The user interface implements it; tests use a fake.
// Every default does nothing and answers as a user accepting the proposal
// would. What an edit changed is announced by the document (Changements).
#pragma once

#include <optional>
#include <string>

namespace fw {

class cPartition;

enum class ModeCollage { AuCurseur, Inserer, ALaFin };

struct ChoixCollage {
  int Repetitions = 1;
  ModeCollage Mode = ModeCollage::AuCurseur;
};

struct ChoixMarker {
  std::string Nom;
  int32_t Couleur = 255;
};

class EditHooks {
 public:
  virtual ~EditHooks() = default;

  // Messages (texts already translated).
  virtual void Erreur(const std::string& /*texte*/) {}
  virtual void Information(const std::string& /*texte*/) {}
  virtual void Attention(const std::string& /*texte*/) {}

  // Questions.
  virtual bool ConfirmerSuppressionPiste(int /*numero*/) { return true; }
  virtual bool GarderHauteur() { return true; }
  virtual std::optional<ChoixCollage> ChoisirCollage(int /*nbMesures*/) { return ChoixCollage{}; }
  virtual std::optional<int> ChoisirAlternative(int propose) { return propose; }
  virtual std::optional<int> ChoisirNbRepetitions() { return 2; }
  virtual std::optional<ChoixMarker> ChoisirMarker(const ChoixMarker& propose) { return propose; }
  virtual std::optional<int> AllerAMesure(int courante, int /*nbMesures*/) { return courante; }

  // The bar clipboard file; false when it cannot be written or read.
  virtual bool EcrireClipboard(const cPartition& /*clipboard*/) { return true; }
  virtual bool LireClipboard(cPartition& /*clipboard*/) { return false; }
  // The automatic backup (failures are ignored): written now, or due a
  // moment after an edit that did not reach the count of edits between backups.
  virtual void Sauvegarder(const cPartition& /*score*/) {}
  virtual void SauvegardeBientot() {}

  // Plays the cursor beat (play while entering).
  virtual void JouerAccordCurseur() {}
};

}  // namespace fw
