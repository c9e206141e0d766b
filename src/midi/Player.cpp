/*
 * Runs playback on one tick clock. HorlogeSysteme turns steady_clock time into ticks and applies
 * queued tempo changes at their exact tick. cLecteur copies a snapshot and, in Jouer, generates
 * the pre-roll, the count-in and the first measure into each port's output queue. Tic then hands
 * each output the events due within a quarter note, passing them through that port's OutputFilter.
 * Suivre moves the beat cursor (debutAccord_, finMesure_) and, at each bar line, calls
 * PreparerMesureSuivante, so generation stays one measure ahead of the listener. Jouer must run
 * before Tic and Suivre do anything, and Arreter empties every queue, filter and pending tempo.
 */
#include "midi/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Rounding.h"

namespace fw {

// ---------------------------------------------------------------- clock

void HorlogeSysteme::Demarrer() {
  // Tick 0 is anchored at the current instant, and any tempo still queued from an earlier run is
  // dropped.
  enMarche_ = true;
  positionRepere_ = 0;
  positionArret_ = 0;
  prevus_.clear();
  repere_ = std::chrono::steady_clock::now();
}

void HorlogeSysteme::Arreter() {
  // The position is frozen here, so Position keeps returning it until the next Demarrer.
  positionArret_ = Position();
  prevus_.clear();
  enMarche_ = false;
}

void HorlogeSysteme::DefinirTempo(int us) {
  // Re-anchor at the current position before changing us_, so the time already run keeps the old
  // tempo and the position does not jump.
  if (enMarche_) {
    positionRepere_ = Position();
    repere_ = std::chrono::steady_clock::now();
  }
  // At least 1 µs a quarter, so the division in Position never divides by zero.
  us_ = std::max(1, us);
}

void HorlogeSysteme::ProgrammerTempo(double ticks, int us) {
  if (!enMarche_) return;
  // Changes the clock has already passed are applied first, so the anchor the new entry is
  // compared with is current.
  Rattraper();
  // prevus_ stays sorted by tick, and a tick equal to an existing entry goes after it, keeping the
  // order the changes were queued in.
  auto apres = std::upper_bound(prevus_.begin(), prevus_.end(), ticks,
                                [](double t, const std::pair<double, int>& p) { return t < p.first; });
  // A tick before the anchor is moved up to the anchor, so Rattraper never computes a moment
  // before repere_.
  prevus_.insert(apres, {std::max(ticks, positionRepere_), std::max(1, us)});
}

// Rattraper is const yet rewrites the anchor, so those members are mutable. It walks the queue in
// order and applies every change whose moment has passed, one after another.
void HorlogeSysteme::Rattraper() const {
  const Temps maintenant = std::chrono::steady_clock::now();
  size_t pris = 0;
  for (; pris < prevus_.size(); ++pris) {
    const auto [tick, us] = prevus_[pris];
    // When the clock reached `tick` at the tempo in force until then.
    const auto atteint = repere_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double, std::micro>((tick - positionRepere_) / TICKS_PER_QUARTER * us_));
    // The first change still in the future ends the walk; the ones after it are later still.
    if (atteint > maintenant) break;
    repere_ = atteint;
    positionRepere_ = tick;
    us_ = us;
  }
  // Only the changes that were applied are removed.
  prevus_.erase(prevus_.begin(), prevus_.begin() + static_cast<std::ptrdiff_t>(pris));
}

double HorlogeSysteme::Position() const {
  if (!enMarche_) return positionArret_;
  Rattraper();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - repere_).count();
  // ticks = anchor + seconds × 1e6 / µs × TICKS_PER_QUARTER. For example, 0.25 s at 500000 µs adds
  // half a quarter.
  return positionRepere_ + s * 1e6 / us_ * TICKS_PER_QUARTER;
}

// ---------------------------------------------------------------- player

cLecteur::cLecteur(Horloge& horloge, MidiOptions options) : horloge_(&horloge), midi_(options) {}

