#!/usr/bin/env python3
"""World 2's scrolling levels: sky, backdrop and ground, painted from the
level files themselves.

Each level's ground is made of pictures with bodies (a picture's body takes
its drawn size), so a ground picture is painted to fill exactly its own
rectangle: what the hero stands on is what is drawn. Every picture a level
names under img/world2/faseN/ is painted here from its name:

    sky.png        the screen's sky (fixed, drawn first)
    backdrop.png   far scenery in a slower layer, opaque down to the bottom
    pillarN.png    a stone pillar with a grass-topped earth cap
    slabN.png      a floating earth slab with grass on top
    gate.png       iron bars (raised by the key)

make_world2.py draws them with the rest of world 2.
"""
import json
import os
import sys
sys.dont_write_bytecode = True   # keep art/ free of __pycache__

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
ROOT = os.path.dirname(ART)
sys.path.insert(0, ART)
from svglib import PAL  # noqa: E402
import make_svgs as M  # noqa: E402
import paint_ground as G  # noqa: E402

P = PAL

# Each level's look: sky from top to bottom, sun (x, y, r, colour) or none,
# the backdrop's two ranges (far, near) with their colours, clouds.
THEMES = {
    11: {"sky": ("#ffb36b", "#ffe0a8"), "sun": (360, 90, 26, "#fff1b8"),
         "far": ("#c98f9f", "#a8707f"), "near": ("#6fbf73", "#4f9d57"), "clouds": 5, "seed": 11},
    12: {"sky": ("#3fb7e8", "#c9f1ff"), "sun": (80, 60, 20, "#fffbe0"),
         "far": ("#8fa9d6", "#6f89ba"), "near": ("#5bbd6a", "#3f9a4f"), "clouds": 7, "seed": 12},
    13: {"sky": ("#7a6bd0", "#f2a7c3"), "sun": (400, 70, 18, "#ffe9f2"),
         "far": ("#6f5a9c", "#574580"), "near": ("#4f8f7a", "#3c7464"), "clouds": 3, "seed": 13},
    14: {"sky": ("#19a4c9", "#9ee9f5"), "sun": None,
         "far": ("#7fb0b8", "#5f9098"), "near": ("#3fa36a", "#2f8456"), "clouds": 9, "seed": 14},
    15: {"sky": ("#1b2a55", "#e0735a"), "sun": (240, 250, 40, "#ffd27a"),
         "far": ("#3d3a66", "#2c2a4f"), "near": ("#2f4f4a", "#223b37"), "clouds": 2, "seed": 15},
}


def level_file(n):
    return os.path.join(ROOT, "assets", "levels", "world2", "fase%d.json" % n)


def own_pictures(n, plan):
    """The level's own pictures, each once: name -> (w, h, piece)."""
    prefix = "img/world2/fase%d/" % n
    found = {}
    for p in plan["pieces"]:
        if p.get("piece") == "picture" and p["file"].startswith(prefix):
            found.setdefault(p["file"], (p["w"], p["h"], p))
    return found


def on(s, name, w, h):
    """Level-point helpers of paint_ground drawing into the picture's own svg."""
    pic = G.Pic(name, w / 2.0, h / 2.0, w, h)
    pic.s = s
    return pic


def sky(s, name, w, h, theme):
    top, bottom = theme["sky"]
    s.rect(0, 0, w, h, s.lin_grad([(0, top), (1, bottom)]), stroke=False)
    if theme["sun"]:
        x, y, r, col = theme["sun"]
        s.circle(x, y, r * 1.6, col, stroke=False, op=0.25)
        s.circle(x, y, r, col, stroke=False)
    v = theme["seed"]
    for i in range(theme["clouds"]):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        cx = (i + 0.5) * w / theme["clouds"] + (v % 50) - 25
        cy = 30 + (v % 997) / 997.0 * 120
        M.cloud(s, cx, cy, 50 + v % 40, shade=P["cloud_shade"], op=0.85)


def backdrop(s, name, w, h, theme):
    """Two ranges: far peaks, then rounded near hills reaching the bottom."""
    pic = on(s, name, w, h)
    v = theme["seed"]
    peaks = [(0, h * 0.6)]
    x = 0
    while x < w:
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x += 35 + v % 50
        top = len(peaks) % 2 == 1  # peaks and saddles in turn
        peaks.append((min(x, w), h * ((0.04 + (v % 100) / 100.0 * 0.25) if top else 0.3 + (v % 50) / 500.0)))
    peaks.append((w, h * 0.6))
    far, far_shade = theme["far"]
    G.mountains(pic, w, h, peaks, far, far_shade, base=h)
    near, near_shade = theme["near"]
    G.hills(pic, w, h, h * 0.5, near, near_shade, n=max(3, int(w / 160)))


def pillar(s, name, w, h, seed):
    """Stone trunk under an earth cap 12 points deep, grass on the cap."""
    pic = on(s, name, w, h)
    cap = min(12.0, h)
    if h > cap:
        G.masses(pic, [(2, cap - 2, w - 4, h - cap + 4)], P["stone"], P["stone_dark"], seed=seed,
                 texture="stone")
    G.masses(pic, [(0, 0, w, cap)], P["dirt"], P["dirt_dark"], P["dirt_light"], seed=seed + 5)
    G.grass_top(pic, 0, w, 0, 4)


def slab(s, name, w, h, seed):
    pic = on(s, name, w, h)
    G.masses(pic, [(0, 0, w, h)], P["dirt"], P["dirt_dark"], P["dirt_light"], seed=seed)
    G.grass_top(pic, 0, w, 0, min(4, h * 0.4))


def gate(s, name, w, h):
    bars = max(2, int(w / 8))
    for i in range(bars):
        x = (i + 0.5) * w / bars
        s.rect(x - 1.6, 1, 3.2, h - 2, P["iron"], rx=1)
    for y in (4, h / 2.0, h - 5):
        s.rect(1, y - 1.5, w - 2, 3, P["iron_dark"], rx=1)


def painter(name, seed, theme):
    base = os.path.basename(name)
    if base == "sky.png":
        return lambda s, w, h: sky(s, name, w, h, theme)
    if base == "backdrop.png":
        return lambda s, w, h: backdrop(s, name, w, h, theme)
    if base.startswith("pillar"):
        return lambda s, w, h: pillar(s, name, w, h, seed)
    if base.startswith("slab"):
        return lambda s, w, h: slab(s, name, w, h, seed)
    if base == "gate.png":
        return lambda s, w, h: gate(s, name, w, h)
    raise SystemExit("scrolling.py: no painter for %s" % name)


def register():
    for n in sorted(THEMES):
        if not os.path.exists(level_file(n)):
            continue
        with open(level_file(n)) as fh:
            plan = json.load(fh)
        theme = THEMES[n]
        for i, name in enumerate(sorted(own_pictures(n, plan))):
            M.img(name)(painter(name, theme["seed"] + i, theme))


register()
