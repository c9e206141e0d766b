// The musical tool windows of the main window: the scales dialog, the
// fretboard and keyboard views docked in their toolbars, and the tuner.
// They register their commands and follow the document's announcements
// of cursor moves and score changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "midi/AudioInput.h"
#include "ui/commands/CommandTable.h"
#include "ui/views/FretBoardView.h"

class QAction;
class QToolBar;

namespace fw {

class CommandRegistry;
class ControllerContext;
class TFTuner;
class TFScales;

class OutilsMusicaux : public QObject {
  Q_OBJECT

 public:
  explicit OutilsMusicaux(ControllerContext& ctx);
  ~OutilsMusicaux() override;

  // Registers the tuner, the scales and the fretboard and keyboard toggles.
  void Enregistrer(CommandRegistry& r);
  // The cursor moved or the score changed: the views redraw.
  void MajVues();
  // The language changed: the views and dialogs are made again in it (the
  // scale file is one per language too).
  void Traduire();

  TFTuner* Accordeur() const;
  TFScales* Gammes() const;
  TFFretBoard* Manche() const { return manche_; }
  TFKeyBoard* Clavier() const { return clavier_; }
  QToolBar* BarreManche() const { return barreManche_; }
  QToolBar* BarreClavier() const { return barreClavier_; }
  // Puts the two view toolbars on their own rows under the others.
  void PositionsParDefaut();
  // The tuner's sound input (the default capture device when unset).
  std::function<std::unique_ptr<EntreeAudio>()> FabriqueEntree;

 private:
  void OuvrirAccordeur();
  void OuvrirGammes();
  QToolBar* Barre(const char* nom);
  void CreerVues();
  void SynchroniserBascules();

  ControllerContext& ctx_;
  QPointer<TFTuner> accordeur_;
  QPointer<TFScales> gammes_;
  GammeVue gamme_;
  // The scale chosen in the dialog, placed again on each track shown.
  bool gammeChoisie_ = false;
  TGamme gammeVue_;
  int toniqueVue_ = 0;
  TFFretBoard* manche_ = nullptr;
  TFKeyBoard* clavier_ = nullptr;
  QToolBar* barreManche_ = nullptr;
  QToolBar* barreClavier_ = nullptr;
  QAction* actionManche_ = nullptr;   // the views' places in their toolbars
  QAction* actionClavier_ = nullptr;
  std::string langue_;                // the language the views were made in
};

}  // namespace fw
