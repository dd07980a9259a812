#!/usr/bin/env python3
"""Paints the scenery pictures from the levels' own bodies.

Each level below lists the boxes its scene builds (left, top, width, height
in content or world points, copied from the level's layout table) and the
solid masses that the picture paints around them. The picture's place and
scale on screen are given too, so a box lands in the picture exactly where
the body is. Change a box here and re-run render.sh: art and physics stay
together.

   python3 paint_ground.py            write the SVGs
   python3 paint_ground.py --debug    also draw every body as a red frame
"""
import math
import os
import sys
sys.dont_write_bytecode = True   # keep art/ free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import Svg, PAL, OUTLINE, f, rounded_poly_path  # noqa: E402
import make_svgs as M  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
P = PAL
DEBUG = "--debug" in sys.argv


class Pic:
    """A picture placed in the level: centre (cx, cy), natural size w x h,
    drawn at `scale`. Points of the level map into picture units."""

    def __init__(self, name, cx, cy, w, h, scale=1.0):
        self.name, self.w, self.h, self.scale = name, w, h, scale
        self.left = cx - w * scale / 2.0
        self.top = cy - h * scale / 2.0
        self.s = Svg(w, h, scale)

    def X(self, x):
        return (x - self.left) / self.scale

    def Y(self, y):
        return (y - self.top) / self.scale

    def box(self, x, y, w, h):
        return (self.X(x), self.Y(y), w / self.scale, h / self.scale)

    def save(self, bodies=()):
        if DEBUG:
            for b in bodies:
                x, y, w, h = self.box(*b[:4])
                self.s.rect(x, y, w, h, "none", stroke="#ff0000", sw=1 / self.scale)
        rel = self.name[len("img/"):-len(".png")] + ".svg"
        self.s.save(os.path.join(HERE, "svg", rel))


# ---------------------------------------------------------------------------
# painting helpers (all in level points; Pic converts)

def masses(pic, rects, fill, dark, light=None, seed=1, texture="earth"):
    """Solid ground made of overlapping rectangles, one clean outline round
    the union: an outline pass of the full boxes, then the fills inset."""
    s = pic.s
    ow = s.ow
    bx = [pic.box(*r[:4]) for r in rects]
    for x, y, w, h in bx:
        s.rect(x, y, w, h, OUTLINE, stroke=False)
    for x, y, w, h in bx:
        s.rect(x + ow, y + ow, w - 2 * ow, h - 2 * ow, fill, stroke=False)
    for i, (x, y, w, h) in enumerate(bx):
        if texture == "earth":
            M.pebbles(s, x + 3 * ow, y + 8 * ow, x + w - 3 * ow, y + h - 3 * ow,
                      max(1, int(w * h / (260.0 / pic.scale ** 2 * 4))), 1.1 / pic.scale, dark, seed=seed + i)
            if light:
                M.pebbles(s, x + 3 * ow, y + 8 * ow, x + w - 3 * ow, y + h - 3 * ow,
                          max(1, int(w * h / (520.0 / pic.scale ** 2 * 4))), 0.9 / pic.scale, light, seed=seed + 31 + i)
        elif texture == "stone":
            bricks(s, x + ow, y + ow, w - 2 * ow, h - 2 * ow, 14 / pic.scale, 7 / pic.scale, dark, seed + i)


def bricks(s, x, y, w, h, bw, bh, col, seed):
    """Mortar lines of a stone wall, clipped to the box."""
    rows = int(h / bh) + 1
    v = seed
    for r in range(1, rows):
        yy = y + r * bh
        if yy > y + h - 0.5 * bh:
            break
        s.line([(x + s.ow, yy), (x + w - s.ow, yy)], color=col, sw=s.ow * 0.8)
        off = (r % 2) * bw / 2
        xx = x + off + bw
        while xx < x + w - 1:
            v = (v * 31 + 7) % 97
            s.line([(xx, yy), (xx, yy - bh)], color=col, sw=s.ow * 0.8)
            xx += bw * (0.8 + (v % 5) * 0.1)


def grass_top(pic, x0, x1, y, depth=5.0):
    """Grass along an exposed top edge (level points)."""
    s = pic.s
    M.grass_cap(s, pic.X(x0), pic.X(x1), pic.Y(y), depth / pic.scale, bump=2.0 / pic.scale)