// A port counts as active only when it has an output and the generator reports at least one track
// on it.
bool cLecteur::PortActif(int p) const { return Sortie(p) && midi_.Ports[static_cast<size_t>(p - 1)].NbPistesPort > 0; }

namespace {

// Converts 60,000,000 µs a minute / tempo / factor, rounded half to even. For example, tempo 120
// with factor 0.5 gives 1,000,000 µs a quarter (half speed). A tempo of zero or below is treated
// as 1.
int UsParNoire(int tempo, double f) { return static_cast<int>(RoundHalfEven(60000000.0 / std::max(1, tempo) / f)); }

}  // namespace

// Takes effect at once, on the clock and on every output; scheduled changes go through
// ProgrammerTempo instead.
void cLecteur::AppliquerTempo(int tempo) {
  const double f = CoefTempoActif ? CoefTempo : 1.0;
  const int us = UsParNoire(tempo, f);
  usCourant_ = us;
  horloge_->DefinirTempo(us);
  for (SortieMidi* s : sorties_)
    if (s) s->Tempo(us);
  // The caption shows the heard tempo: 120 × 0.5 displays 60.
  tempoAffiche_ = static_cast<int>(RoundHalfEven(tempo * f));
}

void cLecteur::ProgrammerTempo(double ticks, int tempo) {
  const int us = UsParNoire(tempo, CoefTempoActif ? CoefTempo : 1.0);
  horloge_->ProgrammerTempo(ticks, us);
  // One output can serve several ports, so only the first port holding it queues the change;
  // otherwise that output would receive it twice.
  for (size_t i = 0; i < sorties_.size(); ++i) {
    SortieMidi* s = sorties_[i];
    if (s && std::find(sorties_.begin(), sorties_.begin() + static_cast<std::ptrdiff_t>(i), s) == sorties_.begin() + static_cast<std::ptrdiff_t>(i))
      s->TempoA(ticks, us);
  }
  // Kept so that Suivre updates the caption and usCourant_ once the clock reaches this tick.
  temposAttendus_.push_back({ticks, tempo});
}

void cLecteur::ProgrammerTemposEchus(double position) {
  // The same one-quarter look-ahead as EnvoyerEchus, so a tempo change reaches the outputs
  // together with the notes around it.
  const double horizon = position + TICKS_PER_QUARTER;
  auto& tempos = midi_.PileTempo.Evenements;
  while (!tempos.empty() && tempos.front().Temps <= horizon) {
    const cEvtPile e = tempos.front();
    tempos.pop_front();
    // The speed trainer sets its own tempo, lap by lap.
    if (!TrainerActif) ProgrammerTempo(e.Temps, OctetsVersTempo(e.Data1, e.Data2, e.Data3));
  }
  // The trainer's lap tempos, queued by PreparerMesureSuivante at bar lines, are handed on the
  // same way.
  while (!temposTrainer_.empty() && temposTrainer_.front().Ticks <= horizon) {
    ProgrammerTempo(temposTrainer_.front().Ticks, temposTrainer_.front().Tempo);
    temposTrainer_.pop_front();
  }
}

// Channel setup and the score's mix values on every track, sent now.
void cLecteur::Reinitialiser() {
  // Stops first, so the queues and filters are empty before anything is generated again.
  Arreter();
  midi_.DefinirPartition(&score_);
  // Tells the generator which ports have no output.
  for (int p = 1; p <= NB_PORTS; ++p) midi_.SansPeripherique[static_cast<size_t>(p - 1)] = Sortie(p) == nullptr;
  midi_.PreparerGeneration();
  // Events the generator sends immediately go to the output of the track's port; a port outside
  // 1..NB_PORTS or one without an output drops them.
  midi_.EnvoiImmediat = [this](const cPiste& piste, const MidiEvtRecord& e) {
    if (piste.Port >= 1 && piste.Port <= NB_PORTS && Sortie(piste.Port))
      Sortie(piste.Port)->EnvoyerImmediat(e.Status, e.Data1, e.Data2);
  };
  // Every track's channel setup is sent, then the score tempo, then every track's mix values, in
  // that order.
  for (int t = 1; t <= score_.NbPistes(); ++t) midi_.EnvoyerConfigPiste(*score_.Piste(t));
  AppliquerTempo(score_.Tempo);
  for (int t = 1; t <= score_.NbPistes(); ++t) midi_.EnvoyerReglagesPiste(*score_.Piste(t));
}

