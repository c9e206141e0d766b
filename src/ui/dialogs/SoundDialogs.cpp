/*
 * Builds the MIDI setup, speed trainer and instrument dialogs and reads their values back on
 * demand. TFMIDISetup lays out one grid row per port, 1 to 4, each with a device list, a patch
 * list, a listen button and a pitch-limit box. It keeps those widgets in three per-port arrays
 * that Reglages reads. Both the listen button and OK first refuse a device chosen on two ports.
 * TFSpeedTrainer keeps five spin boxes in the member order of ReglagesTrainer and checks the bar
 * range on OK. TFInstruments fills a tree whose items carry their program number in UserRole, and
 * reports each choice through Choisi before OK.
 */
#include "ui/dialogs/SoundDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/Texts.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"

namespace fw {

namespace {

constexpr std::string_view kMidiSetup = "DLG300_MIDISETUP_000";
constexpr std::string_view kTrainer = "DLG400_SPEEDTRAINER_000";

// The first entry of every device and patch list: the translated none text between dashes.
QString Aucun() { return Q("-" + Traduire("Gene-AucunPort") + "-"); }

// Puts the none entry at index 0, then the values in order, and selects `choisi`. An empty
// `choisi` selects none. A name that is not in the list makes findText give -1, which max turns
// into 0, so it also falls back to none. For example, values {"A","B"} with choisi "B" select
// index 2.
void Remplir(QComboBox* c, const std::vector<std::string>& valeurs, const std::string& choisi) {
  c->addItem(Aucun());
  for (const std::string& v : valeurs) c->addItem(Q(v));
  const int i = choisi.empty() ? 0 : c->findText(Q(choisi));
  c->setCurrentIndex(std::max(0, i));
}

// Index 0 (none) and no selection (-1) both give an empty string, which matches the
// empty-means-none rule of ReglagesMidi. Any other entry gives its text.
std::string Valeur(const QComboBox* c) { return c->currentIndex() <= 0 ? std::string() : c->currentText().toStdString(); }

}  // namespace

TFMIDISetup::TFMIDISetup(const std::vector<std::string>& peripheriques, const std::vector<std::string>& patchs,
                         const ReglagesMidi& courant, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TFMIDISetup");
  setWindowTitle(Legende(kMidiSetup, 1, "MIDI Setup"));
  auto* grille = new QGridLayout;
  grille->addWidget(new QLabel(Legende(kMidiSetup, 3, "Output device"), this), 0, 1);
  grille->addWidget(new QLabel(Legende(kMidiSetup, 4, "Instrument patch"), this), 0, 2);
  // Rows 1..4 are the ports, while row 0 holds the column headings and column 0 the port labels.
  // `i` is the 0-based index into the per-port arrays.
  for (int p = 1; p <= 4; ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    grille->addWidget(new QLabel(Q(Substitute(Caption(kMidiSetup, 2, "Port #1"), std::to_string(p))), this), p, 0);
    auto* dev = new QComboBox(this);
    dev->setObjectName(QString("MIDIOutputDevice%1").arg(p));
    Remplir(dev, peripheriques, courant.Peripheriques[i]);
    auto* patch = new QComboBox(this);
    patch->setObjectName(QString("MIDIOutputPatch%1").arg(p));
    Remplir(patch, patchs, courant.Patchs[i]);
    auto* ecouter = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), this);
    ecouter->setObjectName(QString("Ecouter%1").arg(p));
    ecouter->setToolTip(Legende(kMidiSetup, 5, "Play a sample with this output"));
    // The button captures its own row's device list. It plays nothing while two ports share a
    // device, so the error shows before any sound. A row set to none passes an empty string.
    connect(ecouter, &QPushButton::clicked, this, [this, dev] {
      if (DeuxFoisLeMeme()) return;
      if (Ecouter) Ecouter(Valeur(dev));
    });
    auto* limite = new QCheckBox(Legende(kMidiSetup, 6, "Limit pitch variations"), this);
    limite->setObjectName(QString("LimiterPitch1Ton%1").arg(p));
    limite->setChecked(courant.LimiterPitch[i]);
    grille->addWidget(dev, p, 1);
    grille->addWidget(patch, p, 2);
    grille->addWidget(ecouter, p, 3);
    grille->addWidget(limite, p, 4);
    // The dialog owns the widgets; these arrays only keep pointers for Reglages and the per-port
    // accessors, with port p at index p-1.
    peripheriques_[i] = dev;
    patchs_[i] = patch;
    limites_[i] = limite;
  }
  auto* note = new QLabel(Legende(kMidiSetup, 7,
                                    "Use the option 'Limit pitch variations' if the bend or slide effects sound "
                                    "wrong. Basic sound cards don't support pitch variations higher than 1 tone."),
                          this);
  note->setWordWrap(true);
  QDialogButtonBox* boutons = RangeeBoutons(this);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grille);
  v->addWidget(note);
  v->addWidget(boutons);
}

