#include "files/AsciiTabImport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "base/FileIo.h"
#include "model/Editor.h"
#include "tools/Resplit.h"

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
  Importeur(cPartition& score, int numPiste, cPiste& piste, const OptionsImportASCII& options)
      : score_(score), piste_(piste), numPiste_(numPiste), n_(std::clamp(piste.NbCordes, 0, MAX_CORDES)),
        mode_(options.TypeImport >= IMPORT_VARIABLE && options.TypeImport <= IMPORT_DOUBLES_CROCHES
                  ? options.TypeImport
                  : IMPORT_VARIABLE),
        tirets_(std::clamp(options.NbTirets, 1, 8)), strict_(options.Strict), signNum_(options.SignNum),
        signDen_(options.SignDen) {}

  ResultatImportASCII Executer(std::string_view texte) {
    Reinitialiser();
    const bool ok = strict_ ? LireStrict(texte) : LireSouple(texte);
    if (!ok) return Echec(ErreurImportASCII::MauvaisNombreDeLignes);
    if (resultat_.NbPortees == 0) {
      // Nothing was read: either no tab line at all, or only groups that do
      // not fit (the first of them is the one to report).
      for (const LignesIgnorees& g : resultat_.Ignorees)
        if (g.Raison == RaisonLignesIgnorees::MauvaisNombreDeCordes) {
          resultat_.LigneErreur = g.Premiere;
          resultat_.NbLignesErreur = g.Derniere - g.Premiere + 1;
          return Echec(ErreurImportASCII::MauvaisNombreDeLignes);
        }
      return Echec(ErreurImportASCII::AucuneTablature);
    }
    if (cMesurePiste* mp = Courante()) mp->CalculerRemplissage();
    Mesurer();
    return resultat_;
  }

 private:
  struct Ligne {
    std::string_view texte;
    int numero;
  };

  // The Part of the import that scripts rely on: the first group of the
  // wrong size refuses the whole text.
  bool LireStrict(std::string_view texte) {
    Lignes lignes(texte);
    std::vector<std::string_view> groupe;
    std::string_view ligne;
    int numero = 0;
    bool fini = false;
    while (!fini) {
      bool encore = lignes.Suivante(ligne);
      if (encore) ++numero;
      if (encore && EstLigneTab(ligne)) {
        groupe.push_back(ligne);
        // Further lines can only make the group larger still.
        if (static_cast<int>(groupe.size()) > n_) return ErreurStrict(numero - n_, n_ + 1);
        continue;
      }
      if (!groupe.empty()) {
        const int taille = static_cast<int>(groupe.size());
        if (taille != n_) return ErreurStrict((encore ? numero : numero + 1) - taille, taille);
        if (!Portee(groupe)) fini = true;
        groupe.clear();
      }
      if (!encore) fini = true;
    }
    return true;
  }

  bool ErreurStrict(int premiere, int taille) {
    resultat_.LigneErreur = std::max(premiere, 1);
    resultat_.NbLignesErreur = taille;
    return false;
  }

  // Every group of tab lines that is a staff of the track is read; the rest
  // is skipped and listed.
  bool LireSouple(std::string_view texte) {
    Lignes lignes(texte);
    std::vector<Ligne> groupe;
    std::string_view ligne, precedente, avant;
    int numero = 0;
    for (;;) {
      bool encore = lignes.Suivante(ligne);
      if (encore) ++numero;
      if (encore && EstLigneTab(ligne)) {
        if (groupe.empty()) avant = precedente;
        groupe.push_back({ligne, numero});
        continue;
      }
      if (!groupe.empty()) {
        nomsAccords_ = NomsAccords(avant);
        prochainNom_ = 0;
        const bool suite = Groupe(groupe);
        nomsAccords_.clear();
        palmMute_.clear();
        if (!suite) return true;
        groupe.clear();
      }
      precedente = ligne;
      if (!encore) return true;
    }
  }

  void Ignorer(int premiere, int derniere, RaisonLignesIgnorees raison) {
    if (!resultat_.Ignorees.empty()) {
      LignesIgnorees& d = resultat_.Ignorees.back();
      if (d.Raison == raison && raison != RaisonLignesIgnorees::MauvaisNombreDeCordes && d.Derniere + 1 == premiere) {
        d.Derniere = derniere;
        return;
      }
    }
    resultat_.Ignorees.push_back({premiere, derniere, raison});
  }

  static bool EstSeparation(std::string_view l) {
    return std::all_of(l.begin(), l.end(), [](char c) {
      return c == '-' || c == '=' || c == '_' || c == '+' || c == '*' || c == ' ' || c == '\t';
    });
  }

  // One group of tab lines. A group of the track's size is a staff, as the
  // text is meant. Any other group is mended where that is unambiguous: lines
  // that are not strings go, a run of several staves written without a blank
  // line between them is cut into staves, separators at its edges go. False
  // when the import must stop.
  bool Groupe(const std::vector<Ligne>& groupe) {
    if (static_cast<int>(groupe.size()) == n_) return Portee(Textes(groupe.begin(), groupe.end()));
    for (const Ligne& l : groupe)
      if (!EstLigneCorde(l.texte)) AjouterPalmMute(l.texte);
    size_t i = 0;
    while (i < groupe.size()) {
      if (!EstLigneCorde(groupe[i].texte)) {
        Ignorer(groupe[i].numero, groupe[i].numero,
                EstSeparation(groupe[i].texte) ? RaisonLignesIgnorees::Separation : RaisonLignesIgnorees::PasUneCorde);
        ++i;
        continue;
      }
      size_t j = i;
      while (j < groupe.size() && EstLigneCorde(groupe[j].texte)) ++j;
      if (!Cordes(groupe.begin() + static_cast<std::ptrdiff_t>(i), groupe.begin() + static_cast<std::ptrdiff_t>(j)))
        return false;
      i = j;
    }
    return true;
  }

  using Iter = std::vector<Ligne>::const_iterator;

  static std::vector<std::string_view> Textes(Iter a, Iter b) {
    std::vector<std::string_view> t;
    for (Iter it = a; it != b; ++it) t.push_back(it->texte);
    return t;
  }

  // A run of string lines inside a group.
  bool Cordes(Iter a, Iter b) {
    if (std::all_of(a, b, [](const Ligne& l) { return EstSeparation(l.texte); })) {
      Ignorer(a->numero, (b - 1)->numero, RaisonLignesIgnorees::Separation);
      return true;
    }
    auto taille = [&] { return static_cast<int>(b - a); };
    // Separators above or below a staff.
    while (taille() > n_ && taille() % n_ != 0) {
      if (EstSeparation(a->texte)) {
        Ignorer(a->numero, a->numero, RaisonLignesIgnorees::Separation);
        ++a;
      } else if (EstSeparation((b - 1)->texte)) {
        Ignorer((b - 1)->numero, (b - 1)->numero, RaisonLignesIgnorees::Separation);
        --b;
      } else {
        break;
      }
    }
    if (n_ < 1 || taille() % n_ != 0) {
      Ignorer(a->numero, (b - 1)->numero, RaisonLignesIgnorees::MauvaisNombreDeCordes);
      return true;
    }
    for (Iter s = a; s != b; s += n_)
      if (!Portee(Textes(s, s + n_))) return false;
    return true;
  }

  // "PM----|  P.M.---": each mark and the dashes after it.
  void AjouterPalmMute(std::string_view l) {
    size_t debut = l.find_first_not_of(" \t");
    if (debut == std::string_view::npos || (l.substr(debut, 2) != "PM" && l.substr(debut, 3) != "P.M")) return;
    for (size_t i = debut; i < l.size();) {
      if (l[i] != 'P') {
        ++i;
        continue;
      }
      size_t fin = i + 1;
      while (fin < l.size() && (l[fin] == 'M' || l[fin] == '.')) ++fin;
      while (fin < l.size() && (l[fin] == '-' || l[fin] == '.' || l[fin] == '_' || l[fin] == '|')) ++fin;
      palmMute_.push_back({i + 1, fin});  // 1-based columns
      i = fin;
    }
  }

  // The chord names of a line made of chord names only ("C   G/B   Am7").
  static std::vector<std::pair<size_t, std::string>> NomsAccords(std::string_view l) {
    std::vector<std::pair<size_t, std::string>> noms;
    for (size_t i = 0; i < l.size();) {
      if (l[i] == ' ' || l[i] == '\t') {
        ++i;
        continue;
      }
      size_t fin = l.find_first_of(" \t", i);
      if (fin == std::string_view::npos) fin = l.size();
      std::string_view mot = l.substr(i, fin - i);
      if (!EstNomAccord(mot)) return {};
      noms.push_back({i + 1, std::string(mot)});
      i = fin;
    }
    return noms;
  }

  static bool EstNomAccord(std::string_view mot) {
    auto racine = [&](size_t& i) {
      if (i >= mot.size() || mot[i] < 'A' || mot[i] > 'G') return false;
      ++i;
      if (i < mot.size() && (mot[i] == '#' || mot[i] == 'b')) ++i;
      return true;
    };
    size_t i = 0;
    if (!racine(i)) return false;
    static constexpr std::string_view kSuffixes[] = {"maj", "min", "dim", "aug", "sus", "add", "m", "M", "+", "-",
                                                     "(", ")", "#", "b", "o"};
    while (i < mot.size()) {
      if (EstChiffre(mot[i])) {
        ++i;
        continue;
      }
      if (mot[i] == '/') {
        ++i;
        if (!racine(i)) return false;
        return i == mot.size();
      }
      bool connu = false;
      for (std::string_view s : kSuffixes)
        if (mot.substr(i, s.size()) == s) {
          i += s.size();
          connu = true;
          break;
        }
      if (!connu) return false;
    }
    return true;
  }

  // One staff of the track's size; false when the import must stop.
  bool Portee(const std::vector<std::string_view>& groupe) {
    ++resultat_.NbPortees;
    barreVue_ = false;
    const int avant = resultat_.NbAccords;
    const bool suite = Parcourir(groupe);
    nomsAccords_.clear();  // the names belong to the first staff of a group
    if (!barreVue_ && resultat_.NbAccords > avant) sansBarres_ = true;
    return suite;
  }

  // The time signature asked for, then staves without bar lines poured
  // into measures of it.
  void Mesurer() {
    const int num = signNum_, den = signDen_;
    const bool signature = num >= 1 && num <= 32 && (den == 1 || den == 2 || den == 4 || den == 8 || den == 16 ||
                                                     den == 32 || den == 64);
    if (signature) {
      for (int m = 1; m <= score_.NbMesures(); ++m) {
        cMesure& h = *score_.Mesure(m);
        h.SignNum = static_cast<uint8_t>(num);
        h.SignDen = static_cast<uint8_t>(den);
        h.CalculerDuree();
      }
      for (int m = 1; m <= score_.NbMesures(); ++m) piste_.MesurePiste(m)->CalculerRemplissage();
    }
    if (sansBarres_ && numPiste_ > 0) {
      // Within the import's own limits: notes past the score's last measure
      // are dropped and said, as when the text's own bars run out.
      if (ResplitTrack(score_, numPiste_, MAX_ACCORDS_IMPORT_ASCII) > 0) resultat_.LimiteMesures = true;
      resultat_.Redecoupee = true;
    }
  }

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

  ResultatImportASCII Echec(ErreurImportASCII erreur) {
    Reinitialiser();
    resultat_.Erreur = erreur;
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

  static void PoserEffet(cAccord& a, cNote& note, char lettre, char suivante) {
    // Between two frets ("5s7") an "s" is a slide, as guitarists write it;
    // alone it stays the slap of the beat.
    if (lettre == 's' && EstChiffre(suivante)) lettre = '/';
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
        barreVue_ = true;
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
      PoserNomAccord(a, j);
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
          PoserEffet(a, n, A(l, apres), A(l, apres + 1));
          // "<12>" and "[7]": a natural harmonic.
          if (A(l, j - 1) == '<' || A(l, j - 1) == '[') n.EffetsNote.Ensure().Harmonic = HARMONIC_NATUREL;
          if (SousPalmMute(j)) n.EffetsNote.Ensure().PalmMute = true;
        }
      }
      debutMesure_ = false;
      L_ = static_cast<long long>(j) + 1;
      if (deuxChiffres) ++j;
    }
    return true;
  }

  // Palm-mute rows ("PM----|") beside a staff: the columns they cover.
  bool SousPalmMute(size_t j) const {
    return std::any_of(palmMute_.begin(), palmMute_.end(),
                       [j](const std::pair<size_t, size_t>& p) { return j >= p.first && j <= p.second; });
  }

  // A chord name written above the staff goes to the first beat at or after
  // its column, as the beat's text.
  void PoserNomAccord(cAccord& a, size_t j) {
    const std::string* nom = nullptr;
    while (prochainNom_ < nomsAccords_.size() && nomsAccords_[prochainNom_].first <= j)
      nom = &nomsAccords_[prochainNom_++].second;
    if (!nom) return;
    cTexte t;
    t.Texte = nom->substr(0, cTexte::kLongueurMax);
    a.Texte = Owned<cTexte>(std::move(t));
  }

  std::vector<std::pair<size_t, size_t>> palmMute_;
  std::vector<std::pair<size_t, std::string>> nomsAccords_;
  size_t prochainNom_ = 0;

  cPartition& score_;
  cPiste& piste_;
  int numPiste_;
  int n_;
  int mode_;
  int tirets_;
  bool strict_;
  int signNum_;
  int signDen_;
  bool barreVue_ = false;
  bool sansBarres_ = false;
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

