/*
 * Builds the main window and keeps it in step with the document. The constructor works in a fixed
 * order: the document and its event hub, the ActionSet, the controller context and controllers,
 * the panes, menus, toolbars and status bar, then the saved toolbar layout, the translated texts
 * and the saved geometry. Menus and toolbars hold the same QActions, looked up by name. menus_ and
 * barres_ record each menu's and toolbar's caption offset and built-in text, so TraduireFenetre
 * can caption everything again. Document changes announced through DocumentEvents::Modifie reach
 * Suivre, which refreshes only what the changed aspects touch.
 */
#include "ui/window/MainWindow.h"

#include "ui/controllers/Playback.h"
#include "ui/controllers/PropertyCommands.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "tools/ToolCommands.h"
#include "ui/commands/ActionSet.h"
#include "ui/controllers/BarCommands.h"
#include "ui/window/BottomPanel.h"
#include "ui/common/Dialogs.h"
#include "ui/common/DocumentEvents.h"
#include "ui/views/ScoreView.h"
#include "ui/controllers/SelectionController.h"
#include "ui/common/ThemedIcons.h"
#include "ui/controllers/EffectCommands.h"
#include "ui/controllers/MusicTools.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/widgets/SizeSplitter.h"

// The pictures live in the ui library: a static library registers its
// resources only when asked to.
static void RegisterIcons() { Q_INIT_RESOURCE(icons); }

namespace fw {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Window texts (section MN_000): menu titles, toolbar names and the texts
// of the window's own captions.
namespace mn {
// Caption offsets within the window section. Each is passed to TexteFenetre with a built-in
// English text, and the menu and toolbar records keep it so the caption can be looked up again on
// every translation.
constexpr int kFile = 1, kEdit = 2, kTrack = 3, kBar = 4, kNote = 5, kEffects = 6, kTools = 7, kPlayback = 8,
              kView = 9, kOptions = 10, kHelp = 11, kImport = 12, kExport = 13, kRecent = 14, kMarkers = 15,
              kGoTo = 16, kPlayFromMarker = 17, kBeatDuration = 18, kNoteDuration = 19, kTuplets = 20,
              kSlides = 21, kHarmonics = 22, kTremoloPicking = 23, kDynamics = 24, kLeftHand = 25,
              kRightHand = 26, kSpeed = 27, kToolbars = 28, kLanguage = 29, kHelpLanguage = 30, kNoteMenu = 31,
              kTbStandard = 32, kTbBar = 33, kTbNote = 34, kTbBeatDuration = 35, kTbNoteDuration = 36,
              kTbDynamic = 37, kTbEffects = 38, kTbMarkers = 39, kTbPlay = 40, kTbView = 41,
              kTbTrackSelector = 42;
}  // namespace mn

// Maps a command name to its picture under :/icons/, drawn for the current application palette.
QIcon IconFor(std::string_view name) {
  // Example: "Duree_Note_Noire" starts with the 11-character prefix, so it becomes
  // "Duree_Accord_Noire". The tuplet and tie commands keep their own names and pictures.
  std::string n(name);
  // The note-value commands share their pictures with the beat-value ones.
  if (n.rfind("Duree_Note_", 0) == 0 && n != "Duree_Note_XTuplet" && n != "Duree_Note_Liee")
    n = "Duree_Accord_" + n.substr(11);
  return IconeSelonPalette(":/icons/" + Q(n) + ".svg", QApplication::palette());
}

}  // namespace

