// Helpers shared by the ASCII tablature tests: texts from lines, what a
// track holds as comparable values, and the invariants every import keeps.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "files/AsciiTabImport.h"
#include "model/Score.h"

namespace fw::test {

inline std::string Texte(const std::vector<std::string>& lignes, const std::string& fin = "\n") {
  std::string t;
  for (const std::string& l : lignes) t += l + fin;
  return t;
}

// (string, type, fret) of each struck or dead note of a normal beat.
using NoteVue = std::tuple<int, int, int>;

inline std::vector<NoteVue> NotesAccord(const cAccord& a) {
  std::vector<NoteVue> v;
  if (a.Statut != ACCORD_NORMAL) return v;
  for (int s = 1; s <= a.NbNotes(); ++s) {
    const cNote& n = *a.Note(s);
    if (n.TypeNote == NOTE_NORMALE) v.emplace_back(s, NOTE_NORMALE, n.Case);
    if (n.TypeNote == NOTE_MORTE) v.emplace_back(s, NOTE_MORTE, 0);
  }
  return v;
}

// The beats of a track that show in the text, in order, across measures.
inline std::vector<std::vector<NoteVue>> SequenceNotes(const cPartition& p, int t) {
  std::vector<std::vector<NoteVue>> seq;
  for (int m = 1; m <= p.NbMesures(); ++m) {
    for (const cAccord& a : p.MesurePiste(m, t)->Accords()) {
      auto v = NotesAccord(a);
      if (!v.empty()) seq.push_back(std::move(v));
    }
  }
  return seq;
}

// What must hold after any import, whatever the text.
inline void VerifierInvariants(const cPartition& p, int t) {
  ASSERT_LE(p.NbMesures(), MAX_MESURES);
  const cPiste& piste = *p.Piste(t);
  for (int m = 1; m <= p.NbMesures(); ++m) {
    const cMesurePiste& mp = *p.MesurePiste(m, t);
    ASSERT_GE(mp.NbAccords(), 1) << m;
    ASSERT_LE(mp.NbAccords(), MAX_ACCORDS_IMPORT_ASCII) << m;
    double total = 0;
    for (const cAccord& a : mp.Accords()) {
      ASSERT_EQ(a.NbNotes(), piste.NbCordes) << m;
      for (int s = 1; s <= a.NbNotes(); ++s) ASSERT_LE(a.Note(s)->Case, 99) << m;
      total += a.DureeTicks;
    }
    ASSERT_EQ(mp.Total, total) << m;
  }
}

}  // namespace fw::test
