// The language-choice dialog as plain logic: which of its four language
// buttons are enabled, what its list shows, and which language closing it
// picks. The window is built by the user interface.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fw {

struct LanguageChoiceModel {
  // "English", "Français", "Deutsch", "Español", each enabled only when its file exists.
  std::array<std::string, 4> buttonLanguages{"English", "Français", "Deutsch", "Español"};
  std::array<bool, 4> buttonEnabled{};
  // "Other languages available :": every listed language but those four.
  std::vector<std::string> others;
};

LanguageChoiceModel MakeLanguageChoice(const std::vector<std::string>& languages,
                                       const std::vector<std::filesystem::path>& dirs);

// The language picked when the dialog closes: the pressed button's language
// (`pressedButton` 0..3, -1 for none), else the selected list item (-1 for
// none), else the first language whose file exists. Empty when no file exists.
std::string ChosenLanguage(const LanguageChoiceModel& model, int pressedButton, int selectedOther,
                           const std::vector<std::string>& languages,
                           const std::vector<std::filesystem::path>& dirs);

}  // namespace fw
