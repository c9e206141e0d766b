// MusicXML import. The document is read part by part into plain records
// (notes with their start times, directions, chord symbols, measure
// attributes), then the score is built from them in a new score object that
// replaces the caller's only when everything went through: a refused file
// changes nothing.
//
// Parts become tracks. A part with staff-details tuning keeps the string and
// fret of each note; other parts get their strings from the automatic
// placement, as MIDI imports do. Voice 1 (the part's first voice) makes the
// beats; notes of other voices join a beat of the same start and length, or
// fill a stretch where the first voice is silent, and are counted in the
// report otherwise.
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "files/MusicXml.h"
#include "files/MusicXmlCommon.h"
#include "model/Frets.h"
#include "model/Lyrics.h"
#include "tools/StringPlacement.h"

namespace fw::files {

using namespace mxml;

namespace {

// Start times and lengths are doubles after the division by divisions, so they are compared within
// half a tick rather than exactly.
constexpr double kEps = 0.5;  // ticks
// At 480 ticks per quarter a whole note is 1920 ticks, so this cap is 64 whole notes, or 122880
// ticks. It bounds both note lengths and the time cursor of a measure.
constexpr double kMaxMesure = 1920.0 * 64;

// The value is parsed as a double and rounded half away from zero, so "2.6" gives 3 and "-2.5"
// gives -3. The clamp to ±1e9 keeps the int conversion defined. Empty or non-numeric text gives
// the default.
int Entier(pugi::xml_node n, int defaut = 0) {
  const char* t = n.child_value();
  if (!t || !*t) return defaut;
  char* fin = nullptr;
  double v = std::strtod(t, &fin);
  if (fin == t || !std::isfinite(v)) return defaut;
  return static_cast<int>(std::clamp(v, -1e9, 1e9) + (v < 0 ? -0.5 : 0.5));
}
// This parses the same way as Entier but keeps the fraction. "abc", "inf" and "nan" give the
// default, and any other value is clamped to ±1e9.
double Reel(const char* t, double defaut = 0) {
  if (!t || !*t) return defaut;
  char* fin = nullptr;
  double v = std::strtod(t, &fin);
  return fin == t || !std::isfinite(v) ? defaut : std::clamp(v, -1e9, 1e9);
}
double Reel(pugi::xml_node n, double defaut = 0) { return Reel(n.child_value(), defaut); }
// Every byte at or below space is stripped from both ends, so tabs, newlines and other control
// bytes go along with spaces.
std::string Trim(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return s.substr(i);
}
// Only "#RRGGBB" or "#AARRGGBB" is accepted, and the alpha is dropped. Red and blue are swapped so
// that red ends in the low byte: "#FF0000" gives 0xFF0000, which becomes 0x0000FF. Any other form
// gives -1.
int32_t CouleurDe(const char* c) {
  if (!c || c[0] != '#' || (std::strlen(c) != 7 && std::strlen(c) != 9)) return -1;
  unsigned long v = std::strtoul(c + 1, nullptr, 16);
  if (std::strlen(c) == 9) v &= 0xFFFFFF;  // #AARRGGBB
  return static_cast<int32_t>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}
// The pitch is (octave + 1) * 12, plus the step's semitones, plus the rounded alteration. Octave 4
// thus starts at 60, and an alter of 0.5 rounds to 1. A step that is not a single known letter, or
// a missing octave, gives -1.
int MidiDe(pugi::xml_node step, pugi::xml_node alter, pugi::xml_node octave) {
  const std::string s = Trim(step.child_value());
  if (s.size() != 1) return -1;
  const int d = DemiTonsDeStep(s[0]);
  if (d < 0 || !octave) return -1;
  // Octaves and alterations outside any instrument's range give no pitch
  // (and no arithmetic overflow on absurd values).
  const int o = Entier(octave);
  const double a = Reel(alter, 0);
  if (o < -1 || o > 10 || !(a >= -12 && a <= 12)) return -1;
  return (o + 1) * 12 + d + static_cast<int>(std::lround(a));
}

struct Syllabe {
  std::string Texte;
  bool Suite = false;  // begin or middle: a hyphen follows
};

// One note, rest or forward of a measure as read from the file. Debut and Duree are ticks from the
// start of the measure, and every other field is copied or decoded but not yet checked against the
// track.
struct NoteLue {
  double Debut = 0, Duree = 0;  // ticks
  bool Accord = false, Grace = false, Silence = false, SilenceMesure = false, Vide = false;
  std::string Voix;
  int Portee = 1;
  // Type stays at -99 when the note has no type element, or when its name is not recognised.
  // DureeDe then falls back to the length in ticks.
  int Type = -99, Points = 0, Actual = 0, Normal = 0;
  int Midi = -1;
  bool NonHauteur = false;
  std::string Instrument;
  // Corde 0 and Frette -1 mean no string or fret was given. They are checked against the track
  // only in Importeur::Mesure.
  int Corde = 0, Frette = -1;
  bool LieeFin = false, Morte = false, Fantome = false, Accent = false, Staccato = false, LetRing = false,
       PalmMute = false, Vibrato = false, VibratoLarge = false, FadeIn = false, Tap = false, Slap = false, Pop = false,
       HautBas = false, BasHaut = false, Trille = false;
  int Hopo = 0;           // a hammer-on or pull-off starts here
  int HopoGrace = 0;      // numbered 2: a grace note's hammer
  int Slide = 0;          // 1 glissando, 2 slide starting here
  bool SlideGrace = false;
  int SlideArt = 0;       // falloff, doit, scoop, plop
  int Harmonique = 0;
  int TrillePas = 2, TrilleBattements = 4;
  int Tremolo = 0;
  int Arpege = 0;         // 1 down, 2 up
  int Nuance = 0;
  int DoigteMG = -1, DoigteMD = -1;
  // One bend element. Barre marks a bend done with the bar, which Courbe turns into a tremolo-bar
  // effect instead of a note bend.
  struct Bend {
    double Alter = 0;
    int Mode = 0;  // 0 bend, 1 pre-bend, 2 release
    bool Barre = false;
  };
  std::vector<Bend> Bends;
  // Each pair holds a lyric line's number or name, and the syllable sung on this note in that
  // line.
  std::vector<std::pair<std::string, Syllabe>> Paroles;
};

// A measure-level item placed by its time in ticks. For chord symbols and MIDI changes the raw
// node is kept and decoded only in Importeur::Mesure, so the parsed document must outlive the
// import.
struct Evenement {
  enum Genre { Mots, Tempo, Nuance, Harmonie, Mix, Repere } Genre = Mots;
  double Temps = 0;
  std::string Texte;
  int Valeur = 0;
  int32_t Couleur = -1;
  pugi::xml_node Noeud;
};

struct MesureLue {
  std::vector<NoteLue> Notes;
  std::vector<Evenement> Evenements;
  // Header values read in this measure (-1/absent when unchanged).
  int SignNum = -1, SignDen = -1, Tonalite = -100, Mode = -1;
  bool RepetDebut = false, DoubleBarre = false;
  int Renvois = 0;
  int FinDebut = 0;     // an ending starts here
  bool FinArret = false;  // an ending stops here
  bool Swing = false;
};

// A part's list entry and its music. Canal 0 means the file gave no channel. Programme, Volume and
// Pan use -1 for unset.
struct PartieLue {
  std::string Id, Nom;
  int32_t Couleur = -1;
  int Canal = 0, Port = 1, Programme = -1, Volume = -1, Pan = -1;
  std::map<std::string, int> Sons;  // instrument id -> drum key
  std::vector<MesureLue> Mesures;
  std::vector<int> Accordage;  // by string, string 1 first; empty when none
  int PorteeTab = 0;           // staff holding the tablature
  int Capo = 0;
  bool Percussion = false;
  bool Tab = false;
  int NbPortees = 1;
};

// Lire fills parties_ from the whole document and only then calls Construire, which writes every
// track in order. nuance_ and graces_ carry state from one Mesure call to the next within a track,
// and lignes_, syllabes_ and pisteParoles_ collect lyrics across tracks until Paroles runs last.
class Importeur {
 public:
  Importeur(RapportMusicXml& r) : r_(r) {}
  bool Lire(pugi::xml_node racine, cPartition& neuf, std::string& erreur);

 private:
  void LirePartie(pugi::xml_node part, PartieLue& p);
  void LireNote(pugi::xml_node n, NoteLue& note, double divisions);
  void Construire(cPartition& s);
  void Entetes(cPartition& s);
  void Piste(cPartition& s, int t, PartieLue& p);
  void Mesure(cPartition& s, int t, int m, PartieLue& p, MesureLue& ml);
  void Paroles(cPartition& s);