namespace {

bool EstLettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "", "e", "D#", "Bb", "E4", "3", with an optional ":" or ")" after it.
bool EstNomDeCorde(std::string_view nom) {
  while (!nom.empty() && (nom.back() == ' ' || nom.back() == '\t' || nom.back() == ':' || nom.back() == ')'))
    nom.remove_suffix(1);
  if (nom.empty()) return true;
  if (nom.size() == 1 && nom[0] >= '1' && nom[0] <= '9') return true;
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(nom[0])));
  if (l < 'a' || l > 'g') return false;
  size_t i = 1;
  if (i < nom.size() && (nom[i] == '#' || nom[i] == 'b')) ++i;
  if (i < nom.size() && EstChiffre(nom[i])) ++i;
  return i == nom.size();
}

}  // namespace

bool EstLigneCorde(std::string_view ligne) {
  size_t debut = ligne.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return false;
  size_t corps = ligne.find_first_of("-|", debut);
  if (corps == std::string_view::npos) return false;
  if (!EstNomDeCorde(ligne.substr(debut, corps - debut))) return false;
  // A word inside the staff (a heading between dashes) makes it text;
  // effect letters stand alone or in pairs ("h", "p", "PM" is a name).
  size_t fin = ligne.find_last_of("-|");
  int suite = 0;
  for (size_t i = corps; i <= fin; ++i) {
    suite = EstLettre(ligne[i]) ? suite + 1 : 0;
    if (suite >= 3) return false;
  }
  return true;
}

