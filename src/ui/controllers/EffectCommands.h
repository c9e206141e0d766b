// The commands that edit the cursor note or beat through a dialog or a
// parameter: the effects with a dialog (bend, tremolo bar, grace note,
// trill, brush), the beat text, the chord diagram, the dynamics and the
// fingerings. The controller shows the dialogs to the effect toggle, makes
// each accepted dialog one edit, and sounds the beat where the command asks.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "model/ToggleEffect.h"
#include "tools/Fingering.h"
#include "ui/dialogs/ChordDialog.h"
#include "ui/commands/CommandTable.h"

class QAction;
class QDialog;

namespace fw {

class CommandRegistry;
class ControllerContext;
class cAccord;
class ScoreSnapshot;

class EffectController : public QObject, public EffectDialogs {
  Q_OBJECT

 public:
  explicit EffectController(ControllerContext& ctx);

  // Registers the effect dialogs, chord diagram, text, dynamics and fingerings.
  void Enregistrer(CommandRegistry& r);

  // ---- EffectDialogs
  std::optional<CurveDialogResult> EditBend(const cEffet_Bend* courant, double dureeQuarters) override;
  std::optional<CurveDialogResult> EditTremoloBar(const cEffet_Bend* courant, double dureeQuarters) override;
  GraceNoteAnswer EditGraceNote(cEffet_Appogiature& grace, int caseNote, bool nouvelle) override;
  std::optional<TrillAnswer> EditTrill(int caseNote, int periode) override;
  std::optional<BrushAnswer> EditBrush(int duree, bool rasgueado) override;

  // Shows a dialog modally and returns its result; tests answer in place of
  // the user by setting it.
  std::function<int(QDialog&)> Montrer;
  // What the beat sounding is handed (tests replace it; by default the player).
  std::function<void(const ScoreSnapshot& etat)> Jouer;

  const EffectMemory& Memoire() const { return memoire_; }
  // The chords used while editing this score (emptied with a new score).
  std::vector<ChordRecord>& AccordsUtilises() { return utilises_; }

 private:
  int Afficher(QDialog& d);
  void Effet(const CommandDef& def);
  void Texte();
  void Nuance(int nuance);
  void Doigte(bool gauche, int doigt);
  void Diagramme();
  void SaisieIncorrecte();
  // Sounds the cursor beat as it is, or as `changer` would leave it (the
  // score itself is left as it was).
  void JouerAccord(const std::function<void(cAccord&)>& changer = {});
  int NbFretsPiste() const;
  // Whether the cursor note or beat has the effect of `code` (the dialog effects).
  bool APresent(int code) const;
  // Bends on the cursor track's port are limited to one tone.
  bool PorteLimitee() const;
  double Echelle() const;

  ControllerContext& ctx_;
  EffectMemory memoire_;
  int code_ = -1;            // the effect being toggled
  bool dejaJoue_ = false;    // the dialog closed with its listen button down
  std::vector<ChordRecord> utilises_;
  std::unique_ptr<cDoigtes> doigtes_;  // read on first use
};

}  // namespace fw