// With no dialogs given, the window makes DesktopDialogs of its own and holds them in ownDialogs_.
// Only dialogs it made itself are kept there.
TMainForm::TMainForm(UiDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
  if (!dialogs) {
    ownDialogs_ = std::make_unique<DesktopDialogs>();
    dialogs = ownDialogs_.get();
  }
  dialogs_ = dialogs;
  // The resources must be registered before the first :/icons/ path below is used.
  RegisterIcons();
  setObjectName("TMainForm");
  setAcceptDrops(true);
  setWindowIcon(QIcon(":/icons/fretwright.svg"));

  const cConfig& c = Config();
  EditOptions options;
  options.AutoBackup = c.AutoBackup;
  options.AutoBackupEvery = c.AutoBackupEvery;
  options.NotationVisible = c.StandardNotation;
  doc_ = std::make_unique<Document>(*this, options, c.UndoLevels);
  evenements_ = new DocumentEvents(*doc_, this);
  doc_->Historique().NoUndoRedo = c.NoUndoRedo;
  InstallerPlacement(doc_->Editeur());
  // A blank score built from the default information exists before any view or controller is made,
  // so everything built below starts from a score.
  doc_->Nouveau(c.InfosDefaut);
  doc_->Vue().NotationVisible = c.StandardNotation;

  // The ActionSet must exist before the context, which holds a reference to it. All the
  // controllers below share that one context.
  CreerActions();
  contexte_ = std::make_unique<ControllerContext>(*doc_, *evenements_, *actions_, *dialogs_, *this, *this);
  lecture_ = new PlaybackController(*contexte_);
  // The playback controller is registered in the context before the other controllers are made
  // from it.
  contexte_->DefinirControleurLecture(lecture_);
  effets_ = new EffectController(*contexte_);
  commandesDialogues_ = new DialogCommands(*contexte_);
  commandesMesure_ = new BarCommands(*contexte_);
  // The panes come after the context because PanneauBas is built on it. The connection below needs
  // bas_.
  CreerZones();
  // The controllers ask each other through the window.
  connect(lecture_, &PlaybackController::PatchsChoisis, bas_, &PanneauBas::MajInstruments);
  connect(bas_, &PanneauBas::MarkerDemande, commandesMesure_, &BarCommands::MarkerALaMesure);
  // The score view takes the placeholder's place in the score area.
  scoreView_ = new ScoreView(*contexte_);
  SetScoreView(scoreView_);
  // Typing goes to the score from the start.
  scoreView_->setFocus();
  // Menus come before toolbars because CreerBarres attaches recentMenu_ to the Open button. The
  // default toolbar rows are laid out before RestaurerBarres overrides them.
  CreerMenus();
  CreerBarres();
  outils_ = new OutilsMusicaux(*contexte_);
  CreerBarreEtat();
  scoreView_->Selections().AfficherEtat();
  proprietes_ = new PropertyCommands(*contexte_);
  EnregistrerCommandes();
  // Toggle commands start checked as the settings say. The scrolling and multitrack toggles follow
  // the document's view instead.
  Action("Lecture_JouerPendantSaisie")->setChecked(c.JouerPendantSaisie);
  Action("Affichage_StandardNotation")->setChecked(c.StandardNotation);
  Action("Affichage_XPStyle")->setChecked(c.XPStyle);
  Action("Affichage_FW3Buttons")->setChecked(c.FW3Buttons);
  Action("Affichage_MontrerLetRing")->setChecked(c.ShowLetRingNotes);
  Action("Affichage_MontrerDynamique")->setChecked(c.ShowDynamic);
  Action("Affichage_CouleursBureau")->setChecked(c.CouleursBureau);
  Action("Edition_CollerInsertion")->setChecked(c.CollerInsere);
  Action("Lecture_Metronome")->setChecked(c.Metronome);
  Action("Lecture_CountDown")->setChecked(c.CountDown);
  Action("Affichage_Scrolling_Vertical")->setChecked(!doc_->Vue().Horizontal);
  Action("Affichage_Scrolling_Horizontal")->setChecked(doc_->Vue().Horizontal);
  Action("Affichage_Vue_Multipiste")->setChecked(doc_->Vue().Multipiste);
  // A help language setting of 1 checks French, 3 checks German, and any other value checks
  // English.
  Action(c.AideLangue() == 1 ? "Options_LangueAide_FR" : c.AideLangue() == 3 ? "Options_LangueAide_DE"
                                                                              : "Options_LangueAide_US")
      ->setChecked(true);
  // The saved toolbar layout replaces the default rows. When the settings ask for it, the views
  // are swapped first.
  RestaurerBarres();
  // All texts are set once here, after every menu, toolbar and pane exists.
  TraduireFenetre();
  // A default size, overridden when saved geometry exists.
  resize(1100, 760);
  // The size and place the window had when it was last closed.
  if (!c.FenetrePrincipale.empty()) restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(c.FenetrePrincipale)));
  // From here on, each Modifie signal reaches Suivre. The call below runs it once as if the score
  // had been replaced, which fits the track area, fills the markers menu, sets the title and
  // refreshes every command state and text.
  connect(evenements_, &DocumentEvents::Modifie, this, &TMainForm::Suivre);
  Suivre({Aspect::Remplacee});
}

TMainForm::~TMainForm() {
  // The child widgets go after this object's own members: nothing they
  // signal while being destroyed may reach the window any more.
  for (const Barre& b : barres_) disconnect(b.bar, nullptr, this, nullptr);
  // The ActionSet is a child of the window, and its Triggered signal would otherwise still reach
  // ExecuterCommande.
  disconnect(actions_, nullptr, this, nullptr);
}

// Looks a command up by its name in the ActionSet. The commands have the ActionSet as their
// parent, which TraduireFenetre relies on to tell them apart from other menu entries.
QAction* TMainForm::Action(std::string_view name) const { return actions_->Get(name); }

// Each command gets its picture from its name. Each trigger goes through the one Triggered signal
// to ExecuterCommande.
void TMainForm::CreerActions() {
  actions_ = new ActionSet(this);
  for (QAction* a : actions_->All()) {
    a->setIcon(IconFor(actions_->Def(a).name));
    // Shortcuts work wherever the focus is in the window, also when the
    // action sits only in a hidden toolbar or a submenu.
    addAction(a);
  }
  connect(actions_, &ActionSet::Triggered, this, &TMainForm::ExecuterCommande);
}

void TMainForm::CreerZones() {
  // Score area above, bottom area (mixer | track grid) below, with the middle
  // dock between them: the bottom area is a window of its own whose top
  // toolbar area holds the Effects toolbar and the track selector.
  splitterH_ = new SizeSplitter(Qt::Vertical, this);
  splitterH_->setObjectName("RzSizePanel_H");
  splitterH_->setChildrenCollapsible(false);

  scoreArea_ = new QWidget(splitterH_);
  scoreArea_->setObjectName("RzPanel_Partition");
  auto* scoreLayout = new QVBoxLayout(scoreArea_);
  scoreLayout->setContentsMargins(0, 0, 0, 0);
  // Until the score view exists, the area is a plain empty panel.
  auto* placeholder = new QFrame(scoreArea_);
  placeholder->setObjectName("PaintBox_Partition");
  placeholder->setFrameShape(QFrame::StyledPanel);
  placeholder->setAutoFillBackground(true);
  QPalette pal = placeholder->palette();
  pal.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xf4));
  placeholder->setPalette(pal);
  scoreLayout->addWidget(placeholder);
  scorePlaceholder_ = placeholder;

  // A QMainWindow without a parent, turned into a plain widget so it can sit in the splitter and
  // still have toolbar areas of its own. addWidget below reparents it.
  bottomArea_ = new QMainWindow(nullptr);
  bottomArea_->setObjectName("RzPanel_FenetreBas");
  bottomArea_->setWindowFlags(Qt::Widget);
  splitterV_ = new QSplitter(Qt::Horizontal, bottomArea_);
  splitterV_->setObjectName("RzSizePanel_V");
  auto* mixer = new QFrame(splitterV_);
  mixer->setObjectName("RzPanel_Orchestre_Gauche");
  mixer->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QFrame(splitterV_);
  grid->setObjectName("RzPanel_Orchestre_Droite");
  grid->setFrameShape(QFrame::StyledPanel);
  bottomArea_->setCentralWidget(splitterV_);
  // PanneauBas fills the mixer and track grid frames.
  bas_ = new PanneauBas(*contexte_, mixer, grid);
  // The mixer's width comes from the settings; the track grid takes the rest.
  splitterV_->setSizes({Config().TaillePanneauV, 600});
  splitterH_->addWidget(scoreArea_);
  splitterH_->addWidget(bottomArea_);
  // On resize, extra height goes to the score area. The bottom area keeps its height until
  // AjusterZonePistes sets it.
  splitterH_->setStretchFactor(0, 1);
  splitterH_->setStretchFactor(1, 0);
  setCentralWidget(splitterH_);
  // A double click on the handle shows every track, beyond the usual 12.
  connect(static_cast<SizeSplitter*>(splitterH_), &SizeSplitter::HandleDoubleClicked, this,
          [this] { AjusterZonePistes(true); });
}

