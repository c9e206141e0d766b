/*
 * Reads the body of a version 1 or 2 file into a new score through one LegacyReader holding the
 * reader, the score and the version. Lire fixes the order: information strings, tempo, key, each
 * track's strings, the measure count and all measures, track properties, every measure with its
 * beats, the chord list from 104, and last the removal of empty tracks. The version number decides
 * which fields exist: eight tracks and a key above 102, a second flag byte and grace notes from
 * 220, dynamics above 219. Every out-of-range value throws DamagedFile before it reaches the
 * model.
 */
#include "files/LegacyReader.h"

#include <cmath>

#include "files/ChordFormat.h"
#include "files/ScoreFormat.h"
#include "files/ScoreReader.h"
#include "model/Rounding.h"

namespace fw::files {

namespace {

bool Bit(uint32_t flags, int bit) { return (flags >> bit) & 1; }

// Old files store mix values on the MIDI scale 0..127.
uint8_t EchelleMix(int32_t v) { return static_cast<uint8_t>(RoundHalfEven(v / 8.0)); }

// Amplitudes stored as floating point, in tones.
int32_t Amplitude(double x) {
  // The bound keeps x * 100 well inside int32_t; 1.5 tones gives 150.
  if (!std::isfinite(x) || std::fabs(x) > 1.0e7) throw DamagedFile("amplitude out of range");
  return static_cast<int32_t>(RoundHalfEven(x * 100.0));
}

class LegacyReader {
 public:
  LegacyReader(ByteReader& r, cPartition& score, int version) : r_(r), s_(score), v_(version) {}

  void Lire() {
    s_.Informations.Titre = LireChaineOctet(r_, LARGEUR_INFO);
    s_.Informations.Auteur = LireChaineOctet(r_, LARGEUR_INFO);
    s_.Informations.Instructions = LireChaineOctet(r_, LARGEUR_INFO);
    s_.Tempo = r_.Entier();
    // The && skips the read entirely for version 100, which stores no triplet feel.
    s_.Informations.TripletFeel = v_ >= 101 && r_.Entier() == 1;
    // Versions up to 102 store no key; the score's own value is still range-checked below.
    if (v_ > 102) s_.Tonalite = r_.Entier();
    if (s_.Tonalite < -7 || s_.Tonalite > 7) throw DamagedFile("key out of range");

    // Versions above 102 always store eight tracks, earlier ones a single track.
    const int nbPistes = v_ > 102 ? 8 : 1;
    CreerPistes(nbPistes);
    // Runs after CreerPistes so that Batterie is already set when the colour is chosen.
    for (int t = 1; t <= nbPistes; ++t) LireCordes(*s_.Piste(t));

    int32_t nbMesures = r_.Entier();
    // Checked before Exiger so the size product cannot overflow or allocate without bound.
    if (nbMesures < 1 || nbMesures > MAX_MESURES) throw DamagedFile("measure count out of range");
    // Each measure takes at least its signature, unused bytes, counts and flags.
    r_.Exiger(static_cast<size_t>(nbMesures) * (11 + 12 * static_cast<size_t>(nbPistes)));
    // Bulk is on only while the measures are appended; Renumeroter then runs once for all of them.
    s_.Bulk = true;
    while (s_.NbMesures() < nbMesures) s_.InsererMesureApres(s_.NbMesures());
    s_.Bulk = false;
    s_.Renumeroter();
    for (int m = 1; m <= nbMesures; ++m) s_.ReinitialiserMesure(m);

    // Needs the tracks and their strings, read above, but none of the measure data.
    LireProprietesPistes(nbPistes);
    for (int m = 1; m <= nbMesures; ++m) LireMesure(m, nbPistes);
    if (v_ >= 104) s_.ChordList = LireListe();
    // Last, because whether a track is empty depends on the beats of every measure.
    SupprimerPistesVides();
  }

 private:
  // Channel pairs: tracks 1..4 get 1/2, 3/4, 5/6, 7/8; tracks 5..7 get 11/12, 13/14, 15/16,
  // skipping 9/10; track 8 is drums on 10 for both.
  void CreerPistes(int n) {
    s_.Vider();
    for (int t = 1; t <= n; ++t) {
      s_.InsererPisteApres(t - 1);
      s_.ReinitialiserPiste(t, false);
      cPiste& p = *s_.Piste(t);
      p.Port = 1;
      if (t <= 4) {
        p.Channel = 2 * t - 1;
        p.ChannelE = 2 * t;
      } else if (t <= 7) {
        p.Channel = 2 * t + 1;
        p.ChannelE = 2 * t + 2;
      } else {
        p.Channel = 10;
        p.ChannelE = 10;
        p.Batterie = true;
      }
    }
  }

