/*
 * Plays the score and short sound samples for the main window. The constructor copies the saved
 * playback settings into the player `lecteur_` and sets up two timers. `tic_` advances the player
 * every 20 ms, and `affichage_` moves the score cursor to where the player has reached.
 * `PreparerSorties` opens the four ports' devices through `sorties_` and hands the player their
 * clock. It runs before anything sounds, and clearing `sortiesPretes_` makes the next sound open
 * the devices again. `Jouer` saves the cursor and plays from a snapshot of the score; `Arreter`
 * stops the timers and the player and, after a single-bar play, puts the cursor back. The samples
 * share the outputs' clock through `DemarrerApercu`, and each one either stops playing first or
 * does nothing while the score plays.
 */
#include "ui/commands/CommandRegistry.h"
#include "ui/controllers/Playback.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QStatusBar>
#include <cmath>

#include "midi/AudioExport.h"
#include "midi/Synth.h"
#include "model/ScoreEdits.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "settings/Patches.h"
#include "ui/commands/ActionSet.h"
#include "ui/common/DocumentEvents.h"
#include "ui/window/BottomPanel.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ControllerContext.h"
#include "ui/widgets/PassiveNotice.h"

namespace fw {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The tempo factor commands (their tag is the factor in percent).
constexpr const char* kFacteurs[] = {"Tempo_Coef025", "Tempo_Coef050", "Tempo_Coef075", "Tempo_Coef100",
                                     "Tempo_Coef125", "Tempo_Coef150", "Tempo_Coef175", "Tempo_Coef200"};

}  // namespace

// The player starts on `horlogeAttente_` and only gets the outputs' clock when `PreparerSorties`
// calls `DefinirHorloge`.
PlaybackController::PlaybackController(ControllerContext& ctx)
    : QObject(&ctx.Fenetre()), ctx_(ctx), lecteur_(horlogeAttente_) {
  // Port 1 plays General MIDI on the built-in synthesizer from the first start on.
  PortsPremierDemarrage(Config(), kSynthInterne);
  // The settings are read once here; the metronome and count-down commands later update both the
  // configuration and the player.
  const cConfig& c = Config();
  lecteur_.Metronome = c.Metronome;
  lecteur_.DecompteDemande = c.CountDown;
  MidiOptions& o = lecteur_.Options();
  o.PlayEffects = c.PlayEffects;
  o.PlayRepeats = c.PlayRepeats;
  o.DifferentMetronomeFirstSound = c.DifferentMetronomeFirstSound;
  o.MetronomeVolume = c.MetronomeVolume;
  // Each `Tic` lets the player send its due events, so a precise 20 ms timer keeps the timing
  // even; the slower 25 ms timer only updates the display.
  tic_.setInterval(20);
  tic_.setTimerType(Qt::PreciseTimer);
  connect(&tic_, &QTimer::timeout, this, [this] { lecteur_.Tic(); });
  affichage_.setInterval(25);
  connect(&affichage_, &QTimer::timeout, this, &PlaybackController::Suivre);
  // Checks the tempo factor entries so they match the player's state before any command runs.
  MajFacteurs();
  // These run after the window's own handling of the commands (the cursor
  // has moved): a step sounds its beat; a fast move while playing plays on
  // from the new bar.
  for (const char* pas : {"Lecture_PasAPas_Ar", "Lecture_PasAPas_Av"})
    connect(ctx_.Action(pas), &QAction::triggered, this, [this] { JouerAccordCurseur(); });
  for (const char* saut : {"Lecture_RetourRapide", "Lecture_AvanceRapide"})
    connect(ctx_.Action(saut), &QAction::triggered, this, [this] {
      // `Jouer` is given the current single-bar mode, so a fast move during a one-bar play plays
      // just the new bar.
      if (joue_) Jouer(lecteur_.JouerMesureSeule);
    });
}

// Stops the player so that it sends nothing more once the controller is gone.
PlaybackController::~PlaybackController() { lecteur_.Arreter(); }

