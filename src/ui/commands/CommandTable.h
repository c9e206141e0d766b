// The command table: every command of the editor as one row of data (name,
// built-in caption, shortcut, tag, list, kind of handler, the cursor state it
// needs). Menus, toolbars, the score's right-click menu and the keyboard are
// views of this table; ActionSet turns it into QActions.
#pragma once

#include <span>
#include <string_view>

namespace fw {

// The ten lists the commands are grouped in.
enum class ActionList { Duree, Fichier, Lecture, Affichage, Edition, Marker, Effets, Tools, Mesure, Note };

// What running the command does. Commands whose operation is not part of
// the editor yet have no handler and stay disabled.
enum class Handler {
  None,
  // files
  Nouveau, Fermer, Ouvrir, Enregistrer, EnregistrerSous, ExportMidi, ExportFw3, ExportAscii, ExportImage, Quitter,
  AideLangue, Aide, APropos, ControleVolume,
  // edit
  Annuler, Retablir, InsererMesure, SupprimerPiste,
  // cursor moves: `arg` is the direction (Sens), the tag the target where one is given
  DeplacerPiste, DeplacerMesure, DeplacerAccord, DeplacerMarker, AllerPiste,
  // notes and beats
  InsererAccord, SupprimerAccord, CopierAccordALaFin, LierAccord, DeplacerNoteHaut, DeplacerNoteBas,
  DemiTonHaut, DemiTonBas, NoteLiee, Silence, NoteMorte,
  // durations: `arg` is the kind (TypeDuree), the tag the value
  DureeAccord, DureeNote,
  // effects: `arg` is the effect code
  Effet,
  // effects with a dialog, text, chord, dynamics, fingerings (EffectController, by name)
  EffetsDialogues,
  // bar header toggles
  RepetDebut, DoubleBarre,
  // the bar commands with a dialog, markers, tempo, the mix table change (BarCommands)
  Mesures,
  // markers: the menu item running it sets the marker's number as the action's data
  AllerMarker,
  // score tools without a dialog
  VerifierDurees, CompleterReduire,
  // settings and window
  JouerPendantSaisie, PermuterVue,
  // playback: play, stop, loop, metronome, count-in, tempo factor; audio export
  Lecture, ExportAudio, BarreOutils, BarresOutilsToutes, BarresOutilsAucune, BarresOutilsDefaut,
  ReinitialiserBarres,
  // the score view's display modes
  Vue,
  // track and score properties, adding a track (the dialog is chosen by the command's name)
  Proprietes,
  // printing, print preview, print setup, bitmap export: run by name
  Impression,
  // scales, fretboard and keyboard views, tuner: run by name
  OutilsMusicaux,
  // commands with a dialog of their own (DialogCommands dispatches on the name)
  Dialogues,
  // the selection of beats: select all, delete, the paste mode (SelectionController)
  Selection,
};

// The cursor state an enabled command needs (see cEditeur::Etats).
enum class Needs {
  Nothing,
  NoteNormale,      // a normal cursor note
  AccordAvecNotes,  // a beat holding notes
  Texte,            // a beat holding notes or a rest
  NoteReelle,       // a real note (not the scratch note)
  NotePresente,     // a cursor note that is present
  NoteTolet,        // a beat tuplet above 1
  PlusieursPistes,  // more than one track
  PeutAnnuler,
  PeutRetablir,
  Modifie,          // the score has unsaved changes
  Selection,        // beats are selected
};

inline constexpr unsigned kCheckable = 1;
// The command changes the score, or needs it to stand still: it is off
// while the score plays.
inline constexpr unsigned kEditsScore = 2;

struct CommandDef {
  std::string_view name;
  std::string_view caption;   // the built-in English caption (the language file replaces it)
  std::string_view shortcut;  // in QKeySequence's portable text form
  int tag = 0;
  ActionList list = ActionList::Fichier;
  Handler handler = Handler::None;
  Needs needs = Needs::Nothing;
  unsigned flags = 0;
  int arg = 0;
};

std::span<const CommandDef> CommandTable();
// The row of `name`, or nullptr.
const CommandDef* FindCommand(std::string_view name);
// The row's offset in the language file's caption section (1-based, in table order).
int CaptionOffset(const CommandDef& def);

// The language section of the command captions, and of the window's own texts
// (menu titles, toolbar names, the Undo / Redo captions, the about box).
inline constexpr std::string_view kCommandSection = "MN400_000";
inline constexpr std::string_view kWindowSection = "MN_000";

// Two commands share each of these keys and end on the same bar: the key
// belongs to the first (a shortcut bound twice would fire neither).
bool ShortcutOwnedElsewhere(const CommandDef& def);

}  // namespace fw
