// Printing in the window: print, print preview, print setup and the bitmap
// export, run by name from the command table. It owns the printer and the
// dialogs while they are open.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "ui/commands/CommandTable.h"
#include "view/Print.h"

class QPrinter;

namespace fw {

class CommandRegistry;
class ControllerContext;
class TFExportBMP;

class PrintController : public QObject {
  Q_OBJECT

 public:
  explicit PrintController(ControllerContext& ctx);
  ~PrintController() override;

  // Registers printing, print preview, print setup and the bitmap export; the
  // controller is made by `obtenir` when one of them first runs.
  static void Enregistrer(CommandRegistry& r, std::function<PrintController&()> obtenir);

  void Imprimer();
  void Apercu();
  void ConfigurerImpression();
  void ExporterBMP();

  QPrinter& Imprimante();
  // What is printed: the print settings, the printer's sheet and the window's view.
  view::OptionsImpression Options();
  // Prints pages of the range on the printer; the number of sheets, or -1
  // when the printer could not be opened.
  int ImprimerPages(const view::PlagePages& plage);
  // The bitmap export dialog while it is open (its drawing leaves out the cursor).
  TFExportBMP* ExportEnCours() const { return export_; }

 signals:
  // The preview asks for the preferences on their printing page (the window opens them).
  void PreferencesImpression();

 private:
  // The printer's name, empty when the pages go to a PDF file.
  QString NomImprimante();

  ControllerContext& ctx_;
  std::unique_ptr<QPrinter> imprimante_;
  TFExportBMP* export_ = nullptr;
};

}  // namespace fw
