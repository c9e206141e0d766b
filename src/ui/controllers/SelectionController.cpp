/*
 * Keeps the score's selection of beats in step with keys, mouse and edit commands, shows it in the
 * status bar and draws it over the score view. Suivre rewrites the status text from Texte when the
 * document reports a change that can affect it. Appui records an anchor on a plain click and
 * Glisser extends from that anchor to the beat under the pointer, moving the cursor with it.
 * Executer takes select all, paste, copy, cut and delete, and runs note and beat commands over
 * every selected beat; while such a walk runs, a nested Executer call returns false. Touche
 * extends with Shift and arrow keys and drops the selection on Escape or a plain move.
 */
#include "ui/controllers/SelectionController.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <algorithm>
#include <optional>

#include "model/Document.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "tools/SelectionEdit.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"
#include "ui/views/ScoreView.h"

namespace fw {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The language section that the selection's captions come from.
constexpr std::string_view kSection = "SELECTION_000";

// Effects that belong to the beat rather than to each note.
bool EffetAccord(int code) {
  switch (code) {
    case EFFET_WIDE_VIBRATO:
    case EFFET_HARM_N:
    case EFFET_HARM_A:
    case EFFET_FADE_IN:
    case EFFET_TAPPING:
    case EFFET_SLAP:
    case EFFET_POP:
    case EFFET_BRUSH_DOWN:
    case EFFET_BRUSH_UP:
    case EFFET_PICKSTROKE_UP:
    case EFFET_PICKSTROKE_DOWN:
    case EFFET_TREMOLO_BAR:
      return true;
    default:
      return false;
  }
}

// How a note or beat command walks the selection; nullopt: it does not.
std::optional<Parcours> ParcoursDe(const CommandDef& def) {
  switch (def.handler) {
    case Handler::DureeAccord:
    case Handler::Silence:
      return Parcours::Accords;
    case Handler::DureeNote:
    case Handler::NoteLiee:
    case Handler::NoteMorte:
    case Handler::DemiTonHaut:
    case Handler::DemiTonBas:
    case Handler::DeplacerNoteHaut:
      return Parcours::Notes;
    case Handler::DeplacerNoteBas:
      // Moving notes down walks them in reverse order; every other note command walks them
      // forward.
      return Parcours::NotesInverse;
    case Handler::Effet:
      // Beat-level effects are applied once per beat, all others on each note.
      return EffetAccord(def.arg) ? Parcours::Accords : Parcours::Notes;
    case Handler::EffetsDialogues:
      // The dynamics set one value on each note.
      if (def.name.starts_with("Dynamic_") && def.name != "Dynamic_Accord" && def.name != "Dynamic_SetDefault")
        return Parcours::Notes;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

SelectionController::SelectionController(ControllerContext& ctx, ScoreView& vue)
    : QObject(&vue), ctx_(ctx), vue_(vue) {
  setObjectName("SelectionController");
  // Parented to the window and hidden until there is text; AfficherEtat puts it in the status bar.
  etat_ = new QLabel(&ctx.Fenetre());
  etat_->setObjectName("Status_Selection");
  etat_->setContentsMargins(6, 0, 6, 0);
  etat_->hide();
  connect(&ctx.Evenements(), &DocumentEvents::Modifie, this, &SelectionController::Suivre);
}

void SelectionController::AfficherEtat() {
  // Shown only when the current text is not empty.
  ctx_.Fenetre().statusBar()->addWidget(etat_, 0);
  etat_->setVisible(!etat_->text().isEmpty());
}

void SelectionController::Choisir(const Selection& s) { ctx_.Doc().Choisir(s); }

void SelectionController::Suivre(const Changements& c) {
  // Changes of any other kind cannot alter the text, so it is left as it is.
  if (!c.ContientUn({Aspect::Selection, Aspect::Remplacee, Aspect::Mesures, Aspect::Structure, Aspect::Affichage}))
    return;
  const QString texte = Texte();
  etat_->setText(texte);
  etat_->setVisible(!texte.isEmpty());
}

QString SelectionController::Texte() const {
  const Document& doc = ctx_.Doc();
  const Selection& s = doc.Choix();
  if (s.Vide()) return {};
  // "3" when both ends are equal, "3-5" otherwise.
  const auto plage = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b); };
  const int n = s.NbAccords(doc.Partition());
  const bool uneMesure = s.PremiereMesure() == s.DerniereMesure();
  // One beat in bar 4 uses caption 5 with "4"; six beats all in bar 4 use caption 4 with "6" and
  // "4"; six beats over bars 4 to 7 use caption 1 with "6" and "4-7". The track range is added
  // only when more than one track is selected.
  std::string t = n == 1 ? Substitute(Caption(kSection, 5, "1 beat selected, bar #1"), std::to_string(s.PremiereMesure()))
                  : uneMesure
                      ? Substitute(Caption(kSection, 4, "#1 beats selected, bar #2"), std::to_string(n),
                                   std::to_string(s.PremiereMesure()))
                      : Substitute(Caption(kSection, 1, "#1 beats selected, bars #2"), std::to_string(n),
                                   plage(s.PremiereMesure(), s.DerniereMesure()));
  if (s.NbPistes() > 1) t += Substitute(Caption(kSection, 2, ", tracks #1"), plage(s.PisteDebut(), s.PisteFin()));
  return Q(t);
}

bool SelectionController::Touche(QKeyEvent* event) {
  PlaybackController* lecture = ctx_.ControleurLecture();
  // While the score plays no key is handled here; false leaves the key to the view.
  if (lecture && lecture->EnLecture()) return false;
  Document& doc = ctx_.Doc();
  // Only these four modifiers count, so the keypad flag of an arrow key does not stop the Shift
  // match.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = event->key();
  if (mods == Qt::ShiftModifier) {
    std::optional<PasSelection> pas;
    switch (key) {
      case Qt::Key_Left:
        pas = PasSelection::AccordPrecedent;
        break;
      case Qt::Key_Right:
        pas = PasSelection::AccordSuivant;
        break;
      case Qt::Key_Home:
        pas = PasSelection::DebutMesure;
        break;
      case Qt::Key_End:
        pas = PasSelection::FinMesure;
        break;
      default:
        break;
    }
    if (pas) {
      // The step extends the current selection, or starts one at the cursor, through the editor.
      Choisir(EtendreSelection(doc.Editeur(), doc.Choix(), *pas));
      return true;
    }
  }
  // Without a selection every other key is left to the view.
  if (doc.Choix().Vide()) return false;
  if (key == Qt::Key_Escape) {
    doc.EffacerChoix();
    return true;
  }
  // A plain move or note entry leaves the selection behind.
  const bool deplacement = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                           key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End ||
                           key == Qt::Key_Return || key == Qt::Key_Enter || (key >= Qt::Key_0 && key <= Qt::Key_9);
  // Plain or Ctrl moves, Enter and digits clear the selection yet still return false, so the move
  // or entry also happens; Shift with Up or Down keeps it.
  if (deplacement && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) doc.EffacerChoix();
  return false;
}

void SelectionController::Appui(const view::ResultatClic& r, bool maj, int pisteAvant, int mesureAvant,
                                int accordAvant) {
  Document& doc = ctx_.Doc();
  const cPartition& s = doc.Partition();
  glisse_ = false;
  // A click on no track does nothing, and glisse_ is already false, so no drag follows it.
  if (r.Piste == 0) return;
  if (maj) {
    Selection sel = doc.Choix();
    // An empty selection starts at the cursor as it was before the click, then extends to where
    // the cursor is now.
    if (sel.Vide()) sel.Commencer(s, pisteAvant, mesureAvant, accordAvant);
    sel.Etendre(s, s.NumPisteEC, s.NumMesureEC, s.NumAccordEC);
    Choisir(sel);
    return;
  }
  doc.EffacerChoix();
  // A plain click clears the selection and records the anchor; a selection appears only once a
  // drag leaves it.
  glisse_ = true;
  ancre_[0] = s.NumPisteEC;
  ancre_[1] = s.NumMesureEC;
  ancre_[2] = s.NumAccordEC;
}

void SelectionController::Glisser(const view::ResultatClic& r) {
  if (!glisse_ || r.Piste == 0 || r.Mesure == 0) return;
  Document& doc = ctx_.Doc();
  const cPartition& s = doc.Partition();
  const cMesurePiste* mp = s.MesurePiste(r.Mesure, r.Piste);
  if (!mp) return;
  // The beat is clamped to 1..NbAccords, at least 1 for an empty bar, so a pointer past the last
  // beat picks the last beat.
  const int b = std::clamp(r.Accord, 1, std::max(1, mp->NbAccords()));
  // Nothing is selected while the pointer stays on the anchor, and nothing is redone while it
  // stays on the cursor's beat.
  if (doc.Choix().Vide() && r.Piste == ancre_[0] && r.Mesure == ancre_[1] && b == ancre_[2]) return;
  if (r.Piste == s.NumPisteEC && r.Mesure == s.NumMesureEC && b == s.NumAccordEC && !doc.Choix().Vide()) return;
  // `lot` spans both the cursor move and the new selection.
  DocumentEvents::Action lot(ctx_.Evenements());
  Selection sel;
  sel.Commencer(s, ancre_[0], ancre_[1], ancre_[2]);
  // The cursor follows the pointer: the keys go on from there.
  PlacerCurseur(doc.Editeur(), r.Piste, r.Mesure, b);
  sel.Etendre(s, s.NumPisteEC, s.NumMesureEC, s.NumAccordEC);
  Choisir(sel);
}

void SelectionController::Dessiner(QPainter& p, double zoom) const {
  const Document& doc = ctx_.Doc();
  const Selection& sel = doc.Choix();
  if (sel.Vide()) return;
  const cPartition& s = doc.Partition();
  // The view's highlight colour at alpha 64 fills the beats and at alpha 170 draws their border.
  QColor fond = vue_.palette().color(QPalette::Highlight);
  QColor bord = fond;
  fond.setAlpha(64);
  bord.setAlpha(170);
  p.save();
  p.scale(zoom, zoom);
  // A pen of 1/zoom inside the zoomed painter keeps the border one device unit wide.
  p.setPen(QPen(bord, 1.0 / zoom));
  for (int t = sel.PisteDebut(); t <= sel.PisteFin(); ++t)
    for (int m = sel.PremiereMesure(); m <= sel.DerniereMesure(); ++m) {
      const auto [premier, dernier] = sel.AccordsDansMesure(s, m, t);
      if (premier > dernier) continue;
      // The last two arguments tell whether the selection goes on into the previous and the next
      // bar.
      const QRect r = vue_.RectangleAccords(m, t, premier, dernier, m > sel.PremiereMesure(), m < sel.DerniereMesure());
      if (r.isEmpty()) continue;
      p.fillRect(r, fond);
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.bottomLeft(), r.bottomRight());
      // Side lines close the box only where the selection ends: the left one in the first bar or
      // when it starts after beat 1, the right one in the last bar or before the bar's last beat.
      if (m == sel.PremiereMesure() || premier > 1) p.drawLine(r.topLeft(), r.bottomLeft());
      if (m == sel.DerniereMesure() || dernier < s.MesurePiste(m, t)->NbAccords())
        p.drawLine(r.topRight(), r.bottomRight());
    }
  p.restore();
}

