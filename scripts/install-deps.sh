#!/usr/bin/env bash
# Installs every Debian package Fretwright needs to build, test and run.
# Idempotent: when everything is present it returns at once without touching apt.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache make pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # user interface
  qt6-base-dev qt6-svg-dev libgl-dev
  # image files written row by row
  libpng-dev
  # fonts the views draw with
  fonts-liberation2 fonts-dejavu-core
  # the music font of the notation (Emmentaler, OpenType)
  lilypond-fonts
  # fuzzing and sanitizer runtimes
  clang libclang-rt-14-dev
  # reading back printed PDF pages (page count, text, fonts) in tests
  poppler-utils
  # checking exported MIDI files with an independent reader
  midicsv
  # sound: the built-in synthesizer, its General MIDI SoundFont, ALSA MIDI
  # ports and audio files (fluidsynth itself is the reference the audio
  # export is measured against)
  libfluidsynth-dev fluid-soundfont-gm libasound2-dev libsndfile1-dev fluidsynth
  # the tuner's frequency analysis
  libfftw3-dev
  # the start-up benchmark runs the editor on a virtual display
  xvfb xdotool x11-utils
  # installing the desktop entry and the score file type
  desktop-file-utils shared-mime-info
  # opening the user's manual in the browser
  xdg-utils
  # MusicXML: reading and writing (pugixml), .mxl archives (libzip), schema checks in tests (xmllint)
  libpugixml-dev libzip-dev libxml2-utils
  # the Debian package (CPack: dpkg-deb, dpkg-shlibdeps, file), checks of the
  # manual pages and of the software centre's metadata
  dpkg-dev file man-db appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
