// CommandRegistry: what running each command of the table does.
//
// The table says what a command is (name, caption, shortcut, the cursor
// state it needs, whether it edits the score); the controller that owns a
// command registers here what running it does, and, where the table's
// cursor state is not enough, its own enabled-check. A command is found by
// its row, so running one is a single look-up, never a chain of name
// comparisons.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>

#include "ui/commands/CommandTable.h"

class QAction;

namespace fw {

class CommandRegistry {
 public:
  using Run = std::function<void(const CommandDef& def, QAction* action)>;
  using Check = std::function<bool()>;

  // The command of row `name` (which must be in the table).
  void Register(std::string_view name, Run run, Check enabled = {});
  // Every row of one handler kind without a command of its own.
  void Register(Handler kind, Run run, Check enabled = {});

  // Runs the command of `def`; false when nothing is registered for it.
  bool Execute(const CommandDef& def, QAction* action) const;
  bool Registered(const CommandDef& def) const { return Find(def) != nullptr; }
  // The owner's own enabled-check; true when it has none.
  bool Enabled(const CommandDef& def) const;

 private:
  struct Entry {
    Run run;
    Check enabled;
  };
  const Entry* Find(const CommandDef& def) const;

  std::unordered_map<const CommandDef*, Entry> byRow_;
  std::unordered_map<Handler, Entry> byKind_;
};

}  // namespace fw
