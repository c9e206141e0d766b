/*
 * Lets the user edit the general, display and printing preferences on three scrolling tabs,
 * working on copies of the settings taken from Config() when the dialog is built. Each control
 * helper creates a widget and appends a Lien to liens_ holding its tab, a closure that shows the
 * bound field in the widget and a closure that reads the widget back into that field. Montrer and
 * Lire run those closures for one tab, and any edit marks the tab in modifie_ through Modifie.
 * accept reads every tab but writes to Config() only the tabs marked as changed. The Look, Preview
 * and profile Save buttons write to Config() at once, before OK or Cancel.
 */
#include "ui/dialogs/PrefDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/UndoRedo.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "ui/common/ScreenFit.h"

namespace fw {

namespace {

// Caption section given to every Legende and Caption call in this file, together with the
// caption's number and its English text.
constexpr std::string_view kSection = "DLG400_PREF_000";

// Settings colours are Windows RGB values (0x00BBGGRR).

QFont VersQFont(const FontSetting& f) {
  // The size is raised to at least 1 point, so a stored Size of 0 or -3 gives a 1-point font
  // rather than an invalid size passed to setPointSize.
  QFont q(Q(f.Name));
  q.setPointSize(std::max(1, f.Size));
  q.setBold(f.Bold);
  q.setItalic(f.Italic);
  return q;
}

// The audio drivers the built-in synthesizer can use; empty: the first that works.
constexpr const char* kPilotes[] = {"", "pulseaudio", "pipewire", "alsa", "jack", "sdl2"};

}  // namespace

// The three working copies come from Config() here, so nothing reaches the live settings until
// accept or one of the buttons that write early; forceBarres_ is copied later, when the printing
// page is built.
TFPref::TFPref(QWidget* parent) : QDialog(parent), general_(Config()), ecran_(Config().ParamEcran),
                                   imp_(Config().ParamImp) {
  setObjectName("TFPref");
  setWindowTitle(Legende(kSection, 1, "Preferences"));
  // Every Page... call registers its Liens while it builds its controls, so all three pages must
  // exist before the Montrer loop below runs.
  pages_ = new QTabWidget(this);
  // Each page scrolls when the screen is too small for it.
  pages_->addTab(new PageDefilante(PageGeneral()), Legende(kSection, 2, "General"));
  pages_->addTab(new PageDefilante(PageAffichage()), Legende(kSection, 3, "Display"));
  pages_->addTab(new PageDefilante(PageImpression()), Legende(kSection, 4, "Printing"));
  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee().Aide("TFPref"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(pages_);
  v->addWidget(boutons);
  // Fills every control from the working copies; chargement_ keeps the signals raised by these
  // setters from marking a tab as changed.
  for (int o : {General, Affichage, Impression}) Montrer(o);
  // Clears every flag so the dialog opens with no tab counted as changed, whatever signals fired
  // while the widgets were being created.
  modifie_ = {};
  TenirDansLEcran(this);
}

// Shows the fields of one tab in its controls. Setting chargement_ around the loop keeps the
// controls' change signals from flagging the tab in Modifie.
void TFPref::Montrer(int onglet) {
  chargement_ = true;
  for (const Lien& l : liens_)
    if (l.onglet == onglet) l.montrer();
  chargement_ = false;
}

// Copies each control of one tab back into its working-copy field; Config() itself is not touched
// here.
void TFPref::Lire(int onglet) {
  for (const Lien& l : liens_)
    if (l.onglet == onglet) l.lire();
}

// Flags a tab as edited unless the change comes from Montrer loading values; onglet must be
// General, Affichage or Impression, the indexes of modifie_.
void TFPref::Modifie(int onglet) {
  if (!chargement_) modifie_[static_cast<size_t>(onglet)] = true;
}

// ---- control helpers: each binds a control to a field of a working copy

QCheckBox* TFPref::Case(int onglet, QWidget* parent, const QString& texte, const char* nom, bool* valeur) {
  auto* c = new QCheckBox(texte, parent);
  c->setObjectName(nom);
  connect(c, &QCheckBox::toggled, this, [this, onglet] { Modifie(onglet); });
  // valeur points into general_, ecran_ or imp_, members of this dialog, so the pointer stays
  // valid for as long as the link can run.
  liens_.push_back({onglet, [c, valeur] { c->setChecked(*valeur); }, [c, valeur] { *valeur = c->isChecked(); }});
  return c;
}

// repli is what an empty field reads as. It is also kept in replis_ so that accept can write it
// into an empty field before reading.
QLineEdit* TFPref::Nombre(int onglet, QWidget* parent, const char* nom, int32_t* valeur, int repli) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nom);
  // Digits only: any other key is discarded.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), e));
  e->setMaximumWidth(60);
  connect(e, &QLineEdit::textChanged, this, [this, onglet] { Modifie(onglet); });
  liens_.push_back({onglet, [e, valeur] { e->setText(QString::number(*valeur)); },
                    [e, valeur, repli] { *valeur = e->text().isEmpty() ? repli : e->text().toInt(); }});
  replis_.emplace_back(e, repli);
  return e;
}

QSlider* TFPref::Glissiere(int onglet, QWidget* parent, const char* nom, int min, int max, int32_t* valeur) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(nom);
  // The range is set before any value is shown, so setValue clamps into it.
  s->setRange(min, max);
  s->setMinimumWidth(120);
  connect(s, &QSlider::valueChanged, this, [this, onglet] { Modifie(onglet); });
  // QSlider clamps to its range, so a stored value of 40 on a 5..30 slider is shown as 30 and read
  // back as 30.
  liens_.push_back({onglet, [s, valeur] { s->setValue(*valeur); }, [s, valeur] { *valeur = s->value(); }});
  return s;
}

