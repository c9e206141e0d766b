// The screen and print parameter blocks of the settings file: the active
// blocks "ParamEcran" and "ParamImp" and the three user profiles of each
// ("_US1".."_US3"). Field names are the settings keys; the default member
// values are the defaults of the active blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class IniFile;

// One font of a block: stored under "Font" + kind + "_Name", "_Size",
// "_Bold", "_Italic", "_Col".
struct FontSetting {
  std::string Name = "Arial";
  int32_t Size = 8;
  bool Bold = false;
  bool Italic = false;
  int32_t Col = 0;  // Windows RGB value 0x00BBGGRR
  bool operator==(const FontSetting&) const = default;
};

struct cParamEcran {
  int32_t MargeGaucheLignes = 15;
  int32_t MargeDroiteLignes = 15;
  int32_t EspLignes = 10;
  int32_t EspPortees = 100;
  int32_t EspDiagAc = 25;
  int32_t EspNomAc = 18;
  int32_t EspTexte = 31;
  int32_t EpCroches = 2;
  int32_t ColDiag = 0;
  int32_t ColLines = 8421504;
  int32_t ColRythm = 0;
  int32_t ColEff = 0;
  int32_t ColBackG = 16777215;
  int32_t ColBadBar = 255;
  int32_t ColSelect = 8421504;
  int32_t CoefPImp = 15;
  int32_t CoefEspAff = 5;
  int32_t TypeDiag = 3;
  bool AffDiag = true;
  bool AffChordsName = true;
  bool AffTxt = true;
  bool AffEff = true;
  bool AffRyt = true;
  bool AffNum = true;
  bool AffListChord = true;
  FontSetting FontNotes{"Arial", 8, true, false, 0};
  FontSetting FontAcc{"Arial", 8, true, false, 0};
  FontSetting FontTxt{"Arial", 8, false, true, 0};
  FontSetting FontSign{"Arial", 12, true, false, 0};
  FontSetting FontNum{"Small Fonts", 7, false, false, 255};
  FontSetting FontRenv{"Arial", 9, true, true, 0};
  FontSetting FontLyrics{"Small Fonts", 7, false, false, 0};

  // The defaults of a user profile: wider margins and black string lines.
  static cParamEcran ProfilDefaut();

  void Lire(const IniFile& ini, std::string_view section, const cParamEcran& defauts);
  void Ecrire(IniFile& ini, std::string_view section) const;
  bool operator==(const cParamEcran&) const = default;
};

struct cParamImp {
  int32_t MargeHautePart = 15;
  int32_t MargeBassePart = 10;
  int32_t MargeGaucheLignes = 10;
  int32_t MargeDroiteLignes = 10;
  bool FullPage = true;
  int32_t Largeur_Prt = 100;
  int32_t Hauteur_Prt = 100;
  bool Center_Prt = true;
  bool TracerCadre_Prt = true;
  int32_t GlobalProportions_Prt = 0;
  int32_t ChordSize_Prt = 0;
  int32_t EspPortees_Prt = 0;
  int32_t EspDiagAc_Prt = 0;
  int32_t EspNomAc_Prt = 0;
  int32_t EspTexte_Prt = 0;
  int32_t Esp_Titre_Auteur_Prt = 0;
  int32_t Esp_Auteur_Tab_Prt = 0;
  int32_t CoefEspAff_Prt = 5;
  // How close printed music is set: 0 spacious, 1 normal, 2 compact.
  int32_t Densite_Prt = 1;
  int32_t CoefPImp = 15;
  bool AffTitre_Prt = true;
  bool AffAuteur_Prt = true;
  bool AffComment_Prt = true;
  bool AffTriplet_Prt = true;
  bool AffNumP_Prt = true;
  bool AffNum_Prt = true;
  bool AffDiag_Prt = true;
  bool AffChordsName_Prt = true;
  bool AffListChord_Prt = true;
  bool AffTxt_Prt = true;
  bool AffEff_Prt = true;
  bool AffRyt_Prt = true;
  bool BlackBlocks = false;  // stored in the active block only
  FontSetting FontTitle_Prt{"Arial", 20, true, false, 0};
  FontSetting FontAuteur_Prt{"Arial", 10, true, false, 0};
  FontSetting FontComment_Prt{"Arial", 10, false, true, 0};
  FontSetting FontNumPage_Prt{"Arial", 8, true, true, 0};
  FontSetting FontNotes_Prt{"Arial", 9, true, false, 0};
  FontSetting FontAcc_Prt{"Arial", 8, true, false, 0};
  FontSetting FontTxt_Prt{"Arial", 8, false, true, 0};
  FontSetting FontSign_Prt{"Arial", 12, true, false, 0};
  FontSetting FontAccDiag_Prt{"Arial", 7, false, false, 0};
  FontSetting FontRenv_Prt{"Arial", 9, true, true, 0};
  FontSetting FontLyrics_Prt{"Arial", 8, false, false, 0};

  // `profil`: a user profile, which has no BlackBlocks key.
  void Lire(const IniFile& ini, std::string_view section, bool profil);
  void Ecrire(IniFile& ini, std::string_view section, bool profil) const;
  bool operator==(const cParamImp&) const = default;
};

// Every key a block stores, in the order it is read and written (for tests
// and for tools that list the file's contents).
std::vector<std::string> ParamEcranKeys();
std::vector<std::string> ParamImpKeys(bool profil);

}  // namespace fw
