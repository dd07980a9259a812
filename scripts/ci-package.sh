#!/usr/bin/env bash
# CI: builds the .deb and the .tar.gz, checks the .deb with lintian and its metainfo with
# appstreamcli, unpacks it into a temporary root and wins level 1 with the installed binary,
# run from another working directory so that nothing of the source tree is found.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
make package
deb=$(ls build/release/lumidor_*.deb)
ls build/release/lumidor-*.tar.gz >/dev/null

lintian --fail-on error "$deb"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$tmp/root/usr/games/lumidor" --headless \
  --frames 900 --scene mundo01.fase1 --data-dir "$tmp/data" \
  --replay "$ROOT/tests/replays/fase1-win.replay" --trace "$tmp/trace.jsonl"
grep -q "\"assets\":\"$tmp/root/usr/share/lumidor\"" "$tmp/trace.jsonl" ||
  { echo "ci-package: the installed binary did not use the installed assets" >&2; exit 1; }
grep -q '"name":"reloadScene".*"status":"happy.png"' "$tmp/trace.jsonl" ||
  { echo "ci-package: the installed binary did not win level 1" >&2; exit 1; }
echo "ci-package: the installed game wins level 1"
