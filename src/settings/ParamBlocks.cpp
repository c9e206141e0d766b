/*
 * Reads and writes the screen block (cParamEcran) and the print block (cParamImp) through an
 * IniFile. Tables pair each key name with a pointer to the field it fills. The generic Read/Write
 * helpers walk a table in order, and the *Keys functions walk the same tables in the same order,
 * so the key list always matches what Ecrire writes. Adding a setting takes one table entry, which
 * the read, write and key-list paths then share. A font is stored not as one key but as five,
 * built from its kind and fixed suffixes.
 */
#include "settings/ParamBlocks.h"

#include "settings/IniFile.h"

namespace fw {

namespace {

// The member pointer has type int32_t, so only int32_t fields of Block can appear in these tables;
// a field of another type will not compile.
template <typename Block>
struct IntKey {
  const char* key;
  int32_t Block::*field;
};
template <typename Block>
struct BoolKey {
  const char* key;
  bool Block::*field;
};
template <typename Block>
struct FontKey {
  const char* kind;  // the part between "Font" and the suffix
  FontSetting Block::*field;
};

// Table order is the order keys are written and listed. These 18 entries, plus 7 bools and 7 fonts
// of 5 keys each, give ParamEcranKeys its 60 names.
constexpr IntKey<cParamEcran> kEcranInts[] = {
    {"MargeGaucheLignes", &cParamEcran::MargeGaucheLignes},
    {"MargeDroiteLignes", &cParamEcran::MargeDroiteLignes},
    {"EspLignes", &cParamEcran::EspLignes},
    {"EspPortees", &cParamEcran::EspPortees},
    {"EspDiagAc", &cParamEcran::EspDiagAc},
    {"EspNomAc", &cParamEcran::EspNomAc},
    {"EspTexte", &cParamEcran::EspTexte},
    {"EpCroches", &cParamEcran::EpCroches},
    {"ColDiag", &cParamEcran::ColDiag},
    {"ColLines", &cParamEcran::ColLines},
    {"ColRythm", &cParamEcran::ColRythm},
    {"ColEff", &cParamEcran::ColEff},
    {"ColBackG", &cParamEcran::ColBackG},
    {"ColBadBar", &cParamEcran::ColBadBar},
    {"ColSelect", &cParamEcran::ColSelect},
    {"CoefPImp", &cParamEcran::CoefPImp},
    {"CoefEspAff", &cParamEcran::CoefEspAff},
    {"TypeDiag", &cParamEcran::TypeDiag},
};
constexpr BoolKey<cParamEcran> kEcranBools[] = {
    {"AffDiag", &cParamEcran::AffDiag}, {"AffChordsName", &cParamEcran::AffChordsName},
    {"AffTxt", &cParamEcran::AffTxt},   {"AffEff", &cParamEcran::AffEff},
    {"AffRyt", &cParamEcran::AffRyt},   {"AffNum", &cParamEcran::AffNum},
    {"AffListChord", &cParamEcran::AffListChord},
};
constexpr FontKey<cParamEcran> kEcranFonts[] = {
    {"Notes", &cParamEcran::FontNotes}, {"Acc", &cParamEcran::FontAcc},   {"Txt", &cParamEcran::FontTxt},
    {"Sign", &cParamEcran::FontSign},   {"Num", &cParamEcran::FontNum},   {"Renv", &cParamEcran::FontRenv},
    {"Lyrics", &cParamEcran::FontLyrics},
};

// The print block is split into groups so ints and bools alternate in a fixed sequence. Lire,
// Ecrire and ParamImpKeys must walk the groups in the same order, with BlackBlocks after
// kImpBools3 and before the fonts.
constexpr IntKey<cParamImp> kImpInts1[] = {
    {"MargeHautePart", &cParamImp::MargeHautePart},
    {"MargeBassePart", &cParamImp::MargeBassePart},
    {"MargeGaucheLignes", &cParamImp::MargeGaucheLignes},
    {"MargeDroiteLignes", &cParamImp::MargeDroiteLignes},
};
constexpr BoolKey<cParamImp> kImpBools1[] = {{"FullPage", &cParamImp::FullPage}};
constexpr IntKey<cParamImp> kImpInts2[] = {
    {"Largeur_Prt", &cParamImp::Largeur_Prt},
    {"Hauteur_Prt", &cParamImp::Hauteur_Prt},
};
constexpr BoolKey<cParamImp> kImpBools2[] = {
    {"Center_Prt", &cParamImp::Center_Prt},
    {"TracerCadre_Prt", &cParamImp::TracerCadre_Prt},
};
constexpr IntKey<cParamImp> kImpInts3[] = {
    {"GlobalProportions_Prt", &cParamImp::GlobalProportions_Prt},
    {"ChordSize_Prt", &cParamImp::ChordSize_Prt},
    {"EspPortees_Prt", &cParamImp::EspPortees_Prt},
    {"EspDiagAc_Prt", &cParamImp::EspDiagAc_Prt},
    {"EspNomAc_Prt", &cParamImp::EspNomAc_Prt},
    {"EspTexte_Prt", &cParamImp::EspTexte_Prt},
    {"Esp_Titre_Auteur_Prt", &cParamImp::Esp_Titre_Auteur_Prt},
    {"Esp_Auteur_Tab_Prt", &cParamImp::Esp_Auteur_Tab_Prt},
    {"CoefEspAff_Prt", &cParamImp::CoefEspAff_Prt},
    {"CoefPImp", &cParamImp::CoefPImp},
    {"Densite_Prt", &cParamImp::Densite_Prt},
};
constexpr BoolKey<cParamImp> kImpBools3[] = {
    {"AffTitre_Prt", &cParamImp::AffTitre_Prt},
    {"AffAuteur_Prt", &cParamImp::AffAuteur_Prt},
    {"AffComment_Prt", &cParamImp::AffComment_Prt},
    {"AffTriplet_Prt", &cParamImp::AffTriplet_Prt},
    {"AffNumP_Prt", &cParamImp::AffNumP_Prt},
    {"AffNum_Prt", &cParamImp::AffNum_Prt},
    {"AffDiag_Prt", &cParamImp::AffDiag_Prt},
    {"AffChordsName_Prt", &cParamImp::AffChordsName_Prt},
    {"AffListChord_Prt", &cParamImp::AffListChord_Prt},
    {"AffTxt_Prt", &cParamImp::AffTxt_Prt},
    {"AffEff_Prt", &cParamImp::AffEff_Prt},
    {"AffRyt_Prt", &cParamImp::AffRyt_Prt},
};
// The kinds already carry "_Prt", so the suffix follows it: "FontTitle_Prt_Name",
// "FontTitle_Prt_Size" and so on.
constexpr FontKey<cParamImp> kImpFonts[] = {
    {"Title_Prt", &cParamImp::FontTitle_Prt},     {"Auteur_Prt", &cParamImp::FontAuteur_Prt},
    {"Comment_Prt", &cParamImp::FontComment_Prt}, {"NumPage_Prt", &cParamImp::FontNumPage_Prt},
    {"Notes_Prt", &cParamImp::FontNotes_Prt},     {"Acc_Prt", &cParamImp::FontAcc_Prt},
    {"Txt_Prt", &cParamImp::FontTxt_Prt},         {"Sign_Prt", &cParamImp::FontSign_Prt},
    {"AccDiag_Prt", &cParamImp::FontAccDiag_Prt}, {"Renv_Prt", &cParamImp::FontRenv_Prt},
    {"Lyrics_Prt", &cParamImp::FontLyrics_Prt},
};

// For example, kind "Notes" with suffix "_Size" gives "FontNotes_Size".
std::string FontKeyName(const char* kind, const char* suffix) { return std::string("Font") + kind + suffix; }

// Each of the five parts is read separately, with the matching part of `def` as its default.
FontSetting ReadFont(const IniFile& ini, std::string_view section, const char* kind, const FontSetting& def) {
  FontSetting f;
  f.Name = ini.ReadString(section, FontKeyName(kind, "_Name"), def.Name);
  f.Size = ini.ReadInteger(section, FontKeyName(kind, "_Size"), def.Size);
  f.Bold = ini.ReadBool(section, FontKeyName(kind, "_Bold"), def.Bold);
  f.Italic = ini.ReadBool(section, FontKeyName(kind, "_Italic"), def.Italic);
  f.Col = ini.ReadInteger(section, FontKeyName(kind, "_Col"), def.Col);
  return f;
}

void WriteFont(IniFile& ini, std::string_view section, const char* kind, const FontSetting& f) {
  ini.WriteString(section, FontKeyName(kind, "_Name"), f.Name);
  ini.WriteInteger(section, FontKeyName(kind, "_Size"), f.Size);
  ini.WriteBool(section, FontKeyName(kind, "_Bold"), f.Bold);
  ini.WriteBool(section, FontKeyName(kind, "_Italic"), f.Italic);
  ini.WriteInteger(section, FontKeyName(kind, "_Col"), f.Col);
}

template <typename Block, std::size_t N>
void ReadInts(Block& b, const IntKey<Block> (&keys)[N], const IniFile& ini, std::string_view s, const Block& d) {
  // The right side reads d.*field before the assignment, so passing *this as `d` is allowed and
  // makes each field its own default.
  for (const auto& k : keys) b.*(k.field) = ini.ReadInteger(s, k.key, d.*(k.field));
}
template <typename Block, std::size_t N>
void ReadBools(Block& b, const BoolKey<Block> (&keys)[N], const IniFile& ini, std::string_view s, const Block& d) {
  for (const auto& k : keys) b.*(k.field) = ini.ReadBool(s, k.key, d.*(k.field));
}
template <typename Block, std::size_t N>
void ReadFonts(Block& b, const FontKey<Block> (&keys)[N], const IniFile& ini, std::string_view s, const Block& d) {
  for (const auto& k : keys) b.*(k.field) = ReadFont(ini, s, k.kind, d.*(k.field));
}
template <typename Block, std::size_t N>
void WriteInts(const Block& b, const IntKey<Block> (&keys)[N], IniFile& ini, std::string_view s) {
  for (const auto& k : keys) ini.WriteInteger(s, k.key, b.*(k.field));
}
template <typename Block, std::size_t N>
void WriteBools(const Block& b, const BoolKey<Block> (&keys)[N], IniFile& ini, std::string_view s) {
  for (const auto& k : keys) ini.WriteBool(s, k.key, b.*(k.field));
}
template <typename Block, std::size_t N>
void WriteFonts(const Block& b, const FontKey<Block> (&keys)[N], IniFile& ini, std::string_view s) {
  for (const auto& k : keys) WriteFont(ini, s, k.kind, b.*(k.field));
}

// Works for IntKey and BoolKey tables through their `key` member. FontKey has `kind` instead and
// goes through AddFontKeys.
template <typename T, std::size_t N>
void AddKeys(std::vector<std::string>& out, const T (&keys)[N]) {
  for (const auto& k : keys) out.emplace_back(k.key);
}
template <typename Block, std::size_t N>
void AddFontKeys(std::vector<std::string>& out, const FontKey<Block> (&keys)[N]) {
  for (const auto& k : keys) {
    // The suffix order matches ReadFont and WriteFont.
    for (const char* suffix : {"_Name", "_Size", "_Bold", "_Italic", "_Col"}) out.push_back(FontKeyName(k.kind, suffix));
  }
}

}  // namespace

// Starts from a default-constructed block and changes only the two line margins (38 each) and the
// line colour (0).
cParamEcran cParamEcran::ProfilDefaut() {
  cParamEcran p;
  p.MargeGaucheLignes = 38;
  p.MargeDroiteLignes = 38;
  p.ColLines = 0;
  return p;
}

// `defauts` supplies the default passed for every key, so the caller chooses between ProfilDefaut
// values and any other base.
void cParamEcran::Lire(const IniFile& ini, std::string_view section, const cParamEcran& defauts) {
  ReadInts(*this, kEcranInts, ini, section, defauts);
  ReadBools(*this, kEcranBools, ini, section, defauts);
  ReadFonts(*this, kEcranFonts, ini, section, defauts);
}

void cParamEcran::Ecrire(IniFile& ini, std::string_view section) const {
  WriteInts(*this, kEcranInts, ini, section);
  WriteBools(*this, kEcranBools, ini, section);
  WriteFonts(*this, kEcranFonts, ini, section);
}

// Unlike cParamEcran::Lire, the defaults come from a default-constructed cParamImp and not from
// the caller. With `profil` true, BlackBlocks is neither read nor changed.
void cParamImp::Lire(const IniFile& ini, std::string_view section, bool profil) {
  const cParamImp d;
  ReadInts(*this, kImpInts1, ini, section, d);
  ReadBools(*this, kImpBools1, ini, section, d);
  ReadInts(*this, kImpInts2, ini, section, d);
  ReadBools(*this, kImpBools2, ini, section, d);
  ReadInts(*this, kImpInts3, ini, section, d);
  ReadBools(*this, kImpBools3, ini, section, d);
  if (!profil) BlackBlocks = ini.ReadBool(section, "BlackBlocks", d.BlackBlocks);
  ReadFonts(*this, kImpFonts, ini, section, d);
}

// Keeps the same group order as Lire, so written keys follow the order of ParamImpKeys.
void cParamImp::Ecrire(IniFile& ini, std::string_view section, bool profil) const {
  WriteInts(*this, kImpInts1, ini, section);
  WriteBools(*this, kImpBools1, ini, section);
  WriteInts(*this, kImpInts2, ini, section);
  WriteBools(*this, kImpBools2, ini, section);
  WriteInts(*this, kImpInts3, ini, section);
  WriteBools(*this, kImpBools3, ini, section);
  if (!profil) ini.WriteBool(section, "BlackBlocks", BlackBlocks);
  WriteFonts(*this, kImpFonts, ini, section);
}

std::vector<std::string> ParamEcranKeys() {
  std::vector<std::string> keys;
  AddKeys(keys, kEcranInts);
  AddKeys(keys, kEcranBools);
  AddFontKeys(keys, kEcranFonts);
  return keys;
}

// Returns 32 int and bool keys, then BlackBlocks when `profil` is false, then 11 fonts of 5 keys
// each: 88 names, or 87 for a profile.
std::vector<std::string> ParamImpKeys(bool profil) {
  std::vector<std::string> keys;
  AddKeys(keys, kImpInts1);
  AddKeys(keys, kImpBools1);
  AddKeys(keys, kImpInts2);
  AddKeys(keys, kImpBools2);
  AddKeys(keys, kImpInts3);
  AddKeys(keys, kImpBools3);
  if (!profil) keys.emplace_back("BlackBlocks");
  AddFontKeys(keys, kImpFonts);
  return keys;
}

}  // namespace fw
