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

namespace fw {

struct BoxRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const BoxRect&) const = default;
};

struct MessageBoxGeometry {
  BoxRect text;                  // where the wrapped text is drawn (client coordinates)
  int iconX = 0, iconY = 0;      // top-left corner of the icon
  std::vector<BoxRect> buttons;  // left to right
  int clientWidth = 0, clientHeight = 0;
  int left = 0, top = 0;         // window position on the screen
};

// Lays the box out. `textWidth` / `textHeight` are the size the text takes
// once wrapped at the first layout width (kTexteLargeur pixels at 96 dpi);
// `buttonWidth` / `buttonHeight` the size of one button; `scale` the
// screen's pixels per inch over 96; `screen` the work area; `windowExtraW` /
// `windowExtraH` what the frame adds to the client size.
inline constexpr int kTexteLargeur = 425;
inline constexpr int kTexteHauteur = 177;
MessageBoxGeometry LayoutMessageBox(int textWidth, int textHeight, int nbButtons, int buttonWidth,
                                    int buttonHeight, double scale, bool placement, const BoxRect& screen,
                                    int windowExtraW = 0, int windowExtraH = 0);

}  // namespace fw
