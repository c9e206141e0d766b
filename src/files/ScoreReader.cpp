/*
 * Turns the bytes of a score file into a cPartition. LireScore identifies the version from the
 * 31-byte header and rejects unknown or cut headers. Files from version 300 on go through
 * BodyReader, which reads strictly in file order: information and channels, measure headers,
 * tracks, then the beats and notes of each measure and track. Older files go through
 * LireVersion1ou2, and any bytes left after a body are read as the chord list. Every DamagedFile
 * thrown while reading becomes an Incorrect status. Version checks on v_ decide which fields
 * exist, with version 400 adding most flags. LireEntete reads only as far as the measure and track
 * counts.
 */
#include "files/ScoreReader.h"

#include <algorithm>
#include <cctype>

#include "files/ChordFormat.h"
#include "files/LegacyReader.h"
#include "files/ScoreFormat.h"
#include "model/Lyrics.h"

namespace fw::files {

namespace {

// The least number of bytes a track takes on disk: flags, name, string
// count, tuning, routing and colour.
constexpr size_t kTaillePiste = 1 + 41 + 4 + 28 + 20 + 4;

// Bit 0 is the least significant bit of the flag byte.
bool Bit(uint8_t flags, int bit) { return (flags >> bit) & 1; }

// Each read advances r_, so the methods must run in the file's order; any value out of range
// throws DamagedFile.
class BodyReader {
 public:
  BodyReader(ByteReader& r, cPartition& score, int version) : r_(r), s_(score), v_(version) {}

  // The start of the body: information, tempo, key, channels, and the
  // numbers of measures and tracks.
  void LireEntete(int32_t& nbMesures, int32_t& nbPistes) {
    LireInformations();
    s_.Tempo = r_.Entier();
    s_.Tonalite = r_.Entier();
    // Only files of version 400 or later store this byte; for older ones Reserve stays as the
    // caller left it.
    if (v_ >= VERSION_400) s_.Reserve = r_.Octet();
    LireCanaux();
    nbMesures = r_.Entier();
    nbPistes = r_.Entier();
    // Checked before anything is built, so a damaged count cannot make ConstruireGrille allocate a
    // huge grid.
    if (nbMesures < 1 || nbMesures > MAX_MESURES || nbPistes < 1 || nbPistes > MAX_PISTES)
      throw DamagedFile("measure or track count out of range");
  }

  void Lire() {
    int32_t nbMesures = 0, nbPistes = 0;
    LireEntete(nbMesures, nbPistes);
    // Every header, track and track measure takes bytes: refuse counts the
    // rest of the file cannot hold before building anything for them.
    r_.Exiger(static_cast<size_t>(nbMesures) + kTaillePiste * static_cast<size_t>(nbPistes) +
              4 * static_cast<size_t>(nbMesures) * static_cast<size_t>(nbPistes));
    // With 10 measures and 2 tracks, the Exiger check above asks for 10 + 98 × 2 + 4 × 20 = 286
    // bytes: one flag byte per measure header, 98 per track, and an Integer beat count per track
    // measure.
    ConstruireGrille(nbMesures, nbPistes);
    // Measure headers come first and in ascending order, because each one starts from the values
    // of the measure before it.
    for (int m = 1; m <= nbMesures; ++m) LireMesure(m);
    if (v_ < VERSION_400) {
      // Version 3 keeps its key only in the score key.
      if (s_.Tonalite < -7 || s_.Tonalite > 7) throw DamagedFile("key out of range");
      for (int m = 1; m <= nbMesures; ++m) {
        // Every measure takes the score key, replacing whatever LireMesure inherited or left at 0.
        s_.Mesure(m)->Tonalite = static_cast<int8_t>(s_.Tonalite);
        s_.Mesure(m)->TonaliteMode = 0;
      }
    }
    // Tracks are read before the track measures, because LireMesurePiste needs each track's
    // NbCordes.
    for (int t = 1; t <= nbPistes; ++t) LirePiste(t);
    s_.ReconstruireMarkers();
    for (int m = 1; m <= nbMesures; ++m) {
      // Measure-major order, tracks inner, as the file stores them.
      for (int t = 1; t <= nbPistes; ++t) LireMesurePiste(*s_.MesurePiste(m, t));
    }
  }