void cLecteur::MajSoloMuet() {
  // soloPresent_ is recomputed from every track; EnvoyerEchus reads it to drop the notes of tracks
  // that are not soloed.
  soloPresent_ = false;
  for (int t = 1; t <= score_.NbPistes(); ++t) soloPresent_ = soloPresent_ || score_.Piste(t)->Solo;
  for (int t = 1; t <= score_.NbPistes(); ++t) {
    const cPiste& p = *score_.Piste(t);
    // Only silenced tracks are handled here: muted ones, or, when any track is soloed, those that
    // are not. Each must also be on a valid port that has an output.
    if (!(p.Muet || (soloPresent_ && !p.Solo)) || p.Port < 1 || p.Port > NB_PORTS || !Sortie(p.Port)) continue;
    // All-notes-off goes to the track's channel and to ChannelE when that differs, so notes
    // already sounding stop now.
    Sortie(p.Port)->EnvoyerImmediat(StatusCanal(MIDI_CONTROLE, p.Channel), CC_ALL_NOTES_OFF, 0);
    if (p.ChannelE != p.Channel) Sortie(p.Port)->EnvoyerImmediat(StatusCanal(MIDI_CONTROLE, p.ChannelE), CC_ALL_NOTES_OFF, 0);
    OutputFilter& f = filtres_[static_cast<size_t>(p.Port - 1)];
    // Channels are clamped to 1..16 and made 0-based, so the filter drops what it holds for them.
    f.ForgetChannel(std::clamp(p.Channel, 1, 16) - 1);
    f.ForgetChannel(std::clamp(p.ChannelE, 1, 16) - 1);
  }
}

void cLecteur::ChangerMix(int t, int genre, int valeur) {
  cPiste* p = score_.Piste(t);
  // An unknown track, a port outside 1..4 or a genre outside 0..5 leaves everything unchanged.
  if (!p || p->Port < 1 || p->Port > NB_PORTS || genre < 0 || genre > 5) return;
  // The value is clamped: 20 becomes 16, and −3 becomes 0.
  const uint8_t v = static_cast<uint8_t>(std::clamp(valeur, 0, 16));
  auto& canaux = score_.MidiChannels[static_cast<size_t>(p->Port - 1)];
  for (int c : {p->Channel, p->ChannelE}) {
    MidiChannel& mc = canaux[static_cast<size_t>(std::clamp(c, 1, 16) - 1)];
    // Indexed by genre, in the same order as the switch below.
    uint8_t* champs[6] = {&mc.Volume, &mc.Pan, &mc.Chorus, &mc.Reverb, &mc.Phaser, &mc.Tremolo};
    *champs[genre] = v;
  }
  // While stopped, only the player's copy of the score takes the value.
  if (!enLecture_) return;
  switch (genre) {
    case 0: midi_.EnvoyerVolume(*p, v); break;
    case 1: midi_.EnvoyerPan(*p, v); break;
    case 2: midi_.EnvoyerChorus(*p, v); break;
    case 3: midi_.EnvoyerReverb(*p, v); break;
    case 4: midi_.EnvoyerPhaser(*p, v); break;
    default: midi_.EnvoyerTremolo(*p, v); break;
  }
}

void cLecteur::ChangerInstrument(int t, int instrument) {
  cPiste* p = score_.Piste(t);
  if (!p || p->Port < 1 || p->Port > NB_PORTS) return;
  auto& canaux = score_.MidiChannels[static_cast<size_t>(p->Port - 1)];
  // Both channels of the track take the instrument; when they are the same channel, it is written
  // twice.
  for (int c : {p->Channel, p->ChannelE}) canaux[static_cast<size_t>(std::clamp(c, 1, 16) - 1)].Instrument = instrument;
  if (enLecture_) midi_.EnvoyerProgramme(*p, instrument);
}

