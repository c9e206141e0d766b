/*
 * Shows a list of scales against the twelve tonics, with one button per degree and a painted strip
 * of note names, intervals and steps. Choosing a tonic or a scale calls MontrerSelection, which
 * recomputes affichage_ through MontrerGamme, relabels the degree buttons, repaints the strip and
 * reports the choice through Montrer. The Jouer and Arreter callbacks play and stop the keys that
 * Cles derives from the chosen tonic and scale. A scale finder panel, shown by its toggle button,
 * runs ChercherGammes over a bar range of the current track, and clicking a result selects its
 * tonic and scale. The Listen toggle is restored from Config when the dialog is shown and stored
 * back when it closes.
 */
#include "ui/dialogs/ScalesDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/Score.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "ui/common/ScreenFit.h"

namespace fw {
namespace {

constexpr std::string_view kSection = "DLG400_SCALES_000";
// The strip is 13 semitones wide plus 10 px: 27 × 13 + 10 = 361 px.
constexpr int kPasPixels = 27;  // pixels per semitone on the strip

}  // namespace

// The strip: note names at their semitone, interval names under them and
// the steps between neighbours.
class TFScales::Bande : public QWidget {
 public:
  explicit Bande(TFScales& d) : QWidget(&d), d_(d) { setFixedSize(kPasPixels * 13 + 10, 62); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // With no scale selected the strip stays white.
    const int s = d_.Gamme();
    if (s < 0) return;
    const TGamme& g = d_.gammes_[static_cast<size_t>(s)];
    const AffichageGamme& a = d_.affichage_;
    QFont nom("Liberation Sans", 10, QFont::Bold), intervalle("Liberation Sans", 8), pas("Liberation Sans", 8);
    // A degree's x comes from its semitone offset: an offset of 4 gives 27 × 4 − 8 = 100.
    auto x = [&](size_t i) { return static_cast<double>(kPasPixels * g.Degres[i] - 8); };
    // One column per note of affichage_; Pas[i] is drawn between note i and note i + 1.
    for (size_t i = 0; i < a.Notes.size(); ++i) {
      p.setPen(Qt::black);
      p.setFont(nom);
      p.drawText(QRectF(x(i) - 14, 4, 28, 16), Qt::AlignCenter, Q(a.Notes[i]));
      p.setFont(intervalle);
      p.setPen(QColor(90, 90, 90));
      p.drawText(QRectF(x(i) - 14, 40, 28, 16), Qt::AlignCenter, Q(a.Intervalles[i]));
      if (i + 1 < a.Notes.size()) {
        // An arrow to the next degree, and the step above its middle.
        const double x0 = x(i) + 10, x1 = x(i + 1) - 10, y = 28;
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        p.drawLine(QPointF(x1, y), QPointF(x1 - 4, y - 3));
        p.drawLine(QPointF(x1, y), QPointF(x1 - 4, y + 3));
        p.setPen(Qt::blue);
        p.setFont(pas);
        p.drawText(QRectF((x0 + x1) / 2 - 14, 12, 28, 14), Qt::AlignCenter, Q(a.Pas[i]));
      }
    }
  }

