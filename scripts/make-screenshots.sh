#!/usr/bin/env bash
# The screenshots the metainfo shows, taken by the game itself headless: the main menu, level 1
# on its way to the key, and the map of world 1 with every level open. The PNGs are committed
# in packaging/screenshots and shipped beside the documentation.
#   scripts/make-screenshots.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/lumidor}
out=packaging/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shoot() {
  local name=$1 frame=$2 data=$3
  shift 3
  rm -rf "$tmp/data"
  mkdir -p "$tmp/data"
  [ -n "$data" ] && cp -r "tests/replays/data/$data/." "$tmp/data/"
  SDL_AUDIODRIVER=dummy "$bin" --headless --seed 1 --frames "$frame" --data-dir "$tmp/data" \
    --screenshot "$frame:$out/$name.png" "$@"
}
shoot menu 90 "" --scene mainMenu
shoot level 150 "" --scene mundo01.fase1 --replay tests/replays/fase1-win.replay
shoot map 60 world1-to-13 --scene mapaFases
echo "screenshots: $(ls "$out")"
