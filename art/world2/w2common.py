"""World 2's scenery, shared by its levels: one picture per level holding the sky, the far
backdrop and the ground, the ground painted from the level file's own solid boxes so that art
and bodies cannot drift apart. Tomorrow Brem is a land of sand and old stone under warm skies."""
import json
import os

import paint_ground as G
from make_svgs import cloud
from svglib import PAL as P

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# The picture covers the sky's default box: a screen and 50 points more on each side.
SCENERY_W, SCENERY_H = 580, 320


def level_file(n):
    with open(os.path.join(ROOT, "assets", "levels", "world2", "fase%d.json" % n)) as fh:
        return json.load(fh)


def solid_boxes(level):
    """(left, top, w, h) of every box the hero can stand on."""
    out = []
    for p in level["pieces"]:
        if p["piece"] == "box" and p.get("body", {}) is not None and not p.get("tag"):
            out.append((p["left"], p["top"], p["w"], p["h"]))
    return out


def dunes(pic, w, h, top, col, n=4, seed=1):
    """Soft sand dunes far off: no outline, they are not ground."""
    v = seed
    d = "M0 %s L0 %s" % (h + 1, top + 20)
    step = w / float(n)
    for i in range(n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        peak = top + (v % 30)
        d += " Q%s %s %s %s" % (i * step + step / 2, peak - 25, (i + 1) * step, top + 20 + (v % 17))
    d += " L%s %s Z" % (w, h + 1)
    pic.s.path(d, col, stroke=False)


def mesas(pic, w, h, base, col, shade, seed=3):
    """Flat-topped rock towers on the horizon."""
    v = seed
    x = 10
    while x < w:
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        tw = 40 + v % 50
        th = 40 + (v // 7) % 70
        pic.s.path("M%s %s L%s %s L%s %s L%s %s Z" % (x, base, x + 6, base - th, x + tw - 6, base - th,
                                                      x + tw, base), col, stroke=False)
        pic.s.rect(x + tw * 0.55, base - th, tw * 0.45 - 6, th, shade, stroke=False, op=0.5)
        x += tw + 20 + v % 60


def scenery(s, level, sky, far, near, ground="earth", clouds=(), backdrop="dunes", seed=1):
    """Sky gradient (top, bottom), two backdrop layers and the level's ground, in level points."""
    pic = G.Pic("img/unused.png", 240, 160, SCENERY_W, SCENERY_H)
    pic.s = s
    s.rect(0, 0, SCENERY_W, SCENERY_H, s.lin_grad([(0, sky[0]), (1, sky[1])]), stroke=False)
    for cx, cy, cw in clouds:
        cloud(s, pic.X(cx), pic.Y(cy), cw, col="#fff8ec", shade="#f3dcc0", op=0.9)
    if backdrop == "mesas":
        mesas(pic, SCENERY_W, SCENERY_H, 250, far, near, seed=seed)
        dunes(pic, SCENERY_W, SCENERY_H, 255, near, seed=seed + 1)
    else:
        dunes(pic, SCENERY_W, SCENERY_H, 200, far, seed=seed)
        dunes(pic, SCENERY_W, SCENERY_H, 245, near, n=5, seed=seed + 1)
    rects = solid_boxes(level)
    if rects:
        G.ground(pic, rects, kind=ground, seed=seed)
