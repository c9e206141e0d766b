// The file commands of the main window: the save-changes question, New,
// Open, the recent files, Save and Save As, the exports, closing, drag and
// drop, and what happens once the window is on screen (command line,
// recovery after an unclean exit, running flag).
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <filesystem>

#include "files/Clipboard.h"
#include "midi/Export.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "ui/commands/ActionSet.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/common/Dialogs.h"
#include "ui/common/DocumentEvents.h"
#include "ui/window/MainWindow.h"
#include "view/ImageExport.h"

namespace fw {
namespace fs = std::filesystem;
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
fs::path P(const QString& s) { return fs::path(s.toStdString()); }

// A file filter in Qt's form from a language text and the patterns.
QString Filtre(const char* cle, const char* motifs) { return Q(Traduire(cle)) + " (" + motifs + ")"; }

// Score file names the window opens (drag and drop, command line).
bool EstPartition(const QString& chemin) {
  const QString ext = QFileInfo(chemin).suffix().toLower();
  return ext == "fw4" || ext == "fw3" || ext == "fwt";
}

}  // namespace

files::FileOptions TMainForm::OptionsFichiers() const {
  files::FileOptions o;
  o.DossierTmp = DataRoot::UserFile("tmp");
  o.AutoBackup = Config().AutoBackup;
  o.AutoBackupEvery = Config().AutoBackupEvery;
  o.InfoDefaut = Config().InfosDefaut;
  return o;
}

// ---- the save-changes question

bool TMainForm::DemanderEnregistrer() {
  cPartition& p = Partition();
  std::string nom = p.NomCourt.empty() ? Traduire("Fichier-SansNom") : p.NomCourt;
  if (nom.size() > 50) nom = Q(nom).left(50).toStdString();
  MessageResult r = MessageResult::Non;
  if (p.Modifiee && !p.Fraiche)
    r = contexte_->Message("Dlg-Confirmation", Substitute(Traduire("Fichier-EnregistrerModif"), nom),
                MessageKind::Confirmation, kBoutonOui | kBoutonNon | kBoutonAnnuler, DefaultButton::Oui);
  if (r == MessageResult::Annuler || r == MessageResult::Aucun) return false;
  if (r == MessageResult::Oui) {
    if (!p.NomFichier.empty()) {
      if (!EcrireVers(p.NomFichier, 406)) return false;
      MarquerEnregistree();
    } else if (!Enregistrer()) {
      return false;
    }
  }
  if (!p.NomFichier.empty() && fs::exists(p.NomFichier)) AjouterFichierRecent(p.NomFichier);
  return true;
}

// ---- new, open, recent files

void TMainForm::Nouveau() {
  if (!DemanderEnregistrer()) return;
  DocumentEvents::Action action(*evenements_);
  doc_->Nouveau(Config().InfosDefaut);
  doc_->Vue() = ViewState{};
  doc_->Vue().NotationVisible = Config().StandardNotation;
  // A new score is modified and fresh: it counts as unchanged until the first edit.
  doc_->Annoncer({Aspect::Vue});
}

void TMainForm::Ouvrir() {
  if (!DemanderEnregistrer()) return;
  const QString chemin = dialogs_->OpenFileName(this, Q(Config().RepertoireTravail().string()),
                                                Filtre("Fichier-Fretwright", "*.fw4 *.fw3 *.fwt"));
  if (chemin.isEmpty() || !ChargerFichier(P(chemin))) return;
  // Older formats are saved in the current one: closing asks to save.
  const QString ext = chemin.right(4);
  if (ext == ".fwt" || ext == ".fw3") MarquerModifiee();
}

bool TMainForm::OuvrirFichier(const QString& chemin) {
  if (!QFileInfo::exists(chemin)) {
    contexte_->Message("Dlg-Erreur", Substitute(Traduire("Fichier-Introuvable"), S(QFileInfo(chemin).fileName())),
            MessageKind::Erreur, kBoutonOK, DefaultButton::OK);
    return false;
  }
  if (!DemanderEnregistrer()) return false;
  return ChargerFichier(P(chemin));
}

