// fretwright-cli convert to PDF: the score printed headless, as the editor
// prints it, into a PDF file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/MidiConvert.h"
#include "view/PrintLayout.h"

namespace fw::cli {

// True when OUT (the second argument that is not an option) is a .pdf file.
bool ConversionPdf(const std::vector<std::string>& args);

struct DemandePdf {
  std::string Entree, Sortie;
  int Piste = 1;
  bool Multipiste = false;
  bool Notation = true;
  std::string TaillePage = "A4";
  int Densite = 1;  // 0 spacious, 1 normal, 2 compact
};
// Reads "IN OUT.pdf [--track N] [--multitrack] [--no-notation] [--page-size A4|Letter]";
// nothing with `erreur` set on a usage error.
std::optional<DemandePdf> LireArgumentsPdf(const std::vector<std::string>& args, std::string& erreur);

// convert IN OUT.pdf [options]
int ConvertirPdf(const std::vector<std::string>& args, const ScoreIo& io);

}  // namespace fw::cli
