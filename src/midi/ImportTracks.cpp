// ImporterPistes: MIDI events of the chosen entries into one tablature track,
// from the first pass over the events to the triplet fix.
#include <algorithm>
#include <cmath>

#include "midi/Generator.h"
#include "midi/Import.h"
#include "midi/ImportGrid.h"
#include "model/Editor.h"
#include "model/Durations.h"
#include "model/Frets.h"
#include "model/Rounding.h"
#include "model/Texts.h"

namespace fw {

namespace {

constexpr double kEps = 1e-6;
constexpr double kDureeMax = 2880;  // a dotted whole note

double Arrondi(double v) { return static_cast<double>(RoundHalfEven(v)); }

struct NoteLue {
  bool presente = false;
  int cle = 0;     // sounding key, already lowered by the octave option (and folded)
  int cleLue = 0;  // the key as the file has it, which its note off names
  bool repliee = false;  // moved by octaves into the range
  int nuance = NUANCE_DEFAUT;
  double duree = 0;  // 0: not ended yet
};

// A beat while the import works on it: durations in ticks, notes by key.
struct AccordLu {
  bool normal = false;
  double duree = 0;
  std::array<NoteLue, MAX_CORDES> notes{};
  Owned<cTableMixEvent> mix;
  double grille = 120;      // the position grid of its quarter note
  double grilleDuree = 60;  // and the grid of its notes' lengths

