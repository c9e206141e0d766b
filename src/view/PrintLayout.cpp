#include "view/PrintLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/Rounding.h"
#include "model/Staff.h"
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

double LargeurNoire(int densite, double k) {
  static constexpr double kNoire[kNbDensites] = {7.5, 5.6, 4.6};
  return kNoire[std::clamp(densite, 0, kNbDensites - 1)] * k;
}

double MmParPixelImpression(int densite) {
  static constexpr double kMm[kNbDensites] = {0.275, 0.24, 0.22};
  return kMm[std::clamp(densite, 0, kNbDensites - 1)];
}

double MmParPixel(int espLignes) { return 2.75 / std::max(espLignes, 1); }

double LargeurAvantImpression(const cPartition& score, int m, bool notation, double mmPx) {
  return DecalagePremierTemps(score, m, 1, notation, kAvantPremierTempsImp) * mmPx;
}

namespace {

// Pixel size of a font of the painters (96 per inch) and its line height.
int PixelsPolice(const FontSetting& f) { return std::max(1, static_cast<int>(std::lround(f.Size * 96.0 / 72.0))); }
int HauteurPolice(const FontSetting& f) { return static_cast<int>(std::ceil(PixelsPolice(f) * 1.15)); }

// The fret text of a slot as the tablature prints it (width only matters).
std::string TexteCaseImp(const cNote& n) {
  std::string t;
  if (n.TypeNote == NOTE_NORMALE) t = std::to_string(n.Case);
  else if (n.TypeNote == NOTE_MORTE) t = "x";
  else if (n.TypeNote == NOTE_LIEE) t = "L";
  else return {};
  return n.Sugeree ? "(" + t + ")" : t;
}

}  // namespace

double CoucheImpression::Largeur(const FontSetting& f, const std::string& t) const {
  if (t.empty()) return 0;
  if (o_.LargeurTexte) return o_.LargeurTexte(f, t) * mmPx_;
  // Estimate: an average glyph is 0.56 of the em (bold a little wider).
  return static_cast<double>(t.size()) * PixelsPolice(f) * (f.Bold ? 0.6 : 0.56) * mmPx_;
}

CoucheImpression::CoucheImpression(const cPartition& score, const OptionsImpression& options) : o_(options) {
  const cParamImp& p = o_.Param;
  z_ = ZoomImpression(p.GlobalProportions_Prt);
  k_ = FacteurK(p.CoefEspAff_Prt);
  noire_ = LargeurNoire(o_.Param.Densite_Prt, k_);
  mmPx_ = MmParPixelImpression(o_.Param.Densite_Prt);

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
  const cPiste* premiere = pistes_.empty() ? nullptr : score.Piste(pistes_.front());
  ligneCapo_ = p.AffTriplet_Prt &&
               (score.Informations.TripletFeel || (!o_.Multipiste && premiere && premiere->Capo > 0));

  mesures_.resize(static_cast<size_t>(score.NbMesures()));
  for (int m = 1; m <= score.NbMesures(); ++m) Mesurer(score, m);
  Couper(score);
  for (LigneImp& l : lignes_) Hauteurs(score, l);
  Paginer(score);
}

