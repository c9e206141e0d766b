#include "view/Print.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPdfWriter>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "base/FileIo.h"
#include "view/ImageExport.h"
#include "view/Painting.h"
#include "view/PaintTools.h"

namespace fw::view {

using namespace detail;

namespace {

constexpr int kEspLignes = 10;
// Millimetres per point: texts of the title block keep their point sizes.
constexpr double kMmParPoint = 25.4 / 72.0;

// A font of the print settings sized in millimetres (the painter draws in
// millimetres, and pixel sizes are whole numbers: the font is made large and
// the painter scaled down around it).
struct TexteMm {
  QPainter& p;
  QFont font;
  double facteur;  // millimetres per font pixel
  TexteMm(QPainter& painter, const FontSpec& f, double taille = 0) : p(painter) {
    double points = taille > 0 ? taille : f.Size;
    font = PoliceEcran(f.Name, 100, f.Bold, f.Italic);
    facteur = points * kMmParPoint / font.pixelSize();
  }
  double Largeur(const QString& t) const { return QFontMetricsF(font).horizontalAdvance(t) * facteur; }
  double Hauteur() const { return QFontMetricsF(font).height() * facteur; }
  double Ascent() const { return QFontMetricsF(font).ascent() * facteur; }
  // Text with its top-left corner at (x, y) mm.
  void Dessiner(double x, double y, const QString& t, const QColor& c = Qt::black) {
    Vider(p);
    p.save();
    p.translate(x, y);
    p.scale(facteur, facteur);
    p.setFont(font);
    p.setPen(c);
    p.drawText(QPointF(0, QFontMetricsF(font).ascent()), t);
    p.restore();
  }
};

// Pitch-class names of the tuning indication.
const std::array<const char*, 12> kNomsNotes{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

bool AccordageStandard(const cPiste& piste) {
  static const std::vector<std::vector<int>> standards{
      {64, 59, 55, 50, 45, 40}, {47, 43, 38, 33, 28, 23}, {43, 38, 33, 28, 23}, {43, 38, 33, 28}};
  std::vector<int> a(piste.Accordage.begin(), piste.Accordage.begin() + std::clamp(piste.NbCordes, 0, MAX_CORDES));
  return std::find(standards.begin(), standards.end(), a) != standards.end();
}

class Imprimeur {
 public:
  Imprimeur(QPainter& p, double pixelsParMm, const cPartition& score, const OptionsImpression& o,
            const CoucheImpression& couche)
      : p_(p), score_(score), o_(o), c_(couche), mmPx_(couche.MmPx()) {
    // When a device pixel is within 1 % of a painter pixel, the painters draw
    // in device pixels: a page description then takes their blocks and lines
    // without a transform each (a PDF page shrinks by a quarter).
    const double unite = 1.0 / (pixelsParMm * c_.Zoom());
    if (std::abs(unite / mmPx_ - 1) < 0.01) mmPx_ = unite;
    vue_.Param = ParamPourImpression(o.Param);
    vue_.Param.ShowDynamic = o.Dynamiques;
    vue_.Param.ShowLetRingNotes = o.LetRing;
    vue_.ScrollingVertical = true;
    vue_.VueMultipiste = o.Multipiste;
    vue_.StandardNotation = o.Notation;
    Placer();
    // The page in layout millimetres: device pixels per mm times the zoom.
    p_.scale(pixelsParMm * c_.Zoom(), pixelsParMm * c_.Zoom());
  }

  void Page(const PageImp& page) {
    if (page.Numero == 1) {
      Titre();
      ListeAccords();
    }
    for (size_t i = 0; i < page.Lignes.size(); ++i) {
      Ligne(page.Lignes[i], page.YLignes[i], page.Rangees[i].first, page.Rangees[i].second);
    }
    PiedDePage(page.Numero);
    Vider(p_);
  }

 private:
  // The whole score's print layout handed to the painters' view, in pixels.
  void Placer() {
    const std::vector<int>& pistes = c_.Pistes();
    int numero = 0;
    for (const LigneImp& l : c_.Lignes()) {
      ++numero;
      for (int m = l.Premiere; m <= l.Derniere; ++m) {
        const MesureImp& mi = c_.Mesure(m);
        AffMesure a;
        a.AffX = l.XMesure[static_cast<size_t>(m - l.Premiere)] / mmPx_;
        a.AffLargeurContenu = mi.Contenu * l.Echelle / mmPx_;
        a.AffLargeurFixe = Rnd((mi.Avant + mi.Apres + (m == l.Premiere ? l.Cle : 0.0)) / mmPx_);
        a.AffEchelle = 1;
        a.AffLigne = numero;
        std::vector<std::vector<int>> xs(pistes.size());
        for (size_t i = 0; i < pistes.size(); ++i) {
          for (double x : mi.X[i]) xs[i].push_back(Rnd(x * l.Echelle / mmPx_));
        }
        vue_.PlacerMesure(score_, m, a, pistes, xs);
      }
    }
  }

  void Titre() {
    const cParamImp& pa = o_.Param;
    const cInformations& info = score_.Informations;
    double g = c_.Gauche(), d = c_.Largeur() - c_.Droite(), y = c_.Haut();
    if (pa.AffTitre_Prt && !info.Titre.empty()) {
      TexteMm t(p_, pa.FontTitle_Prt);
      QString s = Q(info.Titre);
      t.Dessiner((g + d - t.Largeur(s)) / 2, y, s);
      const cPiste* piste = c_.Pistes().empty() ? nullptr : score_.Piste(c_.Pistes().front());
      if (!o_.Multipiste && piste && !piste->Nom.empty()) {
        TexteMm n(p_, pa.FontTitle_Prt, pa.FontTitle_Prt.Size / 2.0);
        QString sn = "(" + Q(piste->Nom) + ")";
        n.Dessiner((g + d - n.Largeur(sn)) / 2, y + 10, sn);
      }
    }
    double ya = y + 20 + pa.Esp_Titre_Auteur_Prt / 2.0;
    if (pa.AffAuteur_Prt && !info.Auteur.empty()) {
      TexteMm t(p_, pa.FontAuteur_Prt);
      QString s = Q(info.Auteur);
      t.Dessiner(d - t.Largeur(s), ya, s);
    }
    if (pa.AffComment_Prt && !info.Instructions.empty()) {
      TexteMm t(p_, pa.FontComment_Prt);
      t.Dessiner(g, ya, Q(info.Instructions));
    }
    double yc = y + 27 + pa.Esp_Titre_Auteur_Prt / 2.0;
    bool triolet = pa.AffTriplet_Prt && info.TripletFeel;
    if (triolet) {
      // Two eighths played as a triplet quarter and eighth.
      FontSpec f{"DejaVu Sans", 11, false, false, 0};
      TexteMm t(p_, f);
      t.Dessiner(g, yc - 1, QString::fromUtf8("\u266B = \u2669\u00B3\u266A"));
    }
    const cPiste* piste = c_.Pistes().empty() ? nullptr : score_.Piste(c_.Pistes().front());
    if (c_.LigneCapo() && !o_.Multipiste && piste && piste->Capo > 0) {
      TexteMm t(p_, pa.FontAuteur_Prt);
      t.Dessiner(g + (triolet ? 18 : 0), yc, "Capo " + QString::number(piste->Capo));
    }
  }

  void ListeAccords() {
    if (c_.RangeesListeAccords() == 0) return;
    const cParamImp& pa = o_.Param;
    double facteur = FacteurDiagramme(pa.ChordSize_Prt);
    double d = 1.6 * 5 * facteur;
    double pas = d + 2 * d / 3;
    double y = c_.Haut() + 50 + (pa.Esp_Titre_Auteur_Prt + pa.Esp_Auteur_Tab_Prt) / 4.0 - (c_.LigneCapo() ? 0 : 8);
    int n = static_cast<int>(score_.ChordList.size());
    int parRangee = c_.DiagrammesParRangee();
    const cPiste* piste = c_.Pistes().empty() ? nullptr : score_.Piste(c_.Pistes().front());
    for (int r = 0; r < c_.RangeesListeAccords(); ++r) {
      int dans = std::min(parRangee, n - r * parRangee);
      double x = c_.Gauche() + (c_.LargeurUtile() - dans * pas) / 2;
      for (int i = 0; i < dans; ++i) {
        const ChordRecord& ac = score_.ChordList[static_cast<size_t>(r * parRangee + i)];
        p_.save();
        // The diagram painter draws in pixels, 6 between strings.
        double echelle = 1.6 * facteur / 6;
        p_.translate(x + i * pas, y + r * 5 * d / 3);
        p_.scale(echelle, echelle);
        DessinerDiagramme(p_, score_, ac, 0, 12, pa.AffChordsName_Prt, true, Qt::black,
                          piste ? piste->NbCordes : 6, 6, pa.AffChordsName_Prt);
        p_.restore();
      }
    }
  }

  // Rows premiere..derniere of a line, the first one's strings from y.
  void Ligne(int index, double y, int premiere, int derniere) {
    const LigneImp& l = c_.Lignes()[static_cast<size_t>(index)];
    const std::vector<int>& pistes = c_.Pistes();
    const double quart = o_.Param.EspPortees_Prt / 4.0;
    double t = y, basCrochet = y;
    for (int i = premiere; i <= derniere; ++i) {
      const cPiste& piste = *score_.Piste(pistes[static_cast<size_t>(i)]);
      const RangeeImp& r = l.Rangees[static_cast<size_t>(i)];
      if (i > premiere) t += r.Haut * mmPx_ + quart;
      // This row's vertical room for the painters.
      ParamEcran& pa = vue_.Param;
      pa.HautRangee = r.Haut;
      pa.EcartPortee = r.Ecart;
      pa.BasPortee = r.Bas;
      pa.EspNomAc = r.EspNomAc;
      pa.EspDiagAc = r.EspDiagAc;
      pa.EspTexte = r.EspTexte;
      pa.HautVolta = r.Volta;
      pa.MarquesSysteme = i == 0;  // repeat counts and endings once, above the system
      pa.DecalageParoles = r.Paroles;
      p_.save();
      p_.translate(c_.Gauche(), t);
      p_.scale(mmPx_, mmPx_);
      p_.translate(0, -r.Haut);
      ContexteDessin c{score_, vue_, p_, Rnd(l.Largeur / mmPx_) + 1, true, true, {}};
      DessinerCordes(c, pistes[static_cast<size_t>(i)], 0);
      for (int m = l.Premiere; m <= l.Derniere; ++m) DessinerMesure(c, m, pistes[static_cast<size_t>(i)], 0);
      Vider(p_);
      p_.restore();
      if (i == 0 && o_.Param.AffNum_Prt) {
        // The measure number at the start of each line, in the margin left
        // of the first string, where no mark of the music reaches.
        TexteMm n(p_, FontSpec{"Arial", 8, false, true, 0});
        QString s = QString::number(l.Premiere);
        n.Dessiner(c_.Gauche() - 0.8 - n.Largeur(s), t - 0.8 - n.Hauteur(), s);
      }
      if (l.Premiere == 1 && o_.Param.AffTriplet_Prt && !piste.Batterie && !AccordageStandard(piste)) {
        FontSpec f = o_.Param.FontNotes_Prt;
        f.Bold = false;
        TexteMm n(p_, f, f.Size - 1);
        for (int k = 1; k <= piste.NbCordes; ++k) {
          int hauteur = piste.Accordage[static_cast<size_t>(k - 1)];
          QString s = kNomsNotes[static_cast<size_t>(((hauteur % 12) + 12) % 12)];
          n.Dessiner(c_.Gauche() - 2 - n.Largeur(s), t + 2.75 * (k - 1) - n.Hauteur() / 2, s);
        }
      }
      const Geometrie g = CalculerGeometrie(vue_.Param, piste.NbCordes, o_.Notation);
      basCrochet = t + ((o_.Notation ? g.YPorteeBas : g.YCordeBas) - g.YCordeHaut) * mmPx_;
      // On to the next row's top.
      t += r.Hauteur - r.Haut * mmPx_ - quart;
    }
    if (derniere > premiere) {
      // The bracket joining the rows of a multitrack line.
      p_.fillRect(QRectF(c_.Gauche() - 0.075, y, 0.15, basCrochet - y), Qt::black);
    }
  }

  void PiedDePage(int numero) {
    const cParamImp& pa = o_.Param;
    double g = c_.Gauche(), d = c_.Largeur() - c_.Droite(), bas = c_.Hauteur() - c_.Bas();
    if (!pa.FullPage && pa.TracerCadre_Prt) {
      p_.save();
      p_.setPen(QPen(Qt::black, 0.15));
      p_.setBrush(Qt::NoBrush);
      p_.drawRect(QRectF(g, c_.Haut(), d - g, bas - c_.Haut()));
      p_.restore();
    }
    if (!pa.AffNumP_Prt) return;
    QString s = Q(score_.Informations.Titre);
    const cPiste* piste = c_.Pistes().empty() ? nullptr : score_.Piste(c_.Pistes().front());
    if (!o_.Multipiste && piste && !piste->Nom.empty()) s += " (" + Q(piste->Nom) + ")";
    s += " - " + QString::number(numero);
    TexteMm t(p_, pa.FontNumPage_Prt);
    t.Dessiner(d - t.Largeur(s), bas - t.Hauteur(), s);
  }

  QPainter& p_;
  const cPartition& score_;
  const OptionsImpression& o_;
  const CoucheImpression& c_;
  double mmPx_;
  cAffichage vue_;
};

}  // namespace

ParamEcran ParamPourImpression(const fw::cParamImp& imp) {
  ParamEcran p;
  p.MargeGaucheLignes = 0;
  p.MargeDroiteLignes = 0;
  p.EspLignes = kEspLignes;
  // Room between the strings and the staff: its top line 40 mm under the first string.
  p.EspPortees = 110;
  const double px = MmParPixel(kEspLignes);
  p.EspDiagAc += Rnd(imp.EspDiagAc_Prt / 3.0 / px);
  p.EspNomAc += Rnd(imp.EspNomAc_Prt / 3.0 / px);
  p.EspTexte += Rnd(imp.EspTexte_Prt / 3.0 / px);
  p.ColDiag = p.ColLines = p.ColRythm = p.ColEff = 0;
  p.ColBackG = 0xFFFFFF;
  p.AffDiag = imp.AffDiag_Prt;
  p.AffChordsName = imp.AffChordsName_Prt;
  p.AffTxt = imp.AffTxt_Prt;
  p.AffEff = imp.AffEff_Prt;
  p.AffRyt = imp.AffRyt_Prt;
  p.AffNum = false;  // print numbers only the first measure of each line
  p.CleChaqueLigne = true;
  p.AvantPremierTemps = kAvantPremierTempsImp;
  p.AffListChord = imp.AffListChord_Prt;
  p.FontNotes = imp.FontNotes_Prt;
  p.FontAcc = imp.FontAcc_Prt;
  p.FontTxt = imp.FontTxt_Prt;
  p.FontSign = imp.FontSign_Prt;
  p.FontRenv = imp.FontRenv_Prt;
  p.FontLyrics = imp.FontLyrics_Prt;
  p.FontNum = FontSpec{"Arial", 6, false, false, 0};
  return p;
}

std::function<double(const fw::FontSetting&, const std::string&)> LargeurTexteImpression() {
  // Fret numbers, chord names and syllables come back again and again: each
  // width is measured once per layout.
  auto cache = std::make_shared<std::unordered_map<std::string, double>>();
  auto metriques = std::make_shared<std::map<std::string, QFontMetricsF>>();
  return [cache, metriques](const fw::FontSetting& f, const std::string& t) {
    std::string police = f.Name + '\t' + std::to_string(f.Size) + (f.Bold ? "b" : "") + (f.Italic ? "i" : "");
    std::string cle = police + '\t' + t;
    auto it = cache->find(cle);
    if (it != cache->end()) return it->second;
    auto m = metriques->find(police);
    if (m == metriques->end()) m = metriques->emplace(police, QFontMetricsF(PoliceEcran(f))).first;
    const double l = m->second.horizontalAdvance(QString::fromStdString(t));
    cache->emplace(std::move(cle), l);
    return l;
  };
}

int DessinerPages(QPainter& p, double pixelsParMm, const cPartition& score, const OptionsImpression& options,
                  const CoucheImpression& couche, int premiere, int derniere,
                  const std::function<bool()>& nouvellePage) {
  if (score.NbPistes() == 0 || score.NbMesures() == 0) return 0;
  p.save();
  Imprimeur imp(p, pixelsParMm, score, options, couche);
  int dessinees = 0;
  for (const PageImp& page : couche.Pages()) {
    if (page.Numero < premiere || (derniere > 0 && page.Numero > derniere)) continue;
    if (dessinees > 0 && nouvellePage && !nouvellePage()) break;
    imp.Page(page);
    ++dessinees;
  }
  p.restore();
  return dessinees;
}

QImage RendrePage(const cPartition& score, const OptionsImpression& options, const CoucheImpression& couche,
                  int page, int largeurPixels) {
  if (page < 1 || page > static_cast<int>(couche.Pages().size()) || largeurPixels < 10) return {};
  double pxMm = largeurPixels / options.LargeurPage;
  int hauteur = std::max(10, static_cast<int>(std::lround(options.HauteurPage * pxMm)));
  QImage image(largeurPixels, hauteur, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The page is drawn as for a PDF file, recorded, and played onto the
  // image: the preview shows the marks the file holds.
  QPicture enregistrement;
  {
    QPainter r(&enregistrement);
    DessinerPages(r, pxMm, score, options, couche, page, page, {});
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.drawPicture(0, 0, enregistrement);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, largeurPixels - 1, hauteur - 1);
  return image;
}

bool TaillePage(const std::string& nom, double& largeur, double& hauteur) {
  std::string n;
  for (char ch : nom) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (n == "a4") {
    largeur = 210;
    hauteur = 297;
  } else if (n == "letter") {
    largeur = 215.9;
    hauteur = 279.4;
  } else {
    return false;
  }
  return true;
}

bool EcrirePdf(const cPartition& score, const OptionsImpression& options, const std::string& chemin,
               std::string& erreur) {
  if (score.NbPistes() == 0 || score.NbMesures() == 0) {
    erreur = chemin + ": nothing to print";
    return false;
  }
  AffichageHorsEcran affichage;
  // Written beside the target and renamed over it, so a failed print leaves
  // any older file as it was.
  const std::string temporaire = chemin + ".part";
  bool ok = false;
  {
    OptionsImpression o = options;
    if (!o.LargeurTexte) o.LargeurTexte = LargeurTexteImpression();
    const CoucheImpression couche(score, o);
    QPdfWriter pdf(QString::fromStdString(temporaire));
    pdf.setCreator("Fretwright");
    pdf.setTitle(QString::fromStdString(score.Informations.Titre));
    // One device pixel per painter pixel at the usual zoom: see Imprimeur.
    pdf.setResolution(static_cast<int>(std::lround(25.4 / couche.MmPx())));
    pdf.setPageSize(QPageSize(QSizeF(options.LargeurPage, options.HauteurPage), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p;
    if (p.begin(&pdf)) {
      DessinerPages(p, pdf.resolution() / 25.4, score, o, couche, 1, 0, [&] { return pdf.newPage(); });
      ok = p.end();
    }
  }
  if (!ok || !QFileInfo(QString::fromStdString(temporaire)).isFile()) {
    std::remove(temporaire.c_str());
    erreur = chemin + ": cannot write the PDF file";
    return false;
  }
  if (std::rename(temporaire.c_str(), chemin.c_str()) != 0) {
    std::remove(temporaire.c_str());
    erreur = chemin + ": cannot write the PDF file";
    return false;
  }
  return true;
}

}  // namespace fw::view