  int PremierLibre(int nbCordes) const {
    for (int k = 0; k < nbCordes; ++k)
      if (!notes[static_cast<size_t>(k)].presente) return k;
    return nbCordes;
  }
  double PlusLongue() const {
    double m = 0;
    for (const NoteLue& n : notes)
      if (n.presente) m = std::max(m, n.duree);
    return m;
  }
};

struct EvtImport {
  double temps;
  uint8_t status, d1, d2;
};

void AppliquerMix(cTableMixEvent& mix, int genre, int valeur) {
  if (genre < 0)
    mix.MixInstrument = static_cast<int8_t>(valeur);
  else
    mix.MixValues[static_cast<size_t>(genre)] = static_cast<int8_t>(RoundHalfEven(valeur / 8.0));
}

int GenreControle(int c) {
  switch (c) {
    case 7: return cTableMixEvent::VOLUME;
    case 10: return cTableMixEvent::PAN;
    case 93: return cTableMixEvent::CHORUS;
    case 91: return cTableMixEvent::REVERB;
    case 92: return cTableMixEvent::PHASER;
    case 95: return cTableMixEvent::TREMOLO;
    default: return -2;
  }
}

}  // namespace

void SupprimerMesuresVidesFinales(cPartition& score, bool garderChangements) {
  while (score.NbMesures() > 1) {
    const int m = score.NbMesures();
    bool vide = true;
    for (int t = 1; t <= score.NbPistes() && vide; ++t) vide = !score.MesurePiste(m, t)->ContientAccordNormal();
    if (!vide) break;
    const cMesure& h = *score.Mesure(m);
    const cMesure& prec = *score.Mesure(m - 1);
    if (garderChangements && (h.SignNum != prec.SignNum || h.SignDen != prec.SignDen ||
                              h.Tonalite != prec.Tonalite || h.TonaliteMode != prec.TonaliteMode))
      break;
    score.SupprimerMesure(m);
  }
}

namespace {

cMesure* MesureOuNouvelle(cPartition& score, int m) {
  while (score.NbMesures() < m) {
    if (!score.InsererMesureApres(score.NbMesures())) return nullptr;
    score.ReinitialiserMesure(score.NbMesures());
  }
  return score.Mesure(m);
}

// Step 1: the track's name, the entry's own or one naming the entries.
std::string TrackName(const cImportMidi& imp, const std::vector<int>& entrees) {
  if (entrees.size() == 1) return imp.Entrees[static_cast<size_t>(entrees[0])].Nom.substr(0, cPiste::kLongueurNom);
  std::string nom = Traduire("Gene-Piste") + " ";
  for (size_t i = 0; i < entrees.size(); ++i) nom += (i ? "-" : "") + std::to_string(entrees[i] + 1);
  return nom.substr(0, cPiste::kLongueurNom);
}

// Step 3: every event of the chosen entries, in time order (reading order on ties).
std::vector<EvtImport> ChosenEvents(const cImportMidi& imp, const std::vector<int>& entrees) {
  std::vector<EvtImport> evts;
  for (int i : entrees) {
    if (i < 0 || i >= static_cast<int>(imp.Entrees.size())) continue;
    const EntreeMidi& en = imp.Entrees[static_cast<size_t>(i)];
    if (en.Piste < 0 || en.Piste >= static_cast<int>(imp.Fichier.Pistes.size())) continue;
    for (const SmfEvenement& e : imp.Fichier.Pistes[static_cast<size_t>(en.Piste)].Evenements) {
      if (en.Canal > 0 && (e.Status & 0x0F) != en.Canal - 1) continue;
      evts.push_back({imp.TempsImport(e.Temps), e.Status, e.Data1, e.Data2});
    }
  }
  std::stable_sort(evts.begin(), evts.end(), [](const EvtImport& a, const EvtImport& b) { return a.temps < b.temps; });
  return evts;
}

// Step 4: the track's measures are emptied.
void EmptyMeasures(cPartition& score, cPiste* K) {
  for (int m = 1; m <= score.NbMesures(); ++m) K->MesurePiste(m)->Reinitialiser();
}

// Step 5, the first pass: note ons into beats (one per start time), note offs
// into the lengths of their notes, program and controller changes into the
// channel settings or the beats' mix events.
struct FirstPassResult {
  std::vector<AccordLu> acc;
  int compte = 0;  // note ons read
};

FirstPassResult FirstPass(cPartition& score, cPiste* K, int nbCordes, const std::vector<EvtImport>& evts,
                          const OptionsImport& options, RapportImportPiste& rapport) {
  // Octave option.
  const int X = options.OctaveInferieure ? 12 : 0;
  // The instrument's range: its lowest open string to its highest fret.
  int bas = 127, haut = 0;
  for (int s = 0; s < nbCordes; ++s) {
    const int t = K->Accordage[static_cast<size_t>(s)] + K->Capo;
    bas = std::min(bas, t);
    haut = std::max(haut, t + std::clamp(K->NbFrets, 0, MAX_FRET));
  }
  const bool replier = options.ReplierOctaves && !K->Batterie;

  std::vector<AccordLu> acc(1);
  double c = 0;
  int slot = 1, compte = 0;
  bool uneNote = false;
  Owned<cTableMixEvent> mixEnAttente;
  double premierGenre[8];
  std::fill(std::begin(premierGenre), std::end(premierGenre), -1.0);
  const int port = std::clamp(K->Port, 1, NB_PORTS) - 1;
  auto entree = [&](int canal) -> MidiChannel& {
    return score.MidiChannels[static_cast<size_t>(port)][static_cast<size_t>(std::clamp(canal, 1, 16) - 1)];
  };
  for (const EvtImport& e : evts) {
    const uint8_t type = e.status & 0xF0;
    if (type == 0x90 && e.d2 > 0) {
      ++compte;
      if (std::abs(e.temps - c) > kEps) {
        if (!uneNote) acc.back().normal = false;
        acc.back().duree = e.temps - c;
        acc.emplace_back();
        acc.back().mix = std::move(mixEnAttente);
        mixEnAttente = nullptr;
        slot = 1;
        c = e.temps;
      }
      uneNote = true;
      AccordLu& cur = acc.back();
      // A key struck twice at one time is one note.
      bool doublon = false;
      for (int s = 0; s < std::min(slot - 1, nbCordes); ++s)
        doublon = doublon || cur.notes[static_cast<size_t>(s)].cleLue == e.d1;
      if (doublon) {
        ++rapport.Doublons;
        continue;
      }
      int cle = e.d1 - X;
      bool repliee = false;
      if (replier && (cle < bas || cle > haut)) {
        const int lue = cle;
        while (cle < bas) cle += 12;
        while (cle > haut && cle - 12 >= bas) cle -= 12;
        repliee = cle != lue;
        if (repliee) ++rapport.Repliees;
      }
      // A note folded onto a key the beat already holds (an octave
      // doubling) adds nothing.
      bool deja = false;
      for (int s = 0; s < std::min(slot - 1, nbCordes); ++s)
        deja = deja || (repliee && cur.notes[static_cast<size_t>(s)].cle == cle);
      if (deja) {
        ++rapport.Doublons;
        continue;
      }
      // More notes than strings: a note the file has in range goes before
      // one that had to be folded.
      int place = slot <= nbCordes ? slot : 0;
      if (place == 0 && !repliee)
        for (int s = 0; s < nbCordes && place == 0; ++s)
          if (cur.notes[static_cast<size_t>(s)].repliee) place = s + 1;
      if (place > 0) {
        if (place < slot) ++rapport.TropDeNotes;  // the folded note it replaces
        cur.normal = true;
        NoteLue& n = cur.notes[static_cast<size_t>(place - 1)];
        n.repliee = repliee;
        n.presente = true;
        n.cle = cle;
        n.cleLue = e.d1;
        n.nuance = std::clamp(static_cast<int>(RoundHalfEven((e.d2 + 1) / 16.0)), 1, 8);
        n.duree = 0;
        if (place == slot) ++slot;
      } else {
        ++rapport.TropDeNotes;
      }
    } else if (type == 0x80 || type == 0x90) {
      const int cle = e.d1;
      int i = static_cast<int>(acc.size()) - 1;
      double d = e.temps - c;
      if (std::abs(e.temps - c) <= kEps) {
        --i;
        if (i >= 0) d = acc[static_cast<size_t>(i)].duree;
      }
      while (i >= 0) {
        AccordLu& a = acc[static_cast<size_t>(i)];
        bool trouve = false;
        if (a.normal)
          for (int s = 0; s < nbCordes && !trouve; ++s) {
            NoteLue& n = a.notes[static_cast<size_t>(s)];
            if (n.presente && n.cleLue == cle) {
              n.duree = d;
              trouve = true;
            }
          }
        if (trouve) break;
        if (--i >= 0) d += acc[static_cast<size_t>(i)].duree;
      }
    } else if (type == 0xC0 || type == 0xB0) {
      const int genre = type == 0xC0 ? -1 : GenreControle(e.d1);
      if (genre == -2) continue;
      const int valeur = type == 0xC0 ? e.d1 : e.d2;
      double& premier = premierGenre[genre + 1];
      if (premier < 0 || std::abs(premier - e.temps) <= kEps) {
        premier = e.temps;
        for (int canal : {K->Channel, K->ChannelE}) {
          MidiChannel& mc = entree(canal);
          const auto v = static_cast<uint8_t>(RoundHalfEven(valeur / 8.0));
          switch (genre) {
            case -1: mc.Instrument = valeur; break;
            case cTableMixEvent::VOLUME: mc.Volume = v; break;
            case cTableMixEvent::PAN: mc.Pan = v; break;
            case cTableMixEvent::CHORUS: mc.Chorus = v; break;
            case cTableMixEvent::REVERB: mc.Reverb = v; break;
            case cTableMixEvent::PHASER: mc.Phaser = v; break;
            default: mc.Tremolo = v; break;
          }
        }
      } else if (std::abs(e.temps - c) <= kEps) {
        AppliquerMix(acc.back().mix.Ensure(), genre, valeur);
      } else {
        AppliquerMix(mixEnAttente.Ensure(), genre, valeur);
      }
    }
  }
  return {std::move(acc), compte};
}

// Step 6, the grids. Beats as read are grouped into the beats of the score:
// notes struck together (a chord, a strum spread over a few ticks) share one,
// and every other start keeps a beat of its own, on a grid chosen quarter by
// quarter (see PlacerSurGrille). Notes are never merged: a group holds each
// key once and no more notes than the track has strings.

// Whether beat `b`, read at time `t`, is struck together with the group
// `groupe` (beats read at the times `temps`).
bool StruckTogether(const std::vector<AccordLu>& acc, const std::vector<double>& temps, const std::vector<size_t>& groupe,
                    size_t b, int grilleFixe, int nbCordes) {
  const double t = temps[b];
  const double premier = temps[groupe.front()];
  if (grilleFixe > 0) {
    // The user's grid decides what is at one time, as it always has.
    if (RoundHalfEven(t / grilleFixe) != RoundHalfEven(premier / grilleFixe)) return false;
  } else if (t - temps[groupe.back()] > 20 + kEps || t - premier > 60 + kEps) {
    // A strum moves string to string within a 64th triplet, and the whole
    // chord within a 32nd.
    return false;
  }
  int notes = 0;
  for (const NoteLue& n : acc[b].notes) notes += n.presente ? 1 : 0;
  for (size_t g : groupe) {
    for (const NoteLue& m : acc[g].notes) {
      if (!m.presente) continue;
      ++notes;
      // A key struck again is a new note (a tremolo, a repeated chord); and
      // a note that has stopped (beyond a legato overlap) before this one
      // starts makes it the next note of a run or an ornament, not a chord.
      for (const NoteLue& n : acc[b].notes)
        if (n.presente && n.cle == m.cle) return false;
      if (m.duree > 0 && temps[g] + m.duree <= t + 5) return false;
    }
  }
  return notes <= nbCordes;
}

// The length grid of a beat on position grid g.
double LengthGrid(const OptionsImport& options, int g) {
  int d = options.GrilleDuree;
  if (options.GrillePosition <= 0 && d <= 0) d = g % 15 == 0 ? std::min(g, 60) : g / 2;
  return std::min<double>(std::max(d, 15), g);
}

std::vector<AccordLu> Quantise(std::vector<AccordLu>& acc, const OptionsImport& options, int nbCordes,
                               RapportImportPiste& rapport) {
  const int grilleFixe = options.GrillePosition > 0 ? std::max(options.GrillePosition, 15) : 0;
  std::vector<double> temps(acc.size());
  for (size_t i = 1; i < acc.size(); ++i) temps[i] = temps[i - 1] + acc[i - 1].duree;
  // The leading rest (the time before the first note) is not a start.
  const size_t premier = !acc.empty() && !acc[0].normal ? 1 : 0;
  std::vector<std::vector<size_t>> groupes;
  for (size_t b = premier; b < acc.size(); ++b) {
    if (!groupes.empty() && StruckTogether(acc, temps, groupes.back(), b, grilleFixe, nbCordes))
      groupes.back().push_back(b);
    else
      groupes.push_back({b});
  }
  std::vector<double> debuts;
  for (const auto& g : groupes) debuts.push_back(temps[g.front()]);
  const std::vector<DebutSurGrille> places = PlacerSurGrille(debuts, grilleFixe);

  std::vector<AccordLu> q;
  q.reserve(groupes.size() + 1);
  if (premier == 1 && !places.empty() && places.front().Temps > kEps) {
    q.push_back(std::move(acc[0]));
    q.back().duree = places.front().Temps;
    q.back().grille = places.front().Grille;
    q.back().grilleDuree = LengthGrid(options, places.front().Grille);
  }
  int finest = 0;
  for (size_t k = 0; k < groupes.size(); ++k) {
    AccordLu cur = std::move(acc[groupes[k].front()]);
    for (size_t m = 1; m < groupes[k].size(); ++m) {
      AccordLu& suiv = acc[groupes[k][m]];
      for (const NoteLue& n : suiv.notes) {
        if (!n.presente) continue;
        cur.notes[static_cast<size_t>(cur.PremierLibre(nbCordes))] = n;  // room checked when grouping
      }
      if (!cur.mix && suiv.mix) cur.mix = std::move(suiv.mix);
    }
    const int g = places[k].Grille;
    finest = finest == 0 ? g : std::min(finest, g);
    cur.grille = g;
    cur.grilleDuree = LengthGrid(options, g);
    cur.duree = k + 1 < places.size() ? places[k + 1].Temps - places[k].Temps : g;
    q.push_back(std::move(cur));
  }
  if (options.GrillePosition <= 0) rapport.Grille = finest;
  return q;
}

// Note lengths onto the length grid (unended notes last their beat); the
// last beat lasts as long as its longest note.
void QuantiseLengths(std::vector<AccordLu>& q) {
  for (AccordLu& a : q)
    for (NoteLue& n : a.notes) {
      if (!n.presente) continue;
      const double D = a.grilleDuree;
      n.duree = n.duree > 0 ? std::max(D, Arrondi(n.duree / D) * D) : a.duree;
    }
  if (!q.empty() && q.back().normal) {
    const double G = q.back().grille;
    q.back().duree = std::max(G, Arrondi(q.back().PlusLongue() / G) * G);
  }
}

// A beat that outlasts all its notes by whole grid steps is followed by a rest.
std::vector<AccordLu> RestsAfterShortBeats(std::vector<AccordLu>& q) {
  std::vector<AccordLu> beats;
  beats.reserve(q.size());
  for (AccordLu& a : q) {
    double reste = 0;
    if (a.normal) {
      const double M = a.PlusLongue();
      if (M < a.duree) reste = static_cast<double>(Trunc((a.duree - M) / a.grille)) * a.grille;
      if (reste > 0) a.duree -= reste;
    }
    beats.push_back(std::move(a));
    if (reste > 0) {
      beats.emplace_back();
      beats.back().duree = reste;
    }
  }
  return beats;
}

// The fewest written values (plain, dotted, triplets) that add up to exactly
// `ticks`, longest first; empty when no sum does or one value is enough.
std::vector<double> ExactPieces(double ticks) {
  const double unites = ticks / 5.0;
  if (std::abs(unites - std::round(unites)) > kEps || ticks > 2 * kDureeMax) return {};
  const int n = static_cast<int>(std::lround(unites));
  const DureeEcrite de = DureeDepuisTicks(ticks);
  if (std::abs(DureeEnTicks(de.Duree, de.Pointe, de.NTolet) - ticks) <= kEps) return {};
  std::vector<int> valeurs;  // in 5-tick units, longest first
  for (int d = DUREE_RONDE; d <= DUREE_QUADRUPLE; ++d)
    for (auto [pointe, tolet] : {std::pair{false, 1}, std::pair{true, 1}, std::pair{false, 3}})
      valeurs.push_back(static_cast<int>(std::lround(DureeEnTicks(d, pointe, tolet) / 5.0)));
  std::sort(valeurs.begin(), valeurs.end(), std::greater<>());
  constexpr int kAucun = 1 << 20;
  std::vector<int> compte(static_cast<size_t>(n) + 1, kAucun), dernier(static_cast<size_t>(n) + 1, 0);
  compte[0] = 0;
  for (int u = 1; u <= n; ++u)
    for (int v : valeurs)
      if (v <= u && compte[static_cast<size_t>(u - v)] + 1 < compte[static_cast<size_t>(u)]) {
        compte[static_cast<size_t>(u)] = compte[static_cast<size_t>(u - v)] + 1;
        dernier[static_cast<size_t>(u)] = v;
      }
  if (compte[static_cast<size_t>(n)] >= kAucun) return {};
  std::vector<double> r;
  for (int u = n; u > 0; u -= dernier[static_cast<size_t>(u)]) r.push_back(dernier[static_cast<size_t>(u)] * 5.0);
  std::sort(r.begin(), r.end(), std::greater<>());
  return r;
}

// A beat and the measure it goes to.
struct Place {
  int mesure;
  AccordLu accord;
};

// Steps 7 and 8: beats into measures (adding measures as needed), each cut to
// notated durations.
std::vector<Place> SplitIntoMeasures(cPartition& score, std::vector<AccordLu>& beats) {
  std::vector<Place> places;
  int m = 1;
  double restant = MesureOuNouvelle(score, 1) ? score.Mesure(1)->DureeMesure : 0;
  auto ajouter = [&](AccordLu a) {
    // A length that written values add up to exactly (a 16th triplet and a
    // 64th triplet where a quarter mixes triplets and 32nds) is cut into
    // them, the beat first and rests after it.
    const std::vector<double> morceaux = ExactPieces(a.duree);
    if (morceaux.size() > 1) {
      for (double v : morceaux) {
        AccordLu reste;
        reste.duree = a.duree - v;
        a.duree = v;
        places.push_back({m, std::move(a)});
        a = std::move(reste);
      }
      return;
    }
    // What a notated duration cannot express becomes a rest after it.
    while (a.duree > kEps) {
      const DureeEcrite de = DureeDepuisTicks(a.duree);
      double exprime = DureeEnTicks(de.Duree, de.Pointe, de.NTolet);
      if (exprime > a.duree + kEps) break;  // below the shortest value: dropped
      AccordLu reste;
      reste.duree = a.duree - exprime;
      a.duree = exprime;
      places.push_back({m, std::move(a)});
      a = std::move(reste);
    }
  };
  bool plein = false;
  for (AccordLu& a0 : beats) {
    AccordLu a = std::move(a0);
    while (a.duree > kEps && !plein) {
      while (restant <= kEps) {
        if (!MesureOuNouvelle(score, m + 1)) {
          plein = true;  // the measure limit is reached: the rest is dropped
          break;
        }
        ++m;
        restant = score.Mesure(m)->DureeMesure;
      }
      if (plein) break;
      double part = a.duree;
      if (a.duree > kDureeMax && restant > kDureeMax) part = kDureeMax;
      if (part > restant) part = restant;
      AccordLu suite;
      suite.duree = a.duree - part;
      a.duree = part;
      restant -= part;
      ajouter(std::move(a));
      a = std::move(suite);
    }
  }
  return places;
}

// Into the model. A key whose fret on its slot would be negative or out of
// the byte a fret is stored in is moved to a free string that can play it
// (the placement re-places everything afterwards); none: the note is dropped.
void WriteBeats(cPartition& score, cPiste* K, int nbCordes, std::vector<Place>& places, RapportImportPiste& rapport) {
  for (int m = 1; m <= score.NbMesures(); ++m) K->MesurePiste(m)->Vider();
  for (Place& p : places) {
    cMesurePiste& mp = *K->MesurePiste(p.mesure);
    const int b = mp.NbAccords();
    if (!mp.InsererAccordApres(b)) continue;  // beat limit of a measure
    mp.ReinitialiserAccord(b + 1, nbCordes);
    cAccord& a = *mp.Accord(b + 1);
    const DureeEcrite de = DureeDepuisTicks(p.accord.duree);
    a.Duree = de.Duree;
    a.Pointe = de.Pointe;
    a.NTolet = de.NTolet;
    a.CalculerDureeTicks();
    a.Statut = ACCORD_SILENCE;
    if (p.accord.mix) a.MixEvent = std::move(p.accord.mix);
    std::array<bool, MAX_CORDES> pris{};
    std::vector<const NoteLue*> aPlacer;
    for (int s = 0; s < nbCordes; ++s) {
      const NoteLue& n = p.accord.notes[static_cast<size_t>(s)];
      if (!p.accord.normal || !n.presente) continue;
      const int fret = n.cle - K->Accordage[static_cast<size_t>(s)] - K->Capo;
      if (fret >= 0 && fret <= 255) {
        pris[static_cast<size_t>(s)] = true;
      } else {
        aPlacer.push_back(&n);
      }
    }
    auto poser = [&](int s, const NoteLue& n) {
      cNote& note = *a.Note(s + 1);
      note.TypeNote = NOTE_NORMALE;
      note.Case = static_cast<uint8_t>(n.cle - K->Accordage[static_cast<size_t>(s)] - K->Capo);
      note.Nuance = static_cast<uint8_t>(n.nuance);
      note.DureeTicks = n.duree;
      a.Statut = ACCORD_NORMAL;
    };
    if (aPlacer.empty()) {
      for (int s = 0; s < nbCordes; ++s)
        if (pris[static_cast<size_t>(s)]) poser(s, p.accord.notes[static_cast<size_t>(s)]);
    } else {
      // Some note does not fit the string it arrived on: the beat's notes
      // are spread again as a set, whatever the order of their note ons.
      // Lowest first, each takes the free string tuned closest below it,
      // which places as many notes as any spreading can.
      std::vector<const NoteLue*> notes;
      for (int s = 0; s < nbCordes; ++s) {
        const NoteLue& n = p.accord.notes[static_cast<size_t>(s)];
        if (p.accord.normal && n.presente) notes.push_back(&n);
      }
      std::stable_sort(notes.begin(), notes.end(), [](const NoteLue* x, const NoteLue* y) { return x->cle < y->cle; });
      pris.fill(false);
      for (const NoteLue* n : notes) {
        int meilleure = -1;
        for (int s = 0; s < nbCordes; ++s) {
          const int fret = n->cle - K->Accordage[static_cast<size_t>(s)] - K->Capo;
          if (pris[static_cast<size_t>(s)] || fret < 0 || fret > 255) continue;
          if (meilleure < 0 || fret < n->cle - K->Accordage[static_cast<size_t>(meilleure)] - K->Capo) meilleure = s;
        }
        if (meilleure < 0) {
          ++rapport.HorsEtendue;
          continue;
        }
        pris[static_cast<size_t>(meilleure)] = true;
        poser(meilleure, *n);
      }
    }
  }
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K->MesurePiste(m);
    if (mp.NbAccords() == 0) mp.Reinitialiser();
    mp.CalculerRemplissage();
  }
}

// The notes struck in the track.
int StruckNotes(cPartition& score, cPiste* K) {
  int n = 0;
  for (int m = 1; m <= score.NbMesures(); ++m)
    for (const cAccord& a : K->MesurePiste(m)->Accords())
      for (int s = 1; s <= a.NbNotes(); ++s) n += a.Note(s)->TypeNote == NOTE_NORMALE ? 1 : 0;
  return n;
}

// Step 9: the caller's string placement, with its progress window; counts the
// notes it lost. Returns the track again, as the placement may have moved it.
cPiste* PlaceStrings(cPartition& score, int k, cPiste* K, const PlacementImport& placement,
                     ProgressionImport* progression, RapportImportPiste& rapport) {
  const int avantPlacement = StruckNotes(score, K);
  if (!K->Batterie && placement) {
    if (progression) progression->Debut("Importation MIDI", Traduire("MidiImp-OptimisationPlacementDoigts"), score.NbMesures());
    placement(score, k, 1, score.NbMesures(), [&](int fait, int total) {
      if (progression) progression->Avancer(fait, total);
    });
    if (progression) progression->Fin();
    K = score.Piste(k);
  }
  rapport.NonPlacees = std::max(0, avantPlacement - StruckNotes(score, K));
  return K;
}

// Step 10: rests after notes that outlast their beat carry tied notes.
void TieIntoRests(cPartition& score, cPiste* K) {
  cAccord* prec = nullptr;
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K->MesurePiste(m);
    for (int b = 1; b <= mp.NbAccords(); ++b) {
      cAccord& a = *mp.Accord(b);
      if (prec && prec->Statut == ACCORD_NORMAL && a.Statut == ACCORD_SILENCE) {
        for (int s = 1; s <= std::min(prec->NbNotes(), a.NbNotes()); ++s) {
          const cNote& n = *prec->Note(s);
          if ((n.TypeNote != NOTE_NORMALE && n.TypeNote != NOTE_LIEE) || n.DureeTicks <= prec->DureeTicks + kEps) continue;
          cNote& l = *a.Note(s);
          l.TypeNote = NOTE_LIEE;
          l.Case = n.Case;
          l.Nuance = n.Nuance;
          l.DureeTicks = n.DureeTicks - prec->DureeTicks;
          a.Statut = ACCORD_NORMAL;
        }
      }
      prec = &a;
    }
  }
}

