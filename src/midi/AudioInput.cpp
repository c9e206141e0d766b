// ALSA capture, opened non-blocking: the tuner's 100 ms timer drains what
// arrived, so no thread is needed and everything stays on the UI thread.
#include "midi/AudioInput.h"

#include <alsa/asoundlib.h>

#include <cerrno>

#include "tools/Tuner.h"

namespace fw {
namespace {

class EntreeAlsa : public EntreeAudio {
 public:
  ~EntreeAlsa() override {
    if (pcm_) snd_pcm_close(pcm_);
  }

  bool Demarrer(std::string& erreur) override {
    int r = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (r >= 0)
      // Half a second of buffer: the timer reads every 100 ms.
      r = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, ACCORDEUR_FREQUENCE, 1,
                             500000);
    if (r >= 0) r = snd_pcm_start(pcm_);
    if (r < 0) {
      erreur = snd_strerror(r);
      if (pcm_) snd_pcm_close(pcm_);
      pcm_ = nullptr;
      return false;
    }
    return true;
  }

  std::vector<int16_t> Lire() override {
    std::vector<int16_t> tout;
    if (!pcm_) return tout;
    int16_t bloc[1024];
    for (int essais = 0; essais < 64; ++essais) {
      const snd_pcm_sframes_t n = snd_pcm_readi(pcm_, bloc, 1024);
      if (n == -EAGAIN || n == 0) break;
      if (n < 0) {
        // An overrun (the window was busy) or a suspend: start again.
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) break;
        snd_pcm_start(pcm_);
        continue;
      }
      tout.insert(tout.end(), bloc, bloc + n);
    }
    return tout;
  }

 private:
  snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::unique_ptr<EntreeAudio> EntreeParDefaut() { return std::make_unique<EntreeAlsa>(); }

}  // namespace fw
