// MusicXML files on disk: plain text, or the compressed .mxl archive (a zip
// whose META-INF/container.xml names the score document), read and written
// in memory with libzip.
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/FileIo.h"
#include "files/MusicXml.h"

namespace fw::files {

namespace {

// Lowercases the extension so that a path ending in ".MXL" or ".Mxl" still picks the archive
// branch in EcrireFichierMusicXml. Each byte goes through unsigned char, which keeps std::tolower
// defined for bytes above 127.
std::string Extension(const std::filesystem::path& chemin) {
  std::string e = chemin.extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

// Deleter for the std::unique_ptr in ExtraireMxl. zip_discard closes the archive without writing
// anything back, which is all a read-only archive needs. A null pointer is skipped.
struct FermerArchive {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};

// Reads one entry of the archive, refusing entries larger than the limit.
bool LireEntree(zip_t* z, zip_int64_t index, std::string& out, std::string& erreur) {
  // The entry is checked with zip_stat_index, then opened, then read whole. Its declared size must
  // be valid because the output buffer is sized from it.
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    erreur = "the archive's entry cannot be read";
    return false;
  }
  // The limit is checked against the declared size before anything is allocated. A header that
  // claims a huge entry is refused without the string ever growing to that size.
  if (st.size > TAILLE_MAX_MUSICXML) {
    erreur = "the archive's score is larger than 64 MB";
    return false;
  }
  zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
  if (!f) {
    erreur = "the archive's entry cannot be opened (" + std::string(zip_strerror(z)) + ")";
    return false;
  }
  // The string is zero-filled to the declared size and then read into in place. An empty entry
  // skips zip_fread and counts as a read of 0 bytes, which matches its size of 0.
  out.assign(static_cast<size_t>(st.size), '\0');
  zip_int64_t lu = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  zip_fclose(f);
  // The entry is refused if the read fails (a negative count) or returns fewer bytes than the
  // header declared.
  if (lu < 0 || static_cast<zip_uint64_t>(lu) != st.size) {
    erreur = "the archive is damaged (an entry is cut short or fails its checksum)";
    return false;
  }
  return true;
}

}  // namespace

// The archive reads octets through a buffer source created with freep 0, so libzip neither frees
// nor copies the bytes. The caller's bytes must stay alive until this function returns, which they
// do.
bool ExtraireMxl(std::string_view octets, std::string& document, std::string& erreur) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(octets.data(), octets.size(), 0, &ze);
  if (!src) {
    erreur = "the archive cannot be read";
    zip_error_fini(&ze);
    return false;
  }
  // ZIP_CHECKCONS asks libzip to check the central directory for consistency when it opens. If the
  // open succeeds, the source belongs to the archive and is released with it by FermerArchive.
  std::unique_ptr<zip_t, FermerArchive> z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze));
  if (!z) {
    // On a failed open the source still belongs to the caller, so it is freed here. The error text
    // is taken from ze before ze is finished.
    zip_source_free(src);
    erreur = "this is not a compressed MusicXML file (" + std::string(zip_error_strerror(&ze)) + ")";
    zip_error_fini(&ze);
    return false;
  }
  zip_error_fini(&ze);
  // The container names the root file; without one, the first .xml or
  // .musicxml entry outside META-INF is the score.
  std::string racine;
  // The container is optional. A negative index means there is no such entry, and the scan below
  // then chooses the score.
  zip_int64_t ic = zip_name_locate(z.get(), "META-INF/container.xml", 0);
  if (ic >= 0) {
    std::string container;
    // If a container exists but cannot be read, or is over the size limit, the whole extraction
    // fails instead of falling back to the scan.
    if (!LireEntree(z.get(), ic, container, erreur)) return false;
    pugi::xml_document doc;
    // A container that does not parse as XML leaves racine empty, so the scan below still runs.
    if (doc.load_buffer(container.data(), container.size())) {
      for (pugi::xml_node rf : doc.child("container").child("rootfiles").children("rootfile")) {
        std::string type = rf.attribute("media-type").value();
        // The first rootfile with no media type, or with the MusicXML one, wins. Rootfiles of any
        // other type are passed over.
        if (type.empty() || type == "application/vnd.recordare.musicxml+xml") {
          racine = rf.attribute("full-path").value();
          break;
        }
      }
    }
  }
  // If the named root file is absent from the archive, ir stays negative and the same scan runs.
  zip_int64_t ir = racine.empty() ? -1 : zip_name_locate(z.get(), racine.c_str(), 0);
  if (ir < 0) {
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    // Entries are tried in central-directory order, and the loop stops at the first match.
    for (zip_int64_t k = 0; k < n && ir < 0; ++k) {
      const char* nom = zip_get_name(z.get(), static_cast<zip_uint64_t>(k), 0);
      if (!nom) continue;
      std::string s = nom;
      // Entries under META-INF are skipped so that container.xml is never mistaken for the score.
      if (s.starts_with("META-INF/")) continue;
      if (s.ends_with(".xml") || s.ends_with(".musicxml")) ir = k;
    }
  }
  if (ir < 0) {
    erreur = "the archive holds no MusicXML score";
    return false;
  }
  return LireEntree(z.get(), ir, document, erreur);
}

