/*
 * Runs the commands whose work goes through a dialog of their own: transposition, string
 * placement, re-split, the string assistants, ASCII and MusicXML import and export, the MIDI
 * import window, the score browser and the preferences. A modal dialog is shown through the
 * Montrer function member, and the callbacks set on the dialog (Erreur, Appliquer, Sauver,
 * Importation, Jouer) lead back into this class and the controller context. Score changes go
 * through the document's editor, and playback is stopped before each one. A dropped or browsed
 * file is sent to its import by extension through TypeImport. The MIDI import window is modeless,
 * kept in importMidi_ and reused while it stays open.
 */
#include "ui/commands/CommandRegistry.h"
#include "ui/controllers/DialogCommands.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSpinBox>

#include "base/TextEncoding.h"
#include "files/AsciiTabExport.h"
#include "files/MusicXml.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "ui/dialogs/AsciiDialogs.h"
#include "ui/dialogs/MidiImportDialog.h"
#include "ui/dialogs/PrefDialog.h"
#include "settings/Language.h"
#include "tools/ToolCommands.h"
#include "ui/common/Dialogs.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"
#include "ui/dialogs/ScoreBrowser.h"
#include "ui/dialogs/ToolDialogs.h"
#include "ui/dialogs/TrackDialogs.h"

namespace fw {

namespace {

// fromStdString reads the bytes as UTF-8, which is how every std::string here reaches Qt.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The wait window of a long string placement: shown only when it lasts.
class Attente {
 public:
  // Only the parent is stored; no window exists until the first progress report arrives.
  explicit Attente(QWidget* parent) : parent_(parent) {}
  // The callback captures this, so the Attente must outlive every call. The window is made on the
  // first report, and its maximum is kept at 1 or more, so a total of 0 still gives a 0..1 range.
  // Because of setMinimumDuration(500), Qt shows the window only when the work looks set to run
  // past half a second.
  PlacementProgress Progression() {
    return [this](int fait, int total) {
      if (!fenetre_) {
        fenetre_ = std::make_unique<QProgressDialog>(Q(Traduire("MidiImp-OptimisationPlacementDoigts")), QString(),
                                                     0, std::max(1, total), parent_);
        fenetre_->setWindowModality(Qt::WindowModal);
        fenetre_->setMinimumDuration(500);
      }
      // The maximum is set again on each report because the total passed in may change between
      // calls.
      fenetre_->setMaximum(std::max(1, total));
      fenetre_->setValue(fait);
    };
  }