// Step 11: note durations: empty slots follow the beat, longer notes get their own.
void SetNoteDurations(cPartition& score, cPiste* K) {
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K->MesurePiste(m);
    for (cAccord& a : mp.Accords()) {
      for (int s = 1; s <= a.NbNotes(); ++s) {
        cNote& n = *a.Note(s);
        if (n.TypeNote == NOTE_VIDE) {
          n.DureeIndep = false;
          continue;
        }
        const double d = std::min(n.DureeTicks, kDureeMax);
        if (std::abs(d - a.DureeTicks) > kEps) {
          n.DureeIndep = true;
          n.DefinirDureeDepuisTicks(d);
          n.CalculerDureeTicks();
        } else {
          n.DureeIndep = false;
        }
      }
      a.PropagerDuree();
    }
  }
}

// Step 13: tempo changes onto the first beat at or after their time; those
// placed leave the list.
void PlaceTempoChanges(cPartition& score, cPiste* K, decltype(cImportMidi::Tempos)& tempos) {
  double debutMesure = 0;
  for (int m = 1; m <= score.NbMesures() && !tempos.empty(); ++m) {
    cMesurePiste& mp = *K->MesurePiste(m);
    double t = debutMesure;
    for (cAccord& a : mp.Accords()) {
      while (!tempos.empty() && tempos.front().first <= t + kEps) {
        const auto& o = tempos.front().second;
        a.MixEvent.Ensure().MixTempo = OctetsVersTempo(o[0], o[1], o[2]);
        tempos.erase(tempos.begin());
      }
      t += a.DureeTicks;
    }
    debutMesure += score.Mesure(m)->DureeMesure;
  }
}

