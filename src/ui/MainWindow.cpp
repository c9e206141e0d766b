/*
 * Creates the main window with a new score and keeps the caption and the two status bar labels in
 * step with the score and the bar under the cursor.
 */
#include "ui/MainWindow.h"

#include <QLabel>
#include <QStatusBar>

#include "model/Texts.h"
#include "settings/Config.h"

namespace fw {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), partition_(std::make_unique<cPartition>()) {
  // The score is made before MajTitre and MajBarreEtat below, which both read it.
  partition_->NewScore(Config().InfosDefaut);
  infoLabel_ = new QLabel(this);
  mesureLabel_ = new QLabel(this);
  statusBar()->addWidget(mesureLabel_);
  // Stretch 1 lets the info label take the width the bar label leaves.
  statusBar()->addWidget(infoLabel_, 1);
  resize(1024, 700);
  MajTitre();
  MajBarreEtat();
}

TMainForm::~TMainForm() = default;

void TMainForm::MajTitre() {
  const cPartition& p = *partition_;
  // An empty short name shows the translated untitled name.
  std::string nom = p.NomCourt.empty() ? Traduire("Fichier-SansNom") : p.NomCourt;
  setWindowTitle(QString::fromUtf8("Fretwright 4 - " + nom));
}

void TMainForm::MajBarreEtat() {
  infoLabel_->setText(QString::fromStdString(partition_->Informations.TexteBarreEtat()));
  const cMesurePiste* mp = partition_->MesurePisteEC();
  // With no bar at the cursor the bar label is emptied.
  if (!mp) {
    mesureLabel_->clear();
    return;
  }
  // Preset so the key is valid even if the state matches no case.
  const char* cle = "Gene-MesureComplete";
  switch (mp->EtatRemplissage()) {
    case Remplissage::Complete:
      cle = "Gene-MesureComplete";
      break;
    case Remplissage::Incomplete:
      cle = "Gene-MesureIncomplete";
      break;
    case Remplissage::Depassee:
      cle = "Gene-MesureDepassee";
      break;
  }
  mesureLabel_->setText(QString::fromStdString(Traduire(cle)));
}

}  // namespace fw
