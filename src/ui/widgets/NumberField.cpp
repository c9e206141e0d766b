/*
 * A number field made of a line edit and two arrow buttons, keeping its text and its limits apart
 * so that out-of-range text stays as typed until Pas touches it. Key presses on the edit go
 * through eventFilter, which turns Up, Down and keypad + and - into steps and swallows every other
 * key except digits, editing, navigation, clipboard and accelerator keys. A button press steps
 * once in Appui and arms a single-shot timer that Repeter re-arms while sens_ is nonzero, so
 * Relache must stop the timer and clear sens_. Every text change reaches listeners through Change.
 */
#include "ui/widgets/NumberField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

ChampNombre::ChampNombre(const QString& nom, int minimum, int maximum, int chiffres, QWidget* parent)
    : QWidget(parent), min_(minimum), max_(maximum) {
  setObjectName(nom + "Spin");
  edit_ = new QLineEdit(this);
  edit_->setObjectName(nom);
  edit_->setMaxLength(chiffres);
  // Room for the digits and a little more.
  edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QString(std::max(chiffres, 2) + 2, '0')));
  edit_->installEventFilter(this);
  haut_ = new QToolButton(this);
  haut_->setObjectName(nom + "Haut");
  haut_->setArrowType(Qt::UpArrow);
  bas_ = new QToolButton(this);
  bas_->setObjectName(nom + "Bas");
  bas_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {haut_, bas_}) {
    // NoFocus keeps the keyboard focus in the edit while the arrows are clicked.
    b->setFixedSize(16, 11);
    b->setFocusPolicy(Qt::NoFocus);
  }
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &ChampNombre::Repeter);
  connect(haut_, &QToolButton::pressed, this, [this] { Appui(1); });
  connect(bas_, &QToolButton::pressed, this, [this] { Appui(-1); });
  connect(haut_, &QToolButton::released, this, &ChampNombre::Relache);
  connect(bas_, &QToolButton::released, this, &ChampNombre::Relache);
  // Change also fires for DefinirValeur and for every step, not only for typing.
  connect(edit_, &QLineEdit::textChanged, this, &ChampNombre::Change);

  auto* fleches = new QVBoxLayout;
  fleches->setSpacing(0);
  fleches->setContentsMargins(0, 0, 0, 0);
  fleches->addWidget(haut_);
  fleches->addWidget(bas_);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  h->addWidget(edit_);
  h->addLayout(fleches);
  setFocusProxy(edit_);
}

std::optional<int> ChampNombre::Valeur() const {
  bool ok = false;
  const int v = edit_->text().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

void ChampNombre::DefinirValeur(int v) { edit_->setText(QString::number(v)); }

void ChampNombre::DefinirLimites(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum;
}

void ChampNombre::Selectionner() {
  edit_->setFocus();
  edit_->selectAll();
}

void ChampNombre::Pas(int n) {
  // With limits 1..10, an empty text and n = 1 give 1 + 1 = 2, and a text of "10" with n = 1 gives
  // 11, clamped to 10.
  const int v = std::clamp(Valeur().value_or(min_) + n, min_, max_);
  DefinirValeur(v);
}

bool ChampNombre::eventFilter(QObject* o, QEvent* e) {
  // Only key presses on the edit are filtered; every other event goes to the default handling.
  if (o != edit_ || e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  // The keypad flag tells keypad + and - apart from the main keyboard keys, which are swallowed
  // without a step.
  const bool pave = k->modifiers() & Qt::KeypadModifier;
  switch (k->key()) {
    case Qt::Key_Up:
      Pas(1);
      return true;
    case Qt::Key_Down:
      Pas(-1);
      return true;
    case Qt::Key_Plus:
      if (pave) Pas(1);
      return true;
    case Qt::Key_Minus:
      if (pave) Pas(-1);
      return true;
    // Editing and leaving the field work as usual.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return false;
    default:
      break;
  }
  if (k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) ||
      k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Undo))
    return false;
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;  // accelerators of the dialog
  const QString t = k->text();
  // A single typed digit passes; letters, spaces and signs fall through and are dropped.
  if (t.size() == 1 && t[0].isDigit()) return false;
  return true;  // anything else is not typed
}

void ChampNombre::Appui(int sens) {
  sens_ = sens;
  repetitions_ = 0;
  Pas(sens);
  // The first repeat comes 300 ms after the press.
  timer_->start(300);
}

void ChampNombre::Relache() {
  timer_->stop();
  sens_ = 0;
  // Focus returns to the field with the text selected, so typing replaces the stepped value.
  Selectionner();
}

void ChampNombre::Repeter() {
  // A timeout that comes after the release does nothing.
  if (sens_ == 0) return;
  ++repetitions_;
  // Traced: repeat 1 waits 300 ms, repeats 2 to 11 wait 100 ms, and 12 onward wait 50 ms. From
  // repeat 30 each step is 3. In simple mode every repeat steps 1 and waits 130 ms.
  Pas(sens_ * (!simple_ && repetitions_ >= 30 ? 3 : 1));
  int delai = 100;
  if (simple_) {
    delai = 130;
  } else if (repetitions_ == 1) {
    delai = 300;
  } else if (repetitions_ > 11) {
    delai = 50;
  }
  timer_->start(delai);
}

}  // namespace fw
