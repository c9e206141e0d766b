/*
 * Builds the MIDI import window and carries out its buttons. Charger reads a file into import_ and
 * fills the list with one checkable row per entry, in the order of import_.Entrees, so a row index
 * is an entry index everywhere below. Options turns the grid buttons and check boxes into an
 * OptionsImport. The import buttons copy the checked rows into the entries' Cochee flags, run the
 * import with a Progression window and kPlacement, notify the services and show the report.
 * Playback goes out through Jouer and Arreter, and closing the window by any path calls Arreter
 * first.
 */
#include "ui/dialogs/MidiImportDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/Texts.h"
#include "base/FileIo.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "tools/StringPlacement.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Help.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"

namespace fw {

namespace {

// Caption section of this window; the number passed with it to Legende or Caption picks the text,
// with the built-in English as fallback.
constexpr std::string_view kSection = "DLG300_IMPM_000";
// Grid sizes in ticks, coarsest first, paired by index with kNomsGrilles; at 480 ticks a quarter,
// 240 is the eighth and 30 the sixty-fourth.
constexpr int kGrilles[4] = {240, 120, 60, 30};
constexpr const char* kNomsGrilles[4] = {"1/8", "1/16", "1/32", "1/64"};

// The wait window of the string placement at the end of each track import.
class Progression : public ProgressionImport {
 public:
  explicit Progression(QWidget* parent) : parent_(parent) {}
  // Each call replaces any earlier window. The range is at least 1, so a zero total still gives a
  // normal bar. The null cancel text leaves the window without a Cancel button, and it only
  // appears once the work has lasted half a second.
  void Debut(const std::string& titre, const std::string& texte, int total) override {
    fenetre_ = std::make_unique<QProgressDialog>(Q(texte), QString(), 0, std::max(1, total), parent_);
    fenetre_->setWindowTitle(Q(titre));
    fenetre_->setWindowModality(Qt::WindowModal);
    fenetre_->setMinimumDuration(500);
  }
  // Ignored until Debut has made the window; the maximum is set again on each call because the
  // total may change between calls.
  void Avancer(int fait, int total) override {
    if (!fenetre_) return;
    fenetre_->setMaximum(std::max(1, total));
    fenetre_->setValue(fait);
  }
  // Destroys the window; later Avancer calls do nothing until the next Debut.
  void Fin() override { fenetre_.reset(); }