 private:
  TFScales& d_;
};

TFScales::TFScales(std::vector<TGamme> gammes, const cPartition& partition, QWidget* parent)
    : QDialog(parent), gammes_(std::move(gammes)), partition_(partition) {
  setObjectName("TFScales");
  setWindowTitle(Legende(kSection, 1, "Scales"));
  auto* colonne = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  toniques_ = new QListWidget(this);
  toniques_->setObjectName("ListTonique");
  toniques_->setFixedWidth(60);
  // Sharp names for now; Actualiser renames them when the score uses flats.
  for (int t = 0; t < 12; ++t) toniques_->addItem(Q(NomNote(t, false)));
  liste_ = new QListWidget(this);
  liste_->setObjectName("ListGamme");
  for (const TGamme& g : gammes_) liste_->addItem(Q(g.NomGamme));
  haut->addWidget(toniques_);
  haut->addWidget(liste_, 1);
  colonne->addLayout(haut, 1);

  auto* rangee = new QHBoxLayout;
  rangee->setSpacing(2);
  // One button per possible degree, named Dg01, Dg02 and so on; each plays only its own degree
  // through Cles(i), and MontrerSelection hides those past the scale's note count.
  for (int i = 1; i <= MAX_DEGRES; ++i) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString("Dg%1").arg(i, 2, 10, QChar('0')));
    b->setToolTip(Legende(kSection, 2, "Listen"));
    b->setFixedWidth(34);
    // Keeps these buttons from becoming the dialog's default button when they take focus.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (Jouer) Jouer(Cles(i));
    });
    degres_.push_back(b);
    rangee->addWidget(b);
  }
  rangee->addStretch();
  colonne->addLayout(rangee);
  bande_ = new Bande(*this);
  bande_->setObjectName("Img");
  colonne->addWidget(bande_);

  auto* boutons = new QHBoxLayout;
  son_ = new QPushButton(Legende(kSection, 2, "Listen"), this);
  son_->setObjectName("BoutonSon");
  son_->setCheckable(true);
  son_->setAutoDefault(false);
  // Pressing Listen plays the whole scale; releasing it stops the sound.
  connect(son_, &QPushButton::toggled, this, [this](bool bas) {
    if (bas && Jouer) Jouer(Cles(0));
    if (!bas && Arreter) Arreter();
  });
  chercheur_ = new QPushButton(Legende(kSection, 3, "Scale Finder   >>"), this);
  chercheur_->setObjectName("BT_ScaleFinder");
  chercheur_->setCheckable(true);
  chercheur_->setAutoDefault(false);
  connect(chercheur_, &QPushButton::toggled, this, &TFScales::MontrerRecherche);
  QPushButton* fermer = BoutonFermer(this, Legende(kSection, 8, "Close"));
  boutons->addWidget(son_);
  boutons->addWidget(chercheur_);
  boutons->addStretch();
  boutons->addWidget(BoutonAide(this, "TFScales"));
  boutons->addWidget(fermer);
  colonne->addLayout(boutons);

  partieRecherche_ = new QWidget(this);
  auto* recherche = new QGridLayout(partieRecherche_);
  recherche->setContentsMargins(0, 0, 0, 0);
  de_ = new QSpinBox(partieRecherche_);
  de_->setObjectName("Ed_RechFrom");
  a_ = new QSpinBox(partieRecherche_);
  a_->setObjectName("Ed_RechTo");
  auto* analyser = new QPushButton(Legende(kSection, 6, "Find!"), partieRecherche_);
  analyser->setObjectName("BT_Analyse");
  analyser->setAutoDefault(false);
  connect(analyser, &QPushButton::clicked, this, &TFScales::Analyser);
  recherche->addWidget(new QLabel(Legende(kSection, 4, "Analyse from Bar:"), partieRecherche_), 0, 0);
  recherche->addWidget(de_, 0, 1);
  recherche->addWidget(new QLabel(Legende(kSection, 5, "to"), partieRecherche_), 0, 2);
  recherche->addWidget(a_, 0, 3);
  recherche->addWidget(analyser, 0, 4);
  resultats_ = new QListWidget(partieRecherche_);
  resultats_->setObjectName("List_ScaleFinder");
  recherche->addWidget(resultats_, 1, 0, 1, 5);
  progres_ = new QProgressBar(partieRecherche_);
  progres_->setObjectName("ProgressBar1");
  recherche->addWidget(progres_, 2, 0, 1, 5);
  colonne->addWidget(partieRecherche_, 1);
  // The finder stays hidden until its toggle button is pressed.
  partieRecherche_->hide();

  // Clicks play when Listen is down, row changes never do; a click that also changes the row runs
  // MontrerSelection twice, and only the click's call plays.
  connect(toniques_, &QListWidget::itemClicked, this, [this] { MontrerSelection(son_->isChecked()); });
  connect(liste_, &QListWidget::itemClicked, this, [this] { MontrerSelection(son_->isChecked()); });
  // The arrow keys in the lists choose too.
  connect(toniques_, &QListWidget::currentRowChanged, this, [this] { MontrerSelection(false); });
  connect(liste_, &QListWidget::currentRowChanged, this, [this] { MontrerSelection(false); });
  // Result rows are in the same order as trouvees_, since Analyser adds them one by one.
  connect(resultats_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int r = resultats_->row(item);
    if (r < 0 || r >= static_cast<int>(trouvees_.size())) return;
    Choisir(trouvees_[static_cast<size_t>(r)].Tonique, trouvees_[static_cast<size_t>(r)].NumGamme);
    if (son_->isChecked() && Jouer) Jouer(Cles(0));
  });
  // These calls already fire currentRowChanged, so MontrerSelection runs during construction,
  // while Montrer and Jouer are still unset.
  toniques_->setCurrentRow(0);
  if (!gammes_.empty()) liste_->setCurrentRow(0);
  resize(460, 420);
  TenirDansLEcran(this);
}

// With no tonic selected, tonic 0 is used.
int TFScales::Tonique() const { return std::max(0, toniques_->currentRow()); }
int TFScales::Gamme() const {
  const int s = liste_->currentRow();
  // −1 stands for no valid selection; every caller checks for it before indexing gammes_.
  return s >= 0 && s < static_cast<int>(gammes_.size()) ? s : -1;
}

