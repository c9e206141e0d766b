/*
 * Builds the note-effect dialogs: the bend and tremolo-bar curve dialog, a two-digit fret field
 * with step buttons, and the grace note, trill, brush and text dialogs. Captions come from
 * language sections through Legende, with the English text as fallback. In the curve dialog the
 * preset buttons and the amplitude list rewrite etat_ through Rechoisir, and the CurveEditor draws
 * that same state. The grace note dialog writes into the caller's grace note as controls change
 * and puts it back on Cancel. Trill, brush and text only hand back their values through Reponse or
 * Texte. Grace note and brush sound nothing until the first event-loop pass after they are shown.
 */
#include "ui/dialogs/EffectDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "model/Texts.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"

namespace fw {

namespace {

constexpr std::string_view kBoutons = "DLG_000";
constexpr std::string_view kBend = "DLG300_BEND_000";
constexpr std::string_view kTremolo = "DLG400_TREMOLOBAR_000";
constexpr std::string_view kGrace = "DLG_GRACE_000";
constexpr std::string_view kGraceNuances = "DLG300_GRACE_000";
constexpr std::string_view kTrill = "DLG400_TRILL_000";
constexpr std::string_view kBrush = "DLG_BRUSH_000";
constexpr std::string_view kTexte = "DLG_TXT_000";

// Checkable, so Listen is a toggle that stays down, and the dialogs sound their value only while
// it is down.
QPushButton* NouveauBoutonEcouter(std::string_view section, int offset, QWidget* parent) {
  auto* b = new QPushButton(Legende(section, offset, "Listen"), parent);
  b->setObjectName("Ecouter");
  b->setCheckable(true);
  return b;
}

// Largest amplitude first; the selected row index is what Rechoisir hands to etat_.Choisir.
const char* const kLignesBend[NB_LIGNES_AMPLITUDE] = {"3", "2 ¾", "2 ½", "2 ¼", "2",   "1¾",
                                                     "1 ½", "1 ¼", "Full", "¾", "½", "¼"};
const char* const kLignesTremolo[NB_LIGNES_AMPLITUDE] = {"± 6", "± 5 ½", "± 5", "± 4 ½", "± 4", "± 3 ½",
                                                        "± 3", "± 2 ½", "± 2", "± 1 ½", "± 1", "± ½"};
struct TypeCourbe {
  const char* objet;
  std::string_view section;
  int offset;
  const char* legende;
};
// Indexed by type minus 1, with entries 1 to 5 for bend presets and 6 to 11 for the tremolo bar.
// The constructor reads kTypes[t - 1] for t from etat_.PremierType() to DernierType(), so that
// range must lie within 1..11.
constexpr TypeCourbe kTypes[11] = {
    {"Model_Bend", kBend, 8, "Bend"},
    {"Model_BendRelease", kBend, 9, "Bend/Release"},
    {"Model_BendReleaseBend", kBend, 10, "Bend/Release/Bend"},
    {"Model_PreBend", kBend, 11, "PreBend"},
    {"Model_PreBendRelease", kBend, 12, "PreBend/Release"},
    {"Model_Dip", kTremolo, 2, "Dip"},
    {"Model_Dive", kTremolo, 3, "Dive"},
    {"Model_ReleaseUp", kTremolo, 4, "Release (up)"},
    {"Model_InvertedDip", kTremolo, 5, "Inverted Dip"},
    {"Model_Return", kTremolo, 6, "Return"},
    {"Model_ReleaseDown", kTremolo, 7, "Release (down)"},
};

// Duration pictures are note values; their captions say which.
const char* const kDureesGrace[3] = {"1/64", "1/32", "1/16"};
const char* const kDureesBrush[6] = {"1/128", "1/64", "1/32", "1/16", "1/8", "1/4"};
// Parallel to kNuancesBulles: the dynamic button with id n takes entry n - 1 of both.
const char* const kNuances[8] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
const char* const kNuancesBulles[8] = {"(very) pianissimo", "pianissimo", "piano", "mezzo piano",
                                       "mezzo forte", "forte", "fortissimo", "(very) fortissimo"};

}  // namespace

// ---- curve dialogs

TFEffetCourbe::TFEffetCourbe(GenreCourbe genre, const cEffet_Bend* courant, double dureeQuarters, double echelle,
                             QWidget* parent)
    : QDialog(parent), etat_(genre) {
  // The state is loaded before any control is built, because the type range, the starting
  // amplitude row and the starting type all come from etat_.
  const bool bend = genre == GenreCourbe::Bend;
  setObjectName(bend ? "TFEffetBend" : "TFEffetTremoloBar");
  setWindowTitle(bend ? Legende(kBend, 1, "Bend") : Legende(kTremolo, 1, "Tremolo Bar"));
  etat_.Charger(courant);

  auto* typesCol = new QVBoxLayout;
  // Button t is stored at t - PremierType(), the same index BoutonType computes.
  for (int t = etat_.PremierType(); t <= etat_.DernierType(); ++t) {
    const TypeCourbe& k = kTypes[t - 1];
    auto* b = new QToolButton(this);
    b->setObjectName(k.objet);
    b->setText(Legende(k.section, k.offset, k.legende));
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    types_[static_cast<size_t>(t - etat_.PremierType())] = b;
    typesCol->addWidget(b);
    // One group in which at most one is down, and the pressed one can be released.
    connect(b, &QToolButton::clicked, this, [this, b] {
      // Clicking a button that is already down leaves every button up, and Rechoisir then chooses
      // type 0.
      for (QToolButton* autre : types_)
        if (autre && autre != b) autre->setChecked(false);
      Rechoisir();
    });
  }
  typesCol->addStretch();

  amplitudes_ = new QListWidget(this);
  amplitudes_->setObjectName("ValueList");
  for (const char* l : bend ? kLignesBend : kLignesTremolo) amplitudes_->addItem(QString::fromUtf8(l));
  // Fits the list to its widest caption plus 30 pixels, so the editor takes the rest of the width.
  amplitudes_->setFixedWidth(amplitudes_->sizeHintForColumn(0) + 30);
  amplitudes_->setCurrentRow(etat_.Ligne());
  connect(amplitudes_, &QListWidget::itemClicked, this, [this] { Rechoisir(); });

  editeur_ = new CurveEditor(etat_, echelle, this);

  char texte[32];
  // Three decimals, so 1.5 quarters reads "1.500"; snprintf cuts anything longer than the buffer.
  std::snprintf(texte, sizeof texte, "%.3f", dureeQuarters);
  duree_ = new QLabel(Legende(kBend, 2, "Note duration =") + " " + QString::fromLatin1(texte), this);
  duree_->setObjectName("LibNoteDuration");

  auto* jouer = new QPushButton(Legende(kBend, 3, "Play"), this);
  jouer->setObjectName("BT_Play");
  connect(jouer, &QPushButton::clicked, this, [this] {
    if (Jouer) Jouer(etat_.Courbe());
  });
  effacer_ = new QPushButton(Legende(kBoutons, 5, "C&lear"), this);
  effacer_->setObjectName("BT_clear");
  // Clear raises every preset button before resetting the state, so no type appears chosen for the
  // emptied curve.
  connect(effacer_, &QPushButton::clicked, this, [this] {
    for (QToolButton* b : types_)
      if (b) b->setChecked(false);
    etat_.Effacer();
    editeur_->update();
  });

  auto* haut = new QHBoxLayout;
  haut->addLayout(typesCol);
  haut->addWidget(editeur_);
  haut->addWidget(amplitudes_);
  auto* bas = new QHBoxLayout;
  bas->addWidget(duree_);
  bas->addStretch();
  bas->addWidget(jouer);
  bas->addWidget(effacer_);
  bas->addWidget(RangeeBoutons(this));
  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addLayout(bas);

  // A new curve starts as the first preset; an existing one shows its type.
  if (etat_.Type() == 0) {
    types_[0]->setChecked(true);
    Rechoisir();
  } else if (QToolButton* b = BoutonType(etat_.Type())) {
    b->setChecked(true);
  }
}

// Returns null for types outside PremierType..DernierType, such as 0 for "no preset"; with a
// preset checked, i runs from 0 to the button count minus 1.
QToolButton* TFEffetCourbe::BoutonType(int type) const {
  const int i = type - etat_.PremierType();
  if (i < 0 || i >= etat_.DernierType() - etat_.PremierType() + 1) return nullptr;
  return types_[static_cast<size_t>(i)];
}

// The last checked button wins, and none checked gives type 0. With no amplitude row selected,
// currentRow is -1 and is raised to 0, the first row.
void TFEffetCourbe::Rechoisir() {
  int type = 0;
  for (int t = etat_.PremierType(); t <= etat_.DernierType(); ++t)
    if (BoutonType(t)->isChecked()) type = t;
  etat_.Choisir(type, std::max(0, amplitudes_->currentRow()));
  editeur_->update();
}

// ---- the fret field

ChampCase::ChampCase(QWidget* parent) : QLineEdit(parent) {
  // At most two digits and nothing else, so the text is empty or 0..99; the range check against
  // the track's frets is left to CaseValide at OK.
  setObjectName("Ed_Fret");
  setMaxLength(2);
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), this));
  setFixedWidth(fontMetrics().horizontalAdvance("000") + 12);
}

