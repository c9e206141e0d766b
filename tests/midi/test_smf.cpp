// Standard MIDI File reader and writer: hand-made byte fixtures, bad input,
// round trips, and the third-party corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "midi/Smf.h"
#include "midi/SmfBytes.h"

namespace fw {
namespace {

using test::Ajouter;
using test::Entete;
using test::Octets;
using test::Piste;

// A format 0 file at 96 ticks a quarter: only channel messages become events, running status
// reuses the last status byte (0x90, then 0x90 again after the 0x99), and a note-on with velocity
// 0 is kept as written, not turned into 0x80.
TEST(Smf, Format0TwoChannelsRunningStatusAndVelocityZero) {
  Octets f = Entete(0, 1, 96);
  Piste(f, {0x00, 0xFF, 0x03, 0x03, 'A', 'b', 'c',          // track name
            0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // tempo 500000
            0x00, 0x90, 60, 100,                            // ch 1 note on
            0x00, 64, 90,                                   // running status
            0x00, 0x99, 36, 127,                            // ch 10
            0x60, 0x90, 60, 0,                              // note on vel 0 = off
            0x00, 64, 0,                                    // running status off
            0x81, 0x00, 0x89, 36, 0,                        // two-byte delta (128)
            0x00, 0xF0, 0x02, 0x43, 0xF7,                   // sysex: skipped
            0x00, 0xFF, 0x01, 0x02, 'h', 'i',               // text: skipped
            0x00, 0xFF, 0x2F, 0x00});
  SmfLecture r = LireSmf(f);
  ASSERT_TRUE(r.Fichier) << r.Detail;
  const cFichierSmf& s = *r.Fichier;
  EXPECT_EQ(s.Format, 0);
  EXPECT_EQ(s.Resolution, 96);
  ASSERT_EQ(s.Pistes.size(), 1u);
  const auto& ev = s.Pistes[0].Evenements;
  ASSERT_EQ(ev.size(), 6u);
  // Times are absolute ticks summed from the deltas: 0x60 gives 96, then the two-byte delta 0x81
  // 0x00 is 1×128 + 0 = 128, so the last event lands at 96 + 128 = 224.
  struct Attendu {
    uint64_t t;
    uint8_t st, d1, d2;
  } att[] = {{0, 0x90, 60, 100}, {0, 0x90, 64, 90}, {0, 0x99, 36, 127},
             {96, 0x90, 60, 0},  {96, 0x90, 64, 0}, {224, 0x89, 36, 0}};
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].Temps, att[i].t) << i;
    EXPECT_EQ(ev[i].Status, att[i].st) << i;
    EXPECT_EQ(ev[i].Data1, att[i].d1) << i;
    EXPECT_EQ(ev[i].Data2, att[i].d2) << i;
  }
  // Only the track name and the tempo survive, in file order; sysex, text and end-of-track leave
  // no trace.
  const auto& metas = s.Pistes[0].Metas;
  ASSERT_EQ(metas.size(), 2u);  // the text event is not kept
  EXPECT_EQ(metas[0].Type, META_NOM_PISTE);
  EXPECT_EQ(metas[0].Donnees, "Abc");
  EXPECT_EQ(metas[1].Type, META_TEMPO);
}

// The chunk "Xyzw" declares 2 bytes and is passed over by that length; the track then ends without
// FF 2F 00 and its program change (25) is still read.
TEST(Smf, UnknownChunksAreSkippedAndMissingEndOfTrackAccepted) {
  Octets f = Entete(1, 1, 480);
  Ajouter(f, {'X', 'y', 'z', 'w', 0, 0, 0, 2, 1, 2});
  Piste(f, {0x00, 0xC0, 25});
  SmfLecture r = LireSmf(f);
  ASSERT_TRUE(r.Fichier) << r.Detail;
  ASSERT_EQ(r.Fichier->Pistes[0].Evenements.size(), 1u);
  EXPECT_EQ(r.Fichier->Pistes[0].Evenements[0].Data1, 25);
}

