#!/bin/sh
# Renders the app icon to every hicolor size the desktop asks for. Needs python3 and
# rsvg-convert; the PNGs are committed so that a build needs neither.
set -eu
ART=$(cd "$(dirname "$0")" && pwd)
OUT="$(dirname "$ART")/packaging/icons"
python3 "$ART/make_icon.py"
for n in 16 24 32 48 64 128 256 512; do
    mkdir -p "$OUT/${n}x${n}"
    rsvg-convert -w "$n" -h "$n" -o "$OUT/${n}x${n}/lumidor.png" "$ART/svg/app-icon.svg"
done
mkdir -p "$OUT/scalable"
cp "$ART/svg/app-icon.svg" "$OUT/scalable/lumidor.svg"
echo "icons: $OUT"
