#!/usr/bin/env python3
"""Writes the SVG of every sprite, button and screen picture.

Sizes come from art/images.tsv (width, height and the scale the game draws
each image at); the scenery that must match level geometry is painted by
paint_ground.py instead. Run from anywhere; output goes to art/svg/.
"""
import csv
import math
import os
import sys
sys.dont_write_bytecode = True   # keep art/ free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svglib import (Svg, PAL, OUTLINE, f, star_pts, gear_pts, spike_ring,  # noqa: E402
                    rounded_poly_path, draw_text)

HERE = os.path.dirname(os.path.abspath(__file__))
P = PAL
DRAW = {}


def img(name):
    def deco(fn):
        DRAW[name] = fn
        return fn
    return deco


def load_table():
    rows = {}
    with open(os.path.join(HERE, "images.tsv")) as fh:
        for r in csv.DictReader(fh, delimiter="\t", quoting=csv.QUOTE_NONE):
            rows[r["name"]] = (int(r["width_pt"]), int(r["height_pt"]), float(r["drawn_scale"] or 1))
    return rows


# =====================================================================
# shared pieces
# =====================================================================

def embed(s, sub, tx, ty, scale=1.0):
    """Place another drawing inside this one."""
    s.defs.extend(sub.defs)
    tr = "translate(%s %s)" % (f(tx), f(ty)) + (" scale(%s)" % f(scale) if scale != 1.0 else "")
    s.add('<g transform="%s">' % tr + "".join(sub.items) + "</g>")


def grass_cap(s, x0, x1, y, depth, bump=None):
    """Grass band on top of a block: flat top, scalloped lower edge."""
    bump = bump or max(depth * 0.45, 1.2)
    n = max(2, int(round((x1 - x0) / (bump * 2.6))))
    step = (x1 - x0) / n
    d = "M%s %s H%s V%s" % (f(x0), f(y), f(x1), f(y + depth))
    for i in range(n):
        xa = x1 - i * step
        xb = xa - step
        d += " Q%s %s %s %s" % (f((xa + xb) / 2), f(y + depth + bump * 1.3), f(xb), f(y + depth))
    d += " Z"
    s.path(d, P["grass"])
    # a lighter strip along the top edge
    s.rect(x0 + s.ow, y + s.ow * 0.5, x1 - x0 - 2 * s.ow, max(depth * 0.28, 0.6), P["grass_light"], stroke=False)


def pebbles(s, x0, y0, x1, y1, n, r, col, seed=1):
    """Deterministic speckles inside a box."""
    v = seed * 7919
    for i in range(n):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        px = x0 + (v % 1000) / 1000.0 * (x1 - x0)
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        py = y0 + (v % 1000) / 1000.0 * (y1 - y0)
        s.ellipse(px, py, r * 1.3, r, col, stroke=False)


def square_button(s, x, y, w, h, col, col_dark, band=None, rx=None, pressed=False):
    """Rounded square button: face over a darker base band.
    Returns the face box (x, y, w, h) for placing the glyph."""
    band = band if band is not None else max(h * 0.1, 2.5 * s.ow)
    rx = rx if rx is not None else min(w, h) * 0.22
    o = s.ow / 2
    if pressed:
        s.rect(x + o, y + band + o, w - 2 * o, h - band - 2 * o, col_dark, rx=rx)
        s.rect(x + o + s.ow * 1.5, y + band + o + s.ow * 1.5, w - 2 * o - 3 * s.ow, (h - band) * 0.22,
               "#ffffff", rx=rx * 0.6, stroke=False, op=0.12)
        return (x, y + band, w, h - band)
    s.rect(x + o, y + o, w - 2 * o, h - 2 * o, col_dark, rx=rx)
    s.rect(x + o, y + o, w - 2 * o, h - band - 2 * o, col, rx=rx)
    s.rect(x + o + s.ow * 1.5, y + o + s.ow * 1.5, w - 2 * o - 3 * s.ow, (h - band) * 0.22,
           "#ffffff", rx=rx * 0.6, stroke=False, op=0.25)
    return (x, y, w, h - band)


def round_button(s, cx, cy, rx, ry, col, col_dark, band=None):
    """Round button with a darker base crescent; returns the face centre."""
    band = band if band is not None else ry * 0.12
    s.ellipse(cx, cy, rx, ry, col_dark)
    s.ellipse(cx, cy - band / 2, rx, ry - band / 2, col)
    s.ellipse(cx, cy - ry * 0.45, rx * 0.62, ry * 0.28, "#ffffff", stroke=False, op=0.22)
    return (cx, cy - band / 2)


def play_tri(s, cx, cy, size, col="#ffffff"):
    h = size
    w = size * 0.9
    pts = [(cx - w * 0.4, cy - h / 2), (cx + w * 0.6, cy), (cx - w * 0.4, cy + h / 2)]
    s.path(rounded_poly_path(pts, size * 0.12), col)


def arrow_left_pts(cx, cy, size):
    """Chunky left arrow inside a size x size box."""
    k = size / 2.0
    return [(cx - k, cy), (cx - k * 0.05, cy - k * 0.9), (cx - k * 0.05, cy - k * 0.38),
            (cx + k, cy - k * 0.38), (cx + k, cy + k * 0.38), (cx - k * 0.05, cy + k * 0.38),
            (cx - k * 0.05, cy + k * 0.9)]


def house(s, cx, cy, size, col="#ffffff"):
    k = size / 2.0
    pts = [(cx, cy - k), (cx + k, cy - k * 0.05), (cx + k * 0.66, cy - k * 0.05), (cx + k * 0.66, cy + k * 0.85),
           (cx + k * 0.2, cy + k * 0.85), (cx + k * 0.2, cy + k * 0.3), (cx - k * 0.2, cy + k * 0.3),
           (cx - k * 0.2, cy + k * 0.85), (cx - k * 0.66, cy + k * 0.85), (cx - k * 0.66, cy - k * 0.05),
           (cx - k, cy - k * 0.05)]
    s.path(rounded_poly_path(pts, size * 0.05), col)


def padlock(s, cx, cy, size, body=None, shackle=None):
    k = size / 2.0
    body = body or P["gold"]
    shackle = shackle or P["steel"]
    t = size * 0.13
    # shackle as a thick arc drawn twice (outline then metal)
    d = "M%s %s V%s A%s %s 0 0 1 %s %s V%s" % (
        f(cx - k * 0.5), f(cy), f(cy - k * 0.35), f(k * 0.5), f(k * 0.5), f(cx + k * 0.5), f(cy - k * 0.35), f(cy))
    s.path(d, "none", stroke=OUTLINE, sw=t + 2 * s.ow)
    s.path(d, "none", stroke=shackle, sw=t)
    s.rect(cx - k * 0.8, cy - k * 0.1, k * 1.6, k * 1.1, body, rx=k * 0.2)
    s.circle(cx, cy + k * 0.32, k * 0.16, OUTLINE, stroke=False)
    s.rect(cx - k * 0.06, cy + k * 0.35, k * 0.12, k * 0.35, OUTLINE, stroke=False)


def speech_bubble(s, cx, cy, size, col="#ffffff"):
    k = size / 2.0
    d = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s L%s %s L%s %s Q%s %s %s %s Z" % (
        f(cx - k), f(cy - k * 0.15),
        f(cx - k), f(cy - k * 0.8), f(cx), f(cy - k * 0.8),
        f(cx + k), f(cy - k * 0.8), f(cx + k), f(cy - k * 0.15),
        f(cx + k), f(cy + k * 0.5), f(cx - k * 0.05), f(cy + k * 0.5),
        f(cx - k * 0.6), f(cy + k * 0.9), f(cx - k * 0.45), f(cy + k * 0.4),
        f(cx - k), f(cy + k * 0.3), f(cx - k), f(cy - k * 0.15)))
    s.path(d, col)
    for i in (-1, 0, 1):
        s.circle(cx + i * k * 0.4, cy - k * 0.15, k * 0.1, OUTLINE, stroke=False)


def video_camera(s, cx, cy, size, col="#ffffff"):
    k = size / 2.0
    s.rect(cx - k, cy - k * 0.5, k * 1.3, k * 1.05, col, rx=k * 0.18)
    s.poly([(cx + k * 0.35, cy - k * 0.05), (cx + k, cy - k * 0.45), (cx + k, cy + k * 0.5), (cx + k * 0.35, cy + k * 0.1)], col)
    s.circle(cx - k * 0.55, cy - k * 0.72, k * 0.26, col)
    s.circle(cx - k * 0.02, cy - k * 0.72, k * 0.26, col)


