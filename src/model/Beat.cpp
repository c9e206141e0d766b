/*
 * Implements note-slot and beat operations. It converts durations, drops empty effect records,
 * trims chord diagrams to fewer strings, and stores lyric syllables only once one is set.
 * Inserting, deleting and resetting slots keeps each slot's Corde equal to its 1-based position.
 */
#include "model/Beat.h"

#include <algorithm>

namespace fw {

void cNote::DefinirDureeDepuisTicks(double ticks) {
  DureeEcrite d = DureeDepuisTicks(ticks);
  Duree = d.Duree;
  Pointe = d.Pointe;
  // DureeIndep and DureeTicks are left unchanged.
  NTolet = static_cast<uint8_t>(d.NTolet);
}

void cNote::SupprimerEffetsVides() {
  if (EffetsNote && EffetsNote->EstVide()) EffetsNote.Reset();
}

bool cNote::ABendSlideOuVibrato() const {
  return EffetsNote && (EffetsNote->Bend || EffetsNote->Slide != SLIDE_AUCUN || EffetsNote->Vibrato);
}

void ChordRecord::ReduireCordes(int n) {
  // Strings above n are marked not played and unfingered.
  for (int s = n + 1; s <= MAX_CORDES; ++s) {
    Cases[s - 1] = -1;
    Doigte[s - 1] = 254;
  }
  int garde = 0;
  // The loop is bounded by the five barre arrays even if NbBarres is larger.
  for (int b = 0; b < NbBarres && b < 5; ++b) {
    if (BarreFin[b] > n) BarreFin[b] = static_cast<uint8_t>(n);
    bool joue = false;
    // Surviving barres are compacted in place; garde never passes b, so no unread barre is
    // overwritten. For example, with n=4, frets {3,3,-1,-1} and barres at 3 and 5, only the barre
    // at 3 remains.
    for (int s = 1; s <= n && s <= MAX_CORDES; ++s) {
      if (Cases[s - 1] == BarreCase[b]) joue = true;
    }
    if (!joue) continue;
    BarreCase[garde] = BarreCase[b];
    BarreDebut[garde] = BarreDebut[b];
    BarreFin[garde] = BarreFin[b];
    ++garde;
  }
  NbBarres = static_cast<uint8_t>(garde);
}

const std::string& cAccord::Syllabe(int k) const {
  // A static empty string lets a reference be returned when no syllable exists.
  static const std::string kVide;
  if (!syllabes_ || k < 1 || k > NB_LIGNES_PAROLES) return kVide;
  return (*syllabes_)[k - 1];
}

void cAccord::DefinirSyllabe(int k, std::string s) {
  if (k < 1 || k > NB_LIGNES_PAROLES) return;
  // Clearing a syllable when none is stored allocates nothing.
  if (s.empty() && !syllabes_) return;
  syllabes_.Ensure()[k - 1] = std::move(s);
}

void cAccord::DefinirDureeDepuisTicks(double ticks) {
  DureeEcrite d = DureeDepuisTicks(ticks);
  Duree = d.Duree;
  Pointe = d.Pointe;
  NTolet = d.NTolet;
}

void cAccord::PropagerDuree() {
  for (int i = 0; i < nbNotes_; ++i) {
    cNote& n = notes_[i];
    if (n.DureeIndep) continue;
    n.Duree = Duree;
    n.Pointe = Pointe;
    n.NTolet = static_cast<uint8_t>(NTolet);
    n.DureeTicks = DureeTicks;
  }
}

bool cAccord::InsererNote(int n) {
  if (nbNotes_ >= MAX_CORDES) return false;
  // Out-of-range positions are clamped: n=0 inserts first, and n=10 with three slots appends as
  // slot 4.
  n = std::clamp(n, 1, nbNotes_ + 1);
  // Slots shift up from the end; the count check above keeps index nbNotes_ within the seven
  // slots.
  for (int i = nbNotes_; i >= n; --i) notes_[i] = std::move(notes_[i - 1]);
  notes_[n - 1] = cNote{};
  ++nbNotes_;
  Renumeroter();
  return true;
}

void cAccord::SupprimerNote(int n) {
  if (n < 1 || n > nbNotes_) return;
  for (int i = n - 1; i + 1 < nbNotes_; ++i) notes_[i] = std::move(notes_[i + 1]);
  --nbNotes_;
  // The vacated last slot is reset to a default note.
  notes_[nbNotes_] = cNote{};
  Renumeroter();
}

void cAccord::ReinitialiserNote(int n) {
  cNote* note = Note(n);
  if (!note) return;
  // Corde is kept because the slot's position does not change.
  uint8_t corde = note->Corde;
  *note = cNote{};
  note->Corde = corde;
  note->Duree = Duree;
  note->Pointe = Pointe;
  note->NTolet = static_cast<uint8_t>(NTolet);
  note->DureeTicks = DureeTicks;
}

void cAccord::ReinitialiserNotes() {
  for (int i = 1; i <= nbNotes_; ++i) ReinitialiserNote(i);
}

void cAccord::SupprimerEffetsVides() {
  if (EffetsAccord && EffetsAccord->EstVide()) EffetsAccord.Reset();
}

bool cAccord::NoteFrappeeABendSlideOuVibrato() const {
  for (int i = 0; i < nbNotes_; ++i) {
    // Only struck notes count; tied and dead notes are ignored.
    if (notes_[i].TypeNote == NOTE_NORMALE && notes_[i].ABendSlideOuVibrato()) return true;
  }
  return false;
}

void cAccord::Renumeroter() {
  for (int i = 0; i < nbNotes_; ++i) notes_[i].Corde = static_cast<uint8_t>(i + 1);
}

}  // namespace fw
