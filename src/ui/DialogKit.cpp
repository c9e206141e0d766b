/*
 * Builds captions from the language file, falling back to built-in text, and the standard button
 * row whose OK and Cancel close the dialog through accept and reject.
 */
#include "ui/DialogKit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <string>

#include "settings/Language.h"
#include "ui/Help.h"

namespace fw {

QString Legende(std::string_view section, int offset, std::string_view builtIn) {
  return QString::fromStdString(Caption(section, offset, builtIn));
}

QDialogButtonBox* RangeeBoutons(QDialog* d, bool annuler, std::string_view cleAide) {
  auto* b = new QDialogButtonBox(d);
  b->addButton(Legende("DLG_000", 1, "OK"), QDialogButtonBox::AcceptRole)->setObjectName("BT_OK");
  if (annuler) b->addButton(Legende("DLG_000", 2, "Cancel"), QDialogButtonBox::RejectRole)->setObjectName("BT_Cancel");
  QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
  // An empty help key falls back to the dialog's object name, so a dialog must be named before
  // this call to reach its own help.
  AjouterBoutonAide(b, cleAide.empty() ? d->objectName().toStdString() : std::string(cleAide));
  return b;
}

}  // namespace fw