QPushButton* TFPref::Couleur(int onglet, QWidget* parent, const char* nom, int32_t* valeur) {
  auto* b = new QPushButton(parent);
  b->setObjectName(nom);
  // The button face shows the colour, and the "couleur" property holds the value between a pick
  // and the read.
  b->setFixedSize(48, 20);
  // The colour is kept on the button until it is read back.
  auto peindre = [b](int32_t c) {
    b->setProperty("couleur", c);
    PeindreBouton(b, c);
  };
  // A cancelled colour pick (no value) leaves both the button and the tab's changed flag as they
  // were.
  connect(b, &QPushButton::clicked, this, [this, b, peindre, onglet] {
    const std::optional<int32_t> c = DemanderCouleur(this, b->property("couleur").toInt());
    if (!c) return;
    peindre(*c);
    Modifie(onglet);
  });
  // Showing only repaints the button and never calls Modifie, so this link needs no chargement_
  // guard.
  liens_.push_back({onglet, [peindre, valeur] { peindre(*valeur); },
                    [b, valeur] { *valeur = b->property("couleur").toInt(); }});
  return b;
}

QPushButton* TFPref::Police(int onglet, QWidget* parent, const char* nom, FontSetting* valeur, const char* exemple) {
  auto* b = new QPushButton(parent);
  b->setObjectName(nom);
  // The three closures share this copy, so a font picked in the dialog stays pending until the
  // link's read closure stores it in *valeur; the show closure overwrites it from *valeur first.
  auto copie = std::make_shared<FontSetting>(*valeur);
  auto afficher = [b, copie, exemple] {
    b->setText(Q(copie->Name) + " " + exemple);
    b->setFont(VersQFont(*copie));
  };
  connect(b, &QPushButton::clicked, this, [this, copie, afficher, onglet] {
    bool ok = false;
    // ok stays false when the font dialog is cancelled, and the current font is kept.
    const QFont f = QFontDialog::getFont(&ok, VersQFont(*copie), this);
    if (!ok) return;
    copie->Name = f.family().toStdString();
    // QFont::pointSize() returns -1 for a font sized in pixels; the previous point size is then
    // kept.
    copie->Size = f.pointSize() > 0 ? f.pointSize() : copie->Size;
    copie->Bold = f.bold();
    copie->Italic = f.italic();
    afficher();
    Modifie(onglet);
  });
  liens_.push_back({onglet, [copie, valeur, afficher] { *copie = *valeur; afficher(); },
                    [copie, valeur] { *valeur = *copie; }});
  return b;
}

// "Default", "User #1".."User #3" with a save button beside each.
QWidget* TFPref::Profils(int onglet, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  auto* defaut = new QPushButton(Legende(kSection, 37, "Default"), w);
  // Each tab gets its own Default button name, because this row is built once for the display tab
  // and once for the printing tab.
  defaut->setObjectName(onglet == Affichage ? "BT_DefautAffichage" : "BT_DefautImpression");
  // Resets the whole working copy of this tab to a default-constructed one. The tab is flagged by
  // hand because Montrer's chargement_ stops the controls from flagging it.
  connect(defaut, &QPushButton::clicked, this, [this, onglet] {
    if (onglet == Affichage)
      ecran_ = cParamEcran{};
    else
      imp_ = cParamImp{};
    Montrer(onglet);
    modifie_[static_cast<size_t>(onglet)] = true;
  });
  h->addWidget(defaut);
  // u runs 1..3 for the captions and names, and i = u - 1 indexes ParamEcran_US or ParamImp_US.
  for (int u = 1; u <= 3; ++u) {
    const size_t i = static_cast<size_t>(u - 1);
    auto* profil = new QPushButton(Q(Substitute(Caption(kSection, 75, "User #1"), std::to_string(u))), w);
    profil->setObjectName(QString("%1User%2").arg(onglet == Affichage ? "Affichage" : "Impression").arg(u));
    auto* sauver = new QPushButton(Legende(kSection, 76, "Save"), w);
    sauver->setObjectName(QString("%1Save%2").arg(onglet == Affichage ? "Affichage" : "Impression").arg(u));
    sauver->setToolTip(Q(Substitute(Caption(kSection, 112, "Save the settings of this page in user profile #1"),
                                    std::to_string(u))));
    // Loads a user profile into the working copy only; Config().ParamEcran and Config().ParamImp
    // change on OK, Look or Preview.
    connect(profil, &QPushButton::clicked, this, [this, onglet, i] {
      // The current BlackBlocks value is taken before imp_ is replaced, so the profile cannot
      // change it. It is used only on the printing tab.
      const bool noir = imp_.BlackBlocks;
      if (onglet == Affichage) {
        ecran_ = Config().ParamEcran_US[i];
      } else {
        imp_ = Config().ParamImp_US[i];
        imp_.BlackBlocks = noir;  // not part of a profile
      }
      Montrer(onglet);
      modifie_[static_cast<size_t>(onglet)] = true;
    });
    // Lire runs first so the profile gets the edits still in the controls. The profile is then
    // written straight into Config(), and a later Cancel does not undo it.
    connect(sauver, &QPushButton::clicked, this, [this, onglet, i] {
      Lire(onglet);
      if (onglet == Affichage)
        Config().ParamEcran_US[i] = ecran_;
      else
        Config().ParamImp_US[i] = imp_;
    });
    h->addWidget(profil);
    h->addWidget(sauver);
  }
  h->addStretch();
  return w;
}

// ---- General

