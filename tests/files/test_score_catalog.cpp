// The score browser's catalogue: a folder of generated files of every kind
// the editor opens or imports, a damaged one among them, listed with what
// their starts say; files of other kinds and texts without tablature are
// left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileTestSupport.h"
#include "ScoreGenerator.h"
#include "files/MusicXml.h"
#include "files/ScoreCatalog.h"
#include "files/ScoreWriter.h"
#include "midi/Export.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using files::FicheFichier;
using files::SorteFichier;

class ScoreCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    bench::GenerateBand(band, 24);
    band.Informations.Titre = "Night Drive";
    band.Informations.Artiste = "The Frets";
    band.Tempo = 96;
    // Played straight through, so that the MIDI file has as many bars as the score.
    for (int m = 1; m <= band.NbMesures(); ++m) {
      band.Mesure(m)->RepetDebut = false;
      band.Mesure(m)->NbRenv = 0;
      band.Mesure(m)->FinAlternative = 0;
    }
    fs::create_directories(dir / "live");
  }
  cPartition band;
  test::TempDir dir;
};

TEST_F(ScoreCatalog, ListsEveryKindWithWhatItsStartSays) {
  test::EcrireOctets(dir / "night.fw4", files::EcrireScore(band, 406));
  test::EcrireOctets(dir / "live" / "night.FW3", files::EcrireScore(band, 300));
  // Cut in the middle of its header.
  test::EcrireOctets(dir / "cut.fw4", files::EcrireScore(band, 406).substr(0, 300));
  ASSERT_TRUE(ExporterMidi(band, (dir / "night.mid").string(), MidiOptions{}));
  test::EcrireOctets(dir / "garbage.mid", "MThd but not really a MIDI file");
  test::EcrireOctets(dir / "riff.tab", "e|--0--3--|\nB|--1--0--|\nG|--0--0--|\nD|--2--0--|\nA|--3--2--|\nE|-----3--|\n");
  test::EcrireOctets(dir / "notes.txt", "Just some words,\nno staff here.\n");
  test::EcrireOctets(dir / "config.xml", "<?xml version=\"1.0\"?><settings><a/></settings>");
  files::RapportMusicXml rapport;
  std::string erreur;
  ASSERT_TRUE(files::EcrireFichierMusicXml(band, dir / "night.mxl", rapport, erreur)) << erreur;
  test::EcrireOctets(dir / "photo.png", "not listed");

  const std::vector<fs::path> liste = files::ListerFichiers(dir.Path);
  std::vector<std::string> noms;
  for (const fs::path& p : liste) noms.push_back(fs::relative(p, dir.Path).string());
  EXPECT_EQ(noms, (std::vector<std::string>{"config.xml", "cut.fw4", "garbage.mid", "live/night.FW3", "night.fw4",
                                             "night.mid", "night.mxl", "notes.txt", "riff.tab"}));

  struct Attendu {
    const char* nom;
    bool liste;
    SorteFichier sorte;
    const char* titre;
    const char* artiste;
    int pistes, mesures, tempo;
    bool endommage;
  };
  const int n = band.NbPistes();
  const Attendu cas[] = {
      {"night.fw4", true, SorteFichier::Partition, "Night Drive", "The Frets", n, 24, 96, false},
      {"live/night.FW3", true, SorteFichier::Partition, "Night Drive", "The Frets", n, 24, 96, false},
      {"cut.fw4", true, SorteFichier::Partition, "cut", "", 0, 0, 0, true},
      // The MIDI file: the song's name from its first track, the tracks that
      // play notes, its bars from its length.
      {"night.mid", true, SorteFichier::Midi, "Night Drive", "", n, 24, 96, false},
      {"garbage.mid", true, SorteFichier::Midi, "garbage", "", 0, 0, 0, true},
      {"riff.tab", true, SorteFichier::Tablature, "riff", "", 1, 0, 0, false},
      {"night.mxl", true, SorteFichier::MusicXml, "Night Drive", "The Frets", n, 24, 96, false},
      {"notes.txt", false, SorteFichier::Tablature, "", "", 0, 0, 0, false},
      {"config.xml", false, SorteFichier::MusicXml, "", "", 0, 0, 0, false},
  };
  for (const Attendu& a : cas) {
    SCOPED_TRACE(a.nom);
    const std::optional<FicheFichier> f = files::LireFiche(dir / a.nom);
    ASSERT_EQ(f.has_value(), a.liste);
    if (!f) continue;
    EXPECT_EQ(f->Sorte, a.sorte);
    EXPECT_EQ(f->Titre, a.titre);
    EXPECT_EQ(f->Artiste, a.artiste);
    EXPECT_EQ(f->Pistes, a.pistes);
    EXPECT_EQ(f->Mesures, a.mesures);
    EXPECT_EQ(f->Tempo, a.tempo);
    EXPECT_EQ(f->Endommage, a.endommage);
  }
}

