/*
 * Converts audio export settings between the config, the setup dialog and the options passed to
 * the export, and builds that dialog. The settings struct is read from cConfig and written back to
 * it, and the written values then go through ClampAudioExport. FormatChoisi and OptionsExport turn
 * the settings into export options. The dialog fills its controls from the given settings, leaves
 * formats FormatDisponible rejects disabled, and reports its state through Reglages. Listening,
 * browsing for a file and error messages go through callbacks the caller sets, and accept rejects
 * a SoundFont path that is not an existing regular file.
 */
#include "ui/dialogs/AudioExportSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"

namespace fw {

namespace {

constexpr std::string_view kSection = "DLG400_WAVEEXPSETUP_000";

// The formats in the order of the list, with their names on screen.
struct FormatOffert {
  // The key stored in ReglagesExportAudio::Format and as the combo item's data. nom is only what
  // is shown.
  std::string_view cle;
  const char* nom;
  // This is the value FormatDisponible checks. For WAV, the 16-bit form stands for the whole
  // entry, whatever bit depth is later chosen.
  FormatAudio format;
};
constexpr FormatOffert kFormats[] = {
    {"WAV", "WAV", FormatAudio::Wav16}, {"FLAC", "FLAC", FormatAudio::Flac}, {"OGG", "Ogg Vorbis", FormatAudio::Ogg}};

}  // namespace

ReglagesExportAudio LireReglagesExportAudio(const cConfig& c) {
  return {c.AudioExportFormat, c.AudioExportRate, c.AudioExportBits, c.AudioExportMetronome, c.AudioExportSoundFont};
}

void EcrireReglagesExportAudio(cConfig& c, const ReglagesExportAudio& r) {
  c.AudioExportFormat = r.Format;
  c.AudioExportRate = r.Frequence;
  c.AudioExportBits = r.Bits;
  c.AudioExportMetronome = r.Metronome;
  c.AudioExportSoundFont = r.SoundFont;
  ClampAudioExport(c);
}

// FLAC and OGG ignore Bits. Any other key, an unknown one included, is WAV, with its variant taken
// from Bits: 24 gives Wav24, 32 gives WavFloat, and any other value gives Wav16.
FormatAudio FormatChoisi(const ReglagesExportAudio& r) {
  if (r.Format == "FLAC") return FormatAudio::Flac;
  if (r.Format == "OGG") return FormatAudio::Ogg;
  if (r.Bits == 24) return FormatAudio::Wav24;
  if (r.Bits == 32) return FormatAudio::WavFloat;
  return FormatAudio::Wav16;
}

// Uses the same keys as FormatChoisi. Any other key falls back to .wav.
std::string ExtensionAudio(std::string_view format) {
  if (format == "FLAC") return ".flac";
  if (format == "OGG") return ".ogg";
  return ".wav";
}

OptionsExportAudio OptionsExport(const ReglagesExportAudio& r, const std::string& soundFontConfig,
                                 const MidiOptions& midi) {
  OptionsExportAudio o;
  // An empty SoundFont in the settings means the SoundFont from the configuration.
  o.Synth.SoundFont = r.SoundFont.empty() ? soundFontConfig : r.SoundFont;
  o.Synth.FrequenceEchantillonnage = r.Frequence;
  o.Format = FormatChoisi(r);
  o.Midi = midi;
  o.Metronome = r.Metronome;
  return o;
}

TFWaveExportSetup::TFWaveExportSetup(const ReglagesExportAudio& courant, const std::string& soundFontParDefaut,
                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName("TFWaveExportSetup");
  setWindowTitle(Legende(kSection, 1, "Audio Export"));

  format_ = new QComboBox(this);
  format_->setObjectName("cbFormat");
  // A combo's default model is a QStandardItemModel, which lets single entries be disabled.
  auto* modele = qobject_cast<QStandardItemModel*>(format_->model());
  int choisi = -1;
  // The first writable format is taken, then replaced by any writable entry whose key matches the
  // stored format. Example: with OGG stored and WAV disabled, FLAC is picked first and OGG then
  // replaces it.
  for (const FormatOffert& f : kFormats) {
    format_->addItem(f.nom, Q(std::string(f.cle)));
    const int i = format_->count() - 1;
    // A format this system's libsndfile cannot write is shown, not offered.
    if (!FormatDisponible(f.format)) {
      modele->item(i)->setEnabled(false);
      modele->item(i)->setToolTip(Legende(kSection, 11, "This format cannot be written on this system."));
    } else if (choisi < 0 || f.cle == courant.Format) {
      choisi = i;  // the stored format, else the first that can be written
    }
  }
  // If no format can be written, choisi stays -1 and the first, disabled entry is shown.
  format_->setCurrentIndex(std::max(choisi, 0));

  frequence_ = new QComboBox(this);
  frequence_->setObjectName("cbFrequence");
  for (int32_t r : kAudioExportRates) frequence_->addItem(QString("%1 Hz").arg(r), r);
  // A stored rate missing from kAudioExportRates makes findData return -1, so the first rate is
  // used. Bits fall back the same way.
  frequence_->setCurrentIndex(std::max(0, frequence_->findData(courant.Frequence)));

  bits_ = new QComboBox(this);
  bits_->setObjectName("cbBits");
  bits_->addItem("16", 16);
  bits_->addItem("24", 24);
  bits_->addItem(Legende(kSection, 15, "32 (float)"), 32);
  bits_->setCurrentIndex(std::max(0, bits_->findData(courant.Bits)));
  // The connection comes before the single MajBits call, so the bits box matches the initial
  // format and then follows each change.
  connect(format_, &QComboBox::currentIndexChanged, this, &TFWaveExportSetup::MajBits);
  MajBits();

  metronome_ = new QCheckBox(Legende(kSection, 5, "Metronome"), this);
  metronome_->setObjectName("chkMetronome");
  metronome_->setChecked(courant.Metronome);

  soundFont_ = new QLineEdit(Q(courant.SoundFont), this);
  soundFont_->setObjectName("edSoundFont");
  // The placeholder shows the SoundFont used when the field is left empty.
  soundFont_->setPlaceholderText(Q(soundFontParDefaut));
  soundFont_->setToolTip(Legende(kSection, 7, "Empty: the synthesizer's SoundFont, set in the preferences."));
  // Wide enough for about 44 characters.
  soundFont_->setMinimumWidth(soundFont_->fontMetrics().horizontalAdvance(QString(44, 'x')));
  auto* parcourir = new QPushButton(Legende(kSection, 8, "&Browse..."), this);
  parcourir->setObjectName("BT_Parcourir");
  connect(parcourir, &QPushButton::clicked, this, [this] {
    // Without the callback, Browse does nothing. A cancelled choice, an empty path, leaves the
    // field as it is.
    if (!ChoisirFichier) return;
    const QString f = ChoisirFichier(Legende(kSection, 10, "SoundFont files") + " (*.sf2 *.sf3 *.dls)");
    if (!f.isEmpty()) soundFont_->setText(f);
  });
  auto* ligneSf = new QHBoxLayout;
  ligneSf->addWidget(soundFont_, 1);
  ligneSf->addWidget(parcourir);

  auto* ecouter = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), Legende(kSection, 9, "&Listen"), this);
  ecouter->setObjectName("BT_Ecouter");
  ecouter->setToolTip(Legende(kSection, 13, "Plays the first seconds of the score as the export will render them."));
  etat_ = new QLabel(this);
  etat_->setObjectName("lbEcoute");
  etat_->setWordWrap(true);
  // Ecouter receives the dialog's current settings, not the stored ones, and the text it returns
  // is shown in the label. The wait cursor covers the whole call.
  connect(ecouter, &QPushButton::clicked, this, [this] {
    if (!Ecouter) return;
    etat_->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string reponse = Ecouter(Reglages());
    QApplication::restoreOverrideCursor();
    etat_->setText(Q(reponse));
  });
  auto* ligneEcoute = new QHBoxLayout;
  ligneEcoute->addWidget(ecouter);
  ligneEcoute->addWidget(etat_, 1);

  auto* champs = new QFormLayout;
  champs->addRow(Legende(kSection, 2, "Format:"), format_);
  champs->addRow(Legende(kSection, 3, "Sample rate:"), frequence_);
  champs->addRow(Legende(kSection, 4, "Bits (WAV):"), bits_);
  champs->addRow(QString(), metronome_);
  champs->addRow(Legende(kSection, 6, "SoundFont:"), ligneSf);

  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee().Aide("TFWaveExportSetup"));

  auto* v = new QVBoxLayout(this);
  v->addLayout(champs);
  v->addLayout(ligneEcoute);
  v->addWidget(boutons);
}

