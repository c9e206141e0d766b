#include "midi/Synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <mutex>

#include "midi/Events.h"

namespace fw {

namespace {

// FluidSynth reports problems on standard error; the program reports them
// itself, so only the last error is kept for the message.
thread_local std::string derniereErreur;

void Journal(int niveau, const char* message, void*) {
  if (niveau <= FLUID_ERR && message) derniereErreur = message;
}

void InstallerJournal() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    for (int n : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(n, Journal, nullptr);
  });
}

// A DLS collection, which FluidSynth also reads: "RIFF", a length, "DLS ".
bool EstDls(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  char tete[12] = {};
  return f.read(tete, sizeof tete) && std::string_view(tete, 4) == "RIFF" && std::string_view(tete + 8, 4) == "DLS ";
}

}  // namespace

std::string SoundFontParDefaut() {
  for (const char* p : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                        "/usr/share/soundfonts/default.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

Synthetiseur::Synthetiseur() { InstallerJournal(); }

Synthetiseur::~Synthetiseur() {
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

bool Synthetiseur::Ouvrir(const SynthOptions& options, std::string* erreur) {
  const std::string sf = options.SoundFont.empty() ? SoundFontParDefaut() : options.SoundFont;
  auto echec = [&](const std::string& m) {
    if (erreur) *erreur = m;
    return false;
  };
  if (sf.empty()) return echec("no General MIDI SoundFont is installed");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(sf, ec)) return echec(sf + ": no such SoundFont");
  // Checked before loading: handed another kind of file, the loader's DLS
  // fallback complains on standard error before failing.
  if (!fluid_is_soundfont(sf.c_str()) && !EstDls(sf)) return echec(sf + ": not a SoundFont this synthesizer can read");

  settings_ = new_fluid_settings();
  frequence_ = std::clamp(options.FrequenceEchantillonnage, 8000.0, 192000.0);
  fluid_settings_setnum(settings_, "synth.sample-rate", frequence_);
  fluid_settings_setint(settings_, "synth.midi-channels", 16 * 4);
  fluid_settings_setnum(settings_, "synth.gain", options.Gain);
  fluid_settings_setint(settings_, "synth.reverb.active", options.Reverb ? 1 : 0);
  fluid_settings_setint(settings_, "synth.chorus.active", options.Chorus ? 1 : 0);
  synth_ = new_fluid_synth(settings_);
  if (!synth_) return echec("the synthesizer could not start: " + derniereErreur);
  // FluidSynth makes only the tenth channel of its first sixteen a drum
  // channel; every port is a General MIDI device of its own, so the tenth
  // channel of each port is one too. Set before the SoundFont loads, so the
  // presets it assigns come from the drum bank.
  for (int port = 1; port < 4; ++port) fluid_synth_set_channel_type(synth_, port * 16 + 9, CHANNEL_TYPE_DRUM);
  derniereErreur.clear();
  if (fluid_synth_sfload(synth_, sf.c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(synth_);
    synth_ = nullptr;
    return echec(sf + ": not a SoundFont this synthesizer can read" +
                 (derniereErreur.empty() ? std::string() : " (" + derniereErreur + ")"));
  }
  return true;
}

void Synthetiseur::Evenement(int port, uint8_t status, uint8_t d1, uint8_t d2) {
  if (!synth_ || port < 1 || port > 4) return;
  const int canal = (port - 1) * 16 + (status & 0x0F);
  switch (status & 0xF0) {
    case MIDI_NOTE_ON:
      if (d2 == 0) {
        fluid_synth_noteoff(synth_, canal, d1);
      } else {
        fluid_synth_noteon(synth_, canal, d1, d2);
      }
      break;
    case MIDI_NOTE_OFF:
      fluid_synth_noteoff(synth_, canal, d1);
      break;
    case MIDI_CONTROLE:
      fluid_synth_cc(synth_, canal, d1, d2);
      break;
    case MIDI_PROGRAMME:
      fluid_synth_program_change(synth_, canal, d1);
      break;
    case MIDI_ROUE:
      fluid_synth_pitch_bend(synth_, canal, d1 | (d2 << 7));
      break;
    default:
      break;
  }
}

void Synthetiseur::Silence() {
  if (!synth_) return;
  for (int c = 0; c < 64; ++c) fluid_synth_all_notes_off(synth_, c);
}

void Synthetiseur::Rendre(float* stereo, int frames) {
  if (!synth_) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    return;
  }
  fluid_synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
}

}  // namespace fw
