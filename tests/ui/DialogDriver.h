// Drives the modal dialogs a command opens, as a user would: each step
// receives the next dialog that becomes modal and works it with real key and
// mouse events. A dialog left open by its step is closed after a while so a
// failing test cannot hang; a dialog with no step left is cancelled.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw::test {

class DialogDriver : public QObject {
 public:
  using Step = std::function<void(QDialog&)>;

  DialogDriver() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &DialogDriver::Poll);
    timer_.start();
  }
  void Then(Step s) { steps_.push_back(std::move(s)); }
  // The object names of the dialogs seen, in order.
  const std::vector<std::string>& Seen() const { return seen_; }
  bool Done() const { return steps_.empty(); }

 private:
  void Poll() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    for (const QPointer<QDialog>& p : handled_)
      if (p == d) return;
    handled_.push_back(d);
    seen_.push_back(d->objectName().toStdString());
    QTimer::singleShot(3000, d, [d] {
      if (d->isVisible()) d->reject();
    });
    if (steps_.empty()) {
      d->reject();
      return;
    }
    // Run from the event loop, not from this timer's own slot: a step that
    // opens a dialog in turn needs this timer to keep polling.
    auto s = std::make_shared<Step>(std::move(steps_.front()));
    steps_.pop_front();
    QPointer<QDialog> p(d);
    QTimer::singleShot(0, this, [s, p] {
      if (p) (*s)(*p);
    });
  }

  QTimer timer_;
  std::deque<Step> steps_;
  std::vector<QPointer<QDialog>> handled_;
  std::vector<std::string> seen_;
};

// Replaces the text of a line edit by typing.
inline void Type(QLineEdit* e, const QString& text) {
  e->setFocus();
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClicks(e, text);
}

// Check boxes and radio buttons answer on their box and caption only: they
// are clicked near their left edge, anything else in its middle. A control
// that is not there (a null pointer from findChild) fails the test.
inline void Click(QWidget* w) {
  if (!w) {
    ADD_FAILURE() << "the control to press is missing";
    return;
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  } else {
    QTest::mouseClick(w, Qt::LeftButton);
  }
}

// Presses the dialog's OK button (or the button named `name`); a dialog
// without it fails the test and is closed.
inline void ClickOk(QDialog& d, const char* name = "BT_OK") {
  auto* b = d.findChild<QPushButton*>(name);
  if (!b) {
    ADD_FAILURE() << d.objectName().toStdString() << " has no button " << name;
    d.reject();
    return;
  }
  Click(b);
}

}  // namespace fw::test
