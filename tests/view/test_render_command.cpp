// The render command's arguments, exit statuses and image files.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "DemoScores.h"
#include "cli/CliRunner.h"
#include "model/FileIo.h"
#include "files/ScoreWriter.h"
#include "cli/RenderCommand.h"
#include "view/ImageExport.h"

namespace fw::view {
namespace {

TEST(RenderArguments, OptionsAndUsageErrors) {
  std::string e;
  // Positional arguments come first (input, then output), and the options after them may appear in
  // any order; each of --width and --track takes the next argument as its value.
  auto d = cli::LireArgumentsRendu({"a.fw4", "b.png", "--multitrack", "--no-notation", "--width", "640", "--track", "2"}, e);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Entree, "a.fw4");
  EXPECT_EQ(d->Sortie, "b.png");
  EXPECT_TRUE(d->Options.Multipiste);
  EXPECT_FALSE(d->Options.Notation);
  EXPECT_EQ(d->Options.Largeur, 640);
  EXPECT_EQ(d->Options.Piste, 2);
  // Each list must be rejected: a missing output, an extra positional argument, a .jpg output,
  // --width with no value, a non-numeric width, a width of 50 (640 and 700 pass elsewhere), track
  // 0, and an unknown option.
  const std::vector<std::vector<std::string>> mauvais = {
      {"a.fw4"},
      {"a.fw4", "b.png", "c.png"},
      {"a.fw4", "b.jpg"},
      {"a.fw4", "b.png", "--width"},
      {"a.fw4", "b.png", "--width", "12x"},
      {"a.fw4", "b.png", "--width", "50"},
      {"a.fw4", "b.png", "--track", "0"},
      {"a.fw4", "b.png", "--colour"},
  };
  for (const auto& args : mauvais) {
    // Clearing the message first keeps an earlier case's message from satisfying the check below.
    e.clear();
    // Streaming the last argument names the failing case in the test output.
    EXPECT_FALSE(cli::LireArgumentsRendu(args, e)) << args.back();
    EXPECT_FALSE(e.empty());
  }
}

TEST(BitmapExport, ProposedFileName) {
  cPartition s;
  // With neither a title nor a file name, no name is proposed.
  EXPECT_EQ(NomExportPropose(s), "");
  s.Informations.Titre = "Song";
  EXPECT_EQ(NomExportPropose(s), "Song.bmp");
  s.NomFichier = "/home/me/Tabs/Demo.fw4";
  // The file name wins over the title: its folder is kept, the extension becomes .bmp and the base
  // name is lowercased, so Demo.fw4 gives demo.bmp.
  EXPECT_EQ(NomExportPropose(s), "/home/me/Tabs/demo.bmp");
}

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes apart; TearDown removes
    // the folder and everything in it.
    dir = std::filesystem::temp_directory_path() / ("fw_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  // The loader stands in for reading files: only the path "demo" loads, as the guitar demo, and
  // any other path fails with an error message.
  cli::Command commande = cli::RenderCommands([](cPartition& s, const std::string& chemin, std::string& erreur) {
    if (chemin != "demo") {
      erreur = "cannot open the file";
      return false;
    }
    bench::ConstruireDemo(s, bench::Demo::Guitare);
    return true;
  }).front();
};

TEST_F(RenderCommand, WritesTheImageAndReportsErrors) {
  std::string png = (dir / "out.png").string();
  EXPECT_EQ(commande.Run({"demo", png, "--width", "700"}), cli::EXIT_OK);
  QImage img(QString::fromStdString(png));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 700);
  // Only the height's divisibility is checked, by 281 with notation here and by 171 without it
  // below, not the exact height.
  EXPECT_EQ(img.height() % 281, 0);
  std::string bmp = (dir / "out.bmp").string();
  EXPECT_EQ(commande.Run({"demo", bmp, "--no-notation"}), cli::EXIT_OK);
  EXPECT_EQ(QImage(QString::fromStdString(bmp)).height() % 171, 0);

