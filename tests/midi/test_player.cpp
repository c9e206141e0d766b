// The player on a hand-driven clock with recording outputs: what is sent
// when, where the cursor goes, count-in, tempo factor, loops, the bar alone,
// mute, and stop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "midi/Outputs.h"
#include "midi/Player.h"
#include "model/Fixtures.h"

namespace fw {
namespace {

using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;
using Q = test::BeatSpec;
constexpr Q kNoire{DUREE_NOIRE};

class HorlogeManuelle : public Horloge {
 public:
  double position = 0;
  int us = 0;
  std::vector<int> tempos;  // every tempo set or scheduled, in quarter notes a minute
  struct Prevu {
    double ticks;
    int us;
    double vuA;  // the clock position when it was scheduled
  };
  std::vector<Prevu> prevus;  // scheduled tempo changes
  bool marche = false;
  void Demarrer() override {
    position = 0;
    marche = true;
    prevus.clear();
  }
  void Arreter() override { marche = false; }
  void DefinirTempo(int u) override {
    us = u;
    tempos.push_back(static_cast<int>(std::lround(60000000.0 / u)));
  }
  void ProgrammerTempo(double t, int u) override {
    prevus.push_back({t, u, position});
    tempos.push_back(static_cast<int>(std::lround(60000000.0 / u)));
  }
  double Position() const override { return position; }
  bool EnMarche() const override { return marche; }
};

struct Message {
  double t;  // -1: sent at once
  uint8_t s, d1, d2;
};

class SortieEnregistree : public SortieMidi {
 public:
  std::vector<Message> messages;
  int coupures = 0;
  int demarrage = 0;  // microseconds a quarter the output's queue started with
  std::vector<std::pair<double, int>> temposQueue;  // tempo changes scheduled on the output's queue
  std::string Nom() const override { return "recorder"; }
  void Demarrer(int us) override { demarrage = us; }
  void TempoA(double t, int us) override { temposQueue.emplace_back(t, us); }
  void Envoyer(double t, uint8_t s, uint8_t a, uint8_t b) override { messages.push_back({t, s, a, b}); }
  void EnvoyerImmediat(uint8_t s, uint8_t a, uint8_t b) override { messages.push_back({-1, s, a, b}); }
  void Couper() override { ++coupures; }
  std::vector<Message> NotesOn(int canal = 0) const {
    std::vector<Message> r;
    for (const Message& m : messages)
      if ((m.s & 0xF0) == 0x90 && m.d2 > 0 && (canal == 0 || (m.s & 0x0F) == canal - 1)) r.push_back(m);
    return r;
  }
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NouvellePartition(p, 2);
    p.Tempo = 120;
    for (int m = 1; m <= 2; ++m) {
      Remplir(p, m, 1, {kNoire, kNoire, kNoire, kNoire});
      for (int b = 1; b <= 4; ++b) PoserNote(p, m, 1, b, 1, NOTE_NORMALE, (m - 1) * 4 + b);
    }
    lecteur.DefinirSortie(1, &sortie);
  }
  std::shared_ptr<ScoreSnapshot> Etat() { return ScoreSnapshot::Prendre(p, nullptr); }
  // Runs the clock in steps of 60 ticks up to `fin`, as the timers would;
  // returns the cursor positions seen.
  std::vector<std::pair<int, int>> Avancer(double fin) {
    std::vector<std::pair<int, int>> vus;
    for (double t = 0; t <= fin && lecteur.EnLecture(); t += 60) {
      horloge.position = t;
      lecteur.Tic();
      if (auto pos = lecteur.Suivre()) vus.emplace_back(pos->Mesure, pos->Accord);
    }
    return vus;
  }
  cPartition p;
  HorlogeManuelle horloge;
  SortieEnregistree sortie;
  cLecteur lecteur{horloge};
};

TEST_F(PlayerTest, PlaysFromTheCursorFollowsEveryBeatAndStopsAtTheEnd) {
  lecteur.Jouer(*Etat(), 1, 3);
  // Channel setup goes out at once, before any timed message.
  ASSERT_FALSE(sortie.messages.empty());
  EXPECT_EQ(sortie.messages.front().t, -1);
  const auto vus = Avancer(10000);
  const std::vector<std::pair<int, int>> attendus = {{1, 4}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
  EXPECT_EQ(vus, attendus);
  EXPECT_FALSE(lecteur.EnLecture());
  EXPECT_GE(sortie.coupures, 1);  // nothing left hanging
  const auto ons = sortie.NotesOn();
  ASSERT_EQ(ons.size(), 6u);  // beats 3 and 4, then bar 2
  for (size_t i = 0; i < ons.size(); ++i) EXPECT_EQ(ons[i].t, 480.0 * static_cast<double>(i)) << i;
  EXPECT_EQ(ons[0].d1, 64 + 3);
}

TEST_F(PlayerTest, CountInClicksOneBarOfTheStartMeasureFirst) {
  p.Mesure(1)->SignNum = 3;
  p.Mesure(1)->CalculerDuree();
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire});
  PoserNote(p, 1, 1, 1, 1);
  lecteur.DecompteDemande = true;
  lecteur.Jouer(*Etat(), 1, 1);
  Avancer(1500);
  const auto clics = sortie.NotesOn(10);
  ASSERT_GE(clics.size(), 3u);
  EXPECT_EQ(clics[0].t, 0);
  EXPECT_EQ(clics[1].t, 480);
  EXPECT_EQ(clics[2].t, 960);
  const auto notes = sortie.NotesOn(1);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front().t, 1440);  // the music after the count-in
}