// Gives the track side its rows plus its toolbars and gives the rest to the score. Example: total
// 700, 5 tracks, docks 30 gives 20*5+54+30 = 184 for the tracks and 516 for the score. With 40
// tracks and toutes, 884 is capped at 700-60 = 640, leaving 60.
void TMainForm::AjusterZonePistes(bool toutes) {
  QList<int> sizes = splitterH_->sizes();
  int total = sizes.value(0) + sizes.value(1);
  // Before the splitter is laid out, its sizes may add up to zero, and 600 is then taken as the
  // total.
  if (total <= 0) total = 600;
  // The middle dock's toolbars sit above the track area.
  const int docks = std::max(0, bottomArea_->height() - splitterV_->height());
  // Picks which splitter index gets the track height. It is 1 normally and 0 when basEnHaut_ is
  // set.
  const int bas = basEnHaut_ ? 0 : 1;
  sizes = {0, 0};
  sizes[bas] = std::min(HauteurPistes(Partition().NbPistes(), toutes) + docks, total - 60);
  sizes[1 - bas] = total - sizes[bas];
  splitterH_->setSizes(sizes);
}

// Allows 20 pixels per track row plus 54, counting at most 12 tracks unless toutes is set. For
// example, 3 tracks give 114, and 20 tracks give 294, or 454 with toutes.
int TMainForm::HauteurPistes(int nbPistes, bool toutes) {
  const int n = toutes ? nbPistes : std::min(nbPistes, 12);
  return 20 * n + 54;
}

// A null view is ignored. The first call replaces the frame made by CreerZones, and
// scorePlaceholder_ then points at the view, so a later call replaces and deletes that view in
// turn.
void TMainForm::SetScoreView(QWidget* view) {
  if (!view) return;
  // The layout hands back the placeholder's item: it is ours to delete.
  delete scoreArea_->layout()->replaceWidget(scorePlaceholder_, view);
  // replaceWidget only takes the old widget out of the layout, so the widget itself is deleted
  // here.
  delete scorePlaceholder_;
  scorePlaceholder_ = view;
}