bool TMainForm::ChargerFichier(const fs::path& chemin) {
  DocumentEvents::Action action(*evenements_);
  // A file that cannot be read leaves the score in hand as it was.
  if (!files::LoadScore(Partition(), chemin, OptionsFichiers(), *this)) return false;
  doc_->Charge();
  MarquerEnregistree();
  return true;
}

void TMainForm::PartitionImportee(bool nouvelle) {
  DocumentEvents::Action action(*evenements_);
  if (nouvelle) {
    doc_->Charge();
    doc_->Vue() = ViewState{};
    doc_->Vue().NotationVisible = Config().StandardNotation;
    doc_->Annoncer({Aspect::Vue});
    MarquerModifiee();
  } else {
    doc_->Annoncer({Aspect::Remplacee});
  }
}

void TMainForm::MarquerEnregistree() {
  Partition().Modifiee = false;
  Partition().Fraiche = false;
  Action("Fichier_Enregistrer")->setEnabled(false);
  MajTitre();
}

void TMainForm::MarquerModifiee() {
  Partition().Modifiee = true;
  Partition().Fraiche = false;
  Action("Fichier_Enregistrer")->setEnabled(true);
  setWindowModified(true);
}

// ---- saving

bool TMainForm::EcrireVers(const fs::path& chemin, int version) {
  return files::SaveScore(Partition(), chemin, version, false, OptionsFichiers(), *this);
}

QString TMainForm::NomParDefaut(const char* extension) const {
  std::string titre = doc_->Partition().Informations.Titre;
  if (titre.empty()) return QString();
  for (char& c : titre)
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  return Q(titre) + extension;
}

bool TMainForm::Enregistrer() {
  cPartition& p = Partition();
  if (!p.NomFichier.empty()) {
    if (!EcrireVers(p.NomFichier, 406)) return false;
    MarquerEnregistree();
    return true;
  }
  return EnregistrerSous();
}

bool TMainForm::EnregistrerSous() {
  cPartition& p = Partition();
  const bool titree = !p.NomFichier.empty();
  const QString depart = titree ? Q(p.NomFichier)
                                : QDir(Q(Config().RepertoireTravail().string())).filePath(NomParDefaut(".fw4"));
  std::optional<QString> chemin = contexte_->DialogueEnregistrer(depart, Filtre("Fichier-Fretwright", "*.fw4"));
  if (!chemin) return false;
  const bool memeFichier = titree && QFileInfo(*chemin).absoluteFilePath() == QFileInfo(Q(p.NomFichier)).absoluteFilePath();
  if (!memeFichier && !contexte_->DemanderRemplacement(*chemin)) return false;
  const std::string ancienChemin = p.NomFichier, ancienNom = p.NomCourt;
  p.NomFichier = S(*chemin);
  p.NomCourt = S(QFileInfo(*chemin).fileName());
  if (!EcrireVers(p.NomFichier, 406)) {
    p.NomFichier = ancienChemin;
    p.NomCourt = ancienNom;
    return false;
  }
  DefinirDossierOuverture(S(QFileInfo(*chemin).absolutePath()));
  MarquerEnregistree();
  return true;
}

// ---- exports

namespace {
// The name an export proposes: the score's file with another extension, or
// the title for an untitled score.
QString NomExport(const cPartition& p, const QString& parDefaut, const char* extension) {
  if (p.NomFichier.empty()) return parDefaut;
  QString nom = Q(p.NomFichier);
  if (nom.size() > 4) nom.chop(4);
  return nom + extension;
}
}  // namespace

void TMainForm::ExporterMidi() {
  const QString depart = NomExport(Partition(), NomParDefaut(".mid"), ".mid");
  std::optional<QString> chemin = contexte_->DialogueEnregistrer(depart, Filtre("Fichier-MIDI", "*.mid"));
  if (!chemin || !contexte_->DemanderRemplacement(*chemin)) return;
  const cConfig& c = Config();
  MidiOptions o;
  o.PlayEffects = c.PlayEffects;
  o.ExportEffects = c.ExportEffects;
  o.PlayRepeats = c.PlayRepeats;
  o.ExportRepeats = c.ExportRepeats;
  if (!fw::ExporterMidi(Partition(), S(*chemin), o))
    contexte_->Message("Dlg-Erreur", Traduire("MidiExp-EcritureFichierImpossibleEnregAb"), MessageKind::Erreur, kBoutonOK,
            DefaultButton::OK);
}

