#include "files/AsciiTabImport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/FileIo.h"
#include "model/Editor.h"

namespace fw {

namespace {

// Reads the text one line at a time without copying it: any input size costs
// one pass and memory for one group only.
class Lignes {
 public:
  explicit Lignes(std::string_view texte) : texte_(texte) {}
  bool Suivante(std::string_view& ligne) {
    if (pos_ >= texte_.size()) return false;
    const char* debut = texte_.data() + pos_;
    size_t reste = texte_.size() - pos_;
    const void* lf = std::memchr(debut, '\n', reste);
    size_t n = lf ? static_cast<size_t>(static_cast<const char*>(lf) - debut) : reste;
    if (const void* cr = std::memchr(debut, '\r', n)) n = static_cast<size_t>(static_cast<const char*>(cr) - debut);
    size_t fin = pos_ + n;
    ligne = texte_.substr(pos_, fin - pos_);
    pos_ = fin;
    if (pos_ < texte_.size()) {
      if (texte_[pos_] == '\r' && pos_ + 1 < texte_.size() && texte_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
    return true;
  }

 private:
  std::string_view texte_;
  size_t pos_ = 0;
};

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

// Character at 1-based column j, or 0 past the end of the line.
char A(std::string_view ligne, size_t j) { return j >= 1 && j <= ligne.size() ? ligne[j - 1] : '\0'; }

int8_t DureeDuMode(int mode) {
  switch (mode) {
    case IMPORT_BLANCHES: return DUREE_BLANCHE;
    case IMPORT_NOIRES: return DUREE_NOIRE;
    case IMPORT_CROCHES: return DUREE_CROCHE;
    default: return DUREE_DOUBLE;
  }
}

class Importeur {
 public:
  Importeur(cPartition& score, cPiste& piste, const OptionsImportASCII& options)
      : score_(score), piste_(piste), n_(std::clamp(piste.NbCordes, 0, MAX_CORDES)),
        mode_(options.TypeImport >= IMPORT_VARIABLE && options.TypeImport <= IMPORT_DOUBLES_CROCHES
                  ? options.TypeImport
                  : IMPORT_VARIABLE),
        tirets_(std::clamp(options.NbTirets, 1, 8)) {}

  ResultatImportASCII Executer(std::string_view texte) {
    Reinitialiser();
    Lignes lignes(texte);
    std::vector<std::string_view> groupe;
    std::string_view ligne;
    bool fini = false;
    while (!fini) {
      bool encore = lignes.Suivante(ligne);
      if (encore && EstLigneTab(ligne)) {
        groupe.push_back(ligne);
        // Further lines can only make the group larger still.
        if (static_cast<int>(groupe.size()) > n_) return Echec();
        continue;
      }
      if (!groupe.empty()) {
        if (static_cast<int>(groupe.size()) != n_) return Echec();
        if (!Parcourir(groupe)) fini = true;
        groupe.clear();
      }
      if (!encore) fini = true;
    }
    if (cMesurePiste* mp = Courante()) mp->CalculerRemplissage();
    return resultat_;
  }

 private:
  cMesurePiste* Courante() { return piste_.MesurePiste(mesure_); }
  cAccord* AccordCourant() {
    cMesurePiste* mp = Courante();
    return mp ? mp->Accord(accord_) : nullptr;
  }

  void Reinitialiser() {
    // The track's own measures only: its name, tuning, visibility and routing stay.
    for (int m = 1; m <= score_.NbMesures(); ++m) piste_.MesurePiste(m)->Reinitialiser();
    score_.NumMesureEC = 1;
    score_.NumAccordEC = 1;
    score_.CordeEC = 1;
    mesure_ = 1;
    accord_ = 1;
    debutMesure_ = true;
    L_ = 0;
  }

  ResultatImportASCII Echec() {
    Reinitialiser();
    resultat_.Erreur = ErreurImportASCII::MauvaisNombreDeLignes;
    return resultat_;
  }

  // Mode 0: the beat before column j gets its duration from the dashes since
  // the last note column.
  void DureeDistance(size_t j) {
    cAccord* a = AccordCourant();
    if (!a) return;
    long long g = static_cast<long long>(j) - L_;
    a->Duree = g < tirets_ ? DUREE_CROCHE : g == tirets_ ? DUREE_NOIRE : DUREE_BLANCHE;
    a->CalculerDureeTicks();
    a->PropagerDuree();
  }

  // Leaves the current track measure for the next one, appending a measure
  // when the track has none; false at the score's measure limit.
  bool MesureSuivante() {
    if (cMesurePiste* mp = Courante()) mp->CalculerRemplissage();
    if (mesure_ >= score_.NbMesures()) {
      if (!score_.InsererMesureApres(score_.NbMesures())) return false;
      score_.ReinitialiserMesure(score_.NbMesures());
      ++resultat_.NbMesuresAjoutees;
    }
    ++mesure_;
    accord_ = 1;
    Courante()->ReinitialiserAccord(1, n_);
    return true;
  }

  void AppliquerDureeDuMode() {
    if (mode_ == IMPORT_VARIABLE) return;
    cAccord* a = AccordCourant();
    a->Duree = DureeDuMode(mode_);
    a->Pointe = false;
    a->NTolet = 1;
    a->CalculerDureeTicks();
    a->PropagerDuree();
  }

  // Makes the beat that a note column fills; false at the measure limit.
  bool NouvelAccord() {
    cMesurePiste* mp = Courante();
    bool premierLibre = accord_ == 1 && mp->Accord(1)->Statut == ACCORD_VIDE;
    if (!premierLibre) {
      mp->InsererAccordApres(accord_);
      ++accord_;
    }
    mp->ReinitialiserAccord(accord_, n_);
    if (mp->NbAccords() > MAX_ACCORDS_IMPORT_ASCII) {
      mp->SupprimerAccord(accord_);
      if (!MesureSuivante()) return false;
    }
    AppliquerDureeDuMode();
    return true;
  }

  static void PoserEffet(cAccord& a, cNote& note, char lettre) {
    switch (lettre) {
      case '~': note.EffetsNote.Ensure().Vibrato = true; break;
      case 'h':
      case 'p': note.EffetsNote.Ensure().HOPO = true; break;
      case '/':
      case '\\': note.EffetsNote.Ensure().Slide = SLIDE_SHIFT; break;
      case 'b': {
        cEffet_Bend b;
        b.TypeBend = BEND_BEND;
        b.Valeur = 100;
        b.Points = {{0, 0, 0}, {30, 100, 0}, {60, 100, 0}};
        note.EffetsNote.Ensure().Bend = Owned<cEffet_Bend>(std::move(b));
        break;
      }
      case 'r': {
        cEffet_Bend b;
        b.TypeBend = BEND_BEND_RELEASE;
        b.Valeur = 100;
        b.Points = {{0, 0, 0}, {15, 100, 0}, {30, 100, 0}, {45, 0, 0}, {60, 0, 0}};
        note.EffetsNote.Ensure().Bend = Owned<cEffet_Bend>(std::move(b));
        break;
      }
      case 't':
      case 's': {
        cEffets_Accord e;
        e.TapSlapPop = lettre == 't' ? 1 : 2;
        a.EffetsAccord = Owned<cEffets_Accord>(std::move(e));
        break;
      }
      default: break;
    }
  }

  // One group, column by column. False when the import must stop here.
  bool Parcourir(const std::vector<std::string_view>& groupe) {
    size_t longueur = 0;
    for (std::string_view l : groupe) longueur = std::max(longueur, l.size());
    for (size_t j = 1; j <= longueur; ++j) {
      bool barre = A(groupe.front(), j) == '|' &&
                   std::all_of(groupe.begin(), groupe.end(), [j](std::string_view l) { return A(l, j) == '|'; });
      if (barre) {
        if (debutMesure_) continue;  // the first bar of a line, double bars
        if (mode_ == IMPORT_VARIABLE) DureeDistance(j);
        if (!MesureSuivante()) {
          // Nothing is lost yet: only a later note would need the measure.
          enAttente_ = true;
        }
        debutMesure_ = true;
        continue;
      }
      bool note = false;
      for (std::string_view l : groupe) {
        char c = A(l, j);
        if (EstChiffre(c) || c == 'x') {
          note = true;
          break;
        }
      }
      if (!note) continue;
      if (enAttente_) {
        resultat_.LimiteMesures = true;
        return false;
      }
      if (mode_ == IMPORT_VARIABLE && !debutMesure_) DureeDistance(j);
      if (!NouvelAccord()) {
        resultat_.LimiteMesures = true;
        return false;
      }
      ++resultat_.NbAccords;
      cAccord& a = *AccordCourant();
      bool deuxChiffres = false;
      for (int s = 1; s <= n_; ++s) {
        std::string_view l = groupe[static_cast<size_t>(s - 1)];
        char c = A(l, j);
        cNote& n = *a.Note(s);
        if (c == 'x') {
          n.TypeNote = NOTE_MORTE;
          a.Statut = ACCORD_NORMAL;
        } else if (EstChiffre(c)) {
          int fret = c - '0';
          size_t apres = j + 1;
          if (EstChiffre(A(l, j + 1))) {
            fret = fret * 10 + (A(l, j + 1) - '0');
            deuxChiffres = true;
            apres = j + 2;
          }
          n.TypeNote = NOTE_NORMALE;
          n.Case = static_cast<uint8_t>(fret);
          a.Statut = ACCORD_NORMAL;
          PoserEffet(a, n, A(l, apres));
        }
      }
      debutMesure_ = false;
      L_ = static_cast<long long>(j) + 1;
      if (deuxChiffres) ++j;
    }
    return true;
  }

  cPartition& score_;
  cPiste& piste_;
  int n_;
  int mode_;
  int tirets_;
  int mesure_ = 1;
  int accord_ = 1;
  bool debutMesure_ = true;
  bool enAttente_ = false;
  long long L_ = 0;
  ResultatImportASCII resultat_;
};

}  // namespace

bool EstLigneTab(std::string_view ligne) {
  auto tirets = std::count(ligne.begin(), ligne.end(), '-');
  if (tirets >= 5) return true;
  return tirets >= 2 && ligne.find('|') != std::string_view::npos;
}

ResultatImportASCII ImporterASCII(cPartition& score, int piste, std::string_view texte,
                                  const OptionsImportASCII& options) {
  cPiste* p = score.Piste(piste);
  if (!p) {
    ResultatImportASCII r;
    r.Erreur = ErreurImportASCII::PisteInconnue;
    return r;
  }
  return Importeur(score, *p, options).Executer(texte);
}

std::string TexteErreurGroupeASCII(const TexteSection& section) {
  constexpr std::string_view kSection = "DLG300_IMPA_000";
  if (!section) return std::string(kSection);
  std::optional<std::string> a = section(kSection, 1);
  std::optional<std::string> b = section(kSection, 2);
  if (!a && !b) return std::string(kSection);
  return a.value_or("") + " " + b.value_or("");
}

ResultatImportASCII ImporterASCIIEdition(cEditeur& editeur, EditHooks& hooks, std::string_view texte,
                                         const OptionsImportASCII& options, const TexteSection& section) {
  ResultatImportASCII r;
  cPartition& score = editeur.Partition();
  // A failed import still changed the track (it is left empty), so it is
  // an edit like any other and undo brings the old content back.
  editeur.Modifier("Fichier_Import_ASCII", [&] {
    r = ImporterASCII(score, score.NumPisteEC, texte, options);
    return r.Erreur != ErreurImportASCII::PisteInconnue;
  });
  if (r.Erreur == ErreurImportASCII::MauvaisNombreDeLignes) hooks.Erreur(TexteErreurGroupeASCII(section));
  return r;
}

std::optional<std::string> LireFichierASCII(const std::filesystem::path& fichier) {
  return ReadWholeFile(fichier, TAILLE_MAX_FICHIER_ASCII);
}

}  // namespace fw