// Opens the devices of the four ports once (again after the MIDI setup).
bool PlaybackController::PreparerSorties() {
  // Later calls return at once until `ConfigurerMidi` or `EcouterPeripherique` clears the flag.
  if (sortiesPretes_) return true;
  const cConfig& c = Config();
  std::array<std::string, 4> noms;
  // `aucun` stays true only when all four ports have an empty device name.
  bool aucun = true;
  for (size_t i = 0; i < 4; ++i) {
    noms[i] = c.Ports[i].MidiOut;
    aucun = aucun && noms[i].empty();
  }
  // A first start with no device chosen: port 1 on the built-in synthesizer.
  if (aucun) noms[0] = kSynthInterne;
  // Without a screen (the offscreen platform of scripted runs) nobody
  // listens: every port plays silently on the system clock, unless an audio
  // output is named explicitly.
  if (QGuiApplication::platformName() == "offscreen" && c.AudioDriver.empty()) noms.fill(std::string());
  SynthOptions synth;
  synth.SoundFont = c.SoundFont;
  // Each returned message names something that could not sound; an empty list means every port
  // opened.
  const std::vector<std::string> messages = sorties_.Configurer(noms, synth, c.AudioDriver);
  // Ports are numbered 1 to 4 but the configuration arrays start at 0, so port 1 reads
  // `LimitBend[0]`.
  for (int p = 1; p <= 4; ++p) {
    lecteur_.DefinirSortie(p, sorties_.Sortie(p));
    lecteur_.DefinirLimiterPitch(p, c.LimitBend[static_cast<size_t>(p - 1)]);
  }
  lecteur_.DefinirHorloge(sorties_.HorlogeCourante());
  sortiesPretes_ = true;
  SignalerSansSon(messages);
  return true;
}

// A device that cannot sound never interrupts editing: the status bar says
// so for as long as it lasts, and a passive notice, which takes no keys,
// says why once per run. The score still plays, silently, the cursor
// following.
void PlaybackController::SignalerSansSon(const std::vector<std::string>& messages) {
  // The label is made once and stays in the status bar, hidden whenever the last configuration
  // gave no messages.
  if (!etatSon_) {
    etatSon_ = new QLabel(&ctx_.Fenetre());
    etatSon_->setObjectName("Status_Sound");
    etatSon_->setContentsMargins(6, 0, 6, 0);
    ctx_.Fenetre().statusBar()->addPermanentWidget(etatSon_);
  }
  etatSon_->setVisible(!messages.empty());
  if (messages.empty()) return;
  std::string raisons;
  // The reasons go one per line: messages "a" and "b" give "a\nb" as the tooltip.
  for (const std::string& m : messages) raisons += (raisons.empty() ? "" : "\n") + m;
  etatSon_->setText(Q(Caption("PLAYBACK_000", 2, "No sound")));
  etatSon_->setToolTip(Q(raisons));
  if (messageDonne_) return;
  messageDonne_ = true;
  if (!avis_) avis_ = new PassiveNotice(&ctx_.Fenetre());
  avis_->Montrer(Q(raisons + "\n" + Caption("PLAYBACK_000", 1, "The score plays without sound; the cursor still follows the music.")));
}

