// What the window tests share: one application per process, the shipped
// English texts, and dialogs that answer in place of a user and remember
// what they were asked.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QString>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "ui/common/Dialogs.h"

namespace fw::test {

// One application for the whole test binary, made before the first test and
// destroyed after the last one, while the rest of Qt is still there. What
// waits for deletion goes first; anything else the tests left behind is a
// leak the sanitized build reports.
class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.reset();
  }

 private:
  std::unique_ptr<QApplication> app_;
};
inline const auto* const kUiEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

inline QApplication& App() { return *qApp; }

// Settings as on a first start, the English language, an empty user folder.
inline void FreshStart(const std::string& language = "English") {
  App();
  Config() = cConfig{};
  Config().PatcheLangue = language;
  CurrentLanguage().Load(LanguageFile(language));
  InstallCurrentLanguageAsTranslator();
  std::error_code ec;
  std::filesystem::remove_all(DataRoot::UserHome(), ec);
  DataRoot::CreateUserFolders();
}

class FakeDialogs : public UiDialogs {
 public:
  struct Asked {
    MessageBoxRequest request;
  };
  std::vector<MessageBoxRequest> messages;
  std::deque<MessageResult> answers;  // next answers to message boxes; OK / the default when empty
  std::deque<QString> files;          // next answers to open and save dialogs; cancel when empty
  std::vector<QString> saveStarts;    // where the save dialogs started

  MessageResult Message(QWidget*, const MessageBoxRequest& r) override {
    messages.push_back(r);
    if (answers.empty()) return (r.boutons & kBoutonOK) ? MessageResult::OK : MessageResult::Non;
    MessageResult a = answers.front();
    answers.pop_front();
    return a;
  }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return Next(); }
  QString SaveFileName(QWidget*, const QString& start, const QString&) override {
    saveStarts.push_back(start);
    return Next();
  }
  // The texts of the boxes shown, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.texte);
    return t;
  }

 private:
  QString Next() {
    if (files.empty()) return QString();
    QString f = files.front();
    files.pop_front();
    return f;
  }
};

}  // namespace fw::test
