// fretwright-cli commands on score files: info, dump and convert.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConvertTab.h"
#include "cli/AudioConvert.h"
#include "cli/MidiConvert.h"
#include "cli/MusicXmlConvert.h"
#include "cli/PdfConvert.h"
#include "model/FileIo.h"
#include "files/ScoreDump.h"
#include "files/ScoreFiles.h"
#include "files/ScoreReader.h"
#include "files/ScoreWriter.h"
#include "view/ImageExport.h"

namespace fw::cli {

namespace {

// Prints the problem after the file name and returns EXIT_USER_ERROR.
int Erreur(const std::string& fichier, const std::string& probleme) {
  std::fprintf(stderr, "fretwright-cli: %s: %s\n", fichier.c_str(), probleme.c_str());
  return EXIT_USER_ERROR;
}

// Prints only the synopsis given and returns EXIT_USAGE.
int Usage(const char* usage) {
  std::fprintf(stderr, "usage: fretwright-cli %s\n", usage);
  return EXIT_USAGE;
}

// Loads a score file; false with the reason.
bool Lire(const std::string& chemin, cPartition& score, files::LoadResult& res, std::string& raison) {
  // RecreerPartition is applied to the score before the file is read, even when the file then
  // cannot be opened.
  files::RecreerPartition(score, {});
  // The file is read whole, with kMaxScoreFileBytes as the limit; no content means the file could
  // not be opened.
  std::optional<std::string> octets = ReadWholeFile(chemin, kMaxScoreFileBytes);
  if (!octets) {
    raison = "cannot open the file";
    return false;
  }
  // res is filled for the caller too; Info prints its Version.
  res = files::LireScore(*octets, score);
  // Ok succeeds, VersionAncienne has its own message, and Incorrect, like any other status, falls
  // through to the message below.
  switch (res.Status) {
    case files::LoadStatus::Ok:
      return true;
    case files::LoadStatus::VersionAncienne:
      raison = "a Fretwright score of a version this program does not know";
      return false;
    case files::LoadStatus::Incorrect:
      break;
  }
  // LooksLikeScoreFile separates a damaged score from a file that is not a score at all.
  raison = res.LooksLikeScoreFile ? "the score file is damaged or truncated" : "not a Fretwright score file";
  return false;
}

// Loads a score file; on failure prints the reason and returns the status.
std::optional<int> Charger(const std::string& chemin, cPartition& score, files::LoadResult& res) {
  std::string raison;
  if (Lire(chemin, score, res, raison)) return std::nullopt;
  return Erreur(chemin, raison);
}

// Writes .fw4 or .fw3 by extension; false with the reason.
bool Ecrire(cPartition& score, const std::string& chemin, std::string& raison) {
  // Any other extension is refused before anything is written.
  std::string e = FileExtension(chemin);
  if (e != ".fw3" && e != ".fw4") {
    raison = "scores are written as .fw4 or .fw3";
    return false;
  }
  // The score's key is taken from bar 1's key before writing, when bar 1 exists.
  if (const cMesure* m = score.Mesure(1)) score.Tonalite = m->Tonalite;
  // .fw3 is written as VERSION_300 and .fw4 as VERSION_406.
  int version = e == ".fw3" ? files::VERSION_300 : files::VERSION_406;
  // The whole file is built in memory by EcrireScore, then handed to WriteFileAtomically.
  if (!WriteFileAtomically(chemin, files::EcrireScore(score, version))) {
    raison = "cannot write the file";
    return false;
  }
  return true;
}

// A version number in hundredths: 406 gives "4.06" and 300 gives "3.00".
std::string VersionTexte(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d.%02d", v / 100, v % 100);
  return buf;
}

std::string Json(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
      o += buf;
    } else {
      o += c;
    }
  }
  return o + "\"";
}

