// The program's message box as plain data: what a caller asks for and which
// buttons, focus and Escape answer the box then has. The window itself is
// drawn by the user interface.
#pragma once

#include <string>
#include <vector>

namespace fw {

// The icon.
enum class MessageKind { Avertissement = 0, Erreur = 1, Information = 2, Confirmation = 3 };

// Button set bits.
inline constexpr int kBoutonOui = 1;
inline constexpr int kBoutonNon = 2;
inline constexpr int kBoutonOK = 4;
inline constexpr int kBoutonAnnuler = 8;

// The default button, as callers pass it.
enum class DefaultButton { Oui = 0, Non = 1, OK = 2, Annuler = 3 };

// The answer: the pressed button's modal result (0 when the box was closed
// without an answer).
enum class MessageResult { Aucun = 0, OK = 1, Annuler = 2, Oui = 6, Non = 7 };

struct MessageBoxRequest {
  std::string titre;  // already translated
  std::string texte;  // already translated
  MessageKind kind = MessageKind::Information;
  bool placement = false;  // false: centred on the screen; true: top-left corner at (8, 75)
  DefaultButton defaut = DefaultButton::OK;
  int boutons = kBoutonOK;
};

struct MessageBoxButton {
  MessageResult result;
  const char* captionSection;  // the language section and offset of its caption
  int captionOffset;
  const char* builtInCaption;
};

struct MessageBoxPlan {
  std::vector<MessageBoxButton> buttons;  // left to right: OK, Yes, No, Cancel
  int focus = 0;                          // index in `buttons`
  MessageResult escape = MessageResult::Aucun;
};

// The buttons, focus and Escape answer of a box. A box asked with no button
// at all gets OK, so it can always be closed; a default button that is not in
// the set leaves the focus on the first button. Escape answers Cancel, else
// No, else OK (a box with only Yes ignores Escape).
MessageBoxPlan PlanMessageBox(int boutons, DefaultButton defaut);

// The invalid-input error: "Dlg-SaisieIncorrecte" titled "Dlg-Erreur", error icon, OK only.
MessageBoxRequest InvalidInputRequest();

}  // namespace fw
