/*
 * Serializes a cPartition into the byte layout of score files: EcrireScore writes a header block,
 * then the body through BodyWriter, then the custom chord list. BodyWriter walks the score in a
 * fixed order: information, tempo, key, MIDI channel table, counts, measure headers, tracks, then
 * every measure and track pair. Most records open with a flag byte whose bits announce the
 * optional fields that follow, and those fields are written in a fixed order, so each bit must
 * match exactly one set of following bytes. The version v_ decides which fields exist: from
 * VERSION_400 on, extra bytes and flag bits are written.
 */
#include "files/ScoreWriter.h"

#include <algorithm>

#include "files/ChordFormat.h"
#include "files/ScoreFormat.h"

namespace fw::files {

namespace {

// Mask of bit `bit` when on, else 0; for example Bit(true, 3) is 8, so ORed calls build a flag
// byte.
uint8_t Bit(bool on, int bit) { return on ? static_cast<uint8_t>(1u << bit) : 0; }

class BodyWriter {
 public:
  BodyWriter(ByteWriter& w, const cPartition& score, int version) : w_(w), s_(score), v_(version) {}

  void Ecrire() {
    EcrireInformations();
    w_.Entier(s_.Tempo);
    const cMesure* premiere = s_.Mesure(1);
    // The key comes from measure 1 when there is one; a score without measures falls back to the
    // score's own key.
    w_.Entier(premiere ? premiere->Tonalite : s_.Tonalite);
    if (v_ >= VERSION_400) w_.Octet(s_.Reserve);
    // Every channel of every port: a 4-byte instrument, then eight single bytes in this fixed
    // order.
    for (const auto& port : s_.MidiChannels) {
      for (const MidiChannel& c : port) {
        w_.Entier(c.Instrument);
        for (uint8_t b : {c.Volume, c.Pan, c.Chorus, c.Reverb, c.Phaser, c.Tremolo, c.Reserve[0], c.Reserve[1]})
          w_.Octet(b);
      }
    }
    w_.Entier(s_.NbMesures());
    w_.Entier(s_.NbPistes());
    for (int m = 1; m <= s_.NbMesures(); ++m) EcrireMesure(m);
    for (int t = 1; t <= s_.NbPistes(); ++t) EcrirePiste(*s_.Piste(t));
    // Measure-major order: all tracks of measure 1, then of measure 2, so NbMesures × NbPistes
    // records follow the tracks.
    for (int m = 1; m <= s_.NbMesures(); ++m) {
      for (int t = 1; t <= s_.NbPistes(); ++t) EcrireMesurePiste(*s_.MesurePiste(m, t));
    }
  }

 private:
  void EcrireInformations() {
    const cInformations& i = s_.Informations;
    for (const std::string* c : {&i.Titre, &i.SousTitre, &i.Artiste, &i.Album, &i.Auteur, &i.Copyright, &i.Tab,
                                 &i.Instructions})
      EcrireChainePrefixee(w_, *c, LARGEUR_INFO);
    // The line count precedes the lines so the reader knows how many prefixed strings to take.
    w_.Entier(static_cast<int32_t>(i.Notice.size()));
    for (const std::string& l : i.Notice) EcrireChainePrefixee(w_, l, LARGEUR_INFO);
    w_.Octet(i.TripletFeel ? 1 : 0);
    // Lyrics exist only from VERSION_400 on: a track number, then NB_LIGNES_PAROLES pairs of start
    // measure and counted text.
    if (v_ >= VERSION_400) {
      w_.Entier(i.LyricsTrack);
      for (int k = 0; k < NB_LIGNES_PAROLES; ++k) {
        w_.Entier(i.LyricsMeasure[static_cast<size_t>(k)]);
        EcrireCaracteresComptes(w_, i.LyricsText[static_cast<size_t>(k)]);
      }
    }
  }

