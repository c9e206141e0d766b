// The commands that run through a dialog of their own: transposition, string
// placement, re-split and the assistants of the tools list, the ASCII
// tablature import and export, the MIDI import window and the preferences.
// Each score change is one edit of the editor, so Undo takes it back whole.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "files/AsciiTabImport.h"
#include "ui/commands/CommandTable.h"
#include "ui/dialogs/MidiImportDialog.h"

class QDialog;

namespace fw {

class CommandRegistry;
class ControllerContext;

class DialogCommands : public QObject {
  Q_OBJECT

 public:
  explicit DialogCommands(ControllerContext& ctx);
  ~DialogCommands() override;

  // Registers the import and export dialogs, the preferences and the score tools with a dialog.
  void Enregistrer(CommandRegistry& r);

  // The ASCII tablature dialogs; the import starts with `chemin` loaded when one is given.
  void ExporterAscii();
  void ImporterAscii(const QString& chemin = {});
  // The MIDI import window: asks for a file unless `chemin` is given; an
  // open window takes the new file.
  void ImporterMidi(const QString& chemin = {});
  // MusicXML: the file replaces the score (after the save question); what
  // was not taken, or what has no MusicXML form, is shown in a box.
  void ImporterMusicXml(const QString& chemin = {});
  void ExporterMusicXml();
  TFMIDIImport* FenetreImportMidi() const { return importMidi_; }

  // Files dropped on the window: the import their name calls for.
  enum class Import { Aucun, Midi, Ascii, MusicXml };
  static Import TypeImport(const QString& chemin);
  void Importer(const QString& chemin);
  // File > Browser.
  void Parcourir();

  // The preferences, opened on `page` (TFPref::Onglet).
  void Preferences(int page = 0);

  // Runs a modal dialog and returns its result (exec by default); tests
  // answer in place of the user.
  std::function<int(QDialog&)> Montrer;

 private:
  void Transposer();
  void PlacementAuto();
  void Redecouper();
  void Assistant(int genre);
  void ShowError(const std::string& titre, const std::string& texte);
  // Before an ASCII import: what it will replace in the cursor's track; false to keep the track.
  bool DemanderRemplacementPiste(QWidget* parent, const ApercuASCII& a);

  QString DemanderMidi(QWidget* parent);
  // The ASCII export's save button: writes the lines shown (false: not written).
  bool EnregistrerAscii(const std::vector<std::string>& lignes);

  ControllerContext& ctx_;
  QPointer<TFMIDIImport> importMidi_;
};

}  // namespace fw
