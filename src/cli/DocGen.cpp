// fretwright-docgen: writes the manual pages of both programs and the bash
// completion of fretwright-cli from the texts the programs print for --help,
// so that none of them can drift from the programs. Run by the build:
//   fretwright-docgen man-cli OUT.1 | man-editor OUT.1 | bash-completion OUT
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Usage.h"
#include "cli/Commands.h"

namespace {

using fw::cli::Command;

// One line of text made safe for roff: backslashes and hyphens escaped, and a
// line that starts with a control character kept as text.
std::string Roff(const std::string& ligne) {
  std::string r;
  for (char c : ligne) {
    if (c == '\\') r += "\\e";
    else if (c == '-') r += "\\-";
    else r += c;
  }
  if (!r.empty() && (r[0] == '.' || r[0] == '\'')) r = "\\&" + r;
  return r;
}

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> v;
  std::istringstream in(texte);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// A block of --help text as it is printed: one roff line per line, no filling.
void Preformate(std::ostream& out, const std::string& texte) {
  out << ".nf\n";
  for (const std::string& l : Lignes(texte)) out << (l.empty() ? std::string(".sp") : Roff(l)) << "\n";
  out << ".fi\n";
}

void Entete(std::ostream& out, const std::string& nom, const std::string& resume) {
  std::string majuscules = nom;
  std::transform(majuscules.begin(), majuscules.end(), majuscules.begin(), [](unsigned char c) { return std::toupper(c); });
  out << ".\\\" Made by fretwright-docgen from the program's --help texts; do not edit.\n";
  out << ".TH " << Roff(majuscules) << " 1 \"\" \"Fretwright " << FW_VERSION << "\" \"User Commands\"\n";
  out << ".SH NAME\n" << Roff(nom) << " \\- " << Roff(resume) << "\n";
}

// Where both programs keep their files, and the variables that move them.
void FichiersEtEnvironnement(std::ostream& out) {
  out << ".SH ENVIRONMENT\n"
         ".TP\n.B FRETWRIGHT_HOME\n"
         "The user's folder, used instead of the default below.\n"
         ".TP\n.B XDG_DATA_HOME\n"
         "When set (and FRETWRIGHT_HOME is not), the user's folder is \\fI$XDG_DATA_HOME/Fretwright\\fR.\n"
         ".SH FILES\n"
         "The user's folder is \\fI~/.local/share/Fretwright\\fR; it is made at start and has the layout "
         "of the shipped data, so a file there is used instead of the shipped file of the same name.\n"
         ".TP\n.I data/Fw400.ini\nthe settings (language, SoundFont, audio output, editing and printing choices)\n"
         ".TP\n.I tmp/backup.tmp\nthe automatic backup of the score being edited, offered at the next start "
         "after an unclean exit\n"
         ".TP\n.I tmp/clipboard.tmp\nthe bar clipboard shared by every running editor\n"
         ".TP\n.I data/Tunings.dat\\fR, \\fIdata/Fingering.dat\nthe tuning library and the chord fingerings, "
         "once edited\n"
         ".TP\n.I fwl/*.fwl\nlanguage files added by the user\n"
         ".TP\n.I /usr/share/fretwright\nthe shipped data: language files (\\fIfwl/\\fR), instrument patches "
         "(\\fIfwp/\\fR), tunings, scales and fingerings (\\fIdata/\\fR), the manual (\\fIhlp/\\fR)\n";
}

void PageCli(std::ostream& out) {
  Entete(out, "fretwright-cli", "Fretwright's scores, imports, exports and tools on the command line");
  out << ".SH SYNOPSIS\n.B fretwright-cli\n.I COMMAND\n.RI [ ARGS ]\n.br\n"
         ".B fretwright-cli\n.I COMMAND\n.B \\-\\-help\n.br\n"
         ".B fretwright-cli\n.RB [ \\-\\-help | \\-\\-version ]\n";
  out << ".SH DESCRIPTION\nRuns Fretwright's capabilities without a display: it reads, converts, edits, "
         "prints and plays scores as the editor does. Each command says what it takes with "
         "\\fBfretwright\\-cli\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR; the same texts follow.\n";
  out << ".SH COMMANDS\n";
  for (const Command& c : fw::cli::Commands()) {
    out << ".SS " << Roff(c.Name) << "\n";
    out << ".B fretwright\\-cli " << Roff(c.Usage) << "\n.PP\n" << Roff(c.Summary) << "\n";
    if (!c.Help.empty()) {
      out << ".PP\n";
      Preformate(out, c.Help);
    }
  }
  out << ".SH OPTIONS\n.TP\n.B \\-\\-help\nshow the commands (after a command: that command's usage)\n"
         ".TP\n.B \\-\\-version\nshow the version\n";
  out << ".SH EXIT STATUS\n.TP\n.B 0\nsuccess\n.TP\n.B 1\na problem with an input or output file "
         "(missing, damaged, not writable), said on standard error\n.TP\n.B 2\nbad usage: an unknown command "
         "or option, a missing or wrong value\n";
  FichiersEtEnvironnement(out);
  out << ".SH SEE ALSO\n.BR fretwright (1)\n";
}

void PageEditeur(std::ostream& out) {
  Entete(out, "fretwright", "editor and player for guitar tablature");
  out << ".SH SYNOPSIS\n.B fretwright\n.RI [ FILE ]\n.br\n.B fretwright\n.RB [ \\-\\-help | \\-\\-version ]\n";
  out << ".SH DESCRIPTION\nFretwright writes, plays and prints guitar tablature: up to 256 tracks of fretted "
         "instruments or drums, tablature with standard notation under it, the common guitar effects, "
         "playback through a synthesizer with a mixer, metronome and loops, MIDI, ASCII tablature and "
         "MusicXML exchange, and chord, scale, tuner and transposition tools. The manual opens from "
         "Help in the editor's menu bar. What it prints for \\fB\\-\\-help\\fR:\n.PP\n";
  Preformate(out, fw::app::kEditorUsage);
  FichiersEtEnvironnement(out);
  out << ".SH SEE ALSO\n.BR fretwright\\-cli (1)\n";
}

// ---- bash completion

struct Options {
  std::set<std::string> noms;                        // every --option the command takes
  std::map<std::string, std::set<std::string>> valeurs;  // the values offered after an option
  std::map<std::string, std::string> fichiers;       // options whose value is a file: its extension
};

// A placeholder such as N, T or IN stands for a value the user types.
bool Substitut(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isupper(c) || c == '/'; });
}

