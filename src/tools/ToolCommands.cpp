/*
 * Wraps the score tools as editor commands: each one takes the score from the editor inside
 * ed.Modifier under its own name and runs its tool on the cursor's track (NumPisteEC). Where a
 * tool may change the beats or measures, the command then resets the cursor. The measure-length
 * check runs outside Modifier: it only moves the cursor and shows a message through the editor's
 * hooks.
 */
#include "tools/ToolCommands.h"

#include <string>

#include "model/Texts.h"
#include "tools/BarTools.h"
#include "tools/Resplit.h"
#include "tools/Transpose.h"

namespace fw {

namespace {

// Replaces only the first occurrence of `marque`, and a text without it comes back unchanged; for
// example "Bar #1" with "#1" and "4" gives "Bar 4".
std::string Remplacer(std::string texte, const std::string& marque, const std::string& valeur) {
  if (auto pos = texte.find(marque); pos != std::string::npos) texte.replace(pos, marque.size(), valeur);
  return texte;
}

template <class Lignes, class Fonction>
std::optional<ErreurAssistant> Assistant(cEditeur& ed, const char* nom, int mesDeb, int mesFin, const Lignes& lignes,
                                         Fonction f) {
  std::optional<ErreurAssistant> erreur;
  // The error is captured inside the edit, and the lambda returns true only when the assistant
  // gave none; that result is what Modifier receives.
  ed.Modifier(nom, [&] {
    cPartition& p = ed.Partition();
    erreur = f(p, p.NumPisteEC, mesDeb, mesFin, lignes);
    return !erreur.has_value();
  });
  return erreur;
}

}  // namespace

void InstallerPlacement(cEditeur& ed) {
  // The hook runs the placement without a progress callback.
  ed.Placement = [](cPartition& score, int t, int a, int b) { PlaceStrings(score, t, a, b); };
}

bool PlacementAuto(cEditeur& ed, int mesDeb, int mesFin, const PlacementProgress& progress) {
  return ed.Modifier("Tools_PlacementAuto", [&] {
    cPartition& p = ed.Partition();
    // A range outside 1..NbMesures, or a reversed one such as 5..3, makes the edit return false
    // without placing anything.
    if (mesDeb < 1 || mesFin > p.NbMesures() || mesFin < mesDeb) return false;
    PlaceStrings(p, p.NumPisteEC, mesDeb, mesFin, progress);
    return true;
  });
}

bool VerifierDureeMesures(cEditeur& ed) {
  ed.QuitterAccordVide();
  cPartition& p = ed.Partition();
  std::optional<MeasureOfTrack> faute = CheckBarDurations(p);
  if (!faute) {
    ed.Hooks().Information(Traduire("AssCD-VerificationTerminee"));
    return true;
  }
  // The cursor goes to the first beat of the failing measure. A string index above that track's
  // string count, such as 7 on a 6-string track, falls back to 1.
  p.NumPisteEC = faute->Piste;
  p.NumMesureEC = faute->Mesure;
  p.NumAccordEC = 1;
  if (p.CordeEC > p.Piste(faute->Piste)->NbCordes) p.CordeEC = 1;
  ed.Annoncer({Aspect::Curseur});
  std::string texte = Traduire("AssCD-DureeInvalide");
  // "#1" takes the measure number and "#2" the track number.
  texte = Remplacer(texte, "#1", std::to_string(faute->Mesure));
  texte = Remplacer(texte, "#2", std::to_string(faute->Piste));
  ed.Hooks().Attention(texte);
  return false;
}

bool CompleterReduire(cEditeur& ed) {
  return ed.Modifier("Tools_CompleterReduire",
      [&] {
        cPartition& p = ed.Partition();
        CompleteOrReduceTrack(p, p.NumPisteEC);
        // The tool may change the beats of the track, so the cursor goes back to the first beat.
        p.NumAccordEC = 1;
        return true;
      },
      true);
}

bool Redecouper(cEditeur& ed) {
  return ed.Modifier("Tools_Redecouper", [&] {
    cPartition& p = ed.Partition();
    ResplitTrack(p, p.NumPisteEC);
    // Resplitting may change the measures, so the cursor returns to measure 1, beat 1.
    p.NumMesureEC = 1;
    p.NumAccordEC = 1;
    return true;
  });
}

bool Transposer(cEditeur& ed, int demitons, bool toutesPistes, const PlacementProgress& progress,
                std::vector<NotesHorsTessiture>* perdues) {
  return ed.Modifier("Tools_Transposer", [&] {
    cPartition& p = ed.Partition();
    std::vector<NotesHorsTessiture> r = TransposeTracks(p, p.NumPisteEC, demitons, toutesPistes, progress);
    // The list of lost notes is handed over only when the caller passed somewhere to put it.
    if (perdues) *perdues = std::move(r);
    return true;
  });
}

std::optional<ErreurAssistant> LetRing(cEditeur& ed, int mesDeb, int mesFin,
                                       const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes) {
  return Assistant(ed, "Tools_AssistantLetRing", mesDeb, mesFin, lignes, AssistantLetRing);
}

std::optional<ErreurAssistant> PalmMute(cEditeur& ed, int mesDeb, int mesFin,
                                        const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes) {
  return Assistant(ed, "Tools_AssistantPalmMute", mesDeb, mesFin, lignes, AssistantPalmMute);
}

std::optional<ErreurAssistant> Nuances(cEditeur& ed, int mesDeb, int mesFin,
                                       const std::array<LigneNuance, NB_LIGNES_ASSISTANT>& lignes) {
  return Assistant(ed, "Tools_AssistantDynamic", mesDeb, mesFin, lignes, AssistantDynamic);
}

}  // namespace fw
