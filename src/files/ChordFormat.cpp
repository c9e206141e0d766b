/*
 * Reads and writes chord records of the score format in two layouts: the full record, with
 * byte-wide note fields, seven strings and five barre slots, and the older record used before
 * VERSION_400, whose note fields are 32-bit integers, with six strings and two barre slots.
 * LireAccordFichier and EcrireAccordFichier choose the form from a leading format byte and the
 * file version: 1 is a full record, 0 is only a name, a base fret and frets. The list functions
 * wrap these with a count bounded by MAX_CHORDLIST. DeriverBarres adds barres that it finds in a
 * chord's frets.
 */
#include "files/ChordFormat.h"

#include <algorithm>

#include "files/ScoreFormat.h"
#include "model/Score.h"

namespace fw::files {

namespace {

// The barre slots of each layout; a larger count is damage when read and is clamped when written.
constexpr int kBarresMax = 5;
constexpr int kBarresMaxV3 = 2;

std::string LireNomEnregistrement(ByteReader& r) {
  return LireChaineCourte(r, LARGEUR_NOM_ACCORD);
}

uint8_t NombreBarres(uint8_t n, int max) {
  if (n > max) throw DamagedFile("a chord has more barres than its record holds");
  return n;
}

}  // namespace

ChordRecord LireChordRecord(ByteReader& r) {
  // Checking the whole fixed size first makes a short record fail before any field is filled.
  r.Exiger(ChordRecord::kTailleFichier);
  ChordRecord c;
  c.Diese = r.Octet();
  for (auto& b : c.Inutilise1) b = r.Octet();
  c.Tonique = r.Octet();
  c.TypeAccord = r.Octet();
  c.Extension = r.Octet();
  c.Basse = r.Entier();
  c.AlterationExtension = r.Entier();
  c.Add = r.Octet();
  c.Nom = LireNomEnregistrement(r);
  for (auto& b : c.Inutilise2) b = r.Octet();
  c.AlterationQuinte = r.Octet();
  c.AlterationNeuvieme = r.Octet();
  c.AlterationOnzieme = r.Octet();
  c.Frette = r.Entier();
  for (auto& f : c.Cases) f = r.Entier();
  c.NbBarres = NombreBarres(r.Octet(), kBarresMax);
  for (auto& b : c.BarreCase) b = r.Octet();
  for (auto& b : c.BarreDebut) b = r.Octet();
  for (auto& b : c.BarreFin) b = r.Octet();
  for (auto& b : c.TonsAbsents) b = r.Octet();
  c.Inutilise3 = r.Octet();
  for (auto& b : c.Doigte) b = r.Octet();
  c.AfficherDoigte = r.Octet();
  return c;
}

void EcrireChordRecord(ByteWriter& w, const ChordRecord& c) {
  w.Octet(c.Diese);
  for (auto b : c.Inutilise1) w.Octet(b);
  w.Octet(c.Tonique);
  w.Octet(c.TypeAccord);
  w.Octet(c.Extension);
  w.Entier(c.Basse);
  w.Entier(c.AlterationExtension);
  w.Octet(c.Add);
  EcrireChaineCourte(w, c.Nom, LARGEUR_NOM_ACCORD);
  for (auto b : c.Inutilise2) w.Octet(b);
  w.Octet(c.AlterationQuinte);
  w.Octet(c.AlterationNeuvieme);
  w.Octet(c.AlterationOnzieme);
  w.Entier(c.Frette);
  for (auto f : c.Cases) w.Entier(f);
  w.Octet(std::min<uint8_t>(c.NbBarres, kBarresMax));
  for (auto b : c.BarreCase) w.Octet(b);
  for (auto b : c.BarreDebut) w.Octet(b);
  for (auto b : c.BarreFin) w.Octet(b);
  for (auto b : c.TonsAbsents) w.Octet(b);
  w.Octet(c.Inutilise3);
  for (auto b : c.Doigte) w.Octet(b);
  w.Octet(c.AfficherDoigte);
}

ChordRecord LireChordRecordV3(ByteReader& r) {
  r.Exiger(TAILLE_ACCORD_V3);
  ChordRecord c;
  c.Diese = r.Octet();
  for (auto& b : c.Inutilise1) b = r.Octet();
  // The old layout stores these fields as 32-bit integers; the cast keeps only the low byte.
  c.Tonique = static_cast<uint8_t>(r.Entier());
  c.TypeAccord = static_cast<uint8_t>(r.Entier());
  c.Extension = static_cast<uint8_t>(r.Entier());
  c.Basse = r.Entier();
  c.AlterationExtension = r.Entier();
  c.Add = r.Octet();
  c.Nom = LireNomEnregistrement(r);
  for (auto& b : c.Inutilise2) b = r.Octet();
  c.AlterationQuinte = static_cast<uint8_t>(r.Entier());
  c.AlterationNeuvieme = static_cast<uint8_t>(r.Entier());
  c.AlterationOnzieme = static_cast<uint8_t>(r.Entier());
  c.Frette = r.Entier();
  // This layout holds six strings; the seventh gets -1, the value the rest of this code treats as
  // an unplayed string.
  for (int s = 0; s < 6; ++s) c.Cases[s] = r.Entier();
  c.Cases[6] = -1;
  c.NbBarres = NombreBarres(r.Octet(), kBarresMaxV3);
  // Three bytes follow the count byte; the writer fills them with zeros.
  r.Sauter(3);
  for (int b = 0; b < kBarresMaxV3; ++b) c.BarreCase[b] = static_cast<uint8_t>(r.Entier());
  for (int b = 0; b < kBarresMaxV3; ++b) c.BarreDebut[b] = static_cast<uint8_t>(r.Entier());
  for (int b = 0; b < kBarresMaxV3; ++b) c.BarreFin[b] = static_cast<uint8_t>(r.Entier());
  for (auto& b : c.TonsAbsents) b = r.Octet();
  c.Inutilise3 = r.Octet();
  // The old layout has no fingering, so every fingering slot gets 254 and the fingering is hidden.
  c.Doigte.fill(254);
  c.AfficherDoigte = 0;
  return c;
}

void EcrireChordRecordV3(ByteWriter& w, const ChordRecord& c) {
  w.Octet(c.Diese);
  for (auto b : c.Inutilise1) w.Octet(b);
  w.Entier(c.Tonique);
  w.Entier(c.TypeAccord);
  w.Entier(c.Extension);
  w.Entier(c.Basse);
  w.Entier(c.AlterationExtension);
  w.Octet(c.Add);
  EcrireChaineCourte(w, c.Nom, LARGEUR_NOM_ACCORD);
  for (auto b : c.Inutilise2) w.Octet(b);
  w.Entier(c.AlterationQuinte);
  w.Entier(c.AlterationNeuvieme);
  w.Entier(c.AlterationOnzieme);
  w.Entier(c.Frette);
  for (int s = 0; s < 6; ++s) w.Entier(c.Cases[s]);
  int n = std::min<int>(c.NbBarres, kBarresMaxV3);
  w.Octet(static_cast<uint8_t>(n));
  w.Zeros(3);
  // Slots past the written count go out as 0, so no stale barre data lands in the file.
  for (int b = 0; b < kBarresMaxV3; ++b) w.Entier(b < n ? c.BarreCase[b] : 0);
  for (int b = 0; b < kBarresMaxV3; ++b) w.Entier(b < n ? c.BarreDebut[b] : 0);
  for (int b = 0; b < kBarresMaxV3; ++b) w.Entier(b < n ? c.BarreFin[b] : 0);
  for (auto b : c.TonsAbsents) w.Octet(b);
  w.Octet(c.Inutilise3);
}

ChordRecord LireAccordFichier(ByteReader& r, int version) {
  uint8_t format = r.Octet();
  // With format 1, the version decides which layout follows.
  if (format == 1) return version >= VERSION_400 ? LireChordRecord(r) : LireChordRecordV3(r);
  if (format != 0) throw DamagedFile("unknown chord format");
  ChordRecord c;
  // With format 0, frets follow only when the base fret is above 0; files from VERSION_406 on
  // carry seven of them, older files six.
  c.Nom = LireChainePrefixee(r, LARGEUR_NOM_ACCORD);
  c.Frette = r.Entier();
  if (c.Frette > 0) {
    int cordes = version >= VERSION_406 ? 7 : 6;
    for (int s = 0; s < cordes; ++s) c.Cases[s] = r.Entier();
  }
  return c;
}

void EcrireAccordFichier(ByteWriter& w, const ChordRecord& c, int version) {
  if (version >= VERSION_400) {
    w.Octet(1);
    EcrireChordRecord(w, c);
    return;
  }
  // A chord whose Tonique is not 12 needs the full old record; with 12, the short form is enough.
  if (c.Tonique != 12) {
    w.Octet(1);
    EcrireChordRecordV3(w, c);
    return;
  }
  // The old form: frets follow only a base fret above 0, so a chord with
  // frets always goes out with a base fret of at least 1.
  w.Octet(0);
  EcrireChainePrefixee(w, c.Nom, LARGEUR_NOM_ACCORD);
  // When no string is played, a base fret of 0 tells the reader that no frets follow. For example,
  // frets {0,2,2,1,0,0} with base fret 0 go out as base fret 1.
  bool aucune = std::all_of(c.Cases.begin(), c.Cases.end(), [](int32_t f) { return f == -1; });
  if (aucune) {
    w.Entier(0);
    return;
  }
  w.Entier(std::max<int32_t>(c.Frette, 1));
  for (int s = 0; s < 6; ++s) w.Entier(c.Cases[s]);
}

std::vector<ChordRecord> LireListeAccords(ByteReader& r, int version) {
  int32_t n = r.Entier();
  // The count is checked before reserve, so a damaged count cannot ask for a huge allocation.
  if (n < 0 || n > MAX_CHORDLIST) throw DamagedFile("the chord list holds more chords than allowed");
  std::vector<ChordRecord> liste;
  liste.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) liste.push_back(LireAccordFichier(r, version));
  return liste;
}

