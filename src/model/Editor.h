// cEditeur: every edit of the current score goes through here.
//
// One frame serves every editing command: the cursor is stored in the newest
// undo snapshot, the model changes, the cursor is put back on a valid beat
// and string, fill states are recomputed, the score is marked modified (with
// the automatic backup) and a new snapshot is taken. Cursor moves, note entry,
// beat, measure, header and track operations, paste and undo live here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Changes.h"
#include "model/EditHooks.h"
#include "model/Score.h"
#include "model/ToggleEffect.h"
#include "model/UndoRedo.h"

namespace fw {

// Cursor move groups and directions.
enum class Groupe { Marker = 0, Piste = 1, Mesure = 2, Accord = 3, Corde = 4, Mode = 5 };
enum class Sens { Premier = 0, Precedent = 1, Suivant = 2, Dernier = 3, Numero = 4 };

struct EditOptions {
  bool AutoBackup = true;
  int AutoBackupEvery = 10;
  int NuanceDefaut = 6;       // dynamic of newly entered notes
  bool Multipiste = false;    // hidden tracks are skipped by track moves
  bool NotationVisible = true;  // staff entry is possible
  bool EnLecture = false;     // the player runs
};

// Duration command targets and kinds.
enum class CibleDuree { Accord, Note };
enum class TypeDuree { Valeur = 0, Pointe = 1, Tolet = 2 };

// Properties a track dialog hands over.
struct ProprietesPiste {
  std::string Nom;
  bool Batterie = false;
  int NbCordes = 6;
  std::array<int32_t, MAX_CORDES> Accordage{64, 59, 55, 50, 45, 40, -1};
  int NbFrets = 24;
  int Capo = 0;
  bool DouzeCordes = false;
  bool Banjo5Cordes = false;
  int32_t Couleur = 255;
};

enum class PlacePiste { Premiere, Derniere, Avant, Apres };

// Enabled and checked states of the commands for the cursor position.
struct EtatsActions {
  bool NoteNormale = false;    // note commands and note effects
  bool AccordAvecNotes = false;  // beat effects
  bool Texte = false;          // text on the beat
  bool NoteReelle = false;     // grace note, dead note
  bool NotePresente = false;   // note durations, note dot
  bool NoteTolet = false;      // note tuplet
  bool SupprimerPiste = false;
  bool Annuler = false;
  bool Retablir = false;
  bool Selection = false;      // beats are selected (the document's, set by the window)
  // checked
  int DureeAccord = 0;
  bool PointeAccord = false;
  int ToletAccord = 1;
  int DureeNote = 0;
  bool PointeNote = false;
  int ToletNote = 1;
  bool Liee = false;
  bool Morte = false;
  int Nuance = 0;
  int DoigteMG = -1;
  int DoigteMD = -1;
  bool RepetDebut = false;
  bool RepetFin = false;
  bool Alternative = false;
  bool DoubleBarre = false;
  bool Diagramme = false;
  bool ATexte = false;
  bool MixTable = false;
};

class cEditeur {
 public:
  cEditeur(cPartition& score, cUndoRedo& undo, EditHooks& hooks, EditOptions options = {});

  cPartition& Partition() { return score_; }
  cPartition& Clipboard() { return clipboard_; }
  EditOptions& Options() { return options_; }
  EditHooks& Hooks() { return hooks_; }
  cUndoRedo& Historique() { return undo_; }

  // ---- the frame
  // Runs `change` as one edit named `nom` (the action name of the command;
  // the undo history shows it). With `quitterAccordVide` an empty cursor
  // beat is dropped first. Returns what `change` returned.
  bool Modifier(std::string_view nom, const std::function<bool()>& change, bool quitterAccordVide = false);

  // ---- announcements
  // Told once per edit, undo, redo or cursor move what it changed (the
  // document forwards it to whoever shows the score).
  std::function<void(const Changements&)> Annonce;
  // Adds `c` to what the running edit announces, or announces it now when
  // no edit runs.
  void Annoncer(const Changements& c);
  // While one lives, everything announced goes out once, when the outermost ends.
  class Lot {
   public:
    explicit Lot(cEditeur& ed) : ed_(ed) { ++ed_.lots_; }
    ~Lot() {
      if (--ed_.lots_ == 0) ed_.EnvoyerAnnonce();
    }
    Lot(const Lot&) = delete;
    Lot& operator=(const Lot&) = delete;

