/*
 * Builds the print, print preview and bitmap export dialogs, which collect choices while callbacks
 * set by the caller do the work. TFImprimer gathers a page range, the PDF choice and a density;
 * its setup button calls Configurer and shows the printer name it returns. TFApercuAvImp keeps a
 * layout (couche_) built from the score and the print options and renders page_ into image_ at a
 * width derived from zoom_. Each zoom step and each allowed page move changes page_ or zoom_ and
 * then calls Dessiner, while Actualiser rebuilds the layout for new options. TFExportBMP shows a
 * ready image and, on its export button, asks DemanderFichier and Remplacer for a path, closing
 * with OK only once one is chosen.
 */
#include "ui/dialogs/PrintDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "ui/common/ScreenFit.h"

namespace fw {

namespace {

// Caption section keys for the print, preview and bitmap export dialogs, passed to Legende and
// Caption together with a caption index.
constexpr const char* kPrt = "DLG_PRT_000";
constexpr const char* kPrw = "DLG_PRW_000";
constexpr const char* kBmp = "DLG400_EXPBMP_000";

// The preview page: 752 units wide (1080 when the sheet lies on its side).
double LargeurUnites(const view::OptionsImpression& o) { return o.LargeurPage > o.HauteurPage ? 1080 : 752; }
// The height in preview units keeps the sheet's proportions: a portrait sheet 210 wide and 297
// high is 752 units wide, so 752 × 297 / 210 ≈ 1063.5 units high.
double HauteurUnites(const view::OptionsImpression& o) {
  return LargeurUnites(o) * o.HauteurPage / o.LargeurPage;
}

}  // namespace

// ------------------------------------------------------------------ print

TFImprimer::TFImprimer(const QString& imprimante, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Legende(kPrt, 1, "Print"));
  auto* v = new QVBoxLayout(this);
  auto* ligneImp = new QHBoxLayout;
  ligneImp->addWidget(new QLabel(Legende(kPrt, 2, "Printer:"), this));
  labelImp_ = new QLabel(this);
  labelImp_->setObjectName("LabelImp");
  ligneImp->addWidget(labelImp_, 1);
  auto* configurer = new QPushButton(Legende(kPrt, 7, "&Setup..."), this);
  configurer->setObjectName("Configurer");
  ligneImp->addWidget(configurer);
  v->addLayout(ligneImp);

  auto* plage = new QGroupBox(Legende(kPrt, 3, "Print range"), this);
  auto* g = new QGridLayout(plage);
  tout_ = new QRadioButton(Legende(kPrt, 4, "&All"), plage);
  pages_ = new QRadioButton(Legende(kPrt, 5, "Pa&ges:"), plage);
  deb_ = new QLineEdit(plage);
  fin_ = new QLineEdit(plage);
  deb_->setObjectName("ED_PageDeb");
  fin_->setObjectName("ED_PageFin");
  for (QLineEdit* e : {deb_, fin_}) {
    e->setMaximumWidth(60);
    // Typing a page number chooses a range.
    connect(e, &QLineEdit::textEdited, this, [this] { pages_->setChecked(true); });
  }
  // "All" is the starting choice, so an untouched dialog prints every page.
  tout_->setChecked(true);
  g->addWidget(tout_, 0, 0);
  auto* champs = new QHBoxLayout;
  champs->addWidget(pages_);
  champs->addWidget(deb_);
  champs->addWidget(new QLabel(Legende(kPrt, 6, "to"), plage));
  champs->addWidget(fin_);
  champs->addStretch(1);
  g->addLayout(champs, 1, 0);
  v->addWidget(plage);

  pdf_ = new QCheckBox(Legende(kPrt, 8, "Print to a &PDF file"), this);
  pdf_->setObjectName("VersPdf");
  v->addWidget(pdf_);
  auto* ligneDensite = new QHBoxLayout;
  ligneDensite->addWidget(new QLabel(Legende(kPrt, 12, "Density:"), this));
  densite_ = new QComboBox(this);
  densite_->setObjectName("Densite_Prt");
  densite_->addItems({Legende(kPrt, 13, "Spacious"), Legende(kPrt, 14, "Normal"), Legende(kPrt, 15, "Compact")});
  // Index 1 is "Normal", the middle of Spacious, Normal and Compact.
  densite_->setCurrentIndex(1);
  ligneDensite->addWidget(densite_);
  ligneDensite->addStretch(1);
  v->addLayout(ligneDensite);
  // Must come after pdf_ and labelImp_ exist, since it sets both.
  MontrerImprimante(imprimante);

  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee().Aide("TFImprimer"));
  v->addWidget(boutons);
  // With no Configurer set the button does nothing; whatever name it returns, empty included, goes
  // through MontrerImprimante, so an empty answer forces PDF output.
  connect(configurer, &QPushButton::clicked, this, [this] {
    if (Configurer) MontrerImprimante(Configurer());
  });
}

