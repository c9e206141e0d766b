// MIDI file export: file layout, repeats, the conductor track, silenced
// tracks, and agreement with an independent reader (midicsv).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "midi/Export.h"
#include "midi/GenFixtures.h"
#include "model/TextEncoding.h"
#ifdef FW_HAVE_SCOREGEN
#include "ScoreGenerator.h"
#endif

namespace fw {
namespace {

using test::NouvellePartition;
using test::PoserNote;
using test::Remplir;
using Q = test::BeatSpec;
// One quarter-note beat, used to fill each measure with four beats.
constexpr Q kNoire{DUREE_NOIRE};

// Builds the export with the given cMidi, or with a local one made from `o`; when `avec` is given,
// `o` goes unused. It reads the bytes back through LireSmf, so the checks see what a reader sees.
// A rejected file fails the test and yields an empty cFichierSmf.
cFichierSmf Exporter(const cPartition& p, MidiOptions o = {}, cMidi* avec = nullptr) {
  cMidi local(o);
  cMidi& midi = avec ? *avec : local;
  SmfLecture r = LireSmf(ConstruireExportMidi(p, midi).Octets());
  EXPECT_TRUE(r.Fichier) << r.Detail;
  return r.Fichier ? *r.Fichier : cFichierSmf{};
}

// Counts only note-ons with a nonzero velocity, because a 0x90 with velocity 0 acts as a note-off.
int NotesOn(const SmfPiste& piste) {
  int n = 0;
  for (const auto& e : piste.Evenements) n += (e.Status & 0xF0) == 0x90 && e.Data2 > 0;
  return n;
}

// A score of `pistes` tracks and `mesures` measures, each beat a quarter note.
void Partition(cPartition& p, int pistes, int mesures) {
  // Track 1 already exists in a new score, so the loop adds tracks from 2 on.
  NouvellePartition(p, mesures);
  for (int t = 2; t <= pistes; ++t) {
    p.InsererPisteApres(t - 1);
    p.ReinitialiserPiste(t, false);
    // Track t gets channel 2t-1 and effect channel 2t; for example track 3 uses 5 and 6, which is
    // why its setup status below is 0xB0 + 4.
    p.Piste(t)->Channel = 2 * t - 1;
    p.Piste(t)->ChannelE = 2 * t;
  }
  p.Renumeroter();
  for (int t = 1; t <= pistes; ++t) {
    p.Piste(t)->Nom = "Guitar " + std::to_string(t);
    for (int m = 1; m <= mesures; ++m) {
      Remplir(p, m, t, {kNoire, kNoire, kNoire, kNoire});
      // Beat b gets a note on string 1 at fret b, so the four notes of a measure differ in pitch.
      for (int b = 1; b <= 4; ++b) PoserNote(p, m, t, b, 1, NOTE_NORMALE, b);
    }
  }
}

TEST(Export, OneFileTrackPerScoreTrackAfterTheConductor) {
  cPartition p;
  Partition(p, 3, 2);
  p.Informations.Titre = "Caf\xC3\xA9";  // UTF-8 in memory, Windows-1252 in the file
  cFichierSmf f = Exporter(p);
  EXPECT_EQ(f.Format, 1);
  // At 480 ticks per quarter, a 4/4 measure spans 1920 ticks, which gives the note times checked
  // at the end.
  EXPECT_EQ(f.Resolution, 480);
  ASSERT_EQ(f.Pistes.size(), 4u);
  const auto& c = f.Pistes[0].Metas;
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c[0].Type, META_TEMPO);
  // These are the bytes TempoVersOctets gives for 120, 500000 microseconds per quarter.
  EXPECT_EQ(c[0].Donnees, std::string("\x07\xA1\x20"));
  // The two UTF-8 bytes of é become the single Windows-1252 byte 0xE9.
  EXPECT_EQ(c[1].Donnees, "Caf\xE9");
  EXPECT_EQ(DecodeTextFile(c[1].Donnees), p.Informations.Titre);
  EXPECT_EQ(c[2].Type, META_SIGNATURE);
  // In SMF form: numerator 4, denominator as the power 2 (2^2 = 4), 24 clocks per click, and 8
  // thirty-seconds per quarter.
  EXPECT_EQ(c[2].Donnees, std::string("\x04\x02\x18\x08", 4));
  EXPECT_TRUE(f.Pistes[0].Evenements.empty());
  for (int t = 1; t <= 3; ++t) {
    ASSERT_FALSE(f.Pistes[t].Metas.empty());
    EXPECT_EQ(f.Pistes[t].Metas[0].Donnees, "Guitar " + std::to_string(t));
    // Two measures of four notes each give 8.
    EXPECT_EQ(NotesOn(f.Pistes[t]), 8);
    // The setup comes first: RPN, bend range, wheel centre, then program and mix values.
    const auto& ev = f.Pistes[t].Evenements;
    ASSERT_GT(ev.size(), 10u);
    // The first event is controller 100 on the track's main channel, and the third carries 12, the
    // bend range used on a port that is not limited.
    EXPECT_EQ(ev[0].Status, 0xB0 + 2 * t - 2);
    EXPECT_EQ(ev[0].Data1, 100);
    EXPECT_EQ(ev[2].Data2, 12);
  }
  // Notes land on the beats.
  std::vector<uint64_t> temps;
  for (const auto& e : f.Pistes[2].Evenements)
    if ((e.Status & 0xF0) == 0x90) temps.push_back(e.Temps);
  // Beats fall every 480 ticks across both 1920-tick measures.
  EXPECT_EQ(temps, (std::vector<uint64_t>{0, 480, 960, 1440, 1920, 2400, 2880, 3360}));
}

TEST(Export, RepeatsFollowTheSwitch) {
  cPartition p;
  Partition(p, 1, 3);
  p.Mesure(2)->RepetDebut = true;
  p.Mesure(2)->NbRenv = 2;
  MidiOptions o;
  // Measure 2 opens a repeat and repeats itself twice, so the order is 1, 2, 2, 2, 3: five
  // measures of four notes.
  EXPECT_EQ(NotesOn(Exporter(p, o).Pistes[1]), 4 * 5);
  o.ExportRepeats = false;
  // With repeats off, each of the three measures plays once.
  EXPECT_EQ(NotesOn(Exporter(p, o).Pistes[1]), 4 * 3);
}

// A short listen: the first bars only, played once, every track in one list by time.
TEST(Export, TheFirstBarsAsMessages) {
  cPartition p;
  Partition(p, 2, 6);
  p.Tempo = 100;
  p.Mesure(1)->RepetDebut = true;
  // These two measures would repeat, but the short listen plays its bars once.
  p.Mesure(2)->NbRenv = 3;
  int us = 0;
  // `us` receives microseconds per quarter: 60,000,000 / 100 = 600000.
  const std::vector<SmfEvenement> m = DebutEnMessages(p, 2, us);
  EXPECT_EQ(us, 600000);
  int notes = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    if ((m[i].Status & 0xF0) == 0x90 && m[i].Data2 > 0) ++notes;
    // Nothing may come after the end of the second bar, 2 × 1920 ticks.
    EXPECT_LE(m[i].Temps, 2u * 1920u);
    if (i > 0) {
      // Events from both tracks are merged in time order and never step back.
      EXPECT_GE(m[i].Temps, m[i - 1].Temps);
    }
  }
  EXPECT_EQ(notes, 2 * 2 * 4);  // two tracks, two bars of four quarter notes, no repeat
  EXPECT_EQ(p.NbMesures(), 6);  // the score itself is left whole
}