TEST_F(PlayerTest, TempoFactorSlowsTheClock) {
  lecteur.CoefTempo = 0.5;
  lecteur.CoefTempoActif = true;
  lecteur.Jouer(*Etat(), 1, 1);
  EXPECT_EQ(horloge.us, 1000000);
  EXPECT_EQ(lecteur.TempoAffiche(), 60);
  EXPECT_EQ(sortie.demarrage, horloge.us);

  // A factor that gives no whole tempo: the output's queue runs at the
  // clock's exact rate, not at the rounded tempo shown.
  lecteur.Arreter();
  p.Tempo = 117;
  lecteur.CoefTempo = 0.75;
  lecteur.Jouer(*Etat(), 1, 1);
  EXPECT_EQ(lecteur.TempoAffiche(), 88);
  EXPECT_EQ(sortie.demarrage, horloge.us);
  EXPECT_EQ(horloge.us, 683761);
}

TEST_F(PlayerTest, LoopGoesBackToBarOneAndTheBarAloneRepeatsOrEnds) {
  lecteur.EnBoucle = true;
  lecteur.Jouer(*Etat(), 2, 1);
  const auto vus = Avancer(4000);
  ASSERT_GE(vus.size(), 6u);
  EXPECT_EQ(vus[3], (std::pair<int, int>{1, 1}));  // after bar 2 comes bar 1
  const auto ons = sortie.NotesOn();
  ASSERT_GE(ons.size(), 5u);
  EXPECT_EQ(ons[4].t, 1920);
  EXPECT_EQ(ons[4].d1, 64 + 1);
  lecteur.Arreter();

  // The bar alone, without loop: it ends after its last beat.
  lecteur.EnBoucle = false;
  lecteur.JouerMesureSeule = true;
  lecteur.Jouer(*Etat(), 1, 3);
  const auto seul = Avancer(10000);
  EXPECT_EQ(seul.back(), (std::pair<int, int>{1, 4}));
  EXPECT_FALSE(lecteur.EnLecture());
}