void TFImprimer::MontrerImprimante(const QString& imprimante) {
  // With no printer the PDF box is checked and locked; with a printer it is unlocked but keeps
  // whatever check it had.
  if (imprimante.isEmpty()) {
    labelImp_->setText(Legende(kPrt, 9, "No printer is installed: the pages go to a PDF file."));
    pdf_->setChecked(true);
    pdf_->setEnabled(false);
  } else {
    labelImp_->setText(imprimante);
    pdf_->setEnabled(true);
  }
}

// Both fields are trimmed of spaces before LirePlagePages parses them, and the state of "All" is
// passed along with them.
view::PlagePages TFImprimer::Plage() const {
  return view::LirePlagePages(tout_->isChecked(), deb_->text().trimmed().toStdString(),
                              fin_->text().trimmed().toStdString());
}

bool TFImprimer::VersPdf() const { return pdf_->isChecked(); }

// ------------------------------------------------------------------ preview

TFApercuAvImp::TFApercuAvImp(const cPartition& score, const view::OptionsImpression& options, QWidget* parent)
    : QDialog(parent), score_(score), options_(options) {
  setWindowTitle(Legende(kPrw, 1, "Print Preview"));
  setSizeGripEnabled(true);
  auto* v = new QVBoxLayout(this);
  auto* barre = new QHBoxLayout;
  // The page and zoom buttons stand in a tool bar: on a narrow screen (or
  // with longer captions) those that do not fit go behind its » button.
  auto* outils = new QToolBar(this);
  outils->setObjectName("Outils_Apercu");
  outils->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each action is owned by the dialog and connected to a member function, so the same objects can
  // also be put on the right-click menu of the scroll box.
  auto bouton = [&](int offset, const char* texte, const char* nom, auto fonction, const QKeySequence& touche) {
    auto* a = new QAction(Legende(kPrw, offset, texte), this);
    a->setObjectName(nom);
    a->setShortcut(touche);
    connect(a, &QAction::triggered, this, fonction);
    outils->addAction(a);
    return a;
  };
  // Previous and Next get no shortcut here: Page Up and Page Down are taken by Defiler for
  // scrolling.
  QAction* precedente = bouton(7, "Previous page", "PagePrecedente", &TFApercuAvImp::PagePrecedente, QKeySequence());
  QAction* suivante = bouton(6, "Next page", "PageSuivante", &TFApercuAvImp::PageSuivante, QKeySequence());
  libPage_ = new QLabel(this);
  libPage_->setObjectName("Lib_Page");
  libPage_->setContentsMargins(6, 0, 12, 0);
  outils->addWidget(libPage_);
  // The + and − keys zoom in and out.
  QAction* avant = bouton(2, "Zoom In", "ZoomAvant", &TFApercuAvImp::ZoomAvant, QKeySequence(Qt::Key_Plus));
  QAction* arriere = bouton(3, "Zoom Out", "ZoomArriere", &TFApercuAvImp::ZoomArriere, QKeySequence(Qt::Key_Minus));
  QAction* largeur = bouton(4, "Page width", "LargeurPage", &TFApercuAvImp::LargeurPage, QKeySequence());
  QAction* entiere = bouton(5, "Full page", "PageEntiere", &TFApercuAvImp::PageEntiere, QKeySequence());
  barre->addWidget(outils, 1);
  auto* imprimer = new QPushButton(Legende(kPrw, 8, "&Print"), this);
  imprimer->setObjectName("Imprimer");
  connect(imprimer, &QPushButton::clicked, this, [this] {
    if (Imprimer) Imprimer();
  });
  // The preferences, whose printing page changes what the pages show.
  auto* pref = new QPushButton(Legende(kPrw, 11, "P&ref."), this);
  pref->setObjectName("Preferences");
  connect(pref, &QPushButton::clicked, this, [this] {
    if (Preferences) Preferences();
  });
  QPushButton* fermer = BoutonFermer(this, Legende(kPrw, 9, "&Close"), true);
  barre->addWidget(pref);
  barre->addWidget(imprimer);
  barre->addWidget(BoutonAide(this, "TFApercuAvImp"));
  barre->addWidget(fermer);
  v->addLayout(barre);

  // The page is centred on a dark background; event filters on both the box (keys) and the image
  // label (dragging) feed eventFilter.
  scrollBox1_ = new QScrollArea(this);
  scrollBox1_->setObjectName("ScrollBox1");
  scrollBox1_->setAlignment(Qt::AlignCenter);
  scrollBox1_->setBackgroundRole(QPalette::Dark);
  imgPage_ = new QLabel;
  imgPage_->setObjectName("Img_Page");
  imgPage_->installEventFilter(this);
  scrollBox1_->setWidget(imgPage_);
  scrollBox1_->installEventFilter(this);
  // The same commands on the right-click menu.
  scrollBox1_->setContextMenuPolicy(Qt::ActionsContextMenu);
  scrollBox1_->addActions({avant, arriere, largeur, entiere, suivante, precedente});
  v->addWidget(scrollBox1_, 1);

  // Built only after score_ and options_ are set; the layout it makes is what NbPages counts.
  couche_ = std::make_unique<view::CoucheImpression>(score_, options_);
  // Where the window was last time; a place from a larger screen is brought back onto this one.
  // The first time, wide enough for every button where the screen allows.
  RestaurerPlace(this, "PrintPreview", QSize(200, 150), QSize(std::max(820, sizeHint().width()), 760));
}