def trophy(s, cx, cy, size):
    k = size / 2.0
    g, gd = P["gold"], P["gold_dark"]
    # handles
    for sgn in (-1, 1):
        d = "M%s %s Q%s %s %s %s" % (f(cx + sgn * k * 0.55), f(cy - k * 0.7), f(cx + sgn * k * 1.05), f(cy - k * 0.65),
                                      f(cx + sgn * k * 0.45), f(cy + k * 0.05))
        s.path(d, "none", stroke=OUTLINE, sw=k * 0.16 + 2 * s.ow)
        s.path(d, "none", stroke=g, sw=k * 0.16)
    s.rect(cx - k * 0.55, cy + k * 0.65, k * 1.1, k * 0.3, gd, rx=k * 0.06)
    s.rect(cx - k * 0.14, cy + k * 0.2, k * 0.28, k * 0.5, g)
    cup = "M%s %s H%s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx - k * 0.7), f(cy - k * 0.9), f(cx + k * 0.7), f(cx + k * 0.72), f(cy + k * 0.2), f(cx), f(cy + k * 0.3),
        f(cx - k * 0.72), f(cy + k * 0.2), f(cx - k * 0.7), f(cy - k * 0.9))
    s.path(cup, g)
    s.path("M%s %s Q%s %s %s %s" % (f(cx - k * 0.4), f(cy - k * 0.75), f(cx - k * 0.42), f(cy - k * 0.1), f(cx - k * 0.1), f(cy + k * 0.05)),
           "none", stroke=P["gold_light"], sw=k * 0.12)
    s.poly(star_pts(cx + k * 0.05, cy - k * 0.38, k * 0.25, k * 0.11), "#ffffff", sw=s.ow * 0.8)


def podium(s, cx, cy, size):
    k = size / 2.0
    w = k * 0.62
    cols = [P["steel"], P["gold"], P["dirt_light"]]
    for i, (dx, hh) in enumerate(((-1, 0.9), (0, 1.35), (1, 0.6))):
        x = cx + dx * w - w / 2
        s.rect(x, cy + k * 0.75 - hh * k, w, hh * k, cols[i], rx=k * 0.06)
    s.poly(star_pts(cx, cy - k * 0.85, k * 0.3, k * 0.13), P["gold"], sw=s.ow * 0.8)


def circular_arrow(s, cx, cy, size, col="#ffffff"):
    k = size / 2.0
    r = k * 0.62
    t = k * 0.3
    a0, a1 = math.radians(-60), math.radians(230)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    d = "M%s %s A%s %s 0 1 1 %s %s" % (f(x0), f(y0), f(r), f(r), f(x1), f(y1))
    s.path(d, "none", stroke=OUTLINE, sw=t + 2 * s.ow)
    s.path(d, "none", stroke=col, sw=t)
    # arrow head at the start, pointing along the turn
    hx, hy = x0, y0
    s.poly([(hx + k * 0.42, hy - k * 0.05), (hx - k * 0.3, hy - k * 0.42), (hx - k * 0.16, hy + k * 0.4)], col)


def x_cross(s, cx, cy, size, col="#ffffff", t=None):
    k = size / 2.0
    t = t or size * 0.22
    d = "M%s %s L%s %s M%s %s L%s %s" % (f(cx - k), f(cy - k), f(cx + k), f(cy + k), f(cx + k), f(cy - k), f(cx - k), f(cy + k))
    s.path(d, "none", stroke=OUTLINE, sw=t + 2 * s.ow)
    s.path(d, "none", stroke=col, sw=t)


def key_shape(s, x, y, w, h):
    """Upright key filling the box: ring on top, shaft, two teeth."""
    kx, ky = w / 10.0, h / 12.0
    cx = x + 5 * kx
    r_out = 3.3 * kx
    r_in = 1.25 * kx
    cy = y + 3.6 * ky
    sh = 1.5 * kx
    d = ("M%s %s A%s %s 0 1 1 %s %s" % (f(cx - sh), f(cy + r_out * 0.93), f(r_out), f(r_out * ky / kx), f(cx + sh), f(cy + r_out * 0.93)) +
         " L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
             f(cx + sh), f(y + 8.0 * ky), f(cx + sh + 2.6 * kx), f(y + 8.0 * ky), f(cx + sh + 2.6 * kx), f(y + 9.6 * ky),
             f(cx + sh), f(y + 9.6 * ky), f(cx + sh + 1.8 * kx), f(y + 10.0 * ky), f(cx + sh + 1.8 * kx), f(y + 11.5 * ky),
             f(cx - sh), f(y + 11.5 * ky)))
    d = d.replace(" Z", " L%s %s Z" % (f(cx - sh), f(cy + r_out * 0.93)))
    hole = "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (
        f(cx - r_in), f(cy), f(r_in), f(r_in * ky / kx), f(cx + r_in), f(cy), f(r_in), f(r_in * ky / kx), f(cx - r_in), f(cy))
    s.path(d + " " + hole, P["gold"], extra=' fill-rule="evenodd"')
    # glint
    s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r_out * 0.6), f(cy - r_out * 0.2), f(r_out * 0.65), f(r_out * 0.65),
                                           f(cx - r_out * 0.05), f(cy - r_out * 0.62)),
           "none", stroke=P["gold_light"], sw=max(0.6, 0.8 * kx))


def chain(s, length, thick, vertical=False, link=None, ow=None):
    """Alternating face-on and edge-on links along the length."""
    ow = ow if ow is not None else s.ow
    link = link or thick * 1.7
    step = link * 0.78
    n = int(length / step) + 2
    items = []
    c = thick / 2.0
    for i in range(n):
        p = i * step - link * 0.2
        if i % 2 == 0:
            # face-on ring
            rx, ry = link / 2.0, thick / 2.0 - ow * 0.8
            ring = max(thick * 0.22, 0.6)
            ry2 = max(ry - ring / 2, 0.4)
            if vertical:
                e = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%%s" stroke-width="%%s"/>' % (f(c), f(p + link / 2), f(ry2), f(rx - ring / 2))
            else:
                e = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%%s" stroke-width="%%s"/>' % (f(p + link / 2), f(c), f(rx - ring / 2), f(ry2))
            items.append(e % (OUTLINE, f(ring + 2 * ow)))
            items.append(e % (P["iron_light"], f(ring)))
        else:
            bw = thick * 0.34
            if vertical:
                r = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
                    f(c - bw / 2), f(p + link * 0.05), f(bw), f(link * 0.9), f(bw / 2), P["iron"], OUTLINE, f(ow))
            else:
                r = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (
                    f(p + link * 0.05), f(c - bw / 2), f(link * 0.9), f(bw), f(bw / 2), P["iron"], OUTLINE, f(ow))
            items.append(r)
    # edge-on links go over the rings: draw rings first
    rings = [it for it in items if it.startswith("<ellipse")]
    bars = [it for it in items if it.startswith("<rect")]
    for it in rings + bars:
        s.add(it)


def hero_face(s, x, y, size, mood="neutral", look=1.0):
    """The hero's square face; mood: neutral, happy, angry."""
    k = size / 10.0
    s.rect(x + 0.5 * k, y + 0.5 * k, 9 * k, 9 * k, P["hero"], rx=1.3 * k)
    if size > 20:
        s.rect(x + 1.5 * k, y + 1.4 * k, 3.2 * k, 1.1 * k, P["hero_light"], rx=0.5 * k, stroke=False)
        s.rect(x + 0.5 * k, y + 7.8 * k, 9 * k, 1.7 * k, P["hero_dark"], rx=1.3 * k, stroke=False, op=0.5)
    if mood == "angry" and size > 20:
        # the face flushes red from the top
        s.rect(x + 1.0 * k, y + 1.0 * k, 8 * k, 3.2 * k, P["red"], rx=1.0 * k, stroke=False, op=0.45)
    ex = [x + 2.6 * k, x + 5.9 * k]
    ew, eh = 2.0 * k, 2.9 * k
    ey = y + 2.6 * k
    if mood == "happy":
        for e in ex:
            s.path("M%s %s Q%s %s %s %s" % (f(e), f(ey + eh * 0.75), f(e + ew / 2), f(ey - eh * 0.2), f(e + ew), f(ey + eh * 0.75)),
                   "none", stroke=OUTLINE, sw=0.55 * k)
        s.path("M%s %s Q%s %s %s %s Z" % (f(x + 2.7 * k), f(y + 6.1 * k), f(x + 5 * k), f(y + 9.4 * k), f(x + 7.3 * k), f(y + 6.1 * k)),
               OUTLINE, sw=0.3 * k)
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x + 4.0 * k), f(y + 7.6 * k), f(x + 5 * k), f(y + 7.0 * k), f(x + 6.0 * k), f(y + 7.6 * k),
                                                      f(x + 5 * k), f(y + 8.4 * k), f(x + 4.0 * k), f(y + 7.6 * k)), P["red_light"], stroke=False)
        s.ellipse(x + 2.0 * k, y + 6.0 * k, 0.8 * k, 0.5 * k, P["hero_light"], stroke=False)
        s.ellipse(x + 8.0 * k, y + 6.0 * k, 0.8 * k, 0.5 * k, P["hero_light"], stroke=False)
        return
    for e in ex:
        s.rect(e, ey, ew, eh, P["eye"], rx=0.5 * k, stroke=(True if size > 20 else False), sw=max(s.ow * 0.6, 0.35 * k))
    pw, ph = 0.95 * k, 1.6 * k
    for e in ex:
        px = e + ew - pw - 0.15 * k if look > 0 else (e + 0.15 * k if look < 0 else e + (ew - pw) / 2)
        s.rect(px, ey + (eh - ph) / 2 + (0.3 * k if mood == "angry" else 0), pw, ph, P["pupil"], rx=0.3 * k, stroke=False)
    if mood == "angry":
        for e, sgn in ((ex[0], 1), (ex[1], -1)):
            x0, x1 = (e - 0.3 * k, e + ew + 0.2 * k)
            y0, y1 = (ey - 0.9 * k, ey + 0.3 * k) if sgn > 0 else (ey + 0.3 * k, ey - 0.9 * k)
            s.line([(x0, y0), (x1, y1)], sw=0.75 * k)
        s.path("M%s %s Q%s %s %s %s" % (f(x + 3.0 * k), f(y + 7.9 * k), f(x + 5 * k), f(y + 6.2 * k), f(x + 7.0 * k), f(y + 7.9 * k)),
               "none", stroke=OUTLINE, sw=0.7 * k)
        return
    s.path("M%s %s Q%s %s %s %s" % (f(x + 4.3 * k), f(y + 6.9 * k), f(x + 6.0 * k), f(y + 8.0 * k), f(x + 7.6 * k), f(y + 6.7 * k)),
           "none", stroke=OUTLINE, sw=0.7 * k)