ResultatImportASCII ImporterASCII(cPartition& score, int piste, std::string_view texte,
                                  const OptionsImportASCII& options) {
  cPiste* p = score.Piste(piste);
  if (!p) {
    ResultatImportASCII r;
    r.Erreur = ErreurImportASCII::PisteInconnue;
    return r;
  }
  {
    // A refused text leaves the score as it was: it is read first into a
    // scratch track with the same strings.
    cPartition essai;
    essai.NewScore({});
    cPiste& e = *essai.Piste(1);
    const int avant = e.NbCordes;
    e.CopierProprietes(*p);
    essai.ChangerNbCordes(1, avant);
    ResultatImportASCII r = Importeur(essai, 1, e, options).Executer(texte);
    if (r.Erreur != ErreurImportASCII::Aucune) return r;
  }
  const size_t n = static_cast<size_t>(std::clamp(p->NbCordes, 0, MAX_CORDES));
  if (options.Accordage.size() == n)
    for (size_t s = 0; s < n; ++s) p->Accordage[s] = options.Accordage[n - 1 - s];
  return Importeur(score, piste, *p, options).Executer(texte);
}

namespace {

bool Occupee(const cMesurePiste& mp) {
  for (const cAccord& a : mp.Accords())
    if (a.Statut != ACCORD_VIDE) return true;
  return false;
}

}  // namespace