 private:
  QWidget* parent_;
  // Owned here, so the progress window closes and is destroyed when the Attente goes out of scope.
  std::unique_ptr<QProgressDialog> fenetre_;
};

}  // namespace

// The main window is the QObject parent, so this object is deleted with it. Montrer starts as a
// plain exec, which gives the test hook a default.
DialogCommands::DialogCommands(ControllerContext& ctx) : QObject(&ctx.Fenetre()), ctx_(ctx) {
  Montrer = [](QDialog& d) { return d.exec(); };
}

DialogCommands::~DialogCommands() = default;

// Playback stops before the browser opens; the browser's own Jouer and Arreter go to the same
// player.
void DialogCommands::Parcourir() {
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  TFBrowser d(&ctx_.Fenetre());
  // A score opens from the browser; an import closes it first, its own
  // window taking over.
  QString aImporter;
  // For an importable file this returns true and closes the browser, only recording the path. The
  // import runs after Montrer returns, so its window does not open under the modal browser.
  // aImporter and d are captured by reference, which holds only while the browser is shown.
  d.Ouvrir = [this, &d, &aImporter](const QString& chemin) {
    if (TypeImport(chemin) != Import::Aucun) {
      aImporter = chemin;
      d.accept();
      return true;
    }
    return ctx_.Services().OuvrirFichier(chemin);
  };
  d.Jouer = [this](const std::vector<SmfEvenement>& messages, int us) {
    if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->JouerMessages(messages, us);
  };
  d.Arreter = [this] {
    if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  };
  Montrer(d);
  // An empty aImporter means the browser closed without an import being chosen.
  if (!aImporter.isEmpty()) Importer(aImporter);
}

// faire turns a no-argument member into a registry callback that ignores the CommandDef and the
// action. The import commands and Preferences take a parameter with a default, so their member
// pointers do not fit void() and they get lambdas instead.
void DialogCommands::Enregistrer(CommandRegistry& r) {
  const auto faire = [this](void (DialogCommands::*m)()) {
    return [this, m](const CommandDef&, QAction*) { (this->*m)(); };
  };
  const auto assistant = [this](TFAssistantCordes::Genre g) {
    return [this, g](const CommandDef&, QAction*) { Assistant(static_cast<int>(g)); };
  };
  r.Register("Tools_Transposer", faire(&DialogCommands::Transposer));
  r.Register("Tools_PlacementAuto", faire(&DialogCommands::PlacementAuto));
  r.Register("Tools_Redecouper", faire(&DialogCommands::Redecouper));
  r.Register("Tools_AssistantLetRing", assistant(TFAssistantCordes::Genre::LetRing));
  r.Register("Tools_AssistantPalmMute", assistant(TFAssistantCordes::Genre::PalmMute));
  r.Register("Tools_AssistantDynamic", assistant(TFAssistantCordes::Genre::Dynamic));
  r.Register("Fichier_Import_ASCII", [this](const CommandDef&, QAction*) { ImporterAscii(); });
  r.Register("Fichier_Import_MIDI", [this](const CommandDef&, QAction*) { ImporterMidi(); });
  r.Register("Options_Preferences", [this](const CommandDef&, QAction*) { Preferences(); });
  r.Register("Fichier_Export_ASCII", faire(&DialogCommands::ExporterAscii));
  r.Register("Fichier_Import_MusicXML", [this](const CommandDef&, QAction*) { ImporterMusicXml(); });
  r.Register("Fichier_Export_MusicXML", faire(&DialogCommands::ExporterMusicXml));
  r.Register("Fichier_Parcourir", faire(&DialogCommands::Parcourir));
}

// Only the title is passed through Traduire as a key. The text is shown as given, so callers
// translate it first.
void DialogCommands::ShowError(const std::string& titre, const std::string& texte) {
  MessageBoxRequest r;
  r.titre = Traduire(titre);
  r.texte = texte;
  r.kind = MessageKind::Erreur;
  r.boutons = kBoutonOK;
  r.defaut = DefaultButton::OK;
  ctx_.Questions().Message(&ctx_.Fenetre(), r);
}

void DialogCommands::Transposer() {
  TFTransposition d(&ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return;
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  std::vector<NotesHorsTessiture> perdues;
  {
    Attente attente(&ctx_.Fenetre());
    fw::Transposer(ctx_.Doc().Editeur(), d.Demitons(), d.ToutesPistes(), attente.Progression(), &perdues);
  }
  // Notes out of the instruments' range are gone: the user learns how many and where (undo brings them back).
  if (perdues.empty()) return;
  // #1 becomes the total count, so 3 lost notes give "3 note(s) could not be placed…". One line
  // per track and bar range is then added, from caption 3.
  std::string texte = Substitute(Caption("DLG400_ASS_TR_000", 2,
                                         "#1 note(s) could not be placed: no string reaches their new pitch. "
                                         "They were left out in:"),
                                 std::to_string(TotalHorsTessiture(perdues)));
  for (const std::string& l :
       LieuxHorsTessiture(ctx_.Partition(), perdues, Caption("DLG400_ASS_TR_000", 3, "Track #1: bars #2")))
    texte += "\n" + l;
  ctx_.Information(texte);
}

void DialogCommands::PlacementAuto() {
  cPartition& p = ctx_.Partition();
  const Selection& s = ctx_.Doc().Choix();
  // With no selection the range is the whole score, e.g. 40 bars gives 1..40. Otherwise it runs
  // from the selection's first bar to its last.
  TFAssistantDoigte d(p.NbMesures(), s.Vide() ? 1 : s.PremiereMesure(), s.Vide() ? p.NbMesures() : s.DerniereMesure(),
                      &ctx_.Fenetre());
  d.Erreur = [this](const std::string& t) { ShowError("Dlg-Erreur", t); };
  if (Montrer(d) != QDialog::Accepted) return;
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  Attente attente(&ctx_.Fenetre());
  // The bars are read from the dialog's spin boxes after it is accepted. The Attente lives until
  // the function returns.
  fw::PlacementAuto(ctx_.Doc().Editeur(), d.MesDeb()->value(), d.MesFin()->value(), attente.Progression());
}

void DialogCommands::Redecouper() {
  // Re-splitting changes the whole score, so it asks first, with No as the default. Any answer but
  // Oui leaves the score alone.
  MessageBoxRequest r;
  r.titre = Caption("DLG_ASS_CR_000", 1, "Re-split bars");
  r.texte = Caption("DLG_ASS_CR_000", 2, "[no translation]");
  r.kind = MessageKind::Confirmation;
  r.boutons = kBoutonOui | kBoutonNon;
  r.defaut = DefaultButton::Non;
  if (ctx_.Questions().Message(&ctx_.Fenetre(), r) != MessageResult::Oui) return;
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  fw::Redecouper(ctx_.Doc().Editeur());
}

void DialogCommands::Assistant(int genre) {
  cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  // With no track under the cursor, no dialog is shown.
  if (!piste) return;
  TFAssistantCordes d(static_cast<TFAssistantCordes::Genre>(genre), p.NbMesures(), piste->NbCordes, p.NumMesureEC,
                      &ctx_.Fenetre());
  d.Erreur = [this](const std::string& titre, const std::string& t) { ShowError(titre, t); };
  // The bars of the selection, when beats are selected.
  if (const Selection& s = ctx_.Doc().Choix(); !s.Vide()) {
    d.MesFin()->setValue(s.DerniereMesure());
    d.MesDeb()->setValue(s.PremiereMesure());
  }
  cEditeur& ed = ctx_.Doc().Editeur();
  // The dialog calls this while it is open, possibly several times. Each call reads the bars shown
  // at that moment and returns the editor's error, if any. An unknown genre returns nullopt.
  d.Appliquer = [&ed](const TFAssistantCordes& a) -> std::optional<ErreurAssistant> {
    const int deb = a.MesDeb()->value(), fin = a.MesFin()->value();
    switch (a.Type()) {
      case TFAssistantCordes::Genre::LetRing:
        return LetRing(ed, deb, fin, a.LignesOuiNon());
      case TFAssistantCordes::Genre::PalmMute:
        return PalmMute(ed, deb, fin, a.LignesOuiNon());
      case TFAssistantCordes::Genre::Dynamic:
        return Nuances(ed, deb, fin, a.LignesNuance());
    }
    return std::nullopt;
  };
  // The result is not used: the work is done through Appliquer while the dialog is open.
  Montrer(d);
}

void DialogCommands::ExporterAscii() {
  cPartition& p = ctx_.Partition();
  // The line width comes from the NbColASCII setting; the dialog builds the lines and calls Sauver
  // to write them.
  TFExportASCII d(p, p.NumPisteEC, Config().NbColASCII, &ctx_.Fenetre());
  d.Sauver = [this](const std::vector<std::string>& lignes) { return EnregistrerAscii(lignes); };
  Montrer(d);
}

bool DialogCommands::EnregistrerAscii(const std::vector<std::string>& lignes) {
  // Cancelling the save box, or refusing to overwrite, returns false with nothing written. On a
  // write failure, cle holds a text key that is translated for the error box.
  const QString depart = Q(NomFichierASCIIPropose(ctx_.Partition()));
  const QString filtre = Q(Traduire("Fichier-ASCII")) + " (*.tab);;" + Q(Traduire("Fichier-TousLesFichiers")) + " (*)";
  std::optional<QString> chemin = ctx_.DialogueEnregistrer(depart, filtre);
  if (!chemin || !ctx_.DemanderRemplacement(*chemin)) return false;
  std::string cle;
  if (!EnregistrerASCII(chemin->toStdString(), lignes, &cle)) {
    ctx_.Erreur(Traduire(cle));
    return false;
  }
  return true;
}

void DialogCommands::ImporterAscii(const QString& fichier) {
  TFImportASCII d(&ctx_.Fenetre());
  // On a read failure this returns the result of the void ShowError call, which ends the lambda
  // before Charger runs.
  auto charger = [this, &d](const QString& chemin) {
    const std::optional<std::string> texte = LireFichierASCII(chemin.toStdString());
    if (!texte) return ShowError("Dlg-Erreur", Traduire(CLE_LECTURE_ASCII_IMPOSSIBLE));
    // Files written elsewhere come in UTF-8 or in the Windows code page.
    d.Charger(chemin, DecodeTextFile(*texte));
  };
  // charger is copied into the callback, which captures d by reference, so the callback is valid
  // only while d exists.
  d.DemanderFichier = [this, &d, charger] {
    const QString chemin = ctx_.Questions().OpenFileName(
        &d, QString::fromStdString(Config().RepertoireTravail().string()),
        Q(Traduire("Fichier-ASCII")) + " (*.tab *.txt);;" + Q(Traduire("Fichier-TousLesFichiers")) + " (*)");
    if (!chemin.isEmpty()) charger(chemin);
  };
  if (const cPiste* piste = ctx_.Partition().Piste(ctx_.Partition().NumPisteEC)) {
    std::vector<int> accordage;
    // The tuning is listed from the highest string number down to string 1, e.g. 6 strings give
    // Accordage[5] to Accordage[0]. The clamp keeps the count within 0..MAX_CORDES, so a negative
    // count gives an empty list.
    for (int c = std::clamp(piste->NbCordes, 0, MAX_CORDES); c >= 1; --c) accordage.push_back(piste->Accordage[c - 1]);
    d.DefinirPiste(accordage, LireBibliotheque(piste->NbCordes));
  }
  if (!fichier.isEmpty()) charger(fichier);
  // Returns false when the user keeps the track or the import reports an error, and true once the
  // tab has replaced the track.
  d.Importation = [this, &d] {
    if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
    const OptionsImportASCII options = d.Options();
    const std::string texteTab = d.Texte();
    // What the tab will replace is said first: the user may keep the track as it is.
    if (!DemanderRemplacementPiste(&d, ApercuImportASCII(ctx_.Partition(), ctx_.Partition().NumPisteEC, texteTab,
                                                     options)))
      return false;
    // The import looks its captions up in the current language, section and index.
    const TexteSection section = [](std::string_view s, int o) { return CurrentLanguage().Caption(s, o); };
    const ResultatImportASCII r =
        ImporterASCIIEdition(ctx_.Doc().Editeur(), ctx_.Doc().Editeur().Hooks(), texteTab, options, section);
    if (r.Erreur != ErreurImportASCII::Aucune) return false;
    // Lines that looked like tablature but were left out are worth knowing about.
    if (!r.Ignorees.empty()) {
      std::string rapport;
      const cPiste* piste = ctx_.Partition().Piste(ctx_.Partition().NumPisteEC);
      for (const std::string& l : RapportASCII(r, piste ? piste->NbCordes : 0)) rapport += l + "\n";
      ctx_.Information(rapport);
    }
    return true;
  };
  Montrer(d);
}

// Returns true to go on with the import, false when the user declines.
bool DialogCommands::DemanderRemplacementPiste(QWidget* parent, const ApercuASCII& a) {
  // A refused text changes nothing; the import says why. An empty track has nothing to lose.
  if (a.Resultat.Erreur != ErreurImportASCII::Aucune || a.DerniereOccupee == 0) return true;
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  // The number is always shown; the name is added in parentheses unless it ends with " " plus that
  // number. Track 2 named "Lead" gives "2 (Lead)"; named "Track 2" it gives "2".
  std::string nom = std::to_string(p.NumPisteEC);
  // A default name ("Track 2") says nothing the number does not.
  if (piste && !piste->Nom.empty() && !piste->Nom.ends_with(" " + nom)) nom += " (" + piste->Nom + ")";
  constexpr std::string_view kSection = "DLG_IMPA_000";
  // One bar gives "5", a range gives "3-8".
  const auto mesures = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b); };
  std::string texte = Substitute(Caption(kSection, 16, "Track #1 holds notes in bars #2."), nom,
                                 mesures(a.PremiereOccupee, a.DerniereOccupee));
  texte += "\n" + Substitute(Caption(kSection, 17, "The tab replaces the whole track: it fills bars #1."),
                             mesures(1, std::max(1, a.MesuresTab)));
  // Bars the tab does not reach are reported. With notes in bars 3..12 and an 8-bar tab, this says
  // 9-12. With notes in 10..12, the max keeps it at 10-12.
  if (a.DerniereOccupee > a.MesuresTab)
    texte += "\n" + Substitute(Caption(kSection, 18, "Bars #1 will be left empty."),
                               mesures(std::max(a.MesuresTab + 1, a.PremiereOccupee), a.DerniereOccupee));
  texte += "\n\n" + Caption(kSection, 19, "Import the tab?");
  return ctx_.Confirmer(texte, parent);
}