QWidget* TFPref::PageGeneral() {
  auto* page = new QWidget;
  // g refers to the member general_, so the closures below that capture &g stay valid while the
  // dialog lives.
  cConfig& g = general_;
  auto* grille = new QGridLayout(page);

  auto* accords = new QGroupBox(Legende(kSection, 5, "Chord recognization"), page);
  auto* va = new QVBoxLayout(accords);
  va->addWidget(Case(General, accords, Legende(kSection, 6, "Always add the bass"), "AlwaysAddBass", &g.AlwaysAddBass));
  va->addWidget(Case(General, accords, Legende(kSection, 7, "Name chords as guitarists do"), "GuitaristChordNames",
                     &g.GuitaristChordNames));

  auto* metronome = new QGroupBox(Legende(kSection, 8, "Metronome"), page);
  auto* fm = new QFormLayout(metronome);
  // The metronome volume runs from 0 to 16.
  fm->addRow(Legende(kSection, 9, "Volume"), Glissiere(General, metronome, "MetronomeVolume", 0, 16, &g.MetronomeVolume));
  fm->addRow(Case(General, metronome, Legende(kSection, 10, "Emphasise first beat"), "DifferentMetronomeFirstSound",
                  &g.DifferentMetronomeFirstSound));

  auto* lecture = new QGroupBox(Legende(kSection, 11, "Play"), page);
  auto* hl = new QHBoxLayout(lecture);
  hl->addWidget(Case(General, lecture, Legende(kSection, 12, "Effects"), "PlayEffects", &g.PlayEffects));
  hl->addWidget(Case(General, lecture, Legende(kSection, 13, "Repeats"), "PlayRepeats", &g.PlayRepeats));
  auto* export_ = new QGroupBox(Legende(kSection, 14, "Export (MIDI)"), page);
  auto* he = new QHBoxLayout(export_);
  // Captions 12 and 13 are reused from the Play group, with different object names and fields.
  he->addWidget(Case(General, export_, Legende(kSection, 12, "Effects"), "ExportEffects", &g.ExportEffects));
  he->addWidget(Case(General, export_, Legende(kSection, 13, "Repeats"), "ExportRepeats", &g.ExportRepeats));
  he->addWidget(Case(General, export_, Legende(kSection, 15, "RMTF"), "UseRMTF", &g.UseRMTF));

  // Starting music: the jingle, a WAVE file, or nothing.
  auto* musique = new QGroupBox(Legende(kSection, 16, "Starting Music"), page);
  auto* gm = new QGridLayout(musique);
  // Button ids 1..3 match the stored StartingMusic values; id 2 is the WAVE-file choice.
  auto* groupeMusique = new QButtonGroup(musique);
  const QString noms[3] = {Legende(kSection, 17, "Jingle"), Legende(kSection, 18, ".WAV"), Legende(kSection, 19, "Nothing")};
  auto* fichier = new QLineEdit(musique);
  fichier->setObjectName("StartingFile");
  auto* parcourir = new QPushButton("...", musique);
  parcourir->setObjectName("BT_StartingFile");
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(noms[i], musique);
    r->setObjectName(QString("StartingMusic%1").arg(i + 1));
    groupeMusique->addButton(r, i + 1);
    gm->addWidget(r, i, 0);
  }
  // The file field and browse button go on row 1, beside the WAVE radio button.
  gm->addWidget(fichier, 1, 1);
  gm->addWidget(parcourir, 1, 2);
  // The file field and its browse button are enabled only while the WAVE choice (id 2) is checked.
  auto majFichier = [groupeMusique, fichier, parcourir] {
    const bool wav = groupeMusique->checkedId() == 2;
    fichier->setEnabled(wav);
    parcourir->setEnabled(wav);
  };
  connect(groupeMusique, &QButtonGroup::idClicked, this, [this, majFichier] {
    majFichier();
    Modifie(General);
  });
  connect(fichier, &QLineEdit::textChanged, this, [this] { Modifie(General); });
  connect(parcourir, &QPushButton::clicked, this, [this, fichier] {
    // With no ChoisirFichier callback set, the browse button does nothing; an empty result, as on
    // cancel, leaves the field as it is.
    if (!ChoisirFichier) return;
    const QString f = ChoisirFichier(Legende(kSection, 20, "WAVE Files") + " (*.wav)");
    if (!f.isEmpty()) fichier->setText(f);
  });
  liens_.push_back({General,
                    [&g, groupeMusique, fichier, majFichier] {
                      // Out-of-range stored values are clamped, so 0 checks Jingle and 7 checks
                      // Nothing.
                      if (auto* b = groupeMusique->button(std::clamp(g.StartingMusic, 1, 3))) b->setChecked(true);
                      fichier->setText(Q(g.StartingFile));
                      majFichier();
                    },
                    [&g, groupeMusique, fichier] {
                      // checkedId() is -1 when no button is checked; max turns that into 1, the
                      // jingle.
                      g.StartingMusic = std::max(1, groupeMusique->checkedId());
                      g.StartingFile = fichier->text().toStdString();
                    }});

  auto* defilement = new QGroupBox(Legende(kSection, 21, "Scrolling mode during playing"), page);
  auto* vd = new QVBoxLayout(defilement);
  auto* groupeDefilement = new QButtonGroup(defilement);
  for (int i = 1; i <= 2; ++i) {
    auto* r = new QRadioButton(i == 1 ? Legende(kSection, 22, "Screen per screen") : Legende(kSection, 23, "Staff per staff"), defilement);
    r->setObjectName(QString("TypeScrolling%1").arg(i));
    groupeDefilement->addButton(r, i);
    vd->addWidget(r);
  }
  connect(groupeDefilement, &QButtonGroup::idClicked, this, [this] { Modifie(General); });
  liens_.push_back({General,
                    [&g, groupeDefilement] {
                      // Same clamping as the starting music: any stored value other than 1 or 2
                      // checks the nearer of the two buttons.
                      if (auto* b = groupeDefilement->button(std::clamp(g.TypeScrolling, 1, 2))) b->setChecked(true);
                    },
                    [&g, groupeDefilement] { g.TypeScrolling = std::max(1, groupeDefilement->checkedId()); }});

  // The single box edits the flag of port 1, where the built-in synthesizer plays.
  auto* carte = new QGroupBox(Legende(kSection, 24, "Sound Card"), page);
  auto* vc = new QVBoxLayout(carte);
  // Index 0 of LimitBend is port 1; accept writes back only this element of the array.
  vc->addWidget(Case(General, carte, Legende(kSection, 25, "Limit Bend to 1 tone"), "LimitBend", &g.LimitBend[0]));
  auto* note = new QLabel(Legende(kSection, 26, "Use this option if the bend effect sounds wrong."), carte);
  note->setWordWrap(true);
  vc->addWidget(note);

  auto* suivi = new QGroupBox(Legende(kSection, 27, " Note Played Following "), page);
  auto* vs = new QVBoxLayout(suivi);
  vs->addWidget(Case(General, suivi, Legende(kSection, 28, "Rectangle around the bar"), "NoteFollowingRectangle",
                     &g.NoteFollowingRectangle));
  vs->addWidget(Case(General, suivi, Legende(kSection, 29, "Triangle under the note"), "NoteFollowingTriangle",
                     &g.NoteFollowingTriangle));
  vs->addWidget(Case(General, suivi, Legende(kSection, 30, "Note highlighting"), "NoteFollowingColor", &g.NoteFollowingColor));

  auto* sauvegarde = new QGroupBox(Legende(kSection, 31, "Auto-Backup"), page);
  auto* hs = new QHBoxLayout(sauvegarde);
  auto* auto_ = Case(General, sauvegarde, Legende(kSection, 32, "Make a backup of the file every:"), "AutoBackup", &g.AutoBackup);
  auto* tous = new QComboBox(sauvegarde);
  tous->setObjectName("AutoBackupEvery");
  // Each item's data is its count of actions, which is what gets stored and looked up.
  for (int n : {5, 10, 25, 50}) tous->addItem(QString::number(n), n);
  connect(tous, &QComboBox::currentIndexChanged, this, [this] { Modifie(General); });
  // The interval box is enabled only while automatic backup is on; this connection does not mark
  // the tab.
  connect(auto_, &QCheckBox::toggled, tous, &QWidget::setEnabled);
  liens_.push_back({General,
                    [&g, tous, auto_] {
                      const int i = tous->findData(g.AutoBackupEvery);
                      // A stored count that is not in the list, such as 20, shows index 1, that is
                      // 10, and 10 is what gets read back.
                      tous->setCurrentIndex(i < 0 ? 1 : i);
                      tous->setEnabled(auto_->isChecked());
                    },
                    [&g, tous] { g.AutoBackupEvery = tous->currentData().toInt(); }});
  hs->addWidget(auto_);
  hs->addWidget(tous);
  hs->addWidget(new QLabel(Legende(kSection, 33, "actions"), sauvegarde));

  auto* annuler = new QGroupBox(Legende(kSection, 34, "Undo/Redo"), page);
  auto* fa = new QFormLayout(annuler);
  fa->addRow(Case(General, annuler, Legende(kSection, 35, "Disable Undo/Redo (slow computers)"), "NoUndoRedo", &g.NoUndoRedo));
  auto* niveaux = new QSpinBox(annuler);
  niveaux->setObjectName("UndoLevels");
  // The spin box clamps to the cUndoRedo limits, so a stored level outside them is shown and read
  // back at the nearer limit.
  niveaux->setRange(cUndoRedo::kNiveauxMinimum, cUndoRedo::kNiveauxMaximum);
  connect(niveaux, &QSpinBox::valueChanged, this, [this] { Modifie(General); });
  liens_.push_back({General, [&g, niveaux] { niveaux->setValue(g.UndoLevels); },
                    [&g, niveaux] { g.UndoLevels = niveaux->value(); }});
  fa->addRow(Legende(kSection, 36, "Undo levels :"), niveaux);

  // The built-in synthesizer: its SoundFont and the audio driver it plays through.
  auto* synth = new QGroupBox(Legende(kSection, 38, "Synthesizer"), page);
  auto* fs = new QFormLayout(synth);
  auto* soundFont = new QLineEdit(synth);
  soundFont->setObjectName("SoundFont");
  soundFont->setPlaceholderText(Legende(kSection, 41, "(the system's General MIDI SoundFont)"));
  auto* choisirSf = new QPushButton("...", synth);
  choisirSf->setObjectName("BT_SoundFont");
  connect(soundFont, &QLineEdit::textChanged, this, [this] { Modifie(General); });
  connect(choisirSf, &QPushButton::clicked, this, [this, soundFont] {
    if (!ChoisirFichier) return;
    const QString f = ChoisirFichier(Legende(kSection, 43, "SoundFont files") + " (*.sf2 *.sf3)");
    if (!f.isEmpty()) soundFont->setText(f);
  });
  auto* ligneSf = new QHBoxLayout;
  ligneSf->addWidget(soundFont, 1);
  ligneSf->addWidget(choisirSf);
  fs->addRow(Legende(kSection, 39, "SoundFont :"), ligneSf);
  auto* pilote = new QComboBox(synth);
  pilote->setObjectName("AudioDriver");
  // Each item's data is the driver string, empty for the first entry, whose label is a caption
  // instead of the empty name.
  for (const char* p : kPilotes) pilote->addItem(*p ? QString(p) : Legende(kSection, 42, "(the first that works)"), QString(p));
  connect(pilote, &QComboBox::currentIndexChanged, this, [this] { Modifie(General); });
  fs->addRow(Legende(kSection, 40, "Audio driver :"), pilote);
  liens_.push_back({General,
                    [&g, soundFont, pilote] {
                      soundFont->setText(Q(g.SoundFont));
                      // The lookup matches on item data, so an empty AudioDriver selects the first
                      // entry.
                      int i = pilote->findData(Q(g.AudioDriver));
                      // A driver typed into the settings file by hand is kept.
                      if (i < 0) {
                        // The added item stays in the list for the rest of the dialog, so a later
                        // Montrer finds it and adds nothing more.
                        pilote->addItem(Q(g.AudioDriver), Q(g.AudioDriver));
                        i = pilote->count() - 1;
                      }
                      pilote->setCurrentIndex(i);
                    },
                    [&g, soundFont, pilote] {
                      // The path is trimmed before it is stored, so a field holding only spaces
                      // stores an empty SoundFont.
                      g.SoundFont = soundFont->text().trimmed().toStdString();
                      g.AudioDriver = pilote->currentData().toString().toStdString();
                    }});

  auto* defaut = new QPushButton(Legende(kSection, 37, "Default"), page);
  defaut->setObjectName("BT_DefautGeneral");
  connect(defaut, &QPushButton::clicked, this, [this] {
    // A default-constructed cConfig provides the default values. Only the fields listed are reset;
    // StartingFile, GuitaristChordNames, UndoLevels, SoundFont and AudioDriver keep their current
    // values.
    const cConfig d;
    cConfig& g = general_;
    g.StartingMusic = d.StartingMusic;
    g.TypeScrolling = d.TypeScrolling;
    g.MetronomeVolume = d.MetronomeVolume;
    g.DifferentMetronomeFirstSound = d.DifferentMetronomeFirstSound;
    g.PlayEffects = d.PlayEffects;
    g.PlayRepeats = d.PlayRepeats;
    g.ExportEffects = d.ExportEffects;
    g.ExportRepeats = d.ExportRepeats;
    g.UseRMTF = d.UseRMTF;
    // The bend flag of port 1 is set to false directly rather than copied from the default
    // configuration.
    g.LimitBend[0] = false;
    g.AlwaysAddBass = d.AlwaysAddBass;
    g.NoUndoRedo = d.NoUndoRedo;
    g.NoteFollowingRectangle = d.NoteFollowingRectangle;
    g.NoteFollowingTriangle = d.NoteFollowingTriangle;
    g.NoteFollowingColor = d.NoteFollowingColor;
    g.AutoBackup = d.AutoBackup;
    g.AutoBackupEvery = d.AutoBackupEvery;
    Montrer(General);
    // Flagged by hand for the same reason as the profile buttons: Montrer suppresses Modifie.
    modifie_[General] = true;
  });

  // Two columns: the left holds chords, metronome, play, export, music and synthesizer; the right
  // holds scrolling, sound card, note following, backup, undo and the Default button.
  grille->addWidget(accords, 0, 0);
  grille->addWidget(metronome, 1, 0);
  grille->addWidget(lecture, 2, 0);
  grille->addWidget(export_, 3, 0);
  grille->addWidget(musique, 4, 0);
  grille->addWidget(synth, 5, 0);
  grille->addWidget(defilement, 0, 1);
  grille->addWidget(carte, 1, 1);
  grille->addWidget(suivi, 2, 1);
  grille->addWidget(sauvegarde, 3, 1);
  grille->addWidget(annuler, 4, 1);
  grille->addWidget(defaut, 5, 1, Qt::AlignRight | Qt::AlignBottom);
  return page;
}