def flask_logo(s, cx, cy, size):
    """Studio emblem: a lab flask with the hero rising out of it."""
    k = size / 100.0
    # bubbles and hero rising
    hero_face(s, cx - 13 * k, cy - 70 * k, 26 * k, "neutral")
    for bx, by, br in ((-18, -38, 4), (14, -44, 3), (4, -56, 2.5)):
        s.circle(cx + bx * k, cy + by * k, br * k, P["hero_light"])
    neck_w = 18 * k
    pts = [(cx - neck_w / 2, cy - 36 * k), (cx + neck_w / 2, cy - 36 * k), (cx + neck_w / 2, cy - 12 * k),
           (cx + 40 * k, cy + 36 * k), (cx - 40 * k, cy + 36 * k), (cx - neck_w / 2, cy - 12 * k)]
    s.path(rounded_poly_path(pts, 5 * k), "#e8f7ff")
    liquid = [(cx - 24.5 * k, cy + 8 * k), (cx + 24.5 * k, cy + 8 * k), (cx + 36.5 * k, cy + 33 * k), (cx - 36.5 * k, cy + 33 * k)]
    s.path(rounded_poly_path(liquid, 3 * k), P["hero"], sw=s.ow * 0.8)
    s.rect(cx - neck_w / 2 - 3 * k, cy - 40 * k, neck_w + 6 * k, 6 * k, P["stone_light"], rx=2 * k)
    s.circle(cx - 10 * k, cy + 20 * k, 3 * k, P["hero_light"], stroke=False)
    s.circle(cx + 8 * k, cy + 26 * k, 2 * k, P["hero_light"], stroke=False)
    s.path("M%s %s L%s %s" % (f(cx - 5 * k), f(cy - 8 * k), f(cx - 24 * k), f(cy + 22 * k)), "none", stroke="#ffffff", sw=3 * k)


def cloud(s, cx, cy, w, col="#ffffff", shade=None, op=None, stroke=True):
    """Flat cloud: overlapping puffs on a flat base, one outline round all."""
    h = w * 0.42
    parts = [(-0.3, 0.16, 0.2), (-0.12, -0.02, 0.27), (0.1, -0.12, 0.3), (0.3, 0.1, 0.21)]
    base_y = cy + h * 0.42
    d = []
    for dx, dy, r in parts:
        rr = r * w * 0.5 * 1.25
        x, y = cx + dx * w, min(cy + dy * h, base_y - rr * 0.35)
        d.append("M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 0 %s %s Z" % (f(x - rr), f(y), f(rr), f(rr), f(x + rr), f(y), f(rr), f(rr), f(x - rr), f(y)))
    x0, x1 = cx - w * 0.42, cx + w * 0.42
    bh = h * 0.34
    d.append("M%s %s H%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s Z" % (
        f(x0), f(base_y - bh), f(x1), f(bh / 2), f(bh / 2), f(x1), f(base_y), f(x0), f(bh / 2), f(bh / 2), f(x0), f(base_y - bh)))
    dd = " ".join(d)
    # opacity on the group, so the outline does not show through the fill
    s.add('<g opacity="%s">' % f(op if op is not None else 1))
    if stroke:
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (dd, OUTLINE, f(s.ow * 2)))
    for sub in d:          # one element each: windings must not cancel
        s.add('<path d="%s" fill="%s"/>' % (sub, col))
    if shade:
        s.add('<path d="M%s %s H%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s Z" fill="%s"/>' % (
            f(x0 + bh * 0.3), f(base_y - bh * 0.45), f(x1 - bh * 0.3), f(bh * 0.2), f(bh * 0.2), f(x1 - bh * 0.3), f(base_y - bh * 0.05),
            f(x0 + bh * 0.3), f(bh * 0.2), f(bh * 0.2), f(x0 + bh * 0.3), f(base_y - bh * 0.45), shade))
    s.add("</g>")


def floating_island(s, x, y, w, h, grass=True, seed=1):
    """Grass-topped earth island tapering to a point below."""
    pts = [(x, y), (x + w, y), (x + w, y + h * 0.3), (x + w * 0.78, y + h * 0.62), (x + w * 0.56, y + h),
           (x + w * 0.38, y + h * 0.8), (x + w * 0.2, y + h * 0.6), (x, y + h * 0.3)]
    s.path(rounded_poly_path(pts, min(w, h) * 0.08), P["dirt"])
    s.path(rounded_poly_path([(x + w * 0.25, y + h * 0.45), (x + w * 0.7, y + h * 0.45), (x + w * 0.55, y + h * 0.8), (x + w * 0.42, y + h * 0.7)], min(w, h) * 0.05),
           P["dirt_dark"], stroke=False, op=0.5)
    if grass:
        grass_cap(s, x, x + w, y, h * 0.14)


# =====================================================================
# hero and result faces
# =====================================================================

@img("img/pixel.png")
def _pixel(s, w, h):
    hero_face(s, 0, 0, 10, "neutral")


def sparkle(s, cx, cy, r, col):
    pts = star_pts(cx, cy, r, r * 0.3, 4, -90)
    s.poly(pts, col)


@img("img/happy.png")
def _happy(s, w, h):
    s.ellipse(92.5, 162, 62, 8, OUTLINE, stroke=False, op=0.25)
    hero_face(s, 22.5, 10, 140, "happy")
    for cx, cy, r, c in ((14, 30, 11, P["gold"]), (170, 22, 9, P["gold"]), (172, 120, 12, P["gold_light"]),
                         (12, 128, 7, "#ffffff"), (160, 72, 5, "#ffffff")):
        sparkle(s, cx, cy, r, c)


@img("img/angry.png")
def _angry(s, w, h):
    s.ellipse(92.5, 162, 62, 8, OUTLINE, stroke=False, op=0.25)
    # puffs of steam from the top corners, drawn behind the head; the small ones stay a
    # couple of points inside the picture, outline and all
    for px, py, cw in ((22, 22, 30), (163, 22, 30), (12, 8, 18), (173, 8, 18)):
        cloud(s, px, py, cw, col="#eef3f7")
    hero_face(s, 22.5, 10, 140, "angry", look=0)


# =====================================================================
# blocks, rocks, goal pieces
# =====================================================================

@img("img/blockInit.png")
def _block(s, w, h):
    o = s.ow / 2
    s.rect(o, o, w - 2 * o, h - 2 * o, P["dirt"], rx=2.5)
    s.rect(o + 1, h - 7, w - 2 * o - 2, 5.5, P["dirt_dark"], rx=2, stroke=False, op=0.45)
    pebbles(s, 4, 12, w - 4, h - 4, 9, 1.0, P["dirt_dark"], seed=3)
    pebbles(s, 4, 11, w - 4, h - 6, 5, 0.8, P["dirt_light"], seed=8)
    grass_cap(s, o, w - o, o, 6.5)


def stone_slab(s, w, h, moss=False, seed=1):
    o = s.ow / 2
    r = min(h * 0.4, 4)
    s.rect(o, o, w - 2 * o, h - 2 * o, P["stone"], rx=r)
    s.rect(o + 1.2, h * 0.58, w - 2 * o - 2.4, h * 0.3, P["stone_dark"], rx=r * 0.6, stroke=False, op=0.55)
    s.rect(o + 1.6, o + 1.0, w - 2 * o - 3.2, max(h * 0.18, 1.0), P["stone_light"], rx=0.8, stroke=False)
    # a few pits in the stone
    pebbles(s, o + 3, h * 0.4, w - o - 3, h * 0.62, max(1, int(w / 12)), max(h * 0.06, 0.5), P["stone_dark"], seed=seed)
    if moss:
        grass_cap(s, o, w - o, o, h * 0.28, bump=1.0)


