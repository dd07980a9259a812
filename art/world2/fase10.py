"""World 2, level 10: a cobalt sky over the sea; two stone ledges stand in the water where the
fish and the water ball leap."""
from make_svgs import img
from w2common import level_file, scenery, SCENERY_W, SCENERY_H

WATER_TOP = 262  # level points; the water floor the leapers rest on lies below it


def water(s, top):
    """Sea up to the bottom, with a wavy lit edge, over the pillars' feet."""
    y = top  # the picture is a screen tall, so its y is the level's
    d = "M0 %s" % (SCENERY_H + 1)
    d += " L0 %s" % y
    x = 0
    while x < SCENERY_W:
        d += " Q%s %s %s %s" % (x + 10, y - 4, x + 20, y)
        x += 20
    d += " L%s %s Z" % (SCENERY_W, SCENERY_H + 1)
    s.path(d, s.lin_grad([(0, "#3f9fd0"), (1, "#1d5f96")]), op=0.85)
    for i in range(0, SCENERY_W, 46):
        s.rect(i + 8, y + 12 + (i // 46) % 3 * 9, 18, 2, "#bfe8f7", stroke=False, op=0.6)


@img("img/world2/fase10/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(10), sky=("#3a74c8", "#cfe6f2"), far="#7d97b8", near="#a9b49a",
            ground="stone", clouds=((60, 60, 60), (250, 30, 80), (400, 70, 55)), backdrop="mesas",
            seed=10)
    water(s, WATER_TOP)