void cLecteur::ChangerSoloMuet(int t, bool solo, bool muet) {
  cPiste* p = score_.Piste(t);
  if (!p) return;
  p->Solo = solo;
  p->Muet = muet;
  // While stopped, the flags wait for the next MajSoloMuet.
  if (enLecture_) MajSoloMuet();
}

void cLecteur::EnvoyerEchus(int port, double position) {
  cPile& P = midi_.Port(port);
  SortieMidi* s = Sortie(port);
  OutputFilter& filtre = filtres_[static_cast<size_t>(port - 1)];
  // Times are rounded half to even and never go below the last time sent on this port. For
  // example, 479.2 after 480 goes out at 480.
  const OutputFilter::Emit envoyer = [&](double temps, uint8_t status, uint8_t d1, uint8_t d2) {
    const int64_t t = std::max(RoundHalfEven(temps), P.Sortie.DernierTemps);
    s->Envoyer(static_cast<double>(t), status, d1, d2);
    P.Sortie.DernierTemps = t;
  };
  // The queue is in time order; only events up to one quarter past the clock are handed on.
  while (!P.Sortie.File.empty() && P.Sortie.File.front().Temps <= position + TICKS_PER_QUARTER) {
    const cMyEvtMidiOut e = P.Sortie.File.front();
    P.Sortie.File.pop_front();
    const uint8_t type = e.Status & 0xF0;
    // Mute and solo filter only notes and pitch wheel, so controller and program changes of
    // silenced tracks still arrive.
    if (type == MIDI_NOTE_ON || type == MIDI_NOTE_OFF || type == MIDI_ROUE) {
      const bool metro = e.Piste == &midi_.PisteMetronome;
      // During the count-in the metronome clicks even when muted, as long as the look-ahead stays
      // more than a quarter before the count-in's end.
      const bool decompte = metro && decompteActif_ && dureeDecompte_ - TICKS_PER_QUARTER > position;
      // An event without a track is never dropped.
      const bool muet = e.Piste && ((e.Piste->Muet && !decompte) || (soloPresent_ && !metro && !e.Piste->Solo));
      if (muet) continue;
    }
    filtre.Push(e.Temps, e.Status, e.Data1, e.Data2, envoyer);
  }
  // Releases what the filter holds up to the same horizon.
  filtre.Flush(position + TICKS_PER_QUARTER, envoyer);
}

void cLecteur::Tic() {
  if (!enLecture_) return;
  // Each call reads the clock once, so every port and the tempo queue see the same position.
  const double position = horloge_->Position();
  for (int p = 1; p <= NB_PORTS; ++p)
    if (PortActif(p)) EnvoyerEchus(p, position);
  ProgrammerTemposEchus(position);
}

