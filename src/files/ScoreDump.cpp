#include "files/ScoreDump.h"

#include <cstdio>
#include <string_view>

namespace fw::files {

namespace {

class Json {
 public:
  std::string Resultat() { return std::move(out_); }

  void Debut(std::string_view cle, char ouvrant) {
    Cle(cle);
    out_ += ouvrant;
    ++niveau_;
    premier_ = true;
  }
  void Fin(char fermant) {
    --niveau_;
    if (!premier_) Ligne();
    out_ += fermant;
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
    out_.append(static_cast<size_t>(2 * niveau_), ' ');
  }
  void Cle(std::string_view cle) {
    if (niveau_ > 0) {
      if (!premier_) out_ += ',';
      Ligne();
    }
    premier_ = false;
    if (!cle.empty()) {
      out_ += '"';
      out_ += cle;
      out_ += "\": ";
    }
  }

  std::string out_;
  int niveau_ = 0;
  bool premier_ = true;
};

void Courbe(Json& j, std::string_view cle, const Owned<cEffet_Bend>& b) {
  if (!b) return j.Null(cle);
  j.Objet(cle);
  j.Nombre("typeBend", b->TypeBend);
  j.Nombre("valeur", b->Valeur);
  j.Tableau("points");
  for (const cEffet_Forme& p : b->Points) j.Nombres({}, std::array<long long, 3>{p.Position, p.Valeur, p.Vibrato});
  j.FinTableau();
  j.FinObjet();
}

void Accord(Json& j, std::string_view cle, const ChordRecord& c) {
  j.Objet(cle);
  j.Nombre("diese", c.Diese);
  j.Nombres("inutilise1", c.Inutilise1);
  j.Nombre("tonique", c.Tonique);
  j.Nombre("typeAccord", c.TypeAccord);
  j.Nombre("extension", c.Extension);
  j.Nombre("basse", c.Basse);
  j.Nombre("alterationExtension", c.AlterationExtension);
  j.Nombre("add", c.Add);
  j.Texte("nom", c.Nom);
  j.Nombres("inutilise2", c.Inutilise2);
  j.Nombre("alterationQuinte", c.AlterationQuinte);
  j.Nombre("alterationNeuvieme", c.AlterationNeuvieme);
  j.Nombre("alterationOnzieme", c.AlterationOnzieme);
  j.Nombre("frette", c.Frette);
  j.Nombres("cases", c.Cases);
  j.Nombre("nbBarres", c.NbBarres);
  j.Nombres("barreCase", c.BarreCase);
  j.Nombres("barreDebut", c.BarreDebut);
  j.Nombres("barreFin", c.BarreFin);
  j.Nombres("tonsAbsents", c.TonsAbsents);
  j.Nombre("inutilise3", c.Inutilise3);
  j.Nombres("doigte", c.Doigte);
  j.Nombre("afficherDoigte", c.AfficherDoigte);
  j.FinObjet();
}

void EffetsNote(Json& j, const Owned<cEffets_Note>& e) {
  if (!e) return j.Null("effets");
  j.Objet("effets");
  Courbe(j, "bend", e->Bend);
  if (e->GraceNote) {
    j.Objet("graceNote");
    j.Nombre("case", e->GraceNote->Case);
    j.Nombre("nuance", e->GraceNote->Nuance);
    j.Nombre("transition", e->GraceNote->Transition);
    j.Nombre("duree", e->GraceNote->Duree);
    j.FinObjet();
  } else {
    j.Null("graceNote");
  }
  j.Booleen("hopo", e->HOPO);
  j.Nombre("slide", e->Slide);
  j.Booleen("letRing", e->LetRing);
  j.Booleen("staccato", e->Staccato);
  j.Booleen("palmMute", e->PalmMute);
  j.Booleen("vibrato", e->Vibrato);
  if (e->HasTrill()) {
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
  j.Nombre("typeNote", n.TypeNote);
  j.Booleen("dureeIndep", n.DureeIndep);
  if (n.DureeIndep) {
    j.Nombre("duree", n.Duree);
    j.Nombre("nTolet", n.NTolet);
  }
  j.Booleen("pointe", n.Pointe);
  j.Booleen("sugeree", n.Sugeree);
  j.Booleen("accentuee", n.Accentuee);
  j.Nombre("nuance", n.Nuance);
  bool doigte = n.DoigteMG >= 0 || n.DoigteMD >= 0;
  j.Nombre("doigteMG", doigte ? n.DoigteMG : -1);
  j.Nombre("doigteMD", doigte ? n.DoigteMD : -1);
  if (n.TypeNote != NOTE_VIDE) {
    j.Nombre("case", n.Case);
  } else {
    j.Null("case");
  }
  EffetsNote(j, n.EffetsNote);
  j.FinObjet();
}

void Beat(Json& j, const cAccord& a) {
  j.Objet();
  j.Nombre("statut", a.Statut);
  j.Nombre("duree", a.Duree);
  j.Booleen("pointe", a.Pointe);
  j.Nombre("nTolet", a.NTolet);
  if (a.Diagramme) {
    Accord(j, "diagramme", a.Diagramme->Accord);
  } else {
    j.Null("diagramme");
  }
  if (a.Texte) {
    j.Texte("texte", a.Texte->Texte);
  } else {
    j.Null("texte");
  }
  if (a.EffetsAccord) {
    const cEffets_Accord& e = *a.EffetsAccord;
    j.Objet("effets");
    Courbe(j, "tremoloBar", e.TremoloBar);
    j.Booleen("wideVibrato", e.WideVibrato);
    j.Booleen("fadeIn", e.FadeIn);
    j.Nombre("tapSlapPop", e.TapSlapPop);
    j.Nombre("brushDown", e.BrushDown);
    j.Nombre("brushUp", e.BrushUp);
    j.Booleen("rasgueado", e.Rasgueado);
    j.Nombre("pickStroke", e.PickStroke);
    j.Booleen("harmN", e.HarmN);
    j.Booleen("harmA", e.HarmA);
    j.Booleen("vibrato", e.Vibrato);
    j.FinObjet();
  } else {
    j.Null("effets");
  }
  if (a.MixEvent) {
    const cTableMixEvent& x = *a.MixEvent;
    j.Objet("mix");
    j.Nombre("instrument", x.MixInstrument);
    j.Nombres("valeurs", x.MixValues);
    j.Nombre("tempo", x.MixTempo);
    // A transition is stored only for a value that changes.
    std::array<long long, 7> durees{};
    for (size_t i = 0; i < 7; ++i) {
      bool change = i < 6 ? x.MixValues[i] >= 0 : x.MixTempo >= 0;
      durees[i] = change ? x.MixDuree[i] : -1;
    }
    j.Nombres("durees", durees);
    j.Nombres("tousLesPistes", x.MixAllTracks);
    j.FinObjet();
  } else {
    j.Null("mix");
  }
  j.Tableau("notes");
  for (int i = 1; i <= a.NbNotes(); ++i) Note(j, *a.Note(i));
  j.FinTableau();
  j.FinObjet();
}

}  // namespace

std::string DumpJson(const cPartition& s) {
  Json j;
  j.Objet();
  const cInformations& i = s.Informations;
  j.Objet("informations");
  j.Texte("titre", i.Titre);
  j.Texte("sousTitre", i.SousTitre);
  j.Texte("artiste", i.Artiste);
  j.Texte("album", i.Album);
  j.Texte("auteur", i.Auteur);
  j.Texte("copyright", i.Copyright);
  j.Texte("tab", i.Tab);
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
  j.Nombre("tonalite", s.Tonalite);
  j.Nombre("reserve", s.Reserve);
  j.Tableau("midiChannels");
  for (const auto& port : s.MidiChannels) {
    for (const MidiChannel& c : port) {
      j.Nombres({}, std::array<long long, 9>{c.Instrument, c.Volume, c.Pan, c.Chorus, c.Reverb, c.Phaser, c.Tremolo,
                                             c.Reserve[0], c.Reserve[1]});
    }
  }
  j.FinTableau();
  j.Nombre("nbMesures", s.NbMesures());
  j.Nombre("nbPistes", s.NbPistes());
  j.Tableau("pistes");
  for (int t = 1; t <= s.NbPistes(); ++t) {
    const cPiste& p = *s.Piste(t);
    j.Objet();
    j.Booleen("batterie", p.Batterie);
    j.Booleen("douzeCordes", p.DouzeCordes);
    j.Booleen("banjo5Cordes", p.Banjo5Cordes);
    j.Texte("nom", p.Nom);
    j.Nombre("nbCordes", p.NbCordes);
    j.Nombres("accordage", p.Accordage);
    j.Nombre("port", p.Port);
    j.Nombre("channel", p.Channel);
    j.Nombre("channelE", p.ChannelE);
    j.Nombre("nbFrets", p.NbFrets);
    j.Nombre("capo", p.Capo);
    j.Nombre("couleur", p.Couleur);
    j.FinObjet();
  }
  j.FinTableau();
  j.Tableau("mesures");
  for (int m = 1; m <= s.NbMesures(); ++m) {
    const cMesure& h = *s.Mesure(m);
    j.Objet();
    j.Nombre("numero", m);
    j.Nombre("signNum", h.SignNum);
    j.Nombre("signDen", h.SignDen);
    j.Booleen("repetDebut", h.RepetDebut);
    j.Nombre("nbRenv", h.NbRenv);
    j.Nombre("finAlternative", h.FinAlternative);
    j.Nombre("tonalite", h.Tonalite);
    j.Nombre("tonaliteMode", h.TonaliteMode);
    j.Booleen("doubleBarre", h.DoubleBarre);
    if (h.Marker) {
      j.Objet("marker");
      j.Texte("nom", h.Marker->Nom);
      j.Nombre("couleur", h.Marker->Couleur);
      j.FinObjet();
    } else {
      j.Null("marker");
    }
    j.Tableau("pistes");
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
  r += '\n';
  return r;
}

std::string PremiereDifference(const std::string& a, const std::string& b) {
  size_t debut = 0;
  int ligne = 1;
  while (true) {
    size_t fa = a.find('\n', debut);
    size_t fb = b.find('\n', debut);
    std::string_view la = std::string_view(a).substr(debut, fa == std::string::npos ? std::string::npos : fa - debut);
    std::string_view lb = std::string_view(b).substr(debut, fb == std::string::npos ? std::string::npos : fb - debut);
    if (la != lb) {
      // Context: the nearest numbered measure above the line.
      size_t n = a.rfind("\"numero\"", debut);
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