// The options of a command, read from its usage and --help text: every
// "--name"; the values of "[--name a|b]" and "[--name 0..4]"; a SoundFont
// for "--name SF2".
Options LireOptions(const Command& c) {
  Options o;
  const std::string texte = c.Usage + "\n" + c.Help;
  static const std::regex kNom(R"((?:^|[\s\[])(--[a-z][a-z0-9-]*))");
  for (std::sregex_iterator i(texte.begin(), texte.end(), kNom), fin; i != fin; ++i) o.noms.insert((*i)[1]);
  static const std::regex kValeur(R"(\[(--[a-z][a-z0-9-]*) ([^\]\s]+)\])");
  for (std::sregex_iterator i(texte.begin(), texte.end(), kValeur), fin; i != fin; ++i) {
    const std::string nom = (*i)[1], valeur = (*i)[2];
    static const std::regex kIntervalle(R"((\d+)\.\.(\d+))");
    std::smatch m;
    if (std::regex_match(valeur, m, kIntervalle)) {
      for (int v = std::stoi(m[1]); v <= std::stoi(m[2]) && v < 100; ++v) o.valeurs[nom].insert(std::to_string(v));
    } else if (valeur == "SF2") {
      o.fichiers[nom] = "sf2";
    } else if (valeur.find('|') != std::string::npos) {
      std::istringstream in(valeur);
      for (std::string v; std::getline(in, v, '|');)
        if (!Substitut(v)) o.valeurs[nom].insert(v);
    }
  }
  o.noms.insert("--help");
  return o;
}