// Accepts --json and one file name; a second file or any other option is a usage error, so "info
// a.fw4 b.fw4" prints the synopsis.
int Info(const std::vector<std::string>& args) {
  const char* kUsage = "info FILE [--json]";
  bool json = false;
  std::string fichier;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (fichier.empty() && !a.starts_with("--")) {
      fichier = a;
    } else {
      return Usage(kUsage);
    }
  }
  if (fichier.empty()) return Usage(kUsage);
  cPartition score;
  files::LoadResult res;
  if (auto e = Charger(fichier, score, res)) return *e;
  // Beats are counted over every bar of every track: 2 tracks of 10 bars with 4 beats each give
  // 80; size_t holds the sum.
  size_t beats = 0;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    for (int m = 1; m <= score.NbMesures(); ++m) beats += static_cast<size_t>(score.MesurePiste(m, t)->NbAccords());
  }
  const cInformations& i = score.Informations;
  if (json) {
    // The JSON is written by printf, with every string passed through Json first.
    std::printf("{\n  \"file\": %s,\n  \"version\": %s,\n  \"title\": %s,\n  \"artist\": %s,\n", Json(fichier).c_str(),
                Json(VersionTexte(res.Version)).c_str(), Json(i.Titre).c_str(), Json(i.Artiste).c_str());
    std::printf("  \"tempo\": %d,\n  \"key\": %d,\n  \"measures\": %d,\n  \"beats\": %zu,\n  \"markers\": %d,\n",
                score.Tempo, score.Tonalite, score.NbMesures(), beats, score.NbMarkers());
    std::printf("  \"customChords\": %zu,\n  \"tracks\": [", score.ChordList.size());
    for (int t = 1; t <= score.NbPistes(); ++t) {
      const cPiste& p = *score.Piste(t);
      // A comma goes before every track except the first, so the array stays valid JSON.
      std::printf("%s\n    {\"name\": %s, \"strings\": %d, \"drums\": %s, \"port\": %d, \"channel\": %d}",
                  t > 1 ? "," : "", Json(p.Nom).c_str(), p.NbCordes, p.Batterie ? "true" : "false", p.Port, p.Channel);
    }
    std::printf("\n  ]\n}\n");
    return EXIT_OK;
  }
  // The plain-text form shows the same fields as the JSON, plus the number of tracks.
  std::printf("File:       %s\nVersion:    %s\nTitle:      %s\nArtist:     %s\n", fichier.c_str(),
              VersionTexte(res.Version).c_str(), i.Titre.c_str(), i.Artiste.c_str());
  std::printf("Tempo:      %d\nKey:        %d\nMeasures:   %d\nTracks:     %d\nBeats:      %zu\n", score.Tempo,
              score.Tonalite, score.NbMesures(), score.NbPistes(), beats);
  std::printf("Markers:    %d\nChords:     %zu custom\n", score.NbMarkers(), score.ChordList.size());
  for (int t = 1; t <= score.NbPistes(); ++t) {
    const cPiste& p = *score.Piste(t);
    std::printf("  Track %d: %s (%d strings%s, port %d, channel %d)\n", t, p.Nom.c_str(), p.NbCordes,
                p.Batterie ? ", drums" : "", p.Port, p.Channel);
  }
  return EXIT_OK;
}

// Takes exactly one argument, which must not be an option.
int Dump(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].starts_with("--")) return Usage("dump FILE");
  cPartition score;
  files::LoadResult res;
  if (auto e = Charger(args[0], score, res)) return *e;
  std::string json = files::DumpJson(score);
  // The JSON is written to standard output unchanged, with no newline added.
  std::fwrite(json.data(), 1, json.size(), stdout);
  return EXIT_OK;
}