  void EcrireMesure(int m) {
    const cMesure& h = *s_.Mesure(m);
    const cMesure* p = s_.Mesure(m - 1);
    // Measure 1 always stores its time signature and key (comparing with
    // 255/255 would drop a 255 the reader then cannot restore).
    bool num = !p || h.SignNum != p->SignNum;
    bool den = !p || h.SignDen != p->SignDen;
    // Below VERSION_400 bit 6 stays clear and no key bytes follow, whatever the key does.
    bool cleChange = v_ >= VERSION_400 && (!p || h.Tonalite != p->Tonalite || h.TonaliteMode != p->TonaliteMode);
    // Bits 2 and 7 carry no bytes of their own; the others announce fields in the order tested
    // below. Example: a new numerator and a marker give f = 1 | 32 = 33, then the numerator byte,
    // then the marker's name and colour.
    uint8_t f = Bit(num, 0) | Bit(den, 1) | Bit(h.RepetDebut, 2) |
                Bit(h.NbRenv > 0, 3) | Bit(h.FinAlternative > 0, 4) | Bit(static_cast<bool>(h.Marker), 5) |
                Bit(cleChange, 6) | Bit(v_ >= VERSION_400 && h.DoubleBarre, 7);
    w_.Octet(f);
    if (f & 1) w_.Octet(h.SignNum);
    if (f & 2) w_.Octet(h.SignDen);
    if (f & 8) w_.Octet(h.NbRenv);
    if (f & 16) w_.Octet(h.FinAlternative);
    if (h.Marker) {
      EcrireChainePrefixee(w_, h.Marker->Nom, LARGEUR_MARKER);
      w_.Entier(h.Marker->Couleur);
    }
    if (cleChange) {
      w_.OctetSigne(h.Tonalite);
      w_.Octet(h.TonaliteMode);
    }
  }

  void EcrirePiste(const cPiste& p) {
    // Three track booleans packed into bits 0 to 2 of one byte.
    w_.Octet(Bit(p.Batterie, 0) | Bit(p.DouzeCordes, 1) | Bit(p.Banjo5Cordes, 2));
    EcrireChaineCourte(w_, p.Nom, LARGEUR_NOM_PISTE);
    w_.Entier(p.NbCordes);
    // Every entry of Accordage is written, whatever NbCordes says.
    for (int32_t a : p.Accordage) w_.Entier(a);
    for (int32_t v : {p.Port, p.Channel, p.ChannelE, p.NbFrets, p.Capo, p.Couleur}) w_.Entier(v);
  }

  void EcrireMesurePiste(const cMesurePiste& mp) {
    // Only a last empty beat after at least one other is dropped: 4 beats ending empty write k =
    // 3, while a measure holding just one empty beat still writes it.
    int k = mp.NbAccords();
    // A trailing empty beat is the entry point of the editor, not content.
    if (k > 1 && mp.DernierAccord()->Statut == ACCORD_VIDE) --k;
    w_.Entier(k);
    // Slots beyond the track's strings could not be read back.
    int cordes = mp.Piste ? std::clamp(mp.Piste->NbCordes, 0, MAX_CORDES) : MAX_CORDES;
    for (int b = 1; b <= k; ++b) EcrireAccord(*mp.Accord(b), cordes);
  }

  // The beat effects to write, with the beat-level harmonic and vibrato
  // flags derived from the notes; empty when none are to be written.
  Owned<cEffets_Accord> EffetsAEcrire(const cAccord& a) {
    // Only present notes with note effects count toward the beat-level flags.
    bool naturel = false, artificiel = false, vibrato = false;
    for (int i = 1; i <= a.NbNotes(); ++i) {
      const cNote& n = *a.Note(i);
      if (!n.APresent() || !n.EffetsNote) continue;
      naturel = naturel || n.EffetsNote->Harmonic == HARMONIC_NATUREL;
      // Any harmonic value of 2 or more counts as artificial.
      artificiel = artificiel || n.EffetsNote->Harmonic >= 2;
      vibrato = vibrato || n.EffetsNote->Vibrato;
    }
    Owned<cEffets_Accord> e = a.EffetsAccord;
    // No note flags: the beat effects go out as they are, possibly empty.
    if (!(naturel || artificiel || vibrato)) return e;
    // Records whether Ensure below creates the record, so it can be dropped again if nothing is
    // merged.
    bool temporaire = !e;
    cEffets_Accord& r = e.Ensure();
    // With tap/slap/pop, a tremolo bar, wide vibrato or fade in, the derived flags are not merged,
    // and a record created only here is reset to empty.
    if (r.TapSlapPop > 0 || r.TremoloBar || r.WideVibrato || r.FadeIn) {
      if (temporaire) e.Reset();
      return e;
    }
    r.HarmN = naturel;
    // Natural wins: with both kinds present only HarmN is set.
    r.HarmA = artificiel && !naturel;
    r.Vibrato = vibrato;
    return e;
  }

