#!/bin/sh
# Checks the committed assets against art/images.tsv and the sound rules:
# every image exists at twice its size in points (once past 4096 px), every
# sound exists, is 44100 Hz, peaks below -1 dBFS, and the themes last 20 s or more.
# Needs python3; the sound checks also need sox (skipped when it is missing).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
python3 - "$ROOT" <<'PY'
import csv, os, struct, sys
root = sys.argv[1]
bad = 0
with open(os.path.join(root, "art/images.tsv")) as fh:
    rows = list(csv.DictReader(fh, delimiter="\t", quoting=csv.QUOTE_NONE))
for r in rows:
    w, h = int(r["width_pt"]), int(r["height_pt"])
    k = 1 if max(w, h) * 2 > 4096 else 2
    p = os.path.join(root, "assets", r["name"])
    if not os.path.exists(p):
        print("missing:", r["name"]); bad += 1; continue
    with open(p, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        print("not a PNG:", r["name"]); bad += 1; continue
    pw, ph = struct.unpack(">II", head[16:24])
    if (pw, ph) != (w * k, h * k):
        print("size %s: %dx%d, want %dx%d" % (r["name"], pw, ph, w * k, h * k)); bad += 1
print("images: %d checked, %d problems" % (len(rows), bad))
sys.exit(1 if bad else 0)
PY
command -v sox >/dev/null 2>&1 || { echo "sounds: sox not installed, skipped"; exit 0; }
bad=0
for n in arg fish gameover getKey jump menuShowHide openGrad saw theme themeMenu victory; do
    f="$ROOT/assets/sounds/$n.ogg"
    if [ ! -f "$f" ]; then echo "missing: sounds/$n.ogg"; bad=$((bad + 1)); continue; fi
    [ "$(sox --i -r "$f")" = 44100 ] || { echo "rate: $n"; bad=$((bad + 1)); }
    peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/{a=$3} /Minimum amplitude/{b=-$3} END{print (a>b?a:b)}')
    awk -v p="$peak" 'BEGIN{exit !(p < 0.891)}' || { echo "peak above -1 dBFS: $n ($peak)"; bad=$((bad + 1)); }
    case $n in theme|themeMenu)
        len=$(sox --i -D "$f")
        awk -v l="$len" 'BEGIN{exit !(l >= 20)}' || { echo "too short: $n ($len s)"; bad=$((bad + 1)); } ;;
    esac
done
echo "sounds: 11 checked, $bad problems"
[ "$bad" -eq 0 ]
