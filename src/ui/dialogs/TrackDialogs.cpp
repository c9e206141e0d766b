/*
 * Builds the track dialogs: fretted track properties with tuning editing, listening and a tuning
 * library, drum track name and colour, a prompt for a new tuning's name, the new-track choice, and
 * a colour list used by both property dialogs. TFPisteProprietes keeps its own copy of the tuning
 * in accordage_, with string 1 (the highest) at index 0. It shows that copy on seven rows with the
 * last string always on row 7. Library entries store notes lowest string first, so every read or
 * write reverses them. Each change of tuning or string count ends in ChercherModele or
 * ChoisirModele, then Redessiner, so the library selection and the rows follow accordage_.
 */
#include "ui/dialogs/TrackDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FileIo.h"
#include "base/TextEncoding.h"
#include "model/Texts.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "tools/Scales.h"

namespace fw {

namespace {

constexpr std::string_view kProp = "DLG_PROP_000";
constexpr std::string_view kTrackInfo = "DLG400_TRACK_INFO_000";
constexpr std::string_view kNewTune = "DLG400_NEWTUNE_000";
constexpr std::string_view kInserer = "DLG300_TRACK_INFO_000";
constexpr std::string_view kBibliotheque = "data/Tunings.dat";
constexpr int kNoteMax = 119;
constexpr int kLongueurNomAccordage = 50;

// A 28x14 swatch, the icon size set on the colour list. The outline is drawn at width-1 and
// height-1 so its right and bottom edges stay inside the pixmap.
QIcon Pastille(int32_t c) {
  QPixmap p(28, 14);
  p.fill(VersQColor(c));
  QPainter g(&p);
  g.setPen(Qt::black);
  g.drawRect(0, 0, p.width() - 1, p.height() - 1);
  return QIcon(p);
}

// The library list: the name on the left, the notes of the strings on the right.
class DessinModele : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws the normal item first, with the name on the left, then paints the notes stored in
  // UserRole right-aligned over it, 4 pixels in. On a selected row the notes use the highlighted
  // text colour so they stay readable. save and restore keep the pen change from reaching the next
  // item.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    const QRect r = option.rect.adjusted(4, 0, -4, 0);
    p->save();
    if (option.state & QStyle::State_Selected) p->setPen(option.palette.highlightedText().color());
    p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, index.data(Qt::UserRole).toString());
    p->restore();
  }
};

}  // namespace

// Integer division sets the octave boundaries, so 47 is in octave 2 and 48 in octave 3. The
// library list passes octave false to show note names only.
std::string NomNoteAccordage(int m, bool bemols, bool octave) {
  std::string nom = NomNote(m, bemols);
  // Scientific pitch, as the tuner and the views name notes: MIDI 60 is C4,
  // a guitar's low E (40) E2.
  if (octave) nom += std::to_string(m / 12 - 1);
  return nom;
}

namespace {

// The user's copy of the tuning library, else the shipped one; written to the user's copy.
FichiersBibliotheque Bibliotheque() {
  return {DataRoot::ReadableFile(kBibliotheque), DataRoot::UserFile(kBibliotheque)};
}

}  // namespace

// These three wrappers pass the readable and user file pair to the library functions, so the
// dialogs never handle paths themselves.
std::vector<AccordageNomme> LireBibliotheque(int nbCordes) { return LireBibliotheque(Bibliotheque(), nbCordes); }

bool AjouterALaBibliotheque(const AccordageNomme& a, std::string* why) {
  return AjouterALaBibliotheque(Bibliotheque(), a, why);
}

bool RetirerDeLaBibliotheque(int nbCordes, const std::string& nom, std::string* why) {
  return RetirerDeLaBibliotheque(Bibliotheque(), nbCordes, nom, why);
}

// ---- colour list