// Menus are built without text. add puts the named commands in, with "-" giving a separator. menu
// records each new menu with its caption offset and built-in text in menus_, from which
// TraduireFenetre sets the titles.
void TMainForm::CreerMenus() {
  const auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (std::string_view(n) == "-")
        m->addSeparator();
      else
        m->addAction(Action(n));
    }
  };
  const auto menu = [this](QMenu* parent, int offset, const char* builtIn) {
    QMenu* m = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
    menus_.push_back({m, offset, builtIn});
    return m;
  };

  QMenu* file = menu(nullptr, mn::kFile, "&File");
  add(file, {"Fichier_Nouveau", "Fichier_Ouvrir"});
  // MajMenuRecents fills this menu from the settings. The same menu also drops down from the Open
  // toolbar button.
  recentMenu_ = menu(file, mn::kRecent, "Recent Files");
  add(file, {"Fichier_Enregistrer", "Fichier_EnregistrerSous", "Fichier_Fermer", "-"});
  add(menu(file, mn::kImport, "Import"), {"Fichier_Import_MIDI", "Fichier_Import_ASCII", "Fichier_Import_MusicXML"});
  // Options_WaveExportSetup also sits under Options. TraduireFenetre gives it the letter picked
  // here, because File is walked first.
  add(menu(file, mn::kExport, "Export"), {"Fichier_Export_MIDI", "Fichier_Export_FW220", "Fichier_Export_ASCII",
                                         "Fichier_Export_MusicXML", "Fichier_Export_WAVE", "Options_WaveExportSetup",
                                         "Fichier_Export_BMP"});
  add(file, {"-", "Fichier_Proprietes", "-", "Fichier_Imp_Config", "Fichier_Imp_Apercu", "Fichier_Imprimer", "-",
             "Fichier_Parcourir", "-", "Fichier_Quitter"});

  QMenu* edit = menu(nullptr, mn::kEdit, "&Edit");
  add(edit, {"Edition_Annuler", "Edition_Retablir", "-", "Edition_Couper", "Edition_Copier", "Edition_Coller",
             "Edition_Supprimer", "Edition_CollerInsertion", "-", "Edition_ToutSelectionner", "-",
             "Edition_Inserer_MixTableChange"});

  QMenu* track = menu(nullptr, mn::kTrack, "&Track");
  add(track, {"Track_Properties", "Track_Insert", "Track_Remove", "-", "Track_First", "Track_Previous",
              "Track_Next", "Track_Last"});

  QMenu* bar = menu(nullptr, mn::kBar, "&Bar");
  add(bar, {"Bar_Insert", "Bar_Clear", "-", "Mesure_Signature", "Mesure_KeySignature", "Mesure_RenvDeb",
            "Mesure_RenvFin", "Mesure_Repet", "Mesure_DoubleBarre", "-", "Bar_First", "Bar_Previous", "Bar_GoTo",
            "Bar_Next", "Bar_Last"});

  QMenu* markers = menu(nullptr, mn::kMarkers, "&Markers");
  add(markers, {"Marker_Ajouter", "Marker_Liste", "-", "Marker_AllerPrec", "Marker_AllerSuiv"});
  // Left empty here. Its entries are not ActionSet commands, so TraduireFenetre keeps their texts
  // as they are.
  goToMarkerMenu_ = menu(markers, mn::kGoTo, "Go To");
  goToMarkerMenu_->setObjectName("TBSI_GoToMarker");

  QMenu* note = menu(nullptr, mn::kNote, "&Note");
  add(note, {"Beat_Insert", "Beat_Delete", "Beat_CopyBeatToTheEnd", "Beat_Link", "-", "Note_MoveUp",
             "Note_MoveDown", "Note_NSUp", "Note_NSDown", "-", "Duree_Accord_Silence", "Duree_Note_Liee",
             "EffetNote_DeadNote", "-"});
  QMenu* beatDuration = menu(note, mn::kBeatDuration, "Beat Duration");
  add(beatDuration, {"Duree_Accord_Ronde", "Duree_Accord_Blanche", "Duree_Accord_Noire", "Duree_Accord_Croche",
                     "Duree_Accord_DCroche", "Duree_Accord_TCroche", "Duree_Accord_QCroche", "-",
                     "Duree_Accord_Pointe"});
  add(menu(beatDuration, mn::kTuplets, "Tuplets"),
      {"Duree_Accord_Triolet_3", "Duree_Accord_Triolet_5", "Duree_Accord_Triolet_6", "Duree_Accord_Triolet_7",
       "Duree_Accord_Triolet_9", "Duree_Accord_Triolet_10", "Duree_Accord_Triolet_11", "Duree_Accord_Triolet_12",
       "Duree_Accord_Triolet_13"});
  add(menu(note, mn::kNoteDuration, "Note Duration"),
      {"Duree_Note_Ronde", "Duree_Note_Blanche", "Duree_Note_Noire", "Duree_Note_Croche", "Duree_Note_DCroche",
       "Duree_Note_TCroche", "Duree_Note_QCroche", "-", "Duree_Note_Pointe", "Duree_Note_XTuplet"});

  QMenu* effects = menu(nullptr, mn::kEffects, "Effe&cts");
  add(effects, {"EffetNote_BendType", "EffetNote_HOPO"});
  add(menu(effects, mn::kSlides, "Slides"),
      {"EffetNote_ShiftSlide", "EffetNote_LegatoSlide", "EffetNote_SlideOutDown", "EffetNote_SlideOutUp",
       "EffetNote_SlideIntoBelow", "EffetNote_SlideIntoAbove"});
  add(effects, {"EffetNote_LetRing", "EffetNote_PM", "EffetNote_Staccato", "EffetNote_Sugeree",
                "EffetNote_Accentued", "EffetNote_Vibrato", "EffetNote_Appogiature", "EffetNote_Trill"});
  add(menu(effects, mn::kHarmonics, "Harmonics"),
      {"Effet_Note_Harmonic_Nat", "Effet_Note_Harmonic_Art5", "Effet_Note_Harmonic_Art7",
       "Effet_Note_Harmonic_Art12", "Effet_Note_Harmonic_Tap", "Effet_Note_Harmonic_Pitch",
       "Effet_Note_Harmonic_Semi"});
  add(menu(effects, mn::kTremoloPicking, "Tremolo Picking"),
      {"EffetNote_TremoloP1", "EffetNote_TremoloP2", "EffetNote_TremoloP3"});
  add(effects, {"-", "EffetAccord_WideVibrato", "EffetAccord_HarmN", "EffetAccord_HarmA", "EffetAccord_FadeIn",
                "EffetAccord_Tapping", "EffetAccord_Slap", "EffetAccord_Pop", "EffetAccord_BrushUp",
                "EffetAccord_BrushDown", "EffetAccord_PickStroke_Up", "EffetAccord_PickStroke_Down",
                "EffetAccord_TremoloBar", "-", "Accord_Diagramme", "Accord_Texte", "-"});
  add(menu(effects, mn::kDynamics, "Dynamics"),
      {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p", "Dynamic_mp", "Dynamic_mf", "Dynamic_f", "Dynamic_ff",
       "Dynamic_fff", "-", "Dynamic_Accord", "Dynamic_SetDefault"});
  add(menu(effects, mn::kLeftHand, "Left-Hand Fingering"),
      {"DoigteMG0", "DoigteMG1", "DoigteMG2", "DoigteMG3", "DoigteMG4"});
  add(menu(effects, mn::kRightHand, "Right-Hand Fingering"),
      {"DoigteMD0", "DoigteMD1", "DoigteMD2", "DoigteMD3", "DoigteMD4"});

  QMenu* tools = menu(nullptr, mn::kTools, "T&ools");
  add(tools, {"Tools_CheckBarDuration", "Tools_Transposer", "Tools_Redecouper", "Tools_CompleterReduire",
              "Tools_PlacementAuto", "-", "Tools_AssistantLetRing", "Tools_AssistantPalmMute",
              "Tools_AssistantDynamic", "Tools_PercussionAssistant", "-", "Tools_SpeedTrainer", "Tools_Scales",
              "Tools_GuitarTuner"});

  QMenu* play = menu(nullptr, mn::kPlayback, "&Playback");
  add(play, {"Lecture_JouerPosEC", "Lecture_JouerDebut", "Lecture_JouerMesureEC"});
  playFromMarkerMenu_ = menu(play, mn::kPlayFromMarker, "Play from the Marker");
  playFromMarkerMenu_->setObjectName("TBSI_PlayFromMarker");
  add(play, {"Lecture_Stop", "-", "Lecture_Debut", "Lecture_RetourRapide", "Lecture_PasAPas_Ar",
             "Lecture_PasAPas_Av", "Lecture_AvanceRapide", "Lecture_Fin", "-", "Lecture_EnBoucle",
             "Lecture_Metronome", "Lecture_CountDown", "Lecture_JouerPendantSaisie", "-"});
  tempoMenu_ = menu(play, mn::kSpeed, "Speed");
  add(tempoMenu_, {"Tempo_Coef025", "Tempo_Coef050", "Tempo_Coef075", "Tempo_Coef100", "Tempo_Coef125",
                   "Tempo_Coef150", "Tempo_Coef175", "Tempo_Coef200"});
  add(play, {"Tempo_Tempo"});

  QMenu* view = menu(nullptr, mn::kView, "&View");
  add(view, {"Affichage_Vue_Multipiste", "Affichage_Scrolling_Vertical", "Affichage_Scrolling_Horizontal", "-",
             "Affichage_StandardNotation", "Affichage_Esp_Regulier", "Affichage_Proportions_Strictes",
             "Affichage_MontrerDynamique", "Affichage_MontrerLetRing", "-", "Affichage_ZoomAvant",
             "Affichage_ZoomArriere", "Affichage_ZoomNormal", "Affichage_CouleursBureau", "-",
             "Affichage_PermuterVue", "-"});
  add(menu(view, mn::kToolbars, "Toolbars"),
      {"Affichage_ToolBar_TBStandard", "Affichage_ToolBar_TBPlay", "Affichage_ToolBar_TBBar",
       "Affichage_ToolBar_TBMarkers", "Affichage_ToolBar_TBDynamic", "Affichage_ToolBar_TBView",
       "Affichage_ToolBar_TBBeatDuration", "Affichage_ToolBar_TBNoteDuration", "Affichage_ToolBar_TBNote",
       "Affichage_ToolBar_TBEffects", "Affichage_ToolBar_TBTrackselector", "-", "Affichage_ToolBar_FretBoard",
       "Affichage_ToolBar_KeyBoard", "-", "Affichage_ToolBar_All", "Affichage_ToolBar_None",
       "Affichage_ToolBar_DefaultPosition", "Affichage_ResetToolBars"});

  QMenu* options = menu(nullptr, mn::kOptions, "Op&tions");
  add(options, {"Options_Preferences", "Options_MIDISetup", "Options_WaveExportSetup", "Options_ControlVolume",
                "-"});
  // Left empty here. TraduireFenetre calls MajMenuLangues on each translation.
  languageMenu_ = menu(options, mn::kLanguage, "Language");
  add(menu(options, mn::kHelpLanguage, "Help Language"),
      {"Options_LangueAide_US", "Options_LangueAide_FR", "Options_LangueAide_DE"});

  QMenu* help = menu(nullptr, mn::kHelp, "&Help");
  add(help, {"Aide_Index", "-", "Aide_APropos"});

  // The score's right-click menu: fret numbers, then the common commands.
  scoreMenu_ = new QMenu(this);
  scoreMenu_->setObjectName("PopMn_ZoneSaisie");
  // The fret submenu is recorded in menus_ only for its title. It is not in the menu bar, and
  // TraduireFenetre titles it while walking the score menu.
  notesMenu_ = scoreMenu_->addMenu(QString());
  notesMenu_->setObjectName("TBSubmenuItem_Notes");
  menus_.push_back({notesMenu_, mn::kNoteMenu, "Note"});
  // Thirty-one entries, for frets 0 to 30.
  for (int fret = 0; fret <= 30; ++fret) {
    // Fret entry belongs to the keyboard and view; until then the items are shown disabled.
    QAction* a = notesMenu_->addAction(QString::number(fret));
    a->setEnabled(false);
  }
  // These are the same QActions as in the bar menus, so a state or text set on one shows in both.
  add(scoreMenu_, {"Bar_Insert", "Edition_Couper", "Edition_Copier", "Edition_Coller", "Bar_Clear",
                   "Marker_Ajouter", "Edition_Inserer_MixTableChange", "Accord_Diagramme", "Accord_Texte",
                   "Lecture_JouerMesureEC"});
}