  void EcrireAccord(const cAccord& a, int nbCordes) {
    Owned<cEffets_Accord> effets = EffetsAEcrire(a);
    // Field order below is status, duration, tuplet, diagram, text, effects, mix, each present
    // only when its bit (6, always, 5, 1, 2, 3, 4) says so.
    uint8_t f = Bit(a.Pointe, 0) | Bit(static_cast<bool>(a.Diagramme), 1) | Bit(static_cast<bool>(a.Texte), 2) |
                Bit(static_cast<bool>(effets), 3) | Bit(static_cast<bool>(a.MixEvent), 4) | Bit(a.NTolet != 1, 5) |
                Bit(a.Statut != ACCORD_NORMAL, 6);
    w_.Octet(f);
    if (a.Statut != ACCORD_NORMAL) w_.Octet(a.Statut);
    w_.OctetSigne(a.Duree);
    if (a.NTolet != 1) w_.Entier(a.NTolet);
    if (a.Diagramme) EcrireAccordFichier(w_, a.Diagramme->Accord, v_);
    if (a.Texte) EcrireChainePrefixee(w_, a.Texte->Texte, LARGEUR_TEXTE);
    if (effets) EcrireEffetsAccord(*effets);
    if (a.MixEvent) EcrireMix(*a.MixEvent);
    uint8_t cordes = 0;
    // Notes beyond the track's strings are neither flagged nor written.
    const int n = std::min(a.NbNotes(), nbCordes);
    for (int i = 1; i <= n; ++i) {
      // Note i sets bit 7 - i: strings 1 and 3 give 0x40 | 0x10 = 0x50; the notes then follow in
      // the same ascending order.
      if (Ecrite(*a.Note(i))) cordes |= static_cast<uint8_t>(1u << (7 - i));
    }
    w_.Octet(cordes);
    for (int i = 1; i <= n; ++i) {
      if (Ecrite(*a.Note(i))) EcrireNote(*a.Note(i));
    }
  }

  static bool Ecrite(const cNote& n) {
    // An empty note still gets a slot when it carries a grace note; it then has no type or fret
    // byte.
    return n.TypeNote != NOTE_VIDE || (n.EffetsNote && n.EffetsNote->GraceNote);
  }

  void EcrireNote(const cNote& n) {
    // Fingering is written only from VERSION_400 on and only when at least one hand's value is 0
    // or more.
    bool doigte = v_ >= VERSION_400 && (n.DoigteMG >= 0 || n.DoigteMD >= 0);
    uint8_t f = Bit(n.DureeIndep, 0) | Bit(n.Pointe, 1) | Bit(n.Sugeree, 2) |
                Bit(static_cast<bool>(n.EffetsNote), 3) | Bit(n.Nuance != NUANCE_DEFAUT, 4) |
                Bit(n.TypeNote != NOTE_VIDE, 5) | Bit(v_ >= VERSION_400 && n.Accentuee, 6) | Bit(doigte, 7);
    // Fields follow in this order: type, own duration and tuplet, nuance, fret, fingering,
    // effects.
    w_.Octet(f);
    if (n.TypeNote != NOTE_VIDE) w_.Octet(n.TypeNote);
    if (n.DureeIndep) {
      w_.OctetSigne(n.Duree);
      w_.Octet(n.NTolet);
    }
    if (n.Nuance != NUANCE_DEFAUT) w_.Octet(n.Nuance);
    if (n.TypeNote != NOTE_VIDE) w_.Octet(n.Case);
    if (doigte) {
      w_.OctetSigne(n.DoigteMG);
      w_.OctetSigne(n.DoigteMD);
    }
    if (n.EffetsNote) EcrireEffetsNote(*n.EffetsNote);
  }

  void EcrireCourbe(const cEffet_Bend& b) {
    w_.Octet(b.TypeBend);
    w_.Entier(b.Valeur);
    w_.Entier(static_cast<int32_t>(b.Points.size()));
    for (const cEffet_Forme& p : b.Points) {
      w_.Entier(p.Position);
      w_.Entier(p.Valeur);
      w_.Octet(p.Vibrato);
    }
  }

