/*
 * Builds the mixer table: one row widget per shown track, a header strip whose labels line up with
 * the rows' columns, and the check boxes and gauges inside each row. TFW_MixTable keeps the values
 * of every track and creates only the rows that fit, starting from the first shown track. Each
 * TFW_Mix1Piste lays out its cells with Gauche, so the header and the rows share one column
 * arithmetic. User edits travel up as signals: a check box or gauge updates its row's copy and
 * emits OnActionIntercepted. The table's Recu then stores the value, spreads instrument and gauge
 * changes to tracks on the same port and channel, and emits OnMixActionIntercepted.
 */
#include "ui/widgets/MixerTable.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "model/Texts.h"

namespace fw {

namespace {

// Pixel sizes shared by the rows, their gauges and the header. The compact widths apply to any
// column left out of the set of wide columns.
constexpr int kHauteurLigne = 20;
constexpr int kHauteurEntete = 20;
constexpr int kLargeurJauge = 67, kLargeurJaugeCompacte = 21;
constexpr int kLargeurInstrument = 120, kLargeurInstrumentCompact = 24;

// The display order of the columns, from left to right. Gauche and the header both walk this list,
// so a column gets a place only if it is listed here.
constexpr TMixList kColonnes[] = {TMixList::mNumPiste, TMixList::mView,       TMixList::mSolo,   TMixList::mMute,
                                  TMixList::mNomPiste, TMixList::mPort,       TMixList::mChannel, TMixList::mChannelE,
                                  TMixList::mInstrument, TMixList::mVolume,   TMixList::mPan,    TMixList::mChorus,
                                  TMixList::mReverb,   TMixList::mPhaser,     TMixList::mTremolo};

// Gives the index 0..5 of a gauge column, counted from mVolume. This and EstJauge rely on mVolume
// through mTremolo being consecutive in TMixList, in the order the six gauges are stored.
int IndexJauge(TMixList q) { return static_cast<int>(q) - static_cast<int>(TMixList::mVolume); }
bool EstJauge(TMixList q) { return q >= TMixList::mVolume && q <= TMixList::mTremolo; }

// Rounds halves towards plus infinity: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A cell or column label shows what fits its width: cells cut their text
// with an ellipsis and keep it whole in their tooltip; column labels keep
// the letters that fit (their tooltip is the column's hint).
void Ajuster(QLabel* l, const QString& complet, int largeur, bool ellipse) {
  const QMargins m = l->contentsMargins();
  // Keeps two pixels free besides the margins and never goes below zero.
  const int place = std::max(0, largeur - m.left() - m.right() - 2);
  const QFontMetrics fm(l->font());
  QString texte = complet;
  if (fm.horizontalAdvance(texte) > place) {
    // Column labels lose letters from the end one at a time, so a narrow column shows the label's
    // first letters, or nothing at worst.
    if (ellipse) {
      texte = fm.elidedText(complet, Qt::ElideRight, place);
    } else {
      while (!texte.isEmpty() && fm.horizontalAdvance(texte) > place) texte.chop(1);
    }
  }
  l->setText(texte);
  // The cell's tooltip always holds the whole text, whether it was cut or not.
  if (ellipse) l->setToolTip(complet);
}

}  // namespace

TVisibleMix MixColonnesToutes() {
  TVisibleMix m;
  for (TMixList q : kColonnes) m.insert(q);
  return m;
}

// Gauge columns map to the gauge entries in the same order, counted from jVolume.
TJaugeList JaugeDeColonne(TMixList qui) {
  if (qui == TMixList::mInstrument) return TJaugeList::jInstrument;
  return static_cast<TJaugeList>(static_cast<int>(TJaugeList::jVolume) + IndexJauge(qui));
}

// ---- TFW_MixCheckBox

TFW_MixCheckBox::TFW_MixCheckBox(TMixCheckBoxType style, QWidget* parent) : QWidget(parent), style_(style) {
  setFixedSize(12, 12);
  setCursor(Qt::PointingHandCursor);
}

// Setting the box from code redraws it without emitting OnChange; only a click reports a change.
void TFW_MixCheckBox::SetChecked(bool c) {
  if (c == checked_) return;
  checked_ = c;
  update();
}

void TFW_MixCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(palette().color(QPalette::Dark));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 0.5, 11, 11));
  if (!checked_) return;
  // The view box shows an eye, solo a yellow light, mute a red cross.
  switch (style_) {
    case TMixCheckBoxType::mctView:
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2, 3.5, 8, 5));
      p.setBrush(Qt::black);
      p.drawEllipse(QRectF(4.5, 4.5, 3, 3));
      break;
    case TMixCheckBoxType::mctSolo:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xe0, 0xb0, 0x00));
      p.drawEllipse(QRectF(2.5, 2.5, 7, 7));
      break;
    case TMixCheckBoxType::mctMute:
      p.setPen(QPen(QColor(0xd0, 0, 0), 2));
      p.drawLine(QPointF(3, 3), QPointF(9, 9));
      p.drawLine(QPointF(9, 3), QPointF(3, 9));
      break;
  }
}