void PlaybackController::Enregistrer(CommandRegistry& r) {
  // Each command ends with the playback buttons and window title brought up to date.
  const auto commande = [this](auto faire) {
    // Every handler is wrapped so that `MajEtat` runs after it, whatever the command did.
    return [this, faire](const CommandDef& def, QAction* action) {
      faire(def, action);
      MajEtat();
    };
  };
  r.Register("Lecture_JouerPosEC", commande([this](const CommandDef&, QAction*) { Jouer(false); }));
  // Puts the cursor on bar 1, beat 1, before the play starts from it.
  r.Register("Lecture_JouerDebut", commande([this](const CommandDef&, QAction*) {
               ctx_.Partition().NumMesureEC = 1;
               ctx_.Partition().NumAccordEC = 1;
               Jouer(false);
             }));
  r.Register("Lecture_JouerMesureEC", commande([this](const CommandDef&, QAction*) { Jouer(true); }));
  r.Register("Options_MIDISetup", commande([this](const CommandDef&, QAction*) { ConfigurerMidi(); }));
  r.Register("Options_WaveExportSetup", commande([this](const CommandDef&, QAction*) { ConfigurerExportAudio(); }));
  // Offered on drum tracks while nothing plays.
  r.Register(
      "Tools_PercussionAssistant", commande([this](const CommandDef&, QAction*) { MajBatterie(); }),
      [this] {
        // The same test that `MajBatterie` uses to decide whether to show the window.
        const cPiste* piste = ctx_.Partition().Piste(ctx_.Partition().NumPisteEC);
        return piste && piste->Batterie && !joue_;
      });
  r.Register("Tools_SpeedTrainer", commande([this](const CommandDef&, QAction*) { Entrainer(); }));
  r.Register("Lecture_Stop", commande([this](const CommandDef&, QAction*) { Arreter(); }));
  r.Register("Lecture_EnBoucle",
             commande([this](const CommandDef&, QAction* action) { lecteur_.EnBoucle = action->isChecked(); }));
  r.Register("Lecture_Metronome", commande([this](const CommandDef&, QAction* action) {
               Config().Metronome = action->isChecked();
               lecteur_.DefinirMetronome(Config().Metronome);
             }));
  r.Register("Lecture_CountDown", commande([this](const CommandDef&, QAction* action) {
               // The chained assignment stores the choice in the configuration and in the player
               // together.
               lecteur_.DecompteDemande = Config().CountDown = action->isChecked();
             }));
  r.Register("Tempo_Coef", commande([this](const CommandDef&, QAction* action) {
               // The factor itself is kept; only whether it applies changes. The score tempo is
               // then passed to the player again.
               lecteur_.CoefTempoActif = action->isChecked();
               MajFacteurs();
               lecteur_.AppliquerTempo(ctx_.Partition().Tempo);
             }));
  for (const char* n : kFacteurs)
    r.Register(n, commande([this](const CommandDef& def, QAction* action) {
                 // "x 1.00" plays at the score's own tempo; the factor button keeps the
                 // last factor so that it can be switched on again.
                 lecteur_.CoefTempoActif = def.tag != 100;
                 if (lecteur_.CoefTempoActif) {
                   // The tag is in percent: `Tempo_Coef150` has tag 150 and gives a factor of 1.5.
                   lecteur_.CoefTempo = def.tag / 100.0;
                   ctx_.Action("Tempo_Coef")->setText(action->text());
                 }
                 MajFacteurs();
                 lecteur_.AppliquerTempo(ctx_.Partition().Tempo);
               }));
}

void PlaybackController::MajFacteurs() {
  // `lround` guards against 0.75 * 100 landing just under 75; an inactive factor counts as 100, so
  // "x 1.00" is the one checked.
  const int choisi = lecteur_.CoefTempoActif ? static_cast<int>(std::lround(lecteur_.CoefTempo * 100)) : 100;
  for (const char* n : kFacteurs) {
    QAction* a = ctx_.Action(n);
    // Each factor entry is checked when its action data equals the chosen percent.
    a->setChecked(a->data().toInt() == choisi);
  }
  ctx_.Action("Tempo_Coef")->setChecked(lecteur_.CoefTempoActif);
}

