// One beat's events: mix changes, beat effects, notes, dead notes and every
// note effect (grace notes, bends, slides, vibrato, trills, tremolo picking).
#include <algorithm>
#include <cmath>

#include "midi/Generator.h"
#include "model/Rounding.h"

namespace fw {

namespace {

int Arrondi(double v) { return static_cast<int>(RoundHalfEven(v)); }

// Any missing bar, beat or note along the way gives nullptr.
const cNote* NoteA(const cPartition& score, const PositionNote& p) {
  const cMesurePiste* mp = score.MesurePiste(p.Mesure, p.Piste);
  const cAccord* a = mp ? mp->Accord(p.Accord) : nullptr;
  return a ? a->Note(p.Corde) : nullptr;
}

bool EstFrappee(const cNote* n) { return n && (n->TypeNote == NOTE_NORMALE || n->TypeNote == NOTE_MORTE); }

int8_t SlideDe(const cNote& n) { return n.EffetsNote ? n.EffetsNote->Slide : int8_t{SLIDE_AUCUN}; }

// Semitones a harmonic adds to the fretted pitch.
int DecalageHarmonique(const cNote& n) {
  if (!n.EffetsNote) return 0;
  const int f = n.Case;
  switch (n.EffetsNote->Harmonic) {
    case HARMONIC_NATUREL:
      // Fret 7 gives 19 - 7 = 12, so the key lands 19 semitones above the open string plus capo.
      // Other frets, 12 included, add nothing.
      if (f == 4 || f == 9 || f == 16) return 28 - f;
      if (f == 5 || f == 24) return 24 - f;
      if (f == 7 || f == 19) return 19 - f;
      return 0;
    case HARMONIC_TAPPED:
    case HARMONIC_PITCH:
    case HARMONIC_SEMI:
      return 12;
    // Touched 5 frets above the fretted note, the string sounds two
    // octaves up (its fourth partial); 7 frets above, an octave and a fifth
    // (its third).
    case HARMONIC_ART5:
      return 24;
    case HARMONIC_ART7:
      return 19;
    case HARMONIC_ART12:
      return 12;
    default:
      return 0;
  }
}

}  // namespace

// The state shared by the steps of one beat.
struct GenerateurAccord {
  cMidi& M;
  cPile& P;
  cBasePile& S;
  const cPartition& score;
  const cMesurePiste& mp;
  const int b;
  const cAccord& a;
  const cPiste& piste;
  // x is the beat's start tick and d the triplet-feel delay from RetardTriplet that is added to
  // attacks; limite marks a port with the limited bend range.
  const double x;
  const double d;
  const bool effets;
  const bool limite;
  bool canalE = false;  // the beat's notes use the effect channel
  double maxL = -1;     // greatest sounding length of the beat's normal notes, computed once

  struct InfoNote {
    double L = 0;        // sounding length
    double Lx = 0;       // extended over legato slides
    double allong = 0;   // triplet-feel lengthening
    const cNote* suivante = nullptr;  // the struck note the walk stopped on
    int fret = 0;
    int cle = 0;
    int canal = 1;
  };

  PositionNote Pos(int corde) const { return {mp.Mesure->Numero, piste.Numero, b, corde}; }

  int Accordage(int corde) const { return piste.Accordage[static_cast<size_t>(corde - 1)]; }

  // A fret read on string 5 of a five-string banjo counts from the fifth fret.
  int Fret(int corde, int f) const { return (piste.Banjo5Cordes && corde == 5 && f > 0) ? f - 5 : f; }

  // Data bytes are clamped to 0..127, so a key of 130 is sent as 127.
  void Evt(double t, uint8_t type, int canal, int d1, int d2) {
    S.Ajouter({t, StatusCanal(type, canal), static_cast<uint8_t>(std::clamp(d1, 0, 127)),
               static_cast<uint8_t>(std::clamp(d2, 0, 127)), 0});
  }
  void NoteOn(double t, int canal, int cle, int vel) { Evt(t, MIDI_NOTE_ON, canal, cle, vel); }
  void NoteOff(double t, int canal, int cle) { Evt(t, MIDI_NOTE_OFF, canal, cle, 80); }

