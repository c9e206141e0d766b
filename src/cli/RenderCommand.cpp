#include "cli/RenderCommand.h"

#include <iostream>

#include "view/ImageExport.h"

namespace fw::cli {

std::vector<Command> RenderCommands(ChargeurPartition charger) {
  Command render;
  render.Name = "render";
  render.Usage = "render IN OUT.png [--multitrack] [--no-notation] [--width PX] [--track N]";
  render.Summary = "draws the score as the screen shows it, one image of every line";
  render.Run = [charger](const std::vector<std::string>& args) {
    std::string erreur;
    auto demande = view::LireArgumentsRendu(args, erreur);
    if (!demande) {
      std::cerr << "fretwright-cli render: " << erreur << "\nusage: fretwright-cli render IN OUT.png [--multitrack] "
                   "[--no-notation] [--width PX] [--track N]\n";
      return static_cast<int>(EXIT_USAGE);
    }
    cPartition score;
    if (!charger(score, demande->Entree, erreur)) {
      std::cerr << "fretwright-cli: " << demande->Entree << ": " << erreur << "\n";
      return static_cast<int>(EXIT_USER_ERROR);
    }
    if (!view::EcrireImage(score, demande->Sortie, demande->Options, erreur)) {
      // Messages about the image already start with its name.
      std::cerr << "fretwright-cli: " << (erreur.rfind(demande->Sortie, 0) == 0 ? "" : demande->Entree + ": ")
                << erreur << "\n";
      return static_cast<int>(EXIT_USER_ERROR);
    }
    return static_cast<int>(EXIT_OK);
  };
  return {render};
}

}  // namespace fw::cli
