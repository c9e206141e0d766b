// The diagram generator. It walks every combination of candidate frets in
// the documented order (string 6 slowest, string 1 fastest), but cuts a
// branch as soon as no completion of it could be accepted, so the list is
// the one a full enumeration gives while the search stays interactive.
#include "tools/ChordSearch.h"

#include <algorithm>
#include <cstdint>

namespace fw {

// Only the first Nb entries are compared, so unused slots never affect equality.
bool Barres::operator==(const Barres& o) const {
  if (Nb != o.Nb) return false;
  for (int i = 0; i < Nb; ++i) {
    const Barre &a = Liste[i], &b = o.Liste[i];
    if (a.Case != b.Case || a.Debut != b.Debut || a.Fin != b.Fin) return false;
  }
  return true;
}

// Each barre starts on string 1 and runs to the last string holding its fret before the first
// string that sounds lower. Muted strings do not stop it; an open string does. Example: frets
// 3,3,4,5,5,3,- at position 3 give one barre at fret 3 over strings 1 .. 6, while frets 4 and 5
// stop at string 1.
Barres DetecterBarres(const Frettes& cases, int position) {
  Barres b;
  for (int fret = position; fret <= position + 4 && b.Nb < MAX_BARRES; ++fret) {
    if (fret <= 0 || std::find(cases.begin(), cases.end(), fret) == cases.end()) continue;
    int nb = 0, derniere = 0;
    for (int s = 1; s <= MAX_CORDES; ++s) {
      const int f = cases[s - 1];
      if (f < 0) continue;
      if (f < fret) break;
      if (f == fret) {
        ++nb;
        derniere = s;
      }
    }
    // A lone note at a fret keeps its own finger.
    if (nb >= 2) b.Liste[b.Nb++] = {fret, 1, derniere};
  }
  return b;
}

namespace {

bool Couverte(const Barres& b, int corde, int fret) {
  for (int i = 0; i < b.Nb; ++i) {
    const Barre& x = b.Liste[i];
    if (x.Case == fret && corde >= x.Debut && corde <= x.Fin) return true;
  }
  return false;
}

// Gives a pitch class 0 .. 11 for negative values too: -1 gives 11.
int Classe(int hauteur) { return ((hauteur % 12) + 12) % 12; }

// The Simple and Moyen lists add limits that power chords never get.
bool ModeRestreint(const ContexteJeu& ctx) { return ctx.Mode != ModeListe::Tout && ctx.Type != TYPE_5; }

}  // namespace

// The first rule that fails rejects the diagram. A track with no strings fails at once, and the
// bass string is clamped into 1 .. n.
bool EstJouable(const Frettes& cases, const Barres& barres, int position, int corde_basse, const ContexteJeu& ctx) {
  const Manche& m = *ctx.manche;
  const int n = std::clamp(m.NbCordes, 0, MAX_CORDES);
  if (n < 1) return false;
  const int t = std::clamp(corde_basse, 1, n);
  auto hauteur = [&](int s) { return m.Accordage[s - 1] + cases[s - 1]; };

  // Two neighbouring sounding strings between string 1 and the bass that give the same pitch
  // reject the diagram.
  for (int s = 1; s < t; ++s) {
    if (cases[s - 1] >= 0 && cases[s] >= 0 && hauteur(s) == hauteur(s + 1)) return false;
  }
  int plusHaute = 0, plusBasse = 0;
  for (int s = 1; s <= n; ++s) {
    const int f = cases[s - 1];
    if (f <= 0) continue;
    plusHaute = std::max(plusHaute, f);
    plusBasse = plusBasse == 0 ? f : std::min(plusBasse, f);
  }
  // Outside power chords, positions 2 .. 5 drop diagrams whose fretted notes all lie below fret 6,
  // since these fit within frets 1 .. 5, the window of position 1.
  if (ctx.Type != TYPE_5 && position >= 2 && position <= 5 && plusHaute < 6) return false;

  // One finger per barre plus one per fretted note that no barre covers; surP and surP4 count
  // notes on the window's first and fifth frets.
  int doigts = barres.Nb, surP = 0, surP4 = 0;
  for (int s = 1; s <= n; ++s) {
    const int f = cases[s - 1];
    if (f <= 0) continue;
    if (!Couverte(barres, s, f)) ++doigts;
    if (f == position) ++surP;
    if (f == position + 4) ++surP4;
  }
  if (doigts > 4) return false;
  // Four fingers stretched across the whole window are kept only for two notes on its edge frets
  // with no barre.
  if (doigts == 4 && surP > 0 && surP4 > 0 && (surP + surP4 > 2 || barres.Nb > 0)) return false;

  // The span ignores open strings: frets 2 and 5 span 4, over the Simple limit of 3 but within the
  // Moyen one.
  if (ModeRestreint(ctx) && plusHaute > 0) {
    const int limite = ctx.Mode == ModeListe::Simple ? 3 : 4;
    if (plusHaute - plusBasse + 1 > limite) return false;
  }

  // A power chord is read from its lowest sounding string b and the two strings above it, both
  // fretted. Over an open bass those two must stay at fret 3 or lower. Strings b and b-1 must
  // differ in pitch class, and above position 1 the position fret must be played.
  if (ctx.Type == TYPE_5) {
    int b = 0;
    for (int s = n; s >= 1 && b == 0; --s)
      if (cases[s - 1] >= 0) b = s;
    if (b < 3) return false;
    const int f0 = cases[b - 1], f1 = cases[b - 2], f2 = cases[b - 3];
    if (f1 < 1 || f2 < 1) return false;
    if (f0 == 0 && (f1 > 3 || f2 >= 4)) return false;
    if (Classe(hauteur(b - 1)) == Classe(hauteur(b))) return false;
    if (position >= 2 && std::find(cases.begin(), cases.begin() + n, position) == cases.begin() + n) return false;
  }
  return true;
}

// Example: tonic 0 with checked intervals 0, 4, 7, 10, 14 gives 0, 4, 7, 10, 2. Degrees with a
// negative interval are left out, and a repeated pitch class is listed once.
std::vector<int> TonsVoulus(const DescriptionAccord& d, const EtatAccord& e) {
  std::vector<int> tons;
  if (d.Tonique < 0 || d.Tonique >= TONIQUE_PERSO) return tons;
  for (int i = 0; i < NB_DEGRES; ++i) {
    if (!d.TonsCoches[i] || e.Tons[i] < 0) continue;
    const int ton = (d.Tonique + e.Tons[i]) % 12;
    if (std::find(tons.begin(), tons.end(), ton) == tons.end()) tons.push_back(ton);
  }
  return tons;
}

// Only the first six tones are searched: with tones 0, 4, 7 a bass of 4 gives 1.
int RenversementDeLaBasse(int basse, const std::vector<int>& tons) {
  for (int k = 0; k < static_cast<int>(tons.size()) && k <= 5; ++k)
    if (tons[k] == basse) return k;
  return -1;
}

// Slots past Nb are written as zeros.
void EcrireBarres(const Barres& b, ChordRecord& r) {
  r.NbBarres = static_cast<uint8_t>(b.Nb);
  for (int i = 0; i < MAX_BARRES; ++i) {
    const bool present = i < b.Nb;
    r.BarreCase[i] = present ? static_cast<uint8_t>(b.Liste[i].Case) : 0;
    r.BarreDebut[i] = present ? static_cast<uint8_t>(b.Liste[i].Debut) : 0;
    r.BarreFin[i] = present ? static_cast<uint8_t>(b.Liste[i].Fin) : 0;
  }
}

// The stored count is capped at MAX_BARRES so it cannot run past Liste.
Barres LireBarres(const ChordRecord& r) {
  Barres b;
  for (int i = 0; i < std::min<int>(r.NbBarres, MAX_BARRES); ++i) {
    b.Liste[b.Nb++] = {r.BarreCase[i], r.BarreDebut[i], r.BarreFin[i]};
  }
  return b;
}

namespace {

// One search: the description's tones on one track in one list mode.
class Recherche {
 public:
  // voulus has bit c set for each wanted pitch class c. requis_ is the fewest sounding strings a
  // diagram may have.
  Recherche(const DescriptionAccord& d, const Manche& m, ModeListe mode, uint16_t voulus, const std::string& nom,
            std::vector<ChordRecord>& sortie)
      : d_(d), m_(m), voulus_(voulus), nom_(nom), sortie_(sortie) {
    ctx_.manche = &m_;
    ctx_.Type = d.Type;
    ctx_.Mode = mode;
    n_ = std::clamp(m.NbCordes, 0, MAX_CORDES);
    restreint_ = ModeRestreint(ctx_);
    limiteEtendue_ = mode == ModeListe::Simple ? 3 : 4;
    requis_ = d.Type == TYPE_5 ? 3 : 4;
  }