void TMainForm::ExporterFw3() {
  const QString depart = NomExport(Partition(), NomParDefaut(".fw3"), ".fw3");
  std::optional<QString> chemin = contexte_->DialogueEnregistrer(depart, Filtre("Fichier-Fretwright300", "*.fw3"));
  if (!chemin || !contexte_->DemanderRemplacement(*chemin)) return;
  // The score keeps its own path and state: this is a copy in the older format.
  const bool modifiee = Partition().Modifiee, fraiche = Partition().Fraiche;
  files::SaveScore(Partition(), P(*chemin), 300, true, OptionsFichiers(), *this, false);
  Partition().Modifiee = modifiee;
  Partition().Fraiche = fraiche;
}

void TMainForm::ExporterImage() {
  QString depart = Q(view::NomExportPropose(Partition()));
  std::optional<QString> chemin = contexte_->DialogueEnregistrer(depart, "BMP (*.bmp);;PNG (*.png)");
  if (!chemin || !contexte_->DemanderRemplacement(*chemin)) return;
  view::OptionsRendu o;
  o.Multipiste = doc_->Vue().Multipiste;
  o.Notation = doc_->Vue().NotationVisible;
  o.Piste = Partition().NumPisteEC;
  std::string erreur;
  if (!view::EcrireImage(Partition(), S(*chemin), o, erreur))
    contexte_->Message("Dlg-Erreur", erreur, MessageKind::Erreur, kBoutonOK, DefaultButton::OK);
}

// ---- closing, drag and drop

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!DemanderEnregistrer()) {
    event->ignore();
    return;
  }
  EnregistrerBarres();
  WriteRunningFlag(false);
  Config().TaillePanneauV = splitterV_->sizes().value(0);
  Config().TaillePanneauH = bottomArea_->height();
  Config().FenetrePrincipale = saveGeometry().toBase64().toStdString();
  Config().Repertoire = QDir::currentPath().toStdString();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls[0].isLocalFile()) return;
  const QString chemin = urls[0].toLocalFile();
  if (EstPartition(chemin) || DialogCommands::TypeImport(chemin) != DialogCommands::Import::Aucun)
    event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls[0].isLocalFile()) return;
  event->acceptProposedAction();
  const QString chemin = urls[0].toLocalFile();
  // Opened once the drop has finished, so the questions are not asked inside it.
  QTimer::singleShot(0, this, [this, chemin] {
    if (!EstPartition(chemin) && DialogCommands::TypeImport(chemin) != DialogCommands::Import::Aucun)
      commandesDialogues_->Importer(chemin);
    else
      OuvrirFichier(chemin);
  });
}

// ---- recent files

void TMainForm::AjouterFichierRecent(const std::string& chemin) {
  std::vector<std::string>& r = Config().RecentFiles;
  std::erase(r, chemin);
  r.insert(r.begin(), chemin);
  if (r.size() > cConfig::kMaxRecentFiles) r.resize(cConfig::kMaxRecentFiles);
  MajMenuRecents();
}

void TMainForm::DefinirDossierOuverture(const std::string& dossier) {
  Config().Repertoire = dossier;
  QDir::setCurrent(Q(dossier));
}

void TMainForm::MajMenuRecents() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  int n = 0;
  for (const std::string& chemin : Config().RecentFiles) {
    const QString c = Q(chemin);
    QAction* a = recentMenu_->addAction(QString("&%1 %2").arg(++n).arg(QDir::toNativeSeparators(c)));
    connect(a, &QAction::triggered, this, [this, c] { OuvrirFichier(c); });
  }
  recentMenu_->setEnabled(n > 0);
}

// ---- once on screen

