// The printing dialogs: the print dialog's page range and printer, printing
// to a PDF file from the window, the preview's page turning and zoom, and
// the bitmap export dialog's file questions.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>

#include "UiFixtures.h"
#include "model/Fixtures.h"
#include "ui/controllers/DialogCommands.h"
#include "ui/window/MainWindow.h"
#include "ui/dialogs/PrefDialog.h"
#include "ui/dialogs/PrintDialogs.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// n measures of four quarters with a fret on string 1.
void Remplir(cPartition& p, int n) {
  test::NouvellePartition(p, n);
  for (int m = 1; m <= n; ++m) {
    test::Remplir(p, m, 1, {{}, {}, {}, {}});
    for (int b = 1; b <= 4; ++b) test::PoserNote(p, m, 1, b, 1, NOTE_NORMALE, 5);
    p.MesurePiste(m, 1)->CalculerRemplissage();
  }
}

// Runs `action` on the window and `pendant` on the modal dialog it opens.
template <typename Dialogue>
void AvecDialogue(QAction* action, const std::function<void(Dialogue&)>& pendant) {
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<Dialogue*>(QApplication::activeModalWidget());
    if (!d) return;
    vu = true;
    pendant(*d);
  });
  action->trigger();
  EXPECT_TRUE(vu) << "the dialog did not open";
}

int PagesPdf(const std::string& chemin) {
  FILE* f = popen(("pdfinfo '" + chemin + "' 2>/dev/null").c_str(), "r");
  if (!f) return -1;
  char ligne[512];
  int pages = -1;
  while (fgets(ligne, sizeof ligne, f)) std::sscanf(ligne, "Pages: %d", &pages);
  pclose(f);
  return pages;
}

TEST(PrintDialog, PageRangeAndPrinter) {
  test::FreshStart();
  TFImprimer d("Office Laser");
  EXPECT_EQ(d.LabelImp()->text(), "Office Laser");
  EXPECT_TRUE(d.Tout()->isChecked());
  EXPECT_TRUE(d.Pdf()->isEnabled());
  EXPECT_FALSE(d.VersPdf());
  EXPECT_EQ(d.Plage().Premiere, 1);
  EXPECT_EQ(d.Plage().Derniere, 0);
  // Typing a page number chooses "Pages:"; a reversed range is swapped.
  QTest::keyClicks(d.PageDeb(), "4");
  EXPECT_TRUE(d.Pages()->isChecked());
  QTest::keyClicks(d.PageFin(), "2");
  EXPECT_EQ(d.Plage().Premiere, 2);
  EXPECT_EQ(d.Plage().Derniere, 4);
  // The setup button shows the printer then chosen; none means a PDF file.
  d.Configurer = [] { return QString(); };
  d.findChild<QPushButton*>("Configurer")->click();
  EXPECT_TRUE(d.VersPdf());
  EXPECT_FALSE(d.Pdf()->isEnabled());
  EXPECT_NE(d.LabelImp()->text().indexOf("PDF"), -1);
}

class PrintCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FreshStart();
    dir = DataRoot::UserHome() / "out";
    fs::create_directories(dir);
  }
  void TearDown() override { Config() = cConfig{}; }
  fs::path dir;
  test::FakeDialogs dialogues;
};

// Pages 2 to 3 of a longer score go to the PDF file chosen; the title
// block of page 1 is not printed.
TEST_F(PrintCommands, PrintsARangeToAPdfFile) {
  TMainForm w(&dialogues);
  Remplir(w.Partition(), 150);
  w.Partition().Informations.Titre = "Etude";
  const std::string pdf = (dir / "etude.pdf").string();
  dialogues.files.push_back(QString::fromStdString(pdf));
  AvecDialogue<TFImprimer>(w.Action("Fichier_Imprimer"), [](TFImprimer& d) {
    d.Pdf()->setChecked(true);
    EXPECT_EQ(d.Densite()->currentIndex(), 1);  // normal
    d.Densite()->setCurrentIndex(2);
    QTest::keyClicks(d.PageDeb(), "2");
    QTest::keyClicks(d.PageFin(), "3");
    d.accept();
  });
  ASSERT_EQ(dialogues.saveStarts.size(), 1u);
  EXPECT_TRUE(dialogues.saveStarts[0].endsWith("Etude.pdf")) << dialogues.saveStarts[0].toStdString();
  EXPECT_EQ(PagesPdf(pdf), 2);
  EXPECT_EQ(Config().ParamImp.Densite_Prt, 2);  // the density chosen is kept for the next print
  EXPECT_FALSE(fs::exists(pdf + ".part"));
  EXPECT_TRUE(dialogues.messages.empty());

  // Cancelling the file dialog prints nothing.
  fs::remove(pdf);
  AvecDialogue<TFImprimer>(w.Action("Fichier_Imprimer"), [](TFImprimer& d) {
    d.Pdf()->setChecked(true);
    d.accept();
  });
  EXPECT_FALSE(fs::exists(pdf));
}

