"""The end of world 2: the hero on the last sand island under a dusk sky, a banner over it."""
from make_svgs import img, floating_island, hero_face, cloud
from svglib import PAL as P, draw_text


@img("img/world2/worldEnd.png")
def _world_end(s, w, h):
    # visible window is x 55..535, y 25..345 of this picture
    cx = w / 2
    s.rect(0, 0, w, h, s.lin_grad([(0, "#7a5cc9"), (0.55, "#f08a6a"), (1, "#ffd28a")]), stroke=False)
    s.circle(cx + 150, 250, 46, "#fff1b8", stroke=False, op=0.8)
    for x, y, cw in ((110, 80, 80), (470, 110, 90), (330, 60, 50)):
        cloud(s, x, y, cw, col="#ffe9f0", shade="#f6c6d6", op=0.85)
    # dunes far off, no outline: scenery behind the play
    s.path("M0 300 Q120 262 240 298 Q360 266 480 296 Q540 286 590 292 V370 H0 Z", P["sand_dark"], stroke=False)
    s.path("M0 330 Q150 300 300 328 Q450 304 590 326 V370 H0 Z", P["sand"], stroke=False)
    # banner
    s.poly([(cx - 215, 88), (cx - 180, 88), (cx - 180, 140), (cx - 215, 140), (cx - 200, 114)], P["gold_dark"])
    s.poly([(cx + 215, 88), (cx + 180, 88), (cx + 180, 140), (cx + 215, 140), (cx + 200, 114)], P["gold_dark"])
    s.rect(cx - 190, 78, 380, 54, P["gold"], rx=6)
    s.rect(cx - 184, 82, 368, 8, P["gold_light"], rx=3, stroke=False, op=0.7)
    draw_text(s, "WORLD TWO CLEARED", cx, 93, 22, "#ffffff", weight=5, sw_out=1.5)
    # the hero, happy, on a sand-topped island
    floating_island(s, cx - 70, 200, 140, 46)
    hero_face(s, cx - 10, 180, 20, "happy")