void CoucheImpression::Mesurer(const cPartition& score, int m) {
  MesureImp& mi = mesures_[static_cast<size_t>(m - 1)];
  const cMesure& h = *score.Mesure(m);
  const size_t nbPistes = pistes_.size();

  // Every beat of every printed track starts on a column of one time grid,
  // so that simultaneous beats line up; a column is as wide as the time to
  // the next one asks (longer notes get more room, not proportionally more).
  std::vector<std::vector<double>> debuts(nbPistes);
  double fin = 0;
  for (size_t i = 0; i < nbPistes; ++i) {
    double t = 0;
    for (const cAccord& a : score.MesurePiste(m, pistes_[i])->Accords()) {
      debuts[i].push_back(t);
      t += std::max(a.DureeTicks, 1.0);
    }
    fin = std::max(fin, t);
  }
  std::vector<double> colonnes;
  for (const auto& d : debuts) colonnes.insert(colonnes.end(), d.begin(), d.end());
  std::sort(colonnes.begin(), colonnes.end());
  colonnes.erase(std::unique(colonnes.begin(), colonnes.end(), [](double a, double b) { return b - a < 0.5; }),
                 colonnes.end());
  const size_t nc = colonnes.size();
  auto colonne = [&](double t) {
    auto it = std::lower_bound(colonnes.begin(), colonnes.end(), t - 0.5);
    return static_cast<size_t>(it - colonnes.begin());
  };
  const double base = std::clamp(o_.Param.CoefPImp / 10.0, 1.0, 2.0);
  const double exposant = std::log2(base);
  // Widths of the columns; the last one runs to the end of the measure.
  std::vector<double> w(nc);
  for (size_t c = 0; c < nc; ++c) {
    double ecart = (c + 1 < nc ? colonnes[c + 1] : fin) - colonnes[c];
    w[c] = noire_ * std::pow(std::max(ecart, 1.0) / 480.0, exposant);
  }
  // Room the marks of a beat need before the next beat that carries the
  // same kind of mark: the span from column a to b (b == nc: the end of the
  // measure) is widened to `besoin` millimetres.
  auto exiger = [&](size_t a, size_t b, double besoin) {
    double actuel = 0;
    for (size_t c = a; c < b && c < nc; ++c) actuel += w[c];
    if (actuel <= 0 || actuel >= besoin) return;
    for (size_t c = a; c < b && c < nc; ++c) w[c] *= besoin / actuel;
  };
  const cParamImp& pa = o_.Param;
  // Texts start a little left of their beat, all by the same distance:
  // two of a kind need their width and a gap between beats.
  const double ecartTexte = 0.9;
  for (int passe = 0; passe < 2; ++passe) {
    for (size_t i = 0; i < nbPistes; ++i) {
      const cMesurePiste& mp = *score.MesurePiste(m, pistes_[i]);
      const int n = mp.NbAccords();
      std::vector<double> largeurs(static_cast<size_t>(n));
      for (int j = 0; j < n; ++j) {
        const cAccord& a = *mp.Accord(j + 1);
        double l = a.Statut == ACCORD_SILENCE ? 2.0 : 1.2;
        for (int k = 1; k <= a.NbNotes(); ++k) {
          const std::string t = TexteCaseImp(*a.Note(k));
          if (!t.empty()) l = std::max(l, Largeur(pa.FontNotes_Prt, t));
        }
        largeurs[static_cast<size_t>(j)] = l;
      }
      // Fret numbers of neighbouring beats.
      for (int j = 0; j < n; ++j) {
        size_t a = colonne(debuts[i][static_cast<size_t>(j)]);
        size_t b = j + 1 < n ? colonne(debuts[i][static_cast<size_t>(j) + 1]) : nc;
        double suivant = j + 1 < n ? largeurs[static_cast<size_t>(j) + 1] / 2 : 0.6;
        exiger(a, b, largeurs[static_cast<size_t>(j)] / 2 + suivant + 0.7);
      }
      // Texts of one kind: lyrics lines, chord names, diagrams, beat texts.
      auto rangee = [&](const std::function<double(const cAccord&)>& largeur) {
        int precedent = -1;
        double besoin = 0;
        for (int j = 0; j <= n; ++j) {
          double l = j < n ? largeur(*mp.Accord(j + 1)) : 0;
          if (j < n && l <= 0) continue;
          if (precedent >= 0) {
            size_t a = colonne(debuts[i][static_cast<size_t>(precedent)]);
            size_t b = j < n ? colonne(debuts[i][static_cast<size_t>(j)]) : nc;
            // At the end of the measure the text may reach over the next bar line's room.
            exiger(a, b, j < n ? besoin : besoin - 2.0);
          }
          precedent = j;
          besoin = l + ecartTexte;
        }
      };
      for (int k = 1; k <= 5; ++k) {
        rangee([&](const cAccord& a) { return Largeur(pa.FontLyrics_Prt, a.Syllabe(k)); });
      }
      if (pa.AffTxt_Prt) {
        rangee([&](const cAccord& a) { return a.Texte ? Largeur(pa.FontTxt_Prt, a.Texte->Texte) : 0.0; });
      }
      const int tailleDiag = cParamEcran{}.TypeDiag == 1 ? 7 : cParamEcran{}.TypeDiag == 2 ? 6 : 5;
      const double diagramme = 6 * tailleDiag * mmPx_;
      rangee([&](const cAccord& a) {
        if (!a.Diagramme) return 0.0;
        const ChordRecord& ch = a.Diagramme->Accord;
        bool grille = pa.AffDiag_Prt && !(std::all_of(ch.Cases.begin(), ch.Cases.begin() + 6,
                                                         [](int32_t v) { return v == -1; }) &&
                                             ch.TypeAccord == 12);
        if (grille) return std::max(diagramme, pa.AffChordsName_Prt ? Largeur(pa.FontAccDiag_Prt, ch.Nom) : 0.0);
        return pa.AffChordsName_Prt ? Largeur(pa.FontAcc_Prt, ch.Nom) : 0.0;
      });
    }
  }
  mi.X.assign(nbPistes, {});
  std::vector<double> x(nc + 1, 0);
  for (size_t c = 0; c < nc; ++c) x[c + 1] = x[c] + w[c];
  for (size_t i = 0; i < nbPistes; ++i) {
    for (double t : debuts[i]) mi.X[i].push_back(x[colonne(t)]);
  }
  mi.Contenu = nc > 0 ? x[nc] : noire_;
  mi.Avant = LargeurAvantImpression(score, m, o_.Notation, mmPx_);
  mi.Apres = h.NbRenv > 0 ? 3.5 : (m == score.NbMesures() ? 2.0 : 0.0);
}

