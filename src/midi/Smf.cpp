// Standard MIDI File reader and writer.
#include "midi/Smf.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/FileIo.h"

namespace fw {

namespace {

// A bounded cursor over the file's bytes: every read checks what is left.
class Lecteur {
 public:
  Lecteur(const uint8_t* debut, size_t taille) : p_(debut), fin_(debut + taille) {}
  size_t Reste() const { return static_cast<size_t>(fin_ - p_); }
  // At the end of the data it fails without moving.
  bool Octet(uint8_t& o) {
    if (p_ >= fin_) return false;
    o = *p_++;
    return true;
  }
  // Reads the next byte without consuming it.
  bool Regarder(uint8_t& o) const {
    if (p_ >= fin_) return false;
    o = *p_;
    return true;
  }
  // Reads n bytes big-endian: 00 00 01 E0 gives 480.
  bool Entier(int n, uint32_t& v) {
    if (Reste() < static_cast<size_t>(n)) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | *p_++;
    return true;
  }
  // Variable-length quantity: at most four bytes (28 bits), as the format allows.
  bool Vlq(uint32_t& v) {
    // Each byte adds 7 bits, and a set high bit means more bytes follow: 0x81 0x00 gives 128.
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t o;
      if (!Octet(o)) return false;
      v = (v << 7) | (o & 0x7F);
      if (!(o & 0x80)) return true;
    }
    // A fourth byte that still has its high bit set is refused.
    return false;
  }
  bool Sauter(size_t n) {
    if (Reste() < n) return false;
    p_ += n;
    return true;
  }
  const uint8_t* Position() const { return p_; }

 private:
  const uint8_t* p_;
  const uint8_t* fin_;
};

// Builds a failed result with an error key and a detail. FormatLu stays −1 unless the header's
// format is known.
SmfLecture Refus(const char* cle, std::string detail, int format = -1) {
  SmfLecture r;
  r.Erreur = cle;
  r.Detail = std::move(detail);
  r.FormatLu = format;
  return r;
}

// Program change and channel pressure take one data byte; every other channel status takes two.
int NbOctetsDonnees(uint8_t status) {
  uint8_t type = status & 0xF0;
  return (type == 0xC0 || type == 0xD0) ? 1 : 2;
}

// Reads one MTrk body. Returns an empty string on success, else what was wrong.
std::string LirePiste(const uint8_t* debut, size_t taille, SmfPiste& piste) {
  Lecteur l(debut, taille);
  // Deltas add up in 64 bits, so a long run of large deltas cannot wrap.
  uint64_t temps = 0;
  // 0 means no status has been seen yet, so a data byte here is refused.
  uint8_t courant = 0;  // running status
  // Events take at least two bytes each, so the counts stay bounded by the chunk.
  while (l.Reste() > 0) {
    uint32_t delta;
    if (!l.Vlq(delta)) return "bad delta time";
    temps += delta;
    uint8_t o;
    if (!l.Regarder(o)) return "event missing after a delta time";
    if (o == 0xFF) {
      l.Octet(o);
      uint8_t type;
      uint32_t longueur;
      if (!l.Octet(type)) return "truncated meta event";
      if (!l.Vlq(longueur)) return "bad meta event length";
      // The length is checked against the bytes left before the data is copied or skipped.
      if (longueur > l.Reste()) return "meta event runs past the end of its track";
      if (type == 0x2F) return {};  // end of track: the rest of the chunk is ignored
      // Only the track name, tempo, time signature and key signature meta events are kept; the
      // others are skipped.
      if (type == META_NOM_PISTE || type == META_TEMPO || type == META_SIGNATURE || type == META_TONALITE) {
        SmfMeta m;
        m.Temps = temps;
        m.Type = type;
        m.Donnees.assign(reinterpret_cast<const char*>(l.Position()), longueur);
        piste.Metas.push_back(std::move(m));
      }
      l.Sauter(longueur);
      continue;
    }
    if (o == 0xF0 || o == 0xF7) {  // sysex and escapes: skipped
      l.Octet(o);
      uint32_t longueur;
      if (!l.Vlq(longueur)) return "bad system exclusive length";
      if (!l.Sauter(longueur)) return "system exclusive event runs past the end of its track";
      continue;
    }
    // Any other status from F0 upward is refused.
    if (o >= 0xF0) return "status byte not allowed in a file";
    uint8_t status;
    // A status byte sets the running status; a data byte reuses the last one.
    if (o & 0x80) {
      l.Octet(status);
      courant = status;
    } else {
      if (courant == 0) return "data byte without a status";
      status = courant;
    }
    SmfEvenement e;
    e.Temps = temps;
    e.Status = status;
    if (!l.Octet(e.Data1)) return "truncated channel event";
    if (NbOctetsDonnees(status) == 2 && !l.Octet(e.Data2)) return "truncated channel event";
    // A data byte with bit 7 set is refused.
    if ((e.Data1 | e.Data2) & 0x80) return "status byte inside a channel event";
    piste.Evenements.push_back(e);
  }
  return {};  // a track without an end-of-track event is taken as it is
}

}  // namespace

