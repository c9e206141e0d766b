#include "model/Document.h"

namespace fw {

Document::Document(EditHooks& hooks, EditOptions options, int niveaux)
    : undo_(niveaux), editeur_(score_, undo_, hooks, options) {
  editeur_.Annonce = [this](const Changements& annonce) {
    Changements c = annonce;
    // The selection follows the score: gone with a replaced score, kept
    // inside it after an edit.
    if (!selection_.Vide() && c.ContientUn({Aspect::Remplacee, Aspect::Structure, Aspect::Mesures})) {
      const Selection avant = selection_;
      if (c.Contient(Aspect::Remplacee)) selection_.Effacer();
      else selection_.Valider(score_);
      if (!(avant == selection_)) c.Ajouter(Aspect::Selection);
    }
    for (const auto& abonne : abonnes_) abonne(c);
  };
}

void Document::Choisir(const Selection& s) {
  if (s == selection_) return;
  selection_ = s;
  editeur_.Annoncer({Aspect::Selection});
}

void Document::Abonner(std::function<void(const Changements&)> abonne) { abonnes_.push_back(std::move(abonne)); }

void Document::Nouveau(const cInformations& defauts) {
  score_.NewScore(defauts);
  Charge();
}

void Document::Charge() {
  score_.RecalculerRemplissages();
  editeur_.NouvelEtat();
}

std::shared_ptr<const ScoreSnapshot> Document::Instantane() {
  std::shared_ptr<const ScoreSnapshot> s = undo_.EtatCourant();
  if (s && !undo_.NoUndoRedo) return s;
  // With undo switched off the history holds only the state at load time;
  // a new state still shares what did not change since.
  return ScoreSnapshot::Prendre(score_, s.get());
}

}  // namespace fw