// ---- Display

QWidget* TFPref::PageAffichage() {
  auto* page = new QWidget;
  cParamEcran& e = ecran_;
  auto* grille = new QGridLayout(page);

  auto* espaces = new QGroupBox(page);
  auto* fe = new QFormLayout(espaces);
  // The last argument is each field's fallback, used when the field is left empty.
  fe->addRow(Legende(kSection, 44, "Space betw. lines"), Nombre(Affichage, espaces, "EspLignes", &e.EspLignes, 10));
  fe->addRow(Legende(kSection, 45, "Space betw. tabs"), Nombre(Affichage, espaces, "EspPortees", &e.EspPortees, 102));
  fe->addRow(Legende(kSection, 46, "Left margin"), Nombre(Affichage, espaces, "MargeGaucheLignes", &e.MargeGaucheLignes, 25));
  fe->addRow(Legende(kSection, 47, "Right margin"), Nombre(Affichage, espaces, "MargeDroiteLignes", &e.MargeDroiteLignes, 25));
  fe->addRow(Legende(kSection, 48, "Chord (diagrams) position"), Nombre(Affichage, espaces, "EspDiagAc", &e.EspDiagAc, 25));
  fe->addRow(Legende(kSection, 49, "Chord (name only) position"), Nombre(Affichage, espaces, "EspNomAc", &e.EspNomAc, 18));
  fe->addRow(Legende(kSection, 50, "Text position"), Nombre(Affichage, espaces, "EspTexte", &e.EspTexte, 31));
  fe->addRow(Legende(kSection, 51, "Rhythm horiz. line width"), Nombre(Affichage, espaces, "EpCroches", &e.EpCroches, 3));

  auto* polices = new QGroupBox(page);
  auto* fp = new QFormLayout(polices);
  fp->addRow(Legende(kSection, 52, "Notes font :"), Police(Affichage, polices, "FontNotes", &e.FontNotes, "(0123456789)"));
  fp->addRow(Legende(kSection, 53, "Chord name font :"), Police(Affichage, polices, "FontAcc", &e.FontAcc, "(ABCDEabcde)"));
  fp->addRow(Legende(kSection, 54, "Text font :"), Police(Affichage, polices, "FontTxt", &e.FontTxt, "(ABCDEabcde)"));
  fp->addRow(Legende(kSection, 55, "Num. bar font :"), Police(Affichage, polices, "FontNum", &e.FontNum, "(0123456789)"));
  fp->addRow(Legende(kSection, 56, "Repeat font :"), Police(Affichage, polices, "FontRenv", &e.FontRenv, "(0123456789)"));
  fp->addRow(Legende(kSection, 57, "Lyrics:"), Police(Affichage, polices, "FontLyrics", &e.FontLyrics, "(ABCDEabcde)"));

  auto* cases = new QGroupBox(page);
  auto* vc = new QVBoxLayout(cases);
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 58, "Num. of bars"), "AffNum", &e.AffNum));
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 59, "Chord diagrams"), "AffDiag", &e.AffDiag));
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 60, "Chord names"), "AffChordsName", &e.AffChordsName));
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 61, "Text"), "AffTxt", &e.AffTxt));
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 62, "Effects"), "AffEff", &e.AffEff));
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 63, "Rhythm lines"), "AffRyt", &e.AffRyt));
  vc->addWidget(Case(Affichage, cases, Legende(kSection, 64, "Chords list on top"), "AffListChord", &e.AffListChord));

  auto* couleurs = new QGroupBox(page);
  auto* fc = new QFormLayout(couleurs);
  fc->addRow(Legende(kSection, 65, "Chord diagram color :"), Couleur(Affichage, couleurs, "ColDiag", &e.ColDiag));
  fc->addRow(Legende(kSection, 66, "Tab line color :"), Couleur(Affichage, couleurs, "ColLines", &e.ColLines));
  fc->addRow(Legende(kSection, 67, "Rhythm line color :"), Couleur(Affichage, couleurs, "ColRythm", &e.ColRythm));
  fc->addRow(Legende(kSection, 68, "Effect color :"), Couleur(Affichage, couleurs, "ColEff", &e.ColEff));
  fc->addRow(Legende(kSection, 69, "Background color :"), Couleur(Affichage, couleurs, "ColBackG", &e.ColBackG));
  fc->addRow(Legende(kSection, 70, "Bad time bar color :"), Couleur(Affichage, couleurs, "ColBadBar", &e.ColBadBar));
  fc->addRow(Legende(kSection, 71, "Selection color :"), Couleur(Affichage, couleurs, "ColSelect", &e.ColSelect));

  auto* diagrammes = new QGroupBox(Legende(kSection, 72, "Diagram size :"), page);
  auto* hd = new QHBoxLayout(diagrammes);
  auto* groupeDiag = new QButtonGroup(diagrammes);
  // Button ids 1..3 match the stored TypeDiag values.
  for (int i = 1; i <= 3; ++i) {
    auto* r = new QRadioButton(QString::number(i), diagrammes);
    r->setObjectName(QString("TypeDiag%1").arg(i));
    groupeDiag->addButton(r, i);
    hd->addWidget(r);
  }
  connect(groupeDiag, &QButtonGroup::idClicked, this, [this] { Modifie(Affichage); });
  liens_.push_back({Affichage,
                    [&e, groupeDiag] {
                      // A stored value outside 1..3 is clamped to the nearer end; with no button
                      // checked, the read stores 1.
                      if (auto* b = groupeDiag->button(std::clamp(e.TypeDiag, 1, 3))) b->setChecked(true);
                    },
                    [&e, groupeDiag] { e.TypeDiag = std::max(1, groupeDiag->checkedId()); }});
  auto* proportions = new QWidget(page);
  auto* fpr = new QFormLayout(proportions);
  // The proportion slider runs 5..30 and the spacing slider 1..10, like their printing
  // counterparts.
  fpr->addRow(Legende(kSection, 73, "Rhythm. proportion"), Glissiere(Affichage, proportions, "CoefPImp", 5, 30, &e.CoefPImp));
  fpr->addRow(Legende(kSection, 74, "Notes spacing"), Glissiere(Affichage, proportions, "CoefEspAff", 1, 10, &e.CoefEspAff));

  auto* bas = new QHBoxLayout;
  bas->addWidget(Profils(Affichage, page), 1);
  auto* regarder = new QPushButton(Legende(kSection, 77, "Look"), page);
  regarder->setObjectName("BT_Look");
  // Look writes the display copy into Config().ParamEcran at once, so the change remains after
  // Cancel. The AffichageApplique callback is called only when set.
  connect(regarder, &QPushButton::clicked, this, [this] {
    Lire(Affichage);
    Config().ParamEcran = ecran_;
    if (AffichageApplique) AffichageApplique();
  });
  bas->addWidget(regarder);

  grille->addWidget(espaces, 0, 0);
  grille->addWidget(cases, 0, 1);
  grille->addWidget(couleurs, 0, 2);
  grille->addWidget(polices, 1, 0, 1, 2);
  auto* droite = new QVBoxLayout;
  droite->addWidget(diagrammes);
  droite->addWidget(proportions);
  grille->addLayout(droite, 1, 2);
  grille->addLayout(bas, 2, 0, 1, 3);
  return page;
}

