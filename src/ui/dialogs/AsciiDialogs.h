// The ASCII tablature dialogs. TFExportASCII shows the cursor track as text
// at a chosen line width and prints or saves it; TFImportASCII takes typed,
// pasted or loaded text and imports it into the cursor track.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "files/AsciiTabImport.h"
#include "model/Score.h"
#include "tools/TuningLibrary.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace fw {

// Sends text lines to a printer chosen by the user, in `font`, as a job named `titre`.
void ImprimerLignes(QWidget* parent, const QStringList& lignes, const QFont& font, const QString& titre);

class TFExportASCII : public QDialog {
  Q_OBJECT

 public:
  TFExportASCII(const cPartition& score, int piste, int nbCol, QWidget* parent = nullptr);

  // Builds the text again from the width and track shown (the width is
  // stored in NbColASCII).
  void Actualiser();
  std::vector<std::string> Lignes() const { return lignes_; }

  QSpinBox* NbCol() const { return nbCol_; }
  QComboBox* Piste() const { return piste_; }
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* Enregistrer() const { return enregistrer_; }

  // Saves the lines; true closes the dialog, false keeps it open (cancelled
  // or failed, the message already shown).
  std::function<bool(const std::vector<std::string>& lignes)> Sauver;

 private:
  const cPartition& score_;
  QSpinBox* nbCol_ = nullptr;
  QComboBox* piste_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* enregistrer_ = nullptr;
  std::vector<std::string> lignes_;
};

class TFImportASCII : public QDialog {
  Q_OBJECT

 public:
  explicit TFImportASCII(QWidget* parent = nullptr);

  OptionsImportASCII Options() const;
  std::string Texte() const;
  // Fills the memo with a file's text; the caption names the file.
  void Charger(const QString& chemin, const std::string& texte);

  // The track the tab goes to: its tuning (MIDI notes, lowest string first)
  // and the library's tunings for its string count. The tuning list offers
  // the tab's string names first when they name another tuning.
  void DefinirPiste(const std::vector<int>& accordage, const std::vector<AccordageNomme>& bibliotheque);

  QComboBox* TypeImport() const { return typeImport_; }
  QComboBox* Accordage() const { return accordage_; }
  QComboBox* NbTirets() const { return nbTirets_; }
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* Importer() const { return importer_; }
  QPushButton* Ouvrir() const { return ouvrir_; }

  // "Ouvrir": asks for a file and loads it (the caller's open dialog).
  std::function<void()> DemanderFichier;
  // "Importer": runs the import; true closes the dialog.
  std::function<bool()> Importation;

 private:
  QString titre_;
  QComboBox* typeImport_ = nullptr;
  QComboBox* nbTirets_ = nullptr;
  QComboBox* accordage_ = nullptr;
  std::vector<int> accordagePiste_;
  std::vector<AccordageNomme> bibliotheque_;
  bool accordageChoisi_ = false;  // the user picked an entry: kept while the text changes
  void MajAccordages();
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* importer_ = nullptr;
  QPushButton* ouvrir_ = nullptr;
};

}  // namespace fw