void DialogCommands::Preferences(int page) {
  TFPref d(&ctx_.Fenetre());
  d.Pages()->setCurrentIndex(page);
  d.ChoisirFichier = [this, &d](const QString& filtre) {
    return ctx_.Questions().OpenFileName(&d, QString::fromStdString(Config().RepertoireTravail().string()), filtre);
  };
  // These callbacks act while the dialog is open: the display refreshes on apply, and Apercu
  // triggers the print preview action.
  d.AffichageApplique = [this] { ctx_.Evenements().Signaler({Aspect::Affichage}); };
  d.Apercu = [this] { ctx_.Action("Fichier_Imp_Apercu")->trigger(); };
  // A copy taken before the dialog, so the player is told only when its sound font, driver or bend
  // limits really changed.
  const cConfig avant = Config();
  // Cancel, or OK with no general change, leaves the document and player as they were.
  if (Montrer(d) != QDialog::Accepted || !d.GeneralModifie()) return;
  // What the open score and the player use is applied at once.
  const cConfig& c = Config();
  Document& doc = ctx_.Doc();
  // The history, undo switch and backup settings are copied into the open document, then announced
  // so views of the history update.
  doc.Historique().DefinirNiveaux(c.UndoLevels);
  doc.Historique().NoUndoRedo = c.NoUndoRedo;
  doc.Editeur().Options().AutoBackup = c.AutoBackup;
  doc.Editeur().Options().AutoBackupEvery = c.AutoBackupEvery;
  doc.Annoncer({Aspect::Historique});
  if (ctx_.ControleurLecture() &&
      (c.SoundFont != avant.SoundFont || c.AudioDriver != avant.AudioDriver || c.LimitBend != avant.LimitBend))
    ctx_.ControleurLecture()->SortiesChangees();
}

