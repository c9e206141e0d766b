/*
 * Turns "convert IN OUT.pdf" arguments into a DemandePdf, loads the score through the ScoreIo
 * reader and prints it with view::EcrirePdf. ConversionPdf decides whether this path applies from
 * the second positional argument, LireArgumentsPdf checks every option and its value, and
 * ConvertirPdf checks IN's extension and the track, then fills the print options. Argument errors
 * end with EXIT_USAGE, and file and track errors with EXIT_USER_ERROR.
 */
#include "cli/PdfConvert.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "cli/Commands.h"
#include "model/FileIo.h"
#include "view/Print.h"

namespace fw::cli {

namespace {

// Printed on the line after the argument error.
constexpr const char* kUsage =
    "usage: fretwright-cli convert IN OUT.pdf [--track N] [--multitrack] [--no-notation] [--page-size A4|Letter]"
    " [--density spacious|normal|compact]";

// Collects the non-option arguments, skipping the value that follows --track or --page-size.
std::vector<std::string> Positionnels(const std::vector<std::string>& args) {
  std::vector<std::string> p;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--")) {
      if (args[i] == "--track" || args[i] == "--page-size") ++i;  // the option's value
      continue;
    }
    p.push_back(args[i]);
  }
  return p;
}

}  // namespace

// "song.fw4 out.pdf --track 2" gives positionals song.fw4 and out.pdf, so this path is taken.
bool ConversionPdf(const std::vector<std::string>& args) {
  const std::vector<std::string> p = Positionnels(args);
  return p.size() >= 2 && FileExtension(p[1]) == ".pdf";
}

std::optional<DemandePdf> LireArgumentsPdf(const std::vector<std::string>& args, std::string& erreur) {
  DemandePdf d;
  std::vector<std::string> fichiers;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--multitrack") {
      d.Multipiste = true;
    } else if (a == "--no-notation") {
      d.Notation = false;
    } else if (a == "--track" || a == "--page-size" || a == "--density") {
      if (i + 1 >= args.size()) {
        erreur = "option " + a + " needs a value";
        return std::nullopt;
      }
      const std::string& v = args[++i];
      if (a == "--track") {
        // The number must fill the whole value and be at least 1: "2a" and "0" are refused; the
        // upper bound is checked only after loading.
        auto [q, ec] = std::from_chars(v.data(), v.data() + v.size(), d.Piste);
        if (ec != std::errc() || q != v.data() + v.size() || d.Piste < 1) {
          erreur = "--track is a track number counted from 1";
          return std::nullopt;
        }
      } else if (a == "--density") {
        static const char* const kDensites[] = {"spacious", "normal", "compact"};
        // Compares the text of each name with v; the position found becomes the density, so
        // "compact" gives 2.
        auto it = std::find(std::begin(kDensites), std::end(kDensites), v);
        if (it == std::end(kDensites)) {
          erreur = "--density is spacious, normal or compact";
          return std::nullopt;
        }
        d.Densite = static_cast<int>(it - std::begin(kDensites));
      } else {
        double l = 0, h = 0;
        // Used here only to test the page name; the sizes are read again in ConvertirPdf.
        if (!view::TaillePage(v, l, h)) {
          erreur = "--page-size is A4 or Letter";
          return std::nullopt;
        }
        d.TaillePage = v;
      }
    } else if (a.starts_with("--")) {
      erreur = "option " + a + " is not available for PDF files";
      return std::nullopt;
    } else {
      fichiers.push_back(a);
    }
  }
  // Exactly one input and one output are required, in that order.
  if (fichiers.size() != 2) {
    erreur = "expected an input score and an output PDF file";
    return std::nullopt;
  }
  d.Entree = fichiers[0];
  d.Sortie = fichiers[1];
  return d;
}

int ConvertirPdf(const std::vector<std::string>& args, const ScoreIo& io) {
  std::string erreur;
  std::optional<DemandePdf> d = LireArgumentsPdf(args, erreur);
  if (!d) {
    std::fprintf(stderr, "fretwright-cli: convert: %s\n%s\n", erreur.c_str(), kUsage);
    return EXIT_USAGE;
  }
  const std::string e = FileExtension(d->Entree);
  // Only score files can be printed.
  if (e != ".fw4" && e != ".fw3" && e != ".fwt") {
    std::fprintf(stderr, "fretwright-cli: %s: printing from '%s' is not available: convert it to .fw4 first\n",
                 d->Entree.c_str(), e.c_str());
    return EXIT_USER_ERROR;
  }
  cPartition score;
  if (!io.Charger(d->Entree, score, erreur)) {
    std::fprintf(stderr, "fretwright-cli: %s: %s\n", d->Entree.c_str(), erreur.c_str());
    return EXIT_USER_ERROR;
  }
  // Piste returns null for a track number the score lacks.
  if (!score.Piste(d->Piste)) {
    std::fprintf(stderr, "fretwright-cli: %s: the score has no track %d\n", d->Entree.c_str(), d->Piste);
    return EXIT_USER_ERROR;
  }
  // The printed track is made the current track.
  score.NumPisteEC = d->Piste;
  // The chosen track is always printed, as the editor always shows the cursor's.
  if (d->Multipiste) score.Piste(d->Piste)->Visible = true;
  view::OptionsImpression o;
  // The name was already checked by LireArgumentsPdf, so this only fills the page width and
  // height.
  view::TaillePage(d->TaillePage, o.LargeurPage, o.HauteurPage);
  o.Multipiste = d->Multipiste;
  o.Notation = d->Notation;
  // 0 spacious, 1 normal, 2 compact, as read from --density.
  o.Param.Densite_Prt = d->Densite;
  if (!view::EcrirePdf(score, o, d->Sortie, erreur)) {
    // The writer's message is printed as it stands, with no file name added.
    std::fprintf(stderr, "fretwright-cli: %s\n", erreur.c_str());
    return EXIT_USER_ERROR;
  }
  return EXIT_OK;
}

}  // namespace fw::cli
