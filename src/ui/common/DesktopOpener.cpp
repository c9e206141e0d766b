/*
 * Takes over QDesktopServices' handling of file URLs and runs an opener program on each one,
 * reporting a failed start or an abnormal or non-zero exit in a message box. The opener is fixed
 * at construction. Installer registers the handler, and the destructor unregisters it only if
 * Installer ran. Each opening gets its own QProcess child, deleted once it fails to start or
 * finishes.
 */
#include "ui/common/DesktopOpener.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include "model/Texts.h"
#include "settings/Language.h"
#include "settings/MessageBox.h"
#include "ui/common/Dialogs.h"

namespace fw {

OuvreurFichiers::OuvreurFichiers(QString programme, UiDialogs* dialogs, QObject* parent)
    : QObject(parent), programme_(std::move(programme)), dialogs_(dialogs) {
  // When xdg-open is not on the PATH the name stays empty, and every opening reports failure.
  if (programme_.isEmpty()) programme_ = QStandardPaths::findExecutable("xdg-open");
}

OuvreurFichiers::~OuvreurFichiers() {
  if (installe_) QDesktopServices::unsetUrlHandler("file");
}

void OuvreurFichiers::Installer() {
  QDesktopServices::setUrlHandler("file", this, "ouvrir");
  installe_ = true;
}

void OuvreurFichiers::ouvrir(const QUrl& url) {
  if (programme_.isEmpty()) {
    Echec(url);
    return;
  }
  // The process is this object's child: it ends with the program at the
  // latest; a browser it started lives on on its own.
  auto* p = new QProcess(this);
  connect(p, &QProcess::errorOccurred, this, [this, p, url](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    Echec(url);
    p->deleteLater();
  });
  connect(p, &QProcess::finished, this, [this, p, url](int code, QProcess::ExitStatus statut) {
    if (statut != QProcess::NormalExit || code != 0) Echec(url);
    p->deleteLater();
  });
  p->setProcessChannelMode(QProcess::ForwardedChannels);
  p->start(programme_, {url.toString()});
}

void OuvreurFichiers::Echec(const QUrl& url) {
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Information");
  r.texte = Substitute(Caption("DLG400_HELP_000", 2, "No browser could open the user's manual (#1)."),
                       url.toLocalFile().toStdString());
  r.kind = MessageKind::Information;
  // Shown over whichever window is active, or with no parent when none is.
  QWidget* parent = QApplication::activeWindow();
  if (dialogs_)
    dialogs_->Message(parent, r);
  else
    ShowMessageBox(parent, r);
}

}  // namespace fw
