// Measure, header and track operations of the editor, and the bar clipboard.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "model/Editor.h"
#include "model/Frets.h"
#include "model/Texts.h"

namespace fw {

// The new blank measure takes the cursor's number, so the cursor ends on it, at its first beat. A
// false from InsererMesureAvant is returned from the lambda without touching the score.
bool cEditeur::InsererMesure() {
  return Modifier("Bar_Insert",
      [&] {
        int m = score_.NumMesureEC;
        if (!score_.InsererMesureAvant(m)) return false;
        // The inserted measure is reset on every track.
        score_.ReinitialiserMesure(m);
        score_.NumAccordEC = 1;
        return true;
      },
      true);
}

// The range is clipped to the score. For example, 0..99 on a 12-measure score becomes 1..12. A
// range that ends before it starts returns false before any edit begins.
bool cEditeur::ViderMesures(int a, int b, bool pisteSeule) {
  a = std::max(a, 1);
  b = std::min(b, score_.NbMesures());
  if (a > b) return false;
  return Modifier("Bar_Clear",
      [&] {
        for (int m = a; m <= b; ++m) {
          // Only the cursor track's part of each measure is emptied here. The other branch resets
          // the measure on all tracks.
          if (pisteSeule) {
            score_.MesurePiste(m, score_.NumPisteEC)->Reinitialiser();
          } else {
            score_.ReinitialiserMesure(m);
          }
        }
        return true;
      },
      true);
}

// The score is not changed, so this goes through Lot and MemoriserCurseur instead of Modifier.
bool cEditeur::CopierMesures(int a, int b, bool pisteSeule) {
  a = std::max(a, 1);
  b = std::min(b, score_.NbMesures());
  if (a > b) return false;
  Lot lot(*this);
  undo_.MemoriserCurseur(score_);
  QuitterAccordVide();
  // The whole score is copied into the clipboard. OrigineClipboard then records which part counts,
  // as {first measure, last measure, first track, last track}. For example, measures 2..5 of track
  // 3 alone give {2, 5, 3, 3}.
  clipboard_.CopierDepuis(score_);
  clipboard_.ClipboardAccords = false;
  int t1 = pisteSeule ? score_.NumPisteEC : 1;
  int t2 = pisteSeule ? score_.NumPisteEC : score_.NbPistes();
  clipboard_.OrigineClipboard = {a, b, t1, t2};
  // The result is only whether the hook wrote the clipboard out; clipboard_ keeps the copy either
  // way.
  bool ecrit = hooks_.EcrireClipboard(clipboard_);
  // The score does not change, yet it counts as an edit (no snapshot).
  MarquerModifiee(true);
  Annoncer({Aspect::Curseur});
  return ecrit;
}

// A cut always takes every track of the measures.
bool cEditeur::CouperMesures(int a, int b) {
  a = std::max(a, 1);
  b = std::min(b, score_.NbMesures());
  if (a > b) return false;
  return Modifier("Edition_Couper",
      [&] {
        clipboard_.CopierDepuis(score_);
        clipboard_.ClipboardAccords = false;
        clipboard_.OrigineClipboard = {a, b, 1, score_.NbPistes()};
        hooks_.EcrireClipboard(clipboard_);
        // Measures are deleted from the last one down, so the numbers still to delete do not
        // shift. Cutting 2..4 from 5 measures deletes 4, then 3, then 2, and leaves 2 measures.
        for (int m = b; m >= a; --m) score_.SupprimerMesure(m);
        // When every measure was cut, one blank measure is added so the score keeps at least one.
        if (score_.NbMesures() == 0) {
          score_.InsererMesureApres(0);
          for (int m = 1; m <= score_.NbMesures(); ++m) score_.ReinitialiserMesure(m);
        }
        // The cursor is pulled back onto the last measure if the cut removed the one it was on.
        score_.NumMesureEC = std::min(score_.NumMesureEC, score_.NbMesures());
        score_.NumAccordEC = 1;
        return true;
      },
      true);
}

// Reads the clipboard through the hooks and checks its origin and track compatibility. It asks how
// and how often to paste, then writes the copies in one step.
bool cEditeur::CollerMesures() {
  const auto vide = [&] {
    hooks_.Erreur(Traduire("Gene-EmptyClipboard"));
    return false;
  };
  if (!hooks_.LireClipboard(clipboard_)) return vide();
  // Plain copies: lambdas below use them.
  const int f = clipboard_.OrigineClipboard[0], l = clipboard_.OrigineClipboard[1];
  const int t1 = clipboard_.OrigineClipboard[2], t2 = clipboard_.OrigineClipboard[3];
  // An origin that does not fit the clipboard's own content is no clipboard.
  if (f < 1 || l < f || l > clipboard_.NbMesures() || t1 < 1 || t2 < t1 || t2 > clipboard_.NbPistes()) {
    return vide();
  }
  // Number of measures in one copy; an origin of 3..6 gives 4.
  const int m = l - f + 1;
  const int t = score_.NumPisteEC;
  const auto compatibles = [](const cPiste& x, const cPiste& y) {
    return x.Batterie == y.Batterie && x.NbCordes == y.NbCordes;
  };
  bool ok = true;
  // A one-track clipboard goes onto the cursor track, whatever its number. A multi-track clipboard
  // goes onto the same track numbers, and each of those must exist in the score with the same drum
  // flag and string count.
  if (t1 == t2) {
    ok = compatibles(*clipboard_.Piste(t1), *score_.Piste(t));
  } else {
    for (int u = t1; u <= t2 && ok; ++u) ok = score_.Piste(u) && compatibles(*clipboard_.Piste(u), *score_.Piste(u));
  }
  if (!ok) {
    hooks_.Erreur(Traduire("Gene-ClipboardNotCompatible"));
    return false;
  }
  auto choix = hooks_.ChoisirCollage(m);
  // A cancelled dialog or fewer than one repetition is no edit.
  if (!choix || choix->Repetitions < 1) return false;
  // Measures that must be added. At the cursor, existing measures are overwritten and only the
  // overhang is appended. For example, 10 measures, cursor on 9 and 4 measures to write give 9 + 4
  // - 1 - 10 = 2. Inserting or appending adds all of them.
  const int total = m * choix->Repetitions;
  int ajout = 0;
  switch (choix->Mode) {
    case ModeCollage::AuCurseur:
      ajout = std::max(0, score_.NumMesureEC + total - 1 - score_.NbMesures());
      break;
    case ModeCollage::Inserer:
    case ModeCollage::ALaFin:
      ajout = total;
      break;
  }
  // Refused as a whole rather than pasted in part.
  if (score_.NbMesures() + ajout > MAX_MESURES) return false;

  return Modifier("Edition_Coller",
      [&] {
        int debut = score_.NumMesureEC;
        switch (choix->Mode) {
          case ModeCollage::AuCurseur:
            for (int i = 0; i < ajout; ++i) {
              score_.InsererMesureApres(score_.NbMesures());
              score_.ReinitialiserMesure(score_.NbMesures());
            }
            break;
          case ModeCollage::Inserer:
            debut = score_.NumMesureEC;
            // Each insertion before debut pushes the previous ones back, so the blank block starts
            // at debut and the cursor's old measure follows it.
            for (int i = 0; i < total; ++i) {
              score_.InsererMesureAvant(debut);
              score_.ReinitialiserMesure(debut);
            }
            break;
          case ModeCollage::ALaFin:
            // The first appended measure is the one after the old last measure.
            debut = score_.NbMesures() + 1;
            for (int i = 0; i < total; ++i) {
              score_.InsererMesureApres(score_.NbMesures());
              score_.ReinitialiserMesure(score_.NbMesures());
            }
            break;
        }
        // cible runs over all written measures: repetition after repetition, the clipboard's
        // measures f..l each time.
        int cible = debut;
        for (int r = 0; r < choix->Repetitions; ++r) {
          for (int i = f; i <= l; ++i, ++cible) {
            const cMesure& src = *clipboard_.Mesure(i);
            cMesure& dst = *score_.Mesure(cible);
            // A multi-track paste empties every track of the target measure, so tracks outside
            // t1..t2 come out empty. A one-track paste leaves the other tracks as they were.
            if (t1 != t2) {
              for (int u = 1; u <= score_.NbPistes(); ++u) score_.MesurePiste(cible, u)->Reinitialiser();
            }
            // The measure header always comes from the clipboard, so a one-track paste also
            // changes the signature and key that the other tracks of that measure use.
            dst.SignNum = src.SignNum;
            dst.SignDen = src.SignDen;
            dst.Tonalite = src.Tonalite;
            dst.TonaliteMode = src.TonaliteMode;
            dst.DureeMesure = src.DureeMesure;
            if (t1 == t2) {
              score_.MesurePiste(cible, t)->CopierDepuis(*clipboard_.MesurePiste(i, t1));
            } else {
              for (int u = t1; u <= t2; ++u) score_.MesurePiste(cible, u)->CopierDepuis(*clipboard_.MesurePiste(i, u));
            }
            // Every track's fill is recomputed, because the copied header may have changed the
            // measure's length.
            for (int u = 1; u <= score_.NbPistes(); ++u) score_.MesurePiste(cible, u)->CalculerRemplissage();
          }
        }
        return true;
      },
      true);
}

// Applies to the cursor measure alone, or from it to the last measure. num and den are narrowed to
// bytes as given.
bool cEditeur::DefinirSignature(int num, int den, bool jusquALaFin) {
  return Modifier("Mesure_Signature",
      [&] {
        int fin = jusquALaFin ? score_.NbMesures() : score_.NumMesureEC;
        for (int m = score_.NumMesureEC; m <= fin; ++m) {
          cMesure& h = *score_.Mesure(m);
          h.SignNum = static_cast<uint8_t>(num);
          h.SignDen = static_cast<uint8_t>(den);
          // The length is recomputed from the new signature before each track's fill is measured
          // against it.
          h.CalculerDuree();
          for (int t = 1; t <= score_.NbPistes(); ++t) score_.MesurePiste(m, t)->CalculerRemplissage();
        }
        return true;
      },
      true);
}

bool cEditeur::DefinirTonalite(int tonalite, int mode, bool jusquALaFin) {
  return Modifier("Mesure_KeySignature",
      [&] {
        int fin = jusquALaFin ? score_.NbMesures() : score_.NumMesureEC;
        for (int m = score_.NumMesureEC; m <= fin; ++m) {
          // The key is clamped to -7..7, so 9 is stored as 7.
          score_.Mesure(m)->Tonalite = static_cast<int8_t>(std::clamp(tonalite, -7, 7));
          score_.Mesure(m)->TonaliteMode = static_cast<uint8_t>(mode);
        }
        return true;
      },
      true);
}

bool cEditeur::BasculerRepetDebut() {
  return Modifier("Mesure_RenvDeb", [&] {
    cMesure& h = *score_.Mesure(score_.NumMesureEC);
    h.RepetDebut = !h.RepetDebut;
    return true;
  });
}

bool cEditeur::BasculerDoubleBarre() {
  return Modifier("Mesure_DoubleBarre", [&] {
    cMesure& h = *score_.Mesure(score_.NumMesureEC);
    h.DoubleBarre = !h.DoubleBarre;
    return true;
  });
}

// Finds the alternate-ending number to propose at `mesure`. The scan walks back from the measure
// before it, or from the last measure when `mesure` is out of range (0 included). The first ending
// found that is not on a repeat start gives its number plus one. The scan stops at a repeat start,
// or at a repeat end other than the measure it started on, and then returns 1.
int cEditeur::ProchaineAlternative(int mesure) const {
  int depart = mesure >= 1 && mesure <= score_.NbMesures() ? mesure - 1 : score_.NbMesures();
  for (int i = depart; i >= 1; --i) {
    const cMesure& h = *score_.Mesure(i);
    // The starting measure may itself close a repeat, as the last measure of a first ending does,
    // and is still read.
    if (i != depart && h.NbRenv > 0) break;
    if (h.FinAlternative > 0 && !h.RepetDebut) return h.FinAlternative + 1;
    if (h.RepetDebut) break;
  }
  return 1;
}

// An ending already on the cursor measure is removed (set to 0) without asking. Otherwise the user
// picks a number, starting from the proposed one.
bool cEditeur::Alternative() {
  cMesure& h = *score_.Mesure(score_.NumMesureEC);
  std::optional<int> valeur = 0;
  if (h.FinAlternative == 0) {
    valeur = hooks_.ChoisirAlternative(ProchaineAlternative(score_.NumMesureEC));
    if (!valeur) return false;
  }
  return Modifier("Mesure_Repet", [&] {
    // Clamped to a byte; 300 is stored as 255.
    score_.Mesure(score_.NumMesureEC)->FinAlternative = static_cast<uint8_t>(std::clamp(*valeur, 0, 255));
    return true;
  });
}

// A repeat end already present is removed (count 0).
bool cEditeur::FinRepetition() {
  cMesure& h = *score_.Mesure(score_.NumMesureEC);
  std::optional<int> valeur = 0;
  if (h.NbRenv == 0) {
    // Both branches make ProchaineAlternative start its scan at the cursor measure itself. When
    // the cursor is on the last measure, 0 makes it scan from the last measure.
    int suivante = score_.NumMesureEC < score_.NbMesures() ? score_.NumMesureEC + 1 : 0;
    if (ProchaineAlternative(suivante) >= 2) {
      valeur = 1;  // the measure ends an alternate ending
    } else {
      valeur = hooks_.ChoisirNbRepetitions();
      if (!valeur) return false;
    }
  }
  return Modifier("Mesure_RenvFin", [&] {
    score_.Mesure(score_.NumMesureEC)->NbRenv = static_cast<uint8_t>(std::clamp(*valeur, 0, 255));
    return true;
  });
}

bool cEditeur::EditerMarker() {
  cMesure& h = *score_.Mesure(score_.NumMesureEC);
  ChoixMarker propose;
  // The dialog opens on the current marker's name and colour, if the measure has one.
  if (h.Marker) propose = {h.Marker->Nom, h.Marker->Couleur};
  auto choix = hooks_.ChoisirMarker(propose);
  if (!choix) return false;
  return Modifier("Marker_Ajouter", [&] {
    cMesure& m = *score_.Mesure(score_.NumMesureEC);
    // Names longer than cMarker::kLongueurMax are cut, not refused.
    std::string nom = choix->Nom.substr(0, cMarker::kLongueurMax);
    if (m.Marker) {
      m.Marker->Nom = nom;
      m.Marker->Couleur = choix->Couleur;
    } else {
      score_.AjouterMarker(score_.NumMesureEC, cMarker{nullptr, nom, choix->Couleur});
    }
    return true;
  });
}

// Picks main and effect channels for a new track. Only tracks on port 1 mark channels as used, and
// channel 10 is never picked as a free one. For example, port-1 tracks on 1/2 and 3/4 give (5, 6).
// With one free channel, both get it.
std::pair<int, int> cEditeur::AllouerCanaux() const {
  bool utilise[17] = {};
  for (int t = 1; t <= score_.NbPistes(); ++t) {
    const cPiste& p = *score_.Piste(t);
    if (p.Port != 1) continue;
    if (p.Channel >= 1 && p.Channel <= 16) utilise[p.Channel] = true;
    if (p.ChannelE >= 1 && p.ChannelE <= 16) utilise[p.ChannelE] = true;
  }
  auto libre = [&](int sauf) {
    for (int c = 1; c <= 16; ++c) {
      if (c != 10 && c != sauf && !utilise[c]) return c;
    }
    return 0;
  };
  int c = libre(0), e;
  const cPiste& courante = *score_.Piste(score_.NumPisteEC);
  // With no free channel, the cursor track's channels are reused.
  if (c == 0) {
    c = courante.Channel;
    e = courante.ChannelE;
  } else {
    e = libre(c);
    if (e == 0) e = c;
  }
  // The result can only be 10 when the cursor track's channels were reused. Then the channels of
  // the last non-drum track off channel 10 are taken instead; if there is none, 10 stays.
  if (c == 10) {
    for (int t = score_.NbPistes(); t >= 1; --t) {
      const cPiste& p = *score_.Piste(t);
      if (!p.Batterie && p.Channel != 10) return {p.Channel, p.ChannelE};
    }
  }
  return {c, e};
}

// Refused with an error once the score holds MAX_PISTES tracks.
bool cEditeur::InsererPiste(PlacePiste place, const ProprietesPiste& props) {
  if (score_.NbPistes() >= MAX_PISTES) {
    hooks_.Erreur(Traduire("Gene-MaxPistes") + " " + std::to_string(MAX_PISTES));
    return false;
  }
  return Modifier("Track_Insert",
      [&] {
        // Channels are chosen from the tracks as they are before the insertion. The new track also
        // takes the cursor track's port.
        auto [canal, canalE] = AllouerCanaux();
        int port = score_.Piste(score_.NumPisteEC)->Port;
        int t = 1;
        switch (place) {
          case PlacePiste::Premiere: t = 1; break;
          case PlacePiste::Derniere: t = score_.NbPistes() + 1; break;
          // Avant takes the cursor track's number and pushes that track down one place; Apres goes
          // right after it.
          case PlacePiste::Avant: t = score_.NumPisteEC; break;
          case PlacePiste::Apres: t = score_.NumPisteEC + 1; break;
        }
        cPiste* p = score_.InsererPisteAvant(t);
        if (!p) return false;
        p->Nom = props.Nom.substr(0, cPiste::kLongueurNom);
        p->Couleur = props.Couleur;
        p->Port = port;
        p->Capo = 0;
        if (props.Batterie) {
          p->Batterie = true;
          p->NbCordes = 6;
          p->Accordage.fill(0);
          p->NbFrets = 87;
          // A drum track ignores the channels AllouerCanaux proposed and uses 10 for both.
          p->Channel = p->ChannelE = 10;
        } else {
          p->NbCordes = std::clamp(props.NbCordes, 1, MAX_CORDES);
          p->Accordage = props.Accordage;
          p->NbFrets = props.NbFrets;
          p->Capo = props.Capo;
          p->DouzeCordes = props.DouzeCordes;
          p->Banjo5Cordes = props.Banjo5Cordes;
          p->Channel = canal;
          p->ChannelE = canalE;
        }
        score_.ReinitialiserPiste(t, true);
        score_.NumPisteEC = t;
        score_.NumAccordEC = 1;
        // The cursor moves onto the new track's first beat. A drum track gets a string of at least
        // 1.
        if (p->Batterie && score_.CordeEC <= 0) score_.CordeEC = 1;
        return true;
      },
      true);
}

bool cEditeur::SupprimerPiste() {
  // The only track cannot be deleted, and the hook's confirmation is asked before any edit.
  if (score_.NbPistes() <= 1) return false;
  if (!hooks_.ConfirmerSuppressionPiste(score_.NumPisteEC)) return false;
  return Modifier("Track_Remove", [&] {
    int t = score_.NumPisteEC;
    score_.SupprimerPiste(t);
    // Deleting the last of 4 tracks leaves the cursor on track 3.
    score_.NumPisteEC = std::min(t, score_.NbPistes());
    score_.NumAccordEC = 1;
    return true;
  });
}

bool cEditeur::ModifierPiste(const ProprietesPiste& props) {
  return Modifier("Track_Properties",
      [&] {
        const int t = score_.NumPisteEC;
        cPiste& p = *score_.Piste(t);
        // A drum track keeps everything but its name and colour.
        if (p.Batterie) {
          p.Nom = props.Nom.substr(0, cPiste::kLongueurNom);
          p.Couleur = props.Couleur;
          return true;
        }
        // The previous strings, tuning, capo and banjo flag are saved before being overwritten.
        // Reaccorder and ChangerNbCordes below read these *Prec fields.
        p.NbCordesPrec = p.NbCordes;
        p.AccordagePrec = p.Accordage;
        p.CapoPrec = p.Capo;
        p.Banjo5CordesPrec = p.Banjo5Cordes;
        p.Nom = props.Nom.substr(0, cPiste::kLongueurNom);
        p.NbCordes = std::clamp(props.NbCordes, 1, MAX_CORDES);
        p.Accordage = props.Accordage;
        p.NbFrets = props.NbFrets;
        p.Capo = props.Capo;
        p.DouzeCordes = props.DouzeCordes;
        p.Banjo5Cordes = props.Banjo5Cordes;
        p.Couleur = props.Couleur;
        // Only strings, capo, banjo flag or tuning count. Frets, twelve-string and colour changes
        // leave the notes alone.
        bool change = p.NbCordes != p.NbCordesPrec || p.Capo != p.CapoPrec ||
                      p.Banjo5Cordes != p.Banjo5CordesPrec || p.Accordage != p.AccordagePrec;
        if (change) {
          bool notes = false;
          for (int m = 1; m <= score_.NbMesures() && !notes; ++m) {
            notes = score_.MesurePiste(m, t)->ContientAccordNormal();
          }
          // The keep-pitch question is asked only when the track has at least one normal beat.
          // Otherwise notes keep their frets and only the string count changes.
          if (notes && hooks_.GarderHauteur()) {
            Reaccorder(t);
          } else {
            score_.ChangerNbCordes(t, p.NbCordesPrec);
          }
          for (int m = 1; m <= score_.NbMesures(); ++m) score_.MesurePiste(m, t)->CalculerRemplissage();
        }
        // The cursor string is pulled down onto the new highest string.
        if (score_.CordeEC > p.NbCordes) score_.CordeEC = p.NbCordes;
        return true;
      },
      true);
}

// Rewrites the frets of track t after a tuning, capo, string-count or banjo change so that each
// normal note keeps its sounding pitch. All pitches of a beat are read before any note is moved.
void cEditeur::Reaccorder(int t) {
  cPiste& p = *score_.Piste(t);
  const int n = p.NbCordes;
  // Sounding pitch (capo included) of a note before the change, and its
  // stored fret on string j after it; none when string j cannot write it
  // (the banjo's short string 5 below its open note).
  auto hauteurAvant = [&](const cNote& note, int k) {
    return p.AccordagePrec[k - 1] + p.CapoPrec + SemitonesAboveOpen(p.Banjo5CordesPrec && k == 5, note.Case);
  };
  auto caseApres = [&](int hauteur, int j) {
    return FretForSemitones(p.Banjo5Cordes && j == 5, hauteur - p.Accordage[j - 1] - p.Capo);
  };
  for (int m = 1; m <= score_.NbMesures(); ++m) {
    for (cAccord& a : score_.MesurePiste(m, t)->Accords()) {
      if (a.Statut != ACCORD_NORMAL) continue;
      std::array<int, MAX_CORDES + 1> hauteurs{};
      for (int k = 1; k <= a.NbNotes(); ++k) {
        if (a.Note(k)->TypeNote == NOTE_NORMALE) hauteurs[k] = hauteurAvant(*a.Note(k), k);
      }
      // Byte arithmetic: the placement below works on pitches modulo 256.
      // A note whose pitch its string cannot write moves like the notes of
      // strings that go.
      std::vector<int> aPlacer;
      for (int k = 1; k <= a.NbNotes(); ++k) {
        cNote& note = *a.Note(k);
        if (note.TypeNote != NOTE_NORMALE) continue;
        // Notes on strings past the new count always go to the placement list. For example, if
        // string 1 goes from 64 to 62 with no capo, a note sounding 67 gets the fret
        // FretForSemitones gives for 5 semitones.
        auto c = k <= n ? caseApres(hauteurs[k], k) : std::nullopt;
        if (c) {
          note.Case = *c;
        } else {
          aPlacer.push_back(k);
        }
      }
      // Those notes move to the highest free remaining string.
      for (int k : aPlacer) {
        for (int j = std::min(n, a.NbNotes()); j >= 1; --j) {
          if (a.Note(j)->TypeNote != NOTE_VIDE) continue;
          auto c = caseApres(hauteurs[k], j);
          if (!c) continue;
          cNote copie = *a.Note(k);
          copie.Corde = static_cast<uint8_t>(j);
          copie.Case = *c;
          *a.Note(j) = std::move(copie);
          break;
        }
        // Only slots that remain on the track are reset; a note on a removed string keeps its slot
        // here.
        if (k <= n) a.ReinitialiserNote(k);
      }
    }
  }
  score_.ChangerNbCordes(t, p.NbCordesPrec);
  // Placement runs only when set, over every measure of track t.
  if (Placement) Placement(score_, t, 1, score_.NbMesures());
}

}  // namespace fw
