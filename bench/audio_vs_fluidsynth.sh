#!/usr/bin/env bash
# Audio export against FluidSynth's own renderer: the same generated score,
# exported to MIDI and rendered by `fluidsynth -F`, and rendered by
# fretwright-cli, with the same SoundFont, rate and gain. Prints both times
# and how closely the two renders agree (correlation of their loudness
# envelopes over 10 ms windows, and the difference of their lengths).
#   bench/audio_vs_fluidsynth.sh [BUILD_DIR]
set -euo pipefail
BUILD=${1:-build}
CLI=$BUILD/src/fretwright-cli
SF2=/usr/share/sounds/sf2/default-GM.sf2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

measure() {  # name tracks bars
  local name=$1
  "$BUILD/bench/write_score" "$2" "$3" "$TMP/$name.fw4"
  "$CLI" convert "$TMP/$name.fw4" "$TMP/$name.mid"
  local t0 t1 t2
  t0=$(date +%s.%N)
  fluidsynth -ni -q -F "$TMP/$name-ref.wav" -r 44100 -g 0.2 -T wav -O s16 "$SF2" "$TMP/$name.mid" >/dev/null 2>&1
  t1=$(date +%s.%N)
  "$CLI" convert "$TMP/$name.fw4" "$TMP/$name-ours.wav" --soundfont "$SF2" 2>/dev/null
  t2=$(date +%s.%N)
  python3 - "$name" "$TMP/$name-ref.wav" "$TMP/$name-ours.wav" "$(echo "$t1 - $t0" | bc)" "$(echo "$t2 - $t1" | bc)" <<'PY'
import sys, wave, array, math
name, ref, ours, tref, tours = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
def envelope(path):
    w = wave.open(path); n = w.getnframes(); rate = w.getframerate()
    a = array.array('h', w.readframes(n))
    win = rate // 100 * 2
    env = [math.sqrt(sum(x * x for x in a[i:i + win]) / win) for i in range(0, len(a) - win, win)]
    return env, n / rate
e1, d1 = envelope(ref); e2, d2 = envelope(ours)
n = min(len(e1), len(e2))
m1 = sum(e1[:n]) / n; m2 = sum(e2[:n]) / n
cov = sum((a - m1) * (b - m2) for a, b in zip(e1[:n], e2[:n]))
v1 = math.sqrt(sum((a - m1) ** 2 for a in e1[:n])); v2 = math.sqrt(sum((b - m2) ** 2 for b in e2[:n]))
print(f"{name}: fluidsynth -F {tref:.2f} s, fretwright {tours:.2f} s ({100 * (tours / tref - 1):+.1f} %); "
      f"length {d1:.2f} s vs {d2:.2f} s; loudness envelope correlation {cov / (v1 * v2):.3f}; "
      f"mean level ratio {m2 / m1:.3f}")
PY
}

measure typical 8 200
measure long 8 500