   private:
    cEditeur& ed_;
  };
  // The command being run, named by whoever runs it (a menu action, a key):
  // while set, it names every edit instead of the operation's own name.
  void DefinirCommande(std::string nom) { commande_ = std::move(nom); }
  const std::string& Commande() const { return commande_; }
  // Counts an edit, writes the automatic backup when due, sets the modified state.
  void MarquerModifiee(bool sauvegardePermise = true);
  // A new or loaded score: cursor reset, undo store emptied with a first snapshot.
  void NouvelEtat();

  // ---- undo
  bool Annuler();
  bool Retablir();

  // ---- cursor
  void InitCurseur();
  bool QuitterAccordVide();
  void DeplacerCurseur(Groupe g, Sens s, int argument = 0);
  void PlacerMesure(int n);
  void PlacerAccord(int n);
  void PlacerCorde(int n);

  // ---- entry and note commands
  void SaisirChiffre(int chiffre, bool sansDizaine = false);
  bool SaisirNotePortee(bool ajouter);
  bool DecalerDemiTon(bool monter);
  bool NoteMorte();
  bool NoteLiee();
  bool Silence();
  bool SupprimerNote();
  bool SupprimerAccord();
  bool InsererAccord();
  bool CopierAccordALaFin();
  bool LierAccord();
  bool DeplacerNote(bool versCorde1);
  bool Duree(CibleDuree cible, TypeDuree type, int valeur);
  EtatsActions Etats();

  // Toggles an effect on the cursor note or beat (see ToggleEffect); the
  // cursor is stored after the change, unlike the other edits. The step is
  // named after the command being run, else "Effet".
  bool BasculerEffet(int code, EffectDialogs& dialogs, EffectMemory& memoire);

  // ---- measures and headers
  bool InsererMesure();
  bool ViderMesures(int a, int b, bool pisteSeule);
  bool CouperMesures(int a, int b);
  bool CopierMesures(int a, int b, bool pisteSeule);
  bool CollerMesures();
  bool DefinirSignature(int num, int den, bool jusquALaFin);
  bool DefinirTonalite(int tonalite, int mode, bool jusquALaFin);
  bool BasculerRepetDebut();
  bool BasculerDoubleBarre();
  bool Alternative();
  bool FinRepetition();
  int ProchaineAlternative(int mesure) const;  // mesure 0: after the last measure
  bool EditerMarker();

  // ---- tracks
  bool InsererPiste(PlacePiste place, const ProprietesPiste& p);
  std::pair<int, int> AllouerCanaux() const;
  bool SupprimerPiste();
  bool ModifierPiste(const ProprietesPiste& p);
  // Keeps the sounding pitch of a track's notes after a property change (old
  // values in the ...Prec fields). The placement runs through `placement`.
  void Reaccorder(int t);

  // The string placement the editor runs after retuning (supplied by the
  // score tools; without one, notes keep their new strings and frets).
  std::function<void(cPartition&, int piste, int a, int b)> Placement;

 private:
  cMesurePiste* MesurePisteEC() { return score_.MesurePisteEC(); }
  void FinDeplacement();
  void ApresRestauration();
  void SupprimerNoteSansCadre();
  void ValiderCurseur();
  bool AccordSuivantOuNouveau();
  bool MesureSuivante();
  void AjouterMesureALaFin();
  bool EstVisible(int t) const;
  // The aspects an edit changed from state `avant` to the current one.
  void AnnoncerEtat(const ScoreSnapshot* avant);
  void EnvoyerAnnonce();
  void AllerPiste(int t, int sens);
  cNote* NoteCurseur() { return score_.NoteEC(); }

  cPartition& score_;
  cUndoRedo& undo_;
  EditHooks& hooks_;
  EditOptions options_;
  cPartition clipboard_;
  std::string commande_;
  Changements annonce_;
  int lots_ = 0;
};

// Names the edits run while it lives after a command (see DefinirCommande).
class CommandeEnCours {
 public:
  CommandeEnCours(cEditeur& ed, std::string nom) : ed_(ed), avant_(ed.Commande()) { ed.DefinirCommande(std::move(nom)); }
  ~CommandeEnCours() { ed_.DefinirCommande(std::move(avant_)); }
  CommandeEnCours(const CommandeEnCours&) = delete;
  CommandeEnCours& operator=(const CommandeEnCours&) = delete;

 private:
  cEditeur& ed_;
  std::string avant_;
};

}  // namespace fw
