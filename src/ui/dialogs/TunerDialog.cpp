/*
 * Every 100 ms the tuner reads samples from a sound input, adds them to the spectrum (`spectre_`),
 * has the tuner model (`accordeur_`) compare the heard pitch with the chosen string's key, and
 * then repaints the meter and the text reading. The constructor makes one button per string from
 * the track's tuning, selects the last string present, and then starts the input. If the input
 * fails to start, the timer never runs and the reading shows the error for the dialog's lifetime.
 * `Affichage` keeps a reference to the dialog's `accordeur_`, so it lives only as a child of the
 * dialog.
 */
#include "ui/dialogs/TunerDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/Score.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "tools/Scales.h"

namespace fw {
namespace {

constexpr std::string_view kSection = "DLG400_TUNER_000";
// Background colour; darker shades of it also colour the selected and unselected string buttons.
const QColor kFond(141, 193, 82);

// Below this the meter shows nothing heard (about 1% of full scale).
constexpr double kSeuil = 1.5;

}  // namespace

// The display area: lamps, needle and bar graph.
class TFTuner::Affichage : public QWidget {
 public:
  explicit Affichage(const cAccordeur& a, QWidget* parent) : QWidget(parent), a_(a) { setFixedSize(310, 120); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(32, 40, 28));
    const QPointF pivot(155, 150);
    // Thirteen lamps on an arc, 10 cents apart; the centre one is in tune.
    for (int pos = -ACCORDEUR_POSITION_MAX; pos <= ACCORDEUR_POSITION_MAX; ++pos) {
      // Each position is 8 degrees from vertical around a pivot below the widget, so only the top
      // of the arc shows. For pos 6 the angle is 48°, giving a lamp at about (248, 66).
      const double angle = pos * 8.0 * M_PI / 180;
      const QPointF c(pivot.x() + 125 * std::sin(angle), pivot.y() - 125 * std::cos(angle));
      // A lamp lights only when a key is detected and the tuner's position equals this lamp's
      // position.
      const bool allumee = pos == a_.Position() && a_.Detectee() >= 0;
      QColor couleur = pos == 0 ? QColor(60, 220, 60) : QColor(230, 70, 50);
      if (!allumee) couleur = couleur.darker(350);
      p.setPen(QPen(QColor(10, 10, 10), 1));
      p.setBrush(couleur);
      p.drawEllipse(c, pos == 0 ? 7.0 : 5.5, pos == 0 ? 7.0 : 5.5);
    }
    // The bar graph of the watched keys.
    for (int i = 0; i < ACCORDEUR_NB_CLES; ++i) {
      const int cle = ACCORDEUR_CLE_MIN + i;
      const double m = a_.Barres()[static_cast<size_t>(i)];
      // Magnitude 100 gives a full 30-pixel bar and higher values are capped; m = 50 gives 15 px.
      // The bars stand on y = 118 at 5-pixel steps.
      const int h = std::min(30, static_cast<int>(std::lround(m / 100 * 30)));
      // Colour priority: the target key is green, then the detected key yellow, then any octave of
      // the target blue. The remainder test also holds for keys below the target.
      QColor c = Qt::red;
      if (cle == a_.Cible()) c = Qt::green;
      else if (cle == a_.Detectee()) c = Qt::yellow;
      else if ((cle - a_.Cible()) % 12 == 0) c = QColor(80, 140, 255);
      p.fillRect(QRect(5 + 5 * i, 118 - h, 4, h), c);
    }
    // The needle.
    if (a_.Detectee() >= 0) {
      const double angle = a_.Position() * 8.0 * M_PI / 180;
      p.setPen(QPen(QColor(250, 250, 250), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(pivot, QPointF(pivot.x() + 112 * std::sin(angle), pivot.y() - 112 * std::cos(angle)));
    }
  }

 private:
  const cAccordeur& a_;
};

TFTuner::TFTuner(const cPiste& piste, std::unique_ptr<EntreeAudio> entree, QWidget* parent)
    : QDialog(parent), entree_(entree ? std::move(entree) : EntreeParDefaut()) {
  setObjectName("TFTuner");
  setWindowTitle(Legende(kSection, 1, "Digital Guitar Tuner"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kFond);
  setPalette(pal);
  setAutoFillBackground(true);
  auto* colonne = new QVBoxLayout(this);
  affichage_ = new Affichage(accordeur_, this);
  colonne->addWidget(affichage_, 0, Qt::AlignHCenter);
  lecture_ = new QLabel(this);
  lecture_->setObjectName("Lab_Lecture");
  lecture_->setAlignment(Qt::AlignCenter);
  lecture_->setWordWrap(true);
  lecture_->setMinimumWidth(310);
  QFont f("Liberation Sans", 11, QFont::Bold);
  lecture_->setFont(f);
  colonne->addWidget(lecture_);
  auto* cordes = new QHBoxLayout;
  QFont fb("Liberation Sans", 10, QFont::Bold);
  for (int i = 1; i <= 7; ++i) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString("C%1").arg(i));
    b->setCheckable(true);
    b->setFont(fb);
    b->setFixedWidth(38);
    // Strings past the track's count (or past `MAX_CORDES`) get key 40 and a hidden button, which
    // `ChoisirCorde` then refuses.
    const bool present = i <= std::min(piste.NbCordes, MAX_CORDES);
    cles_[static_cast<size_t>(i - 1)] = present ? piste.Accordage[static_cast<size_t>(i - 1)] : 40;
    b->setText(Q(NomNote(cles_[static_cast<size_t>(i - 1)], false)));
    b->setVisible(present);
    connect(b, &QPushButton::clicked, this, [this, i] { ChoisirCorde(i); });
    boutons_[static_cast<size_t>(i - 1)] = b;
  }
  // The lowest string on the left, as on the guitar seen from the player.
  for (int i = 7; i >= 1; --i) cordes->addWidget(boutons_[static_cast<size_t>(i - 1)]);
  colonne->addLayout(cordes);
  QPushButton* fermer = BoutonFermer(this, Legende(kSection, 2, "Close the Digital Tuner"));
  auto* bas = new QHBoxLayout;
  bas->addStretch();
  bas->addWidget(BoutonAide(this, "TFTuner"));
  bas->addWidget(fermer);
  bas->addStretch();
  colonne->addLayout(bas);