void TMainForm::PremiereActivation(const QStringList& arguments) {
  if (!premiereActivation_) return;
  // Another copy of the program runs when it holds the lock; a copy that
  // crashed leaves a stale lock that is taken over.
  instanceLock_ = std::make_unique<QLockFile>(Q(DataRoot::UserFile("tmp/fretwright.lock").string()));
  autreInstance_ = !instanceLock_->tryLock(0);

  // A path containing blanks may arrive split into several arguments.
  if (!arguments.isEmpty()) {
    QString chemin = arguments.join(' ');
    if (!QFileInfo::exists(chemin) && QFileInfo::exists(arguments.first())) chemin = arguments.first();
    if (QFileInfo::exists(chemin)) {
      ChargerFichier(P(chemin));
    } else {
      contexte_->Message("Dlg-Erreur", Substitute(Traduire("Fichier-Introuvable"), S(QFileInfo(chemin).fileName())),
              MessageKind::Erreur, kBoutonOK, DefaultButton::OK);
    }
  }
  QDir::setCurrent(Q(Config().RepertoireTravail().string()));
  AjusterZonePistes(false);
  Recuperation();
  // Written once the window has painted: saving the settings file waits for the disk.
  QTimer::singleShot(0, this, [] { WriteRunningFlag(true); });
  premiereActivation_ = false;
  // Only now may the backup of an unclean exit be replaced by the score in hand.
  SauvegarderMaintenant();
}

// ---- automatic backup

void TMainForm::SauvegarderMaintenant() {
  if (premiereActivation_ || !Config().AutoBackup) return;
  if (sauvegardeDifferee_) sauvegardeDifferee_->stop();
  Sauvegarder(Partition());
  Partition().NbModifs = 0;
}

void TMainForm::SauvegardeBientot() {
  if (premiereActivation_) return;
  if (!sauvegardeDifferee_) {
    sauvegardeDifferee_ = new QTimer(this);
    sauvegardeDifferee_->setObjectName("SauvegardeDifferee");
    sauvegardeDifferee_->setSingleShot(true);
    sauvegardeDifferee_->setInterval(kDelaiSauvegardeMs);
    // Edits saved or backed up in the meantime leave nothing to write.
    connect(sauvegardeDifferee_, &QTimer::timeout, this, [this] {
      if (Partition().NbModifs > 0) SauvegarderMaintenant();
    });
  }
  sauvegardeDifferee_->start();
}

void TMainForm::Recuperation() {
  if (!ReadRunningFlag() || !Config().AutoBackup || autreInstance_) return;
  // Nothing was backed up in the run that ended: there is nothing to offer.
  const fs::path backup = DataRoot::UserFile("tmp") / files::NOM_BACKUP;
  if (!fs::exists(backup)) return;
  const std::string texte = Traduire("Gene-NotWellCloseda") + "\n\n" + Traduire("Gene-NotWellClosedb");
  if (contexte_->Message("Dlg-Avertissement", texte, MessageKind::Avertissement, kBoutonOui | kBoutonNon,
              DefaultButton::Oui) != MessageResult::Oui)
    return;
  DocumentEvents::Action action(*evenements_);
  // The score comes back under its own file name, so that Save writes it there.
  if (!files::RestaurerBackup(Partition(), OptionsFichiers(), *this)) return;
  doc_->Charge();
  MarquerModifiee();
}

// ---- toolbar layout

void TMainForm::EnregistrerBarres() {
  const bool reset = reinitialiserBarres_;
  const QByteArray haut = saveState().toBase64(), milieu = bottomArea_->saveState().toBase64();
  UpdateConfigFile([&](IniFile& ini) {
    if (reset) {
      ini.EraseSection("ToolBars");
      return;
    }
    ini.WriteString("ToolBars", "Main", haut.toStdString());
    ini.WriteString("ToolBars", "Middle", milieu.toStdString());
    ini.WriteBool("ToolBars", "Permuted", basEnHaut_);
  });
}

void TMainForm::RestaurerBarres() {
  IniFile ini;
  if (!ini.Load(ConfigFilePath())) return;
  const std::string haut = ini.ReadString("ToolBars", "Main", "");
  const std::string milieu = ini.ReadString("ToolBars", "Middle", "");
  if (ini.ReadBool("ToolBars", "Permuted", false)) Permuter();
  if (!haut.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(haut)));
  if (!milieu.empty()) bottomArea_->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(milieu)));
  SynchroniserBascules();
}

}  // namespace fw
