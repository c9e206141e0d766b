#include "ui/views/ScoreView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>
#include <cmath>
#include <algorithm>

#include "model/Document.h"
#include "settings/Config.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"
#include "ui/controllers/SelectionController.h"
#include "view/MusicGlyphs.h"
#include "view/Painting.h"

namespace fw {

namespace {

// Beyond this many changed measures, laying out everything again is as quick.
constexpr std::size_t kMesuresParActualisation = 64;

// The value actions in duration order: whole note (code -2) to sixty-fourth (4).
constexpr const char* kValeursAccord[] = {"Duree_Accord_Ronde",   "Duree_Accord_Blanche", "Duree_Accord_Noire",
                                          "Duree_Accord_Croche",  "Duree_Accord_DCroche", "Duree_Accord_TCroche",
                                          "Duree_Accord_QCroche"};
constexpr const char* kValeursNote[] = {"Duree_Note_Ronde",   "Duree_Note_Blanche", "Duree_Note_Noire",
                                        "Duree_Note_Croche",  "Duree_Note_DCroche", "Duree_Note_TCroche",
                                        "Duree_Note_QCroche"};

// The zoom steps of Zoom In and Zoom Out, in percent.
constexpr int kPasZoom[] = {25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

view::ParamEcran ParametresEcran() {
  const cConfig& c = Config();
  view::ParamEcran p(c.ParamEcran);
  p.TypeScrolling = c.TypeScrolling;
  p.NoteFollowingRectangle = c.NoteFollowingRectangle;
  p.NoteFollowingTriangle = c.NoteFollowingTriangle;
  p.NoteFollowingColor = c.NoteFollowingColor;
  p.ShowLetRingNotes = c.ShowLetRingNotes;
  p.ShowDynamic = c.ShowDynamic;
  if (c.CouleursBureau) {
    // The desktop's colours instead of white paper: the background and
    // every black ink follow the palette, the grey lines sit between them.
    const QPalette pal = QApplication::palette();
    const auto windows = [](const QColor& q) { return q.red() | (q.green() << 8) | (q.blue() << 16); };
    const QColor texte = pal.color(QPalette::Text), fond = pal.color(QPalette::Base);
    const int32_t encre = windows(texte);
    for (int32_t* col : {&p.ColDiag, &p.ColRythm, &p.ColEff, &p.FontNotes.Col, &p.FontAcc.Col, &p.FontTxt.Col,
                         &p.FontSign.Col, &p.FontRenv.Col, &p.FontLyrics.Col})
      if (*col == 0) *col = encre;
    p.ColBackG = windows(fond);
    p.ColLines = windows(QColor((texte.red() + fond.red()) / 2, (texte.green() + fond.green()) / 2,
                                (texte.blue() + fond.blue()) / 2));
    p.ColSelect = p.ColLines;
  }
  return p;
}

}  // namespace

ScoreView::ScoreView(ControllerContext& ctx) : QAbstractScrollArea(&ctx.Fenetre()), ctx_(ctx) {
  setObjectName("PaintBox_Partition");
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setFocusProxy(this);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vue_.Param = ParametresEcran();
  // The view follows the playing bar.
  vue_.GarderVisible = true;
  connect(&ctx.Evenements(), &DocumentEvents::Modifie, this, &ScoreView::Suivre);
  setMouseTracking(false);
  ctx.Doc().Vue().Zoom = std::clamp(Config().Zoom, kZoomMin, kZoomMax);
  selection_ = new SelectionController(ctx, *this);
  // The zoom box of the status bar: a step from the list or any percentage typed.
  boiteZoom_ = new QComboBox(&ctx.Fenetre());
  boiteZoom_->setObjectName("Status_Zoom");
  boiteZoom_->setEditable(true);
  boiteZoom_->setInsertPolicy(QComboBox::NoInsert);
  boiteZoom_->setFocusPolicy(Qt::ClickFocus);
  for (int z : kPasZoom) boiteZoom_->addItem(QString("%1 %").arg(z), z);
  ctx.Fenetre().statusBar()->addPermanentWidget(boiteZoom_);
  const auto choisi = [this] {
    QString t = boiteZoom_->currentText();
    t.remove('%');
    bool ok = false;
    const int z = t.trimmed().toInt(&ok);
    if (ok) DefinirZoom(z);
    MajBoiteZoom();
    setFocus();
  };
  connect(boiteZoom_, &QComboBox::activated, this, choisi);
  connect(boiteZoom_->lineEdit(), &QLineEdit::returnPressed, this, choisi);
  MajBoiteZoom();
}

qreal ScoreView::RatioImage(qreal dpr, double zoom) { return std::max<qreal>(1.0, dpr * zoom); }

QSize ScoreView::TailleImage(const QSize& viewport, qreal dpr, double zoom) {
  // The layout is the viewport's size divided by the zoom, drawn at RatioImage.
  const QSizeF s = QSizeF(viewport) / zoom * RatioImage(dpr, zoom);
  return QSize(qCeil(s.width() - 1e-6), qCeil(s.height() - 1e-6)).expandedTo(QSize(1, 1));
}

double ScoreView::Echelle() const { return ctx_.Doc().Vue().Zoom / 100.0; }

int ScoreView::Zoom() const { return ctx_.Doc().Vue().Zoom; }

void ScoreView::MajBoiteZoom() {
  const QSignalBlocker b(boiteZoom_);
  const int z = Zoom();
  const int i = boiteZoom_->findData(z);
  boiteZoom_->setCurrentIndex(i);
  boiteZoom_->setEditText(QString("%1 %").arg(z));
}

void ScoreView::DefinirZoom(int pourcent) {
  pourcent = std::clamp(pourcent, kZoomMin, kZoomMax);
  ViewState& v = ctx_.Doc().Vue();
  Config().Zoom = pourcent;
  if (v.Zoom == pourcent) return;
  v.Zoom = pourcent;
  MajBoiteZoom();
  DocumentEvents::Action action(ctx_.Evenements());
  ctx_.Doc().Annoncer({Aspect::Vue});
}

ScoreView::~ScoreView() = default;

// ---- keeping the layout in step with the score

void ScoreView::SynchroniserOptions() {
  ViewState& v = ctx_.Doc().Vue();
  vue_.ScrollingVertical = !v.Horizontal;
  vue_.VueMultipiste = v.Multipiste;
  vue_.StandardNotation = v.NotationVisible;
  const bool joue = ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture();
  vue_.EnLecture = joue;
  EditOptions& o = ctx_.Doc().Editeur().Options();
  o.Multipiste = v.Multipiste;
  o.NotationVisible = v.NotationVisible;
  o.EnLecture = joue;
  setHorizontalScrollBarPolicy(v.Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void ScoreView::ToutRecalculer() {
  cPartition& s = ctx_.Partition();
  toutRecalculer_ = false;
  aMesurer_.clear();
  if (s.Bulk) {
    toutRecalculer_ = true;
    return;
  }
  SynchroniserOptions();
  vue_.LargeurZone = static_cast<int>(viewport()->width() / Echelle());
  vue_.HauteurZone = static_cast<int>(viewport()->height() / Echelle());
  vue_.CompterPistesVisibles(s);
  vue_.HauteurLigne = vue_.GeometriePiste(s, s.NumPisteEC).HauteurLigne;
  vue_.ActualiserPiste(s, s.NumPisteEC);
  vue_.RedessinerTout = true;
  pisteAffichee_ = s.NumPisteEC;
  SynchroniserBarres();
}

void ScoreView::Actualiser() {
  cPartition& s = ctx_.Partition();
  if (s.Bulk) return;
  const bool autrePiste = !vue_.VueMultipiste && s.NumPisteEC != pisteAffichee_;
  if (toutRecalculer_ || autrePiste || vue_.NbMesures() != s.NbMesures() ||
      vue_.GeometriePiste(s, s.NumPisteEC).HauteurLigne != vue_.HauteurLigne ||
      aMesurer_.size() > kMesuresParActualisation) {
    ToutRecalculer();
    return;
  }
  if (aMesurer_.empty()) return;
  std::vector<std::pair<int, int>> liste;
  liste.swap(aMesurer_);
  for (const auto& [m, t] : liste) {
    if (t != 0 && !vue_.PisteAffichee(s, t)) continue;
    vue_.ActualiserMesure(s, m, t != 0 ? t : s.NumPisteEC);
  }
  SynchroniserBarres();
}

void ScoreView::Suivre(const Changements& c) {
  if (c.Contient(Aspect::Affichage)) vue_.Param = ParametresEcran();
  if (c.Contient(Aspect::Remplacee)) {
    PartitionRemplacee();
    return;
  }
  if (!c.MesuresSeules()) {
    toutRecalculer_ = true;
  } else {
    aMesurer_.insert(aMesurer_.end(), c.MesuresModifiees.begin(), c.MesuresModifiees.end());
    // Names, colours and the title are drawn with every line.
    if (c.ContientUn({Aspect::Pistes, Aspect::Informations})) vue_.RedessinerTout = true;
  }
  if (c.ContientUn({Aspect::Curseur, Aspect::Lecture}) || !c.MesuresSeules()) {
    CurseurDeplace();
  } else {
    Repeindre();
  }
}

void ScoreView::PartitionRemplacee() {
  vue_.Param = ParametresEcran();
  vue_.OublierEdition();
  vue_.BarreV.Position = vue_.BarreH.Position = 0;
  curseur_ = {};
  ToutRecalculer();
  MontrerCurseur();
  Repeindre();
}

void ScoreView::CurseurDeplace() {
  cPartition& s = ctx_.Partition();
  if (s.Bulk) return;
  Actualiser();
  if (vue_.NbMesures() != s.NbMesures()) return;
  // The cursor is drawn with its measure: the line it left and the line it
  // is on are painted again.
  const view::RefMesurePiste ici{s.NumMesureEC, s.NumPisteEC};
  // Where the cursor was drawn is not known after a new score: all is painted.
  if (curseur_.Existe() && curseur_.Mesure <= vue_.NbMesures()) vue_.Mesure(curseur_.Mesure).AffModifiee = true;
  else vue_.RedessinerTout = true;
  if (ici.Mesure >= 1 && ici.Mesure <= vue_.NbMesures()) vue_.Mesure(ici.Mesure).AffModifiee = true;
  // With regular spacing the bar the cursor enters and the one it left are
  // measured again.
  if (vue_.EspRegulier && !(ici == vue_.MesurePisteEditee)) vue_.ActualiserMesure(s, ici.Mesure, ici.Piste);
  vue_.MesurePisteEditee = ici;
  curseur_ = ici;
  accordCurseur_ = s.NumAccordEC;
  cordeCurseur_ = s.CordeEC;
  MontrerCurseur();
  Repeindre();
}

void ScoreView::MontrerCurseur() {
  cPartition& s = ctx_.Partition();
  if (s.Bulk || vue_.NbMesures() != s.NbMesures()) return;
  const bool joue = ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture();
  vue_.EnLecture = joue;
  if (joue && !vue_.GarderVisible) return;
  const int v = vue_.BarreV.Position, h = vue_.BarreH.Position;
  if (vue_.ScrollingVertical) vue_.GarderMesureVisible(s);
  else vue_.GarderTempsVisible(s);
  if (v != vue_.BarreV.Position || h != vue_.BarreH.Position) {
    vue_.RedessinerTout = true;
    SynchroniserBarres();
  }
}

void ScoreView::SynchroniserBarres() {
  synchronisation_ = true;
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, std::max(0, vue_.BarreV.Max));
  // One step is one row; a page is what the window shows.
  v->setSingleStep(1);
  v->setPageStep(std::max(1, static_cast<int>(viewport()->height() / Echelle()) / std::max(1, vue_.HauteurLigne)));
  v->setValue(vue_.BarreV.Position);
  QScrollBar* h = horizontalScrollBar();
  if (vue_.ScrollingVertical) {
    h->setRange(0, 0);
  } else {
    h->setRange(0, std::max(0, vue_.BarreH.Max));
    h->setSingleStep(25);
    h->setPageStep(std::max(1, vue_.BarreH.LargeChange));
    h->setValue(vue_.BarreH.Position);
  }
  synchronisation_ = false;
}

void ScoreView::Repeindre() {
  // The layout is brought up to date now, so that the lines it changed are
  // known: only they are painted again.
  Actualiser();
  const cPartition& s = ctx_.Partition();
  if (vue_.RedessinerTout || !vue_.ScrollingVertical || s.Bulk || vue_.NbMesures() != s.NbMesures()) {
    viewport()->update();
    return;
  }
  const int h = vue_.HauteurLigne, v = vue_.BarreV.Position, r = vue_.RangeesParLigne();
  // Layout pixels to viewport pixels, at the zoom (one more on each side for
  // the rounding).
  const double z = Echelle();
  QRegion changee;
  for (const QRect& zone : view::ZonesModifiees(vue_, static_cast<int>(viewport()->width() / z) + 2)) {
    const QRectF ecran(zone.x() * z, (zone.y() - v * h) * z, zone.width() * z, zone.height() * z);
    changee += ecran.toAlignedRect().adjusted(-1, -1, 1, 1);
  }
  // Below the last line the background is filled again.
  const int bas =
      vue_.NbMesures() > 0 ? static_cast<int>(std::floor((vue_.Mesure(vue_.NbMesures()).AffY + r * h - v * h) * z)) : 0;
  if (bas < viewport()->height()) changee += QRect(0, bas, viewport()->width(), viewport()->height() - bas);
  if (!changee.isEmpty()) viewport()->update(changee);
}

// ---- painting and scrolling

void ScoreView::paintEvent(QPaintEvent* event) {
  // What is still to be announced is laid out before it is painted.
  ctx_.Evenements().Envoyer();
  Actualiser();
  // The image has the viewport's device pixels; its pixel ratio carries the
  // zoom too, so the painters draw at the zoomed scale at full resolution.
  const qreal dpr = devicePixelRatioF();
  const qreal ratio = RatioImage(dpr, Echelle());
  const QSize taille = TailleImage(viewport()->size(), dpr, Echelle());
  if (zone_.size() != taille || zone_.devicePixelRatio() != ratio) {
    zone_ = QImage(taille.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    zone_.setDevicePixelRatio(ratio);
    zone_.fill(view::CouleurWindows(vue_.Param.ColBackG));
    vue_.RedessinerTout = true;
  }
  const cPartition& s = ctx_.Partition();
  view::EtatLecture lecture;
  lecture.EnLecture = ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture();
  lecture.Mesure = s.NumMesureEC;
  lecture.Piste = s.NumPisteEC;
  lecture.Accord = s.NumAccordEC;
  view::Dessiner(s, vue_, zone_, lecture);
  // Only what was asked for is copied to the screen.
  QPainter p(viewport());
  // Below a scale of one device pixel per layout pixel the image is drawn
  // at full size and scaled down here.
  if (ratio > dpr * Echelle() + 1e-9) p.setRenderHint(QPainter::SmoothPixmapTransform);
  const qreal sx = static_cast<qreal>(zone_.width()) / std::max(1, viewport()->width());
  const qreal sy = static_cast<qreal>(zone_.height()) / std::max(1, viewport()->height());
  for (const QRect& r : event->region()) {
    const QRectF source(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    p.drawImage(QRectF(r), zone_, source);
  }
  selection_->Dessiner(p, Echelle());
}

void ScoreView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  vue_.LargeurZone = static_cast<int>(viewport()->width() / Echelle());
  vue_.HauteurZone = static_cast<int>(viewport()->height() / Echelle());
  // Lines are broken to the window's width.
  if (vue_.ScrollingVertical) {
    toutRecalculer_ = true;
  } else {
    vue_.MajScrollBars();
    SynchroniserBarres();
  }
  vue_.RedessinerTout = true;
  viewport()->update();
}

void ScoreView::scrollContentsBy(int, int) {
  if (synchronisation_) {
    vue_.RedessinerTout = true;
    return;
  }
  vue_.BarreV.Position = verticalScrollBar()->value();
  if (!vue_.ScrollingVertical) vue_.BarreH.Position = horizontalScrollBar()->value();
  vue_.RedessinerTout = true;
  viewport()->update();
}

QPoint ScoreView::PointNote(int m, int t, int b, int corde, int pas) const {
  const cPartition& s = ctx_.Partition();
  if (m < 1 || m > vue_.NbMesures() || !vue_.PisteAffichee(s, t)) return {};
  const view::Geometrie g = vue_.GeometriePiste(s, t);
  const int h = vue_.HauteurLigne;
  int x = 0, haut = 0;
  if (vue_.ScrollingVertical) {
    x = vue_.XAccord(s, m, t, b);
    haut = vue_.Mesure(m).AffY + vue_.Piste(t).AffYRangee - vue_.BarreV.Position * h;
  } else {
    x = vue_.XAccord(s, m, t, b, -vue_.BarreH.Position);
    haut = vue_.Piste(t).AffYRangee - vue_.BarreV.Position * h;
  }
  const int y = haut + (corde > 0 ? g.YCordeHaut + (corde - 1) * g.EspLignes : view::YPas(g, pas));
  const double z = Echelle();
  if (x < 0 || y < 0 || x * z >= viewport()->width() || y * z >= viewport()->height()) return {};
  return {static_cast<int>(x * z), static_cast<int>(y * z)};
}

QRect ScoreView::RectangleAccords(int m, int t, int premier, int dernier, bool depuisBarre, bool jusquABarre) const {
  const cPartition& s = ctx_.Partition();
  if (m < 1 || m > vue_.NbMesures() || !vue_.PisteAffichee(s, t)) return {};
  const cMesurePiste* mp = s.MesurePiste(m, t);
  const int n = mp ? mp->NbAccords() : 0;
  if (n == 0 || premier < 1 || dernier > n || premier > dernier) return {};
  const view::Geometrie g = vue_.GeometriePiste(s, t);
  const int h = vue_.HauteurLigne;
  int haut = 0, decalage = 0;
  if (vue_.ScrollingVertical) {
    haut = vue_.Mesure(m).AffY + vue_.Piste(t).AffYRangee - vue_.BarreV.Position * h;
  } else {
    haut = vue_.Piste(t).AffYRangee - vue_.BarreV.Position * h;
    decalage = -vue_.BarreH.Position;
  }
  const auto x = [&](int b) { return vue_.XAccord(s, m, t, b, decalage); };
  // Halfway to the neighbouring beats; at the ends of the measure, half a step out.
  const int demiPas = n > 1 ? std::max(6, (x(n) - x(1)) / (2 * (n - 1))) : 12;
  int gauche = premier > 1 ? (x(premier - 1) + x(premier)) / 2 : x(1) - demiPas;
  int droite = dernier < n ? (x(dernier) + x(dernier + 1)) / 2 : x(n) + demiPas;
  // A selection going on over a bar line covers it, on the same line.
  // The band of one measure ends where the next one's begins, without overlap.
  if (depuisBarre && premier == 1) gauche = static_cast<int>(vue_.Mesure(m).AffX) + decalage;
  if (jusquABarre && dernier == n && m < vue_.NbMesures() && vue_.Mesure(m + 1).AffLigne == vue_.Mesure(m).AffLigne)
    droite = static_cast<int>(vue_.Mesure(m + 1).AffX) + decalage - 1;
  const cPiste* piste = s.Piste(t);
  const bool portee = vue_.StandardNotation && piste && !piste->Batterie;
  const int haute = std::min(g.YCordeHaut, portee ? g.YPorteeHaut : g.YCordeHaut) - g.EspLignes;
  const int basse = std::max(g.YCordeBas, portee ? g.YPorteeBas : g.YCordeBas) + g.EspLignes;
  return QRect(QPoint(gauche, haut + haute), QPoint(droite, haut + basse));
}

// ---- view commands

void ScoreView::Executer(const CommandDef& def, QAction* action) {
  ViewState& v = ctx_.Doc().Vue();
  cPartition& s = ctx_.Partition();
  const std::string_view n = def.name;
  const bool coche = action && action->isChecked();
  if (n == "Affichage_Vue_Multipiste") {
    v.Multipiste = coche;
    // The cursor's track is always among the rows.
    if (coche) {
      if (cPiste* p = s.Piste(s.NumPisteEC); p && !p->Visible) {
        p->Visible = true;
        ctx_.Doc().Annoncer({Aspect::Visibilite});
      }
    }
  } else if (n == "Affichage_Scrolling_Vertical" || n == "Affichage_Scrolling_Horizontal") {
    v.Horizontal = n == "Affichage_Scrolling_Horizontal";
    vue_.BarreV.Position = vue_.BarreH.Position = 0;
    ctx_.Action("Affichage_Scrolling_Vertical")->setChecked(!v.Horizontal);
    ctx_.Action("Affichage_Scrolling_Horizontal")->setChecked(v.Horizontal);
  } else if (n == "Affichage_MontrerDynamique") {
    Config().ShowDynamic = coche;
    vue_.Param = ParametresEcran();
  } else if (n == "Affichage_MontrerLetRing") {
    Config().ShowLetRingNotes = coche;
    vue_.Param = ParametresEcran();
  } else if (n == "Affichage_ZoomAvant" || n == "Affichage_ZoomArriere" || n == "Affichage_ZoomNormal") {
    int z = 100;
    if (n == "Affichage_ZoomAvant") {
      z = kZoomMax;
      for (int p : kPasZoom)
        if (p > Zoom()) {
          z = p;
          break;
        }
    } else if (n == "Affichage_ZoomArriere") {
      z = kZoomMin;
      for (int p : kPasZoom)
        if (p < Zoom()) z = p;
    }
    DefinirZoom(z);
    return;
  } else if (n == "Affichage_CouleursBureau") {
    Config().CouleursBureau = coche;
    ctx_.Evenements().Signaler({Aspect::Affichage});
    return;
  } else if (n == "Affichage_Esp_Regulier") {
    vue_.EspRegulier = coche;
  } else if (n == "Affichage_Proportions_Strictes") {
    vue_.ProportionsStrictes = coche;
  } else if (n == "Affichage_StandardNotation") {
    v.NotationVisible = coche;
    Config().StandardNotation = coche;
    SynchroniserOptions();
    // A cursor on the staff goes back to a string: its note's, or the first.
    if (s.CordeEC <= 0) {
      const cNote* note = s.NoteEC();
      ctx_.Doc().Editeur().PlacerCorde(note && note->Corde > 0 ? note->Corde : 1);
    }
  } else {
    return;
  }
  SynchroniserOptions();
  ctx_.Doc().Annoncer({Aspect::Vue});
}

// ---- keyboard

void ScoreView::DeclencherAction(const char* nom) {
  if (QAction* a = ctx_.Action(nom); a && a->isEnabled()) a->trigger();
}

void ScoreView::PasDuree(bool note, int pas) {
  const auto& noms = note ? kValeursNote : kValeursAccord;
  for (int i = 0; i < 7; ++i) {
    QAction* a = ctx_.Action(noms[i]);
    if (!a || !a->isChecked()) continue;
    const int j = i + pas;
    if (j >= 0 && j < 7) DeclencherAction(noms[j]);
    return;
  }
}

bool ScoreView::event(QEvent* event) {
  // Ctrl with keypad + and - steps the note value: the zoom shortcuts are for
  // the main keys only.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(event);
    if ((k->modifiers() & Qt::KeypadModifier) && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus)) {
      event->accept();
      return true;
    }
  }
  // Tab switches between string and staff entry instead of moving the focus.
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      cPartition& s = ctx_.Partition();
      const cPiste* piste = s.Piste(s.NumPisteEC);
      const bool joue = ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture();
      if (!joue && ctx_.Doc().Vue().NotationVisible && piste && !piste->Batterie) {
        DocumentEvents::Action action(ctx_.Evenements());
        ctx_.Doc().Editeur().DeplacerCurseur(Groupe::Mode, Sens::Premier);
      }
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

bool ScoreView::focusNextPrevChild(bool) { return false; }

void ScoreView::keyPressEvent(QKeyEvent* event) {
  // What the key changes is shown once, when it has been handled.
  DocumentEvents::Action action(ctx_.Evenements());
  if (Touche(event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

bool ScoreView::Touche(QKeyEvent* event) {
  if (selection_->Touche(event)) return true;
  cEditeur& ed = ctx_.Doc().Editeur();
  cPartition& s = ctx_.Partition();
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool pave = event->modifiers() & Qt::KeypadModifier;
  const bool simple = mods == Qt::NoModifier;
  const bool ctrl = mods == Qt::ControlModifier;
  const bool maj = mods == Qt::ShiftModifier;
  const bool portee = s.CordeEC <= 0;
  const bool joue = ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture();
  const int key = event->key();

  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    if (portee) ed.SaisirNotePortee(true);
    else ed.SaisirChiffre(key - Qt::Key_0);
    return true;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (portee) ed.SaisirNotePortee(true);
      else ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
      return true;
    case Qt::Key_Space:
      DeclencherAction(joue ? "Lecture_Stop" : "Lecture_JouerPosEC");
      return true;
    case Qt::Key_Escape:
      DeclencherAction("Lecture_Stop");
      return true;
    default:
      break;
  }
  if (pave) {
    switch (key) {
      case Qt::Key_Plus:
      case Qt::Key_Minus:
        if (maj) ed.DecalerDemiTon(key == Qt::Key_Plus);
        // Plus makes the value one step shorter, minus one step longer.
        else if (simple || ctrl) PasDuree(ctrl, key == Qt::Key_Plus ? 1 : -1);
        else return false;
        return true;
      case Qt::Key_Asterisk:
      case Qt::Key_Period:
      case Qt::Key_Comma:
        if (simple) DeclencherAction("Duree_Accord_Pointe");
        else if (ctrl) DeclencherAction("Duree_Note_Pointe");
        else return false;
        return true;
      case Qt::Key_Slash:
        if (simple) {
          // The beat tuplet button runs its current tuplet: the beat's, else triplets.
          const cAccord* a = s.AccordEC();
          const int n = a && a->NTolet > 1 ? a->NTolet : 3;
          const std::string nom = "Duree_Accord_Triolet_" + std::to_string(n);
          DeclencherAction(nom.c_str());
        } else if (ctrl || mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
          DeclencherAction("Duree_Note_XTuplet");
        } else {
          return false;
        }
        return true;
      default:
        break;
    }
  }
  if (simple) {
    switch (key) {
      case Qt::Key_Up:
        ed.DeplacerCurseur(Groupe::Corde, Sens::Precedent);
        return true;
      case Qt::Key_Down:
        ed.DeplacerCurseur(Groupe::Corde, Sens::Suivant);
        return true;
      case Qt::Key_Home:
        ed.DeplacerCurseur(Groupe::Accord, Sens::Premier);
        return true;
      case Qt::Key_Left:
        ed.DeplacerCurseur(Groupe::Accord, Sens::Precedent);
        return true;
      case Qt::Key_Right:
        ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
        return true;
      case Qt::Key_End:
        ed.DeplacerCurseur(Groupe::Accord, Sens::Dernier);
        return true;
      case Qt::Key_PageUp:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
      case Qt::Key_PageDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        // Deleting a note sounds what is left of the beat.
        if (portee) ed.SaisirNotePortee(false);
        else ed.SupprimerNote();
        if (key == Qt::Key_Backspace) ed.DeplacerCurseur(Groupe::Accord, Sens::Precedent);
        return true;
      default:
        return false;
    }
  }
  if (ctrl) {
    switch (key) {
      case Qt::Key_Equal:
        // Ctrl+= as well as Ctrl++, for keyboards with + on a shifted key.
        if (pave) return false;
        DeclencherAction("Affichage_ZoomAvant");
        return true;
      case Qt::Key_Home:
        ed.DeplacerCurseur(Groupe::Mesure, Sens::Premier);
        return true;
      case Qt::Key_End:
        ed.DeplacerCurseur(Groupe::Mesure, Sens::Dernier);
        return true;
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        DeclencherAction("Beat_Delete");
        if (key == Qt::Key_Backspace) ed.DeplacerCurseur(Groupe::Accord, Sens::Precedent);
        return true;
      default:
        return false;
    }
  }
  return false;
}

// ---- mouse

void ScoreView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  DocumentEvents::Action action(ctx_.Evenements());
  cPartition& s = ctx_.Partition();
  Actualiser();
  if (s.Bulk || vue_.NbMesures() != s.NbMesures()) return;
  PlaybackController* lecture = ctx_.ControleurLecture();
  const bool joue = lecture && lecture->EnLecture();
  vue_.EnLecture = joue;
  const QPointF pos = event->position() / Echelle();
  const int tAvant = s.NumPisteEC, mAvant = s.NumMesureEC, bAvant = s.NumAccordEC;
  view::ResultatClic r = vue_.Cliquer(s, static_cast<int>(pos.x()), static_cast<int>(pos.y()));
  dernierClic_ = {};
  if (joue) {
    // A press past the last bar lets the music go on; any other press
    // moves the cursor and plays on from there.
    if (r.AuDela) return;
    lecture->Arreter();
    view::AppliquerClic(ctx_.Doc().Editeur(), r);
    DeclencherAction("Lecture_JouerPosEC");
    return;
  }
  view::AppliquerClic(ctx_.Doc().Editeur(), r);
  dernierClic_ = r;
  if (event->button() == Qt::LeftButton)
    selection_->Appui(r, event->modifiers() & Qt::ShiftModifier, tAvant, mAvant, bAvant);
}

void ScoreView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  cPartition& s = ctx_.Partition();
  if (s.Bulk || vue_.NbMesures() != s.NbMesures()) return;
  if (ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture()) return;
  const QPointF pos = event->position() / Echelle();
  selection_->Glisser(vue_.Cliquer(s, static_cast<int>(pos.x()), static_cast<int>(pos.y())));
}

void ScoreView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) selection_->Relacher();
  const bool joue = ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture();
  if (event->button() == Qt::RightButton && !joue && ctx_.Services().ScoreMenu())
    ctx_.Services().ScoreMenu()->popup(event->globalPosition().toPoint());
}

// A notch of the wheel scrolls one row (a row is tall); in the one-line
// layout it scrolls along the line (with Shift, or when all rows show).
void ScoreView::wheelEvent(QWheelEvent* event) {
  const QPoint d = event->angleDelta();
  // Ctrl with the wheel zooms, a step per notch.
  if ((event->modifiers() & Qt::ControlModifier) && d.y() != 0) {
    molette_ += d.y();
    while (molette_ >= 120) {
      DeclencherAction("Affichage_ZoomAvant");
      molette_ -= 120;
    }
    while (molette_ <= -120) {
      DeclencherAction("Affichage_ZoomArriere");
      molette_ += 120;
    }
    event->accept();
    return;
  }
  if (d.x() != 0) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  const bool leLong = !vue_.ScrollingVertical &&
                      ((event->modifiers() & Qt::ShiftModifier) || verticalScrollBar()->maximum() == 0);
  if (leLong) {
    QScrollBar* h = horizontalScrollBar();
    h->setValue(h->value() - d.y() * 100 / 120);
    event->accept();
    return;
  }
  molette_ += d.y();
  QScrollBar* v = verticalScrollBar();
  while (molette_ >= 120) {
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    molette_ -= 120;
  }
  while (molette_ <= -120) {
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    molette_ += 120;
  }
  event->accept();
}

void ScoreView::mouseDoubleClickEvent(QMouseEvent*) {
  // What the press before it pointed at: a chord diagram, or the start of
  // the first bar (the time signature on the tablature, the key on the staff).
  if (dernierClic_.IntentionAccord) DeclencherAction("Accord_Diagramme");
  else if (dernierClic_.IntentionSignature) DeclencherAction("Mesure_Signature");
  else if (dernierClic_.IntentionTonalite) DeclencherAction("Mesure_KeySignature");
}

}  // namespace fw