void TFW_MixCheckBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  checked_ = !checked_;
  update();
  emit OnChange();
}

// ---- TFW_Jauge

TFW_Jauge::TFW_Jauge(QWidget* parent) : QWidget(parent) {
  setFixedSize(kLargeurJauge, 18);
  repetition_.setSingleShot(true);
  connect(&repetition_, &QTimer::timeout, this, &TFW_Jauge::Repeter);
}

// Positions run 0..48. Any real change emits OnChange, whether it came from the mouse or from
// code, which is why a row mutes its gauges' reports while it loads values.
void TFW_Jauge::SetPosition(int p) {
  p = std::clamp(p, 0, 48);
  if (p == position_) return;
  position_ = p;
  update();
  emit OnChange(position_);
}

void TFW_Jauge::SetExtendedView(bool e) {
  extended_ = e;
  setFixedSize(e ? kLargeurJauge : kLargeurJaugeCompacte, 18);
  update();
}

void TFW_Jauge::SetSelected(bool s) {
  selected_ = s;
  update();
}

void TFW_Jauge::SetMinValue(int m) {
  minValue_ = m;
  update();
}

// The number shown is a third of position plus minimum, rounded half up. Volume position 48 shows
// 16. The pan, with minimum -24, shows -8 at 0, 0 at 24 and 8 at 48.
int TFW_Jauge::Affiche() const { return RoundHalfUp((position_ + minValue_) / 3.0); }

QSize TFW_Jauge::sizeHint() const { return QSize(extended_ ? kLargeurJauge : kLargeurJaugeCompacte, 18); }

void TFW_Jauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (selected_) p.fillRect(rect(), palette().color(QPalette::Midlight));
  QFont f = font();
  if (!extended_) {
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, QString::number(Affiche()));
    return;
  }
  // Green at 0, yellow at 24, red at 48.
  QLinearGradient g(6, 0, 61, 0);
  g.setColorAt(0, QColor(0, 0xc0, 0));
  g.setColorAt(0.5, QColor(0xff, 0xff, 0));
  g.setColorAt(1, QColor(0xff, 0, 0));
  p.fillRect(QRect(6, 7, 56, 4), g);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(QRect(6, 7, 55, 4));
  // The 14-pixel thumb starts at position + 2, so its centre sits at position + 9, which is the
  // offset the mouse handlers subtract.
  const QRect pouce(position_ + 2, 2, 14, 14);
  p.fillRect(pouce, appuye_ ? QColor(Qt::blue) : palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Shadow));
  p.drawRect(pouce.adjusted(0, 0, -1, -1));
  f.setPixelSize(8);
  p.setFont(f);
  p.setPen(appuye_ ? Qt::white : palette().color(QPalette::ButtonText));
  p.drawText(pouce, Qt::AlignCenter, QString::number(Affiche()));
}

void TFW_Jauge::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  appuye_ = true;
  if (extended_) {
    // Puts the thumb's centre under the pointer: x = 33 gives position 24 and a thumb spanning
    // 26..39.
    SetPosition(static_cast<int>(e->position().x()) - 9);
    update();
    return;
  }
  // In the compact view, a press in the upper half (y up to 8) steps up by 3 positions, which is
  // one displayed unit, and the lower half steps down. Holding the button repeats the step.
  sens_ = e->position().y() <= 8 ? 1 : -1;
  SetPosition(position_ + 3 * sens_);
  delai_ = 200;
  repetition_.start(delai_);
}

void TFW_Jauge::mouseMoveEvent(QMouseEvent* e) {
  if (!appuye_) return;
  if (extended_) {
    SetPosition(static_cast<int>(e->position().x()) - 9);
  } else {
    sens_ = e->position().y() <= 8 ? 1 : -1;  // across the middle the direction turns
  }
}

void TFW_Jauge::mouseReleaseEvent(QMouseEvent*) {
  appuye_ = false;
  sens_ = 0;
  repetition_.stop();
  update();
  // Sent on the release of any button, even without a press first; the row passes it on as
  // GesteTermine.
  emit Relache();
}