TFApercuAvImp::~TFApercuAvImp() = default;

// page_ is numbered from 1 and moves within 1..NbPages.
int TFApercuAvImp::NbPages() const { return static_cast<int>(couche_->Pages().size()); }

int TFApercuAvImp::LargeurClient() const { return scrollBox1_->viewport()->width(); }

void TFApercuAvImp::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // zoomFixe_ makes the fit to the width run only on the first showing, and not at all if a zoom
  // command ran before it; later showings keep the chosen zoom.
  if (!zoomFixe_) {
    // On first opening the page is as wide as the box, less room for a scroll bar.
    zoom_ = std::max(0.15, (LargeurClient() - 27) / LargeurUnites(options_));
    zoomFixe_ = true;
    scrollBox1_->setFocus();
  }
  Dessiner();
}

void TFApercuAvImp::done(int r) {
  // done runs on every way of closing, so the place is saved whichever button shut the window.
  SauverPlace(this, "PrintPreview");
  QDialog::done(r);
}

void TFApercuAvImp::Dessiner() {
  // The image width in pixels is the page's units times the zoom, rounded, with 20 px as the
  // least: a portrait page at zoom 1.3 gives 752 × 1.3 ≈ 978 px.
  const int largeur = std::max(20, static_cast<int>(std::lround(LargeurUnites(options_) * zoom_)));
  image_ = view::RendrePage(score_, options_, *couche_, page_, largeur);
  // The canvas is 4 px larger each way; the grey rectangle is offset by 4 and the page is drawn
  // over it at 0,0, so only strips on the right and bottom stay visible.
  QImage ombre(image_.width() + 4, image_.height() + 4, QImage::Format_ARGB32);
  ombre.fill(Qt::transparent);
  {
    // A drop shadow along the right and bottom edges.
    QPainter p(&ombre);
    p.fillRect(4, 4, image_.width(), image_.height(), QColor(0, 0, 0, 110));
    p.drawImage(0, 0, image_);
  }
  imgPage_->setPixmap(QPixmap::fromImage(ombre));
  imgPage_->resize(ombre.size());
  libPage_->setText(QString::fromStdString(
      Substitute(Caption(kPrw, 10, "Page #1 of #2"), std::to_string(page_), std::to_string(NbPages()))));
}

void TFApercuAvImp::PageSuivante() {
  // At the last page nothing changes and nothing is redrawn.
  if (page_ >= NbPages()) return;
  ++page_;
  Dessiner();
}

void TFApercuAvImp::PagePrecedente() {
  if (page_ <= 1) return;
  --page_;
  Dessiner();
}

void TFApercuAvImp::ZoomAvant() {
  // Each step multiplies by 1.3 up to 2.0: 1.0 → 1.3 → 1.69 → 2.0 (2.197 is capped).
  zoom_ = std::min(2.0, zoom_ * 1.3);
  zoomFixe_ = true;
  Dessiner();
}

void TFApercuAvImp::ZoomArriere() {
  // Each step divides by 1.3, down to 0.15 at least.
  zoom_ = std::max(0.15, zoom_ / 1.3);
  zoomFixe_ = true;
  Dessiner();
}

void TFApercuAvImp::LargeurPage() {
  // Leaves 20 px of margin, where the first showing leaves 27.
  zoom_ = std::max(0.15, (LargeurClient() - 20) / LargeurUnites(options_));
  zoomFixe_ = true;
  Dessiner();
}

void TFApercuAvImp::PageEntiere() {
  // The smaller of the width and height ratios fits the whole page: an 800 × 600 viewport with a
  // portrait sheet gives 780 / 752 ≈ 1.04 and 586 / 1063.5 ≈ 0.55, so the zoom becomes 0.55.
  const double largeur = (LargeurClient() - 20) / LargeurUnites(options_);
  const double hauteur = (scrollBox1_->viewport()->height() - 14) / HauteurUnites(options_);
  zoom_ = std::max(0.15, std::min(largeur, hauteur));
  zoomFixe_ = true;
  Dessiner();
}

