// The printing dialogs: the print dialog (page range, printer, PDF file),
// the print preview (pages rendered into an image, zoom, page turning) and
// the bitmap export (the whole score as the screen shows it). Each collects
// what the user chose; the print controller does the work.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <string>

#include "view/Print.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace fw {

class TFImprimer : public QDialog {
  Q_OBJECT

 public:
  // `imprimante`: the current printer's name, empty when none is installed
  // (the pages then go to a PDF file).
  explicit TFImprimer(const QString& imprimante, QWidget* parent = nullptr);

  view::PlagePages Plage() const;
  bool VersPdf() const;
  // Shows the printer chosen by the setup dialog.
  void MontrerImprimante(const QString& imprimante);

  // "&Configurer...": the printer setup; returns the printer then chosen.
  std::function<QString()> Configurer;

  QRadioButton* Tout() const { return tout_; }
  QRadioButton* Pages() const { return pages_; }
  QLineEdit* PageDeb() const { return deb_; }
  QLineEdit* PageFin() const { return fin_; }
  QLabel* LabelImp() const { return labelImp_; }
  QCheckBox* Pdf() const { return pdf_; }
  // How close the music is set (the print setting Densite_Prt).
  QComboBox* Densite() const { return densite_; }

 private:
  QLabel* labelImp_;
  QRadioButton* tout_;
  QRadioButton* pages_;
  QLineEdit* deb_;
  QLineEdit* fin_;
  QCheckBox* pdf_;
  QComboBox* densite_;
};

class TFApercuAvImp : public QDialog {
  Q_OBJECT

 public:
  // Shows pages of `score` laid out for `options`; the score must outlive the dialog.
  TFApercuAvImp(const cPartition& score, const view::OptionsImpression& options, QWidget* parent = nullptr);
  ~TFApercuAvImp() override;

  int Page() const { return page_; }
  int NbPages() const;
  double Zoom() const { return zoom_; }
  const QImage& Image() const { return image_; }
  void PageSuivante();
  void PagePrecedente();
  void ZoomAvant();
  void ZoomArriere();
  void LargeurPage();
  void PageEntiere();
  // Lays the score out again (after printing or a settings change) and redraws.
  void Actualiser(const view::OptionsImpression& options);

  // "&Print": the print dialog and printing, run by the controller.
  std::function<void()> Imprimer;
  // "Pref.": the preferences; the pages are laid out again afterwards.
  std::function<void()> Preferences;
  QLabel* LibPage() const { return libPage_; }
  QScrollArea* ScrollBox1() const { return scrollBox1_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Dessiner();
  bool Defiler(int touche);
  int LargeurClient() const;

  const cPartition& score_;
  view::OptionsImpression options_;
  std::unique_ptr<view::CoucheImpression> couche_;
  int page_ = 1;
  double zoom_ = 1;
  bool zoomFixe_ = false;
  QImage image_;
  QScrollArea* scrollBox1_;
  QLabel* imgPage_;
  QLabel* libPage_;
  QPoint glisse_;
};

class TFExportBMP : public QDialog {
  Q_OBJECT

 public:
  // `image`: the whole score as the screen draws it for export.
  // `nomPropose`: the file name the save dialog starts with.
  TFExportBMP(const QImage& image, const QString& nomPropose, QWidget* parent = nullptr);

  // "&Export!": asks for the file (empty: cancelled) and whether an existing
  // one may be replaced; the dialog closes with OK once a file is chosen.
  std::function<QString(const QString& depart, const QString& filtre)> DemanderFichier;
  std::function<bool(const QString& chemin)> Remplacer;
  const QString& Fichier() const { return fichier_; }
  QPushButton* BoutonExporter() const { return exporter_; }
  QLabel* ImgExport() const { return img_; }

 private:
  void Exporter();
  QString nomPropose_;
  QString fichier_;
  QPushButton* exporter_;
  QLabel* img_;
};

}  // namespace fw