void TFW_Jauge::Repeter() {
  if (!appuye_ || sens_ == 0) return;
  SetPosition(position_ + 3 * sens_);
  // The delay shrinks by 30 ms down to a floor of 50. That gives 200 ms before the first repeat,
  // then 170, 140, 110, 80, 50, 50.
  delai_ = std::max(50, delai_ - 30);
  repetition_.start(delai_);
}

// ---- TFW_Mix1Piste

TFW_Mix1Piste::TFW_Mix1Piste(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHauteurLigne);
  // Every text cell routes its mouse events through this row's eventFilter.
  const auto cellule = [this](const char* nom, Qt::Alignment a) {
    auto* l = new QLabel(this);
    l->setObjectName(nom);
    l->setAlignment(a | Qt::AlignVCenter);
    l->installEventFilter(this);
    return l;
  };
  numero_ = cellule("NumPiste", Qt::AlignRight);
  nom_ = cellule("NomPiste", Qt::AlignLeft);
  port_ = cellule("Port", Qt::AlignCenter);
  canal_ = cellule("Channel", Qt::AlignCenter);
  canalE_ = cellule("ChannelE", Qt::AlignCenter);
  instrument_ = cellule("Instrument", Qt::AlignLeft);
  for (QLabel* l : {port_, canal_, canalE_, instrument_}) l->setCursor(Qt::PointingHandCursor);
  const TMixCheckBoxType types[3] = {TMixCheckBoxType::mctView, TMixCheckBoxType::mctSolo, TMixCheckBoxType::mctMute};
  const TMixList quis[3] = {TMixList::mView, TMixList::mSolo, TMixList::mMute};
  for (size_t i = 0; i < 3; ++i) {
    auto* b = new TFW_MixCheckBox(types[i], this);
    b->setObjectName(i == 0 ? "View" : i == 1 ? "Solo" : "Mute");
    boxes_[i] = b;
    // A check box emits only on a user click, so this handler needs no guard against loads.
    connect(b, &TFW_MixCheckBox::OnChange, this, [this, b, q = quis[i]] {
      if (q == TMixList::mView) v_.View = b->Checked();
      if (q == TMixList::mSolo) v_.Solo = b->Checked();
      if (q == TMixList::mMute) v_.Mute = b->Checked();
      emit OnActionIntercepted(q, TMixActionQuoi::maNouvelleValeur, b->Checked() ? 1 : 0);
    });
  }
  const char* noms[6] = {"Volume", "Pan", "Chorus", "Reverb", "Phaser", "Tremolo"};
  for (int i = 0; i < 6; ++i) {
    auto* j = new TFW_Jauge(this);
    j->setObjectName(noms[i]);
    if (i == 1) j->SetMinValue(-24);
    jauges_[static_cast<size_t>(i)] = j;
    connect(j, &TFW_Jauge::Relache, this, &TFW_Mix1Piste::GesteTermine);
    // The row's copy always follows the gauge. The report is skipped while SetValues loads values,
    // so a load never comes back as a user edit.
    connect(j, &TFW_Jauge::OnChange, this, [this, i](int p) {
      v_.Jauges[static_cast<size_t>(i)] = p;
      if (miseAJour_) return;
      emit OnActionIntercepted(static_cast<TMixList>(static_cast<int>(TMixList::mVolume) + i),
                               TMixActionQuoi::maNouvelleValeur, p);
    });
  }
  repetitionInstrument_.setSingleShot(true);
  connect(&repetitionInstrument_, &QTimer::timeout, this, &TFW_Mix1Piste::RepeterInstrument);
  visible_ = MixColonnesToutes();
  // Entries 0..6 of TJaugeList, the instrument column and the six gauges, all start wide.
  for (int k = 0; k <= 6; ++k) etendues_.insert(static_cast<TJaugeList>(k));
  Placer();
}

// Returns null for the check box and gauge columns, which have no label.
QLabel* TFW_Mix1Piste::Cellule(TMixList qui) const {
  switch (qui) {
    case TMixList::mNumPiste: return numero_;
    case TMixList::mNomPiste: return nom_;
    case TMixList::mPort: return port_;
    case TMixList::mChannel: return canal_;
    case TMixList::mChannelE: return canalE_;
    case TMixList::mInstrument: return instrument_;
    default: return nullptr;
  }
}

