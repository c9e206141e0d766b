/*
 * Saves and restores the measure clipboard as a score file: clipboard header, origin integers,
 * then the score body in the 4.06 layout, with an optional beats marker laid over the end of the
 * header. Reading starts from a new score and goes back to one on any DamagedFile, so a failed
 * read never leaves a partly loaded clipboard.
 */
#include "files/Clipboard.h"

#include <system_error>

#include "model/FileIo.h"
#include "files/ScoreFiles.h"
#include "files/ScoreFormat.h"
#include "files/ScoreReader.h"
#include "files/ScoreWriter.h"

namespace fw::files {
namespace {

constexpr std::string_view kMarqueAccords = "BEAT";

}  // namespace

bool EcrireClipboard(const cPartition& clipboard, const std::filesystem::path& dossierTmp) {
  ByteWriter w;
  EcrireEntete(w, ENTETE_CLIPBOARD);
  // A clipboard of beats says so in the header's padding, which older
  // copies of the program ignore (they paste its measures as bars).
  if (clipboard.ClipboardAccords) w.Donnees().replace(TAILLE_ENTETE - kMarqueAccords.size(), kMarqueAccords.size(), kMarqueAccords);
  for (int32_t v : clipboard.OrigineClipboard) w.Entier(v);
  EcrireCorps(w, clipboard, VERSION_406);
  std::error_code ec;
  // The error is ignored: if the folder cannot be made, the write below fails and returns false.
  std::filesystem::create_directories(dossierTmp, ec);
  return WriteFileAtomically(dossierTmp / NOM_CLIPBOARD, w.Donnees());
}

bool LireClipboard(cPartition& clipboard, const std::filesystem::path& dossierTmp, const cInformations& infoDefaut) {
  RecreerPartition(clipboard, infoDefaut);
  clipboard.ClipboardAccords = false;
  std::optional<std::string> octets = ReadWholeFile(dossierTmp / NOM_CLIPBOARD, kMaxScoreFileBytes);
  if (!octets || TexteEntete(std::string_view(*octets).substr(0, TAILLE_ENTETE)) != ENTETE_CLIPBOARD) return false;
  try {
    ByteReader r(*octets);
    clipboard.ClipboardAccords =
        std::string_view(*octets).substr(TAILLE_ENTETE - kMarqueAccords.size(), kMarqueAccords.size()) == kMarqueAccords;
    r.Sauter(TAILLE_ENTETE);
    for (int32_t& v : clipboard.OrigineClipboard) v = r.Entier();
    LireCorps(r, clipboard, VERSION_406);
    // Paste walks the origin's measures and tracks: they must exist.
    const auto& o = clipboard.OrigineClipboard;
    // The checks make o first and last measure, then first and last track: {2, 3, 1, 1} passes on
    // a score of three measures and one track.
    if (o[0] < 1 || o[0] > o[1] || o[1] > clipboard.NbMesures() || o[2] < 1 || o[2] > o[3] ||
        o[3] > clipboard.NbPistes())
      throw DamagedFile("clipboard origin outside the clipboard score");
  } catch (const DamagedFile&) {
    // LireCorps may have filled part of the score before throwing.
    RecreerPartition(clipboard, infoDefaut);
    clipboard.ClipboardAccords = false;
    return false;
  }
  return true;
}

}  // namespace fw::files
