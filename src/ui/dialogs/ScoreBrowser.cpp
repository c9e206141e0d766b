/*
 * Builds the score browser and runs its background listing. Lister stops any earlier worker,
 * empties the model and starts a jthread that walks the folder, reads each file's start and posts
 * batches of records back to the dialog's thread. There Ajouter turns each record into a row of a
 * standard item model, which the list shows through a filtering proxy. Each listing carries its
 * own shared stop flag, so batches or a Fin still queued from a replaced listing are dropped when
 * they arrive. Selecting a row renders its first bars; Play, Open and done go through the owner's
 * Jouer, Ouvrir and Arreter callbacks, and done also stops the worker and saves the folder, the
 * checkbox and the window's place.
 */
#include "ui/dialogs/ScoreBrowser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "midi/Export.h"
#include "model/Score.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "ui/common/ScreenFit.h"
#include "view/Painting.h"

namespace fw {

namespace {

constexpr std::string_view kSection = "DLG400_BROWSER_000";

// Column order of the model; NbColonnes stays last because it sizes the model.
enum Colonne { Titre, Artiste, Pistes, Mesures, Tempo, Fichier, NbColonnes };
// The full path is stored under this role on the Titre item only, and Selection reads it back from
// that column whatever column is current.
constexpr int kRoleChemin = Qt::UserRole + 1;
// Rows read before they are shown, so a large folder fills in steps the eye can follow.
constexpr size_t kTailleLot = 64;
// Bars drawn in the preview and heard with Play.
constexpr int kMesuresApercu = 4;

// The filter matches the title, the artist and the file's name, ignoring case.
class FiltreFiches : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // Trims the text and invalidates the filter so every row is tested again against it.
  void Definir(const QString& texte) {
    texte_ = texte.trimmed();
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override {
    // An empty or all-blank filter (blank trims to empty) accepts every row.
    if (texte_.isEmpty()) return true;
    // The Fichier text includes the import and damaged suffixes added by Ajouter, so typing "MIDI"
    // also matches MIDI imports.
    for (int c : {Titre, Artiste, Fichier}) {
      const QString v = sourceModel()->index(ligne, c, parent).data().toString();
      if (v.contains(texte_, Qt::CaseInsensitive)) return true;
    }
    return false;
  }

 private:
  QString texte_;
};

// An empty string means a native score, which Ajouter takes as no import suffix; the trailing
// return covers a value outside the listed cases.
QString Sorte(const files::FicheFichier& f) {
  switch (f.Sorte) {
    case files::SorteFichier::Partition:
      return QString();
    case files::SorteFichier::Midi:
      return "MIDI";
    case files::SorteFichier::Tablature:
      return "ASCII";
    case files::SorteFichier::MusicXml:
      return "MusicXML";
  }
  return QString();
}

// A count of zero or less leaves the cell without display data, so an unknown count shows blank
// instead of 0.
QStandardItem* Nombre(int n) {
  auto* i = new QStandardItem;
  if (n > 0) i->setData(n, Qt::DisplayRole);
  i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return i;
}

}  // namespace

// Each listing needs an unset flag of its own; the first one starts here.
TFBrowser::TFBrowser(QWidget* parent) : QDialog(parent), arret_(std::make_shared<std::atomic<bool>>(false)) {
  setObjectName("TFBrowser");
  setWindowTitle(Legende(kSection, 1, "Score Browser"));
  setSizeGripEnabled(true);

  auto* haut = new QGridLayout;
  auto* lDossier = new QLabel(Legende(kSection, 2, "&Folder:"), this);
  dossier_ = new QLineEdit(this);
  dossier_->setObjectName("Dossier");
  lDossier->setBuddy(dossier_);
  auto* choisir = new QPushButton(Legende(kSection, 3, "C&hoose..."), this);
  choisir->setObjectName("Choisir");
  choisir->setAutoDefault(false);
  auto* lFiltre = new QLabel(Legende(kSection, 4, "F&ilter:"), this);
  filtre_ = new QLineEdit(this);
  filtre_->setObjectName("Filtre");
  filtre_->setPlaceholderText(Legende(kSection, 5, "Title, artist or file name"));
  filtre_->setClearButtonEnabled(true);
  lFiltre->setBuddy(filtre_);
  haut->addWidget(lDossier, 0, 0);
  haut->addWidget(dossier_, 0, 1);
  haut->addWidget(choisir, 0, 2);
  haut->addWidget(lFiltre, 1, 0);
  haut->addWidget(filtre_, 1, 1, 1, 2);

  modele_ = new QStandardItemModel(0, NbColonnes, this);
  modele_->setHorizontalHeaderLabels({Legende(kSection, 6, "Title"), Legende(kSection, 7, "Artist"), Legende(kSection, 8, "Tracks"), Legende(kSection, 9, "Bars"), Legende(kSection, 10, "Tempo"),
                                      Legende(kSection, 11, "File")});
  auto* filtre = new FiltreFiches(this);
  filtre->setSourceModel(modele_);
  // The number cells hold ints in the display role, so Tracks, Bars and Tempo sort as numbers
  // rather than as text.
  filtre->setSortRole(Qt::DisplayRole);
  filtreModele_ = filtre;
  liste_ = new QTreeView(this);
  liste_->setObjectName("Liste");
  liste_->setModel(filtreModele_);
  liste_->setRootIsDecorated(false);
  liste_->setUniformRowHeights(true);
  liste_->setAlternatingRowColors(true);
  liste_->setSortingEnabled(true);
  liste_->sortByColumn(Fichier, Qt::AscendingOrder);
  liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  liste_->setSelectionMode(QAbstractItemView::SingleSelection);
  liste_->header()->setStretchLastSection(true);
  liste_->setColumnWidth(Titre, 220);
  liste_->setColumnWidth(Artiste, 150);
  for (int c : {Pistes, Mesures, Tempo}) liste_->setColumnWidth(c, 72);

  apercu_ = new QLabel(this);
  apercu_->setObjectName("Apercu");
  apercu_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  apercu_->setMinimumHeight(150);
  apercu_->setBackgroundRole(QPalette::Base);
  apercu_->setAutoFillBackground(true);
  apercu_->setWordWrap(true);
  auto* partage = new QSplitter(Qt::Vertical, this);
  partage->addWidget(liste_);
  partage->addWidget(apercu_);
  partage->setStretchFactor(0, 3);
  partage->setStretchFactor(1, 1);
  partage->setChildrenCollapsible(false);
  partage->setSizes({380, 190});

  etat_ = new QLabel(this);
  etat_->setObjectName("Etat");
  sauter_ = new QCheckBox(Legende(kSection, 15, "&Close after opening"), this);
  sauter_->setObjectName("Sauter");
  jouer_ = new QPushButton(Legende(kSection, 12, "&Play"), this);
  jouer_->setObjectName("Jouer");
  jouer_->setAutoDefault(false);
  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee()
                                                      .Ok(Legende(kSection, 14, "&Open"), [this] { OuvrirSelection(); })
                                                      .Non(Legende(kSection, 22, "Close"))
                                                      .Aide("TFBrowser"));
  // The Open button is found by the object name the button row gives it; MajEtat enables it only
  // while a row is selected.
  ouvrir_ = boutons->findChild<QPushButton*>("BT_OK");
  auto* bas = new QHBoxLayout;
  bas->addWidget(jouer_);
  bas->addWidget(sauter_);
  bas->addStretch(1);
  bas->addWidget(boutons);

  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addWidget(partage, 1);
  v->addWidget(etat_);
  v->addLayout(bas);