void TFScales::Choisir(int tonique, int gamme) {
  // The tonic is clamped to 0..11; an out-of-range scale index leaves the scale list as it was.
  toniques_->setCurrentRow(std::clamp(tonique, 0, 11));
  if (gamme >= 0 && gamme < static_cast<int>(gammes_.size())) liste_->setCurrentRow(gamme);
  MontrerSelection(false);
}

// Degree 0 means every degree. Each key is 47 + tonic + the degree's semitone offset: tonic 2 with
// an offset of 4 gives key 53. The degree count is clamped to 0..MAX_DEGRES.
std::vector<int> TFScales::Cles(int degre) const {
  std::vector<int> cles;
  const int s = Gamme();
  if (s < 0) return cles;
  const TGamme& g = gammes_[static_cast<size_t>(s)];
  for (int i = 1; i <= std::clamp(g.NbDegres, 0, MAX_DEGRES); ++i)
    if (degre == 0 || degre == i) cles.push_back(47 + Tonique() + g.Degres[static_cast<size_t>(i - 1)]);
  return cles;
}

void TFScales::MontrerSelection(bool jouer) {
  const int s = Gamme();
  if (s < 0) return;
  TGamme& g = gammes_[static_cast<size_t>(s)];
  // The note names use flats or sharps to match the score.
  affichage_ = MontrerGamme(g, Tonique(), BemolsDeLaPartition(partition_));
  for (size_t i = 0; i < degres_.size(); ++i) {
    degres_[i]->setVisible(i < affichage_.Notes.size());
    if (i < affichage_.Notes.size()) degres_[i]->setText(Q(affichage_.Notes[i]));
  }
  bande_->update();
  if (Montrer) Montrer(g, Tonique());
  if (jouer && Jouer) Jouer(Cles(0));
}

void TFScales::Actualiser() {
  const bool bemols = BemolsDeLaPartition(partition_);
  for (int t = 0; t < 12; ++t) toniques_->item(t)->setText(Q(NomNote(t, bemols)));
  MontrerSelection(false);
}

void TFScales::showEvent(QShowEvent* e) {
  // Signals are blocked so that restoring the saved Listen state does not start playback.
  son_->blockSignals(true);
  son_->setChecked(Config().EcouterGamme);
  son_->blockSignals(false);
  Actualiser();
  QDialog::showEvent(e);
}

void TFScales::done(int r) {
  // Unchecking the finder fires its toggled signal, so MontrerRecherche collapses the panel before
  // the dialog closes.
  Config().EcouterGamme = son_->isChecked();
  chercheur_->setChecked(false);
  if (Arreter) Arreter();
  QDialog::done(r);
}

void TFScales::MontrerRecherche(bool visible) {
  if (visible) {
    // The bar range is reset to the whole score each time the panel opens; the progress maximum
    // allows one tick for each of the 12 tonics of every scale.
    const int nb = partition_.NbMesures();
    de_->setRange(1, nb);
    a_->setRange(1, nb);
    de_->setValue(1);
    a_->setValue(nb);
    progres_->setRange(0, 12 * static_cast<int>(gammes_.size()));
    progres_->setValue(0);
  }
  partieRecherche_->setVisible(visible);
  chercheur_->setText(visible ? Legende(kSection, 7, "Scale Finder   <<") : Legende(kSection, 3, "Scale Finder   >>"));
  // Keeps the button in step when this is called directly; the toggled signal it fires then calls
  // this again, and that second call stops here.
  if (chercheur_->isChecked() != visible) chercheur_->setChecked(visible);
  // The window grows to 600 px high with the finder and returns to 420 px without it.
  resize(width(), visible ? 600 : 420);
}

void TFScales::Analyser() {
  resultats_->clear();
  trouvees_.clear();
  // Only the current track is searched; with no such track the results stay empty.
  const cPiste* piste = partition_.Piste(partition_.NumPisteEC);
  if (!piste) return;
  progres_->setValue(0);
  int fait = 0;
  trouvees_ = ChercherGammes(gammes_, *piste, de_->value(), a_->value(), [&] {
    // The bar moves every scale; the window repaints it now and then.
    progres_->setValue(++fait);
    // Repainting every 32 ticks excludes user input, so clicks are not handled while the search is
    // still running.
    if (fait % 32 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  const bool bemols = BemolsDeLaPartition(partition_);
  // Results are written with flats or sharps to match the score.
  for (const TScaleFinder& r : trouvees_) resultats_->addItem(Q(TexteResultat(r, bemols)));
}

}  // namespace fw
