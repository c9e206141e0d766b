/*
 * Builds the mixer table with its column scrollbar in the left panel and the track grid in the
 * right panel, then turns their signals into score edits and player updates. Every handler opens a
 * DocumentEvents::Action, so all it changes is announced once, at its end. Discrete edits run
 * inside a CommandeEnCours named "TFW_MixTable". Gauge and instrument drags change the score and
 * the player at once and set gesteEnCours_; the table's GesteTermine then records them as one
 * command. Suivre redraws rows, selection and grid from the announced aspects, and celluleCurseur_
 * keeps the cursor cell the grid last showed.
 */
#include "ui/window/BottomPanel.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>

#include "model/Rounding.h"
#include "model/ScoreEdits.h"
#include "model/Texts.h"
#include "settings/Config.h"
#include "settings/Language.h"
#include "settings/Patches.h"
#include "ui/controllers/BarCommands.h"
#include "ui/common/DocumentEvents.h"
#include "ui/common/ControllerContext.h"
#include "ui/controllers/Playback.h"
#include "ui/views/TrackGrid.h"

namespace fw {

namespace {

// Language section for every Caption call here. Entries 1–14 are the column headers, 15–28 their
// hints, 29 and 30 the reduce and expand buttons, and 32 the ports menu item.
constexpr std::string_view kMixer = "MIXT300_000";

// Converts with fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The main window is the QObject parent, so the panel is deleted with the window. ctx_ is a
// reference and must outlive the panel.
PanneauBas::PanneauBas(ControllerContext& ctx, QFrame* gauche, QFrame* droite) : QObject(&ctx.Fenetre()), ctx_(ctx) {
  table_ = new TFW_MixTable(gauche);
  barreH_ = new QScrollBar(Qt::Horizontal, gauche);
  barreH_->setObjectName("ScrollBarH_Orchestre_Gauche");
  // Ten steps, one for each column MajColonnes can hide. At 10 every column from the port onward
  // is hidden.
  barreH_->setRange(0, 10);
  auto* vg = new QVBoxLayout(gauche);
  vg->setContentsMargins(0, 0, 0, 0);
  vg->setSpacing(0);
  // Stretch 1 gives the table all the height; the scrollbar keeps its own height below it.
  vg->addWidget(table_, 1);
  vg->addWidget(barreH_);
  grille_ = new TrackGrid(ctx.Partition(), droite);
  auto* vd = new QVBoxLayout(droite);
  vd->setContentsMargins(0, 0, 0, 0);
  vd->addWidget(grille_);

  connect(barreH_, &QScrollBar::valueChanged, this, &PanneauBas::MajColonnes);
  connect(table_, &TFW_MixTable::OnMixActionIntercepted, this, &PanneauBas::ActionMixage);
  connect(table_, &TFW_MixTable::GesteTermine, this, [this] {
    // A gauge dragged or held: one edit when the button comes up.
    if (!gesteEnCours_) return;
    gesteEnCours_ = false;
    // PrendreReglages runs while the "TFW_MixTable" command exists, so the values already applied
    // during the drag end up in that one step.
    CommandeEnCours commande(ctx_.Doc().Editeur(), "TFW_MixTable");
    PrendreReglages(ctx_.Doc().Editeur());
  });
  connect(grille_, &TrackGrid::CelluleCliquee, this, &PanneauBas::CliquerGrille);
  // A click outside every cell is accepted and changes nothing.
  connect(grille_, &TrackGrid::CliqueHorsCellules, this, [] {});
  connect(grille_, &TrackGrid::MarkerDemande, this, [this](int mesure) {
    // The Action is opened before emitting, so the marker the receivers add is announced with this
    // user action.
    DocumentEvents::Action action(ctx_.Evenements());
    emit MarkerDemande(mesure);
  });
  // Scrolling the grid's tracks scrolls the mixer's rows to the same first track. The second
  // argument is ignored.
  connect(grille_, &TrackGrid::PremierePisteChangee, this, [this](int piste, bool) { table_->SetPremNumPiste(piste); });
  // The wheel over the mixer scrolls the tracks as over the grid.
  table_->installEventFilter(this);
  // The headers and rows are filled before the panel starts following announcements, so the first
  // Modifie only has to apply changes.
  Traduire();
  Tout();
  connect(&ctx_.Evenements(), &DocumentEvents::Modifie, this, &PanneauBas::Suivre);
}

bool PanneauBas::eventFilter(QObject* o, QEvent* e) {
  // Consumes every wheel event over the table, so the table never scrolls itself.
  if (o == table_ && e->type() == QEvent::Wheel) {
    const int d = static_cast<QWheelEvent*>(e)->angleDelta().y();
    QScrollBar* b = grille_->BarreV();
    // One step per event, whatever the delta's size. Wheel up (positive y, for example 120) lowers
    // the grid's vertical value by 1, which shows earlier tracks; a zero delta leaves the value
    // unchanged.
    b->setValue(b->value() - (d > 0 ? 1 : d < 0 ? -1 : 0));
    return true;
  }
  return QObject::eventFilter(o, e);
}

void PanneauBas::Traduire() {
  // Built-in texts passed to Caption with each entry: headers use entries i+1 (1–14) and hints use
  // i+15 (15–28).
  const char* textes[14] = {"V", "S", "M", "Name", "Port", "Ch", "Ch2", "Instrument", "Volume", "Pan", "Chorus",
                            "Reverb", "Phaser", "Tremolo"};
  const char* hints[14] = {"View", "Solo", "Mute", "Name", "Port", "Main Channel", "Effect Channel", "Instrument",
                           "Volume", "Pan", "Chorus", "Reverb", "Phaser", "Tremolo"};
  std::array<QString, 14> t, h;
  for (int i = 0; i < 14; ++i) {
    t[static_cast<size_t>(i)] = Q(Caption(kMixer, i + 1, textes[i]));
    h[static_cast<size_t>(i)] = Q(Caption(kMixer, i + 15, hints[i]));
  }
  table_->SetHeaderTexts(t, h, Q(Caption(kMixer, 29, "Reduce All")), Q(Caption(kMixer, 30, "Expand All")));
  // Instrument names are set again together with the headers.
  MajInstruments();
}

void PanneauBas::MajInstruments() {
  // Port numbers 1–4 map to Config().Ports entries 0–3. Each port gets the instrument names of its
  // own patch file.
  for (int port = 1; port <= 4; ++port)
    table_->SetInstrumentNames(port, ChargerPatch(Config().Ports[static_cast<size_t>(port - 1)].PatchInstr));
}

// Builds one mixer row for track t. For an unknown track it returns a default-constructed record,
// with NumPiste left unset.
TFW_MixTable_Values_UnePiste PanneauBas::Record(int t) const {
  cPartition& p = ctx_.Partition();
  TFW_MixTable_Values_UnePiste v;
  const cPiste* piste = p.Piste(t);
  if (!piste) return v;
  v.NumPiste = t;
  v.View = piste->Visible;
  v.Solo = piste->Solo;
  v.Mute = piste->Muet;
  v.Batterie = piste->Batterie;
  v.NomPiste = piste->Nom;
  v.Port = piste->Port;
  v.Channel = piste->Channel;
  v.ChannelE = piste->ChannelE;
  // Instrument and levels belong to the MIDI channel (port, channel), not to the track. Tracks
  // sharing a channel therefore show the same values.
  MidiChannel& mc = CanalMidi(p, piste->Port, piste->Channel);
  v.Instrument = mc.Instrument;
  // The six levels go from 0–16 in the score to 0–48 on the gauges. Level 5 shows as 15;
  // ActionMixage divides by 3 to go back.
  for (int g = 0; g < 6; ++g) v.Jauges[static_cast<size_t>(g)] = 3 * NiveauMixage(mc, g);
  return v;
}

void PanneauBas::MajLigne(int t) { table_->SetValues(t, Record(t)); }

// Full refresh: row count, every row from 1 to NbPistes, the selected row, then the whole grid.
void PanneauBas::Tout() {
  const cPartition& p = ctx_.Partition();
  table_->SetNbPistes(p.NbPistes());
  for (int t = 1; t <= p.NbPistes(); ++t) table_->SetValues(t, Record(t));
  table_->SetSelectedPiste(p.NumPisteEC);
  grille_->Actualiser();
}

void PanneauBas::Suivre(const Changements& c) {
  const cPartition& p = ctx_.Partition();
  // Playback starting or stopping only changes whether the port and channel buttons can be used.
  if (c.Contient(Aspect::Lecture)) MajLecture();
  // The mixer shows the tracks' names, kinds, visibility, ports, channels and levels.
  const bool pistes =
      c.ContientUn({Aspect::Remplacee, Aspect::Structure, Aspect::Pistes, Aspect::Mixage, Aspect::Visibilite});
  if (pistes) {
    table_->SetNbPistes(p.NbPistes());
    for (int t = 1; t <= p.NbPistes(); ++t) table_->SetValues(t, Record(t));
  }
  // The grid is drawn once: its cells show the measures' fill, and the
  // cursor's cell, which a move within one measure leaves where it was.
  const bool curseur = c.ContientUn({Aspect::Curseur, Aspect::Remplacee, Aspect::Structure}) &&
                       (p.NumMesureEC != celluleCurseur_.first || p.NumPisteEC != celluleCurseur_.second);
  // Rebuilt rows lose the highlight, so the selected row is set again even when the cursor did not
  // move.
  if (curseur || pistes) table_->SetSelectedPiste(p.NumPisteEC);
  if (c.ContientUn({Aspect::Selection, Aspect::Remplacee})) {
    const Selection& s = ctx_.Doc().Choix();
    // An empty selection is passed as all zeros, which clears it in the grid.
    if (s.Vide()) grille_->DefinirSelection(0, 0, 0, 0);
    else grille_->DefinirSelection(s.PisteDebut(), s.PisteFin(), s.PremiereMesure(), s.DerniereMesure());
  }
  // The rows of the tracks whose measures changed; everything when what
  // every row or the header shows changed.
  std::vector<int> lignes;
  // Distinct track numbers of the modified measures, in first-seen order. Entries with a track of
  // 0 or below are skipped.
  for (const auto& [m, t] : c.MesuresModifiees)
    if (t > 0 && std::find(lignes.begin(), lignes.end(), t) == lignes.end()) lignes.push_back(t);
  const bool tout = pistes || c.ContientUn({Aspect::Entetes, Aspect::Markers, Aspect::Selection});
  // When the cursor cell changed, the grid gets the full-redraw flag and the changed rows
  // together, in one call. The new cell is stored first, so the next announcement compares against
  // it.
  if (curseur) {
    celluleCurseur_ = {p.NumMesureEC, p.NumPisteEC};
    grille_->SuivreCurseur(tout, lignes);
  } else if (tout) {
    grille_->Actualiser();
  } else if (c.Contient(Aspect::Mesures)) {
    grille_->ActualiserPistes(lignes);
  }
}

void PanneauBas::MajLecture() {
  // With no playback controller, the panel counts as stopped and ports can change.
  PlaybackController* l = ctx_.ControleurLecture();
  table_->SetCanChangePort(!(l && l->EnLecture()));
}

void PanneauBas::MajColonnes(int position) {
  // At position p the columns from the port on whose rank is below p are left out.
  TVisibleMix m = MixColonnesToutes();
  const TMixList ordre[10] = {TMixList::mPort,   TMixList::mChannel, TMixList::mChannelE, TMixList::mInstrument,
                              TMixList::mVolume, TMixList::mPan,     TMixList::mChorus,   TMixList::mReverb,
                              TMixList::mPhaser, TMixList::mTremolo};
  for (int rang = 0; rang < 10; ++rang)
    if (rang < position) m.erase(ordre[rang]);
  table_->SetVisibleMix(m);
}

// ---- the grid

void PanneauBas::CliquerGrille(int t, int mesure) {
  // Everything the click changes, including visibility, the track and the measure, is announced
  // once, when this object ends.
  DocumentEvents::Action action(ctx_.Evenements());
  PlaybackController* l = ctx_.ControleurLecture();
  const bool jouait = l && l->EnLecture();
  // Playback is stopped before the cursor moves. It restarts from the new position at the end.
  if (jouait) l->Arreter();
  cPartition& p = ctx_.Partition();
  cEditeur& ed = ctx_.Doc().Editeur();
  cPiste* piste = p.Piste(t);
  if (!piste || !p.Mesure(mesure)) return;
  ed.QuitterAccordVide();
  // In the multitrack view a hidden track is not shown, so clicking one of its cells makes it
  // visible first.
  if (ctx_.Doc().Vue().Multipiste && !piste->Visible) {
    piste->Visible = true;
    ctx_.Doc().Annoncer({Aspect::Visibilite});
  }
  p.NumPisteEC = t;
  // On a drum track, a cursor string of zero or below is raised to 1.
  if (piste->Batterie && p.CordeEC <= 0) p.CordeEC = 1;
  ed.PlacerMesure(mesure);
  // The named action plays from the cursor position just set by PlacerMesure.
  if (jouait) ctx_.Action("Lecture_JouerPosEC")->trigger();
}

// ---- the mixer

void PanneauBas::ActionMixage(int t, TMixList qui, TMixActionQuoi quoi, int valeur) {
  // Mixer clicks and drags are announced once, at the end of this call.
  DocumentEvents::Action action(ctx_.Evenements());
  cPartition& p = ctx_.Partition();
  cPiste* piste = p.Piste(t);
  if (!piste) return;
  PlaybackController* lecture = ctx_.ControleurLecture();
  // Without a playback controller there is no player to update, and every player call below is
  // skipped.
  cLecteur* lecteur = lecture ? &lecture->Lecteur() : nullptr;
  switch (qui) {
    case TMixList::mNumPiste:
    case TMixList::mNomPiste:
      // The number and name columns react only to a track selection, not to other action kinds.
      if (quoi != TMixActionQuoi::maSelectionPiste) return;
      // Selecting the track already under the cursor opens its properties, if that action is
      // enabled. Another track gets the cursor, unless the multitrack view hides it.
      if (t == p.NumPisteEC) {
        if (QAction* a = ctx_.Action("Track_Properties"); a->isEnabled()) a->trigger();
      } else if (!ctx_.Doc().Vue().Multipiste || piste->Visible) {
        ctx_.Doc().Editeur().DeplacerCurseur(Groupe::Piste, Sens::Numero, t);
      }
      return;
    case TMixList::mView:
      // In the multitrack view the cursor track cannot be hidden. The row is redrawn so the View
      // box shows checked again.
      if (ctx_.Doc().Vue().Multipiste && t == p.NumPisteEC && valeur == 0) {
        MajLigne(t);  // the cursor track stays in view
        return;
      }
      {
        // The braces end the command before return, after the visibility change.
        CommandeEnCours commande(ctx_.Doc().Editeur(), "TFW_MixTable");
        DefinirVisibilite(ctx_.Doc().Editeur(), t, valeur != 0);
      }
      return;
    case TMixList::mSolo:
    case TMixList::mMute:
      {
        CommandeEnCours commande(ctx_.Doc().Editeur(), "TFW_MixTable");
        if (qui == TMixList::mSolo) {
          DefinirSolo(ctx_.Doc().Editeur(), t, valeur != 0);
        } else {
          DefinirMuet(ctx_.Doc().Editeur(), t, valeur != 0);
        }
      }
      // The player reads the track's flags after the command's scope has ended, so it gets the
      // values just set.
      if (lecteur) lecteur->ChangerSoloMuet(t, piste->Solo, piste->Muet);
      MajLigne(t);
      return;
    case TMixList::mPort: {
      // Ports 1–4 are checkable entries whose data is their number; the current port is checked.
      QMenu menu;
      for (int k = 1; k <= 4; ++k) {
        const std::string& nom = Config().Ports[static_cast<size_t>(k - 1)].MidiOut;
        // A port with no MIDI output is listed under the translated "no port" text.
        QAction* a = menu.addAction(Q(std::to_string(k) + " : " + (nom.empty() ? fw::Traduire("Gene-AucunPort") : nom)));
        a->setCheckable(true);
        a->setChecked(piste->Port == k);
        a->setData(k);
      }
      menu.addSeparator();
      menu.addAction(Q(Caption(kMixer, 32, "Ports Configuration...")), [this] {
        ctx_.Action("Options_MIDISetup")->trigger();
      });
      // The configuration entry carries no data, so toInt gives 0 and the > 0 test skips it. A
      // cancelled menu returns null and changes nothing.
      if (QAction* choisi = menu.exec(QCursor::pos()); choisi && choisi->data().toInt() > 0)
        ChoisirPort(t, choisi->data().toInt());
      return;
    }
    case TMixList::mChannel:
    case TMixList::mChannelE: {
      // Both menus are built because ConstruireMenusCanaux fills them together; only the one for
      // the clicked column is shown.
      QMenu principal, effet;
      ConstruireMenusCanaux(t, principal, effet);
      QMenu& menu = qui == TMixList::mChannel ? principal : effet;
      if (QAction* choisi = menu.exec(QCursor::pos())) {
        if (qui == TMixList::mChannel) {
          ChoisirCanal(t, choisi->data().toInt());
        } else {
          ChoisirCanalE(t, choisi->data().toInt());
        }
      }
      return;
    }
    case TMixList::mInstrument:
      // A left click asks the playback controller to choose the instrument. A new value is clamped
      // to 0–127, written at once, sent to the player, and recorded as an edit when the button
      // comes up.
      if (quoi == TMixActionQuoi::maClicGauche) {
        if (lecture) lecture->ChoisirInstrument(t);
      } else if (quoi == TMixActionQuoi::maNouvelleValeur) {
        const int n = std::clamp(valeur, 0, 127);
        ReglerInstrumentDirect(p, t, n);
        ctx_.Doc().Editeur().MarquerModifiee();
        if (lecteur) lecteur->ChangerInstrument(t, n);
        gesteEnCours_ = true;
      }
      return;
    case TMixList::mVolume:
    case TMixList::mPan:
    case TMixList::mChorus:
    case TMixList::mReverb:
    case TMixList::mPhaser:
    case TMixList::mTremolo: {
      if (quoi != TMixActionQuoi::maNouvelleValeur) return;
      // The six level columns are taken as consecutive in TMixList, which gives genre 0 for Volume
      // up to 5 for Tremolo.
      const int genre = static_cast<int>(qui) - static_cast<int>(TMixList::mVolume);
      // Gauge back to level: 22/3 = 7.33 gives 7, 14/3 = 4.67 gives 5, and 60 gives 20, clamped to
      // 16.
      const int v = static_cast<int>(std::clamp<int64_t>(RoundHalfEven(valeur / 3.0), 0, 16));
      // The score and the player follow the gauge at once; the edit is
      // taken when the button comes up (GesteTermine).
      if (!ReglerNiveauDirect(p, t, genre, v)) return;
      ctx_.Doc().Editeur().MarquerModifiee();
      if (lecteur) lecteur->ChangerMix(t, genre, v);
      gesteEnCours_ = true;
      return;
    }
    default:
      return;
  }
}

void PanneauBas::ConstruireMenusCanaux(int t, QMenu& principal, QMenu& effet) {
  cPartition& p = ctx_.Partition();
  const cPiste* piste = p.Piste(t);
  // For an unknown track both menus stay empty.
  if (!piste) return;
  const ChoixCanaux choix = CanauxPossibles(p, t);
  const auto texte = [](int c, EtatCanal e, const std::string& nom) {
    char n[8];
    // Two-digit channel prefix: channel 3 gives "03 - ".
    std::snprintf(n, sizeof n, "%02d - ", c);
    // Channel 10 always shows the drum-only text, whatever its state.
    if (c == 10) return Q(n + fw::Traduire("Gene-PisteBattUniquement"));
    switch (e) {
      case EtatCanal::Libre: return Q(n + fw::Traduire("Gene-Libre"));
      case EtatCanal::Lie: return Q(n + ReplaceMarker(fw::Traduire("Gene-LieAvec"), "%s", nom));
      case EtatCanal::Reserve: break;
    }
    // Reserve, and any state the switch leaves, gets the "reserved by" text with the owner's name.
    return Q(n + ReplaceMarker(fw::Traduire("Gene-RéservéPar"), "%s", nom));
  };
  for (int c = 1; c <= 16; ++c) {
    // Principal and Effet are indexed by the channel number itself, 1 to 16.
    const auto i = static_cast<size_t>(c);
    const auto ajouter = [&](QMenu& menu, const ChoixCanal& x) {
      QAction* a = menu.addAction(texte(c, x.Etat, x.Proprietaire));
      // The data is the channel number that ActionMixage reads from the chosen entry. Disabled
      // entries cannot be chosen.
      a->setData(c);
      a->setCheckable(true);
      a->setChecked(x.Coche);
      a->setEnabled(x.Permis);
    };
    ajouter(principal, choix.Principal[i]);
    ajouter(effet, choix.Effet[i]);
  }
}

void PanneauBas::ChoisirPort(int t, int port) {
  // Each of these three wraps the free function of the same name in a "TFW_MixTable" command. The
  // fw:: qualifier is needed because the member names hide the free functions.
  CommandeEnCours commande(ctx_.Doc().Editeur(), "TFW_MixTable");
  fw::ChoisirPort(ctx_.Doc().Editeur(), t, port);
}

void PanneauBas::ChoisirCanal(int t, int c) {
  CommandeEnCours commande(ctx_.Doc().Editeur(), "TFW_MixTable");
  fw::ChoisirCanal(ctx_.Doc().Editeur(), t, c);
}

void PanneauBas::ChoisirCanalE(int t, int c) {
  CommandeEnCours commande(ctx_.Doc().Editeur(), "TFW_MixTable");
  fw::ChoisirCanalE(ctx_.Doc().Editeur(), t, c);
}

}  // namespace fw
