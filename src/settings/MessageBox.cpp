/*
 * Turns a message-box request into what the window needs. PlanMessageBox derives the buttons,
 * their caption entries, the focused index and the Escape answer from the button bits.
 * LayoutMessageBox computes pixel rectangles and the window position from the measured text and
 * button sizes, the screen scale and the work area. InvalidInputRequest is a ready-made request
 * for the common invalid-input error.
 */
#include "settings/MessageBox.h"

#include <algorithm>

#include "model/Texts.h"
#include "settings/MessageKeys.h"

namespace fw {

MessageBoxPlan PlanMessageBox(int boutons, DefaultButton defaut) {
  // Only the four known bits count: boutons = 16 holds none of them and becomes OK alone.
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
    // The focus is read before the push, so it is the button's index among those kept: Yes|No with
    // default No gives focus 1.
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

namespace fw {

namespace {
// Rounds to the nearest pixel for non-negative values: Px(64, 1.25) = 80.5, truncated to 80.
int Px(int v, double scale) { return static_cast<int>(v * scale + 0.5); }
}  // namespace

MessageBoxGeometry LayoutMessageBox(int textWidth, int textHeight, int nbButtons, int buttonWidth,
                                    int buttonHeight, double scale, bool placement, const BoxRect& screen,
                                    int windowExtraW, int windowExtraH) {
  if (scale <= 0) scale = 1;
  // A request for zero buttons still lays out one button rectangle and keeps `row` non-negative.
  nbButtons = std::max(nbButtons, 1);
  MessageBoxGeometry g;
  g.text = {Px(64, scale), Px(16, scale), std::max(textWidth, 0), std::max(textHeight, 0)};
  g.iconX = Px(16, scale);  // the icon sits left of the text, level with its top
  g.iconY = g.text.y;
  const int gap = Px(10, scale);
  const int row = nbButtons * buttonWidth + (nbButtons - 1) * gap;
  // Example at scale 1: text 300 wide and two 75-px buttons give max(64+300+16, 160+28) = 380, and
  // the row starts at (380 − 160) / 2 = 110.
  g.clientWidth = std::max(g.text.x + g.text.w + Px(16, scale), row + Px(28, scale));
  const int buttonsTop = g.text.y + g.text.h + Px(12, scale);
  int x = (g.clientWidth - row) / 2;
  for (int i = 0; i < nbButtons; ++i) {
    g.buttons.push_back({x, buttonsTop, buttonWidth, buttonHeight});
    x += buttonWidth + gap;
  }
  // Below the buttons the same margin as above them.
  g.clientHeight = buttonsTop + buttonHeight + Px(12, scale);
  const int w = g.clientWidth + windowExtraW;
  const int h = g.clientHeight + windowExtraH;
  if (placement) {
    g.left = Px(8, scale);
    g.top = Px(75, scale);
  } else {
    g.left = screen.x + (screen.w - w) / 2;
    g.top = screen.y + (screen.h - h) / 2;
    const int margin = Px(10, scale);
    // The centred position is pulled back inside a margin from the right and bottom edges, then
    // clamped so left and top stay on the work area even when the window is larger than it.
    if (g.left + w > screen.x + screen.w - margin) g.left = screen.x + screen.w - margin - w;
    if (g.top + h > screen.y + screen.h - margin) g.top = screen.y + screen.h - margin - h;
    g.left = std::max(g.left, screen.x);
    g.top = std::max(g.top, screen.y);
  }
  return g;
}

}  // namespace fw