@img("img/pedra.png")
def _pedra(s, w, h):
    stone_slab(s, w, h, seed=2)


@img("img/pedraMaior.png")
def _pedra_maior(s, w, h):
    stone_slab(s, w, h, seed=5)


@img("img/fase12/pedraFloat.png")
def _boat(s, w, h):
    stone_slab(s, w, h, moss=True, seed=7)


@img("img/chegada2.png")
def _goal(s, w, h):
    # the standing surface is 17 pt below the image top, as the goal floor is
    top = 17
    o = s.ow / 2
    pts = [(o, top), (w - o, top), (w - o, top + 10), (w * 0.82, top + 24), (w * 0.56, h - o), (w * 0.4, h - 6),
           (w * 0.18, top + 24), (o, top + 10)]
    s.path(rounded_poly_path(pts, 3), P["dirt"])
    s.path(rounded_poly_path([(w * 0.25, top + 12), (w * 0.7, top + 12), (w * 0.55, h - 8), (w * 0.42, h - 12)], 2),
           P["dirt_dark"], stroke=False, op=0.45)
    pebbles(s, 8, top + 9, w - 10, top + 20, 6, 1.0, P["dirt_dark"], seed=4)
    grass_cap(s, o, w - o, top, 5.5)
    # checkered flag standing on the platform's right part
    px = 52
    s.rect(px - 0.9, 1.0, 1.8, top - 0.6, P["iron_light"], rx=0.6)
    s.circle(px, 2.1, 1.15, P["gold"])  # its outline stays inside the top edge
    fw, fh = 15, 9.5
    x0, y0 = px + 0.9, 2.2
    cw, chh = fw / 5.0, fh / 3.0
    s.rect(x0, y0, fw, fh, "#ffffff", rx=0.5)
    for i in range(5):
        for j in range(3):
            if (i + j) % 2 == 0:
                s.rect(x0 + i * cw, y0 + j * chh, cw, chh, OUTLINE, stroke=False)
    s.rect(x0, y0, fw, fh, "none", rx=0.5)


@img("img/flagWin.png")
def _flagwin(s, w, h):
    s.rect(1.2, 15.2, 5.2, 1.5, P["stone_dark"], rx=0.6, sw=0.7)
    s.rect(2.6, 0.8, 1.4, 14.8, P["iron_light"], rx=0.5, sw=0.7)
    x0, y0, fw, fh = 4.0, 1.4, 10.4, 7.5
    s.rect(x0, y0, fw, fh, "#ffffff", sw=0.0001)
    cw, ch = fw / 4.0, fh / 3.0
    for i in range(4):
        for j in range(3):
            if (i + j) % 2 == 0:
                s.rect(x0 + i * cw, y0 + j * ch, cw, ch, OUTLINE, stroke=False)
    s.rect(x0, y0, fw, fh, "none", sw=0.7)
    s.circle(3.3, 1.4, 0.8, P["gold"], sw=0.5)


@img("img/flagNext.png")
def _flagnext(s, w, h):
    s.rect(6.3, 7, 2.4, 9.5, P["wood_dark"], rx=0.5, sw=0.7)
    pts = [(0.8, 1.5), (10.5, 1.5), (14.3, 5.3), (10.5, 9.1), (0.8, 9.1)]
    s.path(rounded_poly_path(pts, 0.8), P["green_btn"], sw=0.8)
    s.poly([(3.0, 4.4), (7.6, 4.4), (7.6, 3.0), (10.6, 5.3), (7.6, 7.6), (7.6, 6.2), (3.0, 6.2)], "#ffffff", stroke=False)


@img("img/fase10/flag.png")
def _pennant(s, w, h):
    s.rect(1.5, 11.2, 4.5, 1.4, P["stone_dark"], rx=0.5, sw=0.7)
    s.rect(3.0, 0.7, 1.4, 10.8, P["iron_light"], rx=0.5, sw=0.7)
    s.poly([(4.4, 1.0), (21.3, 4.3), (4.4, 7.6)], P["red"], sw=0.8)
    s.poly([(4.4, 3.4), (13.5, 4.3), (4.4, 5.2)], "#ffffff", stroke=False)


# =====================================================================
# hazards
# =====================================================================

@img("img/espinho.png")
def _mine(s, w, h):
    cx, cy = w / 2.0, h / 2.0
    n = 12
    for i in range(n):
        a = math.radians(i * 360.0 / n + 15)
        hw = math.radians(13)
        bx, by = 6.3, 3.9
        tx, ty = 11.4, 7.0
        p1 = (cx + bx * math.cos(a - hw), cy + by * math.sin(a - hw))
        p2 = (cx + tx * math.cos(a), cy + ty * math.sin(a))
        p3 = (cx + bx * math.cos(a + hw), cy + by * math.sin(a + hw))
        s.poly([p1, p2, p3], P["steel"], sw=0.8)
    s.ellipse(cx, cy, 7.2, 4.6, P["red"])
    s.ellipse(cx - 2.2, cy - 1.6, 2.4, 1.1, P["red_light"], stroke=False)
    # mean little eyes
    s.poly([(cx - 3.6, cy - 0.4), (cx - 0.8, cy + 0.2), (cx - 3.2, cy + 1.6)], "#ffffff", sw=0.4)
    s.poly([(cx + 3.6, cy - 0.4), (cx + 0.8, cy + 0.2), (cx + 3.2, cy + 1.6)], "#ffffff", sw=0.4)


def spiked_wheel(s, w, h, n=10):
    cx, cy = w / 2.0, h / 2.0
    r = min(w, h) / 2.0
    for tri in spike_ring(cx, cy, r * 0.55, r - 0.5, n, rot=-90):
        s.poly(tri, P["steel"], sw=s.ow * 0.8)
    s.circle(cx, cy, r * 0.62, P["red"])
    s.circle(cx, cy, r * 0.36, P["red_dark"], sw=s.ow * 0.7)
    for i in range(4):
        a = math.radians(i * 90 + 45)
        s.circle(cx + r * 0.49 * math.cos(a), cy + r * 0.49 * math.sin(a), r * 0.06, OUTLINE, stroke=False)
    s.circle(cx, cy, r * 0.13, P["steel"], sw=s.ow * 0.6)


@img("img/rodaEspinho.png")
def _roda(s, w, h):
    spiked_wheel(s, w, h, 10)


def saw(s, cx, cy, r, teeth, ow):
    s.poly(gear_pts(cx, cy, r * 0.8, r - ow / 2, teeth, saw=True), P["steel"], sw=ow)
    s.circle(cx, cy, r * 0.66, P["steel_dark"], sw=ow * 0.7)
    s.circle(cx, cy, r * 0.56, P["steel"], stroke=False)
    s.path("M%s %s A%s %s 0 0 1 %s %s" % (f(cx - r * 0.45), f(cy - r * 0.2), f(r * 0.5), f(r * 0.5), f(cx + r * 0.1), f(cy - r * 0.48)),
           "none", stroke="#ffffff", sw=r * 0.08)
    s.circle(cx, cy, r * 0.3, P["red"], sw=ow)
    s.circle(cx, cy, r * 0.1, OUTLINE, stroke=False)


@img("img/fase5/engrenagem.png")
def _gear(s, w, h):
    # drawn anywhere from 14 to 70 pt wide: the outline is tuned for a mid size
    ow = 3.0
    s.add('<g transform="translate(%s %s) scale(1 %s) translate(%s %s)">' % (f(w / 2), f(h / 2), f(h / float(w)), f(-w / 2), f(-w / 2)))
    saw(s, w / 2.0, w / 2.0, w / 2.0, 14, ow)
    s.add("</g>")


@img("img/fase5/engrenagemComApoio.png")
def _gear_mount(s, w, h):
    s.rect(7.1, 0.5, 1.8, 8.5, P["iron"], sw=0.8)
    s.rect(3.5, 0.5, 9, 2.4, P["iron"], rx=0.8, sw=0.8)
    saw(s, 8, 9.3, 7.4, 10, 0.9)


@img("img/fase4/espinho.png")
def _floor_spikes_l4(s, w, h):
    floor_spikes(s, w, h, 3, base=3.0)


@img("img/fase11/espinho.png")
def _floor_spikes_l11(s, w, h):
    floor_spikes(s, w, h, 3, base=2.2)


def floor_spikes(s, w, h, n, base):
    o = s.ow / 2
    step = (w - 2 * o) / n
    for i in range(n):
        x0 = o + i * step
        s.poly([(x0 + 0.3, h - base), (x0 + step / 2, o), (x0 + step - 0.3, h - base)], P["steel"])
        s.poly([(x0 + step / 2, o), (x0 + step * 0.62, (h - base) * 0.45), (x0 + step * 0.38, (h - base) * 0.45)],
               P["red"], stroke=False)
    s.rect(o, h - base - o, w - 2 * o, base, P["iron_dark"], rx=base * 0.3)


