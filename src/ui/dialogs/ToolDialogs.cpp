/*
 * Builds the score tool dialogs: a semitone shift with an all-tracks box, a bar range for string
 * placement, and the shared layout of the let ring, palm mute and dynamics assistants. One helper
 * makes every bar field and clamps its start value to 1..bar count. A per-kind table gives each
 * assistant's caption section and entry offsets. Each assistant row holds a string check box plus
 * either a Yes/No pair or eight dynamics buttons. LignesOuiNon and LignesNuance read these rows
 * back, and accept hands the whole dialog to Appliquer, closing only when it returns no error.
 */
#include "ui/dialogs/ToolDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/Texts.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "ui/common/ScreenFit.h"

namespace fw {

namespace {

constexpr std::string_view kTransposer = "DLG_ASS_TR_000";
constexpr std::string_view kDoigte = "DLG_ASS_FG_000";

// A bar field ranging 1..max. A max below 1 still gives 1..1, and the start value is clamped, so
// max 12 with valeur 20 starts at 12.
QSpinBox* Champ(QWidget* parent, const char* nom, int max, int valeur) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(nom);
  s->setRange(1, std::max(1, max));
  s->setValue(std::clamp(valeur, 1, std::max(1, max)));
  return s;
}

// "Bars : [a] to [b]" with the texts of a section's entries.
QHBoxLayout* Plage(QWidget* parent, std::string_view section, int offsetDe, QSpinBox* a, QSpinBox* b) {
  // `offsetDe` is the entry of the first label, and the second label is the next entry, so each
  // section must keep the two captions consecutive.
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(Legende(section, offsetDe, "Bars :"), parent));
  h->addWidget(a);
  h->addWidget(new QLabel(Legende(section, offsetDe + 1, "to"), parent));
  h->addWidget(b);
  h->addStretch();
  return h;
}

}  // namespace

// ---- transposition

TFTransposition::TFTransposition(QWidget* parent) : QDialog(parent) {
  setObjectName("TFTransposition");
  setWindowTitle(Legende(kTransposer, 1, "Transpose"));
  valeur_ = new QComboBox(this);
  valeur_->setObjectName("Valeur");
  // Items run from +12 down to -12, 25 in all, so index 12 is the zero shift. Positive values
  // carry an explicit plus sign.
  for (int v = 12; v >= -12; --v) valeur_->addItem(v > 0 ? QString("+%1").arg(v) : QString::number(v));
  valeur_->setCurrentIndex(12);  // "0"
  toutes_ = new QCheckBox(Legende("DLG400_ASS_TR_000", 1, "Transpose all tracks"), this);
  toutes_->setObjectName("CB_AllTracks");
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(Legende(kTransposer, 2, "Semitones :"), this));
  h->addWidget(valeur_);
  h->addStretch();
  auto* v = new QVBoxLayout(this);
  v->addLayout(h);
  v->addWidget(toutes_);
  v->addWidget(RangeeBoutons(this));
}

// The shift is read back from the item text. QString::toInt accepts a leading sign, so "+3" gives
// 3 and "-12" gives -12.
int TFTransposition::Demitons() const { return valeur_->currentText().toInt(); }
bool TFTransposition::ToutesPistes() const { return toutes_->isChecked(); }

// ---- string placement

TFAssistantDoigte::TFAssistantDoigte(int nbMesures, int mesDeb, int mesFin, QWidget* parent) : QDialog(parent) {
  setObjectName("TFAssistantDoigte");
  setWindowTitle(Legende(kDoigte, 1, "Automatic string placement"));
  mesDeb_ = Champ(this, "MesDeb", nbMesures, mesDeb);
  mesFin_ = Champ(this, "MesFin", nbMesures, mesFin);
  auto* v = new QVBoxLayout(this);
  v->addLayout(Plage(this, kDoigte, 2, mesDeb_, mesFin_));
  v->addWidget(RangeeBoutons(this));
  LaisserLaPlaceAuTitre(this);
}

