#include "midi/Player.h"

#include <algorithm>
#include <cmath>

#include "model/Rounding.h"

namespace fw {

// ---------------------------------------------------------------- clock

void HorlogeSysteme::Demarrer() {
  enMarche_ = true;
  positionRepere_ = 0;
  positionArret_ = 0;
  repere_ = std::chrono::steady_clock::now();
}

void HorlogeSysteme::Arreter() {
  positionArret_ = Position();
  enMarche_ = false;
}

void HorlogeSysteme::DefinirTempo(int us) {
  if (enMarche_) {
    positionRepere_ = Position();
    repere_ = std::chrono::steady_clock::now();
  }
  us_ = std::max(1, us);
}

double HorlogeSysteme::Position() const {
  if (!enMarche_) return positionArret_;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - repere_).count();
  return positionRepere_ + s * 1e6 / us_ * TICKS_PER_QUARTER;
}

// ---------------------------------------------------------------- player

cLecteur::cLecteur(Horloge& horloge, MidiOptions options) : horloge_(&horloge), midi_(options) {}

bool cLecteur::PortActif(int p) const { return Sortie(p) && midi_.Ports[static_cast<size_t>(p - 1)].NbPistesPort > 0; }

void cLecteur::AppliquerTempo(int tempo) {
  const double f = CoefTempoActif ? CoefTempo : 1.0;
  const int us = static_cast<int>(RoundHalfEven(60000000.0 / std::max(1, tempo) / f));
  usCourant_ = us;
  horloge_->DefinirTempo(us);
  for (SortieMidi* s : sorties_)
    if (s) s->Tempo(us);
  tempoAffiche_ = static_cast<int>(RoundHalfEven(tempo * f));
}

// Channel setup and the score's mix values on every track, sent now.
void cLecteur::Reinitialiser() {
  Arreter();
  midi_.DefinirPartition(&score_);
  for (int p = 1; p <= NB_PORTS; ++p) midi_.SansPeripherique[static_cast<size_t>(p - 1)] = Sortie(p) == nullptr;
  midi_.PreparerGeneration();
  midi_.EnvoiImmediat = [this](const cPiste& piste, const MidiEvtRecord& e) {
    if (piste.Port >= 1 && piste.Port <= NB_PORTS && Sortie(piste.Port))
      Sortie(piste.Port)->EnvoyerImmediat(e.Status, e.Data1, e.Data2);
  };
  for (int t = 1; t <= score_.NbPistes(); ++t) midi_.EnvoyerConfigPiste(*score_.Piste(t));
  AppliquerTempo(score_.Tempo);
  for (int t = 1; t <= score_.NbPistes(); ++t) midi_.EnvoyerReglagesPiste(*score_.Piste(t));
}

void cLecteur::MajSoloMuet() {
  soloPresent_ = false;
  for (int t = 1; t <= score_.NbPistes(); ++t) soloPresent_ = soloPresent_ || score_.Piste(t)->Solo;
  for (int t = 1; t <= score_.NbPistes(); ++t) {
    const cPiste& p = *score_.Piste(t);
    if (!(p.Muet || (soloPresent_ && !p.Solo)) || p.Port < 1 || p.Port > NB_PORTS || !Sortie(p.Port)) continue;
    Sortie(p.Port)->EnvoyerImmediat(StatusCanal(MIDI_CONTROLE, p.Channel), CC_ALL_NOTES_OFF, 0);
    if (p.ChannelE != p.Channel) Sortie(p.Port)->EnvoyerImmediat(StatusCanal(MIDI_CONTROLE, p.ChannelE), CC_ALL_NOTES_OFF, 0);
  }
}

void cLecteur::ChangerMix(int t, int genre, int valeur) {
  cPiste* p = score_.Piste(t);
  if (!p || p->Port < 1 || p->Port > NB_PORTS || genre < 0 || genre > 5) return;
  const uint8_t v = static_cast<uint8_t>(std::clamp(valeur, 0, 16));
  auto& canaux = score_.MidiChannels[static_cast<size_t>(p->Port - 1)];
  for (int c : {p->Channel, p->ChannelE}) {
    MidiChannel& mc = canaux[static_cast<size_t>(std::clamp(c, 1, 16) - 1)];
    uint8_t* champs[6] = {&mc.Volume, &mc.Pan, &mc.Chorus, &mc.Reverb, &mc.Phaser, &mc.Tremolo};
    *champs[genre] = v;
  }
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
  for (int c : {p->Channel, p->ChannelE}) canaux[static_cast<size_t>(std::clamp(c, 1, 16) - 1)].Instrument = instrument;
  if (enLecture_) midi_.EnvoyerProgramme(*p, instrument);
}

void cLecteur::ChangerSoloMuet(int t, bool solo, bool muet) {
  cPiste* p = score_.Piste(t);
  if (!p) return;
  p->Solo = solo;
  p->Muet = muet;
  if (enLecture_) MajSoloMuet();
}