// Each definition gives the object name, the caption offset and built-in title, a tag matched
// against the toolbar toggle commands' data, and whether the toolbar goes to the bottom area's
// dock. The order of defs matters: PositionsParDefaut places the first nine by index, and the Open
// button is looked for in the first toolbar.
void TMainForm::CreerBarres() {
  struct Def {
    const char* name;
    int offset;
    const char* builtIn;
    int tag;
    bool middle;
    std::initializer_list<const char*> items;
  };
  const Def defs[] = {
      {"TBToolbar_Standard", mn::kTbStandard, "Standard", 1, false,
       {"Fichier_Nouveau", "Fichier_Ouvrir", "Fichier_Enregistrer", "-", "Fichier_Imprimer", "Fichier_Imp_Apercu",
        "-", "Edition_Couper", "Edition_Copier", "Edition_Coller", "-", "Edition_Annuler", "Edition_Retablir", "-",
        "Fichier_Proprietes", "Options_Preferences"}},
      {"TBToolbar_Play", mn::kTbPlay, "Play", 9, false,
       {"Lecture_JouerPosEC", "Lecture_Stop", "-", "Lecture_Debut", "Lecture_RetourRapide", "Lecture_PasAPas_Ar",
        "Lecture_PasAPas_Av", "Lecture_AvanceRapide", "Lecture_Fin", "-", "Lecture_EnBoucle", "Lecture_Metronome",
        "Lecture_CountDown", "Lecture_JouerPendantSaisie"}},
      {"TBToolbar_Bar", mn::kTbBar, "Bar", 2, false,
       {"Bar_Insert", "Bar_Clear", "-", "Mesure_Signature", "Mesure_KeySignature", "Mesure_RenvDeb",
        "Mesure_RenvFin", "Mesure_Repet", "Mesure_DoubleBarre"}},
      {"TBToolbar_Markers", mn::kTbMarkers, "Markers", 8, false,
       {"Marker_Ajouter", "Marker_Liste", "Marker_AllerPrec", "Marker_AllerSuiv"}},
      {"TBToolbar_Dynamic", mn::kTbDynamic, "Dynamic", 6, false,
       {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p", "Dynamic_mp", "Dynamic_mf", "Dynamic_f", "Dynamic_ff",
        "Dynamic_fff", "Dynamic_Accord"}},
      {"TBToolbar_View", mn::kTbView, "View", 10, false,
       {"Affichage_Vue_Multipiste", "Affichage_Scrolling_Vertical", "Affichage_Scrolling_Horizontal",
        "Affichage_StandardNotation", "Affichage_PermuterVue"}},
      {"TBToolbar_BeatDuration", mn::kTbBeatDuration, "Beat Duration", 4, false,
       {"Duree_Accord_Ronde", "Duree_Accord_Blanche", "Duree_Accord_Noire", "Duree_Accord_Croche",
        "Duree_Accord_DCroche", "Duree_Accord_TCroche", "Duree_Accord_QCroche", "Duree_Accord_Pointe",
        "Duree_Accord_Triolet_3", "Duree_Accord_Silence"}},
      {"TBToolbar_NoteDuration", mn::kTbNoteDuration, "Note Duration", 5, false,
       {"Duree_Note_Ronde", "Duree_Note_Blanche", "Duree_Note_Noire", "Duree_Note_Croche", "Duree_Note_DCroche",
        "Duree_Note_TCroche", "Duree_Note_QCroche", "Duree_Note_Pointe", "Duree_Note_XTuplet",
        "Duree_Note_Liee"}},
      {"TBToolbar_Note", mn::kTbNote, "Note", 3, false,
       {"Beat_Insert", "Beat_Delete", "Beat_Link", "-", "Note_NSUp", "Note_NSDown", "Note_MoveUp",
        "Note_MoveDown", "-", "EffetNote_DeadNote"}},
      {"TBToolbar_Effects", mn::kTbEffects, "Effects", 7, true,
       {"EffetNote_BendType", "EffetNote_HOPO", "EffetNote_ShiftSlide", "EffetNote_LegatoSlide",
        "EffetNote_LetRing", "EffetNote_PM", "EffetNote_Staccato", "EffetNote_Sugeree", "EffetNote_Accentued",
        "EffetNote_Vibrato", "EffetAccord_WideVibrato", "EffetNote_Appogiature", "EffetNote_Trill",
        "EffetNote_TremoloP1", "Effet_Note_Harmonic_Nat", "-", "EffetAccord_FadeIn", "EffetAccord_Tapping",
        "EffetAccord_Slap", "EffetAccord_Pop", "EffetAccord_BrushUp", "EffetAccord_BrushDown",
        "EffetAccord_PickStroke_Up", "EffetAccord_PickStroke_Down", "EffetAccord_TremoloBar", "-",
        "Accord_Diagramme", "Accord_Texte"}},
      {"TBToolbar_TrackSelector", mn::kTbTrackSelector, "Track Selector", 11, true,
       {"Track_GoToP", "Track_GoTo1", "Track_GoTo2", "Track_GoTo3", "Track_GoTo4", "Track_GoTo5", "Track_GoTo6",
        "Track_GoTo7", "Track_GoTo8", "Track_GoToN"}},
  };
  for (const Def& d : defs) {
    auto* tb = new QToolBar(this);
    tb->setObjectName(d.name);
    tb->setIconSize(QSize(20, 20));
    for (const char* n : d.items) {
      if (std::string_view(n) == "-")
        tb->addSeparator();
      else
        tb->addAction(Action(n));
    }
    // The track selector shows numbers, not pictures.
    if (d.tag == 11) tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (d.middle)
      bottomArea_->addToolBar(Qt::TopToolBarArea, tb);
    else
      addToolBar(Qt::TopToolBarArea, tb);
    // barres_ keeps the order of defs, which PositionsParDefaut and the Open button lookup rely
    // on.
    barres_.push_back({tb, d.offset, d.builtIn, d.tag});
    // Showing or hiding a toolbar by any means updates the check marks of the toolbar toggle
    // commands.
    connect(tb, &QToolBar::visibilityChanged, this, [this] { SynchroniserBascules(); });
  }
  // The Open button also lists the recent files; the play button offers the three ways to play.
  if (auto* open = qobject_cast<QToolButton*>(barres_[0].bar->widgetForAction(Action("Fichier_Ouvrir")))) {
    open->setMenu(recentMenu_);
    // A click on the button opens a file, and its arrow shows the recent files.
    open->setPopupMode(QToolButton::MenuButtonPopup);
  }
  PositionsParDefaut();
}

