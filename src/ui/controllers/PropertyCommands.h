// The track and score property commands: a track's properties (fretted or
// drum), adding and deleting a track, the score information with its
// lyrics. Each runs its dialog, then applies what was accepted as one edit of
// the score; a cancelled dialog leaves the score as it found it.
#pragma once

#include <QObject>
#include <functional>

#include "ui/commands/CommandTable.h"

class QDialog;

namespace fw {

class TFPisteProprietes;
class CommandRegistry;
class ControllerContext;

class PropertyCommands : public QObject {
  Q_OBJECT

 public:
  explicit PropertyCommands(ControllerContext& ctx);

  // Registers the track properties, adding a track and the score information.
  void Enregistrer(CommandRegistry& r);

  // The properties of track `piste` (the mixer's click on a track name): the
  // cursor goes to the track first.
  void EditerPiste(int piste);
  void AjouterPiste();
  void InformationsPartition();

  // The question of a property change on a track holding notes: keep the
  // sounding pitch (the frets are worked out again) or keep the frets.
  bool GarderHauteur();

  // Shows a dialog modally and returns its result; tests answer in place of
  // a user by replacing it.
  std::function<int(QDialog&)> Montrer;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Terminer();
  void Brancher(TFPisteProprietes& d);
  ControllerContext& ctx_;
};

}  // namespace fw
