// The bar commands of the main window: cut, copy, paste and clear
// ranges of bars, time and key signatures, repeat close, alternate endings,
// markers and the marker list, go to bar and tempo. Each shows its dialog
// and makes its change one undoable edit through the editor's frame; the
// editor's questions during an operation (the paste choices, the repeat
// count, the ending number, the bar to go to) are answered here too.
#pragma once

#include <QObject>
#include <optional>

#include "model/EditHooks.h"
#include "ui/commands/CommandTable.h"

class QAction;
class QDialog;

namespace fw {

class CommandRegistry;
class ControllerContext;

class BarCommands : public QObject {
  Q_OBJECT

 public:
  explicit BarCommands(ControllerContext& ctx);

  // Registers the bar, marker, tempo and mix table change commands.
  void Enregistrer(CommandRegistry& r);

  // The marker dialog for bar `mesure` (not editable there): edits its marker
  // or adds one. The marker commands, the track grid's header.
  bool MarkerALaMesure(int mesure);
  void ListeMarkers();
  void Tempo();
  // The mix table change of the cursor beat (nothing while playing).
  void ChangementTableMix();

  // ---- the editor's questions
  std::optional<ChoixCollage> ChoisirCollage(int nbMesures);
  std::optional<int> ChoisirAlternative(int propose);
  std::optional<int> ChoisirNbRepetitions();
  std::optional<int> AllerAMesure(int courante, int nbMesures);

 private:
  // Shows a bar dialog modally, its error messages going through the context.
  int Montrer(QDialog& d);
  void Plage(int mode);
  void Signature();
  void Tonalite();
  // Cursor on beat 1 of its bar, pending digit dropped (after a range command).
  void CurseurEnDebutDeMesure();
  bool AjouterMarkerListe();
  bool ModifierMarkerListe(int mesure);
  // Puts a marker on bar `mesure` as one edit; it leaves bar `ancienne` (0: a new marker).
  bool PoserMarkerListe(int mesure, const std::string& texte, int32_t couleur, int ancienne);
  bool SupprimerMarkerListe(int mesure);
  void AllerAuMarker(int numero);

  ControllerContext& ctx_;
};

}  // namespace fw