// Shows every toolbar and puts it back in its default row. Trace: i=0 and i=1 stay on row 0. At
// i=2, rows[2] is 1, so a break starts row 1. At i=6, another break starts row 2.
void TMainForm::PositionsParDefaut() {
  // Rows of the top dock: Standard | Play; Bar | Markers | Dynamic | View;
  // Beat Duration | Note Duration | Note. Effects and the track selector in
  // the middle dock.
  const int rows[] = {0, 0, 1, 1, 1, 1, 2, 2, 2};
  int row = 0;
  for (std::size_t i = 0; i < barres_.size(); ++i) {
    QToolBar* tb = barres_[i].bar;
    tb->setVisible(true);
    // Indexes 9 and up are the middle toolbars, Effects and the track selector.
    if (i < 9) {
      if (i > 0 && rows[i] != row) {
        addToolBarBreak(Qt::TopToolBarArea);
        row = rows[i];
      }
      addToolBar(Qt::TopToolBarArea, tb);
    } else {
      // These go to the bottom area's lower dock when basEnHaut_ is set, and to its upper dock
      // otherwise.
      bottomArea_->addToolBar(basEnHaut_ ? Qt::BottomToolBarArea : Qt::TopToolBarArea, tb);
    }
  }
  SynchroniserBascules();
}

// Checks each toolbar toggle command whose data equals a toolbar's tag when that toolbar is not
// hidden. isHidden is used rather than isVisible because it stays right before the window is
// shown, when every widget reports itself not visible.
void TMainForm::SynchroniserBascules() {
  for (const Barre& b : barres_)
    for (QAction* a : actions_->All())
      if (actions_->Def(a).handler == Handler::BarreOutils && a->data().toInt() == b.tag)
        a->setChecked(!b.bar->isHidden());
}

