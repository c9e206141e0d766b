// Instrument patch files: the list of patches, and the program names of one.
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/DataRoot.h"
#include "settings/Patches.h"
#include "settings/TempHome.h"

namespace fw {
namespace {

// Uses the TempHome fixture, which gives each test a private user folder.
class Patches : public test::TempHome {};

TEST_F(Patches, ListedFromTheUsersAndTheShippedFolders) {
  std::string lignes;
  for (int i = 0; i < 40; ++i) lignes += "Sound " + std::to_string(i) + "\r\n";
  // A user patch file with 40 CRLF-ended lines. ListerPatchs names files from the user's fwp
  // folder and from the shipped one, without the extension. ChargerPatch prefixes each line with
  // its zero-based number and " - ", giving exactly as many entries as lines.
  WriteBytes(Home() / "fwp" / "My Synth.fwp", lignes);
  const std::vector<std::string> noms = ListerPatchs();
  EXPECT_NE(std::find(noms.begin(), noms.end(), "General MIDI"), noms.end());
  EXPECT_NE(std::find(noms.begin(), noms.end(), "My Synth"), noms.end());

  const std::vector<std::string> e = ChargerPatch("My Synth");
  ASSERT_EQ(e.size(), 40u);  // a shorter file gives fewer programs
  EXPECT_EQ(e.front(), "0 - Sound 0");
  EXPECT_EQ(e.back(), "39 - Sound 39");
  EXPECT_EQ(ChargerPatch("General MIDI")[24], "24 - Acoustic Guitar (nylon)");
}

TEST_F(Patches, NoPatchOrAMissingFileGivePlaceholders) {
  const struct {
    const char* nom;
    const char* texte;
  } cas[] = {{"", "Gene-AucunPatch"}, {"Nothing Here", "Gene-FichierPatchNonTrouve"},
             {"../data/Tunings", "Gene-FichierPatchNonTrouve"}};
  // An empty name gives 128 entries of Gene-AucunPatch. An unknown name, or one with a path, gives
  // 128 entries of Gene-FichierPatchNonTrouve, numbered like real programs.
  for (const auto& c : cas) {
    const std::vector<std::string> e = ChargerPatch(c.nom);
    ASSERT_EQ(e.size(), 128u) << c.nom;
    EXPECT_EQ(e[5], std::string("5 - ") + c.texte) << c.nom;
  }
}

}  // namespace
}  // namespace fw