@img("img/fase11/peixe.png")
def _fish(s, w, h):
    # angry fish facing left
    # the tail's tips stop short of the right edge: the outline (1 pt / 0.7) goes past them
    body = "M2 12 Q10 1 22 4 Q27 6 29 10 L33 4.5 Q32.5 12 33 19.5 L29 14 Q27 18 22 20 Q10 23 2 12 Z"
    s.path(body, P["red"])
    s.path("M14 3.6 Q18 0.6 22 4 Z", P["red_dark"])
    s.path("M8 17 Q14 21 22 19.5 Q16 17 8 17 Z", P["red_light"], stroke=False)
    s.path("M18 7 Q20 12 18 17", "none", stroke=P["red_dark"], sw=1.4)
    s.circle(9.5, 9.5, 2.6, "#ffffff")
    s.circle(9.0, 9.8, 1.2, OUTLINE, stroke=False)
    s.line([(6.4, 6.2), (12.0, 7.8)], sw=1.6)
    s.path("M2.6 13.3 L7 13.0 L6.2 15.6 Z", "#ffffff", sw=0.8)
    for i in range(3):
        s.circle(13 + i * 1.8, 6.8 + i * 0.2, 0.5, P["red_dark"], stroke=False)


@img("img/fase13/enemie_red.png")
def _enemy(s, w, h):
    # rising red imp: round head, flame tail underneath
    flame = "M4 26 Q3 36 8 42 Q9 36 11 40 Q12 48 12.5 48.5 Q13 48 14 40 Q16 36 17 42 Q22 36 21 26 Z"
    s.path(flame, P["fire"])
    s.path("M8 28 Q8 36 10.5 39 Q12.5 33 14.5 39 Q17 36 17 28 Z", P["fire_dark"], stroke=False, op=0.7)
    # horns
    s.poly([(5.5, 6.5), (3.0, 0.8), (9.0, 4.0)], P["steel"])
    s.poly([(19.5, 6.5), (22.0, 0.8), (16.0, 4.0)], P["steel"])
    s.ellipse(12.5, 16.5, 11.5, 13.0, P["red"])
    s.ellipse(9.0, 9.5, 4.0, 2.2, P["red_light"], stroke=False)
    s.ellipse(8.6, 15.5, 2.6, 3.0, "#ffffff")
    s.ellipse(16.4, 15.5, 2.6, 3.0, "#ffffff")
    s.circle(9.2, 16.4, 1.3, OUTLINE, stroke=False)
    s.circle(15.8, 16.4, 1.3, OUTLINE, stroke=False)
    s.line([(5.5, 11.0), (11.0, 13.2)], sw=1.4)
    s.line([(19.5, 11.0), (14.0, 13.2)], sw=1.4)
    s.path("M7.5 22.5 L9.5 21 L11 22.8 L12.5 21 L14 22.8 L15.5 21 L17.5 22.5 Q12.5 26.5 7.5 22.5 Z", "#ffffff", sw=0.8)


def pad(s, w, h, col, dark, light):
    o = s.ow / 2
    s.rect(o, h * 0.12, w - 2 * o, h * 0.88 - o, P["iron"], rx=w * 0.18)
    # coil stripes
    n = 4
    for i in range(n):
        y = h * 0.3 + i * (h * 0.6 / n)
        s.rect(o + 1.5, y, w - 2 * o - 3, h * 0.07, P["iron_light"], rx=1, stroke=False)
    s.rect(o, o, w - 2 * o, h * 0.26, col, rx=w * 0.2)
    s.rect(o + w * 0.12, o + h * 0.03, w * 0.5, h * 0.06, light, rx=w * 0.05, stroke=False)
    s.rect(o, h * 0.17, w - 2 * o, h * 0.09, dark, rx=w * 0.08, stroke=False, op=0.8)
    s.rect(o, h - h * 0.1 - o, w - 2 * o, h * 0.1, P["iron_dark"], rx=w * 0.1)


@img("img/fase13/jump_red.png")
def _pad_r(s, w, h):
    pad(s, w, h, P["red"], P["red_dark"], P["red_light"])


@img("img/fase13/jump_green.png")
def _pad_g(s, w, h):
    pad(s, w, h, "#4bd34b", "#2f9e35", "#a6f08f")


@img("img/fase13/jump_blue.png")
def _pad_b(s, w, h):
    pad(s, w, h, P["blue_btn"], P["blue_btn_dark"], "#8fc0ff")


@img("img/fase13/jump_white.png")
def _pad_w(s, w, h):
    pad(s, w, h, "#ffffff", "#c9d6e0", "#ffffff")


# =====================================================================
# keys, gates, chains, springs, bridge
# =====================================================================

@img("img/fase5/key.png")
def _key(s, w, h):
    key_shape(s, 0, 0, w, h)


@img("img/fase12/key.png")
def _key_big(s, w, h):
    key_shape(s, 0.5, 0.5, w - 1, h - 1)


@img("img/fase4/chain.png")
def _chain_h(s, w, h):
    chain(s, w, h, vertical=False, link=h * 1.8, ow=1.2)


@img("img/fase12/chain.png")
def _chain_v(s, w, h):
    chain(s, h, w, vertical=True, link=w * 1.8, ow=0.8)


@img("img/fase6/grade.png")
def _gate(s, w, h):
    bars = 5
    bw = 3.6
    xs = [3 + i * ((w - 6 - bw) / (bars - 1)) for i in range(bars)]
    for x in xs:
        s.rect(x, 3, bw, h - 9, P["iron"], rx=0.8)
        s.rect(x + 0.8, 4, 0.9, h - 12, P["iron_light"], stroke=False)
        s.poly([(x - 0.4, h - 6.5), (x + bw / 2, h - 0.6), (x + bw + 0.4, h - 6.5)], P["steel"])
    for y in (h * 0.3, h * 0.62):
        s.rect(1, y, w - 2, 3.4, P["iron_dark"], rx=1)
        for x in xs:
            s.circle(x + bw / 2, y + 1.7, 0.8, P["iron_light"], stroke=False)
    s.rect(0.5, 0.5, w - 1, 4.2, P["iron_dark"], rx=1.2)


@img("img/fase10/grade.png")
def _gate_thin(s, w, h):
    s.rect(0.5, 0.5, w - 1, h - 1, P["iron"], rx=1.2)
    s.rect(1.6, 1.5, 0.9, h - 3, P["iron_light"], stroke=False)
    for y in (6, 25, 44):
        s.circle(w / 2, y, 0.8, P["iron_dark"], stroke=False)


@img("img/fase9/gate.png")
def _gate_door(s, w, h):
    s.rect(0.5, 0.5, w - 1, h - 1, P["iron_dark"], rx=1.2)
    s.rect(1.8, 2, 2.2, h - 4, P["iron"], stroke=False)
    s.rect(5.0, 2, 2.2, h - 4, P["iron"], stroke=False)
    for y in (8, 24, 40, 56):
        s.rect(0.5, y, w - 1, 2.2, P["iron_light"], rx=0.6)


@img("img/fase4/mola.png")
def _spring4(s, w, h):
    spring(s, w, h, 3.0, 3.6, 5)


@img("img/fase5/mola.png")
def _spring5(s, w, h):
    spring(s, w, h, 1.4, 1.6, 3)


def spring(s, w, h, plate, base, turns):
    o = s.ow / 2
    y0, y1 = plate + o, h - base - o
    pts = []
    for i in range(turns * 2 + 1):
        x = w * 0.2 if i % 2 == 0 else w * 0.8
        pts.append((x, y1 - (y1 - y0) * i / (turns * 2.0)))
    s.line(pts, color=OUTLINE, sw=max(h * 0.12, 0.9) + 2 * s.ow)
    s.line(pts, color=P["steel"], sw=max(h * 0.12, 0.9))
    s.rect(o + w * 0.06, h - base - o, w * 0.88 - 2 * o, base, P["iron_dark"], rx=base * 0.3)
    s.rect(o, o, w - 2 * o, plate, P["red"], rx=plate * 0.35)


@img("img/fase5/bridge.png")
def _bridge(s, w, h):
    # The walkway body lies 2.5 pt above the lower edge, so the plank's top is drawn there and
    # the plank fills the strip below it; the chains end on the plank.
    top = h - 2.5
    for x in (5, w - 5):
        sv = Svg(9, top)
        chain(sv, top, 7, vertical=True, link=9, ow=0.8)
        embed(s, sv, x - 3.5, 0)
    o = s.ow / 2
    s.rect(0.5, top + o, w - 1, h - top - 2 * o, P["wood"], rx=0.6)
    for i in range(1, 6):
        x = i * w / 6.0
        s.line([(x, top + o), (x, h - o)], sw=0.5)
    for x in (5, w - 5):
        s.circle(x, top, 1.1, P["iron_light"], sw=0.6)