// Step 14: a quarter-note triplet then an eighth-note triplet: two eighth-note
// triplets, the second tied to the first, complete the group.
void FixTriplets(cPartition& score, cPiste* K, int nbCordes) {
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K->MesurePiste(m);
    for (int b = 1; b < mp.NbAccords(); ++b) {
      cAccord& a = *mp.Accord(b);
      const cAccord& suiv = *mp.Accord(b + 1);
      if (!(a.NTolet == 3 && a.Duree == DUREE_NOIRE && !a.Pointe && suiv.NTolet == 3 && suiv.Duree == DUREE_CROCHE))
        continue;
      a.Duree = DUREE_CROCHE;
      a.CalculerDureeTicks();
      for (int s = 1; s <= a.NbNotes(); ++s) {
        cNote& n = *a.Note(s);
        n.DureeIndep = false;
      }
      a.PropagerDuree();
      if (!mp.InsererAccordApres(b)) continue;
      mp.ReinitialiserAccord(b + 1, nbCordes);
      cAccord& lie = *mp.Accord(b + 1);
      const cAccord& premier = *mp.Accord(b);
      lie.Duree = DUREE_CROCHE;
      lie.NTolet = 3;
      lie.Pointe = false;
      lie.CalculerDureeTicks();
      lie.Statut = premier.Statut;
      for (int s = 1; s <= std::min(premier.NbNotes(), lie.NbNotes()); ++s) {
        const cNote& n = *premier.Note(s);
        if (n.TypeNote != NOTE_NORMALE && n.TypeNote != NOTE_LIEE) continue;
        cNote& l = *lie.Note(s);
        l.TypeNote = NOTE_LIEE;
        l.Case = n.Case;
        l.Nuance = n.Nuance;
      }
      lie.PropagerDuree();
      ++b;
    }
    mp.CalculerRemplissage();
  }
}