// Compares each pair of ports once (a < b), which makes six pairs for four ports. Empty values are
// skipped, so several ports may be set to none. It stops at the first repeated device, shows the
// error if a handler is set, and returns true. For example, ports 1 and 3 on the same device stop
// at a=0, b=2.
bool TFMIDISetup::DeuxFoisLeMeme() const {
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      const std::string x = Valeur(peripheriques_[static_cast<size_t>(a)]);
      if (!x.empty() && x == Valeur(peripheriques_[static_cast<size_t>(b)])) {
        if (Erreur) Erreur(Caption(kMidiSetup, 8, "The same device is chosen for two ports. Choose another device, or none."));
        return true;
      }
    }
  }
  return false;
}

// The dialog stays open while two ports share a device; DeuxFoisLeMeme has already shown the
// error.
void TFMIDISetup::accept() {
  if (DeuxFoisLeMeme()) return;
  QDialog::accept();
}

// Reads the four rows into a fresh ReglagesMidi, port p at index p-1, with empty strings for none.
ReglagesMidi TFMIDISetup::Reglages() const {
  ReglagesMidi r;
  for (size_t i = 0; i < 4; ++i) {
    r.Peripheriques[i] = Valeur(peripheriques_[i]);
    r.Patchs[i] = Valeur(patchs_[i]);
    r.LimiterPitch[i] = limites_[i]->isChecked();
  }
  return r;
}

TFSpeedTrainer::TFSpeedTrainer(const ReglagesTrainer& d, int nbMesures, QWidget* parent) : QDialog(parent) {
  setObjectName("TFSpeedTrainer");
  setWindowTitle(Legende(kTrainer, 1, "Speed Trainer"));
  // The starting values and their upper bounds follow ReglagesTrainer's order: first bar, last
  // bar, first tempo, last tempo, variation. The bar bounds are at least 1, so a score with no
  // bars still gives a valid range.
  const int valeurs[5] = {d.MesDeb, d.MesFin, d.TempoDeb, d.TempoFin, d.Variation};
  const int maxima[5] = {std::max(1, nbMesures), std::max(1, nbMesures), 999, 999, 999};
  for (size_t i = 0; i < 5; ++i) {
    auto* s = new QSpinBox(this);
    // Every field starts at 1 except the variation (index 4), which may be 0. setValue comes after
    // setRange, so it clamps a value outside the range: a last bar of 40 in a 32-bar score shows
    // 32.
    s->setRange(i == 4 ? 0 : 1, maxima[i]);
    s->setValue(valeurs[i]);
    s->setAccelerated(true);  // held arrows speed up
    champs_[i] = s;
  }
  auto* grille = new QGridLayout;
  grille->addWidget(new QLabel(Legende(kTrainer, 2, "Bars :"), this), 0, 0);
  grille->addWidget(champs_[0], 0, 1);
  grille->addWidget(new QLabel(Legende(kTrainer, 3, "to"), this), 0, 2);
  grille->addWidget(champs_[1], 0, 3);
  grille->addWidget(new QLabel(Legende(kTrainer, 4, "Tempos :"), this), 1, 0);
  grille->addWidget(champs_[2], 1, 1);
  grille->addWidget(new QLabel(Legende(kTrainer, 3, "to"), this), 1, 2);
  grille->addWidget(champs_[3], 1, 3);
  // The variation label spans columns 0..2, so its field lines up under the two upper fields in
  // column 3.
  grille->addWidget(new QLabel(Legende(kTrainer, 5, "Each pass tempo variation :"), this), 2, 0, 1, 3);
  grille->addWidget(champs_[4], 2, 3);
  QDialogButtonBox* boutons = RangeeBoutons(this);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grille);
  v->addWidget(boutons);
}