@img("img/fase8/lightWater.png")
def _light_water(s, w, h):
    v = 17
    for i in range(46):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = (v % 10000) / 10000.0 * (w - 40) + 10
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        y = 8 + (v % 1000) / 1000.0 * (h - 16)
        ln = 8 + (v % 23)
        op = 0.35 + (v % 5) * 0.1
        s.path("M%s %s Q%s %s %s %s" % (f(x), f(y), f(x + ln / 2), f(y - 2), f(x + ln), f(y)), "none",
               stroke="#ffffff", sw=1.6, op=op)
    # long band of light just under the surface
    s.rect(0, 1, w, 3, "#ffffff", stroke=False, op=0.35)


# =====================================================================
# HUD, controls and small icons
# =====================================================================

@img("img/clock.png")
def _clock(s, w, h):
    cx, cy, r = 10, 14, 9.2
    s.rect(7.8, 0.8, 4.4, 2.6, P["red"], rx=0.8)
    s.rect(9, 3, 2, 2.4, P["iron"], stroke=False)
    s.rect(15.2, 4.2, 2.6, 2.2, P["iron"], rx=0.6, sw=0.8, op=None)
    s.circle(cx, cy, r, P["red"])
    s.circle(cx, cy, r - 2.2, "#ffffff", sw=0.8)
    for i in range(4):
        a = math.radians(i * 90)
        s.line([(cx + 5.4 * math.cos(a), cy + 5.4 * math.sin(a)), (cx + 6.3 * math.cos(a), cy + 6.3 * math.sin(a))], sw=0.8)
    s.line([(cx, cy), (cx, cy - 4.6)], sw=1.1)
    s.line([(cx, cy), (cx + 3.2, cy + 1.6)], sw=1.1)
    s.circle(cx, cy, 0.9, OUTLINE, stroke=False)


@img("img/pause.png")
def _pause(s, w, h):
    cx, cy = round_button(s, 20, 20, 19.5, 19.5, P["orange_btn"], P["orange_btn_dark"], band=3)
    s.rect(cx - 7, cy - 8, 5, 16, "#ffffff", rx=1.4)
    s.rect(cx + 2, cy - 8, 5, 16, "#ffffff", rx=1.4)


@img("img/btn_control_left.png")
def _arrow_btn(s, w, h):
    # turned 90 and 180 degrees by the game: keep it symmetric about its centre line
    s.circle(50, 50, 48.5, P["blue_btn_dark"], op=0.9)
    s.circle(50, 50, 41, P["blue_btn"], sw=0.0001, op=0.9)
    s.circle(50, 50, 41, "none", stroke="#ffffff", sw=2.5, op=0.35)
    s.path(rounded_poly_path(arrow_left_pts(48, 50, 54), 3.5), "#ffffff", sw=1.6)


def small_icon(s, w, h, col, dark):
    return square_button(s, 0, 0, w, h, col, dark, band=3.0, rx=6.5)


@img("img/icon_back.png")
def _i_back(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["green_btn"], P["green_btn_dark"])
    play_tri(s, x + fw / 2, y + fh / 2, 14)


@img("img/menu.png")
def _i_menu(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["orange_btn"], P["orange_btn_dark"])
    house(s, x + fw / 2, y + fh / 2 - 0.5, 17)


@img("img/icon_return.png")
def _i_return(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["blue_btn"], P["blue_btn_dark"])
    cx, cy = x + fw / 2, y + fh / 2
    for i in (-1, 1):
        for j in (-1, 1):
            s.rect(cx + i * 3.6 - 3, cy + j * 3.6 - 3, 6, 6, "#ffffff", rx=1.2, sw=0.8)


@img("img/icon_facebook.png")
def _i_social(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["teal_btn"], P["teal_btn_dark"])
    speech_bubble(s, x + fw / 2, y + fh / 2 + 0.5, 18)


@img("img/icon_youtube.png")
def _i_video(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["purple_btn"], P["purple_btn_dark"])
    video_camera(s, x + fw / 2, y + fh / 2 + 2, 17)


@img("img/icon_credits.png")
def _i_credits(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["blue_btn"], P["blue_btn_dark"])
    cx, cy = x + fw / 2, y + fh / 2
    s.circle(cx, cy - 6, 2.3, "#ffffff", sw=0.9)
    s.path(rounded_poly_path([(cx - 3.5, cy - 2), (cx + 1.8, cy - 2), (cx + 1.8, cy + 6), (cx + 3.5, cy + 6), (cx + 3.5, cy + 8.5),
                              (cx - 3.5, cy + 8.5), (cx - 3.5, cy + 6), (cx - 1.8, cy + 6), (cx - 1.8, cy + 0.5), (cx - 3.5, cy + 0.5)], 0.6),
           "#ffffff", sw=0.9)


@img("img/icon_star.png")
def _i_star(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["orange_btn"], P["orange_btn_dark"])
    s.path(rounded_poly_path(star_pts(x + fw / 2, y + fh / 2 + 0.8, 9.5, 4.2), 0.9), P["gold_light"])


@img("img/icon_settings.png")
def _i_settings(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["blue_btn"], P["blue_btn_dark"])
    cx, cy = x + fw / 2, y + fh / 2 + 0.3
    # A white cog with eight square teeth; its hole shows the button's face.
    s.path(rounded_poly_path(gear_pts(cx, cy, 6.6, 9.4, 8, saw=False, rot=-11.0), 0.5), "#ffffff", sw=0.9)
    s.circle(cx, cy, 2.9, P["blue_btn"], sw=0.9)


def speaker(s, x, cy, size):
    k = size / 22.0
    pts = [(x + 1 * k, cy - 4.5 * k), (x + 5.5 * k, cy - 4.5 * k), (x + 11 * k, cy - 9.5 * k), (x + 11 * k, cy + 9.5 * k),
           (x + 5.5 * k, cy + 4.5 * k), (x + 1 * k, cy + 4.5 * k)]
    s.path(rounded_poly_path(pts, 1.2 * k), "#ffffff")


@img("img/icon_sound_on.png")
def _snd_on(s, w, h):
    speaker(s, 0.5, 11, 22)
    for r in (5.5, 10.0):
        d = "M%s %s A%s %s 0 0 1 %s %s" % (f(13 + r * 0.2), f(11 - r * 0.8), f(r), f(r), f(13 + r * 0.2), f(11 + r * 0.8))
        s.path(d, "none", stroke=OUTLINE, sw=2.2 + 2 * s.ow)
        s.path(d, "none", stroke="#ffffff", sw=2.2)


@img("img/icon_sound_off.png")
def _snd_off(s, w, h):
    speaker(s, 0.5, 11, 22)
    x_cross(s, 23.5, 11, 9, col=P["red"], t=2.6)


def big_button(s, w, h, col, dark, pressed):
    return square_button(s, 0, 0, w, h, col, dark, band=6.5, rx=14, pressed=pressed)


@img("img/iconPlay.png")
def _play(s, w, h):
    x, y, fw, fh = big_button(s, w, h, P["green_btn"], P["green_btn_dark"], False)
    play_tri(s, x + fw / 2 + 1, y + fh / 2, 30)


@img("img/iconPlayPressed.png")
def _play_p(s, w, h):
    x, y, fw, fh = big_button(s, w, h, P["green_btn"], P["green_btn_dark"], True)
    play_tri(s, x + fw / 2 + 1, y + fh / 2, 30, col="#e6ffe6")


@img("img/iconTrofeu.png")
def _trophy(s, w, h):
    x, y, fw, fh = big_button(s, w, h, P["blue_btn"], P["blue_btn_dark"], False)
    trophy(s, x + fw / 2, y + fh / 2, 34)


@img("img/iconTrofeuPressed.png")
def _trophy_p(s, w, h):
    x, y, fw, fh = big_button(s, w, h, P["blue_btn"], P["blue_btn_dark"], True)
    trophy(s, x + fw / 2, y + fh / 2, 34)


@img("img/ranking.png")
def _ranking(s, w, h):
    cx, cy = round_button(s, 20, 20, 19.5, 19.5, P["purple_btn"], P["purple_btn_dark"], band=3)
    podium(s, cx, cy + 1, 22)


@img("img/close.png")
def _close(s, w, h):
    cx, cy = round_button(s, 32, 32, 31, 31, P["red"], P["red_dark"], band=5)
    x_cross(s, cx, cy, 26, t=7)


def large_icon(s, w, h, col, dark):
    return square_button(s, 0, 0, w, h, col, dark, band=8, rx=14)


@img("img/iconLargeMenu.png")
def _l_menu(s, w, h):
    x, y, fw, fh = large_icon(s, w, h, P["orange_btn"], P["orange_btn_dark"])
    house(s, x + fw / 2, y + fh / 2, 36)


@img("img/iconLargeReload.png")
def _l_reload(s, w, h):
    x, y, fw, fh = large_icon(s, w, h, P["blue_btn"], P["blue_btn_dark"])
    circular_arrow(s, x + fw / 2, y + fh / 2, 40)


