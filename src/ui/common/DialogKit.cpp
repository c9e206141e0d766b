/*
 * Builds the shared parts of the program's dialogs from language-file captions: the OK/Cancel/Help
 * row, Close and Cancel buttons, a number dialog that checks its value on OK, the Yes/No request,
 * and conversions of the score's colours. Buttons get fixed object names whatever their caption.
 * DialogueNombre reports bad input through DialogueSaisie::Incorrect, which also puts focus back
 * on the field.
 */
#include "ui/common/DialogKit.h"

#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "model/Texts.h"
#include "settings/Language.h"
#include "settings/MessageKeys.h"
#include "ui/common/Dialogs.h"
#include "ui/widgets/NumberField.h"

namespace fw {

namespace {
constexpr std::string_view kDlg = "DLG_000";
}  // namespace

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Legende(std::string_view section, int offset, std::string_view builtIn) {
  return QString::fromStdString(Caption(section, offset, builtIn));
}

QDialogButtonBox* RangeeBoutons(QDialog* d, const Rangee& r) {
  auto* b = new QDialogButtonBox(d);
  b->setObjectName(kRangee);
  // Yes wins when ouiNon is set, even over a custom caption; otherwise an empty `ok` gives the
  // translated OK.
  const QString oui = r.ouiNon    ? Legende(kDlg, dlg000::kYes, "&Yes")
                      : r.ok.isEmpty() ? Legende(kDlg, dlg000::kOk, "OK")
                                       : r.ok;
  QPushButton* ok = b->addButton(oui, QDialogButtonBox::AcceptRole);
  ok->setObjectName(r.ouiNon ? "BT_Oui" : "BT_OK");
  ok->setDefault(true);
  if (r.annuler) {
    const QString texte = r.ouiNon           ? Legende(kDlg, dlg000::kNo, "&No")
                          : r.non.isEmpty() ? Legende(kDlg, dlg000::kCancel, "Cancel")
                                            : r.non;
    QPushButton* non = b->addButton(texte, QDialogButtonBox::RejectRole);
    non->setObjectName(r.ouiNon ? "BT_Non" : "BT_Cancel");
  }
  if (r.surOk) {
    // With surOk set, accepting no longer closes the dialog; it stays open unless the callback
    // closes it.
    QObject::connect(b, &QDialogButtonBox::accepted, d, r.surOk);
  } else {
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
  }
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
  // Without a help key the dialog's object name serves, so the name must be set before the row is
  // built.
  if (r.aide) AjouterBoutonAide(b, r.cleAide.empty() ? d->objectName().toStdString() : r.cleAide);
  return b;
}

QPushButton* BoutonFermer(QDialog* d, const QString& legende, bool accepter) {
  auto* b = new QPushButton(legende, d);
  b->setObjectName("BT_Close");
  // Not auto-default, so it does not become the default button when it takes focus.
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, d, accepter ? &QDialog::accept : &QDialog::reject);
  return b;
}

QPushButton* BoutonAnnuler(QDialog* d) {
  QPushButton* b = BoutonFermer(d, Legende(kDlg, dlg000::kCancel, "Cancel"));
  b->setObjectName("BT_Cancel");
  return b;
}

// ---- DialogueSaisie

DialogueSaisie::DialogueSaisie(QWidget* parent) : QDialog(parent) {}

void DialogueSaisie::Incorrect(QWidget* champ) {
  const std::string texte = Traduire("Dlg-SaisieIncorrecte");
  // The caller's message service comes first; without one, a plain box shows the standard
  // invalid-input request.
  if (Erreur) {
    Erreur(texte);
  } else {
    ShowMessageBox(this, InvalidInputRequest());
  }
  // Number fields select their own text, and combo boxes select their editable text if they have
  // any. Other widgets only take focus.
  if (auto* c = qobject_cast<ChampNombre*>(champ)) {
    c->Selectionner();
  } else if (auto* cb = qobject_cast<QComboBox*>(champ)) {
    cb->setFocus();
    if (cb->lineEdit()) cb->lineEdit()->selectAll();
  } else if (champ) {
    champ->setFocus();
  }
}

// ---- DialogueNombre

DialogueNombre::DialogueNombre(const ReglageNombre& r, QWidget* parent) : DialogueSaisie(parent) {
  setObjectName(r.nom);
  setWindowTitle(r.titre);
  champ_ = new ChampNombre(r.champ, r.minimum, r.maximum, r.chiffres, this);
  champ_->DefinirValeur(r.valeur);
  // The accepted range starts as the field's own limits; AccepterDes can lower the minimum
  // afterwards.
  accepteMin_ = r.minimum;
  accepteMax_ = r.maximum;
  auto* etiquette = new QLabel(r.etiquette, this);
  etiquette->setBuddy(champ_->Edit());
  auto* h = new QHBoxLayout;
  h->addWidget(etiquette);
  h->addWidget(champ_);
  auto* v = new QVBoxLayout(this);
  v->addLayout(h);
  v->addWidget(RangeeBoutons(this));
  champ_->Selectionner();
}

int DialogueNombre::Valeur() const { return champ_->Valeur().value_or(0); }

void DialogueNombre::accept() {
  const std::optional<int> n = champ_->Valeur();
  // A value that is not a number, or one outside the range, keeps the dialog open: with limits
  // 1..32, "40" brings the message and the field is selected again.
  if (!n || *n < accepteMin_ || *n > accepteMax_) {
    Incorrect(champ_);
    return;
  }
  QDialog::accept();
}

// ---- questions

MessageBoxRequest QuestionConfirmation(std::string texte, DefaultButton defaut) {
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Confirmation");
  r.texte = std::move(texte);
  r.kind = MessageKind::Confirmation;
  r.boutons = kBoutonOui | kBoutonNon;
  r.defaut = defaut;
  return r;
}

// ---- colours

QColor VersQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of VersQColor, with red in the low byte and blue in the third: 0x00332211 gives red
// 0x11, green 0x22 and blue 0x33, and back.
int32_t DepuisQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

std::optional<int32_t> DemanderCouleur(QWidget* parent, int32_t c) {
  const QColor q = QColorDialog::getColor(VersQColor(c), parent);
  if (!q.isValid()) return std::nullopt;
  return DepuisQColor(q);
}

void PeindreBouton(QPushButton* b, int32_t c) {
  b->setStyleSheet(QString("background-color: %1;").arg(VersQColor(c).name()));
}

}  // namespace fw
