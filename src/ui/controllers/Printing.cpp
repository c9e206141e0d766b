/*
 * Runs the print, print preview, page setup and bitmap export commands for the window's score.
 * Enregistrer binds each command name to a member through a getter, so the controller is reached
 * only when a command runs. One QPrinter, made by Imprimante on first use, serves printing, the
 * preview's print button and page setup; Options reads its sheet, so a page setup change alters
 * the next layout. Imprimer may point that printer at a temporary PDF and puts its format and file
 * name back afterwards. ExporterBMP renders a copy of the score and writes it row by row as PNG or
 * BMP.
 */
#include "ui/commands/CommandRegistry.h"
#include "ui/controllers/Printing.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <cstdio>

#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"
#include "ui/dialogs/PrintDialogs.h"
#include "view/ImageExport.h"
#include "view/ImageFiles.h"
#include "view/Painting.h"

namespace fw {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

PrintController::PrintController(ControllerContext& ctx) : QObject(&ctx.Fenetre()), ctx_(ctx) {}

PrintController::~PrintController() = default;

void PrintController::Enregistrer(CommandRegistry& r, std::function<PrintController&()> obtenir) {
  // `faire` turns a member pointer into a command handler that calls `obtenir()` on every run, so
  // the controller is looked up when the command fires, not when it is registered.
  const auto faire = [obtenir](void (PrintController::*m)()) {
    return [obtenir, m](const CommandDef&, QAction*) { (obtenir().*m)(); };
  };
  r.Register("Fichier_Imprimer", faire(&PrintController::Imprimer));
  r.Register("Fichier_Imp_Apercu", faire(&PrintController::Apercu));
  r.Register("Fichier_Imp_Config", faire(&PrintController::ConfigurerImpression));
  r.Register("Fichier_Export_BMP", faire(&PrintController::ExporterBMP));
}

QPrinter& PrintController::Imprimante() {
  if (!imprimante_) {
    // Made on the first call and kept by the controller; later calls return the same printer with
    // whatever the print and page setup dialogs set on it.
    imprimante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Without a printer the pages go to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) imprimante_->setOutputFormat(QPrinter::PdfFormat);
  }
  return *imprimante_;
}

QString PrintController::NomImprimante() {
  QPrinter& p = Imprimante();
  // PDF output has no printer name, so the empty string marks it for the print dialog.
  return p.outputFormat() == QPrinter::PdfFormat ? QString() : p.printerName();
}

view::OptionsImpression PrintController::Options() {
  view::OptionsImpression o;
  o.Param = Config().ParamImp;
  const QRectF feuille = Imprimante().pageLayout().fullRect(QPageLayout::Millimeter);
  // A sheet of 10 mm or less on either side is ignored and the page size already in `o` is kept.
  if (feuille.width() > 10 && feuille.height() > 10) {
    o.LargeurPage = feuille.width();
    o.HauteurPage = feuille.height();
  }
  o.Multipiste = ctx_.Doc().Vue().Multipiste;
  o.Notation = ctx_.Doc().Vue().NotationVisible;
  o.ForceNbBars = Config().ForceNbBars_Prt;
  o.Dynamiques = Config().ShowDynamic;
  o.LetRing = Config().ShowLetRingNotes;
  o.LargeurTexte = view::LargeurTexteImpression();
  return o;
}

int PrintController::ImprimerPages(const view::PlagePages& plage) {
  QPrinter& pr = Imprimante();
  pr.setFullPage(true);  // our own margins, from the sheet's corner
  const cPartition& score = ctx_.Partition();
  const view::OptionsImpression o = Options();
  const view::CoucheImpression couche(score, o);
  // Premiere below 1 starts at page 1; Derniere of 0 or less means the last page, and one past the
  // total is cut to it. With 5 pages, {0,0} prints 1-5, {3,9} prints 3-5, and {6,0} returns 0
  // without opening the printer.
  const int premiere = std::max(1, plage.Premiere);
  const int total = static_cast<int>(couche.Pages().size());
  const int derniere = plage.Derniere > 0 ? std::min(plage.Derniere, total) : total;
  if (premiere > derniere) return 0;
  QPainter p;
  if (!p.begin(&pr)) return -1;
  // Dividing the resolution by 25.4 gives device dots per millimetre: at 1200 dpi about 47.2. The
  // lambda lets the drawing start each new sheet on the printer.
  const int n = view::DessinerPages(p, pr.resolution() / 25.4, score, o, couche, premiere, derniere,
                                    [&] { return pr.newPage(); });
  // A failing end also gives -1, so an error while finishing the output is reported like a printer
  // that could not be opened.
  return p.end() ? n : -1;
}

