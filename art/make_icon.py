#!/usr/bin/env python3
"""Writes the app icon (art/svg/app-icon.svg): the hero on a grass ledge under the sky, a
spiked wheel behind it. Rendered to the hicolor sizes by art/icons.sh."""
import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from svglib import Svg, PAL as P  # noqa: E402
import make_svgs  # noqa: E402

S = 64.0
s = Svg(S, S, scale=S / 24.0)
clip = s.uid("c")
s.defs.append('<clipPath id="%s"><rect x="2" y="2" width="60" height="60" rx="13"/></clipPath>' % clip)
body = Svg(S, S, scale=S / 24.0)
body.rect(0, 0, S, S, P["sky"], stroke=False)
body.rect(0, 0, S, 22, P["sky_light"], stroke=False, op=0.45)
make_svgs.cloud(body, 17, 15, 20)
wheel = Svg(26, 26, scale=S / 24.0)
make_svgs.spiked_wheel(wheel, 26, 26, 10)
make_svgs.embed(body, wheel, 33, 15)
body.rect(-2, 44, S + 4, 24, P["dirt"])
make_svgs.grass_cap(body, -2, S + 2, 44, 5)
make_svgs.hero_face(body, 10, 22, 22, mood="happy")
s.defs.extend(body.defs)
s.add('<g clip-path="url(#%s)">' % clip + "".join(body.items) + "</g>")
s.rect(2, 2, 60, 60, "none", rx=13)
out = os.path.join(HERE, "svg", "app-icon.svg")
with open(out, "w") as fh:
    fh.write(s.text_out())
print("icon:", out)