int Convert(const std::vector<std::string>& args) {
  if (IsTabConversion(args)) {
    ScoreFileAccess access;
    // Load and Save return exit statuses; Charger and Erreur have already printed the message when
    // they fail.
    access.Load = [](const std::string& chemin, cPartition& score) {
      files::LoadResult res;
      std::optional<int> e = Charger(chemin, score, res);
      return e ? *e : static_cast<int>(EXIT_OK);
    };
    access.Save = [](const std::string& chemin, cPartition& score) {
      std::string raison;
      return Ecrire(score, chemin, raison) ? static_cast<int>(EXIT_OK) : Erreur(chemin, raison);
    };
    return RunConvert(args, access);
  }
  if (ConversionMusicXml(args)) {
    ScoreIo io;
    // The reader adapts Lire to ScoreIo and drops the LoadResult.
    io.Charger = [](const std::string& chemin, cPartition& score, std::string& raison) {
      files::LoadResult res;
      return Lire(chemin, score, res, raison);
    };
    // Ecrire already has ScoreIo's writer signature.
    io.Enregistrer = Ecrire;
    return ConvertirMusicXml(args, io);
  }
  if (ConversionAudio(args)) {
    ScoreIo io;
    io.Charger = [](const std::string& chemin, cPartition& score, std::string& raison) {
      files::LoadResult res;
      return Lire(chemin, score, res, raison);
    };
    // Audio output needs only a reader; Enregistrer stays empty.
    return ConvertirAudio(args, io);
  }
  if (ConversionPdf(args)) {
    ScoreIo io;
    io.Charger = [](const std::string& chemin, cPartition& score, std::string& raison) {
      files::LoadResult res;
      return Lire(chemin, score, res, raison);
    };
    // Printing needs only a reader; ConvertirPdf calls Charger without testing it.
    return ConvertirPdf(args, io);
  }
  if (ConversionMidi(args)) {
    ScoreIo io;
    io.Charger = [](const std::string& chemin, cPartition& score, std::string& raison) {
      files::LoadResult res;
      return Lire(chemin, score, res, raison);
    };
    io.Enregistrer = Ecrire;
    return ConvertirMidi(args, io);
  }
  // Score files and images: only an image takes an option, --screen.
  std::vector<std::string> fichiers;
  bool ecran = false;
  // Here the only option accepted is --screen.
  for (const std::string& a : args) {
    if (a == "--screen") {
      ecran = true;
    } else if (a.starts_with("--")) {
      std::fprintf(stderr, "fretwright-cli: convert: option %s is not available for score files\n", a.c_str());
      return EXIT_USAGE;
    } else {
      fichiers.push_back(a);
    }
  }
  if (fichiers.size() != 2) return Usage("convert IN OUT");
  const std::string& in = fichiers[0];
  const std::string& out = fichiers[1];
  std::string ei = FileExtension(in);
  std::string eo = FileExtension(out);
  // Any other input extension that none of the earlier paths took is refused here.
  if (ei != ".fwt" && ei != ".fw3" && ei != ".fw4")
    return Erreur(in, "converting from '" + ei +
                          "' is not available yet (.fwt, .fw3, .fw4, .mid, .midi, .kar, .tab, .txt, .musicxml, .xml and .mxl are)");
  // The output is an image when its extension is .png or .bmp.
  bool image = eo == ".png" || eo == ".bmp";
  if (eo != ".fw3" && eo != ".fw4" && !image)
    return Erreur(out, "converting to '" + eo +
                           "' is not available yet (.fw4, .fw3, .mid, .tab, .txt, .musicxml, .mxl, .png, .bmp, .pdf, .wav, .flac and .ogg are)");
  // --screen with a score-file output is a usage error.
  if (ecran && !image) {
    std::fprintf(stderr, "fretwright-cli: convert: option --screen is only for .png and .bmp images\n");
    return EXIT_USAGE;
  }
  cPartition score;
  files::LoadResult res;
  if (auto e = Charger(in, score, res)) return *e;
  if (image) {
    // One track, notation shown: a clean score unless the screen's look
    // (bad-measure colouring) is asked for.
    view::OptionsRendu options;
    options.Clean = !ecran;
    std::string raison;
    // The drawing error is printed without a file name in front.
    if (!view::EcrireImage(score, out, options, raison)) {
      std::fprintf(stderr, "fretwright-cli: %s\n", raison.c_str());
      return EXIT_USER_ERROR;
    }
    return EXIT_OK;
  }
  std::string raison;
  // Ecrire picks the version from OUT's extension.
  if (!Ecrire(score, out, raison)) return Erreur(out, raison);
  return EXIT_OK;
}

}  // namespace

// Shared loader for other commands: nothing on success, an exit status after printing the reason
// on failure.
std::optional<int> ChargerPartition(const std::string& chemin, cPartition& score) {
  files::LoadResult res;
  return Charger(chemin, score, res);
}

// Takes its arguments in ChargeurPartition's order (score, path, reason) and prints nothing.
bool LirePartition(cPartition& score, const std::string& chemin, std::string& raison) {
  files::LoadResult res;
  return Lire(chemin, score, res, raison);
}

// Writes by extension; nothing on success, an exit status after printing the reason on failure.
std::optional<int> EcrirePartition(const std::string& chemin, cPartition& score) {
  std::string raison;
  if (Ecrire(score, chemin, raison)) return std::nullopt;
  return Erreur(chemin, raison);
}

