/*
 * Carries out the clipboard, delete, paste, cursor and selection commands on the editor's score,
 * through the cursor fields NumPisteEC, NumMesureEC, NumAccordEC and CordeEC that most functions
 * read and set. Edits that change beats run inside ed.Modifier, directly or through
 * ChangerMesures, so each command makes one undo step. CollerAccords re-reads the clipboard
 * through the hooks, checks that its tracks fit the target tracks, and builds a per-track list of
 * beats from the cursor on. It then pours the lists with PourBeats into measures and writes the
 * result, appending measures when needed. PourChaqueAccord instead replays a command at each
 * selected beat or note within one undo group.
 */
#include "tools/SelectionEdit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/Texts.h"
#include "tools/BarTools.h"
#include "tools/Resplit.h"

namespace fw {
namespace {

// Tolerance for comparing tick sums held as double, so rounding neither adds nor misses a beat.
constexpr double kEpsilon = 1e-6;

// Builds the beat clipboard of `sel` into `clip`: tracks and measures of the
// range only, first and last measures cut to the selected beats.
void RemplirClipboard(const cPartition& score, const Selection& sel, cPartition& clip) {
  const int m1 = sel.PremiereMesure(), m2 = sel.DerniereMesure();
  const int t1 = sel.PisteDebut(), t2 = sel.PisteFin();
  // Emptied first, then the score-wide fields are copied before tracks and measures are rebuilt.
  clip.Vider();
  clip.Tempo = score.Tempo;
  clip.Tonalite = score.Tonalite;
  clip.MidiChannels = score.MidiChannels;
  clip.Informations = score.Informations;
  for (int t = t1; t <= t2; ++t) {
    // Tracks are appended in order, so score track t becomes clip track t - t1 + 1.
    cPiste* p = clip.InsererPisteApres(clip.NbPistes());
    p->CopierProprietes(*score.Piste(t));
    p->Visible = true;
  }
  for (int m = m1; m <= m2; ++m) {
    // Each clip measure takes the header of its source measure, including signature and length.
    cMesure* h = clip.InsererMesureApres(clip.NbMesures());
    const cMesure& s = *score.Mesure(m);
    h->SignNum = s.SignNum;
    h->SignDen = s.SignDen;
    h->Tonalite = s.Tonalite;
    h->TonaliteMode = s.TonaliteMode;
    h->DureeMesure = s.DureeMesure;
  }
  for (int t = t1; t <= t2; ++t) {
    for (int m = m1; m <= m2; ++m) {
      cMesurePiste& d = *clip.MesurePiste(m - m1 + 1, t - t1 + 1);
      d.CopierDepuis(*score.MesurePiste(m, t));
      const auto [premier, dernier] = sel.AccordsDansMesure(score, m, t);
      // premier > dernier means no beat of this measure is selected.
      if (premier > dernier) {
        d.Vider();
      } else if (premier > 1 || dernier < d.NbAccords()) {
        auto& liste = d.Accords();
        // The tail is erased first so that the head's indexes stay valid: with 6 beats and beats 2
        // .. 4 selected, erasing from 4 leaves 1 .. 4, then erasing 1 leaves 2 .. 4.
        liste.erase(liste.begin() + dernier, liste.end());
        liste.erase(liste.begin(), liste.begin() + (premier - 1));
        d.Renumeroter();
      }
      d.CalculerRemplissage();
    }
  }
  // Stored as {first measure, last measure, first track, last track}, the order in which
  // CollerAccords reads o[0] .. o[3].
  clip.OrigineClipboard = {1, clip.NbMesures(), 1, clip.NbPistes()};
  clip.ClipboardAccords = true;
}

// Every selected beat as (track, measure, beat), tracks first.
std::vector<std::array<int, 3>> Places(const cPartition& score, const Selection& sel) {
  std::vector<std::array<int, 3>> places;
  for (int t = sel.PisteDebut(); !sel.Vide() && t <= sel.PisteFin(); ++t)
    for (int m = sel.PremiereMesure(); m <= sel.DerniereMesure(); ++m) {
      const auto [premier, dernier] = sel.AccordsDansMesure(score, m, t);
      for (int b = premier; b <= dernier; ++b) places.push_back({t, m, b});
    }
  return places;
}

// Clears notes, effects, diagram and text and marks the beat as a rest; DureeTicks is not touched
// here, so the beat keeps its length.
void EnSilence(cAccord& a) {
  a.ReinitialiserNotes();
  a.EffetsAccord.Reset();
  a.Diagramme.Reset();
  a.Texte.Reset();
  a.Statut = ACCORD_SILENCE;
}

// Changes each selected measure of each selected track with `change`
// (measure, track, first beat, last beat); one undo step.
bool ChangerMesures(cEditeur& ed, const Selection& sel, std::string_view nom,
                    const std::function<void(cMesurePiste&, int, int)>& change) {
  if (sel.Vide()) return false;
  cPartition& score = ed.Partition();
  const Selection s = sel;
  return ed.Modifier(nom, [&] {
    bool fait = false;
    for (int t = s.PisteDebut(); t <= s.PisteFin(); ++t)
      for (int m = s.PremiereMesure(); m <= s.DerniereMesure(); ++m) {
        const auto [premier, dernier] = s.AccordsDansMesure(score, m, t);
        // Measures of the range with no selected beat are left alone.
        if (premier > dernier) continue;
        cMesurePiste& mp = *score.MesurePiste(m, t);
        change(mp, premier, dernier);
        // A measure left with no beat is reset, then renumbered and its fill recomputed.
        if (mp.NbAccords() == 0) mp.Reinitialiser();
        mp.Renumeroter();
        mp.CalculerRemplissage();
        fait = true;
      }
    if (fait) {
      // The cursor goes to the first selected beat of the first track, when there is one (m > 0).
      const auto [m, b] = s.PremierAccord(score, s.PisteDebut());
      if (m > 0) {
        score.NumPisteEC = s.PisteDebut();
        score.NumMesureEC = m;
        score.NumAccordEC = b;
      }
      score.SaisieDizaine = false;
    }
    // The lambda's result tells Modifier whether anything changed.
    return fait;
  });
}

}  // namespace

bool CopierSelection(cEditeur& ed, const Selection& sel) {
  if (sel.Vide()) return false;
  RemplirClipboard(ed.Partition(), sel, ed.Clipboard());
  return ed.Hooks().EcrireClipboard(ed.Clipboard());
}

bool EffacerSelection(cEditeur& ed, const Selection& sel) {
  const cPartition& score = ed.Partition();
  return ChangerMesures(ed, sel, "Edition_Supprimer", [&](cMesurePiste& mp, int premier, int dernier) {
    // A fully selected measure is reset; otherwise the selected beats become rests, so the beats
    // after them keep their times.
    if (premier == 1 && dernier == mp.NbAccords()) {
      mp.Reinitialiser();
      return;
    }
    for (int b = premier; b <= dernier; ++b) EnSilence(*mp.Accord(b));
    (void)score;
  });
}

bool CouperSelection(cEditeur& ed, const Selection& sel) {
  if (sel.Vide()) return false;
  // The copy runs before the change, so the clipboard holds the beats before they are silenced.
  cEditeur::Lot lot(ed);
  CopierSelection(ed, sel);
  return ChangerMesures(ed, sel, "Edition_Couper", [](cMesurePiste& mp, int premier, int dernier) {
    if (premier == 1 && dernier == mp.NbAccords()) {
      mp.Reinitialiser();
      return;
    }
    for (int b = premier; b <= dernier; ++b) EnSilence(*mp.Accord(b));
  });
}

bool SupprimerAccordsSelection(cEditeur& ed, const Selection& sel) {
  return ChangerMesures(ed, sel, "Beat_Delete", [](cMesurePiste& mp, int premier, int dernier) {
    auto& liste = mp.Accords();
    // The beats are removed outright, so later beats move earlier; a measure left empty is reset
    // by ChangerMesures.
    liste.erase(liste.begin() + (premier - 1), liste.begin() + dernier);
  });
}

ResultatCollage CollerAccords(cEditeur& ed, CollageAccords mode, Selection* colle) {
  cPartition& score = ed.Partition();
  cPartition& clip = ed.Clipboard();
  EditHooks& hooks = ed.Hooks();
  if (!hooks.LireClipboard(clip)) {
    hooks.Erreur(Traduire("Gene-EmptyClipboard"));
    return ResultatCollage::Refuse;
  }
  // A measure clipboard is not handled here: the Mesures result hands it back to the caller.
  if (!clip.ClipboardAccords) return ResultatCollage::Mesures;
  const auto& o = clip.OrigineClipboard;
  const int nbPistes = o[3] - o[2] + 1;
  const int T = score.NumPisteEC;
  // Every clip track must land on an existing track from T on: with 3 clip tracks, T = 4 and 5
  // tracks, 6 > 5 is refused.
  if (T + nbPistes - 1 > score.NbPistes()) {
    hooks.Erreur(Traduire("Gene-ClipboardNotCompatible"));
    return ResultatCollage::Refuse;
  }
  for (int k = 0; k < nbPistes; ++k) {
    const cPiste& source = *clip.Piste(o[2] + k);
    const cPiste& cible = *score.Piste(T + k);
    // Refuses drums onto other tracks, other tracks onto drums, and a target with fewer strings.
    const char* refus = source.Batterie && !cible.Batterie   ? "Paste-ImpossibleCollerDepuisPercussions"
                        : !source.Batterie && cible.Batterie ? "Paste-ImpossibleCollerVersPercussions"
                        : cible.NbCordes < source.NbCordes   ? "Paste-CollageImpNbCordesDiff"
                                                             : nullptr;
    if (refus) {
      hooks.Erreur(Traduire(refus));
      return ResultatCollage::Refuse;
    }
  }

  // The clipboard's beats of each track, with the strings of the target track.
  std::vector<std::vector<cAccord>> colles(nbPistes);
  double duree = 0;
  bool notes = false;
  for (int k = 0; k < nbPistes; ++k) {
    const int cordes = score.Piste(T + k)->NbCordes;
    double d = 0;
    for (int m = o[0]; m <= o[1]; ++m)
      for (const cAccord& a : clip.MesurePiste(m, o[2] + k)->Accords()) {
        if (a.Statut == ACCORD_VIDE) continue;
        cAccord copie = a;
        // Adds notes until the beat has the target's string count, stopping if InsererNote fails.
        while (copie.NbNotes() < cordes && copie.InsererNote(copie.NbNotes() + 1)) {
        }
        d += copie.DureeTicks;
        notes = true;
        colles[k].push_back(std::move(copie));
      }
    // The first track's length is used at the end to measure the pasted range.
    if (k == 0) duree = d;
  }
  if (!notes) {
    hooks.Erreur(Traduire("Gene-EmptyClipboard"));
    return ResultatCollage::Refuse;
  }

  const int m0 = std::clamp(score.NumMesureEC, 1, score.NbMesures());
  // One start time for all tracks, taken from the cursor beat on track T, so every track pastes at
  // the same moment.
  const double t0 = DebutAccord(score, m0, T, score.NumAccordEC);

  // Per track: the beats that go into measures m0..fin, first beat pasted.
  struct Plan {
    std::vector<cAccord> suite;
    int fin = 0;
    int premier = 1;  // the first pasted beat's number in m0
  };
  std::vector<Plan> plans(nbPistes);
  for (int k = 0; k < nbPistes; ++k) {
    const int u = T + k;
    Plan& p = plans[k];
    double dk = 0;
    for (const cAccord& a : colles[k]) dk += a.DureeTicks;
    const cMesurePiste& premiere = *score.MesurePiste(m0, u);
    // The pasted beats start with the first beat at or after the cursor's time.
    int b0 = 1;
    double temps = 0;
    while (b0 <= premiere.NbAccords() && temps < t0 - kEpsilon) temps += premiere.Accord(b0++)->DureeTicks;
    for (int b = 1; b < b0; ++b)
      if (premiere.Accord(b)->Statut != ACCORD_VIDE) p.suite.push_back(*premiere.Accord(b));
    // Empty beats before the cursor are dropped, so premier counts only the kept ones.
    p.premier = static_cast<int>(p.suite.size()) + 1;
    p.suite.insert(p.suite.end(), colles[k].begin(), colles[k].end());
    int m = m0, b = b0;
    // In replace mode, the existing music covering the clipboard's length is skipped; otherwise
    // every existing beat from b0 follows the pasted ones.
    if (mode == CollageAccords::Remplacer) {
      // As much music as the clipboard lasts goes; a beat cut short leaves a rest.
      double ote = 0;
      // Counts non-empty beats until dk is covered, stopping at the score's last measure. With dk
      // = 960 and beats of 480 and 960, ote = 1440, so a 480-tick rest is added.
      while (ote < dk - kEpsilon) {
        if (b > score.MesurePiste(m, u)->NbAccords()) {
          if (m == score.NbMesures()) break;
          ++m;
          b = 1;
          continue;
        }
        const cAccord& a = *score.MesurePiste(m, u)->Accord(b++);
        if (a.Statut != ACCORD_VIDE) ote += a.DureeTicks;
      }
      if (ote > dk + kEpsilon) {
        cAccord reste;
        reste.Statut = ACCORD_SILENCE;
        for (int s = 1; s <= score.Piste(u)->NbCordes; ++s) reste.InsererNote(s);
        reste.DureeTicks = ote - dk;
        p.suite.push_back(std::move(reste));
      }
    }
    // The rest of measure m from beat b follows the pasted beats.
    const cMesurePiste& derniere = *score.MesurePiste(m, u);
    for (int i = b; i <= derniere.NbAccords(); ++i)
      if (derniere.Accord(i)->Statut != ACCORD_VIDE) p.suite.push_back(*derniere.Accord(i));
    p.fin = m;
  }
  // Every track pours the same measures, so that new ones go in at one place.
  int fin = m0;
  // Tracks that end before fin take their measures up to fin into their list, so every track pours
  // m0 .. fin.
  for (const Plan& p : plans) fin = std::max(fin, p.fin);
  std::vector<std::vector<std::vector<cAccord>>> verses(nbPistes);
  size_t besoin = static_cast<size_t>(fin - m0 + 1);
  for (int k = 0; k < nbPistes; ++k) {
    Plan& p = plans[k];
    for (int m = p.fin + 1; m <= fin; ++m)
      for (const cAccord& a : score.MesurePiste(m, T + k)->Accords())
        if (a.Statut != ACCORD_VIDE) p.suite.push_back(a);
    // PourBeats may return more measures than fin - m0 + 1 when the beats overflow.
    verses[k] = PourBeats(score, score.Piste(T + k)->NbCordes, m0, fin, std::move(p.suite));
    besoin = std::max(besoin, verses[k].size());
  }
  // Extra measures to append; the limit is checked before any change, so a refusal leaves the
  // score untouched.
  const int ajout = static_cast<int>(besoin) - (fin - m0 + 1);
  if (score.NbMesures() + ajout > MAX_MESURES) {
    hooks.Erreur(Traduire("Gene-ClipboardNotCompatible"));
    return ResultatCollage::Refuse;
  }

  const int b0Curseur = std::max(1, plans[0].premier);
  const bool fait = ed.Modifier(
      "Edition_Coller",
      [&] {
        for (int i = 0; i < ajout; ++i) {
          // New measures go in right after fin, ahead of the existing measures that follow, and
          // are reset.
          score.InsererMesureApres(fin + i);
          score.ReinitialiserMesure(fin + i + 1);
        }
        for (int k = 0; k < nbPistes; ++k) {
          const int u = T + k;
          for (int i = 0; i < static_cast<int>(besoin); ++i) {
            cMesurePiste& mp = *score.MesurePiste(m0 + i, u);
            // A measure with no poured beats is reset.
            if (i < static_cast<int>(verses[k].size()) && !verses[k][i].empty()) {
              mp.Accords() = std::move(verses[k][i]);
              mp.Renumeroter();
            } else {
              mp.Reinitialiser();
            }
            // New measures are made whole with rests.
            if (m0 + i > fin && i == static_cast<int>(verses[k].size()) - 1) CompleteOrReduceMeasure(mp);
            mp.CalculerRemplissage();
          }
        }
        score.NumPisteEC = T;
        score.NumMesureEC = m0;
        score.NumAccordEC = b0Curseur;
        score.SaisieDizaine = false;
        return true;
      });
  if (!fait) return ResultatCollage::Refuse;
  // Walks track T from the first pasted beat until the first track's pasted length is covered,
  // keeping the last beat reached.
  if (colle) {
    // The pasted range: from the first pasted beat, as long as the clipboard lasts.
    int m = m0, b = b0Curseur, mDernier = m0, bDernier = b0Curseur;
    double parcouru = 0;
    while (parcouru < duree - kEpsilon && m <= score.NbMesures()) {
      const cMesurePiste& mp = *score.MesurePiste(m, T);
      if (b > mp.NbAccords()) {
        ++m;
        b = 1;
        continue;
      }
      mDernier = m;
      bDernier = b;
      parcouru += mp.Accord(b++)->DureeTicks;
    }
    colle->Definir(score, T, T + nbPistes - 1, m0, b0Curseur, mDernier, bDernier);
  }
  return ResultatCollage::Colle;
}

void PlacerCurseur(cEditeur& ed, int t, int m, int b) {
  cPartition& score = ed.Partition();
  const cMesurePiste* mp = score.MesurePiste(m, t);
  const cAccord* a = mp ? mp->Accord(b) : nullptr;
  if (a && a->Statut != ACCORD_VIDE) {
    const bool memeMesure = score.NumMesureEC == m && score.NumPisteEC == t;
    const int ancien = score.NumAccordEC;
    // Dropping the old empty beat shifts the beats after it.
    if (ed.QuitterAccordVide() && memeMesure && ancien < b) --b;
  }
  score.NumPisteEC = t;
  score.NumMesureEC = m;
  score.NumAccordEC = b;
  // The current string is applied again at the new place.
  ed.PlacerCorde(score.CordeEC);
}

Selection EtendreSelection(cEditeur& ed, const Selection& sel, PasSelection pas) {
  cPartition& score = ed.Partition();
  Selection s = sel;
  const int t = score.NumPisteEC;
  int m = score.NumMesureEC, b = score.NumAccordEC;
  // An empty selection starts at the cursor.
  if (s.Vide()) s.Commencer(score, t, m, b);
  const int n = score.MesurePiste(m, t)->NbAccords();
  switch (pas) {
    case PasSelection::AccordPrecedent:
      if (b > 1) {
        --b;
      } else if (m > 1) {
        --m;
        // From beat 1 the move goes to the last beat of the previous measure; at measure 1, beat 1
        // nothing moves.
        b = std::max(1, score.MesurePiste(m, t)->NbAccords());
      }
      break;
    case PasSelection::AccordSuivant:
      if (b < n) {
        ++b;
      } else if (m < score.NbMesures()) {
        ++m;
        b = 1;
      }
      break;
    case PasSelection::DebutMesure:
      b = 1;
      break;
    case PasSelection::FinMesure:
      b = std::max(1, n);
      break;
  }
  cEditeur::Lot lot(ed);
  PlacerCurseur(ed, t, m, b);
  // Extends to the cursor's fields, since PlacerCurseur may have renumbered the beat.
  s.Etendre(score, t, score.NumMesureEC, score.NumAccordEC);
  return s;
}

Selection ToutSelectionner(const cPartition& score, const Selection& sel) {
  Selection s;
  const int t = score.NumPisteEC;
  const int nb = score.NbMesures();
  // Last beat of the last measure of track u, at least 1.
  const auto dernier = [&](int u) { return std::max(1, score.MesurePiste(nb, u)->NbAccords()); };
  s.Definir(score, t, t, 1, 1, nb, dernier(t));
  // When the previous selection already covers the whole current track, every track is selected,
  // so repeating the command widens the selection from track to score.
  if (sel.PisteDebut() == t && sel.PisteFin() == t && sel.PistesEntieres(score))
    s.Definir(score, 1, score.NbPistes(), 1, 1, nb, dernier(1));
  return s;
}

bool PourChaqueAccord(cEditeur& ed, const Selection& sel, Parcours parcours, const std::string& nom,
                      const std::function<void()>& commande) {
  if (sel.Vide()) return false;
  cPartition& score = ed.Partition();
  cUndoRedo& historique = ed.Historique();
  // Compared at the end to report whether the commands changed the history.
  const auto avant = historique.EtatCourant();
  const int t = score.NumPisteEC, m = score.NumMesureEC, b = score.NumAccordEC, c = score.CordeEC;
  {
    cEditeur::Lot lot(ed);
    GroupeAnnulation groupe(historique, nom);
    for (const auto& [pt, pm, pb] : Places(score, sel)) {
      const cAccord* a = score.MesurePiste(pm, pt) ? score.MesurePiste(pm, pt)->Accord(pb) : nullptr;
      if (!a) continue;
      score.NumPisteEC = pt;
      score.NumMesureEC = pm;
      score.NumAccordEC = pb;
      if (parcours == Parcours::Accords) {
        // In beat mode the string is raised to at least 1 before the command.
        if (score.CordeEC < 1) score.CordeEC = 1;
        commande();
        continue;
      }
      std::vector<int> cordes;
      // Only strings with a note are visited, in reverse order for NotesInverse.
      for (int s = 1; s <= a->NbNotes(); ++s)
        if (a->Note(s)->TypeNote != NOTE_VIDE) cordes.push_back(s);
      if (parcours == Parcours::NotesInverse) std::reverse(cordes.begin(), cordes.end());
      for (int s : cordes) {
        // The cursor is set again before each call, since the command may move it.
        score.NumPisteEC = pt;
        score.NumMesureEC = pm;
        score.NumAccordEC = pb;
        score.CordeEC = s;
        commande();
      }
    }
    // The original cursor is restored once all places are visited.
    score.NumPisteEC = t;
    score.NumMesureEC = m;
    score.NumAccordEC = b;
    score.CordeEC = c;
    score.SaisieDizaine = false;
    ed.Annoncer({Aspect::Curseur});
  }
  return historique.EtatCourant() != avant;
}

}  // namespace fw