def underside(pic, x0, x1, y, depth, col, seed=1):
    """Ragged rocky underside hanging below a floor (scenery only)."""
    s = pic.s
    pts = [(x0, y)]
    n = max(3, int((x1 - x0) / 14))
    v = seed
    for i in range(1, n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        xx = x0 + (x1 - x0) * i / n
        dd = depth * (0.35 + 0.65 * math.sin(math.pi * i / n)) * (0.75 + (v % 100) / 400.0)
        pts.append((xx, y + dd))
    pts.append((x1, y))
    pp = [(pic.X(a), pic.Y(b)) for a, b in pts]
    s.path(rounded_poly_path(pp, 3 / pic.scale), col)


def exposed_tops(rects, step=0.5):
    """Top edges of the union that face open air: where grass grows."""
    def inside(x, y):
        return any(r[0] <= x <= r[0] + r[2] and r[1] <= y <= r[1] + r[3] for r in rects)
    tops = []
    for r in rects:
        x0, y, w = r[0], r[1], r[2]
        run = None
        n = int(w / step)
        for i in range(n + 1):
            x = x0 + i * step
            open_air = not inside(x, y - 0.6)
            if open_air and run is None:
                run = x
            if (not open_air or i == n) and run is not None:
                end = x if open_air else x - step
                if end - run >= 3:
                    tops.append((run, end, y))
                run = None
    return tops


def ground(pic, rects, kind="earth", grass=True, seed=1, depth=4.5):
    """Solid ground: rectangles in level points, one outline, grass on top."""
    if kind == "stone":
        masses(pic, rects, P["stone"], P["stone_dark"], seed=seed, texture="stone")
    else:
        masses(pic, rects, P["dirt"], P["dirt_dark"], P["dirt_light"], seed=seed)
    if grass:
        for x0, x1, y in exposed_tops(rects):
            grass_top(pic, x0, x1, y, depth)


def backwall(pic, rects, col, op=0.55):
    """Cave or shaft back wall: no outline, it is not something to stand on."""
    for r in rects:
        x, y, w, h = pic.box(*r[:4])
        pic.s.rect(x, y, w, h, col, stroke=False, op=op)


def checkered_flag(pic, x, y_ground, height=16):
    """A finish flag standing on the ground at x (level points)."""
    s = pic.s
    k = 1 / pic.scale
    s.rect(pic.X(x) - 0.9 * k, pic.Y(y_ground - height), 1.8 * k, height * k, P["iron_light"], rx=0.6 * k)
    s.circle(pic.X(x), pic.Y(y_ground - height), 1.3 * k, P["gold"])
    fw, fh = 13, 8
    x0, y0 = pic.X(x) + 0.9 * k, pic.Y(y_ground - height + 1)
    s.rect(x0, y0, fw * k, fh * k, "#ffffff", stroke=False)
    for i in range(5):
        for j in range(3):
            if (i + j) % 2 == 0:
                s.rect(x0 + i * fw * k / 5, y0 + j * fh * k / 3, fw * k / 5, fh * k / 3, OUTLINE, stroke=False)
    s.rect(x0, y0, fw * k, fh * k, "none")


def sky_clouds(pic, items, op=0.9):
    for cx, cy, w in items:
        M.cloud(pic.s, pic.X(cx), pic.Y(cy), w / pic.scale, shade=P["cloud_shade"], op=op)


# ---------------------------------------------------------------------------
# Level 3: the start tunnel under two hanging blocks, swept by the saw

L3_BODIES = [  # left, top, width, height
    (-50, 182, 248, 30, "start box: the floor the hero lands on"),
    (13, 119, 67, 20, "ledge 1"), (115, 119, 67, 20, "ledge 2"),
    (12, 0, 2, 140, "wall 1"), (79, 0, 2, 140, "wall 2"),
    (113, 0, 2, 140, "wall 3"), (182, 0, 2, 140, "wall 4"),
    (250, -70, 2, 160, "wall 5"),
]


def level3():
    pic = Pic("img/chaoFase3.png", 90, 100, 406, 421, 0.8)
    L, T = pic.left, pic.top            # -72.4, -68.4
    R, B = L + 406 * 0.8, T + 421 * 0.8  # 252.4, 268.4
    # Hanging masses: block A (walls 1-2, ledge 1 under it), block B (walls
    # 3-4, ledge 2) and the rock shelf right of B that ends at wall 5. The
    # hero never gets above the ledges, so these read as solid rock.
    hang = [(12, T - 2, 69, 139 - T + 2), (113, T - 2, 71, 139 - T + 2), (182, T - 2, 70.4, 90 - T + 2)]
    masses(pic, hang, P["stone"], P["stone_dark"], seed=3, texture="stone")
    s = pic.s
    # darker lip on the ceilings the hero can bump into
    for x0, x1, y in ((12, 81, 139), (113, 184, 139), (184, 252, 90)):
        s.rect(pic.X(x0) + s.ow, pic.Y(y - 6), (x1 - x0) / 0.8 - 2 * s.ow, 5 / 0.8, P["stone_dark"], stroke=False, op=0.6)
    # floor slab: exactly the start box, and a rocky underside below it
    underside(pic, L - 2, 196, 210, 46, P["dirt_dark"], seed=5)
    masses(pic, [(L - 2, 182, 198 - L + 2, 30)], P["dirt"], P["dirt_dark"], P["dirt_light"], seed=7)
    grass_top(pic, L - 2, 198, 182, 5)
    # the saw runs in a slot along the floor (x 22..178 covers its sweep)
    s.rect(pic.X(22), pic.Y(179.5), 156 / 0.8, 4 / 0.8, P["iron_dark"], rx=1.5 / 0.8)
    for x in (22, 178):
        s.circle(pic.X(x), pic.Y(181.5), 2.2 / 0.8, P["iron_light"])
    pic.save(L3_BODIES)


# ---------------------------------------------------------------------------
# Level 4: pillars (cap 13 pt below the picture top, narrower trunk) and the
# small grounds under the springs. One picture serves every copy, so it is
# painted from pillar 1's boxes.

L4_PILLAR = {"centre": (10, 130), "top": (-10, 96, 40, 35), "trunk": (-5, 133, 30, 42)}
L4_MINI = {"centre": (95, 240), "floor": (74, 230, 43, 20)}


def level4():
    cx, cy = L4_PILLAR["centre"]
    pic = Pic("img/fase4/chaoInit.png", cx, cy, 80, 188, 0.5)
    tx, ty, tw, th = L4_PILLAR["top"]
    kx, ky, kw, kh = L4_PILLAR["trunk"]
    s = pic.s
    # trunk first (it reaches up into the cap so the two read as one)
    masses(pic, [(kx, ty + 10, kw, ky + kh - ty - 10)], P["stone"], P["stone_dark"], seed=2, texture="stone")
    s.rect(pic.X(kx) + s.ow, pic.Y(ky + kh - 4), kw / 0.5 - 2 * s.ow, 3 / 0.5, P["stone_dark"], stroke=False, op=0.5)
    masses(pic, [(tx, ty, tw, th)], P["dirt"], P["dirt_dark"], P["dirt_light"], seed=4)
    s.rect(pic.X(tx) + s.ow, pic.Y(ty + th - 6), tw / 0.5 - 2 * s.ow, 5 / 0.5, P["dirt_dark"], stroke=False, op=0.45)
    grass_top(pic, tx, tx + tw, ty, 5)
    pic.save([L4_PILLAR["top"], L4_PILLAR["trunk"]])

    cx, cy = L4_MINI["centre"]
    pic = Pic("img/fase4/miniChao.png", cx, cy, 86, 90, 0.5)
    fx, fy, fw, fh = L4_MINI["floor"]
    x0, x1 = max(fx, pic.left), min(fx + fw, pic.left + 43)
    underside(pic, x0 + 1, x1 - 1, fy + fh - 1, 13, P["dirt_dark"], seed=9)
    masses(pic, [(x0, fy, x1 - x0, fh)], P["dirt"], P["dirt_dark"], P["dirt_light"], seed=6)
    grass_top(pic, x0, x1, fy, 4)
    pic.save([L4_MINI["floor"]])


# ---------------------------------------------------------------------------
# Level 5: passages cut into a rock face on the left, an open well of ledges
# on the right, the goal ledge at the top right.

L5_BODIES = [
    (52, 71, 42, 10, "start ledge"), (115, 0, 1, 69), (78, 251, 110, 1), (78, 130, 1, 85), (63, 0, 1, 80),
    (77, 71, 14, 59), (131, 70, 1, 58), (113, 9, 20, 59), (115, 128, 20, 59), (73, 217, 20, 1),
    (125, 187, 31, 1), (159, 0, 1, 188), (76, 217, 20, 32), (220, 30, 1, 298), (58, 30, 35, 1),
    (250, 30, 1, 298), (185, 251, 1, 80), (220, 30, 30, 280), (204, 220, 20, 20, "spring block"),
    (250, 89, 30, 15), (251, 168, 30, 15), (252, 247, 30, 15, "key ledge"), (304, 129, 30, 15),
    (304, 210, 30, 15), (334, 93, 15, 300), (334, 0, 15, 30), (449, 92, 40, 13, "goal ledge"),
    (90, 0, 1, 30), (461, 74, 20, 16, "goal sensor"), (365, 102, 70, 1, "walkway"),
]


def level5():
    pic = Pic("img/fase5/cenario.png", 238, 200, 520, 550)
    T, Bt = pic.top, pic.top + 550          # -75, 475
    L = pic.left                             # -22
    s = pic.s
    # back wall of the rock face: the passages read as tunnels in it
    backwall(pic, [(L, T, 220 - L, 251 - T)], "#9a6a44", op=0.9)
    # the gear rides a rail down the shaft left of the middle rock
    s.rect(103.5 - L, 22 - T, 3, 216, P["iron_dark"], rx=1.5)
    left = [
        (L, T, 91 - L, 31 - T),          # above the start room, up to the wall at x 90
        (L, T, 64 - L, 81 - T),          # left of the start room (wall at x 63)
        (L, 71, 91 - L, 59),             # the block under the start ledge
        (52, 71, 42, 10),                # start ledge
        (L, 128, 79 - L, 91),            # down to the step, left of the wall at x 78
        (L, 217, 96 - L, 34),            # the step
        (L, 251, 186 - L, Bt - 251),     # floor of the lower tunnel, down to the wall at x 185
    ]
    middle = [
        (113, T, 47, 68 - T + 0.5),      # block over the alcove, wall at x 159 on the right
        (131, 67, 29, 62),               # behind the alcove wall at x 131
        (115, 128, 45, 60),              # over the lower tunnel, ceiling at y 187/188
    ]
    column = [(220, 30, 31, Bt - 30), (204, 220, 18, 20)]
    ledges_l = [(249, 89, 31, 15), (249, 168, 32, 15), (249, 247, 33, 15)]
    right_col = [(334, 93, 15, Bt - 93), (304, 129, 31, 15), (304, 210, 31, 15)]
    ground(pic, left, "earth", seed=11)
    ground(pic, middle, "earth", seed=21)
    ground(pic, column + ledges_l, "stone", seed=31)
    ground(pic, right_col, "stone", seed=41)
    ground(pic, [(334, T, 15, 30 - T)], "stone", grass=False, seed=51)
    ground(pic, [(449, 92, 49, 13)], "stone", seed=61)
    underside(pic, 450, 498, 104, 14, P["stone_dark"], seed=3)
    checkered_flag(pic, 466, 92)
    # the spring sits on a metal base
    s.rect(pic.X(204) + s.ow, pic.Y(220) + s.ow, 18 - 2 * s.ow, 20 - 2 * s.ow, P["iron"], stroke=False)
    s.rect(pic.X(204), pic.Y(220), 18, 20, "none")
    for yy in (226, 233):
        s.line([(pic.X(206), pic.Y(yy)), (pic.X(219), pic.Y(yy))], color=P["iron_light"], sw=1.2)
    pic.save(L5_BODIES)


# ---------------------------------------------------------------------------
# Level 6: ground pieces over the water. The front art holds the ground (it is
# drawn over the wheels, the fireballs and the water); the back art is the
# distant sea and sky.

L6_GROUND = [
    (50, 230, 30, 400, "start pillar"), (135, 280, 230, 400, "middle floor"), (405, 240, 40, 400, "cage floor"),
    (160, 110, 60, 110, "hanging block"), (240, 250, 20, 30, "step"), (265, 210, 20, 10, "ledge 1"),
    (220, 170, 20, 10, "ledge 2"), (260, 125, 25, 10, "ledge 3"), (285, 120, 60, 100, "high block"),
    (0, 110, 160, 10, "upper shelf"), (30, 40, 510, 10, "top shelf"), (0, 90, 10, 20, "corner step"),
    (420, 50, 5, 150, "divider"),
]


def level6():
    back = Pic("img/fase6/fundo.png", 240, 160, 572, 323)
    s = back.s
    # far sea line and islands; the sky rectangle of the level shows above
    s.rect(0, back.Y(262), 572, 323 - back.Y(262), "#5fb0f0", stroke=False)
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(back.X(-40)), f(back.Y(262)), f(back.X(20)), f(back.Y(225)),
                                                 f(back.X(90)), f(back.Y(240)), f(back.X(130)), f(back.Y(250)), f(back.X(160)), f(back.Y(262))),
           "#8fd67a", stroke=False)
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(back.X(360)), f(back.Y(262)), f(back.X(420)), f(back.Y(215)),
                                                 f(back.X(470)), f(back.Y(235)), f(back.X(505)), f(back.Y(245)), f(back.X(530)), f(back.Y(262))),
           "#8fd67a", stroke=False)
    for i in range(9):
        x = -30 + i * 64
        s.rect(back.X(x), back.Y(270 + (i % 3) * 7), 26, 1.6, "#ffffff", stroke=False, op=0.6)
    sky_clouds(back, [(90, 70, 70), (250, 30, 60), (400, 80, 80), (330, 190, 50)], op=0.85)
    back.save()

    pic = Pic("img/fase6/background.png", 240, 160, 572, 323)
    ground(pic, [b for b in L6_GROUND if b[4] in ("start pillar", "middle floor", "cage floor", "step")], "stone", seed=7)
    ground(pic, [b for b in L6_GROUND if b[4] in ("hanging block", "upper shelf", "corner step")], "earth", seed=9)
    ground(pic, [b for b in L6_GROUND if b[4] in ("high block", "ledge 3")], "earth", seed=13)
    for name in ("ledge 1", "ledge 2"):
        ground(pic, [b for b in L6_GROUND if b[4] == name], "stone", seed=17)
    # the top shelf is an iron girder, the divider a post hanging from it
    sh = [b for b in L6_GROUND if b[4] == "top shelf"][0]
    dv = [b for b in L6_GROUND if b[4] == "divider"][0]
    s = pic.s
    s.rect(pic.X(dv[0]), pic.Y(dv[1] - 1), dv[2], dv[3] + 1, P["iron"])
    s.rect(pic.X(sh[0]), pic.Y(sh[1]), sh[2], sh[3], P["iron"])
    s.rect(pic.X(sh[0]) + s.ow, pic.Y(sh[1]) + s.ow, sh[2] - 2 * s.ow, 2.2, P["iron_light"], stroke=False)
    x = sh[0] + 6
    while x < sh[0] + sh[2] - 4:
        s.circle(pic.X(x), pic.Y(sh[1] + 5.5), 1.1, P["iron_dark"], stroke=False)
        x += 16
    # the crushers hide in a slot under the hanging block
    s.rect(pic.X(162), pic.Y(214), 56, 6, P["iron_dark"], stroke=False, op=0.8)
    pic.save(L6_GROUND)


