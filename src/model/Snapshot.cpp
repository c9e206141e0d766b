/*
 * Builds an undo snapshot from the live score and writes one back into it. Prendre reuses pieces
 * of the previous snapshot whose content still matches: headers, tracks, information and the chord
 * list. Tracks are frozen by Geler into properties plus one beat-list pointer per measure. Each
 * live cPiste's gelee_ points at the frozen entry it last matched, and that link lets Prendre and
 * Restaurer skip whole tracks. Differences and Comparer compare two snapshots pointer-first,
 * looking at content only where pointers differ. Restaurer runs its copying with the score's Bulk
 * flag set, then relinks and renumbers.
 */
#include "model/Snapshot.h"

namespace fw {

// Beat lists are compared by pointer, not by content, so a list that was copied and edited always
// counts as changed. Any difference in measure count or properties decides at once.
bool ScoreSnapshot::PisteInchangee(const PisteGelee& g, const cPiste& p) {
  if (g.Mesures.size() != p.mesures_.size() || !g.Proprietes.ProprietesEgales(p)) return false;
  for (size_t i = 0; i < g.Mesures.size(); ++i) {
    const MesureGelee& m = g.Mesures[i];
    const cMesurePiste& mp = p.mesures_[i];
    // A list the snapshot shares cannot have changed: the score copies it
    // before its first change. The same list means the same beats.
    if (m.Accords != mp.AccordsPartages() || m.Total != mp.Total || m.Complete != mp.Complete) return false;
  }
  return true;
}

// Each frozen measure holds the live measure's beat-list pointer, so freezing a track shares its
// beats instead of copying them. Numero is set apart from CopierProprietes.
std::shared_ptr<const ScoreSnapshot::PisteGelee> ScoreSnapshot::Geler(const cPiste& p) {
  auto g = std::make_shared<PisteGelee>();
  g->Proprietes.CopierProprietes(p);
  g->Proprietes.Numero = p.Numero;
  g->Mesures.reserve(p.mesures_.size());
  for (const cMesurePiste& mp : p.mesures_) g->Mesures.push_back({mp.AccordsPartages(), mp.Total, mp.Complete});
  return g;
}

std::shared_ptr<ScoreSnapshot> ScoreSnapshot::Prendre(const cPartition& score, const ScoreSnapshot* precedent) {
  auto s = std::make_shared<ScoreSnapshot>();

  // The headers are shared only when there is a previous snapshot with as many headers and every
  // pair has MemeContenu. The loop stops at the first header that differs.
  bool entetesInchangees = precedent && precedent->entetes_->size() == score.mesures_.size();
  for (size_t i = 0; entetesInchangees && i < score.mesures_.size(); ++i) {
    entetesInchangees = (*precedent->entetes_)[i].MemeContenu(*score.mesures_[i]);
  }
  if (entetesInchangees) {
    s->entetes_ = precedent->entetes_;
  } else {
    auto entetes = std::make_shared<std::vector<cMesure>>();
    entetes->reserve(score.mesures_.size());
    for (const auto& m : score.mesures_) {
      cMesure& e = entetes->emplace_back(*m);
      if (e.Marker) e.Marker->Mesure = nullptr;  // the live header is not this copy's owner
    }
    s->entetes_ = std::move(entetes);
  }

  s->pistes_.reserve(score.pistes_.size());
  for (size_t t = 0; t < score.pistes_.size(); ++t) {
    const cPiste& p = *score.pistes_[t];
    // Null when there is no previous snapshot, or when track t is beyond the previous track count
    // (an added track). Such a track is always frozen anew.
    const std::shared_ptr<const PisteGelee>* avant =
        precedent && t < precedent->pistes_.size() ? &precedent->pistes_[t] : nullptr;
    // A track still marked as that very copy only needs its properties
    // checked; any other is compared measure by measure.
    const bool inchangee = avant && (p.gelee_.get() == avant->get()
                                         ? (*avant)->Proprietes.ProprietesEgales(p)
                                         : PisteInchangee(**avant, p));
    s->pistes_.push_back(inchangee ? *avant : Geler(p));
    // Marks the live track with the entry just kept. A later Prendre then only checks its
    // properties, and Restaurer can skip its measures.
    p.gelee_ = s->pistes_.back();
  }

  // The information and the chord list are compared by value and shared when equal. The channels,
  // tempo, key and cursor below are copied every time.
  if (precedent && *precedent->infos_ == score.Informations) {
    s->infos_ = precedent->infos_;
  } else {
    s->infos_ = std::make_shared<const cInformations>(score.Informations);
  }
  if (precedent && *precedent->accords_ == score.ChordList) {
    s->accords_ = precedent->accords_;
  } else {
    s->accords_ = std::make_shared<const std::vector<ChordRecord>>(score.ChordList);
  }
  s->canaux_ = score.MidiChannels;
  s->tempo_ = score.Tempo;
  s->tonalite_ = score.Tonalite;
  s->NumMesureEC = score.NumMesureEC;
  s->NumPisteEC = score.NumPisteEC;
  s->NumAccordEC = score.NumAccordEC;
  s->CordeEC = score.CordeEC;
  return s;
}

bool ScoreSnapshot::PisteCommune(const ScoreSnapshot& autre, int t) const {
  // t counts from 1. An index outside either snapshot gives false. Equality is pointer identity of
  // the frozen track.
  return t >= 1 && t <= NbPistes() && t <= autre.NbPistes() && pistes_[t - 1] == autre.pistes_[t - 1];
}

std::optional<std::vector<std::pair<int, int>>> ScoreSnapshot::Differences(const ScoreSnapshot& avant) const {
  // The pointer test comes first so that shared information or chords skip the value comparison.
  // The channels are not part of this test.
  if (NbMesures() != avant.NbMesures() || NbPistes() != avant.NbPistes() || tempo_ != avant.tempo_ ||
      tonalite_ != avant.tonalite_ || (infos_ != avant.infos_ && !(*infos_ == *avant.infos_)) ||
      (accords_ != avant.accords_ && *accords_ != *avant.accords_))
    return std::nullopt;
  std::vector<std::pair<int, int>> changes;
  // NbMesures is equal here (checked above), so indexing the old headers by the same m stays in
  // range.
  if (entetes_ != avant.entetes_) {
    for (int m = 1; m <= NbMesures(); ++m) {
      if ((*entetes_)[m - 1].MemeContenu((*avant.entetes_)[m - 1])) continue;
      changes.emplace_back(m, 0);
      // For the last measure only m itself is reported, since no next measure exists.
      if (m < NbMesures()) changes.emplace_back(m + 1, 0);
    }
  }
  for (int t = 1; t <= NbPistes(); ++t) {
    const PisteGelee& a = *avant.pistes_[t - 1];
    const PisteGelee& b = *pistes_[t - 1];
    // The same frozen entry in both snapshots means nothing in the track changed.
    if (&a == &b) continue;
    if (a.Mesures.size() != b.Mesures.size() || !a.Proprietes.ProprietesEgales(b.Proprietes)) return std::nullopt;
    for (size_t i = 0; i < b.Mesures.size(); ++i) {
      const MesureGelee& x = a.Mesures[i];
      const MesureGelee& y = b.Mesures[i];
      if (x.Accords != y.Accords || x.Total != y.Total || x.Complete != y.Complete)
        changes.emplace_back(static_cast<int>(i) + 1, t);
    }
  }
  return changes;
}

Changements ScoreSnapshot::Comparer(const ScoreSnapshot& avant) const {
  Changements c;
  // Unlike Differences, this never gives up; every difference is sorted into aspects.
  if (infos_ != avant.infos_ && !(*infos_ == *avant.infos_)) c.Ajouter(Aspect::Informations);
  if (tempo_ != avant.tempo_) c.Ajouter(Aspect::Informations);
  // A key change counts both as information and as structure.
  if (tonalite_ != avant.tonalite_) {
    c.Ajouter(Aspect::Informations);
    c.Ajouter(Aspect::Structure);
  }
  if (canaux_ != avant.canaux_) c.Ajouter(Aspect::Mixage);
  if (NbMesures() != avant.NbMesures() || NbPistes() != avant.NbPistes()) {
    // Measures or tracks came or went: everything that lists them.
    for (Aspect a : {Aspect::Structure, Aspect::Entetes, Aspect::Mesures, Aspect::Pistes, Aspect::Mixage,
                     Aspect::Markers, Aspect::Visibilite})
      c.Ajouter(a);
    // The per-measure passes and Normaliser are skipped on this path.
    return c;
  }
  if (entetes_ != avant.entetes_) {
    for (int m = 1; m <= NbMesures(); ++m) {
      const cMesure& a = (*avant.entetes_)[m - 1];
      const cMesure& b = (*entetes_)[m - 1];
      if (b.MemeContenu(a)) continue;
      // Markers are reported when one header has a marker and the other does not, or when both
      // have one with a different name or colour.
      if (!a.Marker != !b.Marker || (a.Marker && (a.Marker->Nom != b.Marker->Nom || a.Marker->Couleur != b.Marker->Couleur)))
        c.Ajouter(Aspect::Markers);
      // A marker alone still draws on its measure.
      c.AjouterMesure(m, 0);
      // The next measure shows a signature when this one's changed.
      if (m < NbMesures()) c.AjouterMesure(m + 1, 0);
    }
  }
  for (int t = 1; t <= NbPistes(); ++t) {
    const PisteGelee& a = *avant.pistes_[t - 1];
    const PisteGelee& b = *pistes_[t - 1];
    if (&a == &b) continue;
    const cPiste& x = a.Proprietes;
    const cPiste& y = b.Proprietes;
    if (x.Visible != y.Visible) c.Ajouter(Aspect::Visibilite);
    if (x.Solo != y.Solo || x.Muet != y.Muet || x.Port != y.Port || x.Channel != y.Channel ||
        x.ChannelE != y.ChannelE)
      c.Ajouter(Aspect::Mixage);
    if (x.Nom != y.Nom || x.Couleur != y.Couleur) c.Ajouter(Aspect::Pistes);
    // Strings, tuning, capo and kind change how the track is drawn.
    if (x.Batterie != y.Batterie || x.NbCordes != y.NbCordes || x.Accordage != y.Accordage ||
        x.NbFrets != y.NbFrets || x.Capo != y.Capo || x.DouzeCordes != y.DouzeCordes ||
        x.Banjo5Cordes != y.Banjo5Cordes || a.Mesures.size() != b.Mesures.size()) {
      c.Ajouter(Aspect::Pistes);
      c.Ajouter(Aspect::Structure);
      continue;
    }
    for (size_t i = 0; i < b.Mesures.size(); ++i) {
      const MesureGelee& u = a.Mesures[i];
      const MesureGelee& v = b.Mesures[i];
      if (u.Accords != v.Accords || u.Total != v.Total || u.Complete != v.Complete)
        c.AjouterMesure(static_cast<int>(i) + 1, t);
    }
  }
  // Runs once, after every aspect and measure has been added.
  c.Normaliser();
  return c;
}

void ScoreSnapshot::Restaurer(cPartition& score) const {
  // Bulk stays true while headers and tracks are replaced, and is reset to its earlier value
  // before Renumeroter.
  const bool bulk = score.Bulk;
  score.Bulk = true;

  const std::vector<cMesure>& entetes = *entetes_;
  // Resizing drops trailing headers or adds null slots, which the loop fills with empty headers.
  score.mesures_.resize(entetes.size());
  for (size_t i = 0; i < entetes.size(); ++i) {
    auto& d = score.mesures_[i];
    if (!d) d = std::make_unique<cMesure>();
    if (d->MemeContenu(entetes[i])) continue;
    // The live header keeps its own Numero, because the copy assignment would otherwise overwrite
    // it.
    const int numero = d->Numero;
    *d = entetes[i];
    d->Numero = numero;
  }

  score.pistes_.resize(pistes_.size());
  for (size_t t = 0; t < pistes_.size(); ++t) {
    auto& d = score.pistes_[t];
    if (!d) d = std::make_unique<cPiste>();
    const PisteGelee& g = *pistes_[t];
    // Properties are copied even when the measures below are skipped.
    d->CopierProprietes(g.Proprietes);
    if (d->gelee_ == pistes_[t]) continue;  // the measures are this copy already
    d->mesures_.resize(g.Mesures.size());
    for (size_t i = 0; i < g.Mesures.size(); ++i) {
      cMesurePiste& mp = d->mesures_[i];
      const MesureGelee& m = g.Mesures[i];
      // A list is adopted only when the pointers differ, so lists already shared stay shared.
      if (mp.AccordsPartages() != m.Accords) mp.AdopterAccords(m.Accords);
      mp.Total = m.Total;
      mp.Complete = m.Complete;
    }
    d->gelee_ = pistes_[t];
  }
  // The copied headers carry markers whose Mesure was set to null in Prendre. These calls come
  // after every header and track is in place.
  score.RelierGrille();
  score.ReconstruireMarkers();
  score.Bulk = bulk;
  score.Renumeroter();

  // The assignments run only on a difference.
  if (!(score.Informations == *infos_)) score.Informations = *infos_;
  if (score.ChordList != *accords_) score.ChordList = *accords_;
  score.MidiChannels = canaux_;
  score.Tempo = tempo_;
  score.Tonalite = tonalite_;
  score.NumMesureEC = NumMesureEC;
  score.NumPisteEC = NumPisteEC;
  score.NumAccordEC = NumAccordEC;
  score.CordeEC = CordeEC;
}

}  // namespace fw