  void LireCordes(cPiste& p) {
    int32_t n = r_.Entier();
    if (n < 1 || n > MAX_CORDES) throw DamagedFile("string count out of range");
    p.NbCordes = n;
    // String slots beyond the count get -1.
    for (int s = 0; s < MAX_CORDES; ++s) p.Accordage[s] = s < n ? r_.Entier() : -1;
    p.NbFrets = 24;
    p.Capo = 0;
    p.DouzeCordes = false;
    p.Couleur = p.Batterie ? 0xFF0000 : (n == 4 || n == 5) ? 0xFFFF : 255;
  }

  // Null for a port or channel out of range, so the caller skips it.
  MidiChannel* Canal(const cPiste& p, int32_t canal) {
    if (p.Port < 1 || p.Port > NB_PORTS || canal < 1 || canal > NB_CANAUX) return nullptr;
    return &s_.MidiChannels[static_cast<size_t>(p.Port - 1)][static_cast<size_t>(canal - 1)];
  }

  // Applies f to the main and the effect channel; when both are the same channel, as on track 8,
  // it runs once.
  void PourLesDeuxCanaux(const cPiste& p, auto&& f) {
    MidiChannel* a = Canal(p, p.Channel);
    MidiChannel* b = Canal(p, p.ChannelE);
    if (a) f(*a);
    if (b && b != a) f(*b);
  }

  void LireProprietesPistes(int nbPistes) {
    // Older versions store only one instrument, for the single track, and no other property.
    if (v_ <= 102) {
      int32_t instrument = r_.Entier();
      PourLesDeuxCanaux(*s_.Piste(1), [&](MidiChannel& c) { c.Instrument = instrument; });
      return;
    }
    for (int t = 1; t <= nbPistes; ++t) {
      cPiste& p = *s_.Piste(t);
      int32_t instrument = r_.Entier();
      p.NbFrets = r_.Entier();
      p.Nom = LireChaineOctet(r_, LARGEUR_NOM_PISTE);
      p.DouzeCordes = Bit(r_.Octet(), 3);
      uint8_t volume = EchelleMix(r_.Entier());
      uint8_t pan = EchelleMix(r_.Entier());
      uint8_t chorus = EchelleMix(r_.Entier());
      uint8_t reverb = EchelleMix(r_.Entier());
      p.Capo = r_.Entier();
      PourLesDeuxCanaux(p, [&](MidiChannel& c) {
        c.Instrument = instrument;
        c.Volume = volume;
        c.Pan = pan;
        c.Chorus = chorus;
        c.Reverb = reverb;
      });
    }
    // The bytes after the eight track blocks are skipped.
    r_.Sauter(6 + 4);
  }

  void LireMesure(int m, int nbPistes) {
    cMesure& h = *s_.Mesure(m);
    // Old files have one key for the whole score, so every measure takes it.
    h.Tonalite = static_cast<int8_t>(s_.Tonalite);
    h.TonaliteMode = 0;
    h.SignNum = r_.Octet();
    h.SignDen = r_.Octet();
    // Checked before CalculerDuree, which works from these two values.
    if (h.SignNum == 0 || h.SignDen == 0) throw DamagedFile("time signature of zero");
    h.CalculerDuree();
    r_.Sauter(8);
    for (int t = 1; t <= nbPistes; ++t) {
      int32_t k = r_.Entier();
      if (k < 0 || k > MAX_ACCORDS) throw DamagedFile("beat count out of range");
      // A measure stores the beat counts of all its tracks before any beat, so each count waits in
      // Travail1 until LireMesurePiste.
      s_.MesurePiste(m, t)->Travail1 = k;
      r_.Sauter(8);
    }
    uint8_t f = r_.Octet();
    h.RepetDebut = Bit(f, 0);
    // The repeat count and the alternative ending take a byte only when their flag bit is set.
    if (Bit(f, 1)) h.NbRenv = r_.Octet();
    if (Bit(f, 2)) h.FinAlternative = r_.Octet();
    for (int t = 1; t <= nbPistes; ++t) LireMesurePiste(*s_.MesurePiste(m, t));
  }

