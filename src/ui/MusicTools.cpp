/*
 * Runs the music tool commands for the main window; the code here handles the guitar tuner, opened
 * as one non-modal window on the cursor track.
 */
#include "ui/MusicTools.h"

#include <QAction>

#include "model/Score.h"
#include "ui/MainWindow.h"
#include "ui/TunerDialog.h"

namespace fw {

// Parented to the window, so Qt deletes it with the window.
OutilsMusicaux::OutilsMusicaux(TMainForm& fenetre) : QObject(&fenetre), fenetre_(fenetre) {}

OutilsMusicaux::~OutilsMusicaux() = default;

// The QPointer turns null once the tuner is closed and deleted, so the next open makes a new one.
TFTuner* OutilsMusicaux::Accordeur() const { return accordeur_.data(); }

void OutilsMusicaux::Executer(const CommandDef& def, QAction*) {
  const std::string_view n = def.name;
  if (n == "Tools_GuitarTuner") OuvrirAccordeur();
}

void OutilsMusicaux::MajVues() {}

void OutilsMusicaux::OuvrirAccordeur() {
  // One tuner at a time: opening it again brings it forward.
  if (accordeur_) {
    accordeur_->raise();
    accordeur_->activateWindow();
    return;
  }
  const cPartition& p = fenetre_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  // No track at the cursor: nothing opens.
  if (!piste) return;
  accordeur_ = new TFTuner(*piste, FabriqueEntree ? FabriqueEntree() : nullptr, &fenetre_);
  accordeur_->setAttribute(Qt::WA_DeleteOnClose);
  accordeur_->show();
}

}  // namespace fw