  connect(choisir, &QPushButton::clicked, this, [this] {
    // The chooser starts at the current folder; Cancel returns an empty string and leaves the
    // current listing in place.
    const QString d = QFileDialog::getExistingDirectory(this, Legende(kSection, 21, "Choose the folder to browse"), Dossier());
    if (!d.isEmpty()) Lister(d);
  });
  connect(dossier_, &QLineEdit::returnPressed, this, [this] { Lister(dossier_->text()); });
  // Captures the FiltreFiches pointer because filtreModele_ is typed as the base proxy, which has
  // no Definir; MajEtat then refreshes the shown count.
  connect(filtre_, &QLineEdit::textChanged, this, [this, filtre](const QString& t) {
    filtre->Definir(t);
    MajEtat();
  });
  // Follows the current row, not the selection, because Selection reads currentIndex.
  connect(liste_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFBrowser::SelectionChangee);
  connect(liste_, &QTreeView::activated, this, &TFBrowser::OuvrirSelection);
  connect(jouer_, &QPushButton::clicked, this, &TFBrowser::Ecouter);

  const BrowserSettings reglages = ReadBrowserSettings();
  sauter_->setChecked(reglages.JumpAfter);
  RestaurerPlace(this, "Browser", QSize(300, 200), QSize(900, 620));
  QString depart = QString::fromStdString(reglages.Directory);
  // Falls back to the configured working directory when the saved folder is empty or no longer
  // exists.
  if (depart.isEmpty() || !QDir(depart).exists()) depart = QString::fromStdString(Config().RepertoireTravail().string());
  Lister(depart);
  filtre_->setFocus();
}

