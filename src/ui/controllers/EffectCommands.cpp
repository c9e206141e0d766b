/*
 * Carries out the effect, text, dynamic, fingering and chord diagram commands. EffectController
 * passes itself to the editor's BasculerEffet as the object that answers effect dialogs: EditBend,
 * EditTremoloBar, EditGraceNote, EditTrill and EditBrush, which return nullopt on cancel. Previews
 * are heard through JouerAccord, which changes a copy rebuilt from the document's last snapshot
 * and never the score itself. Each registered command runs inside a CommandeEnCours that names its
 * undo step. Effet sets code_ and dejaJoue_ for the dialogs it calls into, and utilises_ and
 * doigtes_ persist across diagram dialogs.
 */
#include "ui/controllers/EffectCommands.h"

#include <QAction>
#include <QDialog>

#include "model/ScoreEdits.h"
#include "model/Snapshot.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "settings/MessageBox.h"
#include "ui/commands/CommandRegistry.h"
#include "ui/common/Dialogs.h"
#include "ui/dialogs/EffectDialogs.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"

namespace fw {

// A replaced score clears the used-chord list. The default Jouer plays the snapshot at the
// cursor's track, bar and beat, and does nothing with no playback controller.
EffectController::EffectController(ControllerContext& ctx) : QObject(&ctx.Fenetre()), ctx_(ctx) {
  // A new or opened score starts with no used chord.
  connect(&ctx.Evenements(), &DocumentEvents::Modifie, this, [this](const Changements& c) {
    if (c.Contient(Aspect::Remplacee)) utilises_.clear();
  });
  Jouer = [this](const ScoreSnapshot& etat) {
    const cPartition& p = ctx_.Partition();
    if (PlaybackController* l = ctx_.ControleurLecture()) l->JouerAccord(etat, p.NumPisteEC, p.NumMesureEC, p.NumAccordEC);
  };
}

// Montrer, when set, answers in place of the user; otherwise the dialog runs modally.
int EffectController::Afficher(QDialog& d) {
  if (Montrer) return Montrer(d);
  return d.exec();
}

// A 96 dpi screen gives 1.0 and a 144 dpi one gives 1.5.
double EffectController::Echelle() const { return ctx_.Fenetre().logicalDpiX() / 96.0; }

int EffectController::NbFretsPiste() const {
  const cPiste* t = ctx_.Partition().Piste(ctx_.Partition().NumPisteEC);
  // With no current track, 24 frets are assumed.
  return t ? t->NbFrets : 24;
}

// Looks at the cursor's note for note effects and at its beat for beat effects. A brush counts
// only when its duration is not 0, and unknown codes give false.
bool EffectController::APresent(int code) const {
  cPartition& p = ctx_.Partition();
  const cAccord* a = p.AccordEC();
  const cNote* n = p.NoteEC();
  const cEffets_Note* en = n ? n->EffetsNote.get() : nullptr;
  const cEffets_Accord* ea = a ? a->EffetsAccord.get() : nullptr;
  switch (code) {
    case EFFET_BEND:
      return en && en->Bend;
    case EFFET_GRACE_NOTE:
      return en && en->GraceNote;
    case EFFET_TRILL:
      return en && en->HasTrill();
    case EFFET_BRUSH_DOWN:
      return ea && ea->BrushDown != 0;
    case EFFET_BRUSH_UP:
      return ea && ea->BrushUp != 0;
    case EFFET_TREMOLO_BAR:
      return ea && ea->TremoloBar;
    default:
      return false;
  }
}

// With no current track, port 1 is used. A port outside 1..NB_PORTS is never limited. Port 2 reads
// LimitBend[1].
bool EffectController::PorteLimitee() const {
  const cPiste* t = ctx_.Partition().Piste(ctx_.Partition().NumPisteEC);
  const int port = t ? t->Port : 1;
  return port >= 1 && port <= NB_PORTS && Config().LimitBend[static_cast<size_t>(port - 1)];
}

void EffectController::SaisieIncorrecte() { ctx_.Questions().Message(&ctx_.Fenetre(), InvalidInputRequest()); }

// Without a changer, the last snapshot is played as it is.
void EffectController::JouerAccord(const std::function<void(cAccord&)>& changer) {
  if (!Jouer) return;
  const std::shared_ptr<const ScoreSnapshot> base = ctx_.Doc().Instantane();
  if (!changer) {
    Jouer(*base);
    return;
  }
  // The beat as the dialog shows it is heard from a copy of the score's last
  // state: the score itself is never touched, so the effect toggle that runs
  // the dialog keeps its beat and note where they are.
  const cPartition& p = ctx_.Partition();
  cPartition copie;
  base->Restaurer(copie);
  // The snapshot's cursor may differ from the live score's, so the live positions are copied for
  // AccordEC to find the dialog's beat. If no beat is there, nothing plays.
  copie.NumMesureEC = p.NumMesureEC;
  copie.NumPisteEC = p.NumPisteEC;
  copie.NumAccordEC = p.NumAccordEC;
  copie.CordeEC = p.CordeEC;
  cAccord* a = copie.AccordEC();
  if (!a) return;
  changer(*a);
  // The changed copy is snapshotted with the original as its base before playing.
  Jouer(*ScoreSnapshot::Prendre(copie, base.get()));
}

void EffectController::Enregistrer(CommandRegistry& r) {
  cEditeur& ed = ctx_.Doc().Editeur();
  const auto enLecture = [this] { return ctx_.ControleurLecture() && ctx_.ControleurLecture()->EnLecture(); };
  // The undo history names each step after its command.
  const auto commande = [&ed](auto faire) {
    return [&ed, faire](const CommandDef& def, QAction* action) {
      CommandeEnCours c(ed, std::string(def.name));
      faire(def, action);
    };
  };
  for (const char* n : {"EffetNote_BendType", "EffetNote_Appogiature", "EffetAccord_BrushUp", "EffetAccord_BrushDown",
                        "EffetAccord_TremoloBar", "EffetNote_Trill"})
    r.Register(n, commande([this](const CommandDef& def, QAction* action) {
                 Effet(def);
                 // The button shows whether the note or beat now has the effect, whatever the dialog answered.
                 if (action) action->setChecked(APresent(def.arg));
               }));
  r.Register("Accord_Diagramme", commande([this](const CommandDef&, QAction*) { Diagramme(); }));
  r.Register("Accord_Texte", commande([this, enLecture](const CommandDef&, QAction*) {
               if (!enLecture()) Texte();
             }));
  // The action's own checked state is the setting.
  r.Register("Dynamic_Accord", [](const CommandDef&, QAction*) {});
  r.Register("Dynamic_SetDefault", [this, &ed](const CommandDef&, QAction*) {
    // With no note at the cursor, the default stays unchanged.
    if (const cNote* note = ctx_.Partition().NoteEC()) ed.Options().NuanceDefaut = note->Nuance;
  });
  for (const char* n : {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p", "Dynamic_mp", "Dynamic_mf", "Dynamic_f", "Dynamic_ff",
                        "Dynamic_fff"})
    r.Register(n, commande([this, enLecture](const CommandDef& def, QAction*) {
                 if (!enLecture()) Nuance(def.tag);
               }));
  // Registers DoigteMG0..DoigteMG4 and DoigteMD0..DoigteMD4, 10 commands, with the finger taken
  // from def.tag.
  for (int doigt = 0; doigt <= 4; ++doigt)
    for (const bool gauche : {true, false})
      r.Register((gauche ? "DoigteMG" : "DoigteMD") + std::to_string(doigt),
                 commande([this, gauche](const CommandDef& def, QAction*) { Doigte(gauche, def.tag); }));
}

// ---- effects with a dialog

void EffectController::Effet(const CommandDef& def) {
  cEditeur& ed = ctx_.Doc().Editeur();
  // EditBrush reads code_ to tell up from down, and dejaJoue_ is set by the dialogs whose listen
  // button already played the beat.
  code_ = def.arg;
  dejaJoue_ = false;
  // The brush duration is seeded from the settings and written back afterwards, so the last
  // duration chosen is kept for the next dialog.
  memoire_.BrushDuree = Config().BrushDuration;
  const bool fait = ed.BasculerEffet(def.arg, *this, memoire_);
  Config().BrushDuration = memoire_.BrushDuree;
  // Only grace notes and brushes are heard after the change, and only when the editor made one and
  // the dialog has not already played it.
  const bool sonne = def.arg == EFFET_GRACE_NOTE || def.arg == EFFET_BRUSH_DOWN || def.arg == EFFET_BRUSH_UP;
  if (fait && sonne && !dejaJoue_) JouerAccord();
  code_ = -1;
}

std::optional<CurveDialogResult> EffectController::EditBend(const cEffet_Bend* courant, double dureeQuarters) {
  TFEffetCourbe d(GenreCourbe::Bend, courant, dureeQuarters, Echelle(), &ctx_.Fenetre());
  d.Jouer = [this](const cEffet_Bend& courbe) {
    // A port limited to one tone cannot bend further: the user is told, and
    // the note is heard without its bend.
    const bool audible = !PorteLimitee() || courbe.PlusGrandeValeur() <= 100;
    if (!audible)
      ctx_.Attention(Caption("DLG300_BEND_000", 6, "The sound card limits bends to one tone:") + " " +
                         Caption("DLG300_BEND_000", 7, "this bend cannot be heard."));
    JouerAccord([&](cAccord& a) {
      cNote* n = a.Note(ctx_.Partition().CordeEC);
      // Only normal notes get the bend in the preview; other notes play unchanged.
      if (!n || n->TypeNote != NOTE_NORMALE) return;
      n->EffetsNote.Ensure();
      n->EffetsNote->Bend = audible ? Owned<cEffet_Bend>(courbe) : Owned<cEffet_Bend>();
    });
  };
  if (Afficher(d) != QDialog::Accepted) return std::nullopt;
  return d.Etat().Resultat();
}

std::optional<CurveDialogResult> EffectController::EditTremoloBar(const cEffet_Bend* courant, double dureeQuarters) {
  TFEffetCourbe d(GenreCourbe::TremoloBar, courant, dureeQuarters, Echelle(), &ctx_.Fenetre());
  d.Jouer = [this](const cEffet_Bend& courbe) {
    JouerAccord([&](cAccord& a) {
      a.EffetsAccord.Ensure();
      a.EffetsAccord->TremoloBar = Owned<cEffet_Bend>(courbe);
    });
  };
  if (Afficher(d) != QDialog::Accepted) return std::nullopt;
  return d.Etat().Resultat();
}

GraceNoteAnswer EffectController::EditGraceNote(cEffet_Appogiature& grace, int caseNote, bool nouvelle) {
  TFEffetGraceNote d(grace, caseNote, nouvelle, NbFretsPiste(), Config().EcouterGraceNote, &ctx_.Fenetre());
  d.SaisieIncorrecte = [this] { SaisieIncorrecte(); };
  d.Ecouter = [this](const cEffet_Appogiature& g) {
    JouerAccord([&](cAccord& a) {
      cNote* n = a.Note(ctx_.Partition().CordeEC);
      if (!n) return;
      n->EffetsNote.Ensure();
      n->EffetsNote->GraceNote = Owned<cEffet_Appogiature>(g);
    });
  };
  // The answer is taken whatever button closed the dialog; Reponse carries the outcome. The listen
  // button's state is kept in the settings and in dejaJoue_.
  Afficher(d);
  Config().EcouterGraceNote = d.EcouterEnfonce();
  dejaJoue_ = d.EcouterEnfonce();
  return d.Reponse();
}

std::optional<TrillAnswer> EffectController::EditTrill(int caseNote, int periode) {
  TFEffetTrill d(caseNote, periode, NbFretsPiste(), &ctx_.Fenetre());
  d.SaisieIncorrecte = [this] { SaisieIncorrecte(); };
  if (Afficher(d) != QDialog::Accepted) return std::nullopt;
  return d.Reponse();
}

std::optional<BrushAnswer> EffectController::EditBrush(int duree, bool rasgueado) {
  TFEffetBrush d(duree, rasgueado, Config().EcouterBrush, &ctx_.Fenetre());
  const bool bas = code_ != EFFET_BRUSH_UP;
  d.Ecouter = [this, bas](const BrushAnswer& b) {
    JouerAccord([&](cAccord& a) {
      a.EffetsAccord.Ensure();
      (bas ? a.EffetsAccord->BrushDown : a.EffetsAccord->BrushUp) = static_cast<uint8_t>(b.Duree);
      a.EffetsAccord->Rasgueado = b.Rasgueado;
    });
  };
  const bool ok = Afficher(d) == QDialog::Accepted;
  // The listen state is saved even on Cancel, before the early return.
  Config().EcouterBrush = d.EcouterEnfonce();
  dejaJoue_ = d.EcouterEnfonce();
  if (!ok) return std::nullopt;
  return d.Reponse();
}

// ---- text, dynamics, fingerings

void EffectController::Texte() {
  // Nothing is shown with no beat at the cursor or on an empty beat.
  cPartition& p = ctx_.Partition();
  const cAccord* a = p.AccordEC();
  if (!a || a->Statut == ACCORD_VIDE) return;
  TFText d(a->Texte ? a->Texte->Texte : std::string(), &ctx_.Fenetre());
  if (Afficher(d) != QDialog::Accepted) return;
  DefinirTexteAccord(ctx_.Doc().Editeur(), d.Texte());
}

void EffectController::Nuance(int nuance) {
  // With Dynamic_Accord checked, the dynamic goes to the whole beat; the beat is heard only when
  // something changed.
  const bool toutAccord = ctx_.Action("Dynamic_Accord")->isChecked();
  const bool fait = DefinirNuance(ctx_.Doc().Editeur(), nuance, toutAccord);
  if (fait) JouerAccord();
}

void EffectController::Doigte(bool gauche, int doigt) {
  BasculerDoigte(ctx_.Doc().Editeur(), gauche, doigt);
}

// ---- chord diagram

void EffectController::Diagramme() {
  cPartition& p = ctx_.Partition();
  const cAccord* a = p.AccordEC();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  const cMesure* mesure = p.Mesure(p.NumMesureEC);
  if (!a || !piste || !mesure) return;
  // The fingering data is loaded once, from the shipped and the user files, on first use.
  if (!doigtes_)
    doigtes_ = std::make_unique<cDoigtes>(
        FichiersDoigtes{DataRoot::ShippedFile("data/Fingering.dat"), DataRoot::UserFile("data/Fingering.dat")});
  ListesAccords listes{utilises_, Config().ChordsLib, p.ChordList};
  const OptionsAccords options{Config().AlwaysAddBass, Config().GuitaristChordNames};
  const int nbCordes = piste->NbCordes;
  TFDiagramme d(p, *piste, *a, mesure->Tonalite, mesure->TonaliteMode, options, listes, *doigtes_, Echelle(),
                &ctx_.Fenetre());
  d.Ecouter = [this, nbCordes](const ChordRecord& r) {
    JouerAccord([&](cAccord& b) {
      // The preview empties every note of the beat, then places the chord's notes at the default
      // dynamic.
      for (int k = 1; k <= b.NbNotes(); ++k) b.Note(k)->TypeNote = NOTE_VIDE;
      PoserNotesDiagramme(b, r, nbCordes, NUANCE_DEFAUT);
    });
  };
  d.Erreur = [this](const std::string& texte) { ctx_.Erreur(texte); };
  d.Confirmer = [this](const std::string& texte) { return ctx_.Confirmer(texte); };
  const bool ok = Afficher(d) == QDialog::Accepted;
  const std::optional<ChordRecord> accord = ok ? d.Resultat() : std::nullopt;
  // The used list and the chord library are written back whether the dialog was accepted or
  // cancelled. An accepted chord is added to the used list, which is held to kCapacitesListes[0].
  utilises_ = listes.Utilises;
  Config().ChordsLib = listes.Librairie;
  if (accord) RetenirAccordUtilise(utilises_, *accord, kCapacitesListes[0]);
  // The score's chord list is part of the score: Cancel leaves it as it
  // was, OK changes it in the same edit as the beat.
  if (!ok) return;
  const bool fait = DefinirDiagramme(ctx_.Doc().Editeur(), accord, listes.SurPartition);
  // The beat is heard after the change only when the listen button was not left pressed.
  if (ok && fait && !d.EcouterEnfonce()) JouerAccord();
}

}  // namespace fw