ApercuASCII ApercuImportASCII(const cPartition& score, int piste, std::string_view texte,
                              const OptionsImportASCII& options) {
  ApercuASCII a;
  const cPiste* p = score.Piste(piste);
  if (!p) {
    a.Resultat.Erreur = ErreurImportASCII::PisteInconnue;
    return a;
  }
  for (int m = 1; m <= score.NbMesures(); ++m) {
    if (!Occupee(*p->MesurePiste(m))) continue;
    if (a.PremiereOccupee == 0) a.PremiereOccupee = m;
    a.DerniereOccupee = m;
  }
  cPartition copie;
  copie.CopierDepuis(score);
  a.Resultat = ImporterASCII(copie, piste, texte, options);
  if (a.Resultat.Erreur != ErreurImportASCII::Aucune) return a;
  const cPiste& importee = *copie.Piste(piste);
  for (int m = 1; m <= copie.NbMesures(); ++m)
    if (Occupee(*importee.MesurePiste(m))) a.MesuresTab = m;
  return a;
}

namespace {

// "e", "D#", "Bb", "E2" before the staff: the pitch class and the octave
// when one is written (-1 otherwise).
std::optional<std::pair<int, int>> NomDeCorde(std::string_view ligne) {
  const size_t debut = ligne.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return std::nullopt;
  std::string_view nom = ligne.substr(debut, ligne.find_first_of("-|", debut) - debut);
  while (!nom.empty() && (nom.back() == ' ' || nom.back() == '\t' || nom.back() == ':' || nom.back() == ')'))
    nom.remove_suffix(1);
  if (nom.empty()) return std::nullopt;
  static constexpr int kClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(nom[0])));
  if (l < 'a' || l > 'g') return std::nullopt;
  int classe = kClasses[l - 'a'];
  size_t i = 1;
  if (i < nom.size() && nom[i] == '#') classe += 1, ++i;
  else if (i < nom.size() && nom[i] == 'b') classe += 11, ++i;
  int octave = -1;
  if (i < nom.size() && nom[i] >= '0' && nom[i] <= '9') octave = nom[i++] - '0';
  if (i != nom.size()) return std::nullopt;
  return std::pair{classe % 12, octave};
}

}  // namespace

