#include "model/Editor.h"

#include <algorithm>

#include "model/Staff.h"

namespace fw {

cEditeur::cEditeur(cPartition& score, cUndoRedo& undo, EditHooks& hooks, EditOptions options)
    : score_(score), undo_(undo), hooks_(hooks), options_(options) {}

bool cEditeur::Modifier(std::string_view nom, const std::function<bool()>& change, bool quitterAccordVide) {
  undo_.MemoriserCurseur(score_);
  if (quitterAccordVide) QuitterAccordVide();
  bool fait = change();
  ValiderCurseur();
  if (!fait) {
    hooks_.CurseurDeplace();
    return false;
  }
  if (cMesurePiste* mp = MesurePisteEC()) mp->CalculerRemplissage();
  hooks_.PartitionModifiee();
  MarquerModifiee(true);
  undo_.Prendre(score_, false, commande_.empty() ? std::string(nom) : commande_);
  hooks_.UndoRedoChange();
  hooks_.CurseurDeplace();
  return true;
}

void cEditeur::MarquerModifiee(bool sauvegardePermise) {
  ++score_.NbModifs;
  if (options_.AutoBackup && sauvegardePermise) {
    if (score_.NbModifs >= options_.AutoBackupEvery) {
      hooks_.Sauvegarder(score_);
      score_.NbModifs = 0;
    } else {
      hooks_.SauvegardeBientot();
    }
  }
  if (score_.Modifiee && !score_.Fraiche) return;
  score_.Modifiee = true;
  score_.Fraiche = false;
  hooks_.EnregistrementPossible();
}

void cEditeur::NouvelEtat() {
  InitCurseur();
  undo_.Vider();
  undo_.Prendre(score_, true);
  hooks_.UndoRedoChange();
  hooks_.PartitionModifiee();
}

bool cEditeur::BasculerEffet(int code, EffectDialogs& dialogs, EffectMemory& memoire) {
  if (!ToggleEffect(score_, code, dialogs, memoire)) {
    hooks_.CurseurDeplace();
    return false;
  }
  score_.SaisieDizaine = false;
  hooks_.MesureModifiee(score_.NumMesureEC, score_.NumPisteEC);
  MarquerModifiee(true);
  undo_.MemoriserCurseur(score_);
  undo_.Prendre(score_, false, commande_.empty() ? std::string("Effet") : commande_);
  hooks_.UndoRedoChange();
  hooks_.CurseurDeplace();
  return true;
}

bool cEditeur::Annuler() {
  if (!undo_.Annuler(score_)) return false;
  ApresRestauration();
  return true;
}

bool cEditeur::Retablir() {
  if (!undo_.Retablir(score_)) return false;
  ApresRestauration();
  return true;
}

// After undo or redo copied a snapshot into the score: the cursor numbers came
// with it; everything derived from them is refreshed.
void cEditeur::ApresRestauration() {
  ValiderCurseur();
  score_.SaisieDizaine = false;
  score_.MarqueLecture = false;
  MarquerModifiee(true);
  hooks_.PartitionModifiee();
  hooks_.UndoRedoChange();
  hooks_.CurseurDeplace();
}

// Puts the cursor numbers back inside the score after any change.
void cEditeur::ValiderCurseur() {
  cPartition& p = score_;
  p.NumPisteEC = std::clamp(p.NumPisteEC, 1, std::max(1, p.NbPistes()));
  p.NumMesureEC = std::clamp(p.NumMesureEC, 1, std::max(1, p.NbMesures()));
  cMesurePiste* mp = p.MesurePisteEC();
  p.NumAccordEC = std::clamp(p.NumAccordEC, 1, std::max(1, mp ? mp->NbAccords() : 1));
  const cPiste* piste = p.Piste(p.NumPisteEC);
  if (!piste) return;
  if (p.CordeEC > 0) {
    p.CordeEC = std::clamp(p.CordeEC, 1, std::max(1, piste->NbCordes));
  } else if (piste->Batterie || !options_.NotationVisible) {
    p.CordeEC = 1;
  } else {
    p.CordeEC = -std::clamp(-p.CordeEC, PasMinimum(*piste), PasMaximum(*piste));
  }
}

}  // namespace fw