TEST_F(PlayerTest, MutedTrackSendsItsSetupButNoNotes) {
  p.Piste(1)->Muet = true;
  lecteur.Jouer(*Etat(), 1, 1);
  Avancer(5000);
  EXPECT_TRUE(sortie.NotesOn().empty());
  bool programme = false;
  for (const Message& m : sortie.messages) programme = programme || (m.s & 0xF0) == 0xC0;
  EXPECT_TRUE(programme);
}

TEST_F(PlayerTest, StartingLaterKeepsTheTempoSetEarlier) {
  p.MesurePiste(1, 1)->Accord(1)->MixEvent.Ensure().MixTempo = 60;
  lecteur.Jouer(*Etat(), 2, 1);
  horloge.position = 0;
  lecteur.Suivre();
  EXPECT_EQ(horloge.us, 1000000);
}

// A tempo change reaches the clock and the outputs' queues ahead of time,
// stamped with its own tick, so it is taken exactly at the bar line however
// late the timers look (here every 70 ticks, never on the bar line); a
// loop back to bar 1 brings the score tempo back at the bar line too.
TEST_F(PlayerTest, TempoChangesAreTakenAtTheirTick) {
  p.Tempo = 240;
  p.MesurePiste(2, 1)->Accord(1)->MixEvent.Ensure().MixTempo = 40;
  lecteur.EnBoucle = true;
  lecteur.Jouer(*Etat(), 1, 1);
  EXPECT_EQ(horloge.us, 250000);
  const size_t immediats = horloge.tempos.size();
  std::vector<int> affiches;
  for (double t = 0; t < 5900; t += 70) {
    horloge.position = t;
    lecteur.Tic();
    lecteur.Suivre();
    if (affiches.empty() || affiches.back() != lecteur.TempoAffiche()) affiches.push_back(lecteur.TempoAffiche());
  }
  EXPECT_EQ(horloge.us, 250000);  // nothing set late by hand
  const std::vector<std::pair<double, int>> attendus = {{1920, 1500000}, {3840, 250000}, {5760, 1500000}};
  ASSERT_EQ(horloge.prevus.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_EQ(horloge.prevus[i].ticks, attendus[i].first) << i;
    EXPECT_EQ(horloge.prevus[i].us, attendus[i].second) << i;
    EXPECT_LT(horloge.prevus[i].vuA, attendus[i].first) << i;  // handed on before the clock got there
  }
  EXPECT_EQ(horloge.tempos.size(), immediats + attendus.size());
  EXPECT_EQ(sortie.temposQueue, attendus);
  EXPECT_EQ(affiches, (std::vector<int>{240, 40, 240, 40}));  // the caption follows the clock
}

// Grace notes and slides into the first beat need time before it: playing
// starts with a lead-in instead of squeezing them onto the beat.
TEST_F(PlayerTest, GraceNoteOnTheFirstBeatIsHeardBeforeIt) {
  auto& g = p.MesurePiste(1, 1)->Accord(1)->Note(1)->EffetsNote.Ensure().GraceNote.Ensure();
  g.Case = 3;
  g.Duree = 3;  // 120 ticks before the beat
  lecteur.Jouer(*Etat(), 1, 1);
  const auto vus = Avancer(700);
  const auto ons = sortie.NotesOn();
  ASSERT_GE(ons.size(), 3u);
  EXPECT_EQ(ons[0].t, 0);
  EXPECT_EQ(ons[0].d1, 64 + 3);  // the grace note
  EXPECT_EQ(ons[1].t, 120);      // the beat itself
  EXPECT_EQ(ons[1].d1, 64 + 1);
  EXPECT_EQ(ons[2].t, 600);
  ASSERT_FALSE(vus.empty());
  EXPECT_EQ(vus.front(), (std::pair<int, int>{1, 2}));  // the cursor keeps to the music
  bool offAvant = false;
  for (const Message& m : sortie.messages)
    offAvant = offAvant || ((m.s & 0xF0) == 0x80 && m.d1 == 64 + 3 && m.t > 0 && m.t < 120);
  EXPECT_TRUE(offAvant);
}

