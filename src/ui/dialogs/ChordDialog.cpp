/*
 * Edits one chord of the score: its description (root, type, extension, alterations, bass, wanted
 * tones) and its diagram on the track's strings, beside the diagrams found for it and three chord
 * lists. The working chord is courant_, whose record r is what is stored, with desc_ and etat_ for
 * the description and what the spelling engine allows. Decrire turns the widgets into desc_, names
 * it and picks the first diagram found; clicking the diagram turns the chord into a user chord.
 * remplissage_ is raised whenever code sets widgets, so their signals do not call Decrire back.
 */
#include "ui/dialogs/ChordDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Rounding.h"
#include "model/Score.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/DialogKit.h"
#include "ui/common/Help.h"
#include "view/Painting.h"

namespace fw {

namespace {

// Section of the shared button texts (entry 5 is Clear); the chord dialog's own texts come from
// kAccord.
constexpr std::string_view kBoutons = "DLG_000";
constexpr std::string_view kAccord = "DLG400_CHORD_000";

int R(double v) { return static_cast<int>(RoundHalfEven(v)); }

// Names are cut to the record's kLongueurNom, the same limit the name field enforces.
std::string Tronquer(std::string s) {
  if (s.size() > static_cast<size_t>(ChordRecord::kLongueurNom)) s.resize(ChordRecord::kLongueurNom);
  return s;
}

// The pitch class a string sounds at a fret.
int Hauteur(const Manche& m, int corde, int fret) { return m.Accordage[static_cast<size_t>(corde - 1)] + fret; }

}  // namespace

// ---- geometry and the drawn chord

int GeometrieDiagramme::W() const { return R(20 * s); }
// Each diagram measure is scaled by s and rounded: with s = 1, a string gap W of 20, a fret height
// H of 20 and a top T of 33.
int GeometrieDiagramme::H() const { return R(20 * s); }
int GeometrieDiagramme::T() const { return R(33 * s); }
// The left edge moves right by half a string gap for each string fewer than six: s = 1 and n = 4
// give 33 + 20 = 53.
int GeometrieDiagramme::L() const { return R(33 * s) + R(W() * (6 - n) / 2.0); }

// Maps a point to (string, row): nothing outside the grid's box, row 0 above the nut (open
// string), rows 1 to 5 the fret cells.
std::optional<std::pair<int, int>> GeometrieDiagramme::Cellule(int x, int y) const {
  const int decale = R(4 * s);
  const double gauche = X(n) - W() / 2.0 - decale, droite = X(1) + W() / 2.0 - decale;
  if (x < gauche || x > droite || y < T() - 1.5 * H() || y > T() + 5.5 * H()) return std::nullopt;
  const int corde = std::clamp(n - R(static_cast<double>(x + decale - L()) / W()), 1, n);
  // With s = 1 (T = 33, H = 20): y = 20 gives R(−1.15) + 1 = 0, the open row; y = 45 gives R(0.1)
  // + 1 = 1, the first cell; rows are clamped to 0..5.
  const int rangee = std::clamp(R(static_cast<double>(y - T() - H() / 2.0) / H()) + 1, 0, 5);
  return std::make_pair(corde, rangee);
}

void AccordEdite::Basculer(int corde, int rangee) {
  if (corde < 1 || corde > nbCordes) return;
  // Row 0 is the open string; any other row counts from the base fret: base 5, row 2 gives fret 6.
  const int fret = rangee == 0 ? 0 : rangee + std::max(1, static_cast<int>(r.Frette)) - 1;
  int32_t& c = r.Cases[static_cast<size_t>(corde - 1)];
  // Clicking the fret a string already has mutes it (-1); any other fret replaces it.
  c = c == fret ? -1 : fret;
  // The barres are detected again after every click, so they always match the frets drawn.
  EcrireBarres(DetecterBarres(r.Cases, std::max(1, static_cast<int>(r.Frette))), r);
}

void AccordEdite::SouhaiterBarres(const std::array<bool, 5>& coches) {
  Barres b;
  const int base = std::max(1, static_cast<int>(r.Frette));
  // Each ticked row gets its barre at base + row, checked against the strings from string 1 up.
  for (int rangee = 0; rangee < 5; ++rangee) {
    if (!coches[static_cast<size_t>(rangee)]) continue;
    const int fret = base + rangee;
    int nb = 0, derniere = 0;
    for (int k = 1; k <= nbCordes; ++k) {
      const int f = r.Cases[static_cast<size_t>(k - 1)];
      if (f < 0) continue;
      // A fretted string below the barre's fret ends the scan: the barre cannot reach past it.
      // Muted strings are skipped.
      if (f < fret) break;
      if (f == fret) {
        ++nb;
        derniere = k;
      }
    }
    // A barre needs two strings at its fret, or one that is not string 1, and always starts at
    // string 1; an unticked row leaves none.
    if (nb >= 2 || (nb == 1 && derniere != 1)) b.Liste[static_cast<size_t>(b.Nb++)] = {fret, 1, derniere};
  }
  EcrireBarres(b, r);
}

void AccordEdite::ChangerFrette(int frette) {
  // Moving the base shifts every fretted string and every barre by the same amount: base 1 to 3
  // turns fret 2 into 4. Open (0) and muted (-1) strings stay.
  const int ecart = frette - std::max(1, static_cast<int>(r.Frette));
  r.Frette = frette;
  for (int32_t& c : r.Cases)
    if (c > 0) c += ecart;
  for (int i = 0; i < r.NbBarres && i < 5; ++i) r.BarreCase[static_cast<size_t>(i)] += ecart;
}

AccordEdite AccordEdite::DepuisAccord(const cAccord& beat, int nbCordes) {
  AccordEdite a;
  a.nbCordes = nbCordes;
  a.r.Frette = 1;
  int plusHaute = 0, plusBasse = 99;
  for (int k = 1; k <= nbCordes; ++k) {
    const cNote* n = beat.Note(k);
    // Only normal notes count as fretted; a string with no note or another note type is muted.
    const int fret = n && n->TypeNote == NOTE_NORMALE ? n->Case : -1;
    a.r.Cases[static_cast<size_t>(k - 1)] = fret;
    plusHaute = std::max(plusHaute, fret);
    if (fret > 0) plusBasse = std::min(plusBasse, fret);
  }
  // Five rows fit the diagram, so a chord reaching past fret 5 takes its lowest fretted note as
  // base and mutes what lies beyond base + 4: frets 7, 9 and 12 give base 7 and mute the 12.
  if (plusHaute > 5) {
    a.r.Frette = plusBasse;
    for (int32_t& c : a.r.Cases)
      if (c > plusBasse + 4) c = -1;
  }
  EcrireBarres(DetecterBarres(a.r.Cases, a.r.Frette), a.r);
  return a;
}

bool AccordEdite::AucuneCorde() const {
  // True when every string is muted; an open string counts as played.
  for (int k = 1; k <= nbCordes; ++k)
    if (r.Cases[static_cast<size_t>(k - 1)] >= 0) return false;
  return true;
}

DescriptionAccord DescriptionDe(const ChordRecord& r) {
  DescriptionAccord d;
  d.Tonique = r.Tonique;
  d.Type = r.TypeAccord;
  d.Extension = r.Extension;
  d.AlterationExtension = r.AlterationExtension;
  d.Add = r.Add != 0;
  d.AlterationQuinte = r.AlterationQuinte;
  d.AlterationNeuvieme = r.AlterationNeuvieme;
  d.AlterationOnzieme = r.AlterationOnzieme;
  d.Basse = r.Basse;
  // The record stores absent tones as 1 and the description ticked tones as true, so the two are
  // inverted here and in EcrireDescription.
  for (int i = 0; i < NB_DEGRES; ++i) d.TonsCoches[static_cast<size_t>(i)] = r.TonsAbsents[static_cast<size_t>(i)] == 0;
  d.Diese = r.Diese != 0;
  return d;
}

void EcrireDescription(const DescriptionAccord& d, ChordRecord& r) {
  r.Tonique = static_cast<uint8_t>(d.Tonique);
  r.TypeAccord = static_cast<uint8_t>(d.Type);
  r.Extension = static_cast<uint8_t>(d.Extension);
  r.AlterationExtension = d.AlterationExtension;
  r.Add = d.Add ? 1 : 0;
  r.AlterationQuinte = static_cast<uint8_t>(d.AlterationQuinte);
  r.AlterationNeuvieme = static_cast<uint8_t>(d.AlterationNeuvieme);
  r.AlterationOnzieme = static_cast<uint8_t>(d.AlterationOnzieme);
  r.Basse = d.Basse;
  for (int i = 0; i < NB_DEGRES; ++i) r.TonsAbsents[static_cast<size_t>(i)] = d.TonsCoches[static_cast<size_t>(i)] ? 0 : 1;
  r.Diese = d.Diese ? 1 : 0;
}

// ---- the diagram editor

class EditeurDiagramme : public QWidget {
 public:
  EditeurDiagramme(const GeometrieDiagramme& g, const AccordEdite& a, const Manche& m, QWidget* parent)
      : QWidget(parent), g_(g), a_(a), m_(m) {
    setObjectName("ImDiag");
    // Wide enough for the grid plus 40 scaled px for the margin, tall enough for five fret rows
    // plus 30 px for the note names below.
    setFixedSize(g.L() + (g.n - 1) * g.W() + R(40 * g.s), g.T() + 5 * g.H() + R(30 * g.s));
    setCursor(Qt::PointingHandCursor);
  }
  std::function<void(int corde, int rangee)> Clic;
  // Whether fingers are drawn inside the dots, and whether note names use sharps; Redessiner sets
  // both before each repaint.
  bool doigte = false;
  bool diese = true;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    const int n = g_.n, W = g_.W(), H = g_.H(), T = g_.T();
    const int gauche = g_.X(n), droite = g_.X(1);
    const int base = std::max(1, static_cast<int>(a_.r.Frette));
    for (int i = 0; i <= 5; ++i) p.drawLine(gauche, T + i * H, droite, T + i * H);
    for (int k = 1; k <= n; ++k) p.drawLine(g_.X(k), T, g_.X(k), T + 5 * H);
    int leve = 0;
    // At base fret 1 a second line is drawn 5 px above the top one for the nut, and the open and
    // mute marks move up with it.
    if (base == 1) {
      leve = R(5 * g_.s);
      p.drawLine(gauche, T - leve, droite, T - leve);
    }
    // The base fret's number is written left of the grid, level with the first fret row.
    p.drawText(QRect(0, T, gauche - R(12 * g_.s), H), Qt::AlignRight | Qt::AlignVCenter, QString::number(base));
    const int rayon = R(6 * g_.s);
    for (int k = 1; k <= n; ++k) {
      const int x = g_.X(k);
      const int fret = a_.r.Cases[static_cast<size_t>(k - 1)];
      const int yHaut = T - leve - H / 2;
      if (fret < 0) {
        p.drawLine(x - 4, yHaut - 4, x + 4, yHaut + 4);
        p.drawLine(x - 4, yHaut + 4, x + 4, yHaut - 4);
        continue;
      }
      if (fret == 0) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(x, yHaut), 4, 4);
      } else {
        // A fretted dot sits in the middle of its row: fret 6 on base 5 is the second row, T + H +
        // H/2.
        const int y = T + (fret - base) * H + H / 2;
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(x, y), rayon, rayon);
        const uint8_t d = a_.r.Doigte[static_cast<size_t>(k - 1)];
        // Fingers 1 to 4 are shown, 0 as "T"; larger codes (none or unknown) leave the dot blank.
        if (doigte && d <= 4) {
          QFont f = font();
          f.setPointSize(6);
          f.setBold(true);
          p.setFont(f);
          p.setPen(Qt::white);
          p.drawText(QRect(x - rayon, y - rayon, 2 * rayon, 2 * rayon), Qt::AlignCenter,
                     d == 0 ? QString("T") : QString::number(d));
          p.setPen(Qt::black);
          p.setFont(font());
        }
      }
      // The note name of the string's pitch under it.
      p.drawText(QRect(x - W / 2, T + 5 * H + 2, W, R(16 * g_.s)), Qt::AlignCenter,
                 Q(NomNoteAccord(Hauteur(m_, k, fret), diese)));
    }
    p.setBrush(Qt::black);
    for (int i = 0; i < a_.r.NbBarres && i < 5; ++i) {
      const int fret = a_.r.BarreCase[static_cast<size_t>(i)];
      const int debut = a_.r.BarreDebut[static_cast<size_t>(i)], fin = std::min(n, static_cast<int>(a_.r.BarreFin[static_cast<size_t>(i)]));
      // A barre is skipped when its fret is outside the five rows shown or its string range is
      // empty; its end is clamped to the string count.
      if (fret < base || fret > base + 4 || debut < 1 || fin < debut) continue;
      const int y = T + (fret - base) * H + H / 2;
      // Strings run right to left, so the rectangle runs from the end string's x to the start
      // string's x.
      p.drawRoundedRect(QRect(QPoint(g_.X(fin) - 3, y - 3), QPoint(g_.X(debut) + 3, y + 3)), 3, 3);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Forgetting the last cell on a press lets a second click on the same cell toggle it back.
    dernier_.reset();
    Souris(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (e->buttons() & Qt::LeftButton) Souris(e->position().toPoint());
  }

 private:
  // A held button counts again only when it enters another cell.
  void Souris(QPoint pt) {
    const auto c = g_.Cellule(pt.x(), pt.y());
    if (!c || c == dernier_) return;
    dernier_ = c;
    if (Clic) Clic(c->first, c->second);
  }
  const GeometrieDiagramme& g_;
  const AccordEdite& a_;
  const Manche& m_;
  std::optional<std::pair<int, int>> dernier_;
};

