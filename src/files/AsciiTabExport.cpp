/*
 * Lays one track out as plain-text tablature. Entete writes the header lines: a centred title, the
 * author aligned right, the track name with its capo, and the instructions. Exporteur renders each
 * measure alone into a scratch Grille, then copies it into the block Grille. When the next measure
 * would pass nbCol, the block is flushed, trimmed to the used width, and followed by two empty
 * lines. EnregistrerASCII joins the lines and hands the text to an atomic write.
 */
#include "files/AsciiTabExport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/FileIo.h"
#include "model/Rounding.h"

namespace fw {

namespace {

// Texts of the score are UTF-8; a column holds one character, so header
// lines are laid out by code point rather than by byte.
std::vector<std::string> Caracteres(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A stray continuation byte counts as one character.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut short by the end of the string is shortened to the bytes left.
    n = std::min(n, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

const char* const kNomsNotes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The strings that carry repeat dots, for the string counts that have them.
std::vector<int> CordesPoints(int nbCordes) {
  switch (nbCordes) {
    case 4: return {2, 3};
    case 5: return {2, 4};
    case 6: return {3, 4};
    default: return {};
  }
}

// Columns given to a beat, proportional to its length: a quarter takes 4, a dotted quarter 6, a
// dotted half 12.
int Espacement(const cAccord& a) {
  switch (a.Duree) {
    case DUREE_RONDE: return 16;
    case DUREE_BLANCHE: return a.Pointe ? 12 : 8;
    case DUREE_NOIRE: return a.Pointe ? 6 : 4;
    case DUREE_CROCHE: return a.Pointe ? 3 : 2;
    default: return 1;  // sixteenth and shorter
  }
}

// The single effect letter shown after a fret: the last applicable one wins.
char LettreEffet(const cAccord& a, const cNote& n) {
  // Each later test overwrites the earlier ones. A note with both hammer-on and vibrato shows '~';
  // a bend-release shows 'r' rather than 'b'.
  char l = 0;
  if (a.EffetsAccord && a.EffetsAccord->TapSlapPop == 1) l = 't';
  if (a.EffetsAccord && a.EffetsAccord->TapSlapPop == 2) l = 's';
  if (const cEffets_Note* e = n.EffetsNote.get()) {
    if (e->HOPO) l = 'h';
    if (e->Slide != SLIDE_AUCUN) l = '/';
    if (e->Bend) l = 'b';
    if (e->Bend && (e->Bend->TypeBend == BEND_BEND_RELEASE || e->Bend->TypeBend == BEND_PREBEND_RELEASE)) l = 'r';
    if (e->Vibrato) l = '~';
  }
  return l;
}

// n + 1 lines of `largeur` columns: line 0 the annotations, then one line per
// string. Columns are 1-based; writes past the width are dropped.
class Grille {
 public:
  Grille(int nbCordes, int largeur) : largeur_(largeur) {
    lignes_.push_back(std::string(static_cast<size_t>(largeur), ' '));
    for (int s = 1; s <= nbCordes; ++s) lignes_.push_back(std::string(static_cast<size_t>(largeur), '-'));
  }
  void Ecrire(int ligne, int col, char c) {
    if (col >= 1 && col <= largeur_) lignes_[static_cast<size_t>(ligne)][static_cast<size_t>(col - 1)] = c;
  }
  void Ecrire(int ligne, int col, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) Ecrire(ligne, col + static_cast<int>(i), s[i]);
  }
  char Lire(int ligne, int col) const {
    return col >= 1 && col <= largeur_ ? lignes_[static_cast<size_t>(ligne)][static_cast<size_t>(col - 1)] : '\0';
  }
  int NbLignes() const { return static_cast<int>(lignes_.size()); }
  std::string Debut(int ligne, int n) const {
    return lignes_[static_cast<size_t>(ligne)].substr(0, static_cast<size_t>(std::clamp(n, 0, largeur_)));
  }

 private:
  int largeur_;
  std::vector<std::string> lignes_;
};

class Exporteur {
 public:
  Exporteur(const cPartition& score, const cPiste& piste, int nbCol)
      : score_(score), piste_(piste), nbCol_(nbCol), n_(std::clamp(piste.NbCordes, 0, MAX_CORDES)),
        bloc_(n_, nbCol) {}

  // RendreMesure returns the last column the measure used, which is its width w.
  void Corps(std::vector<std::string>& out) {
    for (int m = 1; m <= score_.NbMesures(); ++m) {
      Grille mesure(n_, nbCol_);
      int w = RendreMesure(m, mesure);
      // A measure wider than the whole line starts no empty block of its own.
      if (position_ + w > nbCol_ && position_ > 0) {
        SortirBloc(out);
        out.emplace_back();
        out.emplace_back();
        bloc_ = Grille(n_, nbCol_);
        position_ = 0;
      }
      for (int l = 0; l < bloc_.NbLignes(); ++l) {
        for (int k = 1; k <= w && k <= nbCol_; ++k) bloc_.Ecrire(l, position_ + k, mesure.Lire(l, k));
      }
      position_ += w;
    }
    SortirBloc(out);
  }

 private:
  void SortirBloc(std::vector<std::string>& out) const {
    for (int l = 0; l < bloc_.NbLignes(); ++l) out.push_back(bloc_.Debut(l, position_));
  }

  // How many bars the current block already ends with (on the first string).
  int BarresEnFin() const {
    if (n_ == 0 || position_ < 1 || position_ > nbCol_) return 0;
    if (bloc_.Lire(1, position_) != '|') return 0;
    return position_ >= 2 && bloc_.Lire(1, position_ - 1) == '|' ? 2 : 1;
  }

  int RendreMesure(int m, Grille& g) const {
    const cMesure& entete = *score_.Mesure(m);
    int c = 1;
    // On the first measure the tuning names come first. A name shorter than the longest gets one
    // space, so "E" and "C#" both fill two columns and c becomes 3.
    if (m == 1) {
      std::vector<std::string> noms;
      size_t largeur = 1;
      for (int s = 1; s <= n_; ++s) {
        int a = piste_.Accordage[static_cast<size_t>(s - 1)];
        noms.push_back(kNomsNotes[((a % 12) + 12) % 12]);
        largeur = std::max(largeur, noms.back().size());
      }
      for (int s = 1; s <= n_; ++s) {
        std::string nom = noms[static_cast<size_t>(s - 1)];
        if (nom.size() < largeur) nom += ' ';
        g.Ecrire(s, 1, nom);
      }
      c = static_cast<int>(largeur) + 1;
    }
    if (entete.RepetDebut || m == 1) {
      // An opening double bar, less the bars the block already ends with: after a plain closing
      // bar, only one more '|' is drawn.
      int nbBarres = 2 - BarresEnFin();
      for (int s = 1; s <= n_; ++s) {
        for (int k = 0; k < nbBarres; ++k) g.Ecrire(s, c + k, '|');
      }
      c += nbBarres;
      if (entete.RepetDebut) {
        std::vector<int> points = CordesPoints(n_);
        for (int s : points) g.Ecrire(s, c, '*');
        if (!points.empty()) ++c;
      }
    }
    // Two dashes before the first beat.
    c += 2;

    if (const cMesurePiste* mp = piste_.MesurePiste(m)) {
      for (const cAccord& a : mp->Accords()) {
        if (a.Diagramme) g.Ecrire(0, c, a.Diagramme->Accord.Nom);
        int plusLarge = 0;
        if (a.Statut == ACCORD_NORMAL) {
          // Strings past the chord's note count stay dashes, and so do notes that are neither
          // normal nor dead.
          for (int s = 1; s <= n_ && s <= a.NbNotes(); ++s) {
            const cNote& note = *a.Note(s);
            std::string texte;
            if (note.TypeNote == NOTE_NORMALE) texte = std::to_string(note.Case);
            else if (note.TypeNote == NOTE_MORTE) texte = "x";
            else continue;
            g.Ecrire(s, c, texte);
            if (char l = LettreEffet(a, note)) g.Ecrire(s, c + static_cast<int>(texte.size()), l);
            plusLarge = std::max(plusLarge, static_cast<int>(texte.size()));
          }
        }
        // The step is the widest fret text plus the duration spacing: fret 12 on a quarter
        // advances 2 + 4 = 6 columns. The effect letter falls inside that spacing.
        c += plusLarge + Espacement(a);
      }
    }

    if (entete.NbRenv > 0) {
      if (entete.NbRenv > 1) {
        std::string nombre = std::to_string(entete.NbRenv);
        // The last digit sits above the first closing bar.
        int debut = c + 2 - static_cast<int>(nombre.size());
        g.Ecrire(0, debut, nombre + "x");
      }
      for (int s : CordesPoints(n_)) g.Ecrire(s, c, '*');
      for (int s = 1; s <= n_; ++s) {
        g.Ecrire(s, c + 1, '|');
        g.Ecrire(s, c + 2, '|');
      }
      return c + 2;
    }
    for (int s = 1; s <= n_; ++s) g.Ecrire(s, c, '|');
    // The score's last measure closes with a double bar and returns its second column.
    if (m == score_.NbMesures()) {
      for (int s = 1; s <= n_; ++s) g.Ecrire(s, c + 1, '|');
      return c + 1;
    }
    return c;
  }

  const cPartition& score_;
  const cPiste& piste_;
  int nbCol_;
  int n_;
  Grille bloc_;
  int position_ = 0;
};

void Entete(const cPartition& score, const cPiste* piste, int nbCol, std::vector<std::string>& out) {
  const cInformations& info = score.Informations;
  if (!info.Titre.empty()) {
    std::vector<std::string> titre = Caracteres(info.Titre);
    // Example: nbCol 80 and a 10-character title give (70 / 2 - 1) = 34, then 35, so the title
    // fills columns 35 to 44. A title longer than the line gets a negative start and loses
    // characters on both sides.
    int debut = static_cast<int>(RoundHalfEven((nbCol - static_cast<double>(titre.size())) / 2 - 1)) + 1;
    std::string ligne;
    for (int col = 1; col <= nbCol; ++col) {
      int i = col - debut;
      ligne += i >= 0 && i < static_cast<int>(titre.size()) ? titre[static_cast<size_t>(i)] : std::string(" ");
    }
    out.push_back(ligne);
    out.emplace_back();
    out.emplace_back();
  }
  if (!info.Auteur.empty()) {
    int longueur = static_cast<int>(Caracteres(info.Auteur).size());
    // Padding counts code points, not bytes; an author wider than the line gets no padding.
    out.push_back(std::string(static_cast<size_t>(std::max(0, nbCol - longueur)), ' ') + info.Auteur);
  }
  if (piste) {
    std::string nom = piste->Nom;
    if (piste->Capo > 0) nom += " (Capo " + std::to_string(piste->Capo) + ")";
    if (!nom.empty()) out.push_back(nom);
  }
  if (!info.Instructions.empty()) out.push_back(info.Instructions);
  // The three blank lines come only after an author or instructions line; a title alone is
  // followed by its own two.
  if (!info.Auteur.empty() || !info.Instructions.empty()) {
    out.emplace_back();
    out.emplace_back();
    out.emplace_back();
  }
}

}  // namespace

int LargeurASCII(std::optional<int> saisie) {
  if (!saisie) return NBCOL_ASCII_DEFAUT;
  return std::clamp(*saisie, NBCOL_ASCII_MIN, NBCOL_ASCII_MAX);
}

std::vector<std::string> ExporterASCII(const cPartition& score, int piste, int nbCol) {
  // The int converts to a filled optional, so the value is always clamped and the default never
  // applies here.
  nbCol = LargeurASCII(nbCol);
  std::vector<std::string> out;
  const cPiste* p = score.Piste(piste);
  Entete(score, p, nbCol, out);
  // An unknown track still yields the title and author lines.
  if (!p) return out;
  Exporteur(score, *p, nbCol).Corps(out);
  return out;
}

std::string NomFichierASCIIPropose(const cPartition& score) {
  if (!score.NomFichier.empty()) {
    // Only the extension changes, and the directory stays: "dir/song.gp5" becomes "dir/song.tab".
    return std::filesystem::path(score.NomFichier).replace_extension(".tab").string();
  }
  return score.Informations.Titre + ".tab";
}

bool EnregistrerASCII(const std::filesystem::path& fichier, const std::vector<std::string>& lignes,
                      std::string* cleErreur) {
  // The message key is set only when the caller passed somewhere to put it.
  auto echec = [&] {
    if (cleErreur) *cleErreur = CLE_ECRITURE_ASCII_IMPOSSIBLE;
    return false;
  };
  std::string texte;
  for (const std::string& l : lignes) {
    texte += l;
    texte += '\n';
  }
  if (!WriteFileAtomically(fichier, texte)) return echec();
  return true;
}

}  // namespace fw