  // Pitch wheel: hundredths of a tone, or semitones, to the coarse value.
  int Centiemes(double v) const { return limite ? Arrondi(v / 100 * 64) : Arrondi(v / 100 * 64 / 6); }
  // Under limite, 32 wheel steps make a semitone (64 make a tone in Centiemes). Otherwise 64 steps
  // span twelve semitones, so 2 semitones gives 2 / 2 * 64 / 6 = 10.67, rounded to 11.
  int DemiTons(double n) const { return limite ? Arrondi(n * 32) : Arrondi(n / 2 * 64 / 6); }
  // Adds the bend carried over from the previous beat's legato slide and centres the result on 64:
  // an offset of 11 with no carry gives 75.
  int Roue(int valeur) const { return std::clamp(valeur + P.PitchReporte + 64, 0, 127); }
  void EvtRoue(double t, int data2) { Evt(t, MIDI_ROUE, piste.ChannelE, 0, data2); }

  bool Douze(int corde) const { return piste.DouzeCordes && corde > 2; }

  // Computed once and cached in maxL; a beat without normal notes uses its own duration.
  double MaxL() {
    if (maxL >= 0) return maxL;
    maxL = 0;
    bool une = false;
    for (int i = 1; i <= a.NbNotes(); ++i)
      if (a.Note(i)->TypeNote == NOTE_NORMALE) {
        maxL = std::max(maxL, DureeJouee(score, Pos(i)).Ticks);
        une = true;
      }
    if (!une) maxL = a.DureeTicks;
    return maxL;
  }

  InfoNote Info(int corde, const cNote& n, int h) {
    InfoNote r;
    DureeSonore ds = DureeJouee(score, Pos(corde));
    r.L = r.Lx = ds.Ticks;
    if (ds.Fin && EstFrappee(NoteA(score, *ds.Fin))) r.suivante = NoteA(score, *ds.Fin);
    // A legato slide extends Lx over the next struck note, and over one more when that note also
    // slides legato.
    if (effets && SlideDe(n) == SLIDE_LEGATO && r.suivante) {
      DureeSonore d2 = DureeJouee(score, *ds.Fin);
      r.Lx += d2.Ticks;
      if (SlideDe(*r.suivante) == SLIDE_LEGATO && d2.Fin && EstFrappee(NoteA(score, *d2.Fin)))
        r.Lx += DureeJouee(score, *d2.Fin).Ticks;
    }
    r.allong = M.AllongementTriplet(mp, b, n.DureeTicks);
    r.fret = Fret(corde, n.Case);
    r.cle = r.fret + Accordage(corde) + piste.Capo + h;
    // A bend, slide or vibrato on the note, or a beat flagged canalE, puts the note on the effect
    // channel.
    r.canal = (n.ABendSlideOuVibrato() || canalE) ? piste.ChannelE : piste.Channel;
    return r;
  }