// Text that is not a number, such as an empty field, counts as 0, and the result is kept within
// 0..24. So "5" plus 1 gives "6", "24" plus 1 stays "24", and empty minus 1 gives "0". Selecting
// the text lets the next keystroke replace it.
void ChampCase::Pas(int pas) {
  bool ok = false;
  int v = text().toInt(&ok);
  if (!ok) v = 0;
  setText(QString::number(std::clamp(v + pas, 0, 24)));
  setFocus();
  selectAll();
}

void ChampCase::keyPressEvent(QKeyEvent* e) {
  // Only the keypad plus and minus step the value; the main-keyboard keys go on to QLineEdit,
  // where the validator refuses them.
  if (e->key() == Qt::Key_Up || (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier))) {
    Pas(1);
    return;
  }
  if (e->key() == Qt::Key_Down || (e->key() == Qt::Key_Minus && (e->modifiers() & Qt::KeypadModifier))) {
    Pas(-1);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

// Returns the container for the layout and hands back the field itself through the reference,
// since the caller reads and fills the field.
QWidget* CreerChampCase(ChampCase*& champ, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  champ = new ChampCase(w);
  h->addWidget(champ);
  auto* v = new QVBoxLayout;
  v->setSpacing(0);
  for (int sens : {1, -1}) {
    auto* b = new QToolButton(w);
    b->setObjectName(sens > 0 ? "BT_FretUp" : "BT_FretDown");
    b->setArrowType(sens > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setFixedSize(18, 12);
    // Holding a step button repeats it, first after 300 ms, then every 100 ms.
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(300);
    b->setAutoRepeatInterval(100);
    ChampCase* c = champ;
    // The field is the connection's context, so the step connection ends with the field.
    QObject::connect(b, &QToolButton::clicked, c, [c, sens] { c->Pas(sens); });
    v->addWidget(b);
  }
  h->addLayout(v);
  h->addStretch();
  return w;
}

namespace {

// A fret field's number, when it holds one no higher than the track's frets.
std::optional<int> CaseValide(const QLineEdit* champ, int nbFrets) {
  bool ok = false;
  const int v = champ->text().toInt(&ok);
  // Empty text is refused, as is any fret above the track's count. With 24 frets, "25" fails and
  // "0" passes; no negative check is needed because the validator admits digits only.
  if (!ok || champ->text().isEmpty() || v > nbFrets) return std::nullopt;
  return v;
}

}  // namespace

// ---- grace note

TFEffetGraceNote::TFEffetGraceNote(cEffet_Appogiature& grace, int caseNote, bool nouvelle, int nbFrets, bool ecouter,
                                   QWidget* parent)
    : QDialog(parent), grace_(grace), copie_(grace), nouvelle_(nouvelle), nbFrets_(nbFrets) {
  // copie_ keeps the grace note as it arrived, so Cancel can restore it after Appliquer has
  // changed it.
  setObjectName("TFEffetGraceNote");
  setWindowTitle(Legende(kGrace, 1, "Grace Note"));

  auto* note = new QGroupBox(Legende(kGrace, 2, " Note "), this);
  morte_ = new QRadioButton(Legende(kGrace, 3, "Dead note : X"), note);
  morte_->setObjectName("Radio1");
  frette_ = new QRadioButton(Legende(kGrace, 4, "Fret :"), note);
  frette_->setObjectName("Radio2");
  auto* gn = new QGridLayout(note);
  gn->addWidget(morte_, 0, 0, 1, 2);
  gn->addWidget(frette_, 1, 0);
  gn->addWidget(CreerChampCase(case_, note), 1, 1);

  auto* duree = new QGroupBox(Legende(kGrace, 5, " Duration "), this);
  durees_ = new QButtonGroup(this);
  auto* hd = new QHBoxLayout(duree);
  // Button ids are the Duree values 1..3, so id 1 is "1/64".
  for (int d = 1; d <= 3; ++d) {
    auto* r = new QRadioButton(kDureesGrace[d - 1], duree);
    r->setObjectName(QString("CDuration%1").arg(d));
    durees_->addButton(r, d);
    hd->addWidget(r);
  }

  auto* transition = new QGroupBox(Legende(kGrace, 6, " Transition "), this);
  transition->setObjectName("CTransition");
  transitions_ = new QButtonGroup(this);
  auto* vt = new QVBoxLayout(transition);
  const char* const kTransitions[4] = {"None", "Slide", "Bend", "Hammer"};
  // Ids 0..3 are the Transition values None, Slide, Bend and Hammer, with caption offsets 7..10.
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(Legende(kGrace, 7 + i, kTransitions[i]), transition);
    transitions_->addButton(r, i);
    vt->addWidget(r);
  }

  auto* nuance = new QGroupBox(Legende(kGrace, 11, " Dynamic "), this);
  nuances_ = new QButtonGroup(this);
  auto* hn = new QHBoxLayout(nuance);
  // Ids 1..8 are the Nuance values ppp to fff; the tooltips use offsets 1..8 of their own section.
  for (int n = 1; n <= 8; ++n) {
    auto* b = new QToolButton(nuance);
    b->setObjectName(QString("BT_DynaNote_%1").arg(n));
    b->setText(kNuances[n - 1]);
    b->setToolTip(Legende(kGraceNuances, n, kNuancesBulles[n - 1]));
    b->setCheckable(true);
    nuances_->addButton(b, n);
    hn->addWidget(b);
  }

  ecouter_ = NouveauBoutonEcouter(kGrace, 12, this);
  ecouter_->setChecked(ecouter);
  effacer_ = new QPushButton(Legende(kBoutons, 5, "C&lear"), this);
  effacer_->setObjectName("BT_Clear");
  connect(effacer_, &QPushButton::clicked, this, [this] {
    // Goes straight to QDialog::reject, skipping this class's reject, so the grace note is not
    // restored; Reponse then answers Remove.
    effacer_flag_ = true;
    QDialog::reject();
  });

  // Fill from the grace note: a dead one shows an empty fret field.
  if (grace_.Case < 0) {
    morte_->setChecked(true);
  } else {
    frette_->setChecked(true);
    // A new grace note shows the caller's caseNote rather than its stored fret.
    case_->setText(QString::number(nouvelle ? caseNote : grace_.Case));
  }
  if (nouvelle) grace_.Case = static_cast<int8_t>(caseNote);
  // Stored values are clamped into each group's id range so a button always exists to check; a
  // Duree of 0 shows "1/64".
  durees_->button(std::clamp<int>(grace_.Duree, 1, 3))->setChecked(true);
  transitions_->button(std::clamp<int>(grace_.Transition, 0, 3))->setChecked(true);
  nuances_->button(std::clamp<int>(grace_.Nuance, 1, 8))->setChecked(true);

  // Connected only after the filling above, so those setChecked calls run no Appliquer.
  connect(morte_, &QRadioButton::toggled, this, [this] { Appliquer(); });
  connect(durees_, &QButtonGroup::idClicked, this, [this] { Appliquer(); });
  connect(transitions_, &QButtonGroup::idClicked, this, [this] { Appliquer(); });
  connect(nuances_, &QButtonGroup::idClicked, this, [this] { Appliquer(); });
  connect(ecouter_, &QPushButton::toggled, this, [this] { Appliquer(); });
  connect(case_, &QLineEdit::textChanged, this, [this] {
    // Typing a fret selects the fret choice; emptying the field leaves the choice as it is.
    if (!case_->text().isEmpty()) frette_->setChecked(true);
    Appliquer();
  });

  auto* gauche = new QVBoxLayout;
  gauche->addWidget(note);
  gauche->addWidget(duree);
  auto* haut = new QHBoxLayout;
  haut->addLayout(gauche);
  haut->addWidget(transition);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(ecouter_);
  boutons->addStretch();
  boutons->addWidget(effacer_);
  boutons->addWidget(RangeeBoutons(this));
  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addWidget(nuance);
  v->addLayout(boutons);
}

QAbstractButton* TFEffetGraceNote::BoutonDuree(int d) const { return durees_->button(d); }
QAbstractButton* TFEffetGraceNote::BoutonNuance(int n) const { return nuances_->button(n); }
bool TFEffetGraceNote::EcouterEnfonce() const { return ecouter_->isChecked(); }

// With a fret chosen, the field gets focus with its text selected, so typing replaces it.
void TFEffetGraceNote::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (frette_->isChecked()) {
    case_->setFocus();
    case_->selectAll();
  }
  // Applied once the dialog is on screen: listening may have to open the
  // sound output, which can ask the user something first.
  QTimer::singleShot(0, this, [this] {
    // From here on, every control change writes the grace note and, with Listen down, sounds it.
    ouverture_ = false;
    Appliquer();
  });
}