def next_glyph(s, cx, cy, size, col):
    k = size / 2.0
    play_tri(s, cx - k * 0.35, cy, size * 0.8, col)
    s.rect(cx + k * 0.55, cy - k * 0.8, k * 0.32, k * 1.6, col, rx=k * 0.1)


@img("img/iconLargeNext.png")
def _l_next(s, w, h):
    x, y, fw, fh = large_icon(s, w, h, P["green_btn"], P["green_btn_dark"])
    next_glyph(s, x + fw / 2, y + fh / 2, 36, "#ffffff")


@img("img/iconLargeBlockNext.png")
def _l_block(s, w, h):
    x, y, fw, fh = large_icon(s, w, h, P["grey_btn"], P["grey_btn_dark"])
    next_glyph(s, x + fw / 2, y + fh / 2, 36, "#d5dbe1")
    padlock(s, x + fw * 0.72, y + fh * 0.68, 24)


def watch_eye(s, cx, cy, size, iris, sw=None):
    # An open eye whose iris holds a play triangle: watch the run again.
    k = size / 2.0
    hy = k * 0.62
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(cx - k), f(cy), f(cx), f(cy - 2 * hy), f(cx + k), f(cy),
        f(cx), f(cy + 2 * hy), f(cx - k), f(cy))
    s.path(d, "#ffffff", sw=sw)
    s.circle(cx, cy, k * 0.46, iris, sw=sw)
    play_tri(s, cx + k * 0.05, cy, k * 0.42, "#ffffff")


@img("img/iconLargeWatch.png")
def _l_watch(s, w, h):
    x, y, fw, fh = large_icon(s, w, h, P["purple_btn"], P["purple_btn_dark"])
    watch_eye(s, x + fw / 2, y + fh / 2, 42, P["purple_btn_dark"])


@img("img/icon_watch.png")
def _i_watch(s, w, h):
    x, y, fw, fh = small_icon(s, w, h, P["purple_btn"], P["purple_btn_dark"])
    watch_eye(s, x + fw / 2, y + fh / 2, 21, P["purple_btn_dark"], sw=0.9)


# =====================================================================
# level maps
# =====================================================================

def map_arrow(s, w, h, forward):
    cx, cy = round_button(s, w / 2, h / 2, w / 2 - s.ow, h / 2 - s.ow, P["orange_btn"], P["orange_btn_dark"], band=18)
    pts = arrow_left_pts(cx, cy, 130)
    if forward:
        pts = [(2 * cx - x, y) for x, y in pts]
    s.path(rounded_poly_path(pts, 9), "#ffffff")


@img("img/voltar.png")
def _back(s, w, h):
    map_arrow(s, w, h, False)


@img("img/avancar.png")
def _fwd(s, w, h):
    map_arrow(s, w, h, True)


def level_tile(s, w, h, col, dark, locked):
    x, y, fw, fh = square_button(s, 0, 0, w, h, col, dark, band=9, rx=16)
    cx, cy = x + fw / 2, y + fh / 2
    if locked:
        padlock(s, cx, cy + 2, 40, body=P["gold"], shackle=P["steel"])
    else:
        play_tri(s, cx + 2, cy, 36)


@img("img/unlocked01.png")
def _u1(s, w, h):
    level_tile(s, w, h, P["gold"], P["gold_dark"], False)


@img("img/locked01.png")
def _l1(s, w, h):
    level_tile(s, w, h, P["grey_btn"], P["grey_btn_dark"], True)


@img("img/unlocked02.png")
def _u2(s, w, h):
    level_tile(s, w, h, P["teal_btn"], P["teal_btn_dark"], False)


@img("img/locked02.png")
def _l2(s, w, h):
    level_tile(s, w, h, "#a08a5a", "#7a6841", True)


# =====================================================================
# screens
# =====================================================================

def sky_rays(s, w, h, cx, cy, top, bottom, ray, n=18):
    s.rect(0, 0, w, h, s.lin_grad([(0, top), (1, bottom)]), stroke=False)
    R = max(w, h) * 1.5
    for i in range(n):
        a0 = math.radians(i * 360.0 / n)
        a1 = math.radians(i * 360.0 / n + 360.0 / n / 2)
        s.poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
               ray, stroke=False, op=0.18)


@img("img/perdeu.png")
def _result_bg(s, w, h):
    sky_rays(s, w, h, w / 2, 115, P["sky"], "#1b5fc2", "#ffffff")
    cloud(s, 80, 70, 90, shade=P["cloud_shade"], op=0.9)
    cloud(s, 520, 95, 110, shade=P["cloud_shade"], op=0.9)
    cloud(s, 470, 300, 80, shade=P["cloud_shade"], op=0.5)
    cloud(s, 110, 300, 70, shade=P["cloud_shade"], op=0.5)


@img("img/toBeContinued.png")
def _tbc(s, w, h):
    # visible window is x 55..535, y 25..345 of this picture
    cx = w / 2
    # ribbon banner
    s.poly([(cx - 215, 88), (cx - 180, 88), (cx - 180, 140), (cx - 215, 140), (cx - 200, 114)], P["red_dark"])
    s.poly([(cx + 215, 88), (cx + 180, 88), (cx + 180, 140), (cx + 215, 140), (cx + 200, 114)], P["red_dark"])
    s.rect(cx - 190, 78, 380, 54, P["red"], rx=6)
    s.rect(cx - 184, 82, 368, 8, P["red_light"], rx=3, stroke=False, op=0.6)
    draw_text(s, "TO BE CONTINUED", cx, 93, 24, "#ffffff", weight=5.2, sw_out=1.5)
    # the hero walking off to the right on a little island
    floating_island(s, cx - 70, 200, 140, 46)
    hero_face(s, cx + 10, 180, 20, "neutral")
    s.rect(cx + 38, 178, 3, 22, P["wood_dark"], rx=1)
    s.path(rounded_poly_path([(cx + 30, 170), (cx + 58, 170), (cx + 66, 178), (cx + 58, 186), (cx + 30, 186)], 2), P["green_btn"])
    s.poly([(cx + 36, 176), (cx + 52, 176), (cx + 52, 173), (cx + 58, 178), (cx + 52, 183), (cx + 52, 180), (cx + 36, 180)], "#ffffff", stroke=False)
    for i, (x, y) in enumerate(((cx - 14, 196), (cx - 30, 197), (cx - 46, 196))):
        s.rect(x, y, 4, 2, OUTLINE, rx=1, stroke=False, op=0.35)


@img("img/splash.png")
def _splash(s, w, h):
    s.rect(0, 0, w, h, s.lin_grad([(0, P["night_light"]), (1, P["night"])]), stroke=False)
    v = 5
    for i in range(40):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        x = v % w
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        y = v % h
        s.circle(x, y, 0.8 + (v % 3) * 0.4, "#ffffff", stroke=False, op=0.5)
    flask_logo(s, w / 2, 140, 130)
    draw_text(s, "TORVANE LAB", w / 2, 222, 28, "#ffffff", weight=5.5, sw_out=1.5)
    s.rect(w / 2 - 120, 262, 240, 4, P["hero"], rx=2, stroke=False)


@img("img/main_menu.png")
def _main_menu(s, w, h):
    # visible window is x 46..526, y 1.5..321.5; keep the corners calm for the buttons
    s.rect(0, 0, w, h, s.lin_grad([(0, P["sky"]), (1, "#9ff0ff")]), stroke=False)
    for cx, cy, cw, op in ((120, 60, 80, 0.9), (470, 40, 70, 0.9), (300, 120, 60, 0.7), (90, 170, 50, 0.6), (500, 150, 60, 0.6)):
        cloud(s, cx, cy, cw, shade=P["cloud_shade"], op=op)
    # distant hills
    s.path("M0 250 Q90 200 180 245 Q270 190 370 240 Q460 200 572 245 V323 H0 Z", "#7fdc6a")
    s.path("M0 285 Q120 245 240 282 Q360 250 460 285 Q520 270 572 280 V323 H0 Z", P["grass"])
    # title
    draw_text(s, "LUMIDOR", w / 2, 28, 44, P["gold"], weight=10, sw_out=2)
    s.rect(w / 2 - 150, 86, 300, 5, P["hero"], rx=2.5, stroke=False)
    # floating islands with the hero and a wheel
    floating_island(s, 200, 140, 90, 40)
    hero_face(s, 238, 124, 16, "neutral")
    floating_island(s, 320, 165, 60, 28)
    sv = Svg(22, 23)
    spiked_wheel(sv, 22, 23)
    embed(s, sv, 339, 141)
    for i in range(4):
        s.rect(160 + i * 9, 110 - i * 6, 6, 3, OUTLINE, rx=1.5, stroke=False, op=0.25)
    key_shape(s, 152, 104, 10, 12)


