#!/usr/bin/env python3
"""Writes the SVG of every world-2 picture: each module here draws one level (or the world's
screens) with the house style of make_svgs.py. Output goes to art/svg/world2/."""
import importlib
import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
sys.path.insert(0, ART)
sys.path.insert(0, HERE)
import make_svgs  # noqa: E402
from svglib import Svg  # noqa: E402


def main():
    before = set(make_svgs.DRAW)
    for name in sorted(os.listdir(HERE)):
        if name.endswith(".py") and name not in ("make_world2.py", "w2common.py"):
            importlib.import_module(name[:-3])
    table = make_svgs.load_table()
    mine = sorted(set(make_svgs.DRAW) - before)
    for name in mine:
        if name not in table:
            raise SystemExit("not in images.tsv: " + name)
        w, h, scale = table[name]
        s = Svg(w, h, scale)
        make_svgs.DRAW[name](s, w, h)
        s.save(os.path.join(ART, "svg", name[len("img/"):-len(".png")] + ".svg"))
    print("make_world2: %d pictures written" % len(mine))


if __name__ == "__main__":
    main()