// Writes the controls into the caller's grace note. A dead note stores fret -1, and an unset group
// id (-1) is raised to its lowest value. When the fret field holds no number, nothing at all is
// written, not even the other fields.
void TFEffetGraceNote::Appliquer() {
  if (ouverture_) return;
  if (morte_->isChecked()) {
    grace_.Case = -1;
  } else {
    bool ok = false;
    const int v = case_->text().toInt(&ok);
    if (!ok) return;  // nothing is applied while the fret field is empty
    grace_.Case = static_cast<int8_t>(v);
  }
  grace_.Transition = static_cast<uint8_t>(std::max(0, transitions_->checkedId()));
  grace_.Duree = static_cast<uint8_t>(std::max(1, durees_->checkedId()));
  grace_.Nuance = static_cast<uint8_t>(std::max(1, nuances_->checkedId()));
  if (ecouter_->isChecked() && Ecouter) Ecouter(grace_);
}

void TFEffetGraceNote::accept() {
  // The fret is checked only when a fret is chosen; bad input reports through SaisieIncorrecte and
  // keeps the dialog open with the field selected.
  if (!morte_->isChecked() && !CaseValide(case_, nbFrets_)) {
    if (SaisieIncorrecte) SaisieIncorrecte();
    case_->setFocus();
    case_->selectAll();
    return;
  }
  // Cleared here too, so an OK before the show timer has fired still writes the values.
  ouverture_ = false;
  Appliquer();
  QDialog::accept();
}