@img("img/developers.png")
def _devs(s, w, h):
    # shown at half size on the white credits panel
    s.rect(8, 8, w - 16, h - 16, "#eaf8ff", rx=30)
    flask_logo(s, w / 2, 190, 240)
    draw_text(s, "TORVANE LAB", w / 2, 318, 34, P["hero"], weight=8)
    for x, y, r in ((80, 100, 26), (400, 120, 20), (90, 260, 16), (390, 260, 22)):
        sv = Svg(2 * r, 2 * r)
        saw(sv, r, r, r, 12, s.ow)
        embed(s, sv, x - r, y - r)


@img("img/setStar.png")
def _setstar(s, w, h):
    cx, cy = 40, 42
    s.path(rounded_poly_path(star_pts(cx, cy, 38, 17), 3), P["gold"])
    s.path(rounded_poly_path(star_pts(cx, cy + 1, 28, 12.5), 2), P["gold_light"], stroke=False, op=0.6)
    s.circle(cx - 6, cy - 2, 2.6, OUTLINE, stroke=False)
    s.circle(cx + 6, cy - 2, 2.6, OUTLINE, stroke=False)
    s.path("M%s %s Q%s %s %s %s" % (f(cx - 7), f(cy + 5), f(cx), f(cy + 11), f(cx + 7), f(cy + 5)), "none", stroke=OUTLINE, sw=2)
    x, y, fw, fh = square_button(s, 6, 84, 68, 22, P["green_btn"], P["green_btn_dark"], band=3, rx=8)
    draw_text(s, "RATE", x + fw / 2, y + 4.5, 10, "#ffffff", weight=2.4)


# =====================================================================
# input glyphs: a key cap, and each pad family's own buttons
# =====================================================================

GLYPH_FACE = "#2b3140"        # a pad button's dark face
GLYPH_RIM = "#596276"
XBOX_COLOURS = {"a": "#5bc236", "b": "#e2403a", "x": "#3c8ce7", "y": "#f2b81f"}
PS_COLOURS = {"cross": "#7fa7f5", "circle": "#f0607a", "square": "#e890d8", "triangle": "#4fd1b0"}


def key_cap(s, w, h):
    """A light key with a darker front edge; the game writes the key's name on it."""
    s.rect(0.6, 0.6, w - 1.2, h - 1.2, "#9aa4b5", rx=3.2, sw=0.8)
    s.rect(1.6, 1.2, w - 3.2, h - 4.2, "#eef1f6", rx=2.4, stroke=False)


@img("img/glyph_key.png")
def _g_key(s, w, h):
    key_cap(s, w, h)


@img("img/glyph_key_wide.png")
def _g_key_wide(s, w, h):
    key_cap(s, w, h)


def face_button(s, w, h):
    cx, cy = w / 2, h / 2
    s.circle(cx, cy, w / 2 - 0.6, GLYPH_FACE, sw=0.8)
    s.circle(cx, cy, w / 2 - 1.8, GLYPH_FACE, stroke=GLYPH_RIM, sw=0.6)
    return cx, cy


def letter_button(letter, colour):
    def draw(s, w, h):
        cx, cy = face_button(s, w, h)
        draw_text(s, letter, cx, cy - 4, 8, colour, weight=1.7, outline=False)
    return draw


for _l, _c in XBOX_COLOURS.items():
    img("img/glyph_xbox_%s.png" % _l)(letter_button(_l.upper(), _c))
for _l in "abxy":
    img("img/glyph_nintendo_%s.png" % _l)(letter_button(_l.upper(), "#f4f4f4"))


def ps_symbol(shape, colour):
    def draw(s, w, h):
        cx, cy = face_button(s, w, h)
        r = 3.6
        if shape == "cross":
            s.line([(cx - r, cy - r), (cx + r, cy + r)], colour, sw=1.6)
            s.line([(cx + r, cy - r), (cx - r, cy + r)], colour, sw=1.6)
        elif shape == "circle":
            s.circle(cx, cy, r, "none", stroke=colour, sw=1.6)
        elif shape == "square":
            s.rect(cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, "none", stroke=colour, sw=1.6)
        else:
            s.poly([(cx, cy - r), (cx + r, cy + r * 0.75), (cx - r, cy + r * 0.75)], "none",
                   stroke=colour, sw=1.6)
    return draw


for _shape, _c in PS_COLOURS.items():
    img("img/glyph_ps_%s.png" % _shape)(ps_symbol(_shape, _c))


def pill_button(mark):
    """Start and Back: a small pill with the family's mark."""
    def draw(s, w, h):
        s.rect(0.6, 3.2, w - 1.2, h - 6.4, GLYPH_FACE, rx=(h - 6.4) / 2, sw=0.8)
        cx, cy = w / 2, h / 2
        white = "#f4f4f4"
        if mark == "menu":      # three bars
            for dy in (-1.8, 0, 1.8):
                s.line([(cx - 2.8, cy + dy), (cx + 2.8, cy + dy)], white, sw=0.9)
        elif mark == "view":    # two overlapping windows
            s.rect(cx - 3.2, cy - 2.4, 4, 3.2, "none", stroke=white, sw=0.8)
            s.rect(cx - 0.8, cy - 0.8, 4, 3.2, GLYPH_FACE, stroke=white, sw=0.8)
        elif mark == "plus":
            s.line([(cx - 2.8, cy), (cx + 2.8, cy)], white, sw=1.3)
            s.line([(cx, cy - 2.8), (cx, cy + 2.8)], white, sw=1.3)
        elif mark == "minus":
            s.line([(cx - 2.8, cy), (cx + 2.8, cy)], white, sw=1.3)
        elif mark == "options":  # three short bars, right-leaning pill of Sony's
            for dy in (-1.6, 0, 1.6):
                s.line([(cx - 2.2, cy + dy), (cx + 2.2, cy + dy)], white, sw=0.7)
        else:                   # share: an arrow up out of a tray
            s.line([(cx, cy + 1.2), (cx, cy - 2.8)], white, sw=0.8)
            s.line([(cx - 1.5, cy - 1.3), (cx, cy - 2.8), (cx + 1.5, cy - 1.3)], white, sw=0.8)
            s.line([(cx - 2.6, cy), (cx - 2.6, cy + 2.2), (cx + 2.6, cy + 2.2), (cx + 2.6, cy)], white, sw=0.8)
    return draw


for _name, _mark in (("xbox_start", "menu"), ("xbox_back", "view"), ("nintendo_start", "plus"),
                     ("nintendo_back", "minus"), ("ps_start", "options"), ("ps_back", "share")):
    img("img/glyph_%s.png" % _name)(pill_button(_mark))

_TURNS = {"up": 0, "right": 90, "down": 180, "left": 270}


def dpad(direction):
    """The cross with one arm lit."""
    def draw(s, w, h):
        cx, cy = w / 2, h / 2
        a, b = 2.6, 7.2
        arm = [(cx - a, cy - b), (cx + a, cy - b), (cx + a, cy - a), (cx + b, cy - a), (cx + b, cy + a),
               (cx + a, cy + a), (cx + a, cy + b), (cx - a, cy + b), (cx - a, cy + a), (cx - b, cy + a),
               (cx - b, cy - a), (cx - a, cy - a)]
        s.path(rounded_poly_path(arm, 0.8), GLYPH_FACE, sw=0.8)
        lit = [(cx - a + 0.9, cy - a - 0.6), (cx + a - 0.9, cy - a - 0.6), (cx, cy - b + 1.0)]
        s.add('<g transform="rotate(%s %s %s)">' % (_TURNS[direction], f(cx), f(cy)))
        s.poly(lit, "#f4f4f4", stroke=False)
        s.add("</g>")
    return draw


def stick(direction):
    """The stick's cap with an arrow its way."""
    def draw(s, w, h):
        cx, cy = w / 2, h / 2
        s.circle(cx, cy, w / 2 - 0.6, GLYPH_RIM, sw=0.8)
        s.circle(cx, cy, w / 2 - 2.6, GLYPH_FACE, stroke=False)
        s.add('<g transform="rotate(%s %s %s)">' % (_TURNS[direction], f(cx), f(cy)))
        s.poly([(cx, cy - 4.2), (cx + 3, cy - 0.6), (cx - 3, cy - 0.6)], "#f4f4f4", stroke=False)
        s.rect(cx - 1, cy - 1, 2, 4, "#f4f4f4", stroke=False)
        s.add("</g>")
    return draw


for _d in _TURNS:
    img("img/glyph_dpad_%s.png" % _d)(dpad(_d))
    img("img/glyph_stick_%s.png" % _d)(stick(_d))


# =====================================================================

def main():
    table = load_table()
    out_root = os.path.join(HERE, "svg")
    done = 0
    for name, fn in sorted(DRAW.items()):
        if name not in table:
            raise SystemExit("not in images.tsv: " + name)
        w, h, scale = table[name]
        s = Svg(w, h, scale)
        fn(s, w, h)
        rel = name[len("img/"):-len(".png")] + ".svg"
        s.save(os.path.join(out_root, rel))
        done += 1
    print("make_svgs: %d sprites written" % done)


if __name__ == "__main__":
    main()