void TFW_Mix1Piste::SetValues(const TFW_MixTable_Values_UnePiste& v) {
  v_ = v;
  // Stays true while the check boxes and gauges are set, so their change reports are not sent on
  // as user actions.
  miseAJour_ = true;
  Box(TMixCheckBoxType::mctView)->SetChecked(v.View);
  Box(TMixCheckBoxType::mctSolo)->SetChecked(v.Solo);
  Box(TMixCheckBoxType::mctMute)->SetChecked(v.Mute);
  for (size_t i = 0; i < 6; ++i) jauges_[i]->SetPosition(v.Jauges[i]);
  miseAJour_ = false;
  MajTextes();
}

void TFW_Mix1Piste::MajTextes() {
  numero_->setText(QString::number(v_.NumPiste));
  Ajuster(nom_, QString::fromStdString(v_.NomPiste), largeurNom_, true);
  port_->setText(QString::number(v_.Port));
  canal_->setText(QString::number(v_.Channel));
  canalE_->setText(QString::number(v_.ChannelE));
  // Instrument numbers are clamped to 0..127. The wide view names the instrument from the port's
  // name list when the number falls inside it, or shows a drum-kit text for a drum track. The
  // compact view shows only the number, fitted to 24 pixels.
  const int n = std::clamp(v_.Instrument, 0, 127);
  QString texte = QString::number(n);
  if (etendues_.count(TJaugeList::jInstrument)) {
    if (v_.Batterie) {
      texte = QString("%1 - %2 %1").arg(n).arg(QString::fromStdString(Traduire("Gene-DrumKit")));
    } else if (noms_ && static_cast<size_t>(n) < noms_->size()) {
      texte = QString::fromStdString((*noms_)[static_cast<size_t>(n)]);
    }
  }
  Ajuster(instrument_, texte,
          etendues_.count(TJaugeList::jInstrument) ? kLargeurInstrument : kLargeurInstrumentCompact, true);
}

void TFW_Mix1Piste::SetVisibleMix(const TVisibleMix& m) {
  visible_ = m;
  Placer();
}

void TFW_Mix1Piste::SetExtendedViewJauges(const TExtendedViewJauges& e) {
  etendues_ = e;
  for (int i = 0; i < 6; ++i)
    jauges_[static_cast<size_t>(i)]->SetExtendedView(e.count(static_cast<TJaugeList>(i + 1)) > 0);
  MajTextes();
  Placer();
}

void TFW_Mix1Piste::SetSelected(bool s) {
  selected_ = s;
  for (TFW_Jauge* j : jauges_) j->SetSelected(s);
  QFont f = nom_->font();
  f.setBold(s);
  nom_->setFont(f);
  numero_->setFont(f);
  update();
}

void TFW_Mix1Piste::SetCanChangePort(bool c) {
  canChangePort_ = c;
  for (QLabel* l : {port_, canal_, canalE_}) l->setEnabled(c);
}

void TFW_Mix1Piste::SetLargeurNomPiste(int l) {
  largeurNom_ = l;
  MajTextes();
  Placer();
}

// Sums the widths of the visible columns that come before `qui` in display order. With every
// column shown and wide, the number starts at 0, view at 22, solo at 37, mute at 52, name at 67
// and port at 67 + name width + 4. A hidden column gives -1. mMixLine is never in the list, so the
// walk covers every column and gives the full width.
int TFW_Mix1Piste::Gauche(TMixList qui) const {
  int x = 0;
  for (TMixList q : kColonnes) {
    if (!visible_.count(q)) continue;
    if (q == qui) return x;
    switch (q) {
      case TMixList::mNumPiste: x += 22; break;
      case TMixList::mView:
      case TMixList::mSolo:
      case TMixList::mMute: x += 15; break;
      case TMixList::mNomPiste: x += largeurNom_ + 4; break;
      case TMixList::mPort: x += 18; break;
      case TMixList::mChannel:
      case TMixList::mChannelE: x += 22; break;
      case TMixList::mInstrument:
        x += (etendues_.count(TJaugeList::jInstrument) ? kLargeurInstrument : kLargeurInstrumentCompact) + 2;
        break;
      default:
        x += (etendues_.count(JaugeDeColonne(q)) ? kLargeurJauge : kLargeurJaugeCompacte) + 1;
        break;
    }
  }
  return qui == TMixList::mMixLine ? x : -1;  // mMixLine: the whole width
}