// ---- Printing

QWidget* TFPref::PageImpression() {
  auto* page = new QWidget;
  cParamImp& p = imp_;
  auto* grille = new QGridLayout(page);

  auto* marges = new QGroupBox(page);
  auto* fm = new QFormLayout(marges);
  fm->addRow(Legende(kSection, 78, "Top marg."), Nombre(Impression, marges, "MargeHautePart", &p.MargeHautePart, 15));
  fm->addRow(Legende(kSection, 79, "Bott. marg."), Nombre(Impression, marges, "MargeBassePart", &p.MargeBassePart, 10));
  fm->addRow(Legende(kSection, 80, "Left m."), Nombre(Impression, marges, "MargeGaucheLignesPrt", &p.MargeGaucheLignes, 10));
  fm->addRow(Legende(kSection, 81, "Right m."), Nombre(Impression, marges, "MargeDroiteLignesPrt", &p.MargeDroiteLignes, 10));

  auto* zone = new QGroupBox(page);
  auto* fz = new QFormLayout(zone);
  auto* pleine = new QRadioButton(Legende(kSection, 82, "Full page printing area"), zone);
  pleine->setObjectName("FullPage");
  auto* choisie = new QRadioButton(Legende(kSection, 83, "Selected printing area :"), zone);
  choisie->setObjectName("SelectedArea");
  connect(pleine, &QRadioButton::toggled, this, [this] { Modifie(Impression); });
  // The two radio buttons share a parent and so are auto-exclusive: checking one clears the other.
  // That is why a single read and a single toggled connection cover both.
  liens_.push_back({Impression, [&p, pleine, choisie] { (p.FullPage ? pleine : choisie)->setChecked(true); },
                    [&p, pleine] { p.FullPage = pleine->isChecked(); }});
  fz->addRow(pleine);
  fz->addRow(choisie);
  fz->addRow(Legende(kSection, 84, "Width"), Nombre(Impression, zone, "Largeur_Prt", &p.Largeur_Prt, 100));
  fz->addRow(Legende(kSection, 85, "Height"), Nombre(Impression, zone, "Hauteur_Prt", &p.Hauteur_Prt, 100));
  fz->addRow(Case(Impression, zone, Legende(kSection, 86, "Center the area"), "Center_Prt", &p.Center_Prt));
  fz->addRow(Case(Impression, zone, Legende(kSection, 87, "Print border area"), "TracerCadre_Prt", &p.TracerCadre_Prt));

  auto* glissieres = new QGroupBox(page);
  auto* fg = new QFormLayout(glissieres);
  fg->addRow(Legende(kSection, 88, "Global proportions"), Glissiere(Impression, glissieres, "GlobalProportions_Prt", -10, 10, &p.GlobalProportions_Prt));
  fg->addRow(Legende(kSection, 89, "Chord diagram size"), Glissiere(Impression, glissieres, "ChordSize_Prt", -10, 10, &p.ChordSize_Prt));
  fg->addRow(Legende(kSection, 90, "Rhythm proportion"), Glissiere(Impression, glissieres, "CoefPImpPrt", 5, 30, &p.CoefPImp));
  fg->addRow(Legende(kSection, 91, "Notes spacing"), Glissiere(Impression, glissieres, "CoefEspAff_Prt", 1, 10, &p.CoefEspAff_Prt));
  fg->addRow(Legende(kSection, 92, "Space betw. tabs"), Glissiere(Impression, glissieres, "EspPortees_Prt", -10, 10, &p.EspPortees_Prt));
  fg->addRow(Legende(kSection, 93, "Text position"), Glissiere(Impression, glissieres, "EspTexte_Prt", -10, 10, &p.EspTexte_Prt));
  fg->addRow(Legende(kSection, 94, "Chord name position"), Glissiere(Impression, glissieres, "EspNomAc_Prt", -10, 10, &p.EspNomAc_Prt));
  fg->addRow(Legende(kSection, 95, "Diagram position"), Glissiere(Impression, glissieres, "EspDiagAc_Prt", -10, 10, &p.EspDiagAc_Prt));
  fg->addRow(Legende(kSection, 96, "Title/Author spacing"), Glissiere(Impression, glissieres, "Esp_Titre_Auteur_Prt", -10, 10, &p.Esp_Titre_Auteur_Prt));
  fg->addRow(Legende(kSection, 97, "Author/Tab spacing"), Glissiere(Impression, glissieres, "Esp_Auteur_Tab_Prt", -10, 10, &p.Esp_Auteur_Tab_Prt));

  auto* cases = new QGroupBox(page);
  auto* vc = new QGridLayout(cases);
  // Each checkbox is paired with its column: 0 for the left column, 1 for the right.
  const std::pair<QCheckBox*, int> c[] = {
      {Case(Impression, cases, Legende(kSection, 58, "Num. of bars"), "AffNum_Prt", &p.AffNum_Prt), 0},
      {Case(Impression, cases, Legende(kSection, 59, "Chord diagrams"), "AffDiag_Prt", &p.AffDiag_Prt), 0},
      {Case(Impression, cases, Legende(kSection, 60, "Chord names"), "AffChordsName_Prt", &p.AffChordsName_Prt), 0},
      {Case(Impression, cases, Legende(kSection, 61, "Text"), "AffTxt_Prt", &p.AffTxt_Prt), 0},
      {Case(Impression, cases, Legende(kSection, 62, "Effects"), "AffEff_Prt", &p.AffEff_Prt), 0},
      {Case(Impression, cases, Legende(kSection, 63, "Rhythm lines"), "AffRyt_Prt", &p.AffRyt_Prt), 0},
      {Case(Impression, cases, Legende(kSection, 98, "Chord list on top"), "AffListChord_Prt", &p.AffListChord_Prt), 1},
      {Case(Impression, cases, Legende(kSection, 99, "Title"), "AffTitre_Prt", &p.AffTitre_Prt), 1},
      {Case(Impression, cases, Legende(kSection, 100, "Comment"), "AffComment_Prt", &p.AffComment_Prt), 1},
      {Case(Impression, cases, Legende(kSection, 101, "Author"), "AffAuteur_Prt", &p.AffAuteur_Prt), 1},
      {Case(Impression, cases, Legende(kSection, 102, "Num. page"), "AffNumP_Prt", &p.AffNumP_Prt), 1},
      {Case(Impression, cases, Legende(kSection, 103, "Triplet feel, tuning..."), "AffTriplet_Prt", &p.AffTriplet_Prt), 1},
  };
  int lignes[2] = {0, 0};
  // Each column keeps its own row counter, so the six boxes of each column fill rows 0..5 and the
  // BlackBlocks box spans both columns on row 6.
  for (const auto& [cb, col] : c) vc->addWidget(cb, lignes[col]++, col);
  vc->addWidget(Case(Impression, cases, Legende(kSection, 104, "Check this box if all texts like black blocks"), "BlackBlocks",
                     &p.BlackBlocks),
                6, 0, 1, 2);

  auto* polices = new QGroupBox(page);
  auto* fp = new QFormLayout(polices);
  struct P {
    int offset;
    const char* texte;
    const char* nom;
    FontSetting* f;
    const char* exemple;
  };
  // Numbers 52 to 57 reuse the display tab's captions; the rest are captions of this tab only.
  const P ps[] = {
      {106, "Title font :", "FontTitle_Prt", &p.FontTitle_Prt, "(ABCDEabcde)"},
      {107, "Author font :", "FontAuteur_Prt", &p.FontAuteur_Prt, "(ABCDEabcde)"},
      {108, "Comment font :", "FontComment_Prt", &p.FontComment_Prt, "(ABCDEabcde)"},
      {109, "Page number font :", "FontNumPage_Prt", &p.FontNumPage_Prt, "(0123456789)"},
      {52, "Notes font :", "FontNotes_Prt", &p.FontNotes_Prt, "(0123456789)"},
      {53, "Chord name font :", "FontAcc_Prt", &p.FontAcc_Prt, "(ABCDEabcde)"},
      {54, "Text font :", "FontTxt_Prt", &p.FontTxt_Prt, "(ABCDEabcde)"},
      {110, "Time signature font :", "FontSign_Prt", &p.FontSign_Prt, "(0123456789)"},
      {111, "Chord diagram font :", "FontAccDiag_Prt", &p.FontAccDiag_Prt, "(0123456789)"},
      {56, "Repeat font :", "FontRenv_Prt", &p.FontRenv_Prt, "(0123456789)"},
      {57, "Lyrics:", "FontLyrics_Prt", &p.FontLyrics_Prt, "(ABCDEabcde)"},
  };
  for (const P& x : ps) fp->addRow(Legende(kSection, x.offset, x.texte), Police(Impression, polices, x.nom, x.f, x.exemple));

  grille->addWidget(marges, 0, 0);
  grille->addWidget(zone, 1, 0);
  grille->addWidget(glissieres, 0, 1, 2, 1);
  grille->addWidget(cases, 0, 2);
  grille->addWidget(polices, 1, 2);
  // Measures per printed line, for this run only; and the preview of the
  // pages with this page's settings.
  forceBarres_ = Config().ForceNbBars_Prt;
  auto* bas = new QHBoxLayout;
  auto* force = new QComboBox(page);
  force->setObjectName("ForceNbBars_Prt");
  // Index 0 is blank and items 1..20 show their own index, so the index is the number of bars; for
  // example, "8" is index 8.
  force->addItem(QString());
  for (int n = 1; n <= 20; ++n) force->addItem(QString::number(n));
  // Stored values are clamped to 0..20 before being shown. The combo boxes on this row send no
  // change signal to Modifie.
  liens_.push_back({Impression, [this, force] { force->setCurrentIndex(std::clamp(forceBarres_, 0, 20)); },
                    [this, force] { forceBarres_ = force->currentIndex(); }});
  bas->addWidget(new QLabel(Legende(kSection, 113, "Force x Bars per Staff:"), page));
  bas->addWidget(force);
  auto* densite = new QComboBox(page);
  densite->setObjectName("Densite_Prt");
  densite->addItems({Legende("DLG_PRT_000", 13, "Spacious"), Legende("DLG_PRT_000", 14, "Normal"),
                     Legende("DLG_PRT_000", 15, "Compact")});
  // The density index 0..2 is stored as is: 0 spacious, 1 normal, 2 compact.
  liens_.push_back({Impression, [this, densite] { densite->setCurrentIndex(std::clamp(imp_.Densite_Prt, 0, 2)); },
                    [this, densite] { imp_.Densite_Prt = densite->currentIndex(); }});
  bas->addSpacing(12);
  bas->addWidget(new QLabel(Legende(kSection, 115, "Density:"), page));
  bas->addWidget(densite);
  bas->addStretch();
  auto* apercu = new QPushButton(Legende(kSection, 114, "Preview"), page);
  apercu->setObjectName("BT_Apercu");
  // Preview reads the printing tab and writes it into Config().ParamImp, except BlackBlocks, which
  // keeps the value already in Config(). It also stores the bars-per-line choice, then calls
  // Apercu if it is set.
  connect(apercu, &QPushButton::clicked, this, [this] {
    Lire(Impression);
    const bool noir = Config().ParamImp.BlackBlocks;
    Config().ParamImp = imp_;
    Config().ParamImp.BlackBlocks = noir;
    Config().ForceNbBars_Prt = forceBarres_;
    if (Apercu) Apercu();
  });
  bas->addWidget(apercu);
  grille->addLayout(bas, 3, 0, 1, 3);
  // The profile row goes on grid row 2, above the bars, density and preview row placed on row 3.
  grille->addWidget(Profils(Impression, page), 2, 0, 1, 3);
  return page;
}

