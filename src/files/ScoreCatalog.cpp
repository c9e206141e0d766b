/*
 * Sorts files into four kinds by extension, walks a folder tree for the files of those kinds, and
 * sums each one up in a FicheFichier for the browser list. LireFiche picks a reader by kind. Score
 * files parse only a header, first from a short start and then whole if needed. MIDI files are
 * scanned for notes, tempo, signature and title. Text files are kept only if they hold a tab
 * staff, and XML files only if they are MusicXML. LireFichierListe later loads a chosen file whole
 * into a cPartition, and kTaillePartitionMax caps the bytes both paths read.
 */
#include "files/ScoreCatalog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>

#include "files/AsciiTabImport.h"
#include "files/MusicXml.h"
#include "files/ScoreFiles.h"
#include "files/ScoreReader.h"
#include "midi/Import.h"
#include "midi/Smf.h"
#include "tools/StringPlacement.h"

namespace fw::files {

namespace fs = std::filesystem;

namespace {

std::string Minuscules(std::string s) {
  // Each byte goes through unsigned char so tolower stays defined for bytes above 0x7F; extension
  // matches rely on this.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// At most `max` bytes from the start of the file; nothing when it cannot be read.
std::optional<std::string> Debut(const fs::path& chemin, size_t max) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return std::nullopt;
  // The buffer is sized for `max` and shrunk below to the count actually read, so a shorter or
  // empty file yields just its bytes.
  std::string octets(max, '\0');
  in.read(octets.data(), static_cast<std::streamsize>(max));
  // A short read sets only eofbit and failbit, the normal case here; only badbit makes the file
  // unreadable.
  if (in.bad()) return std::nullopt;
  octets.resize(static_cast<size_t>(in.gcount()));
  return octets;
}

// Most score files hold their header in the first few kilobytes; a long
// notice or long lyrics need more, and then the file is read whole.
constexpr size_t kDebutPartition = 64 * 1024;
// Largest score file read whole, 64 MiB; it bounds both the header retry in FichePartition and the
// full read in LireFichierListe.
constexpr size_t kTaillePartitionMax = 64u * 1024u * 1024u;

void FichePartition(const fs::path& chemin, FicheFichier& f) {
  std::error_code ec;
  // When the size cannot be found, `ec` stays set and the whole-file retry below is not tried.
  const auto taille = fs::file_size(chemin, ec);
  std::optional<std::string> octets = Debut(chemin, kDebutPartition);
  EnteteFichier e;
  LoadResult r;
  if (octets) r = LireEntete(*octets, e);
  // Only an Incorrect status triggers the retry, and only if the file is longer than what was read
  // and within the cap; any other failure is final.
  if (octets && r.Status == LoadStatus::Incorrect && !ec && taille > octets->size() && taille <= kTaillePartitionMax) {
    octets = Debut(chemin, static_cast<size_t>(taille));
    if (octets) r = LireEntete(*octets, e);
  }
  // A damaged entry keeps the file stem as its title and zero counts.
  if (!octets || r.Status != LoadStatus::Ok) {
    f.Endommage = true;
    return;
  }
  f.Version = e.Version;
  if (!e.Informations.Titre.empty()) f.Titre = e.Informations.Titre;
  f.Artiste = e.Informations.Artiste;
  f.Pistes = e.NbPistes;
  f.Mesures = e.NbMesures;
  f.Tempo = e.Tempo;
}

void FicheMidi(const fs::path& chemin, FicheFichier& f) {
  const SmfLecture l = LireSmfFichier(chemin.string());
  if (!l.Fichier) {
    f.Endommage = true;
    return;
  }
  const cFichierSmf& smf = *l.Fichier;
  uint64_t fin = 0;
  int num = 4, den = 4;
  bool tempoLu = false, signatureLue = false, titreLu = false;
  for (const SmfPiste& p : smf.Pistes) {
    // A track counts when it has a note-on (status 0x9n) with nonzero velocity, since a note-on of
    // velocity 0 acts as a note-off.
    const bool notes = std::any_of(p.Evenements.begin(), p.Evenements.end(),
                                   [](const SmfEvenement& e) { return (e.Status & 0xF0) == 0x90 && e.Data2 > 0; });
    if (notes) ++f.Pistes;
    // Each track's last event gives its end in ticks; the song ends at the latest of them.
    if (!p.Evenements.empty()) fin = std::max(fin, p.Evenements.back().Temps);
    for (const SmfMeta& m : p.Metas) {
      if (m.Type == META_TEMPO && !tempoLu && m.Donnees.size() == 3) {
        const auto o = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(m.Donnees[static_cast<size_t>(i)])); };
        // Three big-endian bytes give microseconds per quarter: 500000 gives 60000000 / 500000 +
        // 0.5, so 120 BPM. Only the first tempo meta counts, and a zero value is marked read but
        // sets nothing.
        const uint32_t us = (o(0) << 16) | (o(1) << 8) | o(2);
        if (us > 0) f.Tempo = static_cast<int>(60000000.0 / us + 0.5);
        tempoLu = true;
      } else if (m.Type == META_SIGNATURE && !signatureLue && m.Donnees.size() >= 2 && m.Donnees[1] < 7) {
        // The numerator is kept at least 1 and the denominator is a power of two: 6/8 is stored as
        // 6, 3 and gives 1 << 3 = 8. Only the first signature counts.
        num = std::max(1, static_cast<int>(static_cast<uint8_t>(m.Donnees[0])));
        den = 1 << static_cast<uint8_t>(m.Donnees[1]);
        signatureLue = true;
      } else if (m.Type == META_NOM_PISTE && !titreLu && smf.Format == 1 && &p == &smf.Pistes.front() &&
                 !m.Donnees.empty()) {
        // A format 1 file names the song in its first track, the tempo track.
        f.Titre = m.Donnees;
        titreLu = true;
      }
    }
  }
  if (f.Tempo == 0) f.Tempo = 120;  // the file format's default
  // Ticks per bar: at 480 ticks per quarter, a 3/4 bar is 480 * 4 * 3 / 4 = 1440 ticks.
  const double mesure = smf.Resolution * 4.0 * num / den;
  // The last note ends at or before the end of the last bar.
  if (fin > 0 && mesure > 0) f.Mesures = static_cast<int>(std::ceil(static_cast<double>(fin) / mesure));
}