void PlaybackController::Jouer(bool mesureSeule, bool entraineur, bool marker) {
  // A play already running ends first, and its cursor is put back, before the new start position
  // is saved.
  Arreter();
  if (!PreparerSorties()) return;
  cPartition& p = ctx_.Partition();
  lecteur_.JouerMesureSeule = mesureSeule;
  lecteur_.BoucleMarker = marker;
  lecteur_.MesureMarker = p.NumMesureEC;
  lecteur_.TrainerActif = entraineur;
  // The cursor is saved for every play but restored in `Arreter` only after a single-bar play.
  restaurerCurseur_ = mesureSeule;
  mesureSauvee_ = p.NumMesureEC;
  accordSauve_ = p.NumAccordEC;
  // An empty beat left under the cursor goes before playing.
  ctx_.Doc().Editeur().QuitterAccordVide();
  // The snapshot is taken after the empty beat has gone, so the player never sees that beat.
  std::shared_ptr<const ScoreSnapshot> etat = ctx_.Doc().Instantane();
  // A single-bar play starts on beat 1; any other play starts on the cursor beat.
  lecteur_.Jouer(*etat, p.NumMesureEC, mesureSeule ? 1 : p.NumAccordEC);
  // If the player did not start, the timers stay off and `joue_` stays false.
  if (!lecteur_.EnLecture()) return;
  if (mesureSeule) p.NumAccordEC = 1;
  // A speed-trainer play starts at `TrainerTempo`, which `Entrainer` set to the starting tempo.
  if (entraineur) lecteur_.AppliquerTempo(lecteur_.TrainerTempo);
  joue_ = true;
  tic_.start();
  affichage_.start();
  MajEtat();
}

void PlaybackController::Arreter() {
  // The player may have stopped on its own at the end of the piece.
  const bool jouait = joue_;
  // Calling this again does nothing visible: `jouait` is then false, so there is no cursor restore
  // and no announcement.
  joue_ = false;
  tic_.stop();
  affichage_.stop();
  lecteur_.Arreter();
  if (jouait && restaurerCurseur_) {
    ctx_.Partition().NumMesureEC = mesureSauvee_;
    ctx_.Partition().NumAccordEC = accordSauve_;
  }
  restaurerCurseur_ = false;
  // Announces only a real stop, so a call with nothing playing sends no change.
  if (jouait) MajEtat();
}

void PlaybackController::Suivre() {
  const std::optional<PositionLecture> pos = lecteur_.Suivre();
  // When the player has ended by itself, it stops here exactly as if Stop had been pressed.
  if (!lecteur_.EnLecture()) {
    Arreter();
    return;
  }
  if (!pos) return;
  cPartition& p = ctx_.Partition();
  // The bar is kept within the score, so a position reported as bar 0 shows bar 1; the beat is
  // taken as given.
  p.NumMesureEC = std::clamp(pos->Mesure, 1, p.NbMesures());
  p.NumAccordEC = pos->Accord;
  // The caption shows the tempo heard, which may have changed.
  ctx_.Doc().Annoncer({Aspect::Curseur, Aspect::Lecture});
}

void PlaybackController::JouerAccordCurseur() {
  // A beat sounds only with sounding-while-editing on and nothing playing.
  if (!Config().JouerPendantSaisie || lecteur_.EnLecture() || !PreparerSorties()) return;
  const cPartition& p = ctx_.Partition();
  lecteur_.JouerAccord(*ctx_.Doc().Instantane(), p.NumPisteEC, p.NumMesureEC, p.NumAccordEC);
}

void PlaybackController::JouerAccord(const ScoreSnapshot& etat, int piste, int mesure, int accord) {
  // Refuses while the score plays, so a sample never mixes into the performance.
  if (lecteur_.EnLecture() || !PreparerSorties()) return;
  lecteur_.JouerAccord(etat, piste, mesure, accord);
}

void PlaybackController::MajBatterie() {
  QAction* action = ctx_.Action("Tools_PercussionAssistant");
  const cPiste* piste = ctx_.Partition().Piste(ctx_.Partition().NumPisteEC);
  const bool offert = piste && piste->Batterie && !joue_;
  if (action->isChecked() && offert) {
    if (!batterie_) {
      batterie_ = new TFBatterie(&ctx_.Fenetre());
      batterie_->Ecouter = [this](int cle) { EcouterPercussion(cle); };
      // The inner block closes the edit before the main window takes focus back.
      batterie_->Saisir = [this](int cle) {
        {
          CommandeEnCours c(ctx_.Doc().Editeur(), "Tools_PercussionAssistant");
          ctx_.Doc().Editeur().SaisirChiffre(cle, true);
        }
        ctx_.Fenetre().activateWindow();
      };
      // Closing the window unchecks the command.
      connect(batterie_, &QDialog::finished, this,
              [this] { ctx_.Action("Tools_PercussionAssistant")->setChecked(false); });
    }
    batterie_->show();
  } else if (batterie_) {
    batterie_->hide();
  }
}