  // ---- one normal note
  void Note(int corde, const cNote& n, const InfoNote& in, int h, double t) {
    const cEffets_Note* e = n.EffetsNote.get();
    const int8_t slide = SlideDe(n);
    // Notes that slide in (negative slide values) attack 120 ticks early, the same span SlideInto
    // bends over.
    const double lead = (effets && slide < 0) ? 120 : 0;
    const int cle = in.fret + Accordage(corde) + piste.Capo + h;
    // Nuance 6 gives velocity 95. A string flagged by the previous note's hammer-on, pull-off or
    // slide plays at 90%, once.
    int v = n.Nuance * 16 - 1;
    if (S.AttenuerCorde[static_cast<size_t>(corde)]) {
      v = Arrondi(v * 0.9);
      S.AttenuerCorde[static_cast<size_t>(corde)] = false;
    }
    if (e && e->PalmMute) v = Arrondi(v * 0.9);
    // Generer plays a semi harmonic twice: with h = 12 at 80% and with h = 0 at 90%.
    if (e && e->Harmonic == HARMONIC_SEMI) v = h == 0 ? Arrondi(v * 0.9) : Arrondi(v * 0.8);
    NoteOn(t + d - lead, in.canal, cle, v);
    if (Douze(corde)) NoteOn(t + d - lead + 4, in.canal, cle + 12, Arrondi(v * 0.8));
    // The off comes after the extended length. It is cut to 120 ticks after the attack for
    // staccato or palm mute, moved 120 ticks earlier when the next note slides in, and delayed by
    // d for notes under 240 ticks.
    double off = x + in.Lx + in.allong;
    if (e && (e->Staccato || e->PalmMute)) off = std::min(off, t + d + 120);
    if (effets && in.suivante && SlideDe(*in.suivante) < 0) off -= 120;
    if (n.DureeTicks < 240 && d > 0) off += d;
    NoteOff(off, in.canal, cle);
    if (Douze(corde)) NoteOff(off, in.canal, cle + 12);
  }

  // Note on at t with its octave double on twelve-string tracks.
  void NoteOnDouble(double t, int corde, int canal, int cle, int vel) {
    NoteOn(t, canal, cle, vel);
    if (Douze(corde)) NoteOn(t + 4, canal, cle + 12, Arrondi(vel * 0.8));
  }
  void NoteOffDouble(double t, int corde, int canal, int cle) {
    NoteOff(t, canal, cle);
    if (Douze(corde)) NoteOff(t, canal, cle + 12);
  }

  // ---- effects
  void Grace(int corde, const cEffet_Appogiature& g, int h, double t) {
    // Duree values 1, 2 and 3 start the grace 30, 60 and 120 ticks before the main attack. It ends
    // 1 tick before that attack, or 20 ticks after its own start when its fret is negative.
    const double G = g.Duree == 1 ? 30 : g.Duree == 2 ? 60 : g.Duree == 3 ? 120 : 0;
    const int fret = Fret(corde, g.Case < 0 ? 0 : g.Case);
    const bool negative = g.Case < 0 || fret < 0;
    const int cle = Accordage(corde) + fret + piste.Capo + h;
    NoteOn(t + d - G, piste.Channel, cle, g.Nuance * 16 - 1);
    NoteOff(negative ? t + d - G + 20 : t + d - 1, piste.Channel, cle);
  }

  // Bend and tremolo-bar curves over T ticks from `debut`; the wheel returns at `retour`.
  void Courbe(const cEffet_Bend& c, bool vibratoNote, double debut, double T, double retour) {
    // Samples every 16 ticks, or every 32 while vibrating, with the position scaled to 0..60 for
    // ValeurA. Vibrating points add +10, 0, -10, 0 in turn. A value is sent at the start, on every
    // change and at every vibrating point.
    static constexpr int kPhase[4] = {1, 0, -1, 0};
    int prec = -1;
    int j = 0;
    for (double s = 0; s <= T;) {
      const int q = T > 0 ? Arrondi(s / T * 60) : 0;
      const CurveValue cv = c.ValeurA(q, vibratoNote);
      int v = cv.Valeur;
      const bool vibre = cv.Vibrato != 0;
      if (vibre) {
        const int v0 = v;
        v += 10 * kPhase[j++ % 4];
        if (v0 == 0) v += 10;
        if (limite && v0 == 100) v -= 10;
      }
      const int w = Roue(Centiemes(v));
      if (s == 0 || w != prec || vibre) EvtRoue(debut + s, w);
      prec = w;
      s += vibre ? 32 : 16;
    }
    // retour recentres the wheel at the end of the sounding length.
    EvtRoue(retour, 64);
  }

  // Wide vibrato swings between -40 and +40 hundredths every 100 ticks; plain vibrato moves
  // between 0 and 18 every 80. A plain one over T = 400 sends five points, 80 to 400 ticks after
  // the attack, then recentres at t + T.
  void Vibrato(bool large, double t, double T) {
    const double periode = large ? 100 : 80;
    for (int k = 1; k * periode <= T; ++k) {
      const int v = large ? (k % 2 ? -40 : 40) : (k % 2 ? 0 : 18);
      EvtRoue(t + d + k * periode, Roue(Centiemes(v)));
    }
    EvtRoue(t + T, 64);
  }