TFBrowser::~TFBrowser() { ArreterListage(); }

// Order matters: setting the old flag makes the worker's stop() return, resetting the jthread
// joins it, and only then is a new unset flag installed so the next listing is not born stopped.
// Batches already queued keep the old, set flag and are ignored.
void TFBrowser::ArreterListage() {
  arret_->store(true);
  lecteur_.reset();  // joins
  arret_ = std::make_shared<std::atomic<bool>>(false);
}

QString TFBrowser::Dossier() const { return dossier_->text(); }

// Counts proxy rows, that is, only the rows passing the filter.
int TFBrowser::NbLignes() const { return filtreModele_->rowCount(); }

void TFBrowser::Lister(const QString& dossier) {
  ArreterListage();
  dossier_->setText(QDir::toNativeSeparators(dossier));
  modele_->removeRows(0, modele_->rowCount());
  fiches_.clear();
  apercu_->clear();
  // termine_ stays false until Fin runs, so the status line reads "Reading the folder..."
  // meanwhile.
  termine_ = false;
  MajEtat();
  // The worker reads the files' starts and hands them over in batches; a
  // batch of a listing that was replaced meanwhile finds its stop flag set.
  const std::filesystem::path racine = dossier.toStdString();
  // The worker keeps its own copy of the flag; a later listing replaces arret_, but this copy
  // still travels with this worker's batches.
  std::shared_ptr<std::atomic<bool>> arret = arret_;
  lecteur_ = std::make_unique<std::jthread>([this, racine, arret] {
    const auto stop = [arret] { return arret->load(); };
    // The folder walk gets the stop predicate too, so a long walk can be cut short.
    const std::vector<std::filesystem::path> chemins = files::ListerFichiers(racine, stop);
    std::vector<files::FicheFichier> lot;
    // The batch is moved into the queued lambda, which runs on the dialog's thread; clear() leaves
    // lot empty and ready after the move. The final call may post an empty batch, and Ajouter then
    // only refreshes the state.
    auto envoyer = [&] {
      QMetaObject::invokeMethod(
          this, [this, arret, l = std::move(lot)]() mutable {
            if (!arret->load()) Ajouter(std::move(l));
          },
          Qt::QueuedConnection);
      lot.clear();
    };
    for (const std::filesystem::path& c : chemins) {
      // Tested before each file, so a replaced listing stops within one read and posts no Fin.
      if (stop()) return;
      // Files for which LireFiche gives no record are skipped, not listed.
      if (std::optional<files::FicheFichier> f = files::LireFiche(c)) lot.push_back(std::move(*f));
      // With kTailleLot at 64, 150 readable files arrive as 64, 64 and then the last 22 from the
      // final envoyer.
      if (lot.size() >= kTailleLot) envoyer();
    }
    envoyer();
    // Posted after the last batch; queued calls to one receiver run in posting order, so the count
    // shown as finished includes every batch.
    QMetaObject::invokeMethod(
        this, [this, arret] {
          if (!arret->load()) Fin();
        },
        Qt::QueuedConnection);
  });
}