void TFW_Mix1Piste::Placer() {
  const auto place = [this](QWidget* w, TMixList q, int largeur, int haut = 0) {
    const int x = Gauche(q);
    w->setVisible(x >= 0);
    if (x >= 0) w->setGeometry(x, haut, largeur, kHauteurLigne - 2 * haut);
  };
  place(numero_, TMixList::mNumPiste, 20);
  for (size_t i = 0; i < 3; ++i) {
    const TMixList q = i == 0 ? TMixList::mView : i == 1 ? TMixList::mSolo : TMixList::mMute;
    const int x = Gauche(q);
    boxes_[i]->setVisible(x >= 0);
    // The 12-pixel boxes sit one pixel into their 15-pixel column and 4 pixels down, which centres
    // them in the 20-pixel row.
    if (x >= 0) boxes_[i]->move(x + 1, 4);
  }
  place(nom_, TMixList::mNomPiste, largeurNom_);
  place(port_, TMixList::mPort, 16);
  place(canal_, TMixList::mChannel, 20);
  place(canalE_, TMixList::mChannelE, 20);
  place(instrument_, TMixList::mInstrument,
        etendues_.count(TJaugeList::jInstrument) ? kLargeurInstrument : kLargeurInstrumentCompact);
  for (int i = 0; i < 6; ++i) {
    TFW_Jauge* j = jauges_[static_cast<size_t>(i)];
    const int x = Gauche(static_cast<TMixList>(static_cast<int>(TMixList::mVolume) + i));
    j->setVisible(x >= 0);
    if (x >= 0) j->move(x, 1);
  }
  // The row can't be narrower than all its visible columns; the table sizes the rows and the
  // header from this.
  setMinimumWidth(Gauche(TMixList::mMixLine));
}

void TFW_Mix1Piste::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (selected_) p.fillRect(rect(), palette().color(QPalette::Midlight));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, height() - 1, width(), height() - 1);
}

bool TFW_Mix1Piste::eventFilter(QObject* o, QEvent* e) {
  const auto report = [this](TMixList q, TMixActionQuoi a, int v = 0) { emit OnActionIntercepted(q, a, v); };
  // A double click on the name is reported and consumed, so the label never receives it.
  if (e->type() == QEvent::MouseButtonDblClick && o == nom_) {
    report(TMixList::mNomPiste, TMixActionQuoi::maDblClic);
    return true;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    const bool gauche = m->button() == Qt::LeftButton;
    // Presses on the number and name cells are always consumed; only the left button selects the
    // track.
    if (o == numero_ || o == nom_) {
      if (gauche) report(o == nom_ ? TMixList::mNomPiste : TMixList::mNumPiste, TMixActionQuoi::maSelectionPiste);
      return true;
    }
    if (o == port_ || o == canal_ || o == canalE_) {
      // Port and channel presses are swallowed when ports are locked. Otherwise any button but the
      // left is reported as a right click.
      if (!canChangePort_) return true;
      const TMixList q = o == port_ ? TMixList::mPort : o == canal_ ? TMixList::mChannel : TMixList::mChannelE;
      report(q, gauche ? TMixActionQuoi::maClicGauche : TMixActionQuoi::maClicDroit);
      return true;
    }
    if (o == instrument_) {
      if (gauche) {
        report(TMixList::mInstrument, TMixActionQuoi::maClicGauche);
      } else if (m->button() == Qt::RightButton) {
        // A right press on the instrument steps it at once, up in the upper half and down in the
        // lower half, then repeats on the timer until the release. Moving across the middle turns
        // the direction.
        sensInstrument_ = m->position().y() <= instrument_->height() / 2 ? 1 : -1;
        delaiInstrument_ = 200;
        RepeterInstrument();
      }
      return true;
    }
  }
  if (e->type() == QEvent::MouseMove && o == instrument_ && sensInstrument_ != 0) {
    auto* m = static_cast<QMouseEvent*>(e);
    sensInstrument_ = m->position().y() <= instrument_->height() / 2 ? 1 : -1;
  }
  // The stepping ends on the release of any button over the instrument cell, and GesteTermine
  // marks the end of the gesture.
  if (e->type() == QEvent::MouseButtonRelease && o == instrument_ && sensInstrument_ != 0) {
    sensInstrument_ = 0;
    repetitionInstrument_.stop();
    emit GesteTermine();
  }
  return QWidget::eventFilter(o, e);
}

void TFW_Mix1Piste::RepeterInstrument() {
  if (sensInstrument_ == 0) return;
  // Stops silently at 0 and 127 but keeps the timer running until the release. Each delay is used
  // before it shrinks, giving 200, 170, 140, 110, 80, then 50 ms.
  const int n = std::clamp(v_.Instrument + sensInstrument_, 0, 127);
  if (n != v_.Instrument) {
    v_.Instrument = n;
    MajTextes();
    emit OnActionIntercepted(TMixList::mInstrument, TMixActionQuoi::maNouvelleValeur, n);
  }
  repetitionInstrument_.start(delaiInstrument_);
  delaiInstrument_ = std::max(50, delaiInstrument_ - 30);
}