std::optional<std::vector<int>> AccordageDesNomsDeCordes(std::string_view texte, const std::vector<int>& reference) {
  const size_t n = reference.size();
  if (n < 1 || n > static_cast<size_t>(MAX_CORDES)) return std::nullopt;
  std::vector<std::string_view> lignes;
  for (size_t debut = 0; debut <= texte.size();) {
    size_t fin = texte.find_first_of("\r\n", debut);
    if (fin == std::string_view::npos) fin = texte.size();
    lignes.push_back(texte.substr(debut, fin - debut));
    if (fin < texte.size() && texte[fin] == '\r' && fin + 1 < texte.size() && texte[fin + 1] == '\n') ++fin;
    debut = fin + 1;
  }
  const auto corde = [&](size_t i) { return i < lignes.size() && EstLigneTab(lignes[i]) && EstLigneCorde(lignes[i]); };
  for (size_t i = 0; i < lignes.size(); ++i) {
    if (!corde(i)) continue;
    size_t j = i;
    while (corde(j)) ++j;
    // The first staff of the track's size decides: named, or not at all.
    if (j - i != n) {
      i = j;
      continue;
    }
    std::vector<int> notes(n);
    for (size_t k = 0; k < n; ++k) {
      const std::optional<std::pair<int, int>> nom = NomDeCorde(lignes[i + k]);
      if (!nom) return std::nullopt;
      // The top line is the highest string.
      const size_t s = n - 1 - k;
      if (nom->second >= 0) {
        notes[s] = (nom->second + 1) * 12 + nom->first;
      } else {
        const int ref = reference[s];
        int note = ref - ((ref - nom->first) % 12 + 12) % 12;  // at or below the reference
        if (ref - note > 6) note += 12;
        notes[s] = note;
      }
      if (notes[s] < 0 || notes[s] > 127) return std::nullopt;
    }
    return notes;
  }
  return std::nullopt;
}

