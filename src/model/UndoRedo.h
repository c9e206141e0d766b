// cUndoRedo: undo and redo over whole-score snapshots.
//
// Up to five copies of the score: slot 1 holds the state after the latest
// edit; undo copies an older snapshot back into the score, redo a newer one.
// Each snapshot carries the cursor numbers, so undo also puts the cursor back.
#pragma once

#include <array>
#include <memory>

#include "model/Score.h"

namespace fw {

class cUndoRedo {
 public:
  static constexpr int kSlots = 5;

  bool NoUndoRedo = false;  // the configuration switch that turns the store off

  int NbSnapshots() const { return nbSnapshots_; }
  int NbAnnules() const { return nbAnnules_; }
  // Slot i (1 = newest) or nullptr.
  const cPartition* Snapshot(int i) const {
    return i >= 1 && i <= nbSnapshots_ ? slots_[i - 1].get() : nullptr;
  }

  // Takes a snapshot of `score` after an edit (ignored with NoUndoRedo unless
  // forced). Undone states are discarded first.
  void Prendre(const cPartition& score, bool force = false);
  // Stores the cursor numbers of `score` into the newest snapshot, so that
  // undoing to it puts the cursor where the next edit began.
  void MemoriserCurseur(const cPartition& score);
  // Undo / redo into `score`; false when there is nothing to take back.
  bool Annuler(cPartition& score);
  bool Retablir(cPartition& score);
  void Vider();

  bool PeutAnnuler() const { return !NoUndoRedo && nbSnapshots_ - nbAnnules_ > 1; }
  bool PeutRetablir() const { return !NoUndoRedo && nbAnnules_ > 0; }

 private:
  std::array<std::unique_ptr<cPartition>, kSlots> slots_;
  std::unique_ptr<cPartition> recycle_;  // a freed snapshot whose buffers the next copy reuses
  int nbSnapshots_ = 0;
  int nbAnnules_ = 0;
};

}  // namespace fw