  void Slide(int corde, const cNote& n, const InfoNote& in, double t) {
    const int8_t genre = SlideDe(n);
    const double Pl = in.L + in.allong;
    const double Q = (genre == SLIDE_LEGATO) ? in.Lx + in.allong : Pl;
    const int depart = in.fret;
    int cible;
    // Shift and legato slides aim at the next struck note's fret and do nothing without one. Slide
    // out down goes 4 frets lower but not below -1; other kinds go 4 frets higher.
    if (genre == SLIDE_SHIFT || genre == SLIDE_LEGATO) {
      if (!in.suivante) return;
      cible = Fret(corde, in.suivante->Case);
    } else if (genre == SLIDE_OUT_BAS) {
      cible = std::max(depart - 4, -1);
    } else {
      cible = depart + 4;
    }
    const int n_ = std::abs(cible - depart);
    const int sens = cible >= depart ? 1 : -1;
    // Under two frets the wheel makes one step at 80% of the length; otherwise it steps through
    // the second half. For example, frets 3 to 7 over 480 ticks step +1, +2, +3 semitones at 240,
    // 320 and 400.
    const double premier = n_ < 2 ? 0.8 * Pl : Pl / 2;
    const double pas = n_ < 2 ? 0.2 * Pl : Pl / 2 / (n_ - 1);
    int decalage = 0;
    if (pas > 0)
      for (double u = premier; u < Pl; u += pas) {
        decalage += sens;
        EvtRoue(t + d + Arrondi(u), Roue(DemiTons(decalage)));
      }
    // When a legato slide extends the length, the wheel holds the target pitch from the note's
    // end. The offset is left in PitchEnAttente for the next beat to carry.
    if (Q != Pl) {
      const int w = Roue(DemiTons(cible - depart));
      EvtRoue(t + d + Pl, w);
      S.PitchEnAttente = w - 64;
    }
    EvtRoue(t + Q, 64);
  }

  void SlideInto(const cNote& n, double t) {
    // Bends in from three semitones below for SLIDE_INTO_DESSOUS, otherwise from above, in 40-tick
    // steps.
    const int sens = SlideDe(n) == SLIDE_INTO_DESSOUS ? -1 : 1;
    EvtRoue(t + d - 120, Roue(DemiTons(3 * sens)));
    EvtRoue(t + d - 80, Roue(DemiTons(2 * sens)));
    EvtRoue(t + d - 40, Roue(DemiTons(1 * sens)));
    EvtRoue(t, 64);
  }

  void Trill(int corde, const cNote& n, const InfoNote& in, int h, double t) {
    const cEffets_Note& e = *n.EffetsNote;
    // Periods shorter than 15 ticks would only flood the queue.
    const double periode = 480.0 / std::pow(2.0, std::min<int>(e.TrillPeriode, 5));
    const double T = in.L + in.allong;
    const int k1 = in.cle;
    const int k2 = Fret(corde, e.TrillCase) + Accordage(corde) + piste.Capo + h;
    const int vel = Arrondi(n.Nuance * 16 * 0.8) - 1;
    for (double s = 0;; s += periode) {
      if (s > 0) NoteOnDouble(t + d + Arrondi(s), corde, in.canal, k1, vel);
      NoteOffDouble(t + d + Arrondi(s + periode / 2), corde, in.canal, k1);
      if (s + periode / 2 >= T) break;
      NoteOnDouble(t + d + Arrondi(s + periode / 2), corde, in.canal, k2, vel);
      NoteOffDouble(t + d + Arrondi(s + periode), corde, in.canal, k2);
      if (!(s + periode < T)) break;
    }
  }