TEST_F(PlayerTest, StopCutsEveryNoteAndTheScoreBeingEditedIsNotRead) {
  auto etat = Etat();
  lecteur.Jouer(*etat, 1, 1);
  PoserNote(p, 1, 1, 2, 1, NOTE_NORMALE, 12);  // an edit after Play changes nothing heard
  Avancer(700);
  const int avant = sortie.coupures;
  lecteur.Arreter();
  EXPECT_GT(sortie.coupures, avant);
  const auto ons = sortie.NotesOn();
  ASSERT_GE(ons.size(), 2u);
  EXPECT_EQ(ons[1].d1, 64 + 2);
}

TEST_F(PlayerTest, SpeedTrainerStepsTheTempoEveryLapUpToTheTarget) {
  struct Cas {
    int depart, cible, pas;
    std::vector<int> tours;
  } cas[] = {{80, 100, 5, {80, 85, 90, 95, 100, 100}}, {120, 90, -10, {120, 110, 100, 90, 90}}, {100, 100, 0, {100, 100, 100}}};
  for (const Cas& c : cas) {
    cLecteur l(horloge);
    SortieEnregistree s;
    l.DefinirSortie(1, &s);
    l.TrainerActif = true;
    l.TrainerDebut = 2;
    l.TrainerFin = 2;
    l.TrainerTempoDepart = l.TrainerTempo = c.depart;
    l.TrainerTempoCible = c.cible;
    l.TrainerIncrement = c.pas;
    l.Jouer(*Etat(), 2, 1);
    l.AppliquerTempo(l.TrainerTempo);
    horloge.tempos.clear();
    std::vector<int> tours{c.depart};
    for (double t = 0; tours.size() < c.tours.size(); t += 60) {
      horloge.position = t;
      const size_t avant = horloge.tempos.size();
      l.Tic();
      l.Suivre();
      if (horloge.tempos.size() > avant) tours.push_back(horloge.tempos.back());
      ASSERT_LT(t, 1e6);
    }
    EXPECT_EQ(tours, c.tours) << c.depart << " to " << c.cible;
    // Every lap plays bar 2 again: its first note keeps coming.
    size_t premieres = 0;
    for (const Message& m : s.NotesOn()) premieres += m.d1 == 64 + 5;
    EXPECT_GE(premieres, c.tours.size() - 1);
    l.Arreter();
  }
}

TEST_F(PlayerTest, OneBeatForPlayWhileEntering) {
  lecteur.JouerAccord(*Etat(), 1, 2, 3);
  const auto ons = sortie.NotesOn();
  ASSERT_EQ(ons.size(), 1u);
  EXPECT_EQ(ons[0].d1, 64 + 7);
  EXPECT_FALSE(lecteur.EnLecture());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST(PlaybackOutputs, DevicesThatCannotSoundBecomeSilentAndSaySo) {
  SortiesLecture sorties;
  SynthOptions synth;
  const auto messages = sorties.Configurer({kSynthInterne, "", "No Such Synth: Port 1", ""}, synth, "");
  // The built-in synthesizer either sounds, or says why and plays silently.
  if (sorties.Synth()) {
    EXPECT_EQ(&sorties.HorlogeCourante(), static_cast<Horloge*>(sorties.Synth()));
  } else {
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find(kSynthInterne), std::string::npos);
  }
  ASSERT_NE(sorties.Sortie(1), nullptr);
  EXPECT_EQ(sorties.Sortie(2), nullptr);  // no device: the port is closed
  ASSERT_NE(sorties.Sortie(3), nullptr);  // a missing device plays silently
  EXPECT_NE(messages.back().find("No Such Synth: Port 1"), std::string::npos);
  EXPECT_EQ(PeripheriquesDisponibles().front(), kSynthInterne);
}

}  // namespace
}  // namespace fw
