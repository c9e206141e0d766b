// Assistants: let ring, palm mute and dynamics set on chosen strings over a
// range of measures of one track in a single operation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/Score.h"

namespace fw {

inline constexpr int NB_LIGNES_ASSISTANT = 7;

// One string row of the let ring or palm mute dialog. Rows are aligned to
// the bottom: row 7 is the track's last string, row 7 - k string NbCordes - k.
struct LigneOuiNon {
  bool Cochee = false;
  bool Oui = true;
};
// One string row of the dynamics dialog; Nuance is 1..8 (ppp..fff).
struct LigneNuance {
  bool Cochee = false;
  uint8_t Nuance = NUANCE_DEFAUT;
};

// Why the dialog must stay open. A range error names "Dlg-SaisieIncorrecte"
// and the field to focus; a missing row names the entry of the assistant's
// translation section to show in a box titled "Dlg-Erreur".
struct ErreurAssistant {
  enum class Champ { Aucun, MesDeb, MesFin };
  std::string Cle;      // message key, or empty when Section/Offset apply
  std::string Section;  // translation section of the assistant
  int Offset = 0;       // entry of that section
  Champ Focus = Champ::Aucun;
};

// String of row r (1..7) on a track of `nbCordes` strings; 0 when the row
// does not apply (above string 1).
int CordeDeLigne(int r, int nbCordes);

// Each returns the error that keeps the dialog open, or nothing once the
// change is made to track t, measures mesDeb..mesFin.
std::optional<ErreurAssistant> AssistantLetRing(cPartition& score, int t, int mesDeb, int mesFin,
                                                const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes);
std::optional<ErreurAssistant> AssistantPalmMute(cPartition& score, int t, int mesDeb, int mesFin,
                                                 const std::array<LigneOuiNon, NB_LIGNES_ASSISTANT>& lignes);
std::optional<ErreurAssistant> AssistantDynamic(cPartition& score, int t, int mesDeb, int mesFin,
                                                const std::array<LigneNuance, NB_LIGNES_ASSISTANT>& lignes);

}  // namespace fw