// ---- TFW_MixTable

TFW_MixTable::TFW_MixTable(QWidget* parent) : QWidget(parent) {
  setObjectName("TableMixage");
  for (size_t i = 0; i < valeurs_.size(); ++i) {
    // Every stored track starts with its number, counted from 1, and a default name before any
    // values arrive.
    valeurs_[i].NumPiste = static_cast<int>(i) + 1;
    valeurs_[i].NomPiste = "Track " + std::to_string(i + 1);
  }
  visible_ = MixColonnesToutes();
  for (int k = 0; k <= 6; ++k) etendues_.insert(static_cast<TJaugeList>(k));
  entete_ = new QWidget(this);
  entete_->setObjectName("EnteteMixage");
  reduire_ = new QPushButton("-", entete_);
  reduire_->setObjectName("ReduceAll");
  etendre_ = new QPushButton("+", entete_);
  etendre_->setObjectName("ExpandAll");
  for (QPushButton* b : {reduire_, etendre_}) {
    b->setFixedSize(18, 16);
    b->setFocusPolicy(Qt::NoFocus);
  }
  // Reduce empties the set, so every column becomes compact; expand fills it with all seven
  // entries.
  connect(reduire_, &QPushButton::clicked, this, [this] { SetExtendedViewJauges({}); });
  connect(etendre_, &QPushButton::clicked, this, [this] {
    TExtendedViewJauges e;
    for (int k = 0; k <= 6; ++k) e.insert(static_cast<TJaugeList>(k));
    SetExtendedViewJauges(e);
  });
  const char* textes[14] = {"V", "S", "M", "Name", "Port", "Ch", "Ch2", "Instrument", "Volume", "Pan", "Chorus",
                            "Reverb", "Phaser", "Tremolo"};
  for (size_t i = 0; i < 14; ++i) {
    auto* l = new QLabel(textes[i], entete_);
    l->setObjectName(QString("Entete_%1").arg(textes[i]));
    etiquettes_[i] = l;
    textesEntete_[i] = textes[i];
  }
  // A gauge column's label switches that column between compact and wide.
  for (size_t i = 7; i < 14; ++i) {
    QLabel* l = etiquettes_[i];
    l->setCursor(Qt::PointingHandCursor);
    struct Clic : QObject {
      TFW_MixTable* table;
      TJaugeList j;
      Clic(QObject* p, TFW_MixTable* t, TJaugeList jj) : QObject(p), table(t), j(jj) {}
      bool eventFilter(QObject*, QEvent* e) override {
        // Only presses are taken; every other event reaches the label.
        if (e->type() != QEvent::MouseButtonPress) return false;
        TExtendedViewJauges ev = table->ExtendedViewJauges();
        if (ev.count(j)) ev.erase(j); else ev.insert(j);
        table->SetExtendedViewJauges(ev);
        return true;
      }
    };
    // The filter object is a child of its label, so it is deleted with the label. Label i maps to
    // TJaugeList entry i - 7, so the instrument label maps to entry 0.
    l->installEventFilter(new Clic(l, this, static_cast<TJaugeList>(i - 7)));
  }
  Reconstruire();
}

void TFW_MixTable::SetHeaderTexts(const std::array<QString, 14>& textes, const std::array<QString, 14>& hints,
                                  const QString& reduire, const QString& etendre) {
  for (size_t i = 0; i < 14; ++i) {
    textesEntete_[i] = textes[i];
    etiquettes_[i]->setToolTip(hints[i]);
  }
  reduire_->setToolTip(reduire);
  etendre_->setToolTip(etendre);
  // Laying out the header again fits the new texts to their columns.
  PlacerEntete();
}

void TFW_MixTable::SetNbPistes(int n) {
  // At most 256 tracks, matching the 1..256 range that Values and SetValues accept.
  nbPistes_ = std::clamp(n, 0, 256);
  Reconstruire();
}

void TFW_MixTable::SetPremNumPiste(int p) {
  p = std::max(1, p);
  if (p == premNumPiste_) return;
  premNumPiste_ = p;
  Reconstruire();
}

void TFW_MixTable::SetSelectedPiste(int p) {
  selectedPiste_ = p;
  // Only the rows shown now are marked; rows built later pick up selectedPiste_ in Reconstruire.
  for (TFW_Mix1Piste* r : rows_) r->SetSelected(r->Values().NumPiste == p);
}