DialogCommands::Import DialogCommands::TypeImport(const QString& chemin) {
  // Only the part after the last dot counts, compared in lower case. "Song.MID" and "a.tar.mid"
  // both give Midi, and .txt is taken as ASCII tab.
  const QString ext = QFileInfo(chemin).suffix().toLower();
  if (ext == "mid" || ext == "midi" || ext == "kar") return Import::Midi;
  if (ext == "tab" || ext == "txt") return Import::Ascii;
  if (ext == "musicxml" || ext == "xml" || ext == "mxl") return Import::MusicXml;
  return Import::Aucun;
}

void DialogCommands::Importer(const QString& chemin) {
  switch (TypeImport(chemin)) {
    case Import::Midi:
      return ImporterMidi(chemin);
    case Import::Ascii:
      return ImporterAscii(chemin);
    case Import::MusicXml:
      return ImporterMusicXml(chemin);
    case Import::Aucun:
      return;
  }
}

// Returns an empty string when the user cancels.
QString DialogCommands::DemanderMidi(QWidget* parent) {
  return ctx_.Questions().OpenFileName(parent, QString::fromStdString(Config().RepertoireTravail().string()),
                                           Q(Traduire("Fichier-MIDI")) + " (*.mid *.midi *.kar)");
}

void DialogCommands::ImporterMidi(const QString& fichier) {
  // QPointer turns null once the window is deleted on close, so only a window still open is raised
  // and given the new file.
  if (importMidi_) {
    importMidi_->show();
    importMidi_->raise();
    importMidi_->activateWindow();
    if (!fichier.isEmpty()) importMidi_->Charger(fichier);
    return;
  }
  const QString chemin = fichier.isEmpty() ? DemanderMidi(&ctx_.Fenetre()) : fichier;
  if (chemin.isEmpty()) return;
  auto* d = new TFMIDIImport(ctx_);
  // A file that fails to load never shows a window, and the window is deleted at once.
  if (!d->Charger(chemin)) {
    delete d;
    return;
  }
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->OuvrirAutre = [this, d] {
    const QString autre = DemanderMidi(d);
    if (!autre.isEmpty()) d->Charger(autre);
  };
  d->Jouer = [this](const std::vector<SmfEvenement>& messages, int us) {
    if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->JouerMessages(messages, us);
  };
  d->Arreter = [this] {
    if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  };
  // The window is shown modeless, not through Montrer, so the main window stays usable while it is
  // open.
  importMidi_ = d;
  d->show();
}