namespace {

// The convert help text, covering the options of every conversion path.
constexpr const char* kConvertHelp =
    "The formats follow the extensions (any case):\n"
    "  in:  .fw4 .fw3 .fwt (score files), .mid .midi .kar, .tab .txt, .musicxml .xml .mxl (MusicXML)\n"
    "  out: .fw4 .fw3 (score files), .mid, .tab .txt, .musicxml .xml .mxl, .png .bmp (an image of the score), .pdf (printed pages),\n"
    "       .wav .flac .ogg (the score played by the built-in synthesizer)\n"
    "MusicXML goes to and from score files; what a conversion leaves out is listed on standard error.\n"
    "\nOption when OUT is an image:\n"
    "  --screen            keep the screen's look (incomplete bars in the bad-bar colour)\n"
    "\nOptions when OUT is a .pdf file (the score printed as the editor prints it):\n"
    "  --track N           the track printed (default 1); with --multitrack always printed too\n"
    "  --multitrack        every visible track, one row each\n"
    "  --no-notation       the tablature without the standard notation staff\n"
    "  --page-size S       A4 (default) or Letter\n"
    "  --density D         how close the music is set: spacious, normal (default) or compact\n"
    "\nOptions when IN is a .mid file:\n"
    "  --position-grid N   smallest step of note starts, in ticks: 240, 120, 60 or 30, or auto (default)\n"
    "  --length-grid N     smallest step of note lengths, in ticks: 240, 120, 60 or 30\n"
    "  --lower-octave      import the notes an octave lower\n"
    "  --two-channels      give each track a second channel for its effects\n"
    "  --no-fold           leave out notes outside the instrument instead of moving them by octaves\n"
    "  --keep-tuning       never retune a track to fit its lowest notes\n"
    "  --strict            refuse a file that loses notes\n"
    "\nOptions when OUT is a .tab file:\n"
    "  --track N           the track to export (default 1)\n"
    "  --width N           line width, 40..999 (default 80)\n"
    "\nOptions when IN is a .tab file:\n"
    "  --tuning T          MIDI notes, lowest string first (default 40,45,50,55,59,64)\n"
    "  --mode 0..4         rhythm: 0 variable, 1 halves, 2 quarters, 3 eighths, 4 sixteenths (default 0)\n"
    "  --dashes N          dashes per quarter note in mode 0, 1..8 (default 4)\n"
    "  --time N/D          measures for staves without bar lines (default 4/4)\n"
    "  --strict            refuse a text with a group of tab lines that is not a staff of the tuning\n"
    "\nOptions when OUT is an audio file:\n"
    "  --soundfont SF2     the SoundFont to play with (default: the configured one)\n"
    "  --rate HZ           sample rate, 8000..192000\n"
    "  --bits N            16, 24 or 32 (float) bits per sample, .wav only\n"
    "  --metronome         play the metronome too\n";

}  // namespace

// Each entry gives the name, usage, summary, handler, help text and file extensions, in that
// order.
std::vector<Command> ScoreFileCommands() {
  return {
      {"info", "info FILE [--json]", "summary of a score file (.fw4 .fw3 .fwt)", Info,
       "Options:\n  --json   print the summary as JSON\n", "fw4 fw3 fwt"},
      {"dump", "dump FILE", "every stored field of a score file as JSON", Dump,
       "The fields and their meaning are listed in docs/dump-schema.md.\n", "fw4 fw3 fwt"},
      {"convert",
       "convert IN OUT [--position-grid N|auto] [--length-grid N] [--lower-octave] [--two-channels] [--no-fold] "
       "[--keep-tuning] [--track N] [--width N] [--tuning T] [--mode 0..4] [--dashes N] [--time N/D] [--strict] "
       "[--screen] [--multitrack] [--page-size A4|Letter] [--density spacious|normal|compact] [--soundfont SF2] [--rate HZ] [--bits N] [--metronome]",
       "convert between score versions, MIDI, ASCII tablature, images and audio (.fwt .fw3 .fw4 .mid .midi "
       ".kar .tab .txt .musicxml .xml .mxl in; .fw4 .fw3 .mid .tab .txt .musicxml .xml .mxl .png .bmp .pdf .wav .flac .ogg out)",
       Convert, kConvertHelp, "fw4 fw3 fwt mid midi kar tab txt musicxml xml mxl png bmp pdf wav flac ogg"},
  };
}

}  // namespace fw::cli