void CoucheImpression::Couper(const cPartition& score) {
  const int n = score.NbMesures();
  const double u = LargeurUtile();
  auto largeur = [&](int m) { return Mesure(m).Contenu + Mesure(m).Avant + Mesure(m).Apres; };
  // Each line's staff opens with its clef and key.
  auto cle = [&](int m) {
    return o_.Notation && m > 1 ? LargeurCleDebutLigne(score, m, 1, kAvantPremierTempsImp) * mmPx_ : 0.0;
  };
  int premiere = 1;
  while (premiere <= n) {
    int derniere = premiere;
    double total = largeur(premiere) + cle(premiere);
    while (derniere < n && (o_.ForceNbBars <= 0 || derniere - premiere + 1 < o_.ForceNbBars)) {
      double avec = total + largeur(derniere + 1);
      // With a forced count the bars are squeezed onto the line.
      if (o_.ForceNbBars <= 0 && avec > u) break;
      total = avec;
      ++derniere;
    }
    LigneImp l;
    l.Premiere = premiere;
    l.Derniere = derniere;
    l.Cle = cle(premiere);
    double fixe = l.Cle, contenu = 0;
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
      x += Mesure(m).Avant + Mesure(m).Contenu * l.Echelle + Mesure(m).Apres + (m == premiere ? l.Cle : 0.0);
    }
    l.Largeur = x;
    lignes_.push_back(std::move(l));
    premiere = derniere + 1;
  }
}

