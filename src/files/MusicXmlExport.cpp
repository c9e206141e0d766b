// MusicXML export: a partwise document, a part per track. Fretted tracks get
// one tablature staff whose staff-details hold the tuning of every string
// and the capo; every note carries its pitch and, in <technical>, its
// string and fret. Drum tracks become percussion parts of unpitched notes,
// one score instrument per drum sound.
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>

#include "files/MusicXml.h"
#include "files/MusicXmlCommon.h"
#include "model/Frets.h"
#include "model/Lyrics.h"

namespace fw::files {

using namespace mxml;

// Turns a score into a MusicXML 4.0 partwise document as one string, and counts in a
// RapportMusicXml the features that have no MusicXML form. ExporterMusicXml builds an Exporteur,
// over a copy with placed lyrics when there are lyrics to place. Exporteur::Ecrire first fixes the
// divisions per quarter and then writes the header, the part list and every part. Each part goes
// measure by measure and beat by beat through Accord, which writes the beat's harmony, words and
// mix, then its grace notes, then either its notes or a rest. Ties, slides, hammer-ons, grace
// transitions, syllables, dynamics and tuplet brackets live in per-string or per-part members, so
// each note depends on the notes written before it in the same part. The part list must be written
// before any part, because mix changes refer to instrument ids it records.
void RapportMusicXml::Ajouter(const std::string& quoi, int n) {
  if (n <= 0) return;
  auto [it, nouveau] = comptes_.emplace(quoi, 0);
  if (nouveau) ordre_.push_back(quoi);
  it->second += n;
}

// A label that was never added reads as 0.
int RapportMusicXml::Compte(const std::string& quoi) const {
  auto it = comptes_.find(quoi);
  return it == comptes_.end() ? 0 : it->second;
}

// One "label: count" line per label, in the order each label was first added with a positive
// count.
std::vector<std::string> RapportMusicXml::Lignes() const {
  std::vector<std::string> r;
  for (const std::string& q : ordre_) r.push_back(q + ": " + std::to_string(comptes_.at(q)));
  return r;
}

// The comparison is exact, so an upper-case ".XML" does not match.
bool EstExtensionMusicXml(const std::string& e) { return e == ".musicxml" || e == ".xml" || e == ".mxl"; }

namespace {

// %.4f always prints a dot, so the trailing-zero loop stops at it and never eats zeros of the
// integer part: 100.0 gives "100.0000", then "100.", then "100"; 0.5 gives "0.5". A tiny negative
// value such as -0.00001 prints "-0.0000" and shrinks to "-0", which is returned as "0".
std::string Decimal(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", v);
  std::string s = b;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// The int holds red in its low byte and blue in its high byte, so the bytes are printed in
// reverse: 0x0000FF gives "#FF0000". Eight bytes hold '#', six hex digits and the terminator.
std::string Couleur(int32_t bgr) {
  char b[8];
  std::snprintf(b, sizeof b, "#%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return b;
}

pugi::xml_node Ajouter(pugi::xml_node parent, const char* nom) { return parent.append_child(nom); }
// The string overload stores the text as given; the long overload below stores a number, and int
// arguments choose it.
pugi::xml_node Texte(pugi::xml_node parent, const char* nom, const std::string& valeur) {
  pugi::xml_node n = parent.append_child(nom);
  n.text().set(valeur.c_str());
  return n;
}
pugi::xml_node Texte(pugi::xml_node parent, const char* nom, long valeur) {
  pugi::xml_node n = parent.append_child(nom);
  n.text().set(static_cast<long long>(valeur));
  return n;
}

// Element groups of <notations> are made on first use.
struct Notations {
  // Only the note is set here; the other handles stay null until the matching accessor creates the
  // element. Technical, Articulations and Ornaments each create <notations> first if needed, so
  // one note never gets two of any group.
  explicit Notations(pugi::xml_node parent) : note(parent) {}
  pugi::xml_node note;
  pugi::xml_node n, tech, art, orn;
  pugi::xml_node Racine() { return n ? n : (n = note.append_child("notations")); }
  pugi::xml_node Technical() { return tech ? tech : (tech = Racine().append_child("technical")); }
  pugi::xml_node Articulations() { return art ? art : (art = Racine().append_child("articulations")); }
  pugi::xml_node Ornaments() { return orn ? orn : (orn = Racine().append_child("ornaments")); }
};

// False when the stored points differ from the shape the type and value would produce, that is for
// a curve edited by hand.
bool EstPreset(const cEffet_Bend& b) { return b.Points == cEffet_Bend::Preset(b.TypeBend, b.Valeur); }

// Bend elements in the order MusicXML reads them (bend, release, bend...).
void EcrireBend(pugi::xml_node tech, const cEffet_Bend& b, bool barre) {
  // Valeur / 50 is the bend-alter in semitones: a Valeur of 100 writes 2 (a whole tone), 50 writes
  // 1. The sign comes from the type, so dives and dips are written with negative alters.
  const double a = std::abs(b.Valeur) / 50.0;
  struct Pas {
    double alter;
    int mode;  // 0 bend, 1 pre-bend, 2 release
  };
  // Each step becomes one <bend>; mode 1 adds <pre-bend> and mode 2 adds <release>.
  std::vector<Pas> pas;
  switch (b.TypeBend) {
    case BEND_BEND: pas = {{a, 0}}; break;
    case BEND_BEND_RELEASE: pas = {{a, 0}, {-a, 2}}; break;
    case BEND_BEND_RELEASE_BEND: pas = {{a, 0}, {-a, 2}, {a, 0}}; break;
    case BEND_PREBEND: pas = {{a, 1}}; break;
    case BEND_PREBEND_RELEASE: pas = {{a, 1}, {-a, 2}}; break;
    case TREMOLO_DIP: pas = {{-a, 0}, {a, 2}}; break;
    case TREMOLO_DIVE: pas = {{-a, 0}}; break;
    case TREMOLO_RELEASE_UP: pas = {{-a, 1}, {a, 2}}; break;
    case TREMOLO_INVERTED_DIP: pas = {{a, 0}, {-a, 2}}; break;
    case TREMOLO_RETURN: pas = {{a, 0}}; break;
    case TREMOLO_RELEASE_DOWN: pas = {{a, 1}, {-a, 2}}; break;
    // Types not listed write nothing at all.
    default: return;
  }
  for (const Pas& p : pas) {
    pugi::xml_node e = tech.append_child("bend");
    Texte(e, "bend-alter", Decimal(p.alter));
    if (p.mode == 1) e.append_child("pre-bend");
    if (p.mode == 2) e.append_child("release");
    // with-bar marks the shape as a tremolo-bar action rather than a string bend.
    if (barre) e.append_child("with-bar");
  }
}

// Used once per export: Ecrire must run before anything else, since it sets divisions_ and every
// duration goes through Divisions. The per-part members are reset in Partie, and the tuplet
// bracket is reset in each measure.
class Exporteur {
 public:
  Exporteur(const cPartition& s, RapportMusicXml& r) : s_(s), r_(r) {}
  std::string Ecrire();

 private:
  void Entete(pugi::xml_node racine);
  void ListeParties(pugi::xml_node racine);
  void Partie(pugi::xml_node racine, int t);
  void Attributs(pugi::xml_node mesure, int t, int m);
  void Barres(pugi::xml_node mesure, int m, bool gauche);
  void Accord(pugi::xml_node mesure, int t, int m, int b);
  void Harmonie(pugi::xml_node mesure, const ChordRecord& c, const cPiste& p);
  void Mix(pugi::xml_node mesure, int t, const cTableMixEvent& mix);
  void Note(pugi::xml_node mesure, int t, int m, int b, int s, bool accordSuite, bool premiere);
  void GraceNote(pugi::xml_node mesure, int t, const cAccord& a, const cNote& n, bool accordSuite);
  void Duree(pugi::xml_node note, const cAccord& a, const cNote* n);
  void Hauteur(pugi::xml_node note, const cPiste& p, int corde, int frette, bool morte);
  void Compter(const cAccord& a, const cPiste& p);
  void Tuplet(Notations& no, const cAccord& a);
  // Fractions count quarter notes. The truncating division is exact because Ecrire made divisions_
  // a multiple of every reduced denominator: with divisions_ 6, an eighth (1/2) gives 3 and a
  // triplet eighth (1/3) gives 2.
  long Divisions(Fraction f) const { return f.Num * divisions_ / f.Den; }
  // The slot of string s in the beat that follows beat b of measure m.
  const cNote* NoteSuivante(int t, int m, int b, int s) const;

  const cPartition& s_;
  RapportMusicXml& r_;
  long divisions_ = 1;
  // Only sizes the output buffer; it does not change what is written.
  long nbNotes_ = 0;  // notes and beats, for the size of the text
  // True in flat keys, so notes are spelled with flats; set again in every measure.
  bool bemols_ = false;
  // The last dynamic written in this part; a note writes <dynamics> only when its own differs.
  int nuance_ = NUANCE_DEFAUT;
  // The tuplet bracket open in the current measure: code and ticks left.
  int toletOuvert_ = 0;
  double toletReste_ = 0;
  // Per lyric line: the last syllable ended with a hyphen, so the next is a middle or an end.
  std::array<bool, NB_LIGNES_PAROLES> syllabeOuverte_{};
  // Indexed by string number, 1 to MAX_CORDES, hence the extra slot.
  std::array<int, MAX_CORDES + 1> slideOuvert_{};  // 0 none, 1 glissando, 2 slide
  std::array<int, MAX_CORDES + 1> hopoOuvert_{};  // 0 none, 1 hammer-on, 2 pull-off
  // Filled by ListeParties, indexed by track - 1; mix changes use it as the id of their
  // midi-instrument.
  std::vector<std::string> premierInstrument_;  // per track, the id sounds refer to
  // Holds the grace's Transition code: 1 slide, 2 bend, 3 hammer-on.
  std::array<int, MAX_CORDES + 1> graceOuverte_{};  // the grace's transition to close on the main note
};

std::string Exporteur::Ecrire() {
  // The divisions of a quarter that write every length of the score exactly.
  long div = 1;
  nbNotes_ = 0;
  // Each length is reduced first, so only its real denominator enters the LCM.
  auto prendre = [&](Fraction f) { div = std::lcm(div, Reduire(f).Den); };
  for (int m = 1; m <= s_.NbMesures(); ++m) {
    const cMesure& h = *s_.Mesure(m);
    // A measure lasts 4 * num / den quarters: 7/8 gives 28/8 = 7/2, so 2 joins the LCM. Measures
    // with a zero denominator are skipped.
    if (h.SignDen > 0) prendre({4L * h.SignNum, h.SignDen});
    for (int t = 1; t <= s_.NbPistes(); ++t) {
      for (const cAccord& a : s_.MesurePiste(m, t)->Accords()) {
        // Grace notes are left out because they carry no duration.
        prendre(FractionDuree(a.Duree, a.Pointe, a.NTolet));
        ++nbNotes_;
        for (int k = 1; k <= a.NbNotes(); ++k) {
          const cNote& n = *a.Note(k);
          // nbNotes_ counts every beat plus each present note.
          nbNotes_ += n.APresent();
          if (n.DureeIndep) prendre(FractionDuree(n.Duree, n.Pointe, n.NTolet));
        }
      }
    }
  }
  divisions_ = div;
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  // The public DTD id tells readers which MusicXML version and layout to expect.
  pugi::xml_node dt = doc.append_child(pugi::node_doctype);
  dt.set_value(
      "score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\"");
  // The root's children are added in the order MusicXML expects: header, part list, then the
  // parts.
  pugi::xml_node racine = doc.append_child("score-partwise");
  racine.append_attribute("version") = "4.0";
  Entete(racine);
  ListeParties(racine);
  // Parts come after the part list, since Mix reads the instrument ids ListeParties records.
  for (int t = 1; t <= s_.NbPistes(); ++t) Partie(racine, t);

  // Score-wide things without a MusicXML form.
  if (!s_.ChordList.empty()) r_.Ajouter("custom chords of the chord list", static_cast<int>(s_.ChordList.size()));
  // Written straight into the string, one tab per level: large scores make
  // documents of tens of megabytes.
  struct Ecrivain : pugi::xml_writer {
    std::string texte;
    void write(const void* data, size_t size) override { texte.append(static_cast<const char*>(data), size); }
  } ecrivain;
  // About 640 bytes per note and beat plus 64 KiB, so a large score rarely makes the string grow
  // again while saving.
  ecrivain.texte.reserve(static_cast<size_t>(nbNotes_) * 640 + 65536);
  doc.save(ecrivain, "\t", pugi::format_indent, pugi::encoding_utf8);
  // Moving the text out avoids copying a document that may be tens of megabytes.
  return std::move(ecrivain.texte);
}

void Exporteur::Entete(pugi::xml_node racine) {
  const cInformations& i = s_.Informations;
  // The work element is only made when there is a title to put in it.
  if (!i.Titre.empty()) Texte(Ajouter(racine, "work"), "work-title", i.Titre);
  if (!i.SousTitre.empty()) Texte(racine, "movement-title", i.SousTitre);
  // Identification and its encoding element are always written, even when every field is empty,
  // since the software name and supports are always present.
  pugi::xml_node id = Ajouter(racine, "identification");
  auto createur = [&](const char* type, const std::string& v) {
    if (v.empty()) return;
    Texte(id, "creator", v).append_attribute("type") = type;
  };
  createur("artist", i.Artiste);
  createur("composer", i.Auteur);
  if (!i.Copyright.empty()) Texte(id, "rights", i.Copyright);
  pugi::xml_node enc = Ajouter(id, "encoding");
  if (!i.Tab.empty()) Texte(enc, "encoder", i.Tab);
  Texte(enc, "software", "Fretwright");
  // Support the reader may rely on: stems are not written, tablature is.
  pugi::xml_node sup = Ajouter(enc, "supports");
  sup.append_attribute("element") = "stem";
  sup.append_attribute("type") = "no";
  // Created by the first non-empty field, so an empty set of fields adds no element.
  pugi::xml_node misc;
  auto champ = [&](const char* nom, const std::string& v) {
    if (v.empty()) return;
    if (!misc) misc = Ajouter(id, "miscellaneous");
    Texte(misc, "miscellaneous-field", v).append_attribute("name") = nom;
  };
  champ("album", i.Album);
  champ("instructions", i.Instructions);
  std::string notice;
  // Notice lines are joined with newlines into one field; no notice lines give an empty field,
  // which is skipped.
  for (size_t k = 0; k < i.Notice.size(); ++k) notice += (k ? "\n" : "") + i.Notice[k];
  champ("notice", notice);
}

void Exporteur::ListeParties(pugi::xml_node racine) {
  pugi::xml_node liste = Ajouter(racine, "part-list");
  for (int t = 1; t <= s_.NbPistes(); ++t) {
    const cPiste& p = *s_.Piste(t);
    // "P" plus the track number; Partie gives its part the same id, and instrument ids are built
    // from it.
    const std::string id = "P" + std::to_string(t);
    pugi::xml_node sp = Ajouter(liste, "score-part");
    sp.append_attribute("id") = id.c_str();
    pugi::xml_node nom = Texte(sp, "part-name", p.Nom);
    nom.append_attribute("color") = Couleur(p.Couleur).c_str();
    // Port and channel are clamped into range before indexing MidiChannels, so out-of-range track
    // values read the nearest channel.
    const int port = std::clamp(p.Port, 1, NB_PORTS);
    const int canal = std::clamp(p.Channel, 1, NB_CANAUX);
    const MidiChannel& mc = s_.MidiChannels[port - 1][canal - 1];
    if (mc.Chorus || mc.Reverb || mc.Phaser || mc.Tremolo) r_.Ajouter("track chorus, reverb, phaser and tremolo settings");
    if (p.ChannelE != p.Channel) r_.Ajouter("track effect channels");
    if (p.DouzeCordes) r_.Ajouter("twelve-string tracks");
    if (p.Banjo5Cordes) r_.Ajouter("banjo fifth-string tracks (written with the pitches they sound)");
    // Drum tracks default to 87 frets and fretted tracks to 24; any other count is reported.
    if (p.NbFrets != (p.Batterie ? 87 : 24)) r_.Ajouter("track fret counts");
    // One instrument for a fretted track; one per drum sound used.
    std::vector<int> sons;
    if (p.Batterie) {
      // Marks every drum sound used by a note or a grace note on this track; only sounds 0 to 127
      // become instruments.
      std::array<bool, 256> vu{};
      for (int m = 1; m <= s_.NbMesures(); ++m)
        for (const cAccord& a : s_.MesurePiste(m, t)->Accords())
          for (int k = 1; k <= a.NbNotes(); ++k) {
            const cNote& n = *a.Note(k);
            if (n.APresent()) vu[n.Case] = true;
            if (n.EffetsNote && n.EffetsNote->GraceNote && n.EffetsNote->GraceNote->Case >= 0)
              vu[static_cast<uint8_t>(n.EffetsNote->GraceNote->Case)] = true;
          }
      for (int k = 0; k < 128; ++k)
        if (vu[k]) sons.push_back(k);
      // A drum track with no notes still needs one instrument, so sound 35 is used.
      if (sons.empty()) sons.push_back(35);
    }
    auto instrument = [&](int son) {
      // Fretted tracks get "-I1"; a drum sound k gets "-I" plus k + 1, so sound 38 on track 2 is
      // "P2-I39". Note and GraceNote build the same ids.
      const std::string iid = id + "-I" + std::to_string(son < 0 ? 1 : son + 1);
      pugi::xml_node si = Ajouter(sp, "score-instrument");
      si.append_attribute("id") = iid.c_str();
      Texte(si, "instrument-name", son < 0 ? p.Nom : "Drum " + std::to_string(son));
      return iid;
    };
    std::vector<std::string> ids;
    if (p.Batterie)
      for (int son : sons) ids.push_back(instrument(son));
    else
      ids.push_back(instrument(-1));
    // The first id serves as the track's instrument for later mix changes.
    premierInstrument_.push_back(ids.front());
    for (size_t k = 0; k < ids.size(); ++k) {
      pugi::xml_node dev = Ajouter(sp, "midi-device");
      dev.append_attribute("id") = ids[k].c_str();
      dev.append_attribute("port") = port;
      pugi::xml_node mi = Ajouter(sp, "midi-instrument");
      mi.append_attribute("id") = ids[k].c_str();
      Texte(mi, "midi-channel", canal);
      // MusicXML programs are 1-based, so the clamped 0 to 127 program is written plus one.
      Texte(mi, "midi-program", std::clamp(mc.Instrument, 0, 127) + 1);
      if (p.Batterie) Texte(mi, "midi-unpitched", std::clamp(sons[k], 0, 127) + 1);
      // Volume 0 to 16 is scaled to 0 to 100 (16 × 6.25 = 100); pan 0 to 16 becomes -90 to 90 with
      // 8 in the centre, so 12 gives 45.
      Texte(mi, "volume", Decimal(std::min<int>(mc.Volume, 16) * 6.25));
      Texte(mi, "pan", Decimal((std::min<int>(mc.Pan, 16) - 8) * 11.25));
    }
  }
}

void Exporteur::Attributs(pugi::xml_node mesure, int t, int m) {
  const cMesure& h = *s_.Mesure(m);
  const cMesure* prec = s_.Mesure(m - 1);
  const cPiste& p = *s_.Piste(t);
  // When there is no previous measure, both the key and the time count as changed.
  const bool cle = !prec || prec->Tonalite != h.Tonalite || prec->TonaliteMode != h.TonaliteMode;
  const bool chiffrage = !prec || prec->SignNum != h.SignNum || prec->SignDen != h.SignDen;
  // Later measures get no <attributes> at all unless the key or the time changes.
  if (m > 1 && !cle && !chiffrage) return;
  pugi::xml_node at = Ajouter(mesure, "attributes");
  // Divisions are stated once, in the first measure, and hold for the whole part.
  if (m == 1) Texte(at, "divisions", divisions_);
  if (cle) {
    pugi::xml_node k = Ajouter(at, "key");
    Texte(k, "fifths", std::clamp<int>(h.Tonalite, -7, 7));
    Texte(k, "mode", h.TonaliteMode ? "minor" : "major");
  }
  if (chiffrage) {
    pugi::xml_node ti = Ajouter(at, "time");
    Texte(ti, "beats", static_cast<long>(h.SignNum));
    Texte(ti, "beat-type", static_cast<long>(h.SignDen));
  }
  // The clef and the staff details are written only in the first measure.
  if (m != 1) return;
  pugi::xml_node c = Ajouter(at, "clef");
  if (p.Batterie) {
    Texte(c, "sign", "percussion");
    return;
  }
  Texte(c, "sign", "TAB");
  Texte(c, "line", 5);
  pugi::xml_node sd = Ajouter(at, "staff-details");
  const int nb = std::clamp(p.NbCordes, 1, MAX_CORDES);
  Texte(sd, "staff-lines", nb);
  for (int ligne = 1; ligne <= nb; ++ligne) {
    const int corde = nb + 1 - ligne;  // line 1 is the lowest string
    mxml::Hauteur hh = HauteurDeMidi(p.Accordage[corde - 1], false);
    pugi::xml_node st = Ajouter(sd, "staff-tuning");
    st.append_attribute("line") = ligne;
    Texte(st, "tuning-step", std::string(1, hh.Step));
    if (hh.Alter) Texte(st, "tuning-alter", hh.Alter);
    Texte(st, "tuning-octave", hh.Octave);
  }
  if (p.Capo > 0) Texte(sd, "capo", p.Capo);
}

void Exporteur::Barres(pugi::xml_node mesure, int m, bool gauche) {
  const cMesure& h = *s_.Mesure(m);
  const cMesure* prec = s_.Mesure(m - 1);
  const cMesure* suiv = s_.Mesure(m + 1);
  const int fin = h.FinAlternative;
  // An ending runs over the measures that carry the same number.
  const bool debutFin = fin > 0 && (!prec || prec->FinAlternative != fin || h.RepetDebut);
  const bool finFin = fin > 0 && (!suiv || suiv->FinAlternative != fin || suiv->RepetDebut || h.NbRenv > 0);
  if (gauche) {
    // A left barline is only needed for a forward repeat or the start of an ending.
    if (!h.RepetDebut && !debutFin) return;
    pugi::xml_node b = Ajouter(mesure, "barline");
    b.append_attribute("location") = "left";
    if (h.RepetDebut) Texte(b, "bar-style", "heavy-light");
    if (debutFin) {
      pugi::xml_node e = Ajouter(b, "ending");
      e.append_attribute("number") = std::to_string(fin).c_str();
      e.append_attribute("type") = "start";
      // The printed text of the ending is its number followed by a dot, such as "1.".
      e.text().set(std::to_string(fin).append(".").c_str());
    }
    if (h.RepetDebut) Ajouter(b, "repeat").append_attribute("direction") = "forward";
    return;
  }
  // A right barline is only needed for a double bar, a backward repeat, the end of an ending, or
  // the last measure.
  if (!h.DoubleBarre && h.NbRenv == 0 && !finFin && m != s_.NbMesures()) return;
  pugi::xml_node b = Ajouter(mesure, "barline");
  b.append_attribute("location") = "right";
  Texte(b, "bar-style", h.DoubleBarre ? "light-light" : (h.NbRenv > 0 || m == s_.NbMesures() ? "light-heavy" : "regular"));
  if (finFin) {
    pugi::xml_node e = Ajouter(b, "ending");
    e.append_attribute("number") = std::to_string(fin).c_str();
    // An ending closed by a repeat gets a hook ("stop"); any other ending is left open
    // ("discontinue").
    e.append_attribute("type") = h.NbRenv > 0 ? "stop" : "discontinue";
  }
  if (h.NbRenv > 0) {
    pugi::xml_node r = Ajouter(b, "repeat");
    r.append_attribute("direction") = "backward";
    // MusicXML counts the times the section is played, this program the
    // times it goes back.
    r.append_attribute("times") = static_cast<int>(h.NbRenv) + 1;
  }
}

void Exporteur::Partie(pugi::xml_node racine, int t) {
  const cPiste& p = *s_.Piste(t);
  pugi::xml_node partie = Ajouter(racine, "part");
  partie.append_attribute("id") = ("P" + std::to_string(t)).c_str();
  // Ties, slides, hammer-ons, graces, syllables and dynamics never carry from one part into the
  // next.
  nuance_ = NUANCE_DEFAUT;
  syllabeOuverte_ = {};
  slideOuvert_ = {};
  hopoOuvert_ = {};
  graceOuverte_ = {};
  for (int m = 1; m <= s_.NbMesures(); ++m) {
    const cMesure& h = *s_.Mesure(m);
    // Set before any note of the measure, so Hauteur spells with flats exactly in flat keys.
    bemols_ = h.Tonalite < 0;
    pugi::xml_node mesure = Ajouter(partie, "measure");
    mesure.append_attribute("number") = m;
    Barres(mesure, m, true);
    Attributs(mesure, t, m);
    // The starting tempo is written once, in the first part only; tempo changes come from mix
    // events.
    if (t == 1 && m == 1) {
      pugi::xml_node d = Ajouter(mesure, "direction");
      d.append_attribute("placement") = "above";
      pugi::xml_node mt = Ajouter(Ajouter(d, "direction-type"), "metronome");
      Texte(mt, "beat-unit", "quarter");
      Texte(mt, "per-minute", s_.Tempo);
      pugi::xml_node so = Ajouter(d, "sound");
      so.append_attribute("tempo") = s_.Tempo;
      if (s_.Informations.TripletFeel) {
        pugi::xml_node sw = Ajouter(so, "swing");
        // Triplet feel is a 2:1 swing of eighths.
        Texte(sw, "first", 2);
        Texte(sw, "second", 1);
        Texte(sw, "swing-type", "eighth");
      }
    }
    // Rehearsal markers go only in the first part, so they show once in the score.
    if (t == 1 && h.Marker) {
      pugi::xml_node d = Ajouter(mesure, "direction");
      d.append_attribute("placement") = "above";
      pugi::xml_node r = Texte(Ajouter(d, "direction-type"), "rehearsal", h.Marker->Nom);
      r.append_attribute("color") = Couleur(h.Marker->Couleur).c_str();
    }
    const cMesurePiste& mp = *s_.MesurePiste(m, t);
    // Tuplet brackets never carry over a barline.
    toletOuvert_ = 0;
    bool toutVide = mp.NbAccords() > 0;
    for (const cAccord& a : mp.Accords()) toutVide = toutVide && a.Statut == ACCORD_VIDE;
    // Only a single empty beat becomes a whole-measure rest; several empty beats each become a
    // <forward> in Accord.
    if (toutVide && mp.NbAccords() == 1) {
      // A measure nobody wrote in: a whole-measure rest.
      pugi::xml_node n = Ajouter(mesure, "note");
      Ajouter(n, "rest").append_attribute("measure") = "yes";
      // The rest lasts the whole measure: 3/4 with divisions_ 2 gives 12/4 = 3 quarters, so a
      // duration of 6. A zero denominator is treated as 1.
      Texte(n, "duration", Divisions(Reduire({4L * h.SignNum, std::max<long>(1, h.SignDen)})));
      Texte(n, "voice", "1");
    } else {
      for (int b = 1; b <= mp.NbAccords(); ++b) Accord(mesure, t, m, b);
    }
    Barres(mesure, m, false);
  }
  (void)p;
}

void Exporteur::Harmonie(pugi::xml_node mesure, const ChordRecord& c, const cPiste& p) {
  pugi::xml_node h = Ajouter(mesure, "harmony");
  // A chord with Diese 0 is spelled with flats.
  const bool bemol = c.Diese == 0;
  // A root of 12 or more means no known root; the name, or "?" when the name is empty, goes in
  // <function> instead.
  if (c.Tonique < 12) {
    mxml::Hauteur r = HauteurDeMidi(c.Tonique, bemol);
    pugi::xml_node ro = Ajouter(h, "root");
    Texte(ro, "root-step", std::string(1, r.Step));
    if (r.Alter) Texte(ro, "root-alter", r.Alter);
  } else {
    Texte(h, "function", c.Nom.empty() ? std::string("?") : c.Nom);
  }
  // Types above 14 use entry 14; the text attribute keeps the chord's own name for display.
  pugi::xml_node k = Texte(h, "kind", kKinds[std::min<int>(c.TypeAccord, 14)]);
  k.append_attribute("text") = c.Nom.c_str();
  // A bass note is only written when the root is known.
  if (c.Basse >= 0 && c.Basse < 12 && c.Tonique < 12) {
    mxml::Hauteur b = HauteurDeMidi(c.Basse, bemol);
    pugi::xml_node ba = Ajouter(h, "bass");
    Texte(ba, "bass-step", std::string(1, b.Step));
    if (b.Alter) Texte(ba, "bass-alter", b.Alter);
  }
  auto degre = [&](int valeur, int alter, const char* type) {
    pugi::xml_node d = Ajouter(h, "degree");
    Texte(d, "degree-value", valeur);
    Texte(d, "degree-alter", alter);
    Texte(d, "degree-type", type);
  };
  if (c.TypeAccord == 10 || c.TypeAccord == 11) degre(7, -1, "add");
  auto alteration = [](int code) { return code == 1 ? -1 : code == 2 ? 1 : 0; };
  // Extension 1, 2 and 3 add the 9th, 11th and 13th. The alteration codes are 1 for flat, 2 for
  // sharp, and others for natural.
  if (c.Extension >= 1 && c.Extension <= 3)
    degre(7 + 2 * c.Extension, alteration(c.AlterationExtension), "add");
  if (c.AlterationQuinte) degre(5, alteration(c.AlterationQuinte), "alter");
  if (c.AlterationNeuvieme) degre(9, alteration(c.AlterationNeuvieme), "alter");
  if (c.AlterationOnzieme) degre(11, alteration(c.AlterationOnzieme), "alter");
  if (c.Add) r_.Ajouter("chord \"add\" flags (the added tone is written)");
  if (c.TonsAbsents != ChordRecord{}.TonsAbsents) r_.Ajouter("chord tone check boxes");
  // At most five barres are read; a barre whose end strings are not fretted at its fret is still
  // drawn, but it is reported.
  for (int k = 0; k < std::min<int>(c.NbBarres, 5); ++k) {
    const int d = c.BarreDebut[k], f = c.BarreFin[k];
    if (d < 1 || f > std::clamp(p.NbCordes, 1, MAX_CORDES) || d >= f || c.Cases[d - 1] != c.BarreCase[k] ||
        c.Cases[f - 1] != c.BarreCase[k])
      r_.Ajouter("chord barres whose end strings are not at the barre's fret");
  }
  if (c.AfficherDoigte) r_.Ajouter("chord \"show fingering\" flags (the fingering is written)");
  // The diagram.
  const int nb = std::clamp(p.NbCordes, 1, MAX_CORDES);
  // The frame spans from the start fret to the highest fretted string; strings below 0 are not
  // played.
  int haut = c.Frette;
  bool joue = false;
  for (int s = 0; s < nb; ++s) {
    if (c.Cases[s] >= 0) joue = true;
    haut = std::max(haut, c.Cases[s]);
  }
  // A diagram with no played string gets no frame.
  if (!joue) return;
  pugi::xml_node f = Ajouter(h, "frame");
  Texte(f, "frame-strings", nb);
  // At least four frets are shown: start fret 5 with a highest fret of 9 shows 9 - 5 + 1 = 5,
  // while start fret 0 or 1 with a highest fret of 3 shows 4.
  Texte(f, "frame-frets", std::max(4, haut - std::max(1, c.Frette) + 1));
  Texte(f, "first-fret", std::max(1, c.Frette));
  for (int s = 1; s <= nb; ++s) {
    const int fr = c.Cases[s - 1];
    if (fr < 0) continue;
    pugi::xml_node fn = Ajouter(f, "frame-note");
    Texte(fn, "string", s);
    Texte(fn, "fret", fr);
    // Fingering 0 is written as "t"; any other value below 5 is written as its number; 5 and above
    // write none.
    if (c.Doigte[s - 1] < 5) Texte(fn, "fingering", c.Doigte[s - 1] == 0 ? std::string("t") : std::to_string(c.Doigte[s - 1]));
    for (int k = 0; k < std::min<int>(c.NbBarres, 5); ++k) {
      if (c.BarreCase[k] != fr) continue;
      // MusicXML numbers strings from the highest, as this program does;
      // the barre starts at its lowest string.
      if (s == c.BarreFin[k]) Ajouter(fn, "barre").append_attribute("type") = "start";
      else if (s == c.BarreDebut[k]) Ajouter(fn, "barre").append_attribute("type") = "stop";
    }
  }
}

void Exporteur::Mix(pugi::xml_node mesure, int t, const cTableMixEvent& mix) {
  pugi::xml_node so;
  // A negative mix value means no change. A tempo change becomes a direction with a metronome and
  // a <sound> carrying the tempo.
  if (mix.MixTempo >= 0) {
    pugi::xml_node d = Ajouter(mesure, "direction");
    d.append_attribute("placement") = "above";
    pugi::xml_node mt = Ajouter(Ajouter(d, "direction-type"), "metronome");
    Texte(mt, "beat-unit", "quarter");
    Texte(mt, "per-minute", mix.MixTempo);
    so = Ajouter(d, "sound");
    so.append_attribute("tempo") = mix.MixTempo;
  }
  const int vol = mix.MixValues[cTableMixEvent::VOLUME];
  const int pan = mix.MixValues[cTableMixEvent::PAN];
  if (mix.MixInstrument >= 0 || vol >= 0 || pan >= 0) {
    // Instrument, volume and pan changes share the tempo's <sound> when there is one, and
    // otherwise get a bare <sound> in the measure.
    if (!so) so = Ajouter(mesure, "sound");
    pugi::xml_node mi = Ajouter(so, "midi-instrument");
    // Mix changes always name the track's first instrument, so on drum tracks they apply through
    // the first sound's id.
    mi.append_attribute("id") = premierInstrument_[t - 1].c_str();
    if (mix.MixInstrument >= 0) Texte(mi, "midi-program", mix.MixInstrument + 1);
    if (vol >= 0) Texte(mi, "volume", Decimal(std::min(vol, 16) * 6.25));
    if (pan >= 0) Texte(mi, "pan", Decimal((std::min(pan, 16) - 8) * 11.25));
  }
  for (int k = cTableMixEvent::CHORUS; k < cTableMixEvent::NB_VALEURS; ++k)
    if (mix.MixValues[k] >= 0) r_.Ajouter("mix table chorus, reverb, phaser and tremolo changes");
  bool transition = false, tous = false;
  for (uint8_t d : mix.MixDuree) transition = transition || d;
  for (bool b : mix.MixAllTracks) tous = tous || b;
  if (transition) r_.Ajouter("mix table transitions");
  if (tous) r_.Ajouter("mix table changes for all tracks");
}

const cNote* Exporteur::NoteSuivante(int t, int m, int b, int s) const {
  const cMesurePiste* mp = s_.MesurePiste(m, t);
  // The next beat in the same measure, else the first beat of the next measure; null after the
  // last beat of the part. The slot is returned even when no note is present in it.
  const cAccord* a = mp->Accord(b + 1);
  if (!a) {
    const cMesurePiste* suiv = s_.MesurePiste(m + 1, t);
    a = suiv ? suiv->Accord(1) : nullptr;
  }
  return a ? a->Note(s) : nullptr;
}

void Exporteur::Duree(pugi::xml_node note, const cAccord& a, const cNote* n) {
  // A note with its own duration overrides the beat's; rests pass null and use the beat.
  const bool propre = n && n->DureeIndep;
  const int duree = propre ? n->Duree : a.Duree;
  const bool pointe = propre ? n->Pointe : a.Pointe;
  const int tolet = propre ? n->NTolet : a.NTolet;
  Texte(note, "duration", Divisions(FractionDuree(duree, pointe, tolet)));
}

void Exporteur::Hauteur(pugi::xml_node note, const cPiste& p, int corde, int frette, bool morte) {
  (void)morte;
  const bool banjo = p.Banjo5Cordes && corde == 5;
  // The sounding pitch is the open string plus the capo plus the frets. For the banjo's fifth
  // string, SemitonesAboveOpen is told which string it is.
  const int midi = p.Accordage[corde - 1] + p.Capo + SemitonesAboveOpen(banjo, frette);
  // Out-of-range pitches are clamped into 0 to 127 before spelling; flats follow the current
  // measure's key.
  mxml::Hauteur h = HauteurDeMidi(std::clamp(midi, 0, 127), bemols_);
  pugi::xml_node pi = Ajouter(note, "pitch");
  Texte(pi, "step", std::string(1, h.Step));
  if (h.Alter) Texte(pi, "alter", h.Alter);
  Texte(pi, "octave", h.Octave);
}

void Exporteur::GraceNote(pugi::xml_node mesure, int t, const cAccord& a, const cNote& n, bool accordSuite) {
  const cPiste& p = *s_.Piste(t);
  const cEffet_Appogiature& g = *n.EffetsNote->GraceNote;
  pugi::xml_node note = Ajouter(mesure, "note");
  // Every grace note is written slashed. Graces after the first of the beat join it as a chord.
  Ajouter(note, "grace").append_attribute("slash") = "yes";
  if (accordSuite) Ajouter(note, "chord");
  // A dead grace (Case below 0) is written at fret 0 with an x notehead.
  const int fr = std::max<int>(0, g.Case);
  if (p.Batterie) {
    // Drum sounds below 12 are displayed as 12. The instrument id is only written for a real
    // sound.
    mxml::Hauteur h = HauteurDeMidi(std::max(12, fr), false);
    pugi::xml_node u = Ajouter(note, "unpitched");
    Texte(u, "display-step", std::string(1, h.Step));
    Texte(u, "display-octave", h.Octave);
    if (g.Case >= 0)
      Ajouter(note, "instrument").append_attribute("id") = ("P" + std::to_string(t) + "-I" + std::to_string(fr + 1)).c_str();
  } else {
    Hauteur(note, p, n.Corde, fr, g.Case < 0);
  }
  Texte(note, "voice", "1");
  // The grace's Duree is mapped to a note type through 5 - Duree, clamped to 2 to 4, so every
  // grace gets one of three types.
  Texte(note, "type", TypeDeDuree(std::clamp<int>(5 - g.Duree, 2, 4)));
  if (g.Case < 0) Texte(note, "notehead", "x");
  Notations no(note);
  pugi::xml_node te = no.Technical();
  Texte(te, "string", n.Corde);
  if (!p.Batterie) Texte(te, "fret", fr);
  if (g.Transition == 1) {
    // Number 2 keeps the grace's slide and hammer-on apart from the main notes' transitions, which
    // use the default number.
    pugi::xml_node sl = Ajouter(no.Racine(), "slide");
    sl.append_attribute("type") = "start";
    sl.append_attribute("number") = 2;
  } else if (g.Transition == 3) {
    pugi::xml_node ho = Texte(te, "hammer-on", "H");
    ho.append_attribute("type") = "start";
    ho.append_attribute("number") = 2;
  } else if (g.Transition == 2) {
    pugi::xml_node be = Ajouter(te, "bend");
    // A bend grace writes a fixed half-tone bend.
    Texte(be, "bend-alter", "1");
  }
  // A grace's dynamic is written only when it differs from its main note; nuance_ is left as it
  // was.
  if (g.Nuance >= 1 && g.Nuance <= 8 && g.Nuance != n.Nuance)
    Ajouter(Ajouter(no.Racine(), "dynamics"), kNuances[g.Nuance - 1]);
  // Recorded per string so the main note on that string, written next, closes the transition.
  graceOuverte_[n.Corde] = g.Transition;
  (void)a;
}

void Exporteur::Note(pugi::xml_node mesure, int t, int m, int b, int s, bool accordSuite, bool premiere) {
  const cPiste& p = *s_.Piste(t);
  const cAccord& a = *s_.MesurePiste(m, t)->Accord(b);
  const cNote& n = *a.Note(s);
  const cEffets_Note* e = n.EffetsNote.get();
  pugi::xml_node note = Ajouter(mesure, "note");
  // Every note after the first of a beat is marked as a chord, so they share the first note's
  // start time.
  if (accordSuite) Ajouter(note, "chord");
  const bool morte = n.TypeNote == NOTE_MORTE;
  std::string instrument;
  if (p.Batterie) {
    mxml::Hauteur h = HauteurDeMidi(std::max<int>(12, n.Case), false);
    pugi::xml_node u = Ajouter(note, "unpitched");
    Texte(u, "display-step", std::string(1, h.Step));
    Texte(u, "display-octave", h.Octave);
    // The same id ListeParties made for this sound: Case plus one, with sounds above 127 using
    // 128.
    instrument = "P" + std::to_string(t) + "-I" + std::to_string(std::min<int>(n.Case, 127) + 1);
  } else {
    Hauteur(note, p, s, n.Case, morte);
  }
  Duree(note, a, &n);
  const cNote* suivante = NoteSuivante(t, m, b, s);
  // A note starts a tie when the same string's slot in the following beat is a tied note, and it
  // stops a tie when it is tied itself; a note in the middle of a run gets both.
  const bool lieeApres = suivante && suivante->TypeNote == NOTE_LIEE;
  const bool liee = n.TypeNote == NOTE_LIEE;
  // The child elements are appended in the order the MusicXML schema requires for a note: pitch,
  // duration, tie, instrument, voice, type, dot, time modification, notehead, notations, lyric.
  if (liee) Ajouter(note, "tie").append_attribute("type") = "stop";
  if (lieeApres) Ajouter(note, "tie").append_attribute("type") = "start";
  if (!instrument.empty()) Ajouter(note, "instrument").append_attribute("id") = instrument.c_str();
  Texte(note, "voice", "1");
  const bool propre = n.DureeIndep;
  const int duree = propre ? n.Duree : a.Duree;
  Texte(note, "type", TypeDeDuree(duree));
  if (propre ? n.Pointe : a.Pointe) Ajouter(note, "dot");
  const int tolet = propre ? n.NTolet : a.NTolet;
  Ratio r = RatioTolet(tolet);
  if (r.Actual != r.Normal) {
    pugi::xml_node tm = Ajouter(note, "time-modification");
    Texte(tm, "actual-notes", r.Actual);
    Texte(tm, "normal-notes", r.Normal);
  }
  // A dead note gets an x head; a suggested note gets parentheses, around a normal head unless it
  // is also dead.
  if (morte || n.Sugeree) {
    pugi::xml_node nh = Texte(note, "notehead", morte ? "x" : "normal");
    if (n.Sugeree) nh.append_attribute("parentheses") = "yes";
  }
  Notations no(note);
  // Only the first note of a beat advances the tuplet bracket, so a chord counts once.
  if (premiere) Tuplet(no, a);
  if (liee) Ajouter(no.Racine(), "tied").append_attribute("type") = "stop";
  if (lieeApres) Ajouter(no.Racine(), "tied").append_attribute("type") = "start";
  if (e && e->LetRing) Ajouter(no.Racine(), "tied").append_attribute("type") = "let-ring";
  // What the previous note on this string opened.
  if (graceOuverte_[s] == 1) {
    pugi::xml_node sl = Ajouter(no.Racine(), "slide");
    sl.append_attribute("type") = "stop";
    sl.append_attribute("number") = 2;
  }
  if (slideOuvert_[s]) {
    pugi::xml_node sl = Ajouter(no.Racine(), slideOuvert_[s] == 1 ? "glissando" : "slide");
    sl.append_attribute("type") = "stop";
    slideOuvert_[s] = 0;
  }
  pugi::xml_node te = no.Technical();
  Texte(te, "string", s);
  if (!p.Batterie) Texte(te, "fret", n.Case);
  if (graceOuverte_[s] == 3) {
    pugi::xml_node ho = Ajouter(te, "hammer-on");
    ho.append_attribute("type") = "stop";
    ho.append_attribute("number") = 2;
  }
  // Cleared even for a bend grace, which needs no closing element.
  graceOuverte_[s] = 0;
  if (hopoOuvert_[s]) {
    Ajouter(te, hopoOuvert_[s] == 1 ? "hammer-on" : "pull-off").append_attribute("type") = "stop";
    hopoOuvert_[s] = 0;
  }
  if (n.DoigteMG >= 0 && n.DoigteMG <= 4) Texte(te, "fingering", kDoigtsMG[n.DoigteMG]);
  if (n.DoigteMD >= 0 && n.DoigteMD <= 4) Texte(te, "pluck", kDoigtsMD[n.DoigteMD]);
  if (n.Accentuee) Ajouter(no.Articulations(), "accent");
  // A dynamic is written only when it changes; nuance_ carries across measures within the part.
  // Values outside 1 to 8 are ignored and leave nuance_ as it was.
  if (n.Nuance != nuance_ && n.Nuance >= 1 && n.Nuance <= 8) {
    Ajouter(Ajouter(no.Racine(), "dynamics"), kNuances[n.Nuance - 1]);
    nuance_ = n.Nuance;
  }
  if (e) {
    if (e->Bend) {
      EcrireBend(te, *e->Bend, false);
      if (!EstPreset(*e->Bend)) r_.Ajouter("bends drawn point by point (written as their type's shape)");
    }
    if (e->HOPO) {
      // The direction depends on the next slot on this string: a lower fret makes a pull-off (7
      // then 5), and anything else, or no next note, a hammer-on.
      const bool descend = suivante && suivante->APresent() && suivante->Case < n.Case;
      pugi::xml_node ho = Texte(te, descend ? "pull-off" : "hammer-on", descend ? "P" : "H");
      ho.append_attribute("type") = "start";
      hopoOuvert_[s] = descend ? 2 : 1;
    }
    switch (e->Slide) {
      case SLIDE_SHIFT:
      case SLIDE_LEGATO: {
        pugi::xml_node sl = Ajouter(no.Racine(), e->Slide == SLIDE_SHIFT ? "glissando" : "slide");
        sl.append_attribute("type") = "start";
        sl.append_attribute("line-type") = "solid";
        // Stays open until the next note on this string stops it.
        slideOuvert_[s] = e->Slide;
        break;
      }
      case SLIDE_OUT_BAS: Ajouter(no.Articulations(), "falloff"); break;
      case SLIDE_OUT_HAUT: Ajouter(no.Articulations(), "doit"); break;
      case SLIDE_INTO_DESSOUS: Ajouter(no.Articulations(), "scoop"); break;
      case SLIDE_INTO_DESSUS: Ajouter(no.Articulations(), "plop"); break;
      default: break;
    }
    if (e->Staccato) Ajouter(no.Articulations(), "staccato");
    if (e->PalmMute) Texte(te, "other-technical", kPalmMute);
    // The wavy line starts and stops on this note.
    if (e->Vibrato) {
      pugi::xml_node w = Ajouter(no.Ornaments(), "wavy-line");
      w.append_attribute("type") = "start";
      w.append_attribute("smufl") = kVibrato;
      pugi::xml_node w2 = Ajouter(no.Ornaments(), "wavy-line");
      w2.append_attribute("type") = "stop";
    }
    if (e->Harmonic) {
      pugi::xml_node h = Ajouter(te, "harmonic");
      Ajouter(h, e->Harmonic == HARMONIC_NATUREL ? "natural" : "artificial");
      if (e->Harmonic != HARMONIC_NATUREL && e->Harmonic != HARMONIC_ART12)
        r_.Ajouter("tapped, pitch, semi and +5/+7 harmonics (written as artificial harmonics)");
    }
    if (e->HasTrill()) {
      pugi::xml_node tr = Ajouter(no.Ornaments(), "trill-mark");
      // The trill's distance is the difference in frets: 1 is a half step, 0 unison, and
      // everything else whole.
      const int ecart = e->TrillCase - n.Case;
      tr.append_attribute("trill-step") = ecart == 1 ? "half" : ecart == 0 ? "unison" : "whole";
      // Periods 1, 2 and 3 give 2, 4 and 8 beats; other values are clamped into that range.
      tr.append_attribute("beats") = 1 << std::clamp<int>(e->TrillPeriode, 1, 3);
      if (ecart < 0 || ecart > 2) r_.Ajouter("trills to a fret more than a whole tone away (written as whole-tone trills)");
    }
    if (e->TremoloPicking) {
      // At most three tremolo marks are written.
      pugi::xml_node tr = Texte(no.Ornaments(), "tremolo", static_cast<long>(std::min<int>(e->TremoloPicking, 3)));
      tr.append_attribute("type") = "single";
    }
  }
  // Beat effects, on the beat's first note.
  const cEffets_Accord* ea = a.EffetsAccord.get();
  if (ea && premiere) {
    if (ea->TremoloBar) {
      EcrireBend(te, *ea->TremoloBar, true);
      if (!EstPreset(*ea->TremoloBar)) r_.Ajouter("tremolo bars drawn point by point (written as their type's shape)");
    }
    if (ea->WideVibrato) {
      pugi::xml_node w = Ajouter(no.Ornaments(), "wavy-line");
      w.append_attribute("type") = "start";
      w.append_attribute("smufl") = kVibratoLarge;
      Ajouter(no.Ornaments(), "wavy-line").append_attribute("type") = "stop";
    }
    if (ea->FadeIn) Texte(te, "other-technical", kFadeIn);
    if (ea->TapSlapPop == 1) Ajouter(te, "tap");
    if (ea->TapSlapPop == 2) Texte(te, "other-technical", kSlap);
    if (ea->TapSlapPop == 3) Texte(te, "other-technical", kPop);
    if (ea->PickStroke == 1) Ajouter(te, "up-bow");
    if (ea->PickStroke == 2) Ajouter(te, "down-bow");
  }
  // The arpeggio goes on every note of the beat, not only the first.
  if (ea && (ea->BrushDown || ea->BrushUp))
    Ajouter(no.Racine(), "arpeggiate").append_attribute("direction") = ea->BrushDown ? "down" : "up";
  // Lyrics go under the beat's first note.
  if (premiere && s_.Informations.LyricsTrack == t) {
    for (int k = 1; k <= NB_LIGNES_PAROLES; ++k) {
      std::string syl = a.Syllabe(k);
      if (syl.empty()) continue;
      // A trailing hyphen means the word goes on; a lone "-" stays as text, since the rule needs
      // two characters.
      const bool suite = syl.size() > 1 && syl.back() == '-';
      if (suite) syl.pop_back();
      pugi::xml_node ly = Ajouter(note, "lyric");
      ly.append_attribute("number") = k;
      const bool ouverte = syllabeOuverte_[k - 1];
      // The syllabic comes from whether the previous syllable on this line was open: "hel-" then
      // "lo" gives begin then end, and a word with no hyphen gives single.
      Texte(ly, "syllabic", ouverte ? (suite ? "middle" : "end") : (suite ? "begin" : "single"));
      Texte(ly, "text", syl);
      syllabeOuverte_[k - 1] = suite;
    }
  }
}

// Tuplet brackets run over the beats of one group: they open on the first
// beat of a run and close once the group's length has passed.
void Exporteur::Tuplet(Notations& no, const cAccord& a) {
  // A beat without a tuplet ends any bracket being tracked.
  Ratio r = RatioTolet(a.NTolet);
  if (r.Actual == r.Normal) {
    toletOuvert_ = 0;
    return;
  }
  if (toletOuvert_ != a.NTolet) {
    toletOuvert_ = a.NTolet;
    // A new code opens a bracket whose length is Normal plain notes of the beat's value: for a 3:2
    // group of eighths, two eighths' worth of ticks.
    toletReste_ = DureeEnTicks(a.Duree, a.Pointe, 1) * r.Normal;
    Ajouter(no.Racine(), "tuplet").append_attribute("type") = "start";
  }
  // Each beat uses up its own tick length, so that 3:2 group closes on its third eighth. The 0.5
  // margin absorbs rounding in the tick counts.
  toletReste_ -= a.DureeTicks;
  if (toletReste_ < 0.5) {
    Ajouter(no.Racine(), "tuplet").append_attribute("type") = "stop";
    toletOuvert_ = 0;
  }
}

void Exporteur::Compter(const cAccord& a, const cPiste& p) {
  (void)p;
  const cEffets_Accord* ea = a.EffetsAccord.get();
  if (!ea) return;
  // Brushes are written as arpeggios, so their speed is lost and reported.
  if (ea->BrushDown || ea->BrushUp) r_.Ajouter("brush speeds (written as arpeggios)");
  if (ea->Rasgueado) r_.Ajouter("rasgueados");
}

void Exporteur::Accord(pugi::xml_node mesure, int t, int m, int b) {
  const cPiste& p = *s_.Piste(t);
  const cAccord& a = *s_.MesurePiste(m, t)->Accord(b);
  Compter(a, p);
  // Harmony, words and mix are added before the notes so they sit at the beat's position in the
  // measure.
  if (a.Diagramme) Harmonie(mesure, a.Diagramme->Accord, p);
  if (a.Texte) {
    pugi::xml_node d = Ajouter(mesure, "direction");
    d.append_attribute("placement") = "above";
    Texte(Ajouter(d, "direction-type"), "words", a.Texte->Texte);
  }
  if (a.MixEvent) Mix(mesure, t, *a.MixEvent);
  // An empty beat still takes up its time, so the notes after it keep their places.
  if (a.Statut == ACCORD_VIDE) {
    // A placeholder beat: time passes, nothing is written.
    pugi::xml_node f = Ajouter(mesure, "forward");
    Texte(f, "duration", Divisions(FractionDuree(a.Duree, a.Pointe, a.NTolet)));
    return;
  }
  // Grace notes first, as a chord of grace notes.
  bool grace = false;
  for (int s = 1; s <= a.NbNotes(); ++s) {
    const cNote& n = *a.Note(s);
    if (n.EffetsNote && n.EffetsNote->GraceNote) {
      // A grace is only written before a present note of a normal beat; any other grace is
      // reported and dropped.
      if (!n.APresent() || a.Statut != ACCORD_NORMAL) {
        r_.Ajouter("grace notes before no note");
        continue;
      }
      GraceNote(mesure, t, a, n, grace);
      grace = true;
    }
  }
  bool premiere = true;
  // Only normal beats write notes; the first present note opens the chord and carries the beat
  // effects and lyrics.
  if (a.Statut == ACCORD_NORMAL) {
    for (int s = 1; s <= a.NbNotes(); ++s) {
      if (!a.Note(s)->APresent()) continue;
      Note(mesure, t, m, b, s, !premiere, premiere);
      premiere = false;
    }
  }
  // When some note was written the beat is done; otherwise a rest is written, for non-normal beats
  // and for normal beats with no note present.
  if (!premiere) return;
  // A rest (or a normal beat without a note).
  pugi::xml_node note = Ajouter(mesure, "note");
  Ajouter(note, "rest");
  Duree(note, a, nullptr);
  Texte(note, "voice", "1");
  Texte(note, "type", TypeDeDuree(a.Duree));
  if (a.Pointe) Ajouter(note, "dot");
  Ratio r = RatioTolet(a.NTolet);
  if (r.Actual != r.Normal) {
    pugi::xml_node tm = Ajouter(note, "time-modification");
    Texte(tm, "actual-notes", r.Actual);
    Texte(tm, "normal-notes", r.Normal);
  }
  const cEffets_Accord* ea = a.EffetsAccord.get();
  Notations no(note);
  // Rests take part in tuplet brackets like notes.
  Tuplet(no, a);
  // The beat's effects still show on a rest, on the rest itself.
  if (ea && (ea->PickStroke || ea->TapSlapPop || ea->FadeIn || ea->WideVibrato || ea->BrushDown || ea->BrushUp)) {
    pugi::xml_node te = no.Technical();
    if (ea->PickStroke == 1) Ajouter(te, "up-bow");
    if (ea->PickStroke == 2) Ajouter(te, "down-bow");
    if (ea->TapSlapPop == 1) Ajouter(te, "tap");
    if (ea->TapSlapPop == 2) Texte(te, "other-technical", kSlap);
    if (ea->TapSlapPop == 3) Texte(te, "other-technical", kPop);
    if (ea->FadeIn) Texte(te, "other-technical", kFadeIn);
    if (ea->WideVibrato) {
      pugi::xml_node w = Ajouter(no.Ornaments(), "wavy-line");
      w.append_attribute("type") = "start";
      w.append_attribute("smufl") = kVibratoLarge;
      Ajouter(no.Ornaments(), "wavy-line").append_attribute("type") = "stop";
    }
    if (ea->BrushDown || ea->BrushUp)
      Ajouter(no.Racine(), "arpeggiate").append_attribute("direction") = ea->BrushDown ? "down" : "up";
  }
  if (ea && ea->TremoloBar) r_.Ajouter("tremolo bars on rests");
}

}  // namespace

std::string ExporterMusicXml(const cPartition& score, RapportMusicXml* rapport) {
  RapportMusicXml local;
  // Without a report from the caller, the counts go to a local report and are dropped.
  RapportMusicXml& r = rapport ? *rapport : local;
  // Lyric syllables are derived from the information's lyric lines; place
  // them on a copy so that the score given stays as it is.
  const cInformations& i = score.Informations;
  bool paroles = i.LyricsTrack >= 1 && i.LyricsTrack <= score.NbPistes();
  bool texte = false;
  for (const std::string& l : i.LyricsText) texte = texte || !l.empty();
  // The copy is made only when a valid lyrics track and some lyric text both exist. The chord list
  // is assigned as well, since Ecrire reports its size.
  if (paroles && texte) {
    cPartition copie;
    copie.CopierDepuis(score);
    copie.ChordList = score.ChordList;
    PlacerParoles(copie);
    return Exporteur(copie, r).Ecrire();
  }
  return Exporteur(score, r).Ecrire();
}

}  // namespace fw::files