  // For each position, from 1 outward, the bass string runs from 7 down to 4, skipping strings the
  // track lacks. The bass fret runs through open and the window's first four frets, keeping only
  // frets that sound the description's bass. The nesting of these loops and each string's
  // candidate order fix the list order, which ends at MAX_SOLUTIONS.
  void Lancer() {
    for (p_ = 1; p_ <= NB_POSITIONS && !Plein(); ++p_) {
      PreparerCandidats();
      for (int t = MAX_CORDES; t >= 4 && !Plein(); --t) {
        if (t > n_) continue;
        for (int f : {0, p_, p_ + 1, p_ + 2, p_ + 3}) {
          if (Plein()) break;
          if (Classe(m_.Accordage[t - 1] + f) != d_.Basse) continue;
          // A power chord's open bass belongs to position 1 only.
          if (d_.Type == TYPE_5 && f == 0 && p_ != 1) continue;
          t_ = t;
          f_.fill(-1);
          f_[t - 1] = f;
          Explorer(t - 1, 1u << Classe(m_.Accordage[t - 1] + f), 1);
        }
      }
    }
  }

 private:
  bool Plein() const { return static_cast<int>(sortie_.size()) >= MAX_SOLUTIONS; }
  int Hauteur(int s, int f) const { return m_.Accordage[s - 1] + f; }
  bool Voulue(int s, int f) const { return (voulus_ >> Classe(Hauteur(s, f))) & 1u; }