SmfLecture LireSmf(std::span<const uint8_t> octets) {
  // The size is checked before anything else is read.
  if (octets.size() > kSmfTailleMax) return Refus(kSmfFichierNonReconnu, "file too large for a MIDI file");
  Lecteur l(octets.data(), octets.size());
  uint32_t id = 0, longueur = 0, format = 0, nbPistes = 0, division = 0;
  // The file must begin with the MThd chunk id.
  if (!l.Entier(4, id) || id != 0x4D546864) return Refus(kSmfFichierNonReconnu, "no MThd header");
  // The header must be at least 6 bytes long and must fit in the file.
  if (!l.Entier(4, longueur) || longueur < 6 || longueur > l.Reste())
    return Refus(kSmfFichierNonReconnu, "bad header length");
  // Header bytes beyond the first 6 are skipped, because reading resumes here.
  const uint8_t* suite = l.Position() + longueur;
  // These reads cannot fail, because the length was checked to be at least 6.
  l.Entier(2, format);
  l.Entier(2, nbPistes);
  l.Entier(2, division);
  l = Lecteur(suite, static_cast<size_t>(octets.data() + octets.size() - suite));
  const int fmt = static_cast<int>(format);
  // Only formats 0 and 1 are read.
  if (format > 1) {
    return Refus(kSmfFormatNonReconnu, "format " + std::to_string(format) + " is not supported", fmt);
  }
  int resolution;
  if (division & 0x8000) {
    // Time code division: frames per second times ticks per frame gives ticks
    // per second; a quarter note is half a second at the default tempo.
    int fps = -static_cast<int8_t>(division >> 8);
    int parFrame = static_cast<int>(division & 0xFF);
    // 29 frames per second is counted as 30.
    if (fps == 29) fps = 30;
    resolution = fps * parFrame / 2;
  } else {
    resolution = static_cast<int>(division);
  }
  // A metrical division of 0, or 0 ticks per frame, is refused.
  if (resolution <= 0) return Refus(kSmfFichierNonReconnu, "resolution of 0 ticks", fmt);
  // Each track chunk takes at least 8 bytes: a count the file cannot hold is refused.
  if (static_cast<uint64_t>(nbPistes) * 8 > l.Reste())
    return Refus(kSmfFichierNonReconnu, "the header announces more tracks than the file holds", fmt);
  if (format == 0 && nbPistes == 0) return Refus(kSmfFichierNonReconnu, "format 0 file without a track", fmt);

  cFichierSmf f;
  f.Format = fmt;
  f.Resolution = resolution;
  f.Pistes.reserve(nbPistes);
  // Only MTrk chunks count toward the announced number of tracks.
  while (f.Pistes.size() < nbPistes) {
    uint32_t type, taille;
    if (!l.Entier(4, type) || !l.Entier(4, taille))
      return Refus(kSmfFichierNonReconnu,
                   "track " + std::to_string(f.Pistes.size() + 1) + " of " + std::to_string(nbPistes) + " is missing", fmt);
    if (taille > l.Reste()) return Refus(kSmfFichierNonReconnu, "chunk length runs past the end of the file", fmt);
    const uint8_t* corps = l.Position();
    l.Sauter(taille);
    // The MTrk chunk id.
    if (type != 0x4D54726B) continue;  // unknown chunk: skipped as the format asks
    SmfPiste piste;
    std::string erreur = LirePiste(corps, taille, piste);
    if (!erreur.empty())
      return Refus(kSmfFichierNonReconnu, "track " + std::to_string(f.Pistes.size() + 1) + ": " + erreur, fmt);
    f.Pistes.push_back(std::move(piste));
  }
  SmfLecture r;
  r.FormatLu = fmt;
  r.Fichier = std::move(f);
  return r;
}