bool SelectionController::Coller(QAction*) {
  Document& doc = ctx_.Doc();
  cEditeur& ed = doc.Editeur();
  const Selection sel = doc.Choix();
  if (!sel.Vide()) {
    const auto [m, b] = sel.PremierAccord(doc.Partition(), sel.PisteDebut());
    // The paste goes to the first selected beat of the first track; m of 0 means none was found,
    // and the cursor stays.
    if (m > 0) PlacerCurseur(ed, sel.PisteDebut(), m, b);
  }
  CommandeEnCours commande(ed, "Edition_Coller");
  Selection colle;
  // Colle makes the pasted beats the selection; Refuse is taken with nothing selected; Mesures
  // returns false, so the command is not taken here.
  switch (CollerAccords(ed, Config().CollerInsere ? CollageAccords::Inserer : CollageAccords::Remplacer, &colle)) {
    case ResultatCollage::Colle:
      Choisir(colle);
      return true;
    case ResultatCollage::Refuse:
      return true;
    case ResultatCollage::Mesures:
      break;
  }
  return false;
}

bool SelectionController::Executer(const CommandDef& def, QAction* action, const std::function<void()>& executer) {
  // A command run by the walk below comes back here; returning false lets it act on its own beat.
  if (enCours_) return false;
  Document& doc = ctx_.Doc();
  cEditeur& ed = doc.Editeur();
  const std::string_view n = def.name;
  DocumentEvents::Action lot(ctx_.Evenements());
  if (n == "Edition_ToutSelectionner") {
    Choisir(ToutSelectionner(doc.Partition(), doc.Choix()));
    return true;
  }
  if (n == "Edition_CollerInsertion") {
    // The checked state becomes the paste mode; a null action turns insertion off.
    Config().CollerInsere = action && action->isChecked();
    return true;
  }
  if (n == "Edition_Coller") return Coller(action);
  const Selection sel = doc.Choix();
  // With nothing selected only Delete is reported as taken; every other command returns false.
  if (sel.Vide()) return n == "Edition_Supprimer";
  // All the changes below form one edit named after the command.
  CommandeEnCours commande(ed, std::string(n));
  if (n == "Edition_Supprimer") {
    EffacerSelection(ed, sel);
    return true;
  }
  if (n == "Edition_Copier") {
    // A copy that cannot be written shows an error but still counts as taken.
    if (!CopierSelection(ed, sel))
      ctx_.Erreur(Caption(kSection, 3, "The clipboard file could not be written."));
    return true;
  }
  if (n == "Edition_Couper") {
    CouperSelection(ed, sel);
    return true;
  }
  if (n == "Beat_Delete") {
    SupprimerAccordsSelection(ed, sel);
    return true;
  }
  const std::optional<Parcours> parcours = ParcoursDe(def);
  if (!parcours) return false;
  // The same beats stay selected when their lengths change.
  const cPartition& score = doc.Partition();
  // The first beat of the first track and the last beat of the last bar are read before the walk,
  // so the same beats are selected again after lengths change; with either one 0, the selection
  // stays as the walk left it.
  const auto [m1, b1] = sel.PremierAccord(score, sel.PisteDebut());
  const int m2 = sel.DerniereMesure();
  const int b2 = sel.AccordsDansMesure(score, m2, sel.PisteDebut()).second;
  enCours_ = true;
  PourChaqueAccord(ed, sel, *parcours, std::string(n), executer);
  enCours_ = false;
  if (m1 > 0 && b2 > 0) {
    Selection apres;
    apres.Definir(score, sel.PisteDebut(), sel.PisteFin(), m1, b1, m2, b2);
    apres.Valider(score);
    Choisir(apres);
  }
  return true;
}

}  // namespace fw
