#!/usr/bin/env bash
# Plays every committed replay headless and writes its trace to OUT/<name>.jsonl, so that two
# builds (or two options, such as --game-speed) can be compared byte for byte (diff -r OUT1 OUT2)
# before a change that must not alter what the game does. JOBS runs that many at once.
#   scripts/replay-traces.sh [BINARY] OUT [GAME OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/lumidor
if [ $# -ge 2 ] && [[ $2 != -* ]]; then
  bin=$1
  shift
fi
out=${1:?usage: replay-traces.sh [BINARY] OUT [GAME OPTION...]}
shift
mkdir -p "$out"
run_one() {
  local bin=$1 out=$2 file=$3
  shift 3
  local name scene frames data dir last
  name=$(basename "$file" .replay)
  scene=$(sed -n 's/^# scene: *\([^ ]*\).*/\1/p' "$file" | head -1)
  # A recording of a level file names the file, which the game then plays by itself.
  grep -q '^# level: ' "$file" && scene=
  frames=$(sed -n 's/^# frames: *\([0-9]*\).*/\1/p' "$file" | head -1)
  data=$(sed -n 's/^# data: *\([^ ]*\).*/\1/p' "$file" | head -1)
  last=$(grep -o '^[0-9]\+' "$file" | sort -n | tail -1)
  [ -n "$frames" ] || frames=$(( ${last:-0} + 300 ))
  [ "$frames" -ge 900 ] || [ -z "$scene" ] || frames=900
  dir=$(mktemp -d)
  [ -n "$data" ] && cp -r "tests/replays/data/$data/." "$dir/"
  "$bin" --headless --seed 1 --frames "$frames" --data-dir "$dir" \
    ${scene:+--scene "$scene"} --replay "$file" --trace "$out/$name.jsonl" "$@" >/dev/null 2>&1 ||
    true
  rm -rf "$dir"
  # The checkout's own path is not part of what the game did.
  sed -i '1s#"assets":"[^"]*"#"assets":""#' "$out/$name.jsonl"
}
export -f run_one
find tests/replays -name "*.replay" |
  xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'run_one "$@"' _ "$bin" "$out" {} "$@"
ls "$out" | wc -l