  void EcrireEffetsNote(const cEffets_Note& e) {
    // This first byte exists in every version; bit 2 is set only for a positive slide.
    w_.Octet(Bit(static_cast<bool>(e.Bend), 0) | Bit(e.HOPO, 1) | Bit(e.Slide > 0, 2) | Bit(e.LetRing, 3) |
             Bit(static_cast<bool>(e.GraceNote), 4));
    const bool v4 = v_ >= VERSION_400;
    if (v4) {
      // Second byte, VERSION_400 and later; bit 3 marks any non-zero slide, including negative
      // ones.
      w_.Octet(Bit(e.Staccato, 0) | Bit(e.PalmMute, 1) | Bit(e.TremoloPicking > 0, 2) | Bit(e.Slide != 0, 3) |
               Bit(e.Harmonic > 0, 4) | Bit(e.HasTrill(), 5) | Bit(e.Vibrato, 6));
    }
    if (e.Bend) EcrireCourbe(*e.Bend);
    if (e.GraceNote) {
      w_.OctetSigne(e.GraceNote->Case);
      w_.Octet(e.GraceNote->Nuance);
      w_.Octet(e.GraceNote->Transition);
      w_.Octet(e.GraceNote->Duree);
    }
    // Below VERSION_400 tremolo picking, slide, harmonic and trill values are not written.
    if (!v4) return;
    if (e.TremoloPicking > 0) w_.Octet(e.TremoloPicking);
    if (e.Slide != 0) w_.OctetSigne(e.Slide);
    if (e.Harmonic > 0) w_.Octet(e.Harmonic);
    if (e.HasTrill()) {
      w_.OctetSigne(e.TrillCase);
      w_.Octet(e.TrillPeriode);
    }
  }

  void EcrireEffetsAccord(const cEffets_Accord& e) {
    const bool v4 = v_ >= VERSION_400;
    // Below VERSION_400 the tremolo bar shares bit 5 with tap/slap/pop and only its Valeur follows
    // the tap byte; e.g. a bar alone writes byte 0 then the value.
    bool tsp = v4 ? e.TapSlapPop > 0 : (e.TapSlapPop > 0 || e.TremoloBar);
    bool brosse = e.BrushDown + e.BrushUp > 0;
    w_.Octet(Bit(e.Vibrato, 0) | Bit(e.WideVibrato, 1) | Bit(e.HarmN, 2) | Bit(e.HarmA, 3) | Bit(e.FadeIn, 4) |
             Bit(tsp, 5) | Bit(brosse, 6));
    if (v4) w_.Octet(Bit(e.Rasgueado, 0) | Bit(e.PickStroke > 0, 1) | Bit(static_cast<bool>(e.TremoloBar), 2));
    if (tsp) {
      w_.Octet(e.TapSlapPop);
      if (!v4) w_.Entier(e.TremoloBar ? e.TremoloBar->Valeur : 0);
    }
    // From VERSION_400 on the tremolo bar is written as a full curve after the tap byte.
    if (v4 && e.TremoloBar) EcrireCourbe(*e.TremoloBar);
    if (brosse) {
      w_.Octet(e.BrushDown);
      w_.Octet(e.BrushUp);
    }
    if (v4 && e.PickStroke > 0) w_.Octet(e.PickStroke);
  }

  void EcrireMix(const cTableMixEvent& x) {
    w_.OctetSigne(x.MixInstrument);
    for (int8_t v : x.MixValues) w_.OctetSigne(v);
    w_.Entier(x.MixTempo);
    for (size_t i = 0; i < x.MixValues.size(); ++i) {
      // A duration byte follows only for each value that is 0 or more.
      if (x.MixValues[i] >= 0) w_.Octet(x.MixDuree[i]);
    }
    // The tempo's duration is kept in slot 6 of MixDuree.
    if (x.MixTempo >= 0) w_.Octet(x.MixDuree[6]);
    if (v_ >= VERSION_400) {
      uint8_t f = 0;
      // Bit i holds the all-tracks flag of entry i.
      for (size_t i = 0; i < x.MixAllTracks.size(); ++i) f |= Bit(x.MixAllTracks[i], static_cast<int>(i));
      w_.Octet(f);
    }
  }

  ByteWriter& w_;
  const cPartition& s_;
  int v_;
};

}  // namespace

void EcrireEntete(ByteWriter& w, std::string_view texte) {
  // One length byte, the text, then zeros: the block always totals TAILLE_ENTETE bytes.
  w.Octet(static_cast<uint8_t>(texte.size()));
  w.Octets(texte);
  w.Zeros(TAILLE_ENTETE - 1 - texte.size());
}

void EcrireCorps(ByteWriter& w, const cPartition& score, int version) { BodyWriter(w, score, version).Ecrire(); }

std::string EcrireScore(const cPartition& score, int version) {
  ByteWriter w;
  // VERSION_300 gets ENTETE_300; any other version gets ENTETE_406.
  EcrireEntete(w, version == VERSION_300 ? ENTETE_300 : ENTETE_406);
  EcrireCorps(w, score, version);
  EcrireListeAccords(w, score.ChordList, version);
  return std::move(w.Donnees());
}

}  // namespace fw::files