void EcrireListeAccords(ByteWriter& w, const std::vector<ChordRecord>& liste, int version) {
  // At most MAX_CHORDLIST chords are written, so the reader accepts everything written here.
  int n = std::min<int>(static_cast<int>(liste.size()), MAX_CHORDLIST);
  w.Entier(n);
  for (int i = 0; i < n; ++i) EcrireAccordFichier(w, liste[static_cast<size_t>(i)], version);
}

// Runs only when more than three of the first six strings are played, and stops once two barres
// exist. Each candidate fret is the base fret plus 0..4. A fret qualifies when at least two
// strings are reached at it in a scan from string 1 that stops at the first played string with a
// lower fret. The barre then spans string 1 to the last string reached. For base 1 and frets
// {1,3,3,2,1,1}, fret 1 gives a barre over strings 1..6; fret 3 fails because string 1 is lower.
void DeriverBarres(ChordRecord& c) {
  int jouees = 0;
  for (int s = 0; s < 6; ++s) jouees += c.Cases[s] >= 0 ? 1 : 0;
  if (jouees <= 3) return;
  for (int j = 1; j <= 5 && c.NbBarres < 2; ++j) {
    // Wide arithmetic: the base fret comes from the file as is.
    int64_t niveau = int64_t{c.Frette} + j - 1;
    // A barre's fret is stored in a byte, so levels outside 0..255 are skipped.
    if (niveau < 0 || niveau > 255) continue;  // a barre's fret is a byte
    int tenues = 0;
    for (int s = 0; s < 6; ++s) tenues += c.Cases[s] == niveau ? 1 : 0;
    if (tenues < 2) continue;
    int rencontres = 0;
    int derniere = 0;
    for (int s = 0; s < 6; ++s) {
      int32_t f = c.Cases[s];
      if (f < 0) continue;
      if (f < niveau) break;
      if (f == niveau) {
        ++rencontres;
        derniere = s + 1;
      }
    }
    if (rencontres < 2) continue;
    c.BarreCase[c.NbBarres] = static_cast<uint8_t>(niveau);
    c.BarreDebut[c.NbBarres] = 1;
    c.BarreFin[c.NbBarres] = static_cast<uint8_t>(derniere);
    ++c.NbBarres;
  }
}

}  // namespace fw::files
