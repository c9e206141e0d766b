// TFBatterie: the percussion assistant, a small window that stays on top
// while the cursor is on a drum track. A click sounds a percussion key; a
// double click, the default button or a drum of the kit writes it at the
// cursor.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace fw {

// The General MIDI percussion keys the assistant offers, 27 to 87, named.
const char* NomPercussion(int cle);

class TFBatterie : public QDialog {
  Q_OBJECT

 public:
  explicit TFBatterie(QWidget* parent = nullptr);

  std::function<void(int cle)> Ecouter;  // a click: sound the key
  std::function<void(int cle)> Saisir;   // write the key at the cursor

  // The key of drum button 1..18 of the kit (two of them follow "electric").
  int CleBouton(int bouton) const;
  QListWidget* Liste() const { return liste_; }
  QCheckBox* Electrique() const { return elec_; }
  QPushButton* Bouton(int b) const { return boutons_[static_cast<size_t>(b - 1)]; }
  void Traduire();

 private:
  void SaisirSelection();

  QListWidget* liste_ = nullptr;
  QCheckBox* elec_ = nullptr;
  std::array<QPushButton*, 18> boutons_{};
};

}  // namespace fw