// Builds six labels from left to right. The track name and the title share the spare width in a 1
// to 2 ratio, and the others keep their text width.
void TMainForm::CreerBarreEtat() {
  const auto pane = [this](const char* name, int stretch) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(l, stretch);
    return l;
  };
  statusPos_ = pane("Status_Pos", 0);
  statusTime_ = pane("Status_Time", 0);
  statusBarIsIcon_ = pane("Img_Mesure", 0);
  // The fill-state picture keeps only a left margin, so it sits next to the text label after it.
  statusBarIsIcon_->setContentsMargins(6, 0, 0, 0);
  statusBarIs_ = pane("Status_BarIs", 0);
  statusTrack_ = pane("Status_Track", 1);
  statusTitle_ = pane("Status_Title", 2);
}

std::string TMainForm::TexteFenetre(int offset, std::string_view builtIn) const {
  return Caption(kWindowSection, offset, builtIn);
}

// Sets every text in the window from the current language. Command texts come from the ActionSet
// first. Each menu's entries then get accelerators through MenuCaption, using one string of the
// letters already used in that menu.
void TMainForm::TraduireFenetre() {
  actions_->Translate();
  // The tempo command shows the score's tempo number rather than a caption.
  Action("Tempo_Tempo")->setText(QString::number(Partition().Tempo));
  // Accelerators: one set of used letters per menu, the menu bar included.
  std::string barLetters;
  // The menu bar titles share barLetters, so each top-level title's letter is picked against the
  // titles before it.
  for (QAction* a : menuBar()->actions()) {
    for (const Menu& m : menus_)
      if (m.menu->menuAction() == a) a->setText(Q(MenuCaption(TexteFenetre(m.offset, m.builtIn), barLetters)));
  }
  // A command in two menus of the bar (the audio export setup, under Options
  // and File > Export) keeps the letter of the first; the second menu leaves
  // that letter to it.
  std::set<QAction*> lettered;
  bool keepFirst = true;
  // Walks one menu. A submenu's title is captioned among its parent's letters, and the submenu is
  // then walked with a letter string of its own.
  const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    std::string letters;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (QMenu* sub = a->menu()) {
        for (const Menu& m : menus_)
          if (m.menu == sub) a->setText(Q(MenuCaption(TexteFenetre(m.offset, m.builtIn), letters)));
        walk(sub);
        continue;
      }
      if (a->parent() != actions_) continue;  // recent files, languages, markers: names as they stand
      const CommandDef& d = actions_->Def(a);
      // The tempo entry keeps the number set above.
      if (d.name == "Tempo_Tempo") continue;
      // An action met again while keepFirst holds keeps its text. The letter after its '&' is
      // added, in upper case, to this menu's used letters for the entries after it. For example,
      // "&Setup" reserves S.
      if (keepFirst && !lettered.insert(a).second) {
        const QString t = a->text();
        const qsizetype i = t.indexOf('&');
        if (i >= 0 && i + 1 < t.size()) letters += t.mid(i + 1, 1).toUpper().toStdString();
        continue;
      }
      a->setText(Q(MenuCaption(ActionSet::CaptionOf(d), letters)));
    }
  };
  // Only the bar's top-level menus are walked here, in the order of menus_. Submenus are reached
  // through them.
  for (const Menu& m : menus_)
    if (menuBar()->actions().contains(m.menu->menuAction())) walk(m.menu);
  // The score menu is walked last with keepFirst off. Its actions, shared with the bar menus, are
  // captioned again with letters picked within that menu alone.
  keepFirst = false;
  walk(scoreMenu_);
  // Toolbar titles carry no accelerator.
  for (const Barre& b : barres_) b.bar->setWindowTitle(Q(PlainCaption(TexteFenetre(b.offset, b.builtIn))));
  MajMenuRecents();
  MajMenuLangues();
  MajMenuMarkers();
  // The bottom panel and the music tools are translated only once they exist.
  if (bas_) bas_->Traduire();
  if (outils_) outils_->Traduire();
  // Command states and the title are refreshed last, after the texts they depend on.
  MajActions();
  MajTitre();
}

// Builds "Fretwright 4 - " with the file name or the untitled text, plus the tempo heard while
// playing. For example, a.fw4 playing at 90 gives "Fretwright 4 - a.fw4 - t=90", with the modified
// mark placed where "[*]" stands.
void TMainForm::MajTitre() {
  const cPartition& p = Partition();
  // "[*]" is where the desktop's mark of unsaved changes goes, after the name.
  std::string nom = (p.NomCourt.empty() ? Traduire("Fichier-SansNom") : p.NomCourt) + "[*]";
  // While playing, the tempo heard.
  if (lecture_ && lecture_->EnLecture()) nom += " - t=" + std::to_string(lecture_->Lecteur().TempoAffiche());
  setWindowTitle(Q("Fretwright 4 - " + nom));
  // The modified mark follows the document's Modifie(), not cPartition::Modifiee.
  setWindowModified(doc_->Modifie());
}

