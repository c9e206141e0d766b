// TMainForm: the editor's main window. It holds the open Document, shows the
// command table as menus, toolbars and the score's right-click menu, runs the
// file commands with their questions, and keeps the status bar, the caption
// and the command states in step with the cursor.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/FileUi.h"
#include "files/ScoreFiles.h"
#include "model/Document.h"
#include "model/EditHooks.h"
#include "settings/MessageBox.h"
#include "ui/CommandRegistry.h"
#include "ui/CommandTable.h"

class QLabel;
class QLockFile;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

namespace fw {

class ActionSet;
class ScoreView;
class OutilsMusicaux;
class DialogCommands;
class BarCommands;
class PanneauBas;
class PlaybackController;
class PropertyCommands;
class EffectController;
class UiDialogs;
class DocumentEvents;
struct Changements;

class TMainForm : public QMainWindow, public EditHooks, public files::FileUi {
  Q_OBJECT

 public:
  // `dialogs` answers every question the window asks (the desktop's
  // dialogs when null); it must outlive the window.
  explicit TMainForm(UiDialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  Document& Doc() { return *doc_; }
  // What the document announces, gathered per user action (see DocumentEvents).
  DocumentEvents& Evenements() { return *evenements_; }
  cPartition& Partition() { return doc_->Partition(); }
  QAction* Action(std::string_view name) const;
  ActionSet& Actions() { return *actions_; }
  const CommandRegistry& RegistreCommandes() const { return commandes_; }
  // The playback controller: play, stop, the player and its outputs.
  PlaybackController* ControleurLecture() const { return lecture_; }
  // The track and score property dialogs (the mixer opens a track's).
  PropertyCommands* Proprietes() const { return proprietes_; }
  EffectController* Effets() const { return effets_; }
  // The message and file dialogs the window asks its questions with.
  UiDialogs& Questions() { return *dialogs_; }
  OutilsMusicaux* Outils() const { return outils_; }
  // The tool, import and export dialogs and the preferences.
  DialogCommands* CommandesDialogues() const { return commandesDialogues_; }
  // The bar commands and their dialogs; the mixer and the track grid.
  BarCommands* CommandesMesure() const { return commandesMesure_; }
  PanneauBas* Bas() const { return bas_; }

  // The score area: the view widget takes the place of the placeholder.
  QWidget* ScoreArea() const { return scoreArea_; }
  void SetScoreView(QWidget* view);
  ScoreView* VueScore() const { return scoreView_; }
  // The right-click menu of the score.
  QMenu* ScoreMenu() const { return scoreMenu_; }

  // What the window does once it is on screen: the score named on the
  // command line, the recovery question after an unclean exit, the running flag.
  void PremiereActivation(const QStringList& arguments);
  bool Demarree() const { return !premiereActivation_; }

  // ---- file commands (also run by the actions)
  bool DemanderEnregistrer();
  void Nouveau();
  void Ouvrir();
  // Opens `chemin` after the save-changes question (recent files, drag and drop).
  bool OuvrirFichier(const QString& chemin);
  bool Enregistrer();
  bool EnregistrerSous();
  void ExporterMidi();
  void ExporterFw3();
  // The ASCII export dialog; its save button writes the lines shown (false: not written).
  void ExporterAscii();
  bool EnregistrerAscii(const std::vector<std::string>& lignes);
  void ExporterImage();
  // The save dialog of every export (a name typed without extension takes
  // the filter's), and the question before an existing file is replaced.
  std::optional<QString> DialogueEnregistrer(const QString& depart, const QString& filtre);
  bool DemanderRemplacement(const QString& chemin);

  // After an import changed the score: everything is shown again. A new
  // score (quick import) starts its history from here, marked modified.
  void PartitionImportee(bool nouvelle);

  // Language: loads `name`, makes it current and translates the window.
  void ChoisirLangue(const std::string& name);
  // Captions of menus, actions, toolbars and status bar from the current language.
  void TraduireFenetre();

  // Command states, status bar and caption for the cursor and the score.
  void MajActions();
  // The states the commands are enabled from: the cursor's, widened by a selection of beats.
  EtatsActions EtatsCommandes() const;
  // The status bar; with `pistes`, the track selector buttons too.
  void MajBarreEtat(bool pistes = true);
  void MajTitre();
  // The caption of Undo / Redo for the step they would undo or redo.
  QString LibelleAnnuler() const;
  QString LibelleRetablir() const;

  // Writes the toolbar layout to the settings file (section "ToolBars").
  void EnregistrerBarres();
  // Height of the track area for `nbPistes` tracks (at most 12 unless `toutes`).
  static int HauteurPistes(int nbPistes, bool toutes = false);

  // ---- EditHooks
  void Erreur(const std::string& texte) override;
  void Information(const std::string& texte) override;
  void Attention(const std::string& texte) override;
  bool ConfirmerSuppressionPiste(int numero) override;
  bool GarderHauteur() override;
  std::optional<ChoixCollage> ChoisirCollage(int nbMesures) override;
  std::optional<int> ChoisirAlternative(int propose) override;
  std::optional<int> ChoisirNbRepetitions() override;
  std::optional<int> AllerAMesure(int courante, int nbMesures) override;
  // A yes / no question (Yes by default).
  // Yes/No question, Yes by default; over `parent` when given, else over the window.
  bool Confirmer(const std::string& texte, QWidget* parent = nullptr);
  bool EcrireClipboard(const cPartition& clipboard) override;
  bool LireClipboard(cPartition& clipboard) override;
  void Sauvegarder(const cPartition& score) override;
  void SauvegardeBientot() override;
  void JouerAccordCurseur() override;

  // ---- files::FileUi
  void AfficherMessage(const files::MessageFichier& message) override;
  void AjouterFichierRecent(const std::string& chemin) override;
  void DefinirDossierOuverture(const std::string& dossier) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreerActions();
  void CreerMenus();
  void CreerBarres();
  void CreerZones();
  void CreerBarreEtat();
  void PositionsParDefaut();
  void RestaurerBarres();
  void ExecuterCommande(const CommandDef& def, QAction* action);
  // What running each command does: the window's own commands, then each
  // controller's.
  void EnregistrerCommandes();
  void Permuter();
  // Gives the track area its height for the score's tracks.
  void AjusterZonePistes(bool toutes);
  void SynchroniserBascules();
  void MajMenuRecents();
  void MajMenuLangues();
  void MajMenuMarkers();
  void MajSelecteurPistes();
  // What the window itself shows of the document's changes: menus, command
  // states, status bar, caption, the track area's height.
  void Suivre(const Changements& c);
  void MarquerEnregistree();
  void MarquerModifiee();
  bool ChargerFichier(const std::filesystem::path& chemin);
  bool EcrireVers(const std::filesystem::path& chemin, int version);
  void EnregistrerSousChoix(bool titree);
  void Recuperation();
  // Writes the backup of the score in hand now (automatic backup on, once on screen).
  void SauvegarderMaintenant();
  MessageResult Message(const std::string& cleTitre, const std::string& texte, MessageKind kind, int boutons,
                        DefaultButton defaut, QWidget* parent = nullptr);
  files::FileOptions OptionsFichiers() const;
  std::string TexteFenetre(int offset, std::string_view builtIn) const;
  QString NomParDefaut(const char* extension) const;

  std::unique_ptr<UiDialogs> ownDialogs_;
  UiDialogs* dialogs_ = nullptr;
  std::unique_ptr<Document> doc_;
  DocumentEvents* evenements_ = nullptr;
  ActionSet* actions_ = nullptr;
  CommandRegistry commandes_;
  int pisteSelecteur_ = 0;  // the cursor track the track selector buttons show
  PlaybackController* lecture_ = nullptr;  // a child object: stops playback when the window goes
  ScoreView* scoreView_ = nullptr;
  PropertyCommands* proprietes_ = nullptr;
  friend class PropertyCommands;  // its questions go through the window's message box
  EffectController* effets_ = nullptr;     // a child object
  OutilsMusicaux* outils_ = nullptr;       // scales, fretboard and keyboard views, tuner
  DialogCommands* commandesDialogues_ = nullptr;
  BarCommands* commandesMesure_ = nullptr;
  PanneauBas* bas_ = nullptr;

  QSplitter* splitterH_ = nullptr;   // score area / bottom area
  QSplitter* splitterV_ = nullptr;   // mixer / track grid
  QWidget* scoreArea_ = nullptr;
  QWidget* scorePlaceholder_ = nullptr;
  QMainWindow* bottomArea_ = nullptr;  // its toolbar area is the middle dock
  bool basEnHaut_ = false;             // the bottom area sits above the score

  struct Menu {
    QMenu* menu;
    int offset;  // caption in the window texts
    const char* builtIn;
  };
  std::vector<Menu> menus_;
  QMenu* scoreMenu_ = nullptr;
  QMenu* notesMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QMenu* goToMarkerMenu_ = nullptr;
  QMenu* playFromMarkerMenu_ = nullptr;
  QMenu* tempoMenu_ = nullptr;

  struct Barre {
    QToolBar* bar;
    int offset;
    const char* builtIn;
    int tag;  // the toggle command's tag (0: none)
  };
  std::vector<Barre> barres_;
  bool reinitialiserBarres_ = false;

  QLabel* statusPos_ = nullptr;
  QLabel* statusTime_ = nullptr;
  QLabel* statusBarIsIcon_ = nullptr;
  QLabel* statusBarIs_ = nullptr;
  QLabel* statusTrack_ = nullptr;
  QLabel* statusTitle_ = nullptr;

  // The backup written a moment after the last unsaved edit.
  static constexpr int kDelaiSauvegardeMs = 3000;
  QTimer* sauvegardeDifferee_ = nullptr;

  std::unique_ptr<QLockFile> instanceLock_;
  bool autreInstance_ = false;
  bool premiereActivation_ = true;
};

}  // namespace fw
