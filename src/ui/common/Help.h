// The user's manual: HTML pages in the shipped hlp/ folder, one sub-folder
// per help language, opened in the user's browser. Every dialog's help
// button and the Help > Index command go through OuvrirAide with a help key
// (the dialog's class name, or "Index"); the one table in Help.cpp maps each
// key to its page and anchor.
#pragma once

#include <QDialog>
#include <QUrl>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace fw {

class UiDialogs;

struct HelpTopic {
  std::string_view cle;     // the dialog's class name, or "Index"
  std::string_view page;    // the page's file name, e.g. "tracks.html"
  std::string_view ancre;   // the anchor on the page; empty for the top of the page
};

// Every help key the program knows, the index first.
std::span<const HelpTopic> HelpTopics();
// The topic of a key, or nullptr when the key is unknown.
const HelpTopic* FindHelpTopic(std::string_view cle);

// The manual's languages: the sub-folder of hlp/ for a help language as
// Config().AideLangue() gives it (1 French, 2 English, 3 German). There is
// no German manual yet: German, like any other value, reads the English one.
std::string_view HelpFolder(int aideLangue);
inline constexpr std::string_view kHelpFolders[] = {"en", "fr"};

// The page's file for the key in that help language; empty when the manual is
// not installed. An unknown key gives the index.
std::filesystem::path HelpFile(std::string_view cle, int aideLangue);
// The address to open: the page's file with the topic's anchor; empty when
// the manual is not installed.
QUrl HelpUrl(std::string_view cle, int aideLangue);
// What the desktop is asked to open for `url`: the address itself, or for an
// address with a section, a page in the user's tmp folder that sends the
// browser on to it (the desktop's opener would drop the section).
QUrl AdresseNavigateur(const QUrl& url);

// Opens the help page of `cle` in the user's browser, in the help language of
// the settings. When the manual is missing or no browser opens it, says so in
// a message box (through `dialogs` when given) and returns false.
bool OuvrirAide(QWidget* parent, std::string_view cle, UiDialogs* dialogs = nullptr);

// Adds the Help button to a dialog's button box; a click opens the help of
// `cle` (the dialog's class name) over the dialog.
QPushButton* AjouterBoutonAide(QDialogButtonBox* boutons, std::string_view cle);
// The same Help button for a dialog whose buttons are laid out by hand: the
// caller places it beside the dialog's other buttons.
QPushButton* BoutonAide(QWidget* dialogue, std::string_view cle);

// The about box: the version, the licence and the credits of the libraries,
// sound and fonts the program uses.
class TFAPropos : public QDialog {
 public:
  explicit TFAPropos(QWidget* parent = nullptr);
  // The box's text (HTML), for the window and its tests.
  static QString Texte();
};

}  // namespace fw