  void TremoloPicking(int corde, const cNote& n, const InfoNote& in, double t) {
    const int tp = n.EffetsNote->TremoloPicking;
    // Values 1..3 give repeats every 240, 120 or 60 ticks. Each step ends the sounding note and
    // restrikes it at 80% velocity; the step that reaches the length sends only the off.
    if (tp < 1 || tp > 3) return;
    const double periode = 480.0 / (1 << tp);
    const double T = in.L + in.allong;
    const int vel = Arrondi(n.Nuance * 16 * 0.8) - 1;
    for (double s = periode;; s += periode) {
      NoteOffDouble(t + d + Arrondi(s), corde, in.canal, in.cle);
      if (s >= T) break;
      NoteOnDouble(t + d + Arrondi(s), corde, in.canal, in.cle, vel);
    }
  }

  void EffetsNote(int corde, const cNote& n, const InfoNote& in, int h, double t) {
    const cEffets_Note& e = *n.EffetsNote;
    if (e.GraceNote) Grace(corde, *e.GraceNote, h, t);
    if (!effets) return;
    // Under limite, bends above 100 are skipped; plain vibrato plays only when there is no bend.
    if (e.Bend && !(limite && e.Bend->PlusGrandeValeur() > 100)) {
      const double T = in.L + in.allong;
      Courbe(*e.Bend, e.Vibrato, t + d, T, t + T);
    }
    if (e.Vibrato && !e.Bend) Vibrato(false, t, in.allong + MaxL());
    // These flags are read when the next note on this string is generated: a softened attack after
    // a hammer-on, pull-off or slide, and no attack after a legato slide.
    if (e.HOPO || e.Slide == SLIDE_SHIFT || e.Slide == SLIDE_LEGATO) S.AttenuerCorde[static_cast<size_t>(corde)] = true;
    if (e.Slide == SLIDE_LEGATO) S.SansAttaqueCorde[static_cast<size_t>(corde)] = true;
    if (e.Slide > 0) Slide(corde, n, in, t);
    if (e.Slide < 0) SlideInto(n, t);
    if (e.HasTrill()) Trill(corde, n, in, h, t);
    if (e.TremoloPicking > 0) TremoloPicking(corde, n, in, t);
  }