void TFApercuAvImp::Actualiser(const view::OptionsImpression& options) {
  options_ = options;
  // The layout is rebuilt because the new options can change the pagination, and the current page
  // is kept within the new count: page 5 of a layout that now has 3 pages becomes page 3.
  couche_ = std::make_unique<view::CoucheImpression>(score_, options_);
  page_ = std::clamp(page_, 1, NbPages());
  Dessiner();
}

// Returns true only for the four scroll keys, so callers know the key was used and stop it.
bool TFApercuAvImp::Defiler(int touche) {
  QScrollBar* v = scrollBox1_->verticalScrollBar();
  QScrollBar* h = scrollBox1_->horizontalScrollBar();
  switch (touche) {
    case Qt::Key_PageUp: v->setValue(v->value() - 2); return true;
    case Qt::Key_PageDown: v->setValue(v->value() + 2); return true;
    case Qt::Key_Home: h->setValue(h->value() - 2); return true;
    case Qt::Key_End: h->setValue(h->value() + 2); return true;
    default: return false;
  }
}

void TFApercuAvImp::keyPressEvent(QKeyEvent* e) {
  // Keys the buttons leave alone reach the dialog.
  if (!Defiler(e->key())) QDialog::keyPressEvent(e);
}

bool TFApercuAvImp::eventFilter(QObject* o, QEvent* e) {
  // Page Up / Page Down move the view 2 pixels up or down, Home / End 2 pixels
  // left or right, again and again while the key is held.
  if (o == scrollBox1_ && e->type() == QEvent::KeyPress && Defiler(static_cast<QKeyEvent*>(e)->key())) return true;
  // Dragging the page scrolls the box.
  if (o == imgPage_) {
    if (e->type() == QEvent::MouseButtonPress) {
      glisse_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
      return true;
    }
    if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
      const QPoint ici = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
      // Global coordinates are used because the label itself moves as the box scrolls; the bars
      // move against the pointer's motion so the page follows the mouse.
      const QPoint d = ici - glisse_;
      glisse_ = ici;
      scrollBox1_->horizontalScrollBar()->setValue(scrollBox1_->horizontalScrollBar()->value() - d.x());
      scrollBox1_->verticalScrollBar()->setValue(scrollBox1_->verticalScrollBar()->value() - d.y());
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ bitmap export

TFExportBMP::TFExportBMP(const QImage& image, const QString& nomPropose, QWidget* parent)
    : QDialog(parent), nomPropose_(nomPropose) {
  setWindowTitle(Legende(kBmp, 1, "Export to bitmap"));
  setSizeGripEnabled(true);
  // The size limits follow the screen's pixel density.
  const double ppp = (screen() ? screen()->logicalDotsPerInch() : 96.0) / 96.0;
  setMinimumSize(static_cast<int>(300 * ppp), static_cast<int>(200 * ppp));
  auto* v = new QVBoxLayout(this);
  auto* boite = new QScrollArea(this);
  boite->setObjectName("ScrollBox1");
  img_ = new QLabel;
  img_->setObjectName("Img_Export");
  img_->setPixmap(QPixmap::fromImage(image));
  img_->resize(image.size());
  boite->setWidget(img_);
  v->addWidget(boite, 1);
  QDialogButtonBox* boutons =
      RangeeBoutons(this, Rangee().Ok(Legende(kBmp, 2, "&Export!"), [this] { Exporter(); }).Aide("TFExportBMP"));
  // The export button is found by the object name that RangeeBoutons gives its OK button.
  exporter_ = boutons->findChild<QPushButton*>("BT_OK");
  v->addWidget(boutons);
  // Starts as wide as the image plus 40 px, but no wider than 1000 px, and 640 px high.
  resize(std::min(image.width() + 40, 1000), 640);
}

void TFExportBMP::Exporter() {
  // Without DemanderFichier set the button does nothing and the dialog stays open.
  if (!DemanderFichier) return;
  const QString type = Legende(kBmp, 3, "Bitmap files");
  // The filter offers BMP files and PNG files.
  const QString chemin = DemanderFichier(nomPropose_, type + " (*.bmp);;PNG (*.png)");
  // Cancelling the file dialog, or refusing to replace a file, keeps the export open.
  if (chemin.isEmpty() || (Remplacer && !Remplacer(chemin))) return;
  // Fichier only holds a path once a file was chosen and accepted, so the caller reads it after
  // OK.
  fichier_ = chemin;
  accept();
}

}  // namespace fw