# ---------------------------------------------------------------------------
# Level 9: the tower at the top right. Bodies: lintel, floor block, roof and
# back wall; the room behind the door is left open.

L9_TOWER = [(411, 0, 8, 22, "lintel"), (411, 74, 120, 96, "floor block"), (461, 0, 80, 22, "roof"),
            (480, 20, 2, 52, "back wall")]


def level9():
    pic = Pic("img/fase9/chegada.png", 480, 80, 135, 204)
    T = pic.top
    s = pic.s
    backwall(pic, [(411, 18, 136, 60)], P["stone_dark"], op=0.9)
    # windows in the room's back wall
    for x in (432, 456):
        s.rect(pic.X(x), pic.Y(34), 8, 14, P["night_light"], rx=4)
    solid = [(411, T, 8, 22 - T), (461, T, 86, 22 - T), (411, 74, 136, 96), (480, 20, 67, 56)]
    masses(pic, solid, P["stone"], P["stone_dark"], seed=5, texture="stone")
    # battlements on the roof line and a banner on the wall
    for x in (463, 485, 507, 529):
        s.rect(pic.X(x), pic.Y(-6), 12, 8, P["stone_dark"], stroke=False, op=0.6)
    s.poly([(pic.X(505), pic.Y(90)), (pic.X(525), pic.Y(90)), (pic.X(525), pic.Y(125)), (pic.X(515), pic.Y(118)),
            (pic.X(505), pic.Y(125))], P["red"])
    s.poly([(pic.X(515), pic.Y(97)), (pic.X(519), pic.Y(106)), (pic.X(511), pic.Y(106))], P["gold"], stroke=False)
    underside(pic, 412, 547, 169, 13, P["stone_dark"], seed=2)
    pic.save(L9_TOWER)


