// libFuzzer target for the MusicXML reader: the bytes are a document (or an
// .mxl archive when they start like a zip). Besides crashes it checks what
// every import must leave behind, and that the export of what was imported
// reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/MusicXml.h"
#include "model/Score.h"

namespace {

using namespace fw;

// Aborting makes libFuzzer keep the input as a crash, with the broken rule printed first.
void Verifier(bool condition, const char* quoi) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", quoi);
  std::abort();
}

// Walks every track and every bar, dereferencing each measure without a check, so any hole in the
// grid crashes here too.
void Invariants(const cPartition& s) {
  Verifier(s.NbPistes() >= 1 && s.NbPistes() <= MAX_PISTES, "track count");
  Verifier(s.NbMesures() >= 1 && s.NbMesures() <= MAX_MESURES, "measure count");
  for (int t = 1; t <= s.NbPistes(); ++t) {
    const cPiste& p = *s.Piste(t);
    Verifier(p.NbCordes >= 1 && p.NbCordes <= MAX_CORDES, "string count");
    // A channel from 1 to 16 and a port from 1 to NB_PORTS.
    Verifier(p.Channel >= 1 && p.Channel <= 16 && p.Port >= 1 && p.Port <= NB_PORTS, "MIDI routing");
    for (int m = 1; m <= s.NbMesures(); ++m) {
      const cMesurePiste& mp = *s.MesurePiste(m, t);
      Verifier(mp.NbAccords() >= 1 && mp.NbAccords() <= MAX_ACCORDS, "beats per measure");
      for (const cAccord& a : mp.Accords()) {
        Verifier(a.NbNotes() == p.NbCordes, "slots per beat");
        Verifier(a.Duree >= -2 && a.Duree <= 4, "beat duration");
        for (int k = 1; k <= a.NbNotes(); ++k) {
          const cNote& n = *a.Note(k);
          // Every type above NOTE_MORTE is counted as out of range.
          Verifier(n.TypeNote <= NOTE_MORTE, "note type");
          Verifier(n.Nuance >= 1 && n.Nuance <= 8, "dynamic");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view octets(reinterpret_cast<const char*>(data), size);
  std::string document;
  std::string erreur;
  // Bytes starting with the zip local-file signature are taken as an .mxl archive; an archive that
  // cannot be extracted is simply skipped, since it has no invariants to check.
  if (octets.size() >= 4 && octets.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
    if (!files::ExtraireMxl(octets, document, erreur)) return 0;
  } else {
    document.assign(octets);
  }
  cPartition score;
  files::RapportMusicXml rapport;
  // A refused document must carry a reason in erreur.
  if (!files::ImporterMusicXml(document, score, rapport, erreur)) {
    Verifier(!erreur.empty(), "a refusal says why");
    return 0;
  }
  Invariants(score);
  // The imported score is exported and read back; only the track and bar counts are compared, not
  // the notes.
  const std::string xml = files::ExporterMusicXml(score);
  cPartition relu;
  files::RapportMusicXml r2;
  Verifier(files::ImporterMusicXml(xml, relu, r2, erreur), "the export of an import reads back");
  Verifier(relu.NbPistes() == score.NbPistes() && relu.NbMesures() == score.NbMesures(), "same shape after export");
  return 0;
}