// A text is a tablature when it holds a staff: three tab lines in a row
// that can each be a string.
bool ContientTablature(std::string_view texte) {
  int suite = 0;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find_first_of("\r\n", debut);
    if (fin == std::string_view::npos) fin = texte.size();
    const std::string_view ligne = texte.substr(debut, fin - debut);
    // The count of consecutive staff-like lines drops back to 0 at any other line.
    suite = EstLigneTab(ligne) && EstLigneCorde(ligne) ? suite + 1 : 0;
    if (suite >= 3) return true;
    debut = fin + 1;
  }
  return false;
}

bool FicheMusicXml(const fs::path& chemin, FicheFichier& f) {
  // An .mxl archive cannot be sniffed as text, so it always goes to the full reader.
  const bool archive = Minuscules(chemin.extension().string()) == ".mxl";
  if (!archive) {
    // Any XML document may be called .xml: only MusicXML scores are listed.
    const std::optional<std::string> debut = Debut(chemin, 4096);
    // If the start cannot be read, the sniff is skipped and the full read decides, marking the
    // entry damaged when that fails.
    if (debut && debut->find("<score-partwise") == std::string::npos &&
        debut->find("<score-timewise") == std::string::npos)
      return false;
  }
  cPartition score;
  RapportMusicXml rapport;
  std::string erreur;
  if (!LireFichierMusicXml(chemin, score, rapport, erreur)) {
    f.Endommage = true;
    // True even when damaged, so the file still appears in the list.
    return true;
  }
  if (!score.Informations.Titre.empty()) f.Titre = score.Informations.Titre;
  f.Artiste = score.Informations.Artiste;
  f.Pistes = score.NbPistes();
  f.Mesures = score.NbMesures();
  f.Tempo = score.Tempo;
  return true;
}

}  // namespace

std::optional<SorteFichier> SorteDepuisNom(const fs::path& chemin) {
  // A name with no extension gives an empty string and so no kind.
  const std::string e = Minuscules(chemin.extension().string());
  if (e == ".fw4" || e == ".fw3" || e == ".fwt") return SorteFichier::Partition;
  if (e == ".mid" || e == ".midi" || e == ".kar") return SorteFichier::Midi;
  if (e == ".tab" || e == ".txt") return SorteFichier::Tablature;
  if (e == ".musicxml" || e == ".xml" || e == ".mxl") return SorteFichier::MusicXml;
  return std::nullopt;
}

