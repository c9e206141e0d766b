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
#include "midi/AudioPreview.h"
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

// ---- what the render sounds like, analysed from the samples

struct Rendu {
  std::vector<float> gauche;
  double fe = 44100;
  // Root mean square between two times, in seconds.
  double Rms(double de, double a) const {
    const size_t i0 = static_cast<size_t>(de * fe), i1 = std::min(gauche.size(), static_cast<size_t>(a * fe));
    double s = 0;
    for (size_t i = i0; i < i1; ++i) s += double(gauche[i]) * gauche[i];
    return i1 > i0 ? std::sqrt(s / double(i1 - i0)) : 0;
  }
  std::vector<float> Extrait(double de, double a) const {
    const size_t i0 = std::min(gauche.size(), static_cast<size_t>(de * fe));
    const size_t i1 = std::min(gauche.size(), static_cast<size_t>(a * fe));
    return {gauche.begin() + static_cast<std::ptrdiff_t>(i0), gauche.begin() + static_cast<std::ptrdiff_t>(i1)};
  }
  // Where the sound first rises to `part` of its peak after each stretch of
  // at least `ecart` seconds below it: the strokes of a percussive sound.
  std::vector<double> Attaques(double part, double ecart) const {
    float crete = 0;
    for (float v : gauche) crete = std::max(crete, std::fabs(v));
    std::vector<double> r;
    double dernier = -1e9;
    for (size_t i = 0; i < gauche.size(); ++i) {
      if (std::fabs(gauche[i]) < part * crete) continue;
      const double t = static_cast<double>(i) / fe;
      if (t - dernier >= ecart) r.push_back(t);
      dernier = t;
    }
    return r;
  }
};

class SoundRender : public SoundFiles {
 protected:
  // The piece rendered dry (no reverb or chorus) through the synthesizer.
  Rendu Rendre(const cPartition& p) {
    const std::string chemin = (dossier_ / ("r" + std::to_string(n_++) + ".wav")).string();
    OptionsExportAudio o;
    o.Synth.Reverb = o.Synth.Chorus = false;
    std::string erreur;
    EXPECT_TRUE(ExporterAudio(p, chemin, o, {}, &erreur)) << erreur;
    Rendu r;
    SF_INFO info{};
    SNDFILE* f = sf_open(chemin.c_str(), SFM_READ, &info);
    if (!f) return r;
    std::vector<float> stereo(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(f, stereo.data(), info.frames);
    sf_close(f);
    r.fe = info.samplerate;
    for (size_t i = 0; i < stereo.size(); i += 2) r.gauche.push_back(stereo[i]);
    return r;
  }
  int n_ = 0;
};

// Normalised correlation of two renders over their common length.
double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Channel 10 is the drum channel of every port, not only of the first: a
// drum track on port 2 sounds the drum kit's snare, as it does on port 1,
// not a pitched note at the snare's key.
TEST_F(SoundRender, DrumChannelOfEveryPortPlaysTheKit) {
  auto piece = [](cPartition& p, int port, int canal) {
    NouvellePartition(p);
    p.Tempo = 120;
    cPiste& t = *p.Piste(1);
    t.Port = port;
    t.Channel = t.ChannelE = canal;
    t.Accordage[0] = 38;  // the snare drum's key, open string 1
    Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
    for (int b = 1; b <= 2; ++b) PoserNote(p, 1, 1, b, 1, NOTE_NORMALE, 0);
    for (auto& canaux : p.MidiChannels)
      for (MidiChannel& c : canaux) {
        c.Instrument = 0;
        c.Volume = 13;
        c.Pan = 8;
      }
  };
  cPartition p1, p2, p3;
  piece(p1, 1, 10);
  piece(p2, 2, 10);
  piece(p3, 2, 1);
  const Rendu kit = Rendre(p1);
  const Rendu port2 = Rendre(p2);
  const Rendu melodique = Rendre(p3);
  ASSERT_GT(kit.Rms(0, 0.5), 1e-3);
  const double memeKit = Correlation(port2.Extrait(0, 1), kit.Extrait(0, 1));
  const double piano = Correlation(port2.Extrait(0, 1), melodique.Extrait(0, 1));
  EXPECT_GT(memeKit, 0.99);
  EXPECT_LT(piano, 0.5);
  RecordProperty("correlation_with_port1_kit", std::to_string(memeKit));
}

// Triplet feel swings the audio file as it swings playback: the second
// eighth of each beat comes at two thirds of the beat.
TEST_F(SoundRender, TripletFeelSwingsTheEighths) {
  cPartition p;
  NouvellePartition(p);
  p.Tempo = 120;
  p.Informations.TripletFeel = true;
  cPiste& t = *p.Piste(1);
  t.Channel = t.ChannelE = 10;
  t.Accordage[0] = 37;  // side stick: a sharp, short stroke
  Remplir(p, 1, 1, {Q{DUREE_CROCHE}, Q{DUREE_CROCHE}, Q{DUREE_CROCHE}, Q{DUREE_CROCHE}, Q{DUREE_CROCHE},
                    Q{DUREE_CROCHE}, Q{DUREE_CROCHE}, Q{DUREE_CROCHE}});
  for (int b = 1; b <= 8; ++b) PoserNote(p, 1, 1, b, 1, NOTE_NORMALE, 0);
  const Rendu r = Rendre(p);
  const std::vector<double> a = r.Attaques(0.3, 0.1);
  ASSERT_EQ(a.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const double attendu = a[0] + 0.5 * double(i / 2) + (i % 2 ? 1.0 / 3 : 0);
    EXPECT_NEAR(a[i], attendu, 0.003) << "eighth " << i + 1;
  }
}

// Two strings sounding the same key on one channel: the short note's
// note-off leaves the long one ringing.
TEST_F(SoundRender, UnisonOnAnotherStringKeepsTheLongNoteSounding) {
  auto piece = [](cPartition& p, bool unisson) {
    NouvellePartition(p);
    p.Tempo = 120;
    p.MidiChannels[0][0].Instrument = 19;  // a church organ: it holds its level
    Remplir(p, 1, 1, {Q{DUREE_RONDE}});
    PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 0);  // E4, a whole note
    if (unisson) {
      PoserNote(p, 1, 1, 1, 2, NOTE_NORMALE, 5);  // E4 on string 2...
      p.MesurePiste(1, 1)->Accord(1)->Note(2)->DureeTicks = 480;  // ...for a quarter only
    }
  };
  cPartition p1, p2;
  piece(p1, false);
  piece(p2, true);
  const Rendu seul = Rendre(p1);
  const Rendu deux = Rendre(p2);
  const double ref = seul.Rms(1.0, 1.5);
  ASSERT_GT(ref, 1e-3);
  const double db = 20 * std::log10(deux.Rms(1.0, 1.5) / ref);
  EXPECT_GT(db, -3) << "the whole note is " << -db << " dB down after the quarter ended";
}