# ---------------------------------------------------------------------------
# Level 10: four pillars; the shaft between the tall pillar and the right wall.

L10_PILLARS = [(-22, 184, 25, 140, "start pillar"), (248, 184, 25, 137, "middle pillar"),
               (394, 83, 25, 237, "tall pillar"), (473, 22, 25, 297, "right wall")]


def level10():
    pic = Pic("img/fase10/cenario.png", 238, 170, 520, 550)
    s = pic.s
    # far hills behind everything (no outline: scenery, not ground)
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s V%s H%s Z" % (
        f(pic.X(-22)), f(pic.Y(250)), f(pic.X(60)), f(pic.Y(200)), f(pic.X(150)), f(pic.Y(240)),
        f(pic.X(250)), f(pic.Y(190)), f(pic.X(340)), f(pic.Y(235)), f(pic.X(420)), f(pic.Y(200)), f(pic.X(498)), f(pic.Y(230)),
        f(pic.Y(445)), f(pic.X(-22))), "#7fd4f0", stroke=False)
    sky_clouds(pic, [(70, 40, 60), (200, 70, 50), (330, 30, 55)], op=0.7)
    backwall(pic, [(419, 22, 54, 298)], P["stone_dark"], op=0.6)
    for b in L10_PILLARS:
        ground(pic, [(b[0], b[1], b[2], 445 - b[1])], "stone", seed=int(b[0]) % 17 + 3)
    pic.save(L10_PILLARS)