void TFEffetGraceNote::reject() {
  // Restores only an existing grace note that was not cleared; a new one is left for the caller,
  // who takes it away on Remove.
  if (!nouvelle_ && !effacer_flag_) grace_ = copie_;
  QDialog::reject();
}

// OK gives Ok; Cancel on a new grace note gives Remove; Cancel on an existing one gives Cancel.
GraceNoteAnswer TFEffetGraceNote::Reponse() const {
  if (result() == QDialog::Accepted) return GraceNoteAnswer::Ok;
  // Clear, and Cancel on a grace note that was just made, take it away.
  if (effacer_flag_ || nouvelle_) return GraceNoteAnswer::Remove;
  return GraceNoteAnswer::Cancel;
}

// ---- trill

TFEffetTrill::TFEffetTrill(int caseNote, int periode, int nbFrets, QWidget* parent)
    : QDialog(parent), nbFrets_(nbFrets) {
  setObjectName("TFEffetTrill");
  setWindowTitle(Legende(kTrill, 1, "Trill"));
  auto* note = new QGroupBox(Legende(kTrill, 2, " Trill Note "), this);
  auto* hn = new QHBoxLayout(note);
  hn->addWidget(new QLabel(Legende(kTrill, 3, "Fret:"), note));
  hn->addWidget(CreerChampCase(case_, note));
  case_->setText(QString::number(caseNote));
  auto* periodeBox = new QGroupBox(Legende(kTrill, 4, " Period "), this);
  auto* hp = new QHBoxLayout(periodeBox);
  // Left to right the buttons stand for the periods 3, 2 and 1.
  const char* const kLegendes[3] = {"1/32", "1/16", "1/8"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(kLegendes[i], periodeBox);
    r->setObjectName(QString("CDuration%1").arg(i + 1));
    periodes_[static_cast<size_t>(i)] = r;
    hp->addWidget(r);
  }
  // An out-of-range period is clamped, so 0 shows as period 1, the right-hand "1/8" button.
  BoutonPeriode(std::clamp(periode, 1, 3))->setChecked(true);
  auto* v = new QVBoxLayout(this);
  v->addWidget(note);
  v->addWidget(periodeBox);
  v->addWidget(RangeeBoutons(this));
}

