// The musical tool windows of the main window: the scales dialog, the
// fretboard and keyboard views docked in their toolbars, and the tuner.
// The window runs their commands by name through Executer and tells them
// when the cursor or the score changed.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "ui/AudioInput.h"
#include "ui/CommandTable.h"

class QAction;
class QToolBar;

namespace fw {

class TMainForm;
class TFTuner;

class OutilsMusicaux : public QObject {
  Q_OBJECT

 public:
  explicit OutilsMusicaux(TMainForm& fenetre);
  ~OutilsMusicaux() override;

  void Executer(const CommandDef& def, QAction* action);
  // The cursor moved or the score changed: the views redraw.
  void MajVues();

  TFTuner* Accordeur() const;
  // The tuner's sound input (the default capture device when unset).
  std::function<std::unique_ptr<EntreeAudio>()> FabriqueEntree;

 private:
  void OuvrirAccordeur();

  TMainForm& fenetre_;
  QPointer<TFTuner> accordeur_;
};

}  // namespace fw
