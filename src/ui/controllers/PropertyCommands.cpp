#include "ui/commands/CommandRegistry.h"
#include "ui/controllers/PropertyCommands.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "model/Lyrics.h"
#include "model/ScoreEdits.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"
#include "ui/dialogs/ScoreInfoDialog.h"
#include "ui/dialogs/TrackDialogs.h"

namespace fw {

namespace {

ProprietesPiste ProprietesDe(const cPiste& p) {
  ProprietesPiste r;
  r.Nom = p.Nom;
  r.Batterie = p.Batterie;
  r.NbCordes = p.NbCordes;
  r.Accordage = p.Accordage;
  r.NbFrets = p.NbFrets;
  r.Capo = p.Capo;
  r.DouzeCordes = p.DouzeCordes;
  r.Banjo5Cordes = p.Banjo5Cordes;
  r.Couleur = p.Couleur;
  return r;
}

}  // namespace

PropertyCommands::PropertyCommands(ControllerContext& ctx) : QObject(&ctx.Fenetre()), ctx_(ctx) {
  // Without a screen (the offscreen platform of scripted runs) nobody can
  // answer a dialog: it counts as cancelled rather than waiting forever.
  Montrer = [](QDialog& d) {
    return QGuiApplication::platformName() == "offscreen" ? static_cast<int>(QDialog::Rejected) : d.exec();
  };
  // A click on the track or the title pane of the status bar.
  for (const char* pane : {"Status_Track", "Status_Title"})
    if (auto* l = ctx_.Fenetre().findChild<QLabel*>(pane)) l->installEventFilter(this);
}

void PropertyCommands::Enregistrer(CommandRegistry& r) {
  r.Register("Track_Properties", [this](const CommandDef&, QAction*) { EditerPiste(ctx_.Partition().NumPisteEC); });
  r.Register("Track_Insert", [this](const CommandDef&, QAction*) { AjouterPiste(); });
  r.Register("Fichier_Proprietes", [this](const CommandDef&, QAction*) { InformationsPartition(); });
}

bool PropertyCommands::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    const char* action = o->objectName() == "Status_Track" ? "Track_Properties" : "Fichier_Proprietes";
    if (QAction* a = ctx_.Action(action); a && a->isEnabled()) a->trigger();
  }
  return QObject::eventFilter(o, e);
}

bool PropertyCommands::GarderHauteur() {
  if (PlaybackController* l = ctx_.ControleurLecture()) l->Arreter();
  return ctx_.Message("Dlg-Confirmation",
                          Caption("DLG300_TRACK_INFO_000", 12,
                                  "Keep the sounding pitch of the notes (frets are recalculated)?"),
                          MessageKind::Confirmation, kBoutonOui | kBoutonNon, DefaultButton::Non) == MessageResult::Oui;
}

// The track dialog's questions go through the window; its tuning preview
// sounds on the cursor track's port and channel.
void PropertyCommands::Brancher(TFPisteProprietes& d) {
  d.Message = [this](const MessageBoxRequest& r) { return ctx_.Questions().Message(&ctx_.Fenetre(), r); };
  d.DemanderNom = [this, &d]() -> std::optional<std::string> {
    TFNewTuning n(&d);
    if (Montrer(n) != QDialog::Accepted) return std::nullopt;
    return n.Nom()->text().toStdString();
  };
  if (PlaybackController* lecture = ctx_.ControleurLecture()) {
    d.Ecouter = [lecture](const std::vector<int>& cles) { lecture->EcouterCles(cles); };
    d.ArreterEcoute = [lecture] { lecture->StopperApercu(); };
  }
}

// What every track command ends with, accepted or not.
void PropertyCommands::Terminer() { ctx_.Partition().SaisieDizaine = false; }