void TFPref::accept() {
  // Empty fields get their fallback values first.
  for (auto& [champ, repli] : replis_)
    if (champ->text().isEmpty()) champ->setText(QString::number(repli));
  // Reads every tab, including unchanged ones, but only flagged tabs are copied to Config() below.
  for (int o : {General, Affichage, Impression}) Lire(o);
  cConfig& c = Config();
  // general_ is a full cConfig copied at construction. The fields restored from Config() below
  // keep it from overwriting their current values, for example a profile saved with a Save button
  // after the dialog opened.
  if (modifie_[General]) {
    // Only the general settings: the blocks and profiles are not this page's.
    cConfig nouveau = general_;
    nouveau.ParamEcran = c.ParamEcran;
    nouveau.ParamEcran_US = c.ParamEcran_US;
    nouveau.ParamImp = c.ParamImp;
    nouveau.ParamImp_US = c.ParamImp_US;
    nouveau.ChordsLib = c.ChordsLib;
    nouveau.RecentFiles = c.RecentFiles;
    nouveau.Ports = c.Ports;
    // Ports other than port 1 keep their bend flag from Config(); only element 0 comes from the
    // dialog.
    nouveau.LimitBend = c.LimitBend;
    nouveau.LimitBend[0] = general_.LimitBend[0];
    c = nouveau;
  }
  if (modifie_[Affichage]) {
    c.ParamEcran = ecran_;
    // Display changes are announced only when the display tab was flagged, whether or not Look
    // already applied them.
    if (AffichageApplique) AffichageApplique();
  }
  if (modifie_[Impression]) {
    const bool noir = imp_.BlackBlocks;
    c.ParamImp = imp_;
    c.ParamImp.BlackBlocks = noir;
  }
  // The bars-per-line choice is written on every OK, even when the printing tab is not flagged.
  c.ForceNbBars_Prt = forceBarres_;
  // Closes the dialog with an accepted result once Config() holds the changes.
  QDialog::accept();
}

}  // namespace fw
