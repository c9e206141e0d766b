// Opening local files (the user's manual) in the desktop's browser.
//
// The desktop's opener (xdg-open) starts at once and only later finds out
// whether anything can show the page; Qt only reports that it started. This
// object takes over the opening of file addresses, runs the opener itself
// and, when it ends in failure, says so in a message box instead of leaving
// the reason on standard error.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace fw {

class UiDialogs;

class OuvreurFichiers : public QObject {
  Q_OBJECT

 public:
  // `programme`: the opener to run (xdg-open from the PATH when empty);
  // `dialogs`: where the failure is said (the desktop's message box when null).
  explicit OuvreurFichiers(QString programme = {}, UiDialogs* dialogs = nullptr, QObject* parent = nullptr);
  ~OuvreurFichiers() override;

  // Routes every opening of a file address (QDesktopServices::openUrl)
  // through this object, as long as it lives.
  void Installer();

 public slots:
  void ouvrir(const QUrl& url);

 private:
  void Echec(const QUrl& url);

  QString programme_;
  UiDialogs* dialogs_;
  bool installe_ = false;
};

}  // namespace fw
