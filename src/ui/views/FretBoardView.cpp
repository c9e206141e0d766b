/*
 * Draws the notes around the edit cursor on a guitar neck and on a piano keyboard, and turns
 * clicks on them into edits. Each view fills the Taille, Peindre, Clic and Survol callbacks of a
 * SurfaceVue. The surface scales a picture of fixed proportions to the widget and converts mouse
 * positions back into picture pixels. VueInstrument builds the shared control row and runs every
 * click through Saisir inside a DocumentEvents::Action. The display choices live in Config(): the
 * menu lambdas write them at once, and each view reads them again whenever it paints or is
 * refreshed through Actualiser.
 */
#include "ui/views/FretBoardView.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>

#include "model/Score.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"

namespace fw {

namespace {

// Language sections that Legende reads the captions of the neck and keyboard controls from.
constexpr std::string_view kFretSection = "DLG400_FRETBOARD_000";
constexpr std::string_view kKeySection = "DLG400_KEYBOARD_000";

// One colour per marker kind, shared by the neck markers and the keyboard keys; the final return
// is reached only for a value outside the listed enumerators.
QColor CouleurGenre(GenreMarqueur g) {
  switch (g) {
    case GenreMarqueur::Accord:
      return QColor(0, 90, 210);
    case GenreMarqueur::Mesure:
      return QColor(90, 90, 90);
    case GenreMarqueur::Diagramme:
      return QColor(0, 140, 60);
    case GenreMarqueur::Suivant:
      return QColor(220, 110, 0);
    case GenreMarqueur::Gamme:
      return QColor(150, 40, 170);
  }
  return Qt::black;
}

// Note names use flats only when the cursor's measure exists and has a negative key signature;
// without a measure, sharps are used.
bool Bemols(const cPartition& p) {
  const cMesure* m = p.Mesure(p.NumMesureEC);
  return m && m->Tonalite < 0;
}

// A small button of the control rows.
QToolButton* Bouton(QWidget* parent, const QString& texte) {
  auto* b = new QToolButton(parent);
  b->setText(texte);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// A menu button whose checked entry is a setting, stored at once.
QToolButton* MenuReglage(QWidget* parent, const QString& titre, const std::vector<std::pair<int, QString>>& choix,
                         int32_t& reglage, const std::function<void()>& apres) {
  // The lambda keeps `reglage` by reference, so the setting must outlive the button. The action
  // group makes the entries exclusive, and an entry starts checked only if its value equals the
  // current setting; if none matches, none is checked.
  QToolButton* b = Bouton(parent, titre);
  b->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(b);
  auto* groupe = new QActionGroup(menu);
  for (const auto& [valeur, texte] : choix) {
    QAction* a = menu->addAction(texte);
    a->setCheckable(true);
    a->setData(valeur);
    a->setChecked(valeur == reglage);
    groupe->addAction(a);
    QObject::connect(a, &QAction::triggered, b, [&reglage, valeur, apres] {
      reglage = valeur;
      apres();
    });
  }
  b->setMenu(menu);
  return b;
}

// Re-checks the entries from the stored value, so the menu matches a setting changed elsewhere.
void CocherMenu(QToolButton* b, int valeur) {
  for (QAction* a : b->menu()->actions()) a->setChecked(a->data().toInt() == valeur);
}

}  // namespace

// The drawing surface of a view: a picture of fixed proportions scaled to
// the room the dock gives it, painted at the screen's device pixel ratio;
// mouse positions are handed on in the picture's own pixels.
class SurfaceVue : public QWidget {
 public:
  // Size of the picture in its own pixels. sizeHint, the scale and paintEvent call it without a
  // check, so it must be set before the widget is shown; Peindre likewise. Clic and Survol may
  // stay empty.
  std::function<QSize()> Taille;
  std::function<void(QPainter&)> Peindre;
  std::function<void(QPointF, Qt::MouseButton)> Clic;
  std::function<void(QPointF)> Survol;

