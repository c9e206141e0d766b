/*
 * Implements the score model's operations. Measure headers and tracks are kept in two vectors of
 * owned objects, and every track holds one track measure per header in the same order, so
 * inserting or deleting a measure touches every track in step. Each list change drops the touched
 * tracks' history link through ContenuModifie and renumbers headers and tracks unless Bulk is set;
 * marker navigation indexes with those 1-based Numero fields. The marker count, marker owners and
 * grid back pointers are derived state, rebuilt by ReconstruireMarkers and RelierGrille after a
 * bulk copy. NewScore and CopierDepuis build whole scores out of these list and reset operations.
 */
#include "model/Score.h"

#include <algorithm>

#include "model/Staff.h"
#include "model/Texts.h"

namespace fw {

std::string cInformations::TexteBarreEtat() const {
  // The artist takes precedence over the author; neither is appended when both are empty.
  std::string t = Titre;
  if (!Artiste.empty()) {
    t += " - " + Artiste;
  } else if (!Auteur.empty()) {
    t += " - " + Auteur;
  }
  // An empty result becomes a single blank rather than an empty string.
  if (t.empty()) t = " ";
  return t;
}

void cMesure::CalculerDuree() {
  // Gives the length in ticks: the signature as a fraction of a whole note, times four quarters.
  // 3/4 gives 0.75 × 4 = 3 quarters, and 6/8 also gives 3 quarters. A zero denominator yields 0
  // instead of dividing by zero.
  DureeMesure = SignDen == 0 ? 0.0 : static_cast<double>(SignNum) / SignDen * 4.0 * TICKS_PER_QUARTER;
}

bool cMesure::MemeContenu(const cMesure& o) const {
  // Numero is not compared, so headers at different positions can match. The length is compared
  // exactly as a double, and the last term makes a pair where only one side has a marker differ.
  if (SignNum != o.SignNum || SignDen != o.SignDen || RepetDebut != o.RepetDebut || NbRenv != o.NbRenv ||
      FinAlternative != o.FinAlternative || Tonalite != o.Tonalite || TonaliteMode != o.TonaliteMode ||
      DoubleBarre != o.DoubleBarre || DureeMesure != o.DureeMesure || !Marker != !o.Marker) {
    return false;
  }
  // Reached only when both have a marker or neither does; the markers' owner pointers are not
  // compared.
  return !Marker || (Marker->Nom == o.Marker->Nom && Marker->Couleur == o.Marker->Couleur);
}

bool cPiste::ProprietesEgales(const cPiste& s) const {
  // Covers exactly the fields CopierProprietes assigns; JeuTemps, Numero, the owner and the track
  // measures are left out of both.
  return Batterie == s.Batterie && Nom == s.Nom && NbCordes == s.NbCordes && NbCordesPrec == s.NbCordesPrec &&
         Accordage == s.Accordage && AccordagePrec == s.AccordagePrec && Port == s.Port &&
         Channel == s.Channel && ChannelE == s.ChannelE && NbFrets == s.NbFrets && Capo == s.Capo &&
         CapoPrec == s.CapoPrec && Solo == s.Solo && Muet == s.Muet && DouzeCordes == s.DouzeCordes &&
         Banjo5Cordes == s.Banjo5Cordes && Banjo5CordesPrec == s.Banjo5CordesPrec && Couleur == s.Couleur &&
         Visible == s.Visible && JeuEntier1 == s.JeuEntier1 && JeuEntier2 == s.JeuEntier2;
}

void cPiste::CopierProprietes(const cPiste& s) {
  Batterie = s.Batterie;
  Nom = s.Nom;
  NbCordes = s.NbCordes;
  NbCordesPrec = s.NbCordesPrec;
  Accordage = s.Accordage;
  AccordagePrec = s.AccordagePrec;
  Port = s.Port;
  Channel = s.Channel;
  ChannelE = s.ChannelE;
  NbFrets = s.NbFrets;
  Capo = s.Capo;
  CapoPrec = s.CapoPrec;
  Solo = s.Solo;
  Muet = s.Muet;
  DouzeCordes = s.DouzeCordes;
  Banjo5Cordes = s.Banjo5Cordes;
  Banjo5CordesPrec = s.Banjo5CordesPrec;
  Couleur = s.Couleur;
  Visible = s.Visible;
  JeuEntier1 = s.JeuEntier1;
  JeuEntier2 = s.JeuEntier2;
}

cPartition::cPartition() = default;

cPartition::~cPartition() {
  // The flags are set before the lists are emptied, so they are already up while tracks and
  // headers are being destroyed.
  Destruction = true;
  Bulk = true;
  Vider();
}

cAccord* cPartition::AccordEC() {
  // Null when the cursor measure or track number is out of range; the beat lookup itself is left
  // to the track measure.
  cMesurePiste* mp = MesurePisteEC();
  return mp ? mp->Accord(NumAccordEC) : nullptr;
}

cNote* cPartition::NoteEC() {
  // Never returns null: every miss falls back to the scratch note, so callers can write to the
  // result without checking.
  if (CordeEC <= 0) {
    cNote* n = NoteAuPas(*this);  // staff mode: the note drawn at the cursor's step
    return n ? n : &NoteVide;
  }
  cAccord* a = AccordEC();
  cNote* n = a && CordeEC > 0 ? a->Note(CordeEC) : nullptr;
  return n ? n : &NoteVide;
}

// ---------------------------------------------------------------- lists

cMesure* cPartition::InsererMesure(int index0) {
  // Shared by the before/after wrappers, with a 0-based position. The cap check comes first, so a
  // full score returns null without touching any track. Out-of-range positions are clamped: -1
  // puts the header first and a large index appends.
  if (NbMesures() >= MAX_MESURES) return nullptr;
  index0 = std::clamp(index0, 0, NbMesures());
  auto it = mesures_.insert(mesures_.begin() + index0, std::make_unique<cMesure>());
  cMesure* m = it->get();
  for (auto& p : pistes_) {
    // Each track's content changes, so its link to the history copy is dropped before the grid
    // grows.
    p->ContenuModifie();
    // The new track measure is default-built and given its back pointers here. Headers are held by
    // pointer, so m stays valid whatever the vector does.
    auto mp = p->mesures_.insert(p->mesures_.begin() + index0, cMesurePiste{});
    mp->Mesure = m;
    mp->Piste = p.get();
  }
  if (!Bulk) Renumeroter();
  return m;
}

// Converts 1-based to 0-based: before measure m is index m-1, and after it is index m.
// InsererMesureApres(0) on an empty score gives index 0, the head.
cMesure* cPartition::InsererMesureAvant(int m) { return InsererMesure(m - 1); }
cMesure* cPartition::InsererMesureApres(int m) { return InsererMesure(m); }

cPiste* cPartition::InsererPiste(int index0) {
  // The new track gets one default track measure per existing header, which keeps the grid
  // rectangular. No ContenuModifie call is made, since a fresh track has no history link.
  if (NbPistes() >= MAX_PISTES) return nullptr;
  index0 = std::clamp(index0, 0, NbPistes());
  auto it = pistes_.insert(pistes_.begin() + index0, std::make_unique<cPiste>());
  cPiste* p = it->get();
  p->owner_ = this;
  p->mesures_.resize(mesures_.size());
  for (size_t i = 0; i < mesures_.size(); ++i) {
    p->mesures_[i].Mesure = mesures_[i].get();
    p->mesures_[i].Piste = p;
  }
  if (!Bulk) Renumeroter();
  return p;
}

cPiste* cPartition::InsererPisteAvant(int t) { return InsererPiste(t - 1); }
cPiste* cPartition::InsererPisteApres(int t) { return InsererPiste(t); }

void cPartition::SupprimerMesure(int m) {
  if (m < 1 || m > NbMesures()) return;
  // The marker count is adjusted before the header is erased, because erasing the owned header
  // destroys its marker with it.
  if (mesures_[m - 1]->Marker) --nbMarkers_;
  for (auto& p : pistes_) {
    p->ContenuModifie();
    // Track measures go before their header, so no track measure is left pointing at a destroyed
    // header.
    p->mesures_.erase(p->mesures_.begin() + (m - 1));
  }
  mesures_.erase(mesures_.begin() + (m - 1));
  if (!Bulk) Renumeroter();
}

void cPartition::SupprimerPiste(int t) {
  if (t < 1 || t > NbPistes()) return;
  // Only the track is removed; measure headers and markers belong to the score and are unaffected.
  pistes_.erase(pistes_.begin() + (t - 1));
  if (!Bulk) Renumeroter();
}

void cPartition::Renumeroter() {
  // Numbers equal position + 1. MarkerSuivant and MarkerPrecedent turn them back into indexes, so
  // numbers left stale under Bulk send them to the wrong header.
  for (size_t i = 0; i < mesures_.size(); ++i) mesures_[i]->Numero = static_cast<int>(i + 1);
  for (size_t i = 0; i < pistes_.size(); ++i) pistes_[i]->Numero = static_cast<int>(i + 1);
}

void cPartition::RelierGrille() {
  // Restores the owner and both back pointers of every track measure by position; each track must
  // hold no more track measures than there are headers.
  for (auto& p : pistes_) {
    p->owner_ = this;
    for (size_t i = 0; i < p->mesures_.size(); ++i) {
      p->mesures_[i].Mesure = mesures_[i].get();
      p->mesures_[i].Piste = p.get();
    }
  }
}

// ---------------------------------------------------------------- markers

void cPartition::AjouterMarker(int m, cMarker marker) {
  cMesure* mesure = Mesure(m);
  if (!mesure) return;
  // Replacing an existing marker leaves the count unchanged; only a measure that had no marker
  // adds one.
  if (!mesure->Marker) ++nbMarkers_;
  // The caller's Mesure field is overwritten, so the marker always points at the header that owns
  // it.
  marker.Mesure = mesure;
  mesure->Marker = Owned<cMarker>(std::move(marker));
}

void cPartition::SupprimerMarker(int m) {
  cMesure* mesure = Mesure(m);
  // A missing measure or a measure without a marker is a no-op, which keeps the count in step.
  if (!mesure || !mesure->Marker) return;
  mesure->Marker.Reset();
  --nbMarkers_;
}

cMarker* cPartition::PremierMarker() {
  // Walks the headers in order, so the first marker is the one on the lowest-numbered measure.
  for (auto& m : mesures_) {
    if (m->Marker) return m->Marker.get();
  }
  return nullptr;
}

cMarker* cPartition::MarkerSuivant(const cMarker* marker) {
  if (!marker || !marker->Mesure) return nullptr;
  // Numero is 1-based, so index Numero is the measure right after the marker's own. For a marker
  // on measure 3 the search starts at index 3, which is measure 4.
  for (int i = marker->Mesure->Numero; i < NbMesures(); ++i) {
    if (mesures_[i]->Marker) return mesures_[i]->Marker.get();
  }
  return nullptr;
}

cMarker* cPartition::MarkerPrecedent(const cMarker* marker) {
  if (!marker || !marker->Mesure) return nullptr;
  // Index Numero-2 is the measure just before the marker's; for measure 1 this is -1 and the loop
  // does not run. The min keeps the start inside the vector when the number is stale.
  for (int i = std::min(marker->Mesure->Numero - 2, NbMesures() - 1); i >= 0; --i) {
    if (mesures_[i]->Marker) return mesures_[i]->Marker.get();
  }
  return nullptr;
}

void cPartition::ReconstruireMarkers() {
  // Recounts from scratch and relinks each marker to its header, which CopierDepuis relies on
  // because copied markers start with a null owner.
  nbMarkers_ = 0;
  for (auto& m : mesures_) {
    if (m->Marker) {
      m->Marker->Mesure = m.get();
      ++nbMarkers_;
    }
  }
}

// ---------------------------------------------------------------- resets

void cPartition::ReinitialiserMesure(int m) {
  cMesure* mesure = Mesure(m);
  if (!mesure) return;
  // Track measures are emptied first; their fill state is recomputed at the end, once the new
  // length is known.
  for (auto& p : pistes_) p->mesures_[m - 1].Reinitialiser();
  // Starts from defaults of 4/4, no repeats or bar lines and key 0. Signature and key are then
  // inherited from the previous measure when there is one; repeats and bar lines never are.
  mesure->SignNum = 4;
  mesure->SignDen = 4;
  mesure->RepetDebut = false;
  mesure->DoubleBarre = false;
  mesure->NbRenv = 0;
  mesure->FinAlternative = 0;
  mesure->Tonalite = 0;
  mesure->TonaliteMode = 0;
  // Goes through the score so that the marker count drops with the marker.
  SupprimerMarker(m);
  if (const cMesure* prec = Mesure(m - 1)) {
    mesure->SignNum = prec->SignNum;
    mesure->SignDen = prec->SignDen;
    mesure->Tonalite = prec->Tonalite;
    mesure->TonaliteMode = prec->TonaliteMode;
  }
  mesure->CalculerDuree();
  // The track measures were emptied against the old length: their fill
  // state must follow the new one.
  for (auto& p : pistes_) p->mesures_[m - 1].CalculerRemplissage();
}

void cPartition::ReinitialiserPiste(int t, bool garderProprietes) {
  cPiste* p = Piste(t);
  if (!p) return;
  // Properties first, so the emptied measures get the track's string count.
  if (!garderProprietes) {
    // Resetting the properties gives a six-string track named after its number; the seventh tuning
    // entry is -1, marking no string beyond the six.
    p->Nom = Traduire("Gene-Piste") + " " + std::to_string(t);
    p->NbCordes = 6;
    p->Accordage = {64, 59, 55, 50, 45, 40, -1};
    p->NbFrets = 24;
    p->Capo = 0;
    p->DouzeCordes = false;
    p->Banjo5Cordes = false;
    p->Port = 1;
    p->Channel = 0;
    p->ChannelE = 0;
    p->Couleur = 255;
  }
  // Solo, mute and visibility are reset even when the other properties are kept.
  p->Solo = false;
  p->Muet = false;
  p->Visible = true;
  for (cMesurePiste& mp : p->mesures_) mp.Reinitialiser();
}

// ---------------------------------------------------------------- whole score

void cPartition::Vider() {
  // Bulk is raised for the duration and then restored to its previous value, so calling Vider
  // inside a bulk operation leaves it set. Tracks go before headers, so no track measure outlives
  // the header it points to.
  bool bulk = Bulk;
  Bulk = true;
  pistes_.clear();
  mesures_.clear();
  nbMarkers_ = 0;
  Bulk = bulk;
}

void cPartition::NewScore(const cInformations& defauts) {
  // A new score counts as modified but fresh, with no file name and no edits counted.
  Modifiee = true;
  Fraiche = true;
  NbModifs = 0;
  NomFichier.clear();
  NomCourt.clear();

  // Every text field except title and subtitle comes from the defaults; lyrics are detached from
  // any track and start at measure 1.
  Informations.Artiste = defauts.Artiste;
  Informations.Album = defauts.Album;
  Informations.Auteur = defauts.Auteur;
  Informations.Copyright = defauts.Copyright;
  Informations.Tab = defauts.Tab;
  Informations.Instructions = defauts.Instructions;
  Informations.Notice = defauts.Notice;
  Informations.TripletFeel = defauts.TripletFeel;
  Informations.Titre.clear();
  Informations.SousTitre.clear();
  Informations.LyricsTrack = 0;
  Informations.LyricsMeasure.fill(1);
  for (auto& l : Informations.LyricsText) l.clear();

  Tempo = 120;
  Tonalite = 0;

  for (auto& port : MidiChannels) {
    for (int c = 0; c < NB_CANAUX; ++c) {
      MidiChannel& ch = port[c];
      // Channel index 9 (channel 10 in the 1-based numbering CanauxPossibles uses for drum tracks)
      // gets instrument 0, and all others get 24.
      ch.Instrument = c == 9 ? 0 : 24;
      ch.Volume = 13;
      ch.Pan = 8;
      ch.Chorus = ch.Reverb = ch.Phaser = ch.Tremolo = 0;
    }
  }

  // The track is created before the measure, so InsererMesure gives it its track measure.
  // ReinitialiserPiste then finds no measures and only sets the properties.
  Vider();
  InsererPisteApres(0);
  ReinitialiserPiste(1, false);
  cPiste* p = Piste(1);
  // Main and effect channels are set after the reset, which had put both at 0.
  p->Batterie = false;
  p->Port = 1;
  p->Channel = 1;
  p->ChannelE = 2;
  InsererMesureApres(0);
  // With a single measure and no predecessor, the header ends up 4/4 in key 0, and its length is
  // computed.
  for (int m = 1; m <= NbMesures(); ++m) ReinitialiserMesure(m);

  // The cursor returns to string 1 of the first beat of measure 1, track 1.
  NumMesureEC = 1;
  NumPisteEC = 1;
  NumAccordEC = 1;
  CordeEC = 1;
  SaisieDizaine = false;
}

void cPartition::CopierDepuis(const cPartition& s) {
  // Copying a score onto itself returns at once.
  if (&s == this) return;
  bool bulk = Bulk;
  Bulk = true;
  // Reuse what this score already holds: element-wise assignment keeps the
  // allocations of beat lists, which makes repeated snapshots cheap.
  mesures_.resize(s.mesures_.size());
  // Resizing destroys headers and tracks beyond the source's count and adds null slots, which are
  // filled here; existing objects are kept.
  for (auto& m : mesures_) {
    if (!m) m = std::make_unique<cMesure>();
  }
  pistes_.resize(s.pistes_.size());
  for (auto& p : pistes_) {
    if (!p) p = std::make_unique<cPiste>();
  }
  // The count is rebuilt by ReconstruireMarkers once all markers are copied.
  nbMarkers_ = 0;
  for (size_t i = 0; i < mesures_.size(); ++i) {
    cMesure& d = *mesures_[i];
    const cMesure& o = *s.mesures_[i];
    d.SignNum = o.SignNum;
    d.SignDen = o.SignDen;
    d.Tonalite = o.Tonalite;
    d.TonaliteMode = o.TonaliteMode;
    d.RepetDebut = o.RepetDebut;
    d.DoubleBarre = o.DoubleBarre;
    d.NbRenv = o.NbRenv;
    d.FinAlternative = o.FinAlternative;
    d.DureeMesure = o.DureeMesure;
    // A fresh marker is built with only the name and colour; its owner pointer stays null until
    // ReconstruireMarkers links it.
    if (o.Marker) {
      cMarker copie;
      copie.Nom = o.Marker->Nom;
      copie.Couleur = o.Marker->Couleur;
      d.Marker = Owned<cMarker>(std::move(copie));
    } else {
      d.Marker.Reset();
    }
  }
  for (size_t t = 0; t < pistes_.size(); ++t) {
    cPiste& d = *pistes_[t];
    const cPiste& o = *s.pistes_[t];
    // Every copied track loses its history link, since its measures no longer match the history's
    // copy.
    d.ContenuModifie();
    d.mesures_.resize(o.mesures_.size());
    for (size_t i = 0; i < d.mesures_.size(); ++i) d.mesures_[i].CopierDepuis(o.mesures_[i]);
    d.CopierProprietes(o);
  }
  // Relinking is needed because new tracks have no owner and fresh track measures have no back
  // pointers.
  RelierGrille();
  ReconstruireMarkers();
  Bulk = bulk;
  // Numbers are set here unconditionally, whatever Bulk was, since the copy may change both
  // counts.
  Renumeroter();

  // Cursor, mixer table, information, tempo and key follow. Bulk, Destruction, the scratch note,
  // clipboard state, SaisieDizaine and MarqueLecture are not copied.
  NumMesureEC = s.NumMesureEC;
  NumPisteEC = s.NumPisteEC;
  NumAccordEC = s.NumAccordEC;
  CordeEC = s.CordeEC;
  MidiChannels = s.MidiChannels;
  Informations = s.Informations;
  Tempo = s.Tempo;
  Tonalite = s.Tonalite;
}

void cPartition::ChangerNbCordes(int t, int /*ancienNombre*/) {
  cPiste* p = Piste(t);
  if (!p) return;
  // The count is clamped to 0..MAX_CORDES before it drives note insertion.
  int n = std::clamp(p->NbCordes, 0, MAX_CORDES);
  for (cMesurePiste& mp : p->mesures_) {
    for (cAccord& a : mp.Accords()) {
      int ancien = a.NbNotes();  // the beat's own count is the old count
      // Growing from 6 to 7 strings inserts and resets note 7 on every beat. Shrinking removes
      // notes from the highest number down and trims the chord diagram to the same count.
      if (n > ancien) {
        for (int i = ancien + 1; i <= n; ++i) {
          a.InsererNote(i);
          a.ReinitialiserNote(i);
        }
      } else if (n < ancien) {
        while (a.NbNotes() > n) a.SupprimerNote(a.NbNotes());
        if (a.Diagramme) a.Diagramme->Accord.ReduireCordes(n);
      }
      // The status is re-derived for every beat, even when the count did not change: any non-empty
      // note makes the beat normal.
      bool note = false;
      for (int i = 1; i <= a.NbNotes(); ++i) note = note || a.Note(i)->TypeNote != NOTE_VIDE;
      if (note) {
        a.Statut = ACCORD_NORMAL;
      } else if (a.Statut != ACCORD_VIDE) {
        // An empty placeholder beat stays a placeholder; a beat that loses
        // its last note becomes a rest.
        a.Statut = ACCORD_SILENCE;
        a.EffetsAccord.Reset();
      }
    }
  }
}

void cPartition::RecalculerRemplissages() {
  // Recomputes the fill state of every track measure of every track, without touching the headers.
  for (auto& p : pistes_) {
    for (cMesurePiste& mp : p->mesures_) mp.CalculerRemplissage();
  }
}

}  // namespace fw
