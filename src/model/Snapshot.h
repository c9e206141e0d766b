// ScoreSnapshot: one state of a score kept by the undo history.
//
// A snapshot is the whole score to whoever reads it back, but it shares
// with the score and with the snapshot before it everything an edit did not
// touch: beat lists of track measures (copy-on-write, see cMesurePiste),
// whole tracks whose properties and measures did not change, the measure
// headers and the score information. Taking one after a one-note edit costs
// a new entry for the changed track, not a copy of the score. Once taken,
// its content never changes, so it can be read from another thread (the
// player) while the score is being edited.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "model/Changes.h"
#include "model/Score.h"

namespace fw {

class ScoreSnapshot {
 public:
  // The state of `score`, sharing with `precedent` (may be null) whatever
  // is unchanged since it was taken.
  static std::shared_ptr<ScoreSnapshot> Prendre(const cPartition& score, const ScoreSnapshot* precedent);

  // Makes `score` this state again: what the score already shares with the
  // snapshot is left alone, the rest is shared back. The cursor numbers come
  // along; the file name, modified state and custom chords stay.
  void Restaurer(cPartition& score) const;

  int NbMesures() const { return static_cast<int>(entetes_->size()); }
  int NbPistes() const { return static_cast<int>(pistes_.size()); }
  // True when the two snapshots share the track's content (an unchanged track).
  bool PisteCommune(const ScoreSnapshot& autre, int t) const;
  // What differs between `avant` and this state, measure by measure: pairs
  // (measure, track) whose beats changed, track 0 for a changed header (its
  // measure and the next one, whose signatures depend on it). nullopt when
  // more changed than measures can tell: the measure or track count, a
  // track's properties, the score information or tempo.
  std::optional<std::vector<std::pair<int, int>>> Differences(const ScoreSnapshot& avant) const;
  // What differs between `avant` and this state, by aspect: the measures
  // whose beats or headers changed, the tracks' properties, mixer, markers,
  // hidden tracks, score information. The cursor is not compared.
  Changements Comparer(const ScoreSnapshot& avant) const;

  // The cursor of the state: where the edit that left it began (undo puts
  // the cursor back there). The only part that changes after the snapshot
  // is taken, and only on the editing thread.
  int NumMesureEC = 1;
  int NumPisteEC = 1;
  int NumAccordEC = 1;
  int CordeEC = 1;

  // The command that produced this state (its action name; see cUndoRedo).
  std::string Nom;

 private:
  struct MesureGelee {
    std::shared_ptr<const cMesurePiste::ListeAccords> Accords;
    double Total = 0;
    bool Complete = false;
  };
  struct PisteGelee {
    cPiste Proprietes;  // properties only, no measures
    std::vector<MesureGelee> Mesures;
  };

  static bool PisteInchangee(const PisteGelee& g, const cPiste& p);
  static std::shared_ptr<const PisteGelee> Geler(const cPiste& p);

  std::shared_ptr<const std::vector<cMesure>> entetes_;
  std::vector<std::shared_ptr<const PisteGelee>> pistes_;
  std::shared_ptr<const cInformations> infos_;
  std::shared_ptr<const std::vector<ChordRecord>> accords_;  // the chords printed on top of the score
  std::array<std::array<MidiChannel, NB_CANAUX>, NB_PORTS> canaux_{};
  int32_t tempo_ = 120;
  int32_t tonalite_ = 0;
};

}  // namespace fw