void CoucheImpression::Hauteurs(const cPartition& score, LigneImp& l) const {
  const cParamImp& pa = o_.Param;
  const cParamEcran ecran;  // the painters' distances before the print extras
  auto pixels = [this](double mm) { return static_cast<int>(std::lround(mm / mmPx_)); };
  const int hAcc = HauteurPolice(pa.FontAcc_Prt);
  const int hTxt = HauteurPolice(pa.FontTxt_Prt);
  const int hLyr = HauteurPolice(pa.FontLyrics_Prt);
  const int hRenv = HauteurPolice(pa.FontRenv_Prt);
  const int hNom = HauteurPolice(FontSetting{"Arial", 7, false, false, 0});
  l.Rangees.clear();
  l.Hauteur = 0;
  for (size_t i = 0; i < pistes_.size(); ++i) {
    const int t = pistes_[i];
    const cPiste& piste = *score.Piste(t);
    bool effets = false, noms = false, diagrammes = false, textes = false, volta = false, tolets = false;
    bool renvois = false, doigtes = false;
    int lignesParoles = 0, sous = 0;
    int pasHaut = -1000, pasBas = 1000;
    const int cle = DecalageCle(piste);
    for (int m = l.Premiere; m <= l.Derniere; ++m) {
      const cMesure& h = *score.Mesure(m);
      volta = volta || h.FinAlternative > 0;
      const cMesurePiste& mp = *score.MesurePiste(m, t);
      // The repeat count stands right of the last beat, over the string
      // lines; a chord or text there has to go above it.
      if (h.NbRenv > 1 && i == 0 && mp.NbAccords() > 0) {
        const cAccord& a = *mp.Accord(mp.NbAccords());
        renvois = renvois || a.Diagramme || a.Texte;
      }
      for (const cAccord& a : mp.Accords()) {
        if (a.NTolet > 1) tolets = true;
        if (a.Texte && pa.AffTxt_Prt) textes = true;
        if (a.Diagramme) {
          const ChordRecord& ch = a.Diagramme->Accord;
          bool sansGrille = std::all_of(ch.Cases.begin(), ch.Cases.begin() + 6, [](int32_t v) { return v == -1; }) &&
                            ch.TypeAccord == 12;
          if (pa.AffDiag_Prt && !sansGrille) diagrammes = true;
          if (pa.AffDiag_Prt && !sansGrille && ch.AfficherDoigte) doigtes = true;
          else if (pa.AffChordsName_Prt) noms = true;
        }
        for (int k = 1; k <= 5; ++k) {
          if (!a.Syllabe(k).empty()) lignesParoles = std::max(lignesParoles, k);
        }
        int doigts = 0, droite = 0;
        if (a.EffetsAccord) {
          const cEffets_Accord& ea = *a.EffetsAccord;
          if (ea.FadeIn || ea.TapSlapPop || ea.TremoloBar || ea.WideVibrato) effets = true;
          if (ea.PickStroke > 0) doigts += 8;
        }
        for (int k = 1; k <= a.NbNotes() && k <= piste.NbCordes; ++k) {
          const cNote& n = *a.Note(k);
          if (n.TypeNote == NOTE_VIDE) continue;
          if (n.DoigteMG >= 0) doigts += 12;
          if (n.DoigteMD >= 0) droite = 8;
          if (n.EffetsNote) {
            const cEffets_Note& en = *n.EffetsNote;
            // Marks over the strings; bends and hammer-on labels reach above
            // the first string only from the two highest strings.
            if (en.Vibrato || en.PalmMute || en.TrillCase >= 0 || en.Harmonic) effets = true;
            // A bend's amount moves up out of the way of fret numbers, as
            // far as above the first string.
            if (en.Bend || (en.HOPO && k <= 2)) effets = true;
          }
        }
        sous = std::max(sous, doigts + droite);
      }
      if (o_.Notation) {
        for (const auto& table : CalculerPortee(score, m, t)) {
          for (const NotePortee& np : table) {
            pasHaut = std::max(pasHaut, np.Pas + cle);
            pasBas = std::min(pasBas, np.Pas + cle);
          }
        }
      }
    }
    RangeeImp r;
    // Above the strings, from the strings up: effect labels, chord names
    // and diagrams, texts, the alternate-ending bracket; the repeat count
    // sits with the effect labels. Texts are drawn from their top.
    int niveau = 7;  // fret texts reach 6 pixels above the first string
    if (effets) niveau = 22;
    if (renvois) niveau = std::max(niveau, 24);
    r.EspNomAc = std::max(ecran.EspNomAc + pixels(pa.EspNomAc_Prt / 3.0), hAcc - 7 + niveau + 1);
    int accords = niveau;
    if (noms) accords = r.EspNomAc + 7;
    // The diagram's box at the print size (pixels between strings s), from
    // its lowest mark (the name under the fingering row) to its top mark.
    const int s = ecran.TypeDiag == 1 ? 7 : ecran.TypeDiag == 2 ? 6 : 5;
    const int dy = s == 5 ? 29 : 27, dt = s == 5 ? 0 : s == 6 ? 7 : 12, croix = s == 5 ? 4 : s == 6 ? 5 : 6;
    const int dessous = -dy - dt + 5 * s + 1 + (doigtes ? 9 : 0) + hNom;  // below y - EspDiagAc
    const int dessus = dy + dt + 2 + croix;                // above y - EspDiagAc
    r.EspDiagAc = std::max(ecran.EspDiagAc + pixels(pa.EspDiagAc_Prt / 3.0), dessous + niveau + 1);
    if (diagrammes) accords = std::max(accords, r.EspDiagAc + dessus);
    r.EspTexte = std::max(ecran.EspTexte + pixels(pa.EspTexte_Prt / 3.0), hTxt - 6 + accords + 1);
    int haut = accords;
    if (textes) haut = r.EspTexte + 6;
    r.Volta = std::max(47, haut + hRenv + 3);
    if (volta && i == 0) haut = r.Volta + 1;
    r.Haut = haut + 2;
    // Below the strings: the rhythm lane, tuplet numbers, lyrics, pick
    // strokes and fingerings.
    int dessousTab = 27 + (tolets ? 12 : 4);
    if (lignesParoles > 0) {
      r.Paroles = tolets ? 7 : 0;
      dessousTab = 27 + r.Paroles + lignesParoles * (hLyr - 1) + 2 + (sous > 0 && lignesParoles < 5 ? 5 : 1);
    }
    dessousTab += sous;
    if (o_.Notation) {
      // Notes above the staff with their up stems and flags; below it,
      // ledger lines and heads.
      // A stem up is 22 pixels long over its note; a note reaches 4 under its line.
      // Tuplet numbers stand over the stems.
      const int dessusPortee = std::max(8, (pasHaut - 38) * 7 / 2 + 26 + (tolets ? 12 : 0));
      r.Ecart = dessousTab + dessusPortee;
      r.Bas = std::max(8, (30 - pasBas) * 7 / 2 + 8) + (tolets ? 6 : 0);
    } else {
      r.Ecart = dessousTab;
      r.Bas = 0;
    }
    const int cordes = std::max(piste.NbCordes, 1) - 1;
    r.Hauteur = (r.Haut + cordes * kEspLignesImp + r.Ecart + (o_.Notation ? 28 + r.Bas : 0)) * mmPx_ +
                pa.EspPortees_Prt / 2.0;
    l.Hauteur += r.Hauteur;
    l.Rangees.push_back(r);
  }
}

