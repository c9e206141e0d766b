#include "model/UndoRedo.h"

#include <algorithm>

namespace fw {

void cUndoRedo::Prendre(const cPartition& score, bool force) {
  if (NoUndoRedo && !force) return;
  if (nbAnnules_ > 0) {
    // The undone states go; the others move down to start at slot 1.
    for (int i = 0; i < nbAnnules_; ++i) recycle_ = std::move(slots_[i]);
    std::rotate(slots_.begin(), slots_.begin() + nbAnnules_, slots_.end());
    nbSnapshots_ -= nbAnnules_;
    nbAnnules_ = 0;
  }
  std::unique_ptr<cPartition> nouveau;
  if (nbSnapshots_ == kSlots) {
    nouveau = std::move(slots_[kSlots - 1]);
  } else if (recycle_) {
    nouveau = std::move(recycle_);
  } else {
    nouveau = std::make_unique<cPartition>();
  }
  for (int i = kSlots - 1; i > 0; --i) slots_[i] = std::move(slots_[i - 1]);
  nouveau->CopierDepuis(score);
  slots_[0] = std::move(nouveau);
  nbSnapshots_ = std::min(nbSnapshots_ + 1, kSlots);
}

void cUndoRedo::MemoriserCurseur(const cPartition& score) {
  if (NoUndoRedo || nbSnapshots_ <= nbAnnules_) return;
  // The slot of the state the score is in: the newest one unless undo steps
  // were taken (those states are discarded by the next snapshot anyway).
  cPartition& s = *slots_[nbAnnules_];
  s.NumPisteEC = score.NumPisteEC;
  s.NumMesureEC = score.NumMesureEC;
  s.NumAccordEC = score.NumAccordEC;
  s.CordeEC = score.CordeEC;
}

bool cUndoRedo::Annuler(cPartition& score) {
  if (!PeutAnnuler()) return false;
  score.CopierDepuis(*slots_[nbAnnules_ + 1]);
  ++nbAnnules_;
  return true;
}

bool cUndoRedo::Retablir(cPartition& score) {
  if (!PeutRetablir()) return false;
  score.CopierDepuis(*slots_[nbAnnules_ - 1]);
  --nbAnnules_;
  return true;
}

void cUndoRedo::Vider() {
  for (auto& s : slots_) {
    if (s) recycle_ = std::move(s);
  }
  nbSnapshots_ = 0;
  nbAnnules_ = 0;
}

}  // namespace fw
