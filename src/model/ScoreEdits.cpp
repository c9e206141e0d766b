/*
 * Provides editing commands for markers, tempo, information, cursor-beat attributes, chord
 * diagrams and the MIDI mixer. Each command checks its arguments on the live score and returns
 * false without calling Modifier when nothing can or need change. Otherwise it passes
 * cEditeur::Modifier a text key and a callback that applies the change and returns whether it did.
 * The mixer commands work on the MidiChannel table through CanalMidi, keep a track's main and
 * effect channels in step, and share channels with tracks on the same port; the Direct setters
 * change the table without Modifier.
 */
#include "model/ScoreEdits.h"

#include <algorithm>

#include "model/Editor.h"

namespace fw {

// ---- markers

bool PoserMarker(cEditeur& ed, int mesure, const std::string& nom, int32_t couleur, int ancienne) {
  // ancienne > 0 names a measure whose marker moves to mesure; both measures must exist before any
  // change is made.
  cPartition& p = ed.Partition();
  if (!p.Mesure(mesure) || (ancienne > 0 && !p.Mesure(ancienne))) return false;
  // Truncates to kLongueurMax characters, counted as bytes.
  const std::string texte = nom.substr(0, cMarker::kLongueurMax);
  return ed.Modifier("Marker_Ajouter", [&] {
    // When ancienne equals mesure the marker is kept and edited in place below.
    if (ancienne > 0 && ancienne != mesure) p.SupprimerMarker(ancienne);
    cMesure* m = p.Mesure(mesure);
    // An existing marker on the target keeps its identity and just takes the new name and colour;
    // otherwise a new one is added through the score, so the count grows.
    if (m->Marker) {
      m->Marker->Nom = texte;
      m->Marker->Couleur = couleur;
    } else {
      p.AjouterMarker(mesure, cMarker{nullptr, texte, couleur});
    }
    return true;
  });
}

bool SupprimerMarker(cEditeur& ed, int mesure) {
  cPartition& p = ed.Partition();
  const cMesure* m = p.Mesure(mesure);
  // No marker means no change and no Modifier call.
  if (!m || !m->Marker) return false;
  return ed.Modifier("Marker_Liste", [&] {
    p.SupprimerMarker(mesure);
    return true;
  });
}

// ---- score and cursor beat

bool DefinirTempo(cEditeur& ed, int tempo) {
  cPartition& p = ed.Partition();
  // An unchanged tempo calls nothing.
  if (tempo == p.Tempo) return false;
  return ed.Modifier("TFTempo", [&] {
    p.Tempo = tempo;
    return true;
  });
}

bool DefinirInformations(cEditeur& ed, const cInformations& infos) {
  cPartition& p = ed.Partition();
  // Always runs, even when infos equals the current information.
  return ed.Modifier("Fichier_Proprietes", [&] {
    p.Informations = infos;
    return true;
  });
}

bool DefinirChangementMix(cEditeur& ed, const std::optional<cTableMixEvent>& mix) {
  cPartition& p = ed.Partition();
  return ed.Modifier("Edition_Inserer_MixTableChange", [&] {
    // The beat is looked up inside the callback, so a cursor outside the score makes the change
    // report false.
    cAccord* b = p.AccordEC();
    if (!b) return false;
    if (mix) {
      // An empty optional removes the beat's mix event; otherwise the event is copied into the
      // beat.
      b->MixEvent = Owned<cTableMixEvent>(*mix);
    } else {
      b->MixEvent.Reset();
    }
    // Any edit here ends a pending two-digit fret entry.
    p.SaisieDizaine = false;
    return true;
  });
}

bool DefinirTexteAccord(cEditeur& ed, const std::string& texte) {
  cPartition& p = ed.Partition();
  return ed.Modifier("Accord_Texte", [&] {
    cAccord* b = p.AccordEC();
    if (!b) return false;
    // Empty text removes the beat's text object instead of storing an empty one; longer text is
    // cut to kLongueurMax.
    if (texte.empty()) {
      b->Texte.Reset();
    } else {
      b->Texte.Ensure();
      b->Texte->Texte = texte.substr(0, cTexte::kLongueurMax);
    }
    return true;
  });
}

bool DefinirNuance(cEditeur& ed, int nuance, bool toutAccord) {
  cPartition& p = ed.Partition();
  return ed.Modifier("Dynamic", [&] {
    cAccord* a = p.AccordEC();
    // NoteEC never returns null, so only a missing beat stops the change. In staff mode with no
    // note drawn at the step, the scratch note receives the dynamic.
    cNote* n = p.NoteEC();
    if (!a || !n) return false;
    if (toutAccord) {
      // Sets the dynamic of every note of the beat, empty ones included; the cast keeps only the
      // low eight bits.
      for (int s = 1; s <= a->NbNotes(); ++s) a->Note(s)->Nuance = static_cast<uint8_t>(nuance);
    } else {
      n->Nuance = static_cast<uint8_t>(nuance);
    }
    p.SaisieDizaine = false;
    return true;
  });
}

bool BasculerDoigte(cEditeur& ed, bool gauche, int doigt) {
  cPartition& p = ed.Partition();
  return ed.Modifier(gauche ? "DoigteMG" : "DoigteMD", [&] {
    cNote* n = p.NoteEC();
    if (!n || !n->APresent()) return false;
    int8_t& champ = gauche ? n->DoigteMG : n->DoigteMD;
    // Toggles the finger: picking the finger already set clears it to -1, and any other value
    // replaces it.
    champ = static_cast<int8_t>(champ == doigt ? -1 : doigt);
    p.SaisieDizaine = false;
    return true;
  });
}

// ---- chord diagrams

void PoserNotesDiagramme(cAccord& a, const ChordRecord& r, int nbCordes, int nuance) {
  // Strings beyond nbCordes or MAX_CORDES and frets below 0 are skipped. With Cases {0, 2, 2, 1,
  // 0, -1} on six strings, strings 1 to 5 get notes and string 6 is left as it was.
  bool une = false;
  for (int k = 1; k <= std::min(nbCordes, MAX_CORDES); ++k) {
    const int fret = r.Cases[static_cast<size_t>(k - 1)];
    cNote* n = a.Note(k);
    if (!n || fret < 0) continue;
    // Only a note that was empty takes the default dynamic; a note already present keeps its own.
    if (n->TypeNote == NOTE_VIDE) n->Nuance = static_cast<uint8_t>(nuance);
    n->TypeNote = NOTE_NORMALE;
    n->Case = static_cast<uint8_t>(fret);
    une = true;
  }
  // The beat becomes normal only if at least one note was placed.
  if (une) a.Statut = ACCORD_NORMAL;
}

bool DefinirDiagramme(cEditeur& ed, const std::optional<ChordRecord>& accord, const std::vector<ChordRecord>& liste) {
  cPartition& p = ed.Partition();
  // The track and the default dynamic are read before Modifier; the beat is looked up inside the
  // callback.
  const cPiste* piste = p.Piste(p.NumPisteEC);
  if (!piste) return false;
  const int nbCordes = piste->NbCordes;
  const int nuance = ed.Options().NuanceDefaut;
  return ed.Modifier("Accord_Diagramme", [&] {
    // The custom chord list is replaced and cut to MAX_CHORDLIST entries before the cursor beat is
    // checked.
    p.ChordList = liste;
    if (p.ChordList.size() > static_cast<size_t>(MAX_CHORDLIST)) p.ChordList.resize(MAX_CHORDLIST);
    cAccord* b = p.AccordEC();
    if (!b) return false;
    if (!accord) {
      b->Diagramme.Reset();
      return true;
    }
    b->Diagramme.Ensure();
    b->Diagramme->Accord = *accord;
    // Notes are written only on an empty or rest beat; a beat that already has notes keeps them
    // and only gets the diagram.
    if (b->Statut == ACCORD_VIDE || b->Statut == ACCORD_SILENCE) PoserNotesDiagramme(*b, *accord, nbCordes, nuance);
    return true;
  });
}

bool MemeAccordUtilise(const ChordRecord& a, const ChordRecord& b) {
  // Name, sharp flag, root, fret and cells must match; when Tonique is 12 the remaining fields are
  // not compared.
  if (a.Nom != b.Nom || a.Diese != b.Diese || a.Tonique != b.Tonique || a.Frette != b.Frette || a.Cases != b.Cases)
    return false;
  if (a.Tonique == 12) return true;
  return a.TypeAccord == b.TypeAccord && a.Extension == b.Extension && a.Basse == b.Basse &&
         a.AlterationExtension == b.AlterationExtension && a.Add == b.Add && a.AlterationQuinte == b.AlterationQuinte &&
         a.AlterationNeuvieme == b.AlterationNeuvieme && a.AlterationOnzieme == b.AlterationOnzieme &&
         a.TonsAbsents == b.TonsAbsents;
}

void RetenirAccordUtilise(std::vector<ChordRecord>& utilises, const ChordRecord& accord, size_t capacite) {
  // Adds accord only while the list is below capacite and holds no matching chord, so a capacity
  // of 0 never adds anything.
  if (utilises.size() >= capacite) return;
  if (std::any_of(utilises.begin(), utilises.end(), [&](const ChordRecord& u) { return MemeAccordUtilise(u, accord); }))
    return;
  utilises.push_back(accord);
}

// ---- the mixer

MidiChannel& CanalMidi(cPartition& p, int port, int canal) {
  // Port and channel are 1-based and clamped, so port 0 reads port 1 and channel 17 reads channel
  // 16; the result is a reference into the score's table.
  return p.MidiChannels[static_cast<size_t>(std::clamp(port, 1, NB_PORTS) - 1)]
                       [static_cast<size_t>(std::clamp(canal, 1, NB_CANAUX) - 1)];
}

uint8_t& NiveauMixage(MidiChannel& mc, int genre) {
  // genre 0 to 5 selects volume, pan, chorus, reverb, phaser and tremolo in that order; other
  // values are clamped, so 9 gives tremolo.
  uint8_t* champs[6] = {&mc.Volume, &mc.Pan, &mc.Chorus, &mc.Reverb, &mc.Phaser, &mc.Tremolo};
  return *champs[std::clamp(genre, 0, 5)];
}

namespace {

// Runs `change` on track `t` as one mixer step.
template <typename F>
bool ModifierPiste(cEditeur& ed, int t, F change) {
  cPartition& p = ed.Partition();
  cPiste* piste = p.Piste(t);
  if (!piste) return false;
  // A missing track returns false without calling Modifier; otherwise the callback's result is
  // passed through.
  return ed.Modifier("TFW_MixTable", [&] { return change(p, *piste); });
}

}  // namespace

bool DefinirInstrument(cEditeur& ed, int t, int instrument) {
  const cPiste* piste = ed.Partition().Piste(t);
  // Instruments outside 0..127 are refused.
  if (!piste || instrument < 0 || instrument > 127) return false;
  // Nothing changes when both the main and effect channels already use the instrument.
  if (CanalMidi(ed.Partition(), piste->Port, piste->Channel).Instrument == instrument &&
      CanalMidi(ed.Partition(), piste->Port, piste->ChannelE).Instrument == instrument)
    return false;
  return ed.Modifier("TFInstruments", [&] {
    CanalMidi(ed.Partition(), piste->Port, piste->Channel).Instrument = instrument;
    CanalMidi(ed.Partition(), piste->Port, piste->ChannelE).Instrument = instrument;
    return true;
  });
}

bool DefinirVisibilite(cEditeur& ed, int t, bool visible) {
  return ModifierPiste(ed, t, [&](cPartition&, cPiste& piste) {
    if (piste.Visible == visible) return false;
    piste.Visible = visible;
    return true;
  });
}

bool DefinirSolo(cEditeur& ed, int t, bool solo) {
  return ModifierPiste(ed, t, [&](cPartition&, cPiste& piste) {
    // A change is needed when the flag differs or when soloing a muted track, since solo and mute
    // are kept exclusive.
    if (piste.Solo == solo && !(solo && piste.Muet)) return false;
    piste.Solo = solo;
    if (solo) piste.Muet = false;
    return true;
  });
}

bool DefinirMuet(cEditeur& ed, int t, bool muet) {
  return ModifierPiste(ed, t, [&](cPartition&, cPiste& piste) {
    // Mirrors DefinirSolo: muting clears solo.
    if (piste.Muet == muet && !(muet && piste.Solo)) return false;
    piste.Muet = muet;
    if (muet) piste.Solo = false;
    return true;
  });
}

bool ChoisirPort(cEditeur& ed, int t, int port) {
  const cPiste* courante = ed.Partition().Piste(t);
  if (!courante || port < 1 || port > NB_PORTS || port == courante->Port) return false;
  return ModifierPiste(ed, t, [&](cPartition& p, cPiste& piste) {
    // Read before the port changes, so settings can be copied from the old port.
    const int ancien = piste.Port;
    // The main channel is free on the new port unless another track uses it there.
    const cPiste* lie = nullptr;
    // lie is the first other track on the new port with the same main channel; libre stays true
    // only if no other track there uses that channel as main or effect channel.
    bool libre = true;
    for (int u = 1; u <= p.NbPistes(); ++u) {
      const cPiste* o = p.Piste(u);
      if (u == t || o->Port != port) continue;
      if (o->Channel == piste.Channel && !lie) lie = o;
      if (o->Channel == piste.Channel || o->ChannelE == piste.Channel) libre = false;
    }
    piste.Port = port;
    // A free channel carries its old settings over to the new port, on both main and effect
    // channels. A shared one keeps the new port's settings and, when another track has it as main,
    // adopts that track's effect channel. For example, a track on port 1 channel 3 moving to port
    // 2 where no track uses 3 copies port 1's channel 3 onto port 2's channel 3 and its ChannelE.
    if (libre) {
      const MidiChannel mc = CanalMidi(p, ancien, piste.Channel);
      CanalMidi(p, port, piste.Channel) = mc;
      CanalMidi(p, port, piste.ChannelE) = mc;
    } else if (lie) {
      piste.ChannelE = lie->ChannelE;
    }
    return true;
  });
}

bool ChoisirCanal(cEditeur& ed, int t, int c) {
  const cPiste* courante = ed.Partition().Piste(t);
  if (!courante || c < 1 || c > NB_CANAUX || c == courante->Channel) return false;
  return ModifierPiste(ed, t, [&](cPartition& p, cPiste& piste) {
    const int o = piste.Channel;
    const cPiste* lie = nullptr;
    bool libre = true;
    for (int u = 1; u <= p.NbPistes(); ++u) {
      const cPiste* x = p.Piste(u);
      if (u == t || x->Port != piste.Port) continue;
      if (x->Channel == c && !lie) lie = x;
      if (x->Channel == c || x->ChannelE == c) libre = false;
    }
    // Main and effect channels both become c. When c is free on the port it takes the settings of
    // the previous main channel, so a move from 3 to 5 copies channel 3 onto 5. When another track
    // already has c as main, its effect channel is shared.
    piste.Channel = piste.ChannelE = c;
    if (libre) {
      CanalMidi(p, piste.Port, c) = CanalMidi(p, piste.Port, o);
    } else if (lie) {
      piste.ChannelE = lie->ChannelE;
    }
    return true;
  });
}

bool ChoisirCanalE(cEditeur& ed, int t, int c) {
  const cPiste* courante = ed.Partition().Piste(t);
  if (!courante || c < 1 || c > NB_CANAUX || c == courante->ChannelE) return false;
  return ModifierPiste(ed, t, [&](cPartition& p, cPiste& piste) {
    const int port = piste.Port, canal = piste.Channel;
    // The new effect channel takes the main channel's settings before any track points at it.
    CanalMidi(p, port, c) = CanalMidi(p, port, canal);
    // Tracks on the same port and main channel share their effect channel.
    for (int u = 1; u <= p.NbPistes(); ++u) {
      cPiste* x = p.Piste(u);
      // This includes the edited track itself, since it matches its own port and channel.
      if (x->Port == port && x->Channel == canal) x->ChannelE = c;
    }
    return true;
  });
}

bool ReglerNiveauDirect(cPartition& p, int t, int genre, int valeur) {
  const cPiste* piste = p.Piste(t);
  if (!piste) return false;
  // Levels are clamped to 0..16.
  const auto v = static_cast<uint8_t>(std::clamp(valeur, 0, 16));
  // Only the main channel is compared; when it already holds v, the effect channel is left as it
  // is.
  if (NiveauMixage(CanalMidi(p, piste->Port, piste->Channel), genre) == v) return false;
  NiveauMixage(CanalMidi(p, piste->Port, piste->Channel), genre) = v;
  NiveauMixage(CanalMidi(p, piste->Port, piste->ChannelE), genre) = v;
  return true;
}

bool ReglerInstrumentDirect(cPartition& p, int t, int instrument) {
  const cPiste* piste = p.Piste(t);
  if (!piste) return false;
  // Out-of-range instruments are clamped rather than refused, and the result is always true.
  const int n = std::clamp(instrument, 0, 127);
  CanalMidi(p, piste->Port, piste->Channel).Instrument = n;
  CanalMidi(p, piste->Port, piste->ChannelE).Instrument = n;
  return true;
}

// Runs a step that changes nothing itself and always reports true.
bool PrendreReglages(cEditeur& ed) { return ed.Modifier("TFW_MixTable", [] { return true; }); }

ChoixCanaux CanauxPossibles(const cPartition& p, int t) {
  ChoixCanaux r;
  const cPiste* piste = p.Piste(t);
  if (!piste) return r;
  for (int u = 1; u <= p.NbPistes(); ++u) {
    const cPiste* o = p.Piste(u);
    // Other melodic tracks on the same port mark their main channel as linkable and their effect
    // channel as reserved; drum tracks are ignored. A later track overwrites entries written by an
    // earlier one.
    if (u == t || o->Batterie || o->Port != piste->Port) continue;
    const auto c = static_cast<size_t>(std::clamp(o->Channel, 1, 16));
    const auto e = static_cast<size_t>(std::clamp(o->ChannelE, 1, 16));
    r.Principal[c] = {EtatCanal::Lie, o->Nom};
    r.Effet[c] = r.Effet[e] = {EtatCanal::Reserve, o->Nom};
    // A separate effect channel is also reserved as a main channel.
    if (e != c) r.Principal[e] = {EtatCanal::Reserve, o->Nom};
  }
  // This track's own channels stay available as effect channels, whatever the other tracks marked.
  r.Effet[static_cast<size_t>(std::clamp(piste->Channel, 1, 16))].Etat = EtatCanal::Libre;
  r.Effet[static_cast<size_t>(std::clamp(piste->ChannelE, 1, 16))].Etat = EtatCanal::Libre;
  for (int c = 1; c <= 16; ++c) {
    const auto i = static_cast<size_t>(c);
    // Drum tracks may use only channel 10, and other tracks any channel but 10; reserved channels
    // are never permitted.
    const bool batterie = piste->Batterie ? c == 10 : c != 10;
    r.Principal[i].Permis = batterie && r.Principal[i].Etat != EtatCanal::Reserve;
    r.Effet[i].Permis = batterie && r.Effet[i].Etat != EtatCanal::Reserve;
    r.Principal[i].Coche = c == piste->Channel;
    r.Effet[i].Coche = c == piste->ChannelE;
  }
  return r;
}

}  // namespace fw