namespace {
// The MusicXML texts of the language files.
constexpr const char* kSectionMusicXml = "DLG500_MUSICXML_000";
QString FiltreMusicXml() { return Q(Caption(kSectionMusicXml, 1, "MusicXML files")) + " (*.musicxml *.xml *.mxl)"; }
// The header comes first, then one line per reported item.
std::string Rapport(const std::string& entete, const files::RapportMusicXml& r) {
  std::string texte = entete;
  for (const std::string& l : r.Lignes()) texte += "\n" + l;
  return texte;
}
}  // namespace

void DialogCommands::ImporterMusicXml(const QString& fichier) {
  const QString chemin =
      fichier.isEmpty()
          ? ctx_.Questions().OpenFileName(&ctx_.Fenetre(), QString::fromStdString(Config().RepertoireTravail().string()),
                                              FiltreMusicXml() + ";;" + Q(Traduire("Fichier-TousLesFichiers")) + " (*)")
          : fichier;
  if (chemin.isEmpty()) return;
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  // The save question comes before anything changes; declining it cancels the import.
  if (!ctx_.Services().DemanderEnregistrer()) return;
  // Read whole into a score of its own: a refused file changes nothing.
  cPartition lu;
  // The file is read into lu first, so a failed read leaves the open score untouched.
  files::RapportMusicXml r;
  std::string erreur;
  if (!files::LireFichierMusicXml(chemin.toStdString(), lu, r, erreur))
    return ShowError("Dlg-Erreur", Caption(kSectionMusicXml, 6, "The file cannot be imported:") + "\n" +
                                       chemin.toStdString() + "\n" + erreur);
  cPartition& p = ctx_.Partition();
  // After the copy, the chord list and file names are cleared, so the score comes in unnamed.
  p.CopierDepuis(lu);
  p.ChordList.clear();
  p.NomFichier.clear();
  p.NomCourt.clear();
  ctx_.Services().PartitionImportee(true);
  if (!r.Vide()) ctx_.Information(Rapport(Caption(kSectionMusicXml, 3, "Not imported from the file:"), r));
}

void DialogCommands::ExporterMusicXml() {
  const cPartition& p = ctx_.Partition();
  // Starts from the file name, else the title, else "score"; only a file name loses its last four
  // characters, so "riff.abc" proposes "riff.musicxml".
  QString depart = Q(p.NomFichier.empty() ? (p.Informations.Titre.empty() ? std::string("score") : p.Informations.Titre)
                                          : p.NomFichier);
  if (!p.NomFichier.empty() && depart.size() > 4) depart.chop(4);
  std::optional<QString> chemin = ctx_.DialogueEnregistrer(depart + ".musicxml", FiltreMusicXml());
  if (!chemin || !ctx_.DemanderRemplacement(*chemin)) return;
  files::RapportMusicXml r;
  std::string erreur;
  // A write failure shows the path and the writer's error. Parts with no MusicXML form are listed
  // after a successful write.
  if (!files::EcrireFichierMusicXml(p, chemin->toStdString(), r, erreur))
    return ShowError("Dlg-Erreur", chemin->toStdString() + "\n" + erreur);
  if (!r.Vide()) ctx_.Information(Rapport(Caption(kSectionMusicXml, 5, "Not written (no MusicXML form):"), r));
}

}  // namespace fw
