// Export then import, and the importer over third-party tab files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AsciiTabTestUtil.h"
#include "ScoreGenerator.h"
#include "files/AsciiTabExport.h"
#include "files/AsciiTabImport.h"
#include "model/Fixtures.h"

namespace fw {
namespace {

// Every line, the last included, gets a trailing "\n", so {"a", "b"} gives "a\nb\n" and an empty
// vector gives an empty string.
std::string Joindre(const std::vector<std::string>& lignes) {
  std::string t;
  for (const std::string& l : lignes) t += l + "\n";
  return t;
}

// For seeds 1 to 3, each track of a generated score is exported at the widest column count and
// imported into a fresh copy of the same score. The note sequence read back must equal the
// original's, with no error and no measure limit reported.
TEST(AsciiRoundTrip, GeneratedTracksKeepEveryFretAndString) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    cPartition original;
    bench::GenerateScore(original, {10, 48}, seed);
    for (int t = 1; t <= original.NbPistes(); ++t) {
      cPartition copie;
      // The import writes into the copy, so `original` stays untouched as the reference for the
      // comparison below.
      copie.CopierDepuis(original);
      std::string texte = Joindre(ExporterASCII(original, t, NBCOL_ASCII_MAX));
      ResultatImportASCII r = ImporterASCII(copie, t, texte, {IMPORT_VARIABLE, 4});
      ASSERT_EQ(r.Erreur, ErreurImportASCII::Aucune) << seed << " track " << t;
      ASSERT_FALSE(r.LimiteMesures);
      test::VerifierInvariants(copie, t);
      // The seed and track number are streamed so that a failure names the case that broke.
      EXPECT_EQ(test::SequenceNotes(copie, t), test::SequenceNotes(original, t)) << seed << " track " << t;
    }
  }
}

// Measures 1 to 3 of a one-track score mix quarter, eighth and half beats. Measure 2 opens a
// repeat that is played twice. After exporting at 40 columns and importing into a new score, each
// beat must come back with its duration and notes, and each measure must be complete.
TEST(AsciiRoundTrip, DurationsTheSpacingCanShowComeBack) {
  cPartition p;
  test::NouvellePartition(p, 3);
  p.Piste(1)->Nom = "Solo";
  p.Informations.Titre = "A title";
  test::Remplir(p, 1, 1, {{DUREE_NOIRE}, {DUREE_CROCHE}, {DUREE_CROCHE}, {DUREE_BLANCHE}});
  // The closing repeat's dots stand between the last beat and its bar: only a
  // beat long enough not to change category under that extra column is kept.
  test::Remplir(p, 2, 1, {{DUREE_NOIRE}, {DUREE_NOIRE}, {DUREE_BLANCHE}});
  test::Remplir(p, 3, 1, {{DUREE_CROCHE}, {DUREE_CROCHE}, {DUREE_NOIRE}, {DUREE_BLANCHE}});
  for (int m = 1; m <= 3; ++m) {
    for (int b = 1; b <= p.MesurePiste(m, 1)->NbAccords(); ++b) test::PoserNote(p, m, 1, b, 1 + b, NOTE_NORMALE, b);
  }
  p.Mesure(2)->RepetDebut = true;
  p.Mesure(2)->NbRenv = 2;
  std::string texte = Joindre(ExporterASCII(p, 1, 40));

  cPartition q;
  test::NouvellePartition(q, 1);
  // The import's result is not checked here. Only the measures and beats it produced are compared.
  ImporterASCII(q, 1, texte, {IMPORT_VARIABLE, 4});
  ASSERT_GE(q.NbMesures(), 3);
  // Only the first three measures are compared, since the import may add more.
  for (int m = 1; m <= 3; ++m) {
    const cMesurePiste& a = *p.MesurePiste(m, 1);
    const cMesurePiste& b = *q.MesurePiste(m, 1);
    ASSERT_EQ(b.NbAccords(), a.NbAccords()) << m;
    for (int k = 1; k <= a.NbAccords(); ++k) {
      EXPECT_EQ(b.Accord(k)->Duree, a.Accord(k)->Duree) << m << "." << k;
      EXPECT_EQ(test::NotesAccord(*b.Accord(k)), test::NotesAccord(*a.Accord(k))) << m << "." << k;
    }
    EXPECT_TRUE(b.Complete) << m;
  }
}

// Every file of the tab corpora imports or is refused, for the usual string
// counts and every mode.
TEST(AsciiCorpus, EveryFileImportsOrIsRefused) {
  // The `FW_CORPORA_DIR` environment variable, when set, overrides the compiled-in corpus root.
  // Files are taken from its `tab` subfolder.
  const char* env = std::getenv("FW_CORPORA_DIR");
  std::filesystem::path dir = std::filesystem::path(env ? env : FW_CORPORA_DIR) / "tab";
  std::error_code ec;
  // The `error_code` overloads turn a missing or unreadable folder into a skip instead of an
  // exception.
  if (!std::filesystem::is_directory(dir, ec)) GTEST_SKIP() << "no corpus at " << dir;
  int fichiers = 0, importes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::optional<std::string> texte = LireFichierASCII(e.path());
    ASSERT_TRUE(texte) << e.path();
    ++fichiers;
    // Each file is imported 15 times: with 4, 6 and 7 strings, each under modes 0 to 4.
    for (int cordes : {4, 6, 7}) {
      for (int mode = 0; mode <= 4; ++mode) {
        cPartition p;
        test::NouvellePartition(p, 1);
        p.Piste(1)->NbCordes = cordes;
        p.ReinitialiserMesure(1);  // the bar's beats hold one note slot per string
        ResultatImportASCII r = ImporterASCII(p, 1, *texte, {mode, 4});
        // The invariants must hold even when the import reports an error.
        test::VerifierInvariants(p, 1);
        // An import counts only when it reports no error and leaves at least one note.
        if (r.Erreur == ErreurImportASCII::Aucune && !test::SequenceNotes(p, 1).empty()) ++importes;
        // What was imported exports again.
        EXPECT_FALSE(ExporterASCII(p, 1, 80).empty());
      }
    }
  }
  // Only the file count is asserted. The import count is recorded as a test property and printed
  // for information.
  EXPECT_GT(fichiers, 0);
  RecordProperty("files", fichiers);
  RecordProperty("imports_with_notes", importes);
  std::printf("corpus: %d files, %d imports with notes\n", fichiers, importes);
}

}  // namespace
}  // namespace fw