// The archive is built into an empty in-memory buffer source. After zip_close has written it, the
// finished bytes are read back from that source into octets.
bool CreerMxl(const std::string& document, std::string& octets, std::string& erreur) {
  static const std::string kContainer =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<container>\n  <rootfiles>\n"
      "    <rootfile full-path=\"score.musicxml\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n"
      "  </rootfiles>\n</container>\n";
  static const std::string kMime = "application/vnd.recordare.musicxml";
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* dest = zip_source_buffer_create(nullptr, 0, 0, &ze);
  if (!dest) {
    erreur = "cannot make the archive";
    return false;
  }
  // zip_source_keep adds a reference. Without it, zip_close would free dest together with the
  // archive, leaving nothing to read back afterwards.
  zip_source_keep(dest);
  zip_t* z = zip_open_from_source(dest, ZIP_TRUNCATE, &ze);
  if (!z) {
    zip_source_free(dest);
    erreur = "cannot make the archive";
    return false;
  }
  // zip_source_buffer references contenu without copying it, and the data is only read at
  // zip_close. Every string passed in must therefore live until then. Two are static and the third
  // is the caller's document.
  auto ajouter = [&](const char* nom, const std::string& contenu, bool compresser) {
    zip_source_t* s = zip_source_buffer(z, contenu.data(), contenu.size(), 0);
    if (!s) return false;
    zip_int64_t i = zip_file_add(z, nom, s, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      // When zip_file_add fails, the source still belongs to the caller and must be freed here.
      zip_source_free(s);
      return false;
    }
    // The compression method is set per entry. Stored entries are written uncompressed and the
    // others use deflate.
    return zip_set_file_compression(z, static_cast<zip_uint64_t>(i), compresser ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
  };
  // The mimetype entry comes first and stored, as the format asks.
  bool ok = ajouter("mimetype", kMime, false) && ajouter("META-INF/container.xml", kContainer, true) &&
            ajouter("score.musicxml", document, true);
  // zip_close is the call that actually writes all three entries into dest. A failure in any
  // ajouter call or in the close leads to the same error.
  if (!ok || zip_close(z) != 0) {
    zip_discard(z);
    zip_source_free(dest);
    erreur = "cannot make the archive";
    return false;
  }
  ok = zip_source_open(dest) == 0;
  if (ok) {
    // The total size is found by seeking to the end and reading the position, then the source is
    // rewound to read from the start.
    zip_source_seek(dest, 0, SEEK_END);
    zip_int64_t taille = zip_source_tell(dest);
    zip_source_seek(dest, 0, SEEK_SET);
    // std::max keeps a negative tell from turning into an enormous size_t.
    octets.assign(static_cast<size_t>(std::max<zip_int64_t>(0, taille)), '\0');
    ok = taille >= 0 && zip_source_read(dest, octets.data(), octets.size()) == taille;
    zip_source_close(dest);
  }
  // This releases the reference taken by zip_source_keep, on success and on failure alike.
  zip_source_free(dest);
  if (!ok) erreur = "cannot make the archive";
  return ok;
}

// When writing, the archive form is chosen by the file's extension. When reading,
// LireFichierMusicXml tells the two forms apart by their bytes. The export report is filled even
// when the write later fails.
bool EcrireFichierMusicXml(const cPartition& score, const std::filesystem::path& chemin, RapportMusicXml& rapport,
                           std::string& erreur) {
  std::string texte = ExporterMusicXml(score, &rapport);
  if (Extension(chemin) == ".mxl") {
    std::string octets;
    if (!CreerMxl(texte, octets, erreur)) return false;
    texte = std::move(octets);
  }
  std::string pourquoi;
  if (!WriteFileAtomically(chemin, texte, &pourquoi)) {
    erreur = "cannot write the file (" + pourquoi + ")";
    return false;
  }
  return true;
}

bool LireFichierMusicXml(const std::filesystem::path& chemin, cPartition& score, RapportMusicXml& rapport,
                         std::string& erreur) {
  // The read is capped at TAILLE_MAX_MUSICXML. An empty optional covers both a file that cannot be
  // read and one over the cap.
  std::optional<std::string> octets = ReadWholeFile(chemin, TAILLE_MAX_MUSICXML);
  if (!octets) {
    std::error_code ec;
    // The error_code overload of is_regular_file does not throw. It only chooses which message to
    // give: an existing regular file points to size or reading, anything else to opening.
    erreur = std::filesystem::is_regular_file(chemin, ec) ? "the file is larger than 64 MB or cannot be read"
                                                          : "the file cannot be opened";
    return false;
  }
  // An archive is known by its bytes, whatever its name says.
  if (octets->size() >= 4 && octets->compare(0, 4, "PK\x03\x04") == 0) {
    std::string document;
    if (!ExtraireMxl(*octets, document, erreur)) return false;
    return ImporterMusicXml(document, score, rapport, erreur);
  }
  return ImporterMusicXml(*octets, score, rapport, erreur);
}

}  // namespace fw::files