TEST(Export, TimeSignatureChangesAndTheTempoMap) {
  cPartition p;
  Partition(p, 1, 6);
  for (int m = 5; m <= 6; ++m) {
    p.Mesure(m)->SignNum = 6;
    p.Mesure(m)->SignDen = 8;
    // CalculerDuree is called again after the signature change, so the 6/8 measures get their new
    // length.
    p.Mesure(m)->CalculerDuree();
  }
  auto& mix = p.MesurePiste(2, 1)->Accord(1)->MixEvent.Ensure();
  mix.MixTempo = 80;
  // A transition of 1 on the tempo slot; the expectations below read it as a ramp over one
  // quarter.
  mix.MixDuree[6] = 1;
  cFichierSmf f = Exporter(p);
  std::vector<std::pair<uint64_t, std::string>> sig, tempos;
  for (const auto& m : f.Pistes[0].Metas) {
    if (m.Type == META_SIGNATURE) sig.push_back({m.Temps, m.Donnees});
    if (m.Type == META_TEMPO) tempos.push_back({m.Temps, m.Donnees});
  }
  ASSERT_EQ(sig.size(), 2u);
  // The change falls at the start of measure 5, after four 4/4 measures: 4 × 1920 = 7680.
  EXPECT_EQ(sig[1].first, 4u * 1920);
  // 6/8 is written as 6 and the power 3 (2^3 = 8).
  EXPECT_EQ(sig[1].second, std::string("\x06\x03\x18\x08", 4));
  // Start tempo then the ramp 120 -> 80 over one quarter: four steps 120 ticks apart.
  ASSERT_EQ(tempos.size(), 5u);
  for (int i = 1; i <= 4; ++i) {
    // The ramp starts at measure 2 (tick 1920), with steps at 2040, 2160, 2280 and 2400 carrying
    // 110, 100, 90 and 80.
    EXPECT_EQ(tempos[static_cast<size_t>(i)].first, 1920u + 120u * static_cast<unsigned>(i));
    auto o = TempoVersOctets(120 - 10 * i);
    EXPECT_EQ(tempos[static_cast<size_t>(i)].second, std::string(o.begin(), o.end()));
  }
}

