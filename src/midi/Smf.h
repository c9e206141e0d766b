// Standard MIDI Files: our own reader and writer (formats 0 and 1).
//
// The reader takes untrusted bytes: every length is checked against what is
// left, counts are bounded by the bytes that could hold them, and a file that
// breaks the format is refused with a message key instead of being guessed at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fw {

// The 8-byte event record the MIDI layer exchanges: time, then status and
// three data bytes (data 3 is used by tempo events only). For writing, the
// time is the delta since the previous event of the same track.
struct MidiEvtRecord {
  uint32_t Temps = 0;
  uint8_t Status = 0;
  uint8_t Data1 = 0;
  uint8_t Data2 = 0;
  uint8_t Data3 = 0;
};
static_assert(sizeof(MidiEvtRecord) == 8);

// Meta event types the program reads and writes.
enum : uint8_t { META_NOM_PISTE = 0x03, META_TEMPO = 0x51, META_SIGNATURE = 0x58, META_TONALITE = 0x59 };

// Messages a refused file is reported with.
inline constexpr const char* kSmfFormatNonReconnu = "MidiImp-FormatMIDINonReconnu";
inline constexpr const char* kSmfFichierNonReconnu = "Fichier-MIDINonReconnu";

// A channel event read from a file; the time is absolute, in file ticks.
struct SmfEvenement {
  uint64_t Temps = 0;
  uint8_t Status = 0;
  uint8_t Data1 = 0;
  uint8_t Data2 = 0;
};

// A meta event of type 0x03, 0x51, 0x58 or 0x59 (the others are skipped).
struct SmfMeta {
  uint64_t Temps = 0;
  uint8_t Type = 0;
  std::string Donnees;  // raw bytes
};

struct SmfPiste {
  std::vector<SmfEvenement> Evenements;
  std::vector<SmfMeta> Metas;
};

struct cFichierSmf {
  int Format = 1;
  int Resolution = 480;  // ticks per quarter note
  std::vector<SmfPiste> Pistes;
};

struct SmfLecture {
  std::optional<cFichierSmf> Fichier;
  std::string Erreur;  // message key when refused
  std::string Detail;  // what was wrong, in English, for the command line and logs
  int FormatLu = -1;   // the header's format, when the header could be read
};

// Files larger than this are refused before reading (no real song comes close).
inline constexpr size_t kSmfTailleMax = 32u * 1024u * 1024u;

SmfLecture LireSmf(std::span<const uint8_t> octets);
SmfLecture LireSmfFichier(const std::string& chemin);

// Writer: events are appended per track; the file is assembled and saved in
// one go (temporary file beside the target, then renamed over it).
class cEcritureSmf {
 public:
  explicit cEcritureSmf(int nbPistes, int resolution = 480);

  int NbPistes() const { return static_cast<int>(pistes_.size()); }
  // Appends a channel event (delta time in the record). Events whose status is
  // not a channel message (tempo records of the generator) are ignored.
  void EcrireEvenement(int piste, const MidiEvtRecord& e);
  // Appends a meta event; the data are written as given.
  void EcrireMeta(int piste, uint8_t type, std::span<const uint8_t> donnees, uint32_t delta);
  void EcrireTexte(int piste, uint8_t type, const std::string& texte, uint32_t delta);

  // The complete file (end-of-track events added).
  std::vector<uint8_t> Octets() const;
  // Saves atomically; false with a message on failure.
  bool Enregistrer(const std::string& chemin, std::string* erreur = nullptr) const;

 private:
  int resolution_;
  std::vector<std::vector<uint8_t>> pistes_;
};

}  // namespace fw