// The diagrams found, as thumbnails drawn by the score's own chord renderer.
class GrilleSolutions : public QListWidget {
 public:
  explicit GrilleSolutions(QWidget* parent) : QListWidget(parent) {
    setObjectName("ImListeDiag");
    // The thumbnails are laid out as a static grid of 50×37 icons, wide enough for five across.
    setViewMode(QListView::IconMode);
    setIconSize(QSize(50, 37));
    setGridSize(QSize(50, 37));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setMinimumWidth(5 * 50 + 30);
  }
};

// ---- the dialog

TFDiagramme::TFDiagramme(const cPartition& score, const cPiste& piste, const cAccord& accord, int tonalite,
                         int modeTonalite, const OptionsAccords& options, ListesAccords& listes, cDoigtes& doigtes,
                         double echelle, QWidget* parent)
    : QDialog(parent),
      score_(score),
      manche_(Manche::DePiste(piste)),
      options_(options),
      listesAccords_(listes),
      doigtes_(doigtes),
      geometrie_{echelle, std::clamp(static_cast<int>(piste.NbCordes), 1, MAX_CORDES)} {
  setObjectName("TFDiagramme");
  setWindowTitle(Legende(kAccord, 1, "Accord"));
  // Set before Construire because the editor built there reads the string count of courant_.
  courant_.nbCordes = geometrie_.n;
  Construire();
  // From here to the end of the constructor, widget changes made by code do not run Decrire.
  remplissage_ = true;
  // Keys with sharps or no accidental start the spelling in sharps, flat keys in flats.
  const bool diese = tonalite >= 0;
  diese_->setChecked(diese);
  bemol_->setChecked(!diese);
  if (accord.Diagramme) {
    Charger(accord.Diagramme->Accord);
  } else if (AccordEdite::DepuisAccord(accord, geometrie_.n).AucuneCorde()) {
    // Nothing to name on the beat: the dialog starts on the chord of the
    // bar's key, its diagrams offered; a root, a thumbnail or Clear changes it.
    const int tonique = ((7 * tonalite) % 12 + 12 + (modeTonalite == 1 ? 9 : 0)) % 12;
    fondamentale_->setCurrentIndex(tonique);
    type_->setCurrentIndex(modeTonalite == 1 ? TYPE_m : TYPE_M);
    // Called by hand because remplissage_ blocks the combos' own call.
    Decrire();
    showFingering_->setChecked(Config().ShowDiagFingering);
  } else {
    // A beat with notes but no diagram keeps its notes as a user chord, with an empty description
    // spelled to get what the widgets allow.
    courant_ = AccordEdite::DepuisAccord(accord, geometrie_.n);
    desc_ = DescriptionAccord{};
    desc_.Diese = diese;
    desc_.Renversement = 0;
    EcrireDescription(desc_, courant_.r);
    etat_ = EpellerAccord(desc_, false);
    MontrerDescription(etat_);
    ViderSolutions();
    Redessiner(true);
    nom_->clear();
    showFingering_->setChecked(Config().ShowDiagFingering);
    // The drawn notes take the first name the engine gives them.
    if (noms_->count() > 0) {
      remplissage_ = false;
      noms_->setCurrentRow(0);
      emit noms_->itemClicked(noms_->item(0));
      remplissage_ = true;
      noms_->setCurrentRow(-1);
    }
  }
  // The three list boxes are filled from the shared lists after the chord is set.
  for (int i = 0; i < 3; ++i) MajListe(i);
  addDiag_->setChecked(Config().AddDiag);
  remplissage_ = false;
  nom_->setFocus();
  nom_->selectAll();
}

