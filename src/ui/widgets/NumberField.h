// ChampNombre: the number field with spin buttons that the bar dialogs, the
// tempo dialog and the mix table change dialog share. The field
// takes digits and Backspace only; Up and keypad + add one, Down and keypad -
// take one away; the buttons step once when pressed and repeat while held,
// 300 ms then 300 ms, then every 100 ms, every 50 ms after the eleventh
// repeat, by 3 from the thirtieth. Whatever is typed stays as typed: the
// dialog judges it on OK, so an empty or out-of-range text can be refused
// with the program's message.
#pragma once

#include <QWidget>
#include <optional>

class QLineEdit;
class QTimer;
class QToolButton;

namespace fw {

class ChampNombre : public QWidget {
  Q_OBJECT

 public:
  // `nom` names the edit (the name tests and translations find it by); `chiffres` is
  // the most digits it takes.
  ChampNombre(const QString& nom, int minimum, int maximum, int chiffres, QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  QToolButton* Haut() const { return haut_; }
  QToolButton* Bas() const { return bas_; }

  // The number typed, or nothing when the text is not an integer.
  std::optional<int> Valeur() const;
  void DefinirValeur(int v);
  void DefinirLimites(int minimum, int maximum);
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  // The paste count repeats every 130 ms after the first repeat, without acceleration.
  void RepetitionSimple(bool simple) { simple_ = simple; }
  // Focus on the field with its whole text selected.
  void Selectionner();

  // One step of the buttons and keys: +n or -n, clamped to the limits (an
  // unreadable text counts as the lower limit).
  void Pas(int n);

 signals:
  void Change();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Appui(int sens);
  void Relache();
  void Repeter();

  QLineEdit* edit_ = nullptr;
  QToolButton* haut_ = nullptr;
  QToolButton* bas_ = nullptr;
  QTimer* timer_ = nullptr;
  int min_ = 0, max_ = 0;
  int sens_ = 0;
  int repetitions_ = 0;
  bool simple_ = false;
};

}  // namespace fw