// Reverses the order of the buttons: period 3 is index 0 ("1/32") and period 1 is index 2 ("1/8").
QRadioButton* TFEffetTrill::BoutonPeriode(int periode) const { return periodes_[static_cast<size_t>(3 - periode)]; }

void TFEffetTrill::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  case_->setFocus();
  case_->selectAll();
}

void TFEffetTrill::accept() {
  // Same fret check as the grace note, but always applied, since a trill has no dead-note choice.
  if (!CaseValide(case_, nbFrets_)) {
    if (SaisieIncorrecte) SaisieIncorrecte();
    case_->setFocus();
    case_->selectAll();
    return;
  }
  QDialog::accept();
}

TrillAnswer TFEffetTrill::Reponse() const {
  TrillAnswer r;
  // The text passed CaseValide at OK; with no period checked, Periode keeps TrillAnswer's default.
  r.Case = case_->text().toInt();
  for (int p = 1; p <= 3; ++p)
    if (BoutonPeriode(p)->isChecked()) r.Periode = p;
  return r;
}

// ---- brush

TFEffetBrush::TFEffetBrush(int duree, bool rasgueado, bool ecouter, QWidget* parent) : QDialog(parent) {
  setObjectName("TFEffetBrush");
  setWindowTitle(Legende(kBrush, 1, "Brush"));
  auto* groupe = new QGroupBox(Legende(kBrush, 2, " Brush Duration "), this);
  auto* h = new QHBoxLayout(groupe);
  for (int d = 1; d <= 6; ++d) {
    auto* r = new QRadioButton(kDureesBrush[d - 1], groupe);
    r->setObjectName(QString("CDuration%1").arg(d));
    durees_[static_cast<size_t>(d - 1)] = r;
    h->addWidget(r);
    // toggled fires for the button going up as well as the one going down, so only the one going
    // down sounds.
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Appliquer();
    });
  }
  BoutonDuree(std::clamp(duree, 1, 6))->setChecked(true);
  rasgueado_ = new QCheckBox(Legende(kBrush, 3, "Rasgueado"), this);
  rasgueado_->setObjectName("CB_Rasgueado");
  rasgueado_->setChecked(rasgueado);
  connect(rasgueado_, &QCheckBox::toggled, this, [this] { Appliquer(); });
  ecouter_ = NouveauBoutonEcouter(kBrush, 4, this);
  ecouter_->setChecked(ecouter);
  connect(ecouter_, &QPushButton::toggled, this, [this] { Appliquer(); });
  auto* bas = new QHBoxLayout;
  bas->addWidget(rasgueado_);
  bas->addStretch();
  bas->addWidget(ecouter_);
  auto* v = new QVBoxLayout(this);
  v->addWidget(groupe);
  v->addLayout(bas);
  v->addWidget(RangeeBoutons(this));
}

