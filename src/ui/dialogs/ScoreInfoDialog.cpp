/*
 * Builds the three-page score properties dialog (score information, lyrics, default information)
 * from two cInformations records and reads them back through Informations and Defauts. Both start
 * from the records given, so fields with no editor pass through unchanged. The lyrics page holds
 * five lines, each a start bar and a text; change_ marks lines not yet placed, and Appliquer hands
 * each marked line to the PlacerLigne callback for the chosen track, first clearing the previous
 * track through EffacerPiste when the track changed. With Auto Apply, lines are placed as typing
 * reaches a word or line end; OK always places pending lines.
 */
#include "ui/dialogs/ScoreInfoDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/TextEncoding.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"

namespace fw {

namespace {

// kInfo holds the captions of the first two pages and those shared with the defaults page;
// kDefauts holds the defaults page's title and heading.
constexpr std::string_view kInfo = "DLG300_SCORE_INFO_000";
constexpr std::string_view kDefauts = "DLG400_SCORE_INFO_000";
// setMaxLength caps the characters typed, and TexteChamp cuts the UTF-8 string again with
// Utf8Prefix when it is read.
constexpr std::size_t kLongueurChamp = 255;

std::string TexteChamp(const QLineEdit* e) { return Utf8Prefix(e->text().toStdString(), kLongueurChamp); }

// Empty text gives no lines rather than one empty line; otherwise "a\n" splits into "a" and "".
std::vector<std::string> Lignes(const QPlainTextEdit* e) {
  std::vector<std::string> lignes;
  const QString texte = e->toPlainText();
  if (texte.isEmpty()) return lignes;
  for (const QString& l : texte.split('\n')) lignes.push_back(l.toStdString());
  return lignes;
}

// Inverse of Lignes, joining the stored lines with '\n' for the editor.
QString Texte(const std::vector<std::string>& lignes) {
  QStringList l;
  for (const std::string& s : lignes) l << Q(s);
  return l.join('\n');
}

QPlainTextEdit* ZoneTexte(QWidget* parent, const QString& nom, int hauteur) {
  auto* z = new QPlainTextEdit(parent);
  z->setObjectName(nom);
  z->setMinimumHeight(hauteur);
  z->setTabChangesFocus(true);
  return z;
}

}  // namespace

// CRLF is first collapsed to LF so that "a\r\nb" does not become "a\r\r\nb"; then every LF becomes
// CRLF.
std::string ParolesVersPartition(const QString& texte) {
  QString t = texte;
  t.replace("\r\n", "\n");
  t.replace('\n', "\r\n");
  return t.toStdString();
}

// Back to LF for the editor; a lone CR is kept as it is.
QString ParolesDepuisPartition(const std::string& texte) {
  QString t = Q(texte);
  t.replace("\r\n", "\n");
  return t;
}

TFPartitionProprietes::TFPartitionProprietes(const cInformations& infos, const cInformations& defauts, int nbPistes,
                                             int nbMesures, bool autoApply, QWidget* parent)
    : QDialog(parent), depart_(infos), defautsDepart_(defauts) {
  setObjectName("TFPartitionProprietes");
  setWindowTitle(Legende(kInfo, 1, "Score Information"));
  pages_ = new QTabWidget(this);
  pages_->addTab(PageInformations(infos), Legende(kInfo, 2, "Score Information"));
  pages_->addTab(PageParoles(infos, nbPistes, nbMesures), Legende(kInfo, 13, "Lyrics"));
  pages_->addTab(PageDefauts(defauts), Legende(kDefauts, 1, "Default Information"));
  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee().Aide("TFPartitionProprietes"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(pages_);
  v->addWidget(boutons);

  // Activation: every line holding text is to be placed, none is yet.
  auto_->setChecked(autoApply);
  // Every non-empty saved line counts as pending, so the first Appliquer places them all.
  for (size_t k = 0; k < 5; ++k) change_[k] = !infos.LyricsText[k].empty();
  // Starting from the shown track keeps the first Appliquer from erasing lyrics on it.
  pisteMemorisee_ = PisteChoisie();
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    // Opening the lyrics page (index 1) moves the cursor to the chosen track when it differs; any
    // page change then places pending lines, with or without Auto Apply.
    if (page == 1 && PisteCurseur && AllerPiste && PisteChoisie() != 0 && PisteChoisie() != PisteCurseur())
      AllerPiste(PisteChoisie());
    Appliquer();
  });
  // Switching between line tabs places lines only under Auto Apply.
  connect(lignes_, &QTabWidget::currentChanged, this, [this] { AppliquerSiAuto(); });
  // Ticking or unticking the box both place the pending lines.
  connect(auto_, &QCheckBox::toggled, this, [this] { Appliquer(); });
  connect(piste_, &QComboBox::currentIndexChanged, this, [this] { PisteChangee(); });
  champs_[0]->selectAll();
  champs_[0]->setFocus();
}