void TFBrowser::Ajouter(std::vector<files::FicheFichier> lot) {
  const std::filesystem::path racine = dossier_->text().toStdString();
  const QString importe = Legende(kSection, 19, "import");
  const QString abime = Legende(kSection, 18, "Damaged file");
  // Sorting is off while rows are appended so the view does not re-sort on each insert; switching
  // it back on sorts once by the current header column.
  liste_->setSortingEnabled(false);
  for (files::FicheFichier& f : lot) {
    QList<QStandardItem*> ligne;
    auto* titre = new QStandardItem(QString::fromStdString(f.Titre));
    const QString chemin = QString::fromStdString(f.Chemin.string());
    titre->setData(chemin, kRoleChemin);
    // Relative to the listed folder: root /m and file /m/rock/a.gp give "rock/a.gp". A result that
    // is empty or lexically leaves the root ("..") falls back to the bare file name.
    QString nom = QString::fromStdString(f.Chemin.lexically_relative(racine).string());
    if (nom.isEmpty() || nom.startsWith("..")) nom = QString::fromStdString(f.Chemin.filename().string());
    const QString sorte = Sorte(f);
    if (!sorte.isEmpty()) nom += "  (" + sorte + " " + importe + ")";
    if (f.Endommage) nom += "  (" + abime + ")";
    auto* fichier = new QStandardItem(nom);
    fichier->setToolTip(chemin);
    ligne << titre << new QStandardItem(QString::fromStdString(f.Artiste)) << Nombre(f.Pistes) << Nombre(f.Mesures)
          << Nombre(f.Tempo) << fichier;
    // Damaged rows get the disabled text colour in every cell but can still be selected and
    // opened.
    if (f.Endommage)
      for (QStandardItem* i : ligne) i->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    modele_->appendRow(ligne);
    // fiches_ grows with the model, so NbFiches counts the records read; it is never indexed by
    // row.
    fiches_.push_back(std::move(f));
  }
  liste_->setSortingEnabled(true);
  // A first row becomes current only when none is current yet, so later batches never move the
  // user's choice.
  if (!liste_->currentIndex().isValid() && filtreModele_->rowCount() > 0)
    liste_->setCurrentIndex(filtreModele_->index(0, 0));
  MajEtat();
}

void TFBrowser::Fin() {
  termine_ = true;
  MajEtat();
}

void TFBrowser::MajEtat() {
  QString t = termine_ ? Legende(kSection, 16, "%s files") : Legende(kSection, 17, "Reading the folder... %s files");
  t.replace("%s", QString::number(NbFiches()));
  // When the filter hides rows, the shown count follows in parentheses: 120 read and 7 matching
  // gives "120 files (7)".
  if (NbLignes() != NbFiches()) t += QString(" (%1)").arg(NbLignes());
  etat_->setText(t);
  ouvrir_->setEnabled(!Selection().isEmpty());
  // Play also needs a Jouer callback; one assigned after construction takes effect at the next
  // MajEtat.
  jouer_->setEnabled(!Selection().isEmpty() && Jouer != nullptr);
}

QString TFBrowser::Selection() const {
  const QModelIndex i = liste_->currentIndex();
  if (!i.isValid()) return QString();
  return filtreModele_->index(i.row(), Titre).data(kRoleChemin).toString();
}