TEST(Export, SilencedTracksKeepNameSetupAndNoteOffs) {
  cPartition p;
  Partition(p, 3, 1);
  p.Piste(1)->Muet = true;
  p.Piste(2)->Solo = true;  // track 3 is silenced by the solo
  cFichierSmf f = Exporter(p);
  for (int t : {1, 3}) {
    const auto& ev = f.Pistes[static_cast<size_t>(t)].Evenements;
    EXPECT_EQ(NotesOn(f.Pistes[static_cast<size_t>(t)]), 0) << t;
    // Each silenced track still carries the four note-offs of its measure.
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return (e.Status & 0xF0) == 0x80; }), 4) << t;
    EXPECT_EQ(f.Pistes[static_cast<size_t>(t)].Metas[0].Donnees, "Guitar " + std::to_string(t));
  }
  // Only the solo track sounds, with its one measure of four notes.
  EXPECT_EQ(NotesOn(f.Pistes[2]), 4);
}

TEST(Export, PortWithoutDeviceGivesNameAndSetupOnly) {
  cPartition p;
  Partition(p, 2, 1);
  p.Piste(2)->Port = 2;
  cMidi midi;
  // Index 1 marks the port that track 2 was just moved to, so that track loses its notes while
  // track 1 keeps its own.
  midi.SansPeripherique[1] = true;
  cFichierSmf f = Exporter(p, {}, &midi);
  EXPECT_EQ(NotesOn(f.Pistes[1]), 4);
  EXPECT_EQ(NotesOn(f.Pistes[2]), 0);
  // Two channels, each with 4 setup events plus a program change and six values: 2 × 11 = 22.
  EXPECT_EQ(f.Pistes[2].Evenements.size(), 2u * (4 + 7));  // setup, program and six values on both channels
}

TEST(Export, ASlideIntoTheFirstNoteDoesNotDelayTheRest) {
  cPartition p;
  Partition(p, 1, 1);
  // At tick 0 a slide into cannot start early, so every note-on stays on its beat.
  test::Effets(*p.MesurePiste(1, 1)->Accord(1)->Note(1)).Slide = SLIDE_INTO_DESSOUS;
  cFichierSmf f = Exporter(p);
  std::vector<uint64_t> ons;
  for (const auto& e : f.Pistes[1].Evenements)
    if ((e.Status & 0xF0) == 0x90) ons.push_back(e.Temps);
  EXPECT_EQ(ons, (std::vector<uint64_t>{0, 480, 960, 1440}));
}

// ---- agreement with midicsv