QWidget* TFPartitionProprietes::PageInformations(const cInformations& infos) {
  auto* page = new QWidget(this);
  auto* f = new QFormLayout(page);
  // The three arrays run in parallel: index i gives the value, the object name, and caption number
  // 3 + i.
  const std::string* valeurs[] = {&infos.Titre,  &infos.SousTitre, &infos.Artiste, &infos.Album,
                                  &infos.Auteur, &infos.Copyright, &infos.Tab,     &infos.Instructions};
  const char* noms[] = {"Titre", "SousTitre", "Artiste", "Album", "Auteur", "Copyright", "Tab", "Instructions"};
  const char* libelles[] = {"Title", "Subtitle", "Artist", "Album", "Author", "Copyright", "Tab", "Instructions"};
  for (size_t i = 0; i < 8; ++i) {
    champs_[i] = new QLineEdit(Q(*valeurs[i]), page);
    champs_[i]->setObjectName(noms[i]);
    champs_[i]->setMaxLength(static_cast<int>(kLongueurChamp));
    f->addRow(Legende(kInfo, static_cast<int>(3 + i), libelles[i]), champs_[i]);
  }
  notice_ = ZoneTexte(page, "Notice", 90);
  notice_->setPlainText(Texte(infos.Notice));
  f->addRow(Legende(kInfo, 11, "Notice"), notice_);
  triplet_ = new QCheckBox(Legende(kInfo, 12, "Triplet Feel :"), page);
  triplet_->setObjectName("TripletFeel");
  triplet_->setLayoutDirection(Qt::RightToLeft);
  triplet_->setChecked(infos.TripletFeel);
  f->addRow(QString(), triplet_);
  return page;
}

