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
#include <limits>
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

// Renders the timeline block by block into `sortie`, which returns false to
// stop (a write that failed). With `limite` >= 0 no more than that many
// frames are rendered. The release of the last notes and the reverb follow
// the last bar until silence or `queueMax` seconds.
void RendreFlux(const Chronologie& c, Synthetiseur& synth, double queueMax, int64_t limite,
                const std::function<void(double)>& progression, const std::function<bool(const float*, int)>& sortie) {
  const double fe = synth.FrequenceEchantillonnage();
  constexpr int kBloc = 1024;
  std::vector<float> tampon(2 * kBloc);
  int64_t rendues = 0;
  bool ok = true;
  const int64_t plafond = limite >= 0 ? limite : std::numeric_limits<int64_t>::max();
  auto rendreJusqua = [&](int64_t fin) {
    fin = std::min(fin, plafond);
    while (ok && rendues < fin) {
      const int n = static_cast<int>(std::min<int64_t>(kBloc, fin - rendues));
      synth.Rendre(tampon.data(), n);
      ok = sortie(tampon.data(), n);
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
  const int64_t total = std::min(
      plafond, static_cast<int64_t>(std::ceil(c.DureeSecondes * fe / kBlocSynth)) * kBlocSynth);
  int64_t prochainRapport = 0;
  for (const EvenementDate& e : c.Evenements) {
    const int64_t t = trame(e.Secondes);
    if (t >= plafond) break;
    rendreJusqua(t);
    synth.Evenement(e.Port, e.Status, e.Data1, e.Data2);
    if (progression && rendues >= prochainRapport) {
      progression(total > 0 ? std::min(1.0, static_cast<double>(rendues) / static_cast<double>(total)) : 1.0);
      prochainRapport = rendues + static_cast<int64_t>(fe);
    }
    if (!ok) break;
  }
  rendreJusqua(total);
  // The release of the last notes and the reverb, until silence or the limit.
  const int64_t fin = std::min(plafond, rendues + static_cast<int64_t>(queueMax * fe));
  while (ok && rendues < fin) {
    const int n = static_cast<int>(std::min<int64_t>(kBloc, fin - rendues));
    synth.Rendre(tampon.data(), n);
    float crete = 0;
    for (int i = 0; i < 2 * n; ++i) crete = std::max(crete, std::fabs(tampon[static_cast<size_t>(i)]));
    if (crete < 1e-4f) break;
    ok = sortie(tampon.data(), n);
    rendues += n;
  }
  if (progression) progression(1.0);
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

  bool ok = true;
  RendreFlux(c, synth, queueMax, -1, progression, [&](const float* stereo, int n) {
    ok = sf_writef_float(f, stereo, n) == n;
    return ok;
  });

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

namespace fw {

bool RenderOpening(const cPartition& score, const OptionsExportAudio& options, double seconds,
                   std::vector<float>& stereo, std::string* erreur) {
  stereo.clear();
  Synthetiseur synth;
  if (!synth.Ouvrir(options.Synth, erreur)) return false;
  const Chronologie c = ConstruireChronologie(score, options.Midi, options.Metronome);
  const double fe = synth.FrequenceEchantillonnage();
  const auto limite = static_cast<int64_t>(std::max(0.0, seconds) * fe);
  stereo.reserve(static_cast<size_t>(2 * limite));
  RendreFlux(c, synth, options.QueueMaxSecondes, limite, {}, [&](const float* s, int n) {
    stereo.insert(stereo.end(), s, s + 2 * n);
    return true;
  });
  // A piece cut short fades out over its last tenth of a second instead of
  // ending on a click.
  const size_t frames = stereo.size() / 2;
  if (static_cast<int64_t>(frames) >= limite) {
    const size_t fondu = std::min(frames, static_cast<size_t>(fe / 10));
    for (size_t i = 0; i < fondu; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fondu);
      const size_t k = frames - 1 - i;
      stereo[2 * k] *= g;
      stereo[2 * k + 1] *= g;
    }
  }
  return true;
}

}  // namespace fw
