#include "model/Editor.h"

#include <algorithm>

#include "model/Staff.h"

namespace fw {

cEditeur::cEditeur(cPartition& score, cUndoRedo& undo, EditHooks& hooks, EditOptions options)
    : score_(score), undo_(undo), hooks_(hooks), options_(options) {}

bool cEditeur::Modifier(std::string_view nom, const std::function<bool()>& change, bool quitterAccordVide) {
  Lot lot(*this);
  undo_.MemoriserCurseur(score_);
  const std::shared_ptr<const ScoreSnapshot> avant = undo_.EtatCourant();
  if (quitterAccordVide) QuitterAccordVide();
  bool fait = change();
  ValiderCurseur();
  // The cursor is announced whatever happened: the command states follow it.
  annonce_.Ajouter(Aspect::Curseur);
  if (!fait) return false;
  if (cMesurePiste* mp = MesurePisteEC()) mp->CalculerRemplissage();
  MarquerModifiee(true);
  undo_.Prendre(score_, false, commande_.empty() ? std::string(nom) : commande_);
  AnnoncerEtat(avant.get());
  return true;
}

void cEditeur::Annoncer(const Changements& c) {
  annonce_.Fusionner(c);
  if (lots_ == 0) EnvoyerAnnonce();
}

void cEditeur::EnvoyerAnnonce() {
  if (annonce_.Vide()) return;
  Changements c = std::move(annonce_);
  annonce_ = {};
  c.Normaliser();
  if (Annonce) Annonce(c);
}

void cEditeur::AnnoncerEtat(const ScoreSnapshot* avant) {
  const std::shared_ptr<const ScoreSnapshot> apres = undo_.EtatCourant();
  annonce_.Ajouter(Aspect::Historique);
  if (avant && apres && apres.get() != avant && !undo_.NoUndoRedo) {
    annonce_.Fusionner(apres->Comparer(*avant));
    return;
  }
  if (avant && apres.get() == avant && !undo_.NoUndoRedo) return;
  // Without a history to compare with, everything may have changed.
  for (Aspect a : {Aspect::Structure, Aspect::Entetes, Aspect::Mesures, Aspect::Pistes, Aspect::Informations,
                   Aspect::Mixage, Aspect::Markers, Aspect::Visibilite})
    annonce_.Ajouter(a);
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
  Annoncer({Aspect::Modifiee});
}

void cEditeur::NouvelEtat() {
  Lot lot(*this);
  InitCurseur();
  ValiderCurseur();
  undo_.Vider();
  undo_.Prendre(score_, true);
  for (Aspect a : {Aspect::Remplacee, Aspect::Structure, Aspect::Entetes, Aspect::Mesures, Aspect::Pistes,
                   Aspect::Informations, Aspect::Mixage, Aspect::Markers, Aspect::Visibilite, Aspect::Curseur,
                   Aspect::Historique, Aspect::Modifiee})
    annonce_.Ajouter(a);
}

bool cEditeur::BasculerEffet(int code, EffectDialogs& dialogs, EffectMemory& memoire) {
  Lot lot(*this);
  annonce_.Ajouter(Aspect::Curseur);
  const std::shared_ptr<const ScoreSnapshot> avant = undo_.EtatCourant();
  if (!ToggleEffect(score_, code, dialogs, memoire)) return false;
  score_.SaisieDizaine = false;
  annonce_.AjouterMesure(score_.NumMesureEC, score_.NumPisteEC);
  MarquerModifiee(true);
  undo_.MemoriserCurseur(score_);
  undo_.Prendre(score_, false, commande_.empty() ? std::string("Effet") : commande_);
  AnnoncerEtat(avant.get());
  return true;
}

bool cEditeur::Annuler() {
  if (!undo_.PeutAnnuler()) return false;
  Lot lot(*this);
  // The score as it is, not as the history last saw it: a view setting may
  // have shown a track since.
  const std::shared_ptr<const ScoreSnapshot> avant = ScoreSnapshot::Prendre(score_, undo_.EtatCourant().get());
  if (!undo_.Annuler(score_)) return false;
  ApresRestauration();
  AnnoncerEtat(avant.get());
  return true;
}

bool cEditeur::Retablir() {
  if (!undo_.PeutRetablir()) return false;
  Lot lot(*this);
  // The score as it is, not as the history last saw it: a view setting may
  // have shown a track since.
  const std::shared_ptr<const ScoreSnapshot> avant = ScoreSnapshot::Prendre(score_, undo_.EtatCourant().get());
  if (!undo_.Retablir(score_)) return false;
  ApresRestauration();
  AnnoncerEtat(avant.get());
  return true;
}

// After undo or redo copied a snapshot into the score: the cursor numbers came
// with it; everything derived from them is refreshed.
void cEditeur::ApresRestauration() {
  ValiderCurseur();
  score_.SaisieDizaine = false;
  score_.MarqueLecture = false;
  MarquerModifiee(true);
  annonce_.Ajouter(Aspect::Curseur);
}

// Puts the cursor numbers back inside the score after any change. In the
// multitrack view the cursor never stays on a hidden track (an undo may
// bring one back hidden): it goes to the nearest shown track, and when
// every track is hidden its own is shown.
void cEditeur::ValiderCurseur() {
  cPartition& p = score_;
  p.NumPisteEC = std::clamp(p.NumPisteEC, 1, std::max(1, p.NbPistes()));
  if (p.NbPistes() > 0 && !EstVisible(p.NumPisteEC)) {
    int visible = 0;
    for (int d : {1, -1})
      for (int u = p.NumPisteEC + d; !visible && u >= 1 && u <= p.NbPistes(); u += d)
        if (EstVisible(u)) visible = u;
    if (visible) {
      p.NumPisteEC = visible;
      annonce_.Ajouter(Aspect::Curseur);
    } else {
      p.Piste(p.NumPisteEC)->Visible = true;
      annonce_.Ajouter(Aspect::Visibilite);
    }
  }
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
