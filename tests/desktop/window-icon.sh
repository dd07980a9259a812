#!/usr/bin/env bash
# Opens the game's window on a virtual X screen and reads back what a taskbar reads: the
# window's _NET_WM_ICON must hold the game's 64 x 64 icon.
#   tests/desktop/window-icon.sh BINARY
# Exit 77 (skipped) without xvfb-run or xprop.
set -euo pipefail
bin=${1:?usage: window-icon.sh BINARY}
command -v xvfb-run >/dev/null && command -v xprop >/dev/null || exit 77
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/look.sh" <<'LOOK'
bin=$1 tmp=$2
SDL_AUDIODRIVER=dummy "$bin" --frames 300 --data-dir "$tmp/data" 2>"$tmp/err" &
pid=$!
for _ in $(seq 100); do
  xprop -name Lumidor _NET_WM_ICON >"$tmp/icon" 2>/dev/null && grep -q Icon "$tmp/icon" && break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
LOOK
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" bash "$tmp/look.sh" "$bin" "$tmp"
if ! grep -q "Icon (64 x 64)" "$tmp/icon" 2>/dev/null; then
  echo "window-icon: the window has no 64 x 64 icon" >&2
  head -c 200 "$tmp/icon" >&2 2>/dev/null || true
  cat "$tmp/err" >&2
  exit 1
fi
echo "window-icon: _NET_WM_ICON holds the 64 x 64 icon"
