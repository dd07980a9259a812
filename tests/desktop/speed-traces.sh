#!/usr/bin/env bash
# Every committed replay leaves the same trace at half speed as at full speed, byte for byte:
# the game speed only paces the frames in real time.
#   tests/desktop/speed-traces.sh BINARY
set -euo pipefail
bin=${1:?usage: speed-traces.sh BINARY}
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export JOBS=${JOBS:-2}
"$root/scripts/replay-traces.sh" "$bin" "$tmp/full" --game-speed 100 >/dev/null
"$root/scripts/replay-traces.sh" "$bin" "$tmp/half" --game-speed 50 >/dev/null
replays=$(find "$root/tests/replays" -name "*.replay" | wc -l)
traced=$(find "$tmp/half" -name "*.jsonl" -size +0 | wc -l)
if [ "$traced" -ne "$replays" ]; then
  echo "speed-traces: $traced traces for $replays replays" >&2
  exit 1
fi
if ! diff -r "$tmp/full" "$tmp/half" >&2; then
  echo "speed-traces: a replay's trace differs at 50 % from 100 %" >&2
  exit 1
fi
echo "speed-traces: all $replays replays trace the same at 50 % and 100 %"