void TFW_MixTable::SetVisibleMix(const TVisibleMix& m) {
  visible_ = m;
  for (TFW_Mix1Piste* r : rows_) r->SetVisibleMix(m);
  PlacerEntete();
}

void TFW_MixTable::SetExtendedViewJauges(const TExtendedViewJauges& e) {
  etendues_ = e;
  for (TFW_Mix1Piste* r : rows_) r->SetExtendedViewJauges(e);
  PlacerEntete();
}

void TFW_MixTable::SetCanChangePort(bool c) {
  canChangePort_ = c;
  for (TFW_Mix1Piste* r : rows_) r->SetCanChangePort(c);
}

void TFW_MixTable::SetInstrumentNames(int port, std::vector<std::string> noms) {
  if (port < 1 || port > 4) return;
  instruments_[static_cast<size_t>(port - 1)] = std::move(noms);
  // Rows read names through a pointer to their port's list, set in Reconstruire and SetValues, so
  // reloading each row's own values is enough to show the new names.
  for (TFW_Mix1Piste* r : rows_) r->SetValues(r->Values());
}

TFW_MixTable_Values_UnePiste& TFW_MixTable::Values(int piste) {
  // A track outside 1..256 reads the nearest edge entry instead.
  return valeurs_[static_cast<size_t>(std::clamp(piste, 1, 256) - 1)];
}

void TFW_MixTable::SetValues(int piste, const TFW_MixTable_Values_UnePiste& v) {
  if (piste < 1 || piste > 256) return;
  valeurs_[static_cast<size_t>(piste - 1)] = v;
  // The stored number always follows the index, whatever `v` carries, because the rows and Recu
  // identify tracks by it.
  valeurs_[static_cast<size_t>(piste - 1)].NumPiste = piste;
  // Only a shown row is refreshed, and it first gets the name list of its port, with the port
  // clamped to 1..4.
  if (TFW_Mix1Piste* r = Row(piste)) {
    const int port = std::clamp(v.Port, 1, 4);
    r->SetInstrumentNames(&instruments_[static_cast<size_t>(port - 1)]);
    r->SetValues(valeurs_[static_cast<size_t>(piste - 1)]);
  }
}

TFW_Mix1Piste* TFW_MixTable::Row(int piste) const {
  const int i = piste - premNumPiste_;
  if (i < 0 || i >= static_cast<int>(rows_.size())) return nullptr;
  // While the table itself is hidden, its rows report hidden too, so they are returned then. Once
  // the table is shown, a hidden row counts as absent.
  return rows_[static_cast<size_t>(i)]->isVisible() || !isVisible() ? rows_[static_cast<size_t>(i)] : nullptr;
}

// One row more than fit whole, for a partly shown last row: a height of 100 gives (100 - 20) / 20
// + 1 = 5.
int TFW_MixTable::RowsVisible() const { return std::max(1, (height() - kHauteurEntete) / kHauteurLigne + 1); }

void TFW_MixTable::resizeEvent(QResizeEvent*) { Reconstruire(); }

void TFW_MixTable::Reconstruire() {
  // Up to 100 rows exist at a time: those that fit, from PremNumPiste on.
  const int n = std::clamp(std::min(RowsVisible(), nbPistes_ - premNumPiste_ + 1), 0, 100);
  while (static_cast<int>(rows_.size()) < n) {
    auto* r = new TFW_Mix1Piste(this);
    r->SetVisibleMix(visible_);
    r->SetExtendedViewJauges(etendues_);
    r->SetCanChangePort(canChangePort_);
    connect(r, &TFW_Mix1Piste::OnActionIntercepted, this,
            [this, r](TMixList q, TMixActionQuoi a, int v) { Recu(r, q, a, v); });
    connect(r, &TFW_Mix1Piste::GesteTermine, this, &TFW_MixTable::GesteTermine);
    // New rows take the table's current columns, widths and port lock, and report through Recu.
    rows_.push_back(r);
  }
  while (static_cast<int>(rows_.size()) > n) {
    delete rows_.back();
    rows_.pop_back();
  }
  for (int i = 0; i < n; ++i) {
    TFW_Mix1Piste* r = rows_[static_cast<size_t>(i)];
    const int piste = premNumPiste_ + i;
    const TFW_MixTable_Values_UnePiste& v = valeurs_[static_cast<size_t>(piste - 1)];
    r->SetInstrumentNames(&instruments_[static_cast<size_t>(std::clamp(v.Port, 1, 4) - 1)]);
    r->SetValues(v);
    r->SetSelected(piste == selectedPiste_);
    // A row may be wider than the table when its columns need the room.
    r->setGeometry(0, kHauteurEntete + i * kHauteurLigne, std::max(width(), r->minimumWidth()), kHauteurLigne);
    r->show();
  }
  PlacerEntete();
}

