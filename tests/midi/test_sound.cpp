// The piece as timed messages (tempo map, mute and solo) and its offline
// render through the real synthesizer: audible, at the written pitch, with
// onsets where the timeline puts them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "midi/AudioExport.h"
#include "midi/LiveSynth.h"
#include "midi/Player.h"
#include "model/Fixtures.h"

namespace fw {
namespace {

using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;
using Q = test::BeatSpec;
constexpr Q kNoire{DUREE_NOIRE};

std::vector<EvenementDate> NotesOn(const Chronologie& c) {
  std::vector<EvenementDate> r;
  for (const EvenementDate& e : c.Evenements)
    if ((e.Status & 0xF0) == 0x90 && e.Data2 > 0) r.push_back(e);
  return r;
}

TEST(Timeline, SecondsFollowTheTempoAndItsChanges) {
  cPartition p;
  NouvellePartition(p, 2);
  p.Tempo = 120;
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  Remplir(p, 2, 1, {kNoire});
  for (int b = 1; b <= 4; ++b) PoserNote(p, 1, 1, b, 1, NOTE_NORMALE, b);
  PoserNote(p, 2, 1, 1, 1, NOTE_NORMALE, 7);
  p.MesurePiste(1, 1)->Accord(3)->MixEvent.Ensure().MixTempo = 60;  // from beat 3: a quarter lasts 1 s

  const Chronologie c = ConstruireChronologie(p, MidiOptions{});
  const std::vector<EvenementDate> ons = NotesOn(c);
  ASSERT_EQ(ons.size(), 5u);
  const double attendu[] = {0.0, 0.5, 1.0, 2.0, 3.0};
  for (size_t i = 0; i < ons.size(); ++i) EXPECT_NEAR(ons[i].Secondes, attendu[i], 1e-9) << i;
  EXPECT_NEAR(c.DureeSecondes, 3.0 + 4.0, 1e-9);  // bar 2 at 60: four seconds
  // The channel setup comes first, at time 0: the program of track 1's channel.
  ASSERT_FALSE(c.Evenements.empty());
  EXPECT_EQ(c.Evenements.front().Secondes, 0.0);
  bool programme = false;
  for (const EvenementDate& e : c.Evenements) {
    if (e.Ticks > 0) break;
    programme = programme || (e.Status & 0xF0) == 0xC0;
  }
  EXPECT_TRUE(programme);
}

TEST(Timeline, MutedAndNonSoloTracksSendNoNotesButKeepTheirSetup) {
  struct Cas {
    bool muet1, solo2;
    size_t notesPiste1, notesPiste2;
  } cas[] = {{false, false, 1, 1}, {true, false, 0, 1}, {false, true, 0, 1}};
  for (const Cas& k : cas) {
    cPartition p;
    NouvellePartition(p);
    p.InsererPisteApres(1);
    p.ReinitialiserPiste(2, false);
    p.Piste(2)->Channel = 3;
    p.Piste(2)->ChannelE = 4;
    p.Piste(2)->Port = 1;
    Remplir(p, 1, 1, {kNoire});
    Remplir(p, 1, 2, {kNoire});
    PoserNote(p, 1, 1, 1, 1);
    PoserNote(p, 1, 2, 1, 1);
    p.Piste(1)->Muet = k.muet1;
    p.Piste(2)->Solo = k.solo2;
    const Chronologie c = ConstruireChronologie(p, MidiOptions{});
    size_t n1 = 0, n2 = 0, programmes1 = 0;
    for (const EvenementDate& e : c.Evenements) {
      const int canal = (e.Status & 0x0F) + 1;
      if ((e.Status & 0xF0) == 0x90 && e.Data2 > 0) (canal <= 2 ? n1 : n2)++;
      if ((e.Status & 0xF0) == 0xC0 && canal <= 2) ++programmes1;
    }
    EXPECT_EQ(n1, k.notesPiste1) << k.muet1 << k.solo2;
    EXPECT_EQ(n2, k.notesPiste2) << k.muet1 << k.solo2;
    EXPECT_GT(programmes1, 0u);
  }
}

// Energy of `x` at frequency f (Goertzel).
double Puissance(const std::vector<float>& x, double f, double fe) {
  const double w = 2 * std::numbers::pi * f / fe, k = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s = v + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SoundFontParDefaut().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    dossier_ = std::filesystem::path(::testing::TempDir()) / ("fw-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  std::filesystem::path dossier_;
};

TEST_F(SoundFiles, AnA4SoundsAt440HzFromItsBeat) {
  cPartition p;
  NouvellePartition(p);
  p.Tempo = 120;
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  p.MesurePiste(1, 1)->Accord(1)->Statut = ACCORD_SILENCE;
  PoserNote(p, 1, 1, 2, 1, NOTE_NORMALE, 5);  // E4 + 5 = A4, on beat 2 (0.5 s)
  p.MidiChannels[0][0].Instrument = 73;         // a flute: a clean fundamental
  const std::string chemin = (dossier_ / "a4.wav").string();
  OptionsExportAudio o;
  o.Synth.Reverb = o.Synth.Chorus = false;
  std::string erreur;
  ASSERT_TRUE(ExporterAudio(p, chemin, o, {}, &erreur)) << erreur;

  SF_INFO info{};
  SNDFILE* f = sf_open(chemin.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> stereo(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(f, stereo.data(), info.frames);
  sf_close(f);
  ASSERT_EQ(info.samplerate, 44100);
  EXPECT_GE(info.frames, 2 * 44100);  // the whole bar, at least

  std::vector<float> gauche;
  for (size_t i = 0; i < stereo.size(); i += 2) gauche.push_back(stereo[i]);
  size_t debut = 0;
  while (debut < gauche.size() && std::fabs(gauche[debut]) < 1e-5f) ++debut;
  ASSERT_LT(debut, gauche.size()) << "silent render";
  const double onset = static_cast<double>(debut) / info.samplerate;
  // Within a millisecond of the beat, either side (the synthesizer starts
  // notes on blocks of 64 frames).
  EXPECT_NEAR(onset, 0.5, 0.001);
  RecordProperty("onset_ms_late", std::to_string((onset - 0.5) * 1000));

  std::vector<float> note(gauche.begin() + static_cast<std::ptrdiff_t>(debut) + 2205,
                          gauche.begin() + static_cast<std::ptrdiff_t>(debut) + 2205 + 8820);
  const double a4 = Puissance(note, 440, info.samplerate);
  for (double voisin : {392.0, 415.3, 466.2, 493.9}) EXPECT_GT(a4, 20 * Puissance(note, voisin, info.samplerate)) << voisin;
}

TEST_F(SoundFiles, FailuresSayWhyAndLeaveNoFile) {
  cPartition p;
  NouvellePartition(p);
  OptionsExportAudio o;
  std::string erreur;
  o.Synth.SoundFont = (dossier_ / "none.sf2").string();
  EXPECT_FALSE(ExporterAudio(p, (dossier_ / "x.wav").string(), o, {}, &erreur));
  EXPECT_NE(erreur.find("none.sf2"), std::string::npos) << erreur;

  o.Synth.SoundFont.clear();
  const std::string cache = (dossier_ / "missing" / "x.wav").string();
  EXPECT_FALSE(ExporterAudio(p, cache, o, {}, &erreur));
  EXPECT_NE(erreur.find("x.wav"), std::string::npos) << erreur;
  EXPECT_TRUE(std::filesystem::is_empty(dossier_));
}

TEST_F(SoundFiles, ReplacingAFileKeepsItsPermissions) {
  cPartition p;
  NouvellePartition(p);
  const std::filesystem::path chemin = dossier_ / "old.wav";
  { std::ofstream(chemin) << "old"; }
  std::filesystem::permissions(chemin, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::string erreur;
  ASSERT_TRUE(ExporterAudio(p, chemin.string(), {}, {}, &erreur)) << erreur;
  EXPECT_EQ(std::filesystem::status(chemin).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_GT(std::filesystem::file_size(chemin), 44u);  // a WAVE header and sound, not the old text
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier_), {}), 1);  // no temporary left
}

TEST(AudioFormats, ChosenByTheExtensionInAnyCase) {
  const struct {
    const char* nom;
    bool ok;
    FormatAudio f;
  } cas[] = {{"a.wav", true, FormatAudio::Wav16}, {"A.WAV", true, FormatAudio::Wav16},
             {"a.flac", true, FormatAudio::Flac}, {"a.Ogg", true, FormatAudio::Ogg},
             {"a.mp3", false, FormatAudio::Wav16}, {"wav", false, FormatAudio::Wav16}};
  for (const auto& c : cas) {
    FormatAudio f = FormatAudio::Wav16;
    EXPECT_EQ(FormatDepuisNom(c.nom, f), c.ok) << c.nom;
    if (c.ok) {
      EXPECT_EQ(f, c.f) << c.nom;
    }
  }
  EXPECT_TRUE(FormatDisponible(FormatAudio::Wav16));
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// The live path end to end, with FluidSynth's file driver standing in for
// the sound card: the sequencer's clock advances with the audio rendered,
// the cursor follows it and the notes land in the audio.
TEST_F(SoundFiles, LiveSynthesizerClockDrivesThePlayer) {
  cPartition p;
  NouvellePartition(p);
  p.Tempo = 240;  // the bar lasts one second
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  for (int b = 1; b <= 4; ++b) PoserNote(p, 1, 1, b, 1, NOTE_NORMALE, b);
  const std::string chemin = (dossier_ / "live.wav").string();
  std::vector<std::pair<int, int>> vus;
  {
    SynthDirect live;
    ASSERT_TRUE(live.Synth().Ouvrir({}));
    fluid_settings_setstr(live.Synth().Reglages(), "audio.file.name", chemin.c_str());
    std::string erreur;
    ASSERT_TRUE(live.Ouvrir({}, "file", &erreur)) << erreur;
    cLecteur lecteur(live);
    lecteur.DefinirSortie(1, live.Sortie(1));
    lecteur.Jouer(*ScoreSnapshot::Prendre(p, nullptr), 1, 1);
    for (int i = 0; i < 4000 && lecteur.EnLecture(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      lecteur.Tic();
      if (auto pos = lecteur.Suivre()) vus.emplace_back(pos->Mesure, pos->Accord);
    }
    EXPECT_FALSE(lecteur.EnLecture());
  }
  // Beat by beat to the last one (a late timer may see two beats pass at once).
  ASSERT_FALSE(vus.empty());
  EXPECT_TRUE(std::is_sorted(vus.begin(), vus.end()));
  EXPECT_EQ(vus.back(), (std::pair<int, int>{1, 4}));
  SF_INFO info{};
  SNDFILE* f = sf_open(chemin.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> x(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(f, x.data(), info.frames);
  sf_close(f);
  float crete = 0;
  for (float v : x) crete = std::max(crete, std::fabs(v));
  EXPECT_GT(crete, 0.01f);
}

}  // namespace
}  // namespace fw
