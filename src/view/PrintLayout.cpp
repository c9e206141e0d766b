#include "view/PrintLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/Rounding.h"
#include "view/Layout.h"

namespace fw::view {

namespace {
// The painters' screen metrics: string lines 10 pixels apart.
constexpr int kEspLignesImp = 10;
}  // namespace

double ZoomImpression(int g) {
  if (g > 0) return 1.0 + g / 20.0;
  if (g < 0) return 1.0 / (1.0 - g / 20.0);
  return 1.0;
}

double FacteurDiagramme(int s) {
  if (s >= 1) return 1.0 + s / 40.0;
  if (s < 0) return 1.0 / (1.0 - s / 40.0);
  return 1.0;
}

double FacteurK(int coefEspAff) {
  double a = coefEspAff / 10.0 + 0.5;
  return a > 1 ? a * a : a;
}

double LargeurMinimum(double ticks, double k) {
  switch (static_cast<int>(RoundHalfEven(ticks))) {
    case 30: case 45: case 60: case 90: case 120: case 180:
      return 5 * k;
    case 160: case 240: case 360:
      return 6 * k;
    case 320: case 480:
      return 7 * k;
    case 640: case 720:
      return 8 * k;
    case 960: case 1280: case 1440:
      return 9 * k;
    case 1920:
      return 10 * k;
    default:
      return 0;
  }
}

double HauteurRangee(int espPortees, int nbCordes, bool notation) {
  return espPortees / 2.0 + 30 + (std::max(nbCordes, 1) - 1) * 2.75 + (notation ? 40 : 0);
}

double MmParPixel(int espLignes) { return 2.75 / std::max(espLignes, 1); }

double LargeurAvantImpression(const cPartition& score, int m, bool notation) {
  return DecalagePremierTemps(score, m, 1, notation) * MmParPixel(kEspLignesImp);
}

CoucheImpression::CoucheImpression(const cPartition& score, const OptionsImpression& options) : o_(options) {
  const cParamImp& p = o_.Param;
  z_ = ZoomImpression(p.GlobalProportions_Prt);
  k_ = FacteurK(p.CoefEspAff_Prt);
  unite_ = 5 * k_;

  // Margins; a printed area smaller than the page moves the right and bottom
  // margins, or centres the area.
  double g = p.MargeGaucheLignes, d = p.MargeDroiteLignes, h = p.MargeHautePart, b = p.MargeBassePart;
  if (!p.FullPage) {
    if (p.Center_Prt) {
      g = d = (o_.LargeurPage - p.Largeur_Prt) / 2.0;
      h = b = (o_.HauteurPage - p.Hauteur_Prt) / 2.0;
    } else {
      d = o_.LargeurPage - g - p.Largeur_Prt;
      b = o_.HauteurPage - h - p.Hauteur_Prt;
    }
  }
  largeur_ = o_.LargeurPage / z_;
  hauteur_ = o_.HauteurPage / z_;
  gauche_ = g / z_;
  droite_ = d / z_;
  haut_ = h / z_;
  bas_ = b / z_;

  if (o_.Multipiste) {
    for (int t = 1; t <= score.NbPistes(); ++t) {
      if (score.Piste(t)->Visible) pistes_.push_back(t);
    }
  }
  if (pistes_.empty() && score.NbPistes() > 0) pistes_.push_back(score.Piste(score.NumPisteEC) ? score.NumPisteEC : 1);
  for (int t : pistes_) {
    rangees_.push_back(HauteurRangee(p.EspPortees_Prt, score.Piste(t)->NbCordes, o_.Notation));
    hauteurLigne_ += rangees_.back();
  }
  const cPiste* premiere = pistes_.empty() ? nullptr : score.Piste(pistes_.front());
  ligneCapo_ = p.AffTriplet_Prt &&
               (score.Informations.TripletFeel || (!o_.Multipiste && premiere && premiere->Capo > 0));

  mesures_.resize(static_cast<size_t>(score.NbMesures()));
  for (int m = 1; m <= score.NbMesures(); ++m) Mesurer(score, m);
  Couper(score);
  Paginer(score);
}

void CoucheImpression::Mesurer(const cPartition& score, int m) {
  MesureImp& mi = mesures_[static_cast<size_t>(m - 1)];
  const cMesure& h = *score.Mesure(m);
  double c = 0;
  for (int t : pistes_) {
    for (const cAccord& a : score.MesurePiste(m, t)->Accords()) c = std::max(c, a.DureeTicks);
  }
  double base = o_.Multipiste ? 2.0 : o_.Param.CoefPImp / 10.0;
  double exposant = base > 0 ? std::log2(base) : 0;
  mi.X.assign(pistes_.size(), {});
  mi.Contenu = 0;
  for (size_t i = 0; i < pistes_.size(); ++i) {
    double x = 0;
    for (const cAccord& a : score.MesurePiste(m, pistes_[i])->Accords()) {
      mi.X[i].push_back(x);
      x += c > 0 ? unite_ * std::pow(a.DureeTicks / c, exposant) : unite_;
    }
    mi.Contenu = std::max(mi.Contenu, x);
  }
  // Short beats keep room for their fret numbers.
  double rapport = 0;
  for (size_t i = 0; i < pistes_.size(); ++i) {
    const cMesurePiste& mp = *score.MesurePiste(m, pistes_[i]);
    for (size_t j = 0; j < mi.X[i].size(); ++j) {
      double fin = j + 1 < mi.X[i].size() ? mi.X[i][j + 1] : mi.Contenu;
      double ecart = fin - mi.X[i][j];
      double minimum = LargeurMinimum(mp.Accord(static_cast<int>(j) + 1)->DureeTicks, k_);
      if (ecart > 0) rapport = std::max(rapport, minimum / ecart);
    }
  }
  if (rapport > 1) {
    for (auto& xs : mi.X) {
      for (double& x : xs) x *= rapport;
    }
    mi.Contenu *= rapport;
  }
  mi.Avant = LargeurAvantImpression(score, m, o_.Notation);
  mi.Apres = h.NbRenv > 0 ? 3.5 : (m == score.NbMesures() ? 2.0 : 0.0);
}

void CoucheImpression::Couper(const cPartition& score) {
  const int n = score.NbMesures();
  const double u = LargeurUtile();
  int premiere = 1;
  while (premiere <= n) {
    int derniere = premiere;
    double total = mesures_[static_cast<size_t>(premiere - 1)].Contenu + mesures_[static_cast<size_t>(premiere - 1)].Avant +
                   mesures_[static_cast<size_t>(premiere - 1)].Apres + unite_;
    while (derniere < n && (o_.ForceNbBars <= 0 || derniere - premiere + 1 < o_.ForceNbBars)) {
      const MesureImp& suivante = mesures_[static_cast<size_t>(derniere)];
      double avec = total + suivante.Contenu + suivante.Avant + suivante.Apres + unite_;
      if (avec > u) break;
      total = avec;
      ++derniere;
    }
    LigneImp l;
    l.Premiere = premiere;
    l.Derniere = derniere;
    double fixe = 0, contenu = 0;
    for (int m = premiere; m <= derniere; ++m) {
      fixe += Mesure(m).Avant + Mesure(m).Apres;
      contenu += Mesure(m).Contenu;
    }
    l.Echelle = contenu > 0 ? (u - fixe) / contenu : 1;
    // A last line less than three quarters full keeps its natural width.
    if (derniere == n && l.Echelle > 4.0 / 3.0) l.Echelle = 1;
    double x = 0;
    for (int m = premiere; m <= derniere; ++m) {
      l.XMesure.push_back(x);
      x += Mesure(m).Avant + Mesure(m).Contenu * l.Echelle + Mesure(m).Apres;
    }
    l.Largeur = x;
    lignes_.push_back(std::move(l));
    premiere = derniere + 1;
  }
}

void CoucheImpression::Paginer(const cPartition& score) {
  const cParamImp& p = o_.Param;
  double espaces = p.Esp_Titre_Auteur_Prt + p.Esp_Auteur_Tab_Prt;
  double y = haut_ + 55 + espaces / 2.0 - (ligneCapo_ ? 0 : 8);
  if (p.AffListChord_Prt && !score.ChordList.empty()) {
    double d = 1.6 * 5 * FacteurDiagramme(p.ChordSize_Prt);
    parRangee_ = std::max(1, static_cast<int>(Trunc(LargeurUtile() / (d + 2 * d / 3))));
    int n = static_cast<int>(score.ChordList.size());
    rangeesListe_ = (n + parRangee_ - 1) / parRangee_;
    y += rangeesListe_ * 5 * d / 3 + 15;
  }
  const double bas = hauteur_ - bas_;
  const int nbRangees = static_cast<int>(rangees_.size());
  // A line taller than a page would run off the sheet: its rows are then
  // spread over pages, a page break falling between two rows.
  const bool parRangee = hauteurLigne_ - 30 > bas - (haut_ + 10);
  PageImp page;
  auto nouvellePage = [&] {
    pages_.push_back(std::move(page));
    page = PageImp{};
    page.Numero = static_cast<int>(pages_.size()) + 1;
    y = haut_ + 10;
  };
  for (size_t i = 0; i < lignes_.size(); ++i) {
    if (!parRangee) {
      page.Lignes.push_back(static_cast<int>(i));
      page.YLignes.push_back(y);
      page.Rangees.emplace_back(0, nbRangees - 1);
      y += hauteurLigne_;
      if (y + hauteurLigne_ - 30 > bas && i + 1 < lignes_.size()) nouvellePage();
      continue;
    }
    for (int r = 0; r < nbRangees; ++r) {
      const double h = rangees_[static_cast<size_t>(r)];
      if (!page.Lignes.empty() && y + h - 30 > bas) nouvellePage();
      if (page.Lignes.empty() || page.Lignes.back() != static_cast<int>(i)) {
        page.Lignes.push_back(static_cast<int>(i));
        page.YLignes.push_back(y);
        page.Rangees.emplace_back(r, r);
      } else {
        page.Rangees.back().second = r;
      }
      y += h;
    }
  }
  pages_.push_back(std::move(page));
}

PlagePages LirePlagePages(bool tout, const std::string& debut, const std::string& fin) {
  if (tout) return {1, 0};
  auto nombre = [](const std::string& s) {
    int v = 0;
    auto [q, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && q == s.data() + s.size() ? v : 0;
  };
  int a = nombre(debut);
  int b = fin.empty() ? a : nombre(fin);
  if (b < a) std::swap(a, b);
  return {a, b};
}

}  // namespace fw::view