// "Pref." in the preview: what the printing page changes shows at once.
TEST_F(PrintCommands, PreviewPreferencesLayThePagesOutAgain) {
  TMainForm w(&dialogues);
  Remplir(w.Partition(), 150);
  w.CommandesDialogues()->Montrer = [](QDialog& d) {
    // Opened on the printing page.
    auto* pages = d.findChild<QTabWidget*>();
    EXPECT_NE(pages, nullptr);
    if (pages) {
      EXPECT_EQ(pages->currentIndex(), TFPref::Impression);
    }
    d.findChild<QComboBox*>("ForceNbBars_Prt")->setCurrentIndex(1);  // one bar a line
    d.accept();
    return d.result();
  };
  int avant = 0, apres = 0;
  AvecDialogue<TFApercuAvImp>(w.Action("Fichier_Imp_Apercu"), [&](TFApercuAvImp& d) {
    avant = d.NbPages();
    d.findChild<QPushButton*>("Preferences")->click();
    apres = d.NbPages();
    d.accept();
  });
  Config().ForceNbBars_Prt = 0;
  EXPECT_GT(apres, avant);
}

TEST_F(PrintCommands, PreviewTurnsPagesAndZooms) {
  TMainForm w(&dialogues);
  Remplir(w.Partition(), 150);
  AvecDialogue<TFApercuAvImp>(w.Action("Fichier_Imp_Apercu"), [](TFApercuAvImp& d) {
    const int n = d.NbPages();
    ASSERT_GE(n, 3);
    EXPECT_EQ(d.Page(), 1);
    EXPECT_EQ(d.LibPage()->text(), QString("Page 1 of %1").arg(n));
    d.PagePrecedente();
    EXPECT_EQ(d.Page(), 1);
    for (int i = 0; i < n; ++i) d.PageSuivante();
    EXPECT_EQ(d.Page(), n);
    EXPECT_EQ(d.LibPage()->text(), QString("Page %1 of %1").arg(n));
    // The page image is 752 units wide at the zoom.
    const double z = d.Zoom();
    EXPECT_NEAR(d.Image().width(), 752 * z, 1);
    d.ZoomAvant();
    EXPECT_NEAR(d.Zoom(), std::min(2.0, z * 1.3), 1e-9);
    for (int i = 0; i < 10; ++i) d.ZoomAvant();
    EXPECT_DOUBLE_EQ(d.Zoom(), 2);
    // Page Down moves the view 2 pixels down, Page Up back.
    QScrollBar* v = d.ScrollBox1()->verticalScrollBar();
    ASSERT_GT(v->maximum(), 10);
    v->setValue(4);
    QTest::keyClick(d.ScrollBox1(), Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 6);
    QTest::keyClick(d.ScrollBox1(), Qt::Key_PageUp);
    QTest::keyClick(d.ScrollBox1(), Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 2);
    QTest::keyClick(&d, Qt::Key_PageDown);  // with the focus elsewhere in the dialog
    EXPECT_EQ(v->value(), 4);
    for (int i = 0; i < 20; ++i) d.ZoomArriere();
    EXPECT_DOUBLE_EQ(d.Zoom(), 0.15);
    d.accept();
  });
  // The window's place is kept for the next time.
  EXPECT_EQ(QString::fromStdString(ReadWindowPosition("PrintPreview")).split(',').size(), 5);
}

TEST_F(PrintCommands, BitmapExportOnlyInVerticalScrolling) {
  TMainForm w(&dialogues);
  Remplir(w.Partition(), 3);
  w.Doc().Vue().Horizontal = true;
  w.Action("Fichier_Export_BMP")->trigger();
  ASSERT_EQ(dialogues.messages.size(), 1u);
  EXPECT_EQ(dialogues.messages[0].texte, Traduire("Gene-ExportBMPVertical"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Cancelling the file dialog or refusing to replace a file keeps the dialog
// open; a file chosen closes it and holds the image shown.
TEST_F(PrintCommands, BitmapExportAsksForTheFile) {
  TMainForm w(&dialogues);
  Remplir(w.Partition(), 3);
  w.Partition().Informations.Titre = "Song";
  w.Partition().NumMesureEC = 3;
  const std::string bmp = (dir / "song.bmp").string();
  {
    FILE* f = std::fopen(bmp.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
  }
  QImage montree;
  AvecDialogue<TFExportBMP>(w.Action("Fichier_Export_BMP"), [&](TFExportBMP& d) {
    montree = d.ImgExport()->pixmap().toImage();
    d.BoutonExporter()->click();  // the file dialog is cancelled
    EXPECT_TRUE(d.isVisible());
    dialogues.files.push_back(QString::fromStdString(bmp));
    dialogues.answers.push_back(MessageResult::Non);  // do not replace
    d.BoutonExporter()->click();
    EXPECT_TRUE(d.isVisible());
    dialogues.files.push_back(QString::fromStdString(bmp));
    dialogues.answers.push_back(MessageResult::Oui);
    d.BoutonExporter()->click();
    EXPECT_FALSE(d.isVisible());
  });
  ASSERT_GE(dialogues.saveStarts.size(), 1u);
  EXPECT_TRUE(dialogues.saveStarts[0].endsWith("Song.bmp")) << dialogues.saveStarts[0].toStdString();
  EXPECT_EQ(w.Partition().NumMesureEC, 1);  // the cursor went to the first bar
  QImage lue(QString::fromStdString(bmp));
  ASSERT_FALSE(lue.isNull());
  EXPECT_EQ(lue.convertToFormat(QImage::Format_RGB32), montree.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace fw