  // A load failure, a track number the demo does not have, and an output folder that does not
  // exist all count as user errors; a missing output path is a usage error.
  EXPECT_EQ(commande.Run({"missing.fw4", png}), cli::EXIT_USER_ERROR);
  EXPECT_EQ(commande.Run({"demo", png, "--track", "9"}), cli::EXIT_USER_ERROR);
  EXPECT_EQ(commande.Run({"demo", (dir / "no" / "such" / "folder.png").string()}), cli::EXIT_USER_ERROR);
  EXPECT_EQ(commande.Run({"demo"}), cli::EXIT_USAGE);
}

// The files hold the drawn image exactly, whatever their format; a clean
// score by default, the screen's colours with --screen.
TEST_F(RenderCommand, FilesHoldTheDrawnImage) {
  cPartition s;
  bench::ConstruireDemo(s, bench::Demo::Guitare);
  // An incomplete measure: drawn in the bad-bar colour only on screen.
  cMesurePiste& mp = *s.MesurePiste(2, 1);
  // Removing the last chord leaves the bar short, and recomputing the fill updates Complete.
  mp.SupprimerAccord(mp.NbAccords());
  mp.CalculerRemplissage();
  ASSERT_FALSE(mp.Complete);
  std::vector<QImage> looks;
  // The first pass is the clean look, the second the screen look, so looks[0] is clean.
  for (bool propre : {true, false}) {
    OptionsRendu o;
    o.Largeur = 700;
    o.Clean = propre;
    // Both sides are converted to RGB32, so only pixels are compared, not the stored format.
    const QImage attendue = RendreImage(s, ParamEcran{}, o).convertToFormat(QImage::Format_RGB32);
    looks.push_back(attendue);
    for (const char* nom : {"a.png", "a.bmp"}) {
      std::string chemin = (dir / nom).string(), erreur;
      ASSERT_TRUE(EcrireImage(s, chemin, o, erreur)) << erreur;
      QImage lue(QString::fromStdString(chemin));
      ASSERT_FALSE(lue.isNull()) << nom;
      EXPECT_TRUE(lue.convertToFormat(QImage::Format_RGB32) == attendue) << nom << " clean " << propre;
    }
  }
  EXPECT_FALSE(looks[0] == looks[1]);  // the bad-bar colour is the only difference
  std::string png = (dir / "cli.png").string(), ecran = (dir / "screen.png").string();
  ASSERT_EQ(commande.Run({"demo", png}), cli::EXIT_OK);
  ASSERT_EQ(commande.Run({"demo", ecran, "--screen"}), cli::EXIT_OK);
  // The demo's bars are complete: both looks agree.
  EXPECT_TRUE(QImage(QString::fromStdString(png)) == QImage(QString::fromStdString(ecran)));
  std::string erreur;
  EXPECT_FALSE(EcrireImage(s, (dir / "none" / "x.png").string(), OptionsRendu{}, erreur));
  // The error message names the path and then the cause.
  EXPECT_NE(erreur.find("none/x.png: cannot create the file"), std::string::npos) << erreur;
}

// The installed tool on a real score file: render and convert to images.
TEST_F(RenderCommand, TheToolRendersScoreFiles) {
  cPartition s;
  bench::ConstruireDemo(s, bench::Demo::Guitare);
  std::string score = (dir / "demo.fw4").string();
  ASSERT_TRUE(WriteFileAtomically(score, files::EcrireScore(s, files::VERSION_406)));
  std::string png = (dir / "demo.png").string();
  // The paths are single-quoted so the command line keeps them as single arguments.
  auto r = test::RunCli("render '" + score + "' '" + png + "' --width 640 --no-notation");
  ASSERT_EQ(r.status, 0) << r.out;
  QImage img(QString::fromStdString(png));
  EXPECT_EQ(img.width(), 640);
  EXPECT_EQ(img.height() % 171, 0);
  std::string bmp = (dir / "demo.bmp").string();
  // With no options, convert draws the notation, so the height is checked against 281.
  r = test::RunCli("convert '" + score + "' '" + bmp + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(QImage(QString::fromStdString(bmp)).height() % 281, 0);

  r = test::RunCli("render '" + (dir / "none.fw4").string() + "' '" + png + "'");
  // The tool's statuses here are 1 for a file that cannot be read, with the file named in the
  // output, and 2 for an unknown option.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("none.fw4"), std::string::npos) << r.out;
  EXPECT_EQ(test::RunCli("render '" + score + "' '" + png + "' --colour red").status, 2);
}

}  // namespace
}  // namespace fw::view
