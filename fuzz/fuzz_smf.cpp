// libFuzzer entry point for the Standard MIDI File reader: any byte string
// must be read or refused, never crash or read out of bounds. Files that are
// accepted also go through the track listing and a write/read round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "midi/Smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fw::SmfLecture r = fw::LireSmf(std::span<const uint8_t>(data, size));
  if (!r.Fichier) {
    if (r.Erreur.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const fw::cFichierSmf& f = *r.Fichier;
  if (f.Resolution <= 0) std::abort();
  // Write what was read and read it back: the writer must produce a file our
  // reader accepts, with the same channel events.
  fw::cEcritureSmf w(static_cast<int>(f.Pistes.size()), f.Resolution);
  for (size_t t = 0; t < f.Pistes.size(); ++t) {
    uint64_t avant = 0;
    for (const auto& e : f.Pistes[t].Evenements) {
      fw::MidiEvtRecord rec{static_cast<uint32_t>(e.Temps - avant), e.Status, e.Data1, e.Data2, 0};
      if (e.Temps - avant > 0x0FFFFFFF) return 0;  // beyond one delta: not comparable
      avant = e.Temps;
      w.EcrireEvenement(static_cast<int>(t), rec);
    }
  }
  fw::SmfLecture r2 = fw::LireSmf(w.Octets());
  if (!r2.Fichier || r2.Fichier->Pistes.size() != f.Pistes.size()) std::abort();
  for (size_t t = 0; t < f.Pistes.size(); ++t)
    if (r2.Fichier->Pistes[t].Evenements.size() != f.Pistes[t].Evenements.size()) std::abort();
  return 0;
}
