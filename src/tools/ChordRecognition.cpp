// Chord naming of drawn diagrams: roles of the intervals above each possible
// root, the add and omission rules, special shapes and the ordering.
#include "tools/ChordRecognition.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/Score.h"

namespace fw {

Manche Manche::DePiste(const cPiste& piste) {
  Manche m;
  m.NbCordes = std::clamp(piste.NbCordes, 0, MAX_CORDES);
  m.Accordage = piste.Accordage;
  m.Banjo5Cordes = piste.Banjo5Cordes;
  return m;
}

Manche Manche::DepuisGraves(const std::vector<int>& grave_vers_aigu) {
  Manche m;
  m.NbCordes = std::min(static_cast<int>(grave_vers_aigu.size()), MAX_CORDES);
  m.Accordage.fill(-1);
  for (int s = 1; s <= m.NbCordes; ++s) m.Accordage[s - 1] = grave_vers_aigu[m.NbCordes - s];
  return m;
}

namespace {

using Intervalles = uint16_t;  // bit i: the interval of i semitones is present

struct Note {
  int corde;
  int hauteur;
};

int Classe(int hauteur) { return ((hauteur % 12) + 12) % 12; }

Intervalles IntervallesDepuis(int racine, const std::vector<Note>& notes) {
  Intervalles m = 0;
  for (const Note& n : notes) m |= static_cast<Intervalles>(1u << Classe(n.hauteur - racine));
  return static_cast<Intervalles>(m & ~1u);
}

constexpr Intervalles Ensemble(std::initializer_list<int> v) {
  Intervalles m = 0;
  for (int i : v) m |= static_cast<Intervalles>(1u << i);
  return m;
}

int Prendre(Intervalles& m, std::initializer_list<int> ordre) {
  for (int i : ordre) {
    if (m & (1u << i)) {
      m = static_cast<Intervalles>(m & ~(1u << i));
      return i;
    }
  }
  return -1;
}

int LongueurType(int type) {
  if (type == TYPE_M) return 0;
  if (type == TYPE_dim || type == TYPE_aug) return 1;
  return static_cast<int>(std::char_traits<char>::length(TexteType(type)));
}

int Complexite(const NomCandidat& c) {
  int score = LongueurType(c.Type);
  if (c.Extension > 0) score += 2;
  if (c.AlterationExtension > 0) score += 1;
  if (c.AlterationQuinte > 0) score += 3;
  if (c.AlterationNeuvieme > 0) score += 3;
  if (c.AlterationOnzieme > 0) score += 3;
  if (c.Add) score += 2;
  for (bool o : c.Omissions) score += o ? 4 : 0;
  return score;
}

// The three shapes named by their sound rather than by roles.
bool FormeSpeciale(Intervalles m, int racine, int basse, NomCandidat& c) {
  if (m == Ensemble({3, 6, 9})) {
    c.Type = TYPE_dim;
    c.TonsAbsents = {false, false, false, false, true, true, true};
    return true;
  }
  if (m == Ensemble({4, 8})) {
    c.Type = TYPE_aug;
    c.TonsAbsents = {false, false, false, true, true, true, true};
    return true;
  }
  if (m == Ensemble({7}) && racine == basse) {
    c.Type = TYPE_5;
    c.TonsAbsents = {false, true, false, true, true, true, true};
    return true;
  }
  return false;
}

// Fills c from the roles of the intervals above its root; false when some
// interval has no role or the combination has no name.
bool NommerParRoles(Intervalles m, NomCandidat& c) {
  // A bare fifth is a power chord only over its own root in the bass
  // (handled as a special shape); any other reading of it is not offered.
  if (m == Ensemble({7})) return false;
  const int tierce = Prendre(m, {4, 3, 5, 2});
  const int quinte = Prendre(m, {7, 6, 8});
  int septieme = Prendre(m, {10});
  if (septieme < 0 && (tierce == 4 || tierce == 3 || tierce < 0)) septieme = Prendre(m, {11, 9});
  const int neuf = Prendre(m, {2, 1, 3});
  const int onze = Prendre(m, {5, 4, 6});
  const int treize = Prendre(m, {9, 8, 10});
  if (m != 0) return false;

  const bool sus = tierce == 5 || tierce == 2;
  auto alteration = [](int ton, int bemol, int diese) { return ton == bemol ? 1 : ton == diese ? 2 : 0; };
  if (treize >= 0) {
    c.Extension = 3;
    c.AlterationExtension = alteration(treize, 8, 10);
    c.Add = (neuf < 0 && onze < 0) || sus;
  } else if (onze >= 0) {
    c.Extension = 2;
    c.AlterationExtension = alteration(onze, 4, 6);
    c.Add = neuf < 0 || sus;
  } else if (neuf >= 0) {
    c.Extension = 1;
    c.AlterationExtension = alteration(neuf, 1, 3);
    c.Add = septieme < 0 || septieme == 9 || (septieme == 10 && sus);
  }
  const int extensions = (neuf >= 0) + (onze >= 0) + (treize >= 0);
  if (c.Add && extensions >= 2) return false;
  if (septieme == 9 && c.Extension > 0 && !c.Add) return false;

  auto selon_septieme = [&](int sans, int sept, int majeure, int sixte) {
    return septieme == 10 ? sept : septieme == 11 ? majeure : septieme == 9 ? sixte : sans;
  };
  if (tierce == 3) c.Type = selon_septieme(TYPE_m, TYPE_m7, TYPE_m7M, TYPE_m6);
  else if (tierce == 2) c.Type = septieme == 10 ? TYPE_7sus2 : TYPE_sus2;
  else if (tierce == 5) c.Type = septieme == 10 ? TYPE_7sus4 : TYPE_sus4;
  else c.Type = selon_septieme(TYPE_M, TYPE_7, TYPE_7M, TYPE_6);
  if (c.Extension > 0 && !c.Add && septieme == 10) {
    if (c.Type == TYPE_7) c.Type = TYPE_M;
    if (c.Type == TYPE_m7) c.Type = TYPE_m;
  }

  c.AlterationQuinte = alteration(quinte, 6, 8);
  if (c.Extension >= 2) c.AlterationNeuvieme = alteration(neuf, 1, 3);
  if (c.Extension == 3) c.AlterationOnzieme = alteration(onze, 4, 6);

  c.Omissions[DEG_3] = tierce < 0;
  c.Omissions[DEG_5] = quinte < 0;
  if (!c.Add) {
    c.Omissions[DEG_7] = septieme < 0 && c.Extension >= 1;
    c.Omissions[DEG_9] = neuf < 0 && c.Extension >= 2;
    c.Omissions[DEG_11] = onze < 0 && c.Extension == 3;
  }
  c.TonsAbsents = {false, tierce < 0, quinte < 0, septieme < 0, neuf < 0, onze < 0, treize < 0};
  return true;
}

// The guitarist's ranking: the written complexity, made cheaper for what
// the hand does all the time and dearer for a root away from the bass.
int CoutGuitariste(const NomCandidat& c) {
  int points = Complexite(c);
  // Open and barre shapes drop the fifth freely: 1 instead of 4.
  if (c.Omissions[DEG_5]) points -= 3;
  // The half-diminished seventh is a chord of its own: its flat fifth costs
  // 1 instead of 3, which puts Bm7/5- before Dm/B.
  const bool septiemeMineure = c.Type == TYPE_m7 || (c.Type == TYPE_m && !c.TonsAbsents[DEG_7]);
  if (septiemeMineure && c.AlterationQuinte == 1) points -= 2;
  // A chord is heard over its bass: Cmaj7 before Em over C, Am7 before C
  // over A, C6 before Am with C in the bass.
  if (c.Tonique != c.Basse) points += 3;
  return points;
}

DescriptionAccord Description(const NomCandidat& c, int renversement, bool diese) {
  DescriptionAccord d;
  d.Tonique = c.Tonique;
  d.Type = c.Type;
  d.Extension = c.Extension;
  d.AlterationExtension = c.AlterationExtension;
  d.Add = c.Add;
  d.AlterationQuinte = c.AlterationQuinte;
  d.AlterationNeuvieme = c.AlterationNeuvieme;
  d.AlterationOnzieme = c.AlterationOnzieme;
  d.Basse = c.Basse;
  d.Renversement = renversement;
  d.Diese = diese;
  return d;
}

std::string Nom(const NomCandidat& c, int renversement, bool diese, const OptionsAccords& options) {
  return NommerAccord(Description(c, renversement, diese), options, &c.Omissions).substr(0, NomCandidat::kLongueurNom);
}

bool MemeAccord(const NomCandidat& a, const NomCandidat& b) {
  return a.Tonique == b.Tonique && a.Type == b.Type && a.Extension == b.Extension &&
         a.AlterationExtension == b.AlterationExtension && a.AlterationQuinte == b.AlterationQuinte &&
         a.AlterationNeuvieme == b.AlterationNeuvieme && a.AlterationOnzieme == b.AlterationOnzieme &&
         a.Add == b.Add;
}

}  // namespace

std::vector<NomCandidat> ReconnaitreAccord(const Frettes& cases, const Manche& manche, bool diese,
                                           const OptionsAccords& options) {
  std::vector<Note> notes;
  const int n = std::clamp(manche.NbCordes, 0, MAX_CORDES);
  for (int s = 1; s <= n; ++s) {
    int f = cases[s - 1];
    if (f < 0) continue;
    if (manche.Banjo5Cordes && s == 5 && f > 0) f = f - 5 < 0 ? f + 7 : f - 5;
    notes.push_back({s, manche.Accordage[s - 1] + f});
  }
  std::vector<NomCandidat> liste;
  if (notes.empty()) return liste;
  const Note bas = *std::max_element(notes.begin(), notes.end(),
                                     [](const Note& a, const Note& b) { return a.corde < b.corde; });
  const int basse = Classe(bas.hauteur);

  auto passe = [&](const std::vector<Note>& restantes, int numero, size_t debut_passe1) {
    bool dejaNommee[12] = {};
    for (int s = 6; s >= 1; --s) {
      auto it = std::find_if(restantes.begin(), restantes.end(), [s](const Note& x) { return x.corde == s; });
      if (it == restantes.end()) continue;
      const int racine = Classe(it->hauteur);
      if (dejaNommee[racine]) continue;
      const Intervalles m = IntervallesDepuis(racine, restantes);
      NomCandidat c;
      c.Tonique = racine;
      c.Basse = basse;
      if (!(numero == 1 && FormeSpeciale(m, racine, basse, c)) && !NommerParRoles(m, c)) continue;
      if (numero == 2 && std::any_of(liste.begin(), liste.begin() + static_cast<long>(debut_passe1),
                                     [&](const NomCandidat& p) { return MemeAccord(p, c); })) {
        continue;
      }
      // In pass 1 the bass is one of the chord's tones (written only under
      // AlwaysAddBass); in pass 2 it is foreign and always written.
      c.Nom = Nom(c, numero == 1 ? 0 : -1, diese, options);
      c.Complexite = Complexite(c);
      dejaNommee[racine] = true;
      liste.push_back(std::move(c));
    }
  };

  passe(notes, 1, 0);
  // Without the bass string, pass 2 reads the chord over a foreign bass. When
  // the bass's pitch class sounds elsewhere the notes are unchanged and every
  // reading would repeat one of pass 1, so the pass is left out.
  std::vector<Note> sansBasse;
  for (const Note& x : notes)
    if (x.corde != bas.corde) sansBasse.push_back(x);
  const bool basseDoublee =
      std::any_of(sansBasse.begin(), sansBasse.end(), [&](const Note& x) { return Classe(x.hauteur) == basse; });
  if (!sansBasse.empty() && !basseDoublee) passe(sansBasse, 2, liste.size());

  int (*const rang)(const NomCandidat&) = options.GuitaristChordNames ? CoutGuitariste : Complexite;
  std::stable_sort(liste.begin(), liste.end(), [&](const NomCandidat& a, const NomCandidat& b) {
    const int ca = rang(a), cb = rang(b);
    if (ca != cb) return ca < cb;
    return a.Nom.size() < b.Nom.size();
  });
  // The first name is the one the dialog offers: an inverted chord says
  // which note is in the bass (D/F#, G/B).
  if (options.GuitaristChordNames && !liste.empty() && liste.front().Tonique != liste.front().Basse)
    liste.front().Nom = Nom(liste.front(), -1, diese, options);
  return liste;
}

EtatAccord AppliquerCandidat(const NomCandidat& c, DescriptionAccord& d) {
  d.Tonique = c.Tonique;
  d.Type = c.Type;
  d.Extension = c.Extension;
  d.AlterationExtension = c.AlterationExtension;
  d.AlterationQuinte = c.AlterationQuinte;
  d.AlterationNeuvieme = c.AlterationNeuvieme;
  d.AlterationOnzieme = c.AlterationOnzieme;
  d.Add = c.Add;
  d.Basse = c.Basse;
  for (int i = 0; i < NB_DEGRES; ++i) d.TonsCoches[i] = !c.TonsAbsents[i];
  return EpellerAccord(d, true);
}

}  // namespace fw
