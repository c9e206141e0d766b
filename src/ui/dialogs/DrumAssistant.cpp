/*
 * Builds the percussion assistant: a list of the General MIDI percussion keys 27 to 87 and a kit
 * of 18 buttons in three rows of six. A single click in the list passes the key to Ecouter, while
 * a double click, OK or a kit button passes it to Saisir. A kit button also moves the list
 * selection to its key. The electric box changes the keys of buttons 1, 3 and 4 through CleBouton,
 * and toggling it reruns Traduire so the captions follow.
 */
#include "ui/dialogs/DrumAssistant.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"

namespace fw {

namespace {

// Language section for the window title (offset 1) and the electric box caption (offset 2).
constexpr std::string_view kSection = "DLG400_ASS_PERCU_000";

// Indexed by key minus 27: kNoms[0] is key 27 and kNoms[60] is key 87, which is why the assert
// below pins the count at 61.
constexpr const char* kNoms[] = {
    "High Q", "Slap", "Scratch Push", "Scratch Pull", "Sticks", "Square Click", "Metronome Click",
    "Metronome Bell", "Acoustic Bass Drum", "Bass Drum 1", "Side Stick", "Acoustic Snare", "Hand Clap",
    "Electric Snare", "Low Floor Tom", "Closed Hi-Hat", "High Floor Tom", "Pedal Hi-Hat", "Low Tom",
    "Open Hi-Hat", "Low-Mid Tom", "Hi-Mid Tom", "Crash Cymbal 1", "High Tom", "Ride Cymbal 1",
    "Chinese Cymbal", "Ride Bell", "Tambourine", "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibraslap",
    "Ride Cymbal 2", "Hi Bongo", "Low Bongo", "Mute Hi Conga", "Open Hi Conga", "Low Conga", "High Timbale",
    "Low Timbale", "High Agogo", "Low Agogo", "Cabasa", "Maracas", "Short Whistle", "Long Whistle",
    "Short Guiro", "Long Guiro", "Claves", "Hi Wood Block", "Low Wood Block", "Mute Cuica", "Open Cuica",
    "Mute Triangle", "Open Triangle", "Shaker", "Jingle Bell", "Belltree", "Castanets", "Mute Surdo",
    "Open Surdo"};
static_assert(std::size(kNoms) == 61);

// The kit's buttons, left to right and top to bottom as a drummer sits.
constexpr int kBoutons[18] = {38, 37, 36, 36, 44, 42, 46, 46, 51, 53, 49, 52, 50, 47, 45, 41, 56, 54};

}  // namespace

// Keys outside 27..87 get an empty name instead of reading past the table; key 40 gives kNoms[13],
// "Electric Snare".
const char* NomPercussion(int cle) { return cle >= 27 && cle <= 87 ? kNoms[cle - 27] : ""; }

// A tool window kept above the others, so it can stay open while the user works in the main
// window.
TFBatterie::TFBatterie(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TFBatterie");
  liste_ = new QListWidget(this);
  for (int cle = 27; cle <= 87; ++cle)
    liste_->addItem(QString("%1 - %2").arg(cle).arg(NomPercussion(cle)));
  // A row becomes a key by adding 27, matching the order the loop above filled the list: row 11 is
  // key 38.
  connect(liste_, &QListWidget::itemClicked, this, [this] {
    if (Ecouter) Ecouter(27 + liste_->currentRow());
  });
  connect(liste_, &QListWidget::itemDoubleClicked, this, &TFBatterie::SaisirSelection);
  elec_ = new QCheckBox(this);
  elec_->setObjectName("CB_Elec");
  auto* kit = new QGridLayout;
  // Button b goes to grid row (b - 1) / 6, column (b - 1) % 6, so button 7 starts the second row.
  for (int b = 1; b <= 18; ++b) {
    auto* bouton = new QPushButton(this);
    bouton->setObjectName(QString("Drum%1").arg(b));
    connect(bouton, &QPushButton::clicked, this, [this, b] {
      // The key is read at click time, so the electric box's state at that moment decides which
      // sound is written.
      const int cle = CleBouton(b);
      liste_->setCurrentRow(cle - 27);
      if (Saisir) Saisir(cle);
    });
    kit->addWidget(bouton, (b - 1) / 6, (b - 1) % 6);
    boutons_[static_cast<size_t>(b - 1)] = bouton;
  }
  // CleBouton depends on this box, so every toggle relabels the buttons.
  connect(elec_, &QCheckBox::toggled, this, &TFBatterie::Traduire);
  QDialogButtonBox* boutons =
      RangeeBoutons(this, Rangee().SansAnnuler().Ok(Legende("DLG_000", 1, "OK"), [this] { SaisirSelection(); }).Aide("TFBatterie"));
  auto* v = new QVBoxLayout(this);
  v->addLayout(kit);
  v->addWidget(elec_);
  v->addWidget(liste_, 1);
  v->addWidget(boutons);
  // Key 38 is selected from the start, so OK writes a key even before any click; Traduire runs
  // last because it needs all 18 buttons in boutons_.
  liste_->setCurrentRow(38 - 27);
  Traduire();
}

// Buttons 1, 3 and 4 depend on the electric box: button 1 gives 40 or 38, and buttons 3 and 4 give
// 35 or 36. The others read kBoutons[b - 1], so button 5 gives 44. b must lie in 1..18.
int TFBatterie::CleBouton(int b) const {
  const bool e = elec_ && elec_->isChecked();
  if (b == 1) return e ? 40 : 38;
  if (b == 3 || b == 4) return e ? 35 : 36;
  return kBoutons[b - 1];
}

void TFBatterie::Traduire() {
  setWindowTitle(Legende(kSection, 1, "Assistant percussions"));
  elec_->setText(Legende(kSection, 2, "Use Electric Sounds when exist"));
  for (int b = 1; b <= 18; ++b) {
    const int cle = CleBouton(b);
    boutons_[static_cast<size_t>(b - 1)]->setText(NomPercussion(cle));
    boutons_[static_cast<size_t>(b - 1)]->setToolTip(QString("%1 - %2").arg(cle).arg(NomPercussion(cle)));
  }
}

// currentRow is -1 with nothing selected, and then nothing is written.
void TFBatterie::SaisirSelection() {
  if (liste_->currentRow() >= 0 && Saisir) Saisir(27 + liste_->currentRow());
}

}  // namespace fw