# ---------------------------------------------------------------------------
# Level 13 and its sub-level: hidden pillars over a drop under a row of gears.

L13_BLOCKS = [(0, 213, 21, 120, "block 1"), (136, 213, 30, 150, "block 2"), (326, 213, 30, 150, "block 3"),
              (453, 213, 30, 150, "block 4"), (326, -2, 30, 150, "block 5"), (461, 74, 20, 16, "top-right block")]
L13S_BLOCKS = [(0, 213, 21, 120, "block 1"), (136, 210, 30, 150, "block 2"), (453, 213, 30, 150, "block 3"),
               (461, 74, 20, 16, "top-right goal block")]


def gearworks_sky(pic, top, bottom, hills):
    s = pic.s
    s.rect(0, 0, pic.w, pic.h, s.lin_grad([(0, top), (1, bottom)]), stroke=False)
    s.path("M0 %s Q%s %s %s %s Q%s %s %s %s V%s H0 Z" % (
        f(pic.Y(250)), f(pic.X(80)), f(pic.Y(205)), f(pic.X(200)), f(pic.Y(245)), f(pic.X(360)), f(pic.Y(195)),
        f(pic.w), f(pic.Y(240)), f(pic.h)), hills, stroke=False)
    # the beam the gears turn on
    s.rect(0, pic.Y(91), pic.w, 8, P["iron_dark"], stroke=False, op=0.7)
    for i in range(12):
        s.circle(pic.X(-40 + i * 50), pic.Y(95), 1.5, P["iron_light"], stroke=False, op=0.8)


