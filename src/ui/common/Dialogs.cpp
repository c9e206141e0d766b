/*
 * Shows the program's message boxes and file dialogs on the desktop, and asks for the first
 * language. ShowMessageBox turns a request into a QMessageBox whose buttons, captions, default and
 * escape come from PlanMessageBox, then maps the clicked button back to a MessageResult.
 * DesktopDialogs forwards to it and to QFileDialog. ChooseLanguageDialog offers four language
 * buttons and a list of the others, and leaves the final choice to ChosenLanguage.
 */
#include "ui/common/Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "settings/LanguageChoice.h"
#include "ui/common/DialogKit.h"

namespace fw {
namespace {

QMessageBox::Icon IconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Avertissement:
      return QMessageBox::Warning;
    case MessageKind::Erreur:
      return QMessageBox::Critical;
    case MessageKind::Information:
      return QMessageBox::Information;
    case MessageKind::Confirmation:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the enum's four cases.
  return QMessageBox::NoIcon;
}

}  // namespace

MessageResult ShowMessageBox(QWidget* parent, const MessageBoxRequest& request) {
  QMessageBox box(parent);
  box.setWindowTitle(Q(request.titre));
  box.setText(Q(request.texte));
  box.setIcon(IconFor(request.kind));
  const MessageBoxPlan plan = PlanMessageBox(request.boutons, request.defaut);
  std::vector<std::pair<QPushButton*, MessageResult>> buttons;
  for (const MessageBoxButton& b : plan.buttons) {
    const QString caption = Legende(b.captionSection, b.captionOffset, b.builtInCaption);
    // The buttons read OK, Yes, No, Cancel from left to right, in the order they are added.
    QPushButton* button = box.addButton(caption, QMessageBox::ActionRole);
    // Each button is paired with its result, so the click can be mapped back after exec.
    buttons.emplace_back(button, b.result);
  }
  // A negative or out-of-range focus index leaves Qt's own default.
  if (plan.focus >= 0 && plan.focus < static_cast<int>(buttons.size())) box.setDefaultButton(buttons[plan.focus].first);
  // Escape presses the button whose result is plan.escape.
  for (auto& [button, result] : buttons)
    if (result == plan.escape) box.setEscapeButton(button);
  if (request.placement) {
    box.move(8, 75);
  }
  box.exec();
  for (auto& [button, result] : buttons)
    if (box.clickedButton() == button) return result;
  // Reached when none of the added buttons was clicked; the escape result then stands for the
  // answer.
  return plan.escape;
}

MessageResult DesktopDialogs::Message(QWidget* parent, const MessageBoxRequest& request) {
  return ShowMessageBox(parent, request);
}

QString DesktopDialogs::OpenFileName(QWidget* parent, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QString DesktopDialogs::SaveFileName(QWidget* parent, const QString& startPath, const QString& filter) {
  // The window asks its own overwrite question, in the program's words.
  return QFileDialog::getSaveFileName(parent, QString(), startPath, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

std::string ChooseLanguageDialog(const std::vector<std::string>& languages) {
  const std::vector<std::filesystem::path> dirs = DataRoot::SearchDirs("fwl");
  const LanguageChoiceModel model = MakeLanguageChoice(languages, dirs);
  QDialog dialog;
  dialog.setWindowTitle("Fretwright");
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new QHBoxLayout;
  // -1 means no language button was pressed; both this value and the list's current row go to
  // ChosenLanguage.
  int pressed = -1;
  // model.buttonLanguages and model.buttonEnabled are indexed 0 to 3.
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(Q(model.buttonLanguages[i]), &dialog);
    b->setEnabled(model.buttonEnabled[i]);
    b->setMinimumWidth(100);
    // The locals captured by reference are used only while exec() runs inside this function.
    QObject::connect(b, &QPushButton::clicked, &dialog, [&pressed, &dialog, i] {
      pressed = i;
      dialog.accept();
    });
    row->addWidget(b);
  }
  layout->addLayout(row);
  layout->addWidget(new QLabel("Other languages available :", &dialog));
  auto* list = new QListWidget(&dialog);
  for (const std::string& name : model.others) list->addItem(Q(name));
  layout->addWidget(list);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  // OK stays off until a row of the list is current; double-clicking a row accepts at once.
  ok->button(QDialogButtonBox::Ok)->setEnabled(false);
  QObject::connect(list, &QListWidget::currentRowChanged, ok,
                   [ok](int row) { ok->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  QObject::connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(ok);
  dialog.exec();
  return ChosenLanguage(model, pressed, list->currentRow(), languages, dirs);
}

}  // namespace fw