TFDiagramme::~TFDiagramme() = default;

QWidget* TFDiagramme::Editeur() const { return editeur_; }
QPushButton* TFDiagramme::BoutonListe(int liste, int bouton) const {
  return boutonsListes_[static_cast<size_t>(liste)][static_cast<size_t>(bouton)];
}
bool TFDiagramme::EcouterEnfonce() const { return son_->isChecked(); }
bool TFDiagramme::UtiliserDiagramme() const { return addDiag_->isChecked(); }
bool TFDiagramme::AfficherDoigte() const { return showFingering_->isChecked(); }

std::vector<std::string> TFDiagramme::Noms() const {
  std::vector<std::string> v;
  for (int i = 0; i < noms_->count(); ++i) v.push_back(noms_->item(i)->text().toStdString());
  return v;
}

void TFDiagramme::Construire() {
  // Each description combo calls Decrire on a change unless code is filling the widgets.
  const auto combo = [this](const char* objet, const std::vector<QString>& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(objet);
    for (const QString& s : items) c->addItem(s);
    connect(c, &QComboBox::currentIndexChanged, this, [this] {
      if (!remplissage_) Decrire();
    });
    return c;
  };
  std::vector<QString> notes;
  for (int k = 0; k < 12; ++k) notes.push_back(Q(NomNoteAccord(k, true)));
  std::vector<QString> racines = notes;
  racines.push_back(Q(Traduire("Accord-Perso")));
  fondamentale_ = combo("Fondamentale", racines);
  std::vector<QString> types;
  for (int t = 0; t < NB_TYPES_ACCORD; ++t) types.push_back(TexteType(t));
  type_ = combo("Typ", types);
  extension_ = combo("NeufOnzeTreize", {"", "9", "11", "13"});
  alterationExt_ = combo("DimAug", {"", "-", "+"});
  quinte_ = combo("Quinte", {"", "5-", "5+"});
  neuf_ = combo("Neuf", {"", "9-", "9+"});
  onze_ = combo("Onze", {"", "11-", "11+"});
  basse_ = combo("Basse", notes);
  renversement_ = new QComboBox(this);
  renversement_->setObjectName("Renversement");
  renversement_->addItem(Legende(kAccord, 2, "Root"));
  for (int i = 1; i <= 5; ++i) renversement_->addItem(QString::number(i));
  // activated fires only on a user's choice, not when code sets the index.
  connect(renversement_, &QComboBox::activated, this, [this](int k) {
    // The bass becomes the k-th wanted tone, or the root when there is none.
    const std::vector<int> tons = TonsVoulus(desc_, etat_);
    // Index k picks the k-th wanted tone as the bass, e.g. 1 gives the second tone; k beyond the
    // tones (or 0) gives the root and shows "Root".
    if (k > 0 && k < static_cast<int>(tons.size())) {
      desc_.Basse = tons[static_cast<size_t>(k)];
    } else {
      desc_.Basse = desc_.Tonique;
      k = 0;
    }
    desc_.Renversement = k;
    // Both combos are set under remplissage_, so the bass combo's change does not call Decrire a
    // second time.
    remplissage_ = true;
    basse_->setCurrentIndex(desc_.Basse);
    renversement_->setCurrentIndex(k);
    remplissage_ = false;
    Decrire();
  });
  add_ = new QCheckBox("add", this);
  add_->setObjectName("Add");
  connect(add_, &QCheckBox::toggled, this, [this] {
    if (!remplissage_) Decrire();
  });

  const auto bouton = [this](const char* objet, const QString& texte) {
    auto* b = new QToolButton(this);
    b->setObjectName(objet);
    b->setText(texte);
    b->setCheckable(true);
    return b;
  };
  // The spelling and the list mode are two separate choices: a mode button
  // never takes the spelling's place.
  auto* orthographe = new QButtonGroup(this);
  auto* modesListe = new QButtonGroup(this);
  diese_ = bouton("BT_Diese", "#");
  bemol_ = bouton("BT_Bemol", "b");
  orthographe->addButton(diese_);
  orthographe->addButton(bemol_);
  // Switching the spelling renames the 12 notes of both combos, and the chord when it is not a
  // user chord, without changing the chosen indexes.
  for (QToolButton* b : {diese_, bemol_})
    connect(b, &QToolButton::clicked, this, [this] {
      desc_.Diese = diese_->isChecked();
      courant_.r.Diese = desc_.Diese ? 1 : 0;
      for (int k = 0; k < 12; ++k) {
        fondamentale_->setItemText(k, Q(NomNoteAccord(k, desc_.Diese)));
        basse_->setItemText(k, Q(NomNoteAccord(k, desc_.Diese)));
      }
      if (desc_.Tonique != TONIQUE_PERSO) nom_->setText(Q(Tronquer(NommerDescription(desc_, options_))));
      Redessiner(true);
    });
  const char* const kModes[3] = {"Simplifie", "Moyen", "Tout"};
  const char* const kModesTextes[3] = {"Simple", "Medium", "All"};
  for (int i = 0; i < 3; ++i) {
    modes_[static_cast<size_t>(i)] = bouton(kModes[i], Legende(kAccord, 3 + i, kModesTextes[i]));
    modesListe->addButton(modes_[static_cast<size_t>(i)]);
    // The list mode changes which diagrams are searched, so the chord is described again.
    connect(modes_[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] {
      mode_ = static_cast<ModeListe>(i);
      Decrire();
    });
  }
  // The saved mode is clamped to 0..2 before it picks a button; done() saves it back.
  mode_ = static_cast<ModeListe>(std::clamp(Config().DiagSimpleMoyenTout, 0, 2));
  modes_[static_cast<size_t>(mode_)]->setChecked(true);

  // Tone rows: degree, note, wanted.
  auto* grilleTons = new QGridLayout;
  for (int i = 0; i < NB_DEGRES; ++i) {
    degres_[static_cast<size_t>(i)] = new QLabel(this);
    notesTons_[static_cast<size_t>(i)] = new QLabel(this);
    auto* c = new QCheckBox(this);
    // The boxes are named C1, C3, C5... after the odd degrees of their rows.
    c->setObjectName(QString("C%1").arg(1 + 2 * i));
    tons_[static_cast<size_t>(i)] = c;
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!remplissage_) Decrire();
    });
    // The widest texts the rows can show: the dialog keeps its width
    // whatever chord it shows.
    int large = degres_[static_cast<size_t>(i)]->fontMetrics().horizontalAdvance("13'");
    degres_[static_cast<size_t>(i)]->setMinimumWidth(large);
    large = 0;
    const QFontMetrics fm = notesTons_[static_cast<size_t>(i)]->fontMetrics();
    for (int k = 0; k < 12; ++k)
      for (bool d : {true, false}) large = std::max(large, fm.horizontalAdvance(Q(NomNoteAccord(k, d))));
    notesTons_[static_cast<size_t>(i)]->setMinimumWidth(large);
    grilleTons->addWidget(degres_[static_cast<size_t>(i)], i, 0);
    grilleTons->addWidget(notesTons_[static_cast<size_t>(i)], i, 1);
    grilleTons->addWidget(c, i, 2);
  }

  // The diagram editor with its finger buttons, barre boxes and base fret.
  editeur_ = new EditeurDiagramme(geometrie_, courant_, manche_, this);
  // Any click on the diagram leaves the description: the chord becomes a user chord, the string
  // toggles and the solutions no longer apply.
  editeur_->Clic = [this](int corde, int rangee) {
    DevenirPerso();
    courant_.Basculer(corde, rangee);
    ViderSolutions();
    Redessiner(true);
  };
  auto* ligneDoigts = new QHBoxLayout;
  ligneDoigts->setSpacing(0);
  ligneDoigts->addSpacing(geometrie_.X(geometrie_.n) - geometrie_.W() / 2);
  // Buttons are made for every possible string, from the highest down, so they line up left to
  // right with the editor's strings. Those past the track's count stay hidden but fill doigts_.
  for (int k = MAX_CORDES; k >= 1; --k) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString("Dg_%1").arg(k));
    b->setToolTip(Legende(kAccord, 6, "Fingering"));
    b->setFixedWidth(geometrie_.W());
    doigts_[static_cast<size_t>(k - 1)] = b;
    auto* menu = new QMenu(b);
    menu->setObjectName("PopupMenu_Doigts");
    for (int d : {1, 2, 3, 4, 0}) {
      // The menu offers fingers 1 to 4 and "T", stored as 0.
      menu->addAction(d == 0 ? QString("T") : QString::number(d), this, [this, k, d] { ChoisirDoigt(k, d); });
    }
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setVisible(k <= geometrie_.n);
    if (k <= geometrie_.n) ligneDoigts->addWidget(b);
  }
  ligneDoigts->addStretch();
  auto* colBarres = new QVBoxLayout;
  // The boxes start at the grid's top and are one fret tall, so box i sits level with row i + 1.
  colBarres->addSpacing(geometrie_.T());
  for (int i = 0; i < 5; ++i) {
    auto* c = new QCheckBox(this);
    c->setObjectName(QString("CB_B%1").arg(i + 1));
    c->setFixedHeight(geometrie_.H());
    barres_[static_cast<size_t>(i)] = c;
    connect(c, &QCheckBox::clicked, this, [this] {
      std::array<bool, 5> coches{};
      for (size_t k = 0; k < 5; ++k) coches[k] = barres_[k]->isChecked();
      // The ticked boxes are turned into barres on the frets drawn; names are not searched again,
      // since the notes did not change.
      courant_.SouhaiterBarres(coches);
      Redessiner(false);
    });
    colBarres->addWidget(c);
  }
  colBarres->addStretch();
  frette_ = new QSpinBox(this);
  frette_->setObjectName("ScrollFret");
  frette_->setRange(1, 20);
  // Redessiner sets this box under remplissage_, so only a user's change moves the diagram's base.
  connect(frette_, &QSpinBox::valueChanged, this, [this](int v) {
    if (remplissage_) return;
    DevenirPerso();
    courant_.ChangerFrette(v);
    ViderSolutions();
    Redessiner(true);
  });
  son_ = new QPushButton(Legende(kAccord, 7, "Listen"), this);
  son_->setObjectName("BoutonSon");
  son_->setCheckable(true);
  son_->setChecked(Config().EcouterDiagramme);
  connect(son_, &QPushButton::toggled, this, [this](bool on) {
    // Checking Listen plays the current chord at once, unless every string is muted or no player
    // is set.
    if (on && Ecouter && !courant_.AucuneCorde()) Ecouter(courant_.r);
  });
  auto* diagramme = new QGroupBox(this);
  auto* vDiag = new QVBoxLayout(diagramme);
  vDiag->addLayout(ligneDoigts);
  auto* hDiag = new QHBoxLayout;
  hDiag->addWidget(editeur_);
  hDiag->addLayout(colBarres);
  vDiag->addLayout(hDiag);
  auto* hFrette = new QHBoxLayout;
  hFrette->addWidget(new QLabel(Legende(kAccord, 8, "Fret"), this));
  hFrette->addWidget(frette_);
  hFrette->addStretch();
  hFrette->addWidget(son_);
  vDiag->addLayout(hFrette);

  nom_ = new QLineEdit(this);
  nom_->setObjectName("Ed_Accord");
  nom_->setMaxLength(ChordRecord::kLongueurNom);

  auto* description = new QGridLayout;
  description->addWidget(fondamentale_, 0, 0);
  description->addWidget(type_, 0, 1);
  description->addWidget(extension_, 0, 2);
  description->addWidget(alterationExt_, 0, 3);
  description->addWidget(add_, 0, 4);
  description->addWidget(quinte_, 1, 0);
  description->addWidget(neuf_, 1, 1);
  description->addWidget(onze_, 1, 2);
  description->addWidget(diese_, 1, 3);
  description->addWidget(bemol_, 1, 4);
  description->addWidget(new QLabel(Legende(kAccord, 9, "Bass"), this), 2, 0);
  description->addWidget(basse_, 2, 1);
  description->addWidget(new QLabel(Legende(kAccord, 10, "Renversement"), this), 2, 2);
  description->addWidget(renversement_, 2, 3, 1, 2);

  noms_ = new QListWidget(this);
  noms_->setObjectName("DifferentsNoms");
  noms_->setMaximumHeight(110);
  connect(noms_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Recognised again with the same arguments Redessiner used to fill the list, so row i is
    // candidate i.
    const std::vector<NomCandidat> candidats =
        ReconnaitreAccord(courant_.r.Cases, manche_, desc_.Diese, options_);
    const int i = noms_->row(item);
    if (i < 0 || i >= static_cast<int>(candidats.size())) return;
    // The name's description; the drawn diagram stays.
    etat_ = AppliquerCandidat(candidats[static_cast<size_t>(i)], desc_);
    desc_.Renversement = RenversementDeLaBasse(desc_.Basse, TonsVoulus(desc_, etat_));
    EcrireDescription(desc_, courant_.r);
    const bool avant = remplissage_;
    remplissage_ = true;
    MontrerDescription(etat_);
    // The chord's name as the list writes it, without the omissions the
    // list shows after it (" (no5)"): they are not part of a chord's name.
    std::string nom = candidats[static_cast<size_t>(i)].Nom;
    // " (no5)" becomes "" and "C7 (no3)" becomes "C7".
    if (const size_t omis = nom.find(" (no"); omis != std::string::npos) nom.resize(omis);
    nom_->setText(Q(Tronquer(nom)));
    remplissage_ = avant;
  });

  grille_ = new GrilleSolutions(this);
  connect(grille_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Solutions are numbered from 1 in ChoisirSolution, hence row + 1; filling the grid by code is
    // ignored.
    if (!remplissage_ && row >= 0) ChoisirSolution(row + 1);
  });
  nbComb_ = new QLabel(this);
  nbComb_->setObjectName("NbComb");
  omissions_ = new QLabel(Legende(kAccord, 11, "Please choose omissions"), this);
  omissions_->setObjectName("LabOmissions");
  omissions_->hide();

  auto* centre = new QVBoxLayout;
  centre->addWidget(nom_);
  centre->addLayout(description);
  auto* modes = new QHBoxLayout;
  for (QToolButton* b : modes_) modes->addWidget(b);
  modes->addStretch();
  centre->addLayout(modes);
  centre->addWidget(new QLabel(Legende(kAccord, 12, "Different names"), this));
  centre->addWidget(noms_);
  auto* tonsBox = new QGroupBox(this);
  tonsBox->setLayout(grilleTons);
  auto* solutions = new QVBoxLayout;
  solutions->addWidget(grille_);
  auto* hCompte = new QHBoxLayout;
  hCompte->addWidget(nbComb_);
  hCompte->addWidget(omissions_);
  hCompte->addStretch();
  solutions->addLayout(hCompte);

  auto* haut = new QHBoxLayout;
  haut->addWidget(diagramme);
  haut->addLayout(centre);
  haut->addWidget(tonsBox);
  haut->addLayout(solutions);

  // The three chord lists.
  auto* bas = new QHBoxLayout;
  const char* const kListes[3] = {"DejaUtilises", "Librairie", "Imprimer"};
  const char* const kListesTextes[3] = {"Used", "Library", "On top"};
  const char* const kBoutonsListes[5] = {"Add", "Delete", "Update", "Move up", "Move down"};
  const char* const kSymboles[5] = {"+", "-", "=", "\u2191", "\u2193"};
  for (int l = 0; l < 3; ++l) {
    auto* box = new QGroupBox(Legende(kAccord, 13 + l, kListesTextes[l]), this);
    auto* v = new QVBoxLayout(box);
    auto* liste = new QListWidget(box);
    liste->setObjectName(kListes[l]);
    liste->setMaximumHeight(100);
    listes_[static_cast<size_t>(l)] = liste;
    // Clicking a stored chord loads it as the dialog's current chord.
    connect(liste, &QListWidget::itemClicked, this, [this, l](QListWidgetItem* item) {
      const auto& v = ListeDe(l);
      const int i = listes_[static_cast<size_t>(l)]->row(item);
      if (i >= 0 && i < static_cast<int>(v.size())) Charger(v[static_cast<size_t>(i)]);
    });
    // The diagram of the entry under the mouse, beside the list.
    auto* apercu = new QLabel(box);
    apercu->setObjectName(QString("Apercu%1").arg(l));
    apercu->setFixedSize(65, 63);
    // Shown or hidden, the preview keeps its place: the lists never move
    // under the mouse.
    QSizePolicy place = apercu->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    apercu->setSizePolicy(place);
    apercu->hide();
    liste->setMouseTracking(true);
    liste->viewport()->installEventFilter(this);
    // Returning apercu->hide() leaves the lambda as soon as the row does not match a stored chord.
    connect(liste, &QListWidget::itemEntered, this, [this, l, apercu](QListWidgetItem* item) {
      const auto& v = ListeDe(l);
      const int i = listes_[static_cast<size_t>(l)]->row(item);
      if (i < 0 || i >= static_cast<int>(v.size())) return apercu->hide();
      QPixmap image(65, 63);
      image.fill(Qt::white);
      QPainter p(&image);
      view::DessinerDiagramme(p, score_, v[static_cast<size_t>(i)], 12, 28, false, false, Qt::black, geometrie_.n, 7,
                              false);
      p.end();
      apercu->setPixmap(image);
      apercu->show();
    });
    apercus_[static_cast<size_t>(l)] = apercu;
    auto* ligne = new QHBoxLayout;
    // The library's preview sits left of its list, the other two right of theirs.
    if (l == 1) ligne->addWidget(apercu);
    ligne->addWidget(liste);
    if (l != 1) ligne->addWidget(apercu);
    v->addLayout(ligne);
    auto* h = new QHBoxLayout;
    for (int b = 0; b < 5; ++b) {
      auto* pb = new QPushButton(kSymboles[b], box);
      pb->setToolTip(Legende(kAccord, 16 + b, kBoutonsListes[b]));
      pb->setFixedWidth(28);
      boutonsListes_[static_cast<size_t>(l)][static_cast<size_t>(b)] = pb;
      // The five buttons are Add, Delete, Update, Move up and Move down, numbered 0 to 4 for
      // ListeAction.
      connect(pb, &QPushButton::clicked, this, [this, l, b] { ListeAction(l, b); });
      h->addWidget(pb);
    }
    h->addStretch();
    v->addLayout(h);
    bas->addWidget(box);
  }

  addDiag_ = new QCheckBox(Legende(kAccord, 21, "Use diagram"), this);
  addDiag_->setObjectName("AddDiag");
  showFingering_ = new QCheckBox(Legende(kAccord, 6, "Fingering"), this);
  showFingering_->setObjectName("ShowDiagFingering");
  connect(addDiag_, &QCheckBox::toggled, this, [this] { Redessiner(false); });
  connect(showFingering_, &QCheckBox::toggled, this, [this] { Redessiner(false); });
  auto* effacer = new QPushButton(Legende(kBoutons, 5, "C&lear"), this);
  effacer->setObjectName("BT_Clear");
  // Clear selects the user-chord root and describes, which empties the name and the diagram.
  connect(effacer, &QPushButton::clicked, this, [this] {
    remplissage_ = true;
    fondamentale_->setCurrentIndex(TONIQUE_PERSO);
    remplissage_ = false;
    Decrire();
  });
  // The button row carries the dialog's help key next to the OK and Cancel buttons.
  QDialogButtonBox* boutons = RangeeBoutons(this, Rangee().Aide("TFDiagramme"));
  auto* fin = new QHBoxLayout;
  fin->addWidget(addDiag_);
  fin->addWidget(showFingering_);
  fin->addStretch();
  fin->addWidget(effacer);
  fin->addWidget(boutons);

  auto* v = new QVBoxLayout(this);
  v->addLayout(haut);
  v->addLayout(bas);
  v->addLayout(fin);
}

