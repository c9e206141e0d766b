/*
 * Turns each row of the command table into a QAction and keeps its captions, tips, checked and
 * enabled states in step with the language and the cursor's states. Actions are kept in table
 * order, so actions_[i] belongs to CommandTable()[i]; rows_ maps an action back to its row and
 * byName_ finds it by command name. Triggering an action re-emits Triggered with its row. The
 * actions change only when Translate or Refresh is called.
 */
#include "ui/commands/ActionSet.h"

#include <QAction>
#include <QKeySequence>
#include <optional>
#include <stdexcept>

#include "settings/Language.h"
#include "ui/commands/CommandRegistry.h"
#include "ui/common/DialogKit.h"

namespace fw {
namespace {

// Whether the states meet a row's requirement; PlusieursPistes reads the delete-track state,
// Modifie reads the separate modified flag, and a value outside the switch gives false.
bool Met(Needs n, const EtatsActions& e, bool modifie) {
  switch (n) {
    case Needs::Nothing:
      return true;
    case Needs::NoteNormale:
      return e.NoteNormale;
    case Needs::AccordAvecNotes:
      return e.AccordAvecNotes;
    case Needs::Texte:
      return e.Texte;
    case Needs::NoteReelle:
      return e.NoteReelle;
    case Needs::NotePresente:
      return e.NotePresente;
    case Needs::NoteTolet:
      return e.NoteTolet;
    case Needs::PlusieursPistes:
      return e.SupprimerPiste;
    case Needs::PeutAnnuler:
      return e.Annuler;
    case Needs::PeutRetablir:
      return e.Retablir;
    case Needs::Modifie:
      return modifie;
    case Needs::Selection:
      return e.Selection;
  }
  return false;
}

// The checked state a row takes from the cursor, when it mirrors one.
std::optional<bool> CheckedFor(const CommandDef& d, const EtatsActions& e) {
  const auto is = [&](std::string_view n) { return d.name == n; };
  // For duration rows arg picks what is mirrored: 0 the duration equal to the tag, 1 the dot, any
  // other the tuplet; e.g. a chord duration row with tag 4 is checked when DureeAccord is 4. Note
  // rows are checked only when a note is present.
  switch (d.handler) {
    case Handler::DureeAccord:
      if (d.arg == 0) return e.DureeAccord == d.tag;
      if (d.arg == 1) return e.PointeAccord;
      return e.ToletAccord == d.tag;
    case Handler::DureeNote:
      if (d.arg == 0) return e.NotePresente && e.DureeNote == d.tag;
      if (d.arg == 1) return e.NotePresente && e.PointeNote;
      return e.NotePresente && e.ToletNote > 1;
    case Handler::NoteLiee:
      return e.Liee;
    case Handler::NoteMorte:
      return e.Morte;
    case Handler::RepetDebut:
      return e.RepetDebut;
    case Handler::DoubleBarre:
      return e.DoubleBarre;
    default:
      break;
  }
  // Rows the handler did not settle are matched by name; nullopt leaves the checked state
  // untouched.
  if (is("Mesure_RenvFin")) return e.RepetFin;
  if (is("Mesure_Repet")) return e.Alternative;
  // Dynamics rows mirror the nuance by tag, except the two rows whose texts live in the dynamics
  // dialog's section.
  if (d.handler == Handler::EffetsDialogues && d.name.starts_with("Dynamic_") && d.name != "Dynamic_Accord" &&
      d.name != "Dynamic_SetDefault")
    return e.Nuance == d.tag;
  if (d.name.starts_with("DoigteMG")) return e.DoigteMG == d.tag;
  if (d.name.starts_with("DoigteMD")) return e.DoigteMD == d.tag;
  if (is("Accord_Diagramme")) return e.Diagramme;
  if (is("Accord_Texte")) return e.ATexte;
  if (is("Edition_Inserer_MixTableChange")) return e.MixTable;
  return std::nullopt;
}

}  // namespace

// Strips accelerator marks: a lone & is dropped and && becomes one &, then a trailing "..." goes;
// e.g. "Rock && &Roll..." gives "Rock & Roll".
std::string PlainCaption(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  if (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
  return out;
}

ActionSet::ActionSet(QObject* parent) : QObject(parent) {
  for (const CommandDef& d : CommandTable()) {
    auto* a = new QAction(this);
    a->setObjectName(Q(std::string(d.name)));
    a->setData(d.tag);
    a->setCheckable(d.flags & kCheckable);
    // PortableText parses the table's shortcut text the same way on every platform; shortcuts
    // owned elsewhere are left off.
    if (!d.shortcut.empty() && !ShortcutOwnedElsewhere(d))
      a->setShortcut(QKeySequence(Q(std::string(d.shortcut)), QKeySequence::PortableText));
    // A command with no operation yet stays disabled for good.
    a->setEnabled(d.handler != Handler::None);
    const CommandDef* def = &d;
    connect(a, &QAction::triggered, this, [this, def, a] { emit Triggered(*def, a); });
    // The index is taken before the push, so it equals the action's position in actions_.
    rows_[a] = actions_.size();
    actions_.push_back(a);
    byName_[d.name] = a;
  }
  Translate();
}

QAction* ActionSet::Get(std::string_view name) const {
  auto it = byName_.find(name);
  // An unknown name throws instead of returning null.
  if (it == byName_.end()) throw std::logic_error("no command " + std::string(name));
  return it->second;
}

const CommandDef& ActionSet::Def(const QAction* a) const {
  auto it = rows_.find(a);
  if (it == rows_.end()) throw std::logic_error("not a command action");
  return CommandTable()[it->second];
}

std::string ActionSet::CaptionOf(const CommandDef& def) {
  // The two dynamics commands keep their texts in their dialog's section.
  if (def.name == "Dynamic_SetDefault") return Caption("DLG_DYNA_000", 2, "Set as Default Dynamic");
  if (def.name == "Dynamic_Accord") return Caption("DLG_DYNA_000", 4, "Dynamic on the Whole Beat");
  return Caption(kCommandSection, CaptionOffset(def), def.caption);
}

std::string ActionSet::HintOf(const CommandDef& def) {
  if (def.name == "Dynamic_SetDefault") return Caption("DLG_DYNA_000", 3, PlainCaption(CaptionOf(def)));
  if (def.name == "Dynamic_Accord") return Caption("DLG_DYNA_000", 5, PlainCaption(CaptionOf(def)));
  return PlainCaption(CaptionOf(def));
}

void ActionSet::Translate() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const CommandDef& d = CommandTable()[i];
    QAction* a = actions_[i];
    a->setText(Q(CaptionOf(d)));
    const QString hint = Q(HintOf(d));
    a->setStatusTip(hint);
    QString tip = hint;
    // The tip adds the shortcut in native text, e.g. the hint followed by " (Ctrl+S)"; shortcuts
    // are set before Translate runs.
    if (!a->shortcut().isEmpty()) tip += " (" + a->shortcut().toString(QKeySequence::NativeText) + ")";
    a->setToolTip(tip);
  }
}

void ActionSet::Refresh(const EtatsActions& etats, bool modifie, bool enLecture, const CommandRegistry& commandes) {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const CommandDef& d = CommandTable()[i];
    QAction* a = actions_[i];
    // The checked state is set before the None skip, so disabled rows still show it, and only when
    // CheckedFor gives a value.
    if (a->isCheckable())
      if (std::optional<bool> c = CheckedFor(d, etats)) a->setChecked(*c);
    // Rows with no operation keep the disabled state set in the constructor.
    if (d.handler == Handler::None) continue;
    // Enabled only when registered, its needs are met, it does not edit the score during playback,
    // and the registry allows it.
    a->setEnabled(commandes.Registered(d) && Met(d.needs, etats, modifie) && !(enLecture && (d.flags & kEditsScore)) &&
                  commandes.Enabled(d));
  }
}

}  // namespace fw