void CoucheImpression::Paginer(const cPartition& score) {
  const cParamImp& p = o_.Param;
  const cInformations& info = score.Informations;
  double espaces = p.Esp_Titre_Auteur_Prt + p.Esp_Auteur_Tab_Prt;
  // The title block: the title line, the author and instructions line under
  // it, and the triplet-feel or capo line.
  double y = haut_;
  const bool titre = p.AffTitre_Prt && !info.Titre.empty();
  const bool auteur = (p.AffAuteur_Prt && !info.Auteur.empty()) || (p.AffComment_Prt && !info.Instructions.empty());
  if (titre || auteur || ligneCapo_) y = haut_ + 26 + espaces / 2.0 + (ligneCapo_ ? 7 : 0);
  if (p.AffListChord_Prt && !score.ChordList.empty()) {
    double d = 1.6 * 5 * FacteurDiagramme(p.ChordSize_Prt);
    parRangee_ = std::max(1, static_cast<int>(Trunc(LargeurUtile() / (d + 2 * d / 3))));
    int n = static_cast<int>(score.ChordList.size());
    rangeesListe_ = (n + parRangee_ - 1) / parRangee_;
    y += rangeesListe_ * 5 * d / 3 + 15;
  }
  debutMusique_ = y;
  // The page number's line at the foot stays clear of the music.
  const double pied = p.AffNumP_Prt ? HauteurPolice(p.FontNumPage_Prt) * mmPx_ + 2 : 0;
  basMusique_ = hauteur_ - bas_ - pied;
  const double bas = basMusique_;
  const double hautPage = haut_;
  const int nbRangees = static_cast<int>(pistes_.size());
  PageImp page;
  auto nouvellePage = [&] {
    pages_.push_back(std::move(page));
    page = PageImp{};
    page.Numero = static_cast<int>(pages_.size()) + 1;
    y = hautPage;
  };
  auto hautRangee = [&](const LigneImp& l, int r) {
    return (l.Rangees[static_cast<size_t>(r)].Haut) * mmPx_ + p.EspPortees_Prt / 4.0;
  };
  for (size_t i = 0; i < lignes_.size(); ++i) {
    const LigneImp& l = lignes_[i];
    // A system goes whole on a page; only one taller than a page is spread
    // over pages, a page break falling between two rows.
    if (l.Hauteur <= bas - hautPage) {
      if (!page.Lignes.empty() && y + l.Hauteur > bas) nouvellePage();
      page.Lignes.push_back(static_cast<int>(i));
      page.YLignes.push_back(y + hautRangee(l, 0));
      page.Rangees.emplace_back(0, nbRangees - 1);
      y += l.Hauteur + espaceSystemes_;
      continue;
    }
    for (int r = 0; r < nbRangees; ++r) {
      const double h = l.Rangees[static_cast<size_t>(r)].Hauteur;
      if (!page.Lignes.empty() && y + h > bas) nouvellePage();
      if (page.Lignes.empty() || page.Lignes.back() != static_cast<int>(i)) {
        page.Lignes.push_back(static_cast<int>(i));
        page.YLignes.push_back(y + hautRangee(l, r));
        page.Rangees.emplace_back(r, r);
      } else {
        page.Rangees.back().second = r;
      }
      y += h;
    }
    y += espaceSystemes_;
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
