"""Small SVG toolkit shared by the art generators.

Everything the game shows is built from flat shapes with one dark outline.
The outline is given in screen points, so an image that the game draws at
half size gets a twice-as-thick stroke in its own units and still looks the
same on screen as everything else.
"""
import math
import os

# ---- house style -------------------------------------------------------
OUTLINE = "#1d2b3a"      # the one outline colour
OUTLINE_PT = 1.0         # outline width on screen, in points

PAL = {
    "sky": "#00ccff", "sky_light": "#7fe6ff", "sky_deep": "#1e7fd6",
    "cloud": "#ffffff", "cloud_shade": "#d6f3ff",
    "grass": "#5bd13a", "grass_dark": "#3a9f2a", "grass_light": "#9be86a",
    "dirt": "#c98a4b", "dirt_dark": "#a0663a", "dirt_light": "#e2ad72",
    "stone": "#a9b6c3", "stone_dark": "#7a8897", "stone_light": "#d3dce5",
    "wood": "#c07a3c", "wood_dark": "#8a5526", "wood_light": "#dd9c5a",
    "iron": "#6f7d8c", "iron_dark": "#4b5866", "iron_light": "#b7c3cf",
    "steel": "#e3e8ec", "steel_dark": "#a9b3bc",
    "red": "#e83a3a", "red_dark": "#b3202a", "red_light": "#ff7a6b",
    "gold": "#ffc933", "gold_dark": "#e09a00", "gold_light": "#ffe58a",
    "hero": "#c80a64", "hero_dark": "#8f0748", "hero_light": "#f0529a",
    "white": "#ffffff", "eye": "#ffffff", "pupil": "#1d2b3a",
    "water": "#3c74fd", "water_dark": "#3467e5", "water_light": "#8fb4ff",
    "fire": "#ffbb20", "fire_dark": "#e86406",
    "green_btn": "#43c743", "green_btn_dark": "#2e9a32",
    "blue_btn": "#2f80ed", "blue_btn_dark": "#1f5fb8",
    "orange_btn": "#ff9f1c", "orange_btn_dark": "#d9770b",
    "teal_btn": "#1cb5a3", "teal_btn_dark": "#128a7c",
    "purple_btn": "#8e5bd9", "purple_btn_dark": "#6a3fb0",
    "grey_btn": "#9aa5b1", "grey_btn_dark": "#6f7b87",
    "night": "#142447", "night_light": "#24407a",
    "sand": "#ddbb67", "sand_dark": "#b8943f",
}


