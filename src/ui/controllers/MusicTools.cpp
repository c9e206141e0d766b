#include "ui/commands/CommandRegistry.h"
#include "ui/controllers/MusicTools.h"

#include <QAction>
#include <QToolBar>

#include "model/Score.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "settings/Config.h"
#include "settings/DataRoot.h"
#include "settings/Language.h"
#include "ui/controllers/Playback.h"
#include "ui/dialogs/ScalesDialog.h"
#include "ui/dialogs/TunerDialog.h"

namespace fw {

OutilsMusicaux::OutilsMusicaux(ControllerContext& ctx) : QObject(&ctx.Fenetre()), ctx_(ctx) {
  barreManche_ = Barre("TBToolbar_Fretboard");
  barreClavier_ = Barre("TBToolbar_Keyboard");
  CreerVues();
  PositionsParDefaut();
  // On a first start the score has the room; the saved toolbar layout, read
  // after this, shows the views again for whoever keeps them.
  barreManche_->setVisible(false);
  barreClavier_->setVisible(false);
  SynchroniserBascules();
  // The views show the cursor beat's notes on the cursor track's neck.
  connect(&ctx_.Evenements(), &DocumentEvents::Modifie, this, [this](const Changements& c) {
    if (c.ContientUn({Aspect::Curseur, Aspect::Mesures, Aspect::Pistes, Aspect::Structure, Aspect::Remplacee,
                      Aspect::Affichage}))
      MajVues();
  });
  // The default layout of the window's toolbars includes these two.
  connect(ctx_.Action("Affichage_ToolBar_DefaultPosition"), &QAction::triggered, this,
          &OutilsMusicaux::PositionsParDefaut);
}

void OutilsMusicaux::CreerVues() {
  langue_ = Config().PatcheLangue;
  // Removing a view's action from its toolbar deletes the view.
  delete actionManche_;
  delete actionClavier_;
  manche_ = new TFFretBoard(ctx_, gamme_);
  clavier_ = new TFKeyBoard(ctx_, gamme_);
  manche_->OuvrirGammes = [this] { OuvrirGammes(); };
  clavier_->OuvrirGammes = [this] { OuvrirGammes(); };
  actionManche_ = barreManche_->addWidget(manche_);
  actionClavier_ = barreClavier_->addWidget(clavier_);
}

void OutilsMusicaux::Traduire() {
  SynchroniserBascules();
  if (langue_ == Config().PatcheLangue) return;
  CreerVues();
  if (gammes_) {
    gammes_->close();
    delete gammes_.data();
    gammeChoisie_ = false;
  }
  if (accordeur_) accordeur_->close();
  MajVues();
}

QToolBar* OutilsMusicaux::Barre(const char* nom) {
  auto* barre = new QToolBar(&ctx_.Fenetre());
  barre->setObjectName(nom);
  // The view is the whole toolbar: no pictures.
  barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(barre, &QToolBar::visibilityChanged, this, [this](bool visible) {
    SynchroniserBascules();
    // A view shown again catches up with the cursor.
    if (visible && ctx_.Services().Demarree()) MajVues();
  });
  return barre;
}

void OutilsMusicaux::PositionsParDefaut() {
  for (QToolBar* b : {barreManche_, barreClavier_}) {
    ctx_.Fenetre().addToolBarBreak(Qt::TopToolBarArea);
    ctx_.Fenetre().addToolBar(Qt::TopToolBarArea, b);
    b->setVisible(true);
  }
  SynchroniserBascules();
}

void OutilsMusicaux::SynchroniserBascules() {
  ctx_.Action("Affichage_ToolBar_FretBoard")->setChecked(!barreManche_->isHidden());
  ctx_.Action("Affichage_ToolBar_KeyBoard")->setChecked(!barreClavier_->isHidden());
  barreManche_->setWindowTitle(QString::fromStdString(Caption("DLG400_FRETBOARD_000", 1, "Fretboard")));
  barreClavier_->setWindowTitle(QString::fromStdString(Caption("DLG400_KEYBOARD_000", 1, "Keyboard")));
}

OutilsMusicaux::~OutilsMusicaux() = default;

TFTuner* OutilsMusicaux::Accordeur() const { return accordeur_.data(); }
TFScales* OutilsMusicaux::Gammes() const { return gammes_.data(); }

void OutilsMusicaux::Enregistrer(CommandRegistry& r) {
  // Each ends with the view toggles following the toolbars.
  const auto commande = [this](auto faire) {
    return [this, faire](const CommandDef&, QAction* action) {
      faire(action);
      SynchroniserBascules();
    };
  };
  r.Register("Tools_GuitarTuner", commande([this](QAction*) { OuvrirAccordeur(); }));
  r.Register("Tools_Scales", commande([this](QAction*) {
               // The scale command shows the keyboard, where the scale appears.
               barreClavier_->setVisible(true);
               OuvrirGammes();
             }));
  r.Register("Affichage_ToolBar_FretBoard",
             commande([this](QAction* action) { barreManche_->setVisible(action->isChecked()); }));
  r.Register("Affichage_ToolBar_KeyBoard",
             commande([this](QAction* action) { barreClavier_->setVisible(action->isChecked()); }));
}

void OutilsMusicaux::MajVues() {
  gamme_.Points.clear();
  gamme_.Classes.clear();
  const cPartition& p = ctx_.Partition();
  if (const cPiste* piste = p.Piste(p.NumPisteEC); gammeChoisie_ && piste) {
    gamme_.Points = PointsGamme(gammeVue_, toniqueVue_, *piste);
    for (int i = 0; i < std::clamp(gammeVue_.NbDegres, 0, MAX_DEGRES); ++i)
      gamme_.Classes.push_back((toniqueVue_ + gammeVue_.Degres[static_cast<size_t>(i)] - 1) % 12);
  }
  if (barreManche_ && !barreManche_->isHidden()) manche_->Actualiser();
  if (barreClavier_ && !barreClavier_->isHidden()) clavier_->Actualiser();
}

void OutilsMusicaux::OuvrirGammes() {
  if (!gammes_) {
    const std::string nom = "data/" + NomFichierGammes(Config().PatcheLangue);
    const std::filesystem::path chemin = DataRoot::ReadableFile(nom);
    const std::optional<std::vector<TGamme>> gammes =
        chemin.empty() ? std::nullopt : ChargerGammes(chemin);
    if (!gammes || gammes->empty()) {
      ctx_.Erreur(Substitute(Caption("DLG400_SCALES_000", 9, "The scale file #1 cannot be read."), nom));
      return;
    }
    gammes_ = new TFScales(*gammes, ctx_.Partition(), &ctx_.Fenetre());
    PlaybackController* lecture = ctx_.ControleurLecture();
    gammes_->Jouer = [lecture](const std::vector<int>& cles) { lecture->JouerSuite(cles, 240); };
    // Releasing Listen silences the sample, never the score playing.
    gammes_->Arreter = [lecture] {
      if (!lecture->EnLecture()) lecture->Arreter();
    };
    gammes_->Montrer = [this](const TGamme& g, int tonique) {
      gammeChoisie_ = true;
      gammeVue_ = g;
      toniqueVue_ = tonique;
      MajVues();
    };
  }
  // Shown, the dialog puts both views on their scale display.
  manche_->MontrerGamme();
  clavier_->MontrerGamme();
  gammes_->show();
  gammes_->raise();
  gammes_->activateWindow();
}

void OutilsMusicaux::OuvrirAccordeur() {
  // One tuner at a time: opening it again brings it forward.
  if (accordeur_) {
    accordeur_->raise();
    accordeur_->activateWindow();
    return;
  }
  const cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(p.NumPisteEC);
  if (!piste) return;
  accordeur_ = new TFTuner(*piste, FabriqueEntree ? FabriqueEntree() : nullptr, &ctx_.Fenetre());
  accordeur_->setAttribute(Qt::WA_DeleteOnClose);
  accordeur_->show();
}

}  // namespace fw
