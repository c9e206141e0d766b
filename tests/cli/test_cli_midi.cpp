// fretwright-cli convert with MIDI files, run as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/CliRunner.h"
#include "midi/Smf.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// Temporary folder named after the process id, removed with its contents when the object goes out
// of scope. operator/ returns the joined path as a string, ready to paste into a command line.
struct Dossier {
  fs::path p = fs::temp_directory_path() / ("fw_cli_midi_" + std::to_string(::getpid()));
  Dossier() { fs::create_directories(p); }
  ~Dossier() { fs::remove_all(p); }
  std::string operator/(const std::string& n) const { return (p / n).string(); }
};

// A two-track file: a melody on channel 1 and drums on channel 10.
void EcrireSource(const std::string& chemin) {
  // Tracks 0, 1 and 2 are filled below. Track 0 holds only the name "Tune".
  cEcritureSmf w(3, 240);
  w.EcrireTexte(0, META_NOM_PISTE, "Tune", 0);
  w.EcrireTexte(1, META_NOM_PISTE, "Melody", 0);
  for (int i = 0; i < 8; ++i) {
    // Eight notes, 64 to 71, on channel 1 (0x90 on, 0x80 off). Each goes on at delta 0 and off 240
    // ticks later, so they follow one another without overlap.
    w.EcrireEvenement(1, {0, 0x90, static_cast<uint8_t>(64 + i), 100, 0});
    w.EcrireEvenement(1, {240, 0x80, static_cast<uint8_t>(64 + i), 64, 0});
  }
  w.EcrireTexte(2, META_NOM_PISTE, "Drums", 0);
  for (int i = 0; i < 4; ++i) {
    // Four hits of note 36 on channel 10 (0x99 on, 0x89 off), each held 480 ticks.
    w.EcrireEvenement(2, {0, 0x99, 36, 100, 0});
    w.EcrireEvenement(2, {480, 0x89, 36, 64, 0});
  }
  ASSERT_TRUE(w.Enregistrer(chemin));
}

// Counts note-ons with a non-zero velocity in one track. A note-on with velocity 0 is a note-off
// in standard MIDI, so it is not counted.
int NotesOn(const cFichierSmf& f, int piste) {
  int n = 0;
  for (const auto& e : f.Pistes[static_cast<size_t>(piste)].Evenements) n += (e.Status & 0xF0) == 0x90 && e.Data2 > 0;
  return n;
}

TEST(CliMidi, ConvertsMidiThroughAScoreAndBack) {
  Dossier d;
  EcrireSource(d / "in.mid");
  // 60 and 30 are among the grid values the tool accepts (240, 120, 60 or 30, as the usage test
  // below shows).
  auto r = test::RunCli("convert '" + d / "in.mid" + "' '" + d / "out.mid" + "' --position-grid 60 --length-grid 30");
  ASSERT_EQ(r.status, 0) << r.out;
  SmfLecture l = LireSmfFichier(d / "out.mid");
  ASSERT_TRUE(l.Fichier) << l.Detail;
  ASSERT_EQ(l.Fichier->Pistes.size(), 3u);  // conductor, melody, drums
  // The melody track keeps its name as the first meta event.
  EXPECT_EQ(l.Fichier->Pistes[1].Metas[0].Donnees, "Melody");
  EXPECT_EQ(NotesOn(*l.Fichier, 1), 8);
  EXPECT_EQ(NotesOn(*l.Fichier, 2), 4);
  EXPECT_EQ(l.Fichier->Pistes[2].Evenements.back().Status & 0x0F, 9);  // drums stay on channel 10
}

// bad.mid exists but is not MIDI. File errors give status 1, while the usage cases give 2 even
// with that bad input. No case may leave o.mid behind.
TEST(CliMidi, ErrorsAndUsage) {
  Dossier d;
  { std::ofstream(d / "bad.mid") << "not a midi file"; }
  struct Cas {
    std::string args;
    int statut;
    std::string message;
  } cas[] = {
      {"convert '" + d / "bad.mid" + "' '" + d / "o.mid" + "'", 1, "bad.mid"},
      {"convert '" + d / "missing.mid" + "' '" + d / "o.mid" + "'", 1, "missing.mid"},
      {"convert '" + d / "bad.mid" + "' '" + d / "o.mid" + "' --position-grid 7", 2, "240, 120, 60 or 30"},
      {"convert '" + d / "bad.mid" + "' '" + d / "o.mid" + "' --speed 2", 2, "unknown option"},
      {"convert '" + d / "bad.mid" + "'", 2, "IN and OUT"},
  };
  for (const Cas& c : cas) {
    auto r = test::RunCli(c.args);
    EXPECT_EQ(r.status, c.statut) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(d / "o.mid"));
}

// Notes below a guitar's range (a tuba goes to a guitar track): folded and reported by default, lost and
// reported without folding, refused with --strict. Upper-case and .midi
// and .kar names are MIDI files as well.
TEST(CliMidi, ReportsFoldedAndLostNotesAndStrictRefuses) {
  // One track of four notes, MIDI 28 to 31, each 240 ticks long. The three copies differ only in
  // their extension.
  Dossier d;
  cEcritureSmf w(2, 240);
  w.EcrireTexte(1, META_NOM_PISTE, "Tuba", 0);
  for (int i = 0; i < 4; ++i) {
    w.EcrireEvenement(1, {0, 0x90, static_cast<uint8_t>(28 + i), 100, 0});
    w.EcrireEvenement(1, {240, 0x80, static_cast<uint8_t>(28 + i), 64, 0});
  }
  ASSERT_TRUE(w.Enregistrer(d / "low.MID"));
  fs::copy_file(d / "low.MID", d / "low.midi");
  fs::copy_file(d / "low.MID", d / "low.kar");
  struct Cas {
    std::string entree, options;
    int statut;
    std::string message;
    bool ecrit;
  } cas[] = {
      {"low.MID", "", 0, "track 1 \"Tuba\": 4 notes read, 4 written; 4 moved by octaves", true},
      {"low.midi", "--no-fold", 0, "4 notes read, 0 written; not placed: 4 with no free string low enough", true},
      {"low.kar", "--no-fold --strict", 1, "4 notes could not be placed, refused with --strict", false},
      {"low.kar", "--strict", 0, "4 moved by octaves", true},
  };
  // out.fw4 is removed before each case, so ecrit checks what this run wrote. Without --strict,
  // notes that cannot be placed still exit 0 and write. --strict refuses only when notes are lost,
  // not when they are folded.
  for (const Cas& c : cas) {
    fs::remove(d / "out.fw4");
    auto r = test::RunCli("convert '" + d / c.entree + "' '" + d / "out.fw4" + "' " + c.options);
    EXPECT_EQ(r.status, c.statut) << c.options << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.options << "\n" << r.out;
    EXPECT_EQ(fs::exists(d / "out.fw4"), c.ecrit) << c.options;
  }
}

}  // namespace
}  // namespace fw