 private:
  void LireInformations() {
    cInformations& i = s_.Informations;
    // Eight prefixed strings, in this fixed order.
    for (std::string* c : {&i.Titre, &i.SousTitre, &i.Artiste, &i.Album, &i.Auteur, &i.Copyright, &i.Tab,
                           &i.Instructions})
      *c = LireChainePrefixee(r_, LARGEUR_INFO);
    int32_t n = r_.Entier();
    if (n < 0) throw DamagedFile("negative notice line count");
    // Each notice line takes at least 5 bytes (an Integer of at least 1 plus a length byte), so an
    // impossible count fails before reserve runs.
    r_.Exiger(5 * static_cast<size_t>(n));
    i.Notice.clear();
    i.Notice.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) i.Notice.push_back(LireChainePrefixee(r_, LARGEUR_INFO));
    // Only a byte equal to 1 turns triplet feel on; any other value reads as off.
    i.TripletFeel = r_.Octet() == 1;
    if (v_ >= VERSION_400) {
      // The lyrics track and its lines exist only in files of version 400 and later.
      i.LyricsTrack = r_.Entier();
      for (int k = 0; k < NB_LIGNES_PAROLES; ++k) {
        i.LyricsMeasure[k] = r_.Entier();
        i.LyricsText[k] = LireCaracteresComptes(r_);
      }
    }
  }

  void LireCanaux() {
    // Each channel of each port takes an Integer followed by eight bytes, in this order.
    for (auto& port : s_.MidiChannels) {
      for (MidiChannel& c : port) {
        c.Instrument = r_.Entier();
        c.Volume = r_.Octet();
        c.Pan = r_.Octet();
        c.Chorus = r_.Octet();
        c.Reverb = r_.Octet();
        c.Phaser = r_.Octet();
        c.Tremolo = r_.Octet();
        c.Reserve[0] = r_.Octet();
        c.Reserve[1] = r_.Octet();
      }
    }
  }

  void ConstruireGrille(int nbMesures, int nbPistes) {
    // Tracks and measures are inserted while Bulk is set, and numbering runs once after all
    // insertions.
    s_.Vider();
    s_.Bulk = true;
    // Inserting after 0, 1, 2 and so on appends each time, giving tracks 1 to nbPistes.
    for (int t = 0; t < nbPistes; ++t) s_.InsererPisteApres(t);
    for (int m = 0; m < nbMesures; ++m) s_.InsererMesureApres(m);
    s_.Bulk = false;
    s_.Renumeroter();
    for (int t = 1; t <= nbPistes; ++t) {
      cPiste& p = *s_.Piste(t);
      // The file stores no solo, mute or visibility state, so every track starts unmuted, not
      // solo, and visible.
      p.Solo = false;
      p.Muet = false;
      p.Visible = true;
    }
  }

  void LireMesure(int m) {
    cMesure& h = *s_.Mesure(m);
    const cMesure* prec = s_.Mesure(m - 1);
    // With no previous measure (measure 1), the start is 4/4 in key 0.
    h.SignNum = prec ? prec->SignNum : 4;
    h.SignDen = prec ? prec->SignDen : 4;
    h.Tonalite = prec ? prec->Tonalite : 0;
    h.TonaliteMode = prec ? prec->TonaliteMode : 0;
    // Each set bit means its field follows; an absent field keeps the inherited value, so a 3/4
    // set in measure 5 carries on until a later measure changes it.
    uint8_t f = r_.Octet();
    if (Bit(f, 0)) h.SignNum = r_.Octet();
    if (Bit(f, 1)) h.SignDen = r_.Octet();
    if (h.SignNum == 0 || h.SignDen == 0) throw DamagedFile("time signature of zero");
    h.RepetDebut = Bit(f, 2);
    if (Bit(f, 3)) h.NbRenv = r_.Octet();
    if (Bit(f, 4)) h.FinAlternative = r_.Octet();
    if (Bit(f, 5)) {
      cMarker marker;
      marker.Nom = LireChainePrefixee(r_, LARGEUR_MARKER);
      marker.Couleur = r_.Entier();
      s_.AjouterMarker(m, std::move(marker));
    }
    // Bits 6 and 7 carry meaning only from version 400 on; in version 3 they are ignored.
    if (v_ >= VERSION_400) {
      if (Bit(f, 6)) {
        h.Tonalite = r_.OctetSigne();
        h.TonaliteMode = r_.Octet();
        // A key is a signed count from −7 to 7, and the mode is 0 or 1.
        if (h.Tonalite < -7 || h.Tonalite > 7 || h.TonaliteMode > 1) throw DamagedFile("key out of range");
      }
      h.DoubleBarre = Bit(f, 7);
    }
    // Computed only once the signature is final.
    h.CalculerDuree();
  }