  void LireMesurePiste(cMesurePiste& mp) {
    const int k = mp.Travail1;
    // Each beat takes at least its unused Integer, duration and flags.
    r_.Exiger(6 * static_cast<size_t>(k));
    const int cordes = mp.Piste->NbCordes;
    // With no beats stored, the measure keeps the beat the reset gave it.
    if (k == 0) return;  // the measure keeps its empty beat
    // Numbers are set directly during insertion and renumbering runs once after the loop.
    mp.PasDeRenumerotation = true;
    mp.Vider();
    mp.Accords().reserve(static_cast<size_t>(k));
    for (int b = 1; b <= k; ++b) {
      mp.InsererAccordApres(b - 1);
      mp.Accords()[static_cast<size_t>(b - 1)].Numero = b;
      // The reset comes first, so every field the disk does not give keeps a default.
      mp.ReinitialiserAccord(b, cordes);
      LireAccord(mp, b, cordes);
    }
    mp.PasDeRenumerotation = false;
    mp.Renumeroter();
    mp.CalculerRemplissage();
  }

  void LireAccord(cMesurePiste& mp, int b, int cordes) {
    cAccord& a = *mp.Accord(b);
    // Skips the unused Integer that opens each beat.
    r_.Sauter(4);
    a.Duree = r_.OctetSigne();
    if (a.Duree < DUREE_RONDE || a.Duree > DUREE_QUADRUPLE) throw DamagedFile("unknown duration");
    uint8_t f = r_.Octet();
    // The second flag byte exists only from version 220; 0 means no mix and no brush.
    uint8_t g = v_ >= 220 ? r_.Octet() : 0;
    if (Bit(g, 1)) a.MixEvent = Owned<cTableMixEvent>(LireMix());
    if (Bit(g, 0)) LireBrush(a);
    const bool suite = Bit(f, 6);
    // Every beat stores its own tuplet and dot: a clear bit means none, even
    // when the reset copied them from a triplet or dotted beat before.
    a.NTolet = Bit(f, 5) ? 3 : 1;
    // A triplet stores one more byte, which is skipped.
    if (Bit(f, 5)) r_.Sauter(1);
    a.Pointe = Bit(f, 4);
    if (Bit(f, 3)) a.Statut = ACCORD_SILENCE;
    if (Bit(f, 2)) LireEffetAccord(a);
    if (Bit(f, 1)) a.Diagramme = Owned<cDiagramme>(cDiagramme{LireAccordDiagramme()});
    if (Bit(f, 0)) {
      // Above 103 the text is read with LireChaineOctet, earlier with LireChaineCourte, both 40
      // wide.
      std::string t = v_ > 103 ? LireChaineOctet(r_, 40) : LireChaineCourte(r_, 40);
      a.Texte = Owned<cTexte>(cTexte{std::move(t)});
    }
    a.CalculerDureeTicks();
    a.PropagerDuree();
    // A rest or a continuing beat (bit 6) stores no note bytes.
    if (!suite && a.Statut != ACCORD_SILENCE) LireNotes(a, cordes);
    // Runs after the durations are set and copies the frets of the beat before.
    if (suite) Lier(mp, b);
    DeplacerDrapeauxAccord(a, true);
  }

  cTableMixEvent LireMix() {
    cTableMixEvent x;
    uint8_t f = r_.Octet();
    // Bit 5 is tempo, with its duration kept in slot 6 of MixDuree.
    if (Bit(f, 5)) {
      x.MixTempo = r_.Entier();
      x.MixDuree[6] = r_.Octet();
    }
    // Reverb, chorus, pan, volume, in that order on disk.
    static constexpr int kOrdre[] = {cTableMixEvent::REVERB, cTableMixEvent::CHORUS, cTableMixEvent::PAN,
                                     cTableMixEvent::VOLUME};
    for (int k = 0; k < 4; ++k) {
      // Bits 4 down to 1 map to reverb, chorus, pan and volume; each present value comes with a
      // duration byte.
      if (!Bit(f, 4 - k)) continue;
      auto i = static_cast<size_t>(kOrdre[k]);
      // Scaled with EchelleMix like the track mix values.
      x.MixValues[i] = static_cast<int8_t>(EchelleMix(r_.Octet()));
      x.MixDuree[i] = r_.Octet();
    }
    if (Bit(f, 0)) x.MixInstrument = r_.OctetSigne();
    return x;
  }

  void LireBrush(cAccord& a) {
    uint8_t direction = r_.Octet();
    uint8_t vitesse = r_.Octet();
    uint8_t code = 0;
    // Speed 1, 2, 4, 8, 16 or 32 gives code 6 down to 1: speed 8 gives 3. Any other speed leaves
    // the beat without a brush.
    for (uint8_t c = 6, v = 1; c >= 1; --c, v = static_cast<uint8_t>(v * 2)) {
      if (vitesse == v) code = c;
    }
    if (code == 0) return;
    cEffets_Accord& e = a.EffetsAccord.Ensure();
    (direction == 1 ? e.BrushDown : e.BrushUp) = code;
  }

