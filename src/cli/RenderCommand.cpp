/*
 * Defines the render command. LireArgumentsRendu turns the arguments into a DemandeRendu holding
 * the two file names and the view::OptionsRendu, and RenderCommands builds the Command whose Run
 * parses, loads the score with the ChargeurPartition the caller supplies, and draws it with
 * view::EcrireImage. The loader is captured in the Run closure, so the caller chooses how score
 * files are read. Usage errors end with EXIT_USAGE, and load or drawing errors with
 * EXIT_USER_ERROR.
 */
#include "cli/RenderCommand.h"

#include <charconv>
#include <iostream>

#include "model/FileIo.h"
#include "view/ImageExport.h"

namespace fw::cli {

namespace {

// The number must fill the whole string: from_chars takes no leading '+' or space, and "12px" or a
// value too large for int fails.
bool Entier(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<DemandeRendu> LireArgumentsRendu(const std::vector<std::string>& args, std::string& erreur) {
  DemandeRendu d;
  // Clean drawing is the default; --screen turns it off.
  d.Options.Clean = true;
  std::vector<std::string> positionnels;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--multitrack") {
      d.Options.Multipiste = true;
    } else if (a == "--screen") {
      d.Options.Clean = false;
    } else if (a == "--no-notation") {
      d.Options.Notation = false;
    } else if (a == "--width" || a == "--track") {
      int v = 0;
      // A missing value or one that is not a whole number is a usage error.
      if (i + 1 >= args.size() || !Entier(args[i + 1], v)) {
        erreur = a + " needs a whole number";
        return std::nullopt;
      }
      ++i;
      if (a == "--width") {
        // Width is limited to 100..20000 pixels.
        if (v < 100 || v > 20000) {
          erreur = "--width must lie between 100 and 20000 pixels";
          return std::nullopt;
        }
        d.Options.Largeur = v;
      } else {
        // Only the lower bound is checked here, since the score is not loaded yet.
        if (v < 1) {
          erreur = "--track counts from 1";
          return std::nullopt;
        }
        d.Options.Piste = v;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      erreur = "unknown option " + a;
      return std::nullopt;
    } else {
      positionnels.push_back(a);
    }
  }
  // Exactly one input and one output.
  if (positionnels.size() != 2) {
    erreur = "expected an input score and an output image";
    return std::nullopt;
  }
  d.Entree = positionnels[0];
  d.Sortie = positionnels[1];
  // Only the output extension is checked here; the input is left to the loader.
  const std::string e = FileExtension(d.Sortie);
  if (e != ".png" && e != ".bmp") {
    erreur = d.Sortie + ": the image must be a .png or .bmp file";
    return std::nullopt;
  }
  return d;
}


// Returns the single render command; charger is kept inside its Run closure.
std::vector<Command> RenderCommands(ChargeurPartition charger) {
  Command render;
  render.Name = "render";
  render.Usage = "render IN OUT.png [--multitrack] [--no-notation] [--width PX] [--track N] [--screen]";
  render.Summary = "draws the score as an image (.png or .bmp), every line one under the other";
  render.Help =
      "Options:\n"
      "  --multitrack    every visible track, one row each (default: the one track of --track)\n"
      "  --no-notation   the tablature without the standard notation staff\n"
      "  --width PX      image width, 100..20000 pixels (default 1000)\n"
      "  --track N       the track drawn without --multitrack (default 1)\n"
      "  --screen        keep the screen's look: incomplete bars in the bad-bar colour\n"
      "\nThe image is written row by row, so a score of any length needs little memory.\n";
  render.Files = "fw4 fw3 fwt png bmp";
  // charger is captured by value, so the command keeps working after the caller's copy is gone.
  render.Run = [charger](const std::vector<std::string>& args) {
    std::string erreur;
    auto demande = LireArgumentsRendu(args, erreur);
    if (!demande) {
      std::cerr << "fretwright-cli render: " << erreur << "\nusage: fretwright-cli render IN OUT.png [--multitrack] "
                   "[--no-notation] [--width PX] [--track N] [--screen]\n";
      return static_cast<int>(EXIT_USAGE);
    }
    cPartition score;
    // The loader takes the score first, then the path.
    if (!charger(score, demande->Entree, erreur)) {
      std::cerr << "fretwright-cli: " << demande->Entree << ": " << erreur << "\n";
      return static_cast<int>(EXIT_USER_ERROR);
    }
    // rfind(..., 0) tests whether the message starts with OUT's name: "out.png: cannot write" is
    // printed as it stands, while any other message gets IN's name in front.
    if (!view::EcrireImage(score, demande->Sortie, demande->Options, erreur)) {
      // Messages about the image already start with its name.
      std::cerr << "fretwright-cli: " << (erreur.rfind(demande->Sortie, 0) == 0 ? "" : demande->Entree + ": ")
                << erreur << "\n";
      return static_cast<int>(EXIT_USER_ERROR);
    }
    return static_cast<int>(EXIT_OK);
  };
  // A vector of one element, the render command.
  return {render};
}

}  // namespace fw::cli
