// MIDI import: track listing, title / tempo / time signatures, quick import.
#include "midi/Import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

#include "midi/Generator.h"
#include "model/TextEncoding.h"
#include "model/Rounding.h"
#include "model/Texts.h"
#include "tools/TuningLibrary.h"

namespace fw {

const std::array<std::string_view, 10> kPhrasesRapport = {
    "track #1 #2: 1 note read, #4 written",
    "track #1 #2: #3 notes read, #4 written",
    "tuned #1 for its lowest notes",
    "#1 moved by octaves into the instrument's range",
    "#1 struck twice at once, kept once",
    "not placed:",
    "#1 with no free string low enough",
    "#1 more at once than the strings",
    "#1 no string could play",
    "#1 lost to the grid or the measure limit",
};

std::vector<AccordageCandidat> CandidatsBibliotheque(const std::string& contenu) {
  std::vector<AccordageCandidat> r;
  for (int n = 1; n <= MAX_CORDES; ++n)
    for (AccordageNomme& a : AccordagesDeLaBibliotheque(contenu, n)) r.push_back({a.Nom, std::move(a.Notes)});
  return r;
}

namespace {

std::string Remplacer(std::string texte, std::initializer_list<std::string> valeurs) {
  int n = 1;
  for (const std::string& v : valeurs) {
    const std::string cle = "#" + std::to_string(n++);
    if (const size_t pos = texte.find(cle); pos != std::string::npos) texte.replace(pos, cle.size(), v);
  }
  return texte;
}

}  // namespace

std::vector<std::string> DecrireRapports(const std::vector<RapportImportPiste>& rapports, const TexteRapport& texte,
                                         int* perdues) {
  const auto phrase = [&](int numero, std::initializer_list<std::string> valeurs) {
    const std::string_view builtIn = kPhrasesRapport[static_cast<size_t>(numero - 1)];
    return Remplacer(texte ? texte(numero, builtIn) : std::string(builtIn), valeurs);
  };
  const auto n = [](int v) { return std::to_string(v); };
  std::vector<std::string> lignes;
  int total = 0;
  for (const RapportImportPiste& r : rapports) {
    const int connues = r.HorsEtendue + r.TropDeNotes + r.NonPlacees;
    const int autres = std::max(0, r.NotesLues - r.Doublons - r.Ecrites - connues);
    total += connues + autres;
    if (connues + autres + r.Doublons + r.Repliees == 0 && r.Accordage.empty()) continue;
    std::string l = phrase(r.NotesLues == 1 ? 1 : 2, {n(r.Piste), "\"" + r.Nom + "\"", n(r.NotesLues), n(r.Ecrites)});
    if (!r.Accordage.empty()) l += "; " + phrase(3, {r.Accordage});
    if (r.Repliees) l += "; " + phrase(4, {n(r.Repliees)});
    if (r.Doublons) l += "; " + phrase(5, {n(r.Doublons)});
    std::vector<std::string> pertes;
    if (r.HorsEtendue) pertes.push_back(phrase(7, {n(r.HorsEtendue)}));
    if (r.TropDeNotes) pertes.push_back(phrase(8, {n(r.TropDeNotes)}));
    if (r.NonPlacees) pertes.push_back(phrase(9, {n(r.NonPlacees)}));
    if (autres) pertes.push_back(phrase(10, {n(autres)}));
    if (!pertes.empty()) {
      l += "; " + phrase(6, {});
      for (size_t i = 0; i < pertes.size(); ++i) l += (i ? ", " : " ") + pertes[i];
    }
    lignes.push_back(std::move(l));
  }
  if (perdues) *perdues = total;
  return lignes;
}

bool cImportMidi::ListerPistesMidi(const std::string& chemin) {
  SmfLecture r = LireSmfFichier(chemin);
  Chemin = chemin;
  if (!r.Fichier) {
    Erreur = r.Erreur;
    Detail = r.Detail;
    return false;
  }
  Fichier = std::move(*r.Fichier);
  return Lister();
}

bool cImportMidi::ListerPistesMidi(std::span<const uint8_t> octets, const std::string& nom) {
  SmfLecture r = LireSmf(octets);
  Chemin = nom;
  if (!r.Fichier) {
    Erreur = r.Erreur;
    Detail = r.Detail;
    return false;
  }
  Fichier = std::move(*r.Fichier);
  return Lister();
}

bool cImportMidi::Lister() {
  Entrees.clear();
  Erreur.clear();
  Detail.clear();
  if (Fichier.Format == 1) {
    // Track 0 is normally the tempo map; a file that puts notes there
    // (a whole song in its first track, or a melody) lists it too.
    const bool notesEnPiste0 =
        !Fichier.Pistes.empty() &&
        std::any_of(Fichier.Pistes[0].Evenements.begin(), Fichier.Pistes[0].Evenements.end(),
                    [](const SmfEvenement& e) { return (e.Status & 0xF0) == 0x90 && e.Data2 > 0; });
    for (size_t t = notesEnPiste0 ? 0 : 1; t < Fichier.Pistes.size(); ++t) {
      EntreeMidi e;
      e.Piste = static_cast<int>(t);
      for (const SmfMeta& m : Fichier.Pistes[t].Metas)
        if (m.Type == META_NOM_PISTE) {
          e.Nom = DecodeTextFile(m.Donnees);
          break;
        }
      Entrees.push_back(std::move(e));
    }
  } else if (!Fichier.Pistes.empty()) {
    bool vu[16] = {};
    for (const SmfEvenement& e : Fichier.Pistes[0].Evenements) {
      if ((e.Status & 0xF0) != 0x90 || e.Data2 == 0) continue;
      const int c = e.Status & 0x0F;
      if (vu[c]) continue;
      vu[c] = true;
      EntreeMidi en;
      en.Piste = 0;
      en.Canal = c + 1;
      en.Nom = Traduire("Gene-Piste") + " " + std::to_string(c + 1);
      Entrees.push_back(std::move(en));
    }
  }
  return true;
}

void cImportMidi::ImporterSignatures(cPartition& score) {
  Tempos.clear();
  if (Fichier.Pistes.empty()) return;
  const SmfPiste& p0 = Fichier.Pistes[0];
  bool titre = false, premierTempo = true;
  for (const SmfMeta& m : p0.Metas) {
    if (m.Type == META_NOM_PISTE && !titre) {
      score.Informations.Titre = DecodeTextFile(m.Donnees);
      titre = true;
    } else if (m.Type == META_TEMPO && m.Donnees.size() >= 3) {
      const auto* o = reinterpret_cast<const uint8_t*>(m.Donnees.data());
      const int64_t mu = o[0] * 65536 + o[1] * 256 + o[2];
      if (mu <= 0) continue;  // a zero tempo would divide by zero; such an event is ignored
      const int T = static_cast<int>(Trunc(60000000.0 / static_cast<double>(mu)));
      if (premierTempo) {
        score.Tempo = T;
        premierTempo = false;
      } else {
        Tempos.push_back({TempsImport(m.Temps), TempoVersOctets(T)});
      }
    }
  }
  if (!titre && score.Informations.Titre.empty()) {
    std::string nom = std::filesystem::path(Chemin).filename().string();
    if (nom.size() >= 4) nom.resize(nom.size() - 4);
    if (!nom.empty()) nom[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nom[0])));
    score.Informations.Titre = nom;
  }
  // Time and key signatures, wherever the file keeps them: most files put
  // them in track 0, some in the track of the first instrument.
  std::vector<const SmfMeta*> signatures, tonalites;
  for (const SmfPiste& piste : Fichier.Pistes)
    for (const SmfMeta& m : piste.Metas) {
      if (m.Type == META_SIGNATURE && m.Donnees.size() >= 2) signatures.push_back(&m);
      if (m.Type == META_TONALITE && m.Donnees.size() >= 2) tonalites.push_back(&m);
    }
  auto parTemps = [](const SmfMeta* a, const SmfMeta* b) { return a->Temps < b->Temps; };
  std::stable_sort(signatures.begin(), signatures.end(), parTemps);
  std::stable_sort(tonalites.begin(), tonalites.end(), parTemps);
  // The first measure that starts at or after time t (measures are appended
  // as needed); 0 when the score has no room.
  auto mesureAuTemps = [&](double t) {
    double debut = 0;
    int mesure = 1;
    for (;; ++mesure) {
      if (mesure > score.NbMesures()) {
        if (!score.InsererMesureApres(score.NbMesures())) break;
        score.ReinitialiserMesure(score.NbMesures());
      }
      if (debut >= t - 1e-6) break;
      debut += score.Mesure(mesure)->DureeMesure;
    }
    return mesure > score.NbMesures() ? 0 : mesure;
  };
  for (const SmfMeta* m : signatures) {
    const int n = static_cast<uint8_t>(m->Donnees[0]);
    const int puissance = static_cast<uint8_t>(m->Donnees[1]);
    // Values a measure header cannot hold are ignored rather than wrapped.
    if (n < 1 || n > 32 || puissance > 6) continue;
    const int mesure = mesureAuTemps(TempsImport(m->Temps));
    if (mesure == 0) continue;
    for (int k = mesure; k <= score.NbMesures(); ++k) {
      cMesure& h = *score.Mesure(k);
      h.SignNum = static_cast<uint8_t>(n);
      h.SignDen = static_cast<uint8_t>(RoundHalfEven(std::pow(2.0, puissance)));
      h.CalculerDuree();
    }
  }
  for (const SmfMeta* m : tonalites) {
    const int sf = static_cast<int8_t>(m->Donnees[0]);
    const int mi = static_cast<uint8_t>(m->Donnees[1]);
    if (sf < -7 || sf > 7 || mi > 1) continue;
    const int mesure = mesureAuTemps(TempsImport(m->Temps));
    if (mesure == 0) continue;
    for (int k = mesure; k <= score.NbMesures(); ++k) {
      score.Mesure(k)->Tonalite = static_cast<int8_t>(sf);
      score.Mesure(k)->TonaliteMode = static_cast<uint8_t>(mi);
    }
    if (mesure == 1) score.Tonalite = sf;
  }
  score.RecalculerRemplissages();
}