  // Each string's candidates are muted first, then open, then window frets p .. p+4, keeping only
  // wanted pitch classes, so every sounding note is a chord tone. tous_ keeps them all and
  // parcourus_ those the search may place. unionClasses_[s] gathers the classes strings 1 .. s
  // could add; unionClasses_[0] is empty.
  void PreparerCandidats() {
    unionClasses_[0] = 0;
    for (int s = 1; s <= n_; ++s) {
      auto& tous = tous_[s - 1];
      auto& parcourus = parcourus_[s - 1];
      tous.clear();
      parcourus.clear();
      tous.push_back(-1);
      if (Voulue(s, 0)) tous.push_back(0);
      for (int f = p_; f <= p_ + 4; ++f)
        if (Voulue(s, f)) tous.push_back(f);
      uint16_t classes = 0;
      for (int f : tous) {
        // From position 6 on the simpler lists keep open strings out of the chord.
        if (f == 0 && restreint_ && p_ >= 6) continue;
        parcourus.push_back(f);
        if (f >= 0) classes = static_cast<uint16_t>(classes | (1u << Classe(Hauteur(s, f))));
      }
      unionClasses_[s] = static_cast<uint16_t>(unionClasses_[s - 1] | classes);
    }
  }

  // Fewest fingers any completion of strings 1 .. s-1 could need: per fret,
  // notes beyond a lower fret each take a finger, and the notes before it at
  // least one (a barre at best).
  int BorneDoigts(int s) const {
    int total = 0;
    for (int fret = p_; fret <= p_ + 4; ++fret) {
      // arret is the first string from s to the bass holding a lower sounding fret, or t_+1 when
      // there is none. Notes at this fret before it can share one barre, since a barre stops
      // there.
      int arret = t_ + 1;
      for (int x = s; x <= t_; ++x) {
        const int f = f_[x - 1];
        if (f >= 0 && f < fret) {
          arret = x;
          break;
        }
      }
      int avant = 0, apres = 0;
      for (int x = s; x <= t_; ++x) {
        if (f_[x - 1] != fret) continue;
        if (x < arret) ++avant;
        else ++apres;
      }
      total += apres + (avant > 0 ? 1 : 0);
    }
    return total;
  }

  // String s has just been set and strings s .. t_ are fixed. Returns true when no choice for
  // strings 1 .. s-1 could pass Evaluer.
  bool BrancheMorte(int s, uint16_t classes, int sonnantes) const {
    const int f = f_[s - 1];
    if (f >= 0 && f_[s] >= 0 && Hauteur(s, f) == Hauteur(s + 1, f_[s])) return true;
    // Restricted lists reject a muted string that lies between a sounding string s and the bass.
    if (restreint_ && s + 1 < t_ && f_[s] < 0 && f >= 0) return true;
    // There are too few strings left even if all sound: with requis_ 4, two sounding strings at s
    // = 2 reach only 3.
    if (sonnantes + (s - 1) < requis_) return true;
    if (d_.Type == TYPE_5 && sonnantes > 3) return true;
    // Some wanted pitch class neither sounds yet nor can come from strings 1 .. s-1.
    if (((classes | unionClasses_[s - 1]) & voulus_) != voulus_) return true;
    if (restreint_) {
      int bas = 0, haut = 0;
      for (int x = s; x <= t_; ++x) {
        const int g = f_[x - 1];
        if (g <= 0) continue;
        haut = std::max(haut, g);
        bas = bas == 0 ? g : std::min(bas, g);
      }
      if (haut > 0 && haut - bas + 1 > limiteEtendue_) return true;
    }
    return BorneDoigts(s) > 4;
  }

