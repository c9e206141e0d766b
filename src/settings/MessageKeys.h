// The message sections of a language file and the key each entry defines:
// the program looks messages up by key, the language file places them by
// section and line offset after the section's header line.
#pragma once

#include <span>
#include <string_view>

namespace fw {

struct MessageEntry {
  int offset;             // line offset after the section header (1 = next line)
  std::string_view key;   // what the program looks up
};

struct MessageSection {
  std::string_view name;  // the header line
  std::span<const MessageEntry> entries;
};

// The message sections in the order they are read. A section missing from a
// language file ends the reading of those after it.
std::span<const MessageSection> MessageSections();

// Every section holding captions of menus, actions, the mixer and dialogs
// (some of them also hold messages). A language file lays out all of them.
std::span<const std::string_view> CaptionSections();

// The caption entries of "DLG_000" shared by most dialogs.
namespace dlg000 {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 3;
inline constexpr int kHelpHint = 4;
inline constexpr int kClear = 5;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
}  // namespace dlg000

}  // namespace fw