  void LireEffetAccord(cAccord& a) {
    uint8_t code = r_.Octet();
    cEffets_Accord& e = a.EffetsAccord.Ensure();
    switch (code) {
      case 1: e.Vibrato = true; break;
      case 2: e.WideVibrato = true; break;
      case 3: {
        // Only code 3 carries a following value, read as a double amplitude.
        int32_t v = Amplitude(r_.Reel());
        cEffet_Bend bar;
        bar.TypeBend = TREMOLO_DIP;
        bar.Valeur = v;
        bar.Points = cEffet_Bend::Preset(TREMOLO_DIP, v);
        e.TremoloBar = Owned<cEffet_Bend>(std::move(bar));
        break;
      }
      case 4: e.FadeIn = true; break;
      case 5: e.TapSlapPop = 1; break;
      case 6: e.TapSlapPop = 2; break;
      case 7: e.TapSlapPop = 3; break;
      case 8: e.HarmN = true; break;
      case 9: e.HarmA = true; break;
      default: break;
    }
  }

  void LireNotes(cAccord& a, int cordes) {
    // String s uses bit (cordes - s): with six strings, string 1 is bit 5 and string 6 bit 0.
    uint8_t sCordes = r_.Octet();
    uint8_t sEffets = r_.Octet();
    uint8_t sGraces = v_ >= 220 ? r_.Octet() : 0;
    for (int s = 1; s <= cordes; ++s) {
      cNote& n = *a.Note(s);
      int bit = cordes - s;
      if (Bit(sCordes, bit)) {
        uint8_t fret = r_.Octet();
        // Fret 100 marks a dead note; 255 leaves the note as the reset made it.
        if (fret == 100) {
          n.TypeNote = NOTE_MORTE;
          n.Case = 255;
        } else if (fret != 255) {
          n.TypeNote = NOTE_NORMALE;
          n.Case = fret;
        }
        // The dynamic byte follows the fret only above 219.
        if (v_ > 219) n.Nuance = r_.Octet();
        // Any present note turns the beat normal.
        if (n.APresent()) a.Statut = ACCORD_NORMAL;
      }
      if (Bit(sEffets, bit)) LireEffetNote(n);
      if (Bit(sGraces, bit)) {
        cEffet_Appogiature g;
        uint8_t fret = r_.Octet();
        // A grace fret of 100 is stored as -1.
        g.Case = fret == 100 ? int8_t{-1} : static_cast<int8_t>(fret);
        g.Nuance = r_.Octet();
        g.Duree = r_.Octet();
        n.EffetsNote.Ensure().GraceNote = Owned<cEffet_Appogiature>(g);
      }
    }
  }

  void LireEffetNote(cNote& n) {
    uint8_t code = r_.Octet();
    cEffets_Note& e = n.EffetsNote.Ensure();
    switch (code) {
      case 1:
      // Codes 1 and 2 both give hammer-on/pull-off, 3 and 4 both a shift slide, 5 a bend and 6 a
      // bend and release.
      case 2: e.HOPO = true; break;
      case 3:
      case 4: e.Slide = SLIDE_SHIFT; break;
      case 5:
      case 6: {
        int32_t v = Amplitude(r_.Reel());
        cEffet_Bend b;
        b.TypeBend = code == 5 ? BEND_BEND : BEND_BEND_RELEASE;
        b.Valeur = v;
        b.Points = cEffet_Bend::Preset(b.TypeBend, v);
        e.Bend = Owned<cEffet_Bend>(std::move(b));
        break;
      }
      case 7: e.LetRing = true; break;
      default: break;
    }
    // Drops effects left empty, as after an unknown code.
    n.SupprimerEffetsVides();
  }

  // The beat continues the notes of the beat before it.
  void Lier(cMesurePiste& mp, int b) {
    // The previous beat is the one before in this measure, or else the last beat of the track's
    // previous measure; the very first beat has none and becomes a normal beat with no tied notes.
    const cAccord* prec = nullptr;
    if (b > 1) {
      prec = mp.Accord(b - 1);
    } else if (const cMesurePiste* avant = mp.PrecedenteDansPiste()) {
      prec = avant->DernierAccord();
    }
    cAccord& a = *mp.Accord(b);
    a.Statut = ACCORD_NORMAL;
    if (!prec) return;
    for (int s = 1; s <= a.NbNotes(); ++s) {
      const cNote* p = prec->Note(s);
      // Only strings sounding in the previous beat become tied notes, on the same fret.
      if (p && p->APresent()) {
        a.Note(s)->TypeNote = NOTE_LIEE;
        a.Note(s)->Case = p->Case;
      }
    }
  }

