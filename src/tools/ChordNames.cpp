// Tones and names of chord descriptions.
#include "tools/ChordNames.h"

#include <cctype>

namespace fw {
namespace {

// Note spellings indexed by pitch class, 0 = C to 11 = B.
const char* const kNomsDiese[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
const char* const kNomsBemol[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
// Indexed by TypeAccord. TexteType reads this table and TypeDepuisTexte searches it, so its order
// must follow the enum.
const char* const kTypes[NB_TYPES_ACCORD] = {"M",    "7",    "7M",    "6",     "m",   "m7",  "m7M", "m6",
                                             "sus2", "sus4", "7sus2", "7sus4", "dim", "aug", "5"};

// Third, fifth and seventh (or sixth) of each type; -1 absent.
struct Triade {
  int tierce, quinte, septieme;
};
// Semitones above the root. For example, dim {3, 6, 9} is a minor third, a flat fifth and a
// diminished seventh, and 5 has no third.
const Triade kTriades[NB_TYPES_ACCORD] = {
    {4, 7, -1}, {4, 7, 10}, {4, 7, 11}, {4, 7, 9},  {3, 7, -1}, {3, 7, 10}, {3, 7, 11}, {3, 7, 9},
    {2, 7, -1}, {5, 7, -1}, {2, 7, 10}, {5, 7, 10}, {3, 6, 9},  {4, 8, -1}, {-1, 7, -1},
};

bool EstUnDe(int v, std::initializer_list<int> valeurs) {
  for (int x : valeurs)
    if (v == x) return true;
  return false;
}

// A value out of range becomes lo, not the nearest bound: Borne(5, 0, 3) gives 0.
int Borne(int v, int lo, int hi) { return v < lo || v > hi ? lo : v; }

}  // namespace

std::string NomNoteAccord(int k, bool diese) {
  // The double modulo keeps negative values in range: k = -1 gives -1 % 12 = -1, then +12 = 11, so
  // "B".
  int i = ((k % 12) + 12) % 12;
  return diese ? kNomsDiese[i] : kNomsBemol[i];
}

int NoteDepuisNom(const std::string& nom) {
  if (nom.empty()) return -1;
  // Indexed by the letter minus 'A', so A = 9, B = 11, C = 0.
  static const int kLettres[7] = {9, 11, 0, 2, 4, 5, 7};  // A .. G
  char l = static_cast<char>(std::toupper(static_cast<unsigned char>(nom[0])));
  if (l < 'A' || l > 'G') return -1;
  int n = kLettres[l - 'A'];
  // Each '#' raises by one and each lowercase 'b' lowers by one; any other character makes the
  // name unknown. "Cb" gives -1, which wraps to 11.
  for (size_t i = 1; i < nom.size(); ++i) {
    if (nom[i] == '#') ++n;
    else if (nom[i] == 'b') --n;
    else return -1;
  }
  return ((n % 12) + 12) % 12;
}

const char* TexteType(int type) { return type >= 0 && type < NB_TYPES_ACCORD ? kTypes[type] : ""; }

int TypeDepuisTexte(const std::string& texte) {
  for (int t = 0; t < NB_TYPES_ACCORD; ++t)
    if (texte == kTypes[t]) return t;
  return -1;
}

EtatAccord EpellerAccord(DescriptionAccord& d, bool restauration) {
  EtatAccord e;
  e.LibellesDegres = {"1'", "3'", "5'", "7'", "9'", "11'", "13'"};
  // A chord without a valid root is reset to plain major with no extension or alterations. Every
  // control is disabled, Tons stays all -1 and no tone box is enabled. The bass and the inversion
  // are not touched.
  if (d.Tonique < 0 || d.Tonique >= TONIQUE_PERSO) {
    d.Tonique = TONIQUE_PERSO;
    d.Type = TYPE_M;
    d.Extension = d.AlterationExtension = 0;
    d.Add = false;
    d.AlterationQuinte = d.AlterationNeuvieme = d.AlterationOnzieme = 0;
    e.TypeActif = e.ExtensionActive = e.AlterationExtensionActive = e.AddActif = false;
    e.QuinteActive = e.NeuviemeActive = e.OnziemeActive = false;
    e.BasseActive = e.RenversementActif = e.ModeListeActif = false;
    if (!restauration) d.TonsCoches.fill(false);
    return e;
  }
  // Values no control can hold are read as "none" rather than trusted.
  d.Type = Borne(d.Type, 0, NB_TYPES_ACCORD - 1);
  d.Extension = Borne(d.Extension, 0, 3);
  d.AlterationExtension = Borne(d.AlterationExtension, 0, 2);
  d.AlterationQuinte = Borne(d.AlterationQuinte, 0, 2);
  d.AlterationNeuvieme = Borne(d.AlterationNeuvieme, 0, 2);
  d.AlterationOnzieme = Borne(d.AlterationOnzieme, 0, 2);

  // After Borne, t lies within 0..14, so it can index kTriades.
  const int t = d.Type;
  if (EstUnDe(t, {TYPE_sus2, TYPE_7sus2})) e.LibellesDegres[DEG_3] = "2'";
  if (EstUnDe(t, {TYPE_sus4, TYPE_7sus4})) e.LibellesDegres[DEG_3] = "4'";
  // The sixth of 6 and m6 is kept in the seventh row, with the label 6'.
  if (EstUnDe(t, {TYPE_6, TYPE_m6})) e.LibellesDegres[DEG_7] = "6'";

  auto& tons = e.Tons;
  tons[DEG_1] = 0;
  tons[DEG_3] = kTriades[t].tierce;
  tons[DEG_5] = kTriades[t].quinte;
  tons[DEG_7] = kTriades[t].septieme;

  // Rule 1: types without extensions, and the controls that need one.
  if (EstUnDe(t, {TYPE_dim, TYPE_aug, TYPE_5})) {
    d.Extension = 0;
    e.ExtensionActive = false;
  }
  if (d.Extension == 0) {
    d.AlterationExtension = 0;
    d.Add = false;
    d.AlterationNeuvieme = d.AlterationOnzieme = 0;
    e.AlterationExtensionActive = e.AddActif = e.NeuviemeActive = e.OnziemeActive = false;
  }
  // On 6, sus and 7sus types, any extension is always written as add.
  if (d.Extension > 0 && EstUnDe(t, {TYPE_6, TYPE_m6, TYPE_sus2, TYPE_sus4, TYPE_7sus2, TYPE_7sus4})) d.Add = true;

  // Rule 2: alterations that the extension already covers.
  if (d.Extension == 1) {
    d.AlterationNeuvieme = d.AlterationOnzieme = 0;
    e.NeuviemeActive = e.OnziemeActive = false;
    if (EstUnDe(t, {TYPE_7, TYPE_7M, TYPE_m7, TYPE_m7M})) {
      d.Add = false;
      e.AddActif = false;
    }
  } else if (d.Extension == 2) {
    d.AlterationOnzieme = 0;
    e.OnziemeActive = false;
    if (d.Add) {
      d.AlterationNeuvieme = 0;
      e.NeuviemeActive = false;
    }
  } else if (d.Extension == 3 && d.Add) {
    d.AlterationNeuvieme = d.AlterationOnzieme = 0;
    e.NeuviemeActive = e.OnziemeActive = false;
  }

  // Rule 3: a plain "9", "11" or "13" implies the minor seventh.
  if (EstUnDe(t, {TYPE_M, TYPE_m}) && d.Extension > 0 && !d.Add) tons[DEG_7] = 10;

  // Rule 4: extension tones and the extension's own alteration.
  if (d.Extension == 1) {
    tons[DEG_9] = 2;
  } else if (d.Extension == 2) {
    // An 11 without add also carries the 9; a 13 without add carries both the 9 and the 11.
    tons[DEG_11] = 5;
    if (!d.Add) tons[DEG_9] = 2;
  } else if (d.Extension == 3) {
    tons[DEG_13] = 9;
    if (!d.Add) {
      tons[DEG_9] = 2;
      tons[DEG_11] = 5;
    }
  }
  if (d.Extension > 0 && d.AlterationExtension > 0) {
    static const int kBemol[4] = {0, 1, 4, 8}, kDiese[4] = {0, 3, 6, 10};
    static const int kDegre[4] = {0, DEG_9, DEG_11, DEG_13};
    // Example: extension 2 ("11") with alteration 2 ("+") writes kDiese[2] = 6 into the eleventh
    // row. Extension 1 with alteration 1 gives 1, the flat ninth. Index 0 is never used because
    // Extension > 0.
    tons[kDegre[d.Extension]] = d.AlterationExtension == 1 ? kBemol[d.Extension] : kDiese[d.Extension];
  }

  // Rule 5: the fifth, ninth and eleventh alterations.
  if (EstUnDe(t, {TYPE_dim, TYPE_aug})) {
    d.AlterationQuinte = 0;
    e.QuinteActive = false;
  }
  auto alterer = [&](int degre, int alteration) {
    // Only tones the chord has are altered: 1 lowers a semitone and 2 raises one. For example, m7
    // with AlterationQuinte 1 turns 7 into 6.
    if (tons[degre] >= 0 && alteration > 0) tons[degre] += alteration == 1 ? -1 : 1;
  };
  alterer(DEG_5, d.AlterationQuinte);
  alterer(DEG_9, d.AlterationNeuvieme);
  alterer(DEG_11, d.AlterationOnzieme);

  // Rule 6: a tone box is usable exactly when the chord has that tone.
  for (int i = 0; i < NB_DEGRES; ++i) e.CaseActive[i] = tons[i] >= 0;
  // When restoring, the saved boxes are kept as they are, even boxes that are now disabled.
  if (!restauration) d.TonsCoches = e.CaseActive;
  return e;
}

std::string NommerAccord(const DescriptionAccord& d, const OptionsAccords& options,
                         const std::array<bool, NB_DEGRES>* omissions) {
  // A chord without a root has no name text.
  if (d.Tonique < 0 || d.Tonique >= TONIQUE_PERSO) return {};
  static const char* const kExtensions[4] = {"", "9", "11", "13"};
  static const char* const kAlterations[3] = {"", "-", "+"};
  static const char* const kQuintes[3] = {"", "/5-", "/5+"};
  static const char* const kNeuviemes[3] = {"", "/9-", "/9+"};
  static const char* const kOnziemes[3] = {"", "/11-", "/11+"};
  std::string nom = NomNoteAccord(d.Tonique, d.Diese);
  // The major type adds no text, so the name is "C", not "CM".
  if (d.Type != TYPE_M) nom += TexteType(d.Type);
  if (d.Add) nom += "add";
  nom += kExtensions[Borne(d.Extension, 0, 3)];
  nom += kAlterations[Borne(d.AlterationExtension, 0, 2)];
  nom += kQuintes[Borne(d.AlterationQuinte, 0, 2)];
  nom += kNeuviemes[Borne(d.AlterationNeuvieme, 0, 2)];
  nom += kOnziemes[Borne(d.AlterationOnzieme, 0, 2)];
  // The bass is written when no inversion is selected, or under AlwaysAddBass when it differs from
  // the root. Example: root 0, bass 4, inversion -1 gives "C/E".
  if (d.Basse >= 0 && d.Basse < 12 &&
      (d.Renversement < 0 || (options.AlwaysAddBass && d.Basse != d.Tonique))) {
    nom += "/" + NomNoteAccord(d.Basse, d.Diese);
  }
  if (omissions) {
    static const char* const kOmissions[NB_DEGRES] = {"no1", "no3", "no5", "no7", "no9", "no11", "no13"};
    std::string suffixe;
    for (int i = 0; i < NB_DEGRES; ++i)
      if ((*omissions)[i]) suffixe += kOmissions[i];
    if (!suffixe.empty()) nom += " (" + suffixe + ")";
  }
  return nom;
}

std::string NommerDescription(const DescriptionAccord& d, const OptionsAccords& options) {
  DescriptionAccord e = d;
  // Clearing the inversion makes NommerAccord write a bass that is not the root.
  if (options.GuitaristChordNames && e.Basse >= 0 && e.Basse < 12 && e.Basse != e.Tonique % 12) e.Renversement = -1;
  return NommerAccord(e, options);
}

}  // namespace fw
