// The commands that run through a dialog of their own: transposition, string
// placement, re-split and the assistants of the tools list, the ASCII
// tablature import and export, the MIDI import window and the preferences.
// Each score change is one edit of the editor, so Undo takes it back whole.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "ui/CommandTable.h"

class QDialog;

namespace fw {

class TMainForm;
class TFMIDIImport;

class DialogCommands : public QObject {
  Q_OBJECT

 public:
  explicit DialogCommands(TMainForm& fenetre);
  ~DialogCommands() override;

  // Runs the command of the row `def` (dispatched on its name).
  void Executer(const CommandDef& def);

  // The ASCII tablature dialogs.
  void ExporterAscii();
  void ImporterAscii();

  // Runs a modal dialog and returns its result (exec by default); tests
  // answer in place of the user.
  std::function<int(QDialog&)> Montrer;

 private:
  void Transposer();
  void PlacementAuto();
  void Redecouper();
  void Assistant(int genre);
  void ShowError(const std::string& titre, const std::string& texte);

  TMainForm& fenetre_;
};

}  // namespace fw