void PlaybackController::ChoisirInstrument(int t) {
  cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(t);
  if (!piste || piste->Port < 1 || piste->Port > 4) return;
  const size_t port = static_cast<size_t>(piste->Port - 1);
  // `avant` is the program now on the track's MIDI channel, which the dialog starts from.
  const int avant = CanalMidi(p, piste->Port, piste->Channel).Instrument;
  const std::string patch = Config().Ports[port].PatchInstr;
  TFInstruments dialogue(ChargerPatch(patch), patch == "General MIDI", piste->Batterie, avant, &ctx_.Fenetre());
  // A choice is heard only while the score plays; otherwise there is no output and nothing is
  // sent. Both of the track's channels get the program when they differ.
  auto envoyer = [this, piste](int n) {
    SortieMidi* s = joue_ ? lecteur_.Sortie(piste->Port) : nullptr;
    if (!s) return;
    s->EnvoyerImmediat(StatusCanal(MIDI_PROGRAMME, piste->Channel), static_cast<uint8_t>(n), 0);
    if (piste->ChannelE != piste->Channel)
      s->EnvoyerImmediat(StatusCanal(MIDI_PROGRAMME, piste->ChannelE), static_cast<uint8_t>(n), 0);
  };
  dialogue.Choisi = envoyer;
  // Cancelling, or accepting the same instrument, sends `avant` again so that any program heard
  // while choosing is undone.
  if (dialogue.exec() != QDialog::Accepted || dialogue.Instrument() == avant) {
    envoyer(avant);
    return;
  }
  // Only an accepted new instrument becomes an edit of the score.
  DefinirInstrument(ctx_.Doc().Editeur(), t, dialogue.Instrument());
}

// A short sample on one output: the clock restarts at `us` a quarter and the
// caller queues its notes from tick 0.
void PlaybackController::DemarrerApercu(SortieMidi& sortie, int us) {
  // The tempo is set before the output starts and the clock starts last, so tick 0 is the moment
  // the clock starts.
  Horloge& h = sorties_.HorlogeCourante();
  h.DefinirTempo(us);
  sortie.Demarrer(us);
  h.Demarrer();
}

void PlaybackController::JouerMessages(const std::vector<SmfEvenement>& messages, int us) {
  Arreter();
  if (!PreparerSorties()) return;
  // File samples always play on the port 1 output.
  SortieMidi* s = sorties_.Sortie(1);
  if (!s) return;
  // No reverb unless the file asks for it.
  for (uint8_t c = 0; c < 16; ++c) s->EnvoyerImmediat(static_cast<uint8_t>(0xB0 | c), 91, 0);
  DemarrerApercu(*s, us);
  // Each event's time is used as its tick on the sample clock.
  for (const SmfEvenement& e : messages) s->Envoyer(static_cast<double>(e.Temps), e.Status, e.Data1, e.Data2);
}

void PlaybackController::EcouterPercussion(int cle) {
  if (joue_ || !PreparerSorties()) return;
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  if (!piste || piste->Port < 1 || piste->Port > 4) return;
  SortieMidi* s = sorties_.Sortie(piste->Port);
  if (!s) return;
  // At 500000 µs a quarter the note sounds for 480 ticks, one quarter, at velocity 127 and is
  // released with 50.
  DemarrerApercu(*s, 500000);
  s->Envoyer(0, StatusCanal(MIDI_NOTE_ON, piste->Channel), static_cast<uint8_t>(cle), 127);
  s->Envoyer(480, StatusCanal(MIDI_NOTE_OFF, piste->Channel), static_cast<uint8_t>(cle), 50);
}