// Equal bars form a one-bar range and pass. A reversed range keeps the dialog open with focus on
// the last bar.
void TFAssistantDoigte::accept() {
  if (mesFin_->value() < mesDeb_->value()) {
    if (Erreur) Erreur(Traduire("Dlg-SaisieIncorrecte"));
    mesFin_->setFocus();
    return;
  }
  QDialog::accept();
}

// ---- the assistants

namespace {

// The caption source of one assistant kind: the section key, the object name, the fallback title
// and the entry of the first range label. The following entries keep the order in the field's
// comment, so offsetPlage + 2 is the string caption, + 3 Yes and + 4 No.
struct TextesAssistant {
  std::string_view section;
  std::string_view nom;
  std::string_view titre;
  int offsetPlage;  // "Bars :", then "to", "String #1", "Yes", "No"
};

// Dynamic leaves the switch and reaches the final return, so the function returns a value for
// every enumerator.
TextesAssistant Textes(TFAssistantCordes::Genre g) {
  switch (g) {
    case TFAssistantCordes::Genre::LetRing:
      return {"DLG_ASS_LR_000", "TFAssistantLetRing", "Let Ring Selector", 2};
    case TFAssistantCordes::Genre::PalmMute:
      return {"DLG400_ASS_PM_000", "TFAssistantPalmMute", "Palm Mute Selector", 2};
    case TFAssistantCordes::Genre::Dynamic:
      break;
  }
  return {"DLG300_ASS_DY_000", "TFAssistantDynamic", "Dynamic Selector", 2};
}

// Indexed by d - 1 for button d (1..8), from softest to loudest; the hints use the same index.
constexpr const char* kNuances[8] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
constexpr const char* kBullesNuances[8] = {"(very) pianissimo", "pianissimo", "piano", "mezzo piano",
                                           "mezzo forte", "forte", "fortissimo", "(very) fortissimo"};
// The dynamics section holds the button hints after its error text.
constexpr int kOffsetBullesNuances = 8;

}  // namespace

// Both bar fields start on `mesure`, which makes a one-bar range.
TFAssistantCordes::TFAssistantCordes(Genre genre, int nbMesures, int nbCordes, int mesure, QWidget* parent)
    : QDialog(parent), genre_(genre) {
  const TextesAssistant t = Textes(genre);
  setObjectName(QString::fromUtf8(t.nom.data(), static_cast<int>(t.nom.size())));
  setWindowTitle(Legende(t.section, 1, t.titre));
  mesDeb_ = Champ(this, "MesDeb", nbMesures, mesure);
  mesFin_ = Champ(this, "MesFin", nbMesures, mesure);
  auto* grille = new QGridLayout;
  // For each row, CordeDeLigne gives the string number. A result of 0 gives a row labelled "-"
  // whose check box and buttons are all disabled.
  for (int r = 1; r <= NB_LIGNES_ASSISTANT; ++r) {
    const size_t i = Index(r);
    const int corde = CordeDeLigne(r, nbCordes);
    std::string nom = corde ? Substitute(Caption(t.section, t.offsetPlage + 2, "String #1"), std::to_string(corde))
                            : std::string("-");
    auto* coche = new QCheckBox(Q(nom), this);
    coche->setObjectName(QString("CB%1").arg(r));
    coche->setEnabled(corde != 0);
    coches_[i] = coche;
    grille->addWidget(coche, r, 0);
    if (genre == Genre::Dynamic) {
      // One exclusive group per row, with button ids 1..8, so checkedId gives the chosen dynamic
      // directly. The button whose id is NUANCE_DEFAUT starts checked.
      auto* groupe = new QButtonGroup(this);
      for (int d = 1; d <= 8; ++d) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString("BT_DynaNote_%1_%2").arg(d).arg(r));
        b->setText(kNuances[d - 1]);
        b->setToolTip(Legende(t.section, kOffsetBullesNuances + d - 1, kBullesNuances[d - 1]));
        b->setCheckable(true);
        b->setEnabled(corde != 0);
        b->setChecked(d == NUANCE_DEFAUT);
        groupe->addButton(b, d);
        grille->addWidget(b, r, d);
      }
      nuances_[i] = groupe;
    } else {
      // Each row's pair is exclusive on its own.
      auto* groupe = new QButtonGroup(this);
      auto* oui = new QRadioButton(Legende(t.section, t.offsetPlage + 3, "Yes"), this);
      auto* non = new QRadioButton(Legende(t.section, t.offsetPlage + 4, "No"), this);
      oui->setObjectName(QString("RY%1").arg(r));
      non->setObjectName(QString("RN%1").arg(r));
      // Yes is the starting choice of every row.
      oui->setChecked(true);
      for (QRadioButton* b : {oui, non}) {
        b->setEnabled(corde != 0);
        groupe->addButton(b);
      }
      grille->addWidget(oui, r, 1);
      grille->addWidget(non, r, 2);
      oui_[i] = oui;
      non_[i] = non;
    }
  }
  auto* v = new QVBoxLayout(this);
  v->addLayout(Plage(this, t.section, t.offsetPlage, mesDeb_, mesFin_));
  v->addLayout(grille);
  v->addWidget(RangeeBoutons(this));
}