def level13():
    pic = Pic("img/fase13/cenario.png", 238, 200, 580, 550)
    gearworks_sky(pic, "#5fd8ff", "#c8f4ff", "#9fe08c")
    sky_clouds(pic, [(60, 170, 50), (260, 160, 60), (420, 175, 45)], op=0.7)
    Bt = pic.top + 550
    ground(pic, [(b[0], b[1], b[2], Bt - b[1]) for b in L13_BLOCKS[:4]], "stone", seed=5)
    ground(pic, [(326, pic.top, 30, 148 - pic.top)], "stone", grass=False, seed=6)
    ground(pic, [(461, 74, 30, 16)], "stone", seed=7)
    underside(pic, 462, 500, 89, 8, P["stone_dark"], seed=4)
    pic.save(L13_BLOCKS)


def level13_sub():
    pic = Pic("img/fase13/cenarioSubFase.png", 238, 200, 580, 550)
    gearworks_sky(pic, "#ff9f5a", "#ffe2a8", "#e0b070")
    sky_clouds(pic, [(80, 175, 50), (300, 165, 60)], op=0.6)
    Bt = pic.top + 550
    ground(pic, [(b[0], b[1], b[2], Bt - b[1]) for b in L13S_BLOCKS[:3]], "stone", seed=8)
    ground(pic, [(461, 74, 30, 16)], "stone", seed=9)
    underside(pic, 462, 500, 89, 8, P["stone_dark"], seed=4)
    pic.save(L13S_BLOCKS)


# ---------------------------------------------------------------------------
# Level 11: stone pillars standing in the sea, and the hidden ledge. The world
# art is drawn in front of the pillars' own rectangles and the wheels, so it
# paints the pillars (hiding the spikes that rest inside them) and leaves the
# gaps clear.

L11_PILLARS = [(13, 152, 25, 140, "1 start"), (103, 152, 25, 140, "2"), (201, 152, 25, 237, "3"),
               (298, 152, 25, 297, "4"), (392, 152, 25, 297, "5"), (486, 152, 25, 297, "6"),
               (870, 152, 25, 297, "7"), (975, 152, 25, 297, "8"), (1078, 152, 190, 65, "9 ledge")]


def level11():
    pic = Pic("img/fase11/cenario.png", 715, 120, 1520, 550)
    Bt = pic.top + 550
    for i, b in enumerate(L11_PILLARS[:8]):
        ground(pic, [(b[0], b[1], b[2], Bt - b[1])], "stone", seed=3 + i)
    ledge = L11_PILLARS[8]
    underside(pic, ledge[0] + 2, ledge[0] + ledge[2] - 2, ledge[1] + ledge[3] - 1, 30, P["stone_dark"], seed=6)
    ground(pic, [ledge[:4]], "stone", seed=12)
    pic.save(L11_PILLARS)

    # back sea: a band of light waves; its top is at world y 269.5
    sea = Pic("img/fase11/oceanoTras.png", 680, 300, 1456, 61)
    waves(sea, 0, 1456, 2, "#6fa6ff", crest=5, period=28)
    sea.save()
    # front sea: opaque from about world y 282 down, covering the pillar feet
    sea = Pic("img/fase11/oceanoFrente.png", 680, 350, 1456, 171)
    waves(sea, 0, 1456, 17, P["water"], crest=6, period=36)
    s = sea.s
    for i in range(60):
        x = (i * 97) % 1456
        y = 40 + (i * 53) % 110
        s.rect(x, y, 18 + (i % 4) * 6, 1.6, "#ffffff", stroke=False, op=0.35)
    sea.save()

    far = Pic("img/fase11/montanhasFrente.png", 738, 250, 1418, 438)
    mountains(far, 1418, 438, [(0, 230), (120, 70), (260, 200), (380, 40), (520, 190), (640, 90), (790, 210),
                              (900, 60), (1040, 200), (1160, 80), (1300, 190), (1418, 120)],
              "#9db8ea", "#7f9bd3", snow=True)
    far.save()
    near = Pic("img/fase11/montanhasTras.png", 738, 250, 1030, 183)
    hills(near, 1030, 183, 22, "#6ccb5f", "#4fae47", n=7)
    near.save()
    c = Pic("img/fase11/nuvensFrente.png", 738, 170, 1292, 315)
    cloud_field(c, 1292, 315, 11, 70, 130, seed=3)
    c.save()
    c = Pic("img/fase11/nuvensTras.png", 738, 170, 1456, 550)
    cloud_field(c, 1456, 550, 12, 90, 170, seed=9, op=0.55, ymin=60, ymax=330)
    c.save()