QWidget* TFPartitionProprietes::PageParoles(const cInformations& infos, int nbPistes, int nbMesures) {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  auto* haut = new QHBoxLayout;
  haut->addWidget(new QLabel(Legende(kInfo, 14, "Apply on Track:"), page));
  piste_ = new QComboBox(page);
  piste_->setObjectName("Ed_TrackNumber");
  piste_->setMinimumWidth(80);
  piste_->addItem(QString());
  for (int t = 1; t <= nbPistes; ++t) piste_->addItem(QString::number(t));
  // Item 0 is blank and means no track; a saved track outside 1..nbPistes selects it.
  piste_->setCurrentIndex(infos.LyricsTrack >= 1 && infos.LyricsTrack <= nbPistes ? infos.LyricsTrack : 0);
  haut->addWidget(piste_);
  haut->addStretch();
  v->addLayout(haut);
  lignes_ = new QTabWidget(page);
  lignes_->setObjectName("Lignes");
  const char* titres[] = {"Line 1", "Line 2", "Line 3", "Line4", "Line5"};
  for (int k = 1; k <= 5; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    auto* ligne = new QWidget(lignes_);
    auto* g = new QGridLayout(ligne);
    g->addWidget(new QLabel(Legende(kInfo, 20, "Start from Bar:"), ligne), 0, 0);
    debuts_[i] = new QComboBox(ligne);
    debuts_[i]->setObjectName(QString("Start%1").arg(k));
    for (int m = 1; m <= nbMesures; ++m) debuts_[i]->addItem(QString::number(m));
    const int debut = infos.LyricsMeasure[i];
    // Combo index is bar minus one; a saved bar outside 1..nbMesures selects bar 1.
    debuts_[i]->setCurrentIndex(debut >= 1 && debut <= nbMesures ? debut - 1 : 0);
    g->addWidget(debuts_[i], 0, 1);
    paroles_[i] = ZoneTexte(ligne, QString("Lyrics%1").arg(k), 120);
    paroles_[i]->setPlainText(ParolesDepuisPartition(infos.LyricsText[i]));
    // The filter records each line's last key press for the textChanged handler below.
    paroles_[i]->installEventFilter(this);
    auto* presse = new QVBoxLayout;
    const struct {
      QStyle::StandardPixmap icone;
      int offset;
      const char* texte;
      void (QPlainTextEdit::*action)();
    } outils[] = {{QStyle::SP_DialogDiscardButton, 25, "Cut", &QPlainTextEdit::cut},
                  {QStyle::SP_FileDialogDetailedView, 26, "Copy", &QPlainTextEdit::copy},
                  {QStyle::SP_DialogOpenButton, 27, "Paste", &QPlainTextEdit::paste}};
    for (const auto& o : outils) {
      auto* b = new QPushButton(Legende(kInfo, o.offset, o.texte), ligne);
      b->setObjectName(QString("%1%2").arg(o.texte).arg(k));
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, paroles_[i], o.action);
      presse->addWidget(b);
    }
    presse->addStretch();
    g->addWidget(paroles_[i], 1, 0, 1, 2);
    g->addLayout(presse, 1, 2);
    g->setColumnStretch(1, 1);
    lignes_->addTab(ligne, Legende(kInfo, 14 + k, titres[i]));
    // Every edit marks the line, but Auto Apply fires only after Return, Enter, Space or minus, so
    // a word is placed once it ends rather than at each letter.
    connect(paroles_[i], &QPlainTextEdit::textChanged, this, [this, i] {
      change_[i] = true;
      const int t = derniereTouche_[i];
      if (t == Qt::Key_Return || t == Qt::Key_Enter || t == Qt::Key_Space || t == Qt::Key_Minus) AppliquerSiAuto();
    });
    connect(debuts_[i], &QComboBox::currentIndexChanged, this, [this, i] {
      change_[i] = true;
      AppliquerSiAuto();
    });
  }
  v->addWidget(lignes_, 1);
  auto* bas = new QHBoxLayout;
  auto* appliquer = new QPushButton(Legende(kInfo, 21, "Apply!"), page);
  appliquer->setObjectName("BT_ApplyLyrics");
  appliquer->setAutoDefault(false);
  connect(appliquer, &QPushButton::clicked, this, &TFPartitionProprietes::Appliquer);
  auto_ = new QCheckBox(Legende(kInfo, 22, "Auto Apply"), page);
  auto_->setObjectName("CB_AutoApplyLyrics");
  bas->addWidget(appliquer);
  bas->addWidget(auto_);
  bas->addStretch();
  v->addLayout(bas);
  for (auto [offset, texte] : {std::pair{23, "If you modify the score after entering the lyrics, go back here and click OK."},
                               std::pair{24, "Tips: Read help for \u201c - \u201d, \u201c + \u201d and \u201c [...] \u201d special keys using."}}) {
    auto* l = new QLabel(Legende(kInfo, offset, texte), page);
    l->setWordWrap(true);
    v->addWidget(l);
  }
  return page;
}

QWidget* TFPartitionProprietes::PageDefauts(const cInformations& d) {
  auto* page = new QWidget(this);
  auto* f = new QFormLayout(page);
  auto* l = new QLabel(Legende(kDefauts, 2, "Enter here the informations you want to be attribuated by default for a new score."),
                       page);
  l->setWordWrap(true);
  f->addRow(l);
  const std::string* valeurs[] = {&d.Artiste, &d.Album, &d.Auteur, &d.Copyright, &d.Tab, &d.Instructions};
  const char* noms[] = {"Def_Artiste", "Def_Album", "Def_Auteur", "Def_Copyright", "Def_Tab", "Def_Instructions"};
  const int offsets[] = {5, 6, 7, 8, 9, 10};
  const char* libelles[] = {"Artist", "Album", "Author", "Copyright", "Tab", "Instructions"};
  for (size_t i = 0; i < 6; ++i) {
    defauts_[i] = new QLineEdit(Q(*valeurs[i]), page);
    defauts_[i]->setObjectName(noms[i]);
    defauts_[i]->setMaxLength(static_cast<int>(kLongueurChamp));
    // The default Notice row is added just before Instructions, between Tab and Instructions.
    if (i == 5) {
      noticeDefaut_ = ZoneTexte(page, "Def_Notice", 70);
      noticeDefaut_->setPlainText(Texte(d.Notice));
      f->addRow(Legende(kInfo, 11, "Notice"), noticeDefaut_);
    }
    f->addRow(Legende(kInfo, offsets[i], libelles[i]), defauts_[i]);
  }
  tripletDefaut_ = new QCheckBox(Legende(kInfo, 12, "Triplet Feel :"), page);
  tripletDefaut_->setObjectName("Def_TripletFeel");
  tripletDefaut_->setLayoutDirection(Qt::RightToLeft);
  tripletDefaut_->setChecked(d.TripletFeel);
  f->addRow(QString(), tripletDefaut_);
  return page;
}

