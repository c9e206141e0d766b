/*
 * Builds the modal dialogs behind the bar commands and checks what is typed into them. Each
 * constructor lays out its fields, sets an object name that the shared button row uses as the help
 * key, and takes its texts from Legende or Caption with an English default. The caller runs the
 * dialog and reads the getters once it is accepted. Each overridden accept() sends a bad value to
 * Incorrect on a field and returns without closing. The marker list works through callbacks the
 * caller sets instead, and reloads itself from lister_ after any action that reports a change.
 */
#include "ui/dialogs/BarDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "model/Score.h"
#include "model/Texts.h"
#include "settings/Language.h"
#include "settings/MessageBox.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Help.h"
#include "ui/widgets/NumberField.h"
#include "view/MusicGlyphs.h"

namespace fw {

namespace {

// Language-file sections: each Legende or Caption call pairs one of these with an entry number and
// the English text the header calls built in.
constexpr std::string_view kCut = "DLG_CUT_000";
constexpr std::string_view kCopy = "DLG_COPY_000";
constexpr std::string_view kPaste = "DLG_PASTE_000";
constexpr std::string_view kTimes = "DLG_TIMES_000";
constexpr std::string_view kKey = "DLG400_KEYSIGN_000";
constexpr std::string_view kRepeat = "DLG_REPE_000";
constexpr std::string_view kEnding = "DLG_DIFE_000";
constexpr std::string_view kMarkers = "DLG300_MARKERS_000";

// A label in front of a field, the label's accelerator reaching the field.
QLabel* Etiquette(const QString& texte, QWidget* champ, QWidget* parent) {
  // setBuddy makes the label's &-accelerator move the focus to the field rather than to the label.
  auto* l = new QLabel(texte, parent);
  l->setBuddy(champ);
  return l;
}

// The combo's text as an integer, or nothing.
std::optional<int> Entier(const QComboBox* c) {
  // Spaces around the text are ignored, so " 6 " gives 6, while "6/8" or an empty text gives
  // nothing; Num() and Den() then fall back to 4.
  bool ok = false;
  const int v = c->currentText().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

// Entry 6 of the markers section, the name a new marker gets when none is typed.
std::string NomMarkerParDefaut() { return Caption(kMarkers, 6, "Marker"); }

std::string QuestionSupprimerMarker(const std::string& nom) {
  // Only the "%s" of the translated question is replaced by the marker's name, so a translation
  // must keep that marker for the name to appear.
  return ReplaceMarker(Caption(kMarkers, 7, "Delete the marker \"%s\"?"), "%s", nom);
}

// ---- DialogueMesure

DialogueMesure::DialogueMesure(QWidget* parent) : DialogueSaisie(parent) {}

// Each bar dialog names itself after its class (the cut dialog after its own
// help key) before it lays out its buttons.
QDialogButtonBox* DialogueMesure::Boutons(bool ouiNon) { return RangeeBoutons(this, Rangee().OuiNon(ouiNon)); }

// ---- cut, copy, clear

TFMesureCopier::TFMesureCopier(Mode mode, int mesure, int nbMesures, QWidget* parent)
    : DialogueMesure(parent), nbMesures_(std::max(1, nbMesures)) {
  // Clear is built like copy: it takes the copy section's labels and radio buttons and only
  // changes the title, to entry 2 of that section.
  const bool couper = mode == Mode::Couper;
  const std::string_view s = couper ? kCut : kCopy;
  setObjectName(couper ? "TFMesureCouper" : "TFMesureCopier");
  setWindowTitle(couper ? Legende(kCut, 1, "Cut") : mode == Mode::Copier ? Legende(kCopy, 1, "Copy") : Legende(kCopy, 2, "Clear"));
  // Both fields accept 1 to nbMesures_, which is at least 1, so a score reported with 0 bars still
  // gets a valid range of one bar.
  mesDeb_ = new ChampNombre("MesDeb", 1, nbMesures_, 4, this);
  mesFin_ = new ChampNombre("MesFin", 1, nbMesures_, 4, this);
  // Both ends start on the given bar, so OK at once acts on that single bar.
  mesDeb_->DefinirValeur(mesure);
  mesFin_->DefinirValeur(mesure);
  auto* grille = new QGridLayout;
  // The cut section numbers its labels 2 and 3 and the copy section 3 and 4, which is why the
  // entry depends on the mode.
  grille->addWidget(Etiquette(Legende(s, couper ? 2 : 3, "From bar"), mesDeb_->Edit(), this), 0, 0);
  grille->addWidget(mesDeb_, 0, 1);
  grille->addWidget(Etiquette(Legende(s, couper ? 3 : 4, "to bar"), mesFin_->Edit(), this), 0, 2);
  grille->addWidget(mesFin_, 0, 3);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grille);
  // Cut always acts on every track, so it shows an explanation where copy and clear show their
  // track choice.
  if (couper) {
    auto* texte = new QLabel(Legende(kCut, 4,
                               "This function cuts the bars on all tracks. To cut a bar on only one track, use the "
                               "Copy/Paste functions."),
                             this);
    texte->setWordWrap(true);
    v->addWidget(texte);
  } else {
    // The track choice exists only for copy and clear; in cut mode both pointers stay null, which
    // PisteSeule() checks for.
    toutesPistes_ = new QRadioButton(Legende(kCopy, 5, "&All tracks"), this);
    toutesPistes_->setObjectName("ToutesPistes");
    pisteEnCours_ = new QRadioButton(Legende(kCopy, 6, "&Current track only"), this);
    pisteEnCours_->setObjectName("PisteEnCours");
    // The current track is the default, so OK without a choice acts on one track only.
    pisteEnCours_->setChecked(true);
    v->addWidget(toutesPistes_);
    v->addWidget(pisteEnCours_);
  }
  v->addWidget(Boutons());
  mesDeb_->Selectionner();
}

int TFMesureCopier::Debut() const { return mesDeb_->Valeur().value_or(0); }
int TFMesureCopier::Fin() const { return mesFin_->Valeur().value_or(0); }
// False in cut mode (no buttons) and when "All tracks" is chosen.
bool TFMesureCopier::PisteSeule() const { return pisteEnCours_ && pisteEnCours_->isChecked(); }

void TFMesureCopier::accept() {
  const std::optional<int> a = mesDeb_->Valeur(), b = mesFin_->Valeur();
  // Both bars must lie in 1..nbMesures_ and the range must not run backwards: with 10 bars, 3 to 7
  // passes, 7 to 3 and 0 to 4 fail. Whichever part is wrong, the start field gets the focus.
  if (!a || !b || *a < 1 || *a > nbMesures_ || *b < 1 || *b > nbMesures_ || *b < *a) {
    Incorrect(mesDeb_);
    return;
  }
  QDialog::accept();
}

// ---- paste

TFMesureColler::TFMesureColler(int nbMesures, bool unePiste, QWidget* parent) : DialogueMesure(parent) {
  setObjectName("TFMesureColler");
  setWindowTitle(Legende(kPaste, 1, "Paste"));
  auto* icone = new QLabel(this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  // The question depends on whether the clipboard holds one track; "#1" is then replaced by the
  // bar count, e.g. 3 gives "Paste the 3 bar(s)...".
  const std::string texte =
      unePiste ? Caption(kPaste, 2, "Paste the #1 bar(s) of the clipboard on the current track?")
               : Caption(kPaste, 3, "Paste the #1 bar(s) of the clipboard on the tracks they were copied from?");
  auto* confirm = new QLabel(Q(Substitute(texte, std::to_string(nbMesures))), this);
  confirm->setObjectName("Confirm");
  confirm->setWordWrap(true);
  // 1 to 1024 repetitions, at most four digits typed; RepetitionSimple is set on this field only.
  nb_ = new ChampNombre("NbPasting", 1, 1024, 4, this);
  nb_->RepetitionSimple(true);
  nb_->DefinirValeur(1);
  auto* haut = new QHBoxLayout;
  haut->addWidget(icone, 0, Qt::AlignTop);
  haut->addWidget(confirm, 1);
  auto* fois = new QHBoxLayout;
  fois->addWidget(Etiquette(Legende(kPaste, 4, "Number of times"), nb_->Edit(), this));
  fois->addWidget(nb_);
  fois->addStretch(1);
  auto* groupe = new QGroupBox(this);
  auto* g = new QVBoxLayout(groupe);
  // The three placements are radio buttons of one group box, so exactly one is checked; the cursor
  // placement is the default.
  auCurseur_ = new QRadioButton(Legende(kPaste, 5, "Place the clipboard at the selection"), groupe);
  auCurseur_->setObjectName("OpAtSel");
  inserer_ = new QRadioButton(Legende(kPaste, 6, "Insert the clipboard before the selection"), groupe);
  inserer_->setObjectName("OpInsert");
  aLaFin_ = new QRadioButton(Legende(kPaste, 7, "Add the clipboard at the end of the score"), groupe);
  aLaFin_->setObjectName("OpEnd");
  auCurseur_->setChecked(true);
  g->addWidget(auCurseur_);
  g->addWidget(inserer_);
  g->addWidget(aLaFin_);
  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addLayout(fois);
  v->addWidget(groupe);
  v->addWidget(Boutons(true));
  nb_->Selectionner();
}

ChoixCollage TFMesureColler::Choix() const {
  ChoixCollage c;
  // An empty field counts as one repetition; the mode is Inserer or ALaFin when checked, otherwise
  // AuCurseur.
  c.Repetitions = nb_->Valeur().value_or(1);
  c.Mode = inserer_->isChecked() ? ModeCollage::Inserer : aLaFin_->isChecked() ? ModeCollage::ALaFin
                                                                                 : ModeCollage::AuCurseur;
  return c;
}

void TFMesureColler::accept() {
  const std::optional<int> n = nb_->Valeur();
  // Only emptiness and values below 1 are judged here; the upper end is left to the field's own
  // range.
  if (!n || *n < 1) {
    Incorrect(nb_);
    return;
  }
  QDialog::accept();
}

// ---- time signature

TFMesureSignature::TFMesureSignature(int num, int den, QWidget* parent) : DialogueMesure(parent) {
  setObjectName("TFMesureSignature");
  setWindowTitle(Legende(kTimes, 1, "Time signature"));
  num_ = new QComboBox(this);
  num_->setObjectName("SignNum");
  num_->setEditable(true);
  // The numerators offered are 1 to 32 and the denominators the powers of two up to 32, the same
  // sets accept() allows.
  for (int i = 1; i <= 32; ++i) num_->addItem(QString::number(i));
  den_ = new QComboBox(this);
  den_->setObjectName("SignDen");
  den_->setEditable(true);
  for (int d : {1, 2, 4, 8, 16, 32}) den_->addItem(QString::number(d));
  // The arrow keys step from the list entry shown: the current entry follows
  // the text, whether set here or typed.
  for (QComboBox* liste : {num_, den_}) {
    // findText returns -1 for a typed value that is not in the list (e.g. 7 as a denominator), and
    // the index is then left where it was.
    connect(liste, &QComboBox::editTextChanged, liste, [liste](const QString& texte) {
      const int i = liste->findText(texte);
      if (i >= 0 && i != liste->currentIndex()) liste->setCurrentIndex(i);
    });
  }
  // Set after the connection above, so the list entry already follows the initial values.
  num_->setEditText(QString::number(num));
  den_->setEditText(QString::number(den));
  tout_ = new QCheckBox(Legende(kTimes, 2, "Until the end"), this);
  tout_->setObjectName("ApplyAll");
  auto* fraction = new QVBoxLayout;
  fraction->addWidget(num_);
  auto* trait = new QFrame(this);
  trait->setFrameShape(QFrame::HLine);
  fraction->addWidget(trait);
  fraction->addWidget(den_);
  auto* v = new QVBoxLayout(this);
  v->addLayout(fraction);
  v->addWidget(tout_);
  v->addWidget(Boutons());
  num_->setFocus();
}

int TFMesureSignature::Num() const { return Entier(num_).value_or(4); }
int TFMesureSignature::Den() const { return Entier(den_).value_or(4); }
bool TFMesureSignature::JusquALaFin() const { return tout_->isChecked(); }

void TFMesureSignature::accept() {
  const std::optional<int> n = Entier(num_), d = Entier(den_);
  // The denominator must be one of the six listed values; the numerator must lie in 1..32. Either
  // fault focuses the numerator.
  const bool denOk = d && (*d == 1 || *d == 2 || *d == 4 || *d == 8 || *d == 16 || *d == 32);
  if (!n || *n < 1 || *n > 32 || !denOk) {
    Incorrect(num_);
    return;
  }
  QDialog::accept();
}

// ---- key signature

QStringList TFMesureKeySignature::Noms(int mode) {
  // The 15 names run from seven flats to seven sharps, so entry 0 is key -7, entry 7 has no
  // accidental, and entry 14 is key +7.
  if (mode == 1)
    return {"Abm (bbbbbbb)", "Ebm (bbbbbb)", "Bbm (bbbbb)", "Fm (bbbb)", "Cm (bbb)", "Gm (bb)", "Dm (b)", "Am",
            "Em (#)", "Bm (##)", "F#m (###)", "C#m (####)", "G#m (#####)", "D#m (######)", "A#m (#######)"};
  return {"Cb (bbbbbbb)", "Gb (bbbbbb)", "Db (bbbbb)", "Ab (bbbb)", "Eb (bbb)", "Bb (bb)", "F (b)", "C",
          "G (#)", "D (##)", "A (###)", "E (####)", "B (#####)", "F# (######)", "C# (#######)"};
}

TFMesureKeySignature::TFMesureKeySignature(int tonalite, int mode, bool cleFa, QWidget* parent)
    : DialogueMesure(parent), cleFa_(cleFa) {
  setObjectName("TFMesureKeySignature");
  setWindowTitle(Legende(kKey, 1, "Key signature"));
  liste_ = new QComboBox(this);
  liste_->setObjectName("Ed_Tonalite");
  auto* groupe = new QGroupBox(Legende(kKey, 2, "Mode"), this);
  groupe->setObjectName("Ed_TonaliteMode");
  majeur_ = new QRadioButton(Legende(kKey, 3, "major"), groupe);
  majeur_->setObjectName("Majeur");
  mineur_ = new QRadioButton(Legende(kKey, 4, "minor"), groupe);
  mineur_->setObjectName("Mineur");
  (mode == 1 ? mineur_ : majeur_)->setChecked(true);
  auto* g = new QHBoxLayout(groupe);
  g->addWidget(majeur_);
  g->addWidget(mineur_);
  tout_ = new QCheckBox(Legende(kKey, 5, "Until the end"), this);
  tout_->setObjectName("ApplyAll");
  tout_->setChecked(true);
  image_ = new QLabel(this);
  image_->setObjectName("Apercu");
  image_->setFrameShape(QFrame::Panel);
  image_->setFrameShadow(QFrame::Sunken);
  MajNoms();
  // Keys outside -7..7 are clamped before they become an index: 9 gives index 14, -8 gives index
  // 0.
  liste_->setCurrentIndex(std::clamp(tonalite, -7, 7) + 7);
  // Connected only after the first fill and selection, so building the dialog does not redraw for
  // each step.
  connect(liste_, &QComboBox::currentIndexChanged, this, [this] { Dessiner(); });
  // Watching the major button alone is enough: the two buttons share the group box, so checking
  // minor also unchecks major and fires this.
  connect(majeur_, &QRadioButton::toggled, this, [this] { MajNoms(); });
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(liste_);
  gauche->addWidget(groupe);
  gauche->addWidget(tout_);
  gauche->addStretch(1);
  auto* h = new QHBoxLayout;
  h->addLayout(gauche);
  h->addWidget(image_);
  auto* v = new QVBoxLayout(this);
  v->addLayout(h);
  v->addWidget(Boutons());
  Dessiner();
}

void TFMesureKeySignature::MajNoms() {
  // The index is kept across the refill, so switching major and minor keeps the same accidentals
  // and only renames the entries.
  const int i = liste_->currentIndex();
  // Blocks currentIndexChanged while the list is cleared and refilled; Dessiner is then called
  // once at the end.
  const QSignalBlocker bloque(liste_);
  liste_->clear();
  liste_->addItems(Noms(Mode()));
  // An index of -1 (no entry yet) falls back to entry 7, the key without accidentals.
  liste_->setCurrentIndex(i < 0 ? 7 : i);
  Dessiner();
}

int TFMesureKeySignature::Tonalite() const { return liste_->currentIndex() - 7; }
int TFMesureKeySignature::Mode() const { return mineur_->isChecked() ? 1 : 0; }
bool TFMesureKeySignature::JusquALaFin() const { return tout_->isChecked(); }

void TFMesureKeySignature::Dessiner() {
  // A staff of five lines 7 px apart; staff position p (two per line) is at
  // y = haut + (38 - (p + b)) * 3.5, b = 0 for the treble clef, -2 for the bass clef.
  constexpr int kLargeur = 120, kHauteur = 70;
  constexpr double kHaut = 21;
  // The preview is redrawn into a fresh 120×70 image each time; Apercu() hands out this same
  // image.
  apercu_ = QImage(kLargeur, kHauteur, QImage::Format_RGB32);
  apercu_.fill(Qt::white);
  QPainter p(&apercu_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  // Lines at y = 21, 28, 35, 42 and 49, 7 px apart, from x = 4 to 116.
  for (int k = 0; k < 5; ++k) p.drawLine(QPointF(4, kHaut + 7 * k), QPointF(kLargeur - 4, kHaut + 7 * k));
  const view::GlyphesMusique& g = view::GlyphesMusique::Instance();
  // Shifting every accidental by two staff positions moves it down one staff line for the bass
  // clef.
  const int b = cleFa_ ? -2 : 0;
  if (g.Disponible()) {
    // The treble clef sits on its G line (the fourth from the top), the bass clef on its F line (the second).
    g.Dessiner(p, cleFa_ ? view::Symbole::CleFa : view::Symbole::CleSol, view::kTailleCles, 10,
               cleFa_ ? kHaut + 7 : kHaut + 21, Qt::black);
  }
  // The key's sign picks the table (sharps when positive) and its size the count drawn; key 0
  // draws no accidental.
  const int k = Tonalite();
  // Staff positions of the accidentals in the order they are added. With the treble clef, the
  // first sharp at 38 gives y = 21 + (38 − 38) × 3.5 = 21, the top line. The first flat at 34
  // gives 21 + 4 × 3.5 = 35, the middle line.
  static constexpr int kDieses[7] = {38, 35, 39, 36, 33, 37, 34};
  static constexpr int kBemols[7] = {34, 37, 33, 36, 32, 35, 31};
  const int n = std::abs(k);
  for (int i = 1; i <= n; ++i) {
    const int pos = (k > 0 ? kDieses : kBemols)[i - 1];
    const double y = kHaut + (38 - (pos + b)) * 3.5;
    // Each accidental sits 6 px right of the one before, from x = 36, so seven end at x = 72,
    // inside the 120 px image.
    const double x = 30 + 6 * i;
    if (g.Disponible()) {
      g.Dessiner(p, k > 0 ? view::Symbole::Diese : view::Symbole::Bemol, view::kTailleTetes, x, y, Qt::black);
    } else {
      // Without the music font a plain "#" or "b" is drawn, moved so the letter sits roughly
      // centred on its position.
      p.drawText(QPointF(x - 3, y + 4), k > 0 ? "#" : "b");
    }
  }
  p.end();
  image_->setPixmap(QPixmap::fromImage(apercu_));
}

// ---- repeat close

// The field starts at 1, but 0 typed is taken.
TFMesureRenvoiFin::TFMesureRenvoiFin(QWidget* parent)
    : DialogueNombre({.nom = "TFMesureRenvoiFin",
                      .titre = Legende(kRepeat, 1, "Repeat close"),
                      .etiquette = Legende(kRepeat, 2, "Number of repeats"),
                      .champ = "Ed_NbRenv",
                      .minimum = 1,
                      .maximum = 99,
                      .chiffres = 2,
                      .valeur = 1},
                     parent) {
  AccepterDes(0);
}

// ---- alternate ending

TFMesureRepet::TFMesureRepet(int propose, QWidget* parent) : DialogueMesure(parent) {
  setObjectName("TFMesureRepet");
  setWindowTitle(Legende(kEnding, 1, "Alternate endings"));
  // Shows the proposed number read-only and out of the tab order; only the field beside it is
  // edited.
  auto* de = new QLineEdit(QString::number(propose), this);
  de->setObjectName("Ed_De");
  de->setReadOnly(true);
  de->setFocusPolicy(Qt::NoFocus);
  de->setMaximumWidth(40);
  nb_ = new ChampNombre("Ed_NbRepet", 1, 99, 2, this);
  nb_->DefinirValeur(propose);
  auto* h = new QHBoxLayout;
  // The label in front reuses the title's entry 1 of the same section.
  h->addWidget(new QLabel(Legende(kEnding, 1, "Alternate endings"), this));
  h->addWidget(de);
  h->addWidget(Etiquette(Q(Traduire("Repet-A")), nb_->Edit(), this));
  h->addWidget(nb_);
  auto* v = new QVBoxLayout(this);
  v->addLayout(h);
  v->addWidget(Boutons());
  nb_->Selectionner();
}

int TFMesureRepet::Numero() const { return nb_->Valeur().value_or(0); }

void TFMesureRepet::accept() {
  const std::optional<int> n = nb_->Valeur();
  // Rejects an empty field and 0; any other limit comes from the field's 1..99 range.
  if (!n || *n == 0) {
    Incorrect(nb_);
    return;
  }
  QDialog::accept();
}

// ---- marker

TFMesureMarker::TFMesureMarker(bool edition, int mesure, bool mesureModifiable, int nbMesures, const std::string& nom,
                               int32_t couleur, QWidget* parent)
    : DialogueMesure(parent), nbMesures_(std::max(1, nbMesures)) {
  setObjectName("TFMesureMarker");
  setWindowTitle(edition ? Legende(kMarkers, 2, "Edit a Marker") : Legende(kMarkers, 1, "Insert a Marker"));
  mesure_ = new ChampNombre("MesDeb", 1, nbMesures_, 4, this);
  mesure_->DefinirValeur(mesure);
  // When the bar cannot change, the field shows it greyed out; accept() still checks its value
  // against 1..nbMesures_.
  mesure_->setEnabled(mesureModifiable);
  nom_ = new QLineEdit(Q(nom), this);
  nom_->setObjectName("Ed_Nom");
  couleurBouton_ = new QPushButton(this);
  couleurBouton_->setObjectName("BT_Couleur");
  couleurBouton_->setFixedSize(40, 22);
  DefinirCouleur(couleur);
  // Asks ChoisirCouleur when the caller has set it, otherwise DemanderCouleur; an empty answer
  // (cancelled) keeps the current colour.
  connect(couleurBouton_, &QPushButton::clicked, this, [this] {
    std::optional<int32_t> c;
    if (ChoisirCouleur) {
      c = ChoisirCouleur(couleur_);
    } else {
      c = DemanderCouleur(this, couleur_);
    }
    if (c) DefinirCouleur(*c);
  });
  auto* grille = new QGridLayout;
  grille->addWidget(Etiquette(Legende(kMarkers, 3, "Bar"), mesure_->Edit(), this), 0, 0);
  grille->addWidget(mesure_, 0, 1, Qt::AlignLeft);
  grille->addWidget(Etiquette(Legende(kMarkers, 4, "Name"), nom_, this), 1, 0);
  grille->addWidget(nom_, 1, 1);
  grille->addWidget(Etiquette(Legende(kMarkers, 5, "Colour"), couleurBouton_, this), 2, 0);
  grille->addWidget(couleurBouton_, 2, 1, Qt::AlignLeft);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grille);
  v->addWidget(Boutons());
  setMinimumWidth(320);
  // The focus goes to the first field that can be edited: the bar, or else the name with its text
  // selected so typing replaces it.
  if (mesureModifiable) {
    mesure_->Selectionner();
  } else {
    nom_->setFocus();
    nom_->selectAll();
  }
}

int TFMesureMarker::Mesure() const { return mesure_->Valeur().value_or(0); }
std::string TFMesureMarker::Nom() const { return nom_->text().toStdString(); }

void TFMesureMarker::DefinirCouleur(int32_t c) {
  couleur_ = c;
  // The button's face shows the stored colour, so couleur_ and the button never disagree.
  PeindreBouton(couleurBouton_, c);
}

void TFMesureMarker::accept() {
  const std::optional<int> m = mesure_->Valeur();
  // The bar must lie in 1..nbMesures_, the same range the field was built with.
  if (!m || *m < 1 || *m > nbMesures_) {
    Incorrect(mesure_);
    return;
  }
  QDialog::accept();
}

// ---- marker list

TFListMarkers::TFListMarkers(std::function<std::vector<std::pair<int, std::string>>()> lister, QWidget* parent)
    : QDialog(parent), lister_(std::move(lister)) {
  setObjectName("TFListMarkers");
  setWindowTitle(Legende(kMarkers, 8, "Markers List"));
  liste_ = new QTreeWidget(this);
  liste_->setObjectName("ListeMarkers");
  liste_->setRootIsDecorated(false);
  liste_->setHeaderLabels({Legende(kMarkers, 9, "Pos"), Legende(kMarkers, 10, "Name")});
  liste_->setColumnWidth(0, 50);
  liste_->setColumnWidth(1, 170);
  // autoDefault is off, so Enter in the dialog does not press a list button that happens to have
  // the focus.
  const auto bouton = [this](const char* nom, int offset, const char* texte) {
    auto* b = new QPushButton(Legende(kMarkers, offset, texte), this);
    b->setObjectName(nom);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* ajouter = bouton("BT_Ajouter", 11, "&Add...");
  QPushButton* modifier = bouton("BT_Modifier", 12, "&Edit...");
  QPushButton* supprimer = bouton("BT_Supprimer", 13, "&Delete");
  QPushButton* aller = bouton("BT_Aller", 14, "&Go");
  QPushButton* fermer = BoutonFermer(this, Legende(kMarkers, 15, "&Close"), true);
  connect(ajouter, &QPushButton::clicked, this, [this] {
    // The list is read again only when the callback reports a change; an unset callback does
    // nothing.
    if (Ajouter && Ajouter()) Relire();
  });
  connect(modifier, &QPushButton::clicked, this, [this] {
    // MesureChoisie() is 0 with no current row, so Edit and Delete then do nothing.
    if (const int m = MesureChoisie(); m > 0 && Modifier && Modifier(m)) Relire();
  });
  connect(supprimer, &QPushButton::clicked, this, [this] {
    if (const int m = MesureChoisie(); m > 0 && Supprimer && Supprimer(m)) Relire();
  });
  connect(aller, &QPushButton::clicked, this, [this] {
    // Go passes the row's 1-based rank in the list, not the bar stored in the row; in bar order
    // the third row is marker 3.
    const int i = liste_->indexOfTopLevelItem(liste_->currentItem());
    if (i >= 0 && Aller) Aller(i + 1);
  });
  // A double click on a row does what Edit does, through the button's own click.
  connect(liste_, &QTreeWidget::itemDoubleClicked, modifier, &QPushButton::click);
  auto* boutons = new QVBoxLayout;
  for (QPushButton* b : {ajouter, modifier, supprimer, aller}) boutons->addWidget(b);
  boutons->addStretch(1);
  boutons->addWidget(BoutonAide(this, "TFListMarkers"));
  boutons->addWidget(fermer);
  auto* h = new QHBoxLayout(this);
  h->addWidget(liste_, 1);
  h->addLayout(boutons);
  resize(380, 260);
  Relire();
}

void TFListMarkers::Relire() {
  // The current row is remembered by position, because the rows are rebuilt from scratch.
  const int avant = liste_->indexOfTopLevelItem(liste_->currentItem());
  liste_->clear();
  for (const auto& [mesure, nom] : lister_()) {
    auto* item = new QTreeWidgetItem(liste_, {QString::number(mesure), Q(nom)});
    // The bar is kept in the row's data, so MesureChoisie() does not have to parse the shown text.
    item->setData(0, Qt::UserRole, mesure);
  }
  // The old position is clamped to the new size: with row 4 of 5 current and one marker deleted,
  // row 3 of 4 becomes current; with row -1 before, row 0 does. An empty list has no current row.
  if (liste_->topLevelItemCount() > 0)
    liste_->setCurrentItem(liste_->topLevelItem(std::clamp(avant, 0, liste_->topLevelItemCount() - 1)));
}

int TFListMarkers::MesureChoisie() const {
  const QTreeWidgetItem* item = liste_->currentItem();
  // 0 means no marker, since valid bars start at 1.
  return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// ---- go to bar

TFMesureAllerA::TFMesureAllerA(int courante, int nbMesures, QWidget* parent)
    : DialogueNombre({.nom = "TFMesureAllerA",
                      .titre = Legende("DLG400_GOTO_000", 1, "Go to bar..."),
                      .etiquette = Legende("DLG400_GOTO_000", 2, "Bar"),
                      .champ = "NumBar",
                      .minimum = 1,
                      .maximum = std::max(1, nbMesures),
                      .chiffres = 4,
                      .valeur = courante},
                     parent) {}

// ---- tempo

TFTempo::TFTempo(int tempo, QWidget* parent)
    : DialogueNombre({.nom = "TFTempo",
                      .titre = Legende("DLG400_TEMPO_000", 1, "Tempo"),
                      .etiquette = Legende("DLG400_TEMPO_000", 2, "Tempo (quarter notes a minute)"),
                      .champ = "Ed_NbRenv",
                      .minimum = 1,
                      .maximum = 400,
                      .chiffres = 3,
                      .valeur = tempo},
                     parent) {}

}  // namespace fw