  explicit SurfaceVue(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return Taille(); }
  QSize minimumSizeHint() const override { return Taille() / 2; }
  // Fits the whole picture while keeping its proportions. For example, an 800×100 picture in a
  // 400×100 widget gives min(0.5, 1) = 0.5.
  double Echelle() const {
    const QSize t = Taille();
    // Never zero: a view squeezed to nothing still maps the mouse somewhere.
    return std::max(0.05, std::min(static_cast<double>(width()) / t.width(), static_cast<double>(height()) / t.height()));
  }
  // Centres the scaled picture. With the example above, x = (400 − 800·0.5)/2 = 0 and y = (100 −
  // 100·0.5)/2 = 25.
  QPointF Origine() const {
    const QSize t = Taille();
    return {(width() - t.width() * Echelle()) / 2, (height() - t.height() * Echelle()) / 2};
  }
  // VersImage and VersEcran are inverses of each other: picture = (screen − origin)/scale.
  QPointF VersImage(QPointF p) const { return (p - Origine()) / Echelle(); }
  QPoint VersEcran(QPointF p) const { return (p * Echelle() + Origine()).toPoint(); }

 protected:
  // Translating and then scaling lets Peindre draw in picture pixels whatever the widget size.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(Origine());
    p.scale(Echelle(), Echelle());
    Peindre(p);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (Clic) Clic(VersImage(e->position()), e->button());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (Survol) Survol(VersImage(e->position()));
  }
};

// ---- what both views share

VueInstrument::VueInstrument(ControllerContext& ctx, const GammeVue& gamme, const char* nom, const char* nomSurface,
                             const Legendes& legendes, int32_t& mode, const std::vector<std::pair<int, QString>>& modes,
                             int largeurSurvol, QWidget* parent)
    : QWidget(parent), ctx_(ctx), gamme_(gamme), reglageMode_(mode) {
  // The controls use rows 0 and 1 of the grid; each subclass adds its own controls from row 2
  // down.
  setObjectName(nom);
  auto* ligne = new QHBoxLayout(this);
  ligne->setContentsMargins(2, 0, 2, 0);
  commandes_ = new QGridLayout;
  commandes_->setSpacing(0);
  auto* gauche = Bouton(this, "<=");
  auto* droite = Bouton(this, "=>");
  gauche->setObjectName("BT_Gauche");
  droite->setObjectName("BT_Droite");
  // The Action object spans the cursor move, so the move is announced once when the lambda
  // returns.
  auto deplacer = [this](Sens s) {
    DocumentEvents::Action action(ctx_.Evenements());
    ctx_.Doc().Editeur().DeplacerCurseur(Groupe::Accord, s);
  };
  connect(gauche, &QToolButton::clicked, this, [deplacer] { deplacer(Sens::Precedent); });
  connect(droite, &QToolButton::clicked, this, [deplacer] { deplacer(Sens::Suivant); });
  gauche->setToolTip(Legende(legendes.section, legendes.gauche, "Move left"));
  droite->setToolTip(Legende(legendes.section, legendes.droite, "Move right"));
  // Choosing the scale display while no scale is chosen asks for the scales dialog first, then
  // redraws.
  mode_ = MenuReglage(this, Legende(legendes.section, legendes.affichage, "Display"), modes, mode, [this] {
    if (reglageMode_ == MODE_GAMME && SansGamme() && OuvrirGammes) OuvrirGammes();
    Actualiser();
  });
  gammes_ = Bouton(this, Legende(legendes.section, legendes.gammes, "Scales"));
  gammes_->setObjectName("BT_Gammes");
  connect(gammes_, &QToolButton::clicked, this, [this] {
    if (OuvrirGammes) OuvrirGammes();
  });
  survol_ = new QLabel(this);
  survol_->setObjectName("Lab_Survol");
  survol_->setMinimumWidth(largeurSurvol);
  survol_->setAlignment(Qt::AlignCenter);
  commandes_->addWidget(gauche, 0, 0);
  commandes_->addWidget(droite, 0, 1);
  commandes_->addWidget(mode_, 1, 0, 1, 2);
  ligne->addLayout(commandes_);

  surface_ = new SurfaceVue(this);
  surface_->setObjectName(nomSurface);
  // These callbacks are set in the base constructor but run only on mouse events, by which time
  // the virtual Cliquer and Survoler resolve to the subclass.
  surface_->Clic = [this](QPointF b, Qt::MouseButton bouton) { Cliquer(b, bouton); };
  surface_->Survol = [this](QPointF b) { Survoler(b); };
  ligne->addWidget(surface_, 1);
}

// Writes through the reference, so the stored display setting changes as well.
void VueInstrument::MontrerGamme() {
  reglageMode_ = MODE_GAMME;
  Actualiser();
}

QString VueInstrument::TexteSurvol() const { return survol_->text(); }

// Refused when there is no track at the cursor, on a drum track, or while playback runs.
bool VueInstrument::SaisiePossible() const {
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  return piste && !piste->Batterie && !(ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture());
}

// The edit and, on a right click, the move to the next beat both happen while `action` is alive,
// so they are announced together.
void VueInstrument::Saisir(Qt::MouseButton bouton, const std::function<void(cEditeur&)>& saisie) {
  DocumentEvents::Action action(ctx_.Evenements());
  cEditeur& ed = ctx_.Doc().Editeur();
  saisie(ed);
  if (bouton == Qt::RightButton) ed.DeplacerCurseur(Groupe::Accord, Sens::Suivant);
}

// ---- fretboard

namespace {
// The keyboard list below has no diagram mode and numbers its captions one lower from the fourth
// entry on.
std::vector<std::pair<int, QString>> ModesManche() {
  auto sec = [](int i, const char* t) { return Legende(kFretSection, i, t); };
  return {{MODE_ACCORD, sec(2, "Show [Beat]")},
          {MODE_MESURE, sec(3, "Show [Beat] + [Bar]")},
          {MODE_DIAGRAMME, sec(4, "Show [Beat] + [Diagram]")},
          {MODE_SUIVANT, sec(5, "Show [Beat] + [Next Beat]")},
          {MODE_GAMME, sec(6, "Show [Beat] + [Scale]")}};
}
std::vector<std::pair<int, QString>> ModesClavier() {
  auto sec = [](int i, const char* t) { return Legende(kKeySection, i, t); };
  return {{MODE_ACCORD, sec(2, "Show [Beat]")},
          {MODE_MESURE, sec(3, "Show [Beat] + [Bar]")},
          {MODE_SUIVANT, sec(4, "Show [Beat] + [Next Beat]")},
          {MODE_GAMME, sec(5, "Show [Beat] + [Scale]")}};
}
}  // namespace

// The caption numbers are, in order, left, right, display and scales, within the fretboard
// section.
TFFretBoard::TFFretBoard(ControllerContext& ctx, const GammeVue& gamme, QWidget* parent)
    : VueInstrument(ctx, gamme, "TFFretBoard", "Img_Manche", {kFretSection, 21, 22, 18, 17},
                    Config().FretBoard_DisplayMode, ModesManche(), 60, parent) {
  cConfig& c = Config();
  auto sec = [](int i, const char* t) { return Legende(kFretSection, i, t); };
  // The scale labels belong to the display menu.
  mode_->menu()->addSeparator();
  // A separate action group keeps the three label choices exclusive among themselves, apart from
  // the display modes above them.
  auto* groupeGamme = new QActionGroup(mode_->menu());
  for (const auto& [v, t] : std::vector<std::pair<int, QString>>{{GAMME_NOTE, sec(14, "Show [Note Name]")},
                                                                  {GAMME_INTERVALLE, sec(15, "Show [Interval]")},
                                                                  {GAMME_DEGRE, sec(16, "Show [Degre]")}}) {
    QAction* a = mode_->menu()->addAction(t);
    a->setCheckable(true);
    a->setChecked(v == c.FretBoard_DisplayGammeMode);
    a->setData(100 + v);
    groupeGamme->addAction(a);
    connect(a, &QAction::triggered, this, [this, v = v] {
      Config().FretBoard_DisplayGammeMode = v;
      Actualiser();
    });
  }
  noms_ = MenuReglage(this, sec(19, "Names"),
                      {{NOMS_AUCUN, sec(7, "No Name")},
                       {NOMS_ACCORD, sec(8, "Name for [Beat]")},
                       {NOMS_TOUS, sec(9, "Name for [Beat] + [...]")}},
                      c.FretBoard_DisplayNom, [this] { Actualiser(); });
  style_ = MenuReglage(this, sec(20, "Neck"),
                       {{MANCHE_ELECTRIQUE, sec(10, "Electric")},
                        {MANCHE_ACOUSTIQUE, sec(11, "Acoustic")},
                        {MANCHE_CLASSIQUE, sec(12, "Classic")},
                        {MANCHE_BASIQUE, sec(13, "Basic")}},
                       c.FretBoard_DisplayManche, [this] {
                         // The neck style is an input of Geometrie, so the picture size may
                         // change; updateGeometry makes the layout ask Taille again.
                         surface_->updateGeometry();
                         Actualiser();
                       });
  auto* inverser = Bouton(this, "<--->");
  inverser->setObjectName("BT_Inverser");
  inverser->setToolTip(sec(23, "Invert"));
  connect(inverser, &QToolButton::clicked, this, [this] {
    // Toggles between 1 and 2 (2 means inverted); any other stored value becomes 2.
    Config().FretBoard_DisplaySens = Config().FretBoard_DisplaySens == 2 ? 1 : 2;
    Actualiser();
  });
  QGridLayout* commandes = Commandes();
  commandes->addWidget(noms_, 2, 0, 1, 2);
  commandes->addWidget(style_, 3, 0);
  commandes->addWidget(inverser, 3, 1);
  commandes->addWidget(Gammes(), 4, 0, 1, 2);
  commandes->addWidget(survol_, 5, 0, 1, 2);
  surface_->Taille = [this] {
    const GeometrieManche g = Geo();
    return QSize(g.Largeur, g.Hauteur);
  };
  surface_->Peindre = [this](QPainter& p) { Peindre(p); };
}

// Layers are painted back to front: wood, position dots, nut and frets, strings, then the markers
// on top.
void TFFretBoard::Peindre(QPainter& p) const {
  const cPartition& part = ctx_.Partition();
  const cPiste* piste = part.Piste(part.NumPisteEC);
  const GeometrieManche g = Geo();
  const bool inv = Config().FretBoard_DisplaySens == 2;
  const int style = Config().FretBoard_DisplayManche;
  // The basic style has white wood with a black outline, so the fret and string pens below are
  // dark too.
  const QColor bois = style == MANCHE_ELECTRIQUE    ? QColor(58, 36, 26)
                      : style == MANCHE_ACOUSTIQUE ? QColor(120, 78, 44)
                      : style == MANCHE_CLASSIQUE  ? QColor(84, 52, 32)
                                                   : QColor(255, 255, 255);
  const bool basique = style == MANCHE_BASIQUE;
  // The neck: from the nut to the last fret, widening with the strings.
  const int marge = g.Espacement / 2 + 2;
  QPolygonF bord;
  // The corners use the string heights at the nut and at position 30, so the outline follows
  // YCorde if the strings spread along the neck.
  bord << QPointF(g.XFrette(0, inv), g.YCorde(1, 0) - marge) << QPointF(g.XFrette(30, inv), g.YCorde(1, 30) - marge)
       << QPointF(g.XFrette(30, inv), g.YCorde(g.NbCordes, 30) + marge)
       << QPointF(g.XFrette(0, inv), g.YCorde(g.NbCordes, 0) + marge);
  p.setPen(basique ? QPen(Qt::black, 1) : Qt::NoPen);
  p.setBrush(bois);
  p.drawPolygon(bord);
  auto yHaut = [&](int pos) { return g.YCorde(1, pos) - marge; };
  auto yBas = [&](int pos) { return g.YCorde(g.NbCordes, pos) + marge; };
  // Position dots.
  p.setPen(Qt::NoPen);
  p.setBrush(basique ? QColor(200, 200, 200) : QColor(230, 225, 210));
  // At 12 and 24 two dots are drawn, one string spacing above and below the centre line.
  for (int f : {3, 5, 7, 9, 12, 15, 17, 19, 21, 24, 27}) {
    const double x = g.XCase(f, inv), y = (yHaut(f) + yBas(f)) / 2.0;
    // The radius is a sixth of the fret's width, measured without inversion and kept between 2 and
    // 4; a fret 18 wide gives 3.
    const double r = std::max(2.0, std::min(4.0, (g.XFrette(f, false) - g.XFrette(f - 1, false)) / 6.0));
    if (f == 12 || f == 24) {
      p.drawEllipse(QPointF(x, y - g.Espacement), r, r);
      p.drawEllipse(QPointF(x, y + g.Espacement), r, r);
    } else {
      p.drawEllipse(QPointF(x, y), r, r);
    }
  }
  // Nut and frets.
  p.setPen(QPen(basique ? Qt::black : QColor(235, 230, 215), 4));
  p.drawLine(QPointF(g.XFrette(0, inv), yHaut(0)), QPointF(g.XFrette(0, inv), yBas(0)));
  p.setPen(QPen(basique ? QColor(90, 90, 90) : QColor(190, 190, 195), 1.5));
  // Fret 0 is the nut, drawn above with a thicker pen.
  for (int f = 1; f < NB_POSITIONS_MANCHE; ++f)
    p.drawLine(QPointF(g.XFrette(f, inv), yHaut(f)), QPointF(g.XFrette(f, inv), yBas(f)));
  // Strings, thicker towards the bass; a banjo's short string starts at the fifth fret.
  const bool banjo = piste && piste->Banjo5Cordes && g.NbCordes >= 5;
  // For a five-string banjo, wood is painted over the frets along string 5 from the nut to fret 5.
  // normalized() keeps the rectangle valid when inversion puts fret 5 to the left of the nut.
  if (banjo) {
    p.setPen(Qt::NoPen);
    p.setBrush(bois);
    const double y = g.YCorde(5, 3);
    p.drawRect(QRectF(QPointF(g.XFrette(0, inv), y - g.Espacement / 2.0 + 1),
                      QPointF(g.XFrette(5, inv), y + g.Espacement / 2.0 - 1)).normalized());
  }
  for (int k = 1; k <= g.NbCordes; ++k) {
    // The pen grows by 0.25 per string: string 1 is 1.05 wide, string 6 is 2.3.
    p.setPen(QPen(basique ? Qt::black : QColor(215, 210, 200), 0.8 + 0.25 * k));
    const int debut = banjo && k == 5 ? 5 : 0;
    p.drawLine(QPointF(g.XFrette(debut, inv), g.YCorde(k, debut)), QPointF(g.XFrette(30, inv), g.YCorde(k, 30)));
  }
  // Markers.
  QFont police("DejaVu Sans");
  police.setPixelSize(9);
  p.setFont(police);
  for (const Marqueur& m : Marqueurs()) {
    const QColor c = CouleurGenre(m.Genre);
    const double h = g.DemiMarqueur;
    // The half width grows with the label: two characters give max(h, 2.5 + 6) = 8.5.
    const double l = std::max(h, 2.5 + 3.0 * static_cast<double>(m.Texte.size()));
    const QRectF r(g.XCase(m.Position, inv) - l, g.YCorde(m.Corde, m.Position) - h, 2 * l, 2 * h);
    // Chord markers are filled with their colour and carry white text; the others are white with
    // coloured outline and text.
    const bool plein = m.Genre == GenreMarqueur::Accord;
    p.setPen(QPen(c, 1.2));
    p.setBrush(plein ? c : QColor(255, 255, 255));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(plein ? Qt::white : c);
    p.drawText(r, Qt::AlignCenter, Q(m.Texte));
  }
}

QWidget* TFFretBoard::Manche() const { return surface_; }

// The neck is drawn from the cursor track, or with six strings when there is no track or it is a
// drum track.
GeometrieManche TFFretBoard::Geo() const {
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  // Drum tracks and other counts show a six-string neck.
  int n = piste && !piste->Batterie ? piste->NbCordes : 6;
  // String counts outside 4 to 7 also fall back to 6, and the neck style is clamped to 1..4.
  if (n < 4 || n > 7) n = 6;
  return Geometrie(std::clamp(Config().FretBoard_DisplayManche, 1, 4), n);
}

// The chosen scale reaches the neck as points, which MarqueursManche receives alongside the
// display options.
std::vector<Marqueur> TFFretBoard::Marqueurs() const {
  OptionsManche o;
  o.Mode = Config().FretBoard_DisplayMode;
  o.Noms = Config().FretBoard_DisplayNom;
  o.LibelleGamme = Config().FretBoard_DisplayGammeMode;
  return MarqueursManche(ctx_.Partition(), o, gamme_.Points);
}

// Returns the point in the surface widget's own coordinates, after scaling and centring.
QPoint TFFretBoard::PointDe(int corde, int position) const {
  const GeometrieManche g = Geo();
  const bool inv = Config().FretBoard_DisplaySens == 2;
  return surface_->VersEcran(QPointF(g.XCase(position, inv), g.YCorde(corde, position)));
}

// updateGeometry is needed because a new track may have another string count, and so another
// picture size.
void TFFretBoard::Actualiser() {
  CocherMenu(mode_, Config().FretBoard_DisplayMode);
  CocherMenu(noms_, Config().FretBoard_DisplayNom);
  CocherMenu(style_, Config().FretBoard_DisplayManche);
  surface_->updateGeometry();
  surface_->update();
}

void TFFretBoard::Cliquer(QPointF base, Qt::MouseButton bouton) {
  if (!SaisiePossible()) return;
  const cPartition& p = ctx_.Partition();
  // SaisiePossible has already checked that the track exists, so dereferencing it is safe here.
  const cPiste& piste = *p.Piste(p.NumPisteEC);
  const PositionManche pos = PositionSous(Geo(), base.x(), base.y(), Config().FretBoard_DisplaySens == 2);
  // A click on a string the track does not have, for example on a neck drawn with six strings, is
  // ignored.
  if (pos.Corde > piste.NbCordes) return;
  // CaseCliquee turns the drawn position into the fret to enter, taking the capo and the banjo's
  // short string into account.
  const int fret = CaseCliquee(pos.Position, piste.Capo, EstCordeBanjo(piste, pos.Corde));
  Saisir(bouton, [&](cEditeur& ed) { ClicManche(ed, pos.Corde, fret); });
}

void TFFretBoard::Survoler(QPointF base) {
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  if (!piste || piste->Batterie) {
    survol_->clear();
    return;
  }
  const PositionManche pos = PositionSous(Geo(), base.x(), base.y(), Config().FretBoard_DisplaySens == 2);
  // Over a missing string the previous text is kept; the text is cleared only when there is no
  // track or a drum track.
  if (pos.Corde > piste->NbCordes) return;
  const int fret = CaseCliquee(pos.Position, piste->Capo, EstCordeBanjo(*piste, pos.Corde));
  survol_->setText(Q(NomNote(CleDeCase(*piste, pos.Corde, fret), Bemols(p))));
}

// ---- keyboard

TFKeyBoard::TFKeyBoard(ControllerContext& ctx, const GammeVue& gamme, QWidget* parent)
    : VueInstrument(ctx, gamme, "TFKeyBoard", "Img_Clavier", {kKeySection, 8, 9, 7, 6},
                    Config().KeyBoard_DisplayMode, ModesClavier(), 40, parent) {
  Commandes()->addWidget(Gammes(), 2, 0);
  Commandes()->addWidget(survol_, 2, 1);
  // The keyboard picture has a constant size, so Actualiser never needs updateGeometry.
  surface_->Taille = [] { return QSize(LARGEUR_CLAVIER, HAUTEUR_BLANCHES); };
  surface_->Peindre = [this](QPainter& p) { Peindre(p); };
}

void TFKeyBoard::Peindre(QPainter& p) const {
  const auto touches = Touches();
  auto genre = [&](int cle) -> const GenreMarqueur* {
    for (const auto& t : touches)
      if (t.first == cle) return &t.second;
    return nullptr;
  };
  // Key numbers put the C of octave o at 12·(o + 1), which Survoler reads back as cle / 12 − 1.
  // For octave 2 that is 36.
  const int premiere = 12 * (PREMIERE_OCTAVE + 1);
  // White keys are painted first and black keys second, so the black keys lie on top of the white
  // ones.
  for (bool noires : {false, true})
    for (int cle = premiere; cle < premiere + 12 * NB_OCTAVES; ++cle) {
      const RectangleTouche t = Touche(cle);
      if (t.Noire != noires) continue;
      const QRectF r(t.X, 0, t.L, t.H);
      const GenreMarqueur* g = genre(cle);
      QColor fond = t.Noire ? QColor(20, 20, 20) : QColor(255, 255, 255);
      // Keys of the chord get the full colour; other marked keys are lightened, to 170% on white
      // keys and to 120% on black ones.
      if (g) fond = *g == GenreMarqueur::Accord ? CouleurGenre(*g) : CouleurGenre(*g).lighter(t.Noire ? 120 : 170);
      p.setPen(QPen(Qt::black, 0.8));
      p.setBrush(fond);
      p.drawRect(r);
    }
  // The C of each octave, as a landmark.
  QFont police("DejaVu Sans");
  police.setPixelSize(8);
  p.setFont(police);
  p.setPen(QColor(120, 120, 120));
  // Each label sits in a 12-pixel square at the bottom left of its octave.
  for (int o = 0; o < NB_OCTAVES; ++o)
    p.drawText(QRectF(o * LARGEUR_OCTAVE, HAUTEUR_BLANCHES - 12, 12, 12), Qt::AlignCenter,
               QString("C%1").arg(o + PREMIERE_OCTAVE));
}

QWidget* TFKeyBoard::Clavier() const { return surface_; }

// Each key appears once, with the kind of the first marker that named it.
std::vector<std::pair<int, GenreMarqueur>> TFKeyBoard::Touches() const {
  std::vector<std::pair<int, GenreMarqueur>> v;
  OptionsManche o;
  // Markers are asked for in chord mode with no scale points, because the keyboard takes its scale
  // from the pitch classes instead.
  o.Mode = Config().KeyBoard_DisplayMode == MODE_GAMME ? MODE_ACCORD : Config().KeyBoard_DisplayMode;
  for (const Marqueur& m : MarqueursManche(ctx_.Partition(), o, {}))
    if (std::none_of(v.begin(), v.end(), [&](const auto& t) { return t.first == m.Cle; })) v.push_back({m.Cle, m.Genre});
  if (Config().KeyBoard_DisplayMode == MODE_GAMME) {
    const cPartition& p = ctx_.Partition();
    const cPiste* piste = p.Piste(p.NumPisteEC);
    // Every key in the drawn range whose pitch class is in the scale is added as a scale key,
    // unless a marker already claimed it.
    if (piste && !piste->Batterie)
      for (int cle = 12 * (PREMIERE_OCTAVE + 1); cle < 12 * (PREMIERE_OCTAVE + 1 + NB_OCTAVES); ++cle)
        if (std::find(gamme_.Classes.begin(), gamme_.Classes.end(), cle % 12) != gamme_.Classes.end() &&
            std::none_of(v.begin(), v.end(), [&](const auto& t) { return t.first == cle; }))
          v.push_back({cle, GenreMarqueur::Gamme});
  }
  return v;
}

QPoint TFKeyBoard::PointDe(int cle) const {
  const RectangleTouche t = Touche(cle);
  // Black keys point near their top; white keys point near the bottom, below the black keys that
  // cover their upper part.
  return surface_->VersEcran(QPointF(t.X + t.L / 2.0, t.Noire ? 10 : HAUTEUR_BLANCHES - 5));
}

void TFKeyBoard::Actualiser() {
  CocherMenu(mode_, Config().KeyBoard_DisplayMode);
  surface_->update();
}

void TFKeyBoard::Cliquer(QPointF base, Qt::MouseButton bouton) {
  if (!SaisiePossible()) return;
  // CleClavier gives a negative number outside every key; such a click does nothing.
  const int cle = CleClavier(base.x(), base.y());
  if (cle < 0) return;
  Saisir(bouton, [cle](cEditeur& ed) { ClicClavier(ed, cle); });
}

void TFKeyBoard::Survoler(QPointF base) {
  const int cle = CleClavier(base.x(), base.y());
  // For key 60 the octave shown is 60 / 12 − 1 = 4.
  survol_->setText(cle < 0 ? QString() : Q(NomNote(cle, Bemols(ctx_.Partition())) + std::to_string(cle / 12 - 1)));
}

}  // namespace fw
