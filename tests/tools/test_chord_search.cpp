/*
 * Checks the chord-diagram engine: barre detection, the hand rules of EstJouable, and the
 * fingering search ChercherDoigtes across list modes, basses, inversions and the solution cap. The
 * helpers Decrire and Chercher build a description with the bass on the root, spell it, set its
 * inversion and run the search, which is the order the tests follow when they call these steps by
 * hand. The search result is compared with EnumerationComplete, a brute-force walk over positions,
 * bass strings, bass frets and string combinations that must give the same diagrams in the same
 * order. A last sweep rechecks every diagram of every type against the engine's own rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChordFixtures.h"
#include "tools/ChordSearch.h"

namespace fw {
namespace {

using test::Doigts;
using test::Texte;

// Each expected barre is {fret, first string, last string}. Diagram text lists string 6 first, so
// in "x,5,7,7,7,x" the final x is string 1.
TEST(DetecterBarres, BarresRunFromTheFirstString) {
  struct Cas {
    const char* frettes;
    int position;
    std::vector<Barre> barres;
  };
  const Cas cas[] = {
      {"1,3,3,2,1,1", 1, {{1, 1, 6}}},          // F: one barre over every string
      {"x,3,2,0,1,0", 1, {}},                   // open strings stop every barre
      {"x,3,5,5,5,3", 1, {{3, 1, 5}}},          // the fret-5 notes are behind a lower fret
      {"x,x,10,9,8,8", 8, {{8, 1, 2}}},
      {"x,5,7,7,7,x", 5, {{7, 1, 4}}},          // an unplayed first string does not stop the walk
      {"3,5,5,x,x,x", 1, {{5, 1, 5}}},
      {"x,x,x,x,x,7", 5, {}},                   // one note is no barre
  };
  for (const Cas& c : cas) {
    const Barres b = DetecterBarres(Doigts(c.frettes), c.position);
    // ASSERT ends the test on a count mismatch, so the loop below never reads Liste past the
    // entries that are expected.
    ASSERT_EQ(b.Nb, static_cast<int>(c.barres.size())) << c.frettes;
    for (int i = 0; i < b.Nb; ++i) {
      EXPECT_EQ(b.Liste[i].Case, c.barres[i].Case) << c.frettes;
      EXPECT_EQ(b.Liste[i].Debut, c.barres[i].Debut) << c.frettes;
      EXPECT_EQ(b.Liste[i].Fin, c.barres[i].Fin) << c.frettes;
    }
  }
}

// Each case pairs a diagram, position, chord type and list mode with the expected verdict, plus a
// reason printed on failure.
TEST(EstJouable, HandRules) {
  const Manche g = test::Guitare6();
  struct Cas {
    const char* frettes;
    int position, type;
    ModeListe mode;
    bool attendu;
    const char* pourquoi;
  };
  const Cas cas[] = {
      {"x,3,2,0,1,0", 1, TYPE_M, ModeListe::Simple, true, "open C"},
      {"1,3,3,2,1,1", 1, TYPE_M, ModeListe::Simple, true, "F barre: three fingers and the barre"},
      {"x,2,4,4,0,x", 1, TYPE_M, ModeListe::Tout, false, "B3 twice on neighbouring strings"},
      {"x,3,2,3,1,x", 1, TYPE_M, ModeListe::Tout, true, "four single notes"},
      {"4,3,2,3,1,x", 1, TYPE_M, ModeListe::Tout, false, "five fingers"},
      {"x,5,4,3,x,x", 3, TYPE_M, ModeListe::Tout, false, "positions 2..5 need a note on fret 6 or higher"},
      {"x,3,5,5,5,6", 3, TYPE_M, ModeListe::Moyen, true, "span of four frets in Medium"},
      {"x,3,5,5,5,6", 3, TYPE_M, ModeListe::Simple, false, "span of four frets in Simple"},
      {"x,1,0,3,1,5", 1, TYPE_M, ModeListe::Tout, false, "four fingers stretched over P and P+4 with three notes"},
      {"x,1,0,3,2,5", 1, TYPE_M, ModeListe::Tout, true, "four fingers over P and P+4 with two notes"},
      {"x,1,0,3,2,5", 1, TYPE_M, ModeListe::Moyen, false, "five frets are too wide for Medium"},
      {"3,5,5,x,x,x", 1, TYPE_5, ModeListe::Simple, true, "power chord"},
      {"0,2,2,x,x,x", 1, TYPE_5, ModeListe::Simple, true, "open power chord"},
      {"0,2,x,x,x,x", 1, TYPE_5, ModeListe::Simple, false, "power chord needs three strings"},
      {"0,4,4,x,x,x", 1, TYPE_5, ModeListe::Simple, false, "over an open bass the fifth is at most fret 3"},
      {"3,5,5,x,x,x", 2, TYPE_5, ModeListe::Simple, false, "a power chord off position 1 starts on its fret"},
      {"x,3,x,x,x,x", 1, TYPE_5, ModeListe::Simple, false, "nothing above the bass"},
  };
  for (const Cas& c : cas) {
    const Frettes f = Doigts(c.frettes);
    // t is the highest-numbered string that sounds, the bass string EstJouable takes; for
    // "x,3,2,0,1,0" the loop stops at string 5.
    int t = 0;
    for (int s = 6; s >= 1 && t == 0; --s)
      if (f[s - 1] >= 0) t = s;
    const ContexteJeu ctx{&g, c.type, c.mode};
    EXPECT_EQ(EstJouable(f, DetecterBarres(f, c.position), c.position, t, ctx), c.attendu)
        << c.frettes << ": " << c.pourquoi;
  }
  // A track without strings has nothing to play.
  Manche vide;
  vide.NbCordes = 0;
  // Even an open C with its bass string given is refused when the track has no strings.
  EXPECT_FALSE(EstJouable(Doigts("x,3,2,0,1,0"), {}, 1, 5, ContexteJeu{&vide, TYPE_M, ModeListe::Tout}));
}

// Only root, type and extension are set, with the bass on the root; the inversion is left for
// Chercher to derive.
DescriptionAccord Decrire(int tonique, int type, int ext = 0) {
  DescriptionAccord d;
  d.Tonique = tonique;
  d.Type = type;
  d.Extension = ext;
  d.Basse = tonique;
  return d;
}

// The description is taken by value, so setting its inversion here leaves the caller's copy
// unchanged.
ResultatRecherche Chercher(DescriptionAccord d, const Manche& m, ModeListe mode) {
  const EtatAccord e = EpellerAccord(d, false);
  // The inversion comes from where the bass falls among the wanted tones of the spelled chord, and
  // it must be set before the search.
  d.Renversement = RenversementDeLaBasse(d.Basse, TonsVoulus(d, e));
  return ChercherDoigtes(d, e, m, mode, NommerAccord(d, {}));
}

std::vector<std::string> Diagrammes(const ResultatRecherche& r, int n = 6) {
  std::vector<std::string> v;
  for (const ChordRecord& s : r.Solutions) v.push_back(Texte(s.Cases, n));
  return v;
}

bool Contient(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

TEST(ChercherDoigtes, OpenChordsAndListModes) {
  const ResultatRecherche simple = Chercher(Decrire(0, TYPE_M), test::Guitare6(), ModeListe::Simple);
  ASSERT_FALSE(simple.Solutions.empty());
  const ChordRecord& premier = simple.Solutions.front();
  EXPECT_EQ(Texte(premier.Cases), "x,3,2,0,1,0");
  EXPECT_EQ(premier.Nom, "C");
  EXPECT_EQ(premier.Frette, 1);
  // C major with root 0 wants the pitch classes 0, 4 and 7.
  EXPECT_EQ(simple.TonsVoulus, (std::vector<int>{0, 4, 7}));
  EXPECT_EQ(simple.Renversement, 0);

  const auto s = Diagrammes(simple);
  EXPECT_TRUE(Contient(s, "8,10,10,9,8,8"));
  // The fuller diagram wins: with string 1 muted the C is dropped in
  // Simple but kept in All, where gaps inside the chord are allowed too.
  EXPECT_FALSE(Contient(s, "x,3,2,0,1,x"));
  EXPECT_FALSE(Contient(s, "x,3,x,0,1,0"));
  const auto tout = Diagrammes(Chercher(Decrire(0, TYPE_M), test::Guitare6(), ModeListe::Tout));
  EXPECT_TRUE(Contient(tout, "x,3,2,0,1,x"));
  EXPECT_TRUE(Contient(tout, "x,3,x,0,1,0"));

  // Root 7 with TYPE_5 gives the power chord whose bass is fret 3 of string 6, with fret 5 on
  // strings 5 and 4.
  const auto g5 = Chercher(Decrire(7, TYPE_5), test::Guitare6(), ModeListe::Simple);
  EXPECT_TRUE(Contient(Diagrammes(g5), "3,5,5,x,x,x"));
}

TEST(ChercherDoigtes, WhenThereIsNothingToSearch) {
  // C13 without add wants seven tones: the user must leave some out.
  ResultatRecherche r = Chercher(Decrire(0, TYPE_M, 3), test::Guitare6(), ModeListe::Simple);
  EXPECT_EQ(r.TonsVoulus.size(), 7u);
  EXPECT_TRUE(r.ChoisirOmissions);
  // Too many tones is reported through ChoisirOmissions, and no diagram is returned.
  EXPECT_TRUE(r.Solutions.empty());

  DescriptionAccord d = Decrire(0, TYPE_M, 3);
  EtatAccord e = EpellerAccord(d, false);
  // The chord is spelled before the 11th is unchecked, so e still holds every degree and only
  // TonsCoches narrows the wanted set, to six tones.
  d.TonsCoches[DEG_11] = false;
  r = ChercherDoigtes(d, e, test::Guitare6(), ModeListe::Simple, "C13");
  EXPECT_FALSE(r.ChoisirOmissions);
  EXPECT_FALSE(r.Solutions.empty());

  d = Decrire(0, TYPE_M);
  e = EpellerAccord(d, false);
  // With only the first degree checked, the search in All mode returns no diagram.
  d.TonsCoches = {true, false, false, false, false, false, false};
  EXPECT_TRUE(ChercherDoigtes(d, e, test::Guitare6(), ModeListe::Tout, "C").Solutions.empty());

  d = Decrire(0, TYPE_M);
  d.Basse = -1;  // no bass: no placement
  e = EpellerAccord(d, false);
  EXPECT_TRUE(ChercherDoigtes(d, e, test::Guitare6(), ModeListe::Tout, "C").Solutions.empty());

  d = Decrire(TONIQUE_PERSO, TYPE_M);
  e = EpellerAccord(d, false);
  // A custom root yields no wanted tones at all.
  EXPECT_TRUE(ChercherDoigtes(d, e, test::Guitare6(), ModeListe::Tout, "").TonsVoulus.empty());
}

TEST(ChercherDoigtes, BassAndInversion) {
  DescriptionAccord d = Decrire(0, TYPE_M);
  // Bass 4 is E, the third of C, so the result is inversion 1 and the name stays plain C.
  d.Basse = 4;
  ResultatRecherche r = Chercher(d, test::Guitare6(), ModeListe::Simple);
  EXPECT_EQ(r.Renversement, 1);
  ASSERT_FALSE(r.Solutions.empty());
  EXPECT_EQ(r.Solutions.front().Nom, "C");
  d.Basse = 6;  // F#, not a chord tone: no inversion, the name shows it
  r = Chercher(d, test::Guitare6(), ModeListe::Simple);
  EXPECT_EQ(r.Renversement, -1);
  for (const ChordRecord& s : r.Solutions) EXPECT_EQ(s.Nom, "C/F#");
}

TEST(ChercherDoigtes, StopsAddingAtThreeHundred) {
  // The 7-string fixture in All mode is expected to reach the cap, so the list must stop exactly
  // at MAX_SOLUTIONS.
  const ResultatRecherche r = Chercher(Decrire(0, TYPE_M), test::Guitare7(), ModeListe::Tout);
  EXPECT_EQ(r.Solutions.size(), static_cast<size_t>(MAX_SOLUTIONS));
}

// The search cuts branches that cannot lead to an accepted diagram. This
// plain enumeration of every combination, with the acceptance rules applied
// one by one, is the reference it must match diagram for diagram.
std::vector<std::pair<int, Frettes>> EnumerationComplete(const DescriptionAccord& d, const std::vector<int>& tons,
                                                         const Manche& m, ModeListe mode) {
  std::vector<std::pair<int, Frettes>> sortie;
  unsigned voulus = 0;
  // One bit per wanted pitch class; C major {0,4,7} gives 1 + 16 + 128 = 145.
  for (int t : tons) voulus |= 1u << t;
  // The restricted rules (no gaps, no open strings high up, fuller diagram wins) apply in Simple
  // and Medium to every type but the power chord.
  const bool restreint = mode != ModeListe::Tout && d.Type != TYPE_5;
  const ContexteJeu ctx{&m, d.Type, mode};
  // The pitch class is the string's tuning plus the fret, modulo 12.
  auto classe = [&](int s, int f) { return (m.Accordage[s - 1] + f) % 12; };
  for (int p = 1; p <= NB_POSITIONS; ++p) {
    // cand is indexed by string number, so entry 0 stays unused.
    std::vector<std::vector<int>> cand(m.NbCordes + 1);
    for (int s = 1; s <= m.NbCordes; ++s) {
      // Each string may be muted. It may be open only if its open pitch class is wanted, and it
      // may be fretted only in the window p..p+4.
      cand[s].push_back(-1);
      if (voulus & (1u << classe(s, 0))) cand[s].push_back(0);
      for (int f = p; f <= p + 4; ++f)
        if (voulus & (1u << classe(s, f))) cand[s].push_back(f);
    }
    // The bass string goes from 7 down to 4. Strings above it stay muted because f is filled with
    // -1, and a 4-string track only tries t = 4.
    for (int t = 7; t >= 4; --t) {
      if (t > m.NbCordes) continue;
      // The bass fret may be open or p..p+3, one fret narrower than the window the other strings
      // get.
      for (int fb : {0, p, p + 1, p + 2, p + 3}) {
        // The bass string must sound the bass; an open bass for a power chord is allowed only at
        // position 1.
        if (classe(t, fb) != d.Basse || (d.Type == TYPE_5 && fb == 0 && p != 1)) continue;
        // idx has t slots so idx[s] exists for strings 1..t-1; idx[0] is never used.
        std::vector<size_t> idx(t, 0);  // idx[s] for strings 1 .. t-1
        while (true) {
          Frettes f;
          f.fill(-1);
          f[t - 1] = fb;
          for (int s = 1; s < t; ++s) f[s - 1] = cand[s][idx[s]];
          int sonnantes = 0;
          unsigned classes = 0;
          for (int s = 1; s <= t; ++s)
            if (f[s - 1] >= 0) {
              ++sonnantes;
              classes |= 1u << classe(s, f[s - 1]);
            }
          // Sounding strings include the bass: a power chord needs exactly three, any other type
          // at least four.
          bool ok = d.Type == TYPE_5 ? sonnantes == 3 : sonnantes >= 4;
          ok = ok && (classes & voulus) == voulus;
          // Away from the first and last positions a note must sit on fret p itself, so a shape
          // whose lowest fret is above p is left to a later position rather than listed at each
          // window that holds it.
          if (ok && d.Type != TYPE_5 && p != 1 && p != NB_POSITIONS)
            ok = std::find(f.begin(), f.end(), p) != f.end();
          if (ok && restreint) {
            // Muted strings must form a run starting at string 1. In "x,3,x,0,1,0", string 4 is
            // muted while strings 1 to 3 play, so it is refused.
            for (int s = 2; s < t && ok; ++s)
              if (f[s - 1] < 0)
                for (int x = 1; x < s; ++x) ok = ok && f[x - 1] < 0;
            // From position 6 up, no string above the bass may be open.
            for (int s = 1; s < t && ok && p >= 6; ++s) ok = f[s - 1] != 0;
          }
          ok = ok && EstJouable(f, DetecterBarres(f, p), p, t, ctx);
          // A muted string under the bass that could take one of its candidate frets and stay
          // playable makes the diagram fail. "x,3,2,0,1,x" falls because an open string 1 is
          // wanted and playable. The filled version is judged by EstJouable only.
          if (ok && restreint) {
            for (int s = 1; s < t && ok; ++s) {
              if (f[s - 1] >= 0) continue;
              for (int c : cand[s]) {
                if (c < 0) continue;
                Frettes g = f;
                g[s - 1] = c;
                if (EstJouable(g, DetecterBarres(g, p), p, t, ctx)) ok = false;
              }
            }
          }
          // The cap applies as in the search. Finding order is position, then bass string 7 to 4,
          // then bass fret in the listed order, then combinations; ChercherDoigtes must match this
          // order, since the test compares index by index.
          if (ok && sortie.size() < static_cast<size_t>(MAX_SOLUTIONS)) sortie.push_back({p, f});
          // Next combination: string 1 fastest, the string under the bass slowest.
          int s = 1;
          while (s < t && ++idx[s] == cand[s].size()) idx[s++] = 0;
          if (s == t) break;
        }
      }
    }
  }
  return sortie;
}

TEST(ChercherDoigtes, SameListAsAFullEnumeration) {
  struct Cas {
    int tonique, type, ext, basse;
  };
  const Cas cas[] = {{0, TYPE_M, 0, 0},   {4, TYPE_m7, 0, 4},     {7, TYPE_7, 1, 7},    {9, TYPE_dim, 0, 9},
                     {2, TYPE_5, 0, 2},   {5, TYPE_7sus4, 0, 0},  {0, TYPE_M, 2, 0},    {11, TYPE_m6, 0, 2},
                     {3, TYPE_7M, 3, 3},  {6, TYPE_aug, 0, 6}};
  for (const Manche& m : {test::Guitare6(), test::Guitare7(), test::Basse4()}) {
    for (const Cas& c : cas) {
      for (ModeListe mode : {ModeListe::Simple, ModeListe::Moyen, ModeListe::Tout}) {
        DescriptionAccord d = Decrire(c.tonique, c.type, c.ext);
        d.Basse = c.basse;
        const EtatAccord e = EpellerAccord(d, false);
        // Extension 3 would want seven tones and return nothing, so the 11th is dropped to give
        // that case something to search.
        if (c.ext == 3) d.TonsCoches[DEG_11] = false;
        const ResultatRecherche r = ChercherDoigtes(d, e, m, mode, "x");
        // Using r.TonsVoulus makes both sides want exactly the same tones.
        const auto attendu = EnumerationComplete(d, r.TonsVoulus, m, mode);
        // ASSERT on the size keeps the index loop below within both lists.
        ASSERT_EQ(r.Solutions.size(), attendu.size())
            << m.NbCordes << " strings, type " << c.type << " ext " << c.ext << " mode " << static_cast<int>(mode);
        for (size_t i = 0; i < attendu.size(); ++i) {
          EXPECT_EQ(r.Solutions[i].Frette, attendu[i].first);
          EXPECT_EQ(Texte(r.Solutions[i].Cases, m.NbCordes), Texte(attendu[i].second, m.NbCordes));
        }
      }
    }
  }
}

// Every diagram of every type, on 4-, 6- and 7-string tracks and in every
// list mode, must be playable by the engine's own rules, sound every wanted
// tone over the wanted bass, and (for the plain types) be named back with
// its root and type.
TEST(ChercherDoigtes, SweepOfEveryTypeAndMode) {
  struct Instrument {
    const char* nom;
    Manche manche;
  };
  const Instrument instruments[] = {{"guitar", test::Guitare6()}, {"7-string", test::Guitare7()},
                                    {"bass", test::Basse4()}};
  int diagrammes = 0;
  for (const Instrument& inst : instruments) {
    const Manche& m = inst.manche;
    for (int type = 0; type < NB_TYPES_ACCORD; ++type) {
      for (int ext = 0; ext <= 3; ++ext) {
        // Six roots are tried without an extension and two with one, which keeps the sweep's size
        // in check.
        for (int tonique : ext == 0 ? std::vector<int>{0, 1, 4, 7, 9, 11} : std::vector<int>{2, 10}) {
          for (ModeListe mode : {ModeListe::Simple, ModeListe::Moyen, ModeListe::Tout}) {
            DescriptionAccord d = Decrire(tonique, type, ext);
            const EtatAccord e = EpellerAccord(d, false);
            if (d.Extension != ext) continue;  // the type takes no extension
            const ResultatRecherche r = ChercherDoigtes(d, e, m, mode, "x");
            const std::string quoi = std::string(inst.nom) + " " + NommerAccord(d, {}) + " mode " +
                                     std::to_string(static_cast<int>(mode));
            ASSERT_LE(r.Solutions.size(), static_cast<size_t>(MAX_SOLUTIONS));
            for (const ChordRecord& s : r.Solutions) {
              ++diagrammes;
              const Frettes f = s.Cases;
              const std::string ou = quoi + ": " + Texte(f, m.NbCordes);
              int t = 0, bas = 0, haut = 0;
              unsigned classes = 0;
              // The scan runs from the highest string down, so the first string played is the
              // bass. haut and bas cover fretted notes only, so open strings do not widen the
              // span.
              for (int c = m.NbCordes; c >= 1; --c) {
                if (f[c - 1] < 0) continue;
                if (t == 0) t = c;
                classes |= 1u << ((m.Accordage[c - 1] + f[c - 1]) % 12);
                if (f[c - 1] > 0) {
                  haut = std::max(haut, f[c - 1]);
                  bas = bas == 0 ? f[c - 1] : std::min(bas, f[c - 1]);
                }
                // The c < t test exempts the bass string itself, since t is set on the same pass.
                if (mode != ModeListe::Tout && type != TYPE_5 && s.Frette >= 6 && c < t) {
                  EXPECT_NE(f[c - 1], 0) << ou << " open string above position 6";
                }
              }
              ASSERT_GE(t, 4) << ou;
              EXPECT_EQ((m.Accordage[t - 1] + f[t - 1]) % 12, d.Basse) << ou;
              for (int ton : r.TonsVoulus) EXPECT_TRUE(classes & (1u << ton)) << ou << " lacks " << ton;
              const Barres b = DetecterBarres(f, s.Frette);
              // The barres stored in the record must equal a fresh detection at the record's
              // position.
              EXPECT_TRUE(b == LireBarres(s)) << ou;
              EXPECT_TRUE(EstJouable(f, b, s.Frette, t, ContexteJeu{&m, type, mode})) << ou;
              if (type != TYPE_5 && haut > 0 && mode != ModeListe::Tout) {
                // "x,3,5,5,5,6" spans 6 - 3 + 1 = 4 frets: allowed in Medium, refused in Simple.
                EXPECT_LE(haut - bas + 1, mode == ModeListe::Simple ? 3 : 4) << ou;
              }
              // String 7 is never tried as a root, so a root heard only
              // there cannot be named back.
              bool racineSurSix = false;
              for (int c = 1; c <= std::min(6, m.NbCordes); ++c)
                if (f[c - 1] >= 0 && (m.Accordage[c - 1] + f[c - 1]) % 12 == tonique) racineSurSix = true;
              if (ext == 0 && racineSurSix) {
                // Recognition must list at least one candidate with this root and type.
                const auto noms = ReconnaitreAccord(f, m, true, {});
                EXPECT_TRUE(std::any_of(noms.begin(), noms.end(),
                                        [&](const NomCandidat& n) { return n.Tonique == tonique && n.Type == type; }))
                    << ou;
              }
            }
          }
        }
      }
    }
  }
  // The lower bound shows the checks above really ran, instead of passing on empty lists.
  EXPECT_GT(diagrammes, 10000);
}

}  // namespace
}  // namespace fw