std::string TexteErreurGroupeASCII(const TexteSection& section) {
  constexpr std::string_view kSection = "DLG300_IMPA_000";
  if (!section) return std::string(kSection);
  std::optional<std::string> a = section(kSection, 1);
  std::optional<std::string> b = section(kSection, 2);
  if (!a && !b) return std::string(kSection);
  return a.value_or("") + " " + b.value_or("");
}

namespace {

std::string Lignes(int a, int b) {
  return a == b ? "line " + std::to_string(a) : "lines " + std::to_string(a) + "-" + std::to_string(b);
}

}  // namespace

std::string TexteErreurASCII(const ResultatImportASCII& r, int nbCordes) {
  switch (r.Erreur) {
    case ErreurImportASCII::Aucune: return {};
    case ErreurImportASCII::PisteInconnue: return "there is no such track";
    case ErreurImportASCII::AucuneTablature: return "the text holds no tablature";
    case ErreurImportASCII::MauvaisNombreDeLignes:
      return "no staff fits the track: line " + std::to_string(r.LigneErreur) + " starts a staff of " +
             std::to_string(r.NbLignesErreur) + (r.NbLignesErreur == 1 ? " line" : " lines") + " for a " +
             std::to_string(nbCordes) + "-string track";
  }
  return {};
}

std::vector<std::string> RapportASCII(const ResultatImportASCII& r, int nbCordes) {
  std::vector<std::string> rapport;
  for (const LignesIgnorees& g : r.Ignorees) {
    std::string pourquoi;
    switch (g.Raison) {
      case RaisonLignesIgnorees::PasUneCorde:
        pourquoi = "not a string of a staff (a label, heading, palm-mute or rhythm row)";
        break;
      case RaisonLignesIgnorees::Separation: pourquoi = "a line of dashes only"; break;
      case RaisonLignesIgnorees::MauvaisNombreDeCordes:
        pourquoi = "a staff of " + std::to_string(g.Derniere - g.Premiere + 1) + " lines for a " +
                   std::to_string(nbCordes) + "-string track";
        break;
    }
    rapport.push_back(Lignes(g.Premiere, g.Derniere) + " skipped: " + pourquoi);
  }
  if (r.Redecoupee) rapport.push_back("staves without bar lines were poured into measures of the time signature");
  return rapport;
}

ResultatImportASCII ImporterASCIIEdition(cEditeur& editeur, EditHooks& hooks, std::string_view texte,
                                         const OptionsImportASCII& options, const TexteSection& section) {
  ResultatImportASCII r;
  cPartition& score = editeur.Partition();
  // A refused text changes nothing: no step to undo.
  editeur.Modifier("Fichier_Import_ASCII", [&] {
    r = ImporterASCII(score, score.NumPisteEC, texte, options);
    return r.Erreur == ErreurImportASCII::Aucune;
  });
  if (r.Erreur == ErreurImportASCII::MauvaisNombreDeLignes) {
    std::string texteErreur = TexteErreurGroupeASCII(section);
    if (!options.Strict) texteErreur += " (" + TexteErreurASCII(r, score.Piste(score.NumPisteEC)->NbCordes) + ")";
    hooks.Erreur(texteErreur);
  } else if (r.Erreur == ErreurImportASCII::AucuneTablature) {
    hooks.Erreur(TexteErreurASCII(r, 0));
  }
  return r;
}

std::optional<std::string> LireFichierASCII(const std::filesystem::path& fichier) {
  return ReadWholeFile(fichier, TAILLE_MAX_FICHIER_ASCII);
}

}  // namespace fw
