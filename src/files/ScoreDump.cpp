/*
 * Writes a whole score as indented JSON text and finds the first line where two such dumps differ.
 * The Json class is a streaming writer: Objet and Tableau open a container, matching Fin calls
 * close it, and each value call writes its key and value. Cle places commas and line breaks from
 * the nesting level and a first-item flag. DumpJson walks the information, MIDI channels, tracks,
 * measures (each holding one beat array per track) and the chord list, always in the same order,
 * so equal scores give equal text. PremiereDifference then compares two dumps line by line.
 */
#include "files/ScoreDump.h"

#include <cstdio>
#include <string_view>

namespace fw::files {

namespace {

// Each Objet or Tableau must be paired with its Fin call; nothing checks the balance.
class Json {
 public:
  // Moves the text out and leaves the writer empty, so it is called once, at the end.
  std::string Resultat() { return std::move(out_); }

  void Debut(std::string_view cle, char ouvrant) {
    Cle(cle);
    out_ += ouvrant;
    ++niveau_;
    // The flag is set so the container's first child gets no leading comma.
    premier_ = true;
  }
  void Fin(char fermant) {
    // The level drops before the line break, so the closing bracket lines up with its opening key.
    --niveau_;
    // A container with no children closes on the same line, as {} or [].
    if (!premier_) Ligne();
    out_ += fermant;
    // The closed container counts as an item, so its next sibling gets a comma.
    premier_ = false;
  }
  void Objet(std::string_view cle = {}) { Debut(cle, '{'); }
  void FinObjet() { Fin('}'); }
  void Tableau(std::string_view cle = {}) { Debut(cle, '['); }
  void FinTableau() { Fin(']'); }

