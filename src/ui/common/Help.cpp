/*
 * Maps help keys to pages of the manual, opens them in the user's browser, and builds the Help
 * buttons and the about box. FindHelpTopic scans the kTopics table. HelpFile finds the topic's
 * page under hlp/<language>/ through DataRoot, trying the English folder second. HelpUrl adds the
 * topic's anchor, and AdresseNavigateur wraps an anchored local address in a redirect page.
 * OuvrirAide runs these in that order and shows a message box when one of them fails. Both Help
 * buttons end in OuvrirAide with their key copied into the handler and no UiDialogs, so they
 * always show the real message box.
 */
#include "ui/common/Help.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "base/FileIo.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "settings/MessageBox.h"
#include "settings/MessageKeys.h"
#include "model/Texts.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Dialogs.h"

#ifndef FW_VERSION
// Used when the build defines no version, so the about box then shows "?" as the version.
#define FW_VERSION "?"
#endif

namespace fw {
namespace {

// Each dialog's help: its class name, its page and the anchor of its section.
constexpr HelpTopic kTopics[] = {
    {"Index", "index.html", ""},
    // bars
    {"TFMesureCopier", "bars.html", "copy"},
    {"TFMesureColler", "bars.html", "paste"},
    {"TFMesureCouper", "bars.html", "cut"},
    {"TFMesureSignature", "bars.html", "time-signature"},
    {"TFMesureKeySignature", "bars.html", "key-signature"},
    {"TFMesureRenvoiFin", "bars.html", "repeats"},
    {"TFMesureRepet", "bars.html", "alternate-endings"},
    {"TFMesureMarker", "bars.html", "markers"},
    {"TFListMarkers", "bars.html", "marker-list"},
    {"TFMesureAllerA", "bars.html", "go-to"},
    // tracks and score
    {"TFPisteProprietes", "tracks.html", "properties"},
    {"TFPisteProprietesBat", "tracks.html", "drum-track"},
    {"TFPisteInserer", "tracks.html", "add"},
    {"TFNewTuning", "tracks.html", "tunings"},
    {"TFInstruments", "tracks.html", "instruments"},
    {"TFBatterie", "tools.html", "percussion-assistant"},
    {"TFPartitionProprietes", "tracks.html", "score-information"},
    // effects, texts and mix changes
    {"TFEffetBend", "effects.html", "bend"},
    {"TFEffetCourbe", "effects.html", "bend"},
    {"TFEffetTremoloBar", "effects.html", "tremolo-bar"},
    {"TFEffetGraceNote", "effects.html", "grace-note"},
    {"TFEffetTrill", "effects.html", "trill"},
    {"TFEffetBrush", "effects.html", "brush"},
    {"TFText", "effects.html", "text"},
    {"TFChgtParam", "effects.html", "mix-table"},
    // chords, scales, fretboard and keyboard
    {"TFDiagramme", "chords-scales.html", "chord-diagram"},
    {"TFScales", "chords-scales.html", "scales"},
    {"TFFretBoard", "chords-scales.html", "fretboard"},
    {"TFKeyBoard", "chords-scales.html", "keyboard"},
    // playback and sound
    {"TFTempo", "playback.html", "tempo"},
    {"TFMIDISetup", "playback.html", "midi-setup"},
    {"TFSpeedTrainer", "playback.html", "speed-trainer"},
    {"TFWaveExportSetup", "playback.html", "audio-export"},
    {"TFBrowser", "files.html", "browser"},
    // printing and export
    {"TFImprimer", "printing-export.html", "print"},
    {"TFApercuAvImp", "printing-export.html", "preview"},
    {"TFExportBMP", "printing-export.html", "image"},
    {"TFExportASCII", "printing-export.html", "ascii"},
    // import
    {"TFMIDIImport", "import.html", "midi"},
    {"TFImportASCII", "import.html", "ascii"},
    // tools
    {"TFTransposition", "tools.html", "transpose"},
    {"TFAssistantDoigte", "tools.html", "string-placement"},
    {"TFAssistantCordes", "tools.html", "assistants"},
    {"TFAssistantLetRing", "tools.html", "let-ring"},
    {"TFAssistantPalmMute", "tools.html", "palm-mute"},
    {"TFAssistantDynamic", "tools.html", "dynamics"},
    {"TFTuner", "tools.html", "tuner"},
    // preferences
    {"TFPref", "preferences.html", ""},
};

// The texts of the about box and of the help messages in the language file.
constexpr std::string_view kSection = "DLG400_HELP_000";

// Every help and about text is looked up in the one section by its offset, with builtIn passed to
// Caption as the built-in wording.
std::string Texte(int offset, std::string_view builtIn) { return Caption(kSection, offset, builtIn); }

}  // namespace

// The span covers the whole table, so its first element is the "Index" topic that HelpFile falls
// back on.
std::span<const HelpTopic> HelpTopics() { return kTopics; }

// A linear search that returns the first entry with the key, so a key listed twice would only ever
// reach its first page. Keys compare exactly, case included.
const HelpTopic* FindHelpTopic(std::string_view cle) {
  for (const HelpTopic& t : kTopics)
    if (t.cle == cle) return &t;
  return nullptr;
}

// Only 1 selects the French folder. Every other value, 0 and 3 included, gives "en".
std::string_view HelpFolder(int aideLangue) { return aideLangue == 1 ? "fr" : "en"; }

// Example: key "TFTempo" with help language 1 looks for hlp/fr/playback.html, then
// hlp/en/playback.html. When the chosen folder is already "en", the same file is tried twice. An
// empty result means neither was found.
std::filesystem::path HelpFile(std::string_view cle, int aideLangue) {
  const HelpTopic* t = FindHelpTopic(cle);
  // An unknown key falls back on the first entry, the index page.
  if (!t) t = &kTopics[0];
  // The chosen language first; the English pages when that one is missing.
  for (std::string_view dossier : {HelpFolder(aideLangue), std::string_view("en")}) {
    const std::filesystem::path f =
        DataRoot::ShippedFile("hlp/" + std::string(dossier) + "/" + std::string(t->page));
    // An empty path from ShippedFile is taken to mean the file is not there, so the next folder is
    // tried.
    if (!f.empty()) return f;
  }
  return {};
}

// The topic is looked up again because HelpFile returns only the path. An unknown key therefore
// opens the index page without an anchor.
QUrl HelpUrl(std::string_view cle, int aideLangue) {
  const std::filesystem::path f = HelpFile(cle, aideLangue);
  if (f.empty()) return {};
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(f.string()));
  const HelpTopic* t = FindHelpTopic(cle);
  // The anchor becomes the URL fragment, e.g. bars.html#copy for TFMesureCopier. An empty anchor
  // leaves the address at the top of the page.
  if (t && !t->ancre.empty()) url.setFragment(QString::fromUtf8(t->ancre.data(), qsizetype(t->ancre.size())));
  return url;
}

