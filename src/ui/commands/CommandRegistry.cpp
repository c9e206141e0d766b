/*
 * Binds table rows, singly or by handler kind, to run callbacks and optional enabled-checks. An
 * unknown name, or a second entry for the same row or kind, throws std::logic_error. Find prefers
 * a row's own entry over its kind's, and both Execute and Enabled go through it.
 */
#include "ui/commands/CommandRegistry.h"

#include <stdexcept>
#include <string>

namespace fw {

void CommandRegistry::Register(std::string_view name, Run run, Check enabled) {
  const CommandDef* def = FindCommand(name);
  if (!def) throw std::logic_error("no command " + std::string(name));
  if (!byRow_.emplace(def, Entry{std::move(run), std::move(enabled)}).second)
    throw std::logic_error("command registered twice: " + std::string(name));
}

void CommandRegistry::Register(Handler kind, Run run, Check enabled) {
  if (!byKind_.emplace(kind, Entry{std::move(run), std::move(enabled)}).second)
    throw std::logic_error("handler kind registered twice");
}

const CommandRegistry::Entry* CommandRegistry::Find(const CommandDef& def) const {
  if (auto it = byRow_.find(&def); it != byRow_.end()) return &it->second;
  if (auto it = byKind_.find(def.handler); it != byKind_.end()) return &it->second;
  return nullptr;
}

bool CommandRegistry::Execute(const CommandDef& def, QAction* action) const {
  const Entry* e = Find(def);
  if (!e || !e->run) return false;
  e->run(def, action);
  return true;
}

bool CommandRegistry::Enabled(const CommandDef& def) const {
  const Entry* e = Find(def);
  // No entry, or an entry without a check, counts as enabled.
  return !e || !e->enabled || e->enabled();
}

}  // namespace fw