void cLecteur::EnvoyerEchus(int port, double position) {
  cPile& P = midi_.Port(port);
  SortieMidi* s = Sortie(port);
  while (!P.Sortie.File.empty() && P.Sortie.File.front().Temps <= position + TICKS_PER_QUARTER) {
    const cMyEvtMidiOut e = P.Sortie.File.front();
    P.Sortie.File.pop_front();
    const uint8_t type = e.Status & 0xF0;
    if (type == MIDI_NOTE_ON || type == MIDI_NOTE_OFF || type == MIDI_ROUE) {
      const bool metro = e.Piste == &midi_.PisteMetronome;
      const bool decompte = metro && decompteActif_ && dureeDecompte_ - TICKS_PER_QUARTER > position;
      const bool muet = e.Piste && ((e.Piste->Muet && !decompte) || (soloPresent_ && !metro && !e.Piste->Solo));
      if (muet) continue;
    }
    const int64_t t = std::max(RoundHalfEven(e.Temps), P.Sortie.DernierTemps);
    s->Envoyer(static_cast<double>(t), e.Status, e.Data1, e.Data2);
    P.Sortie.DernierTemps = t;
  }
}

void cLecteur::Tic() {
  if (!enLecture_) return;
  const double position = horloge_->Position();
  for (int p = 1; p <= NB_PORTS; ++p)
    if (PortActif(p)) EnvoyerEchus(p, position);
}

void cLecteur::Jouer(const ScoreSnapshot& etat, int mesure, int accord) {
  etat.Restaurer(score_);
  if (JouerMesureSeule) accord = 1;
  pisteSuivie_ = std::clamp(etat.NumPisteEC, 1, std::max(1, score_.NbPistes()));
  Reinitialiser();
  if (score_.NbMesures() == 0 || score_.NbPistes() == 0) return;
  mesure = std::clamp(mesure, 1, score_.NbMesures());
  midi_.PisteMetronome.Muet = !Metronome;
  midi_.ConstruireOrdre(midi_.Options.PlayRepeats);
  if (midi_.NbOrdre() == 0) return;
  midi_.EnLecture = true;
  midi_.TempoCourant = score_.Tempo;

  // Where the cursor beat starts in its measure.
  const cMesurePiste* mp = score_.MesurePiste(mesure, pisteSuivie_);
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
      midi_.GenererMesure(p, M, true, false, j == midi_.PosOrdre ? o : M.DureeMesure, 0);
    }
    midi_.Port(p).Origine = 0;
  }

  const cMesure& M = *score_.Mesure(mesure);
  entetePreparee_ = mesure;
  debutAccord_ = 0;
  finMesure_ = M.DureeMesure - o;
  enLecture_ = true;

  dureeDecompte_ = 0;
  if (PortActif(1) && DecompteDemande) {
    midi_.GenererMesure(1, M, false, true, M.DureeMesure, 0);
    dureeDecompte_ = M.DureeMesure;
  }
  decompteActif_ = DecompteDemande && dureeDecompte_ > 0;
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (!PortActif(p)) continue;
    midi_.Port(p).Origine = midi_.Port(1).Origine;
    midi_.GenererMesure(p, M, false, false, M.DureeMesure, o);
    midi_.FusionnerPiles(p);
  }

  MajSoloMuet();
  PreparerMesureSuivante();
  for (SortieMidi* s : sorties_)
    if (s) s->Demarrer(usCourant_);
  horloge_->Demarrer();
  for (int p = 1; p <= NB_PORTS; ++p)
    if (PortActif(p)) EnvoyerEchus(p, 0);
}

// The measure the listener enters after the current entry of the order.
int cLecteur::MesureSuivante(bool& relancer) const {
  relancer = false;
  const int n = midi_.NbOrdre();
  const int pos = midi_.PosOrdre;
  const int courante = midi_.OrdreMesures[static_cast<size_t>(std::clamp(pos, 1, n) - 1)];
  auto marqueeApres = [&] {
    return pos < n && score_.Mesure(midi_.OrdreMesures[static_cast<size_t>(pos)])->Marker;
  };
  if (JouerMesureSeule) return entetePreparee_;
  if (pos < n || TrainerActif) {
    if (TrainerActif && courante >= TrainerFin) return TrainerDebut;
    if (BoucleMarker && EnBoucle && !TrainerActif && marqueeApres()) return MesureMarker;
    return midi_.OrdreMesures[static_cast<size_t>(std::min(pos, n - 1))];
  }
  relancer = true;
  return BoucleMarker ? MesureMarker : 1;
}

void cLecteur::PreparerMesureSuivante() {
  if (!(midi_.PosOrdre < midi_.NbOrdre() || EnBoucle || TrainerActif)) return;
  bool relancer = false;
  const int m = std::clamp(MesureSuivante(relancer), 1, score_.NbMesures());
  entetePreparee_ = m;
  const cMesure& M = *score_.Mesure(m);
  for (int p = 1; p <= NB_PORTS; ++p) {
    if (!PortActif(p)) continue;
    midi_.GenererMesure(p, M, false, false, M.DureeMesure, 0);
    midi_.FusionnerPiles(p);
  }
}