QUrl AdresseNavigateur(const QUrl& url) {
  // Remote addresses, and local ones without a fragment, are returned unchanged.
  if (!url.isLocalFile() || !url.hasFragment()) return url;
  // The desktop's opener (xdg-open) hands the browser the file alone, without
  // its "#section". A small page in the user's tmp folder sends the browser
  // on to the page and its section; browsers follow it from a local file.
  const QString cible = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
  const QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"refresh\" content=\"0; url=" + cible + "\">\n"
                       "<title>Fretwright</title></head>\n<body><p><a href=\"" + cible + "\">" + cible +
                       "</a></p></body></html>\n";
  // Every anchored request writes over the same file, so only the latest redirect page is kept.
  const std::filesystem::path page = DataRoot::UserFile("tmp/help.html");
  const QByteArray octets = html.toUtf8();
  // When the page cannot be written, the plain address is returned: the browser still opens the
  // page, but at its top.
  if (!WriteFileAtomically(page, std::string_view(octets.constData(), static_cast<size_t>(octets.size())))) return url;
  return QUrl::fromLocalFile(QString::fromStdString(page.string()));
}

bool OuvrirAide(QWidget* parent, std::string_view cle, UiDialogs* dialogs) {
  // The help language is read from the settings on every call, so a change in the preferences
  // applies to the next page opened.
  const QUrl url = HelpUrl(cle, Config().AideLangue());
  std::string probleme;
  // The missing manual is checked first, so openUrl is never asked to open an empty address.
  if (url.isEmpty())
    probleme = Texte(1, "The user's manual is not installed (folder hlp).");
  else if (!QDesktopServices::openUrl(AdresseNavigateur(url)))
    probleme = Substitute(Texte(2, "No browser could open the user's manual (#1)."), url.toLocalFile().toStdString());
  if (probleme.empty()) return true;
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Information");
  r.texte = probleme;
  r.kind = MessageKind::Information;
  // Without a UiDialogs the real message box is shown directly.
  if (dialogs)
    dialogs->Message(parent, r);
  else
    ShowMessageBox(parent, r);
  return false;
}