// Only dynamics rows have a group, so other kinds get null. The cast holds because each group
// contains only the tool buttons added in the constructor.
QToolButton* TFAssistantCordes::Nuance(int d, int ligne) const {
  QButtonGroup* g = nuances_[Index(ligne)];
  return g ? static_cast<QToolButton*>(g->button(d)) : nullptr;
}

// A row counts as checked only while its box is enabled, so rows without a string never reach the
// tool. A row without a Yes button, as in the dynamics kind, reads as Yes.
std::array<LigneOuiNon, NB_LIGNES_ASSISTANT> TFAssistantCordes::LignesOuiNon() const {
  std::array<LigneOuiNon, NB_LIGNES_ASSISTANT> l{};
  for (size_t i = 0; i < l.size(); ++i) {
    l[i].Cochee = coches_[i]->isEnabled() && coches_[i]->isChecked();
    l[i].Oui = !oui_[i] || oui_[i]->isChecked();
  }
  return l;
}

// The nuance is set only when the row has a group with a checked button (checkedId is -1 when none
// is checked). Otherwise LigneNuance keeps its default.
std::array<LigneNuance, NB_LIGNES_ASSISTANT> TFAssistantCordes::LignesNuance() const {
  std::array<LigneNuance, NB_LIGNES_ASSISTANT> l{};
  for (size_t i = 0; i < l.size(); ++i) {
    l[i].Cochee = coches_[i]->isEnabled() && coches_[i]->isChecked();
    if (nuances_[i] && nuances_[i]->checkedId() > 0) l[i].Nuance = static_cast<uint8_t>(nuances_[i]->checkedId());
  }
  return l;
}

// Without Appliquer the dialog simply closes. An error with a translation key shows that key's
// text; one without shows the caption at its own section and offset. In both cases the dialog
// stays open, and focus moves to the bar field named by the error, if any.
void TFAssistantCordes::accept() {
  if (!Appliquer) return QDialog::accept();
  const std::optional<ErreurAssistant> e = Appliquer(*this);
  if (!e) return QDialog::accept();
  if (Erreur) {
    if (!e->Cle.empty())
      Erreur("Dlg-Erreur", Traduire(e->Cle));
    else
      Erreur("Dlg-Erreur", Caption(e->Section, e->Offset, "No string selected."));
  }
  if (e->Focus == ErreurAssistant::Champ::MesDeb) mesDeb_->setFocus();
  if (e->Focus == ErreurAssistant::Champ::MesFin) mesFin_->setFocus();
}

}  // namespace fw
