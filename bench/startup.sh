#!/usr/bin/env bash
# Start-up time of the editor: from launching the program to the main window
# mapped and painted on a virtual X display, without a score and with the
# generated "typical" score (8 tracks, 200 bars) named on the command line.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (default: build, 15 runs)
#
# The editor writes the time of its first paint after start-up to the file
# named by FRETWRIGHT_STARTUP_PROBE, then closes; the script compares it with
# the launch time. Needs Xvfb (scripts/install-deps.sh installs it).
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-15}
cmake --build "$BUILD" --target fretwright write_score >/dev/null

WORK=$(mktemp -d)
trap 'kill "$XVFB" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export FRETWRIGHT_HOME="$WORK/home"
mkdir -p "$FRETWRIGHT_HOME/data"
# A user who has chosen a language: no language dialog.
printf '[Config]\nPatcheLangue=English\n' > "$FRETWRIGHT_HOME/data/Fw400.ini"
"$BUILD/bench/write_score" "$WORK/typical.fw4" typical

DISPLAY_NUM=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NUM" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=":$DISPLAY_NUM"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

run() {  # prints milliseconds from launch to the first paint
  local probe="$WORK/probe" t0 t1
  rm -f "$probe"
  t0=$(date +%s%N)
  FRETWRIGHT_STARTUP_PROBE="$probe" "$BUILD/src/fretwright" "$@" >/dev/null 2>&1
  t1=$(cat "$probe")
  echo $(( (t1 - t0) / 1000 ))
}

report() {  # name, then the arguments of the program
  local name=$1; shift
  run "$@" >/dev/null  # warm the file cache
  local times=()
  for _ in $(seq "$RUNS"); do times+=("$(run "$@")"); done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$name" '
    { v[NR] = $1 }
    END { printf "%-28s median %6.1f ms   min %6.1f ms   max %6.1f ms   (%d runs)\n",
          name, v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000, NR }'
}

report "empty window" 
report "typical score (8 x 200)" "$WORK/typical.fw4"