std::string Joindre(const std::set<std::string>& s, const char* sep = " ") {
  std::string r;
  for (const std::string& x : s) r += (r.empty() ? "" : sep) + x;
  return r;
}

// "fw4 fw3" -> "fw4|fw3|FW4|FW3": extensions are read in any case.
std::string Motif(const std::string& extensions) {
  std::istringstream in(extensions);
  std::string bas, haut;
  for (std::string e; in >> e;) {
    std::string E = e;
    std::transform(E.begin(), E.end(), E.begin(), [](unsigned char ch) { return std::toupper(ch); });
    bas += (bas.empty() ? "" : "|") + e;
    haut += "|" + E;
  }
  return bas + haut;
}

void Completion(std::ostream& out) {
  std::set<std::string> commandes;
  for (const Command& c : fw::cli::Commands()) commandes.insert(c.Name);
  out << "# bash completion for fretwright-cli. Made by fretwright-docgen from the\n"
         "# commands' --help texts; do not edit.\n"
         "_fretwright_cli() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  COMPREPLY=()\n"
         "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
         "    COMPREPLY=($(compgen -W \""
      << Joindre(commandes) << " --help --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  local options='' fichiers='' sous=''\n"
         "  case ${COMP_WORDS[1]} in\n";
  for (const Command& c : fw::cli::Commands()) {
    const Options o = LireOptions(c);
    out << "    " << c.Name << ")\n";
    out << "      options='" << Joindre(o.noms) << "'\n";
    if (!c.Files.empty()) out << "      fichiers='" << Motif(c.Files) << "'\n";
    // A command whose usage starts with "a|b" takes one of those words first.
    const std::string reste = c.Usage.substr(std::min(c.Usage.size(), c.Name.size() + 1));
    const std::string premier = reste.substr(0, reste.find(' '));
    if (premier.find('|') != std::string::npos && premier.find("--") != 0) {
      std::string mots = premier;
      std::replace(mots.begin(), mots.end(), '|', ' ');
      out << "      sous='" << mots << "'\n";
    }
    bool valeurs = !o.valeurs.empty() || !o.fichiers.empty();
    if (valeurs) {
      out << "      case $prev in\n";
      for (const auto& [nom, v] : o.valeurs)
        out << "        " << nom << ") COMPREPLY=($(compgen -W '" << Joindre(v) << "' -- \"$cur\")); return ;;\n";
      for (const auto& [nom, ext] : o.fichiers) out << "        " << nom << ") fichiers='" << Motif(ext) << "'; options='' ;;\n";
      out << "      esac\n";
    }
    out << "      ;;\n";
  }
  out << "    *) return ;;\n"
         "  esac\n"
         "  if [[ -n $sous && $COMP_CWORD -eq 2 ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$sous\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  if [[ $cur == -* && -n $options ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  if [[ -n $fichiers ]]; then\n"
         "    # Folders, and the files of the command's types.\n"
         "    local glob; glob=$(shopt -p extglob); shopt -s extglob\n"
         "    local IFS=$'\\n'\n"
         "    COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -X \"!*.@($fichiers)\" -- \"$cur\"))\n"
         "    eval \"$glob\"\n"
         "    compopt -o filenames 2>/dev/null\n"
         "  fi\n"
         "}\n"
         "complete -F _fretwright_cli fretwright-cli\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fretwright-docgen man-cli|man-editor|bash-completion OUT\n");
    return 2;
  }
  const std::string quoi = argv[1];
  std::ostringstream texte;
  if (quoi == "man-cli") PageCli(texte);
  else if (quoi == "man-editor") PageEditeur(texte);
  else if (quoi == "bash-completion") Completion(texte);
  else {
    std::fprintf(stderr, "fretwright-docgen: unknown output '%s'\n", quoi.c_str());
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << texte.str();
  out.close();
  if (!out) {
    std::fprintf(stderr, "fretwright-docgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
