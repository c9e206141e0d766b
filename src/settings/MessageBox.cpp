#include "settings/MessageBox.h"

#include "model/Texts.h"
#include "settings/MessageKeys.h"

namespace fw {

MessageBoxPlan PlanMessageBox(int boutons, DefaultButton defaut) {
  if ((boutons & (kBoutonOui | kBoutonNon | kBoutonOK | kBoutonAnnuler)) == 0) boutons = kBoutonOK;
  MessageBoxPlan plan;
  struct Slot {
    int bit;
    DefaultButton which;
    MessageBoxButton button;
  };
  const Slot order[] = {
      {kBoutonOK, DefaultButton::OK, {MessageResult::OK, "DLG_000", dlg000::kOk, "OK"}},
      {kBoutonOui, DefaultButton::Oui, {MessageResult::Oui, "DLG_000", dlg000::kYes, "&Yes"}},
      {kBoutonNon, DefaultButton::Non, {MessageResult::Non, "DLG_000", dlg000::kNo, "&No"}},
      {kBoutonAnnuler, DefaultButton::Annuler, {MessageResult::Annuler, "DLG_000", dlg000::kCancel, "Cancel"}},
  };
  for (const Slot& s : order) {
    if ((boutons & s.bit) == 0) continue;
    if (s.which == defaut) plan.focus = static_cast<int>(plan.buttons.size());
    plan.buttons.push_back(s.button);
  }
  if (boutons & kBoutonAnnuler) {
    plan.escape = MessageResult::Annuler;
  } else if (boutons & kBoutonNon) {
    plan.escape = MessageResult::Non;
  } else if (boutons & kBoutonOK) {
    plan.escape = MessageResult::OK;
  }
  return plan;
}

MessageBoxRequest InvalidInputRequest() {
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Erreur");
  r.texte = Traduire("Dlg-SaisieIncorrecte");
  r.kind = MessageKind::Erreur;
  r.defaut = DefaultButton::OK;
  r.boutons = kBoutonOK;
  return r;
}

}  // namespace fw