SelecteurCouleur::SelecteurCouleur(int32_t couleur, QWidget* parent) : QComboBox(parent) {
  setObjectName("Couleur");
  setIconSize(QSize(28, 14));
  static constexpr int32_t kCouleurs[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                          0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                          0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // Each swatch stores its colour as item data for findData. The final entry stores -1 and opens
  // the colour prompt instead.
  for (int32_t c : kCouleurs) addItem(Pastille(c), QString(), c);
  addItem(Legende(kProp, 17, "Custom colour..."), -1);
  // A colour outside the sixteen is first added as a swatch of its own.
  DefinirValeur(couleur);
  // activated fires only on user choices, not on setCurrentIndex, so the selections made by
  // DefinirValeur and Choisi emit nothing.
  connect(this, &QComboBox::activated, this, &SelecteurCouleur::Choisi);
}

// An unknown colour becomes a new swatch inserted just before the custom entry, so that entry
// stays last and the same colour is found next time. valeur_ and precedent_ record the shown
// colour and index for Choisi.
void SelecteurCouleur::DefinirValeur(int32_t couleur) {
  int i = findData(couleur);
  if (i < 0) {
    i = count() - 1;
    insertItem(i, Pastille(couleur), QString(), couleur);
  }
  valeur_ = couleur;
  precedent_ = i;
  setCurrentIndex(i);
}

// The custom entry asks for a colour, starting from the current one. Cancelling restores the
// previous index and emits nothing. precedent_ is then updated so a later cancel comes back here.
// Change is emitted only when the colour differs from valeur_, so choosing the swatch already
// shown emits nothing.
void SelecteurCouleur::Choisi(int index) {
  int32_t c = itemData(index).toInt();
  if (c < 0) {
    const std::optional<int32_t> q = DemanderCouleur(this, valeur_);
    if (!q) {
      setCurrentIndex(precedent_);
      return;
    }
    c = *q;
    DefinirValeur(c);
  }
  precedent_ = currentIndex();
  if (c == valeur_) return;
  valeur_ = c;
  emit Change(c);
}

// ---- new tuning name

TFNewTuning::TFNewTuning(QWidget* parent) : QDialog(parent) {
  setObjectName("TFNewTuning");
  setWindowTitle(Legende(kNewTune, 1, "New Tuning"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(Legende(kNewTune, 2, "Define a new name for this tuning:"), this));
  nom_ = new QLineEdit(this);
  nom_->setObjectName("Nom");
  // The same limit constant that AjouterModele applies to the stored name.
  nom_->setMaxLength(kLongueurNomAccordage);
  v->addWidget(nom_);
  v->addWidget(RangeeBoutons(this));
}

// ---- fretted track

TFPisteProprietes::TFPisteProprietes(const ProprietesPiste& depart, bool nouvelle, bool bemols, QWidget* parent)
    : QDialog(parent), depart_(depart), bemols_(bemols) {
  setObjectName("TFPisteProprietes");
  setWindowTitle(Legende(kProp, 1, "Properties of the track"));
  // Only 1..7 strings are kept. accordage_ always holds all seven entries, so rows can show notes
  // when the count grows.
  n_ = std::clamp(depart.NbCordes, 1, 7);
  // Entries outside 0..119 are refilled a fourth (5 semitones) below the string above, and never
  // below 0. For example, -1 under a string of 59 becomes 54.
  for (size_t i = 0; i < 7; ++i) accordage_[i] = depart.Accordage[i];
  // Strings the track does not have yet start a fourth below the one above.
  for (size_t i = 1; i < 7; ++i)
    if (accordage_[i] < 0 || accordage_[i] > kNoteMax) accordage_[i] = std::max(0, accordage_[i - 1] - 5);
  // String 1 has no string above it, so it is only clamped into 0..119.
  accordage_[0] = std::clamp(accordage_[0], 0, kNoteMax);

  auto* haut = new QGridLayout;
  haut->addWidget(new QLabel(Legende(kProp, 2, "Name:"), this), 0, 0);
  nom_ = new QLineEdit(Q(depart.Nom), this);
  nom_->setObjectName("Nom");
  nom_->setMaxLength(cPiste::kLongueurNom);
  haut->addWidget(nom_, 0, 1);
  haut->addWidget(new QLabel(Legende(kProp, 3, "Colour:"), this), 0, 2);
  couleur_ = new SelecteurCouleur(depart.Couleur, this);
  // The colour is reported while the dialog is still open, so the caller sees it before OK.
  connect(couleur_, &SelecteurCouleur::Change, this, [this](int32_t c) {
    if (CouleurChangee) CouleurChangee(c);
  });
  haut->addWidget(couleur_, 0, 3);
  haut->setColumnStretch(1, 1);

  // The tuning rows, the lowest string always on row 7.
  auto* groupe = new QGroupBox(Legende(kProp, 5, "Tu&ning"), this);
  auto* rangs = new QVBoxLayout(groupe);
  auto outil = [this](const QString& nom, const QString& texte, const QString& aide) {
    auto* b = new QToolButton(this);
    b->setObjectName(nom);
    b->setText(texte);
    b->setToolTip(aide);
    return b;
  };
  for (int r = 1; r <= 7; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    auto* ligne = new QWidget(groupe);
    auto* h = new QHBoxLayout(ligne);
    h->setContentsMargins(0, 0, 0, 0);
    notes_[i] = new QLineEdit(ligne);
    notes_[i]->setObjectName(QString("NoteCorde%1").arg(r));
    notes_[i]->setReadOnly(true);
    notes_[i]->setFixedWidth(56);
    notes_[i]->setAlignment(Qt::AlignCenter);
    notes_[i]->installEventFilter(this);
    hauts_[i] = outil(QString("BT_C%1Up").arg(r), QString::fromUtf8("\u25B2"), Legende(kProp, 14, "Up a semitone"));
    bas_[i] = outil(QString("BT_C%1Down").arg(r), QString::fromUtf8("\u25BC"), Legende(kProp, 15, "Down a semitone"));
    ecouter_[i] = outil(QString("Ecouter%1").arg(r), QString::fromUtf8("\u266A"), Legende(kProp, 10, "Listen to this string"));
    ecouter_[i]->setCheckable(true);
    for (auto [b, sens] : {std::pair{hauts_[i], 1}, std::pair{bas_[i], -1}}) {
      // A press shifts the string at once, then the timer repeats after 300 ms. The string is
      // taken from the row and the count at press time; for example, row 7 of a six-string track
      // is string 6. The repeat counter restarts at each press.
      connect(b, &QToolButton::pressed, this, [this, r, sens = sens] {
        repeteCorde_ = r - (7 - n_);
        repeteSens_ = sens;
        repetitions_ = 0;
        Decaler(repeteCorde_, sens);
        repetition_.start(300);
      });
      connect(b, &QToolButton::released, &repetition_, &QTimer::stop);
    }
    // BasculerEcoute takes 1..7 for a row and 0 for the listen-all button.
    connect(ecouter_[i], &QToolButton::toggled, this, [this, r](bool on) { BasculerEcoute(r, on); });
    h->addWidget(notes_[i]);
    h->addWidget(hauts_[i]);
    h->addWidget(bas_[i]);
    h->addWidget(ecouter_[i]);
    h->addStretch();
    rangs->addWidget(ligne);
    lignes_[i] = ligne;
  }
  auto* tous = new QHBoxLayout;
  auto* toutHaut = outil("ToutUp", QString::fromUtf8("\u25B2\u25B2"), Legende(kProp, 12, "All strings up a semitone"));
  auto* toutBas = outil("ToutDown", QString::fromUtf8("\u25BC\u25BC"), Legende(kProp, 13, "All strings down a semitone"));
  ecouterTout_ = outil("EcouterTout", QString::fromUtf8("\u266B"), Legende(kProp, 11, "Listen to all strings"));
  ecouterTout_->setCheckable(true);
  connect(toutHaut, &QToolButton::clicked, this, [this] { ToutDecaler(1); });
  connect(toutBas, &QToolButton::clicked, this, [this] { ToutDecaler(-1); });
  connect(ecouterTout_, &QToolButton::toggled, this, [this](bool on) { BasculerEcoute(0, on); });
  tous->addWidget(toutHaut);
  tous->addWidget(toutBas);
  tous->addWidget(ecouterTout_);
  tous->addStretch();
  rangs->addLayout(tous);
  rangs->addStretch();
  rangs->setSpacing(2);
  // repetition_ keeps firing until a release or done stops it; Repeter changes its interval.
  // timer_ replays the listened strings each period.
  repetition_.setSingleShot(false);
  connect(&repetition_, &QTimer::timeout, this, &TFPisteProprietes::Repeter);
  connect(&timer_, &QTimer::timeout, this, &TFPisteProprietes::JouerEcoute);

  // The string count, the library, frets, capo and the two flags.
  auto* droite = new QGridLayout;
  droite->addWidget(new QLabel(Legende(kProp, 4, "Strings:"), this), 0, 0);
  nbCordes_ = new QComboBox(this);
  nbCordes_->setObjectName("NbCordes");
  // A count below 4 is offered only when the track already has it, as an extra first item, so it
  // can be kept; otherwise the list offers 4..7. Items store their count, so the index is found by
  // value.
  if (n_ < 4) nbCordes_->addItem(QString::number(n_), n_);
  for (int k = 4; k <= 7; ++k) nbCordes_->addItem(QString::number(k), k);
  nbCordes_->setCurrentIndex(nbCordes_->findData(n_));
  // activated reacts only to the user, so setCurrentIndex in ChangerNbCordes does not call back
  // here.
  connect(nbCordes_, &QComboBox::activated, this, [this](int i) { ChangerNbCordes(nbCordes_->itemData(i).toInt()); });
  droite->addWidget(nbCordes_, 0, 1);
  droite->addWidget(new QLabel(Legende(kProp, 16, "Tunings:"), this), 1, 0, 1, 2);
  modeles_ = new QListWidget(this);
  modeles_->setObjectName("ModeleList");
  modeles_->setItemDelegate(new DessinModele(modeles_));
  modeles_->setMinimumWidth(300);
  // A click applies the entry even when it is already current, which currentRowChanged alone would
  // miss.
  connect(modeles_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { ChoisirModele(modeles_->row(it)); });
  // The arrow keys choose too; the selection the dialog makes itself applies nothing.
  connect(modeles_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!selectionInterne_ && row >= 0) ChoisirModele(row);
  });
  droite->addWidget(modeles_, 2, 0, 1, 2);
  auto* lib = new QHBoxLayout;
  ajouterLib_ = new QPushButton(QString("+"), this);
  ajouterLib_->setObjectName("Add_Lib");
  ajouterLib_->setToolTip(Legende(kTrackInfo, 1, "Add this Tuning"));
  supprimerLib_ = new QPushButton(QString::fromUtf8("\u2212"), this);
  supprimerLib_->setObjectName("Suppr_Lib");
  supprimerLib_->setToolTip(Legende(kTrackInfo, 2, "Remove this Tuning"));
  // Enter in the dialog means OK, whichever button was clicked last.
  ajouterLib_->setAutoDefault(false);
  supprimerLib_->setAutoDefault(false);
  connect(ajouterLib_, &QPushButton::clicked, this, &TFPisteProprietes::AjouterModele);
  connect(supprimerLib_, &QPushButton::clicked, this, &TFPisteProprietes::SupprimerModele);
  lib->addWidget(ajouterLib_);
  lib->addWidget(supprimerLib_);
  lib->addStretch();
  droite->addLayout(lib, 3, 0, 1, 2);
  droite->addWidget(new QLabel(Legende(kProp, 6, "Frets:"), this), 4, 0);
  frets_ = new QSpinBox(this);
  frets_->setObjectName("NbFrets");
  // The ranges widen to include the starting values, so a track with 2 frets or a capo of 15 keeps
  // its value instead of being clamped.
  frets_->setRange(std::min(3, depart.NbFrets), std::max(30, depart.NbFrets));
  frets_->setValue(depart.NbFrets);
  droite->addWidget(frets_, 4, 1);
  droite->addWidget(new QLabel(Legende(kProp, 7, "Capo:"), this), 5, 0);
  capo_ = new QSpinBox(this);
  capo_->setObjectName("Capo");
  capo_->setRange(0, std::max(12, depart.Capo));
  capo_->setValue(depart.Capo);
  droite->addWidget(capo_, 5, 1);
  douze_ = new QCheckBox(Legende(kProp, 8, "12 strings"), this);
  douze_->setObjectName("DouzeStrings");
  douze_->setChecked(depart.DouzeCordes);
  // The 12-string flag is allowed only on six strings and the banjo flag only on five.
  // ChangerNbCordes and Proprietes keep the same rule.
  douze_->setEnabled(n_ == 6);
  droite->addWidget(douze_, 6, 0, 1, 2);
  banjo_ = new QCheckBox(Legende(kProp, 9, "Banjo 5th string specifity"), this);
  banjo_->setObjectName("Banjo5Cordes");
  banjo_->setChecked(depart.Banjo5Cordes);
  banjo_->setEnabled(n_ == 5);
  droite->addWidget(banjo_, 7, 0, 1, 2);
  if (depart.Batterie) {
    // A drum track keeps its name and colour only.
    for (QWidget* w : std::initializer_list<QWidget*>{nbCordes_, frets_, capo_, douze_, banjo_}) w->hide();
  }

  auto* milieu = new QHBoxLayout;
  milieu->addWidget(groupe);
  milieu->addLayout(droite, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addLayout(milieu);
  v->addWidget(RangeeBoutons(this));

  // A new track takes the first library tuning for its string count. An existing track keeps its
  // tuning and only selects the matching entry, if there is one.
  ChargerBibliotheque();
  if (nouvelle && !bibliotheque_.empty()) {
    ChoisirModele(0);
  } else {
    ChercherModele();
    Redessiner();
  }
  // The name starts selected, so typing replaces it.
  nom_->selectAll();
  nom_->setFocus();
}

TFPisteProprietes::~TFPisteProprietes() = default;

// Starts from the starting properties, so fields the dialog does not edit pass through unchanged.
// A drum track returns here with only its name and colour changed.
ProprietesPiste TFPisteProprietes::Proprietes() const {
  ProprietesPiste p = depart_;
  p.Nom = Utf8Prefix(nom_->text().toStdString(), cPiste::kLongueurNom);
  p.Couleur = couleur_->Valeur();
  if (p.Batterie) return p;
  p.NbCordes = n_;
  // Strings beyond the count become -1, unless the count is unchanged, in which case the stored
  // values come back as they were. For example, going from 6 strings to 4 gives -1 for strings
  // 5..7.
  for (size_t i = 0; i < 7; ++i) {
    const bool garder = n_ == depart_.NbCordes;
    p.Accordage[i] = static_cast<int>(i) < n_ ? accordage_[i] : (garder ? depart_.Accordage[i] : -1);
  }
  p.NbFrets = frets_->value();
  p.Capo = capo_->value();
  // Each flag is kept only for the string count that allows it.
  p.DouzeCordes = n_ == 6 && douze_->isChecked();
  p.Banjo5Cordes = n_ == 5 && banjo_->isChecked();
  return p;
}

// `corde` counts from the top string, and strings out of range are ignored. Notes stay within
// 0..119, so a step up from 119 leaves it at 119.
void TFPisteProprietes::Decaler(int corde, int demiTons) {
  if (corde < 1 || corde > n_) return;
  int& note = accordage_[static_cast<size_t>(corde - 1)];
  note = std::clamp(note + demiTons, 0, kNoteMax);
  ChercherModele();
  Redessiner();
}

// Moves every string of the track but leaves the hidden entries beyond n_ as they are.
void TFPisteProprietes::ToutDecaler(int demiTons) {
  for (int k = 1; k <= n_; ++k) {
    int& note = accordage_[static_cast<size_t>(k - 1)];
    note = std::clamp(note + demiTons, 0, kNoteMax);
  }
  ChercherModele();
  Redessiner();
}

// A held row button: the first repeat 300 ms after the press, the second 300
// ms later, then every 200 ms, every 150 ms after the eleventh, and by two
// semitones from the thirtieth.
void TFPisteProprietes::Repeter() {
  // The string and direction come from the press. Decaler ignores a stored string that is out of
  // range for the current count.
  ++repetitions_;
  Decaler(repeteCorde_, repetitions_ >= 30 ? 2 * repeteSens_ : repeteSens_);
  repetition_.setInterval(repetitions_ < 2 ? 300 : repetitions_ < 11 ? 200 : 150);
}

// Choosing the same count does nothing. A new count disables the flags it does not allow. The
// banjo flag is cleared every time, and ChoisirModele sets it again from the tuning name. The
// library is reloaded for the new count and its first entry applied. With no entry, the seven kept
// notes fill the new strings.
void TFPisteProprietes::ChangerNbCordes(int n) {
  if (n == n_) return;
  n_ = std::clamp(n, 1, 7);
  douze_->setEnabled(n_ == 6);
  if (n_ != 6) douze_->setChecked(false);
  banjo_->setEnabled(n_ == 5);
  banjo_->setChecked(false);
  nbCordes_->setCurrentIndex(nbCordes_->findData(n_));
  ChargerBibliotheque();
  if (!bibliotheque_.empty()) {
    ChoisirModele(0);
  } else {
    ChercherModele();
    Redessiner();
  }
}

// The list is rebuilt with signals blocked, so clearing and refilling it does not apply an entry
// through currentRowChanged. Each item shows the name and stores the notes, lowest string first
// and without octave, for DessinModele.
void TFPisteProprietes::ChargerBibliotheque() {
  bibliotheque_ = LireBibliotheque(n_);
  const QSignalBlocker bloque(modeles_);
  modeles_->clear();
  for (const AccordageNomme& a : bibliotheque_) {
    std::string notes;
    for (int m : a.Notes) notes += NomNoteAccordage(m, bemols_, false);
    auto* it = new QListWidgetItem(Q(a.Nom), modeles_);
    it->setData(Qt::UserRole, Q(notes));
  }
}

// Selects the first entry whose size equals the string count and whose reversed notes equal the
// current strings; with no match the selection is cleared. Signals are blocked, so this only shows
// the match and never retunes.
void TFPisteProprietes::ChercherModele() {
  const QSignalBlocker bloque(modeles_);
  for (size_t e = 0; e < bibliotheque_.size(); ++e) {
    const std::vector<int>& notes = bibliotheque_[e].Notes;
    bool pareil = static_cast<int>(notes.size()) == n_;
    for (int i = 0; pareil && i < n_; ++i)
      pareil = notes[static_cast<size_t>(n_ - 1 - i)] == accordage_[static_cast<size_t>(i)];
    if (pareil) {
      modeles_->setCurrentRow(static_cast<int>(e));
      return;
    }
  }
  modeles_->setCurrentRow(-1);
  modeles_->clearSelection();
}

// Copies the entry's notes in reverse: notes {40,45,50,55,59,64} on six strings give string 1 = 64
// and string 6 = 40. The banjo flag follows whether the name contains BANJO in any letter case.
// selectionInterne_ stops the row change from calling back here.
void TFPisteProprietes::ChoisirModele(int e) {
  if (e < 0 || e >= static_cast<int>(bibliotheque_.size())) return;
  const AccordageNomme& a = bibliotheque_[static_cast<size_t>(e)];
  for (int i = 0; i < n_; ++i) accordage_[static_cast<size_t>(i)] = a.Notes[static_cast<size_t>(n_ - 1 - i)];
  banjo_->setChecked(QString::fromStdString(a.Nom).toUpper().contains("BANJO"));
  if (n_ != 6) douze_->setChecked(false);
  selectionInterne_ = true;
  modeles_->setCurrentRow(e);
  selectionInterne_ = false;
  Redessiner();
}

// Shows rows 8-n_..7 and hides the rest, unchecking a hidden row's listen button, which stops its
// playback. For example, with four strings, rows 1..3 are hidden and row 4 shows string 1.
void TFPisteProprietes::Redessiner() {
  for (int r = 1; r <= 7; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    const int corde = r - (7 - n_);
    const bool visible = corde >= 1;
    if (!visible && ecouter_[i]->isChecked()) ecouter_[i]->setChecked(false);
    lignes_[i]->setVisible(visible);
    if (visible) notes_[i]->setText(Q(NomNoteAccordage(accordage_[static_cast<size_t>(corde - 1)], bemols_)));
  }
}

// Without a Message handler the error is dropped and OK is returned. The text is entry `entree` of
// the track info section.
MessageResult TFPisteProprietes::Erreur(int entree, std::string_view builtIn) {
  if (!Message) return MessageResult::OK;
  MessageBoxRequest r;
  r.titre = Traduire("Dlg-Erreur");
  r.texte = Caption(kTrackInfo, entree, builtIn);
  r.kind = MessageKind::Erreur;
  return Message(r);
}

// A selected row means the current tuning already equals that entry, because both ChercherModele
// and ChoisirModele keep the selection that way. The name comes from DemanderNom when it is set,
// otherwise from TFNewTuning. A cancelled prompt does nothing. Spaces at both ends are cut before
// the empty and duplicate checks.
void TFPisteProprietes::AjouterModele() {
  if (modeles_->currentRow() >= 0) {
    Erreur(5, "This tuning is already in the library.");
    return;
  }
  std::optional<std::string> nom;
  if (DemanderNom) {
    nom = DemanderNom();
  } else {
    TFNewTuning d(this);
    if (d.exec() == QDialog::Accepted) nom = d.Nom()->text().toStdString();
  }
  if (!nom) return;
  const std::string nomNet = QString::fromStdString(*nom).trimmed().toStdString();
  if (nomNet.empty()) {
    Erreur(6, "Give a name to this tuning.");
    return;
  }
  if (NomDansLaBibliotheque(bibliotheque_, nomNet)) {
    Erreur(7, "A tuning of this name is already in the library.");
    return;
  }
  // Notes are stored lowest string first, the order that ChercherModele and ChoisirModele reverse.
  AccordageNomme a{Utf8Prefix(nomNet, kLongueurNomAccordage), {}};
  for (int k = n_; k >= 1; --k) a.Notes.push_back(accordage_[static_cast<size_t>(k - 1)]);
  std::string why;
  if (!AjouterALaBibliotheque(a, &why)) {
    if (Message) Message({Traduire("Dlg-Erreur"), why, MessageKind::Erreur});
    return;
  }
  // Once the entry is written, reloading and matching select it in the list.
  ChargerBibliotheque();
  ChercherModele();
}

// Asks before removing, with Yes as the default button; without a Message handler nothing is
// removed. Removal goes by string count and name, then the list is reloaded and matched again.
void TFPisteProprietes::SupprimerModele() {
  const int e = modeles_->currentRow();
  if (e < 0 || e >= static_cast<int>(bibliotheque_.size())) {
    Erreur(3, "Select the tuning to remove.");
    return;
  }
  const std::string nom = bibliotheque_[static_cast<size_t>(e)].Nom;
  const MessageBoxRequest r = QuestionConfirmation(
      ReplaceMarker(Caption(kTrackInfo, 4, "Remove the tuning %s from the library?"), "%s", nom), DefaultButton::Oui);
  if (!Message || Message(r) != MessageResult::Oui) return;
  std::string why;
  if (!RetirerDeLaBibliotheque(n_, nom, &why)) {
    Message({Traduire("Dlg-Erreur"), why, MessageKind::Erreur});
    return;
  }
  ChargerBibliotheque();
  ChercherModele();
}

// ---- listening

void TFPisteProprietes::BasculerEcoute(int ligne, bool enfonce) {
  // A release stops playback only if it comes from the button now playing. When another button is
  // pressed, the unchecking below comes back through here and stops the old playback before the
  // new one starts.
  if (!enfonce) {
    if (ligne == ligneEcoutee_) {
      timer_.stop();
      ligneEcoutee_ = -1;
      if (ArreterEcoute) ArreterEcoute();
    }
    return;
  }
  // One listen button down at a time.
  for (int r = 1; r <= 7; ++r)
    if (r != ligne) ecouter_[static_cast<size_t>(r - 1)]->setChecked(false);
  if (ligne != 0) ecouterTout_->setChecked(false);
  ligneEcoutee_ = ligne;
  // Listen-all repeats every half second per string plus half a second, so 3500 ms for six
  // strings; a single string repeats every 2 s. JouerEcoute plays at once instead of waiting a
  // period.
  timer_.start(ligne == 0 ? n_ * 500 + 500 : 2000);
  JouerEcoute();
}

// Sends the notes with the capo added. Listen-all sends every string from the lowest up; a row
// sends its own string. A row with no string sends an empty list.
void TFPisteProprietes::JouerEcoute() {
  if (!Ecouter || ligneEcoutee_ < 0) return;
  const int capo = capo_->value();
  std::vector<int> cles;
  if (ligneEcoutee_ == 0) {
    // The listen-all period follows the string count.
    timer_.setInterval(n_ * 500 + 500);
    for (int k = n_; k >= 1; --k) cles.push_back(accordage_[static_cast<size_t>(k - 1)] + capo);
  } else if (const int corde = ligneEcoutee_ - (7 - n_); corde >= 1) {
    cles.push_back(accordage_[static_cast<size_t>(corde - 1)] + capo);
  }
  Ecouter(cles);
}

// Every way of closing ends the held repeat and any playback, so no timer fires into a closed
// dialog and the caller hears the stop.
void TFPisteProprietes::done(int r) {
  repetition_.stop();
  if (timer_.isActive()) {
    timer_.stop();
    ligneEcoutee_ = -1;
    if (ArreterEcoute) ArreterEcoute();
  }
  QDialog::done(r);
}

// Up and Down, or keypad plus and minus, on a note field shift its string by one semitone and are
// consumed. Other keys on those fields return false, and other objects go to the base filter.
bool TFPisteProprietes::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    for (int r = 1; r <= 7; ++r) {
      if (o != notes_[static_cast<size_t>(r - 1)]) continue;
      const auto* k = static_cast<QKeyEvent*>(e);
      const bool pave = k->modifiers() & Qt::KeypadModifier;
      int sens = 0;
      if (k->key() == Qt::Key_Up || (pave && k->key() == Qt::Key_Plus)) sens = 1;
      if (k->key() == Qt::Key_Down || (pave && k->key() == Qt::Key_Minus)) sens = -1;
      if (sens == 0) return false;
      Decaler(r - (7 - n_), sens);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// ---- drum track

TFPisteProprietesBat::TFPisteProprietesBat(const std::string& nom, int32_t couleur, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TFPisteProprietesBat");
  setWindowTitle(Legende(kProp, 1, "Properties of the track"));
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(Legende(kProp, 2, "Name:"), this), 0, 0);
  nom_ = new QLineEdit(Q(nom), this);
  nom_->setObjectName("Nom");
  nom_->setMaxLength(cPiste::kLongueurNom);
  nom_->setMinimumWidth(220);
  g->addWidget(nom_, 0, 1);
  g->addWidget(new QLabel(Legende(kProp, 3, "Colour:"), this), 1, 0);
  couleur_ = new SelecteurCouleur(couleur, this);
  connect(couleur_, &SelecteurCouleur::Change, this, [this](int32_t c) {
    if (CouleurChangee) CouleurChangee(c);
  });
  g->addWidget(couleur_, 1, 1, Qt::AlignLeft);
  auto* v = new QVBoxLayout(this);
  v->addLayout(g);
  v->addWidget(RangeeBoutons(this));
  nom_->selectAll();
  nom_->setFocus();
}

std::string TFPisteProprietesBat::Nom() const { return Utf8Prefix(nom_->text().toStdString(), cPiste::kLongueurNom); }
int32_t TFPisteProprietesBat::CouleurChoisie() const { return couleur_->Valeur(); }

// ---- new track

TFPisteInserer::TFPisteInserer(QWidget* parent) : QDialog(parent) {
  setObjectName("TFPisteInserer");
  setWindowTitle(Legende(kInserer, 1, "Add a Track"));
  auto* type = new QGroupBox(Legende(kInserer, 2, "Type"), this);
  auto* vt = new QVBoxLayout(type);
  auto* instrument = new QRadioButton(Legende(kInserer, 3, "Instrument"), type);
  instrument->setChecked(true);
  percussions_ = new QRadioButton(Legende(kInserer, 4, "Percussions"), type);
  percussions_->setObjectName("Percussions");
  vt->addWidget(instrument);
  vt->addWidget(percussions_);
  auto* position = new QGroupBox(Legende(kInserer, 5, "Position"), this);
  auto* vp = new QVBoxLayout(position);
  // Each position takes an object name and a fallback caption from this table, at entries 6..9 of
  // the section. The index is the PlacePiste value, which Choix and the default check both rely
  // on.
  const std::pair<std::string_view, std::string_view> noms[] = {
      {"First", "First"}, {"Last", "Last"}, {"Before", "Before"}, {"After", "After"}};
  for (size_t i = 0; i < 4; ++i) {
    positions_[i] = new QRadioButton(Legende(kInserer, static_cast<int>(6 + i), noms[i].second), position);
    positions_[i]->setObjectName(Q(std::string(noms[i].first)));
    vp->addWidget(positions_[i]);
  }
  positions_[static_cast<size_t>(PlacePiste::Derniere)]->setChecked(true);
  auto* h = new QHBoxLayout;
  h->addWidget(type);
  h->addWidget(position);
  auto* v = new QVBoxLayout(this);
  v->addLayout(h);
  v->addWidget(RangeeBoutons(this));
}

// The four radio buttons share one group box and are auto-exclusive, so exactly one stays checked,
// starting with Derniere. c.Place is taken from its index.
ChoixNouvellePiste TFPisteInserer::Choix() const {
  ChoixNouvellePiste c;
  c.Batterie = percussions_->isChecked();
  for (size_t i = 0; i < 4; ++i)
    if (positions_[i]->isChecked()) c.Place = static_cast<PlacePiste>(i);
  return c;
}

}  // namespace fw