// Every kind listed is read whole for the preview; a damaged one says so.
TEST_F(ScoreCatalog, ListedFilesReadWholeForThePreview) {
  test::EcrireOctets(dir / "night.fw4", files::EcrireScore(band, 406));
  ASSERT_TRUE(ExporterMidi(band, (dir / "night.mid").string(), MidiOptions{}));
  test::EcrireOctets(dir / "riff.tab", "e|--0--3--|\nB|--1--0--|\nG|--0--0--|\nD|--2--0--|\nA|--3--2--|\nE|-----3--|\n");
  files::RapportMusicXml rapport;
  std::string erreur;
  ASSERT_TRUE(files::EcrireFichierMusicXml(band, dir / "night.musicxml", rapport, erreur)) << erreur;
  test::EcrireOctets(dir / "cut.fw4", files::EcrireScore(band, 406).substr(0, 2000));
  struct Cas {
    const char* nom;
    bool lu;
    int pistes;
  };
  for (const Cas& c : {Cas{"night.fw4", true, band.NbPistes()}, Cas{"night.mid", true, band.NbPistes()},
                       Cas{"riff.tab", true, 1}, Cas{"night.musicxml", true, band.NbPistes()}, Cas{"cut.fw4", false, 0}}) {
    SCOPED_TRACE(c.nom);
    cPartition s;
    EXPECT_EQ(files::LireFichierListe(dir / c.nom, s, erreur), c.lu) << erreur;
    if (c.lu) {
      EXPECT_EQ(s.NbPistes(), c.pistes);
      EXPECT_GE(s.NbMesures(), 2);
    } else {
      EXPECT_FALSE(erreur.empty());
    }
  }
}

// A header longer than the part read first (a long notice) is read whole.
TEST_F(ScoreCatalog, ALongHeaderIsReadWhole) {
  for (int i = 0; i < 3000; ++i) band.Informations.Notice.push_back("A notice line long enough to count " + std::to_string(i));
  test::EcrireOctets(dir / "long.fw4", files::EcrireScore(band, 406));
  ASSERT_GT(fs::file_size(dir / "long.fw4"), 100'000u);
  const std::optional<FicheFichier> f = files::LireFiche(dir / "long.fw4");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->Endommage);
  EXPECT_EQ(f->Titre, "Night Drive");
  EXPECT_EQ(f->Mesures, 24);
}

// The listing stops when asked to.
TEST_F(ScoreCatalog, TheListingStopsWhenAsked) {
  for (int i = 0; i < 300; ++i) test::EcrireOctets(dir / ("s" + std::to_string(i) + ".fw4"), "x");
  int questions = 0;
  const auto liste = files::ListerFichiers(dir.Path, [&] { return ++questions >= 2; });
  EXPECT_LT(liste.size(), 300u);
  EXPECT_EQ(questions, 2);
}

}  // namespace
}  // namespace fw