// Each case must leave no file, name the expected key and give a non-empty detail; only the format
// cases use kSmfFormatNonReconnu.
TEST(Smf, BadInputIsRefusedWithAMessage) {
  struct Cas {
    const char* nom;
    Octets octets;
    const char* cle;
  };
  auto avec = [](int format, int n, Octets corps) {
    Octets f = Entete(format, n, 96);
    Piste(f, corps);
    return f;
  };
  // The chunk declares 0x7FFFFFFF bytes but only one follows.
  Octets chunkTropLong = Entete(1, 1, 96);
  Ajouter(chunkTropLong, {'M', 'T', 'r', 'k', 0x7F, 0xFF, 0xFF, 0xFF, 0x00});
  // The header announces two tracks while only one MTrk chunk follows.
  Octets pisteManquante = avec(1, 2, {0x00, 0xFF, 0x2F, 0x00});
  Octets format2 = avec(2, 1, {0x00, 0xFF, 0x2F, 0x00});
  // The header chunk declares 6 bytes but only 2 follow.
  Octets enteteCourt{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // A delta may take at most four bytes, so the fifth 0x81 is refused, and a lone 0x81 runs out of
  // data.
  std::vector<Cas> cas = {
      {"empty", {}, kSmfFichierNonReconnu},
      {"not MIDI", {'R', 'I', 'F', 'F', 1, 2, 3, 4}, kSmfFichierNonReconnu},
      {"short header", enteteCourt, kSmfFichierNonReconnu},
      {"format 2", format2, kSmfFormatNonReconnu},
      {"format 7", avec(7, 1, {}), kSmfFormatNonReconnu},
      {"chunk past the end", chunkTropLong, kSmfFichierNonReconnu},
      {"missing MTrk", pisteManquante, kSmfFichierNonReconnu},
      {"absurd track count", Entete(1, 65535, 96), kSmfFichierNonReconnu},
      {"resolution 0", avec(1, 1, {}), kSmfFichierNonReconnu},
      {"five-byte delta", avec(1, 1, {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}), kSmfFichierNonReconnu},
      {"delta cut short", avec(1, 1, {0x81}), kSmfFichierNonReconnu},
      {"data without status", avec(1, 1, {0x00, 60, 100}), kSmfFichierNonReconnu},
      {"truncated note", avec(1, 1, {0x00, 0x90, 60}), kSmfFichierNonReconnu},
      {"status inside data", avec(1, 1, {0x00, 0x90, 60, 0x90}), kSmfFichierNonReconnu},
      {"meta past the end", avec(1, 1, {0x00, 0xFF, 0x03, 0x10, 'a'}), kSmfFichierNonReconnu},
      {"huge meta length", avec(1, 1, {0x00, 0xFF, 0x03, 0xFF, 0xFF, 0xFF, 0x7F}), kSmfFichierNonReconnu},
      {"sysex past the end", avec(1, 1, {0x00, 0xF0, 0x05, 1}), kSmfFichierNonReconnu},
      {"system common byte", avec(1, 1, {0x00, 0xF2, 1, 2}), kSmfFichierNonReconnu},
      {"real-time byte", avec(1, 1, {0x00, 0xF8}), kSmfFichierNonReconnu},
  };
  // resolution 0 needs its own header
  cas[8].octets = Entete(1, 1, 0);
  // Entry 8 must stay "resolution 0": the list built it with resolution 96, and this header with
  // division 0 replaces it; the one track keeps the chunk count equal to the header's.
  Piste(cas[8].octets, {0x00, 0xFF, 0x2F, 0x00});
  for (const Cas& c : cas) {
    SmfLecture r = LireSmf(c.octets);
    EXPECT_FALSE(r.Fichier) << c.nom;
    EXPECT_EQ(r.Erreur, c.cle) << c.nom;
    EXPECT_FALSE(r.Detail.empty()) << c.nom;
  }
}

// The divisor follows from the default tempo: 500000 microseconds a quarter is half a second, and
// 1000 ticks a second × 0.5 s gives 500.
TEST(Smf, TimeCodeDivisionBecomesTicksPerQuarterAtTheDefaultTempo) {
  Octets f = Entete(1, 1, 0xE728);  // -25 fps, 40 ticks per frame: 1000 ticks a second
  Piste(f, {0x00, 0xFF, 0x2F, 0x00});
  SmfLecture r = LireSmf(f);
  ASSERT_TRUE(r.Fichier);
  EXPECT_EQ(r.Fichier->Resolution, 500);
}

// Two tracks at 480 ticks read back as format 1.
TEST(Smf, WriterRoundTripKeepsEventsMetasAndLongDeltas) {
  cEcritureSmf w(2, 480);
  const uint8_t tempo[] = {0x07, 0xA1, 0x20};
  w.EcrireMeta(0, META_TEMPO, tempo, 0);
  w.EcrireTexte(0, META_NOM_PISTE, "Song", 0);
  w.EcrireTexte(1, META_NOM_PISTE, "Guitar", 0);
  w.EcrireEvenement(1, {0, 0xC0, 25, 0, 0});
  w.EcrireEvenement(1, {0, 0x90, 64, 100, 0});
  w.EcrireEvenement(1, {0x0FFFFFFF, 0x80, 64, 80, 0});  // the longest delta a file can hold
  w.EcrireEvenement(1, {5, 0x00, 1, 2, 3});             // not a channel message: ignored
  SmfLecture r = LireSmf(w.Octets());
  ASSERT_TRUE(r.Fichier) << r.Detail;
  const auto& s = *r.Fichier;
  EXPECT_EQ(s.Format, 1);
  EXPECT_EQ(s.Resolution, 480);
  ASSERT_EQ(s.Pistes.size(), 2u);
  // Track 0 keeps its metas in write order, the tempo as its three raw bytes.
  ASSERT_EQ(s.Pistes[0].Metas.size(), 2u);
  EXPECT_EQ(s.Pistes[0].Metas[0].Donnees, std::string("\x07\xA1\x20"));
  EXPECT_EQ(s.Pistes[0].Metas[1].Donnees, "Song");
  // The status-0x00 event is dropped, leaving three; the 0x0FFFFFFF time comes back intact, 2^28 −
  // 1 being the most that four 7-bit bytes hold.
  ASSERT_EQ(s.Pistes[1].Evenements.size(), 3u);
  EXPECT_EQ(s.Pistes[1].Evenements[2].Temps, 0x0FFFFFFFu);
  EXPECT_EQ(s.Pistes[1].Evenements[0].Status, 0xC0);
}

TEST(Smf, SavingReplacesTheFileAtomically) {
  namespace fs = std::filesystem;
  // The random seed makes the folder name differ between runs.
  fs::path dir = fs::temp_directory_path() / ("fw_smf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  fs::path p = dir / "out.mid";
  { std::ofstream(p) << "old"; }
  cEcritureSmf w(1);
  w.EcrireEvenement(0, {0, 0x90, 60, 100, 0});
  std::string err;
  ASSERT_TRUE(w.Enregistrer(p.string(), &err)) << err;
  SmfLecture r = LireSmfFichier(p.string());
  ASSERT_TRUE(r.Fichier);
  // Only out.mid remains, so no intermediate file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
  // A missing parent folder makes the save fail with a message.
  EXPECT_FALSE(w.Enregistrer((dir / "missing" / "x.mid").string(), &err));
  EXPECT_FALSE(err.empty());
  fs::remove_all(dir);
}

// Every file of the third-party corpus is read or refused with a message.
TEST(Smf, CorpusFilesAreReadOrRefused) {
  namespace fs = std::filesystem;
  // The environment may point elsewhere (a worktree beside the shared folder).
  const char* env = std::getenv("FW_CORPORA_DIR");
  // The environment variable, when set, wins over the built-in path; with no folder there the test
  // is skipped.
  fs::path racine = fs::path(env ? env : FW_CORPORA_DIR) / "midi";
  if (!fs::is_directory(racine)) GTEST_SKIP() << "no corpus at " << racine;
  int lus = 0, refuses = 0;
  for (const auto& e : fs::recursive_directory_iterator(racine)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    // The comparison is case sensitive: only these three spellings are read.
    if (ext != ".mid" && ext != ".midi" && ext != ".MID") continue;
    SmfLecture r = LireSmfFichier(e.path().string());
    if (r.Fichier) {
      ++lus;
      EXPECT_GT(r.Fichier->Resolution, 0);
    } else {
      ++refuses;
      // A refusal must carry one of the two known keys and a detail.
      EXPECT_TRUE(r.Erreur == kSmfFichierNonReconnu || r.Erreur == kSmfFormatNonReconnu) << e.path();
      EXPECT_FALSE(r.Detail.empty()) << e.path();
    }
  }
  // These lower bounds assume the corpus as shipped; a smaller corpus fails them.
  EXPECT_GT(lus, 300);  // the corpus is mostly well-formed
  EXPECT_GT(refuses, 10);  // and holds files broken on purpose
}

}  // namespace
}  // namespace fw