// The release of a bent note keeps the bent pitch: the wheel goes back to
// the centre only once the note has rung out (or the channel's next note
// starts).
TEST_F(SoundRender, BentNoteReleasesAtTheBentPitch) {
  cPartition p;
  NouvellePartition(p);
  p.Tempo = 120;
  p.MidiChannels[0][0].Instrument = 48;  // strings: a long release
  p.MidiChannels[0][1].Instrument = 48;
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  cNote& n = PoserNote(p, 1, 1, 1, 1, NOTE_NORMALE, 3);  // G4, bent a whole tone to A4
  n.EffetsNote.Ensure().Bend.Ensure().Points = {{0, 100, 0}, {60, 100, 0}};
  const Rendu r = Rendre(p);
  const std::vector<float> queue = r.Extrait(0.53, 0.75);  // after the note-off at 0.5 s
  ASSERT_GT(r.Rms(0.53, 0.75), 1e-4) << "no release to hear";
  const double a4 = Puissance(queue, 440, r.fe), g4 = Puissance(queue, 392, r.fe);
  EXPECT_GT(a4, 10 * g4);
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

// Live playback across a sudden tempo change (240 to 40 at a bar line),
// heard through FluidSynth's file driver in real time: the strokes after
// the change land where the tempo map puts them, not where a polling timer
// happened to apply the new tempo.
TEST_F(SoundRender, LiveTempoChangeIsTakenAtItsTick) {
  cPartition p;
  NouvellePartition(p, 2);
  p.Tempo = 240;
  cPiste& t = *p.Piste(1);
  t.Channel = t.ChannelE = 10;
  t.Accordage[0] = 37;  // side stick
  Remplir(p, 1, 1, {kNoire, kNoire, kNoire, kNoire});
  p.Mesure(2)->SignNum = 1;
  p.Mesure(2)->CalculerDuree();
  Remplir(p, 2, 1, {Q{DUREE_DOUBLE}, Q{DUREE_DOUBLE}, Q{DUREE_DOUBLE}, Q{DUREE_DOUBLE}});
  for (int b = 1; b <= 4; ++b) {
    PoserNote(p, 1, 1, b, 1, NOTE_NORMALE, 0);
    PoserNote(p, 2, 1, b, 1, NOTE_NORMALE, 0);
  }
  p.MesurePiste(2, 1)->Accord(1)->MixEvent.Ensure().MixTempo = 40;
  const std::string chemin = (dossier_ / "live-tempo.wav").string();
  {
    SynthDirect live;
    SynthOptions o;
    o.Reverb = o.Chorus = false;
    ASSERT_TRUE(live.Synth().Ouvrir(o));
    fluid_settings_setstr(live.Synth().Reglages(), "audio.file.name", chemin.c_str());
    std::string erreur;
    ASSERT_TRUE(live.Ouvrir(o, "file", &erreur)) << erreur;
    cLecteur lecteur(live);
    lecteur.DefinirSortie(1, live.Sortie(1));
    lecteur.Jouer(*ScoreSnapshot::Prendre(p, nullptr), 1, 1);
    // The window's timers: Tic every 20 ms, Suivre every 25 ms.
    for (int i = 0; i < 2000 && lecteur.EnLecture(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (i % 4 == 0) lecteur.Tic();
      if (i % 5 == 0) lecteur.Suivre();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last stroke's sound
  }
  Rendu r;
  SF_INFO info{};
  SNDFILE* f = sf_open(chemin.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> x(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(f, x.data(), info.frames);
  sf_close(f);
  r.fe = info.samplerate;
  for (size_t i = 0; i < x.size(); i += static_cast<size_t>(info.channels)) r.gauche.push_back(x[i]);
  const std::vector<double> a = r.Attaques(0.3, 0.1);
  ASSERT_EQ(a.size(), 8u);
  // At 240 a quarter lasts 0.25 s; at 40 a sixteenth lasts 0.375 s.
  const double attendus[] = {0, 0.25, 0.5, 0.75, 1.0, 1.375, 1.75, 2.125};
  double pire = 0;
  for (size_t i = 0; i < 8; ++i) {
    const double ecart = (a[i] - a[0]) - attendus[i];
    pire = std::max(pire, std::fabs(ecart));
    EXPECT_NEAR(ecart, 0, 0.005) << "stroke " << i + 1;
  }
  RecordProperty("worst_onset_error_ms", std::to_string(pire * 1000));
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// The opening rendered for the export setup's Listen: as long as asked at
// the rate asked, fading out when the piece goes on, whole with its release
// when it is shorter, and with the metronome when asked.
TEST_F(SoundFiles, TheOpeningIsRenderedAtTheChosenRateAndLength) {
  cPartition longue;
  NouvellePartition(longue, 12);  // 12 bars of 4/4 at 120: 24 s
  for (int m = 1; m <= 12; ++m) {
    Remplir(longue, m, 1, {kNoire, kNoire, kNoire, kNoire});
    for (int b = 1; b <= 4; ++b) PoserNote(longue, m, 1, b, 1, NOTE_NORMALE, 5);
  }
  OptionsExportAudio o;
  o.Synth.FrequenceEchantillonnage = 22050;
  std::vector<float> son;
  std::string erreur;
  ASSERT_TRUE(RenderOpening(longue, o, 3, son, &erreur)) << erreur;
  ASSERT_EQ(son.size(), 2u * 3 * 22050);
  float crete = 0;
  for (float v : son) crete = std::max(crete, std::fabs(v));
  EXPECT_GT(crete, 0.01f);
  EXPECT_EQ(son[son.size() - 2], 0.0f);  // faded out, no click
  EXPECT_LT(std::fabs(son[son.size() - 2 * 200]), crete / 10);

  // Two bars of rests at 240: 2 s, then silence; the metronome clicks in them.
  cPartition courte;
  NouvellePartition(courte, 2);
  courte.Tempo = 240;
  auto energie = [](const std::vector<float>& s) {
    double e = 0;
    for (float v : s) e += double(v) * v;
    return e;
  };
  o.Synth.FrequenceEchantillonnage = 48000;
  ASSERT_TRUE(RenderOpening(courte, o, 8, son, &erreur)) << erreur;
  EXPECT_GE(son.size(), 2u * 2 * 48000);
  EXPECT_LT(son.size(), 2u * 8 * 48000);
  EXPECT_LT(energie(son), 1e-6);
  o.Metronome = true;
  ASSERT_TRUE(RenderOpening(courte, o, 8, son, &erreur)) << erreur;
  EXPECT_GT(energie(son), 1.0);

  o.Synth.SoundFont = (dossier_ / "none.sf2").string();
  EXPECT_FALSE(RenderOpening(courte, o, 8, son, &erreur));
  EXPECT_NE(erreur.find("none.sf2"), std::string::npos) << erreur;
}

// The output's callback hands on the frames in order, then silence; an
// output that cannot be opened says which.
TEST(AudioPreviewPlayer, HandsOnTheFramesThenSilenceAndNamesAMissingOutput) {
  AudioPreview apercu;
  std::string erreur;
  EXPECT_FALSE(apercu.Play({1, -1, 2, -2, 3, -3, 4, -4, 5, -5}, 44100, "no-such-audio-output", &erreur));
  EXPECT_NE(erreur.find("no-such-audio-output"), std::string::npos) << erreur;
  EXPECT_FALSE(apercu.Playing());
  // The samples stay for the callback even though no output took them.
  const struct {
    int count;
    std::vector<float> left, right;
  } appels[] = {{3, {1, 2, 3}, {-1, -2, -3}}, {3, {4, 5, 0}, {-4, -5, 0}}, {2, {0, 0}, {0, 0}}, {0, {}, {}}};
  for (const auto& a : appels) {
    std::vector<float> g(static_cast<size_t>(a.count), 9.0f), d(static_cast<size_t>(a.count), 9.0f);
    apercu.Fill(a.count, g.data(), d.data());
    EXPECT_EQ(g, a.left) << a.count;
    EXPECT_EQ(d, a.right) << a.count;
  }
}

}  // namespace
}  // namespace fw
