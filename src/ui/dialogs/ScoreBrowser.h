// File > Browser: the score files of a folder and its sub-folders, listed
// with their title, artist, tracks, bars and tempo as the files' starts say
// (read in the background, so the list fills while the user looks), a filter
// over title, artist and file name, a picture of the selected score's first
// line, a short listen, and Open (Enter or a double click). MIDI, tablature
// and MusicXML files are listed as imports; damaged files as such.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "files/ScoreCatalog.h"
#include "midi/Smf.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

namespace fw {

class TFBrowser : public QDialog {
  Q_OBJECT

 public:
  explicit TFBrowser(QWidget* parent = nullptr);
  ~TFBrowser() override;

  // What the window does for the browser: open or import a file (asking
  // about unsaved changes first; true when it was opened), play messages,
  // stop them.
  std::function<bool(const QString& chemin)> Ouvrir;
  std::function<void(const std::vector<SmfEvenement>& messages, int usParNoire)> Jouer;
  std::function<void()> Arreter;

  // Lists `dossier` (replacing the list), in the background.
  void Lister(const QString& dossier);
  QString Dossier() const;
  bool ListageTermine() const { return termine_; }
  // Rows shown (after the filter) and rows read.
  int NbLignes() const;
  int NbFiches() const { return static_cast<int>(fiches_.size()); }
  // The file of the selected row, empty when none.
  QString Selection() const;

  void done(int r) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Ajouter(std::vector<files::FicheFichier> lot);
  void Fin();
  void ArreterListage();
  void SelectionChangee();
  void OuvrirSelection();
  void Ecouter();
  void MajEtat();

  QLineEdit* dossier_ = nullptr;
  QLineEdit* filtre_ = nullptr;
  QTreeView* liste_ = nullptr;
  QStandardItemModel* modele_ = nullptr;
  QSortFilterProxyModel* filtreModele_ = nullptr;
  QLabel* apercu_ = nullptr;
  QLabel* etat_ = nullptr;
  QCheckBox* sauter_ = nullptr;
  QPushButton* jouer_ = nullptr;
  QPushButton* ouvrir_ = nullptr;

  std::vector<files::FicheFichier> fiches_;
  std::unique_ptr<std::jthread> lecteur_;
  std::shared_ptr<std::atomic<bool>> arret_;
  bool termine_ = true;
  bool joue_ = false;
};

}  // namespace fw
