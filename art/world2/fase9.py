"""World 2, level 9: a storm-blue evening over a sunken quarry; ledges between pools of deep
water that fireballs leap out of."""
from make_svgs import img
from svglib import PAL as P
from w2common import level_file, scenery
import paint_ground as G

LEVEL = 9


def _pools(level):
    """(left, top, w, h) of each stretch of open water: the water box less the solid ground."""
    water = next(p for p in level["pieces"] if p.get("tag") == "water")
    left, right = water["left"], water["left"] + water["w"]
    solid = sorted((p["left"], p["left"] + p["w"]) for p in level["pieces"]
                   if p["piece"] == "box" and not p.get("tag"))
    out, x = [], left
    for a, b in solid:
        if b <= x or a >= right:
            continue
        if a > x:
            out.append((x, water["top"], a - x, water["h"]))
        x = max(x, b)
    if x < right:
        out.append((x, water["top"], right - x, water["h"]))
    return out


@img("img/world2/fase9/scenery.png")
def _scenery(s, w, h):
    level = level_file(LEVEL)
    scenery(s, level, sky=("#3f5f9e", "#d7c6e8"), far="#7e7aa6", near="#a98f8a",
            ground="stone", clouds=((90, 45, 80), (300, 30, 65), (430, 70, 55)),
            backdrop="mesas", seed=9)
    pic = G.Pic("img/unused.png", 240, 160, w, h)
    for x, y, pw, ph in _pools(level):
        deep = s.lin_grad([(0, P["water_light"]), (0.15, P["water"]), (1, P["water_dark"])])
        s.rect(pic.X(x), pic.Y(y), pw, ph, deep, stroke=False)
        s.line([(pic.X(x), pic.Y(y)), (pic.X(x + pw), pic.Y(y))], color=P["water_light"], sw=2)
