/*
 * Carries out the window's bar, marker, tempo and mix-change commands, and answers the editor's
 * questions with dialogs. Enregistrer binds command names to the methods. All but Tempo_Tempo run
 * inside a CommandeEnCours named after the command, which lasts while the handler runs. Each
 * method reads the current bar, track or beat from the score, shows a modal dialog through Montrer
 * or exec, and after acceptance calls the editor. Where an edit reports success, the cursor is put
 * back at the start of the current bar.
 */
#include "ui/controllers/BarCommands.h"

#include <QAction>

#include "model/ScoreEdits.h"
#include "model/Staff.h"
#include "settings/Config.h"
#include "settings/Patches.h"
#include "model/Texts.h"
#include "settings/Language.h"
#include "ui/dialogs/BarDialogs.h"
#include "ui/commands/CommandRegistry.h"
#include "ui/common/ControllerContext.h"
#include "ui/dialogs/MixChangeDialog.h"
#include "ui/widgets/NumberField.h"
#include "ui/controllers/Playback.h"

namespace fw {

namespace {
// Modes of Plage. Any value other than kCouper and kCopier clears the bars.
constexpr int kCouper = 0, kCopier = 1, kVider = 2;
}

BarCommands::BarCommands(ControllerContext& ctx) : QObject(&ctx.Fenetre()), ctx_(ctx) {}

int BarCommands::Montrer(QDialog& d) {
  // Dialogs derived from DialogueSaisie report input errors through the window's error display.
  // Other dialogs run as they are.
  if (auto* m = qobject_cast<DialogueSaisie*>(&d)) m->Erreur = [this](const std::string& t) { ctx_.Erreur(t); };
  return d.exec();
}

void BarCommands::Enregistrer(CommandRegistry& r) {
  cEditeur& ed = ctx_.Doc().Editeur();
  // The undo history names each step after its command.
  const auto commande = [&ed](auto faire) {
    return [&ed, faire](const CommandDef& def, QAction*) {
      CommandeEnCours c(ed, std::string(def.name));
      faire();
    };
  };
  // The only registration not wrapped by `commande`, so the tempo change runs without a named
  // command.
  r.Register("Tempo_Tempo", [this](const CommandDef&, QAction*) { Tempo(); });
  r.Register("Edition_Couper", commande([this] { Plage(kCouper); }));
  r.Register("Edition_Copier", commande([this] { Plage(kCopier); }));
  r.Register("Bar_Clear", commande([this] { Plage(kVider); }));
  r.Register("Edition_Coller", commande([this, &ed] {
               // The cursor moves only when a paste actually took place.
               if (ed.CollerMesures()) CurseurEnDebutDeMesure();
             }));
  r.Register("Mesure_Signature", commande([this] { Signature(); }));
  r.Register("Mesure_KeySignature", commande([this] { Tonalite(); }));
  r.Register("Mesure_RenvFin", commande([&ed] { ed.FinRepetition(); }));
  r.Register("Mesure_Repet", commande([&ed] { ed.Alternative(); }));
  // MarkerALaMesure opens its own "Marker_Ajouter" command, which here runs inside the outer one.
  r.Register("Marker_Ajouter", commande([this] { MarkerALaMesure(ctx_.Partition().NumMesureEC); }));
  r.Register("Marker_Liste", commande([this] { ListeMarkers(); }));
  r.Register("Edition_Inserer_MixTableChange", commande([this] { ChangementTableMix(); }));
}

void BarCommands::CurseurEnDebutDeMesure() {
  cPartition& p = ctx_.Partition();
  ctx_.Doc().Editeur().PlacerMesure(p.NumMesureEC);
}

void BarCommands::Plage(int mode) {
  cPartition& p = ctx_.Partition();
  cEditeur& ed = ctx_.Doc().Editeur();
  const auto m = mode == kCouper ? TFMesureCopier::Mode::Couper
                 : mode == kCopier ? TFMesureCopier::Mode::Copier
                                   : TFMesureCopier::Mode::Vider;
  TFMesureCopier d(m, p.NumMesureEC, p.NbMesures(), &ctx_.Fenetre());
  // The bars of the selection, when beats are selected.
  if (const Selection& s = ctx_.Doc().Choix(); !s.Vide()) {
    d.MesFin()->DefinirValeur(s.DerniereMesure());
    d.MesDeb()->DefinirValeur(s.PremiereMesure());
  }
  if (Montrer(d) != QDialog::Accepted) return;
  bool fait = false;
  switch (mode) {
    case kCouper:
      // Cutting takes no track-only option, unlike copying and clearing.
      fait = ed.CouperMesures(d.Debut(), d.Fin());
      break;
    case kCopier:
      fait = ed.CopierMesures(d.Debut(), d.Fin(), d.PisteSeule());
      break;
    default:
      fait = ed.ViderMesures(d.Debut(), d.Fin(), d.PisteSeule());
      break;
  }
  if (fait) CurseurEnDebutDeMesure();
}

void BarCommands::Signature() {
  cPartition& p = ctx_.Partition();
  const cMesure* h = p.Mesure(p.NumMesureEC);
  // With no current bar, nothing is shown.
  if (!h) return;
  TFMesureSignature d(h->SignNum, h->SignDen, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return;
  if (ctx_.Doc().Editeur().DefinirSignature(d.Num(), d.Den(), d.JusquALaFin())) CurseurEnDebutDeMesure();
}

void BarCommands::Tonalite() {
  cPartition& p = ctx_.Partition();
  const cMesure* h = p.Mesure(p.NumMesureEC);
  const cPiste* t = p.Piste(p.NumPisteEC);
  if (!h || !t) return;
  // Drum tracks always pass false as the third argument.
  TFMesureKeySignature d(h->Tonalite, h->TonaliteMode, !t->Batterie && DecalageCle(*t) == 12, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return;
  if (ctx_.Doc().Editeur().DefinirTonalite(d.Tonalite(), d.Mode(), d.JusquALaFin())) CurseurEnDebutDeMesure();
}

// ---- markers

bool BarCommands::MarkerALaMesure(int mesure) {
  cPartition& p = ctx_.Partition();
  const cMesure* h = p.Mesure(mesure);
  if (!h) return false;
  const bool edition = static_cast<bool>(h->Marker);
  // A bar with a marker is edited in place. Otherwise a new marker is proposed with the default
  // name numbered after the existing ones (with two markers, "3") and colour 255.
  const std::string nom = edition ? h->Marker->Nom : NomMarkerParDefaut() + " " + std::to_string(p.NbMarkers() + 1);
  TFMesureMarker d(edition, mesure, false, p.NbMesures(), nom, edition ? h->Marker->Couleur : 255, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return false;
  // The command opens only after the dialog is accepted, so a cancel leaves no named step.
  CommandeEnCours commande(ctx_.Doc().Editeur(), "Marker_Ajouter");
  return PoserMarker(ctx_.Doc().Editeur(), mesure, d.Nom(), d.Couleur());
}

void BarCommands::ListeMarkers() {
  cPartition& p = ctx_.Partition();
  TFListMarkers d(
      [&p] {
        std::vector<std::pair<int, std::string>> l;
        for (int m = 1; m <= p.NbMesures(); ++m)
          if (const cMesure* h = p.Mesure(m); h->Marker) l.emplace_back(m, h->Marker->Nom);
        return l;
      },
      &ctx_.Fenetre());
  // Each button of the list dialog leads to one of the methods below. Each add, edit or removal is
  // its own "Marker_Liste" command.
  d.Ajouter = [this] { return AjouterMarkerListe(); };
  d.Modifier = [this](int m) { return ModifierMarkerListe(m); };
  d.Supprimer = [this](int m) { return SupprimerMarkerListe(m); };
  d.Aller = [this](int n) { AllerAuMarker(n); };
  d.exec();
}

bool BarCommands::AjouterMarkerListe() {
  cPartition& p = ctx_.Partition();
  TFMesureMarker d(false, p.NumMesureEC, true, p.NbMesures(),
                   NomMarkerParDefaut() + " " + std::to_string(p.NbMarkers() + 1), 255, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return false;
  return PoserMarkerListe(d.Mesure(), d.Nom(), d.Couleur(), 0);
}

bool BarCommands::ModifierMarkerListe(int ancienne) {
  cPartition& p = ctx_.Partition();
  const cMesure* h = p.Mesure(ancienne);
  if (!h || !h->Marker) return false;
  TFMesureMarker d(true, ancienne, true, p.NbMesures(), h->Marker->Nom, h->Marker->Couleur, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return false;
  // The old bar is passed so that a marker moved to another bar leaves its old one.
  return PoserMarkerListe(d.Mesure(), d.Nom(), d.Couleur(), ancienne);
}

// Puts the marker on bar `mesure` as one edit of the marker list; it leaves
// bar `ancienne` (0: a new marker).
bool BarCommands::PoserMarkerListe(int mesure, const std::string& texte, int32_t couleur, int ancienne) {
  CommandeEnCours commande(ctx_.Doc().Editeur(), "Marker_Liste");
  return PoserMarker(ctx_.Doc().Editeur(), mesure, texte, couleur, ancienne);
}

bool BarCommands::SupprimerMarkerListe(int mesure) {
  cPartition& p = ctx_.Partition();
  const cMesure* h = p.Mesure(mesure);
  if (!h || !h->Marker) return false;
  // Nothing is removed unless the user confirms.
  if (!ctx_.Confirmer(QuestionSupprimerMarker(h->Marker->Nom))) return false;
  CommandeEnCours commande(ctx_.Doc().Editeur(), "Marker_Liste");
  return SupprimerMarker(ctx_.Doc().Editeur(), mesure);
}

void BarCommands::AllerAuMarker(int numero) {
  PlaybackController* lecture = ctx_.ControleurLecture();
  // Playback is stopped before the jump and started again from the new cursor position afterwards,
  // but only if it was playing.
  const bool jouait = lecture && lecture->EnLecture();
  if (jouait) lecture->Arreter();
  QAction* go = ctx_.Action("Marker_AllerMarker");
  // The marker's number reaches the go-to action through its data.
  go->setData(numero);
  go->trigger();
  if (jouait) ctx_.Action("Lecture_JouerPosEC")->trigger();
}

// ---- tempo

void BarCommands::Tempo() {
  cPartition& p = ctx_.Partition();
  TFTempo d(p.Tempo, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return;
  const int tempo = d.Tempo();
  if (!DefinirTempo(ctx_.Doc().Editeur(), tempo)) return;
  // A playing score takes the new tempo at once. Otherwise the tempo changes only in the score.
  if (PlaybackController* lecture = ctx_.ControleurLecture(); lecture && lecture->EnLecture())
    lecture->Lecteur().AppliquerTempo(tempo);
}

// ---- mix table change

void BarCommands::ChangementTableMix() {
  PlaybackController* lecture = ctx_.ControleurLecture();
  // Nothing happens while the score is playing.
  if (lecture && lecture->EnLecture()) return;
  cPartition& p = ctx_.Partition();
  const cAccord* a = p.AccordEC();
  const cPiste* t = p.Piste(p.NumPisteEC);
  if (!a || !t) return;
  // Port and channel are clamped so that the array indexes stay in range: a port of 0 reads port 1
  // and a channel of 20 reads channel 16.
  const int port = std::clamp(t->Port, 1, 4);
  const MidiChannel canal =
      p.MidiChannels[static_cast<size_t>(port - 1)][static_cast<size_t>(std::clamp(t->Channel, 1, 16) - 1)];
  TFChgtParam d(ChargerPatch(Config().Ports[static_cast<size_t>(port - 1)].PatchInstr), canal, p.Tempo,
                a->MixEvent ? a->MixEvent.get() : nullptr, &ctx_.Fenetre());
  // exec is called directly rather than through Montrer, so the error hook is set here.
  d.Erreur = [this](const std::string& texte) { ctx_.Erreur(texte); };
  if (d.exec() != QDialog::Accepted) return;
  DefinirChangementMix(ctx_.Doc().Editeur(), d.Resultat());
}

// ---- the editor's questions

std::optional<ChoixCollage> BarCommands::ChoisirCollage(int nbMesures) {
  // This method and the three after it return nullopt when the user cancels and the dialog's value
  // otherwise.
  const auto& o = ctx_.Doc().Editeur().Clipboard().OrigineClipboard;
  TFMesureColler d(nbMesures, o[2] == o[3], &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return std::nullopt;
  return d.Choix();
}

std::optional<int> BarCommands::ChoisirAlternative(int propose) {
  // `propose` is the number the dialog offers first.
  TFMesureRepet d(propose, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return std::nullopt;
  return d.Numero();
}

std::optional<int> BarCommands::ChoisirNbRepetitions() {
  TFMesureRenvoiFin d(&ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return std::nullopt;
  return d.NbRenv();
}

std::optional<int> BarCommands::AllerAMesure(int courante, int nbMesures) {
  // The dialog starts at the current bar and is given the score's bar count.
  TFMesureAllerA d(courante, nbMesures, &ctx_.Fenetre());
  if (Montrer(d) != QDialog::Accepted) return std::nullopt;
  return d.Mesure();
}

}  // namespace fw
