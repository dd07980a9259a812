#!/usr/bin/env bash
# CI: builds the .deb and the .tar.gz and checks them as a packager and a player would: lintian
# (no hardening tags either), hardening-check on the installed binary, the metainfo with both
# AppStream validators, the man page with mandoc's linter; then wins level 1 with the installed
# binary and with the unpacked archive, each run from another working directory so that
# nothing of the source tree is found, and reads the installed binary's window icon back under
# Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
make package
deb=$(ls build/release/lumidor_*.deb)
tgz=$(ls build/release/lumidor-*.tar.gz)

fail() { echo "ci-package: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.txt" ||
  { cat "$tmp/lintian.txt"; fail "lintian finds errors or warnings"; }
cat "$tmp/lintian.txt"
if grep -q hardening "$tmp/lintian.txt"; then fail "lintian reports hardening tags"; fi
dpkg-deb -x "$deb" "$tmp/root"
# Debian 12's own start files (Scrt1.o, crti.o, crtn.o) carry no IBT/SHSTK note, so no program
# linked here can show control-flow protection, whatever it is compiled with.
hardening-check --nocfprotection "$tmp/root/usr/games/lumidor"
metainfo=$(ls "$tmp"/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --pedantic --no-net "$metainfo"
appstream-util validate-relax --nonet "$metainfo"
for shot in menu level map; do
  [ -s "$tmp/root/usr/share/doc/lumidor/screenshots/$shot.png" ] || fail "no $shot screenshot"
done
zcat "$tmp/root/usr/share/man/man6/lumidor.6.gz" >"$tmp/lumidor.6"
mandoc -T lint -W all "$tmp/lumidor.6"

# Wins level 1 with BINARY, which must use the assets in ASSETS.
win_level_1() {
  local bin=$1 assets=$2 name=$3
  mkdir -p "$tmp/elsewhere-$name"
  (cd "$tmp/elsewhere-$name" &&
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --headless \
      --frames 900 --scene mundo01.fase1 --data-dir "$tmp/data-$name" \
      --replay "$ROOT/tests/replays/fase1-win.replay" --trace "$tmp/trace-$name.jsonl")
  grep -q "\"assets\":\"$assets\"" "$tmp/trace-$name.jsonl" ||
    fail "the $name binary did not use its own assets ($assets)"
  grep -q '"name":"reloadScene".*"status":"happy.png"' "$tmp/trace-$name.jsonl" ||
    fail "the $name binary did not win level 1"
  echo "ci-package: the $name game wins level 1"
}
win_level_1 "$tmp/root/usr/games/lumidor" "$tmp/root/usr/share/lumidor" installed

mkdir "$tmp/unpacked"
tar -xzf "$tgz" -C "$tmp/unpacked"
[ "$(ls "$tmp/unpacked")" = lumidor ] || fail "the archive has more than one top folder"
[ -s "$tmp/unpacked/lumidor/README" ] || fail "the archive has no README"
win_level_1 "$tmp/unpacked/lumidor/bin/lumidor" "$tmp/unpacked/lumidor/share/lumidor" unpacked

tests/desktop/window-icon.sh "$tmp/root/usr/games/lumidor"
