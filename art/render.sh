#!/bin/sh
# Rebuilds every game picture: writes the SVG sources, then renders each one
# to assets/img at twice its size in points (once where twice would pass
# 4096 px). Sizes come from art/images.tsv. Needs python3 and rsvg-convert.
set -eu
ART=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$ART")
OUT="$ROOT/assets/img"

python3 "$ART/make_svgs.py"
python3 "$ART/paint_ground.py"
python3 "$ART/world2/make_world2.py"

n=0
tail -n +2 "$ART/images.tsv" | while IFS='	' read -r name w h _desc _scale _notes; do
    rel=${name#img/}
    src="$ART/svg/${rel%.png}.svg"
    dst="$OUT/$rel"
    [ -f "$src" ] || { echo "missing source: $src" >&2; exit 1; }
    k=2
    if [ $((w * 2)) -gt 4096 ] || [ $((h * 2)) -gt 4096 ]; then k=1; fi
    mkdir -p "$(dirname "$dst")"
    rsvg-convert -w $((w * k)) -h $((h * k)) -o "$dst.tmp" "$src"
    mv "$dst.tmp" "$dst"
    n=$((n + 1))
done
echo "render: $(tail -n +2 "$ART/images.tsv" | wc -l) images in $OUT"
