// libFuzzer target for the MIDI import as the quick import runs it: bytes
// read as a Standard MIDI File, every track listed, imported into a new score
// with the real string placement, then exported again. The last byte chooses
// the import options. Besides crashes it checks what every import must leave
// behind: a rectangular grid of well-formed measures and frets on the neck.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "midi/Export.h"
#include "midi/Import.h"
#include "model/Score.h"
#include "tools/StringPlacement.h"

namespace {

using namespace fw;

void Check(bool condition, const char* quoi) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", quoi);
  std::abort();
}

void CheckScore(const cPartition& s) {
  Check(s.NbPistes() >= 1 && s.NbPistes() <= MAX_PISTES, "track count");
  Check(s.NbMesures() >= 1 && s.NbMesures() <= MAX_MESURES, "measure count");
  for (int t = 1; t <= s.NbPistes(); ++t) {
    const cPiste& p = *s.Piste(t);
    Check(p.NbCordes >= 1 && p.NbCordes <= MAX_CORDES, "string count");
    for (int m = 1; m <= s.NbMesures(); ++m) {
      const cMesurePiste* mp = s.MesurePiste(m, t);
      Check(mp != nullptr, "grid");
      Check(mp->NbAccords() >= 1 && mp->NbAccords() <= MAX_ACCORDS, "beat count");
      for (const cAccord& a : mp->Accords()) {
        Check(a.NbNotes() == p.NbCordes, "note slots");
        Check(a.Duree >= DUREE_RONDE && a.Duree <= DUREE_QUADRUPLE, "duration");
        for (int c = 1; c <= a.NbNotes(); ++c) {
          const cNote& n = *a.Note(c);
          if (n.TypeNote == NOTE_NORMALE && !p.Batterie) Check(n.Case <= 30, "fret beyond the neck");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choix = data[size - 1];
  cImportMidi imp;
  if (!imp.ListerPistesMidi(std::span<const uint8_t>(data, size - 1), "fuzz.mid")) {
    Check(!imp.Erreur.empty(), "a refusal says why");
    return 0;
  }
  OptionsImport options;
  static constexpr int kGrilles[] = {240, 120, 60, 30};
  options.GrillePosition = kGrilles[choix & 3];
  options.GrilleDuree = kGrilles[(choix >> 2) & 3];
  options.OctaveInferieure = (choix & 0x10) != 0;
  options.DeuxCanaux = (choix & 0x20) != 0;
  PlacementImport placement = [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& pr) {
    PlaceStrings(s, t, a, b, pr);
  };
  cPartition score;
  imp.ImportRapide(score, options, placement);
  if (!imp.Erreur.empty()) return 0;  // nothing to import: the score was never made
  CheckScore(score);
  cMidi midi{MidiOptions{}};
  SmfLecture relu = LireSmf(ConstruireExportMidi(score, midi).Octets());
  Check(relu.Fichier.has_value(), "the export reads back");
  return 0;
}