std::vector<fs::path> ListerFichiers(const fs::path& dossier, const std::function<bool()>& arreter) {
  std::vector<fs::path> fichiers;
  std::error_code ec;
  // The error_code overloads keep the walk from throwing; an error on opening or advancing ends
  // the loop with what was collected so far.
  fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, ec), fin;
  for (int n = 0; !ec && it != fin; it.increment(ec)) {
    // `n` counts entries of every kind, and only while a callback is set; the callback is polled
    // once per 64 entries, and stopping still returns the sorted partial list.
    if (arreter && ++n % 64 == 0 && arreter()) break;
    std::error_code e2;
    // An entry whose status cannot be read is treated as not a regular file.
    if (it->is_regular_file(e2) && SorteDepuisNom(it->path())) fichiers.push_back(it->path());
  }
  // Sorting makes the order independent of the order the directory walk yields.
  std::sort(fichiers.begin(), fichiers.end());
  return fichiers;
}

std::optional<FicheFichier> LireFiche(const fs::path& chemin) {
  const std::optional<SorteFichier> sorte = SorteDepuisNom(chemin);
  if (!sorte) return std::nullopt;
  FicheFichier f;
  f.Chemin = chemin;
  f.Sorte = *sorte;
  // The stem is the default title; readers replace it only with a non-empty one.
  f.Titre = chemin.stem().string();
  switch (*sorte) {
    case SorteFichier::Partition:
      FichePartition(chemin, f);
      break;
    case SorteFichier::Midi:
      FicheMidi(chemin, f);
      break;
    case SorteFichier::Tablature: {
      const std::optional<std::string> texte = LireFichierASCII(chemin);
      if (!texte) {
        f.Endommage = true;
      } else {
        // Readable text without a staff is not listed; text with one counts as one track.
        if (!ContientTablature(*texte)) return std::nullopt;
        f.Pistes = 1;
      }
      break;
    }
    case SorteFichier::MusicXml:
      if (!FicheMusicXml(chemin, f)) return std::nullopt;
      break;
  }
  return f;
}

bool LireFichierListe(const fs::path& chemin, cPartition& score, std::string& erreur) {
  const std::optional<SorteFichier> sorte = SorteDepuisNom(chemin);
  // The score is emptied before any kind is read.
  RecreerPartition(score, {});
  erreur.clear();
  // A name with an unknown extension is tried as a score file.
  switch (sorte.value_or(SorteFichier::Partition)) {
    case SorteFichier::Partition: {
      std::error_code ec;
      const auto taille = fs::file_size(chemin, ec);
      const std::optional<std::string> octets =
          ec || taille > kTaillePartitionMax ? std::nullopt : Debut(chemin, static_cast<size_t>(taille));
      if (!octets) {
        erreur = "cannot be read";
        return false;
      }
      if (LireScore(*octets, score).Status != LoadStatus::Ok) {
        // Emptied again so a failed parse leaves no partial score.
        RecreerPartition(score, {});
        erreur = "damaged or not a score file";
        return false;
      }
      return true;
    }
    case SorteFichier::Midi: {
      cImportMidi import;
      if (!import.ListerPistesMidi(chemin.string()) || import.Entrees.empty()) {
        erreur = import.Detail.empty() ? "no track to import" : import.Detail;
        return false;
      }
      OptionsImport options;
      options.GrillePosition = 0;  // chosen track by track
      import.ImportRapide(score, options, [](cPartition& s, int t, int a, int b, const std::function<void(int, int)>& p) {
        PlaceStrings(s, t, a, b, p);
      });
      if (!import.Erreur.empty()) erreur = import.Detail;
      return import.Erreur.empty();
    }
    case SorteFichier::Tablature: {
      const std::optional<std::string> texte = LireFichierASCII(chemin);
      if (!texte) {
        erreur = "cannot be read";
        return false;
      }
      // The text is imported into track 1 with default options; a result with zero chords counts
      // as failure too.
      const ResultatImportASCII r = ImporterASCII(score, 1, *texte, OptionsImportASCII{});
      if (r.Erreur != ErreurImportASCII::Aucune || r.NbAccords == 0) {
        RecreerPartition(score, {});
        erreur = "no tablature the import can read";
        return false;
      }
      return true;
    }
    case SorteFichier::MusicXml: {
      RapportMusicXml rapport;
      return LireFichierMusicXml(chemin, score, rapport, erreur);
    }
  }
  // Reached only for a value outside the enumerators.
  return false;
}

}  // namespace fw::files