  // Walks the strings depth first from s down to 1. Before returning, the call resets string s to
  // muted.
  void Explorer(int s, uint32_t classes, int sonnantes) {
    if (s == 0) {
      Evaluer(static_cast<uint16_t>(classes), sonnantes);
      return;
    }
    for (int f : parcourus_[s - 1]) {
      if (Plein()) return;
      f_[s - 1] = f;
      const uint32_t c = f >= 0 ? classes | (1u << Classe(Hauteur(s, f))) : classes;
      const int n = sonnantes + (f >= 0 ? 1 : 0);
      if (!BrancheMorte(s, static_cast<uint16_t>(c), n)) Explorer(s - 1, c, n);
    }
    f_[s - 1] = -1;
  }

  void Evaluer(uint16_t classes, int sonnantes) {
    // Power chords need exactly three sounding strings and other chords at least four.
    if (d_.Type == TYPE_5 ? sonnantes != 3 : sonnantes < 4) return;
    if ((classes & voulus_) != voulus_) return;
    // Except at the first and last positions, the diagram must play the position's own fret, so
    // its window starts on a played fret.
    if (d_.Type != TYPE_5 && p_ != 1 && p_ != NB_POSITIONS &&
        std::find(f_.begin(), f_.end(), p_) == f_.end()) {
      return;
    }
    const Barres barres = DetecterBarres(f_, p_);
    if (!EstJouable(f_, barres, p_, t_, ctx_)) return;
    // Restricted lists drop the diagram when a muted string above the bass could take any
    // candidate and still be playable. This includes open strings that parcourus_ leaves out.
    if (restreint_) {
      // A fuller diagram wins over the same one with a muted string.
      for (int s = 1; s < t_; ++s) {
        if (f_[s - 1] >= 0) continue;
        Frettes g = f_;
        for (int c : tous_[s - 1]) {
          if (c < 0) continue;
          g[s - 1] = c;
          if (EstJouable(g, DetecterBarres(g, p_), p_, t_, ctx_)) return;
        }
      }
    }
    ChordRecord r;
    r.Diese = d_.Diese ? 1 : 0;
    r.Tonique = static_cast<uint8_t>(d_.Tonique);
    r.TypeAccord = static_cast<uint8_t>(d_.Type);
    r.Extension = static_cast<uint8_t>(d_.Extension);
    r.Basse = d_.Basse;
    r.AlterationExtension = d_.AlterationExtension;
    r.Add = d_.Add ? 1 : 0;
    r.Nom = nom_.substr(0, ChordRecord::kLongueurNom);
    r.AlterationQuinte = static_cast<uint8_t>(d_.AlterationQuinte);
    r.AlterationNeuvieme = static_cast<uint8_t>(d_.AlterationNeuvieme);
    r.AlterationOnzieme = static_cast<uint8_t>(d_.AlterationOnzieme);
    r.Frette = p_;
    r.Cases = f_;
    EcrireBarres(barres, r);
    for (int i = 0; i < NB_DEGRES; ++i) r.TonsAbsents[i] = d_.TonsCoches[i] ? 0 : 1;
    sortie_.push_back(std::move(r));
  }

  const DescriptionAccord& d_;
  const Manche& m_;
  uint16_t voulus_;
  const std::string& nom_;
  std::vector<ChordRecord>& sortie_;
  ContexteJeu ctx_;
  int n_ = 0;
  bool restreint_ = false;
  int limiteEtendue_ = 4;
  int requis_ = 4;
  int p_ = 1;
  int t_ = 4;
  Frettes f_{};
  std::array<std::vector<int>, MAX_CORDES> tous_;       // every candidate, in order
  std::array<std::vector<int>, MAX_CORDES> parcourus_;  // those the list mode lets into a chord
  std::array<uint16_t, MAX_CORDES + 1> unionClasses_{};  // pitch classes strings 1 .. k can give
};

}  // namespace

// Tones, the omission flag and the inversion are filled even when no search runs. More than six
// tones, fewer than two, a bass outside 0 .. 11 or fewer than four strings leave Solutions empty.
ResultatRecherche ChercherDoigtes(const DescriptionAccord& d, const EtatAccord& e, const Manche& manche,
                                  ModeListe mode, const std::string& nom) {
  ResultatRecherche r;
  r.TonsVoulus = TonsVoulus(d, e);
  r.ChoisirOmissions = r.TonsVoulus.size() > 6;
  r.Renversement = RenversementDeLaBasse(d.Basse, r.TonsVoulus);
  if (r.TonsVoulus.size() < 2 || r.TonsVoulus.size() > 6) return r;
  if (d.Basse < 0 || d.Basse > 11 || manche.NbCordes < 4) return r;
  uint16_t voulus = 0;
  for (int t : r.TonsVoulus) voulus = static_cast<uint16_t>(voulus | (1u << t));
  Recherche(d, manche, mode, voulus, nom, r.Solutions).Lancer();
  return r;
}

}  // namespace fw
