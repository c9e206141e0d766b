// What the commands of the table do in the main window: the commands the
// window owns and those of its controllers registered by each, the editor's hooks,
// the Undo / Redo captions, the language and marker menus.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>

#include "files/Clipboard.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "tools/ToolCommands.h"
#include "ui/commands/ActionSet.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/controllers/BarCommands.h"
#include "ui/window/BottomPanel.h"
#include "ui/commands/CommandRegistry.h"
#include "ui/common/Dialogs.h"
#include "ui/common/DocumentEvents.h"
#include "ui/controllers/EffectCommands.h"
#include "ui/common/Help.h"
#include "ui/window/MainWindow.h"
#include "ui/controllers/MusicTools.h"
#include "ui/controllers/Playback.h"
#include "ui/views/ScoreView.h"
#include "ui/controllers/SelectionController.h"
#include "ui/controllers/PropertyCommands.h"
#include "ui/dialogs/PrefDialog.h"
#include "ui/controllers/Printing.h"
#include "ui/views/TrackGrid.h"

namespace fw {
namespace {

// Converts with fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Undo steps named by something other than a command, with their texts in
// the window section of the language file.
struct StepName {
  // Undo step name, as recorded by the editor.
  std::string_view name;
  // Entry number in kWindowSection.
  int offset;
  // Text passed to Caption with the entry.
  std::string_view builtIn;
};
// Step names that no registered command carries. NomEtape looks each one up here.
constexpr StepName kStepNames[] = {
    {"Saisie_Note", 45, "Note Entry"},     {"Saisie_Effacer", 46, "Delete Note"},
    {"Bar_Add", 47, "Add Bar"},            {"Duree_Accord", 48, "Beat Duration"},
    {"Duree_Note", 49, "Note Duration"},   {"Effet", 50, "Effect"},
};
// Entry numbers in kWindowSection for the Undo and Redo captions and the missing-volume-control
// message.
constexpr int kUndoCaption = 43, kRedoCaption = 44,
              kNoVolumeControl = 53;

// The text that names an undo step: the command's caption, or the step's own text.
std::string NomEtape(const std::string& nom) {
  // Lookup order: a registered command's caption, then kStepNames, then three dialog names, and
  // otherwise the raw name. "Effet", unless a command has that name, gives entry 50.
  if (const CommandDef* d = FindCommand(nom)) return PlainCaption(ActionSet::CaptionOf(*d));
  for (const StepName& s : kStepNames)
    if (s.name == nom) return Caption(kWindowSection, s.offset, s.builtIn);
  if (nom == "TFInstruments") return Caption("DLG_INSTR_000", 1, "Instruments");
  if (nom == "TFTempo") return Caption("DLG400_TEMPO_000", 1, "Tempo");
  if (nom == "TFW_MixTable") return Caption("MIXT300_000", 33, "Mixer");
  return nom;
}

QString Libelle(int offset, std::string_view builtIn, const std::string& etape) {
  std::string letters;
  std::string texte = Caption(kWindowSection, offset, builtIn);
  // With no step, the placeholder is filled with nothing. That can leave trailing spaces, which
  // the loop below removes.
  texte = etape.empty() ? PlainCaption(Substitute(texte, "")) : Substitute(texte, NomEtape(etape));
  while (!texte.empty() && texte.back() == ' ') texte.pop_back();
  return Q(MenuCaption(texte, letters));
}

// The desktop's volume control, when one is installed.
QString VolumeControl() {
  // Candidates are tried in this order, and the first found on the PATH wins. An empty string
  // means none is installed.
  for (const char* p : {"pavucontrol", "pavucontrol-qt", "gnome-control-center", "mate-volume-control",
                        "xfce4-mixer", "alsamixergui"}) {
    const QString found = QStandardPaths::findExecutable(p);
    if (!found.isEmpty()) return found;
  }
  return QString();
}

}  // namespace

QString TMainForm::LibelleAnnuler() const {
  const cUndoRedo& h = doc_->Historique();
  // When nothing can be undone, an empty step name gives the bare caption.
  return Libelle(kUndoCaption, "Undo #1", h.PeutAnnuler() ? h.NomAnnuler() : std::string());
}

QString TMainForm::LibelleRetablir() const {
  const cUndoRedo& h = doc_->Historique();
  // Same as LibelleAnnuler, for the redo side of the history.
  return Libelle(kRedoCaption, "Redo #1", h.PeutRetablir() ? h.NomRetablir() : std::string());
}

void TMainForm::ExecuterCommande(const CommandDef& def, QAction* action) {
  // What the command changes is shown once, when it ends.
  DocumentEvents::Action lot(*evenements_);
  // With beats selected, the clipboard, delete and note commands act on them.
  if (scoreView_ && scoreView_->Selections().Executer(def, action, [this, &def, action] { ExecuterCommande(def, action); }))
    return;
  // Commands the selection did not take go to the registry.
  commandes_.Execute(def, action);
}

void TMainForm::EnregistrerCommandes() {
  CommandRegistry& r = commandes_;
  cEditeur& ed = doc_->Editeur();
  using R = CommandRegistry::Run;
  // Adapts a no-argument callable to the registry's (CommandDef, QAction) signature.
  const auto simple = [](auto faire) -> R { return [faire](const CommandDef&, QAction*) { faire(); }; };
  // An edit of the editor, named in the undo history after its command.
  const auto edition = [&ed](auto faire) -> R {
    // The step is named after def.name, so NomEtape later finds the command's caption for the Undo
    // and Redo menu texts.
    return [&ed, faire](const CommandDef& def, QAction*) {
      CommandeEnCours commande(ed, std::string(def.name));
      faire(def);
    };
  };

  // ---- the controllers' own commands
  lecture_->Enregistrer(r);
  effets_->Enregistrer(r);
  commandesDialogues_->Enregistrer(r);
  commandesMesure_->Enregistrer(r);
  outils_->Enregistrer(r);
  proprietes_->Enregistrer(r);
  // The print controller is created on first use as a child of the window; later calls find it
  // again with findChild.
  PrintController::Enregistrer(r, [this]() -> PrintController& {
    auto* impression = findChild<PrintController*>();
    if (impression) return *impression;
    impression = new PrintController(*contexte_);
    // Its request for print preferences opens the preferences dialog on the printing page.
    connect(impression, &PrintController::PreferencesImpression, commandesDialogues_,
            [this] { commandesDialogues_->Preferences(TFPref::Impression); });
    return *impression;
  });
  r.Register(Handler::Vue, [this](const CommandDef& def, QAction* action) { scoreView_->Executer(def, action); });
  // Select all, delete and the paste mode; the clipboard and note commands
  // reach the selection first, in ExecuterCommande.
  r.Register(Handler::Selection,
             [this](const CommandDef& def, QAction* action) { scoreView_->Selections().Executer(def, action, [] {}); });
  r.Register(Handler::ExportAudio, simple([this] { lecture_->ExporterAudio(); }));

  // ---- files and the application
  r.Register(Handler::Nouveau, simple([this] {
               Nouveau();
               // A new score starts with its information; what the dialog sets is
               // part of the new score, not a step to undo.
               if (Partition().Fraiche) {
                 proprietes_->InformationsPartition();
                 doc_->Editeur().NouvelEtat();
               }
             }));
  // The score closes into an empty untitled one, after the save-changes question.
  r.Register(Handler::Fermer, simple([this] { Nouveau(); }));
  r.Register(Handler::Ouvrir, simple([this] { Ouvrir(); }));
  r.Register(Handler::Enregistrer, simple([this] { Enregistrer(); }));
  r.Register(Handler::EnregistrerSous, simple([this] { EnregistrerSous(); }));
  r.Register(Handler::ExportMidi, simple([this] { ExporterMidi(); }));
  r.Register(Handler::ExportFw3, simple([this] { ExporterFw3(); }));
  r.Register(Handler::ExportAscii, simple([this] { commandesDialogues_->ExporterAscii(); }));
  r.Register(Handler::ExportImage, simple([this] { ExporterImage(); }));
  r.Register(Handler::Quitter, simple([this] { close(); }));
  r.Register(Handler::AideLangue, [this](const CommandDef& def, QAction* action) {
    // The three help-language actions behave as one exclusive group; the help file comes from the
    // command's tag.
    for (const char* n : {"Options_LangueAide_US", "Options_LangueAide_FR", "Options_LangueAide_DE"})
      Action(n)->setChecked(Action(n) == action);
    Config().HelpFile = def.tag;
  });
  r.Register(Handler::Aide, simple([this] { OuvrirAide(this, "Index", dialogs_); }));
  r.Register(Handler::APropos, simple([this] {
               TFAPropos boite(this);
               boite.exec();
             }));
  r.Register(Handler::ControleVolume, simple([this] {
               const QString programme = VolumeControl();
               // One message covers both a missing program and a failed launch.
               if (programme.isEmpty() || !QProcess::startDetached(programme, {}))
                 contexte_->Message("Dlg-Information",
                         Caption(kWindowSection, kNoVolumeControl, "No volume control was found."),
                         MessageKind::Information, kBoutonOK, DefaultButton::OK);
             }));

  // ---- the window's settings and toolbars
  r.Register(Handler::JouerPendantSaisie,
             [](const CommandDef&, QAction* action) { Config().JouerPendantSaisie = action->isChecked(); });
  r.Register(Handler::PermuterVue, simple([this] { Permuter(); }));
  r.Register(Handler::BarreOutils, [this](const CommandDef& def, QAction* action) {
    // Toolbars are matched by tag. The toggle actions are then brought in line with what is
    // visible.
    for (const Barre& b : barres_)
      if (b.tag == def.tag) b.bar->setVisible(action->isChecked());
    SynchroniserBascules();
  });
  for (const Handler h : {Handler::BarresOutilsToutes, Handler::BarresOutilsAucune})
    r.Register(h, [this](const CommandDef& def, QAction*) {
      // One handler serves both commands: toolbars are shown when the handler is
      // BarresOutilsToutes and hidden otherwise.
      for (const Barre& b : barres_) b.bar->setVisible(def.handler == Handler::BarresOutilsToutes);
      SynchroniserBascules();
    });
  r.Register(Handler::BarresOutilsDefaut, simple([this] { PositionsParDefaut(); }));
  r.Register(Handler::ReinitialiserBarres, simple([this] {
               // This only sets reinitialiserBarres_ and tells the user.
               reinitialiserBarres_ = true;
               contexte_->Message("Dlg-Information", Traduire("Gene-ResetToolBars"), MessageKind::Information, kBoutonOK,
                       DefaultButton::OK);
             }));

  // ---- undo and the cursor
  r.Register(Handler::Annuler, simple([&ed] { ed.Annuler(); }));
  r.Register(Handler::Retablir, simple([&ed] { ed.Retablir(); }));
  // Cursor moves by group. Each command's arg is cast to the direction Sens.
  const std::pair<Handler, Groupe> deplacements[] = {{Handler::DeplacerPiste, Groupe::Piste},
                                                     {Handler::DeplacerMesure, Groupe::Mesure},
                                                     {Handler::DeplacerAccord, Groupe::Accord},
                                                     {Handler::DeplacerMarker, Groupe::Marker}};
  for (const auto& [h, groupe] : deplacements)
    r.Register(h, [&ed, groupe](const CommandDef& def, QAction*) {
      ed.DeplacerCurseur(groupe, static_cast<Sens>(def.arg));
    });
  r.Register(Handler::AllerPiste, [&ed](const CommandDef& def, QAction*) {
    ed.DeplacerCurseur(Groupe::Piste, Sens::Numero, def.tag);
  });
  // The previous and next track buttons beside the track numbers.
  r.Register("Track_GoToP", [&ed](const CommandDef& def, QAction*) { ed.DeplacerCurseur(Groupe::Piste, static_cast<Sens>(def.arg)); },
             [this] { return Partition().NumPisteEC > 1; });
  r.Register("Track_GoToN", [&ed](const CommandDef& def, QAction*) { ed.DeplacerCurseur(Groupe::Piste, static_cast<Sens>(def.arg)); },
             [this] { return Partition().NumPisteEC < Partition().NbPistes(); });
  r.Register(Handler::AllerMarker, [this, &ed](const CommandDef&, QAction* action) {
    // The n-th marker of the score, in bar order.
    int n = action->data().toInt();
    for (int m = 1; m <= Partition().NbMesures(); ++m)
      if (Partition().Mesure(m)->Marker && --n == 0) {
        ed.PlacerMesure(m);
        break;
      }
  });
  r.Register(Handler::VerifierDurees, simple([&ed] { VerifierDureeMesures(ed); }));

  // ---- edits of the editor
  r.Register(Handler::InsererMesure, edition([&ed](const CommandDef&) { ed.InsererMesure(); }));
  r.Register(Handler::SupprimerPiste, edition([&ed](const CommandDef&) { ed.SupprimerPiste(); }));
  r.Register(Handler::InsererAccord, edition([&ed](const CommandDef&) { ed.InsererAccord(); }));
  r.Register(Handler::SupprimerAccord, edition([&ed](const CommandDef&) { ed.SupprimerAccord(); }));
  r.Register(Handler::CopierAccordALaFin, edition([&ed](const CommandDef&) { ed.CopierAccordALaFin(); }));
  r.Register(Handler::LierAccord, edition([&ed](const CommandDef&) { ed.LierAccord(); }));
  r.Register(Handler::DeplacerNoteHaut, edition([&ed](const CommandDef&) { ed.DeplacerNote(true); }));
  r.Register(Handler::DeplacerNoteBas, edition([&ed](const CommandDef&) { ed.DeplacerNote(false); }));
  r.Register(Handler::DemiTonHaut, edition([&ed](const CommandDef&) { ed.DecalerDemiTon(true); }));
  r.Register(Handler::DemiTonBas, edition([&ed](const CommandDef&) { ed.DecalerDemiTon(false); }));
  r.Register(Handler::NoteLiee, edition([&ed](const CommandDef&) { ed.NoteLiee(); }));
  r.Register(Handler::Silence, edition([&ed](const CommandDef&) { ed.Silence(); }));
  r.Register(Handler::NoteMorte, edition([&ed](const CommandDef&) { ed.NoteMorte(); }));
  for (const Handler h : {Handler::DureeAccord, Handler::DureeNote})
    r.Register(h, edition([this, &ed](const CommandDef& def) {
                 // The command's arg gives the duration type and its tag gives the value.
                 const CibleDuree cible = def.handler == Handler::DureeAccord ? CibleDuree::Accord : CibleDuree::Note;
                 const auto type = static_cast<TypeDuree>(def.arg);
                 int valeur = def.tag;
                 // Choosing the tuplet the beat already has takes it away.
                 if (type == TypeDuree::Tolet && cible == CibleDuree::Accord)
                   if (const cAccord* a = Partition().AccordEC(); a && a->NTolet == def.tag) valeur = 1;
                 ed.Duree(cible, type, valeur);
               }));
  r.Register(Handler::Effet, edition([&ed](const CommandDef& def) {
               // Only the effects without a dialog have a handler: the dialogs answer "cancel".
               struct SansDialogue : EffectDialogs {
                 std::optional<CurveDialogResult> EditBend(const cEffet_Bend*, double) override { return std::nullopt; }
                 std::optional<CurveDialogResult> EditTremoloBar(const cEffet_Bend*, double) override {
                   return std::nullopt;
                 }
                 GraceNoteAnswer EditGraceNote(cEffet_Appogiature&, int, bool) override {
                   return GraceNoteAnswer::Cancel;
                 }
                 std::optional<TrillAnswer> EditTrill(int, int) override { return std::nullopt; }
                 std::optional<BrushAnswer> EditBrush(int, bool) override { return std::nullopt; }
               } dialogues;
               // Static, so what BasculerEffet keeps in it lasts across calls for the life of the
               // program.
               static EffectMemory memoire;
               ed.BasculerEffet(def.arg, dialogues, memoire);
             }));
  r.Register(Handler::RepetDebut, edition([&ed](const CommandDef&) { ed.BasculerRepetDebut(); }));
  r.Register(Handler::DoubleBarre, edition([&ed](const CommandDef&) { ed.BasculerDoubleBarre(); }));
  r.Register(Handler::CompleterReduire, edition([&ed](const CommandDef&) { fw::CompleterReduire(ed); }));
}

void TMainForm::Permuter() {
  basEnHaut_ = !basEnHaut_;
  // Read before the swap, so the sizes can be exchanged after it.
  const QList<int> sizes = splitterH_->sizes();
  // insertWidget moves the chosen area to index 0, and the other area becomes index 1.
  splitterH_->insertWidget(0, basEnHaut_ ? static_cast<QWidget*>(bottomArea_) : scoreArea_);
  splitterH_->setStretchFactor(splitterH_->indexOf(scoreArea_), 1);
  splitterH_->setStretchFactor(splitterH_->indexOf(bottomArea_), 0);
  // Swapping the two sizes lets each area keep its height: {600, 200} becomes {200, 600}.
  splitterH_->setSizes({sizes.value(1), sizes.value(0)});
  // The middle dock stays between the score and the bottom area.
  for (const Barre& b : barres_)
    if (bottomArea_->toolBarArea(b.bar) != Qt::NoToolBarArea && b.bar->parentWidget() == bottomArea_)
      bottomArea_->addToolBar(basEnHaut_ ? Qt::BottomToolBarArea : Qt::TopToolBarArea, b.bar);
}

void TMainForm::ChoisirLangue(const std::string& name) {
  const std::filesystem::path file = LanguageFile(name);
  // A missing file or a failed load leaves the language, the settings and the window unchanged.
  if (file.empty() || !CurrentLanguage().Load(file)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Config().PatcheLangue = name;
  InstallCurrentLanguageAsTranslator();
  // With the help language following the interface, the help follows it too.
  const char* aide = name == "Français" ? "Options_LangueAide_FR"
                     : name == "English" ? "Options_LangueAide_US"
                     : name == "Deutsch" ? "Options_LangueAide_DE"
                                         : nullptr;
  if (aide && Action(aide)->isVisible()) {
    for (const char* n : {"Options_LangueAide_US", "Options_LangueAide_FR", "Options_LangueAide_DE"})
      Action(n)->setChecked(std::string_view(n) == aide);
    // The help file comes from the action's data.
    Config().HelpFile = Action(aide)->data().toInt();
  }
  TraduireFenetre();
  QApplication::restoreOverrideCursor();
}

void TMainForm::MajMenuLangues() {
  if (!languageMenu_) return;
  languageMenu_->clear();
  const std::vector<std::string> langues = LanguageList();
  for (std::size_t i = 0; i < langues.size(); ++i) {
    // A separator follows the first four languages.
    if (i == 4) languageMenu_->addSeparator();
    const std::string nom = langues[i];
    QAction* a = languageMenu_->addAction(Q(nom));
    a->setCheckable(true);
    a->setData(static_cast<int>(i));
    a->setChecked(nom == Config().PatcheLangue);
    // Only the first four can be disabled, when they have no language file; later entries stay
    // enabled.
    if (i < 4) a->setEnabled(!LanguageFile(nom).empty());
    connect(a, &QAction::triggered, this, [this, nom] {
      // Rebuilding the menu from inside its own action is left to the event loop.
      QMetaObject::invokeMethod(this, [this, nom] { ChoisirLangue(nom); }, Qt::QueuedConnection);
    });
  }
}

void TMainForm::MajMenuMarkers() {
  if (!goToMarkerMenu_) return;
  goToMarkerMenu_->clear();
  playFromMarkerMenu_->clear();
  cPartition& p = Partition();
  int numero = 0;
  // numero counts markers in bar order, the same count that AllerMarker walks, so entry n goes to
  // the n-th marker.
  for (int m = 1; m <= p.NbMesures(); ++m) {
    const cMesure* h = p.Mesure(m);
    if (!h->Marker) continue;
    QAction* a = goToMarkerMenu_->addAction(Q(h->Marker->Nom));
    connect(a, &QAction::triggered, this, [this, n = ++numero] {
      QAction* go = Action("Marker_AllerMarker");
      go->setData(n);
      go->trigger();
    });
    QAction* jouer = playFromMarkerMenu_->addAction(Q(h->Marker->Nom));
    // This captures numero after the increment above, so both entries of a marker send the same n.
    connect(jouer, &QAction::triggered, this, [this, n = numero] {
      QAction* go = Action("Marker_AllerMarker");
      go->setData(n);
      go->trigger();
      // Playback starts only after the cursor has moved to the marker's bar.
      if (lecture_) lecture_->JouerDepuisMarker();
    });
  }
  for (QMenu* menu : {goToMarkerMenu_, playFromMarkerMenu_})
    if (menu->isEmpty()) menu->addAction(Q("(" + Traduire("Gene-NoMarker") + ")"))->setEnabled(false);
}

// ---- the editor's hooks

void TMainForm::Erreur(const std::string& texte) { contexte_->Erreur(texte); }
void TMainForm::Information(const std::string& texte) { contexte_->Information(texte); }
void TMainForm::Attention(const std::string& texte) { contexte_->Attention(texte); }

bool TMainForm::ConfirmerSuppressionPiste(int numero) {
  const cPiste* t = Partition().Piste(numero);
  // The question names the track, or its number when no such track exists.
  const std::string texte = ReplaceMarker(Traduire("Gene-ConfSupPiste"), "%s", t ? t->Nom : std::to_string(numero));
  // "No" is the default button, so only an explicit "Yes" deletes the track.
  return contexte_->Message("Dlg-Confirmation", texte, MessageKind::Confirmation, kBoutonOui | kBoutonNon, DefaultButton::Non) ==
         MessageResult::Oui;
}

// With no properties controller, the answer is true.
bool TMainForm::GarderHauteur() { return proprietes_ ? proprietes_->GarderHauteur() : true; }

bool TMainForm::EcrireClipboard(const cPartition& clipboard) {
  // Writing and reading the clipboard share the same user file, "tmp".
  return files::EcrireClipboard(clipboard, DataRoot::UserFile("tmp"));
}

bool TMainForm::LireClipboard(cPartition& clipboard) {
  // Reading the clipboard also passes the default score information from Config().
  return files::LireClipboard(clipboard, DataRoot::UserFile("tmp"), Config().InfosDefaut);
}

void TMainForm::Sauvegarder(const cPartition& score) {
  // The automatic backup never interrupts the user: its failures are ignored.
  struct Silencieux : files::FileUi {
    // Every hook is empty, so the backup shows no message and changes neither the recent files nor
    // the open folder.
    void AfficherMessage(const files::MessageFichier&) override {}
    void AjouterFichierRecent(const std::string&) override {}
    void DefinirDossierOuverture(const std::string&) override {}
  } silencieux;
  files::EcrireBackup(const_cast<cPartition&>(score), OptionsFichiers(), silencieux);
}

std::optional<ChoixCollage> TMainForm::ChoisirCollage(int nbMesures) {
  return commandesMesure_->ChoisirCollage(nbMesures);
}
std::optional<int> TMainForm::ChoisirAlternative(int propose) { return commandesMesure_->ChoisirAlternative(propose); }
std::optional<int> TMainForm::ChoisirNbRepetitions() { return commandesMesure_->ChoisirNbRepetitions(); }
std::optional<int> TMainForm::AllerAMesure(int courante, int nbMesures) {
  return commandesMesure_->AllerAMesure(courante, nbMesures);
}

void TMainForm::JouerAccordCurseur() {
  if (lecture_) lecture_->JouerAccordCurseur();
}

void TMainForm::AfficherMessage(const files::MessageFichier& m) {
  // Erreur and OK are the defaults for any icon or button set the switches do not list.
  MessageKind kind = MessageKind::Erreur;
  int boutons = kBoutonOK;
  switch (m.Icone) {
    case files::IconeMessage::Erreur:
      kind = MessageKind::Erreur;
      break;
    case files::IconeMessage::Avertissement:
      kind = MessageKind::Avertissement;
      break;
    case files::IconeMessage::Information:
      kind = MessageKind::Information;
      break;
    case files::IconeMessage::Question:
      kind = MessageKind::Confirmation;
      break;
  }
  switch (m.Boutons) {
    case files::BoutonsMessage::Ok:
      boutons = kBoutonOK;
      break;
    case files::BoutonsMessage::OuiNon:
      boutons = kBoutonOui | kBoutonNon;
      break;
    case files::BoutonsMessage::OuiNonAnnuler:
      boutons = kBoutonOui | kBoutonNon | kBoutonAnnuler;
      break;
  }
  MessageBoxRequest r;
  // An explicit title or text is used as is; an empty one is replaced by the translation of its
  // key.
  r.titre = m.Titre.empty() ? Traduire(m.CleTitre) : m.Titre;
  r.texte = m.Texte.empty() ? Traduire(m.CleTexte) : m.Texte;
  r.kind = kind;
  r.boutons = boutons;
  // OK is the default for an OK-only box; every other button set defaults to "Yes".
  r.defaut = boutons == kBoutonOK ? DefaultButton::OK : DefaultButton::Oui;
  dialogs_->Message(this, r);
}

}  // namespace fw