def waves(pic, x0, x1, top, col, crest=5, period=30):
    """Water with a scalloped crest at `top` (picture units) and a foam line."""
    s = pic.s
    n = int((x1 - x0) / period) + 1
    d = "M%s %s" % (f(x0), f(pic.h + 1))
    d += " L%s %s" % (f(x0), f(top + crest))
    for i in range(n):
        xa = x0 + i * period
        d += " Q%s %s %s %s Q%s %s %s %s" % (f(xa + period * 0.25), f(top), f(xa + period * 0.5), f(top + crest * 0.6),
                                             f(xa + period * 0.75), f(top + crest * 1.3), f(xa + period), f(top + crest))
    d += " L%s %s Z" % (f(x0 + n * period), f(pic.h + 1))
    s.path(d, col)
    s.rect(x0, top + crest * 1.6, x1 - x0, 1.6, "#ffffff", stroke=False, op=0.45)


def mountains(pic, w, h, peaks, col, shade, snow=False, base=None):
    s = pic.s
    h = h if base is None else base
    # the range starts and ends at its foot: a layer that scrolls slower than
    # the world shows its ends, and a cut-off edge would look like a wall
    pts = [(0, h + 1), (0, h - 1)] + [(x, y) for x, y in peaks[1:-1]] + [(w, h - 1), (w, h + 1)]
    s.path(rounded_poly_path(pts, 12), col)
    line = pts[1:-1]
    for (xa, ya), (xb, yb) in zip(line, line[1:]):
        if ya < yb:            # shade the right flank of each peak
            s.poly([(xa, ya), (xb, yb), (xa + (xb - xa) * 0.45, h - 1)], shade, stroke=False, op=0.6)
    if snow:
        for i in range(1, len(line) - 1):
            x, y = line[i]
            if y < 120 and line[i - 1][1] > y and line[i + 1][1] > y:
                lx = x + (line[i - 1][0] - x) * 0.3
                ly = y + (line[i - 1][1] - y) * 0.3
                rx = x + (line[i + 1][0] - x) * 0.3
                ry = y + (line[i + 1][1] - y) * 0.3
                s.poly([(x, y), (rx, ry), (x + (rx - x) * 0.5, ry + 5), (x, ry - 1), (x + (lx - x) * 0.5, ly + 5), (lx, ly)], "#ffffff")


def hills(pic, w, h, top, col, shade, n=6):
    s = pic.s
    step = w / float(n)
    d = "M0 %s" % f(h + 1)
    for i in range(n):
        xa = i * step
        peak = top + (i * 37 % 4) * 8
        y_end = h + 1 if i == n - 1 else top + 30 + (i % 2) * 10
        y_start = h + 1 if i == 0 else None
        if y_start is not None:
            d += " Q%s %s %s %s" % (f(xa + step * 0.35), f(peak - 30), f(xa + step * 0.6), f(peak))
            d += " Q%s %s %s %s" % (f(xa + step * 0.8), f(peak + 10), f(xa + step), f(y_end))
        elif i == n - 1:
            d += " Q%s %s %s %s" % (f(xa + step * 0.4), f(peak - 30), f(xa + step * 0.65), f(peak))
            d += " Q%s %s %s %s" % (f(xa + step * 0.85), f(peak + 10), f(w), f(h + 1))
        else:
            d += " Q%s %s %s %s" % (f(xa + step / 2), f(peak - 30), f(xa + step), f(y_end))
    d += " Z"
    s.path(d, col)
    M.pebbles(s, 20, top + 50, w - 20, h - 10, 40, 3, shade, seed=7)