// An index of -1 maps to 0, no track.
int TFPartitionProprietes::PisteChoisie() const { return std::max(0, piste_->currentIndex()); }

void TFPartitionProprietes::Appliquer() {
  const int piste = PisteChoisie();
  // When the track changed, lyrics are erased from the old track before any line is placed on the
  // new one.
  if (piste != pisteMemorisee_) {
    if (pisteMemorisee_ != 0 && EffacerPiste) EffacerPiste(pisteMemorisee_);
    pisteMemorisee_ = piste;
  }
  bool place = false;
  for (size_t i = 0; i < 5; ++i) {
    if (!change_[i]) continue;
    // The mark is cleared even with no track chosen, so such a line is placed later only if it is
    // marked again, as PisteChangee does.
    change_[i] = false;
    if (piste != 0 && PlacerLigne)
      PlacerLigne(piste, static_cast<int>(i + 1), ParolesVersPartition(paroles_[i]->toPlainText()),
                  debuts_[i]->currentIndex() + 1);
    // applique_ records that a line was applied at least once; nothing here reads it.
    applique_[i] = true;
    place = true;
  }
  // One repaint after all lines, only when at least one was handled.
  if (place && Repeindre) Repeindre();
}

void TFPartitionProprietes::AppliquerSiAuto() {
  if (auto_->isChecked()) Appliquer();
}

void TFPartitionProprietes::PisteChangee() {
  // Marking all five makes Appliquer erase the old track and place every line on the new one.
  change_.fill(true);
  const int piste = PisteChoisie();
  if (piste != 0) {
    if (AllerPiste) AllerPiste(piste);
  } else if (Repeindre) {
    Repeindre();
  }
  Appliquer();
}

bool TFPartitionProprietes::eventFilter(QObject* o, QEvent* e) {
  // The key is only noted; the base result is returned so the key still reaches the editor.
  if (e->type() == QEvent::KeyPress)
    for (size_t i = 0; i < 5; ++i)
      if (o == paroles_[i]) derniereTouche_[i] = static_cast<QKeyEvent*>(e)->key();
  return QDialog::eventFilter(o, e);
}

void TFPartitionProprietes::accept() {
  // OK places pending lines even when Auto Apply is off.
  Appliquer();
  QDialog::accept();
}

cInformations TFPartitionProprietes::Informations() const {
  // Starting from depart_ keeps the fields this dialog does not edit.
  cInformations r = depart_;
  std::string* champs[] = {&r.Titre, &r.SousTitre, &r.Artiste, &r.Album, &r.Auteur, &r.Copyright, &r.Tab, &r.Instructions};
  for (size_t i = 0; i < 8; ++i) *champs[i] = TexteChamp(champs_[i]);
  r.Notice = Lignes(notice_);
  r.TripletFeel = triplet_->isChecked();
  r.LyricsTrack = PisteChoisie();
  for (size_t i = 0; i < 5; ++i) {
    r.LyricsMeasure[i] = debuts_[i]->currentIndex() + 1;
    // Texts are returned in the same CRLF form that is placed on the track.
    r.LyricsText[i] = ParolesVersPartition(paroles_[i]->toPlainText());
  }
  return r;
}

cInformations TFPartitionProprietes::Defauts() const {
  // Only six text fields are defaults; title and subtitle are not among them.
  cInformations r = defautsDepart_;
  std::string* champs[] = {&r.Artiste, &r.Album, &r.Auteur, &r.Copyright, &r.Tab, &r.Instructions};
  for (size_t i = 0; i < 6; ++i) *champs[i] = TexteChamp(defauts_[i]);
  r.Notice = Lignes(noticeDefaut_);
  r.TripletFeel = tripletDefaut_->isChecked();
  return r;
}

bool TFPartitionProprietes::AutoApply() const { return auto_->isChecked(); }

}  // namespace fw