void PrintController::Imprimer() {
  TFImprimer d(NomImprimante(), &ctx_.Fenetre());
  // The setup button opens Qt's print dialog on the shared printer and returns the name it then
  // has, empty if it now writes PDF.
  d.Configurer = [this, &d] {
    QPrintDialog choix(&Imprimante(), &d);
    choix.exec();
    return NomImprimante();
  };
  // The stored density is clamped into the combo's range before it is shown.
  d.Densite()->setCurrentIndex(std::clamp(Config().ParamImp.Densite_Prt, 0, view::kNbDensites - 1));
  if (d.exec() != QDialog::Accepted) return;
  Config().ParamImp.Densite_Prt = d.Densite()->currentIndex();
  QPrinter& pr = Imprimante();
  const cPartition& score = ctx_.Partition();
  pr.setDocName(Q(score.Informations.Titre));
  // Kept so that printing to PDF does not leave the shared printer writing to that file for later
  // prints.
  const QPrinter::OutputFormat avant = pr.outputFormat();
  const QString fichierAvant = pr.outputFileName();
  QString pdf;
  if (d.VersPdf()) {
    QString depart = Q(view::NomExportPropose(score));
    // A proposed name ending in .bmp gets .pdf in its place; an empty name stays empty and the
    // file dialog starts without one.
    if (depart.endsWith(".bmp")) depart.chop(4);
    if (!depart.isEmpty()) depart += ".pdf";
    const std::optional<QString> chemin = ctx_.DialogueEnregistrer(depart, Q(Caption("DLG_PRT_000", 10, "PDF files")) + " (*.pdf)");
    // Cancelling the file dialog or refusing to replace the file ends the command before anything
    // is printed.
    if (!chemin || !ctx_.DemanderRemplacement(*chemin)) return;
    pdf = *chemin;
    // Written beside the file and renamed over it once complete.
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(pdf + ".part");
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int n = ImprimerPages(d.Plage());
  QApplication::restoreOverrideCursor();
  bool ok = n >= 0;
  if (!pdf.isEmpty()) {
    pr.setOutputFormat(avant);
    pr.setOutputFileName(fichierAvant);
    // Only a run that printed at least one page replaces the target: the old file goes, then the
    // .part file takes its name. An empty range writes nothing and shows no error.
    if (ok && n > 0) {
      QFile::remove(pdf);
      ok = QFile::rename(pdf + ".part", pdf);
    }
    // Removed in every case, so a failed or empty run leaves no temporary file behind.
    QFile::remove(pdf + ".part");
  }
  // The message names the PDF path when one was chosen, otherwise the printer.
  if (!ok) ctx_.Erreur((pdf.isEmpty() ? pr.printerName() : pdf).toStdString() + ": " + Caption("DLG_PRT_000", 11, "The pages could not be printed."));
}

void PrintController::Apercu() {
  TFApercuAvImp d(ctx_.Partition(), Options(), &ctx_.Fenetre());
  // After printing from the preview its pages are laid out again, since the print dialog may have
  // changed the density or the sheet.
  d.Imprimer = [this, &d] {
    Imprimer();
    d.Actualiser(Options());
  };
  d.Preferences = [this, &d] {
    // Opened on its printing page, the one that lays the pages out.
    emit PreferencesImpression();
    d.Actualiser(Options());
  };
  d.exec();
}

void PrintController::ConfigurerImpression() {
  QPageSetupDialog d(&Imprimante(), &ctx_.Fenetre());
  d.exec();
}

void PrintController::ExporterBMP() {
  // The export draws from the first bar: not while the score plays.
  if (ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture()) return;
  if (ctx_.Doc().Vue().Horizontal) {
    ctx_.Information(Traduire("Gene-ExportBMPVertical"));
    return;
  }
  cEditeur& ed = ctx_.Doc().Editeur();
  // The cursor goes to the first bar before the copy is made and again after the dialog.
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Premier);
  // Drawn from a copy: laying out for the image moves that score's cursor.
  cPartition copie;
  copie.CopierDepuis(ctx_.Partition());
  view::OptionsRendu o;
  o.Multipiste = ctx_.Doc().Vue().Multipiste;
  o.Notation = ctx_.Doc().Vue().NotationVisible;
  o.Piste = copie.NumPisteEC;
  // The width of the score area, or 1000 without one, never below 100 pixels.
  o.Largeur = std::max(100, ctx_.Services().ScoreArea() ? ctx_.Services().ScoreArea()->width() : 1000);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QImage image = view::RendreImage(copie, view::ParamEcran(Config().ParamEcran), o);
  QApplication::restoreOverrideCursor();

  TFExportBMP d(image, Q(view::NomExportPropose(ctx_.Partition())), &ctx_.Fenetre());
  d.DemanderFichier = [this](const QString& depart, const QString& filtre) {
    return ctx_.DialogueEnregistrer(depart, filtre).value_or(QString());
  };
  d.Remplacer = [this](const QString& chemin) { return ctx_.DemanderRemplacement(chemin); };
  // Set only while the dialog runs, so ExportEnCours returns it during exec and null afterwards.
  export_ = &d;
  const int r = d.exec();
  export_ = nullptr;
  if (r == QDialog::Accepted) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string chemin = d.Fichier().toStdString();
    std::unique_ptr<view::ImageFileWriter> f =
        d.Fichier().endsWith(".png", Qt::CaseInsensitive) ? view::PngFileWriter(chemin) : view::BmpFileWriter(chemin);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bool ok = f->Begin(rgb.width(), rgb.height());
    // Rows are written top to bottom while each step succeeds; the first failure stops the loop
    // and skips Finish.
    for (int y = 0; ok && y < rgb.height(); ++y) ok = f->Row(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)));
    ok = ok && f->Finish();
    QApplication::restoreOverrideCursor();
    // The writer's own error text, or the path when it gives none.
    if (!ok) ctx_.Erreur(f->Error().empty() ? chemin : f->Error());
  }
  ed.DeplacerCurseur(Groupe::Mesure, Sens::Premier);
}

}  // namespace fw
