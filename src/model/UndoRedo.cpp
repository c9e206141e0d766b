#include "model/UndoRedo.h"

#include <algorithm>

namespace fw {

cUndoRedo::cUndoRedo(int niveaux) { DefinirNiveaux(niveaux); }

void cUndoRedo::DefinirNiveaux(int niveaux) {
  niveaux_ = std::clamp(niveaux, kNiveauxMinimum, kNiveauxMaximum);
  while (NbSnapshots() > niveaux_ + 1 && NbSnapshots() - 1 > nbAnnules_) slots_.pop_back();
}

void cUndoRedo::Prendre(const cPartition& score, bool force, std::string nom) {
  if (NoUndoRedo && !force) return;
  // The undone states go; the state the score was in becomes the newest.
  slots_.erase(slots_.begin(), slots_.begin() + nbAnnules_);
  nbAnnules_ = 0;
  const ScoreSnapshot* precedent = slots_.empty() ? nullptr : slots_.front().get();
  std::shared_ptr<ScoreSnapshot> s = ScoreSnapshot::Prendre(score, precedent);
  if (groupes_ > 0 && groupeEntame_ && !slots_.empty()) {
    // Later edits of a group replace its state; the cursor it started from stays.
    s->Nom = slots_.front()->Nom;
    slots_.front() = std::move(s);
    return;
  }
  if (groupes_ > 0) groupeEntame_ = true;
  s->Nom = std::move(nom);
  slots_.push_front(std::move(s));
  while (NbSnapshots() > niveaux_ + 1) slots_.pop_back();
}

void cUndoRedo::MemoriserCurseur(const cPartition& score) {
  if (NoUndoRedo || NbSnapshots() <= nbAnnules_) return;
  // The slot of the state the score is in: the newest one unless undo steps
  // were taken (those states are discarded by the next snapshot anyway).
  ScoreSnapshot& s = *slots_[nbAnnules_];
  s.NumPisteEC = score.NumPisteEC;
  s.NumMesureEC = score.NumMesureEC;
  s.NumAccordEC = score.NumAccordEC;
  s.CordeEC = score.CordeEC;
}

bool cUndoRedo::Annuler(cPartition& score) {
  if (!PeutAnnuler()) return false;
  slots_[nbAnnules_ + 1]->Restaurer(score);
  ++nbAnnules_;
  return true;
}

bool cUndoRedo::Retablir(cPartition& score) {
  if (!PeutRetablir()) return false;
  slots_[nbAnnules_ - 1]->Restaurer(score);
  --nbAnnules_;
  return true;
}

void cUndoRedo::OuvrirGroupe() {
  if (groupes_++ == 0) groupeEntame_ = false;
}

void cUndoRedo::FermerGroupe(const std::string& nom) {
  if (groupes_ == 0 || --groupes_ > 0) return;
  if (groupeEntame_ && !nom.empty() && !slots_.empty() && nbAnnules_ == 0) slots_.front()->Nom = nom;
  groupeEntame_ = false;
}

void cUndoRedo::Vider() {
  slots_.clear();
  nbAnnules_ = 0;
}

std::string cUndoRedo::NomAnnuler() const { return PeutAnnuler() ? slots_[nbAnnules_]->Nom : std::string(); }

std::string cUndoRedo::NomRetablir() const {
  return PeutRetablir() ? slots_[nbAnnules_ - 1]->Nom : std::string();
}

}  // namespace fw
