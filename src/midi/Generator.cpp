// cMidi: playing order, stacks, one measure, merging, immediate sends, mix
// changes, tempo bytes and triplet feel. The beat itself is in GenerateBeat.cpp.
#include "midi/Generator.h"

#include <algorithm>
#include <cmath>

#include "model/Rounding.h"

namespace fw {

namespace {

// Tolerance for comparing tick positions with measure bounds and with the 240-tick length used by
// the triplet-feel checks.
constexpr double kEpsilon = 1e-6;  // sums of tuplet durations are not exact

// Scales by 8 and clamps, so 8 gives 64 and 16 gives 128, which is clamped to 127.
int ValeurFil(int v) {  // mix value 0..16 on the wire
  return std::clamp(v * 8, 0, 127);
}

}  // namespace

// Adds the channel minus one to the kind's status byte: 0xB0 on channel 3 gives 0xB2, and channel
// 0 is clamped to 1 and gives 0xB0.
uint8_t StatusCanal(uint8_t type, int canal) {
  return static_cast<uint8_t>(type + std::clamp(canal, 1, 16) - 1);
}

std::array<uint8_t, 3> TempoVersOctets(int tempo) {
  // Tempo 120 gives 500000 microseconds, which is split below into 0x07, 0xA1, 0x20. std::max
  // keeps a zero or negative tempo from dividing by zero.
  int64_t mu = Trunc(60000000.0 / std::max(tempo, 1));
  mu = std::min<int64_t>(mu, 0xFFFFFF);  // three bytes hold 4 bpm at the slowest
  return {static_cast<uint8_t>(mu / 65536), static_cast<uint8_t>((mu % 65536) / 256), static_cast<uint8_t>(mu % 256)};
}

int OctetsVersTempo(uint8_t b1, uint8_t b2, uint8_t b3) {
  int64_t mu = b1 * 65536 + b2 * 256 + b3;
  // All-zero bytes return 0 instead of dividing by zero.
  if (mu <= 0) return 0;
  // Rounds half to even, so 500000 gives back 120 exactly.
  return static_cast<int>(RoundHalfEven(60000000.0 / static_cast<double>(mu)));
}

// The metronome is a stringless pseudo-track on port 1, channel 10. It matches the 0x99/0x89
// status bytes that GenererMesure writes for the clicks.
cMidi::cMidi(MidiOptions options) : Options(options) {
  PisteMetronome.Nom = "Metronome";
  PisteMetronome.Channel = 10;
  PisteMetronome.ChannelE = 10;
  PisteMetronome.Port = 1;
  PisteMetronome.Muet = true;  // the metronome is off until the player switches it on
  PisteMetronome.NbCordes = 0;
}

// ---- playing order

void cMidi::ConstruireOrdre(bool repetitions) {
  // State of the walk: m is the current measure, s is where the current repeat starts, k counts
  // passes through alternative endings, and r counts plain repeat jumps.
  OrdreMesures.clear();
  if (!score_ || score_->NbMesures() == 0) return;
  const int nb = score_->NbMesures();
  int m = 1, k = 0, r = 0, s = 1;
  bool emettre = true, garderK = false;
  // Every jump back is bounded by a repeat count, but a malformed set of
  // endings could keep skipping without emitting; cap the walk as well.
  for (long garde = 0; NbOrdre() < MAX_ORDRE && garde < 1000000; ++garde) {
    const cMesure& M = *score_->Mesure(m);
    if (repetitions && M.RepetDebut) {
      s = m;
      if (!garderK) k = 0;
      garderK = false;
    }
    // Read as signed, so bytes above 127 become negative and never count as an ending.
    const int fin = static_cast<int8_t>(M.FinAlternative);
    // Each alternative-ending measure adds a pass. Once the pass count exceeds the ending's
    // number, that ending and the measures after it are not emitted until a repeat end turns
    // emission back on.
    if (repetitions && fin > 0 && !M.RepetDebut) {
      ++k;
      if (k > fin) {
        --k;
        emettre = false;
      }
    }
    if (emettre) OrdreMesures.push_back(m);
    // With no endings in play, NbRenv is the number of extra plays. For measures 1 (repeat start)
    // to 2 with NbRenv 1, the order is 1, 2, 1, 2, 3: r goes to 1 and jumps, then reaches 2 and
    // resets.
    if (repetitions && M.NbRenv > 0) {
      if (k == 0) {
        ++r;
        if (M.NbRenv >= r)
          m = s - 1;
        else
          r = 0;
      } else if (emettre) {
        // After an ending that was played, the walk jumps back and keeps k, so the next pass
        // increments it again rather than restarting at 0.
        m = s - 1;
        garderK = true;
      } else {
        emettre = true;
      }
    }
    // The walk ends after the last measure or when MAX_ORDRE entries are reached.
    ++m;
    if (m > nb) break;
  }
}

// Returns the 1-based index of the first occurrence: with order {1, 2, 1, 2, 3}, measure 3 gives
// 5. A measure absent from the order gives 1.
int cMidi::PositionDansOrdre(int mesure) const {
  auto it = std::find(OrdreMesures.begin(), OrdreMesures.end(), mesure);
  return it == OrdreMesures.end() ? 1 : static_cast<int>(it - OrdreMesures.begin()) + 1;
}

// ---- stacks

void cMidi::CompterPistesPorts() {
  // Counts are reset first. Ports whose device is set to none, or that no track names, stay at 0,
  // and the generation loops skip them.
  for (int p = 1; p <= NB_PORTS; ++p) Port(p).NbPistesPort = 0;
  if (!score_) return;
  for (int t = 1; t <= score_->NbPistes(); ++t) {
    int p = score_->Piste(t)->Port;
    if (p >= 1 && p <= NB_PORTS && !SansPeripherique[static_cast<size_t>(p - 1)]) ++Port(p).NbPistesPort;
  }
}

// Builds one stack per track of the port, seeded with the mix values of the score's channel entry.
// The stacks hold the address of the score's own track, so the score must stay alive while they
// are used. premiereSeule keeps only the first such track and omits the metronome.
void cMidi::InitPilesPort(int port, bool premiereSeule) {
  cPile& P = Port(port);
  P.Piles.clear();
  P.PitchReporte = 0;
  if (!score_) return;
  for (int t = 1; t <= score_->NbPistes(); ++t) {
    const cPiste& piste = *score_->Piste(t);
    if (piste.Port != port) continue;
    cBasePile S;
    S.Piste = &piste;
    // The channel is clamped so an out-of-range value still indexes within the 16 entries.
    const MidiChannel& mc =
        score_->MidiChannels[static_cast<size_t>(port - 1)][static_cast<size_t>(std::clamp(piste.Channel, 1, 16) - 1)];
    S.Volume = mc.Volume;
    S.Pan = mc.Pan;
    S.Chorus = mc.Chorus;
    S.Reverb = mc.Reverb;
    S.Phaser = mc.Phaser;
    S.Tremolo = mc.Tremolo;
    P.Piles.push_back(std::move(S));
    if (premiereSeule) break;
  }
  // The metronome stack exists only on port 1, at volume 16.
  if (port == 1 && !premiereSeule) {
    PisteMetronome.Port = 1;
    cBasePile S;
    S.Piste = &PisteMetronome;
    S.Volume = 16;
    P.Piles.push_back(std::move(S));
  }
}

void cMidi::PreparerGeneration() {
  // Must run first: NbPistesPort decides below which ports get stacks.
  CompterPistesPorts();
  for (int p = 1; p <= NB_PORTS; ++p) {
    cPile& P = Port(p);
    P.Piles.clear();
    P.Sortie.File.clear();
    P.Sortie.DernierTemps = 0;
    P.Origine = 0;
    if (P.NbPistesPort > 0) InitPilesPort(p, false);
  }
  PileTempo = cBasePile{};
  TempoCourant = score_ ? score_->Tempo : 120;
}

// ---- one measure

void cMidi::GenererMesure(int port, const cMesure& mesure, bool mixSeul, bool clicsSeuls, double longueur,
                          double decalage) {
  cPile& P = Port(port);
  // B is the length to play in ticks. e is where play starts inside the measure, for resuming
  // mid-measure.
  const double B = longueur, e = decalage;
  for (cBasePile& S : P.Piles) {
    if (S.Piste == &PisteMetronome) continue;
    const cMesurePiste* mp = S.Piste->MesurePiste(mesure.Numero);
    if (!mp) continue;
    double debut = 0;
    for (int b = 1; b <= mp->NbAccords(); ++b) {
      const double duree = mp->Accord(b)->DureeTicks;
      // Beats before e are skipped, but their durations still advance the position.
      if (debut < e - kEpsilon) {
        debut += duree;
        continue;
      }
      if (debut >= B - kEpsilon) break;  // beats past the measure's length are not played
      // With Origine 1920 and e 480, a beat at 960 lands at 2400, so the first played beat follows
      // the previous measure directly.
      if (!clicsSeuls) GenererAccord(P, S, *mp, b, debut - e + P.Origine, mixSeul);
      debut += duree;
    }
  }
  // Requiring SignNum above 0 also keeps the click spacing from dividing by zero.
  if (port == 1 && !mixSeul && mesure.SignNum > 0) {
    for (cBasePile& S : P.Piles) {
      if (S.Piste != &PisteMetronome) continue;
      // The click spacing is B over the numerator, so 1920 ticks in 4/4 gives clicks every 480.
      const int64_t I = RoundHalfEven(B / mesure.SignNum);
      for (int i = 0; i < mesure.SignNum; ++i) {
        if (static_cast<double>(i * I) < e - kEpsilon) continue;
        double v = (i == 0 && Options.DifferentMetronomeFirstSound) ? 127 : 90;
        // The velocity is scaled by MetronomeVolume/16. At volume 8, 90 gives 45, and 127 gives
        // 63.5, which rounds to 64.
        int vel = static_cast<int>(RoundHalfEven(v * Options.MetronomeVolume / 16.0));
        double t = static_cast<double>(i * I) - e + P.Origine;
        S.Ajouter({t, 0x99, 37, static_cast<uint8_t>(std::clamp(vel, 0, 127)), 0});
        // Each click gets a note-off on key 37, 60 ticks after its note-on.
        S.Ajouter({t + 60, 0x89, 37, 50, 0});
      }
    }
  }
  // Advances by the part actually played, so the next measure starts where this one ended.
  P.Origine += B - e;
}

void cMidi::GenererTout() {
  if (!score_) return;
  for (int p = 1; p <= NB_PORTS; ++p) {
    cPile& P = Port(p);
    if (P.NbPistesPort == 0) continue;
    // Each port walks the whole order independently from time 0.
    P.Origine = 0;
    for (int m : OrdreMesures) {
      const cMesure& M = *score_->Mesure(m);
      GenererMesure(p, M, false, false, M.DureeMesure, 0);
    }
  }
}

// ---- merging

int cMidi::FusionnerPiles(int port, const cPiste* filtre) {
  cPile& P = Port(port);
  std::vector<cBasePile*> piles;
  for (cBasePile& S : P.Piles)
    if (!filtre || S.Piste == filtre) piles.push_back(&S);
  int n = 0;
  for (;;) {
    cBasePile* choisie = nullptr;
    for (cBasePile* S : piles) {
      if (S->Evenements.empty()) continue;
      if (!choisie || S->Evenements.front().Temps < choisie->Evenements.front().Temps) choisie = S;
    }
    if (!choisie) break;
    const cEvtPile& e = choisie->Evenements.front();
    P.Sortie.Ajouter({choisie->Piste, e.Temps, e.Status, e.Data1, e.Data2, e.Data3});
    choisie->Evenements.pop_front();
    ++n;
  }
  return n;
}

// ---- immediate sends

void cMidi::Envoyer(const cPiste& piste, int canal, uint8_t type, int d1, int d2) {
  // Without a callback, the immediate sends do nothing.
  if (!EnvoiImmediat) return;
  MidiEvtRecord r;
  r.Status = StatusCanal(type, canal);
  r.Data1 = static_cast<uint8_t>(std::clamp(d1, 0, 127));
  r.Data2 = static_cast<uint8_t>(std::clamp(d2, 0, 127));
  EnvoiImmediat(piste, r);
}

void cMidi::EnvoyerConfigPiste(const cPiste& piste) {
  const bool limite = piste.Port >= 1 && piste.Port <= NB_PORTS && LimiterPitch[static_cast<size_t>(piste.Port - 1)];
  auto config = [&](int canal) {
    // RPN 0/0 selects the pitch-bend range, and the data entry sets it in semitones.
    Envoyer(piste, canal, MIDI_CONTROLE, CC_RPN_LSB, 0);
    Envoyer(piste, canal, MIDI_CONTROLE, CC_RPN_MSB, 0);
    Envoyer(piste, canal, MIDI_CONTROLE, CC_DATA_ENTRY, limite ? 2 : 12);
    // Centres the wheel: LSB 0 and MSB 64 make 8192.
    Envoyer(piste, canal, MIDI_ROUE, 0, 64);
  };
  config(piste.Channel);
  // The second channel is configured only when it differs, so nothing is sent twice.
  if (piste.ChannelE != piste.Channel) config(piste.ChannelE);
}

void cMidi::EnvoyerProgramme(const cPiste& piste, int valeur) {
  int v = valeur < 0 ? 0 : valeur;
  Envoyer(piste, piste.Channel, MIDI_PROGRAMME, v, 0);
  if (piste.ChannelE != piste.Channel) Envoyer(piste, piste.ChannelE, MIDI_PROGRAMME, v, 0);
}

void cMidi::EnvoyerControle(const cPiste& piste, uint8_t controle, int valeur) {
  Envoyer(piste, piste.Channel, MIDI_CONTROLE, controle, ValeurFil(valeur));
  if (piste.ChannelE != piste.Channel) Envoyer(piste, piste.ChannelE, MIDI_CONTROLE, controle, ValeurFil(valeur));
}

void cMidi::EnvoyerVolume(const cPiste& p, int v) { EnvoyerControle(p, CC_VOLUME, v); }
void cMidi::EnvoyerPan(const cPiste& p, int v) { EnvoyerControle(p, CC_PAN, v); }
void cMidi::EnvoyerChorus(const cPiste& p, int v) { EnvoyerControle(p, CC_CHORUS, v); }
void cMidi::EnvoyerReverb(const cPiste& p, int v) { EnvoyerControle(p, CC_REVERB, v); }
void cMidi::EnvoyerPhaser(const cPiste& p, int v) { EnvoyerControle(p, CC_PHASER, v); }
void cMidi::EnvoyerTremolo(const cPiste& p, int v) { EnvoyerControle(p, CC_TREMOLO, v); }

void cMidi::EnvoyerReglagesPiste(const cPiste& piste) {
  // The port check guards the MidiChannels index. The program is sent before the mix values.
  if (!score_ || piste.Port < 1 || piste.Port > NB_PORTS) return;
  const MidiChannel& mc = score_->MidiChannels[static_cast<size_t>(piste.Port - 1)]
                                              [static_cast<size_t>(std::clamp(piste.Channel, 1, 16) - 1)];
  EnvoyerProgramme(piste, mc.Instrument);
  EnvoyerVolume(piste, mc.Volume);
  EnvoyerPan(piste, mc.Pan);
  EnvoyerChorus(piste, mc.Chorus);
  EnvoyerReverb(piste, mc.Reverb);
  EnvoyerPhaser(piste, mc.Phaser);
  EnvoyerTremolo(piste, mc.Tremolo);
}

// ---- mix changes

namespace {
// Genre 0..5 indexes this table, so its order fixes which controller each genre sends.
constexpr uint8_t kControleMix[cTableMixEvent::NB_VALEURS] = {CC_VOLUME, CC_PAN,    CC_CHORUS,
                                                              CC_REVERB, CC_PHASER, CC_TREMOLO};
}

// One value's transition on one stack: n = Trunc(4g) + 1 steps 120 ticks apart.
void cMidi::ChangementValeur(cBasePile& S, int genre, int b, double g, double debut) {
  int& courant = S.Valeur(genre);
  const double c = courant;
  // Current 8, target 12, g 0.5 gives n = 3. The steps send 75, 85 and 96 at debut, +120 and +240.
  // When g is 0, a single step sends the target.
  const int64_t n = Trunc(4 * g) + 1;
  for (int64_t i = 0; i < n; ++i) {
    int v = static_cast<int>(RoundHalfEven((c + static_cast<double>(i + 1) * (b - c) / static_cast<double>(n)) * 8));
    v = std::clamp(v, 0, 127);
    const double t = debut + static_cast<double>(i) * 120;
    S.Ajouter({t, StatusCanal(MIDI_CONTROLE, S.Piste->Channel), kControleMix[genre], static_cast<uint8_t>(v), 0});
    if (S.Piste->ChannelE != S.Piste->Channel)
      S.Ajouter({t, StatusCanal(MIDI_CONTROLE, S.Piste->ChannelE), kControleMix[genre], static_cast<uint8_t>(v), 0});
  }
  // Stored so the next transition ramps from this value.
  courant = b;
}

// genre: -1 instrument, 0..5 the six values, 6 tempo. x is the beat time
// with its triplet delay already added.
void cMidi::ChangementMix(cBasePile& S, int genre, int b, double g, double x, bool mixSeul) {
  // In mix-only mode, changes are immediate and placed at time 0.
  if (mixSeul) g = 0;
  const double debut = mixSeul ? 0.0 : static_cast<double>(RoundHalfEven(x));
  if (genre == -1) {
    const uint8_t v = static_cast<uint8_t>(std::clamp(b, 0, 127));
    S.Ajouter({debut, StatusCanal(MIDI_PROGRAMME, S.Piste->Channel), v, 0, 0});
    if (S.Piste->ChannelE != S.Piste->Channel)
      S.Ajouter({debut, StatusCanal(MIDI_PROGRAMME, S.Piste->ChannelE), v, 0, 0});
    return;
  }
  // Tempo goes to PileTempo, not the track's stack. The three tempo bytes ride in Data1..Data3
  // with status 0.
  if (genre == 6) {
    const double c = TempoCourant;
    auto ajouter = [&](double t, int tempo) {
      auto o = TempoVersOctets(tempo);
      PileTempo.Ajouter({t, 0, o[0], o[1], o[2]});
    };
    if (g == 0) {
      ajouter(debut, b);
    } else {
      // Unlike the value ramp, steps start one step after debut. From 120 to 140 with g 1, it
      // sends 125, 130, 135 and 140 at +120 to +480.
      const int64_t n = RoundHalfEven(4 * g);
      for (int64_t i = 1; i <= n; ++i)
        ajouter(debut + static_cast<double>(RoundHalfEven(static_cast<double>(i) * 120)),
                static_cast<int>(RoundHalfEven(c + static_cast<double>(i) * (b - c) / (4 * g))));
    }
    // Kept so the next tempo ramp starts from here.
    TempoCourant = b;
    return;
  }
  ChangementValeur(S, genre, b, g, debut);
}

// ---- triplet feel

double cMidi::RetardTriplet(const cMesurePiste& mp, int b) const {
  // Applies only with triplet feel on and while playing or exporting.
  if (!score_ || !score_->Informations.TripletFeel || !(EnLecture || EnExport)) return 0;
  const cAccord* a = mp.Accord(b);
  const cAccord* prec = mp.Accord(b - 1);
  if (!a || !prec || std::abs(a->DureeTicks - 240) > kEpsilon || std::abs(prec->DureeTicks - 240) > kEpsilon) return 0;
  double pos = 0;
  // The beat's position is the sum of the earlier durations, rounded because tuplet sums are not
  // exact.
  for (int i = 1; i < b; ++i) pos += mp.Accord(i)->DureeTicks;
  const int64_t p = RoundHalfEven(pos);
  // A 240-tick beat after another 240-tick beat is delayed by 80 only on an off-beat eighth. With
  // eighths at 0, 240, 480 and 720, the beats at 240 and 720 are delayed, and the one at 480 is
  // not.
  return (p % 240 == 0 && p % 480 != 0) ? 80 : 0;
}

double cMidi::AllongementTriplet(const cMesurePiste& mp, int b, double dureeNote) const {
  if (!score_ || !score_->Informations.TripletFeel || !(EnLecture || EnExport)) return 0;
  const cAccord* a = mp.Accord(b);
  const cAccord* suiv = mp.Accord(b + 1);
  if (!a || !suiv || std::abs(a->DureeTicks - 240) > kEpsilon || std::abs(dureeNote - 240) > kEpsilon ||
      std::abs(suiv->DureeTicks - 240) > kEpsilon)
    return 0;
  double pos = 0;
  for (int i = 1; i < b; ++i) pos += mp.Accord(i)->DureeTicks;
  // Pairs with RetardTriplet: an on-beat eighth followed by an eighth grows by 80. A note at 0
  // then ends at 320, where the delayed next beat starts.
  return RoundHalfEven(pos) % 480 == 0 ? 80 : 0;
}

}  // namespace fw