void TFWaveExportSetup::MajBits() {
  // FLAC is written in 16 bits and Ogg Vorbis has no bits to choose.
  bits_->setEnabled(format_->currentData().toString() == "WAV");
}

ReglagesExportAudio TFWaveExportSetup::Reglages() const {
  ReglagesExportAudio r;
  r.Format = format_->currentData().toString().toStdString();
  r.Frequence = frequence_->currentData().toInt();
  r.Bits = bits_->currentData().toInt();
  r.Metronome = metronome_->isChecked();
  // The path is trimmed, so a field of only spaces counts as empty and means the default
  // SoundFont.
  r.SoundFont = soundFont_->text().trimmed().toStdString();
  return r;
}

void TFWaveExportSetup::accept() {
  // A SoundFont that is not there would only fail at the export.
  const std::string sf = soundFont_->text().trimmed().toStdString();
  std::error_code ec;
  // An empty field passes. The error_code overload reports a failure through ec instead of
  // throwing, and such a failure also counts as not found.
  if (!sf.empty() && !std::filesystem::is_regular_file(sf, ec)) {
    // The message appears only when Erreur is set. The dialog stays open either way, with the path
    // selected for editing.
    if (Erreur) Erreur(Substitute(Caption(kSection, 14, "The SoundFont #1 cannot be found."), sf));
    soundFont_->setFocus();
    soundFont_->selectAll();
    return;
  }
  QDialog::accept();
}

}  // namespace fw
