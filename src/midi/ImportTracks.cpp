// ImporterPistes: MIDI events of the chosen entries into one tablature track,
// from the first pass over the events to the triplet fix, one function per
// step; the numbers in the comments give the order the steps run in.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "midi/Generator.h"
#include "midi/Import.h"
#include "model/Durations.h"
#include "model/Rounding.h"
#include "model/Texts.h"

namespace fw {

namespace {

constexpr double kEps = 1e-6;
constexpr double kDureeMax = 2880;  // a dotted whole note

double Arrondi(double v) { return static_cast<double>(RoundHalfEven(v)); }

struct NoteLue {
  bool presente = false;
  int cle = 0;  // sounding key, already lowered by the octave option
  int nuance = NUANCE_DEFAUT;
  double duree = 0;  // 0: not ended yet
};

// A beat while the import works on it: durations in ticks, notes by key.
struct AccordLu {
  bool normal = false;
  double duree = 0;
  std::array<NoteLue, MAX_CORDES> notes{};
  Owned<cTableMixEvent> mix;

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

cMesure* MesureOuNouvelle(cPartition& score, int m) {
  while (score.NbMesures() < m) {
    if (!score.InsererMesureApres(score.NbMesures())) return nullptr;
    score.ReinitialiserMesure(score.NbMesures());
  }
  return score.Mesure(m);
}

struct Place {
  int mesure;
  AccordLu accord;
};

// 1. The track's name: the entry's, or the translated "Track" and the entry
// numbers when several entries go into one track.
std::string TrackName(const std::vector<EntreeMidi>& liste, const std::vector<int>& entrees) {
  if (entrees.size() == 1) return liste[static_cast<size_t>(entrees[0])].Nom.substr(0, cPiste::kLongueurNom);
  std::string nom = Traduire("Gene-Piste") + " ";
  for (size_t i = 0; i < entrees.size(); ++i) nom += (i ? "-" : "") + std::to_string(entrees[i] + 1);
  return nom.substr(0, cPiste::kLongueurNom);
}

// 3. Every event of the chosen entries, in time order (reading order on ties).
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

// 5. First pass: a beat per distinct note-on time (at most one note per
// string, in arrival order), note lengths from their note-offs, the first
// instrument and mix values of each kind onto the track's channels, later
// ones as mix table changes. `compte` receives the number of note ons.
// X: semitones the octave option lowers every key.
std::vector<AccordLu> FirstPass(const std::vector<EvtImport>& evts, cPartition& score, const cPiste& K,
                                    int nbCordes, int X, int& compte) {
  std::vector<AccordLu> acc(1);
  double c = 0;
  int slot = 1;
  bool uneNote = false;
  Owned<cTableMixEvent> mixEnAttente;
  double premierGenre[8];
  std::fill(std::begin(premierGenre), std::end(premierGenre), -1.0);
  const int port = std::clamp(K.Port, 1, NB_PORTS) - 1;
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
      if (slot <= nbCordes) {
        AccordLu& cur = acc.back();
        cur.normal = true;
        NoteLue& n = cur.notes[static_cast<size_t>(slot - 1)];
        n.presente = true;
        n.cle = e.d1 - X;
        n.nuance = std::clamp(static_cast<int>(RoundHalfEven((e.d2 + 1) / 16.0)), 1, 8);
        n.duree = 0;
        ++slot;
      }
    } else if (type == 0x80 || type == 0x90) {
      const int cle = e.d1 - X;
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
            if (n.presente && n.cle == cle) {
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
        for (int canal : {K.Channel, K.ChannelE}) {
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
  return acc;
}

// 6. Grids. G: positions, D: lengths (never coarser than G). Beats closer
// than G merge; the space a beat's notes leave before the next beat becomes
// a rest.
std::vector<AccordLu> Quantise(std::vector<AccordLu> acc, const OptionsImport& options, int nbCordes) {
  const double G = std::max(options.GrillePosition, 15);
  const double D = std::min<double>(std::max(options.GrilleDuree, 15), G);
  std::vector<AccordLu> q;
  {
    double E = 0, Q = 0;
    for (size_t r = 0; r < acc.size();) {
      AccordLu cur = std::move(acc[r++]);
      E += cur.duree;
      double duree;
      for (;;) {
        duree = Arrondi((E - Q) / G) * G;
        if (duree != 0) break;
        if (r >= acc.size()) {
          duree = G;
          break;
        }
        AccordLu& suiv = acc[r++];
        int libre = cur.PremierLibre(nbCordes);
        for (int s = 0; s < nbCordes; ++s) {
          const NoteLue& n = suiv.notes[static_cast<size_t>(s)];
          if (!suiv.normal || !n.presente) continue;
          if (libre >= nbCordes) break;
          cur.notes[static_cast<size_t>(libre)] = n;
          cur.normal = true;
          libre = cur.PremierLibre(nbCordes);
        }
        if (!cur.mix && suiv.mix) cur.mix = std::move(suiv.mix);
        cur.duree = suiv.duree;
        E += suiv.duree;
      }
      cur.duree = duree;
      Q += duree;
      q.push_back(std::move(cur));
    }
  }
  for (AccordLu& a : q)
    for (NoteLue& n : a.notes) {
      if (!n.presente) continue;
      n.duree = n.duree > 0 ? std::max(D, Arrondi(n.duree / D) * D) : a.duree;
    }
  if (!q.empty() && q.back().normal) q.back().duree = std::max(G, Arrondi(q.back().PlusLongue() / G) * G);
  std::vector<AccordLu> beats;
  beats.reserve(q.size());
  for (AccordLu& a : q) {
    double reste = 0;
    if (a.normal) {
      const double M = a.PlusLongue();
      if (M < a.duree) reste = static_cast<double>(Trunc((a.duree - M) / G)) * G;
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

// 7 and 8. Beats into measures (appended as needed), each cut to notated
// durations.
std::vector<Place> SplitIntoMeasures(std::vector<AccordLu> beats, cPartition& score) {
  std::vector<Place> places;
  int m = 1;
  double restant = MesureOuNouvelle(score, 1) ? score.Mesure(1)->DureeMesure : 0;
  auto ajouter = [&](AccordLu a) {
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
void PutIntoTrack(std::vector<Place>& places, cPartition& score, cPiste& K, int nbCordes) {
  for (int m = 1; m <= score.NbMesures(); ++m) K.MesurePiste(m)->Vider();
  for (Place& p : places) {
    cMesurePiste& mp = *K.MesurePiste(p.mesure);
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
      const int fret = n.cle - K.Accordage[static_cast<size_t>(s)] - K.Capo;
      if (fret >= 0 && fret <= 255) {
        pris[static_cast<size_t>(s)] = true;
      } else {
        aPlacer.push_back(&n);
      }
    }
    auto poser = [&](int s, const NoteLue& n) {
      cNote& note = *a.Note(s + 1);
      note.TypeNote = NOTE_NORMALE;
      note.Case = static_cast<uint8_t>(n.cle - K.Accordage[static_cast<size_t>(s)] - K.Capo);
      note.Nuance = static_cast<uint8_t>(n.nuance);
      note.DureeTicks = n.duree;
      a.Statut = ACCORD_NORMAL;
    };
    for (int s = 0; s < nbCordes; ++s)
      if (pris[static_cast<size_t>(s)]) poser(s, p.accord.notes[static_cast<size_t>(s)]);
    for (const NoteLue* n : aPlacer) {
      int meilleure = -1;
      for (int s = 0; s < nbCordes; ++s) {
        const int fret = n->cle - K.Accordage[static_cast<size_t>(s)] - K.Capo;
        if (pris[static_cast<size_t>(s)] || fret < 0 || fret > 255) continue;
        if (meilleure < 0 || fret < n->cle - K.Accordage[static_cast<size_t>(meilleure)] - K.Capo) meilleure = s;
      }
      if (meilleure < 0) continue;
      pris[static_cast<size_t>(meilleure)] = true;
      poser(meilleure, *n);
    }
  }
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K.MesurePiste(m);
    if (mp.NbAccords() == 0) mp.Reinitialiser();
    mp.CalculerRemplissage();
  }
}

// 10. Rests after notes that outlast their beat carry tied notes.
void TieAfterLongNotes(cPartition& score, cPiste& K) {
  cAccord* prec = nullptr;
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K.MesurePiste(m);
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

// 11. Note durations: empty slots follow the beat, longer notes get their own.
void SetNoteDurations(cPartition& score, cPiste& K) {
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K.MesurePiste(m);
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

// 12. Empty measures at the end go, but only those no track uses: the
// headers are shared, and another track's content must not be lost.
void DropTrailingEmptyMeasures(cPartition& score) {
  while (score.NbMesures() > 1) {
    const int m = score.NbMesures();
    bool vide = true;
    for (int t = 1; t <= score.NbPistes() && vide; ++t) vide = !score.MesurePiste(m, t)->ContientAccordNormal();
    if (!vide) break;
    score.SupprimerMesure(m);
  }

}

// 13. Tempo changes onto the first beat at or after their time; the ones
// used are taken off the list.
void PlaceTempoChanges(cPartition& score, cPiste& K, std::vector<std::pair<double, std::array<uint8_t, 3>>>& tempos) {
  double debutMesure = 0;
  for (int m = 1; m <= score.NbMesures() && !tempos.empty(); ++m) {
    cMesurePiste& mp = *K.MesurePiste(m);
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

// 14. A quarter-note triplet then an eighth-note triplet: two eighth-note
// triplets, the second tied to the first, complete the group.
void CompleteTriplets(cPartition& score, cPiste& K, int nbCordes) {
  for (int m = 1; m <= score.NbMesures(); ++m) {
    cMesurePiste& mp = *K.MesurePiste(m);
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

}  // namespace

int cImportMidi::ImporterPistes(cPartition& score, int k, const std::vector<int>& entrees,
                                const OptionsImport& options, const PlacementImport& placement,
                                ProgressionImport* progression) {
  cPiste* K = score.Piste(k);
  if (!K || entrees.empty()) return 0;
  const int nbCordes = std::clamp<int>(K->NbCordes, 1, MAX_CORDES);

  K->Nom = TrackName(Entrees, entrees);
  // 2. Octave option.
  const int X = options.OctaveInferieure ? 12 : 0;
  const std::vector<EvtImport> evts = ChosenEvents(*this, entrees);
  // 4. The track's measures are emptied.
  for (int m = 1; m <= score.NbMesures(); ++m) K->MesurePiste(m)->Reinitialiser();
  int compte = 0;
  std::vector<AccordLu> acc = FirstPass(evts, score, *K, nbCordes, X, compte);
  std::vector<Place> places = SplitIntoMeasures(Quantise(std::move(acc), options, nbCordes), score);
  PutIntoTrack(places, score, *K, nbCordes);

  // 9. String placement.
  if (!K->Batterie && placement) {
    if (progression) progression->Debut("Importation MIDI", Traduire("MidiImp-OptimisationPlacementDoigts"), score.NbMesures());
    placement(score, k, 1, score.NbMesures(), [&](int fait, int total) {
      if (progression) progression->Avancer(fait, total);
    });
    if (progression) progression->Fin();
    K = score.Piste(k);
  }

  TieAfterLongNotes(score, *K);
  SetNoteDurations(score, *K);
  DropTrailingEmptyMeasures(score);
  PlaceTempoChanges(score, *K, Tempos);
  CompleteTriplets(score, *K, nbCordes);

  // 15. Cursor on the track's first beat.
  score.NumPisteEC = k;
  score.NumMesureEC = 1;
  score.NumAccordEC = 1;
  score.Modifiee = true;
  score.Renumeroter();
  return compte;
}

}  // namespace fw