// Fills the status bar from the current track's current bar. pistes also rebuilds the track
// selector.
void TMainForm::MajBarreEtat(bool pistes) {
  cPartition& p = Partition();
  char buf[64];
  // Shows the bar number and bar count, zero-padded to three digits. Bar 7 of 42 shows "007 :
  // 042".
  std::snprintf(buf, sizeof buf, "%03d : %03d", p.NumMesureEC, p.NbMesures());
  statusPos_->setText(buf);
  const cMesurePiste* mp = p.MesurePisteEC();
  if (mp) {
    // Filled and expected lengths are divided by 480. A Total of 1440 against a DureeMesure of
    // 1920 shows "3.000 : 4.000". With no bar definition, the expected length shows 0.
    const double rempli = mp->Total / 480.0;
    const double attendu = mp->Mesure ? mp->Mesure->DureeMesure / 480.0 : 0.0;
    std::snprintf(buf, sizeof buf, "%.3f : %.3f", rempli, attendu);
    statusTime_->setText(buf);
    const char* cle = nullptr;
    const char* image = nullptr;
    // Nothing written in the bar yet (a new score, a new bar): not a fault
    // to report, but the place to start.
    const auto& accords = mp->Accords();
    const bool vide =
        std::all_of(accords.begin(), accords.end(), [](const cAccord& a) { return a.Statut == ACCORD_VIDE; });
    // Each fill state has its own status key and picture.
    switch (mp->EtatRemplissage()) {
      case Remplissage::Incomplete:
        cle = "Gene-MesureIncomplete", image = ":/icons/Img_Mesure_Incomplete.svg";
        break;
      case Remplissage::Depassee:
        cle = "Gene-MesureDepassee", image = ":/icons/Img_Mesure_Depassee.svg";
        break;
      case Remplissage::Complete:
        cle = "Gene-MesureComplete", image = ":/icons/Img_Mesure_Complete.svg";
        break;
    }
    // Only empty beats, or no beats at all, clear both key and picture. The hint caption below is
    // then shown without a picture.
    if (vide) cle = image = nullptr;
    statusBarIs_->setText(cle ? Q(Traduire(cle))
                              : Q(Caption("STATUS_000", 1, "Empty bar: type a fret number to write a note")));
    // The picture is drawn again only when the fill state changes.
    const QString picture = image ? QString(image) : QString();
    // The label's "image" property remembers the picture shown, so the pixmap is rebuilt only when
    // the state changes.
    if (statusBarIsIcon_->property("image").toString() != picture) {
      if (image)
        statusBarIsIcon_->setPixmap(QIcon(image).pixmap(16, 16));
      else
        statusBarIsIcon_->clear();
      statusBarIsIcon_->setProperty("image", picture);
    }
  } else {
    // With no current bar, the time and fill fields are emptied and the remembered picture reset,
    // so the next bar draws its own.
    statusTime_->clear();
    statusBarIs_->clear();
    statusBarIsIcon_->clear();
    statusBarIsIcon_->setProperty("image", QString());
  }
  // A current track number with no track shows an empty name.
  const cPiste* t = p.Piste(p.NumPisteEC);
  statusTrack_->setText(t ? Q(t->Nom) : QString());
  statusTitle_->setText(Q(p.Informations.Titre));
  if (pistes) MajSelecteurPistes();
}

// Handles the eight track buttons. Button n is shown only when the score has at least n tracks,
// takes track n's name as its tips, and is checked for the current track. Tracks count from 1.
void TMainForm::MajSelecteurPistes() {
  const cPartition& p = Partition();
  for (int n = 1; n <= 8; ++n) {
    QAction* a = Action("Track_GoTo" + std::to_string(n));
    a->setVisible(n <= p.NbPistes());
    if (const cPiste* t = p.Piste(n)) {
      a->setToolTip(Q(t->Nom));
      a->setStatusTip(Q(t->Nom));
    }
    a->setChecked(n == p.NumPisteEC);
  }
  // Remembers the track shown, so Suivre rebuilds the selector when the cursor moves to another
  // track even if no track aspect is announced.
  pisteSelecteur_ = p.NumPisteEC;
}

// Reacts to one batch of document changes, doing only the work its aspects call for. A replaced
// score triggers all of it.
void TMainForm::Suivre(const Changements& c) {
  if (c.Contient(Aspect::Remplacee)) AjusterZonePistes(false);
  if (c.ContientUn({Aspect::Remplacee, Aspect::Structure, Aspect::Markers})) MajMenuMarkers();
  if (c.ContientUn({Aspect::Remplacee, Aspect::Lecture, Aspect::Informations})) MajTitre();
  // The modified mark is updated on every change.
  setWindowModified(doc_->Modifie());
  // The backup follows the score in hand from its first moment.
  if (c.Contient(Aspect::Remplacee)) SauvegarderMaintenant();
  // The command states follow the cursor and the content under it; the
  // captions what they name.
  actions_->Refresh(EtatsCommandes(), Partition().Modifiee, lecture_ && lecture_->EnLecture(), commandes_);
  // A replaced score or a display change refreshes every text. Other changes refresh only the
  // texts they touch.
  const bool tout = c.ContientUn({Aspect::Remplacee, Aspect::Affichage});
  if (tout || c.Contient(Aspect::Historique)) {
    Action("Edition_Annuler")->setText(LibelleAnnuler());
    Action("Edition_Retablir")->setText(LibelleRetablir());
  }
  if (lecture_) lecture_->MajBatterie();
  if (tout || c.ContientUn({Aspect::Informations, Aspect::Lecture}))
    Action("Tempo_Tempo")->setText(QString::number(Partition().Tempo));
  // The track selector is rebuilt when the tracks, structure or visibility may have changed, or
  // when the current track differs from the one last shown.
  MajBarreEtat(tout || c.ContientUn({Aspect::Structure, Aspect::Pistes, Aspect::Visibilite}) ||
               Partition().NumPisteEC != pisteSelecteur_);
}

// Takes the command states from the editor at the cursor and widens them when a selection exists.
EtatsActions TMainForm::EtatsCommandes() const {
  EtatsActions etats = doc_->Editeur().Etats();
  etats.Selection = !doc_->Choix().Vide();
  // The note and beat commands run on every selected beat, whatever the cursor is on.
  if (etats.Selection) etats.NoteNormale = etats.AccordAvecNotes = etats.NotePresente = true;
  return etats;
}

// Refreshes every command state, text and the status bar at once, whatever changed. Suivre does
// the same work piece by piece.
void TMainForm::MajActions() {
  // Save stays enabled while the score is marked modified, a fresh new score included.
  actions_->Refresh(EtatsCommandes(), Partition().Modifiee, lecture_ && lecture_->EnLecture(), commandes_);
  Action("Edition_Annuler")->setText(LibelleAnnuler());
  Action("Edition_Retablir")->setText(LibelleRetablir());
  if (lecture_) lecture_->MajBatterie();
  Action("Tempo_Tempo")->setText(QString::number(Partition().Tempo));
  MajBarreEtat(true);
}

}  // namespace fw