namespace {

// The Help button's caption and hint, in the language's words; its name lets
// the dialogs' tests find it.
void Habiller(QPushButton* aide) {
  aide->setText(Legende("DLG_000", dlg000::kHelp, "&Help"));
  aide->setToolTip(Legende("DLG_000", dlg000::kHelpHint, "Show the help of this window"));
  // The object name stays fixed whatever language the caption is in.
  aide->setObjectName("BT_Aide");
  // Enter keeps accepting the dialog: Help never becomes its default button.
  aide->setAutoDefault(false);
}

}  // namespace

// The box's helpRequested signal, not the button's click, opens the page. The key is copied
// because the caller's string_view need not outlive the dialog. The connection is tied to the box,
// so it ends when the box is destroyed.
QPushButton* AjouterBoutonAide(QDialogButtonBox* boutons, std::string_view cle) {
  QPushButton* aide = boutons->addButton(QDialogButtonBox::Help);
  Habiller(aide);
  QObject::connect(boutons, &QDialogButtonBox::helpRequested, boutons,
                   [boutons, cle = std::string(cle)] { OuvrirAide(boutons->window(), cle); });
  return aide;
}

// The button is parented to the dialog, which owns it. The caller only has to place it in its
// layout.
QPushButton* BoutonAide(QWidget* dialogue, std::string_view cle) {
  auto* aide = new QPushButton(dialogue);
  Habiller(aide);
  QObject::connect(aide, &QPushButton::clicked, aide,
                   [aide, cle = std::string(cle)] { OuvrirAide(aide->window(), cle); });
  return aide;
}

// Each translated piece is HTML-escaped before it joins the markup, because the label shows rich
// text. The build's version, the fixed score-file version and the running Qt version fill the #1
// placeholders.
QString TFAPropos::Texte() {
  auto t = [](int offset, std::string_view builtIn) { return Q(fw::Texte(offset, builtIn)).toHtmlEscaped(); };
  QString s;
  s += "<h2>Fretwright</h2>";
  s += "<p>" + t(4, "A guitar tablature editor and player.") + "</p>";
  s += "<p>" + Q(Substitute(fw::Texte(5, "Version #1"), FW_VERSION)).toHtmlEscaped() + "<br>" +
       Q(Substitute(fw::Texte(6, "Score files of version #1"), "4.06")).toHtmlEscaped() + "</p>";
  s += "<p>" + t(7, "Licence: GNU General Public License, version 3 or later.") + "</p>";
  s += "<p><b>" + t(8, "Made with") + "</b></p><ul>";
  s += "<li>" + Q(Substitute(fw::Texte(9, "Qt #1 (The Qt Company), GNU LGPL version 3"), qVersion())).toHtmlEscaped() +
       "</li>";
  s += "<li>" + t(10, "FluidSynth, the built-in synthesizer (the FluidSynth team), GNU LGPL version 2.1 or later") +
       "</li>";
  s += "<li>" + t(11, "Fluid (R3) General MIDI SoundFont by Frank Wen, MIT licence") + "</li>";
  s += "<li>" + t(12, "Emmentaler, the music font of LilyPond (the LilyPond authors), SIL Open Font License 1.1") +
       "</li>";
  s += "<li>" + t(13, "Liberation fonts (Red Hat), SIL Open Font License 1.1") + "</li>";
  s += "</ul>";
  // The translation line appears only when the current language gives a credit.
  if (!CurrentLanguage().Credit().empty())
    s += "<p>" + Q(Substitute(Caption("MN_000", 52, "Translation: #1"), CurrentLanguage().Credit())).toHtmlEscaped() +
         "</p>";
  return s;
}

TFAPropos::TFAPropos(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(fw::Texte(3, "About Fretwright")));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(Texte(), this);
  // The label's fixed name lets tests find the text whatever the language. Its text can be
  // selected with the mouse but not edited.
  label->setObjectName("Texte");
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label);
  layout->addWidget(RangeeBoutons(this, Rangee().SansAnnuler().SansAide()));
}

}  // namespace fw