void TFW_MixTable::PlacerEntete() {
  // A model row with no parent gives the column positions, so the header lines up with the rows
  // even when no row exists.
  TFW_Mix1Piste modele;
  modele.SetVisibleMix(visible_);
  modele.SetExtendedViewJauges(etendues_);
  entete_->setGeometry(0, 0, std::max(width(), modele.minimumWidth()), kHauteurEntete);
  reduire_->move(1, 2);
  etendre_->move(20, 2);
  // The two buttons appear only when the number column is shown, and then they take the place of
  // the view, solo and mute labels.
  const bool boutons = visible_.count(TMixList::mNumPiste) > 0;
  reduire_->setVisible(boutons);
  etendre_->setVisible(boutons);
  const TMixList quis[14] = {TMixList::mView,     TMixList::mSolo,   TMixList::mMute,   TMixList::mNomPiste,
                             TMixList::mPort,     TMixList::mChannel, TMixList::mChannelE, TMixList::mInstrument,
                             TMixList::mVolume,   TMixList::mPan,    TMixList::mChorus, TMixList::mReverb,
                             TMixList::mPhaser,   TMixList::mTremolo};
  for (size_t i = 0; i < 14; ++i) {
    QLabel* l = etiquettes_[i];
    const int x = modele.Gauche(quis[i]);
    // The view, solo and mute labels give way to the two buttons.
    const bool place = x >= 0 && !(boutons && i < 3);
    l->setVisible(place);
    if (!place) continue;
    int largeur = 0;
    // A label spans from its column to the next visible column in display order, or to the full
    // width for the last column. It is at least 10 pixels wide.
    for (size_t k = 0; k < 15; ++k) {
      if (kColonnes[k] != quis[i]) continue;
      int suivant = -1;
      for (size_t s = k + 1; s < 15 && suivant < 0; ++s) suivant = modele.Gauche(kColonnes[s]);
      largeur = (suivant < 0 ? modele.Gauche(TMixList::mMixLine) : suivant) - x;
    }
    QFont f = font();
    f.setPixelSize(10);
    l->setFont(f);
    l->setGeometry(x, 2, std::max(largeur, 10), kHauteurEntete - 4);
    l->setAlignment(Qt::AlignCenter);
    // A compact column shows the first letters of its label, never a
    // label running into its neighbours'.
    Ajuster(l, textesEntete_[i], l->width(), false);
  }
}

void TFW_MixTable::Recu(TFW_Mix1Piste* row, TMixList qui, TMixActionQuoi quoi, int valeur) {
  // The track is identified by the row's stored number, which Reconstruire keeps in step with the
  // row's place.
  const int piste = row->Values().NumPiste;
  TFW_MixTable_Values_UnePiste& v = Values(piste);
  if (quoi == TMixActionQuoi::maNouvelleValeur) {
    switch (qui) {
      // View, solo and mute stay per track and are not shared.
      case TMixList::mView: v.View = valeur != 0; break;
      case TMixList::mSolo: v.Solo = valeur != 0; break;
      case TMixList::mMute: v.Mute = valeur != 0; break;
      default: break;
    }
    if (qui == TMixList::mInstrument || EstJauge(qui)) {
      // Tracks on the same port and main channel share one channel entry.
      for (int t = 1; t <= nbPistes_; ++t) {
        TFW_MixTable_Values_UnePiste& u = Values(t);
        // The match compares Port and Channel only. The sending track is updated too; the others
        // are updated only if both fields match.
        if (t != piste && (u.Port != v.Port || u.Channel != v.Channel)) continue;
        if (qui == TMixList::mInstrument) {
          u.Instrument = valeur;
        } else {
          u.Jauges[static_cast<size_t>(IndexJauge(qui))] = valeur;
        }
        // Other shown rows are reloaded through SetValues, which mutes their gauges, so spreading
        // the value sends no further reports. The sending row already shows the value.
        if (t != piste)
          if (TFW_Mix1Piste* r = Row(t)) r->SetValues(u);
      }
    }
  }
  // Only the sending track is reported, with the raw value, for every kind of action.
  emit OnMixActionIntercepted(piste, qui, quoi, valeur);
}

}  // namespace fw