bool TFDiagramme::eventFilter(QObject* objet, QEvent* e) {
  // Leaving a list, or moving over no entry, hides its preview.
  for (size_t l = 0; l < 3; ++l) {
    // The filter is installed on the three lists' viewports; events of other objects pass through.
    if (objet != listes_[l]->viewport()) continue;
    if (e->type() == QEvent::Leave) apercus_[l]->hide();
    if (e->type() == QEvent::MouseMove) {
      const auto* m = static_cast<QMouseEvent*>(e);
      // itemEntered fires only on entering a row, so moving onto empty space below the rows is
      // caught here.
      if (!listes_[l]->itemAt(m->position().toPoint())) apercus_[l]->hide();
    }
  }
  return QDialog::eventFilter(objet, e);
}

void TFDiagramme::MontrerDescription(const EtatAccord& e) {
  const bool avant = remplissage_;
  remplissage_ = true;
  fondamentale_->setCurrentIndex(std::clamp(desc_.Tonique, 0, TONIQUE_PERSO));
  type_->setCurrentIndex(desc_.Type);
  extension_->setCurrentIndex(desc_.Extension);
  alterationExt_->setCurrentIndex(desc_.AlterationExtension);
  add_->setChecked(desc_.Add);
  quinte_->setCurrentIndex(desc_.AlterationQuinte);
  neuf_->setCurrentIndex(desc_.AlterationNeuvieme);
  onze_->setCurrentIndex(desc_.AlterationOnzieme);
  // A bass outside 0..11 shows the root's note instead, and a negative root shows index 0.
  basse_->setCurrentIndex(desc_.Basse >= 0 && desc_.Basse < 12 ? desc_.Basse : std::max(0, desc_.Tonique % 12));
  renversement_->setCurrentIndex(std::max(0, desc_.Renversement));
  type_->setEnabled(e.TypeActif);
  extension_->setEnabled(e.ExtensionActive);
  alterationExt_->setEnabled(e.AlterationExtensionActive);
  add_->setEnabled(e.AddActif);
  quinte_->setEnabled(e.QuinteActive);
  neuf_->setEnabled(e.NeuviemeActive);
  onze_->setEnabled(e.OnziemeActive);
  basse_->setEnabled(e.BasseActive);
  renversement_->setEnabled(e.RenversementActif);
  for (QToolButton* b : modes_) b->setEnabled(e.ModeListeActif);
  for (int i = 0; i < NB_DEGRES; ++i) {
    const size_t k = static_cast<size_t>(i);
    degres_[k]->setText(Q(e.LibellesDegres[k]));
    // A tone's note is shown only for a tone the spelling has and never for a user chord; a box's
    // enabling comes from the engine and its tick from desc_.
    const bool present = e.Tons[k] >= 0 && desc_.Tonique != TONIQUE_PERSO;
    notesTons_[k]->setText(present ? Q(NomNoteAccord(desc_.Tonique + e.Tons[k], desc_.Diese)) : QString());
    tons_[k]->setEnabled(e.CaseActive[k]);
    tons_[k]->setChecked(desc_.TonsCoches[k]);
  }
  remplissage_ = avant;
}

