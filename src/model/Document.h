// Document: one open score and everything that belongs to it.
//
// The main window holds a Document, never a bare score: the score, its undo
// history, the editor that runs every edit, the file it came from, whether it
// changed since it was saved, and the view settings the window keeps for it.
// The player reads Instantane(), an immutable state of the score that later
// edits never change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Changes.h"
#include "model/Editor.h"
#include "model/EditHooks.h"
#include "model/Score.h"
#include "model/Selection.h"
#include "model/UndoRedo.h"

namespace fw {

// How the window shows this document; kept with it so that a reopened
// document comes back as it was left.
struct ViewState {
  bool Multipiste = false;       // every visible track, or the cursor track alone
  bool NotationVisible = true;   // standard notation under the tablature
  bool Horizontal = false;       // one long line instead of lines of measures
  int DefilementX = 0;           // scroll position in layout pixels
  int DefilementY = 0;
  int Zoom = 100;                // percent
};

class Document {
 public:
  // `niveaux` is the undo depth (the "Undo levels" setting).
  explicit Document(EditHooks& hooks, EditOptions options = {}, int niveaux = cUndoRedo::kNiveauxDefaut);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  cPartition& Partition() { return score_; }
  const cPartition& Partition() const { return score_; }
  cUndoRedo& Historique() { return undo_; }
  const cUndoRedo& Historique() const { return undo_; }
  cEditeur& Editeur() { return editeur_; }
  ViewState& Vue() { return vue_; }
  const ViewState& Vue() const { return vue_; }

  // The beats the user selected (empty when none). It is kept inside the
  // score after every edit and cleared when the score is replaced.
  const Selection& Choix() const { return selection_; }
  // Replaces the selection and announces it when it changed.
  void Choisir(const Selection& s);
  void EffacerChoix() { Choisir(Selection()); }

  // The file the score was loaded from or saved to; empty for a new score.
  const std::string& Chemin() const { return score_.NomFichier; }
  // Changed since it was loaded or saved (a fresh untouched score is not).
  bool Modifie() const { return score_.Modifiee && !score_.Fraiche; }

  // A new default score: the history restarts from it.
  void Nouveau(const cInformations& defauts);
  // The score was replaced (loaded from a file, recovered): the cursor goes
  // to the start and the history restarts from this state.
  void Charge();

  // Whoever shows the document is told, once per edit, undo, redo or
  // cursor move, what it changed.
  void Abonner(std::function<void(const Changements&)> abonne);
  // Announces a change made outside the editor (the player's cursor, the
  // view settings) as the editor announces its edits.
  void Annoncer(const Changements& c) { editeur_.Annoncer(c); }

  // The newest state of the score as an immutable snapshot (taken when the
  // history holds none, e.g. with undo switched off).
  std::shared_ptr<const ScoreSnapshot> Instantane();

 private:
  cPartition score_;
  cUndoRedo undo_;
  cEditeur editeur_;
  ViewState vue_;
  Selection selection_;
  std::vector<std::function<void(const Changements&)>> abonnes_;
};

}  // namespace fw
