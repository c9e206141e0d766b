// ActionSet: the QActions of the command table, one per row, found by name.
// It gives them their captions, hints and shortcuts, and their enabled and
// checked states from the cursor; the window decides what running one does.
#pragma once

#include <QObject>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Editor.h"
#include "ui/commands/CommandTable.h"

class QAction;

namespace fw {
class CommandRegistry;
}

namespace fw {

class ActionSet : public QObject {
  Q_OBJECT

 public:
  explicit ActionSet(QObject* parent);

  // The action of a table row; every name of the table has one.
  QAction* Get(std::string_view name) const;
  const CommandDef& Def(const QAction* a) const;
  const std::vector<QAction*>& All() const { return actions_; }

  // Captions and hints from the current language (menus add their
  // accelerators afterwards, see MenuCaption).
  void Translate();
  // The caption of a command as the language file gives it (with any "&"
  // of the file), and its hint (no "&", no trailing "...").
  static std::string CaptionOf(const CommandDef& def);
  static std::string HintOf(const CommandDef& def);

  // Enabled and checked states for the cursor (see cEditeur::Etats); while
  // the score plays, the commands that edit it are off.
  // A command nobody registered stays off, as does one whose owner's check says no.
  void Refresh(const EtatsActions& etats, bool modifie, bool enLecture, const CommandRegistry& commandes);

 signals:
  void Triggered(const CommandDef& def, QAction* action);

 private:
  std::vector<QAction*> actions_;
  std::unordered_map<std::string_view, QAction*> byName_;
  std::unordered_map<const QAction*, std::size_t> rows_;
};

// A caption without its accelerator marks and without a trailing "...".
std::string PlainCaption(std::string_view caption);

}  // namespace fw