void TFDiagramme::LireDescription() {
  const int racine = fondamentale_->currentIndex();
  const bool devientPerso = racine == TONIQUE_PERSO && desc_.Tonique != TONIQUE_PERSO;
  const bool quittePerso = racine != TONIQUE_PERSO && desc_.Tonique == TONIQUE_PERSO;
  const bool racineChangee = racine != desc_.Tonique;
  desc_.Tonique = racine;
  desc_.Type = type_->currentIndex();
  desc_.Extension = extension_->currentIndex();
  desc_.AlterationExtension = alterationExt_->currentIndex();
  desc_.Add = add_->isChecked();
  desc_.AlterationQuinte = quinte_->currentIndex();
  desc_.AlterationNeuvieme = neuf_->currentIndex();
  desc_.AlterationOnzieme = onze_->currentIndex();
  // A new root brings its own bass; otherwise the bass box is the bass.
  desc_.Basse = racineChangee || quittePerso ? racine % 12 : basse_->currentIndex();
  for (int i = 0; i < NB_DEGRES; ++i) desc_.TonsCoches[static_cast<size_t>(i)] = tons_[static_cast<size_t>(i)]->isChecked();
  desc_.Diese = diese_->isChecked();
  (void)devientPerso;
}

void TFDiagramme::Decrire() {
  const bool etaitPerso = desc_.Tonique == TONIQUE_PERSO;
  const int typeAvant = desc_.Type, extAvant = desc_.Extension, addAvant = desc_.Add;
  LireDescription();
  // A new type or extension wants every tone it has; a tone box is the user's own choice.
  const bool tonsLibres = etaitPerso || desc_.Type != typeAvant || desc_.Extension != extAvant || desc_.Add != addAvant;
  etat_ = EpellerAccord(desc_, !tonsLibres);
  // The inversion follows from where the bass falls among the wanted tones; a bass not among them
  // gives a negative value, shown as the root.
  desc_.Renversement = RenversementDeLaBasse(desc_.Basse, TonsVoulus(desc_, etat_));
  if (desc_.Renversement < 0) desc_.Renversement = 0;
  MontrerDescription(etat_);
  if (desc_.Tonique == TONIQUE_PERSO) {
    // A user chord: no name, an empty diagram.
    courant_.r = ChordRecord{};
    courant_.r.Diese = desc_.Diese ? 1 : 0;
    nom_->clear();
    ViderSolutions();
    Redessiner(true);
    return;
  }
  const std::string nom = Tronquer(NommerDescription(desc_, options_));
  nom_->setText(Q(nom));
  ResultatRecherche r = ChercherDoigtes(desc_, etat_, manche_, mode_, nom);
  omissions_->setVisible(r.ChoisirOmissions);
  solutions_ = std::move(r.Solutions);
  RemplirGrille();
  // With no diagram found the record keeps the description and name but no frets, and the counter
  // is blank.
  if (solutions_.empty()) {
    courant_.r = ChordRecord{};
    EcrireDescription(desc_, courant_.r);
    courant_.r.Nom = nom;
    nbComb_->clear();
    Redessiner(false);
    return;
  }
  // The first diagram found becomes current; the grid row selected in ChoisirSolution shows which.
  ChoisirSolution(1);
}