struct NoteCsv {
  // One played note, keyed by file track, tick and key. The order below sorts both lists the same
  // way, and == compares all three fields.
  int piste;
  uint64_t temps;
  int cle;
  bool operator<(const NoteCsv& o) const {
    return std::tie(piste, temps, cle) < std::tie(o.piste, o.temps, o.cle);
  }
  bool operator==(const NoteCsv& o) const = default;
};

void VerifierAvecMidicsv(const cPartition& p, const char* nom) {
  namespace fs = std::filesystem;
  // Uses the POSIX shell's `command -v` to find midicsv on the PATH, and skips the test when it is
  // absent.
  if (std::system("command -v midicsv >/dev/null 2>&1") != 0) GTEST_SKIP() << "midicsv is not installed";
  // Uses a folder per process, so runs in parallel do not share files.
  fs::path dir = fs::temp_directory_path() / ("fw_export_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path mid = dir / (std::string(nom) + ".mid"), csv = dir / "out.csv", err = dir / "err.txt";
  std::string e;
  ASSERT_TRUE(ExporterMidi(p, mid.string(), {}, &e)) << e;
  // Paths are single-quoted for the shell, and midicsv's stderr goes to its own file.
  std::string cmd = "midicsv '" + mid.string() + "' '" + csv.string() + "' 2> '" + err.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << nom;
  // An empty stderr file means midicsv read the file without a warning.
  EXPECT_EQ(fs::file_size(err), 0u) << nom;  // midicsv complains on stderr
  std::vector<NoteCsv> csvNotes;
  std::ifstream in(csv);
  std::string ligne;
  while (std::getline(in, ligne)) {
    std::stringstream ss(ligne);
    std::string champ;
    std::vector<std::string> c;
    while (std::getline(ss, champ, ',')) c.push_back(champ.substr(champ.find_first_not_of(' ')));
    // A midicsv note line has six fields: track, tick, type, channel, key and velocity. Velocity 0
    // counts as a note-off and is left out.
    if (c.size() == 6 && c[2] == "Note_on_c" && std::stoi(c[5]) > 0)
      csvNotes.push_back({std::stoi(c[0]), std::stoull(c[1]), std::stoi(c[4])});
  }
  SmfLecture r = LireSmfFichier(mid.string());
  ASSERT_TRUE(r.Fichier);
  std::vector<NoteCsv> nos;
  for (size_t t = 0; t < r.Fichier->Pistes.size(); ++t)
    for (const auto& ev : r.Fichier->Pistes[t].Evenements)
      if ((ev.Status & 0xF0) == 0x90 && ev.Data2 > 0) nos.push_back({static_cast<int>(t) + 1, ev.Temps, ev.Data1});
  // Both lists are sorted first, because the order of events at the same tick may differ between
  // the two readers.
  std::sort(csvNotes.begin(), csvNotes.end());
  std::sort(nos.begin(), nos.end());
  EXPECT_FALSE(nos.empty()) << nom;
  EXPECT_EQ(csvNotes.size(), nos.size()) << nom;
  EXPECT_TRUE(csvNotes == nos) << nom;
  fs::remove_all(dir);
}

TEST(Export, MidicsvReadsWhatWeWrite) {
  cPartition p;
  Partition(p, 2, 4);
  auto& eff = test::Effets(*p.MesurePiste(1, 1)->Accord(2)->Note(1));
  // A bend-release, a trill and a brush add wheel moves and extra notes for midicsv to parse.
  eff.Bend.Ensure().Points = cEffet_Bend::Preset(BEND_BEND_RELEASE, 100);
  test::Effets(*p.MesurePiste(2, 1)->Accord(1)->Note(1)).TrillCase = 7;
  test::EffetsAccord(*p.MesurePiste(3, 2)->Accord(1)).BrushDown = 3;
  VerifierAvecMidicsv(p, "hand");
#ifdef FW_HAVE_SCOREGEN
  cPartition g;
  bench::GenerateScore(g, {4, 40}, 7);
  VerifierAvecMidicsv(g, "generated");
#endif
}

}  // namespace
}  // namespace fw
