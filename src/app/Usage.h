// What "fretwright --help" prints. The editor answers --help and --version
// before it opens a window, so both work without a display; the manual page
// is made from this text too.
#pragma once

namespace fw::app {

inline constexpr const char* kEditorUsage =
    "Usage: fretwright [FILE]\n"
    "\n"
    "Writes, plays and prints guitar tablature.\n"
    "\n"
    "FILE is a score file (.fw4 .fw3 .fwt) opened at start. Without it the editor starts\n"
    "with a new score, or offers to recover the one left unsaved when it last stopped.\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "Qt's own options (-platform, -style, -reverse...) are accepted as well.\n"
    "\n"
    "Exit status: 0 when the editor is closed normally, 1 when it cannot start\n"
    "(no language file installed, the user's folder cannot be made).\n";

}  // namespace fw::app