  void LirePiste(int t) {
    cPiste& p = *s_.Piste(t);
    uint8_t f = r_.Octet();
    p.Batterie = Bit(f, 0);
    p.DouzeCordes = Bit(f, 1);
    p.Banjo5Cordes = Bit(f, 2);
    p.Nom = LireChaineCourte(r_, LARGEUR_NOM_PISTE);
    p.NbCordes = r_.Entier();
    // The tuning array below is read whole whatever NbCordes is, so its size on disk is fixed.
    if (p.NbCordes < 1 || p.NbCordes > MAX_CORDES) throw DamagedFile("string count out of range");
    for (auto& a : p.Accordage) a = r_.Entier();
    p.Port = r_.Entier();
    p.Channel = r_.Entier();
    p.ChannelE = r_.Entier();
    p.NbFrets = r_.Entier();
    p.Capo = r_.Entier();
    p.Couleur = r_.Entier();
  }

  void LireMesurePiste(cMesurePiste& mp) {
    int32_t k = r_.Entier();
    if (k < 0 || k > MAX_ACCORDS) throw DamagedFile("beat count out of range");
    // Each beat takes at least 3 bytes: its flags, its duration and the byte of strings present.
    r_.Exiger(3 * static_cast<size_t>(k));
    const int cordes = mp.Piste->NbCordes;
    // Beats are appended straight into Accords(), so renumbering is held off until all are read
    // and then done once.
    mp.PasDeRenumerotation = true;
    mp.Vider();
    // A track measure always holds a beat; one said to hold none keeps its
    // empty beat.
    if (k == 0) {
      // A count of 0 leaves one blank beat reset to the track's strings; the loop below then does
      // not run.
      mp.InsererAccordApres(0);
      mp.ReinitialiserAccord(1, cordes);
    }
    // A beat read from the file sets every field a reset would, so it starts
    // from a blank beat with its slots (the common path of a load).
    std::vector<cAccord>& beats = mp.Accords();
    beats.reserve(static_cast<size_t>(std::max(k, 1)));
    for (int b = 1; b <= k; ++b) {
      cAccord& a = beats.emplace_back();
      // One slot per string is created first, so LireAccord can reach any string from 1 to cordes.
      for (int i = 1; i <= cordes; ++i) a.InsererNote(i);
      LireAccord(a, cordes);
    }
    mp.PasDeRenumerotation = false;
    mp.Renumeroter();
    mp.CalculerRemplissage();
  }

  void LireAccord(cAccord& a, int cordes) {
    uint8_t f = r_.Octet();
    // The status byte is stored only when bit 6 is set; otherwise the beat is normal.
    a.Statut = Bit(f, 6) ? r_.Octet() : uint8_t{ACCORD_NORMAL};
    if (a.Statut > ACCORD_SILENCE) throw DamagedFile("unknown beat status");
    a.Duree = LireDuree();
    a.Pointe = Bit(f, 0);
    a.NTolet = 1;
    if (Bit(f, 5)) {
      a.NTolet = r_.Entier();
      if (a.NTolet < 1 || a.NTolet > 255) throw DamagedFile("tuplet out of range");
    }
    // The optional parts are read in this order: diagram, text, effects, mix.
    if (Bit(f, 1)) a.Diagramme = Owned<cDiagramme>(cDiagramme{LireAccordFichier(r_, v_)});
    if (Bit(f, 2)) a.Texte = Owned<cTexte>(cTexte{LireChainePrefixee(r_, LARGEUR_TEXTE)});
    if (Bit(f, 3)) LireEffetsAccord(a.EffetsAccord.Ensure());
    if (Bit(f, 4)) a.MixEvent = Owned<cTableMixEvent>(LireMix());
    // String i is bit 7 − i: 0x42 sets bits 6 and 1, which are strings 1 and 6. Bit 7 maps to
    // string 0 and throws.
    uint8_t cordesPresentes = r_.Octet();
    // The beat's ticks are set before its notes are read, since the notes may take their own
    // duration.
    a.CalculerDureeTicks();
    a.PropagerDuree();
    for (int i = 0; i <= MAX_CORDES; ++i) {
      if (!Bit(cordesPresentes, 7 - i)) continue;
      if (i < 1 || i > cordes) throw DamagedFile("a note lies on a string the track does not have");
      cNote& n = *a.Note(i);
      LireNote(n);
    }
    // Version 3 kept harmonics and vibrato on the beat; from 400 on they belong to the notes.
    DeplacerDrapeauxAccord(a, v_ < VERSION_400);
  }