SmfLecture LireSmfFichier(const std::string& chemin) {
  // One byte over the limit is enough for the reader to refuse the size.
  std::optional<std::string> octets = ReadWholeFile(chemin, kSmfTailleMax + 1);
  if (!octets) {
    std::error_code ec;
    // The non-throwing file_size distinguishes a file that is too large from one that cannot be
    // read.
    const bool grand = std::filesystem::file_size(chemin, ec) > kSmfTailleMax && !ec;
    return Refus(kSmfFichierNonReconnu, grand ? "file too large for a MIDI file" : "cannot read the file");
  }
  return LireSmf(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(octets->data()), octets->size()));
}

// ---- writer

namespace {

// Masked to 28 bits. The low group is built first, the higher groups get the continuation bit, and
// the bytes go out in reverse: 200 gives 0x81 0x48.
void AjouterVlq(std::vector<uint8_t>& out, uint32_t v) {
  v &= 0x0FFFFFFF;
  uint8_t tmp[4];
  int n = 0;
  tmp[n++] = v & 0x7F;
  while (v >>= 7) tmp[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
  while (n > 0) out.push_back(tmp[--n]);
}

// Writes the low n bytes of v, big-endian.
void AjouterEntier(std::vector<uint8_t>& out, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// A negative track count gives no tracks.
cEcritureSmf::cEcritureSmf(int nbPistes, int resolution)
    : resolution_(resolution), pistes_(static_cast<size_t>(nbPistes > 0 ? nbPistes : 0)) {}

void cEcritureSmf::EcrireEvenement(int piste, const MidiEvtRecord& e) {
  if (piste < 0 || piste >= NbPistes()) return;
  // A track out of range, or a status outside the channel range 0x80..0xEF, writes nothing.
  if (e.Status < 0x80 || e.Status >= 0xF0) return;
  auto& out = pistes_[static_cast<size_t>(piste)];
  // e.Temps goes out in the delta-time position, before the status.
  AjouterVlq(out, e.Temps);
  out.push_back(e.Status);
  // Data bytes must stay below 0x80 or the file would be misread.
  out.push_back(e.Data1 & 0x7F);
  if (NbOctetsDonnees(e.Status) == 2) out.push_back(e.Data2 & 0x7F);
}

void cEcritureSmf::EcrireMeta(int piste, uint8_t type, std::span<const uint8_t> donnees, uint32_t delta) {
  if (piste < 0 || piste >= NbPistes()) return;
  auto& out = pistes_[static_cast<size_t>(piste)];
  AjouterVlq(out, delta);
  out.push_back(0xFF);
  // The type is masked to 7 bits.
  out.push_back(type & 0x7F);
  AjouterVlq(out, static_cast<uint32_t>(donnees.size()));
  out.insert(out.end(), donnees.begin(), donnees.end());
}

void cEcritureSmf::EcrireTexte(int piste, uint8_t type, const std::string& texte, uint32_t delta) {
  EcrireMeta(piste, type, std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()), delta);
}

std::vector<uint8_t> cEcritureSmf::Octets() const {
  std::vector<uint8_t> out;
  AjouterEntier(out, 0x4D546864, 4);
  AjouterEntier(out, 6, 4);
  // The header always declares format 1 with a length of 6.
  AjouterEntier(out, 1, 2);
  AjouterEntier(out, static_cast<uint32_t>(pistes_.size()), 2);
  // The resolution is masked to 15 bits, so the time-code bit is never set.
  AjouterEntier(out, static_cast<uint32_t>(resolution_) & 0x7FFF, 2);
  for (const auto& p : pistes_) {
    AjouterEntier(out, 0x4D54726B, 4);
    // The chunk length counts the 4 end-of-track bytes appended after the events.
    AjouterEntier(out, static_cast<uint32_t>(p.size() + 4), 4);
    out.insert(out.end(), p.begin(), p.end());
    const uint8_t fin[] = {0x00, 0xFF, 0x2F, 0x00};
    out.insert(out.end(), std::begin(fin), std::end(fin));
  }
  return out;
}

bool cEcritureSmf::Enregistrer(const std::string& chemin, std::string* erreur) const {
  const std::vector<uint8_t> octets = Octets();
  // The file is written only through WriteFileAtomically.
  return WriteFileAtomically(chemin, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()),
                             erreur);
}

}  // namespace fw