void cLecteur::Jouer(const ScoreSnapshot& etat, int mesure, int accord) {
  // The snapshot overwrites the player's own copy, so mixer changes made while stopped are
  // replaced.
  etat.Restaurer(score_);
  if (JouerMesureSeule) accord = 1;
  // The followed track is clamped to 1..NbPistes, and to 1 when the score has no tracks.
  pisteSuivie_ = std::clamp(etat.NumPisteEC, 1, std::max(1, score_.NbPistes()));
  Reinitialiser();
  // An empty score returns here with enLecture_ still false, so Tic and Suivre do nothing.
  if (score_.NbMesures() == 0 || score_.NbPistes() == 0) return;
  mesure = std::clamp(mesure, 1, score_.NbMesures());
  midi_.PisteMetronome.Muet = !Metronome;
  midi_.ConstruireOrdre(midi_.Options.PlayRepeats);
  if (midi_.NbOrdre() == 0) return;
  midi_.EnLecture = true;
  midi_.TempoCourant = score_.Tempo;

  // Where the cursor beat starts in its measure.
  const cMesurePiste* mp = score_.MesurePiste(mesure, pisteSuivie_);
  // o is the start of the cursor beat within the measure. For example, beat 3 after two beats of
  // 480 ticks gives o = 960.
  accord = std::clamp(accord, 1, std::max(1, mp->NbAccords()));
  double o = 0;
  for (int b = 1; b < accord; ++b) o += mp->Accord(b)->DureeTicks;
  numMesureSuivie_ = mesure;
  numAccordSuivi_ = accord;
  midi_.PosOrdre = midi_.PositionDansOrdre(mesure);

  // Mix pre-roll: the instrument, volumes and tempo in force at the start.
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (!PortActif(p)) continue;
    for (int j = 1; j <= midi_.PosOrdre; ++j) {
      const cMesure& M = *score_.Mesure(midi_.OrdreMesures[static_cast<size_t>(j - 1)]);
      // Each order entry up to the start runs in pre-roll mode, with the last one cut at o, so the
      // instrument, mix and tempo in force at the cursor are established.
      midi_.GenererMesure(p, M, true, false, j == midi_.PosOrdre ? o : M.DureeMesure, 0);
    }
    midi_.Port(p).Origine = 0;
  }

  const cMesure& M = *score_.Mesure(mesure);
  entetePreparee_ = mesure;
  debutAccord_ = 0;
  // finMesure_ is what remains of the starting measure after the cursor: a measure of 1920 ticks
  // with o = 960 gives 960.
  finMesure_ = M.DureeMesure - o;
  enLecture_ = true;

  dureeDecompte_ = 0;
  // The count-in is one full measure, generated on port 1 only.
  if (PortActif(1) && DecompteDemande) {
    midi_.GenererMesure(1, M, false, true, M.DureeMesure, 0);
    dureeDecompte_ = M.DureeMesure;
  }
  decompteActif_ = DecompteDemande && dureeDecompte_ > 0;
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (!PortActif(p)) continue;
    // Every port takes port 1's origin, so all ports start together after the count-in.
    midi_.Port(p).Origine = midi_.Port(1).Origine;
    midi_.GenererMesure(p, M, false, false, M.DureeMesure, o);
    // The generated measure is merged into the port's output queue.
    midi_.FusionnerPiles(p);
  }

  // Without a count-in, the lead from AvanceDepart (0 when no event is before tick 0) takes its
  // place in the offset between clock and cursor.
  if (dureeDecompte_ == 0) dureeDecompte_ = AvanceDepart();
  // The tempo in force where playing starts, before the clock runs.
  auto& tempos = midi_.PileTempo.Evenements;
  // Tempo events at or before tick 0 are applied immediately, since the clock is not running yet
  // to schedule them.
  while (!tempos.empty() && tempos.front().Temps <= 0) {
    if (!TrainerActif) AppliquerTempo(OctetsVersTempo(tempos.front().Data1, tempos.front().Data2, tempos.front().Data3));
    tempos.pop_front();
  }

  MajSoloMuet();
  // The next measure is generated now, keeping one measure ahead from the start.
  PreparerMesureSuivante();
  for (OutputFilter& f : filtres_) f.Reset();
  for (SortieMidi* s : sorties_)
    if (s) s->Demarrer(usCourant_);
  // The filters and outputs are reset and started before the clock, so the first send at position
  // 0 is measured from the clock's tick 0.
  horloge_->Demarrer();
  for (int p = 1; p <= NB_PORTS; ++p)
    if (PortActif(p)) EnvoyerEchus(p, 0);
  ProgrammerTemposEchus(0);
}