  int8_t LireDuree() {
    int8_t d = r_.OctetSigne();
    // Read as a signed byte and accepted only from DUREE_RONDE to DUREE_QUADRUPLE.
    if (d < DUREE_RONDE || d > DUREE_QUADRUPLE) throw DamagedFile("unknown duration");
    return d;
  }

  void LireNote(cNote& n) {
    uint8_t f = r_.Octet();
    // Bit 5 brings both this type byte and a fret byte further down; without it the note is
    // NOTE_VIDE and no fret is read.
    n.TypeNote = Bit(f, 5) ? r_.Octet() : uint8_t{NOTE_VIDE};
    if (n.TypeNote > NOTE_MORTE) throw DamagedFile("unknown note type");
    n.DureeIndep = Bit(f, 0);
    if (n.DureeIndep) {
      n.Duree = LireDuree();
      // A note with its own duration also stores its own tuplet byte.
      n.NTolet = r_.Octet();
    }
    n.Pointe = Bit(f, 1);
    n.Sugeree = Bit(f, 2);
    if (Bit(f, 4)) n.Nuance = r_.Octet();
    if (Bit(f, 5)) n.Case = r_.Octet();
    if (v_ >= VERSION_400) {
      n.Accentuee = Bit(f, 6);
      // The fingering pair exists only from version 400 on.
      if (Bit(f, 7)) {
        n.DoigteMG = r_.OctetSigne();
        n.DoigteMD = r_.OctetSigne();
      }
    }
    if (Bit(f, 3)) LireEffetsNote(n.EffetsNote.Ensure());
    // Computed after the note's own duration and tuplet may have been set.
    n.CalculerDureeTicks();
  }

  cEffet_Bend LireCourbe() {
    cEffet_Bend b;
    b.TypeBend = r_.Octet();
    b.Valeur = r_.Entier();
    // Each point takes 9 bytes (two Integers and a byte), which is checked before resize.
    int32_t n = r_.Entier();
    if (n < 0) throw DamagedFile("negative point count");
    r_.Exiger(9 * static_cast<size_t>(n));
    b.Points.resize(static_cast<size_t>(n));
    for (cEffet_Forme& p : b.Points) {
      p.Position = r_.Entier();
      p.Valeur = r_.Entier();
      p.Vibrato = r_.Octet();
    }
    return b;
  }

  void LireEffetsNote(cEffets_Note& e) {
    uint8_t f1 = r_.Octet();
    // Version 3 has no second flag byte, so f2 is 0 and all of its bits read as off.
    uint8_t f2 = v_ >= VERSION_400 ? r_.Octet() : 0;
    e.HOPO = Bit(f1, 1);
    // Version 3 marks a slide only with this bit; from 400 on, a slide byte under bit 3 of f2
    // overrides it.
    if (Bit(f1, 2)) e.Slide = SLIDE_SHIFT;
    e.LetRing = Bit(f1, 3);
    e.Staccato = Bit(f2, 0);
    e.PalmMute = Bit(f2, 1);
    e.Vibrato = Bit(f2, 6);
    if (Bit(f1, 0)) e.Bend = Owned<cEffet_Bend>(LireCourbe());
    if (Bit(f1, 4)) {
      cEffet_Appogiature g;
      // Grace note fields are stored as fret, dynamic, transition and duration.
      g.Case = r_.OctetSigne();
      g.Nuance = r_.Octet();
      g.Transition = r_.Octet();
      g.Duree = r_.Octet();
      e.GraceNote = Owned<cEffet_Appogiature>(g);
    }
    if (Bit(f2, 2)) e.TremoloPicking = r_.Octet();
    if (Bit(f2, 3)) e.Slide = r_.OctetSigne();
    if (Bit(f2, 4)) e.Harmonic = r_.Octet();
    if (Bit(f2, 5)) {
      e.TrillCase = r_.OctetSigne();
      e.TrillPeriode = r_.Octet();
    }
  }

