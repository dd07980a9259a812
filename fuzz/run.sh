#!/usr/bin/env bash
# Runs every fuzz program for a bounded time: its regression inputs first, then fuzzing from the
# committed seed corpus (new inputs go to a scratch folder beside the programs, never into the
# repo). Usage: fuzz/run.sh BUILD_DIR SECONDS [PARALLEL]. A crash leaves its input in
# BUILD_DIR/crashes/NAME and fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$1"
seconds="$2"
parallel="${3:-2}"
names=(level score checkpoint leaderboard replay settings levelFile)

run_one() {
  local name="$1" bin="$2" seconds="$3" here="$4"
  local scratch="$bin/scratch/$name" crashes="$bin/crashes/$name"
  rm -rf "$scratch"
  mkdir -p "$scratch" "$crashes"
  "$bin/fuzz_$name" -runs=0 "$here/regressions/$name" >"$bin/$name.log" 2>&1 ||
    { echo "fuzz $name: a regression input fails"; tail -30 "$bin/$name.log"; return 1; }
  if "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" -print_final_stats=1 \
      "$scratch" "$here/corpus/$name" >>"$bin/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$bin/$name.log" |
      grep -o '[0-9]*$') runs in ${seconds}s, no fault"
  else
    echo "fuzz $name: FAILED (input kept in $crashes)"
    tail -40 "$bin/$name.log"
    return 1
  fi
}
export -f run_one

printf '%s\n' "${names[@]}" |
  xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$bin" "$seconds" "$here"