// Sounds `cles` one after the other on the cursor track's channel, a
// quarter note apart at `usParNoire`, each ringing for a whole note.
void PlaybackController::SonnerSuite(const std::vector<int>& cles, int usParNoire, bool arreterLecteur) {
  if (joue_ || cles.empty() || !PreparerSorties()) return;
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  if (!piste || piste->Port < 1 || piste->Port > 4) return;
  SortieMidi* s = sorties_.Sortie(piste->Port);
  if (!s) return;
  // `JouerSuite` stops the player; `EcouterCles` only cuts the output's notes.
  if (arreterLecteur) lecteur_.Arreter();  // a sample still sounding stops first
  else s->Couper();
  DemarrerApercu(*s, usParNoire);
  for (size_t i = 0; i < cles.size(); ++i) {
    // Keys are clamped to 0 to 127. With three keys the notes start at ticks 0, 480 and 960 and
    // end at 1920, 2400 and 2880, so they overlap.
    const auto cle = static_cast<uint8_t>(std::clamp(cles[i], 0, 127));
    s->Envoyer(480.0 * static_cast<double>(i), StatusCanal(MIDI_NOTE_ON, piste->Channel), cle, 127);
    s->Envoyer(480.0 * static_cast<double>(i) + 1920, StatusCanal(MIDI_NOTE_OFF, piste->Channel), cle, 50);
  }
}

void PlaybackController::EcouterCles(const std::vector<int>& cles) { SonnerSuite(cles, 500000, false); }

void PlaybackController::JouerSuite(const std::vector<int>& cles, int tempo) {
  // Converts beats per minute to microseconds a quarter: 240 gives 250000. `max` keeps a zero
  // tempo from dividing by zero.
  SonnerSuite(cles, 60000000 / std::max(tempo, 1), true);
}

void PlaybackController::StopperApercu() {
  // Does nothing while the score plays or before any output has been opened; otherwise it cuts all
  // four ports and stops the clock.
  if (joue_ || !sortiesPretes_) return;
  for (int port = 1; port <= 4; ++port)
    if (SortieMidi* s = sorties_.Sortie(port)) s->Couper();
  sorties_.HorlogeCourante().Arreter();
}

void PlaybackController::MajEtat() {
  const bool joue = lecteur_.EnLecture();
  // Stop is enabled only while the player reports that it is playing.
  ctx_.Action("Lecture_Stop")->setEnabled(joue);
  // The cursor is where playing stopped, or where it starts.
  ctx_.Doc().Annoncer({Aspect::Lecture, Aspect::Curseur});
}

void PlaybackController::ExporterAudio() {
  if (lecteur_.EnLecture()) return;
  const cPartition& p = ctx_.Partition();
  const ReglagesExportAudio r = LireReglagesExportAudio(Config());
  const QString extension = Q(ExtensionAudio(r.Format));
  QString depart = Q(p.NomFichier);
  if (!depart.isEmpty()) {
    // "song.gp5" gives "song.wav" when the format's extension is ".wav"; a name with no dot has
    // `lastIndexOf` give -1, so the whole name is kept and the extension added.
    depart = depart.left(depart.lastIndexOf('.')) + extension;
  } else if (!p.Informations.Titre.empty()) {
    depart = Q(p.Informations.Titre) + extension;
  }
  // The chosen format's filter comes first: a name typed without an
  // extension gets that format's.
  QStringList filtres = {"Wave File (*.wav)", "FLAC (*.flac)", "Ogg Vorbis (*.ogg)"};
  for (qsizetype i = 0; i < filtres.size(); ++i)
    if (filtres[i].contains("*" + extension + ")")) filtres.move(i, 0);
  filtres << "All Files (*)";
  const std::optional<QString> choisi = ctx_.DialogueEnregistrer(depart, filtres.join(";;"));
  if (!choisi || !ctx_.DemanderRemplacement(*choisi)) return;
  OptionsExportAudio o = OptionsExport(r, Config().SoundFont, lecteur_.Options());
  std::string nom = choisi->toStdString();
  // The name's extension chooses the kind of file; a WAVE file keeps the
  // bits chosen in the setup.
  FormatAudio parNom;
  // A name with no extension the export knows gets the setup's extension. A known non-WAVE format
  // named there wins. A ".wav" name under a non-WAV setup gives 16-bit WAVE; otherwise the setup's
  // own format stays.
  if (!FormatDepuisNom(nom, parNom)) {
    nom += extension.toStdString();
  } else if (parNom != FormatAudio::Wav16) {
    o.Format = parNom;
  } else if (r.Format != "WAV") {
    o.Format = FormatAudio::Wav16;
  }
  // The progress runs from 0 to 1000 with no cancel button and appears only if the export takes
  // longer than 300 ms.
  QProgressDialog progres(ctx_.Action("Fichier_Export_WAVE")->text().remove('&').remove("..."), QString(), 0,
                          1000, &ctx_.Fenetre());
  progres.setWindowModality(Qt::WindowModal);
  progres.setMinimumDuration(300);
  std::string erreur;
  const bool ok = fw::ExporterAudio(
      p, nom, o,
      [&](double f) {
        progres.setValue(static_cast<int>(f * 1000));
        // Processing events while rendering keeps the progress dialog painted.
        QApplication::processEvents();
      },
      &erreur);
  progres.setValue(1000);
  if (!ok) {
    ctx_.Erreur(erreur);
    return;
  }
  ctx_.Information(ReplaceMarker(Traduire("Gene-WAVEExportOK"), "%s", nom));
}

}  // namespace fw

