// Score edits the commands and the mixer make, each one undoable step run
// through the editor's frame (cEditeur::Modifier). The windows collect the
// parameters (a dialog, a click in the mixer) and call these; the
// command-line tool calls them too.
//
// Every function returns whether the score changed; a refused request (no
// such bar or track, nothing to change) leaves the history as it was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Beat.h"
#include "model/Score.h"

namespace fw {

class cEditeur;

// ---- markers

// Puts a marker named `nom` (cut to the longest marker name) with `couleur`
// on bar `mesure`, replacing the one there. With `ancienne` > 0 the marker
// moves from that bar (the marker list's edit).
bool PoserMarker(cEditeur& ed, int mesure, const std::string& nom, int32_t couleur, int ancienne = 0);
// Removes the marker of bar `mesure`.
bool SupprimerMarker(cEditeur& ed, int mesure);

// ---- score and cursor beat

// The score's tempo (30..320 quarters a minute); the same tempo is no edit.
bool DefinirTempo(cEditeur& ed, int tempo);
// The score's information (title, artist, notice, lyrics...).
bool DefinirInformations(cEditeur& ed, const cInformations& infos);
// The mix table change of the cursor beat; nullopt removes it.
bool DefinirChangementMix(cEditeur& ed, const std::optional<cTableMixEvent>& mix);
// The text over the cursor beat (cut to the longest text); empty removes it.
bool DefinirTexteAccord(cEditeur& ed, const std::string& texte);
// The dynamic (1..8) of the cursor note, or of every note slot of its beat.
bool DefinirNuance(cEditeur& ed, int nuance, bool toutAccord);
// The left- or right-hand finger of the cursor note; the finger it already
// has is taken off.
bool BasculerDoigte(cEditeur& ed, bool gauche, int doigt);

// ---- chord diagrams

// The strings `r` plays become normal notes of beat `a` (`nuance` for slots
// that were empty); the beat becomes a normal beat when one note was set.
void PoserNotesDiagramme(cAccord& a, const ChordRecord& r, int nbCordes, int nuance);
// The diagram of the cursor beat (nullopt removes it) and the score's chord
// list, in one step. An empty or rest beat gets the notes the diagram plays.
bool DefinirDiagramme(cEditeur& ed, const std::optional<ChordRecord>& accord, const std::vector<ChordRecord>& liste);
// Whether two chords are the same entry of the recently used list: a user
// chord by its name, spelling, root and diagram; any other by its
// description and tones too.
bool MemeAccordUtilise(const ChordRecord& a, const ChordRecord& b);
// Adds `accord` to the recently used list unless it is there or the list
// holds `capacite` chords.
void RetenirAccordUtilise(std::vector<ChordRecord>& utilises, const ChordRecord& accord, size_t capacite);

// ---- the mixer

// The channel settings of (port 1..4, channel 1..16), both clamped.
MidiChannel& CanalMidi(cPartition& p, int port, int canal);
// Level `genre` (0 volume, 1 pan, 2 chorus, 3 reverb, 4 phaser, 5 tremolo).
uint8_t& NiveauMixage(MidiChannel& mc, int genre);

// The instrument of track `t`'s main and effect channels.
bool DefinirInstrument(cEditeur& ed, int t, int instrument);
bool DefinirVisibilite(cEditeur& ed, int t, bool visible);
// Solo and mute exclude each other: setting one clears the other.
bool DefinirSolo(cEditeur& ed, int t, bool solo);
bool DefinirMuet(cEditeur& ed, int t, bool muet);
// Moves track `t` to `port`. When no other track uses its main channel on
// the new port, both its channels take the old port's settings there;
// otherwise it shares the effect channel of the track it joins.
bool ChoisirPort(cEditeur& ed, int t, int port);
// Track `t`'s main channel (its effect channel follows). A free channel
// takes the old channel's settings; a channel of another track shares that
// track's effect channel.
bool ChoisirCanal(cEditeur& ed, int t, int canal);
// The effect channel of track `t` and of every track sharing its main
// channel; it takes the main channel's settings.
bool ChoisirCanalE(cEditeur& ed, int t, int canal);

// A gauge dragged: the level (0..16) or instrument is set at once, on both
// of the track's channels, outside any edit; PrendreReglages makes the
// gesture one step when the button comes up. False when nothing changed.
bool ReglerNiveauDirect(cPartition& p, int t, int genre, int valeur);
bool ReglerInstrumentDirect(cPartition& p, int t, int instrument);
// Takes what the gestures since the last step changed as one edit.
bool PrendreReglages(cEditeur& ed);

// How a channel stands for a track choosing one: free, its main channel
// linked with a track's, or taken by another track as its effect channel.
enum class EtatCanal { Libre, Lie, Reserve };
struct ChoixCanal {
  EtatCanal Etat = EtatCanal::Libre;
  std::string Proprietaire;  // the track that links or takes it
  bool Permis = true;        // can be chosen
  bool Coche = false;        // the track's channel now
};
struct ChoixCanaux {
  std::array<ChoixCanal, 17> Principal{};  // 1..16
  std::array<ChoixCanal, 17> Effet{};
};
// The channels track `t` may choose on its port. A drum track plays on
// channel 10 only, any other track never on it.
ChoixCanaux CanauxPossibles(const cPartition& p, int t);

}  // namespace fw