 private:
  QWidget* parent_;
  std::unique_ptr<QProgressDialog> fenetre_;
};

// Adapts PlaceStrings to the placement hook the import functions take, passing all five arguments
// through unchanged.
const PlacementImport kPlacement = [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& pr) {
  PlaceStrings(s, t, a, b, pr);
};

// Auto-default is off so that Return does not click whichever button last had the focus.
QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
  auto* b = new QPushButton(texte, parent);
  b->setObjectName(nom);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Not modal and parented to the main window, so the score can be worked on while this window stays
// open.
TFMIDIImport::TFMIDIImport(ControllerContext& ctx) : QDialog(&ctx.Fenetre()), ctx_(ctx) {
  setObjectName("TFMIDIImport");
  setWindowTitle(Legende(kSection, 1, "MIDI Importation"));
  setModal(false);
  liste_ = new QListWidget(this);
  liste_->setObjectName("ListePistes");
  auto* ouvrir = Bouton(this, "BT_Ouvrir", Legende(kSection, 2, "Open another file..."));
  auto* tout = Bouton(this, "BT_SelectAll", Legende(kSection, 3, "Select all"));
  auto* rien = Bouton(this, "BT_UnselectAll", Legende(kSection, 4, "Unselect all"));
  auto* signatures = Bouton(this, "BT_TimeSignatureMap", Legende(kSection, 5, "Import Title and Time Signature Changes."));
  ajouterPiste_ = Bouton(this, "BT_AddTrack", Legende(kSection, 6, "Add a Track in Fretwright..."));
  auto* importer = Bouton(this, "BT_Import", Legende(kSection, 7, "Import the Selected Track(s) on the Current Track in Fretwright."));
  auto* rapide = Bouton(this, "VT_QuickImport", Legende(kSection, 8, "Import !"));
  auto* jouer = Bouton(this, "BT_Play", Legende(kSection, 18, "Play the selected tracks"));
  auto* arreter = Bouton(this, "Arreter", Legende(kSection, 19, "Stop"));
  connect(jouer, &QPushButton::clicked, this, &TFMIDIImport::Ecouter);
  connect(arreter, &QPushButton::clicked, this, [this] {
    if (Arreter) Arreter();
  });
  rapide->setToolTip(Legende(kSection, 15, "A new score made of the checked tracks"));
  connect(ouvrir, &QPushButton::clicked, this, [this] {
    if (OuvrirAutre) OuvrirAutre();
  });
  connect(tout, &QPushButton::clicked, this, [this] { Cocher(true); });
  connect(rien, &QPushButton::clicked, this, [this] { Cocher(false); });
  connect(signatures, &QPushButton::clicked, this, &TFMIDIImport::ImporterSignatures);
  connect(ajouterPiste_, &QPushButton::clicked, this, [this] {
    if (QAction* a = ctx_.Action("Track_Insert"); a && a->isEnabled()) a->trigger();
  });
  // The enabled state is copied from Track_Insert only here; the click handler above checks the
  // action again, so the button does nothing if the action was disabled since.
  if (QAction* a = ctx_.Action("Track_Insert")) ajouterPiste_->setEnabled(a->isEnabled());
  connect(importer, &QPushButton::clicked, this, &TFMIDIImport::ImporterPistes);
  connect(rapide, &QPushButton::clicked, this, &TFMIDIImport::ImportRapide);

  // Builds one group of four exclusive grid buttons whose object names end in 2, 4, 8, 16 (2 <<
  // i), e.g. CQuantizeP2 for 1/8; the button whose tick value equals `choisie` starts checked, so
  // a value not in kGrilles leaves none checked.
  auto grilles = [this](const char* prefixe, int titre, std::string_view builtIn, std::array<QRadioButton*, 4>& boutons,
                        int choisie) {
    auto* g = new QGroupBox(Legende(kSection, titre, builtIn), this);
    auto* h = new QHBoxLayout(g);
    auto* groupe = new QButtonGroup(g);
    for (size_t i = 0; i < 4; ++i) {
      boutons[i] = new QRadioButton(kNomsGrilles[i], g);
      boutons[i]->setObjectName(QString("%1%2").arg(prefixe).arg(2 << i));
      boutons[i]->setChecked(kGrilles[i] == choisie);
      groupe->addButton(boutons[i]);
      h->addWidget(boutons[i]);
    }
    return g;
  };
  // A default OptionsImport gives the starting grids and the octave folding choice.
  const OptionsImport defaut;
  auto* boitePosition = grilles("CQuantizeP", 9, "Chord Position Round", positions_, defaut.GrillePosition);
  auto* boiteDuree = grilles("CQuantizeD", 10, "Note Duration Round", durees_, defaut.GrilleDuree);
  transposer_ = new QCheckBox(Legende(kSection, 11, "Transpose to the lower octave"), this);
  transposer_->setObjectName("CB_OptionsTranspose");
  deuxCanaux_ = new QCheckBox(Legende(kSection, 12, "Use 2 channels per track"), this);
  deuxCanaux_->setObjectName("CB_TwoChannels");
  replier_ = new QCheckBox(Legende(kSection, 13, "Move notes out of the instrument's range by octaves"), this);
  replier_->setObjectName("CB_OutOfTune");
  replier_->setChecked(defaut.ReplierOctaves);
  // As on the command line: a quick import takes the library tuning that
  // places a track's lowest notes (unless the tuning is to be kept).
  reaccorder_ = new QCheckBox(Legende(kSection, 20, "Retune a track for its lowest notes (tuning library)"), this);
  reaccorder_->setObjectName("CB_Retune");
  // Checked by default; Options reads the tuning library only while this box is checked.
  reaccorder_->setChecked(true);

  auto* gauche = new QVBoxLayout;
  gauche->addWidget(liste_, 1);
  auto* selection = new QHBoxLayout;
  selection->addWidget(tout);
  selection->addWidget(rien);
  gauche->addLayout(selection);
  gauche->addWidget(ouvrir);
  auto* ecoute = new QHBoxLayout;
  ecoute->addWidget(jouer);
  ecoute->addWidget(arreter);
  gauche->addLayout(ecoute);
  auto* droite = new QVBoxLayout;
  droite->addWidget(boitePosition);
  droite->addWidget(boiteDuree);
  for (QWidget* w : std::initializer_list<QWidget*>{transposer_, deuxCanaux_, replier_, reaccorder_, signatures, ajouterPiste_,
                                                    importer, rapide})
    droite->addWidget(w);
  droite->addStretch();
  // "Hide Window" leaves only "Show Window", so that the score can be seen while the window stays open.
  auto* contenu = new QWidget(this);
  auto* h = new QHBoxLayout(contenu);
  h->setContentsMargins(0, 0, 0, 0);
  h->addLayout(gauche, 1);
  h->addLayout(droite);
  auto* cacher = Bouton(this, "BT_Cacher", Legende(kSection, 16, "Hide Window"));
  auto* montrer = Bouton(this, "BT_Montrer", Legende(kSection, 17, "Show Window"));
  montrer->hide();
  droite->addWidget(cacher);
  droite->addWidget(BoutonAide(this, "TFMIDIImport"));
  // The full size is saved before hiding so that Show Window can restore it; the window then
  // shrinks to the Show button plus 20 pixels each way.
  connect(cacher, &QPushButton::clicked, this, [this, contenu, montrer] {
    tailleNormale_ = size();
    contenu->hide();
    montrer->show();
    adjustSize();
    resize(montrer->sizeHint() + QSize(20, 20));
  });
  connect(montrer, &QPushButton::clicked, this, [this, contenu, montrer] {
    montrer->hide();
    contenu->show();
    resize(tailleNormale_);
  });
  auto* v = new QVBoxLayout(this);
  v->addWidget(contenu);
  v->addWidget(montrer);
}

// The file is read into a local first, so on failure import_, the list and the title keep the
// previous file. The message is the reader's error key translated, or a generic format key when it
// gave none, followed by any detail in parentheses.
bool TFMIDIImport::Charger(const QString& chemin) {
  cImportMidi lu;
  if (!lu.ListerPistesMidi(chemin.toStdString())) {
    std::string texte = Traduire(lu.Erreur.empty() ? "MidiImp-FormatMIDINonReconnu" : lu.Erreur);
    if (!lu.Detail.empty()) texte += " (" + lu.Detail + ")";
    Erreur(texte);
    return false;
  }
  import_ = std::move(lu);
  setWindowTitle(Q(Traduire("Fichier-ImportMIDI")) + " - " + chemin);
  liste_->clear();
  for (const EntreeMidi& e : import_.Entrees) {
    // A track without a name is shown by its number, so that it can be told apart.
    const std::string nom = e.Nom.empty() ? Traduire("Gene-Piste") + " " + std::to_string(e.Piste) : e.Nom;
    auto* item = new QListWidgetItem(Q(nom), liste_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Each row starts with the check state the reader chose for its entry.
    item->setCheckState(e.Cochee ? Qt::Checked : Qt::Unchecked);
  }
  return true;
}

// A grid group with no checked button leaves that option at its OptionsImport default.
OptionsImport TFMIDIImport::Options() const {
  OptionsImport o;
  for (size_t i = 0; i < 4; ++i) {
    if (positions_[i]->isChecked()) o.GrillePosition = kGrilles[i];
    if (durees_[i]->isChecked()) o.GrilleDuree = kGrilles[i];
  }
  // A length grid coarser than the position grid would move notes off their beats.
  o.GrilleDuree = std::min(o.GrilleDuree, o.GrillePosition);
  o.OctaveInferieure = transposer_->isChecked();
  o.DeuxCanaux = deuxCanaux_->isChecked();
  o.ReplierOctaves = replier_->isChecked();
  if (reaccorder_->isChecked())
    o.Accordages = CandidatsBibliotheque(ReadWholeFile(DataRoot::ReadableFile("data/Tunings.dat")).value_or(""));
  return o;
}

// Row indices equal entry indices in import_.Entrees because Charger fills the list in that order.
std::vector<int> TFMIDIImport::Cochees() const {
  std::vector<int> r;
  for (int i = 0; i < liste_->count(); ++i)
    if (liste_->item(i)->checkState() == Qt::Checked) r.push_back(i);
  return r;
}

void TFMIDIImport::Cocher(bool oui) {
  for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setCheckState(oui ? Qt::Checked : Qt::Unchecked);
}

void TFMIDIImport::Erreur(const std::string& texte) {
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Erreur");
  r.texte = texte;
  r.kind = MessageKind::Erreur;
  r.boutons = kBoutonOK;
  r.defaut = DefaultButton::OK;
  ctx_.Questions().Message(this, r);
}

// Shows the error itself, so callers only need to return when it gives true.
bool TFMIDIImport::AucuneCochee() {
  if (!Cochees().empty()) return false;
  Erreur(Caption(kSection, 14, "No track is selected."));
  return true;
}

// Starts from 500000 microseconds a quarter, 120 a minute, for a file whose first track has no
// usable tempo.
void TFMIDIImport::Ecouter() {
  if (AucuneCochee()) return;
  // The file's first tempo, as the import reads it (whole beats a minute).
  int us = 500000;
  if (!import_.Fichier.Pistes.empty())
    for (const SmfMeta& m : import_.Fichier.Pistes[0].Metas)
      if (m.Type == 0x51 && m.Donnees.size() >= 3) {
        const auto* o = reinterpret_cast<const uint8_t*>(m.Donnees.data());
        const double mu = o[0] * 65536.0 + o[1] * 256.0 + o[2];
        // The tempo is cut to whole beats a minute and turned back into microseconds, as the
        // import reads it: 700000 gives 85.71, cut to 85, then 705882.
        const int tempo = mu > 0 ? static_cast<int>(60000000.0 / mu) : 0;
        if (tempo > 0) {
          us = static_cast<int>(std::lround(60000000.0 / tempo));
          break;
        }
      }
  std::vector<SmfEvenement> messages;
  for (int i : Cochees()) {
    const EntreeMidi& e = import_.Entrees[static_cast<size_t>(i)];
    // Entries whose track number is outside the file's tracks are skipped.
    if (e.Piste < 0 || e.Piste >= static_cast<int>(import_.Fichier.Pistes.size())) continue;
    for (SmfEvenement ev : import_.Fichier.Pistes[static_cast<size_t>(e.Piste)].Evenements) {
      // Canal 0 takes every event of the track; otherwise Canal is 1-based and matched against the
      // status byte's low nibble, e.g. Canal 3 keeps nibble 2.
      if (e.Canal != 0 && (ev.Status & 0x0F) != e.Canal - 1) continue;
      // Times go through the import's own time conversion and are rounded to whole ticks.
      ev.Temps = static_cast<uint64_t>(std::llround(import_.TempsImport(ev.Temps)));
      messages.push_back(ev);
    }
  }
  // Stable, so events on the same tick keep their order within a track and the order of the
  // checked tracks.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const SmfEvenement& a, const SmfEvenement& b) { return a.Temps < b.Temps; });
  if (Jouer) Jouer(messages, us);
}

// Every way of closing a QDialog ends in done, so playback is always stopped before the window
// closes.
void TFMIDIImport::done(int r) {
  if (Arreter) Arreter();
  QDialog::done(r);
}

// Needs no checked track. Playback is stopped before the score is edited; PartitionImportee gets
// false here as after a track import, while the quick import passes true after building a new
// score.
void TFMIDIImport::ImporterSignatures() {
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  fw::ImporterSignatures(ctx_.Doc().Editeur(), import_);
  ctx_.Services().PartitionImportee(false);
}

void TFMIDIImport::ImporterPistes() {
  if (AucuneCochee()) return;
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  const std::vector<int> cochees = Cochees();
  // The checked rows become the entries' Cochee flags before the import reads them.
  for (size_t i = 0; i < import_.Entrees.size(); ++i) import_.Entrees[i].Cochee = false;
  for (int i : cochees) import_.Entrees[static_cast<size_t>(i)].Cochee = true;
  Progression progression(this);
  // Cleared so that MontrerRapport shows only this import's report.
  import_.Rapports.clear();
  // Imports into the track under the cursor, NumPisteEC.
  fw::ImporterPistes(ctx_.Doc().Editeur(), import_, ctx_.Partition().NumPisteEC, cochees, Options(), kPlacement,
                     &progression);
  // Rows are unchecked afterwards, so a second click does not import the same tracks again.
  Cocher(false);
  ctx_.Services().PartitionImportee(false);
  MontrerRapport();
}

void TFMIDIImport::MontrerRapport() {
  // Each report line takes its caption from this section at 20 plus the report's number; the lines
  // are joined with newlines into one message.
  const std::vector<std::string> lignes = DecrireRapports(
      import_.Rapports, [](int numero, std::string_view builtIn) { return Caption(kSection, 20 + numero, builtIn); });
  if (lignes.empty()) return;
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Information");
  for (const std::string& l : lignes) r.texte += (r.texte.empty() ? "" : "\n") + l;
  r.kind = MessageKind::Information;
  r.boutons = kBoutonOK;
  r.defaut = DefaultButton::OK;
  ctx_.Questions().Message(this, r);
}

void TFMIDIImport::ImportRapide() {
  if (AucuneCochee()) return;
  if (ctx_.ControleurLecture()) ctx_.ControleurLecture()->Arreter();
  // Stops, before anything is changed, when the user declines the save prompt for the current
  // score.
  if (!ctx_.Services().DemanderEnregistrer()) return;
  const std::vector<int> cochees = Cochees();
  // Sets the same Cochee flags as ImporterPistes, in a single pass.
  for (size_t i = 0; i < import_.Entrees.size(); ++i)
    import_.Entrees[i].Cochee = std::find(cochees.begin(), cochees.end(), static_cast<int>(i)) != cochees.end();
  Progression progression(this);
  // A new score: the history starts again from it, as after opening a file.
  ctx_.Partition().NomFichier.clear();
  // Rebuilds the current score from the checked entries, using the configured default score
  // information.
  import_.ImportRapide(ctx_.Partition(), Options(), kPlacement, &progression, Config().InfosDefaut);
  ctx_.Services().PartitionImportee(true);
  MontrerRapport();
}

}  // namespace fw