  // Selects the highest-numbered string present; a track with 0 strings still selects string 1.
  ChoisirCorde(std::clamp(piste.NbCordes, 1, MAX_CORDES));
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &TFTuner::Tic);
  std::string raison;
  if (entree_->Demarrer(raison)) {
    timer_.start();
  } else {
    erreur_ = Q(Substitute(Caption(kSection, 3,
                                   "No sound input could be opened (#1). Connect a microphone or choose an input "
                                   "in the sound settings, then open the tuner again."),
                           raison));
  }
  lecture_->setText(TexteLecture());
}

TFTuner::~TFTuner() { timer_.stop(); }

void TFTuner::done(int r) {
  timer_.stop();
  // The timer stops first so no `Tic` runs after the input is released.
  entree_.reset();
  QDialog::done(r);
}

void TFTuner::ChoisirCorde(int i) {
  // `isVisibleTo(this)` judges visibility relative to the dialog, so this check also works from
  // the constructor, before the dialog is shown.
  if (i < 1 || i > 7 || !boutons_[static_cast<size_t>(i - 1)]->isVisibleTo(this)) return;
  corde_ = i;
  accordeur_.ChoisirCorde(cles_[static_cast<size_t>(i - 1)]);
  for (int k = 1; k <= 7; ++k) {
    QPushButton* b = boutons_[static_cast<size_t>(k - 1)];
    b->setChecked(k == i);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, k == i ? Qt::white : Qt::gray);
    pal.setColor(QPalette::Button, k == i ? kFond.darker(160) : kFond.darker(110));
    b->setPalette(pal);
  }
  affichage_->update();
  if (lecture_) lecture_->setText(TexteLecture());
}

void TFTuner::Tic() {
  if (entree_) {
    const std::vector<int16_t> e = entree_->Lire();
    // New samples are appended before the spectrum is recomputed. The tuner then looks up
    // magnitudes by frequency through the lambda.
    spectre_.Ajouter(e.data(), e.size());
  }
  spectre_.Calculer();
  accordeur_.Tic([this](double f) { return spectre_.Magnitude(f); });
  affichage_->update();
  lecture_->setText(TexteLecture());
}

QString TFTuner::TexteLecture() const {
  if (!erreur_.isEmpty()) return erreur_;
  double fort = 0;
  // Loudness is the largest grid magnitude divided by 3. Below `kSeuil`, or with nothing detected,
  // the prompt names the target string's note instead.
  for (double m : accordeur_.Grille()) fort = std::max(fort, m / 3);
  if (accordeur_.Detectee() < 0 || fort < kSeuil)
    return Q(Substitute(Caption(kSection, 4, "Play the open #1 string"), NomNote(accordeur_.Cible(), false)));
  const LectureHauteur l = LireHauteur(spectre_, accordeur_.FrequenceDetectee());
  // An invalid pitch reading gives an empty reading.
  if (!l.Valide) return QString();
  const int cle = accordeur_.Detectee();
  // A signed offset with one decimal: 3.4 shows "+3.4", -2 shows "-2.0", and 0 shows "+0.0".
  const QString ecart = QString("%1%2").arg(l.Ecart >= 0 ? "+" : "").arg(l.Ecart, 0, 'f', 1);
  // The octave is `cle / 12 - 1`, so key 64 gives 5 - 1 = 4.
  return QString("%1%2   %3   %4 Hz")
      .arg(Q(NomNote(cle, false)))
      .arg(cle / 12 - 1)
      .arg(Q(Substitute(Caption(kSection, 5, "#1 cents"), ecart.toStdString())))
      .arg(l.Frequence, 0, 'f', 2);
}

}  // namespace fw
