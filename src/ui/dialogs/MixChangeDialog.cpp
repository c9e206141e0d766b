/*
 * Builds the mix table change dialog and reads its answer. It has eight rows (instrument, six
 * levels, tempo), and each row's controls show only while its check box is checked. jauges_ holds
 * rows 1..6 at indices 0..5, and transitions_ and toutes_ hold rows 1..7 at 0..6. The constructor
 * fills the rows from the channel and tempo, then from an existing event when one is given. accept
 * refuses an empty or zero tempo, and Resultat turns the checked rows into a cTableMixEvent.
 */
#include "ui/dialogs/MixChangeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/Rounding.h"
#include "model/Texts.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "settings/MessageBox.h"
#include "ui/common/Dialogs.h"
#include "ui/widgets/MixerTable.h"
#include "ui/widgets/NumberField.h"

namespace fw {

namespace {
constexpr std::string_view kMix = "DLG400_MIX_000";
}  // namespace

TFChgtParam::TFChgtParam(const std::vector<std::string>& instruments, const MidiChannel& canal, int tempo,
                         const cTableMixEvent* existant, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TFChgtParam");
  setWindowTitle(Legende(kMix, 1, "Mix Table Change Event"));
  auto* intro = new QLabel(Legende(kMix, 2, "Choose the parameter(s) to change from this beat, the new value(s) and the "
                                "duration(s) to apply the transition(s) :"),
                           this);
  intro->setWordWrap(true);
  const char* noms[8] = {"Instrument", "Volume", "Pan", "Chorus", "Reverb", "Phaser", "Tremolo", "Tempo"};
  const char* textes[8] = {"Intrument", "Volume", "Pan", "Chorus", "Reverb", "Phaser", "Tremolo", "Tempo"};
  auto* g = new QGridLayout;
  nouvelleValeur_ = new QLabel(Legende(kMix, 11, "New value"), this);
  transition_ = new QLabel(Legende(kMix, 12, "Transition"), this);
  g->addWidget(nouvelleValeur_, 0, 1);
  g->addWidget(transition_, 0, 2);
  // Index n of this list means a transition of n beats and index 0 an immediate one, so a combo's
  // current index is stored as the duration itself.
  QStringList durees{Legende(kMix, 13, "Immediatly")};
  for (int n = 1; n <= 16; ++n)
    durees << (n == 1 ? Legende(kMix, 14, "1 beat") : QString::fromStdString(Substitute(Caption(kMix, 15, "#1 beats"),
                                                                             std::to_string(n))));
  // Levels in the order of rows 1..6, which is also the order of MixValues.
  const uint8_t niveaux[6] = {canal.Volume, canal.Pan, canal.Chorus, canal.Reverb, canal.Phaser, canal.Tremolo};
  for (int ligne = 0; ligne < 8; ++ligne) {
    auto* c = new QCheckBox(Legende(kMix, 3 + ligne, textes[ligne]), this);
    c->setObjectName(QString("CB_") + noms[ligne]);
    cases_[static_cast<size_t>(ligne)] = c;
    connect(c, &QCheckBox::toggled, this, [this] { MajVisibilite(); });
    g->addWidget(c, ligne + 1, 0);
    if (ligne == 0) {
      instrument_ = new QComboBox(this);
      instrument_->setObjectName("L_Instrument");
      // Long patch names are not a reason for a very wide dialog.
      instrument_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      instrument_->setMinimumContentsLength(28);
      for (const std::string& i : instruments) instrument_->addItem(QString::fromStdString(i));
      // Clamped to the list, so an out-of-range channel instrument or an empty list still gives a
      // usable index.
      instrument_->setCurrentIndex(std::clamp(canal.Instrument, 0, std::max(0, instrument_->count() - 1)));
      g->addWidget(instrument_, 1, 1, 1, 2);
      continue;
    }
    if (ligne <= 6) {
      auto* j = new TFW_Jauge(this);
      j->setObjectName(QString("J_") + noms[ligne]);
      if (ligne == 2) j->SetMinValue(-24);
      // Gauges run at three times the stored level: a level of 8 sits at 24.
      j->SetPosition(3 * niveaux[ligne - 1]);
      jauges_[static_cast<size_t>(ligne - 1)] = j;
      g->addWidget(j, ligne + 1, 1);
    } else {
      tempo_ = new ChampNombre("J_Tempo", 1, 999, 3, this);
      tempo_->DefinirValeur(tempo);
      g->addWidget(tempo_, ligne + 1, 1, Qt::AlignLeft);
    }
    auto* l = new QComboBox(this);
    l->setObjectName(QString("L_") + noms[ligne]);
    l->addItems(durees);
    transitions_[static_cast<size_t>(ligne - 1)] = l;
    g->addWidget(l, ligne + 1, 2);
    auto* tout = new QCheckBox(Legende(kMix, 16, "All Tracks"), this);
    tout->setObjectName(QString("CB_") + noms[ligne] + "_All");
    toutes_[static_cast<size_t>(ligne - 1)] = tout;
    if (ligne == 7) {
      tout->setChecked(true);  // the tempo is the score's
      tout->setEnabled(false);
    }
    g->addWidget(tout, ligne + 1, 3);
  }
  // An existing event checks each row it sets; a negative value marks a row it leaves unset.
  // Transition indices are clamped to the 17 entries of the duration list.
  if (existant) {
    if (existant->MixInstrument >= 0) {
      cases_[0]->setChecked(true);
      instrument_->setCurrentIndex(existant->MixInstrument);
    }
    for (int k = 0; k < 6; ++k) {
      const auto i = static_cast<size_t>(k);
      if (existant->MixValues[i] < 0) continue;
      cases_[i + 1]->setChecked(true);
      jauges_[i]->SetPosition(3 * existant->MixValues[i]);
      transitions_[i]->setCurrentIndex(std::clamp<int>(existant->MixDuree[i], 0, 16));
      toutes_[i]->setChecked(existant->MixAllTracks[i]);
    }
    if (existant->MixTempo >= 0) {
      cases_[7]->setChecked(true);
      tempo_->DefinirValeur(existant->MixTempo);
      transitions_[6]->setCurrentIndex(std::clamp<int>(existant->MixDuree[6], 0, 16));
    }
  }
  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee().Aide("TFChgtParam"));
  QPushButton* effacer = boutons->addButton(Legende("DLG_000", 5, "C&lear"), QDialogButtonBox::ResetRole);
  effacer->setObjectName("BT_Clear");
  // Unchecks every row, which hides it, and the first six All Tracks boxes; the tempo's box stays
  // checked and disabled.
  connect(effacer, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : cases_) c->setChecked(false);
    for (int k = 0; k < 6; ++k) toutes_[static_cast<size_t>(k)]->setChecked(false);
  });
  auto* v = new QVBoxLayout(this);
  v->addWidget(intro);
  v->addLayout(g);
  v->addWidget(boutons);
  // Rows appear and disappear with their boxes; hidden, their controls keep
  // their room, so that no column moves and the width stays put.
  std::vector<QWidget*> variables{nouvelleValeur_, transition_, instrument_, tempo_};
  for (size_t i = 0; i < 7; ++i) {
    if (i < 6) variables.push_back(jauges_[i]);
    variables.push_back(transitions_[i]);
    variables.push_back(toutes_[i]);
  }
  for (QWidget* w : variables) {
    QSizePolicy place = w->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    w->setSizePolicy(place);
  }
  setMinimumWidth(560);
  MajVisibilite();
}