namespace fw {

void PlaybackController::ConfigurerMidi() {
  // Stops the score before the dialog and again after it, since its listen button calls
  // `EcouterPeripherique`, which reconfigures the outputs.
  Arreter();
  cConfig& c = Config();
  ReglagesMidi courant;
  for (size_t i = 0; i < 4; ++i) {
    courant.Peripheriques[i] = c.Ports[i].MidiOut;
    courant.Patchs[i] = c.Ports[i].PatchInstr;
    courant.LimiterPitch[i] = c.LimitBend[i];
  }
  TFMIDISetup dialogue(PeripheriquesDisponibles(), ListerPatchs(), courant, &ctx_.Fenetre());
  dialogue.Erreur = [this](const std::string& t) { ctx_.Erreur(t); };
  dialogue.Ecouter = [this](const std::string& nom) { EcouterPeripherique(nom); };
  const bool ok = dialogue.exec() == QDialog::Accepted;
  // The flag is cleared even on cancel, because listening may have left only the tested device
  // open on port 1.
  Arreter();
  sortiesPretes_ = false;  // the next play opens the devices chosen
  if (!ok) return;
  const ReglagesMidi r = dialogue.Reglages();
  for (size_t i = 0; i < 4; ++i) {
    c.Ports[i].MidiOut = r.Peripheriques[i];
    c.Ports[i].PatchInstr = r.Patchs[i];
    c.LimitBend[i] = r.LimiterPitch[i];
  }
  // The mixer names the instruments of the patches chosen.
  emit PatchsChoisis();
}

void PlaybackController::ConfigurerExportAudio() {
  Arreter();
  cConfig& c = Config();
  // With no SoundFont set, the dialog shows the default one.
  const std::string soundFont = c.SoundFont.empty() ? SoundFontParDefaut() : c.SoundFont;
  TFWaveExportSetup dialogue(LireReglagesExportAudio(c), soundFont, &ctx_.Fenetre());
  dialogue.ChoisirFichier = [this, &dialogue](const QString& filtre) {
    return ctx_.Questions().OpenFileName(&dialogue, Q(Config().RepertoireTravail().string()), filtre);
  };
  dialogue.Erreur = [this](const std::string& t) { ctx_.Erreur(t); };
  dialogue.Ecouter = [this](const ReglagesExportAudio& r) { return EcouterDebut(r); };
  const bool ok = dialogue.exec() == QDialog::Accepted;
  // A preview still sounding stops when the dialog closes, whether accepted or not.
  apercuAudio_.Stop();
  if (ok) EcrireReglagesExportAudio(c, dialogue.Reglages());
}

// Renders the first 8 seconds of the score with the dialog's settings and plays them. It returns
// the text for the dialog to show: the render error, an output error or a confirmation.
std::string PlaybackController::EcouterDebut(const ReglagesExportAudio& r) {
  constexpr std::string_view kSection = "DLG400_WAVEEXPSETUP_000";
  constexpr double kSecondes = 8;
  Arreter();
  apercuAudio_.Stop();
  const OptionsExportAudio o = OptionsExport(r, Config().SoundFont, lecteur_.Options());
  std::vector<float> son;
  std::string erreur;
  if (!RenderOpening(ctx_.Partition(), o, kSecondes, son, &erreur)) return erreur;
  if (!apercuAudio_.Play(std::move(son), o.Synth.FrequenceEchantillonnage, Config().AudioDriver, &erreur))
    return Substitute(Caption(kSection, 12, "No audio output could be opened (#1). The export itself still works."),
                      erreur);
  return Caption(kSection, 16, "Playing the first seconds of the score.");
}

void PlaybackController::EcouterPeripherique(const std::string& nom) {
  Arreter();
  // An empty name leaves the outputs unconfigured, and the next play opens the saved devices.
  sortiesPretes_ = false;
  if (nom.empty()) return;
  SynthOptions synth;
  synth.SoundFont = Config().SoundFont;
  const std::vector<std::string> messages = sorties_.Configurer({nom, "", "", ""}, synth, Config().AudioDriver);
  if (!messages.empty()) {
    ctx_.Erreur(messages.front());
    return;
  }
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  SortieMidi* s = sorties_.Sortie(1);
  if (!piste || !s) return;
  // The open strings, highest number first, at a brisk 300.
  const int us = 60000000 / 300;
  DemarrerApercu(*s, us);
  int i = 0;
  for (int k = std::min(piste->NbCordes, MAX_CORDES); k >= 1; --k, ++i) {
    const int cle = std::clamp(piste->Accordage[static_cast<size_t>(k - 1)] + piste->Capo, 0, 127);
    s->Envoyer(480.0 * i, StatusCanal(MIDI_NOTE_ON, piste->Channel), static_cast<uint8_t>(cle), 127);
    s->Envoyer(480.0 * i + 1920, StatusCanal(MIDI_NOTE_OFF, piste->Channel), static_cast<uint8_t>(cle), 50);
  }
}

void PlaybackController::Entrainer() {
  Arreter();
  ctx_.Doc().Editeur().QuitterAccordVide();
  cPartition& p = ctx_.Partition();
  ReglagesTrainer depart = trainer_;
  // The first time, the trainer runs from the cursor bar to the last bar at the score tempo, with
  // no change; after that it starts from the last accepted settings.
  if (!trainerMemorise_) depart = {p.NumMesureEC, p.NbMesures(), p.Tempo, p.Tempo, 0};
  TFSpeedTrainer dialogue(depart, p.NbMesures(), &ctx_.Fenetre());
  dialogue.Erreur = [this](const std::string& t) { ctx_.Erreur(t); };
  if (dialogue.exec() != QDialog::Accepted) return;
  trainer_ = dialogue.Reglages();
  trainerMemorise_ = true;
  lecteur_.TrainerDebut = trainer_.MesDeb;
  lecteur_.TrainerFin = trainer_.MesFin;
  lecteur_.TrainerTempoDepart = lecteur_.TrainerTempo = trainer_.TempoDeb;
  lecteur_.TrainerTempoCible = trainer_.TempoFin;
  // The step takes the direction of the change: starting at 120, aiming at 80 with a variation of
  // 5 gives -5.
  lecteur_.TrainerIncrement = trainer_.TempoFin < trainer_.TempoDeb ? -trainer_.Variation : trainer_.Variation;
  // The cursor goes to the start bar first, since `Jouer` plays from the cursor and saves that
  // position.
  p.NumMesureEC = trainer_.MesDeb;
  p.NumAccordEC = 1;
  ctx_.Doc().Annoncer({Aspect::Curseur});
  Jouer(false, true);
}

}  // namespace fw