namespace {

std::string Majuscules(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Channels for a new non-drum track of the quick import.
std::pair<int, int> CanauxImport(const cPartition& score, int piste, bool deuxCanaux) {
  const cPiste& p = *score.Piste(piste);
  bool utilise[17] = {};
  for (int t = 1; t <= score.NbPistes(); ++t) {
    const cPiste& q = *score.Piste(t);
    if (t == piste || q.Port != p.Port) continue;
    if (q.Channel >= 1 && q.Channel <= 16) utilise[q.Channel] = true;
    if (q.ChannelE >= 1 && q.ChannelE <= 16) utilise[q.ChannelE] = true;
  }
  auto libre = [&](int sauf) {
    for (int c = 1; c <= 16; ++c)
      if (c != 10 && c != sauf && !utilise[c]) return c;
    return 0;
  };
  const int c = libre(0);
  if (c == 0) {
    const cPiste& courante = *score.Piste(score.NumPisteEC);
    if (courante.Channel != 10) return {courante.Channel, courante.ChannelE};
    for (int t = 1; t <= score.NbPistes(); ++t) {
      const cPiste& q = *score.Piste(t);
      if (!q.Batterie && q.Channel != 10) return {q.Channel, q.ChannelE};
    }
    return {courante.Channel, courante.ChannelE};
  }
  if (!deuxCanaux) return {c, c};
  const int e = libre(c);
  return {c, e == 0 ? c : e};
}

// The notes of a track as the tuning choice sees them: the keys struck at
// each time.
using AccordsTrack = std::vector<std::vector<int>>;

// How many of the notes a tuning (lowest string first) can play, chord by
// chord: each note of a chord needs a string of its own that reaches it, so
// a tuning that reaches every key but not every chord counts the notes it
// loses (a matching of keys to strings, grown by augmenting paths).
int NotesJouables(const AccordsTrack& accords, const std::vector<int>& cordes, int capo, int nbFrets) {
  const int n = static_cast<int>(cordes.size());
  const auto joue = [&](int cle, int s) {
    const int f = cle - cordes[static_cast<size_t>(s)] - capo;
    return f >= 0 && f <= nbFrets;
  };
  int total = 0;
  std::array<int, MAX_CORDES> proprietaire{};
  for (const std::vector<int>& cles : accords) {
    proprietaire.fill(-1);
    std::function<bool(int, unsigned&)> augmenter = [&](int j, unsigned& vues) {
      for (int s = 0; s < n; ++s) {
        if ((vues & (1u << s)) || !joue(cles[static_cast<size_t>(j)], s)) continue;
        vues |= 1u << s;
        if (proprietaire[static_cast<size_t>(s)] < 0 || augmenter(proprietaire[static_cast<size_t>(s)], vues)) {
          proprietaire[static_cast<size_t>(s)] = j;
          return true;
        }
      }
      return false;
    };
    for (int j = 0; j < static_cast<int>(cles.size()); ++j) {
      unsigned vues = 0;
      if (augmenter(j, vues)) ++total;
    }
  }
  return total;
}

// The library tuning that plays the most of the track's notes, chords
// checked, when the track's own tuning leaves some below its lowest string;
// nullptr to keep it. On a tie the tuning closest to the track's wins (drop D
// before D standard). Only retunings count: no string of the candidate is
// more than a fourth away.
const AccordageCandidat* MeilleurAccordage(const cPiste& p, const AccordsTrack& accords,
                                           const std::vector<AccordageCandidat>& accordages) {
  const int n = std::clamp(p.NbCordes, 1, MAX_CORDES);
  const int nbFrets = std::clamp(p.NbFrets, 0, 30);
  std::vector<int> actuel(static_cast<size_t>(n));
  for (int s = 0; s < n; ++s) actuel[static_cast<size_t>(n - 1 - s)] = p.Accordage[static_cast<size_t>(s)];
  const int basActuel = *std::min_element(actuel.begin(), actuel.end()) + p.Capo;
  bool tropBas = false;
  for (const auto& cles : accords)
    for (int c : cles) tropBas = tropBas || c < basActuel;
  if (!tropBas) return nullptr;
  const AccordageCandidat* meilleur = nullptr;
  int meilleurCompte = NotesJouables(accords, actuel, p.Capo, nbFrets), meilleurEcart = 0;
  for (const AccordageCandidat& a : accordages) {
    if (static_cast<int>(a.Notes.size()) != n) continue;
    // A retuning of the same instrument, not another one: no string moves
    // by more than a fourth (a guitar does not become a six-string bass).
    int ecart = 0, plusGrand = 0;
    for (int s = 0; s < n; ++s) {
      const int d = std::abs(a.Notes[static_cast<size_t>(s)] - actuel[static_cast<size_t>(s)]);
      ecart += d;
      plusGrand = std::max(plusGrand, d);
    }
    if (plusGrand > 5) continue;
    const int compte = NotesJouables(accords, a.Notes, p.Capo, nbFrets);
    if (compte > meilleurCompte || (meilleur && compte == meilleurCompte && ecart < meilleurEcart)) {
      meilleur = &a;
      meilleurCompte = compte;
      meilleurEcart = ecart;
    }
  }
  return meilleur;
}

}  // namespace

int cImportMidi::ImportRapide(cPartition& score, const OptionsImport& options, const PlacementImport& placement,
                              ProgressionImport* progression, const cInformations& defauts) {
  std::vector<int> cochees;
  for (size_t i = 0; i < Entrees.size(); ++i)
    if (Entrees[i].Cochee) cochees.push_back(static_cast<int>(i));
  if (cochees.empty()) {
    Erreur = "MidiImp-AucunePisteSelectionnee";
    Detail = "no track is selected";
    return 0;
  }
  Rapports.clear();
  score.NewScore(defauts);
  ImporterSignatures(score);
  int total = 0;
  bool premiere = true;
  for (int i : cochees) {
    int t = score.NumPisteEC;
    if (!premiere) {
      if (!score.InsererPisteApres(t)) break;  // the track limit is reached
      ++t;
      score.ReinitialiserPiste(t, false);
      score.Renumeroter();
    }
    cPiste& p = *score.Piste(t);
    std::string accordage;
    const std::string nom = Majuscules(Entrees[static_cast<size_t>(i)].Nom);
    p.Port = 1;
    if (nom.find("DRUM") != std::string::npos || nom.find("PERCU") != std::string::npos ||
        nom.find("BATT") != std::string::npos) {
      p.Batterie = true;
      p.Channel = p.ChannelE = 10;
      p.NbCordes = 6;
      p.Accordage = {0, 0, 0, 0, 0, 0, -1};
      p.NbFrets = 87;
      p.Capo = 0;
      p.Couleur = 0xFF0000;
    } else {
      if (nom.find("BASS") != std::string::npos) {
        p.NbCordes = 4;
        p.Accordage = {43, 38, 33, 28, -1, -1, -1};
        p.NbFrets = 24;
        p.Couleur = 0x00FFFF;
      } else if (nom.find("BANJO") != std::string::npos) {
        p.NbCordes = 5;
        p.Accordage = {62, 59, 55, 50, 67, -1, -1};
        p.NbFrets = 24;
        p.Couleur = 0x0000FF;
      }
      auto [c, e] = CanauxImport(score, t, options.DeuxCanaux);
      p.Channel = c;
      p.ChannelE = e;
      if (!options.Accordages.empty()) {
        const EntreeMidi& en = Entrees[static_cast<size_t>(i)];
        // The keys struck together, chord by chord (a key struck twice at
        // one time counts once, as the import keeps it once).
        AccordsTrack accords;
        uint64_t temps = 0;
        if (en.Piste >= 0 && en.Piste < static_cast<int>(Fichier.Pistes.size()))
          for (const SmfEvenement& ev : Fichier.Pistes[static_cast<size_t>(en.Piste)].Evenements) {
            if ((ev.Status & 0xF0) != 0x90 || ev.Data2 == 0 || (en.Canal != 0 && (ev.Status & 0x0F) != en.Canal - 1))
              continue;
            if (accords.empty() || ev.Temps != temps) accords.emplace_back();
            temps = ev.Temps;
            const int cle = ev.Data1 - (options.OctaveInferieure ? 12 : 0);
            if (std::find(accords.back().begin(), accords.back().end(), cle) == accords.back().end())
              accords.back().push_back(cle);
          }
        if (const AccordageCandidat* a = MeilleurAccordage(p, accords, options.Accordages)) {
          accordage = a->Nom;
          const int n = static_cast<int>(a->Notes.size());
          for (int s = 0; s < n; ++s) p.Accordage[static_cast<size_t>(s)] = a->Notes[static_cast<size_t>(n - 1 - s)];
        }
      }
    }
    score.ReinitialiserPiste(t, true);  // the measures follow the new string count
    score.NumPisteEC = t;
    const int n = ImporterPistes(score, t, {i}, options, placement, progression);
    if (!Rapports.empty()) Rapports.back().Accordage = accordage;
    total += n;
    if (n == 0 && !premiere) {
      if (!Rapports.empty()) Rapports.pop_back();
      score.SupprimerPiste(t);
      score.Renumeroter();
      score.NumPisteEC = t - 1;
    }
    premiere = false;
  }
  // Every track is in: signature changes past the last note have nothing
  // left to serve.
  SupprimerMesuresVidesFinales(score, false);
  score.NumPisteEC = 1;
  score.NumMesureEC = 1;
  score.NumAccordEC = 1;
  for (auto& e : Entrees) e.Cochee = false;
  return total;
}

}  // namespace fw
