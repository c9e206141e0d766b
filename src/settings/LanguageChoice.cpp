/*
 * Holds the language-choice dialog's state and outcome, with no window involved.
 * MakeLanguageChoice decides which of the four fixed buttons are usable and which other languages
 * fill the list. ChosenLanguage turns the pressed button or selected item into one language name.
 * Both ask LanguageFile with the same folders, so a button is enabled exactly when ChosenLanguage
 * would accept it.
 */
#include "settings/LanguageChoice.h"

#include <algorithm>

#include "settings/Language.h"

namespace fw {

LanguageChoiceModel MakeLanguageChoice(const std::vector<std::string>& languages,
                                       const std::vector<std::filesystem::path>& dirs) {
  LanguageChoiceModel m;
  // A button is enabled whenever LanguageFile finds its file in `dirs`, whether or not `languages`
  // lists that name.
  for (std::size_t i = 0; i < m.buttonLanguages.size(); ++i) {
    m.buttonEnabled[i] = !LanguageFile(m.buttonLanguages[i], dirs).empty();
  }
  for (const std::string& l : languages) {
    if (std::find(m.buttonLanguages.begin(), m.buttonLanguages.end(), l) == m.buttonLanguages.end()) {
      m.others.push_back(l);
    }
  }
  return m;
}

std::string ChosenLanguage(const LanguageChoiceModel& model, int pressedButton, int selectedOther,
                           const std::vector<std::string>& languages,
                           const std::vector<std::filesystem::path>& dirs) {
  // A press on a disabled or out-of-range button is ignored, so control falls through to the list
  // selection.
  if (pressedButton >= 0 && pressedButton < static_cast<int>(model.buttonLanguages.size()) &&
      model.buttonEnabled[static_cast<std::size_t>(pressedButton)]) {
    return model.buttonLanguages[static_cast<std::size_t>(pressedButton)];
  }
  if (selectedOther >= 0 && selectedOther < static_cast<int>(model.others.size())) {
    return model.others[static_cast<std::size_t>(selectedOther)];
  }
  // The list always starts with the four main languages, installed or not;
  // picking one whose file is missing would leave the program with no texts.
  for (const std::string& l : languages) {
    if (!LanguageFile(l, dirs).empty()) return l;
  }
  return {};
}

}  // namespace fw
