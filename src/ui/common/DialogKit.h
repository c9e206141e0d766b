// The small kit every dialog is built with: captions from the language file,
// the one OK / Cancel / Help row in the language's words, the Close button of
// the tool windows, the one-number dialog, the confirmation question, and the
// colours of the score (0x00BBGGRR) on buttons and in the colour dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/MessageBox.h"
#include "ui/common/Help.h"

class QColor;
class QDialogButtonBox;
class QPushButton;

namespace fw {

class ChampNombre;

// ---- captions

QString Q(const std::string& s);
// Caption `offset` of language section `section`, else `builtIn`.
QString Legende(std::string_view section, int offset, std::string_view builtIn);

// ---- the button row

// What a dialog's row holds: by default OK, Cancel and Help.
struct Rangee {
  bool annuler = true;           // Cancel (or No) beside OK (or Yes)
  bool ouiNon = false;           // Yes / No in place of OK / Cancel
  QString ok;                    // OK's caption when it is not "OK" (e.g. "&Export!")
  QString non;                   // Cancel's caption when it is not "Cancel" (e.g. "Close")
  std::function<void()> surOk;   // what OK does when it does not simply accept the dialog
  std::string cleAide;           // the help key; the dialog's object name when empty
  bool aide = true;              // Help ends the row (not in the about box)

  Rangee& SansAnnuler() { return annuler = false, *this; }
  Rangee& OuiNon(bool oui = true) { return ouiNon = oui, *this; }
  Rangee& Ok(QString legende, std::function<void()> action = {}) { return ok = std::move(legende), surOk = std::move(action), *this; }
  Rangee& Non(QString legende) { return non = std::move(legende), *this; }
  Rangee& Aide(std::string cle) { return cleAide = std::move(cle), *this; }
  Rangee& SansAide() { return aide = false, *this; }
};

// The object name of the row, and of its buttons: OK (whatever its caption)
// is BT_OK, Cancel (whatever its caption) BT_Cancel, Yes BT_Oui, No BT_Non, Help BT_Aide. OK (Yes)
// is the default button and accepts the dialog, Cancel (No) rejects it.
inline constexpr const char* kRangee = "RangeeBoutons";
QDialogButtonBox* RangeeBoutons(QDialog* d, const Rangee& r = {});

// The Close button of a tool window that has no OK / Cancel row: BT_Close,
// captioned `legende`, never the default button; it rejects the dialog (or
// accepts it, for the windows whose caller reads that as "closed").
QPushButton* BoutonFermer(QDialog* d, const QString& legende, bool accepter = false);
// Cancel, for a row of a tool window laid out by hand: BT_Cancel, never the
// default button; it rejects the dialog.
QPushButton* BoutonAnnuler(QDialog* d);

// ---- a dialog that judges what was typed on OK

class DialogueSaisie : public QDialog {
  Q_OBJECT

 public:
  explicit DialogueSaisie(QWidget* parent = nullptr);
  // Shows a message (the window's message box); a plain box when unset.
  std::function<void(const std::string& texte)> Erreur;

 protected:
  // The invalid-input message, then `champ` focused with its text selected.
  void Incorrect(QWidget* champ);
};

// ---- the one-number dialog

// A labelled number field with OK / Cancel / Help. OK takes a number within
// the field's limits; anything else brings the invalid-input message and
// leaves the dialog open.
struct ReglageNombre {
  const char* nom;      // the dialog's object name, also its help key
  QString titre;
  QString etiquette;    // the field's label (its accelerator reaches the field)
  const char* champ;    // the field's object name
  int minimum, maximum, chiffres;
  int valeur;
};

class DialogueNombre : public DialogueSaisie {
  Q_OBJECT

 public:
  explicit DialogueNombre(const ReglageNombre& r, QWidget* parent = nullptr);
  // The number typed; 0 when the text is not a number.
  int Valeur() const;
  ChampNombre* Champ() const { return champ_; }
  void accept() override;

 protected:
  // OK also takes numbers from `minimum`, below the field's lower limit.
  void AccepterDes(int minimum) { accepteMin_ = minimum; }

 private:
  ChampNombre* champ_ = nullptr;
  int accepteMin_ = 0, accepteMax_ = 0;
};

// ---- questions

// A Yes / No question titled "Dlg-Confirmation", with the confirmation icon.
MessageBoxRequest QuestionConfirmation(std::string texte, DefaultButton defaut = DefaultButton::Non);

// ---- colours

// The score's colours are 0x00BBGGRR.
QColor VersQColor(int32_t c);
int32_t DepuisQColor(const QColor& c);
// The colour dialog, starting from `c`; nothing when it is cancelled.
std::optional<int32_t> DemanderCouleur(QWidget* parent, int32_t c);
// Paints a colour button with `c`.
void PeindreBouton(QPushButton* b, int32_t c);

}  // namespace fw