  void Generer() {
    double pas = 0;
    const int nbNotes = a.NbNotes();
    if (const cEffets_Accord* ea = a.EffetsAccord.get()) {
      // Volume restarts at 0 and ramps back to its current value from the rounded attack, over
      // DureeTicks / 480 * 0.75 (0.75 for a 480-tick beat).
      if (ea->FadeIn && effets) {
        const int cible = S.Volume;
        S.Volume = 0;
        M.ChangementValeur(S, cTableMixEvent::VOLUME, cible, a.DureeTicks / 480 * 0.75,
                           static_cast<double>(RoundHalfEven(x + d)));
      }
      if (ea->BrushDown > 0 || ea->BrushUp > 0) {
        const int c = std::clamp<int>(ea->BrushDown > 0 ? ea->BrushDown : ea->BrushUp, 1, 6);
        // A brush value c in 1..6 gives 480 / 2^(6 - c) ticks, capped at 80% of the beat and
        // shared among the strings: c = 4 on six strings leaves 120 / 6 = 20 ticks between notes.
        pas = std::min(480.0 / (1 << (6 - c)), 0.8 * a.DureeTicks);
        pas /= std::max(piste.NbCordes, 1);
      }
      if (ea->TremoloBar && effets) {
        bool noteEffet = false;
        for (int i = 1; i <= nbNotes; ++i) {
          const cNote& n = *a.Note(i);
          if (n.TypeNote == NOTE_NORMALE && n.ABendSlideOuVibrato()) noteEffet = true;
        }
        // The bar curve plays only when no normal note bends, slides or vibrates by itself; the
        // beat's notes then use the effect channel.
        if (!noteEffet) {
          if (!(limite && ea->TremoloBar->Valeur > 100)) {
            const double T = M.AllongementTriplet(mp, b, a.DureeTicks) + MaxL();
            Courbe(*ea->TremoloBar, false, x + d, T, x + T);
          }
          canalE = true;
        }
      }
      if (ea->WideVibrato && effets) {
        Vibrato(true, x, M.AllongementTriplet(mp, b, a.DureeTicks) + MaxL());
        canalE = true;
      }
    }
    // Beats of any other status stop here, after their mix changes and beat effects.
    if (a.Statut != ACCORD_NORMAL) return;
    const bool descendant = a.EffetsAccord && a.EffetsAccord->BrushDown > 0;
    double t = x;
    for (int k = 1; k <= nbNotes; ++k) {
      // A down brush walks from the highest string to string 1, each struck note starting pas
      // ticks after the one before.
      const int corde = descendant ? nbNotes + 1 - k : k;
      if (corde > MAX_CORDES) continue;
      const cNote& n = *a.Note(corde);
      if (n.TypeNote == NOTE_VIDE && !n.EffetsNote) continue;
      const int h = DecalageHarmonique(n);
      // Dead notes are a 20-tick hit at the open-string pitch on the main channel, and they still
      // advance the brush.
      if (n.TypeNote == NOTE_MORTE) {
        const int cle = Accordage(corde) + piste.Capo + h;
        NoteOn(t + d, piste.Channel, cle, n.Nuance * 16 - 1);
        NoteOff(t + d + 20, piste.Channel, cle);
        t += pas;
        continue;
      }
      const InfoNote in = Info(corde, n, h);
      if (n.TypeNote == NOTE_NORMALE) {
        // A legato slide's target is not struck again; the wheel carries it.
        if (S.SansAttaqueCorde[static_cast<size_t>(corde)]) {
          S.SansAttaqueCorde[static_cast<size_t>(corde)] = false;
        } else {
          Note(corde, n, in, h, t);
          if (n.EffetsNote && n.EffetsNote->Harmonic == HARMONIC_SEMI) Note(corde, n, in, 0, t);
        }
      }
      if (n.EffetsNote) EffetsNote(corde, n, in, h, t);
      if (n.TypeNote == NOTE_NORMALE) t += pas;
    }
  }
};

void cMidi::GenererAccord(cPile& P, cBasePile& S, const cMesurePiste& mp, int b, double x, bool mixSeul) {
  const cAccord* a = mp.Accord(b);
  if (!a || !score_ || !S.Piste || !mp.Mesure) return;
  // The offset a legato slide left on the previous beat applies to this beat's wheel values once,
  // then is cleared.
  P.PitchReporte = S.PitchEnAttente;
  S.PitchEnAttente = 0;
  const double d = RetardTriplet(mp, b);
  if (const cTableMixEvent* mix = a->MixEvent.get()) {
    if (mix->MixInstrument >= 0) ChangementMix(S, -1, mix->MixInstrument, 0, x + d, mixSeul);
    for (int k = 0; k < cTableMixEvent::NB_VALEURS; ++k) {
      const int v = mix->MixValues[static_cast<size_t>(k)];
      if (v < 0) continue;
      const double g = mix->MixDuree[static_cast<size_t>(k)];
      // A value meant for all tracks reaches every stack of the port except the metronome's.
      if (mix->MixAllTracks[static_cast<size_t>(k)]) {
        for (cBasePile& T : P.Piles)
          if (T.Piste != &PisteMetronome) ChangementMix(T, k, v, g, x + d, mixSeul);
      } else {
        ChangementMix(S, k, v, g, x + d, mixSeul);
      }
    }
    if (mix->MixTempo > 0) ChangementMix(S, 6, mix->MixTempo, mix->MixDuree[6], x + d, mixSeul);
  }
  if (mixSeul) return;
  const int port = S.Piste->Port;
  const bool limite = port >= 1 && port <= NB_PORTS && LimiterPitch[static_cast<size_t>(port - 1)];
  GenerateurAccord g{*this, P, S, *score_, mp, b, *a, *S.Piste, x, d, EffetsActifs(), limite};
  g.Generer();
}

}  // namespace fw