void PropertyCommands::EditerPiste(int t) {
  cPartition& p = ctx_.Partition();
  cEditeur& ed = ctx_.Doc().Editeur();
  if (!p.Piste(t)) return;
  if (t != p.NumPisteEC) ed.DeplacerCurseur(Groupe::Piste, Sens::Numero, t);
  if (p.NumPisteEC != t) return;
  PlaybackController* lecture = ctx_.ControleurLecture();
  if (lecture) lecture->Arreter();
  cPiste& piste = *p.Piste(t);
  const int32_t couleurAvant = piste.Couleur;
  // The colour shows on the track while it is being chosen.
  auto apercu = [this, t](int32_t c) {
    if (cPiste* x = ctx_.Partition().Piste(t)) x->Couleur = c;
    ctx_.Doc().Annoncer({Aspect::Pistes});
  };
  std::optional<ProprietesPiste> choix;
  if (piste.Batterie) {
    TFPisteProprietesBat d(piste.Nom, piste.Couleur, &ctx_.Fenetre());
    d.CouleurChangee = apercu;
    if (Montrer(d) == QDialog::Accepted) {
      choix = ProprietesDe(piste);
      choix->Nom = d.Nom();
      choix->Couleur = d.CouleurChoisie();
    }
  } else {
    const cMesure* m = p.Mesure(p.NumMesureEC);
    TFPisteProprietes d(ProprietesDe(piste), false, m && m->Tonalite < 0, &ctx_.Fenetre());
    d.CouleurChangee = apercu;
    Brancher(d);
    if (Montrer(d) == QDialog::Accepted) choix = d.Proprietes();
  }
  // The preview is not part of the edit: the step starts from the colour the track had.
  if (piste.Couleur != couleurAvant) {
    piste.Couleur = couleurAvant;
    ctx_.Doc().Annoncer({Aspect::Pistes});
  }
  if (choix) {
    CommandeEnCours commande(ed, "Track_Properties");
    ed.ModifierPiste(*choix);
  }
  Terminer();
}

void PropertyCommands::AjouterPiste() {
  cPartition& p = ctx_.Partition();
  cEditeur& ed = ctx_.Doc().Editeur();
  if (p.NbPistes() >= MAX_PISTES) {
    ctx_.Erreur(Traduire("Gene-MaxPistes") + " " + std::to_string(MAX_PISTES));
    return;
  }
  PlaybackController* lecture = ctx_.ControleurLecture();
  if (lecture) lecture->Arreter();
  TFPisteInserer type(&ctx_.Fenetre());
  if (Montrer(type) != QDialog::Accepted) {
    Terminer();
    return;
  }
  const ChoixNouvellePiste choix = type.Choix();
  if (lecture) lecture->Arreter();
  // The new track's properties; Cancel gives up the new track.
  std::optional<ProprietesPiste> props;
  if (choix.Batterie) {
    TFPisteProprietesBat d(Traduire("Gene-Percussions"), 0xFF0000, &ctx_.Fenetre());
    if (Montrer(d) == QDialog::Accepted) {
      props = ProprietesPiste{};
      props->Batterie = true;
      props->Nom = d.Nom();
      props->Couleur = d.CouleurChoisie();
    }
  } else {
    ProprietesPiste depart;
    depart.Nom = Traduire("Gene-Piste") + " " + std::to_string(p.NbPistes() + 1);
    const cMesure* m = p.Mesure(p.NumMesureEC);
    TFPisteProprietes d(depart, true, m && m->Tonalite < 0, &ctx_.Fenetre());
    Brancher(d);
    if (Montrer(d) == QDialog::Accepted) props = d.Proprietes();
  }
  if (props) {
    CommandeEnCours commande(ed, "Track_Insert");
    ed.InsererPiste(choix.Place, *props);
  }
  Terminer();
}

void PropertyCommands::InformationsPartition() {
  cPartition& p = ctx_.Partition();
  cEditeur& ed = ctx_.Doc().Editeur();
  TFPartitionProprietes d(p.Informations, Config().InfosDefaut, p.NbPistes(), p.NbMesures(), Config().AutoApplyLyrics,
                          &ctx_.Fenetre());
  // The previews place syllables on the score; OK keeps them within the
  // edit, Cancel places the stored lyrics again.
  d.PlacerLigne = [&p](int t, int k, const std::string& texte, int debut) { PlacerSyllabes(p, t, k, texte, debut); };
  d.EffacerPiste = [&p](int t) {
    for (int k = 1; k <= NB_LIGNES_PAROLES; ++k) PlacerSyllabes(p, t, k, {}, 1);
  };
  d.AllerPiste = [&ed](int t) { ed.DeplacerCurseur(Groupe::Piste, Sens::Numero, t); };
  // The previews change the lyrics outside an edit: the score is laid out again.
  d.Repeindre = [this] { ctx_.Doc().Annoncer({Aspect::Structure}); };
  d.PisteCurseur = [&p] { return p.NumPisteEC; };
  const bool ok = Montrer(d) == QDialog::Accepted;
  Config().AutoApplyLyrics = d.AutoApply();
  if (ok) {
    Config().InfosDefaut = d.Defauts();
    CommandeEnCours commande(ed, "Fichier_Proprietes");
    DefinirInformations(ed, d.Informations());
  } else {
    PlacerParoles(p);
    ctx_.Doc().Annoncer({Aspect::Structure});
  }
  p.SaisieDizaine = false;
}

}  // namespace fw
