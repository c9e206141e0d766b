// Playback in the window: the play, stop, loop, metronome, count-in and
// tempo-factor commands, the two timers that feed the player and follow it,
// the cursor moving with the music, play while entering, and the audio
// export. The player itself (midi/Player.h) knows nothing of Qt.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "midi/AudioPreview.h"
#include "midi/Outputs.h"
#include "midi/Player.h"
#include "midi/Smf.h"
#include "ui/dialogs/AudioExportSetup.h"
#include "ui/commands/CommandTable.h"
#include "ui/dialogs/DrumAssistant.h"
#include "ui/dialogs/SoundDialogs.h"

class QAction;
class QLabel;

namespace fw {

class CommandRegistry;
class ControllerContext;
class PassiveNotice;

class PlaybackController : public QObject {
  Q_OBJECT

 public:
  explicit PlaybackController(ControllerContext& ctx);
  ~PlaybackController() override;

  bool EnLecture() const { return lecteur_.EnLecture(); }
  // Registers the playback commands, the MIDI setup, the speed trainer and the percussion assistant.
  void Enregistrer(CommandRegistry& r);
  void Arreter();
  // Plays from the cursor's bar (a marker's) and, with loop on, back to it at
  // the next marker.
  void JouerDepuisMarker() { Jouer(false, false, true); }
  // Play while entering: the beat under the cursor.
  void JouerAccordCurseur();
  // Sounds beat `accord` of `etat` whatever the play-while-entering setting
  // (the effect and chord dialogs); nothing while the score plays.
  void JouerAccord(const ScoreSnapshot& etat, int piste, int mesure, int accord);
  // Renders the score to an audio file chosen by the user, in the format
  // and with the choices of the audio export setup.
  void ExporterAudio();
  // The audio export setup dialog: OK stores its choices in the settings.
  void ConfigurerExportAudio();
  // Renders the opening of the score with `r` and plays it (the setup's
  // Listen); the text says that it plays, or why it cannot.
  std::string EcouterDebut(const ReglagesExportAudio& r);
  bool EcouteEnCours() const { return apercuAudio_.Playing(); }
  // The MIDI setup dialog; the speed trainer dialog, then playing its loop.
  void ConfigurerMidi();
  void Entrainer();
  // The instrument chooser for track `piste` (from the mixer): a choice
  // sounds at once while playing; OK makes it one edit of the score.
  void ChoisirInstrument(int piste);
  // The percussion assistant: offered on drum tracks while nothing plays,
  // shown while its command is checked.
  void MajBatterie();
  TFBatterie* Batterie() const { return batterie_; }
  // A sample of the cursor track's open strings on one device (MIDI setup).
  void EcouterPeripherique(const std::string& nom);
  // Keys on the cursor track's port and channel at a tempo of 120, one every
  // quarter note, each held two bars of 4/4 (the tuning preview of the track
  // dialog); StopperApercu silences them.
  void EcouterCles(const std::vector<int>& cles);
  void StopperApercu();
  cLecteur& Lecteur() { return lecteur_; }
  // A sample on the cursor track's output while nothing plays: the keys one
  // after another, a quarter apart at `tempo`, each held a whole note (the
  // scales dialog). Arreter silences it.
  void JouerSuite(const std::vector<int>& cles, int tempo);
  // Plays MIDI messages stamped in ticks (480 a quarter) on port 1 at `us`
  // microseconds a quarter, ignoring the tempo factor (the MIDI import's
  // preview); Arreter stops them.
  void JouerMessages(const std::vector<SmfEvenement>& messages, int us);
  // The SoundFont, audio driver or bend limits changed: playing stops and
  // the next play opens the outputs again with them.
  void SortiesChangees() {
    Arreter();
    sortiesPretes_ = false;
  }

 signals:
  // The MIDI setup chose other patches: the mixer names their instruments.
  void PatchsChoisis();

 private:
  bool PreparerSorties();
  void SignalerSansSon(const std::vector<std::string>& messages);
  void Jouer(bool mesureSeule, bool entraineur = false, bool marker = false);
  void Suivre();
  void MajEtat();
  // The speed menu checks the factor in use, "x 1.00" when none is.
  void MajFacteurs();

  ControllerContext& ctx_;
  SortiesLecture sorties_;
  HorlogeSysteme horlogeAttente_;
  cLecteur lecteur_;
  QTimer tic_;
  QTimer affichage_;
  bool sortiesPretes_ = false;
  bool messageDonne_ = false;  // the passive notice, once per run
  QLabel* etatSon_ = nullptr;  // "No sound" in the status bar
  PassiveNotice* avis_ = nullptr;
  // The cursor before playing the bar alone, put back at the end.
  int mesureSauvee_ = 1, accordSauve_ = 1;
  bool restaurerCurseur_ = false;
  bool joue_ = false;  // started by Play and not yet wound up
  ReglagesTrainer trainer_;
  bool trainerMemorise_ = false;
  TFBatterie* batterie_ = nullptr;  // made on first use
  AudioPreview apercuAudio_;        // the audio export setup's Listen
  void DemarrerApercu(SortieMidi& sortie, int us);
  void SonnerSuite(const std::vector<int>& cles, int usParNoire, bool arreterLecteur);
  // Sounds one percussion key on the cursor track (the assistant's clicks).
  void EcouterPercussion(int cle);
};

}  // namespace fw
