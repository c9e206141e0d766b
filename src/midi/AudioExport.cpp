#include "midi/AudioExport.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/FileIo.h"

namespace fw {

namespace {

int FormatSndfile(FormatAudio f) {
  switch (f) {
    case FormatAudio::Wav16:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case FormatAudio::Wav24:
      return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case FormatAudio::WavFloat:
      return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case FormatAudio::Flac:
      return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case FormatAudio::Ogg:
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  }
  return 0;
}

}  // namespace

bool FormatDepuisNom(const std::string& chemin, FormatAudio& format) {
  const std::string ext = FileExtension(chemin);
  if (ext == ".wav") {
    format = FormatAudio::Wav16;
  } else if (ext == ".flac") {
    format = FormatAudio::Flac;
  } else if (ext == ".ogg" || ext == ".oga") {
    format = FormatAudio::Ogg;
  } else {
    return false;
  }
  return true;
}

bool FormatDisponible(FormatAudio format) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = FormatSndfile(format);
  return sf_format_check(&info) != 0;
}

bool RendreAudio(const Chronologie& c, Synthetiseur& synth, const std::string& chemin, FormatAudio format,
                 double queueMax, const std::function<void(double)>& progression, std::string* erreur) {
  auto echec = [&](const std::string& m) {
    if (erreur) *erreur = m;
    return false;
  };
  if (!FormatDisponible(format)) return echec(chemin + ": this audio format cannot be written here");
  const double fe = synth.FrequenceEchantillonnage();
  SF_INFO info{};
  info.samplerate = static_cast<int>(fe);
  info.channels = 2;
  info.format = FormatSndfile(format);

  const std::filesystem::path cible(chemin);
  std::filesystem::path temporaire = cible;
  temporaire += ".part-" + std::to_string(::getpid());
  // The file descriptor stays ours, so the audio reaches the disk before
  // the rename and a replaced file keeps its permissions.
  const int fd = ::open(temporaire.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return echec(chemin + ": cannot be written (" + std::strerror(errno) + ")");
  struct stat ancien {};
  if (::stat(cible.c_str(), &ancien) == 0) ::fchmod(fd, ancien.st_mode & 07777);
  SNDFILE* f = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (!f) {
    ::close(fd);
    std::error_code ec;
    std::filesystem::remove(temporaire, ec);
    return echec(chemin + ": cannot be written (" + sf_strerror(nullptr) + ")");
  }
  if (format == FormatAudio::Wav16 || format == FormatAudio::Wav24 || format == FormatAudio::Flac) {
    // Full-scale peaks of a dense mix must clip, not wrap around.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  }

  constexpr int kBloc = 1024;
  std::vector<float> tampon(2 * kBloc);
  int64_t rendues = 0;
  bool ok = true;
  auto rendreJusqua = [&](int64_t fin) {
    while (ok && rendues < fin) {
      const int n = static_cast<int>(std::min<int64_t>(kBloc, fin - rendues));
      synth.Rendre(tampon.data(), n);
      ok = sf_writef_float(f, tampon.data(), n) == n;
      rendues += n;
    }
  };

  // FluidSynth applies messages between blocks of 64 frames; rendering up to
  // the block boundary nearest each message keeps every onset within half a
  // block (0.73 ms at 44.1 kHz) of its time, instead of up to a whole block late.
  constexpr int64_t kBlocSynth = 64;
  auto trame = [&](double secondes) {
    return static_cast<int64_t>(std::llround(secondes * fe / kBlocSynth)) * kBlocSynth;
  };
  // The whole last bar, up to a block boundary.
  const int64_t total =
      static_cast<int64_t>(std::ceil(c.DureeSecondes * fe / kBlocSynth)) * kBlocSynth;
  int64_t prochainRapport = 0;
  for (const EvenementDate& e : c.Evenements) {
    rendreJusqua(trame(e.Secondes));
    synth.Evenement(e.Port, e.Status, e.Data1, e.Data2);
    if (progression && rendues >= prochainRapport) {
      progression(total > 0 ? std::min(1.0, static_cast<double>(rendues) / static_cast<double>(total)) : 1.0);
      prochainRapport = rendues + static_cast<int64_t>(fe);
    }
    if (!ok) break;
  }
  rendreJusqua(total);
  // The release of the last notes and the reverb, until silence or the limit.
  const int64_t limite = rendues + static_cast<int64_t>(queueMax * fe);
  while (ok && rendues < limite) {
    synth.Rendre(tampon.data(), kBloc);
    float crete = 0;
    for (float v : tampon) crete = std::max(crete, std::fabs(v));
    if (crete < 1e-4f) break;
    ok = sf_writef_float(f, tampon.data(), kBloc) == kBloc;
    rendues += kBloc;
  }
  if (progression) progression(1.0);

  const std::string raison = ok ? std::string() : sf_strerror(f);
  if (sf_close(f) != 0) ok = false;
  if (ok && ::fsync(fd) != 0) ok = false;
  ::close(fd);
  std::error_code ec;
  if (ok) std::filesystem::rename(temporaire, cible, ec);
  if (ok && !ec) {
    // The rename itself survives a crash once the folder is on disk.
    const std::filesystem::path dossier = cible.has_parent_path() ? cible.parent_path() : std::filesystem::path(".");
    const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
      ::fsync(d);
      ::close(d);
    }
  }
  if (!ok || ec) {
    std::filesystem::remove(temporaire, ec);
    return echec(chemin + ": cannot be written" + (raison.empty() ? std::string() : " (" + raison + ")"));
  }
  return true;
}

bool ExporterAudio(const cPartition& score, const std::string& chemin, const OptionsExportAudio& options,
                   const std::function<void(double)>& progression, std::string* erreur) {
  Synthetiseur synth;
  if (!synth.Ouvrir(options.Synth, erreur)) return false;
  const Chronologie c = ConstruireChronologie(score, options.Midi, options.Metronome);
  return RendreAudio(c, synth, chemin, options.Format, options.QueueMaxSecondes, progression, erreur);
}

}  // namespace fw
