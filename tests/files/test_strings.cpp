// Windows-1252 conversion, string fields cut to their widths, and the
// headers that decide whether a file is read.
#include <gtest/gtest.h>

#include "files/Bytes.h"
#include "files/ByteBuilder.h"
#include "model/TextEncoding.h"
#include "files/ScoreFormat.h"
#include "files/ScoreReader.h"

namespace fw::files {
namespace {

TEST(Cp1252, ConvertsBothWays) {
  struct Cas {
    std::string disque;
    std::string memoire;
  };
  const Cas cas[] = {
      {"abc", "abc"},
      {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9"},     // été
      {"\x80", "\xe2\x82\xac"},               // euro sign from the 0x80..0x9F block
      {"\x9f", "\xc5\xb8"},                   // Ÿ
      {"\xff", "\xc3\xbf"},                   // ÿ
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Utf8FromCp1252(c.disque), c.memoire);
    EXPECT_EQ(Cp1252FromUtf8(c.memoire), c.disque);
  }
}

TEST(Cp1252, UnrepresentableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Cp1252FromUtf8("\xe2\x99\xaa"), "?");      // a music note sign
  EXPECT_EQ(Cp1252FromUtf8("a\xc3"), "a?");           // cut sequence
  EXPECT_EQ(Cp1252FromUtf8("\xff\xfe" "b"), "??b");   // not UTF-8 at all
  EXPECT_EQ(Cp1252FromUtf8("\xf0\x9f\x8e\xb8x"), "?x");  // outside the BMP
  // Undefined bytes survive a round trip.
  EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252("\x81\x8d")), "\x81\x8d");
}

TEST(StringFields, AreCutToTheirWidthOnWriteAndRead) {
  ByteWriter w;
  EcrireChaineCourte(w, std::string(45, 'n'), 40);
  EcrireChainePrefixee(w, std::string(60, 't'), 50);
  ASSERT_EQ(w.Taille(), 41u + 4 + 1 + 50);
  EXPECT_EQ(static_cast<uint8_t>(w.Donnees()[0]), 40);

  // A file written by someone else may hold longer strings than the fields.
  test::ByteBuilder b;
  b.u8(30).raw(std::string(40, 'a'));  // length byte above the width
  b.prefixed(std::string(70, 'x'));
  ByteReader r(b.str());
  EXPECT_EQ(LireChaineCourte(r, 20).size(), 20u);
  r = ByteReader(b.str());
  r.Sauter(41);
  EXPECT_EQ(LireChainePrefixee(r, 50), std::string(50, 'x'));
  EXPECT_TRUE(r.Fin());
}

TEST(StringFields, MultibyteCharactersCountOnceOnDisk) {
  ByteWriter w;
  EcrireChainePrefixee(w, std::string(30, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9", 32);
  ByteReader r(w.Donnees());
  EXPECT_EQ(LireChainePrefixee(r, 255), std::string(30, 'a') + "\xc3\xa9\xc3\xa9");
}

TEST(Headers, NameTheirVersion) {
  struct Cas {
    const char* texte;
    int version;
  };
  const Cas cas[] = {
      {"FICHIER FRETWRIGHTE v1", 100},    {"FICHIER FRETWRIGHTE v1.01", 101}, {"FICHIER FRETWRIGHTE v1.02", 102},
      {"FICHIER FRETWRIGHTE v1.03", 103}, {"FICHIER FRETWRIGHTE v1.04", 104}, {"FICHIER FRETWRIGHT v2.20", 220},
      {"FICHIER FRETWRIGHT v2.21", 221},  {"FICHIER FRETWRIGHT v3.00", 300},  {"FICHIER FRETWRIGHT v4.00", 400},
      {"FICHIER FRETWRIGHT v4.06", 406},  {"FICHIER FRETWRIGHT L4.06", 406},
  };
  for (const Cas& c : cas) EXPECT_EQ(VersionDepuisEntete(c.texte), c.version) << c.texte;
}

TEST(Headers, UnknownOnesAreRefusedWithTheRightReason) {
  struct Cas {
    std::string octets;
    LoadStatus attendu;
    bool produit;  // reported as a damaged score file rather than a foreign one
  };
  const std::string v406 = test::ByteBuilder().header("FICHIER FRETWRIGHT v4.06").str();
  std::string longueurFausse = v406;
  longueurFausse[0] = 30;  // the padding read as part of the version
  const Cas cas[] = {
      {test::ByteBuilder().header("FICHIER FRETWRIGHT v5.00").str(), LoadStatus::VersionAncienne, true},
      {test::ByteBuilder().header("FICHIER FRETWRIGHTE v0.9").str(), LoadStatus::VersionAncienne, true},
      {test::ByteBuilder().header("FICHIER FRETWRIGH").str(), LoadStatus::Incorrect, false},
      {test::ByteBuilder().header("CLIPBOARD FRETWRIGHT 4.0.7").str(), LoadStatus::Incorrect, false},
      {test::ByteBuilder().header("FICHIER FRETWRIGHT \x01\x02").str(), LoadStatus::Incorrect, true},
      {"MThd\0\0\0\x06", LoadStatus::Incorrect, false},
      {"", LoadStatus::Incorrect, false},
      // A known header in a file too short to hold it whole: damaged.
      {v406.substr(0, 28), LoadStatus::Incorrect, true},
      {v406.substr(0, 24), LoadStatus::Incorrect, true},
      {v406.substr(0, 20), LoadStatus::Incorrect, true},
      {v406.substr(0, 12), LoadStatus::Incorrect, true},
      {v406.substr(0, 4), LoadStatus::Incorrect, false},  // too little to tell
      {longueurFausse, LoadStatus::Incorrect, true},
      // A known header and a body cut short.
      {v406 + "\x05", LoadStatus::Incorrect, true},
  };
  for (const Cas& c : cas) {
    cPartition s;
    s.NewScore({});
    LoadResult r = LireScore(c.octets, s);
    EXPECT_EQ(r.Status, c.attendu) << c.octets;
    EXPECT_EQ(r.LooksLikeScoreFile, c.produit) << c.octets;
  }
}

}  // namespace
}  // namespace fw::files