  void LireEffetsAccord(cEffets_Accord& e) {
    uint8_t f1 = r_.Octet();
    // The same two-byte scheme as note effects, with one byte in version 3.
    uint8_t f2 = v_ >= VERSION_400 ? r_.Octet() : 0;
    e.Vibrato = Bit(f1, 0);
    e.WideVibrato = Bit(f1, 1);
    e.HarmN = Bit(f1, 2);
    e.HarmA = Bit(f1, 3);
    e.FadeIn = Bit(f1, 4);
    e.Rasgueado = Bit(f2, 0);
    // The tap, slap or pop byte, followed in version 3 by an Integer dip amplitude.
    if (Bit(f1, 5)) {
      e.TapSlapPop = r_.Octet();
      if (v_ < VERSION_400) {
        // Version 3 keeps only the amplitude of a dip.
        int32_t v = r_.Entier();
        // An amplitude of 0 or less adds nothing; 50 builds a TREMOLO_DIP preset curve of value
        // 50.
        if (v > 0) {
          cEffet_Bend b;
          b.TypeBend = TREMOLO_DIP;
          b.Valeur = v;
          b.Points = cEffet_Bend::Preset(TREMOLO_DIP, v);
          e.TremoloBar = Owned<cEffet_Bend>(std::move(b));
        }
      }
    }
    // f2 is 0 in version 3, so this curve and the version 3 dip never come from the same file.
    if (Bit(f2, 2)) e.TremoloBar = Owned<cEffet_Bend>(LireCourbe());
    if (Bit(f1, 6)) {
      e.BrushDown = r_.Octet();
      e.BrushUp = r_.Octet();
    }
    if (v_ < VERSION_400) e.Rasgueado = false;
    if (Bit(f2, 1)) e.PickStroke = r_.Octet();
  }

  cTableMixEvent LireMix() {
    cTableMixEvent x;
    // A negative value is read as unset and has no duration byte: with values −1 then 80, only the
    // second is followed by a duration.
    x.MixInstrument = r_.OctetSigne();
    for (auto& v : x.MixValues) v = r_.OctetSigne();
    x.MixTempo = r_.Entier();
    for (int i = 0; i < cTableMixEvent::NB_VALEURS; ++i) {
      if (x.MixValues[static_cast<size_t>(i)] >= 0) x.MixDuree[static_cast<size_t>(i)] = r_.Octet();
    }
    // The tempo's duration is kept in slot 6.
    if (x.MixTempo >= 0) x.MixDuree[6] = r_.Octet();
    if (v_ >= VERSION_400) {
      uint8_t f = r_.Octet();
      // From version 400, bit i of one byte says whether value i applies to all tracks.
      for (int i = 0; i < cTableMixEvent::NB_VALEURS; ++i) x.MixAllTracks[static_cast<size_t>(i)] = Bit(f, i);
    }
    return x;
  }

  ByteReader& r_;
  cPartition& s_;
  int v_;
};

}  // namespace

// When versLesNotes is set, beat-level harmonics and vibrato are copied onto the notes; if both
// HarmN and HarmA are set, the artificial harmonic wins because it is assigned last.
void DeplacerDrapeauxAccord(cAccord& a, bool versLesNotes) {
  if (!a.EffetsAccord) return;
  cEffets_Accord& e = *a.EffetsAccord;
  if (versLesNotes && (e.HarmN || e.HarmA || e.Vibrato)) {
    for (int i = 1; i <= a.NbNotes(); ++i) {
      cNote& n = *a.Note(i);
      // The notes a file holds: struck, tied or dead, or carrying a grace note.
      if (!n.APresent() && !(n.EffetsNote && n.EffetsNote->GraceNote)) continue;
      cEffets_Note& en = n.EffetsNote.Ensure();
      if (e.HarmN) en.Harmonic = HARMONIC_NATUREL;
      if (e.HarmA) en.Harmonic = HARMONIC_ART12;
      if (e.Vibrato) en.Vibrato = true;
    }
  }
  // Cleared in every case, so after a load no beat keeps these three flags, even when nothing was
  // moved.
  e.HarmN = false;
  e.HarmA = false;
  e.Vibrato = false;
  a.SupprimerEffetsVides();
}

// The reader must already be past the 31-byte header.
void LireCorps(ByteReader& r, cPartition& score, int version) { BodyReader(r, score, version).Lire(); }