void TFEffetBrush::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Held back until the first event-loop pass after showing, as for the grace note.
  QTimer::singleShot(0, this, [this] {
    ouverture_ = false;
    Appliquer();
  });
}

// Only sounds the brush; the caller reads the values through Reponse.
void TFEffetBrush::Appliquer() {
  if (ouverture_) return;
  if (ecouter_->isChecked() && Ecouter) Ecouter(Reponse());
}

BrushAnswer TFEffetBrush::Reponse() const {
  BrushAnswer r;
  for (int d = 1; d <= 6; ++d)
    if (BoutonDuree(d)->isChecked()) r.Duree = d;
  r.Rasgueado = rasgueado_->isChecked();
  return r;
}

bool TFEffetBrush::EcouterEnfonce() const { return ecouter_->isChecked(); }

// ---- text

TFText::TFText(const std::string& texte, QWidget* parent) : QDialog(parent) {
  setObjectName("TFText");
  setWindowTitle(Legende(kTexte, 1, "Text"));
  champ_ = new QLineEdit(this);
  champ_->setObjectName("Ed_Text");
  // The field limits input to cTexte::kLongueurMax characters, and Texte cuts to the same length
  // again.
  champ_->setMaxLength(cTexte::kLongueurMax);
  champ_->setText(Q(texte));
  champ_->selectAll();
  champ_->setMinimumWidth(280);
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(Legende(kTexte, 2, "Text"), this));
  h->addWidget(champ_);
  auto* v = new QVBoxLayout(this);
  v->addLayout(h);
  v->addWidget(RangeeBoutons(this));
}

// The length is counted in QString units, and the text is handed back as a UTF-8 std::string.
std::string TFText::Texte() const { return champ_->text().left(cTexte::kLongueurMax).toStdString(); }

}  // namespace fw
