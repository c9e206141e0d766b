// The context's questions: the program's message box and the save dialog of
// the exports, asked over the window through the question service.
#include "ui/common/ControllerContext.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include "model/Document.h"
#include "settings/Language.h"
#include "model/Texts.h"
#include "ui/commands/ActionSet.h"
#include "ui/common/Dialogs.h"

namespace fw {

QAction* ControllerContext::Action(std::string_view name) const { return actions_.Get(name); }

MessageResult ControllerContext::Message(const std::string& cleTitre, const std::string& texte, MessageKind kind,
                                         int boutons, DefaultButton defaut, QWidget* parent) const {
  // Only the title goes through the language file; `texte` is shown as given, so callers translate
  // it themselves.
  MessageBoxRequest r;
  r.titre = Traduire(cleTitre);
  r.texte = texte;
  r.kind = kind;
  r.boutons = boutons;
  r.defaut = defaut;
  // A null parent falls back to the main window, so the box is always shown over a window of the
  // program.
  return questions_.Message(parent ? parent : &fenetre_, r);
}

void ControllerContext::Erreur(const std::string& texte) const {
  Message("Dlg-Erreur", texte, MessageKind::Erreur, kBoutonOK, DefaultButton::OK);
}

void ControllerContext::Information(const std::string& texte) const {
  Message("Dlg-Information", texte, MessageKind::Information, kBoutonOK, DefaultButton::OK);
}

void ControllerContext::Attention(const std::string& texte) const {
  Message("Dlg-Attention", texte, MessageKind::Avertissement, kBoutonOK, DefaultButton::OK);
}

// True only when the answer is Yes; any other answer gives false.
bool ControllerContext::Confirmer(const std::string& texte, QWidget* parent) const {
  return Message("Dlg-Confirmation", texte, MessageKind::Confirmation, kBoutonOui | kBoutonNon, DefaultButton::Oui,
                 parent) == MessageResult::Oui;
}

std::optional<QString> ControllerContext::DialogueEnregistrer(const QString& depart, const QString& filtre) const {
  QString chemin = questions_.SaveFileName(&fenetre_, depart, filtre);
  // An empty path means the dialog was cancelled.
  if (chemin.isEmpty()) return std::nullopt;
  // The dialog's filter names one extension; a name typed without one gets it.
  if (QFileInfo(chemin).suffix().isEmpty()) {
    // Takes the text between "(*" and the next ")", first word only: the filter "MIDI (*.mid
    // *.midi)" gives ".mid", so "chanson" becomes "chanson.mid". A filter without that pattern
    // leaves the name as typed.
    const int a = filtre.indexOf("(*"), b = filtre.indexOf(')', a);
    if (a >= 0 && b > a) chemin += filtre.mid(a + 2, b - a - 2).section(' ', 0, 0);
  }
  return chemin;
}

bool ControllerContext::DemanderRemplacement(const QString& chemin) const {
  // A path that does not exist needs no question and counts as agreed.
  if (!QFileInfo::exists(chemin)) return true;
  // The existing-file text gets the path in the platform's separators, then the replace question
  // after a blank line.
  const std::string texte = Substitute(Traduire("Fichier-ExisteDeja"), QDir::toNativeSeparators(chemin).toStdString()) +
                            "\n\n" + Traduire("Fichier-Remplacer");
  return Message("Dlg-Avertissement", texte, MessageKind::Avertissement, kBoutonOui | kBoutonNon,
                 DefaultButton::Oui) == MessageResult::Oui;
}

}  // namespace fw
