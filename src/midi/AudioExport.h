// Audio export: the piece rendered offline through the built-in synthesizer,
// with the very messages playback sends, into a WAVE, FLAC or Ogg Vorbis
// file (libsndfile). Faster than real time; nothing is recorded from a
// sound card.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "midi/Synth.h"
#include "midi/Timeline.h"

namespace fw {

enum class FormatAudio { Wav16, Wav24, WavFloat, Flac, Ogg };

struct OptionsExportAudio {
  SynthOptions Synth;
  FormatAudio Format = FormatAudio::Wav16;
  MidiOptions Midi;
  bool Metronome = false;
  double QueueMaxSecondes = 3;  // sound left ringing after the last bar, at most
};

// The format a file name asks for (.wav .flac .oga .ogg, any case), or
// false when the extension is none of them.
bool FormatDepuisNom(const std::string& chemin, FormatAudio& format);
// Whether this build's libsndfile can write the format.
bool FormatDisponible(FormatAudio format);

// Renders `chronologie` with `synth` (already open) into `chemin`, written
// under a temporary name and renamed at the end, so a failed export never
// leaves half a file. `progression` gets the fraction done now and then.
bool RendreAudio(const Chronologie& chronologie, Synthetiseur& synth, const std::string& chemin, FormatAudio format,
                 double queueMax, const std::function<void(double)>& progression, std::string* erreur);

// The whole score: timeline, synthesizer, file.
bool ExporterAudio(const cPartition& score, const std::string& chemin, const OptionsExportAudio& options,
                   const std::function<void(double)>& progression = {}, std::string* erreur = nullptr);

// The opening of the piece for a quick listen: its first `seconds` seconds
// (less for a shorter piece, with its release), rendered with `options` into
// `stereo` as interleaved left/right frames at the synthesizer's rate. A
// piece cut short fades out at the end. False with a message when the
// synthesizer cannot start (no SoundFont).
bool RenderOpening(const cPartition& score, const OptionsExportAudio& options, double seconds,
                   std::vector<float>& stereo, std::string* erreur = nullptr);

}  // namespace fw