def f(v):
    """Short, stable number formatting (keeps the SVG files deterministic)."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    def __init__(self, w, h, scale=1.0):
        self.w, self.h = w, h
        self.ow = OUTLINE_PT / scale        # outline width in image units
        self.items = []
        self.defs = []
        self._ids = 0

    # -- plumbing --
    def add(self, s):
        self.items.append(s)

    def uid(self, p="g"):
        self._ids += 1
        return "%s%d" % (p, self._ids)

    def st(self, stroke=True, sw=None, extra=""):
        if stroke is False or stroke is None:
            return extra
        col = OUTLINE if stroke is True else stroke
        w = self.ow if sw is None else sw
        return ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"%s' % (col, f(w), extra)

    def text_out(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (f(self.w), f(self.h), f(self.w), f(self.h))]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.extend(self.items)
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text_out())

    # -- shapes --
    def rect(self, x, y, w, h, fill, rx=0, stroke=True, sw=None, op=None):
        o = ' opacity="%s"' % f(op) if op is not None else ""
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s%s/>'
                 % (f(x), f(y), f(w), f(h), f(rx), fill, self.st(stroke, sw), o))

    def circle(self, cx, cy, r, fill, stroke=True, sw=None, op=None):
        o = ' opacity="%s"' % f(op) if op is not None else ""
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>'
                 % (f(cx), f(cy), f(r), fill, self.st(stroke, sw), o))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=True, sw=None, op=None):
        o = ' opacity="%s"' % f(op) if op is not None else ""
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>'
                 % (f(cx), f(cy), f(rx), f(ry), fill, self.st(stroke, sw), o))

    def poly(self, pts, fill, stroke=True, sw=None, op=None, closed=True):
        d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + (" Z" if closed else "")
        self.path(d, fill, stroke, sw, op)

    def path(self, d, fill, stroke=True, sw=None, op=None, extra=""):
        o = ' opacity="%s"' % f(op) if op is not None else ""
        self.add('<path d="%s" fill="%s"%s%s%s/>' % (d, fill, self.st(stroke, sw), o, extra))

    def line(self, pts, color=OUTLINE, sw=None, op=None):
        w = self.ow if sw is None else sw
        d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
        o = ' opacity="%s"' % f(op) if op is not None else ""
        self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"%s/>'
                 % (d, color, f(w), o))

    def group(self, inner_items, transform):
        self.add('<g transform="%s">' % transform + "".join(inner_items) + "</g>")

    def lin_grad(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
                    for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops])
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def rad_grad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("rg")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
                    for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else None) for t in stops])
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), s))
        return "url(#%s)" % gid


# ---- shape helpers -----------------------------------------------------

def star_pts(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear_pts(cx, cy, r_root, r_tip, teeth, saw=True, rot=0.0):
    """Outline of a saw blade (hooked teeth) or a plain spur gear."""
    pts = []
    for i in range(teeth):
        a0 = math.radians(rot + i * 360.0 / teeth)
        step = math.radians(360.0 / teeth)
        if saw:
            pts.append((cx + r_root * math.cos(a0), cy + r_root * math.sin(a0)))
            pts.append((cx + r_tip * math.cos(a0 + step * 0.15), cy + r_tip * math.sin(a0 + step * 0.15)))
        else:
            for fa, rr in ((0.0, r_root), (0.12, r_tip), (0.38, r_tip), (0.5, r_root)):
                a = a0 + step * fa
                pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def spike_ring(cx, cy, r_base, r_tip, n, rot=0.0, half_width_deg=None):
    """Triangles pointing outward around a circle."""
    tris = []
    hw = half_width_deg if half_width_deg is not None else 360.0 / n * 0.42
    for i in range(n):
        a = rot + i * 360.0 / n
        p1 = (cx + r_base * math.cos(math.radians(a - hw)), cy + r_base * math.sin(math.radians(a - hw)))
        p2 = (cx + r_tip * math.cos(math.radians(a)), cy + r_tip * math.sin(math.radians(a)))
        p3 = (cx + r_base * math.cos(math.radians(a + hw)), cy + r_base * math.sin(math.radians(a + hw)))
        tris.append([p1, p2, p3])
    return tris


def rounded_poly_path(pts, r):
    """Closed path through pts with every corner rounded by r."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(("M" if i == 0 else "L") + "%s %s" % (f(a[0]), f(a[1])))
        d.append("Q%s %s %s %s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


# ---- stroke font -------------------------------------------------------
# Capitals on a 4 x 6 grid, drawn as round-capped strokes. Drawing the text
# ourselves keeps the pictures the same on every machine, whatever fonts it has.
GLYPHS = {
    "A": [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 3.6), (4, 3.6)]],
    "B": [[(0, 3), (0, 0), (2.8, 0), (3.8, 0.8), (3.8, 2.2), (2.8, 3), (0, 3), (0, 6), (3, 6), (4, 5.1), (4, 3.9), (3, 3)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.4, 6), (4, 4.4), (4, 1.6), (2.4, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.4), (2.4, 3.4)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(0.8, 0), (3.2, 0)], [(0.8, 6), (3.2, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.5), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.6), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    ".": [[(2, 6), (2, 6)]],
    "!": [[(2, 0), (2, 4)], [(2, 6), (2, 6)]],
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2.2), (0, 6), (4, 6)]],
    "3": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.5, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    " ": [],
}
GLYPH_ADV = 5.8   # advance per letter, grid units


def text_width(s, height):
    k = height / 6.0
    return (len(s) * GLYPH_ADV - (GLYPH_ADV - 4)) * k


def draw_text(svg, s, cx, top, height, fill, weight=None, outline=True, spacing=1.0, sw_out=None):
    """Centred capitals. weight is the stroke width of the letters."""
    k = height / 6.0
    wgt = weight if weight is not None else height * 0.22
    adv = GLYPH_ADV * spacing
    total = (len(s) * adv - (adv - 4)) * k
    x0 = cx - total / 2.0
    paths = []
    for i, ch in enumerate(s):
        for pl in GLYPHS.get(ch, []):
            pts = [(x0 + (i * adv + x) * k, top + y * k) for x, y in pl]
            if len(pts) == 2 and pts[0] == pts[1]:
                pts = [pts[0], (pts[0][0] + 0.01, pts[0][1])]
            paths.append("M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts))
    d = " ".join(paths)
    ow = svg.ow if sw_out is None else sw_out
    if outline:
        svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
                % (d, OUTLINE, f(wgt + 2 * ow)))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, fill, f(wgt)))
    return total