  RapportMusicXml& r_;
  std::vector<PartieLue> parties_;
  int nbMesures_ = 0;
  // Lyrics by line name, in the order the lines were met.
  std::vector<std::string> lignes_;
  // The first track that had a syllable becomes the lyrics track. 0 means none yet.
  int pisteParoles_ = 0;
  // Grace notes of parts without a tablature wait here until PlaceStrings has moved their main
  // notes. They are then matched back to those notes by pitch.
  struct GraceAPlacer {
    int Mesure, Accord, MidiPrincipale, MidiGrace;
    cEffet_Appogiature Grace;
  };
  std::vector<GraceAPlacer> graces_;
  // Keyed by measure, beat number and 1-based line index into lignes_. Only the first syllable at
  // each key is kept.
  std::map<std::tuple<int, int, int>, std::vector<std::pair<int, Syllabe>>> syllabes_;  // (m, b, line)
  // The dynamic in force, which carries across measures. Piste resets it at the start of each
  // track.
  int nuance_ = NUANCE_DEFAUT;
  // The tempo found at the very start of measure 1. It stays -1 when there is none, and Construire
  // then leaves the score's tempo as it is.
  int tempoInitial_ = -1;
};

// Durations become ticks as duration * 480 / divisions, divisions being the file's units per
// quarter. With divisions 2, a duration of 1 gives 240 ticks.
void Importeur::LireNote(pugi::xml_node n, NoteLue& note, double divisions) {
  note.Grace = n.child("grace");
  note.Accord = n.child("chord");
  note.Voix = Trim(n.child_value("voice"));
  if (n.child("staff")) note.Portee = std::clamp(Entier(n.child("staff"), 1), 1, 99);
  note.Duree = std::clamp(Reel(n.child("duration")) * 480.0 / divisions, 0.0, kMaxMesure);
  if (pugi::xml_node r = n.child("rest")) {
    note.Silence = true;
    note.SilenceMesure = std::string(r.attribute("measure").value()) == "yes";
  } else if (pugi::xml_node p = n.child("pitch")) {
    note.Midi = MidiDe(p.child("step"), p.child("alter"), p.child("octave"));
  } else if (pugi::xml_node u = n.child("unpitched")) {
    note.NonHauteur = true;
    note.Midi = MidiDe(u.child("display-step"), {}, u.child("display-octave"));
  }
  if (pugi::xml_node i = n.child("instrument")) note.Instrument = i.attribute("id").value();
  if (n.child("type")) note.Type = DureeDeType(Trim(n.child_value("type")));
  for (pugi::xml_node d = n.child("dot"); d; d = d.next_sibling("dot")) ++note.Points;
  if (pugi::xml_node tm = n.child("time-modification")) {
    note.Actual = Entier(tm.child("actual-notes"));
    note.Normal = Entier(tm.child("normal-notes"));
  }
  // A stop tie can come from the tie element here or from the tied notation below. Either one sets
  // LieeFin.
  for (pugi::xml_node t = n.child("tie"); t; t = t.next_sibling("tie"))
    if (std::string(t.attribute("type").value()) == "stop") note.LieeFin = true;
  if (pugi::xml_node nh = n.child("notehead")) {
    const std::string v = Trim(nh.child_value());
    note.Morte = v == "x" || v == "cross";
    note.Fantome = std::string(nh.attribute("parentheses").value()) == "yes";
  }
  // Every notations element is scanned, since a note may have several.
  for (pugi::xml_node no = n.child("notations"); no; no = no.next_sibling("notations")) {
    for (pugi::xml_node c : no.children()) {
      const std::string nom = c.name();
      const std::string type = c.attribute("type").value();
      // A missing or unreadable number counts as 1. Number 2 on a slide or hammer-on marks it as
      // the grace note's transition rather than the note's own.
      const int numero = std::max(1, static_cast<int>(Reel(c.attribute("number").value(), 1)));
      if (nom == "tied") {
        if (type == "stop") note.LieeFin = true;
        if (type == "let-ring") note.LetRing = true;
      } else if (nom == "slide" || nom == "glissando") {
        if (type == "start") {
          if (numero == 2 && nom == "slide") note.SlideGrace = true;
          else note.Slide = nom == "glissando" ? 1 : 2;
        }
      } else if (nom == "dynamics") {
        // A mark's index + 1 is stored, so 0 means no mark. If several marks match, the last one
        // counted wins.
        for (pugi::xml_node d : c.children())
          for (int k = 0; k < 8; ++k)
            if (std::strcmp(d.name(), kNuances[k]) == 0) note.Nuance = k + 1;
      } else if (nom == "arpeggiate") {
        // An arpeggio without direction "up" is taken as down (1).
        note.Arpege = std::string(c.attribute("direction").value()) == "up" ? 2 : 1;
      } else if (nom == "articulations") {
        for (pugi::xml_node a : c.children()) {
          const std::string an = a.name();
          if (an == "accent" || an == "strong-accent") note.Accent = true;
          else if (an == "staccato" || an == "staccatissimo") note.Staccato = true;
          else if (an == "falloff") note.SlideArt = SLIDE_OUT_BAS;
          else if (an == "doit") note.SlideArt = SLIDE_OUT_HAUT;
          else if (an == "scoop") note.SlideArt = SLIDE_INTO_DESSOUS;
          else if (an == "plop") note.SlideArt = SLIDE_INTO_DESSUS;
        }
      } else if (nom == "ornaments") {
        for (pugi::xml_node o : c.children()) {
          const std::string on = o.name();
          // Only the start of a wavy line counts. Its smufl name picks wide or normal vibrato, and
          // any other wavy line is a trill.
          if (on == "wavy-line" && std::string(o.attribute("type").value()) == "start") {
            if (std::string(o.attribute("smufl").value()) == kVibratoLarge) note.VibratoLarge = true;
            else if (std::string(o.attribute("smufl").value()) == kVibrato) note.Vibrato = true;
            else note.Trille = true;  // a trill line
          } else if (on == "trill-mark") {
            note.Trille = true;
            const std::string pas = o.attribute("trill-step").value();
            // The step is later added to the fret: 1 for half, 0 for unison, and 2 for whole or
            // for no step given.
            note.TrillePas = pas == "half" ? 1 : pas == "unison" ? 0 : 2;
            note.TrilleBattements = static_cast<int>(Reel(o.attribute("beats").value(), 4));
          } else if (on == "tremolo") {
            const std::string tt = o.attribute("type").value();
            // Only single-note tremolos are taken. An empty value gives 3, and the result is
            // clamped to 1–3.
            if (tt.empty() || tt == "single") note.Tremolo = std::clamp(Entier(o, 3), 1, 3);
          } else if (on == "vibrato" || on == "shake") {
            note.Vibrato = true;
          }
        }
      } else if (nom == "technical") {
        for (pugi::xml_node te : c.children()) {
          const std::string tn = te.name();
          const std::string tt = te.attribute("type").value();
          const int tnum = std::max(1, static_cast<int>(Reel(te.attribute("number").value(), 1)));
          // String and fret are kept as written. Importeur::Mesure uses them only when the string
          // is on the track and unclaimed.
          if (tn == "string") note.Corde = Entier(te, 0);
          else if (tn == "fret") note.Frette = Entier(te, -1);
          else if (tn == "hammer-on" || tn == "pull-off") {
            if (tt == "start") (tnum == 2 ? note.HopoGrace : note.Hopo) = 1;
          } else if (tn == "bend") {
            NoteLue::Bend b;
            b.Alter = Reel(te.child("bend-alter"));
            b.Mode = te.child("pre-bend") ? 1 : te.child("release") ? 2 : 0;
            b.Barre = te.child("with-bar");
            note.Bends.push_back(b);
          } else if (tn == "harmonic") {
            note.Harmonique = te.child("artificial") ? HARMONIC_ART12 : HARMONIC_NATUREL;
          } else if (tn == "tap") {
            note.Tap = true;
          } else if (tn == "up-bow") {
            note.BasHaut = true;
          } else if (tn == "down-bow") {
            note.HautBas = true;
          } else if (tn == "fingering") {
            const std::string f = Trim(te.child_value());
            // A fingering is matched against kDoigtsMG by index, and "T" is also taken as index 0.
            // Unmatched text leaves -1.
            for (int k = 0; k < 5; ++k)
              if (f == kDoigtsMG[k] || (k == 0 && f == "T")) note.DoigteMG = k;
          } else if (tn == "pluck") {
            const std::string f = Trim(te.child_value());
            for (int k = 0; k < 5; ++k)
              if (f == kDoigtsMD[k]) note.DoigteMD = k;
          } else if (tn == "other-technical") {
            const std::string v = Trim(te.child_value());
            // Palm mute is recognised by three spellings. Slap, pop and fade-in are recognised
            // only by their single names.
            if (v == kPalmMute || v == "PM" || v == "palm mute") note.PalmMute = true;
            else if (v == kSlap) note.Slap = true;
            else if (v == kPop) note.Pop = true;
            else if (v == kFadeIn) note.FadeIn = true;
          }
        }
      }
    }
  }
  // A lyric line is named by its number attribute, else its name attribute, else "1".
  for (pugi::xml_node l = n.child("lyric"); l; l = l.next_sibling("lyric")) {
    std::string ligne = l.attribute("number").value();
    if (ligne.empty()) ligne = l.attribute("name").value();
    if (ligne.empty()) ligne = "1";
    Syllabe sy;
    // Elided syllables share a note: join them.
    for (pugi::xml_node tx = l.child("text"); tx; tx = tx.next_sibling("text")) {
      // Several text elements in one lyric are elided syllables on one note. They are joined with
      // "_", so "a" and "mi" give "a_mi".
      if (!sy.Texte.empty()) sy.Texte += "_";
      sy.Texte += Trim(tx.child_value());
    }
    const std::string syl = Trim(l.child_value("syllabic"));
    sy.Suite = syl == "begin" || syl == "middle";
    // A lyric with no text is dropped entirely, even if it carries a syllabic value.
    if (!sy.Texte.empty()) note.Paroles.emplace_back(ligne, sy);
  }
}

// divisions begins at 1 for each part and carries over from measure to measure until an attributes
// element changes it. temps is the measure's time cursor in ticks and restarts at 0 for each
// measure.
void Importeur::LirePartie(pugi::xml_node part, PartieLue& p) {
  double divisions = 1;
  for (pugi::xml_node me = part.child("measure"); me; me = me.next_sibling("measure")) {
    MesureLue ml;
    double temps = 0, dernierDebut = 0, fin = 0;
    for (pugi::xml_node c : me.children()) {
      const std::string nom = c.name();
      if (nom == "note") {
        NoteLue n;
        LireNote(c, n, divisions);
        // A chord note starts where the previous non-chord note started, and it does not move the
        // cursor. After a quarter at 0, the next note starts at 480 while a chord note on that
        // quarter stays at 0.
        if (n.Accord && !ml.Notes.empty()) {
          n.Debut = dernierDebut;
        } else {
          n.Debut = temps;
          dernierDebut = temps;
          // Grace notes take no time. Other notes advance the cursor, which never passes
          // kMaxMesure.
          if (!n.Grace) temps = std::min(temps + n.Duree, kMaxMesure);
        }
        fin = std::max(fin, temps);
        ml.Notes.push_back(std::move(n));
      } else if (nom == "backup") {
        // backup moves the cursor back but never below 0. A negative duration counts as 0.
        temps = std::max(0.0, temps - std::max(0.0, Reel(c.child("duration"))) * 480.0 / divisions);
      } else if (nom == "forward") {
        // A forward becomes an empty placeholder note. The stretch it skips then stays in its
        // voice rather than vanishing.
        NoteLue n;
        n.Vide = true;
        n.Debut = temps;
        n.Duree = std::clamp(Reel(c.child("duration")) * 480.0 / divisions, 0.0, kMaxMesure);
        n.Voix = Trim(c.child_value("voice"));
        if (c.child("staff")) n.Portee = std::clamp(Entier(c.child("staff"), 1), 1, 99);
        temps = std::min(temps + n.Duree, kMaxMesure);
        fin = std::max(fin, temps);
        ml.Notes.push_back(std::move(n));
      } else if (nom == "attributes") {
        if (c.child("divisions")) {
          const double d = Reel(c.child("divisions"), 0);
          // Only values between 0 and 1e7 exclusive are taken. Any other value is reported, and
          // the divisions in force stay unchanged.
          if (d > 0 && d < 1e7) divisions = d;
          else r_.Ajouter("measures with invalid divisions (1 used)");
        }
        if (pugi::xml_node k = c.child("key")) {
          if (k.child("fifths")) ml.Tonalite = std::clamp(Entier(k.child("fifths")), -7, 7);
          else r_.Ajouter("key signatures that are not in the circle of fifths");
          const std::string mode = Trim(k.child_value("mode"));
          // Only "minor" gives 1. Major, none, an empty mode and any other mode all give 0.
          ml.Mode = mode == "minor" ? 1 : 0;
          if (!mode.empty() && mode != "major" && mode != "minor" && mode != "none")
            r_.Ajouter("church-mode keys (read as major)");
        }
        if (pugi::xml_node ti = c.child("time")) {
          int num = 0, den = 0, paires = 0;
          // Each beats element is paired with the beat-type that follows it. Only the first pair
          // sets the signature, and more pairs are reported.
          for (pugi::xml_node b = ti.child("beats"); b; b = b.next_sibling("beats")) {
            pugi::xml_node bt = b.next_sibling("beat-type");
            int n = 0;
            std::string s = b.child_value();
            // "3+2" sums its terms.
            for (size_t i = 0; i < s.size();) {
              size_t j = s.find('+', i);
              n += static_cast<int>(Reel(s.substr(i, j - i).c_str(), 0));
              i = j == std::string::npos ? s.size() : j + 1;
            }
            // A missing beat-type counts as 4.
            const int d = Entier(bt, 4);
            if (paires++ == 0) {
              num = n;
              den = d;
            }
          }
          if (paires > 1) r_.Ajouter("composite time signatures (first part kept)");
          // The numerator must be 1 to 255 and the denominator a power of two from 1 to 32.
          // Anything else is reported, unless the time is senza-misura, which sets nothing and
          // stays silent.
          if (num >= 1 && num <= 255 && (den == 1 || den == 2 || den == 4 || den == 8 || den == 16 || den == 32)) {
            ml.SignNum = num;
            ml.SignDen = den;
          } else if (!ti.child("senza-misura")) {
            r_.Ajouter("time signatures the program cannot hold");
          }
        }
        // The largest staff count seen in any measure is kept.
        if (c.child("staves")) p.NbPortees = std::max(p.NbPortees, std::clamp(Entier(c.child("staves"), 1), 1, 99));
        for (pugi::xml_node cl = c.child("clef"); cl; cl = cl.next_sibling("clef")) {
          const std::string sign = Trim(cl.child_value("sign"));
          if (sign == "percussion") p.Percussion = true;
          // Only the first TAB clef sets the tablature staff. A clef without a number means staff
          // 1.
          if (sign == "TAB" && !p.PorteeTab) p.PorteeTab = std::max(1, static_cast<int>(Reel(cl.attribute("number").value(), 1)));
        }
        for (pugi::xml_node sd = c.child("staff-details"); sd; sd = sd.next_sibling("staff-details")) {
          std::map<int, int> lignes;
          for (pugi::xml_node st = sd.child("staff-tuning"); st; st = st.next_sibling("staff-tuning")) {
            const int midi = MidiDe(st.child("tuning-step"), st.child("tuning-alter"), st.child("tuning-octave"));
            const int ligne = static_cast<int>(Reel(st.attribute("line").value(), 0));
            if (midi >= 0 && midi <= 127 && ligne >= 1) lignes[ligne] = midi;
          }
          // Only the first tuning that is complete is kept. Later staff-details in the part are
          // ignored once Accordage is set.
          if (lignes.empty() || !p.Accordage.empty()) continue;
          // The string count is staff-lines when given, but never fewer than the highest tuned
          // line.
          int nb = sd.child("staff-lines") ? Entier(sd.child("staff-lines")) : lignes.rbegin()->first;
          nb = std::max(nb, lignes.rbegin()->first);
          if (nb > MAX_CORDES) {
            r_.Ajouter("tablature of more than 7 strings (strings placed again)");
            continue;
          }
          std::vector<int> acc(static_cast<size_t>(nb), -1);
          bool complet = true;
          for (int l = 1; l <= nb; ++l) {
            auto it = lignes.find(l);
            if (it == lignes.end()) complet = false;
            else acc[static_cast<size_t>(nb - l)] = it->second;
          }
          // If any line lacks a tuning, the whole tuning is dropped. The part then has no
          // tablature, and its strings come from placement.
          if (!complet) {
            r_.Ajouter("tablature tunings missing a string (strings placed again)");
            continue;
          }
          p.Accordage = acc;
          p.Capo = std::clamp(Entier(sd.child("capo"), 0), 0, 30);
          if (!p.PorteeTab) p.PorteeTab = std::max(1, static_cast<int>(Reel(sd.attribute("number").value(), 1)));
        }
      } else if (nom == "barline") {
        const std::string lieu = c.attribute("location").value();
        const std::string style = Trim(c.child_value("bar-style"));
        if (pugi::xml_node rep = c.child("repeat")) {
          const std::string dir = rep.attribute("direction").value();
          if (dir == "forward") ml.RepetDebut = true;
          // times counts every pass, so the number of repeats is times - 1, clamped to 1–255. A
          // missing times gives 2 - 1 = 1.
          if (dir == "backward") ml.Renvois = std::clamp(static_cast<int>(Reel(rep.attribute("times").value(), 2)) - 1, 1, 255);
        }
        // A light-light barline at the left edge of a measure does not count as a double bar.
        if (style == "light-light" && lieu != "left") ml.DoubleBarre = true;
        if (pugi::xml_node e = c.child("ending")) {
          const std::string type = e.attribute("type").value();
          const std::string nums = e.attribute("number").value();
          if (type == "start") {
            // strtod stops at the first separator, so "1, 2" starts ending 1, and the extra passes
            // are reported.
            ml.FinDebut = std::clamp(static_cast<int>(Reel(nums.c_str(), 1)), 1, 255);
            if (nums.find_first_of(", ") != std::string::npos) r_.Ajouter("endings for several passes (the first pass kept)");
          } else if (type == "stop" || type == "discontinue") {
            ml.FinArret = true;
          }
        }
      } else if (nom == "direction" || nom == "sound" || nom == "harmony") {
        double t = temps;
        // The offset is in divisions. It moves the item from the cursor without moving the cursor
        // itself.
        if (pugi::xml_node off = c.child("offset")) t = std::clamp(temps + Reel(off) * 480.0 / divisions, 0.0, kMaxMesure);
        if (nom == "harmony") {
          Evenement e;
          e.Genre = Evenement::Harmonie;
          e.Temps = t;
          e.Noeud = c;
          ml.Evenements.push_back(e);
          // A chord symbol keeps only its node and time here, and the node is decoded once its
          // beat is known.
          continue;
        }
        // A sound element can stand alone or sit inside a direction, and both cases are read the
        // same way.
        pugi::xml_node son = nom == "sound" ? c : c.child("sound");
        for (pugi::xml_node dt = c.child("direction-type"); dt; dt = dt.next_sibling("direction-type")) {
          for (pugi::xml_node x : dt.children()) {
            const std::string xn = x.name();
            Evenement e;
            e.Temps = t;
            if (xn == "words") {
              e.Genre = Evenement::Mots;
              e.Texte = Trim(x.child_value());
              if (!e.Texte.empty()) ml.Evenements.push_back(e);
            } else if (xn == "rehearsal") {
              e.Genre = Evenement::Repere;
              e.Texte = Trim(x.child_value());
              e.Couleur = CouleurDe(x.attribute("color").value());
              ml.Evenements.push_back(e);
            } else if (xn == "dynamics") {
              for (pugi::xml_node d : x.children())
                for (int k = 0; k < 8; ++k)
                  if (std::strcmp(d.name(), kNuances[k]) == 0) {
                    e.Genre = Evenement::Nuance;
                    e.Valeur = k + 1;
                    ml.Evenements.push_back(e);
                  }
            } else if (xn == "metronome" && !(son && son.attribute("tempo"))) {
              // A metronome mark without a sound tempo: its quarter notes.
              const int unite = DureeDeType(Trim(x.child_value("beat-unit")));
              const double pm = Reel(x.child("per-minute"), 0);
              if (unite != -99 && pm > 0) {
                // per-minute counts beat units, so the tempo in quarters is per-minute times the
                // unit's ticks divided by 480. 60 of a unit lasting 960 ticks gives 120.
                double q = pm * DureeEnTicks(unite, x.child("beat-unit-dot"), 1) / 480.0;
                e.Genre = Evenement::Tempo;
                e.Valeur = static_cast<int>(std::lround(std::clamp(q, 1.0, 999.0)));
                ml.Evenements.push_back(e);
              }
            }
          }
        }
        if (son) {
          // A sound tempo always becomes an event, and when it is present the metronome above is
          // skipped. An unreadable tempo gives 120, and the value is clamped to 1–999.
          if (son.attribute("tempo")) {
            Evenement e;
            e.Genre = Evenement::Tempo;
            e.Temps = t;
            e.Valeur = static_cast<int>(std::lround(std::clamp(Reel(son.attribute("tempo").value(), 120), 1.0, 999.0)));
            ml.Evenements.push_back(e);
          }
          if (son.child("swing") && son.child("swing").child("first")) ml.Swing = true;
          // A midi-instrument inside a sound becomes a mix event at that time. Its program, volume
          // and pan are decoded in Importeur::Mesure.
          if (son.child("midi-instrument")) {
            Evenement e;
            e.Genre = Evenement::Mix;
            e.Temps = t;
            e.Noeud = son.child("midi-instrument");
            ml.Evenements.push_back(e);
          }
        }
      }
    }
    (void)fin;
    p.Mesures.push_back(std::move(ml));
  }
}

// Tracks follow part-list order, and parts that are not listed follow in the order they appear.
// Any part without a part element is dropped. Construire runs only once at least one part and one
// measure are known.
bool Importeur::Lire(pugi::xml_node racine, cPartition& neuf, std::string& erreur) {
  // The part list: names, colours, MIDI settings.
  std::map<std::string, size_t> index;
  for (pugi::xml_node sp : racine.child("part-list").children("score-part")) {
    PartieLue p;
    p.Id = sp.attribute("id").value();
    p.Nom = Trim(sp.child_value("part-name"));
    p.Couleur = CouleurDe(sp.child("part-name").attribute("color").value());
    std::map<std::string, int> ports;
    for (pugi::xml_node d : sp.children("midi-device")) {
      // A device without an id sets the part's default port. A device with an id applies only to
      // the instrument with that id.
      const int port = static_cast<int>(Reel(d.attribute("port").value(), 1));
      ports[d.attribute("id").value()] = port;
      if (d.attribute("id").empty()) p.Port = port;
    }
    bool premier = true;
    // Every instrument adds its drum key to Sons (midi-unpitched is 1-based, so it becomes 0–127).
    // Only the first instrument sets the channel, program, volume, pan and port.
    for (pugi::xml_node mi : sp.children("midi-instrument")) {
      const std::string id = mi.attribute("id").value();
      if (mi.child("midi-unpitched")) p.Sons[id] = std::clamp(Entier(mi.child("midi-unpitched"), 1) - 1, 0, 127);
      if (!premier) continue;
      premier = false;
      if (mi.child("midi-channel")) p.Canal = std::clamp(Entier(mi.child("midi-channel"), 1), 1, 16);
      if (mi.child("midi-program")) p.Programme = std::clamp(Entier(mi.child("midi-program"), 1) - 1, 0, 127);
      // Volume runs 0–100 in the file and 0–16 in the model, so it is divided by 6.25: 80 gives
      // 12.8, which rounds to 13.
      if (mi.child("volume")) p.Volume = std::clamp(static_cast<int>(std::lround(Reel(mi.child("volume")) / 6.25)), 0, 16);
      // Pan runs -90 to 90 in degrees, so it is divided by 11.25 and shifted by 8: -45 gives -4 +
      // 8 = 4.
      if (mi.child("pan")) p.Pan = std::clamp(static_cast<int>(std::lround(Reel(mi.child("pan")) / 11.25)) + 8, 0, 16);
      if (ports.count(id)) p.Port = ports[id];
    }
    p.Port = std::clamp(p.Port, 1, NB_PORTS);
    // List entries with an empty or repeated id are skipped, so a repeated id keeps its first
    // entry.
    if (!p.Id.empty() && !index.count(p.Id)) {
      index[p.Id] = parties_.size();
      parties_.push_back(std::move(p));
    }
  }
  std::set<std::string> lues;
  // A part that is missing from the part list still becomes a track, with no name and default MIDI
  // settings.
  for (pugi::xml_node part : racine.children("part")) {
    std::string id = part.attribute("id").value();
    auto it = index.find(id);
    if (it == index.end()) {
      PartieLue p;
      p.Id = id;
      index[id] = parties_.size();
      parties_.push_back(std::move(p));
      it = index.find(id);
    }
    // A repeated part id is read only once, and its later copies are reported.
    if (!lues.insert(id).second) {
      r_.Ajouter("parts given twice (the first kept)");
      continue;
    }
    LirePartie(part, parties_[it->second]);
  }
  // Parts listed without music have nothing to give.
  std::vector<PartieLue> gardees;
  for (PartieLue& p : parties_)
    if (lues.count(p.Id)) gardees.push_back(std::move(p));
  parties_ = std::move(gardees);
  if (parties_.empty()) {
    erreur = "the file holds no part with music";
    return false;
  }
  // The parts beyond MAX_PISTES are counted in the report and cut from the end.
  if (parties_.size() > MAX_PISTES) {
    r_.Ajouter("parts beyond the 256 tracks of a score", static_cast<int>(parties_.size() - MAX_PISTES));
    parties_.resize(MAX_PISTES);
  }
  for (const PartieLue& p : parties_) nbMesures_ = std::max(nbMesures_, static_cast<int>(p.Mesures.size()));
  if (nbMesures_ == 0) {
    erreur = "the file holds no measure";
    return false;
  }
  if (nbMesures_ > MAX_MESURES) {
    r_.Ajouter("measures beyond the 1024 of a score", nbMesures_ - MAX_MESURES);
    nbMesures_ = MAX_MESURES;
  }
  for (PartieLue& p : parties_) {
    // Shorter parts are padded with empty measures, so every part has exactly nbMesures_ measures.
    p.Mesures.resize(static_cast<size_t>(nbMesures_));
    // A part is a drum part when it writes unpitched notes.
    bool nonHauteur = false, hauteur = false;
    for (const MesureLue& m : p.Mesures)
      for (const NoteLue& n : m.Notes) {
        nonHauteur = nonHauteur || n.NonHauteur;
        hauteur = hauteur || (n.Midi >= 0 && !n.NonHauteur);
      }
    // A single unpitched note makes the part a drum part. A percussion clef does so only when the
    // part has no pitched note.
    p.Percussion = nonHauteur || (p.Percussion && !hauteur);
    // Only a part that is not a drum part and has a complete tuning keeps its strings and frets.
    p.Tab = !p.Percussion && !p.Accordage.empty();
  }
  // Construire starts the score from an empty cInformations, so the identification below is filled
  // only after it has run.
  Construire(neuf);

  // Identification.
  cInformations& info = neuf.Informations;
  info.Titre = Trim(racine.child("work").child_value("work-title"));
  const std::string mouvement = Trim(racine.child_value("movement-title"));
  // The work title comes first. When both titles exist the movement title becomes the subtitle,
  // otherwise it serves as the title.
  if (info.Titre.empty()) info.Titre = mouvement;
  else info.SousTitre = mouvement;
  pugi::xml_node id = racine.child("identification");
  for (pugi::xml_node c : id.children("creator")) {
    const std::string type = c.attribute("type").value();
    const std::string v = Trim(c.child_value());
    // The first creator of type artist, or of no type, is the artist. The first composer, lyricist
    // or arranger is the author, and any later ones are ignored.
    if ((type == "artist" || type.empty()) && info.Artiste.empty()) info.Artiste = v;
    else if ((type == "composer" || type == "lyricist" || type == "arranger") && info.Auteur.empty()) info.Auteur = v;
  }
  info.Copyright = Trim(id.child_value("rights"));
  info.Tab = Trim(id.child("encoding").child_value("encoder"));
  for (pugi::xml_node f : id.child("miscellaneous").children("miscellaneous-field")) {
    const std::string nom = f.attribute("name").value();
    const std::string v = f.child_value();
    if (nom == "album") info.Album = Trim(v);
    else if (nom == "instructions") info.Instructions = Trim(v);
    else if (nom == "notice") {
      // The notice is split on each newline. "a\nb" gives two lines, a trailing newline adds an
      // empty last line, and an empty notice still gives one empty line.
      size_t i = 0;
      while (i <= v.size()) {
        size_t j = v.find('\n', i);
        if (j == std::string::npos) j = v.size();
        info.Notice.push_back(v.substr(i, j - i));
        i = j + 1;
      }
    }
  }
  // Texts longer than the limit are cut in bytes, which may split a multi-byte character. Each cut
  // is reported.
  auto couper = [&](std::string& s, size_t n) {
    if (s.size() > n) {
      s.resize(n);
      r_.Ajouter("texts cut to the length the score holds");
    }
  };
  for (std::string* s : {&info.Titre, &info.SousTitre, &info.Artiste, &info.Album, &info.Auteur, &info.Copyright,
                         &info.Tab, &info.Instructions})
    couper(*s, 255);
  return true;
}

// Chooses the duration the beat is written with: its type, dots and tuplet
// when the file gives them, else its length.
DureeEcrite DureeDe(const NoteLue& n, RapportMusicXml& r) {
  DureeEcrite d;
  if (n.Type != -99) {
    d.Duree = static_cast<int8_t>(n.Type);
    d.Pointe = n.Points >= 1;
    if (n.Points > 1) r.Ajouter("double-dotted notes (written dotted, a rest takes the rest)");
    d.NTolet = 1;
    if (n.Actual > 0 && n.Normal > 0 && n.Actual != n.Normal) {
      const int code = ToletDeRatio(n.Actual, n.Normal);
      if (code) d.NTolet = code;
      else r.Ajouter("tuplets the program cannot write (lengths rounded)");
      if (!code) return DureeDepuisTicks(n.Duree);
    }
    return d;
  }
  // Without a type, the length decides the written value, capped at 2880 ticks, a dotted whole
  // note.
  if (n.Duree > 1920 * 1.75 + kEps) r.Ajouter("notes longer than a dotted whole note (shortened)");
  return DureeDepuisTicks(std::min(n.Duree, 2880.0));
}

// Tracks and measures are added to the new score until it has one per part and nbMesures_
// measures. The insertions run with Bulk set, and numbering is redone once afterwards. Entetes
// runs before any track, so every measure has its signature before its beats are built.
void Importeur::Construire(cPartition& s) {
  s.NewScore(cInformations{});
  s.Bulk = true;
  for (int t = 2; t <= static_cast<int>(parties_.size()); ++t) s.InsererPisteApres(t - 1);
  for (int m = 2; m <= nbMesures_; ++m) s.InsererMesureApres(m - 1);
  s.Bulk = false;
  s.Renumeroter();
  for (int t = 1; t <= s.NbPistes(); ++t) s.ReinitialiserPiste(t, false);
  Entetes(s);
  for (int t = 1; t <= s.NbPistes(); ++t) Piste(s, t, parties_[static_cast<size_t>(t - 1)]);
  Paroles(s);
  // The tempo is set only when measure 1 carried one at its start. The score's key is taken from
  // measure 1's header.
  if (tempoInitial_ > 0) s.Tempo = tempoInitial_;
  s.Tonalite = s.Mesure(1)->Tonalite;
}

// Header values come from the first part only, and each value carries forward until a measure
// changes it. An ending runs from its start through its stop measure: started at 5 and stopped at
// 6, measures 5 and 6 get 1, and measure 7 gets 0.
void Importeur::Entetes(cPartition& s) {
  const PartieLue& p = parties_.front();
  int num = 4, den = 4, ton = 0, mode = 0;
  int fin = 0;
  for (int m = 1; m <= nbMesures_; ++m) {
    const MesureLue& ml = p.Mesures[static_cast<size_t>(m - 1)];
    cMesure& h = *s.Mesure(m);
    if (ml.SignNum > 0) {
      num = ml.SignNum;
      den = ml.SignDen;
    }
    if (ml.Tonalite > -100) ton = ml.Tonalite;
    if (ml.Mode >= 0) mode = ml.Mode;
    h.SignNum = static_cast<uint8_t>(num);
    h.SignDen = static_cast<uint8_t>(den);
    h.Tonalite = static_cast<int8_t>(ton);
    h.TonaliteMode = static_cast<uint8_t>(mode);
    h.RepetDebut = ml.RepetDebut;
    h.NbRenv = static_cast<uint8_t>(ml.Renvois);
    h.DoubleBarre = ml.DoubleBarre;
    if (ml.FinDebut) fin = ml.FinDebut;
    h.FinAlternative = static_cast<uint8_t>(fin);
    if (ml.FinArret) fin = 0;
    h.CalculerDuree();
    // A swing mark in any measure turns on the triplet feel for the whole score.
    if (ml.Swing) s.Informations.TripletFeel = true;
  }
  // Rehearsal marks of any part make the markers (one per measure).
  for (int m = 1; m <= nbMesures_; ++m) {
    // In each measure, the first part in order that has a rehearsal mark supplies the marker. Any
    // later mark is reported instead of being added.
    for (const PartieLue& q : parties_) {
      const MesureLue& ml = q.Mesures[static_cast<size_t>(m - 1)];
      bool pris = false;
      for (const Evenement& e : ml.Evenements) {
        if (e.Genre != Evenement::Repere) continue;
        if (s.Mesure(m)->Marker) {
          if (!pris) r_.Ajouter("second rehearsal marks in a measure");
          continue;
        }
        std::string nom = e.Texte.substr(0, std::min<size_t>(e.Texte.size(), cMarker::kLongueurMax));
        // The name is cut to the marker's length limit. A fixed colour is used when the mark gives
        // none.
        s.AjouterMarker(m, cMarker{nullptr, nom, e.Couleur >= 0 ? e.Couleur : 0x0000FF});
        pris = true;
      }
      if (pris) break;
    }
  }
}

void Importeur::Piste(cPartition& s, int t, PartieLue& p) {
  cPiste& piste = *s.Piste(t);
  // An empty part name keeps the track's default name.
  piste.Nom = p.Nom.empty() ? piste.Nom : p.Nom;
  if (piste.Nom.size() > static_cast<size_t>(cPiste::kLongueurNom)) {
    piste.Nom.resize(cPiste::kLongueurNom);
    r_.Ajouter("texts cut to the length the score holds");
  }
  if (p.Couleur >= 0) piste.Couleur = p.Couleur;
  // Channels: the file's, else the first channel no track uses (10 for drums).
  int canal = p.Canal;
  // With no channel in the file, a drum track takes 10. Any other track takes the lowest channel
  // no earlier track uses, skipping 10 and stopping at 16. If channels 1 and 2 are taken, the next
  // track gets 3.
  if (p.Percussion && !canal) canal = 10;
  if (!canal) {
    std::set<int> pris;
    for (int k = 1; k < t; ++k) pris.insert(s.Piste(k)->Channel);
    canal = 1;
    while (canal < 16 && (canal == 10 || pris.count(canal))) ++canal;
  }
  piste.Port = p.Port;
  piste.Channel = piste.ChannelE = canal;
  // The MIDI settings are indexed by port and channel, both 0-based here.
  MidiChannel& mc = s.MidiChannels[static_cast<size_t>(piste.Port - 1)][static_cast<size_t>(canal - 1)];
  if (p.Programme >= 0) mc.Instrument = p.Programme;
  if (p.Volume >= 0) mc.Volume = static_cast<uint8_t>(p.Volume);
  if (p.Pan >= 0) mc.Pan = static_cast<uint8_t>(p.Pan);
  if (p.Percussion) {
    piste.Batterie = true;
    piste.NbFrets = 87;
  } else if (p.Tab) {
    // The tuning is copied as read, and the model's slots beyond the string count are set to -1.
    piste.NbCordes = static_cast<int>(p.Accordage.size());
    for (int k = 0; k < MAX_CORDES; ++k) piste.Accordage[k] = k < piste.NbCordes ? p.Accordage[static_cast<size_t>(k)] : -1;
    piste.Capo = p.Capo;
  } else {
    // Without a tablature: a guitar, or a bass for a part that goes below it.
    int bas = 128;
    for (const MesureLue& m : p.Mesures)
      for (const NoteLue& n : m.Notes)
        if (n.Midi >= 0 && !n.Silence) bas = std::min(bas, n.Midi);
    if (bas < 40 && bas >= 28) {
      piste.NbCordes = 4;
      piste.Accordage = {43, 38, 33, 28, -1, -1, -1};
    }
  }
  // The current strings and tuning are also saved as the previous ones.
  piste.NbCordesPrec = piste.NbCordes;
  piste.AccordagePrec = piste.Accordage;
  nuance_ = NUANCE_DEFAUT;
  for (int m = 1; m <= nbMesures_; ++m) Mesure(s, t, m, p, p.Mesures[static_cast<size_t>(m - 1)]);
  if (!p.Tab && !p.Percussion) {
    // The count of normal and dead notes is taken before and after placement. Notes that
    // PlaceStrings could not place are gone afterwards, and the difference is reported.
    int avant = 0, apres = 0;
    auto compter = [&]() {
      int n = 0;
      for (int m = 1; m <= nbMesures_; ++m)
        for (const cAccord& a : s.MesurePiste(m, t)->Accords())
          for (int k = 1; k <= a.NbNotes(); ++k) n += a.Note(k)->TypeNote == NOTE_NORMALE || a.Note(k)->TypeNote == NOTE_MORTE;
      return n;
    };
    avant = compter();
    PlaceStrings(s, t, 1, nbMesures_);
    apres = compter();
    r_.Ajouter("notes no string of the instrument can play", avant - apres);
  }
  // Grace notes of placed parts take the string their main note moved to.
  for (const GraceAPlacer& g : graces_) {
    cAccord* a = s.MesurePiste(g.Mesure, t)->Accord(g.Accord);
    bool place = false, trouvee = false;
    for (int k = 1; a && k <= a->NbNotes() && !place; ++k) {
      cNote& n = *a->Note(k);
      if (!n.APresent()) continue;
      // The main note is found as the one whose open string plus fret gives the pitch recorded
      // before placement.
      const int ouvert = piste.Accordage[k - 1] + piste.Capo;
      if (ouvert + n.Case != g.MidiPrincipale) continue;
      trouvee = true;
      cEffet_Appogiature gr = g.Grace;
      const int d = g.MidiGrace - ouvert;
      // A dead grace note keeps Case -1. Any other grace takes its distance from the open string,
      // which must be 0–99.
      if (gr.Case >= 0) {
        if (d < 0 || d > 99) continue;
        gr.Case = static_cast<int8_t>(d);
      }
      n.EffetsNote.Ensure().GraceNote = Owned<cEffet_Appogiature>(gr);
      place = true;
    }
    if (!place)
      r_.Ajouter(trouvee ? "grace notes below the open string" : "grace notes with no main note to go to");
  }
  graces_.clear();
  for (int m = 1; m <= nbMesures_; ++m) s.MesurePiste(m, t)->CalculerRemplissage();
}

// The model's bend or tremolo-bar type for a sequence of MusicXML bends.
void Courbe(const std::vector<NoteLue::Bend>& bends, bool barre, Owned<cEffet_Bend>& cible) {
  std::vector<NoteLue::Bend> b;
  for (const auto& x : bends)
    if (x.Barre == barre) b.push_back(x);
  if (b.empty()) return;
  const double a = std::abs(b.front().Alter);
  int type = 0;
  const bool bas = b.front().Alter < 0;
  if (!barre) {
    // A pre-bend first gives a pre-bend, or a pre-bend and release when more bends follow.
    // Otherwise 3 or more bends, 2 bends and 1 bend give the three plain kinds.
    if (b[0].Mode == 1) type = b.size() > 1 ? BEND_PREBEND_RELEASE : BEND_PREBEND;
    else if (b.size() >= 3) type = BEND_BEND_RELEASE_BEND;
    else if (b.size() == 2) type = BEND_BEND_RELEASE;
    else type = BEND_BEND;
  } else {
    // For the bar, a downward first alter picks the downward form of each kind.
    if (b[0].Mode == 1) type = bas ? TREMOLO_RELEASE_UP : TREMOLO_RELEASE_DOWN;
    else if (b.size() >= 2) type = bas ? TREMOLO_DIP : TREMOLO_INVERTED_DIP;
    else type = bas ? TREMOLO_DIVE : TREMOLO_RETURN;
  }
  cEffet_Bend c;
  c.TypeBend = static_cast<uint8_t>(type);
  c.Valeur = static_cast<int>(std::lround(std::clamp(a, 0.0, 12.0) * 50));
  if (c.Valeur == 0) c.Valeur = 100;
  c.Points = cEffet_Bend::Preset(type, c.Valeur);
  cible = Owned<cEffet_Bend>(std::move(c));
}

// The measure is written in four steps. Notes are grouped into beats by voice, other voices are
// merged into the first, beats are written with rests filling the gaps, and then directions are
// attached. The nuances carried in nuance_ run on into the next measure.
void Importeur::Mesure(cPartition& s, int t, int m, PartieLue& p, MesureLue& ml) {
  cPiste& piste = *s.Piste(t);
  cMesurePiste& mp = *s.MesurePiste(m, t);
  const int nbCordes = piste.NbCordes;
  // The notes this track takes: those of the tablature staff when the part
  // doubles a notation staff with one.
  const bool filtrePortee = p.Tab && p.NbPortees > 1;
  std::string voixPrincipale;
  struct Groupe {
    double Debut = 0;
    std::vector<NoteLue*> Notes;  // first: the one whose duration the beat takes
    std::vector<NoteLue*> Graces;
    bool Silence = false, Vide = false;
  };
  std::vector<Groupe> principaux, autres;
  std::vector<NoteLue*> gracesEnAttente;
  Groupe* courant = nullptr;
  for (NoteLue& n : ml.Notes) {
    if (filtrePortee && n.Portee != p.PorteeTab) continue;
    // The measure's first voice is the voice of its first note that is neither a grace nor a
    // forward. If there is none, it is "1".
    if (voixPrincipale.empty() && !n.Grace && !n.Vide) voixPrincipale = n.Voix.empty() ? "1" : n.Voix;
  }
  if (voixPrincipale.empty()) voixPrincipale = "1";
  for (NoteLue& n : ml.Notes) {
    if (filtrePortee && n.Portee != p.PorteeTab) continue;
    const std::string v = n.Voix.empty() ? "1" : n.Voix;
    // Grace notes wait here and are attached to the next group that starts.
    if (n.Grace) {
      gracesEnAttente.push_back(&n);
      continue;
    }
    auto& liste = (v == voixPrincipale) ? principaux : autres;
    // A chord note joins the current group only if they share a start within kEps and neither is a
    // rest. Otherwise it starts a group of its own.
    if (n.Accord && courant && std::abs(courant->Debut - n.Debut) < kEps && !courant->Silence && !n.Silence) {
      courant->Notes.push_back(&n);
      continue;
    }
    // A zero-length note is dropped and reported, unless it is a whole-measure rest.
    if (n.Duree <= 0 && !n.Vide) {
      if (!n.SilenceMesure) {
        r_.Ajouter("notes without a length");
        continue;
      }
    }
    Groupe g;
    g.Debut = n.Debut;
    g.Silence = n.Silence;
    g.Vide = n.Vide;
    g.Notes.push_back(&n);
    g.Graces = std::move(gracesEnAttente);
    gracesEnAttente.clear();
    liste.push_back(std::move(g));
    courant = &liste.back();
  }
  if (!gracesEnAttente.empty()) r_.Ajouter("grace notes after the last note of a measure", static_cast<int>(gracesEnAttente.size()));
  // A measure holding only a whole-measure rest (or nothing): left empty.
  bool rien = true;
  // The measure counts as empty when the first voice has only whole-measure rests or placeholders
  // and the other voices have only rests or placeholders.
  for (const Groupe& g : principaux)
    if (!(g.Silence && g.Notes.front()->SilenceMesure) && !g.Vide) rien = false;
  for (const Groupe& g : autres)
    if (!g.Silence && !g.Vide) rien = false;
  // A measure holding one lone forward still gets written, so that its placeholder survives.
  const bool seulVide = principaux.size() == 1 && principaux.front().Vide;
  auto duree = [&](const Groupe& g) { return g.Notes.front()->Duree; };
  // Other voices: into a beat of the same start and length, or into a
  // stretch where the first voice is silent.
  for (Groupe& g : autres) {
    if (g.Silence || g.Vide) continue;
    bool pris = false;
    for (Groupe& q : principaux) {
      // A group of another voice with the same start and length as a first-voice group replaces
      // that group if it is a rest. Otherwise its notes and grace notes join that group.
      if (std::abs(q.Debut - g.Debut) < kEps && std::abs(duree(q) - duree(g)) < kEps && !q.Vide) {
        if (q.Silence) {
          q = g;
        } else {
          for (NoteLue* n : g.Notes) q.Notes.push_back(n);
          for (NoteLue* n : g.Graces) q.Graces.push_back(n);
        }
        pris = true;
        break;
      }
    }
    if (!pris) {
      const double a = g.Debut, b = g.Debut + duree(g);
      bool libre = true;
      for (const Groupe& q : principaux)
        if (!q.Vide && q.Debut < b - kEps && q.Debut + duree(q) > a + kEps) libre = false;
      if (libre) {
        principaux.push_back(g);
        pris = true;
      }
    }
    if (!pris) r_.Ajouter("notes of a second voice that do not fit the first (not taken)", static_cast<int>(g.Notes.size()));
  }
  // The sort is stable and compares with a tolerance, so groups starting within kEps of each other
  // keep their order.
  std::stable_sort(principaux.begin(), principaux.end(), [](const Groupe& a, const Groupe& b) { return a.Debut < b.Debut - kEps; });

  std::vector<std::pair<double, int>> nuances;
  for (const Evenement& e : ml.Evenements)
    if (e.Genre == Evenement::Nuance) nuances.emplace_back(e.Temps, e.Valeur);
  std::stable_sort(nuances.begin(), nuances.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t iNuance = 0;
  mp.Vider();
  if (rien && !seulVide) {
    mp.Reinitialiser();
  } else {
    double curseur = 0;
    std::vector<double> debuts;  // start of each beat
    // A beat is appended with a note slot on every string, all of them reset, and its start is
    // recorded in debuts. Past MAX_ACCORDS nothing is added and null is returned.
    auto nouveau = [&](DureeEcrite d, uint8_t statut) -> cAccord* {
      if (mp.NbAccords() >= MAX_ACCORDS) return nullptr;
      cAccord* a = mp.InsererAccordAvant(mp.NbAccords() + 1);
      a->Duree = d.Duree;
      a->Pointe = d.Pointe;
      a->NTolet = d.NTolet;
      a->CalculerDureeTicks();
      for (int k = 1; k <= nbCordes; ++k) a->InsererNote(k);
      a->ReinitialiserNotes();
      a->Statut = statut;
      debuts.push_back(curseur);
      curseur += a->DureeTicks;
      return a;
    };
    // Fills a gap with rests (or placeholders) of written lengths.
    auto combler = [&](double jusqua, uint8_t statut) {
      // Gaps of 14.5 ticks or less are left unfilled. Each piece is at most a dotted whole, and it
      // loses its dot if the dotted length would overshoot the gap.
      while (jusqua - curseur > 14.5) {
        DureeEcrite d = DureeDepuisTicks(std::min(jusqua - curseur, 1920.0 * 1.5));
        if (DureeEnTicks(d.Duree, d.Pointe, d.NTolet) > jusqua - curseur + kEps) d.Pointe = false;
        if (!nouveau(d, statut)) return;
      }
    };
    int perdus = 0;
    for (Groupe& g : principaux) {
      while (iNuance < nuances.size() && nuances[iNuance].first <= g.Debut + kEps) nuance_ = nuances[iNuance++].second;
      // A group that starts before the end of the previous beat cannot be written. Its notes are
      // counted and reported together.
      if (g.Debut < curseur - kEps) {
        perdus += static_cast<int>(g.Notes.size());
        continue;
      }
      combler(g.Debut, ACCORD_SILENCE);
      NoteLue& tete = *g.Notes.front();
      cAccord* a = nullptr;
      // A placeholder writes one beat of its length, capped at a dotted whole, and then fills the
      // rest of its length with more placeholders.
      if (g.Vide) {
        DureeEcrite d = DureeDepuisTicks(std::min(tete.Duree, 2880.0));
        a = nouveau(d, ACCORD_VIDE);
        if (a) combler(g.Debut + tete.Duree, ACCORD_VIDE);
        continue;
      }
      // A whole-measure rest is written as ordinary rests covering its length.
      if (g.Silence && tete.SilenceMesure) {
        combler(g.Debut + tete.Duree, ACCORD_SILENCE);
        continue;
      }
      a = nouveau(DureeDe(tete, r_), g.Silence ? ACCORD_SILENCE : ACCORD_NORMAL);
      if (!a) {
        perdus += static_cast<int>(g.Notes.size());
        continue;
      }
      // b, the beat's number, is the key used for lyrics and for deferred grace notes.
      const int b = a->Numero;
      // Directions and the like that fall on this beat come later; the notes now.
      cEffets_Accord ea;
      std::array<bool, MAX_CORDES + 1> pris{};
      std::vector<std::pair<NoteLue*, int>> places;  // note and its string
      if (!g.Silence) {
        // Tablature notes keep their string; the others take the first free ones.
        for (NoteLue* n : g.Notes) {
          // Tablature and drum notes keep their own string when it exists on the track and is
          // still free. A second note asking for the same string waits for the pass below.
          if ((p.Tab || p.Percussion) && n->Corde >= 1 && n->Corde <= nbCordes && !pris[n->Corde]) {
            pris[n->Corde] = true;
            places.emplace_back(n, n->Corde);
          }
        }
        // The remaining notes take the free strings in order from string 1. Any note left over
        // when every string is used is reported.
        for (NoteLue* n : g.Notes) {
          bool deja = false;
          for (auto& pl : places) deja = deja || pl.first == n;
          if (deja) continue;
          int c = 1;
          while (c <= nbCordes && pris[c]) ++c;
          if (c > nbCordes) {
            r_.Ajouter("notes beyond the strings of the instrument at one time");
            continue;
          }
          pris[c] = true;
          places.emplace_back(n, c);
        }
      }
      for (auto [n, c] : places) {
        cNote& note = *a->Note(c);
        // A drum note's fret is the key mapped from its instrument id, else its pitch, clamped to
        // 0–99.
        if (p.Percussion) {
          int son = -1;
          auto it = p.Sons.find(n->Instrument);
          if (it != p.Sons.end()) son = it->second;
          else if (n->Midi >= 0) son = n->Midi;
          note.Case = static_cast<uint8_t>(std::clamp(son, 0, 99));
        } else if (p.Tab && n->Frette >= 0 && c == n->Corde) {
          note.Case = static_cast<uint8_t>(std::clamp(n->Frette, 0, 99));
        } else if (n->Midi >= 0) {
          const int d = n->Midi - piste.Accordage[c - 1] - piste.Capo;
          note.Case = static_cast<uint8_t>(d);  // wraps as the placement expects
          if (p.Tab) r_.Ajouter("tablature notes without a string and fret (strings placed again)");
        } else {
          r_.Ajouter("notes without a pitch");
          continue;
        }
        // A tie end makes the note tied, even if it is also marked dead.
        note.TypeNote = n->LieeFin ? NOTE_LIEE : n->Morte ? NOTE_MORTE : NOTE_NORMALE;
        note.Sugeree = n->Fantome;
        note.Accentuee = n->Accent;
        note.DoigteMG = static_cast<int8_t>(n->DoigteMG);
        note.DoigteMD = static_cast<int8_t>(n->DoigteMD);
        // A chord note written with a different value than the beat gets its own duration.
        if (n != &tete) {
          DureeEcrite d = DureeDe(*n, r_);
          if (d.Duree != a->Duree || d.Pointe != a->Pointe || d.NTolet != a->NTolet) {
            note.DureeIndep = true;
            note.Duree = d.Duree;
            note.Pointe = d.Pointe;
            note.NTolet = static_cast<uint8_t>(d.NTolet);
            note.CalculerDureeTicks();
          }
        }
        // Dynamics: the marks met so far in the part, a note's own mark last.
        if (n->Nuance) nuance_ = n->Nuance;
        note.Nuance = static_cast<uint8_t>(nuance_);
        cEffets_Note e;
        Courbe(n->Bends, false, e.Bend);
        e.HOPO = n->Hopo;
        if (n->Slide) e.Slide = static_cast<int8_t>(n->Slide == 1 ? SLIDE_SHIFT : SLIDE_LEGATO);
        else if (n->SlideArt) e.Slide = static_cast<int8_t>(n->SlideArt);
        e.LetRing = n->LetRing;
        e.Staccato = n->Staccato;
        e.PalmMute = n->PalmMute;
        e.Vibrato = n->Vibrato;
        e.Harmonic = static_cast<uint8_t>(n->Harmonique);
        e.TremoloPicking = static_cast<uint8_t>(n->Tremolo);
        if (n->Trille) {
          // The trill's fret is the note's fret plus the step, at most 99. 8 or more beats give
          // period 3, 4 to 7 give 2, and fewer give 1.
          e.TrillCase = static_cast<int8_t>(std::min(99, note.Case + n->TrillePas));
          const int bt = n->TrilleBattements;
          e.TrillPeriode = static_cast<uint8_t>(bt >= 8 ? 3 : bt >= 4 ? 2 : 1);
        }
        // An effects object is attached only when some effect is set.
        if (!e.EstVide()) note.EffetsNote = Owned<cEffets_Note>(std::move(e));
        // Beat effects from any of its notes.
        Courbe(n->Bends, true, ea.TremoloBar);
        ea.WideVibrato = ea.WideVibrato || n->VibratoLarge;
        ea.FadeIn = ea.FadeIn || n->FadeIn;
        if (n->Tap) ea.TapSlapPop = 1;
        if (n->Slap) ea.TapSlapPop = 2;
        if (n->Pop) ea.TapSlapPop = 3;
        if (n->BasHaut) ea.PickStroke = 1;
        if (n->HautBas) ea.PickStroke = 2;
        if (n->Arpege == 1) ea.BrushDown = 2;
        if (n->Arpege == 2) ea.BrushUp = 2;
        // Only the first track with lyrics keeps them. A new line name takes the next index up to
        // NB_LIGNES_PAROLES, and a second syllable for the same beat and line is dropped.
        for (auto& [ligne, sy] : n->Paroles) {
          auto it = std::find(lignes_.begin(), lignes_.end(), ligne);
          if (pisteParoles_ == 0) pisteParoles_ = t;
          if (pisteParoles_ != t) {
            r_.Ajouter("lyrics of a second part");
            continue;
          }
          if (it == lignes_.end()) {
            if (lignes_.size() >= NB_LIGNES_PAROLES) {
              r_.Ajouter("lyric lines beyond the fifth");
              continue;
            }
            lignes_.push_back(ligne);
            it = lignes_.end() - 1;
          }
          const int k = static_cast<int>(it - lignes_.begin()) + 1;
          auto& v = syllabes_[{m, b, k}];
          if (v.empty()) v.emplace_back(k, sy);
        }
      }
      // Rests carry beat marks too.
      if (g.Silence) {
        NoteLue* n = &tete;
        if (n->BasHaut) ea.PickStroke = 1;
        if (n->HautBas) ea.PickStroke = 2;
        if (n->Tap) ea.TapSlapPop = 1;
        if (n->Slap) ea.TapSlapPop = 2;
        if (n->Pop) ea.TapSlapPop = 3;
        ea.FadeIn = n->FadeIn;
        ea.WideVibrato = n->VibratoLarge;
        if (n->Arpege == 1) ea.BrushDown = 2;
        if (n->Arpege == 2) ea.BrushUp = 2;
      }
      if (!ea.EstVide()) a->EffetsAccord = Owned<cEffets_Accord>(std::move(ea));
      // A beat whose notes all failed, for example for lack of a pitch, becomes a rest.
      if (a->Statut == ACCORD_NORMAL) {
        bool present = false;
        for (int k = 1; k <= a->NbNotes(); ++k) present = present || a->Note(k)->APresent();
        if (!present) a->Statut = ACCORD_SILENCE;
      }
      // Grace notes go to the main note on their string.
      int ordre = 0;
      for (NoteLue* gn : g.Graces) {
        cEffet_Appogiature gr;
        gr.Case = static_cast<int8_t>(gn->Morte ? -1 : 0);
        gr.Nuance = static_cast<uint8_t>(gn->Nuance ? gn->Nuance : nuance_);
        // A slide takes precedence over a hammer-on, and a hammer-on over a bend.
        gr.Transition = gn->SlideGrace ? 1 : gn->HopoGrace ? 3 : !gn->Bends.empty() ? 2 : 0;
        // The grace length comes from its written type alone, in three steps.
        gr.Duree = static_cast<uint8_t>(gn->Type >= 4 ? 1 : gn->Type == 3 ? 2 : 3);
        NoteLue* principale = nullptr;
        int corde = 0;
        for (auto [n, c] : places)
          if ((p.Tab || p.Percussion) && gn->Corde == c) {
            principale = n;
            corde = c;
          }
        if (!principale && ordre < static_cast<int>(places.size())) {
          principale = places[static_cast<size_t>(ordre)].first;
          corde = places[static_cast<size_t>(ordre)].second;
        }
        ++ordre;
        if (!principale) {
          // The model holds one grace note per note.
          r_.Ajouter(places.empty() ? "grace notes with no main note to go to" : "grace notes beyond one per note");
          continue;
        }
        cNote& note = *a->Note(corde);
        if (note.EffetsNote && note.EffetsNote->GraceNote) {
          r_.Ajouter("grace notes beyond one per string");
          continue;
        }
        if (p.Tab || p.Percussion) {
          if (!gn->Morte) {
            // The grace fret is the drum key, else the written fret, else the pitch less the open
            // string. It must end up between 0 and 99.
            int fr = p.Percussion ? (p.Sons.count(gn->Instrument) ? p.Sons[gn->Instrument] : std::max(0, gn->Midi))
                                  : gn->Frette >= 0 ? gn->Frette
                                                    : gn->Midi - piste.Accordage[corde - 1] - piste.Capo;
            if (fr < 0 || fr > 99) {
              r_.Ajouter("grace notes below the open string");
              continue;
            }
            gr.Case = static_cast<int8_t>(fr);
          }
          note.EffetsNote.Ensure().GraceNote = Owned<cEffet_Appogiature>(gr);
        } else if (principale->Midi >= 0) {
          graces_.push_back({m, b, principale->Midi, gn->Midi, gr});
        }
      }
      // Rests fill the stretch from the end of this beat to the end of its head note's length.
      combler(g.Debut + tete.Duree, ACCORD_SILENCE);
    }
    if (perdus) r_.Ajouter("notes overlapping the beat before them (not taken)", perdus);
    // A measure in which no beat could be written is reset to its empty state.
    if (mp.NbAccords() == 0) mp.Reinitialiser();
    // Directions, chord symbols, tempo and mix changes go to the beat at or after their time.
    auto beatA = [&](double temps) -> cAccord* {
      for (size_t i = 0; i < debuts.size() && i < static_cast<size_t>(mp.NbAccords()); ++i)
        if (debuts[i] >= temps - kEps) return mp.Accord(static_cast<int>(i) + 1);
      return nullptr;
    };
    for (const Evenement& e : ml.Evenements) {
      if (e.Genre == Evenement::Repere || e.Genre == Evenement::Nuance) continue;
      // A tempo at the very start of measure 1 becomes the score's tempo, and only the first of
      // them counts. Any other tempo becomes a mix event on its beat.
      if (e.Genre == Evenement::Tempo && m == 1 && e.Temps < kEps) {
        if (tempoInitial_ < 0) tempoInitial_ = e.Valeur;
        continue;
      }
      cAccord* a = beatA(e.Temps);
      if (!a) {
        r_.Ajouter("directions after the last beat of a measure");
        continue;
      }
      switch (e.Genre) {
        case Evenement::Mots: {
          // Several words on one beat are joined with a space and then cut to the text limit.
          std::string texte = a->Texte ? a->Texte->Texte + " " + e.Texte : e.Texte;
          if (texte.size() > static_cast<size_t>(cTexte::kLongueurMax)) {
            texte.resize(cTexte::kLongueurMax);
            r_.Ajouter("texts cut to the length the score holds");
          }
          a->Texte = Owned<cTexte>(cTexte{texte});
          break;
        }
        case Evenement::Tempo: a->MixEvent.Ensure().MixTempo = e.Valeur; break;
        case Evenement::Mix: {
          cTableMixEvent& mix = a->MixEvent.Ensure();
          pugi::xml_node mi = e.Noeud;
          if (mi.child("midi-program")) mix.MixInstrument = static_cast<int8_t>(std::clamp(Entier(mi.child("midi-program"), 1) - 1, 0, 127));
          // Volume and pan use the same scaling as the part list.
          if (mi.child("volume")) mix.MixValues[cTableMixEvent::VOLUME] = static_cast<int8_t>(std::clamp(static_cast<int>(std::lround(Reel(mi.child("volume")) / 6.25)), 0, 16));
          if (mi.child("pan")) mix.MixValues[cTableMixEvent::PAN] = static_cast<int8_t>(std::clamp(static_cast<int>(std::lround(Reel(mi.child("pan")) / 11.25)) + 8, 0, 16));
          break;
        }
        case Evenement::Harmonie: {
          pugi::xml_node h = e.Noeud;
          ChordRecord c;
          if (pugi::xml_node ro = h.child("root")) {
            const std::string st = Trim(ro.child_value("root-step"));
            const int d = st.size() == 1 ? DemiTonsDeStep(st[0]) : -1;
            const int alt = static_cast<int>(std::lround(Reel(ro.child("root-alter"))));
            // The root is the step's semitones plus the alteration, kept within 0–11: a sum of -1
            // gives 11. Any flat alteration marks the root as flat.
            if (d >= 0) c.Tonique = static_cast<uint8_t>(((d + alt) % 12 + 12) % 12);
            c.Diese = alt < 0 ? 0 : 1;
          } else if (!h.child("function") && !h.child("numeral")) {
            r_.Ajouter("chord symbols without a root");
            break;
          }
          pugi::xml_node k = h.child("kind");
          const std::string kind = Trim(k.child_value());
          c.Nom = k.attribute("text") ? std::string(k.attribute("text").value()) : std::string();
          // When Tonique is still 12 and a function is given, the function's text becomes the
          // chord's name.
          if (c.Tonique == 12 && h.child("function")) c.Nom = Trim(h.child_value("function"));
          if (c.Nom.size() > static_cast<size_t>(ChordRecord::kLongueurNom)) c.Nom.resize(ChordRecord::kLongueurNom);
          int type = -1;
          // The first kKinds entry equal to the kind sets the type. A kind found in kEtendus then
          // overrides it and also sets the extension.
          for (int i = 0; i < 15; ++i)
            if (kind == kKinds[i] && type < 0) type = i;
          // The ninth, eleventh and thirteenth kinds: the seventh chord and an extension.
          static const std::pair<const char*, std::pair<int, int>> kEtendus[] = {
              {"dominant-ninth", {1, 1}}, {"major-ninth", {2, 1}}, {"minor-ninth", {5, 1}},
              {"dominant-11th", {1, 2}},  {"major-11th", {2, 2}},  {"minor-11th", {5, 2}},
              {"dominant-13th", {1, 3}},  {"major-13th", {2, 3}},  {"minor-13th", {5, 3}},
              {"diminished-seventh", {12, 0}}, {"augmented-seventh", {13, 0}}, {"half-diminished", {5, 0}}};
          for (const auto& [nom, te] : kEtendus)
            if (kind == nom) {
              type = te.first;
              c.Extension = static_cast<uint8_t>(te.second);
            }
          if (type < 0) {
            type = 0;
            if (kind != "none" && kind != "other") r_.Ajouter("chord kinds the program has no type for (read as major)");
          }
          for (pugi::xml_node dg = h.child("degree"); dg; dg = dg.next_sibling("degree")) {
            const int v = Entier(dg.child("degree-value"));
            const int alt = static_cast<int>(std::lround(Reel(dg.child("degree-alter"))));
            const std::string dt = Trim(dg.child_value("degree-type"));
            const uint8_t code = static_cast<uint8_t>(alt < 0 ? 1 : alt > 0 ? 2 : 0);
            // An added seventh on type 8 or 9 moves it to type 10 or 11. An added 9, 11 or 13 sets
            // extension 1, 2 or 3, and each alteration is coded 1 for flat and 2 for sharp.
            if (v == 7 && dt == "add" && (type == 8 || type == 9)) type += 2;
            else if (dt == "add" && (v == 9 || v == 11 || v == 13)) {
              c.Extension = static_cast<uint8_t>((v - 7) / 2);
              c.AlterationExtension = code;
            } else if (v == 5 && dt == "alter") c.AlterationQuinte = code;
            else if (v == 9 && dt == "alter") c.AlterationNeuvieme = code;
            else if (v == 11 && dt == "alter") c.AlterationOnzieme = code;
            else r_.Ajouter("chord degrees the program cannot write");
          }
          c.TypeAccord = static_cast<uint8_t>(type);
          if (pugi::xml_node ba = h.child("bass")) {
            const std::string st = Trim(ba.child_value("bass-step"));
            const int d = st.size() == 1 ? DemiTonsDeStep(st[0]) : -1;
            // The bass is kept within 0–11, the same way as the root. A chord with no bass gets
            // -1.
            if (d >= 0) c.Basse = ((d + static_cast<int>(std::lround(Reel(ba.child("bass-alter"))))) % 12 + 12) % 12;
          } else {
            c.Basse = -1;
          }
          if (pugi::xml_node f = h.child("frame")) {
            c.Frette = std::clamp(Entier(f.child("first-fret"), 1), 1, 30);
            // Barres: a start and a stop on the same fret, in either order.
            std::map<int, std::pair<int, int>> barres;
            for (pugi::xml_node fn = f.child("frame-note"); fn; fn = fn.next_sibling("frame-note")) {
              const int corde = Entier(fn.child("string"));
              const int fr = Entier(fn.child("fret"), -1);
              // Frame notes whose string is not on the track, or whose fret is outside 0–30, are
              // skipped.
              if (corde < 1 || corde > nbCordes || fr < 0 || fr > 30) continue;
              c.Cases[corde - 1] = fr;
              const std::string doigt = Trim(fn.child_value("fingering"));
              if (doigt == "t" || doigt == "T") c.Doigte[corde - 1] = 0;
              else if (doigt.size() == 1 && doigt[0] >= '1' && doigt[0] <= '4') c.Doigte[corde - 1] = static_cast<uint8_t>(doigt[0] - '0');
              if (pugi::xml_node ba = fn.child("barre")) {
                const std::string bt = ba.attribute("type").value();
                // A barre needs a start string and a stop string on the same fret, in either
                // order. The smaller string becomes its start, and at most five barres are kept.
                auto& [debut, fin] = barres.try_emplace(fr, 0, 0).first->second;
                (bt == "start" ? debut : fin) = corde;
              }
            }
            for (const auto& [fr, bornes] : barres) {
              if (!bornes.first || !bornes.second || c.NbBarres >= 5) continue;
              c.BarreCase[c.NbBarres] = static_cast<uint8_t>(fr);
              c.BarreDebut[c.NbBarres] = static_cast<uint8_t>(std::min(bornes.first, bornes.second));
              c.BarreFin[c.NbBarres] = static_cast<uint8_t>(std::max(bornes.first, bornes.second));
              ++c.NbBarres;
            }
          }
          // A beat keeps only its first chord symbol.
          if (a->Diagramme) r_.Ajouter("second chord symbols on a beat");
          else a->Diagramme = Owned<cDiagramme>(cDiagramme{c});
          break;
        }
        default: break;
      }
    }
  }
  // Dynamics marks keep running across measures.
  for (; iNuance < nuances.size(); ++iNuance) nuance_ = nuances[iNuance].second;
}

// The lyrics track's beats are walked in order, and each syllable is written at its place. "- "
// stands for every struck beat between syllables, so syllables on beats 1 and 3 with beat 2 struck
// but silent give "la - li". PlacerParoles then reads the text back.
void Importeur::Paroles(cPartition& s) {
  if (!pisteParoles_ || syllabes_.empty()) return;
  cInformations& info = s.Informations;
  info.LyricsTrack = pisteParoles_;
  // Each line is rebuilt as text that places the same syllables on the same
  // beats: a struck beat without a syllable gets a lone "-".
  for (int k = 1; k <= static_cast<int>(lignes_.size()); ++k) {
    std::string texte;
    int debut = 0;
    int attente = 0;  // struck beats since the last syllable
    bool hors = false;
    for (int m = 1; m <= s.NbMesures(); ++m) {
      const cMesurePiste& mp = *s.MesurePiste(m, pisteParoles_);
      for (int b = 1; b <= mp.NbAccords(); ++b) {
        const cAccord& a = *mp.Accord(b);
        auto it = syllabes_.find({m, b, k});
        // A beat counts as struck when it is a normal beat with at least one note that is neither
        // empty nor tied.
        bool frappe = a.Statut == ACCORD_NORMAL;
        if (frappe) {
          frappe = false;
          for (int i = 1; i <= a.NbNotes(); ++i)
            frappe = frappe || (a.Note(i)->TypeNote != NOTE_VIDE && a.Note(i)->TypeNote != NOTE_LIEE);
        }
        if (it == syllabes_.end()) {
          // Struck beats before the first syllable count for nothing, because LyricsMeasure
          // already gives the start.
          if (frappe && debut) ++attente;
          continue;
        }
        // A syllable on a beat that is not struck is dropped, and this is reported once per line.
        if (!frappe) {
          hors = true;
          continue;
        }
        if (!debut) debut = m;
        for (; attente > 0; --attente) texte += "- ";
        std::string syl = it->second.front().second.Texte;
        // A syllable is cut at the separators the placing reads.
        for (char& ch : syl)
          if (ch == ' ' || ch == '-' || ch == '\r' || ch == '\n' || ch == '[' || ch == ']') ch = '_';
        texte += syl;
        // A syllable followed by a hyphen joins onto the next one, and otherwise a space separates
        // them.
        texte += it->second.front().second.Suite ? "-" : " ";
      }
    }
    while (!texte.empty() && texte.back() == ' ') texte.pop_back();
    if (hors) r_.Ajouter("lyric syllables on rests or tied notes");
    info.LyricsText[static_cast<size_t>(k - 1)] = texte;
    // The line starts at the measure of its first syllable. A line without syllables starts at
    // measure 1.
    info.LyricsMeasure[static_cast<size_t>(k - 1)] = std::max(1, debut);
  }
  PlacerParoles(s);
}

}  // namespace

// The import is built in a fresh score with a fresh report. Only on success are they copied into
// score and rapport, so a refused file leaves both untouched.
bool ImporterMusicXml(std::string_view texte, cPartition& score, RapportMusicXml& rapport, std::string& erreur) {
  if (texte.size() > TAILLE_MAX_MUSICXML) {
    erreur = "the file is larger than 64 MB";
    return false;
  }
  pugi::xml_document doc;
  // encoding_auto lets pugixml detect the encoding from the byte-order mark or the XML
  // declaration.
  pugi::xml_parse_result res = doc.load_buffer(texte.data(), texte.size(), pugi::parse_default, pugi::encoding_auto);
  if (!res) {
    int ligne = 1;
    // The line number is found by counting newlines up to the parser's error offset.
    for (ptrdiff_t i = 0; i < res.offset && i < static_cast<ptrdiff_t>(texte.size()); ++i) ligne += texte[static_cast<size_t>(i)] == '\n';
    erreur = "not a well-formed XML file (line " + std::to_string(ligne) + ": " + res.description() + ")";
    return false;
  }
  pugi::xml_node racine = doc.document_element();
  const std::string nom = racine.name();
  if (nom == "score-timewise") {
    erreur = "timewise MusicXML is not supported (only partwise scores are read)";
    return false;
  }
  if (nom != "score-partwise") {
    erreur = nom.empty() ? "not a MusicXML score (no root element)"
                         : "not a MusicXML score (the document is <" + nom.substr(0, 40) + ">)";
    return false;
  }
  cPartition neuf;
  RapportMusicXml local;
  Importeur imp(local);
  if (!imp.Lire(racine, neuf, erreur)) return false;
  // The chord list is emptied after the copy, and the caller's earlier report is replaced rather
  // than added to.
  score.CopierDepuis(neuf);
  score.ChordList.clear();
  rapport = local;
  return true;
}

}  // namespace fw::files
