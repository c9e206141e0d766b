// A notice that says something without interrupting: a small box over the
// bottom corner of the window that takes no keyboard focus and no click it
// is not given, and goes away by itself (or when clicked). Typing goes on
// into the score while it shows.
#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace fw {

class PassiveNotice : public QFrame {
  Q_OBJECT

 public:
  explicit PassiveNotice(QWidget* fenetre);
  void Montrer(const QString& texte, int millisecondes = 12000);
  QString Texte() const;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  void Placer();
  QLabel* texte_;
  QTimer minuterie_;
};

}  // namespace fw
