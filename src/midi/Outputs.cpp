/*
 * Lists the output devices and maps each of four port names to an output. Configurer rebuilds
 * ports_ and the ALSA outputs on each call. It keeps the built-in synthesizer while its SoundFont
 * and driver are unchanged. A port whose device fails or is absent plays to muette_, and each
 * failure adds a message. HorlogeCourante takes the synthesizer's clock when it is open.
 */
#include "midi/Outputs.h"

namespace fw {

std::vector<std::string> PeripheriquesDisponibles() {
  // The built-in synthesizer is listed first, ahead of the ALSA ports.
  std::vector<std::string> noms{kSynthInterne};
  for (const PortAlsa& p : ListerPortsAlsa()) noms.push_back(p.Nom);
  return noms;
}

std::vector<std::string> SortiesLecture::Configurer(const std::array<std::string, 4>& noms, const SynthOptions& synth,
                                                    const std::string& pilote) {
  std::vector<std::string> messages;
  // ports_ points into synth_, alsa_ and muette_, so the old mapping is cleared before the ALSA
  // outputs it may point to are released.
  ports_.fill(nullptr);
  alsa_.clear();
  // The same SoundFont and driver as the open synthesizer means it is kept rather than reopened.
  const std::string cle = synth.SoundFont + "|" + pilote;
  std::vector<PortAlsa> alsa;
  bool alsaLus = false;
  bool synthEssaye = false;  // one attempt, one message, for all its ports
  for (size_t i = 0; i < noms.size(); ++i) {
    const std::string& nom = noms[i];
    if (nom.empty()) continue;
    if (nom == kSynthInterne) {
      if ((!synth_ || synthOuvert_ != cle) && !synthEssaye) {
        synthEssaye = true;
        // The old synthesizer goes before the new one opens. If opening fails, synth_ stays empty,
        // its ports play to muette_, and the next call tries again.
        synth_.reset();
        auto s = std::make_unique<SynthDirect>();
        std::string erreur;
        if (s->Ouvrir(synth, pilote, &erreur)) {
          synth_ = std::move(s);
          synthOuvert_ = cle;
        } else {
          messages.push_back(std::string(kSynthInterne) + ": " + erreur);
        }
      }
      // Port i + 1 gets that port's block of synthesizer channels.
      ports_[i] = synth_ ? synth_->Sortie(static_cast<int>(i + 1)) : &muette_;
      continue;
    }
    if (!alsaLus) {
      alsa = ListerPortsAlsa();
      alsaLus = true;
    }
    SortieMidi* sortie = &muette_;
    bool trouve = false;
    for (const PortAlsa& p : alsa) {
      if (p.Nom != nom) continue;
      trouve = true;
      std::string erreur;
      if (auto s = SortieAlsa::Ouvrir(p, &erreur)) {
        sortie = s.get();
        alsa_.push_back(std::move(s));
      } else {
        messages.push_back(erreur);
      }
      break;
    }
    // The name matched none of the ALSA ports listed.
    if (!trouve) messages.push_back(nom + ": this MIDI device is not connected");
    ports_[i] = sortie;
  }
  return messages;
}

Horloge& SortiesLecture::HorlogeCourante() {
  // Without an open synthesizer, timing falls back to systeme_.
  if (synth_ && synth_->Ouvert()) return *synth_;
  return systeme_;
}

}  // namespace fw