double cLecteur::AvanceDepart() {
  // Starting at 0, premier only goes down, so only events before tick 0 count.
  double premier = 0;
  for (int p = 1; p <= NB_PORTS; ++p)
    if (PortActif(p))
      for (const cMyEvtMidiOut& e : midi_.Port(p).Sortie.File) premier = std::min(premier, e.Temps);
  if (premier >= 0) return 0;
  // The lead is rounded up to a whole tick: an earliest event at −95.5 gives an advance of 96.
  const double avance = std::ceil(-premier);
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (!PortActif(p)) continue;
    auto& file = midi_.Port(p).Sortie.File;
    for (cMyEvtMidiOut& e : file) {
      // The instrument and mix values in force at the start stay first.
      const uint8_t type = e.Status & 0xF0;
      if (!(e.Temps <= 0 && (type == MIDI_CONTROLE || type == MIDI_PROGRAMME))) e.Temps += avance;
    }
    // A stable sort keeps events with equal times in the order they were generated.
    std::stable_sort(file.begin(), file.end(), [](const cMyEvtMidiOut& a, const cMyEvtMidiOut& b) { return a.Temps < b.Temps; });
    // The origin moves with the queue, so measures generated later line up with the shifted ones.
    midi_.Port(p).Origine += avance;
  }
  // Tempo events at or before 0 stay where they are; Jouer applies them before the clock starts.
  for (cEvtPile& e : midi_.PileTempo.Evenements)
    if (e.Temps > 0) e.Temps += avance;
  return avance;
}

// The measure the listener enters after the current entry of the order.
int cLecteur::MesureSuivante(bool& relancer) const {
  relancer = false;
  const int n = midi_.NbOrdre();
  const int pos = midi_.PosOrdre;
  // PosOrdre is 1-based and clamped into the order before it is used.
  const int courante = midi_.OrdreMesures[static_cast<size_t>(std::clamp(pos, 1, n) - 1)];
  auto marqueeApres = [&] {
    return pos < n && score_.Mesure(midi_.OrdreMesures[static_cast<size_t>(pos)])->Marker;
  };
  // A single measure repeats the measure already prepared.
  if (JouerMesureSeule) return entetePreparee_;
  if (pos < n || TrainerActif) {
    if (TrainerActif && courante >= TrainerFin) return TrainerDebut;
    if (BoucleMarker && EnBoucle && !TrainerActif && marqueeApres()) return MesureMarker;
    // OrdreMesures[pos] is the entry after the current one, because PosOrdre is 1-based. Capping
    // at n − 1 keeps the last entry when the trainer is at the end.
    return midi_.OrdreMesures[static_cast<size_t>(std::min(pos, n - 1))];
  }
  relancer = true;
  // The order is exhausted: playing wraps to the marker measure, or to measure 1.
  return BoucleMarker ? MesureMarker : 1;
}

void cLecteur::PreparerMesureSuivante() {
  // At the end of the order, with no loop and no trainer, nothing more is generated.
  if (!(midi_.PosOrdre < midi_.NbOrdre() || EnBoucle || TrainerActif)) return;
  bool relancer = false;
  const int m = std::clamp(MesureSuivante(relancer), 1, score_.NbMesures());
  entetePreparee_ = m;
  const cMesure& M = *score_.Mesure(m);
  // Where that measure starts on the clock: a new lap's tempo or the score
  // tempo of a loop back to bar 1 is taken exactly there.
  const double debut = finMesure_ + static_cast<double>(RoundHalfEven(dureeDecompte_));
  const int n = midi_.NbOrdre();
  const int courante = n > 0 ? midi_.OrdreMesures[static_cast<size_t>(std::clamp(midi_.PosOrdre, 1, n) - 1)] : 1;
  if (TrainerActif && !JouerMesureSeule && courante >= TrainerFin) {
    int tempo = TrainerTempo + TrainerIncrement;
    const bool monte = TrainerTempoCible >= TrainerTempoDepart;
    // The lap tempo steps toward the target and stops there. For example, going up from 100 to 140
    // by 15 a lap, 130 becomes 145 and is capped at 140.
    if (monte ? tempo > TrainerTempoCible : tempo < TrainerTempoCible) tempo = TrainerTempoCible;
    temposTrainer_.push_back({debut, tempo});
  } else if (relancer && !BoucleMarker && !TrainerActif) {
    const auto o = TempoVersOctets(score_.Tempo);
    // A wrap to bar 1 queues the score tempo on the tempo pile at that bar line, so the previous
    // lap's tempo changes do not carry over.
    midi_.PileTempo.Ajouter({debut, 0, o[0], o[1], o[2]});
    midi_.TempoCourant = score_.Tempo;
  }
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (!PortActif(p)) continue;
    midi_.GenererMesure(p, M, false, false, M.DureeMesure, 0);
    midi_.FusionnerPiles(p);
  }
}