def cloud_field(pic, w, h, n, wmin, wmax, seed=1, op=0.9, ymin=None, ymax=None):
    v = seed
    ymin = 30 if ymin is None else ymin
    ymax = h - 60 if ymax is None else ymax
    for i in range(n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = (i + 0.5) * w / n + (v % 60) - 30
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        y = ymin + (v % 1000) / 1000.0 * (ymax - ymin)
        cw = wmin + (v % 97) / 97.0 * (wmax - wmin)
        M.cloud(pic.s, x, y, cw, shade=P["cloud_shade"], op=op)


# ---------------------------------------------------------------------------
# Level 12: the river. The world art sits in front of the water and behind the
# wheels, stones and rocks: it paints the far bank, the start bank and the
# stone wall under gate 1 (the hidden wall's box).

L12_WALL = (698, 132, 25, 190, "hidden wall under gate 1")


def level12():
    pic = Pic("img/fase12/cenario.png", 1080, 130, 2256, 550)
    s = pic.s
    L, R = pic.left, pic.left + 2256
    # far bank along the top of the water (the water's top edge is y 190)
    d = "M%s %s" % (f(pic.X(L)), f(pic.Y(193)))
    x = L
    i = 0
    while x < R:
        d += " Q%s %s %s %s" % (f(pic.X(x + 20)), f(pic.Y(176 + (i % 3) * 2)), f(pic.X(x + 40)), f(pic.Y(182)))
        x += 40
        i += 1
    d += " L%s %s Z" % (f(pic.X(R)), f(pic.Y(193)))
    s.path(d, "#5aa84a")
    s.rect(pic.X(L), pic.Y(189), 2256, 4, "#3f8a3a", stroke=False)
    # ripples on the water
    for j in range(90):
        xx = L + (j * 211) % 2256
        yy = 205 + (j * 37) % 95
        s.rect(pic.X(xx), pic.Y(yy), 14 + (j % 5) * 5, 1.4, "#ffffff", stroke=False, op=0.4)
    # reeds here and there at the bank
    for j in range(28):
        xx = L + 30 + j * 80 + (j * 13) % 30
        for k in range(3):
            s.line([(pic.X(xx + k * 3), pic.Y(194)), (pic.X(xx + k * 3 + (k - 1) * 2), pic.Y(183 - k * 2))], color="#3f8a3a", sw=1.6)
    # no bank where the boat starts: the level has no body there, and a hero stepping back off
    # the boat must not seem to land on painted ground
    # the stone wall under gate 1
    wx, wy, ww, wh = L12_WALL[:4]
    ground(pic, [(wx, wy, ww, 405 - wy)], "stone", seed=8)
    pic.save([L12_WALL])

    light = Pic("img/fase12/luzCenario.png", 0, 10, 2256, 550)
    s = light.s
    # only x 1128..1608 of this picture is ever on screen (it does not scroll)
    sx, sy = 1128 + 390, 265 + 30
    for k in range(9):
        a0 = math.radians(60 + k * 9)
        a1 = a0 + math.radians(4)
        Rr = 420
        s.poly([(sx, sy), (sx + Rr * math.cos(a0), sy + Rr * math.sin(a0)), (sx + Rr * math.cos(a1), sy + Rr * math.sin(a1))],
               "#fff4c8", stroke=False, op=0.22)
    s.circle(sx, sy, 34, "#fff1b0", stroke=False, op=0.5)
    s.circle(sx, sy, 22, "#fff8d8")
    light.save()

    # the mountains are drawn in front of the water, so they stop at the far
    # bank (world y 186, picture y 156) and leave the river clear
    mt = Pic("img/fase12/montanhas.png", 538, 148, 1089, 236)
    mountains(mt, 1089, 236, [(0, 120), (110, 40), (230, 110), (330, 20), (470, 120), (560, 60), (690, 130),
                             (800, 30), (930, 115), (1010, 70), (1089, 120)], "#c07a8e", "#9c5f77", base=mt.Y(186))
    mt.save()
    sh = Pic("img/fase12/sombraMontanhas.png", 738, 157, 1368, 87)
    mountains(sh, 1368, 87, [(0, 60), (90, 25), (200, 55), (320, 10), (450, 50), (560, 20), (700, 58), (820, 18),
                            (960, 52), (1080, 15), (1220, 50), (1368, 30)], "#a87aa0", "#8d6388")
    sh.save()
    cl = Pic("img/fase12/nuvens.png", 675, 170, 2256, 353)
    v = 5
    for i in range(16):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = (i + 0.5) * 2256 / 16 + (v % 60) - 30
        y = 30 + (v % 997) / 997.0 * 200
        M.cloud(cl.s, x, y, 70 + (v % 71), col="#fff1e0", shade="#f7cfae", op=0.9)
    cl.save()


LEVELS = [level3, level4, level5, level6, level9, level10, level11, level12, level13, level13_sub]


def main():
    for fn in LEVELS:
        fn()
    print("paint_ground: %d levels painted%s" % (len(LEVELS), " (debug frames)" if DEBUG else ""))


if __name__ == "__main__":
    main()