namespace {

// "FICHIER FRETWRIGHT v9.99" or "FICHIER FRETWRIGHTE v9" and the like, whole,
// its padding included.
bool IsUnknownVersionHeader(std::string_view octets) {
  // Needs the whole 31-byte block and a length that fits inside it.
  if (octets.size() < static_cast<size_t>(TAILLE_ENTETE)) return false;
  const size_t n = static_cast<uint8_t>(octets[0]);
  if (n >= static_cast<size_t>(TAILLE_ENTETE)) return false;
  std::string_view texte = octets.substr(1, n);
  for (std::string_view debut : {"FICHIER FRETWRIGHT v", "FICHIER FRETWRIGHT L", "FICHIER FRETWRIGHTE v"}) {
    if (!texte.starts_with(debut)) continue;
    std::string_view numero = texte.substr(debut.size());
    // The version text must start with a digit and hold only digits and dots: "5.10" matches,
    // while an empty text or "X" does not.
    return !numero.empty() && std::isdigit(static_cast<unsigned char>(numero[0])) &&
           std::all_of(numero.begin(), numero.end(),
                       [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
  }
  return false;
}

}  // namespace

LoadResult LireEntete(std::string_view octets, EnteteFichier& entete) {
  LoadResult res;
  std::optional<int> version = VersionDepuisEntete(TexteEntete(octets.substr(0, TAILLE_ENTETE)));
  // These versions have no BodyReader header, so the whole file is parsed to get the same fields.
  if (!version || *version < VERSION_300) {
    // No header of these versions, or an old file, small enough to read whole.
    cPartition score;
    res = LireScore(octets, score);
    if (res.Status != LoadStatus::Ok) return res;
    entete = EnteteFichier{res.Version, score.Informations, score.Tempo, score.NbMesures(), score.NbPistes()};
    return res;
  }
  res.Version = *version;
  res.LooksLikeScoreFile = true;
  try {
    ByteReader r(octets);
    r.Sauter(TAILLE_ENTETE);
    cPartition score;
    int32_t nbMesures = 0, nbPistes = 0;
    // Reads only up to the counts, and builds no measures or tracks.
    BodyReader(r, score, *version).LireEntete(nbMesures, nbPistes);
    entete = EnteteFichier{*version, std::move(score.Informations), score.Tempo, nbMesures, nbPistes};
  } catch (const DamagedFile&) {
    // A damaged header sets Incorrect, while Version and LooksLikeScoreFile stay set.
    res.Status = LoadStatus::Incorrect;
  }
  return res;
}

LoadResult LireScore(std::string_view octets, cPartition& score) {
  LoadResult res;
  std::string_view texte = TexteEntete(octets.substr(0, TAILLE_ENTETE));
  std::optional<int> version = VersionDepuisEntete(texte);
  // The product's name after the length byte, or (a file cut within it) a
  // start of it long enough not to be chance.
  constexpr std::string_view kProductName = "FICHIER FRETWRIGHT";
  // Skips the length byte; min keeps this valid for an empty input.
  const std::string_view apres = octets.substr(std::min<size_t>(1, octets.size()));
  // Fewer than 8 bytes after the length byte never counts as a cut start of the name.
  res.LooksLikeScoreFile = apres.starts_with(kProductName) || (apres.size() >= 8 && kProductName.starts_with(apres));
  if (!version) {
    // Only a whole header with a well-formed version text is a version this
    // program does not know; a cut or garbled one is a damaged file.
    res.Status = res.LooksLikeScoreFile && IsUnknownVersionHeader(octets) ? LoadStatus::VersionAncienne : LoadStatus::Incorrect;
    return res;
  }
  res.Version = *version;
  try {
    ByteReader r(octets);
    r.Sauter(TAILLE_ENTETE);
    if (*version >= VERSION_300) {
      LireCorps(r, score, *version);
      // The chord list is optional and is read only when bytes remain after the body.
      if (!r.Fin()) score.ChordList = LireListeAccords(r, *version);
    } else {
      // Versions below 300, which are 100 to 221.
      LireVersion1ou2(r, score, *version);
    }
  } catch (const DamagedFile&) {
    // The score may be left partly filled when this returns.
    res.Status = LoadStatus::Incorrect;
    return res;
  }
  // The file holds the lyric lines, not the syllables under the beats: every
  // reader of a score (editor, printing, images, the command line) sees the
  // lyrics only once they are spread onto their track. A score just read has
  // no syllables elsewhere to clear.
  const cInformations& info = score.Informations;
  // Runs only when the lyrics track exists; lines are numbered from 1 while the arrays start at 0,
  // and empty lines are skipped.
  if (score.Piste(info.LyricsTrack))
    for (int k = 1; k <= NB_LIGNES_PAROLES; ++k)
      if (!info.LyricsText[k - 1].empty())
        PlacerSyllabes(score, info.LyricsTrack, k, info.LyricsText[k - 1], info.LyricsMeasure[k - 1]);
  return res;
}

}  // namespace fw::files