// Reads the whole file again on every change of the current row instead of reusing the listed
// record.
void TFBrowser::SelectionChangee() {
  MajEtat();
  const QString chemin = Selection();
  if (chemin.isEmpty()) {
    apercu_->clear();
    return;
  }
  cPartition score;
  std::string erreur;
  // On a failed read the old picture is cleared and the error text takes its place.
  if (!files::LireFichierListe(chemin.toStdString(), score, erreur)) {
    apercu_->setPixmap(QPixmap());
    apercu_->setText(Legende(kSection, 20, "No preview: %s").replace("%s", QString::fromStdString(erreur)));
    return;
  }
  while (score.NbMesures() > kMesuresApercu) score.SupprimerMesure(score.NbMesures());
  view::OptionsRendu o;
  o.Notation = false;
  // The picture follows the label's width, never narrower than 300 pixels.
  o.Largeur = std::max(300, apercu_->width() - 4);
  o.Piste = 1;
  o.Clean = true;
  QImage image = view::RendreImage(score, view::ParamEcran(Config().ParamEcran), o);
  // A picture taller than the box is shrunk to fit it whole.
  const int haut = apercu_->height() - 4;
  // Shrinking is skipped when the label leaves 40 pixels or less, so a tiny label keeps the
  // full-size picture.
  if (image.height() > haut && haut > 40)
    image = image.scaled(image.width(), haut, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  apercu_->setPixmap(QPixmap::fromImage(image));
}

void TFBrowser::OuvrirSelection() {
  const QString chemin = Selection();
  if (chemin.isEmpty() || !Ouvrir) return;
  // Playback is stopped before another score is opened.
  if (joue_ && Arreter) Arreter();
  joue_ = false;
  jouer_->setText(Legende(kSection, 12, "&Play"));
  // The dialog closes only when Ouvrir reports success and the box is ticked; otherwise it stays
  // open for another file.
  if (Ouvrir(chemin) && sauter_->isChecked()) accept();
}

void TFBrowser::Ecouter() {
  // The same button stops when a listen is running.
  if (joue_) {
    if (Arreter) Arreter();
    joue_ = false;
    jouer_->setText(Legende(kSection, 12, "&Play"));
    return;
  }
  const QString chemin = Selection();
  cPartition score;
  std::string erreur;
  if (chemin.isEmpty() || !Jouer || !files::LireFichierListe(chemin.toStdString(), score, erreur)) return;
  // Starting value of microseconds per quarter note (120 per minute), given to DebutEnMessages and
  // then to Jouer.
  int us = 500000;
  const std::vector<SmfEvenement> messages = DebutEnMessages(score, kMesuresApercu, us);
  if (messages.empty()) return;
  Jouer(messages, us);
  joue_ = true;
  jouer_->setText(Legende(kSection, 13, "&Stop"));
  // The button says Play again once the bars have been heard.
  const double secondes = static_cast<double>(messages.back().Temps) / 480.0 * us / 1e6;
  QTimer::singleShot(static_cast<int>(secondes * 1000) + 500, this, [this, chemin] {
    // The label is reset only if still playing and the same row is still selected; a stop or a new
    // selection already changed the state.
    if (joue_ && Selection() == chemin) {
      joue_ = false;
      jouer_->setText(Legende(kSection, 12, "&Play"));
    }
  });
}

void TFBrowser::keyPressEvent(QKeyEvent* e) {
  // Enter opens the selected score wherever the focus is (the filter box too).
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    OuvrirSelection();
    return;
  }
  // Down in the filter box goes to the list.
  if (e->key() == Qt::Key_Down && filtre_->hasFocus()) {
    liste_->setFocus();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFBrowser::done(int r) {
  // Runs for both Open-and-close and Close: playback and the worker stop before the folder, the
  // checkbox and the place are saved.
  if (joue_ && Arreter) Arreter();
  joue_ = false;
  ArreterListage();
  // The folder is stored with forward slashes, whatever the platform's separators.
  WriteBrowserSettings({QDir::fromNativeSeparators(dossier_->text()).toStdString(), sauter_->isChecked()});
  SauverPlace(this, "Browser");
  QDialog::done(r);
}

}  // namespace fw
