// libFuzzer target for the ASCII tablature import. The first three bytes
// choose the string count, the duration mode with the time signature that
// staves without bar lines are poured into, and the dash count; the rest is
// the text. Besides crashes it checks what every import must leave behind,
// and that the track's text reads back to the same notes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files/AsciiTabExport.h"
#include "files/AsciiTabImport.h"
#include "model/Score.h"

namespace {

using namespace fw;

void Verifier(bool condition, const char* quoi) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", quoi);
  std::abort();
}

std::vector<std::vector<int>> Notes(const cPartition& p) {
  std::vector<std::vector<int>> seq;
  for (int m = 1; m <= p.NbMesures(); ++m) {
    for (const cAccord& a : p.MesurePiste(m, 1)->Accords()) {
      if (a.Statut != ACCORD_NORMAL) continue;
      std::vector<int> v;
      for (int s = 1; s <= a.NbNotes(); ++s) {
        const cNote& n = *a.Note(s);
        if (n.TypeNote == NOTE_NORMALE) v.push_back(s * 1000 + n.Case);
        if (n.TypeNote == NOTE_MORTE) v.push_back(s * 1000 + 999);
      }
      if (!v.empty()) seq.push_back(v);
    }
  }
  return seq;
}

void Invariants(const cPartition& p) {
  Verifier(p.NbMesures() >= 1 && p.NbMesures() <= MAX_MESURES, "measure count");
  for (int m = 1; m <= p.NbMesures(); ++m) {
    const cMesurePiste& mp = *p.MesurePiste(m, 1);
    Verifier(mp.NbAccords() >= 1 && mp.NbAccords() <= MAX_ACCORDS_IMPORT_ASCII, "beats per measure");
    double total = 0;
    for (const cAccord& a : mp.Accords()) {
      Verifier(a.NbNotes() == p.Piste(1)->NbCordes, "note slots");
      for (int s = 1; s <= a.NbNotes(); ++s) Verifier(a.Note(s)->Case <= 99, "fret");
      total += a.DureeTicks;
    }
    Verifier(mp.Total == total, "fill state");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  int cordes = 1 + data[0] % 7;
  OptionsImportASCII options{data[1] % 6, data[2] % 10};
  // 0: the score's own 4/4. Long measures of short beats and measures
  // shorter than a beat test the limits of the pouring.
  constexpr int kSignatures[][2] = {{0, 0}, {3, 4}, {6, 8}, {9, 4}, {12, 8}, {7, 8},
                                    {5, 4}, {2, 2}, {32, 1}, {1, 64}, {32, 32}};
  const int* signature = kSignatures[(data[1] / 6) % std::size(kSignatures)];
  options.SignNum = signature[0];
  options.SignDen = signature[1];
  std::string_view texte(reinterpret_cast<const char*>(data + 3), size - 3);

  cPartition p;
  p.NewScore(cInformations{});
  p.Piste(1)->NbCordes = cordes;
  p.ChangerNbCordes(1, 6);  // the new score's beats have six note slots
  ResultatImportASCII r = ImporterASCII(p, 1, texte, options);
  Invariants(p);
  if (r.Erreur != ErreurImportASCII::Aucune) {
    Verifier(Notes(p).empty(), "a refused text leaves the track empty");
    return 0;
  }

  // What was imported writes out and reads back note for note.
  std::string sortie;
  for (const std::string& l : ExporterASCII(p, 1, NBCOL_ASCII_MAX)) sortie += l + "\n";
  cPartition q;
  q.NewScore(cInformations{});
  q.Piste(1)->NbCordes = cordes;
  q.ChangerNbCordes(1, 6);
  ResultatImportASCII r2 = ImporterASCII(q, 1, sortie, options);
  Verifier(r2.Erreur == ErreurImportASCII::Aucune, "the exported text imports");
  Invariants(q);
  if (!r.LimiteMesures && !r2.LimiteMesures) Verifier(Notes(p) == Notes(q), "round trip keeps the notes");
  return 0;
}