std::optional<PositionLecture> cLecteur::Suivre() {
  if (!enLecture_) return std::nullopt;
  const double position = horloge_->Position();
  // p is on the cursor's scale: the clock minus the count-in or lead.
  const double p = position - static_cast<double>(RoundHalfEven(dureeDecompte_));

  // The tempo changes the clock has taken, for the caption.
  while (!temposAttendus_.empty() && temposAttendus_.front().Ticks <= position) {
    const double f = CoefTempoActif ? CoefTempo : 1.0;
    usCourant_ = UsParNoire(temposAttendus_.front().Tempo, f);
    tempoAffiche_ = static_cast<int>(RoundHalfEven(temposAttendus_.front().Tempo * f));
    temposAttendus_.pop_front();
  }

  const int n = midi_.NbOrdre();
  // Playing stops once p passes the measure's end with no loop, no trainer and no order entries
  // left, or when playing a single measure without a loop.
  if (!(p < finMesure_ || (EnBoucle && !TrainerActif) || TrainerActif || (midi_.PosOrdre < n && !JouerMesureSeule))) {
    Arreter();
    return std::nullopt;
  }

  bool change = false, changeMesure = false;
  // Catch up beat by beat, so fast notes never leave the cursor behind.
  for (int garde = 0; garde < 10000; ++garde) {
    const cMesurePiste* mp = score_.MesurePiste(numMesureSuivie_, pisteSuivie_);
    const cAccord* a = mp ? mp->Accord(numAccordSuivi_) : nullptr;
    // When the followed track has no such beat, the rest of the measure counts as one beat.
    const double duree = a ? a->DureeTicks : finMesure_ - debutAccord_;
    if (!(p >= debutAccord_ + duree || p >= finMesure_)) break;
    // The cursor moves to the next beat within the same measure.
    if (mp && numAccordSuivi_ < mp->NbAccords() && p < finMesure_) {
      debutAccord_ += duree;
      ++numAccordSuivi_;
      change = true;
      continue;
    }
    // Past the last beat but not yet at the end of the measure, the cursor stays on the last beat.
    if (p < finMesure_) break;
    // The next measure.
    if (JouerMesureSeule && EnBoucle && !TrainerActif) {
      // the same measure again
    } else if (midi_.PosOrdre < n || TrainerActif || (BoucleMarker && EnBoucle)) {
      // PosOrdre − 1 is the current entry, because PosOrdre is 1-based.
      const int courante = midi_.OrdreMesures[static_cast<size_t>(midi_.PosOrdre - 1)];
      const bool marqueeApres =
          midi_.PosOrdre < n && score_.Mesure(midi_.OrdreMesures[static_cast<size_t>(midi_.PosOrdre)])->Marker;
      if (TrainerActif && courante >= TrainerFin) {
        midi_.PosOrdre = midi_.PositionDansOrdre(TrainerDebut);
        TrainerTempo += TrainerIncrement;
        const bool monte = TrainerTempoCible >= TrainerTempoDepart;
        // This is the same capped step as PreparerMesureSuivante, so the caption's lap tempo
        // matches what the clock received.
        if (monte ? TrainerTempo > TrainerTempoCible : TrainerTempo < TrainerTempoCible) TrainerTempo = TrainerTempoCible;
        // The clock took this lap's tempo at the bar line (PreparerMesureSuivante).
      } else if (BoucleMarker && EnBoucle && !TrainerActif && (marqueeApres || midi_.PosOrdre == n)) {
        midi_.PosOrdre = midi_.PositionDansOrdre(MesureMarker);
      } else {
        // Moves to the next order entry, never past the last one.
        midi_.PosOrdre = std::min(midi_.PosOrdre + 1, n);
      }
      numMesureSuivie_ = midi_.OrdreMesures[static_cast<size_t>(midi_.PosOrdre - 1)];
    } else if (EnBoucle && !TrainerActif) {
      midi_.PosOrdre = 1;
      numMesureSuivie_ = midi_.OrdreMesures[0];
      // The score tempo comes back at the bar line (PreparerMesureSuivante).
    } else {
      Arreter();
      return std::nullopt;
    }
    // The new measure starts where the old one ended, and finMesure_ grows by its length.
    debutAccord_ = finMesure_;
    finMesure_ += score_.Mesure(numMesureSuivie_)->DureeMesure;
    numAccordSuivi_ = 1;
    change = changeMesure = true;
    // With each measure the cursor enters, the next one is generated.
    PreparerMesureSuivante();
  }
  // Nothing is returned when the cursor stayed on the same beat.
  if (!change) return std::nullopt;
  return PositionLecture{numMesureSuivie_, numAccordSuivi_, changeMesure};
}