std::optional<PositionLecture> cLecteur::Suivre() {
  if (!enLecture_) return std::nullopt;
  const double p = horloge_->Position() - static_cast<double>(RoundHalfEven(dureeDecompte_));

  auto& tempos = midi_.PileTempo.Evenements;
  while (!tempos.empty() && tempos.front().Temps - static_cast<double>(RoundHalfEven(dureeDecompte_)) <= p) {
    const cEvtPile e = tempos.front();
    tempos.pop_front();
    if (!TrainerActif) AppliquerTempo(OctetsVersTempo(e.Data1, e.Data2, e.Data3));
  }

  const int n = midi_.NbOrdre();
  if (!(p < finMesure_ || (EnBoucle && !TrainerActif) || TrainerActif || (midi_.PosOrdre < n && !JouerMesureSeule))) {
    Arreter();
    return std::nullopt;
  }

  bool change = false, changeMesure = false;
  // Catch up beat by beat, so fast notes never leave the cursor behind.
  for (int garde = 0; garde < 10000; ++garde) {
    const cMesurePiste* mp = score_.MesurePiste(numMesureSuivie_, pisteSuivie_);
    const cAccord* a = mp ? mp->Accord(numAccordSuivi_) : nullptr;
    const double duree = a ? a->DureeTicks : finMesure_ - debutAccord_;
    if (!(p >= debutAccord_ + duree || p >= finMesure_)) break;
    if (mp && numAccordSuivi_ < mp->NbAccords() && p < finMesure_) {
      debutAccord_ += duree;
      ++numAccordSuivi_;
      change = true;
      continue;
    }
    if (p < finMesure_) break;
    // The next measure.
    if (JouerMesureSeule && EnBoucle && !TrainerActif) {
      // the same measure again
    } else if (midi_.PosOrdre < n || TrainerActif || (BoucleMarker && EnBoucle)) {
      const int courante = midi_.OrdreMesures[static_cast<size_t>(midi_.PosOrdre - 1)];
      const bool marqueeApres =
          midi_.PosOrdre < n && score_.Mesure(midi_.OrdreMesures[static_cast<size_t>(midi_.PosOrdre)])->Marker;
      if (TrainerActif && courante >= TrainerFin) {
        midi_.PosOrdre = midi_.PositionDansOrdre(TrainerDebut);
        TrainerTempo += TrainerIncrement;
        const bool monte = TrainerTempoCible >= TrainerTempoDepart;
        if (monte ? TrainerTempo > TrainerTempoCible : TrainerTempo < TrainerTempoCible) TrainerTempo = TrainerTempoCible;
        AppliquerTempo(TrainerTempo);
      } else if (BoucleMarker && EnBoucle && !TrainerActif && (marqueeApres || midi_.PosOrdre == n)) {
        midi_.PosOrdre = midi_.PositionDansOrdre(MesureMarker);
      } else {
        midi_.PosOrdre = std::min(midi_.PosOrdre + 1, n);
      }
      numMesureSuivie_ = midi_.OrdreMesures[static_cast<size_t>(midi_.PosOrdre - 1)];
    } else if (EnBoucle && !TrainerActif) {
      midi_.PosOrdre = 1;
      numMesureSuivie_ = midi_.OrdreMesures[0];
      AppliquerTempo(score_.Tempo);
    } else {
      Arreter();
      return std::nullopt;
    }
    debutAccord_ = finMesure_;
    finMesure_ += score_.Mesure(numMesureSuivie_)->DureeMesure;
    numAccordSuivi_ = 1;
    change = changeMesure = true;
    PreparerMesureSuivante();
  }
  if (!change) return std::nullopt;
  return PositionLecture{numMesureSuivie_, numAccordSuivi_, changeMesure};
}

void cLecteur::Arreter() {
  horloge_->Arreter();
  for (SortieMidi* s : sorties_) {
    if (!s) continue;
    s->Arreter();
    s->Couper();
  }
  for (cPile& P : midi_.Ports) {
    P.Sortie.File.clear();
    P.Sortie.DernierTemps = 0;
  }
  enLecture_ = false;
  decompteActif_ = false;
  midi_.EnLecture = false;
}

void cLecteur::JouerAccord(const ScoreSnapshot& etat, int piste, int mesure, int accord) {
  etat.Restaurer(score_);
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
    if (e && (e->GraceNote || e->Slide < 0)) x = 120;  // negative slides come into the note
  }
  cPile& P = midi_.Port(t->Port);
  P.Piles.clear();
  cBasePile S;
  S.Piste = t;  // the cursor's own track, whatever its place on the port
  P.Piles.push_back(std::move(S));
  midi_.GenererAccord(P, P.Piles.front(), *mp, accord, x, false);
  midi_.FusionnerPiles(t->Port);
  Sortie(t->Port)->Demarrer(usCourant_);
  horloge_->Demarrer();
  P.Sortie.DernierTemps = 0;
  for (const cMyEvtMidiOut& e : P.Sortie.File)
    Sortie(t->Port)->Envoyer(std::max(0.0, static_cast<double>(RoundHalfEven(e.Temps))), e.Status, e.Data1, e.Data2);
  P.Sortie.File.clear();
}

}  // namespace fw
