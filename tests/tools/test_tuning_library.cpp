// The tuning library file: sections by string count, malformed lines skipped.
#include <gtest/gtest.h>

#include "base/FileIo.h"
#include "tools/TuningLibrary.h"

namespace fw {
namespace {

TEST(TuningLibrary, TuningsOfOneStringCountInFileOrder) {
  const std::string contenu =
      "[Tunings 4]\nBass - Standard=28,33,38,43\n\n[Tunings 6]\nStandard=40,45,50,55,59,64\n"
      "Drop D=38,45,50,55,59,64\nFive only=40,45,50,55,59\nBad note=40,45,50,55,59,128\nNo notes=\n"
      "Words=a,b,c,d,e,f\n=40,45,50,55,59,64\nOpen G = spaced=38,43,50,55,59,62\n";
  auto six = AccordagesDeLaBibliotheque(contenu, 6);
  ASSERT_EQ(six.size(), 3u);
  EXPECT_EQ(six[0].Nom, "Standard");
  EXPECT_EQ(six[1].Nom, "Drop D");
  EXPECT_EQ(six[1].Notes, (std::vector<int>{38, 45, 50, 55, 59, 64}));
  EXPECT_EQ(six[2].Nom, "Open G = spaced");
  EXPECT_EQ(AccordagesDeLaBibliotheque(contenu, 4).size(), 1u);
  EXPECT_TRUE(AccordagesDeLaBibliotheque(contenu, 7).empty());
}

// The shipped library offers drop D among the six-string tunings.
TEST(TuningLibrary, ShippedFileHasDropD) {
  auto contenu = ReadWholeFile(std::string(FW_SOURCE_DIR) + "/data/data/Tunings.dat");
  ASSERT_TRUE(contenu);
  bool dropD = false;
  for (const AccordageNomme& a : AccordagesDeLaBibliotheque(*contenu, 6))
    dropD = dropD || (a.Nom == "Drop D" && a.Notes == std::vector<int>{38, 45, 50, 55, 59, 64});
  EXPECT_TRUE(dropD);
}

}  // namespace
}  // namespace fw
