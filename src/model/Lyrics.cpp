/*
 * Lyric text is first stripped of bracketed parts and doubled line breaks, then cut into syllables
 * one beat at a time. Each normal beat that strikes a note takes the text up to the earliest
 * space, hyphen or line break. Every other beat, including those before the start measure, has its
 * syllable cleared. PlacerParoles runs this for every line of every track, with empty text off the
 * lyrics track.
 */
#include "model/Lyrics.h"

#include <string_view>

namespace fw {

namespace {

// Any byte up to space counts as blank; the unsigned cast keeps bytes above 127 out.
bool EstBlanc(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
  return s;
}

std::string SansCrochets(const std::string& texte) {
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    if (texte[i] == '[') {
      size_t fin = texte.find(']', i);
      // An unclosed '[' drops the rest of the text.
      if (fin == std::string::npos) break;
      i = fin + 1;
    } else {
      r += texte[i++];
    }
  }
  // Empty lines collapse, and the text never starts with a line break.
  for (size_t pos; (pos = r.find("\r\n\r\n")) != std::string::npos;) r.erase(pos, 2);
  while (r.compare(0, 2, "\r\n") == 0) r.erase(0, 2);
  return r;
}

// A beat takes a syllable when it is normal and strikes something.
bool PrendSyllabe(const cAccord& a) {
  if (a.Statut != ACCORD_NORMAL) return false;
  for (int i = 1; i <= a.NbNotes(); ++i) {
    uint8_t t = a.Note(i)->TypeNote;
    if (t != NOTE_VIDE && t != NOTE_LIEE) return true;
  }
  return false;
}

}  // namespace

void PlacerSyllabes(cPartition& score, int t, int k, const std::string& texte, int debut) {
  cPiste* piste = score.Piste(t);
  if (!piste) return;
  // A start outside 1..measure count falls back to 1.
  if (debut > score.NbMesures() || debut < 1) debut = 1;
  for (int m = 1; m < debut; ++m) {
    for (cAccord& a : piste->MesurePiste(m)->Accords()) a.DefinirSyllabe(k, {});
  }
  std::string x = SansCrochets(texte);
  std::string_view reste = x;
  for (int m = debut; m <= score.NbMesures(); ++m) {
    for (cAccord& a : piste->MesurePiste(m)->Accords()) {
      // Leading blanks never make a syllable of their own; a lone "-" does
      // (it holds a beat without text).
      while (!reste.empty() && EstBlanc(reste.front())) reste.remove_prefix(1);
      // Once the text runs out, all remaining beats are cleared.
      if (Trim(reste).empty() || !PrendSyllabe(a)) {
        // Beats without a syllable of their own lose any older one.
        a.DefinirSyllabe(k, {});
        continue;
      }
      size_t sep = std::string_view::npos;
      char sepChar = 0;
      for (std::string_view s : {std::string_view(" "), std::string_view("-"), std::string_view("\r\n")}) {
        size_t pos = reste.find(s);
        // Strict comparison keeps the earliest separator: for "hel-lo world" the first beat gets
        // "hel-" and the next gets "lo".
        if (pos < sep) {
          sep = pos;
          sepChar = s[0];
        }
      }
      std::string syllabe;
      if (sep == std::string_view::npos) {
        syllabe = std::string(Trim(reste));
        reste = {};
      } else {
        syllabe = std::string(Trim(reste.substr(0, sep)));
        if (sepChar == '-') syllabe += '-';
        // Only one byte of the separator is consumed, so after a line break the '\n' is left
        // behind and is skipped as blank on the next beat.
        reste.remove_prefix(sep + 1);
      }
      // For "- x", the hyphen at 0 yields "-", which becomes an empty syllable.
      if (syllabe == "-") syllabe.clear();
      a.DefinirSyllabe(k, std::move(syllabe));
    }
  }
}

void PlacerParoles(cPartition& score) {
  const cInformations& info = score.Informations;
  for (int t = 1; t <= score.NbPistes(); ++t) {
    for (int k = 1; k <= NB_LIGNES_PAROLES; ++k) {
      if (t == info.LyricsTrack) {
        PlacerSyllabes(score, t, k, info.LyricsText[k - 1], info.LyricsMeasure[k - 1]);
      } else {
        PlacerSyllabes(score, t, k, {}, 1);
      }
    }
  }
}

}  // namespace fw
