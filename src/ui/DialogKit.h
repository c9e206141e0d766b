// The small kit the dialogs are built with: captions from the language file
// and the one OK / Cancel / Help row, in the language's words.
#pragma once

#include <QString>
#include <string_view>

class QDialog;
class QDialogButtonBox;

namespace fw {

// Caption `offset` of language section `section`, else `builtIn`.
QString Legende(std::string_view section, int offset, std::string_view builtIn);

// OK, Cancel (unless `annuler` is false) and Help, named BT_OK, BT_Cancel and
// BT_Aide; OK accepts the dialog, Cancel rejects it, Help opens the help of
// `cleAide` (the dialog's object name when empty).
QDialogButtonBox* RangeeBoutons(QDialog* d, bool annuler = true, std::string_view cleAide = {});

}  // namespace fw
