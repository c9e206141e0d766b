/*
 * Builds the two ASCII tablature dialogs and a shared printing helper. The export dialog rebuilds
 * its read-only text from the score whenever the width or the track changes. It keeps those lines
 * in lignes_ and hands them to the caller's Sauver callback. The import dialog collects a duration
 * mode, a dash count and a tuning choice. Its tuning list is rebuilt on every text edit from the
 * track tuning given to DefinirPiste, the string names found in the text and the library. Opening,
 * importing and saving go through callbacks the caller sets, and each is skipped when the callback
 * is empty.
 */
#include "ui/dialogs/AsciiDialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "files/AsciiTabExport.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/dialogs/TrackDialogs.h"
#include "ui/common/Help.h"

namespace fw {

namespace {

constexpr std::string_view kExport = "DLG_EXPA_000";
constexpr std::string_view kImport = "DLG_IMPA_000";

// Both dialogs use this: a fixed-width text area without wrapping, so tab columns stay aligned. It
// is read-only for export and editable for import.
QPlainTextEdit* NouveauMemo(QWidget* parent, bool lectureSeule) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName("Memo");
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setReadOnly(lectureSeule);
  m->setMinimumSize(640, 360);
  return m;
}

// With autoDefault off, a focused button does not become the dialog's default and take the Enter
// key.
QPushButton* Bouton(QWidget* parent, const char* nom, const std::string& texte) {
  auto* b = new QPushButton(Q(texte), parent);
  b->setObjectName(nom);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Draws one line per drawText call, starting each page at the font's ascent and moving down by the
// line spacing. If the print dialog is cancelled or the painter fails to open on the printer,
// nothing is printed.
void ImprimerLignes(QWidget* parent, const QStringList& lignes, const QFont& font, const QString& titre) {
  QPrinter printer;
  printer.setDocName(titre);
  QPrintDialog dialogue(&printer, parent);
  if (dialogue.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) return;
  // The font is rebuilt for the printer device, so its size follows the printer's resolution and
  // not the screen's.
  QFont f(font, painter.device());
  painter.setFont(f);
  const QFontMetrics fm(f, painter.device());
  const int hauteurPage = painter.viewport().height();
  int y = fm.ascent();
  for (const QString& l : lignes) {
    // The test runs before a line is drawn. Example: with an ascent of 10, a spacing of 12 and a
    // height of 100, baselines fall at 10, 22, ... 94 (eight lines). The next baseline, 106, is
    // over 100, so that line starts a new page.
    if (y > hauteurPage) {
      printer.newPage();
      y = fm.ascent();
    }
    painter.drawText(0, y, l);
    y += fm.lineSpacing();
  }
  painter.end();
}

// ---- export

TFExportASCII::TFExportASCII(const cPartition& score, int piste, int nbCol, QWidget* parent)
    : QDialog(parent), score_(score) {
  setObjectName("TFExportASCII");
  setWindowTitle(Legende(kExport, 1, "ASCII Tab export"));
  nbCol_ = new QSpinBox(this);
  nbCol_->setObjectName("NbCol");
  nbCol_->setRange(NBCOL_ASCII_MIN, NBCOL_ASCII_MAX);
  // The controls get their starting values before the connections below, so the memo is filled
  // only once, by the Actualiser call at the end of the constructor.
  nbCol_->setValue(LargeurASCII(nbCol));
  piste_ = new QComboBox(this);
  piste_->setObjectName("Piste");
  // Score tracks are numbered from 1, so combo entry i holds track i+1.
  for (int t = 1; t <= score.NbPistes(); ++t) piste_->addItem(QString("%1 - %2").arg(t).arg(Q(score.Piste(t)->Nom)));
  // A track number of 0 or below falls back to the first entry.
  piste_->setCurrentIndex(std::max(0, piste - 1));
  memo_ = NouveauMemo(this, true);
  auto* actualiser = Bouton(this, "Actualiser", Caption(kExport, 4, "Refresh"));
  auto* imprimer = Bouton(this, "Imprimer", Caption(kExport, 5, "Print..."));
  enregistrer_ = Bouton(this, "Enregistrer", Caption(kExport, 6, "Save..."));
  QPushButton* fermer = BoutonAnnuler(this);
  connect(actualiser, &QPushButton::clicked, this, &TFExportASCII::Actualiser);
  // Any change of width or track rebuilds the text at once.
  connect(nbCol_, &QSpinBox::valueChanged, this, &TFExportASCII::Actualiser);
  connect(piste_, &QComboBox::currentIndexChanged, this, &TFExportASCII::Actualiser);
  connect(imprimer, &QPushButton::clicked, this, [this] {
    // Prints what the memo shows, in its fixed font, with the score's title as the job name.
    ImprimerLignes(this, memo_->toPlainText().split('\n'), memo_->font(), Q(score_.Informations.Titre));
  });
  connect(enregistrer_, &QPushButton::clicked, this, [this] {
    // Saves lignes_, the lines from the last Actualiser, not the memo text. The dialog closes only
    // when Sauver is set and returns true.
    if (Sauver && Sauver(lignes_)) accept();
  });

  auto* haut = new QHBoxLayout;
  haut->addWidget(new QLabel(Legende(kExport, 2, "Width :"), this));
  haut->addWidget(nbCol_);
  haut->addWidget(new QLabel(Legende(kExport, 3, "Track :"), this));
  haut->addWidget(piste_, 1);
  haut->addWidget(actualiser);
  auto* bas = new QHBoxLayout;
  bas->addWidget(BoutonAide(this, "TFExportASCII"));
  bas->addStretch();
  for (QPushButton* b : {imprimer, enregistrer_, fermer}) bas->addWidget(b);
  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addWidget(memo_, 1);
  v->addLayout(bas);
  Actualiser();
}

void TFExportASCII::Actualiser() {
  const int largeur = LargeurASCII(nbCol_->value());
  // The width is written to the config on every rebuild, so the next export opens with it.
  Config().NbColASCII = largeur;
  // Combo index 0 is track 1.
  lignes_ = ExporterASCII(score_, piste_->currentIndex() + 1, largeur);
  QStringList texte;
  for (const std::string& l : lignes_) texte << Q(l);
  memo_->setPlainText(texte.join('\n'));
}

// ---- import

TFImportASCII::TFImportASCII(QWidget* parent) : QDialog(parent) {
  setObjectName("TFImportASCII");
  titre_ = Legende(kImport, 1, "ASCII Tab import");
  setWindowTitle(titre_);
  typeImport_ = new QComboBox(this);
  typeImport_->setObjectName("TypeImport");
  // The entry index itself becomes TypeImport in Options and in the config. The order here must
  // therefore match the numbering of the import modes.
  const char* modes[] = {"variable", "half notes", "quarter notes", "eighth notes", "sixteenth notes"};
  for (int i = 0; i < 5; ++i) typeImport_->addItem(Legende(kImport, 7 + i, modes[i]));
  // A stored value outside the five entries is clamped into range.
  typeImport_->setCurrentIndex(std::clamp(Config().TypeImport, 0, 4));
  nbTirets_ = new QComboBox(this);
  nbTirets_->setObjectName("NbTirets");
  // Entry index n-1 holds n dashes. Options adds 1 back, while the config keeps the index.
  for (int n = 1; n <= 8; ++n) nbTirets_->addItem(QString::number(n));
  nbTirets_->setCurrentIndex(std::clamp(Config().NbTirets, 0, 7));
  // The dash count only matters in the variable mode, so it is greyed out otherwise. It is run
  // once now for the stored mode.
  auto majTirets = [this] { nbTirets_->setEnabled(typeImport_->currentIndex() == IMPORT_VARIABLE); };
  connect(typeImport_, &QComboBox::currentIndexChanged, this, majTirets);
  majTirets();
  memo_ = NouveauMemo(this, false);
  accordage_ = new QComboBox(this);
  accordage_->setObjectName("Accordage");
  accordage_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // activated fires only on a user choice, so the list's own rebuilds in MajAccordages never set
  // this flag.
  connect(accordage_, &QComboBox::activated, this, [this] { accordageChoisi_ = true; });
  // Each edit of the text rebuilds the tuning list, since the string names read from it may have
  // changed.
  connect(memo_, &QPlainTextEdit::textChanged, this, &TFImportASCII::MajAccordages);
  ouvrir_ = Bouton(this, "Ouvrir", Caption(kImport, 3, "Open..."));
  auto* imprimer = Bouton(this, "Imprimer", Caption(kImport, 4, "Print..."));
  importer_ = Bouton(this, "Importer", Caption(kImport, 5, "Import"));
  QPushButton* fermer = BoutonAnnuler(this);
  connect(ouvrir_, &QPushButton::clicked, this, [this] {
    if (DemanderFichier) DemanderFichier();
  });
  connect(imprimer, &QPushButton::clicked, this,
          [this] { ImprimerLignes(this, memo_->toPlainText().split('\n'), memo_->font(), windowTitle()); });
  connect(importer_, &QPushButton::clicked, this, [this] {
    // The options are kept for the next time, whatever the outcome.
    Config().TypeImport = typeImport_->currentIndex();
    Config().NbTirets = nbTirets_->currentIndex();
    // The dialog closes only when the callback is set and reports success.
    if (Importation && Importation()) accept();
  });

  auto* haut = new QHBoxLayout;
  haut->addWidget(new QLabel(Legende(kImport, 6, "Durations :"), this));
  haut->addWidget(typeImport_);
  haut->addWidget(new QLabel(Legende(kImport, 12, "Dashes per quarter note :"), this));
  haut->addWidget(nbTirets_);
  haut->addStretch();
  haut->addWidget(ouvrir_);
  auto* accordage = new QHBoxLayout;
  auto* libelle = new QLabel(Legende(kImport, 13, "Tuning :"), this);
  // The buddy ties the label to the tuning list for keyboard focus.
  libelle->setBuddy(accordage_);
  accordage->addWidget(libelle);
  accordage->addWidget(accordage_);
  accordage->addStretch();
  auto* bas = new QHBoxLayout;
  bas->addWidget(BoutonAide(this, "TFImportASCII"));
  bas->addStretch();
  for (QPushButton* b : {imprimer, importer_, fermer}) bas->addWidget(b);
  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addLayout(accordage);
  v->addWidget(memo_, 1);
  v->addLayout(bas);
}

// Accordage is set only when the chosen tuning differs from the track's own. Picking the track's
// entry leaves it unset.
OptionsImportASCII TFImportASCII::Options() const {
  OptionsImportASCII o;
  o.TypeImport = typeImport_->currentIndex();
  o.NbTirets = nbTirets_->currentIndex() + 1;
  std::vector<int> choisi;
  // Each entry's data is the list of MIDI note ints built by Donnee.
  for (const QVariant& v : accordage_->currentData().toList()) choisi.push_back(v.toInt());
  if (choisi != accordagePiste_) o.Accordage = std::move(choisi);
  return o;
}

namespace {

// Gives the space-separated note names used in the entry captions.
QString NotesAccordage(const std::vector<int>& notes) {
  QStringList noms;
  for (int m : notes) noms << Q(NomNoteAccordage(m, false, false));
  return noms.join(' ');
}

// Stores a tuning as a QVariantList of ints, so findData can match the same tuning again after the
// list is rebuilt.
QVariant Donnee(const std::vector<int>& notes) {
  QVariantList l;
  for (int m : notes) l << m;
  return l;
}

}  // namespace

// Clears the user-choice flag, so a new track starts from the default entry, then rebuilds the
// list.
void TFImportASCII::DefinirPiste(const std::vector<int>& accordage, const std::vector<AccordageNomme>& bibliotheque) {
  accordagePiste_ = accordage;
  bibliotheque_ = bibliotheque;
  accordageChoisi_ = false;
  MajAccordages();
}

// Rebuilds the list in this order: first the tuning read from the tab's string names, when there
// is one and it differs from the track's; then the track's tuning; then each library tuning with
// as many notes as the track has strings. Signals are blocked while the list is cleared and
// refilled.
void TFImportASCII::MajAccordages() {
  const QVariant avant = accordage_->currentData();
  // With no track tuning there is nothing to match the names against, so the text is not read.
  const std::optional<std::vector<int>> noms =
      accordagePiste_.empty() ? std::nullopt : AccordageDesNomsDeCordes(Texte(), accordagePiste_);
  QSignalBlocker bloque(accordage_);
  accordage_->clear();
  if (noms && *noms != accordagePiste_)
    accordage_->addItem(Q(Substitute(Caption(kImport, 14, "As the tab names its strings: #1"), NotesAccordage(*noms).toStdString())),
                        Donnee(*noms));
  accordage_->addItem(Q(Substitute(Caption(kImport, 15, "The track's tuning: #1"), NotesAccordage(accordagePiste_).toStdString())),
                      Donnee(accordagePiste_));
  for (const AccordageNomme& a : bibliotheque_)
    if (a.Notes.size() == accordagePiste_.size())
      accordage_->addItem(Q(a.Nom) + " (" + NotesAccordage(a.Notes) + ")", Donnee(a.Notes));
  // The tab's own names win, unless the user chose a tuning that is still offered.
  const int garde = accordageChoisi_ ? accordage_->findData(avant) : -1;
  // Index 0 is the tab-names entry when it is offered, else the track's tuning.
  accordage_->setCurrentIndex(garde >= 0 ? garde : 0);
}

std::string TFImportASCII::Texte() const { return memo_->toPlainText().toStdString(); }

void TFImportASCII::Charger(const QString& chemin, const std::string& texte) {
  memo_->setPlainText(Q(texte));
  // The caption is rebuilt from titre_ each time, so loading another file replaces the file name
  // instead of adding to it.
  setWindowTitle(titre_ + " - " + QFileInfo(chemin).fileName());
}

}  // namespace fw