// Step 15: cursor on the track's first beat.
void CursorOnTrack(cPartition& score, int k) {
  score.NumPisteEC = k;
  score.NumMesureEC = 1;
  score.NumAccordEC = 1;
  score.Modifiee = true;
  score.Renumeroter();
}

}  // namespace

int cImportMidi::ImporterPistes(cPartition& score, int k, const std::vector<int>& entrees,
                                const OptionsImport& options, const PlacementImport& placement,
                                ProgressionImport* progression) {
  cPiste* K = score.Piste(k);
  if (!K || entrees.empty()) return 0;
  const int nbCordes = std::clamp<int>(K->NbCordes, 1, MAX_CORDES);

  K->Nom = TrackName(*this, entrees);
  const std::vector<EvtImport> evts = ChosenEvents(*this, entrees);
  EmptyMeasures(score, K);

  RapportImportPiste rapport;
  rapport.Nom = K->Nom;
  rapport.Piste = k;

  FirstPassResult lu = FirstPass(score, K, nbCordes, evts, options, rapport);
  std::vector<AccordLu> q = Quantise(lu.acc, options, nbCordes, rapport);
  QuantiseLengths(q);
  std::vector<AccordLu> beats = RestsAfterShortBeats(q);
  std::vector<Place> places = SplitIntoMeasures(score, beats);
  WriteBeats(score, K, nbCordes, places, rapport);
  K = PlaceStrings(score, k, K, placement, progression, rapport);
  TieIntoRests(score, K);
  SetNoteDurations(score, K);
  // Empty measures at the end go, but only those no track uses: the headers
  // are shared, and another track's content must not be lost. A change of
  // time or key signature stays for the tracks imported next.
  SupprimerMesuresVidesFinales(score, true);
  PlaceTempoChanges(score, K, Tempos);
  FixTriplets(score, K, nbCordes);

  rapport.NotesLues = lu.compte;
  rapport.Ecrites = StruckNotes(score, K);
  Rapports.push_back(std::move(rapport));

  CursorOnTrack(score, k);
  return lu.compte;
}

void ImporterSignatures(cEditeur& ed, cImportMidi& import) {
  ed.Modifier("Fichier_Import_MIDI", [&] {
    import.ImporterSignatures(ed.Partition());
    return true;
  });
}

int ImporterPistes(cEditeur& ed, cImportMidi& import, int k, const std::vector<int>& entrees,
                   const OptionsImport& options, const PlacementImport& placement, ProgressionImport* progression) {
  int notes = 0;
  ed.Modifier("Fichier_Import_MIDI", [&] {
    notes = import.ImporterPistes(ed.Partition(), k, entrees, options, placement, progression);
    return true;
  });
  return notes;
}

}  // namespace fw