// The column headings show only while a level or tempo row is checked; the instrument row spans
// both columns and does not count.
void TFChgtParam::MajVisibilite() {
  bool niveau = false;
  instrument_->setVisible(cases_[0]->isChecked());
  for (int ligne = 1; ligne < 8; ++ligne) {
    const bool on = cases_[static_cast<size_t>(ligne)]->isChecked();
    niveau = niveau || on;
    if (ligne <= 6) {
      jauges_[static_cast<size_t>(ligne - 1)]->setVisible(on);
    } else {
      tempo_->setVisible(on);
    }
    transitions_[static_cast<size_t>(ligne - 1)]->setVisible(on);
    toutes_[static_cast<size_t>(ligne - 1)]->setVisible(on);
  }
  nouvelleValeur_->setVisible(niveau);
  transition_->setVisible(niveau);
}

// The tempo field is checked even when its row is unchecked. An empty or zero value is reported
// through Erreur when it is set, otherwise through a standard message box; the field is then
// selected and the dialog stays open.
void TFChgtParam::accept() {
  const std::optional<int> t = tempo_->Valeur();
  if (!t || *t == 0) {
    const std::string texte = Traduire("Dlg-SaisieIncorrecte");
    if (Erreur) {
      Erreur(texte);
    } else {
      ShowMessageBox(this, InvalidInputRequest());
    }
    tempo_->Selectionner();
    return;
  }
  QDialog::accept();
}

// No checked row gives no event at all. Rows left unchecked keep the values of a default
// cTableMixEvent.
std::optional<cTableMixEvent> TFChgtParam::Resultat() const {
  bool une = false;
  for (QCheckBox* c : cases_) une = une || c->isChecked();
  if (!une) return std::nullopt;
  cTableMixEvent e;
  if (cases_[0]->isChecked()) e.MixInstrument = static_cast<int8_t>(std::clamp(instrument_->currentIndex(), 0, 127));
  for (size_t i = 0; i < 6; ++i) {
    if (!cases_[i + 1]->isChecked()) continue;
    // Turns the gauge position back into a level: divided by three, rounded half to even and
    // clamped to 0..16, so a position of 26 gives 9.
    e.MixValues[i] = static_cast<int8_t>(std::clamp<int64_t>(RoundHalfEven(jauges_[i]->Position() / 3.0), 0, 16));
    e.MixDuree[i] = static_cast<uint8_t>(transitions_[i]->currentIndex());
    e.MixAllTracks[i] = toutes_[i]->isChecked();
  }
  if (cases_[7]->isChecked()) {
    // 120 applies only if the field is empty, which accept has already refused.
    e.MixTempo = tempo_->Valeur().value_or(120);
    e.MixDuree[6] = static_cast<uint8_t>(transitions_[6]->currentIndex());
  }
  return e;
}

}  // namespace fw
