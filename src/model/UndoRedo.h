// cUndoRedo: the undo history, a list of score states.
//
// Slot 1 holds the state after the latest edit; undo restores an older
// state into the score, redo a newer one. Each state carries the cursor
// numbers, so undo also puts the cursor back, and the name of the command
// that produced it, so the menu can say what Undo and Redo would do. States
// share what edits did not touch (see ScoreSnapshot), so a deep history
// costs little. The depth is the number of steps that can be taken back:
// Niveaux() + 1 states are kept.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "model/Score.h"
#include "model/Snapshot.h"

namespace fw {

class cUndoRedo {
 public:
  static constexpr int kNiveauxDefaut = 100;
  static constexpr int kNiveauxMinimum = 4;
  static constexpr int kNiveauxMaximum = 10000;

  explicit cUndoRedo(int niveaux = kNiveauxDefaut);

  bool NoUndoRedo = false;  // the configuration switch that turns the store off

  int Niveaux() const { return niveaux_; }
  // Sets the depth (clamped to kNiveauxMinimum..kNiveauxMaximum); the
  // oldest states beyond it are dropped.
  void DefinirNiveaux(int niveaux);

  int NbSnapshots() const { return static_cast<int>(slots_.size()); }
  int NbAnnules() const { return nbAnnules_; }
  // Slot i (1 = newest) or nullptr.
  std::shared_ptr<const ScoreSnapshot> Snapshot(int i) const {
    return i >= 1 && i <= NbSnapshots() ? slots_[i - 1] : nullptr;
  }
  // The state the score is in (slot NbAnnules + 1), or nullptr when none.
  std::shared_ptr<const ScoreSnapshot> EtatCourant() const { return Snapshot(nbAnnules_ + 1); }

  // Takes a snapshot of `score` after an edit named `nom` (ignored with
  // NoUndoRedo unless forced). Undone states are discarded first.
  void Prendre(const cPartition& score, bool force = false, std::string nom = {});
  // Stores the cursor numbers of `score` into the state the score is in, so
  // that undoing to it puts the cursor where the next edit began.
  void MemoriserCurseur(const cPartition& score);
  // Undo / redo into `score`; false when there is nothing to take back.
  bool Annuler(cPartition& score);
  bool Retablir(cPartition& score);
  void Vider();

  // While a group is open, every snapshot after the group's first one
  // replaces it instead of adding a state: the edits made meanwhile are
  // one undo step, named `nom` when the group closes (see GroupeAnnulation).
  void OuvrirGroupe();
  void FermerGroupe(const std::string& nom);

  bool PeutAnnuler() const { return !NoUndoRedo && NbSnapshots() - nbAnnules_ > 1; }
  bool PeutRetablir() const { return !NoUndoRedo && nbAnnules_ > 0; }
  // The command names Undo and Redo would take back or do again; empty when
  // there is none or the edit had no name.
  std::string NomAnnuler() const;
  std::string NomRetablir() const;

 private:
  std::deque<std::shared_ptr<ScoreSnapshot>> slots_;  // front: newest
  int niveaux_ = kNiveauxDefaut;
  int nbAnnules_ = 0;
  int groupes_ = 0;
  bool groupeEntame_ = false;  // the open group has taken its state
};

// Makes the edits run while it lives one undo step.
class GroupeAnnulation {
 public:
  GroupeAnnulation(cUndoRedo& undo, std::string nom) : undo_(undo), nom_(std::move(nom)) { undo_.OuvrirGroupe(); }
  ~GroupeAnnulation() { undo_.FermerGroupe(nom_); }
  GroupeAnnulation(const GroupeAnnulation&) = delete;
  GroupeAnnulation& operator=(const GroupeAnnulation&) = delete;

 private:
  cUndoRedo& undo_;
  std::string nom_;
};

}  // namespace fw