void cLecteur::Arreter() {
  horloge_->Arreter();
  for (SortieMidi* s : sorties_) {
    if (!s) continue;
    // Each output is stopped and its notes cut at once.
    s->Arreter();
    s->Couper();
  }
  for (cPile& P : midi_.Ports) {
    P.Sortie.File.clear();
    // DernierTemps goes back to 0 so the next run can send from tick 0.
    P.Sortie.DernierTemps = 0;
  }
  for (OutputFilter& f : filtres_) f.Reset();
  temposTrainer_.clear();
  temposAttendus_.clear();
  enLecture_ = false;
  decompteActif_ = false;
  midi_.EnLecture = false;
}

void cLecteur::JouerAccord(const ScoreSnapshot& etat, int piste, int mesure, int accord) {
  etat.Restaurer(score_);
  // Reinitialiser stops anything that is playing before the single beat sounds.
  Reinitialiser();
  const cPiste* t = score_.Piste(piste);
  const cMesurePiste* mp = score_.MesurePiste(mesure, piste);
  if (!t || !mp || !mp->Accord(accord) || t->Port < 1 || t->Port > NB_PORTS || !Sortie(t->Port)) return;
  // Notes that lead the beat (a grace note, a slide into it) need room
  // before it.
  double x = 0;
  const cAccord& a = *mp->Accord(accord);
  for (int i = 1; i <= a.NbNotes(); ++i) {
    const cEffets_Note* e = a.Note(i)->EffetsNote.get();
    // Any leading note gives 120 ticks of room before the beat.
    if (e && (e->GraceNote || e->Slide < 0)) x = 120;  // negative slides come into the note
  }
  cPile& P = midi_.Port(t->Port);
  // The port's piles are replaced by one pile holding only this track.
  P.Piles.clear();
  cBasePile S;
  S.Piste = t;  // the cursor's own track, whatever its place on the port
  P.Piles.push_back(std::move(S));
  midi_.GenererAccord(P, P.Piles.front(), *mp, accord, x, false);
  midi_.FusionnerPiles(t->Port);
  Sortie(t->Port)->Demarrer(usCourant_);
  horloge_->Demarrer();
  P.Sortie.DernierTemps = 0;
  OutputFilter filtre;
  // This emitter uses its own filter and only keeps times at 0 or above; it does not compare them
  // with DernierTemps.
  const OutputFilter::Emit envoyer = [&](double temps, uint8_t status, uint8_t d1, uint8_t d2) {
    Sortie(t->Port)->Envoyer(std::max(0.0, static_cast<double>(RoundHalfEven(temps))), status, d1, d2);
  };
  for (const cMyEvtMidiOut& e : P.Sortie.File) filtre.Push(e.Temps, e.Status, e.Data1, e.Data2, envoyer);
  // Flushing at infinity releases everything the filter holds.
  filtre.Flush(std::numeric_limits<double>::infinity(), envoyer);
  // The queue is emptied once the beat has gone out, so Tic does not send it again.
  P.Sortie.File.clear();
}

}  // namespace fw
