// The questions the main window asks the user: the program's message box,
// the open and save dialogs, the language choice. The window asks them
// through UiDialogs so that tests can answer in place of a user.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "settings/MessageBox.h"

class QWidget;

namespace fw {

class UiDialogs {
 public:
  virtual ~UiDialogs() = default;
  virtual MessageResult Message(QWidget* parent, const MessageBoxRequest& request) = 0;
  // An existing file to open, or an empty string when cancelled. `filter` in Qt's form ("Name (*.a *.b);;...").
  virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
  // A file to write (the overwrite question is the caller's), or empty when cancelled.
  virtual QString SaveFileName(QWidget* parent, const QString& startPath, const QString& filter) = 0;
};

// The dialogs a user sees.
class DesktopDialogs : public UiDialogs {
 public:
  MessageResult Message(QWidget* parent, const MessageBoxRequest& request) override;
  QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& startPath, const QString& filter) override;
};

// Shows the message box modally and returns the pressed button.
MessageResult ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

// The language-choice dialog of a first start: returns the chosen language
// (empty when no language file exists).
std::string ChooseLanguageDialog(const std::vector<std::string>& languages);

}  // namespace fw
