/*
 * Writes one track of a score to a PNG or BMP image without needing a screen, and proposes a name
 * for that export. AffichageHorsEcran starts a QGuiApplication on the offscreen platform only when
 * none exists, and deletes it again when it goes; EcrireImage holds one for the whole render. The
 * renderer streams the image: its first callback opens the file at the final size, its second
 * writes each row.
 */
#include "view/ImageExport.h"

#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "base/FileIo.h"
#include "view/ImageFiles.h"

namespace fw::view {

std::string NomExportPropose(const cPartition& score) {
  // Without a file name, the title with ".bmp" is proposed, or an empty name when there is no
  // title either.
  if (score.NomFichier.empty()) return score.Informations.Titre.empty() ? std::string() : score.Informations.Titre + ".bmp";
  size_t barre = score.NomFichier.find_last_of('/');
  std::string dossier = barre == std::string::npos ? std::string() : score.NomFichier.substr(0, barre + 1);
  std::string nom = barre == std::string::npos ? score.NomFichier : score.NomFichier.substr(barre + 1);
  // Only ASCII letters are lowered: the name is UTF-8.
  std::transform(nom.begin(), nom.end(), nom.begin(),
                 [](unsigned char c) { return static_cast<char>(c < 128 ? std::tolower(c) : c); });
  // The last four characters are taken as the extension: "Songs/Riff.GP5" gives "riff", then
  // "Songs/riff.bmp"; the folder keeps its case.
  if (nom.size() >= 4) nom.resize(nom.size() - 4);
  return dossier + nom + ".bmp";
}

AffichageHorsEcran::AffichageHorsEcran() {
  // A running application is used as it is, with its own platform and message handler.
  if (QGuiApplication::instance()) return;
  // Without a session Qt warns about its runtime folder and the like; a
  // command-line tool keeps standard error for its own one-line messages.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
  });
  // A platform the user set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static, because Qt keeps referring to argc and argv for the application's lifetime.
  static int argc = 1;
  static char nom[] = "fretwright";
  static char* argv[] = {nom, nullptr};
  app_ = new QGuiApplication(argc, argv);
}

AffichageHorsEcran::~AffichageHorsEcran() { delete app_; }

bool EcrireImage(cPartition& score, const std::string& chemin, const OptionsRendu& options, std::string& erreur) {
  if (!score.Piste(options.Piste)) {
    erreur = "the score has no track " + std::to_string(options.Piste);
    return false;
  }
  const std::string e = FileExtension(chemin);
  if (e != ".png" && e != ".bmp") {
    erreur = chemin + ": the image must be a .png or .bmp file";
    return false;
  }
  AffichageHorsEcran affichage;
  // Streamed row by row: a score of any length needs one row in memory.
  std::unique_ptr<ImageFileWriter> fichier = e == ".png" ? PngFileWriter(chemin) : BmpFileWriter(chemin);
  // Stays false when the renderer never reaches the size callback, which is reported as nothing to
  // draw.
  bool dessine = false;
  const bool ok = RenderImageRowByRow(
      score, ParamEcran{}, options,
      [&](int largeur, int hauteur) {
        dessine = true;
        return fichier->Begin(largeur, hauteur);
      },
      [&](const QRgb* pixels) { return fichier->Row(pixels); });
  if (!dessine) {
    erreur = chemin + ": nothing to draw";
    return false;
  }
  if (!ok || !fichier->Finish()) {
    // The writer's own message is preferred over the generic one.
    erreur = fichier->Error().empty() ? chemin + ": cannot write the image" : fichier->Error();
    return false;
  }
  return true;
}

}  // namespace fw::view