void TFDiagramme::RemplirGrille() {
  const bool avant = remplissage_;
  remplissage_ = true;
  grille_->clear();
  // Thumbnails are drawn in the grid's order, so row i is solutions_[i].
  for (const ChordRecord& s : solutions_) {
    QPixmap image(50, 37);
    image.fill(Qt::white);
    QPainter p(&image);
    view::DessinerDiagramme(p, score_, s, 10, 14, false, false, Qt::black, geometrie_.n, 5, false);
    p.end();
    grille_->addItem(new QListWidgetItem(QIcon(image), QString()));
  }
  remplissage_ = avant;
}

void TFDiagramme::ChoisirSolution(int i) {
  if (i < 1 || i > static_cast<int>(solutions_.size())) return;
  courant_.r = solutions_[static_cast<size_t>(i - 1)];
  // The solution's frets are kept; its description fields and name are replaced by the dialog's
  // own.
  EcrireDescription(desc_, courant_.r);
  courant_.r.Nom = nom_->text().toStdString();
  const bool avant = remplissage_;
  remplissage_ = true;
  grille_->setCurrentRow(i - 1);
  grille_->scrollToItem(grille_->item(i - 1));
  remplissage_ = avant;
  // The counter shows the choice and the count, e.g. "2/7".
  nbComb_->setText(QString("%1/%2").arg(i).arg(solutions_.size()));
  Redessiner(true);
}

