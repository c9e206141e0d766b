/*
 * Toggles one effect code on the cursor note or beat. The code's range is checked first, along
 * with whether the target accepts the code. The matching effect record is then created and the
 * toggle applied; some toggles first ask a dialog, and EffectMemory keeps brush and trill settings
 * between calls. A cancelled dialog drops empty records and returns false. On success, empty
 * records are dropped for some codes, and the effects that the bit tables mark as incompatible are
 * cleared.
 */
#include "model/ToggleEffect.h"

#include <algorithm>
#include <cstdint>

#include "model/Navigation.h"
#include "model/Rounding.h"

namespace fw {

namespace {

// Note effects, as bits of the clearing table.
enum : uint16_t {
  // These bits exist only for the clearing tables; they are not effect codes.
  N_BEND = 1 << 0,
  N_HOPO = 1 << 1,
  N_SLIDE = 1 << 2,
  N_LETRING = 1 << 3,
  N_STACCATO = 1 << 4,
  N_PM = 1 << 5,
  N_VIBRATO = 1 << 6,
  N_TRILL = 1 << 7,
  N_HARMONIC = 1 << 8,
  N_TREMPICK = 1 << 9,
};

// Beat effects, as bits of the clearing table.
enum : uint16_t {
  B_TBAR = 1 << 0,
  B_WIDEVIB = 1 << 1,
  B_HARMN = 1 << 2,
  B_HARMA = 1 << 3,
  B_VIBRATO = 1 << 4,
  B_FADEIN = 1 << 5,
  B_TSP = 1 << 6,
  B_BRUSHDOWN = 1 << 7,
  B_BRUSHUP = 1 << 8,
};

// The mask of note effects to clear when code is toggled. It never holds the code's own bit. Codes
// with no case here give 0.
uint16_t NoteEffacees(int code) {
  switch (code) {
    case EFFET_BEND:
      return N_HOPO | N_SLIDE | N_LETRING | N_STACCATO | N_PM | N_TRILL | N_TREMPICK;
    case EFFET_HOPO:
      return N_BEND | N_SLIDE | N_LETRING | N_STACCATO | N_PM | N_VIBRATO | N_TRILL | N_HARMONIC | N_TREMPICK;
    case EFFET_SHIFT_SLIDE:
    case EFFET_LEGATO_SLIDE:
    case EFFET_SLIDE_OUT_DOWN:
    case EFFET_SLIDE_OUT_UP:
      return N_BEND | N_HOPO | N_LETRING | N_STACCATO | N_PM | N_VIBRATO | N_TRILL | N_HARMONIC | N_TREMPICK;
    case EFFET_LET_RING:
      return N_BEND | N_HOPO | N_SLIDE | N_STACCATO | N_PM | N_TRILL | N_TREMPICK;
    case EFFET_STACCATO:
      return N_BEND | N_HOPO | N_SLIDE | N_LETRING | N_PM | N_TRILL | N_TREMPICK;
    case EFFET_VIBRATO:
      return N_HOPO | N_SLIDE | N_STACCATO | N_PM | N_HARMONIC | N_TRILL | N_TREMPICK;
    case EFFET_PALM_MUTE:
      return N_BEND | N_HOPO | N_SLIDE | N_LETRING | N_STACCATO | N_TRILL | N_TREMPICK;
    case EFFET_TRILL:
      return N_BEND | N_HOPO | N_SLIDE | N_LETRING | N_STACCATO | N_PM | N_VIBRATO | N_HARMONIC | N_TREMPICK;
    default:
      // These range tests assume that the harmonic and tremolo-picking codes are consecutive.
      if (code >= EFFET_HARMONIC_NAT && code <= EFFET_HARMONIC_SEMI) return N_HOPO | N_SLIDE | N_TRILL | N_TREMPICK;
      if (code >= EFFET_TREMOLO_PICKING1 && code <= EFFET_TREMOLO_PICKING3)
        return N_BEND | N_HOPO | N_SLIDE | N_LETRING | N_STACCATO | N_PM | N_VIBRATO | N_HARMONIC | N_TRILL;
      return 0;  // slides into, ghost, accent, grace note
  }
}

uint16_t AccordEffaces(int code) {
  // Each of these beat effects clears all the others of the group. The two brush directions clear
  // only each other.
  constexpr uint16_t kSeuls = B_TBAR | B_WIDEVIB | B_HARMN | B_HARMA | B_VIBRATO | B_FADEIN | B_TSP;
  switch (code) {
    case EFFET_WIDE_VIBRATO:
      return kSeuls & ~B_WIDEVIB;
    case EFFET_HARM_N:
      return kSeuls & ~B_HARMN;
    case EFFET_HARM_A:
      return kSeuls & ~B_HARMA;
    case EFFET_FADE_IN:
      return kSeuls & ~B_FADEIN;
    case EFFET_TAPPING:
    case EFFET_SLAP:
    case EFFET_POP:
      return kSeuls & ~B_TSP;
    case EFFET_TREMOLO_BAR:
      return kSeuls & ~B_TBAR;
    case EFFET_BRUSH_DOWN:
      return B_BRUSHUP;
    case EFFET_BRUSH_UP:
      return B_BRUSHDOWN;
    default:
      return 0;  // pickstrokes
  }
}

bool EstCodeNote(int code) {
  return (code >= 0 && code <= EFFET_VIBRATO) || code == EFFET_GRACE_NOTE || (code >= EFFET_PALM_MUTE && code <= 37);
}

// The same ranges as EstCodeNote without EFFET_GRACE_NOTE, so a grace note can still be set on an
// empty or tied note.
bool RefuseSurNote(int code) { return (code >= 0 && code <= EFFET_VIBRATO) || (code >= EFFET_PALM_MUTE && code <= 37); }

bool RefuseSurAccord(int code) {
  return (code >= EFFET_VIBRATO && code <= EFFET_SLAP) || (code >= EFFET_GRACE_NOTE && code <= EFFET_BRUSH_UP) ||
         code == EFFET_TREMOLO_BAR;
}

// After these toggles, an emptied note record is removed.
bool DropNoteApres(int code) {
  return (code >= EFFET_HOPO && code <= EFFET_STACCATO) || code == EFFET_VIBRATO || code == EFFET_PALM_MUTE;
}

bool DropAccordApres(int code) {
  return (code >= EFFET_WIDE_VIBRATO && code <= EFFET_POP) || (code >= EFFET_BRUSH_DOWN && code <= EFFET_TREMOLO_BAR);
}

template <class T>
void Basculer(T& champ, T valeur) {
  // Setting the value the field already holds resets it to a value-initialised T; any other value
  // is stored.
  champ = champ == valeur ? T{} : valeur;
}

cEffet_Bend CourbeDepuis(const CurveDialogResult& r) {
  cEffet_Bend c;
  c.TypeBend = static_cast<uint8_t>(r.TypeBend);
  c.Valeur = r.Valeur;
  c.Points = r.Points;
  // stable_sort keeps dialog order among points at the same position.
  std::stable_sort(c.Points.begin(), c.Points.end(),
                   [](const cEffet_Forme& a, const cEffet_Forme& b) { return a.Position < b.Position; });
  return c;
}

int HarmoniqueDuCode(int code) {
  static constexpr int kValeurs[] = {HARMONIC_NATUREL, HARMONIC_ART5,  HARMONIC_ART7, HARMONIC_ART12,
                                     HARMONIC_TAPPED,  HARMONIC_PITCH, HARMONIC_SEMI};
  // Indexed by offset from EFFET_HARMONIC_NAT; it is only called with codes in the seven-code
  // harmonic range.
  return kValeurs[code - EFFET_HARMONIC_NAT];
}

}  // namespace

void EffacerEffetsNoteIncompatibles(cEffets_Note& e, int code) {
  uint16_t m = NoteEffacees(code);
  if (m & N_BEND) e.Bend.Reset();
  if (m & N_HOPO) e.HOPO = false;
  if (m & N_SLIDE) e.Slide = SLIDE_AUCUN;
  if (m & N_LETRING) e.LetRing = false;
  if (m & N_STACCATO) e.Staccato = false;
  if (m & N_PM) e.PalmMute = false;
  if (m & N_VIBRATO) e.Vibrato = false;
  if (m & N_TRILL) e.TrillCase = -1;
  if (m & N_HARMONIC) e.Harmonic = HARMONIC_AUCUN;
  if (m & N_TREMPICK) e.TremoloPicking = 0;
}

void EffacerEffetsAccordIncompatibles(cEffets_Accord& e, int code) {
  uint16_t m = AccordEffaces(code);
  if (m & B_TBAR) e.TremoloBar.Reset();
  if (m & B_WIDEVIB) e.WideVibrato = false;
  if (m & B_HARMN) e.HarmN = false;
  if (m & B_HARMA) e.HarmA = false;
  if (m & B_VIBRATO) e.Vibrato = false;
  if (m & B_FADEIN) e.FadeIn = false;
  if (m & B_TSP) e.TapSlapPop = 0;
  if (m & B_BRUSHDOWN) e.BrushDown = 0;
  if (m & B_BRUSHUP) e.BrushUp = 0;
}

bool ToggleEffect(cPartition& score, int code, EffectDialogs& dialogs, EffectMemory& memoire) {
  // Codes outside the table and a cursor without beat or note are refused before anything changes.
  if (code < 0 || code >= NB_CODES_EFFET) return false;
  cAccord* a = score.AccordEC();
  cNote* n = score.NoteEC();
  if (!a || !n) return false;
  if (RefuseSurNote(code) && (n->TypeNote == NOTE_VIDE || n->TypeNote == NOTE_LIEE)) return false;
  if (RefuseSurAccord(code) && (a->Statut == ACCORD_VIDE || a->Statut == ACCORD_SILENCE)) return false;

  const bool codeNote = EstCodeNote(code);
  // Only the record of the code's kind is created, so the other pointer below may be null.
  if (codeNote) {
    n->EffetsNote.Ensure();
  } else {
    a->EffetsAccord.Ensure();
  }
  cEffets_Note* en = n->EffetsNote.get();
  cEffets_Accord* ea = a->EffetsAccord.get();
  const PositionNote pos{score.NumMesureEC, score.NumPisteEC, score.NumAccordEC, score.CordeEC};

  bool fait = true;
  switch (code) {
    case EFFET_BEND: {
      // The dialog gets the note's played length in quarter notes.
      double q = DureeJouee(score, pos).Ticks / TICKS_PER_QUARTER;
      auto r = dialogs.EditBend(en->Bend.get(), q);
      if (!r) {
        fait = false;
      } else if (r->TypeBend == 0) {
        en->Bend.Reset();
      } else {
        en->Bend = Owned<cEffet_Bend>(CourbeDepuis(*r));
      }
      break;
    }
    case EFFET_HOPO:
      en->HOPO = !en->HOPO;
      break;
    case EFFET_SHIFT_SLIDE:
      Basculer<int8_t>(en->Slide, SLIDE_SHIFT);
      break;
    case EFFET_LEGATO_SLIDE:
      Basculer<int8_t>(en->Slide, SLIDE_LEGATO);
      break;
    case EFFET_SLIDE_OUT_DOWN:
      Basculer<int8_t>(en->Slide, SLIDE_OUT_BAS);
      break;
    case EFFET_SLIDE_OUT_UP:
      Basculer<int8_t>(en->Slide, SLIDE_OUT_HAUT);
      break;
    case EFFET_SLIDE_INTO_BELOW:
      Basculer<int8_t>(en->Slide, SLIDE_INTO_DESSOUS);
      break;
    case EFFET_SLIDE_INTO_ABOVE:
      Basculer<int8_t>(en->Slide, SLIDE_INTO_DESSUS);
      break;
    case EFFET_LET_RING:
      en->LetRing = !en->LetRing;
      break;
    case EFFET_STACCATO:
      en->Staccato = !en->Staccato;
      break;
    case EFFET_GHOST: {
      n->Sugeree = !n->Sugeree;
      // A ghost note gets two-thirds of NUANCE_DEFAUT, rounded half-even and raised to at least 1.
      // Turning it off restores NUANCE_DEFAUT.
      int v = n->Sugeree ? static_cast<int>(RoundHalfEven(NUANCE_DEFAUT * 2.0 / 3.0)) : NUANCE_DEFAUT;
      n->Nuance = static_cast<uint8_t>(v == 0 ? 1 : v);
      break;
    }
    case EFFET_ACCENT:
      n->Accentuee = !n->Accentuee;
      n->Nuance = n->Accentuee ? 8 : NUANCE_DEFAUT;
      break;
    case EFFET_VIBRATO:
      en->Vibrato = !en->Vibrato;
      break;
    case EFFET_WIDE_VIBRATO:
      ea->WideVibrato = !ea->WideVibrato;
      break;
    case EFFET_HARM_N:
      ea->HarmN = !ea->HarmN;
      break;
    case EFFET_HARM_A:
      ea->HarmA = !ea->HarmA;
      break;
    case EFFET_FADE_IN:
      ea->FadeIn = !ea->FadeIn;
      break;
    case EFFET_TAPPING:
    case EFFET_SLAP:
    case EFFET_POP:
      // Tapping, slap and pop map to values 1..3 in code order; toggling the one already set
      // clears it.
      Basculer<uint8_t>(ea->TapSlapPop, static_cast<uint8_t>(code - EFFET_TAPPING + 1));
      break;
    case EFFET_GRACE_NOTE: {
      const bool nouvelle = !en->GraceNote;
      // The dialog edits a copy, so a cancel leaves the stored grace note as it was.
      cEffet_Appogiature copie;
      if (nouvelle) {
        copie.Nuance = n->Nuance;
      } else {
        copie = *en->GraceNote;
      }
      GraceNoteAnswer rep = dialogs.EditGraceNote(copie, n->Case, nouvelle);
      if (rep == GraceNoteAnswer::Ok) {
        en->GraceNote = Owned<cEffet_Appogiature>(copie);
      } else if (rep == GraceNoteAnswer::Remove) {
        en->GraceNote.Reset();
      } else {
        fait = false;  // a cancelled edit keeps the grace note as it was
      }
      break;
    }
    case EFFET_BRUSH_DOWN:
    case EFFET_BRUSH_UP: {
      uint8_t& champ = code == EFFET_BRUSH_DOWN ? ea->BrushDown : ea->BrushUp;
      // Turning a brush off needs no dialog. The dialog opens with the last accepted duration and
      // rasgueado.
      if (champ != 0) {
        champ = 0;
        break;
      }
      auto r = dialogs.EditBrush(memoire.BrushDuree, memoire.BrushRasgueado);
      if (r) {
        champ = static_cast<uint8_t>(r->Duree);
        ea->Rasgueado = r->Rasgueado;
        memoire.BrushDuree = r->Duree;
        memoire.BrushRasgueado = r->Rasgueado;
      } else {
        // A cancel leaves this direction cleared and the rasgueado off.
        champ = 0;
        ea->Rasgueado = false;
        fait = false;
      }
      break;
    }
    case EFFET_PICKSTROKE_UP:
      Basculer<uint8_t>(ea->PickStroke, 1);
      break;
    case EFFET_PICKSTROKE_DOWN:
      Basculer<uint8_t>(ea->PickStroke, 2);
      break;
    case EFFET_TREMOLO_BAR: {
      // The dialog gets the longest played length among the beat's normal notes, in quarter notes.
      double plusLongue = 0;
      for (int s = 1; s <= a->NbNotes(); ++s) {
        if (a->Note(s)->TypeNote != NOTE_NORMALE) continue;
        PositionNote p = pos;
        p.Corde = s;
        plusLongue = std::max(plusLongue, DureeJouee(score, p).Ticks);
      }
      auto r = dialogs.EditTremoloBar(ea->TremoloBar.get(), plusLongue / TICKS_PER_QUARTER);
      if (!r) {
        fait = false;
      } else if (r->TypeBend == 0) {
        ea->TremoloBar.Reset();
      } else {
        ea->TremoloBar = Owned<cEffet_Bend>(CourbeDepuis(*r));
      }
      break;
    }
    case EFFET_PALM_MUTE:
      en->PalmMute = !en->PalmMute;
      break;
    case EFFET_TRILL: {
      // An existing trill is removed without a dialog, by setting TrillCase to -1.
      if (en->HasTrill()) {
        en->TrillCase = -1;
        break;
      }
      auto r = dialogs.EditTrill(n->Case, memoire.TrillPeriode);
      if (!r) {
        fait = false;
      } else {
        en->TrillCase = static_cast<int8_t>(r->Case);
        en->TrillPeriode = static_cast<uint8_t>(r->Periode);
        memoire.TrillPeriode = r->Periode;
      }
      break;
    }
    default:
      if (code >= EFFET_HARMONIC_NAT && code <= EFFET_HARMONIC_SEMI) {
        Basculer<uint8_t>(en->Harmonic, static_cast<uint8_t>(HarmoniqueDuCode(code)));
      } else if (code >= EFFET_TREMOLO_PICKING1 && code <= EFFET_TREMOLO_PICKING3) {
        // The three tremolo-picking codes map to values 1..3.
        Basculer<uint8_t>(en->TremoloPicking, static_cast<uint8_t>(code - EFFET_TREMOLO_PICKING1 + 1));
      }
      break;
  }

  if (!fait) {
    // Nothing changed: a record created for the dialog goes again.
    n->SupprimerEffetsVides();
    a->SupprimerEffetsVides();
    return false;
  }

  // A bend or grace note may just have been reset, which can leave the record empty.
  if (DropNoteApres(code) || code == EFFET_BEND || code == EFFET_GRACE_NOTE) n->SupprimerEffetsVides();
  if (DropAccordApres(code)) a->SupprimerEffetsVides();

  // The incompatible effects are cleared whether the effect was just switched on or off.
  if (codeNote && n->EffetsNote) EffacerEffetsNoteIncompatibles(*n->EffetsNote, code);
  if (!codeNote && a->EffetsAccord) EffacerEffetsAccordIncompatibles(*a->EffetsAccord, code);
  return true;
}

}  // namespace fw
