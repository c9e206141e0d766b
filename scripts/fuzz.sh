#!/usr/bin/env bash
# Runs one libFuzzer target of build-fuzz/ (built by `make fuzz-build`): first
# every kept regression input once, then FUZZ_TIME seconds of fuzzing from
# the seeds and the kept regressions. New corpus entries go to
# build-fuzz/corpus-NAME, crashes to build-fuzz/artifacts/NAME-*. Stops with a
# failure at the first input that crashes or breaks an invariant. FUZZ_SEED
# fixes libFuzzer's random seed (0, the default, draws one): with a fixed seed
# and a fresh corpus folder a run tries the same inputs in the same order.
#   scripts/fuzz.sh score_reader|ascii_import|midi_import|smf|musicxml_import
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:?usage: scripts/fuzz.sh score_reader|ascii_import|midi_import|smf|musicxml_import}
time=${FUZZ_TIME:-60}
seed=${FUZZ_SEED:-0}
build=build-fuzz
options=(-rss_limit_mb=2048 -timeout=10)
case "$name" in
  score_reader)
    target=$build/tests/files/fuzz/fuzz_score_reader
    seeds=$build/seeds  # written by make_seed_corpus
    regressions=tests/files/fuzz/regressions ;;
  ascii_import)
    target=$build/fuzz/fuzz_ascii_import
    seeds=fuzz/seeds
    regressions=fuzz/regressions/ascii_import
    options+=(-dict=fuzz/ascii_tab.dict) ;;
  midi_import)
    target=$build/fuzz/fuzz_midi_import
    seeds=fuzz/seeds-midi
    regressions=fuzz/regressions/midi_import
    options=(-rss_limit_mb=2048 -timeout=60) ;;
  smf)
    target=$build/fuzz/fuzz_smf
    seeds=fuzz/seeds-midi
    regressions=fuzz/regressions/smf ;;
  musicxml_import)
    target=$build/fuzz/fuzz_musicxml_import
    seeds=fuzz/seeds-musicxml
    regressions=fuzz/regressions/musicxml_import
    options=(-rss_limit_mb=2048 -timeout=60 -max_len=65536 -dict=fuzz/musicxml.dict) ;;
  *)
    echo "unknown fuzz target: $name" >&2
    exit 2 ;;
esac

mkdir -p "$build/corpus-$name" "$build/artifacts" "$regressions"
inputs=()
while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$regressions" -type f ! -name '.gitkeep' -print0 | sort -z)
if [ ${#inputs[@]} -gt 0 ]; then
  echo "== $name: ${#inputs[@]} kept regression inputs"
  "$target" "${options[@]}" "${inputs[@]}"
fi
echo "== $name: fuzzing for $time s"
"$target" "${options[@]}" -seed="$seed" -max_total_time="$time" -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/$name-" "$build/corpus-$name" "$seeds" "$regressions"
