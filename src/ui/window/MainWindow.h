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
#include "ui/commands/CommandRegistry.h"
#include "ui/commands/CommandTable.h"
#include "ui/common/ControllerContext.h"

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

class TMainForm : public QMainWindow, public EditHooks, public files::FileUi, public WindowServices {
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
  const CommandRegistry& RegistreCommandes() const { return commandes_; }
  // The playback controller: play, stop, the player and its outputs.
  PlaybackController* ControleurLecture() const { return lecture_; }
  // The track and score property dialogs (the mixer opens a track's).
  PropertyCommands* Proprietes() const { return proprietes_; }
  EffectController* Effets() const { return effets_; }
  OutilsMusicaux* Outils() const { return outils_; }
  // The tool, import and export dialogs and the preferences.
  DialogCommands* CommandesDialogues() const { return commandesDialogues_; }
  // The mixer and the track grid.
  PanneauBas* Bas() const { return bas_; }

  // The score area, the score view in it, and the score's right-click menu.
  QWidget* ScoreArea() const override { return scoreArea_; }
  ScoreView* VueScore() const { return scoreView_; }
  QMenu* ScoreMenu() const override { return scoreMenu_; }

  // What the window does once it is on screen: the score named on the
  // command line, the recovery question after an unclean exit, the running flag.
  void PremiereActivation(const QStringList& arguments);
  bool Demarree() const override { return !premiereActivation_; }

  // ---- file commands (also run by the actions)
  bool DemanderEnregistrer() override;
  void Nouveau();
  void Ouvrir();
  // Opens `chemin` after the save-changes question (recent files, drag and drop).
  bool OuvrirFichier(const QString& chemin) override;
  bool Enregistrer();
  bool EnregistrerSous();
  void ExporterFw3();

  // After an import changed the score: everything is shown again. A new
  // score (quick import) starts its history from here, marked modified.
  void PartitionImportee(bool nouvelle) override;

  // Language: loads `name`, makes it current and translates the window.
  void ChoisirLangue(const std::string& name);

  // Command states, status bar and caption for the cursor and the score.
  void MajActions();
  // The status bar; with `pistes`, the track selector buttons too.
  void MajBarreEtat(bool pistes = true);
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
  void SetScoreView(QWidget* view);
  void ExporterMidi();
  void ExporterImage();
  // Captions of menus, actions, toolbars and status bar from the current language.
  void TraduireFenetre();
  // The states the commands are enabled from: the cursor's, widened by a selection of beats.
  EtatsActions EtatsCommandes() const;
  void MajTitre();
  // The caption of Undo / Redo for the step they would undo or redo.
  QString LibelleAnnuler() const;
  QString LibelleRetablir() const;
  // Writes the toolbar layout to the settings file (section "ToolBars").
  void EnregistrerBarres();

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
  files::FileOptions OptionsFichiers() const;
  std::string TexteFenetre(int offset, std::string_view builtIn) const;
  QString NomParDefaut(const char* extension) const;

  std::unique_ptr<UiDialogs> ownDialogs_;
  UiDialogs* dialogs_ = nullptr;
  std::unique_ptr<Document> doc_;
  DocumentEvents* evenements_ = nullptr;
  ActionSet* actions_ = nullptr;
  // What the controllers are given in place of the window; they are child
  // objects, gone after this member, and never reach it while being destroyed.
  std::unique_ptr<ControllerContext> contexte_;
  CommandRegistry commandes_;
  int pisteSelecteur_ = 0;  // the cursor track the track selector buttons show
  PlaybackController* lecture_ = nullptr;  // a child object: stops playback when the window goes
  ScoreView* scoreView_ = nullptr;
  PropertyCommands* proprietes_ = nullptr;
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