void TFDiagramme::ViderSolutions() {
  solutions_.clear();
  const bool avant = remplissage_;
  remplissage_ = true;
  grille_->clear();
  remplissage_ = avant;
  nbComb_->clear();
  omissions_->hide();
}

void TFDiagramme::DevenirPerso() {
  // Already a user chord: the description and the name have already been cleared.
  if (desc_.Tonique == TONIQUE_PERSO) return;
  desc_ = DescriptionAccord{};
  desc_.Diese = diese_->isChecked();
  desc_.Renversement = 0;
  // An empty description is spelled to get what the widgets allow, then written to the record
  // while its frets stay.
  etat_ = EpellerAccord(desc_, false);
  EcrireDescription(desc_, courant_.r);
  MontrerDescription(etat_);
  nom_->clear();
}

void TFDiagramme::Charger(const ChordRecord& r) {
  courant_.r = r;
  courant_.nbCordes = geometrie_.n;
  desc_ = DescriptionDe(r);
  // Spelled with the record's ticked tones kept, then the inversion is recomputed from its bass, a
  // negative result counting as the root.
  etat_ = EpellerAccord(desc_, true);
  desc_.Renversement = std::max(0, RenversementDeLaBasse(desc_.Basse, TonsVoulus(desc_, etat_)));
  const bool avant = remplissage_;
  remplissage_ = true;
  diese_->setChecked(desc_.Diese);
  bemol_->setChecked(!desc_.Diese);
  MontrerDescription(etat_);
  nom_->setText(Q(r.Nom));
  remplissage_ = avant;
  ChercherDoigte(courant_.r, geometrie_.n, doigtes_);
  // A record's own fingering choice counts only when every fretted string has a finger; otherwise
  // the saved setting is used.
  showFingering_->setChecked(DoigteComplet(courant_.r) ? r.AfficherDoigte != 0 : Config().ShowDiagFingering);
  // The other diagrams of this chord are listed; the chord itself stays current.
  if (desc_.Tonique != TONIQUE_PERSO) {
    // The loaded chord stays current while the grid offers the other diagrams; the counter then
    // shows only their number, with no choice.
    ResultatRecherche res = ChercherDoigtes(desc_, etat_, manche_, mode_, r.Nom);
    solutions_ = std::move(res.Solutions);
    RemplirGrille();
    nbComb_->setText(QString::number(solutions_.size()));
  } else {
    ViderSolutions();
  }
  Redessiner(true);
}

void TFDiagramme::Redessiner(bool nommer) {
  // The fingering is looked up before drawing, so a known shape gets its fingers whenever the
  // frets change.
  ChercherDoigte(courant_.r, geometrie_.n, doigtes_);
  const bool complet = DoigteComplet(courant_.r);
  // Fingering can be shown only for a diagram that is used and complete; otherwise the box is
  // greyed.
  showFingering_->setEnabled(addDiag_ && addDiag_->isChecked() && complet);
  editeur_->doigte = showFingering_->isChecked() && complet;
  editeur_->diese = desc_.Diese;
  const bool avant = remplissage_;
  remplissage_ = true;
  frette_->setValue(std::max(1, static_cast<int>(courant_.r.Frette)));
  remplissage_ = avant;
  const int base = std::max(1, static_cast<int>(courant_.r.Frette));
  for (int i = 0; i < 5; ++i) {
    bool barre = false;
    // A barre box is ticked when a barre lies on its row: base 5, box 1 stands for fret 6.
    for (int b = 0; b < courant_.r.NbBarres && b < 5; ++b) barre = barre || courant_.r.BarreCase[static_cast<size_t>(b)] == base + i;
    barres_[static_cast<size_t>(i)]->setChecked(barre);
  }
  for (int k = 1; k <= geometrie_.n; ++k) {
    QToolButton* b = doigts_[static_cast<size_t>(k - 1)];
    const uint8_t d = courant_.r.Doigte[static_cast<size_t>(k - 1)];
    const bool fretee = courant_.r.Cases[static_cast<size_t>(k - 1)] > 0;
    // Buttons of open or muted strings show "-" and are disabled; fingers show as their number, 0
    // as "T", an unknown finger as "?".
    b->setText(!fretee || d == DOIGT_AUCUN ? "-" : d == DOIGT_INCONNU ? "?" : d == 0 ? "T" : QString::number(d));
    b->setEnabled(fretee);
  }
  if (nommer) {
    noms_->clear();
    for (const NomCandidat& c : ReconnaitreAccord(courant_.r.Cases, manche_, desc_.Diese, options_))
      noms_->addItem(Q(c.Nom));
  }
  editeur_->update();
  // Playback follows each change made by the user while Listen is down, but never while code is
  // filling the widgets.
  if (son_ && son_->isChecked() && Ecouter && !courant_.AucuneCorde() && !remplissage_) Ecouter(courant_.r);
}