// The fields are read in aggregate order, so champs_ must stay in ReglagesTrainer's member order.
ReglagesTrainer TFSpeedTrainer::Reglages() const {
  return {champs_[0]->value(), champs_[1]->value(), champs_[2]->value(), champs_[3]->value(), champs_[4]->value()};
}

// Only the bar order is checked, so the tempos are taken as entered. On a reversed range the error
// shows, the last-bar field gets focus with its text selected, and the dialog stays open.
void TFSpeedTrainer::accept() {
  // The last bar cannot come before the first.
  if (champs_[1]->value() < champs_[0]->value()) {
    if (Erreur) Erreur(Traduire("Dlg-SaisieIncorrecte"));
    champs_[1]->setFocus();
    champs_[1]->selectAll();
    return;
  }
  QDialog::accept();
}

TFInstruments::TFInstruments(const std::vector<std::string>& programmes, bool generalMidi, bool batterie, int courant,
                             QWidget* parent)
    : QDialog(parent), instrument_(courant) {
  constexpr std::string_view kSection = "DLG_INSTR_000";
  // Sixteen family headings. In General MIDI mode, family f holds programs 8f..8f+7; for example,
  // family 3 (Guitars) holds 24..31.
  constexpr const char* kFamilles[16] = {"Pianos", "Tuned Idiophones", "Organs", "Guitars", "Basses",
                                         "Strings and Timpani", "Ensemble Strings and Voices", "Brass", "Reeds",
                                         "Pipes", "Synth Leads", "Synth Pads", "Musical Effects", "Ethnic",
                                         "Percussion", "Sound Effects"};
  setObjectName("TFInstruments");
  setWindowTitle(Legende(kSection, 1, "Instruments"));
  arbre_ = new QTreeWidget(this);
  arbre_->setHeaderHidden(true);
  QTreeWidgetItem* choisi = nullptr;
  // Adds one choosable entry, either at top level or under a family, and stores its program number
  // in UserRole. The entry whose number equals `courant` is remembered for the first selection.
  auto entree = [&](QTreeWidgetItem* parentItem, int n, const QString& texte) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(arbre_);
    item->setText(0, texte);
    item->setData(0, Qt::UserRole, n);
    if (n == courant) choisi = item;
  };
  if (batterie) {
    // A drum track lists kit numbers 0..127 and does not use `programmes`.
    for (int n = 0; n < 128; ++n) entree(nullptr, n, Q(std::to_string(n) + " - " + Traduire("Gene-DrumKit") + " " + std::to_string(n)));
  } else if (generalMidi) {
    // Eight programs a family, each family whole.
    for (int f = 0; f < 16; ++f) {
      auto* famille = new QTreeWidgetItem(arbre_);
      famille->setText(0, Legende(kSection, f + 2, kFamilles[f]));
      // Headings store -1 so the two handlers below can tell them from programs.
      famille->setData(0, Qt::UserRole, -1);
      // The loop stops at the end of `programmes`, so a short list leaves the last families partly
      // or wholly empty.
      for (int n = 8 * f; n < 8 * f + 8 && n < static_cast<int>(programmes.size()); ++n)
        entree(famille, n, Q(programmes[static_cast<size_t>(n)]));
    }
  } else {
    for (size_t n = 0; n < programmes.size(); ++n) entree(nullptr, static_cast<int>(n), Q(programmes[n]));
  }
  // The current entry is opened under its family and scrolled into view. This happens before the
  // connections below, so it does not call Choisi.
  if (choisi) {
    if (choisi->parent()) choisi->parent()->setExpanded(true);
    arbre_->setCurrentItem(choisi);
    arbre_->scrollToItem(choisi);
  }
  // Each change of the current item, by mouse or keys, updates instrument_ and calls Choisi at
  // once. Because instrument_ starts as `courant`, Instrument() answers that value when nothing is
  // chosen.
  connect(arbre_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    const int n = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (n < 0) return;  // a family heading chooses nothing
    instrument_ = n;
    if (Choisi) Choisi(n);
  });
  // Double-clicking a program accepts the dialog; double-clicking a heading never does.
  connect(arbre_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && item->data(0, Qt::UserRole).toInt() >= 0) accept();
  });
  QDialogButtonBox* boutons = RangeeBoutons(this);
  auto* v = new QVBoxLayout(this);
  v->addWidget(arbre_, 1);
  v->addWidget(boutons);
  resize(360, 480);
}

}  // namespace fw
