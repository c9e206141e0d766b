// Changements: what one edit changed, as the document announces it.
//
// Every edit, undo and redo included, ends with one announcement naming the
// aspects of the document it touched; each window refreshes only what it
// shows of them. Beat and header changes also name their measures, so the
// score view lays out just those again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace fw {

enum class Aspect : uint32_t {
  Mesures = 1u << 0,       // beats of the track measures listed
  Entetes = 1u << 1,       // measure headers: signatures, keys, repeats, bar lines (listed as track 0)
  Structure = 1u << 2,     // measure or track count, a track's strings or tuning: everything is laid out again
  Pistes = 1u << 3,        // track properties: name, colour, strings, tuning, capo
  Informations = 1u << 4,  // the score's information, tempo and key
  Mixage = 1u << 5,        // ports, channels, instruments, levels, solo and mute
  Markers = 1u << 6,       // markers added, removed, renamed
  Visibilite = 1u << 7,    // tracks hidden or shown
  Curseur = 1u << 8,       // the cursor moved (track, measure, beat, string)
  Historique = 1u << 9,    // what undo and redo would do
  Modifiee = 1u << 10,     // the modified state
  Remplacee = 1u << 11,    // a new, loaded or recovered score
  Vue = 1u << 12,          // the document's view settings (multitrack, notation, scrolling)
  Lecture = 1u << 13,      // the player started or stopped
  Affichage = 1u << 14,    // display settings or language: everything is drawn again
  Selection = 1u << 15,    // the range of selected beats
};

struct Changements {
  uint32_t Aspects = 0;
  // (measure, track) pairs whose content changed; track 0 for a header.
  std::vector<std::pair<int, int>> MesuresModifiees;

  Changements() = default;
  Changements(std::initializer_list<Aspect> aspects) {
    for (Aspect a : aspects) Ajouter(a);
  }

  bool Contient(Aspect a) const { return (Aspects & static_cast<uint32_t>(a)) != 0; }
  // True when any of `aspects` is named.
  bool ContientUn(std::initializer_list<Aspect> aspects) const {
    for (Aspect a : aspects)
      if (Contient(a)) return true;
    return false;
  }
  void Ajouter(Aspect a) { Aspects |= static_cast<uint32_t>(a); }
  void AjouterMesure(int mesure, int piste) {
    Ajouter(piste == 0 ? Aspect::Entetes : Aspect::Mesures);
    MesuresModifiees.emplace_back(mesure, piste);
  }
  void Fusionner(const Changements& autre) {
    Aspects |= autre.Aspects;
    MesuresModifiees.insert(MesuresModifiees.end(), autre.MesuresModifiees.begin(), autre.MesuresModifiees.end());
  }
  // Sorts the measure list and drops repeats.
  void Normaliser() {
    std::sort(MesuresModifiees.begin(), MesuresModifiees.end());
    MesuresModifiees.erase(std::unique(MesuresModifiees.begin(), MesuresModifiees.end()), MesuresModifiees.end());
  }
  bool Vide() const { return Aspects == 0; }
  // Only the content of listed measures changed (no structure, no whole-score change).
  bool MesuresSeules() const {
    return !ContientUn({Aspect::Structure, Aspect::Remplacee, Aspect::Vue, Aspect::Visibilite, Aspect::Affichage});
  }
};

}  // namespace fw