  void LireTons(ChordRecord& c) {
    // Bit 0 is the add flag, bits 1..7 the seven absent tones.
    uint32_t tons = static_cast<uint32_t>(r_.Entier());
    c.Add = Bit(tons, 0);
    for (int k = 0; k < 7; ++k) c.TonsAbsents[static_cast<size_t>(k)] = Bit(tons, k + 1);
  }

  void LireFrettes(ChordRecord& c) {
    c.Frette = r_.Entier();
    // The six frets are stored only when the base fret is above 0; otherwise the record keeps its
    // own.
    if (c.Frette > 0) {
      for (int s = 0; s < 6; ++s) c.Cases[static_cast<size_t>(s)] = r_.Entier();
    }
    DeriverBarres(c);
  }

  static uint8_t Tonique(int32_t root) {
    // 0..12 are accepted; 12 makes the readers skip the chord-type fields.
    if (root < 0 || root > 12) throw DamagedFile("unknown chord root");
    return static_cast<uint8_t>(root);
  }

  ChordRecord LireAccordDiagramme() {
    ChordRecord c;
    // Up to 103 a beat's chord is only a name of width 10.
    if (v_ <= 103) {
      c.Nom = LireChaineCourte(r_, 10);
      return c;
    }
    // A beat's chord stores root, type, extension and the fifth, ninth and eleventh alterations as
    // Integers; the chord list stores them as bytes.
    c.Nom = LireChaineOctet(r_, LARGEUR_NOM_ACCORD);
    c.Diese = r_.Octet() == 1 ? 1 : 0;
    c.Tonique = Tonique(r_.Entier());
    if (c.Tonique < 12) {
      c.TypeAccord = static_cast<uint8_t>(r_.Entier());
      c.Extension = static_cast<uint8_t>(r_.Entier());
      c.Basse = r_.Entier();
      c.AlterationExtension = r_.Entier();
      c.AlterationQuinte = static_cast<uint8_t>(r_.Entier());
      c.AlterationNeuvieme = static_cast<uint8_t>(r_.Entier());
      c.AlterationOnzieme = static_cast<uint8_t>(r_.Entier());
      LireTons(c);
    }
    LireFrettes(c);
    return c;
  }

  std::vector<ChordRecord> LireListe() {
    int32_t n = r_.Entier();
    // Zero is allowed and gives an empty list.
    if (n < 0 || n > MAX_CHORDLIST) throw DamagedFile("the chord list holds more chords than allowed");
    std::vector<ChordRecord> liste;
    for (int i = 0; i < n; ++i) {
      ChordRecord c;
      c.Nom = LireChaineOctet(r_, LARGEUR_NOM_ACCORD);
      c.Diese = r_.Octet() == 1 ? 1 : 0;
      c.Tonique = Tonique(r_.Octet());
      if (c.Tonique < 12) {
        c.TypeAccord = r_.Octet();
        c.Extension = r_.Octet();
        c.Basse = r_.Entier();
        c.AlterationExtension = r_.Entier();
        c.AlterationQuinte = r_.Octet();
        c.AlterationNeuvieme = r_.Octet();
        c.AlterationOnzieme = r_.Octet();
        LireTons(c);
      }
      LireFrettes(c);
      liste.push_back(std::move(c));
    }
    return liste;
  }

  // Old files always hold eight tracks; the unused ones go, but a score
  // keeps at least one track.
  void SupprimerPistesVides() {
    if (s_.NbPistes() <= 1) return;
    // Walks from the last track down so a removal never shifts a track still to be checked, and
    // stops once one track is left.
    for (int t = s_.NbPistes(); t >= 1 && s_.NbPistes() > 1; --t) {
      const cPiste& p = *s_.Piste(t);
      // Any normal beat keeps the track, also one after an empty first beat.
      bool normal = false;
      for (int m = 1; m <= s_.NbMesures() && !normal; ++m) {
        for (const cAccord& a : p.MesurePiste(m)->Accords()) normal = normal || a.Statut == ACCORD_NORMAL;
      }
      if (!normal) s_.SupprimerPiste(t);
    }
  }

  ByteReader& r_;
  cPartition& s_;
  int v_;
};

}  // namespace

// A temporary reader for one call; it keeps references to r and score only for that call.
void LireVersion1ou2(ByteReader& r, cPartition& score, int version) { LegacyReader(r, score, version).Lire(); }

}  // namespace fw::files