  void Nombre(std::string_view cle, long long v) {
    Cle(cle);
    out_ += std::to_string(v);
  }
  void Booleen(std::string_view cle, bool v) {
    Cle(cle);
    out_ += v ? "true" : "false";
  }
  void Null(std::string_view cle = {}) {
    Cle(cle);
    out_ += "null";
  }
  void Texte(std::string_view cle, std::string_view s) {
    Cle(cle);
    out_ += '"';
    for (char c : s) {
      // Bytes of 0x80 and up are copied unchanged, so UTF-8 text passes through as it is.
      auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (u < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", u);
        out_ += buf;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  template <class Tab>
  void Nombres(std::string_view cle, const Tab& t) {
    Cle(cle);
    out_ += '[';
    bool premier = true;
    // Accepts any range; every element is cast to long long and written on one line, as [1, 2, 3].
    for (auto v : t) {
      if (!premier) out_ += ", ";
      premier = false;
      out_ += std::to_string(static_cast<long long>(v));
    }
    out_ += ']';
  }

 private:
  void Ligne() {
    out_ += '\n';
    // Two spaces of indent per nesting level.
    out_.append(static_cast<size_t>(2 * niveau_), ' ');
  }
  void Cle(std::string_view cle) {
    // The root value, at level 0, gets no separator or line break.
    if (niveau_ > 0) {
      if (!premier_) out_ += ',';
      Ligne();
    }
    premier_ = false;
    // An empty key marks an array element, written without a key; keys are written as given,
    // unescaped.
    if (!cle.empty()) {
      out_ += '"';
      out_ += cle;
      out_ += "\": ";
    }
  }

  std::string out_;
  int niveau_ = 0;
  // True until the current container's first item is written.
  bool premier_ = true;
};

void Courbe(Json& j, std::string_view cle, const Owned<cEffet_Bend>& b) {
  if (!b) return j.Null(cle);
  j.Objet(cle);
  j.Nombre("type", b->TypeBend);
  j.Nombre("amount", b->Valeur);
  j.Tableau("points");
  // Each point is written as a [position, value, vibrato] triple.
  for (const cEffet_Forme& p : b->Points) j.Nombres({}, std::array<long long, 3>{p.Position, p.Valeur, p.Vibrato});
  j.FinTableau();
  j.FinObjet();
}

void Accord(Json& j, std::string_view cle, const ChordRecord& c) {
  // Every field is written in a fixed order, the unused ones included, so two dumps compare all of
  // them.
  j.Objet(cle);
  j.Nombre("sharp", c.Diese);
  j.Nombres("unused1", c.Inutilise1);
  j.Nombre("root", c.Tonique);
  j.Nombre("type", c.TypeAccord);
  j.Nombre("extension", c.Extension);
  j.Nombre("bass", c.Basse);
  j.Nombre("extensionAlteration", c.AlterationExtension);
  j.Nombre("add", c.Add);
  j.Texte("name", c.Nom);
  j.Nombres("unused2", c.Inutilise2);
  j.Nombre("fifthAlteration", c.AlterationQuinte);
  j.Nombre("ninthAlteration", c.AlterationNeuvieme);
  j.Nombre("eleventhAlteration", c.AlterationOnzieme);
  j.Nombre("baseFret", c.Frette);
  j.Nombres("frets", c.Cases);
  j.Nombre("barreCount", c.NbBarres);
  j.Nombres("barreFrets", c.BarreCase);
  j.Nombres("barreFirstStrings", c.BarreDebut);
  j.Nombres("barreLastStrings", c.BarreFin);
  j.Nombres("omittedTones", c.TonsAbsents);
  j.Nombre("unused3", c.Inutilise3);
  j.Nombres("fingering", c.Doigte);
  j.Nombre("showFingering", c.AfficherDoigte);
  j.FinObjet();
}

void EffetsNote(Json& j, const Owned<cEffets_Note>& e) {
  if (!e) return j.Null("effects");
  j.Objet("effects");
  Courbe(j, "bend", e->Bend);
  if (e->GraceNote) {
    j.Objet("graceNote");
    j.Nombre("fret", e->GraceNote->Case);
    j.Nombre("dynamic", e->GraceNote->Nuance);
    j.Nombre("transition", e->GraceNote->Transition);
    j.Nombre("duration", e->GraceNote->Duree);
    j.FinObjet();
  } else {
    j.Null("graceNote");
  }
  j.Booleen("hammerPull", e->HOPO);
  j.Nombre("slide", e->Slide);
  j.Booleen("letRing", e->LetRing);
  j.Booleen("staccato", e->Staccato);
  j.Booleen("palmMute", e->PalmMute);
  j.Booleen("vibrato", e->Vibrato);
  if (e->HasTrill()) {
    // Written as [fret, period], and only when HasTrill says there is a trill.
    j.Nombres("trill", std::array<long long, 2>{e->TrillCase, e->TrillPeriode});
  } else {
    j.Null("trill");
  }
  j.Nombre("harmonic", e->Harmonic);
  j.Nombre("tremoloPicking", e->TremoloPicking);
  j.FinObjet();
}

void Note(Json& j, const cNote& n) {
  // Slots a file does not store read back as empty slots.
  if (n.TypeNote == NOTE_VIDE && !(n.EffetsNote && n.EffetsNote->GraceNote)) return j.Null();
  j.Objet();
  j.Nombre("type", n.TypeNote);
  j.Booleen("ownDuration", n.DureeIndep);
  // The duration and tuplet appear only for a note with its own duration.
  if (n.DureeIndep) {
    j.Nombre("duration", n.Duree);
    j.Nombre("tuplet", n.NTolet);
  }
  j.Booleen("dotted", n.Pointe);
  j.Booleen("ghost", n.Sugeree);
  j.Booleen("accent", n.Accentuee);
  j.Nombre("dynamic", n.Nuance);
  // When neither finger is set, both are written as -1 whatever negative values they held (-2 and
  // -5 give -1, -1); when either is set, both are written raw.
  bool doigte = n.DoigteMG >= 0 || n.DoigteMD >= 0;
  j.Nombre("leftFinger", doigte ? n.DoigteMG : -1);
  j.Nombre("rightFinger", doigte ? n.DoigteMD : -1);
  if (n.TypeNote != NOTE_VIDE) {
    j.Nombre("fret", n.Case);
  } else {
    j.Null("fret");
  }
  EffetsNote(j, n.EffetsNote);
  j.FinObjet();
}

void Beat(Json& j, const cAccord& a) {
  j.Objet();
  j.Nombre("status", a.Statut);
  j.Nombre("duration", a.Duree);
  j.Booleen("dotted", a.Pointe);
  j.Nombre("tuplet", a.NTolet);
  if (a.Diagramme) {
    Accord(j, "chord", a.Diagramme->Accord);
  } else {
    j.Null("chord");
  }
  if (a.Texte) {
    j.Texte("text", a.Texte->Texte);
  } else {
    j.Null("text");
  }
  if (a.EffetsAccord) {
    const cEffets_Accord& e = *a.EffetsAccord;
    j.Objet("effects");
    Courbe(j, "tremoloBar", e.TremoloBar);
    j.Booleen("wideVibrato", e.WideVibrato);
    j.Booleen("fadeIn", e.FadeIn);
    j.Nombre("tapSlapPop", e.TapSlapPop);
    j.Nombre("brushDown", e.BrushDown);
    j.Nombre("brushUp", e.BrushUp);
    j.Booleen("rasgueado", e.Rasgueado);
    j.Nombre("pickStroke", e.PickStroke);
    j.Booleen("naturalHarmonic", e.HarmN);
    j.Booleen("artificialHarmonic", e.HarmA);
    j.Booleen("vibrato", e.Vibrato);
    j.FinObjet();
  } else {
    j.Null("effects");
  }
  if (a.MixEvent) {
    const cTableMixEvent& x = *a.MixEvent;
    j.Objet("mix");
    j.Nombre("instrument", x.MixInstrument);
    j.Nombres("values", x.MixValues);
    j.Nombre("tempo", x.MixTempo);
    // A transition is stored only for a value that changes.
    std::array<long long, 7> durees{};
    for (size_t i = 0; i < 7; ++i) {
      // Slots 0 to 5 follow MixValues and slot 6 follows the tempo; a negative value means no
      // change, so MixValues[2] = -1 gives -1 whatever MixDuree[2] holds.
      bool change = i < 6 ? x.MixValues[i] >= 0 : x.MixTempo >= 0;
      durees[i] = change ? x.MixDuree[i] : -1;
    }
    j.Nombres("transitions", durees);
    j.Nombres("allTracks", x.MixAllTracks);
    j.FinObjet();
  } else {
    j.Null("mix");
  }
  j.Tableau("notes");
  // Notes are numbered from 1.
  for (int i = 1; i <= a.NbNotes(); ++i) Note(j, *a.Note(i));
  j.FinTableau();
  j.FinObjet();
}

}  // namespace

std::string DumpJson(const cPartition& s) {
  Json j;
  j.Objet();
  // Bumped whenever a key is renamed or removed or its meaning changes
  // (docs/dump-schema.md); new keys may appear without a bump.
  j.Nombre("schema", kSchemaDump);
  const cInformations& i = s.Informations;
  j.Objet("information");
  j.Texte("title", i.Titre);
  j.Texte("subtitle", i.SousTitre);
  j.Texte("artist", i.Artiste);
  j.Texte("album", i.Album);
  j.Texte("author", i.Auteur);
  j.Texte("copyright", i.Copyright);
  j.Texte("tabber", i.Tab);
  j.Texte("instructions", i.Instructions);
  j.Tableau("notice");
  for (const std::string& l : i.Notice) j.Texte({}, l);
  j.FinTableau();
  j.Booleen("tripletFeel", i.TripletFeel);
  j.Nombre("lyricsTrack", i.LyricsTrack);
  j.Nombres("lyricsMeasure", i.LyricsMeasure);
  j.Tableau("lyricsText");
  for (const std::string& l : i.LyricsText) j.Texte({}, l);
  j.FinTableau();
  j.FinObjet();
  j.Nombre("tempo", s.Tempo);
  j.Nombre("key", s.Tonalite);
  j.Nombre("reserved", s.Reserve);
  j.Tableau("midiChannels");
  // Channels of all ports are flattened into one list, nine numbers per channel.
  for (const auto& port : s.MidiChannels) {
    for (const MidiChannel& c : port) {
      j.Nombres({}, std::array<long long, 9>{c.Instrument, c.Volume, c.Pan, c.Chorus, c.Reverb, c.Phaser, c.Tremolo,
                                             c.Reserve[0], c.Reserve[1]});
    }
  }
  j.FinTableau();
  j.Nombre("measureCount", s.NbMesures());
  j.Nombre("trackCount", s.NbPistes());
  j.Tableau("tracks");
  for (int t = 1; t <= s.NbPistes(); ++t) {
    const cPiste& p = *s.Piste(t);
    j.Objet();
    j.Booleen("drums", p.Batterie);
    j.Booleen("twelveString", p.DouzeCordes);
    j.Booleen("banjoFifthString", p.Banjo5Cordes);
    j.Texte("name", p.Nom);
    j.Nombre("strings", p.NbCordes);
    j.Nombres("tuning", p.Accordage);
    j.Nombre("port", p.Port);
    j.Nombre("channel", p.Channel);
    j.Nombre("effectChannel", p.ChannelE);
    j.Nombre("frets", p.NbFrets);
    j.Nombre("capo", p.Capo);
    j.Nombre("colour", p.Couleur);
    j.FinObjet();
  }
  j.FinTableau();
  j.Tableau("measures");
  for (int m = 1; m <= s.NbMesures(); ++m) {
    const cMesure& h = *s.Mesure(m);
    j.Objet();
    // The 1-based number is the key PremiereDifference searches for context.
    j.Nombre("number", m);
    j.Nombre("numerator", h.SignNum);
    j.Nombre("denominator", h.SignDen);
    j.Booleen("repeatStart", h.RepetDebut);
    j.Nombre("repeatCount", h.NbRenv);
    j.Nombre("alternateEndings", h.FinAlternative);
    j.Nombre("key", h.Tonalite);
    j.Nombre("keyMode", h.TonaliteMode);
    j.Booleen("doubleBar", h.DoubleBarre);
    if (h.Marker) {
      j.Objet("marker");
      j.Texte("name", h.Marker->Nom);
      j.Nombre("colour", h.Marker->Couleur);
      j.FinObjet();
    } else {
      j.Null("marker");
    }
    j.Tableau("tracks");
    // One beat array per track in track order, so tracks[t - 1] holds track t.
    for (int t = 1; t <= s.NbPistes(); ++t) {
      j.Tableau();
      for (const cAccord& a : s.MesurePiste(m, t)->Accords()) Beat(j, a);
      j.FinTableau();
    }
    j.FinTableau();
    j.FinObjet();
  }
  j.FinTableau();
  j.Tableau("chordList");
  for (const ChordRecord& c : s.ChordList) Accord(j, {}, c);
  j.FinTableau();
  j.FinObjet();
  std::string r = j.Resultat();
  // The dump ends with a newline, so a dump's last segment after it is empty.
  r += '\n';
  return r;
}

std::string PremiereDifference(const std::string& a, const std::string& b) {
  size_t debut = 0;
  int ligne = 1;
  // Both dumps are read from the same offset, which holds because every line before it was equal.
  while (true) {
    size_t fa = a.find('\n', debut);
    size_t fb = b.find('\n', debut);
    std::string_view la = std::string_view(a).substr(debut, fa == std::string::npos ? std::string::npos : fa - debut);
    std::string_view lb = std::string_view(b).substr(debut, fb == std::string::npos ? std::string::npos : fb - debut);
    if (la != lb) {
      // Context: the nearest numbered measure above the line.
      size_t n = a.rfind("\"number\"", debut);
      // The context runs from the key to the end of its line, for example ("number": 12,).
      std::string ou = n == std::string::npos ? "" : " (" + a.substr(n, a.find('\n', n) - n) + ")";
      return "line " + std::to_string(ligne) + ou + ": " + std::string(la) + "  <>  " + std::string(lb);
    }
    if (fa == std::string::npos || fb == std::string::npos) {
      return fa == fb ? std::string{} : "line " + std::to_string(ligne + 1) + ": one dump ends before the other";
    }
    debut = fa + 1;
    ++ligne;
  }
}

}  // namespace fw::files