void TFDiagramme::ChoisirDoigt(int corde, int doigt) {
  ChordRecord& r = courant_.r;
  const int fret = r.Cases[static_cast<size_t>(corde - 1)];
  // Open and muted strings take no finger.
  if (fret <= 0) return;
  r.Doigte[static_cast<size_t>(corde - 1)] = static_cast<uint8_t>(doigt);
  // Every string the same barre holds at that fret takes the finger too.
  for (int b = 0; b < r.NbBarres && b < 5; ++b) {
    const size_t i = static_cast<size_t>(b);
    // Only a barre at the string's own fret that covers the string passes the finger to the other
    // strings it holds there.
    if (r.BarreCase[i] != fret || corde < r.BarreDebut[i] || corde > r.BarreFin[i]) continue;
    for (int k = r.BarreDebut[i]; k <= r.BarreFin[i] && k <= geometrie_.n; ++k)
      if (r.Cases[static_cast<size_t>(k - 1)] == fret) r.Doigte[static_cast<size_t>(k - 1)] = static_cast<uint8_t>(doigt);
  }
  std::string erreur;
  // A complete fingering is stored for the next time this shape is drawn; a failure goes to Erreur
  // when one is set.
  if (DoigteComplet(r) && !EnregistrerDoigte(r, geometrie_.n, doigtes_, &erreur) && Erreur) Erreur(erreur);
  Redessiner(false);
}

// ---- the chord lists

std::vector<ChordRecord>& TFDiagramme::ListeDe(int l) {
  // 0 is the used chords, 1 the library, 2 the list printed on the score.
  return l == 0 ? listesAccords_.Utilises : l == 1 ? listesAccords_.Librairie : listesAccords_.SurPartition;
}

ChordRecord TFDiagramme::AccordPourListe() const {
  // The stored chord is the current diagram with the dialog's description and typed name, cut to
  // the record's length.
  ChordRecord r = courant_.r;
  EcrireDescription(desc_, r);
  r.Nom = Tronquer(nom_->text().toStdString());
  return r;
}

void TFDiagramme::MajListe(int l) {
  const auto& v = ListeDe(l);
  QListWidget* liste = listes_[static_cast<size_t>(l)];
  const int choisi = liste->currentRow();
  liste->clear();
  for (const ChordRecord& r : v) liste->addItem(Q(r.Nom));
  // The previous row is kept when it still exists; after a shrink past it no row is current.
  if (choisi >= 0 && choisi < liste->count()) liste->setCurrentRow(choisi);
}

void TFDiagramme::ListeAction(int l, int bouton) {
  auto& v = ListeDe(l);
  QListWidget* liste = listes_[static_cast<size_t>(l)];
  // Only a row that is both current and selected counts, so a list with nothing highlighted gives
  // -1.
  const int i = liste->currentItem() && liste->currentItem()->isSelected() ? liste->currentRow() : -1;
  const auto erreur = [this](const char* cle) {
    if (Erreur) Erreur(Traduire(cle));
  };
  const bool sansNom = nom_->text().trimmed().isEmpty();
  switch (bouton) {
    case 0:  // add
      // A full list ignores Add without a message; the capacity is per list.
      if (v.size() >= kCapacitesListes[static_cast<size_t>(l)]) return;
      if (sansNom) return erreur("Accord-DonnerUnNom");
      v.push_back(AccordPourListe());
      MajListe(l);
      liste->setCurrentRow(static_cast<int>(v.size()) - 1);
      return;
    case 1: {  // delete
      if (i < 0) return erreur("Accord-SelectionnerSuppr");
      const std::string question =
          ReplaceMarker(Traduire("Accord-ConfirmerSuppr"), "#1", v[static_cast<size_t>(i)].Nom);
      // Without a Confirmer callback the chord is deleted without asking.
      if (Confirmer && !Confirmer(question)) return;
      v.erase(v.begin() + i);
      MajListe(l);
      // Deleting the last chord clears the dialog to an empty user chord; otherwise the next row,
      // or the new last one, is loaded.
      if (v.empty()) {
        remplissage_ = true;
        fondamentale_->setCurrentIndex(TONIQUE_PERSO);
        remplissage_ = false;
        Decrire();
      } else {
        const int j = std::min(i, static_cast<int>(v.size()) - 1);
        liste->setCurrentRow(j);
        Charger(v[static_cast<size_t>(j)]);
      }
      return;
    }
    case 2:  // update
      if (i < 0) return erreur("Accord-SelectionnerRempl");
      if (sansNom) return erreur("Accord-DonnerUnNom");
      v[static_cast<size_t>(i)] = AccordPourListe();
      MajListe(l);
      liste->setCurrentRow(i);
      return;
    default: {  // move up, move down
      if (i < 0) return erreur("Accord-SelectionnerDepl");
      const int j = bouton == 3 ? i - 1 : i + 1;
      // Moving up from the first row or down from the last does nothing.
      if (j < 0 || j >= static_cast<int>(v.size())) return;
      std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
      MajListe(l);
      liste->setCurrentRow(j);
      return;
    }
  }
}

// ---- closing

std::optional<ChordRecord> TFDiagramme::Resultat() const {
  const bool sansNom = nom_->text().isEmpty();
  // Nothing is returned when the name is empty and either no string is played or the diagram is
  // not used.
  if ((courant_.AucuneCorde() && sansNom) || (!addDiag_->isChecked() && sansNom)) return std::nullopt;
  // Without the diagram only the name is kept, in an otherwise empty record.
  if (!addDiag_->isChecked()) {
    ChordRecord r;
    r.Nom = Tronquer(nom_->text().toStdString());
    return r;
  }
  ChordRecord r = AccordPourListe();
  // Fingering is shown on the score only when asked for and complete.
  r.AfficherDoigte = showFingering_->isChecked() && DoigteComplet(r) ? 1 : 0;
  return r;
}

void TFDiagramme::accept() {
  // Both choices are saved only on OK; done() saves the others however the dialog closes.
  Config().AddDiag = addDiag_->isChecked();
  Config().ShowDiagFingering = showFingering_->isChecked();
  QDialog::accept();
}

void TFDiagramme::done(int r) {
  Config().EcouterDiagramme = son_->isChecked();
  Config().DiagSimpleMoyenTout = static_cast<int>(mode_);
  QDialog::done(r);
}

}  // namespace fw
