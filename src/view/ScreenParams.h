// The screen parameter block the view lays out and draws with: spacing,
// colours, what is shown, and the user fonts. Defaults are those of a fresh
// configuration; the program copies its settings into one of these.
#pragma once

#include <cstdint>
#include <string>

namespace fw::view {

// A user font as the settings describe it (face, points, style, colour).
struct FontSpec {
  std::string Name;
  int Size = 8;
  bool Bold = false;
  bool Italic = false;
  int32_t Col = 0;  // Windows colour 0x00BBGGRR
};

struct ParamEcran {
  int MargeGaucheLignes = 15;
  int MargeDroiteLignes = 15;
  int EspLignes = 10;
  int EspPortees = 100;
  int EspDiagAc = 25;
  int EspNomAc = 18;
  int EspTexte = 31;
  int EpCroches = 2;
  int32_t ColDiag = 0;
  int32_t ColLines = 8421504;
  int32_t ColRythm = 0;
  int32_t ColEff = 0;
  int32_t ColBackG = 16777215;
  int32_t ColBadBar = 255;
  int32_t ColSelect = 8421504;
  int CoefPImp = 15;
  int CoefEspAff = 5;
  int TypeDiag = 3;
  bool AffDiag = true;
  bool AffChordsName = true;
  bool AffTxt = true;
  bool AffEff = true;
  bool AffRyt = true;
  bool AffNum = true;
  bool AffListChord = true;

  FontSpec FontNotes{"Arial", 8, true, false, 0};
  FontSpec FontAcc{"Arial", 8, true, false, 0};
  FontSpec FontTxt{"Arial", 8, false, true, 0};
  FontSpec FontSign{"Arial", 12, true, false, 0};
  FontSpec FontNum{"Small Fonts", 7, false, false, 255};
  FontSpec FontRenv{"Arial", 9, true, true, 0};
  FontSpec FontLyrics{"Small Fonts", 7, false, false, 0};

  // Keys of the Config section the view reads.
  int TypeScrolling = 1;
  bool NoteFollowingRectangle = true;
  bool NoteFollowingTriangle = true;
  bool NoteFollowingColor = true;
  bool ShowLetRingNotes = false;
  bool ShowDynamic = false;
};

}  // namespace fw::view
